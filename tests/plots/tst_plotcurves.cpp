#include "BandpassSolver.h"
#include "CurveValues.h"
#include "FigureTexts.h"
#include "GroupDelayCurves.h"
#include "GroupDelayPlot.h"
#include "MaxSplCurves.h"
#include "MaxSplPlot.h"
#include "PlotFixtures.h"
#include "ResponseCurves.h"
#include "ResponsePlot.h"
#include "TestSupport.h"
#include "VentedSolver.h"

#include <QApplication>

#include <cmath>

using namespace CurveValues;
using namespace PlotFixtures;
using ModelFixtures::DenseBand;
using ModelFixtures::denseBand;
using ModelFixtures::driverWithVas;
using ModelFixtures::smallHighBandpass;
using ModelFixtures::twelveInchSixthOrder;

Q_DECLARE_METATYPE(BoxModel)

namespace {

double frequencyOfMinimum(const QVector<QPointF>& curve, double lo, double hi)
{
    double best = 1e300, at = 0;
    for (const QPointF& p : curve)
        if (p.x() >= lo && p.x() <= hi && p.y() < best) {
            best = p.y();
            at = p.x();
        }
    return at;
}

// Group delay in s of the section s²/(s² + s·ω0/Q + ω0²), high- or low-pass
// alike: τ = (ω0/Q)·(ω0² + ω²) / ((ω0² − ω²)² + (ω·ω0/Q)²).
double sectionDelay(double w0, double Q, double w)
{
    const double a = w0 * w0 - w * w;
    const double b = w * w0 / Q;
    return (w0 / Q) * (w0 * w0 + w * w) / (a * a + b * b);
}

// Fourth-order Butterworth: two sections with Q = 1/(2·cos(π/8)) and
// 1/(2·cos(3π/8)).
double butterworth4DelayMs(double f0, double f)
{
    const double w0 = 2 * pi * f0, w = 2 * pi * f;
    return 1000 * (sectionDelay(w0, 1 / (2 * std::cos(pi / 8)), w) +
                   sectionDelay(w0, 1 / (2 * std::cos(3 * pi / 8)), w));
}

// Thiele's B4 vented alignment: Qts = 0.3827, Vas/Vb = √2, fb = fs; with a
// loss-free driver and box it is the fourth-order Butterworth high-pass
// with its corner at fs.
BoxModel thieleB4(double fs)
{
    const Driver d = lossFreeDriver(1 / (2 * std::cos(pi / 8) + 2 * std::cos(3 * pi / 8)), fs);
    return vented(d, d.VasL() / std::sqrt(2.0), fs, 1e9);
}

// |G| of Thiele and Small's loss-free vented box at f: the fourth-order
// high-pass u⁴ / (u⁴ − a2·u² + 1 + j·(a3·u − a1·u³)) with u = f/√(fs·fb),
// h = fb/fs, a1 = 1/(Qt·√h), a2 = (α + 1 + h²)/h, a3 = √h/Qt. The driver's
// mechanical loss is part of Qt = Qts; far above, |G| = 1 at the level η₀
// gives.
double ventedHighPass(double fs, double fb, double alpha, double Qt, double f)
{
    const double h = fb / fs, u = f / std::sqrt(fs * fb);
    const double a1 = 1 / (Qt * std::sqrt(h)), a2 = (alpha + 1 + h * h) / h, a3 = std::sqrt(h) / Qt;
    const double re = std::pow(u, 4) - a2 * u * u + 1, im = a3 * u - a1 * std::pow(u, 3);
    return std::pow(u, 4) / std::sqrt(re * re + im * im);
}

} // namespace

class TestPlotCurves : public QObject {
    Q_OBJECT

private slots:
    void init() { speedOfSound = SpeedOfSound::initial; }

    // The sealed curve the SPL plot draws is a second-order high-pass of
    // quality Qtc around the sensitivity plus the power level.
    void sealedResponse_data()
    {
        QTest::addColumn<double>("fc");
        QTest::addColumn<double>("power");
        QTest::addColumn<bool>("perDriver");
        QTest::addColumn<int>("drivers");
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("expected"); // dB relative to the sensitivity
        const double half = 10 * std::log10(0.5);
        QTest::newRow("at fc, 1 W") << 100.0 << 1.0 << false << 1 << 100.0 << half;
        QTest::newRow("far above fc") << 100.0 << 1.0 << false << 1 << 1000.0 << 0.0;
        QTest::newRow("at fc, 2 W") << 100.0 << 2.0 << false << 1 << 100.0 << 0.0;
        QTest::newRow("2 W per driver, 4 drivers: 8 W")
            << 100.0 << 2.0 << true << 4 << 1000.0 << 10 * std::log10(8.0);
        QTest::newRow("2 W for the box, 4 drivers")
            << 100.0 << 2.0 << false << 4 << 1000.0 << 10 * std::log10(2.0);
        // x⁴ below fc: 40 dB a decade.
        QTest::newRow("a decade far below fc") << 1000.0 << 1.0 << false << 1 << 10.0 << -80.0;
    }
    void sealedResponse()
    {
        QFETCH(double, fc);
        QFETCH(double, power);
        QFETCH(bool, perDriver);
        QFETCH(int, drivers);
        QFETCH(double, f);
        QFETCH(double, expected);
        const BoxModel m = sealedShape(fc, 1 / std::sqrt(2.0), 88, drivers);
        ResponsePlot plot;
        plot.setPower(power);
        plot.setPowerPerDriver(perDriver);
        plot.setModels({m}, 0);
        const ResponseCurves& c = plot.curves();
        QVERIFY(c.models[0].hasCurve);
        COMPARE_NEAR(valueAt(c.models[0].main, f), 88 + expected, 0, 0.002);
    }

    void sealedSlopeFarBelowFc()
    {
        const BoxModel m = sealedShape(500, 1 / std::sqrt(2.0), 88);
        const double octave = ResponseCurves::levelsAt(m, 1, 0, 500.0 / 32).main -
                              ResponseCurves::levelsAt(m, 1, 0, 500.0 / 64).main;
        COMPARE_NEAR(octave, 40 * std::log10(2.0), 0, 0.01);
    }

    // Which models the SPL plot ranges, draws, lists and reads out.
    void responseAdmission_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("inRange");
        QTest::addColumn<bool>("hasCurve");
        QTest::addColumn<bool>("inLegend");
        QTest::addColumn<bool>("inHover");
        const Driver d;
        QTest::newRow("sealed") << sealed(d, 40) << true << true << true << true;
        BoxModel noQes = sealed(d, 40);
        noQes.Qes = 0;
        QTest::newRow("sealed without Qes: no figures")
            << noQes << false << false << false << false;
        BoxModel odd = sealed(d, 40);
        odd.encType = EncType(7);
        QTest::newRow("unknown type behaves as sealed") << odd << true << true << true << true;
        QTest::newRow("vented") << vented(d, 50, 32) << true << true << true << true;
        BoxModel ventedNoQes = vented(d, 50, 32);
        ventedNoQes.Qes = 0;
        QTest::newRow("vented without Qes") << ventedNoQes << false << false << false << false;
        BoxModel ventedNoFb = vented(d, 50, 32);
        ventedNoFb.fb = 0;
        QTest::newRow("vented without tuning") << ventedNoFb << false << false << false << false;
        QTest::newRow("fourth-order bandpass")
            << bandpass4(d, 30, 25, 70) << true << true << true << true;
        BoxModel bp6NoFb = bandpass6(d, 30, 40, 25, 70);
        bp6NoFb.fb = 0;
        QTest::newRow("sixth-order bandpass without rear tuning")
            << bp6NoFb << false << false << false << false;
    }
    void responseAdmission()
    {
        QFETCH(BoxModel, model);
        QFETCH(bool, inRange);
        QFETCH(bool, hasCurve);
        QFETCH(bool, inLegend);
        QFETCH(bool, inHover);
        PlotInputs in;
        in.models = {model};
        const ResponseCurves c = ResponseCurves::compute(in);
        QCOMPARE(c.models[0].inRange, inRange);
        QCOMPARE(c.models[0].hasCurve, hasCurve);
        QCOMPARE(c.models[0].inLegend, inLegend);
        QCOMPARE(c.models[0].inHover, inHover);
        QCOMPARE(c.drawable, inRange);
        QCOMPARE(c.models[0].main.isEmpty(), !hasCurve);
    }

    // The automatic range rounds outward to multiples of 5 dB with at least
    // 3 dB to spare above and below every value of the range pass.
    void responseRangeFitsTheCurves()
    {
        const Driver d;
        PlotInputs in;
        in.power = 10;
        in.models = {sealed(d, 40), vented(d, 50, 32), bandpass4(d, 30, 25, 70)};
        const ResponseCurves c = ResponseCurves::compute(in);
        double lo = 1e9, hi = -1e9;
        for (int i = 0; i < ResponseCurves::rangePoints; ++i) {
            const double f = PlotScale::sampleFrequency(i, ResponseCurves::rangePoints);
            for (int k = 0; k < 3; ++k) {
                const BoxModel& m = in.models[k];
                const double ref = c.models[k].reference;
                const double v = ResponseCurves::levelsAt(m, 10, ref, f).main;
                const double floor = k == 0 ? -200 : k == 2 ? -100 : -1e300;
                if (std::isfinite(v) && v > floor) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
        }
        QVERIFY(c.axis.max >= hi + 3 && c.axis.max < hi + 8);
        QVERIFY(c.axis.min <= lo - 3 && c.axis.min > lo - 8);
        QCOMPARE(std::fmod(c.axis.max, 5.0), 0.0);
        QCOMPARE(std::fmod(c.axis.min, 5.0), 0.0);
    }

    // A vented box's cone stands nearly still at the box tuning, where the
    // port does the radiating: the cone curve has its notch at fb.
    void ventedConeNotchAtTuning()
    {
        const Driver d;
        const BoxModel m = vented(d, 60, 28, 20);
        ResponsePlot plot;
        plot.setModels({m}, 0);
        const ResponseCurves::ModelCurves& mc = plot.curves().models[0];
        QCOMPARE(mc.first.size(), ResponseCurves::curvePoints);
        QCOMPARE(mc.second.size(), ResponseCurves::curvePoints);
        COMPARE_NEAR(frequencyOfMinimum(mc.first, 15, 60), 28, 0.02, 0);
        // Far above the tuning the port has fallen away and the cone is all
        // that radiates.
        COMPARE_NEAR(valueAt(mc.main, 1000), valueAt(mc.first, 1000), 0, 0.05);
        QVERIFY(valueAt(mc.second, 1000) < valueAt(mc.first, 1000) - 40);
    }

    // At small signal the bandpass curve peaks at the passband level plus
    // the power level; at high power the port losses pull the passband down
    // by the solver's own compression, instead of being normalised away.
    void bandpassCompression_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("power");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("fourth order, 10 nW") << EncType::Bandpass4 << 1e-8 << false;
        QTest::newRow("fourth order, 400 W") << EncType::Bandpass4 << 400.0 << true;
        QTest::newRow("sixth order, 10 nW") << EncType::Bandpass6 << 1e-8 << false;
        QTest::newRow("sixth order, 400 W") << EncType::Bandpass6 << 400.0 << true;
    }
    void bandpassCompression()
    {
        QFETCH(EncType, encType);
        QFETCH(double, power);
        QFETCH(bool, compressed);
        const Driver d;
        BoxModel m =
            encType == EncType::Bandpass6 ? bandpass6(d, 30, 40, 25, 70) : bandpass4(d, 30, 25, 70);
        // Small front ports, so that the air velocity and its loss grow.
        m.frontPort.width_mm = 40;
        m.port.width_mm = 40;
        ResponsePlot plot;
        plot.setPower(power);
        plot.setModels({m}, 0);
        const double level = systemFigures(m).bpSpl_dB + 10 * std::log10(power);
        const double top = curveMaximum(plot.curves().models[0].main);

        double peakDriven = 0, peakSmall = 0;
        for (int i = 0; i < ResponseCurves::curvePoints; ++i) {
            const double f = PlotScale::sampleFrequency(i, ResponseCurves::curvePoints);
            peakDriven = std::max(peakDriven, bandpassOutput(m, f, power));
            peakSmall = std::max(peakSmall, bandpassOutput(m, f, 0));
        }
        const double compression = 20 * std::log10(peakDriven / peakSmall);
        if (compressed) {
            QVERIFY2(compression < -0.5, qPrintable(QString::number(compression)));
            COMPARE_NEAR(top - level, compression, 0, 0.01);
        } else {
            COMPARE_NEAR(top, level, 0, 0.01);
        }
    }

    // A bandpass curve is its own circuit at its own drive: at every point
    // the SPL of the solved output with V = √(P·R) on the terminals,
    // p = ρ·ω·|U|·V / (2π) at 1 m, R the impedance at the peak of the output
    // as a dense search of the test's own finds it up to 1 kHz. The 4-inch
    // driver's boxes peak between 500 Hz and 1 kHz.
    void bandpassCurveIsItsCircuit_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<double>("power");
        QTest::newRow("fourth order at 600 Hz, 1 W") << smallHighBandpass(600) << 1.0;
        QTest::newRow("fourth order at 600 Hz, 50 W") << smallHighBandpass(600) << 50.0;
        QTest::newRow("fourth order at 480 Hz, 1 W") << smallHighBandpass(480) << 1.0;
        QTest::newRow("sixth order at 300 / 600 Hz, 1 W") << smallHighBandpass(600, 300) << 1.0;
    }
    void bandpassCurveIsItsCircuit()
    {
        QFETCH(BoxModel, model);
        QFETCH(double, power);
        const DenseBand band =
            denseBand([&](double f) { return bandpassOutput(model, f, 0); }, 1, 1000);
        const double V = std::sqrt(power * model.impedanceAt(band.fPeak, 0));
        PlotInputs in;
        in.power = power;
        in.models = {model};
        const QVector<QPointF> curve = ResponseCurves::compute(in).models[0].main;
        QCOMPARE(curve.size(), ResponseCurves::curvePoints);
        for (const QPointF& p : curve) {
            const double f = p.x();
            const double U = std::abs(solveBandpassIterated(model, f, DriveVoltage{V}).radiated());
            const double pressure = airDensity() * 2 * pi * f * U * V / (2 * pi);
            COMPARE_NEAR(p.y(), 20 * std::log10(pressure / pRef), 0, 1e-3);
        }
    }

    // A sixth-order design radiates what its two ports' flows leave of each
    // other, at its circuit's own level however low: a lumped circuit of the
    // test's own driven with √(P·R) volts gives every point of the main and
    // the port curves, R the impedance at its dense peak. Chambers tuned
    // alike, fb and QL, cancel whatever their volumes: the circuit's net flow
    // is its round-off, so the design has no output, says so in every
    // legend, and draws its ports' curves alone, driven into the coil
    // resistance as a design without a passband is. Tunings or QLs a little
    // apart leave a faint output, levels below 0 dB included.
    void portsThatCancel_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("cancels");
        const Driver d;
        const auto alike = [&](double rearL, double frontL, double fb, double QL) {
            BoxModel m = bandpass6(d, rearL, fb, frontL, fb);
            m.QL = m.QLFront = QL;
            m.xmax_mm = 8;
            return m;
        };
        // The page's two clicks: a vented box tuned to 60 Hz made a sixth
        // order, its front chamber at its default 60 Hz, QL 7.
        QTest::newRow("40 / 40 L at 60 / 60 Hz") << alike(40, 40, 60, 7) << true;
        QTest::newRow("10 / 80 L at 60 / 60 Hz") << alike(10, 80, 60, 7) << true;
        QTest::newRow("80 / 10 L at 60 / 60 Hz") << alike(80, 10, 60, 7) << true;
        QTest::newRow("200 / 3 L at 35 / 35 Hz, QL 50") << alike(200, 3, 35, 50) << true;
        QTest::newRow("1 / 1 L at 10 / 10 Hz, QL 50") << alike(1, 1, 10, 50) << true;
        BoxModel ports = alike(25, 60, 60, 7);
        ports.port.width_mm = 50;
        ports.frontPort.width_mm = 110;
        ports.frontPort.count = 2;
        QTest::newRow("25 / 60 L, ports apart") << ports << true;
        BoxModel near = alike(40, 40, 10, 50);
        near.QLFront = 49.99;
        QTest::newRow("10 / 10 Hz, QL 50 / 49.99") << near << false;
        near.QLFront = 49.9;
        QTest::newRow("10 / 10 Hz, QL 50 / 49.90") << near << false;
        BoxModel detuned = alike(40, 40, 60, 7);
        detuned.fbFront = 60.01;
        QTest::newRow("60 / 60.01 Hz") << detuned << false;
    }
    void portsThatCancel()
    {
        QFETCH(BoxModel, model);
        QFETCH(bool, cancels);
        const ModelFixtures::LumpedBandpass circuit{model};
        // The circuit's own net flow against its ports' flows.
        double residue = 0;
        for (double f : {5.0, 30.0, 60.0, 300.0, 3000.0}) {
            const ModelFixtures::LumpedBandpass::Solution c = circuit.at(f);
            residue = std::max(residue,
                               std::abs(c.front + c.rear) / (std::abs(c.front) + std::abs(c.rear)));
        }
        QCOMPARE(residue < 1e-12, cancels);

        const SystemFigures s = systemFigures(model);
        QCOMPARE(model.portsCancel(), cancels);
        QCOMPARE(s.bpPortsCancel, cancels);
        QCOMPARE(hasPassbandLevel(s), !cancels);
        QCOMPARE(figureText(model.encType, Figure::PassbandLevel, s) ==
                     QStringLiteral("no output: the ports cancel"),
                 cancels);

        const double power = 1e-10; // no port compression to speak of
        double R = model.Re;
        if (!cancels) {
            const DenseBand band =
                denseBand([&](double f) { return circuit.at(f).output(); }, 1, 20000);
            R = std::abs(circuit.at(band.fPeak).input);
        }
        const double V = std::sqrt(power * R);
        PlotInputs in;
        in.power = power;
        in.models = {model};
        const ResponseCurves curves = ResponseCurves::compute(in);
        const ResponseCurves::ModelCurves& mc = curves.models[0];
        QVERIFY(curves.drawable);
        QVERIFY(mc.inLegend);
        QCOMPARE(mc.portsCancel, cancels);
        QCOMPARE(mc.main.size(), cancels ? 0 : ResponseCurves::curvePoints);
        QCOMPARE(mc.first.size(), ResponseCurves::curvePoints);
        QCOMPARE(mc.second.size(), ResponseCurves::curvePoints);
        const auto level = [&](double w, std::complex<double> U) {
            return ModelFixtures::LumpedBandpass::levelDb(w * std::abs(U), V);
        };
        bool belowZero = false;
        for (int i = 0; i < ResponseCurves::curvePoints; ++i) {
            const double f = mc.first[i].x();
            const ModelFixtures::LumpedBandpass::Solution c = circuit.at(f);
            COMPARE_NEAR(mc.first[i].y(), level(c.w, c.front), 0, 1e-3);
            COMPARE_NEAR(mc.second[i].y(), level(c.w, c.rear), 0, 1e-3);
            if (!cancels) {
                COMPARE_NEAR(mc.main[i].y(), level(c.w, c.front + c.rear), 0, 1e-3);
                belowZero = belowZero || mc.main[i].y() - 10 * std::log10(power) < 0;
            }
        }
        if (!cancels) {
            // Faint: below 0 dB at 1 W somewhere, and drawn there.
            QVERIFY(belowZero);
            COMPARE_NEAR(
                s.bpSpl_dB,
                ModelFixtures::LumpedBandpass::levelDb(
                    denseBand([&](double f) { return circuit.at(f).output(); }, 1, 20000).peak,
                    std::sqrt(R)),
                0, 1e-3);
            QCOMPARE(figureText(model.encType, Figure::PassbandLevel, s),
                     QString::number(s.bpSpl_dB, 'f', 2));
        }
        // In the axis: the ports' curves where nothing else is drawn.
        const QVector<QPointF>& shown = cancels ? mc.first : mc.main;
        double top = -1e9;
        for (const QPointF& p : shown)
            top = std::max(top, p.y());
        QVERIFY(curves.axis.max >= top);

        // Every plot of the output names the design and, where its ports
        // cancel, says so in place of a curve.
        const auto checkNotes = [&](const QList<LegendEntry>& legend) {
            QVERIFY(!legend.isEmpty());
            QCOMPARE(legend.first().name, model.name);
            int n = 0;
            for (const LegendEntry& e : legend)
                if (e.name == QStringLiteral("no output: the ports cancel")) {
                    QVERIFY(e.sub);
                    QCOMPARE(e.penStyle, Qt::NoPen);
                    ++n;
                }
            QCOMPARE(n, cancels ? 1 : 0);
        };
        ResponsePlot spl;
        spl.setModels({model}, 0);
        spl.setPower(power);
        checkNotes(spl.legendEntries());
        GroupDelayPlot delay;
        delay.setModels({model}, 0);
        checkNotes(delay.legendEntries());
        QCOMPARE(delay.curves().models[0].curve.isEmpty(), cancels);
        MaxSplPlot ceiling;
        ceiling.setModels({model}, 0);
        QVERIFY(ceiling.curves().drawable);
        checkNotes(ceiling.legendEntries());
        QCOMPARE(ceiling.curves().curves.isEmpty(), cancels);
    }

    // A sixth-order design whose chambers' QLs lie a little apart radiates a
    // faint output, at its circuit's own level however low: its SPL curve
    // stands in the axis and its ceiling is drawn and named, with no fixed
    // level hiding it. The passband levels at 1 W are those of a lumped
    // circuit written apart from the program (Small's acoustic circuit, QL
    // as a resistance in each port's branch, 344 m/s), its peak searched on
    // 6000 points from 1 Hz to 20 kHz and refined: at 9.9993 Hz, into
    // 6.0413 Ω.
    void faintOutputStaysInItsPlots_data()
    {
        QTest::addColumn<double>("QLFront");
        QTest::addColumn<double>("passband"); // dB at 1 W / 1 m
        QTest::newRow("QL 50 / 49.99") << 49.99 << -13.6103;
        QTest::newRow("QL 50 / 49.9999") << 49.9999 << -53.6112;
        QTest::newRow("QL 50 / 49.999999") << 49.999999 << -93.6112;
    }
    void faintOutputStaysInItsPlots()
    {
        QFETCH(double, QLFront);
        QFETCH(double, passband);
        const Driver d;
        BoxModel model = bandpass6(d, 40, 10, 40, 10);
        model.QL = 50;
        model.QLFront = QLFront;
        model.xmax_mm = 8;
        model.pe_W = 100;
        const SystemFigures s = systemFigures(model);
        QVERIFY(!s.bpPortsCancel);
        COMPARE_NEAR(s.bpSpl_dB, passband, 0, 1e-3);

        const double power = 1e-10; // no port compression to speak of
        PlotInputs in;
        in.power = power;
        in.models = {model};
        const ResponseCurves curves = ResponseCurves::compute(in);
        const QVector<QPointF>& main = curves.models[0].main;
        QCOMPARE(main.size(), ResponseCurves::curvePoints);
        double top = -1e9;
        for (const QPointF& p : main)
            top = std::max(top, p.y());
        // The curve begins at 10 Hz, just above its peak.
        COMPARE_NEAR(top, passband + 10 * std::log10(power), 0, 0.01);
        QVERIFY2(curves.axis.max >= top && curves.axis.min <= top - 20,
                 qPrintable(QStringLiteral("%1 .. %2").arg(curves.axis.min).arg(curves.axis.max)));

        MaxSplPlot ceiling;
        ceiling.setModels({model}, 0);
        QVERIFY(ceiling.curves().drawable);
        QCOMPARE(ceiling.curves().curves.size(), 1);
        const MaxSplCurve& c = ceiling.curves().curves[0];
        QVERIFY(!c.limitCurve.isEmpty() && !c.thermalCurve.isEmpty());
        for (const QPointF& p : c.limitCurve + c.thermalCurve)
            QVERIFY(p.y() >= ceiling.curves().axis.min && p.y() <= ceiling.curves().axis.max);
        const QList<LegendEntry> legend = ceiling.legendEntries();
        QVERIFY(!legend.isEmpty());
        QCOMPARE(legend.first().name, model.name);
    }

    // A vented curve stands at its own circuit's level wherever its tuning
    // lies, as a closed box's does: η₀'s level where only the moving mass
    // holds the cones, and below that the textbook fourth-order high-pass.
    // 1 kHz is no reference: a small driver tuned high still rises there.
    // The maximum-SPL and thermal curves read the same level at their power.
    // A woofer, flat long before 1 kHz, reads as it did when it was levelled
    // at 1 kHz.
    void ventedCurveStandsAtItsCircuitsLevel_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<double>("alpha");  // N·Vas/Vb in the circuit's air
        QTest::addColumn<double>("lift1k"); // dB the textbook gives at 1 kHz; NaN: not checked
        QTest::addColumn<bool>("woofer");

        const auto tweeterLike = [](double fs, double fb, int n, int wiring) {
            const Driver d{driverWithVas(fs, 0.1, 0.5, 3, 6, 20)};
            BoxModel m = vented(d, 1, fb, 1e9);
            m.numDrivers = n;
            m.wiringMode = wiring;
            return m;
        };
        const double none = std::nan("");
        // Vas 0.1 L as stored; the same compliance in the circuit's air
        const double vas = Driver{driverWithVas(400, 0.1, 0.5, 3, 6, 20)}.VasL();
        QTest::newRow("fs 400 Hz in 1 L at 500 Hz")
            << tweeterLike(400, 500, 1, Wiring::Series) << vas << 1.33 << false;
        QTest::newRow("fs 300 Hz at 400 Hz")
            << tweeterLike(300, 400, 1, Wiring::Series) << vas << none << false;
        QTest::newRow("fs 200 Hz at 220 Hz")
            << tweeterLike(200, 220, 1, Wiring::Series) << vas << none << false;
        QTest::newRow("two at 500 Hz in parallel")
            << tweeterLike(400, 500, 2, Wiring::Parallel) << 2 * vas << none << false;
        QTest::newRow("two at 500 Hz on separate channels")
            << tweeterLike(400, 500, 2, Wiring::Separate) << 2 * vas << none << false;
        const Driver w{ModelFixtures::tenInchWoofer()};
        QTest::newRow("10-inch woofer, 60 L at 30 Hz")
            << vented(w, 60, 30, 1e9) << w.VasL() / 60 << none << true;
        BoxModel series = vented(w, 120, 28, 1e9);
        series.numDrivers = 2;
        QTest::newRow("two 10-inch woofers in series, 120 L at 28 Hz")
            << series << 2 * w.VasL() / 120 << none << true;
    }
    void ventedCurveStandsAtItsCircuitsLevel()
    {
        QFETCH(BoxModel, model);
        QFETCH(double, alpha);
        QFETCH(double, lift1k);
        QFETCH(bool, woofer);

        const double power = 1e-6; // no port compression
        const double Lp = 10 * std::log10(power);
        const double fs = model.fs, fb = model.fb;
        if (std::isfinite(lift1k))
            COMPARE_NEAR(20 * std::log10(ventedHighPass(fs, fb, alpha, model.Qts, 1000)), lift1k, 0,
                         0.005);
        // η₀ = 4π²·fs³·N·Vas/(c³·Qes) of the stored driver, in half space
        const double c = speedOfSound;
        const double eta0 = 4 * pi * pi * std::pow(fs, 3) * model.numDrivers * model.Vas_L * 1e-3 /
                            (c * c * c * model.Qes);
        const double passband = halfSpaceSensitivity(eta0);

        PlotInputs in;
        in.power = power;
        in.models = {model};
        const ResponseCurves::ModelCurves mc = ResponseCurves::compute(in).models[0];
        QCOMPARE(mc.main.size(), ResponseCurves::curvePoints);
        const MaxSplCurves::Design limits = MaxSplCurves::design(model);
        for (const QPointF& p : mc.main) {
            const double f = p.x();
            const double expected =
                passband + Lp + 20 * std::log10(ventedHighPass(fs, fb, alpha, model.Qts, f));
            const QByteArray where = QByteArray::number(f);
            QVERIFY2(std::abs(p.y() - expected) < 0.01, where + ": " + QByteArray::number(p.y()) +
                                                            " against " +
                                                            QByteArray::number(expected));
            COMPARE_NEAR(MaxSplCurves::levelAt(model, limits, power, f), p.y(), 0, 1e-9);
            if (woofer) {
                // levelled at 1 kHz, as it was
                const double at1k = ventedOutput(model, 1000, 0);
                const double before =
                    passband + Lp + 20 * std::log10(ventedOutput(model, f, 0) / at1k);
                QVERIFY2(std::abs(p.y() - before) < 0.02, where);
            }
        }
    }

    // The f₋₃ marker stands where the curve as drawn, subsonic filter
    // included, is at half the power of the level it is referred to (3.01 dB
    // down): a closed box's sensitivity, a vented box's mass-controlled
    // level, a bandpass's passband level. Read off the 501
    // points of the curve, interpolated on a log scale.
    void f3MarkerOnTheDrawnCurve_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<double>("down"); // dB
        const Driver d;
        BoxModel closed = sealed(d, 40);
        closed.hpfOrder = 4;
        closed.hpfFreq = 45;
        QTest::newRow("sealed, fourth order at 45 Hz") << closed << 10 * std::log10(2.0);
        BoxModel ported = vented(d, 62, 33);
        ported.hpfOrder = 4;
        ported.hpfFreq = 35;
        QTest::newRow("vented, fourth order at 35 Hz") << ported << 10 * std::log10(2.0);
        ported.hpfOrder = 2;
        ported.hpfFreq = 30;
        QTest::newRow("vented, second order at 30 Hz") << ported << 10 * std::log10(2.0);
        BoxModel bandpass = twelveInchSixthOrder(71.0);
        bandpass.hpfOrder = 4;
        bandpass.hpfFreq = 60;
        QTest::newRow("sixth-order bandpass, fourth order at 60 Hz")
            << bandpass << 10 * std::log10(2.0);
    }
    void f3MarkerOnTheDrawnCurve()
    {
        QFETCH(BoxModel, model);
        QFETCH(double, down);
        const double power = 1e-6; // no port compression
        PlotInputs in;
        in.power = power;
        in.models = {model};
        const ResponseCurves::ModelCurves mc = ResponseCurves::compute(in).models[0];
        double f3 = 0;
        for (const ResponseCurves::Marker& mk : ResponseCurves::markers(model, mc.figures))
            if (mk.label.startsWith(QStringLiteral("f\u208B\u2083")))
                f3 = mk.frequency;
        QVERIFY(f3 > 10);
        double level = std::nan("");
        for (int i = 1; i < mc.main.size(); ++i) {
            const QPointF a = mc.main[i - 1], b = mc.main[i];
            if (a.x() <= f3 && f3 <= b.x()) {
                const double t = std::log(f3 / a.x()) / std::log(b.x() / a.x());
                level = a.y() + t * (b.y() - a.y());
            }
        }
        const double reference = model.isBandpass() ? mc.figures.bpSpl_dB : mc.figures.refSpl_dB;
        COMPARE_NEAR(level - (reference + 10 * std::log10(power)), -down, 0, 0.03);
    }

    // The numerical delay of a vented box is that of the analytic
    // fourth-order Butterworth high-pass it was aligned to.
    void groupDelayOfThieleB4_data()
    {
        // A sample of the 501-point curve; fs = 10^1.5 Hz is sample 125.
        QTest::addColumn<int>("index");
        QTest::newRow("an octave below fs") << 50;
        QTest::newRow("at fs") << 125;
        QTest::newRow("two thirds of an octave above") << 175;
        QTest::newRow("a decade above fs") << 375;
    }
    void groupDelayOfThieleB4()
    {
        QFETCH(int, index);
        const double fs = std::pow(10.0, 1.5);
        GroupDelayPlot plot;
        plot.setModels({thieleB4(fs)}, 0);
        const double f = PlotScale::sampleFrequency(index, GroupDelayCurves::curvePoints);
        COMPARE_NEAR(valueAt(plot.curves().models[0].curve, f), butterworth4DelayMs(fs, f), 0,
                     0.05);
    }

    // The group delay works at small signal: the drive power changes nothing.
    void groupDelayIgnoresPower()
    {
        const Driver d;
        GroupDelayPlot plot;
        plot.setModels({vented(d, 50, 32), sealed(d, 40)}, 1);
        const GroupDelayCurves before = plot.curves();
        plot.setPower(500);
        plot.setPowerPerDriver(true);
        const GroupDelayCurves& after = plot.curves();
        QCOMPARE(after.axis.max, before.axis.max);
        for (int k = 0; k < 2; ++k)
            QCOMPARE(after.models[k].curve, before.models[k].curve);
    }

    // A point more than twice the axis top is left out, so a very high
    // peak shows as a gap with the curve going on either side of it.
    void groupDelayLeavesOutPointsAboveTwiceTheTop()
    {
        const double fc = 50, Q = 8;
        GroupDelayPlot plot;
        plot.setYRange(0, 5);
        plot.setModels({sealedShape(fc, Q, 88)}, 0);
        const GroupDelayCurves& c = plot.curves();
        QCOMPARE(c.axis.max, 5.0);
        const QVector<QPointF>& curve = c.models[0].curve;

        // High-pass s²/(s² + s·ωc/Q + ωc²): τ(ω) = (ωc/Q)(ωc² + ω²) /
        // ((ωc² − ω²)² + (ω·ωc/Q)²), 2Q/ωc ≈ 51 ms at fc.
        const double wc = 2 * pi * fc;
        const auto delayMs = [&](double f) {
            const double w = 2 * pi * f;
            const double a = wc / Q;
            return 1000 * a * (wc * wc + w * w) /
                   (std::pow(wc * wc - w * w, 2) + std::pow(a * w, 2));
        };
        int leftOut = 0, below = 0, above = 0;
        for (int i = 0; i < GroupDelayCurves::curvePoints; ++i) {
            const double f = PlotScale::sampleFrequency(i, GroupDelayCurves::curvePoints);
            const double tau = delayMs(f);
            if (std::fabs(tau - 10) < 0.01)
                continue; // too near the cut to call
            const bool present = !std::isnan(valueAt(curve, f));
            QCOMPARE(present, tau < 10);
            if (!present)
                ++leftOut;
            else if (f < fc)
                ++below;
            else
                ++above;
        }
        QVERIFY(leftOut > 0);
        QVERIFY(below > 0);
        QVERIFY(above > 0);
    }
};

CORVANE_TEST_MAIN(TestPlotCurves)
#include "tst_plotcurves.moc"
