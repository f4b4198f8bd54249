#include "Alignments.h"
#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "BoxModel.h"
#include "ModelFixtures.h"
#include "NominalDrive.h"
#include "SystemResults.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using namespace ModelFixtures;

Q_DECLARE_METATYPE(BoxModel)

namespace {

using cplx = std::complex<double>;

// A driver whose fourth-order bandpass has a tiny front chamber tuned far
// above the band: the front port then passes the cone's flow unchanged and
// the design is Small's closed box on its rear chamber.
Driver closedBoxDriver()
{
    Driver d;
    d.fs = 30;
    d.Qms = 8;
    d.Qes = 0.5 * d.Qms / (d.Qms - 0.5); // Qts 0.5
    d.Re = 6.5;
    d.mms_g = 50;
    d.Sd_cm2 = 100;
    return d;
}

BoxModel closedBoxBandpass(const Driver& d)
{
    BoxModel m = d.model(EncType::Bandpass4);
    m.volumeL = d.VasL(); // α = 1
    m.volumeFront_L = 0.1;
    // Its resonance lifts the output by 1/(1 − (f/fbFront)²): 4·10⁻⁴ at the
    // 20 kHz the passband is searched to.
    m.fbFront = 1e6;
    m.QLFront = 1000;
    return m;
}

double output(const BoxModel& m, double f)
{
    return bandpassOutput(m, f, 0);
}

// Half power, where a band's edges lie.
const double halfPowerDb = -10 * std::log10(2.0);

// The narrow band: a 10-inch driver (fs 28 Hz, Vas 60 L, Qts 0.38,
// Qms 6, Re 6 Ω, Sd 340 cm²) in a fourth-order bandpass whose 2 L front
// chamber is tuned through a 75 mm port to fbFront, far above the band of
// its 40 L rear chamber: a peak about 11 Hz wide at 1 kHz, narrower than
// two steps of the passband search there.
BoxModel narrowBandpass(double fbFront)
{
    BoxModel m = driverWithVas(28, 60, 0.38, 6, 6, 340).model(EncType::Bandpass4);
    m.volumeL = 40;
    m.volumeFront_L = 2;
    m.fbFront = fbFront;
    m.QLFront = 100;
    m.frontPort.width_mm = 75;
    return m;
}

// The band of the test's own circuit: its highest point on a sweep of
// 20 points per percent from lo to hi, refined between its neighbours, and
// each half-power edge bisected between the peak and the first point of the
// sweep below half its power, outward from it.
struct CircuitBand {
    double fPeak = 0, peak = 0, fLow = 0, fHigh = 0;
};
CircuitBand circuitBand(const LumpedBandpass& circuit, double lo, double hi)
{
    const auto out = [&](double f) { return circuit.at(f).output(); };
    const double step = 1.0005;
    double fTop = lo, top = 0;
    for (double f = lo; f <= hi; f *= step)
        if (out(f) > top) {
            top = out(f);
            fTop = f;
        }
    CircuitBand b;
    b.fPeak = argMax(out, fTop / step, fTop * step);
    b.peak = out(b.fPeak);
    const double T = b.peak / std::sqrt(2.0);
    const auto edge = [&](double factor) {
        double inside = b.fPeak, outside = b.fPeak * factor;
        while (out(outside) >= T) {
            inside = outside;
            outside *= factor;
        }
        for (int k = 0; k < 100; ++k) {
            const double mid = std::sqrt(inside * outside);
            (out(mid) < T ? outside : inside) = mid;
        }
        return std::sqrt(inside * outside);
    };
    b.fLow = edge(1 / step);
    b.fHigh = edge(step);
    return b;
}

} // namespace

class TestBandpassSolver : public QObject {
    Q_OBJECT

private slots:
    // With rear volume Vas (α = 1) and Qts 0.5 the rear chamber gives
    // Qtc = 0.5·√2 = 0.7071 at fc = fs·√2: the second-order Butterworth
    // high-pass x⁴ / ((1 − x²)² + 2x²) around the mass-controlled level.
    void tinyFrontChamberIsAClosedBox()
    {
        const Driver d = closedBoxDriver();
        const BoxModel m = closedBoxBandpass(d);
        const double fc = d.fs * std::sqrt(2.0);
        const double ref = d.massControlledOutput();
        for (double f = 10; f <= 200; f *= 1.1) {
            const double x = f / fc;
            const double expected =
                10 * std::log10(std::pow(x, 4) / (std::pow(1 - x * x, 2) + 2 * x * x));
            COMPARE_NEAR(dB(output(m, f) / ref), expected, 0, 0.05);
        }
        const BandpassPassband p = analyzeBandpassPassband(m);
        COMPARE_NEAR(p.fLow, fc, 0.01, 0);
        QCOMPARE(p.lowBeyond, Beyond::Neither);
        // The closed box never falls again: its band runs past the search.
        QCOMPARE(p.fHigh, 20000.0);
        QCOMPARE(p.highBeyond, Beyond::Top);
    }

    // Loss-free fourth order: the impedance falls to Re where the front
    // chamber resonates and peaks at the roots of
    // f⁴ − f²·(fs²·(1 + αr + αf) + fb²) + fs²·(1 + αr)·fb² = 0.
    void lossFreeFourthOrderImpedance_data()
    {
        QTest::addColumn<double>("alphaRear");
        QTest::addColumn<double>("alphaFront");
        QTest::addColumn<double>("fbFront");
        QTest::newRow("even") << 1.0 << 1.0 << 60.0;
        QTest::newRow("small rear chamber") << 4.0 << 0.6 << 80.0;
        QTest::newRow("large front chamber") << 0.8 << 0.3 << 45.0;
    }
    void lossFreeFourthOrderImpedance()
    {
        QFETCH(double, alphaRear);
        QFETCH(double, alphaFront);
        QFETCH(double, fbFront);
        const Driver d = lossFreeDriver(0.4, 30);
        BoxModel m = d.model(EncType::Bandpass4);
        m.volumeL = d.VasL() / alphaRear;
        m.volumeFront_L = d.VasL() / alphaFront;
        m.fbFront = fbFront;
        m.QLFront = 1e7;
        auto z = [&](double f) { return solveBandpassIterated(m, f, 0).impedance; };

        const double fs2 = d.fs * d.fs, fb2 = fbFront * fbFront;
        const double bq = fs2 * (1 + alphaRear + alphaFront) + fb2;
        const double cq = fs2 * (1 + alphaRear) * fb2;
        const double fL = std::sqrt((bq - std::sqrt(bq * bq - 4 * cq)) / 2);
        const double fH = std::sqrt((bq + std::sqrt(bq * bq - 4 * cq)) / 2);
        COMPARE_NEAR(argMax(z, fL / 3, fbFront * 0.999), fL, 1e-5, 0);
        COMPARE_NEAR(argMax(z, fbFront * 1.001, fH * 3), fH, 1e-5, 0);
        COMPARE_NEAR(argMin(z, fL * 1.001, fH * 0.999), fbFront, 1e-4, 0);
        COMPARE_NEAR(z(fbFront), d.Re, 1e-5, 0);
    }

    // Sixth order, loss-free: each chamber's resonance blocks the cone, and
    // the amplifier sees the bare coil there.
    void lossFreeSixthOrderFallsToReAtBothTunings_data()
    {
        QTest::addColumn<double>("fbRear");
        QTest::addColumn<double>("fbFront");
        QTest::newRow("rear below front") << 35.0 << 80.0;
        QTest::newRow("rear above front") << 90.0 << 50.0;
    }
    void lossFreeSixthOrderFallsToReAtBothTunings()
    {
        QFETCH(double, fbRear);
        QFETCH(double, fbFront);
        const Driver d = lossFreeDriver(0.4, 30);
        BoxModel m = d.model(EncType::Bandpass6);
        m.volumeL = d.VasL() / 1.5;
        m.fb = fbRear;
        m.QL = 1e7;
        m.volumeFront_L = d.VasL() / 0.7;
        m.fbFront = fbFront;
        m.QLFront = 1e7;
        QVERIFY(m.hasBandpass6Params());
        auto z = [&](double f) { return solveBandpassIterated(m, f, 0).impedance; };
        COMPARE_NEAR(z(fbRear), d.Re, 1e-6, 0);
        COMPARE_NEAR(z(fbFront), d.Re, 1e-5, 0);
        // Between and around the two tunings the impedance rises above Re.
        QVERIFY(z(std::sqrt(fbRear * fbFront)) > 1.5 * d.Re);
        // And at each tuning only that chamber's port moves air.
        const BandpassSolution atRear = solveBandpassIterated(m, fbRear, 0);
        QVERIFY(std::abs(atRear.rearPort) > 1e3 * std::abs(atRear.cone));
    }

    // A sixth-order design whose front chamber is small and tuned far above
    // the band lets the cone's front flow straight out, so what is left is a
    // vented box on the rear chamber, its port radiating against the cone.
    // Tuned as Thiele's B4 (Vb = Vas/√2, fb = fs, Qts = 1/√(4 + 2√2)) and
    // loss-free, its output relative to the mass-controlled level is the
    // fourth-order Butterworth high-pass x⁸ / (1 + x⁸), x = f/fs, and the
    // passband analysis puts its lower edge at fs.
    void sixthOrderWithOpenFrontIsVented_data()
    {
        QTest::addColumn<double>("fs");
        QTest::newRow("fs 25 Hz") << 25.0;
        QTest::newRow("fs 40 Hz") << 40.0;
    }
    void sixthOrderWithOpenFrontIsVented()
    {
        QFETCH(double, fs);
        const Driver d = lossFreeDriver(1 / std::sqrt(4 + 2 * std::sqrt(2.0)), fs);
        BoxModel m = d.model(EncType::Bandpass6);
        m.volumeL = d.VasL() / std::sqrt(2.0);
        m.fb = fs;
        m.QL = 1e7;
        m.volumeFront_L = 1;
        m.fbFront = 1e6;
        m.QLFront = 1e7;
        const double ref = d.massControlledOutput();
        for (double x : {0.3, 0.5, 0.7, 0.9, 1.0, 1.1, 1.3, 1.6, 2.0, 3.0, 5.0}) {
            const double expected = 10 * std::log10(std::pow(x, 8) / (1 + std::pow(x, 8)));
            COMPARE_NEAR(dB(output(m, x * fs) / ref), expected, 0, 0.01);
        }
        const BandpassPassband p = analyzeBandpassPassband(m);
        COMPARE_NEAR(p.fLow, fs, 0.01, 0);
        QCOMPARE(p.fHigh, 20000.0);
        QCOMPARE(p.highBeyond, Beyond::Top);
    }

    // The flat design of the S/b table with S = 0.7, b = 1: no peaking above
    // the level at the tuning, −3 dB edges symmetric about fb on a log scale
    // (fL·fH = fb²), and the passband 1/b² above the mass-controlled level.
    void flatFourthOrderFromTheTable_data()
    {
        QTest::addColumn<double>("S");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("Qts");
        QTest::newRow("S 0.7, b 1.0") << 0.7 << 1.0 << 0.35;
        QTest::newRow("S 0.7, b 0.8, Qts 0.3") << 0.7 << 0.8 << 0.3;
        QTest::newRow("S 0.6, b 1.0 (0.35 dB ripple)") << 0.6 << 1.0 << 0.35;
    }
    void flatFourthOrderFromTheTable()
    {
        QFETCH(double, S);
        QFETCH(double, b);
        QFETCH(double, Qts);
        FlatBandpass design;
        design.S = S;
        design.b = b;
        design.Qts = Qts;
        const BoxModel m = design.model();
        const double passband = design.driver().massControlledOutput() / (b * b);
        const double fb = design.fb();
        COMPARE_NEAR(dB(output(m, fb) / passband), 0, 0, 0.005);
        for (double f = fb / 4; f < fb * 4; f *= 1.05)
            COMPARE_NEAR(dB(output(m, f) / passband), 10 * std::log10(design.prototypeGain2(f)), 0,
                         0.005);

        const BandpassPassband p = analyzeBandpassPassband(m);
        QVERIFY(p.valid);
        double fLow = 0, fHigh = 0;
        design.edges(fLow, fHigh);
        COMPARE_NEAR(p.fLow, fLow, 1e-4, 0);
        COMPARE_NEAR(p.fHigh, fHigh, 1e-4, 0);
        COMPARE_NEAR(p.fLow * p.fHigh, fb * fb, 1e-4, 0);
        COMPARE_NEAR(p.peakDb, dB(passband) + 10 * std::log10(design.peakGain2()), 0, 0.005);
        // Both edges lie at half the peak's power, which for S ≥ 0.7 is the
        // level at fb.
        for (double edge : {p.fLow, p.fHigh})
            COMPARE_NEAR(dB(output(m, edge) / output(m, fb)),
                         10 * std::log10(design.peakGain2() / 2), 0, 0.005);
        // Ripple over the trimmed band: the peak over the prototype's level
        // at the trimmed ends.
        const double a = std::log10(p.fLow), e = std::log10(p.fHigh);
        const double trimmedEnd = std::pow(10.0, a + 0.12 * (e - a));
        const double ripple =
            10 * std::log10(design.peakGain2() / design.prototypeGain2(trimmedEnd));
        COMPARE_NEAR(p.rippleDb, ripple, 0, 0.005);
        // The reference output is the passband level.
        COMPARE_NEAR(dB(m.referenceOutput() / passband), 10 * std::log10(design.peakGain2()), 0,
                     0.005);
    }

    // The band is read wherever it lies, past the SPL plot's 1 kHz up to
    // 20 kHz, and its edges are the half-power crossings nearest the peak, as a
    // dense search of the test's own over the same range reads them off the
    // output: a 4-inch driver's boxes peak between 500 Hz and 1 kHz, the
    // flat boxes of small high drivers end above 1 kHz, and the 12-inch
    // sixth-order design dips below −3 dB at 65 Hz between its two humps,
    // whichever the front tuning. Both searches, the results' and the
    // alignments', find the same band, and the results' ripple is the one
    // of the dense band, 12 % of its log span left out at either end.
    void bandEdgesNearestThePeak_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("humpBelow"); // a second rise above −3 dB below the band
        QTest::newRow("4-inch, fourth order at 600 Hz") << smallHighBandpass(600) << false;
        QTest::newRow("4-inch, fourth order at 480 Hz") << smallHighBandpass(480) << false;
        QTest::newRow("4-inch, sixth order at 300 / 600 Hz") << smallHighBandpass(600, 300) << true;
        QTest::newRow("12-inch, sixth order, front at 71.0 Hz")
            << twelveInchSixthOrder(71.0) << true;
        QTest::newRow("12-inch, sixth order, front at 71.5 Hz")
            << twelveInchSixthOrder(71.5) << true;
        // Flat boxes of drivers of fs 300 and 250 Hz, whose bands end above 1 kHz.
        const auto flat = [](Alignment (*align)(const BoxModel&), EncType type, double fs,
                             double VasL, double Qts) {
            BoxModel m = driverWithVas(fs, VasL, Qts, 3, 6, 20).model(type);
            const Alignment a = align(m);
            m.volumeL = a.volumeL;
            m.volumeFront_L = a.volumeFront_L;
            m.fb = a.fb;
            m.fbFront = a.fbFront;
            m.QL = m.QLFront = 7;
            return m;
        };
        QTest::newRow("fs 300 Hz, Vas 5 L, flat fourth order")
            << flat(alignBP4Flat, EncType::Bandpass4, 300, 5, 0.3) << false;
        QTest::newRow("fs 250 Hz, Vas 6 L, flat sixth order")
            << flat(alignBP6Flat, EncType::Bandpass6, 250, 6, 0.3) << false;
    }
    void bandEdgesNearestThePeak()
    {
        QFETCH(BoxModel, model);
        QFETCH(bool, humpBelow);
        const DenseBand band = denseBand([&](double f) { return output(model, f); }, 1, 20000);
        QVERIFY(band.fLow > 1 && band.fHigh < 20000);
        // The rows with a hump below the band hold a crossing farther from
        // the peak that a search could wrongly take: make sure they still do.
        bool risesAgain = false;
        for (double f = 10; f < band.fLow / 1.01; f *= 1.001)
            risesAgain = risesAgain || dB(output(model, f) / band.peak) > halfPowerDb;
        QCOMPARE(risesAgain, humpBelow);
        for (const PassbandSearch& search : {resultsPassbandSearch, alignmentPassbandSearch}) {
            const BandpassPassband p = analyzeBandpassPassband(model, search);
            QVERIFY(p.valid);
            COMPARE_NEAR(p.fLow, band.fLow, 1e-4, 0);
            COMPARE_NEAR(p.fHigh, band.fHigh, 1e-4, 0);
            COMPARE_NEAR(p.fPeak, band.fPeak, 1e-3, 0);
            COMPARE_NEAR(p.peakDb, dB(band.peak), 0, 1e-4);
            COMPARE_NEAR(p.peakOutput, band.peak, 1e-5, 0);
        }
        // Nothing inside the band lies below half the peak's power.
        for (double f = band.fLow * 1.001; f < band.fHigh / 1.001; f *= 1.001)
            QVERIFY2(dB(output(model, f) / band.peak) > halfPowerDb,
                     qPrintable(QString::number(f)));
        const double a = std::log10(band.fLow), e = std::log10(band.fHigh);
        const double t = 0.12 * (e - a);
        double lo = 1e30, hi = 0;
        for (int j = 0; j <= 4000; ++j) {
            const double o = output(model, std::pow(10.0, a + t + (e - a - 2 * t) * j / 4000));
            lo = std::min(lo, o);
            hi = std::max(hi, o);
        }
        const BandpassPassband shown = analyzeBandpassPassband(model, resultsPassbandSearch);
        COMPARE_NEAR(shown.rippleDb, dB(hi / lo), 0, 0.01);
    }

    // A band narrower than the search's steps, all of whose sweep points
    // lie more than 3 dB below the peak between them, is still found about
    // that peak: the front tunings from 980 to 1040 Hz, every 2 Hz, against
    // the circuit's own band and, at 1 W into the impedance at the peak,
    // its level.
    void narrowBandAboutTheRefinedPeak_data()
    {
        QTest::addColumn<double>("fbFront");
        for (int fb = 980; fb <= 1040; fb += 2)
            QTest::newRow(qPrintable(QStringLiteral("front at %1 Hz").arg(fb))) << double(fb);
    }
    void narrowBandAboutTheRefinedPeak()
    {
        QFETCH(double, fbFront);
        const BoxModel m = narrowBandpass(fbFront);
        const LumpedBandpass circuit{m};
        const CircuitBand band = circuitBand(circuit, 100, 5000);
        QVERIFY(band.fHigh / band.fLow < 1.02);
        const double volts = std::sqrt(std::abs(circuit.at(band.fPeak).input));
        const double level = LumpedBandpass::levelDb(band.peak, volts);
        for (const PassbandSearch& search : {resultsPassbandSearch, alignmentPassbandSearch}) {
            const BandpassPassband p = analyzeBandpassPassband(m, search);
            QVERIFY(p.valid);
            COMPARE_NEAR(p.fLow, band.fLow, 1e-5, 0);
            COMPARE_NEAR(p.fHigh, band.fHigh, 1e-5, 0);
            COMPARE_NEAR(p.fPeak, band.fPeak, 1e-5, 0);
            COMPARE_NEAR(p.splDb, level, 0, 1e-3);
            QVERIFY(p.rippleDb >= 0 && p.rippleDb < 3.02);
        }
        const SystemFigures s = systemFigures(m);
        COMPARE_NEAR(s.bpFLow, band.fLow, 1e-5, 0);
        COMPARE_NEAR(s.bpFHigh, band.fHigh, 1e-5, 0);
        COMPARE_NEAR(s.f3, band.fLow, 1e-5, 0);
        QCOMPARE(s.bpFLowBeyond, Beyond::Neither);
        QCOMPARE(s.bpFHighBeyond, Beyond::Neither);
    }
    // The design as it was reported, against the figures of another
    // circuit: 996.04 to 1007.43 Hz at 126.48 dB.
    void narrowBandAsReported()
    {
        const SystemFigures s = systemFigures(narrowBandpass(990));
        COMPARE_NEAR(s.bpFLow, 996.04, 0, 0.01);
        COMPARE_NEAR(s.bpFHigh, 1007.43, 0, 0.01);
        COMPARE_NEAR(s.bpSpl_dB, 126.48, 0, 0.01);
    }

    // Trimming: none measures the whole passband, from an edge (at half
    // power, 3.01 dB down) to the peak; half collapses every point onto the
    // centre.
    void passbandTrim_data()
    {
        QTest::addColumn<double>("trim");
        QTest::addColumn<double>("ripple");
        QTest::newRow("no trim") << 0.0 << 10 * std::log10(2.0);
        QTest::newRow("half: the centre only") << 0.5 << 0.0;
    }
    void passbandTrim()
    {
        QFETCH(double, trim);
        QFETCH(double, ripple);
        FlatBandpass design;
        PassbandSearch search = alignmentPassbandSearch;
        search.trimFraction = trim;
        const BandpassPassband p = analyzeBandpassPassband(design.model(), search);
        QVERIFY(p.valid);
        COMPARE_NEAR(p.rippleDb, ripple, 0, 0.005);
    }

    // Where the output is still within 3 dB at either end of the search
    // range the edge is that end exactly, marked as lying beyond it, and the
    // band, cut by the search, has no ripple.
    void edgesAtTheEndsOfTheRange()
    {
        Driver d = closedBoxDriver();
        d.fs = 0.3; // fc ≈ 0.42 Hz: flat from 1 Hz to far beyond 20 kHz
        BoxModel m = closedBoxBandpass(d);
        m.volumeL = d.VasL();
        const BandpassPassband p = analyzeBandpassPassband(m);
        QVERIFY(!p.valid);
        QCOMPARE(p.fLow, 1.0);
        QCOMPARE(p.lowBeyond, Beyond::Bottom);
        QCOMPARE(p.fHigh, 20000.0);
        QCOMPARE(p.highBeyond, Beyond::Top);
        QCOMPARE(p.rippleDb, 0.0);
        QVERIFY(p.peakDb != 0);
    }

    void incompleteDesigns_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("member");
        const EncType bp4 = EncType::Bandpass4, bp6 = EncType::Bandpass6;
        QTest::newRow("bp4 without front volume") << bp4 << "volumeFront_L";
        QTest::newRow("bp4 without front tuning") << bp4 << "fbFront";
        QTest::newRow("bp4 without front QL") << bp4 << "QLFront";
        QTest::newRow("bp4 without rear volume") << bp4 << "volumeL";
        QTest::newRow("bp4 without Qms") << bp4 << "Qms";
        QTest::newRow("bp6 without fb") << bp6 << "fb";
        QTest::newRow("bp6 without QL") << bp6 << "QL";
        QTest::newRow("bp6 without BL") << bp6 << "BL";
    }
    void incompleteDesigns()
    {
        QFETCH(EncType, encType);
        QFETCH(QString, member);
        BoxModel m = closedBoxDriver().model(encType);
        QMap<QString, double*> members{{"volumeFront_L", &m.volumeFront_L},
                                       {"fbFront", &m.fbFront},
                                       {"QLFront", &m.QLFront},
                                       {"volumeL", &m.volumeL},
                                       {"Qms", &m.Qms},
                                       {"fb", &m.fb},
                                       {"QL", &m.QL},
                                       {"BL", &m.BL}};
        *members.value(member) = 0;
        for (double P : {0.0, 100.0}) {
            const BandpassSolution s = solveBandpassIterated(m, 50, P);
            QCOMPARE(s.cone, cplx());
            QCOMPARE(s.rearPort, cplx());
            QCOMPARE(s.frontPort, cplx());
            QCOMPARE(s.impedance, m.Re);
            QCOMPARE(s.rearPortVelocity, 0.0);
            QCOMPARE(s.frontPortVelocity, 0.0);
            QCOMPARE(bandpassOutput(m, 50, P), 0.0);
        }
        const BandpassPassband p = analyzeBandpassPassband(m);
        QVERIFY(!p.valid);
        QCOMPARE(p.fLow, 0.0);
        QCOMPARE(p.fHigh, 0.0);
        QCOMPARE(p.peakDb, 0.0);
        QCOMPARE(p.rippleDb, 0.0);
        QCOMPARE(m.referenceOutput(), 0.0);
    }

    // A fourth-order design ignores fb, QL and the main port group: its
    // rear chamber is closed.
    void fourthOrderIgnoresTheMainPortGroup()
    {
        const BoxModel plain = closedBoxDriver().model(EncType::Bandpass4);
        BoxModel odd = plain;
        odd.fb = 0;
        odd.QL = 0;
        odd.port.width_mm = 0;
        odd.port.height_mm = 0;
        odd.port.count = 0;
        odd.port.flare = 2;
        for (double P : {0.0, 50.0}) {
            for (double f : {20.0, 60.0, 300.0}) {
                const BandpassSolution a = solveBandpassIterated(plain, f, P);
                const BandpassSolution b = solveBandpassIterated(odd, f, P);
                QCOMPARE(b.cone, a.cone);
                QCOMPARE(b.frontPort, a.frontPort);
                QCOMPARE(b.impedance, a.impedance);
                QCOMPARE(b.frontPortVelocity, a.frontPortVelocity);
                QCOMPARE(a.rearPort, cplx());
                QCOMPARE(b.rearPort, cplx());
                QCOMPARE(b.rearPortVelocity, 0.0);
            }
        }
    }

    // Zero and negative powers are no drive: no air velocity, and so no
    // influence of either flare.
    void noDriveIsSmallSignal_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("P");
        QTest::newRow("bp4, 0 W") << EncType::Bandpass4 << 0.0;
        QTest::newRow("bp4, -3 W") << EncType::Bandpass4 << -3.0;
        QTest::newRow("bp6, 0 W") << EncType::Bandpass6 << 0.0;
        QTest::newRow("bp6, -3 W") << EncType::Bandpass6 << -3.0;
    }
    void noDriveIsSmallSignal()
    {
        QFETCH(EncType, encType);
        QFETCH(double, P);
        const BoxModel plain = closedBoxDriver().model(encType);
        BoxModel flared = plain;
        flared.port.flare = 2;
        flared.frontPort.flare = 1;
        for (double f : {20.0, 45.0, 200.0}) {
            const BandpassSolution a = solveBandpassIterated(flared, f, P);
            const BandpassSolution b = solveBandpassIterated(plain, f, 0);
            QCOMPARE(a.rearPortVelocity, 0.0);
            QCOMPARE(a.frontPortVelocity, 0.0);
            QCOMPARE(a.frontPort, b.frontPort);
            QCOMPARE(a.rearPort, b.rearPort);
            QCOMPARE(a.impedance, b.impedance);
        }
    }

    // The reported velocities are peak air velocities in one port: √2 × the
    // RMS flow through the chamber's ports over their total area. A port
    // count below one counts as one.
    void portVelocitiesArePeakOverAllPorts_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<int>("numPorts");
        QTest::addColumn<int>("numPortsFront");
        QTest::addColumn<double>("rearCount");
        QTest::addColumn<double>("frontCount");
        const EncType bp4 = EncType::Bandpass4, bp6 = EncType::Bandpass6;
        QTest::newRow("bp4, one port") << bp4 << 1 << 1 << 1.0 << 1.0;
        QTest::newRow("bp4, two front ports") << bp4 << 1 << 2 << 1.0 << 2.0;
        QTest::newRow("bp4, no front port counts as one") << bp4 << 1 << 0 << 1.0 << 1.0;
        QTest::newRow("bp6, one each") << bp6 << 1 << 1 << 1.0 << 1.0;
        QTest::newRow("bp6, three rear ports") << bp6 << 3 << 1 << 3.0 << 1.0;
        QTest::newRow("bp6, zero rear counts as one") << bp6 << 0 << 2 << 1.0 << 2.0;
    }
    void portVelocitiesArePeakOverAllPorts()
    {
        QFETCH(EncType, encType);
        QFETCH(int, numPorts);
        QFETCH(int, numPortsFront);
        QFETCH(double, rearCount);
        QFETCH(double, frontCount);
        BoxModel m = closedBoxDriver().model(encType);
        m.port.count = numPorts;
        m.frontPort.count = numPortsFront;
        m.frontPort.shape = 1;
        m.frontPort.width_mm = 100;
        m.frontPort.height_mm = 40;
        const double rearArea = rearCount * pi * 0.0375 * 0.0375;
        const double frontArea = frontCount * 0.1 * 0.04;
        for (double P : {1.0, 200.0}) {
            for (double f : {25.0, 35.0, 60.0, 90.0}) {
                const BandpassSolution s = solveBandpassIterated(m, f, P);
                // √2 times the amplifier's RMS voltage, that of the nominal power.
                const double V = std::sqrt(2.0) * nominalDrive(m).voltage(P).volts;
                QVERIFY(s.frontPortVelocity > 0);
                COMPARE_NEAR(s.frontPortVelocity, V * std::abs(s.frontPort) / frontArea, 1e-3, 0);
                if (encType == EncType::Bandpass6) {
                    QVERIFY(s.rearPortVelocity > 0);
                    COMPARE_NEAR(s.rearPortVelocity, V * std::abs(s.rearPort) / rearArea, 1e-3, 0);
                } else {
                    QCOMPARE(s.rearPortVelocity, 0.0);
                }
            }
        }
    }

    // N equal ports of a chamber are one port of their total area: each
    // carries 1/N of the flow at the same velocity, so their loss together is
    // κ·v/(N·A). Round ports of diameter d and one port of d·√N have the same
    // area, and the solver takes each port's acoustic mass from its chamber's
    // tuning, so equal tunings give equal masses whatever the diameters (the
    // lengths differ by their end corrections, which the circuit does not
    // see). Impedance, excursion, velocity in each port and output agree.
    void equalPortsAreOnePortOfTheirArea_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<int>("numPorts");
        QTest::addColumn<int>("numPortsFront");
        const EncType bp4 = EncType::Bandpass4, bp6 = EncType::Bandpass6;
        QTest::newRow("bp4, two front ports") << bp4 << 1 << 2;
        QTest::newRow("bp6, three rear ports") << bp6 << 3 << 1;
        QTest::newRow("bp6, two front, four rear") << bp6 << 4 << 2;
    }
    void equalPortsAreOnePortOfTheirArea()
    {
        QFETCH(EncType, encType);
        QFETCH(int, numPorts);
        QFETCH(int, numPortsFront);
        BoxModel many = closedBoxDriver().model(encType);
        many.volumeL = 30;
        many.fb = 35;
        many.QL = 7;
        many.volumeFront_L = 20;
        many.fbFront = 60;
        many.QLFront = 7;
        many.port.shape = many.frontPort.shape = 0;
        many.port.width_mm = many.frontPort.width_mm = 50;
        many.port.count = numPorts;
        many.frontPort.count = numPortsFront;
        BoxModel one = many;
        one.port.count = one.frontPort.count = 1;
        one.port.width_mm = 50 * std::sqrt(double(numPorts));
        one.frontPort.width_mm = 50 * std::sqrt(double(numPortsFront));
        for (double P : {1.0, 100.0, 1000.0}) {
            for (double f : {30.0, 40.0, 60.0, 90.0}) {
                const BandpassSolution a = solveBandpassIterated(many, f, P);
                const BandpassSolution b = solveBandpassIterated(one, f, P);
                QVERIFY(a.frontPortVelocity > 0);
                COMPARE_NEAR(a.impedance, b.impedance, 1e-6, 0);
                COMPARE_NEAR(std::abs(a.radiated()), std::abs(b.radiated()), 1e-6, 0);
                COMPARE_NEAR(a.frontPortVelocity, b.frontPortVelocity, 1e-6, 1e-12);
                COMPARE_NEAR(a.rearPortVelocity, b.rearPortVelocity, 1e-6, 1e-12);
                COMPARE_NEAR(many.excursionAt(f, P), one.excursionAt(f, P), 1e-6, 1e-12);
            }
        }
    }

    // More drive, more loss: near the front tuning the output per volt falls
    // below the small-signal output, and a flared port loses less.
    void portLossGrowsWithPowerAndShrinksWithFlare()
    {
        BoxModel m = closedBoxDriver().model(EncType::Bandpass4);
        m.frontPort.width_mm = 40;
        const double f = m.fbFront;
        const double small = bandpassOutput(m, f, 0);
        double previous = small;
        for (double P : {1.0, 10.0, 100.0, 1000.0}) {
            const double out = bandpassOutput(m, f, P);
            QVERIFY2(out < previous, qPrintable(QString::number(P)));
            previous = out;
        }
        previous = 0;
        for (int flare : {0, 1, 2}) {
            m.frontPort.flare = flare;
            const double out = bandpassOutput(m, f, 300);
            QVERIFY(out > previous);
            previous = out;
        }
    }

    // A loss Q below 0.1 is taken as 0.1.
    void lossQIsFloored()
    {
        BoxModel low = closedBoxDriver().model(EncType::Bandpass6);
        low.QLFront = 0.05;
        low.QL = 0.01;
        BoxModel floor = low;
        floor.QLFront = 0.1;
        floor.QL = 0.1;
        for (double f : {30.0, 35.0, 60.0}) {
            const BandpassResponse a = solveBandpass(low, f, true, 0.5, 2.0);
            const BandpassResponse b = solveBandpass(floor, f, true, 0.5, 2.0);
            QCOMPARE(a.frontPort, b.frontPort);
            QCOMPARE(a.rearPort, b.rearPort);
            QCOMPARE(a.impedance, b.impedance);
        }
    }

    // Far above both tunings only the coil resistance of the wiring is left
    // and the ports carry nothing.
    void farAboveTheBand_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("factor");
        const EncType bp4 = EncType::Bandpass4, bp6 = EncType::Bandpass6;
        QTest::newRow("bp4, one driver") << bp4 << 1 << int(Wiring::Series) << 1.0;
        QTest::newRow("bp4, two in series") << bp4 << 2 << int(Wiring::Series) << 2.0;
        QTest::newRow("bp6, two in parallel") << bp6 << 2 << int(Wiring::Parallel) << 0.5;
        QTest::newRow("bp6, two separate") << bp6 << 2 << int(Wiring::Separate) << 0.5;
    }
    void farAboveTheBand()
    {
        QFETCH(EncType, encType);
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, factor);
        BoxModel m = closedBoxDriver().model(encType);
        m.numDrivers = numDrivers;
        m.wiringMode = wiring;
        const BandpassSolution s = solveBandpassIterated(m, 1e5, 10);
        COMPARE_NEAR(s.impedance, factor * m.Re, 1e-3, 0);
        QVERIFY(std::abs(s.frontPort) <
                1e-6 * std::abs(solveBandpassIterated(m, 60, 10).frontPort));
        QVERIFY(std::abs(s.rearPort) < 1e-6 * std::abs(solveBandpassIterated(m, 35, 10).frontPort));
    }

    // Reference output of the types without a bandpass or port is 0; a
    // vented design's is its output at 1 kHz.
    void referenceOutputByType_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::newRow("sealed") << EncType::Sealed;
        QTest::newRow("infinite baffle") << EncType::InfiniteBaffle;
        QTest::newRow("unknown 7") << EncType(7);
        QTest::newRow("vented") << EncType::Vented;
    }
    void referenceOutputByType()
    {
        QFETCH(EncType, encType);
        BoxModel m = closedBoxDriver().model(encType);
        m.volumeL = m.Vas_L;
        if (encType == EncType::Vented) {
            // At 1 kHz a vented box radiates the mass-controlled level.
            COMPARE_NEAR(m.referenceOutput(), closedBoxDriver().massControlledOutput(), 0.01, 0);
        } else {
            QCOMPARE(m.referenceOutput(), 0.0);
        }
    }
};

CORVANE_CORE_TEST_MAIN(TestBandpassSolver)
#include "tst_bandpasssolver.moc"
