#include "CurveValues.h"
#include "ExcursionCurves.h"
#include "ExcursionPlot.h"
#include "MaxPower.h"
#include "MaxSplCurves.h"
#include "MaxSplPlot.h"
#include "PlotFixtures.h"
#include "PortFlare.h"
#include "PortVelocityCurves.h"
#include "PortVelocityPlot.h"
#include "ResponseCurves.h"
#include "ResponsePlot.h"
#include "TestSupport.h"
#include "VentedSolver.h"
#include "VoltageCurves.h"
#include "VoltagePlot.h"

#include <QApplication>

#include <cmath>
#include <limits>

using namespace CurveValues;
using namespace PlotFixtures;

Q_DECLARE_METATYPE(BoxModel)

namespace {

// A small driver whose resonance lies far above the bottom of the plot.
Driver smallDriver()
{
    Driver d;
    d.fs = 150;
    d.Qes = 0.5;
    d.Qms = 3;
    d.Re = 6;
    d.mms_g = 3;
    d.Sd_cm2 = 50;
    return d;
}

// SPL at 1 m of a piston of area Sd moving with peak amplitude x into half
// space: p = ρ·ω²·Sd·x / (2π·r).
double pistonSpl(double f, double Sd, double xPeak)
{
    const double w = 2 * pi * f;
    return splOfPeakPressure(airDensity() * w * w * Sd * xPeak / (2 * pi));
}

// |H|² of an n-th order Butterworth high-pass: x^2n / (1 + x^2n).
double butterworthPowerGain(int order, double x)
{
    const double x2n = std::pow(x, 2 * order);
    return x2n / (1 + x2n);
}

// A design whose force factor is so large that its impedance overflows.
BoxModel overflowingSealed()
{
    BoxModel m = sealed(Driver(), 40);
    m.BL = 1e200;
    return m;
}

} // namespace

class TestLimitCurves : public QObject {
    Q_OBJECT

private slots:
    void init() { speedOfSound = SpeedOfSound::initial; }

    // A sealed box's impedance peaks at fc with Re + BL²/Rms = Re·(1 + Qms/Qes);
    // the ratio of the Qs is the same in the box as in free air.
    void sealedImpedancePeak_data()
    {
        QTest::addColumn<double>("volumeL");
        QTest::addColumn<double>("Qms");
        QTest::newRow("40 L, Qms 5") << 40.0 << 5.0;
        QTest::newRow("15 L, Qms 8") << 15.0 << 8.0;
        QTest::newRow("100 L, Qms 2.5") << 100.0 << 2.5;
    }
    void sealedImpedancePeak()
    {
        QFETCH(double, volumeL);
        QFETCH(double, Qms);
        Driver d;
        d.Qms = Qms;
        const BoxModel m = sealed(d, volumeL);
        const double Zmax = d.Re * (1 + d.Qms / d.Qes);
        COMPARE_NEAR(VoltageCurves::at(m, 1, systemFigures(m).fc).Z, Zmax, 1e-9, 0);
        VoltagePlot plot;
        plot.setModels({m}, 0);
        // The 501 samples straddle the peak and miss its top by a little.
        const double sampled = curveMaximum(plot.curves().models[0].impedance);
        QVERIFY(sampled <= Zmax * (1 + 1e-12));
        COMPARE_NEAR(sampled, Zmax, 0.03, 0);
    }

    // The amplifier is a voltage source: the voltage curve is flat at the
    // voltage of the nominal power, √(P·R/channels) with R the coil
    // resistance as wired (the impedance at the passband peak for a bandpass
    // design, which for this loss-free one tuned onto a point of its passband
    // sweep is Re), and the current is what that voltage drives into |Z|.
    void voltageIsTheAmplifiersAtEveryFrequency_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<double>("power");
        QTest::addColumn<bool>("perDriver");
        QTest::addColumn<double>("volts");
        const Driver d; // Re 6 Ω
        QTest::newRow("sealed, 10 W") << sealed(d, 40) << 10.0 << false << std::sqrt(10 * 6.0);
        QTest::newRow("vented, 50 W") << vented(d, 50, 32) << 50.0 << false << std::sqrt(50 * 6.0);
        BoxModel two = sealed(d, 40);
        two.numDrivers = 2;
        QTest::newRow("two in series, 10 W") << two << 10.0 << false << std::sqrt(10 * 12.0);
        QTest::newRow("two in series, 10 W per driver")
            << two << 10.0 << true << std::sqrt(20 * 12.0);
        two.wiringMode = Wiring::Parallel;
        QTest::newRow("two in parallel, 10 W") << two << 10.0 << false << std::sqrt(10 * 3.0);
        BoxModel four = sealed(d, 40);
        four.numDrivers = 4;
        four.wiringMode = Wiring::Separate;
        QTest::newRow("four separate, 100 W in all")
            << four << 100.0 << false << std::sqrt(25 * 6.0);
        QTest::newRow("four separate, 100 W per driver")
            << four << 100.0 << true << std::sqrt(100 * 6.0);
        ModelFixtures::FlatBandpass flat;
        flat.S = 0.75;
        flat.tuneTo(std::pow(500.0, 250 / 399.0));
        QTest::newRow("fourth-order bandpass, 5 W")
            << flat.model() << 5.0 << false << std::sqrt(5 * flat.driver().Re);
    }
    void voltageIsTheAmplifiersAtEveryFrequency()
    {
        QFETCH(BoxModel, model);
        QFETCH(double, power);
        QFETCH(bool, perDriver);
        QFETCH(double, volts);
        VoltagePlot plot;
        plot.setPower(power);
        plot.setPowerPerDriver(perDriver);
        plot.setModels({model}, 0);
        const VoltageCurves::ModelCurves& mc = plot.curves().models[0];
        QCOMPARE(mc.voltage.size(), VoltageCurves::curvePoints);
        QCOMPARE(mc.current.size(), VoltageCurves::curvePoints);
        QCOMPARE(mc.impedance.size(), VoltageCurves::curvePoints);
        for (int i = 0; i < VoltageCurves::curvePoints; ++i) {
            COMPARE_NEAR(mc.voltage[i].y(), volts, 1e-5, 0);
            COMPARE_NEAR(mc.current[i].y() * mc.impedance[i].y(), mc.voltage[i].y(), 1e-12, 0);
        }
    }

    // Far above resonance a design's impedance tends to the voice-coil
    // resistance as wired, where the reference line stands.
    void wiredResistance_data()
    {
        QTest::addColumn<int>("drivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("R");
        QTest::newRow("one driver") << 1 << int(Wiring::Series) << 8.0;
        QTest::newRow("two in series") << 2 << int(Wiring::Series) << 16.0;
        QTest::newRow("two in parallel") << 2 << int(Wiring::Parallel) << 4.0;
        QTest::newRow("two on separate channels") << 2 << int(Wiring::Separate) << 8.0;
        QTest::newRow("one driver marked parallel") << 1 << int(Wiring::Parallel) << 8.0;
    }
    void wiredResistance()
    {
        QFETCH(int, drivers);
        QFETCH(int, wiring);
        QFETCH(double, R);
        Driver d;
        d.Re = 8;
        BoxModel m = sealed(d, 40);
        m.numDrivers = drivers;
        m.wiringMode = wiring;
        VoltagePlot plot;
        plot.setModels({m}, 0);
        QCOMPARE(plot.referenceResistance(), std::optional<double>(R));
        COMPARE_NEAR(VoltageCurves::at(m, 1, 1e5).Z, R, 1e-3, 0);
        plot.setModels({m}, -1);
        QVERIFY(!plot.referenceResistance());
    }

    // A subsonic filter in front of the amplifier takes its power gain off
    // the drive: V and I fall by √|H|², the impedance of a sealed box stays.
    void subsonicFilterLowersTheDrive_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("f");
        QTest::newRow("second order, an octave below") << 2 << 20.0;
        QTest::newRow("fourth order, an octave below") << 4 << 20.0;
        QTest::newRow("fourth order, at the corner") << 4 << 40.0;
        QTest::newRow("fourth order, far above") << 4 << 800.0;
    }
    void subsonicFilterLowersTheDrive()
    {
        QFETCH(int, order);
        QFETCH(double, f);
        BoxModel plain = sealed(Driver(), 40);
        BoxModel filtered = plain;
        filtered.hpfOrder = order;
        filtered.hpfFreq = 40;
        const double gain = butterworthPowerGain(order, f / 40);
        const VoltageCurves::Electrical a = VoltageCurves::at(plain, 10, f);
        const VoltageCurves::Electrical b = VoltageCurves::at(filtered, 10, f);
        COMPARE_NEAR(b.Z, a.Z, 1e-12, 0);
        COMPARE_NEAR(b.V, a.V * std::sqrt(gain), 1e-9, 0);
        COMPARE_NEAR(b.I, a.I * std::sqrt(gain), 1e-9, 0);
        // The excursion falls with the current.
        COMPARE_NEAR(ExcursionCurves::excursionAt(filtered, 10, f),
                     ExcursionCurves::excursionAt(plain, 10, f) * std::sqrt(gain), 1e-9, 0);
    }

    // A filter in front of the amplifier is only a smaller drive: behind it
    // the design at P gives what the bare design gives at P·|H(f)|², its
    // port compressing at that drive, in every curve. The 6.5-inch woofer
    // at 1000 W, where the port's loss is large far below the corner.
    void subsonicFilterIsASmallerDrive_data()
    {
        QTest::addColumn<BoxModel>("plain");
        QTest::addColumn<double>("f");
        Driver d;
        d.fs = 45;
        d.Re = 5.6;
        d.mms_g = 15;
        d.Sd_cm2 = 136;
        d.Qms = 4.5;
        d.Qes = d.ws() * d.mms() * d.Re / (7.5 * 7.5); // BL 7.5 T·m
        BoxModel v = vented(d, 20, 45);
        v.port.width_mm = 50;
        BoxModel b6 = bandpass6(d, 20, 40, 10, 80);
        b6.port.width_mm = 50;
        b6.frontPort.width_mm = 50;
        for (double f : {10.0, 15.0, 25.0, 45.0, 200.0}) {
            QTest::addRow("vented, %g Hz", f) << v << f;
            QTest::addRow("sixth-order bandpass, %g Hz", f) << b6 << f;
        }
    }
    void subsonicFilterIsASmallerDrive()
    {
        QFETCH(BoxModel, plain);
        QFETCH(double, f);
        const double P = 1000;
        BoxModel filtered = plain;
        filtered.hpfOrder = 4;
        filtered.hpfFreq = 25;
        const double passed = P * butterworthPowerGain(4, f / 25);
        const NominalDrive drive = nominalDrive(plain);
        const SystemFigures s = curveFigures(plain);
        const double reference = plain.referenceOutput();
        const ResponseCurves::Levels a =
            ResponseCurves::levelsAt(filtered, s, drive, P, reference, f);
        const ResponseCurves::Levels b =
            ResponseCurves::levelsAt(plain, s, drive, passed, reference, f);
        QVERIFY(std::isfinite(a.main));
        COMPARE_NEAR(a.main, b.main, 0, 1e-9);
        COMPARE_NEAR(a.first, b.first, 0, 1e-9);
        COMPARE_NEAR(a.second, b.second, 0, 1e-9);
        COMPARE_NEAR(ExcursionCurves::excursionAt(filtered, drive, P, f),
                     ExcursionCurves::excursionAt(plain, drive, passed, f), 1e-9, 0);
        const bool bp = plain.isBandpass();
        for (int kind : bp ? QList<int>{PortCurve::FrontPort, PortCurve::RearPort}
                           : QList<int>{PortCurve::VentedPort}) {
            const double vp = PortVelocityCurves::velocityAt(plain, drive, kind, passed, f);
            QVERIFY(vp > 0);
            COMPARE_NEAR(PortVelocityCurves::velocityAt(filtered, drive, kind, P, f), vp, 1e-9, 0);
        }
    }

    // Far below fc the cone follows the force against the stiffness of its
    // suspension and the box air: x = BL·V_peak·Cms / (Re·(1 + α)).
    void staticExcursion_data()
    {
        QTest::addColumn<double>("volumeL");
        QTest::addColumn<double>("power");
        QTest::newRow("2 L, 1 W") << 2.0 << 1.0;
        QTest::newRow("0.5 L, 10 W") << 0.5 << 10.0;
        QTest::newRow("5 L, 40 W") << 5.0 << 40.0;
    }
    void staticExcursion()
    {
        QFETCH(double, volumeL);
        QFETCH(double, power);
        const Driver d = smallDriver();
        const BoxModel m = sealed(d, volumeL);
        QVERIFY(systemFigures(m).fc > 150);
        ExcursionPlot plot;
        plot.setPower(power);
        plot.setModels({m}, 0);
        const double alpha = d.VasL() / volumeL;
        const double vPeak = std::sqrt(2.0) * std::sqrt(power * d.Re);
        const double expected = d.BL() * vPeak * d.Cms() / (d.Re * (1 + alpha)) * 1000;
        // At 10 Hz f/fc is below 1/20, so the dynamics add under 0.5 %.
        COMPARE_NEAR(valueAt(plot.curves().models[0].curve, 10), expected, 5e-3, 0);
    }

    void excursionReadout_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("xmax");
        QTest::addColumn<double>("xlim");
        QTest::addColumn<QString>("text");
        QTest::newRow("both limits") << 4.5 << 6.0 << 9.0 << "4.50 mm  (75% Xmax)  (50% Xlim)";
        QTest::newRow("no Xmax") << 4.5 << 0.0 << 9.0 << "4.50 mm  (50% Xlim)";
        QTest::newRow("no limits") << 1.234 << 0.0 << 0.0 << "1.23 mm";
        QTest::newRow("standing still") << 0.0 << 6.0 << 9.0 << "0.00 mm";
        QTest::newRow("beyond Xmax") << 7.5 << 6.0 << 0.0 << "7.50 mm  (125% Xmax)";
    }
    void excursionReadout()
    {
        QFETCH(double, x);
        QFETCH(double, xmax);
        QFETCH(double, xlim);
        QFETCH(QString, text);
        QCOMPARE(ExcursionCurves::readoutText(x, xmax, xlim), text);
    }

    // The limit lines fit the automatic axis; a fixed axis may leave one out
    // while its legend row stays.
    void excursionLimits_data()
    {
        QTest::addColumn<double>("xmax");
        QTest::addColumn<double>("xlim");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("legend");
        QTest::newRow("Xmax 5, automatic")
            << 5.0 << 0.0 << false << 6.0 << 1 << QStringList({"m", "Xmax 5.0 mm"});
        QTest::newRow("Xlim 12.7 sets the top")
            << 5.0 << 12.7 << false << 15.0 << 2
            << QStringList({"m", "Xmax 5.0 mm", "Xlim 12.7 mm"});
        QTest::newRow("fixed 0 to 10 leaves Xlim 12 out")
            << 5.0 << 12.0 << true << 10.0 << 1
            << QStringList({"m", "Xmax 5.0 mm", "Xlim 12.0 mm"});
        QTest::newRow("no limits") << 0.0 << 0.0 << false << 2.0 << 0 << QStringList({"m"});
    }
    void excursionLimits()
    {
        QFETCH(double, xmax);
        QFETCH(double, xlim);
        QFETCH(bool, fixed);
        QFETCH(double, top);
        QFETCH(int, lines);
        QFETCH(QStringList, legend);
        BoxModel m = sealed(smallDriver(), 2);
        m.name = QStringLiteral("m");
        m.xmax_mm = xmax;
        m.xlim_mm = xlim;
        ExcursionPlot plot;
        plot.setPower(0.01);
        if (fixed)
            plot.setYRange(0, 10);
        plot.setModels({m}, 0);
        QCOMPARE(plot.curves().axis.max, top);
        QCOMPARE(ExcursionCurves::limitLines(m, plot.curves().axis).size(), lines);
        QStringList names;
        for (const LegendEntry& e : plot.legendEntries())
            names.append(e.name);
        QCOMPARE(names, legend);
    }

    // Several drivers in series in a box of N times the volume with N times
    // the port area move each cone like one driver alone, for the same
    // power per driver.
    void drivesInSeriesScaleWithTheBox()
    {
        const Driver d;
        BoxModel one = vented(d, 30, 35);
        one.port.width_mm = 70;
        BoxModel two = vented(d, 60, 35);
        two.numDrivers = 2;
        two.port.width_mm = 70 * std::sqrt(2.0);
        ExcursionPlot a, b;
        PortVelocityPlot va, vb;
        for (PlotBase* p : {static_cast<PlotBase*>(&a), static_cast<PlotBase*>(&b),
                            static_cast<PlotBase*>(&va), static_cast<PlotBase*>(&vb)}) {
            p->setPower(20);
            p->setPowerPerDriver(true);
        }
        a.setModels({one}, 0);
        b.setModels({two}, 0);
        va.setModels({one}, 0);
        vb.setModels({two}, 0);
        for (int i = 0; i < ExcursionCurves::curvePoints; i += 25) {
            COMPARE_NEAR(b.curves().models[0].curve[i].y(), a.curves().models[0].curve[i].y(), 1e-6,
                         1e-9);
            COMPARE_NEAR(vb.curves().curves[0].curve[i].y(), va.curves().curves[0].curve[i].y(),
                         1e-6, 1e-9);
        }
    }

    // At fb a loss-free box blocks the cone, its pressure is BL·V/(Re·Sd)
    // and the port carries it through its mass: v = √2·BL·V/(Sd·Re·ωb·Map·Ap),
    // V = √(P·Re) the amplifier's voltage. The port's own loss, which grows
    // with its velocity, lets the cone move a little and lowers the
    // pressure: by about 0.6 % at 1 W through the flared 100 mm port.
    void portVelocityAtTuning_data()
    {
        QTest::addColumn<double>("power");
        QTest::addColumn<int>("flare");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("0.1 W, flared, 100 mm") << 0.1 << 2 << 100.0 << 5e-3;
        QTest::newRow("1 W, flared, 100 mm") << 1.0 << 2 << 100.0 << 1e-2;
        QTest::newRow("0.01 W, straight, 100 mm") << 0.01 << 0 << 100.0 << 5e-3;
        QTest::newRow("1 mW, flared, 50 mm") << 1e-3 << 2 << 50.0 << 5e-3;
    }
    void portVelocityAtTuning()
    {
        QFETCH(double, power);
        QFETCH(int, flare);
        QFETCH(double, widthMm);
        QFETCH(double, tolerance);
        const Driver d;
        const double fb = std::pow(10.0, 1.5); // a sample of the plot
        BoxModel m = vented(d, 50, fb, 1e9);
        m.port.flare = flare;
        m.port.width_mm = widthMm;
        PortVelocityPlot plot;
        plot.setPower(power);
        plot.setModels({m}, 0);

        const double c = speedOfSound;
        const double Cab = 50e-3 / (airDensity() * c * c);
        const double wb = 2 * pi * fb;
        const double Map = 1 / (wb * wb * Cab); // Helmholtz
        const double Ap = pi * std::pow(widthMm / 2000, 2);
        const double V = std::sqrt(power * d.Re);
        const double expected = std::sqrt(2.0) * d.BL() * V / (d.Sd() * d.Re * wb * Map * Ap);
        COMPARE_NEAR(valueAt(plot.curves().curves[0].curve, fb), expected, tolerance, 0);
    }

    void portCurveList_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<QStringList>("curves"); // suffix and pen
        const Driver d;
        QTest::newRow("vented") << vented(d, 50, 32) << QStringList({"|solid"});
        BoxModel closedPort = vented(d, 50, 32);
        closedPort.port.width_mm = 0;
        QTest::newRow("vented with a port of width 0") << closedPort << QStringList();
        QTest::newRow("fourth-order bandpass")
            << bandpass4(d, 30, 25, 70) << QStringList({" (front)|solid"});
        QTest::newRow("sixth-order bandpass")
            << bandpass6(d, 30, 40, 25, 70) << QStringList({" (front)|solid", " (rear)|dash"});
        QTest::newRow("sealed") << sealed(d, 40) << QStringList();
        QTest::newRow("infinite baffle") << d.model(EncType::InfiniteBaffle) << QStringList();
    }
    void portCurveList()
    {
        QFETCH(BoxModel, model);
        QFETCH(QStringList, curves);
        PlotInputs in;
        in.models = {model};
        QStringList shown;
        for (const PortCurve& c : PortVelocityCurves::curveList(in))
            shown.append(c.suffix + (c.penStyle == Qt::SolidLine ? QStringLiteral("|solid")
                                                                 : QStringLiteral("|dash")));
        QCOMPARE(shown, curves);
        QCOMPARE(PortVelocityCurves::compute(in).drawable, !curves.isEmpty());
    }

    // The highlighted model's port limits: 17, 22 and 28 m/s by flare, each
    // once, those within the axis.
    void portLimits_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<int>("frontFlare");
        QTest::addColumn<int>("mainFlare");
        QTest::addColumn<double>("top");
        QTest::addColumn<QVector<double>>("limits");
        QTest::newRow("vented, straight")
            << EncType::Vented << 1 << 0 << 20.0 << QVector<double>({17});
        QTest::newRow("vented, one end flared, above the axis")
            << EncType::Vented << 0 << 1 << 20.0 << QVector<double>();
        QTest::newRow("vented, flare 5 counts as straight")
            << EncType::Vented << 0 << 5 << 30.0 << QVector<double>({17});
        QTest::newRow("sixth order, front one end, rear both")
            << EncType::Bandpass6 << 1 << 2 << 30.0 << QVector<double>({22, 28});
        QTest::newRow("sixth order, both straight")
            << EncType::Bandpass6 << 0 << 0 << 30.0 << QVector<double>({17});
        QTest::newRow("fourth order uses the front flare")
            << EncType::Bandpass4 << 2 << 0 << 30.0 << QVector<double>({28});
    }
    void portLimits()
    {
        QFETCH(EncType, encType);
        QFETCH(int, frontFlare);
        QFETCH(int, mainFlare);
        QFETCH(double, top);
        QFETCH(QVector<double>, limits);
        const Driver d;
        BoxModel m = encType == EncType::Vented      ? vented(d, 50, 32)
                     : encType == EncType::Bandpass4 ? bandpass4(d, 30, 25, 70)
                                                     : bandpass6(d, 30, 40, 25, 70);
        m.frontPort.flare = frontFlare;
        m.port.flare = mainFlare;
        PlotInputs in;
        in.models = {m};
        PlotScale::Axis axis;
        axis.max = top;
        QCOMPARE(PortVelocityCurves::limits(in.models, PortVelocityCurves::curveList(in), 0, axis),
                 limits);
    }

    // However far below its limit a port runs, the axis reaches the limit
    // line, so the margin can be read off the plot.
    void portLimitLineAlwaysOnTheAxis_data()
    {
        QTest::addColumn<int>("flare");
        QTest::addColumn<double>("power");
        for (int flare : {0, 1, 2})
            for (double power : {0.1, 5.0, 100.0, 1000.0})
                QTest::addRow("flare %d, %g W", flare, power) << flare << power;
    }
    void portLimitLineAlwaysOnTheAxis()
    {
        QFETCH(int, flare);
        QFETCH(double, power);
        const Driver d;
        BoxModel m = vented(d, 50, 32);
        m.port.flare = flare;
        PortVelocityPlot plot;
        plot.setPower(power);
        plot.setModels({m}, 0);
        QCOMPARE(plot.limitLines(), QVector<double>{portVelocityLimit(flare)});
    }

    void portLimitsOnlyForTheHighlightedPortedModel()
    {
        const Driver d;
        PortVelocityPlot plot;
        QCOMPARE(plot.drivePower(), 100.0);
        plot.setModels({sealed(d, 40), vented(d, 50, 32)}, 0);
        QVERIFY(plot.limitLines().isEmpty());
        QCOMPARE(plot.legendEntries().size(), 1);
    }

    // Limited by excursion, the ceiling is the SPL of the piston moving
    // with Xmax, also at fc where |Z| is far above Re: the limiting power is
    // nominal, the amplifier voltage √(P·R) that the 1 W level counts.
    void maxSplOfAnExcursionLimitedPiston_data()
    {
        QTest::addColumn<int>("index"); // sample of the 201-point curve
        QTest::addColumn<int>("drivers");
        QTest::addColumn<int>("wiring");
        QTest::newRow("10 Hz") << 0 << 1 << int(Wiring::Series);
        QTest::newRow("near fc") << 63 << 1 << int(Wiring::Series);
        QTest::newRow("100 Hz") << 100 << 1 << int(Wiring::Series);
        QTest::newRow("near fc, two in series") << 63 << 2 << int(Wiring::Series);
        QTest::newRow("near fc, two in parallel") << 63 << 2 << int(Wiring::Parallel);
        QTest::newRow("near fc, two on separate channels") << 63 << 2 << int(Wiring::Separate);
    }
    void maxSplOfAnExcursionLimitedPiston()
    {
        QFETCH(int, index);
        QFETCH(int, drivers);
        QFETCH(int, wiring);
        const Driver d;
        BoxModel m = d.model(EncType::Sealed);
        m.numDrivers = drivers;
        m.wiringMode = wiring;
        m.volumeL = 40.0 * drivers;
        m.xmax_mm = 4;
        MaxSplPlot plot;
        plot.setModels({m}, 0);
        const MaxSplCurves& c = plot.curves();
        QCOMPARE(c.curves.size(), 1);
        const double f = PlotScale::sampleFrequency(index, MaxSplCurves::curvePoints);
        QCOMPARE(maxPowerAt(m, f).limiter, 0);
        const double expected = pistonSpl(f, drivers * d.Sd(), 4e-3);
        // The level at the limit is the 1 W level plus the power as it
        // stands; the bisection finds that power to 2·10⁻⁵, 10⁻⁴ dB.
        COMPARE_NEAR(valueAt(c.curves[0].limitCurve, f), expected, 0, 1e-4);
    }

    // The SPL plot and the excursion plot at one setting of the applied
    // power show one cone: the level is that of a piston of the cones' area
    // moving with the plotted excursion, p = ρ·ω²·N·Sd·x / (2π·r), at every
    // frequency, through the impedance peak at fc and with a subsonic filter
    // in front of the amplifier.
    void splIsThatOfThePlottedExcursion_data()
    {
        QTest::addColumn<int>("drivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<bool>("perDriver");
        QTest::addColumn<int>("hpfOrder");
        QTest::newRow("one driver") << 1 << int(Wiring::Series) << false << 0;
        QTest::newRow("two in series") << 2 << int(Wiring::Series) << false << 0;
        QTest::newRow("two in parallel, per driver") << 2 << int(Wiring::Parallel) << true << 0;
        QTest::newRow("three separate") << 3 << int(Wiring::Separate) << false << 0;
        QTest::newRow("subsonic filter") << 1 << int(Wiring::Series) << false << 4;
    }
    void splIsThatOfThePlottedExcursion()
    {
        QFETCH(int, drivers);
        QFETCH(int, wiring);
        QFETCH(bool, perDriver);
        QFETCH(int, hpfOrder);
        const Driver d;
        BoxModel m = d.model(EncType::Sealed);
        m.numDrivers = drivers;
        m.wiringMode = wiring;
        m.volumeL = 40.0 * drivers;
        m.hpfOrder = hpfOrder;
        m.hpfFreq = 35;
        ResponsePlot spl;
        ExcursionPlot excursion;
        for (PlotBase* p : {static_cast<PlotBase*>(&spl), static_cast<PlotBase*>(&excursion)}) {
            p->setPower(30);
            p->setPowerPerDriver(perDriver);
            p->setModels({m}, 0);
        }
        const QVector<QPointF>& levels = spl.curves().models[0].main;
        const QVector<QPointF>& cone = excursion.curves().models[0].curve;
        QCOMPARE(cone.size(), ExcursionCurves::curvePoints);
        for (int i = 0; i < ExcursionCurves::curvePoints; i += 10) {
            const double f = cone[i].x();
            COMPARE_NEAR(valueAt(levels, f), pistonSpl(f, drivers * d.Sd(), 1e-3 * cone[i].y()), 0,
                         1e-6);
        }
    }

    // One setting of the applied power is one amplifier voltage on every
    // plot: set to the maximum input power at f, the excursion plot shows
    // Xmax there when the cone limits, the port-velocity plot the port's
    // limit when a port does.
    void maximumPowerReachesTheLimitOnThePlots_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<int>("index"); // sample of the 501-point curves
        QTest::addColumn<int>("limiter");
        const Driver d;
        BoxModel two = sealed(d, 40);
        two.numDrivers = 2;
        two.wiringMode = Wiring::Separate;
        QTest::newRow("sealed, two separate, at fc") << two << 189 << 0;
        BoxModel box = vented(d, 50, 32);
        box.port.width_mm = 50;
        QTest::newRow("vented, far below the tuning") << box << 50 << 0;
        QTest::newRow("vented, at the lower impedance peak") << box << 72 << 0;
        QTest::newRow("vented, at the tuning") << box << 126 << 1;
        QTest::newRow("bandpass 4, in the passband") << bandpass4(d, 30, 25, 70) << 230 << 1;
        BoxModel six = bandpass6(d, 30, 40, 25, 70);
        six.numDrivers = 2;
        six.wiringMode = Wiring::Parallel;
        QTest::newRow("bandpass 6, two in parallel, in the band") << six << 180 << 1;
        QTest::newRow("bandpass 6, two in parallel, below the band") << six << 60 << 0;
    }
    void maximumPowerReachesTheLimitOnThePlots()
    {
        QFETCH(BoxModel, model);
        QFETCH(int, index);
        QFETCH(int, limiter);
        model.xmax_mm = 4;
        const double f = PlotScale::sampleFrequency(index, ExcursionCurves::curvePoints);
        const MaxPowerResult r = maxPowerAt(model, f);
        QVERIFY(r.watts > 1e-3 && r.watts < 20000);
        QCOMPARE(r.limiter, limiter);
        ExcursionPlot excursion;
        PortVelocityPlot ports;
        for (PlotBase* p : {static_cast<PlotBase*>(&excursion), static_cast<PlotBase*>(&ports)}) {
            p->setPower(r.watts);
            p->setModels({model}, 0);
        }
        const double x = excursion.curves().models[0].curve[index].y();
        if (limiter == 0) {
            COMPARE_NEAR(x, model.xmax_mm, 1e-4, 0);
            return;
        }
        QVERIFY(x < model.xmax_mm);
        // The port nearest its limit, as a fraction of it.
        double nearest = 0;
        for (const PortCurve& c : ports.curves().curves) {
            const int flare =
                c.portKind == PortCurve::FrontPort ? model.frontPort.flare : model.port.flare;
            nearest = std::max(nearest, c.curve[index].y() / portVelocityLimit(flare));
        }
        COMPARE_NEAR(nearest, 1, 1e-4, 0);
    }

    // The thermal line lies the rating of all drivers above the 1 W level.
    void thermalCeiling()
    {
        BoxModel m = sealed(Driver(), 40);
        m.numDrivers = 2;
        m.pe_W = 50;
        m.xmax_mm = 4;
        MaxSplPlot plot;
        plot.setModels({m}, 0);
        const MaxSplCurve& c = plot.curves().curves[0];
        QCOMPARE(c.thermalCurve.size(), MaxSplCurves::curvePoints);
        const SystemFigures s = systemFigures(m);
        for (const QPointF& p : c.thermalCurve)
            COMPARE_NEAR(p.y() - m.smallSignalSplAt(s, m.referenceOutput(), p.x()), 20, 0, 1e-9);
        QCOMPARE(plot.legendEntries().size(), 2);
        QCOMPARE(plot.legendEntries()[1].name, QString::fromUtf8("Pe 2×50 W (thermal)"));
        QCOMPARE(plot.legendEntries()[1].penStyle, Qt::DashLine);
        QVERIFY(plot.legendEntries()[1].sub);
    }

    // The ceiling never asks the coils for more than their rating. The
    // voltage on each coil is read back from the curve through a circuit of
    // the test's own (one driver in its share of the chambers radiates
    // a(f) per volt, N of them N·a(f)), and the coils then take
    // N·|V/Z(f)|²·Re at most N·Pe at every frequency, the most of it close
    // to N·Pe where the cone barely moves. The rating is small, so that the
    // ports' loss at that drive stays far below what the test reads.
    void thermalCeilingKeepsTheCoilsWithinTheirRating_data()
    {
        QTest::addColumn<BoxModel>("model");
        const auto wired = [](BoxModel m, int n, int wiring) {
            m.numDrivers = n;
            m.wiringMode = wiring;
            m.volumeL *= n;
            m.volumeFront_L *= n;
            return m;
        };
        Driver big;
        static_cast<ModelFixtures::Driver&>(big) =
            ModelFixtures::driverWithVas(28, 60, 0.38, 6, 6, 340);
        BoxModel bp4 = bandpass4(big, 40, 2, 990);
        bp4.QLFront = 100;
        BoxModel low4 = bandpass4(Driver(), 30, 20, 60);
        low4.QLFront = 100;
        BoxModel bp6 = bandpass6(Driver(), 10, 80, 5, 200);
        bp6.QL = bp6.QLFront = 100;
        const struct {
            const char* name;
            BoxModel model;
        } designs[] = {{"BP4 tuned to 990 Hz", bp4},
                       {"BP4 30/20 L at 60 Hz", low4},
                       {"BP6 10/5 L at 80/200 Hz", bp6}};
        const struct {
            const char* name;
            int n, wiring;
        } wirings[] = {{"one driver", 1, Wiring::Series},
                       {"two in series", 2, Wiring::Series},
                       {"three in parallel", 3, Wiring::Parallel},
                       {"two on separate channels", 2, Wiring::Separate}};
        for (const auto& d : designs)
            for (const auto& w : wirings)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(d.name, w.name)))
                    << wired(d.model, w.n, w.wiring);
    }
    void thermalCeilingKeepsTheCoilsWithinTheirRating()
    {
        QFETCH(BoxModel, model);
        model.pe_W = 1;
        model.xmax_mm = 10;
        const int N = model.numDrivers;
        BoxModel one = model;
        one.numDrivers = 1;
        one.volumeL /= N;
        one.volumeFront_L /= N;
        const ModelFixtures::LumpedBandpass circuit{one};
        PlotInputs in;
        in.models = {model};
        const MaxSplCurves ms = MaxSplCurves::compute(in);
        QCOMPARE(ms.curves.size(), 1);
        const QList<QPointF>& thermal = ms.curves[0].thermalCurve;
        QCOMPARE(thermal.size(), MaxSplCurves::curvePoints);
        double most = 0;
        for (const QPointF& p : thermal) {
            const ModelFixtures::LumpedBandpass::Solution s = circuit.at(p.x());
            const double perVolt = ModelFixtures::LumpedBandpass::levelDb(N * s.output(), 1);
            const double coilVolts = std::pow(10.0, (p.y() - perVolt) / 20);
            const double coils = N * std::norm(coilVolts / s.input) * model.Re;
            QVERIFY2(coils <= N * model.pe_W * (1 + 1e-6),
                     qPrintable(QStringLiteral("%1 W at %2 Hz").arg(coils).arg(p.x())));
            most = std::max(most, coils);
        }
        QVERIFY2(most > 0.9 * N * model.pe_W, qPrintable(QString::number(most)));
    }

    // Sealed and vented designs refer their drive to the coils as wired
    // already: their ceiling is the rating itself above the 1 W level.
    void thermalCeilingOfTheOtherTypes_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::newRow("sealed") << sealed(Driver(), 40);
        QTest::newRow("vented") << vented(Driver(), 50, 32);
        BoxModel parallel = vented(Driver(), 100, 32);
        parallel.numDrivers = 2;
        parallel.wiringMode = Wiring::Parallel;
        QTest::newRow("vented, two in parallel") << parallel;
    }
    void thermalCeilingOfTheOtherTypes()
    {
        QFETCH(BoxModel, model);
        model.pe_W = 40;
        model.xmax_mm = 10;
        const MaxSplCurves::Design d = MaxSplCurves::design(model);
        QCOMPARE(d.thermalDrive, d.thermal);
        PlotInputs in;
        in.models = {model};
        const MaxSplCurves ms = MaxSplCurves::compute(in);
        for (const QPointF& p : ms.curves[0].thermalCurve)
            COMPARE_NEAR(p.y(), MaxSplCurves::levelAt(model, d, d.thermal, p.x()), 0, 1e-9);
    }

    // Where excursion or port would allow more than the rating, the rating
    // limits; a port that chokes first is named.
    void maxSplCauses_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<double>("f");
        QTest::addColumn<QString>("cause");
        const Driver d;
        BoxModel rated = sealed(d, 40);
        rated.xmax_mm = 10;
        rated.pe_W = 20;
        QTest::newRow("thermal rating above fc") << rated << 200.0 << "Pe";
        BoxModel unrated = rated;
        unrated.pe_W = 0;
        QTest::newRow("no rating: Xmax above fc") << unrated << 200.0 << "Xmax";
        BoxModel ported = vented(d, 50, 32);
        ported.xmax_mm = 10;
        ported.port.width_mm = 40;
        QTest::newRow("narrow port at the tuning") << ported << 32.0 << "port";
        QTest::newRow("excursion below the tuning") << ported << 12.0 << "Xmax";
    }
    void maxSplCauses()
    {
        QFETCH(BoxModel, model);
        QFETCH(double, f);
        QFETCH(QString, cause);
        const MaxSplCurves::Design design = MaxSplCurves::design(model);
        const MaxSplCurves::Reading r = MaxSplCurves::readingAt(model, design, f);
        QCOMPARE(r.cause, cause);
        const double L1 = model.smallSignalSplAt(systemFigures(model), design.reference, f);
        if (cause == QLatin1String("Pe")) {
            QCOMPARE(r.power, design.thermal);
            COMPARE_NEAR(r.level, L1 + 10 * std::log10(design.thermal), 0, 1e-9);
        } else if (model.encType == EncType::Sealed) {
            QVERIFY(design.thermal == 0 || r.power <= design.thermal);
            COMPARE_NEAR(r.level, L1 + 10 * std::log10(r.power), 0, 1e-9);
        } else {
            // A vented box at its power limit radiates what the circuit gives
            // at the amplifier voltage V = √(P·Re): p = ρ·ω·|U| / (2π·r) at
            // 1 m, the port's loss solved at that drive.
            const double V = std::sqrt(r.power * model.Re);
            const double U = V * std::abs(solveVented(model, f, DriveVoltage{V}).radiated());
            const double p = airDensity() * 2 * pi * f * U / (2 * pi);
            COMPARE_NEAR(r.level, 20 * std::log10(p / pRef), 0, 0.05);
        }
    }

    // The ceiling is solved at its own power, as the SPL plot at that power
    // shows it: near the tuning of a narrow port the loss takes a visible
    // part of the 1 W level + 10·log10(P), and the SPL plot set to the
    // limiting power meets the ceiling at that frequency. The two grids meet
    // at every second point of the ceiling's.
    void maxSplMeetsTheSplPlot_data()
    {
        QTest::addColumn<BoxModel>("model");
        const Driver d;
        BoxModel v = vented(d, 50, 32);
        v.port.width_mm = 40;
        v.port.count = 2;
        QTest::newRow("vented, two narrow ports") << v;
        BoxModel bp4 = bandpass4(d, 30, 20, 60);
        bp4.QLFront = 7;
        bp4.frontPort.width_mm = 40;
        QTest::newRow("fourth-order bandpass") << bp4;
        BoxModel bp6 = bandpass6(d, 30, 35, 20, 70);
        bp6.QL = bp6.QLFront = 7;
        bp6.port.width_mm = bp6.frontPort.width_mm = 40;
        QTest::newRow("sixth-order bandpass") << bp6;
    }
    void maxSplMeetsTheSplPlot()
    {
        QFETCH(BoxModel, model);
        model.xmax_mm = 12;
        PlotInputs in;
        in.models = {model};
        const MaxSplCurves ms = MaxSplCurves::compute(in);
        QCOMPARE(ms.curves.size(), 1);
        const MaxSplCurves::Design& design = ms.designs[0];
        double largestLoss = 0;
        for (int i = 0; i < MaxSplCurves::curvePoints; i += 10) {
            const double f = PlotScale::sampleFrequency(i, MaxSplCurves::curvePoints);
            const MaxPowerResult limit = maxPowerAt(model, f);
            if (!(limit.watts > 0))
                continue;
            in.power = limit.watts;
            const ResponseCurves spl = ResponseCurves::compute(in);
            const double shown = valueAt(spl.models[0].main, f);
            COMPARE_NEAR(valueAt(ms.curves[0].limitCurve, f), shown, 0, 1e-6);
            const double smallSignal = model.smallSignalSplAt(design.figures, design.reference, f) +
                                       10 * std::log10(limit.watts);
            largestLoss = std::max(largestLoss, smallSignal - shown);
        }
        QVERIFY2(largestLoss > 0.3, qPrintable(QString::number(largestLoss)));
    }

    void maxSplReadoutText_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("power");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("text");
        QTest::newRow("a little above 150 W") << 104.26 << 150.2 << "Pe"
                                              << "104.3 dB @ 150 W (Pe)";
        QTest::newRow("a hair under 100 W") << 99.0 << 99.97 << "Xmax"
                                            << "99.0 dB @ 100.0 W (Xmax)";
        QTest::newRow("about 12 W") << 96.04 << 12.34 << "port"
                                    << "96.0 dB @ 12.3 W (port)";
        QTest::newRow("nothing binds") << 121.0 << 20000.0 << "Xmax"
                                       << "121.0 dB @ 20000 W (Xmax)";
    }
    void maxSplReadoutText()
    {
        QFETCH(double, level);
        QFETCH(double, power);
        QFETCH(QString, cause);
        QFETCH(QString, text);
        QCOMPARE(MaxSplCurves::readoutText({level, power, cause}), text);
    }

    // Without Xmax there is no ceiling to draw.
    void maxSplNeedsXmax()
    {
        BoxModel m = sealed(Driver(), 40);
        MaxSplPlot plot;
        plot.setModels({m}, 0);
        QVERIFY(!plot.curves().drawable);
        QCOMPARE(plot.curves().axis.min, 75.0);
        QCOMPARE(plot.curves().axis.max, 125.0);
        QVERIFY(plot.legendEntries().isEmpty());
    }

    // No design, however extreme, stretches an axis beyond finite values or
    // puts a value that cannot be drawn into a curve.
    void extremeDesignsStayFinite_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::newRow("overflowing force factor") << overflowingSealed();
        BoxModel tiny = vented(Driver(), 50, 32);
        tiny.mms_g = 1e-300;
        QTest::newRow("vanishing moving mass") << tiny;
        BoxModel huge = vented(Driver(), 50, 32);
        huge.Sd_cm2 = 1e300;
        QTest::newRow("enormous cone") << huge;
    }
    void extremeDesignsStayFinite()
    {
        QFETCH(BoxModel, model);
        model.xmax_mm = 5;
        PlotInputs in;
        in.models = {model};
        in.power = 100;
        const VoltageCurves v = VoltageCurves::compute(in);
        const ExcursionCurves x = ExcursionCurves::compute(in);
        const PortVelocityCurves pv = PortVelocityCurves::compute(in);
        const MaxSplCurves ms = MaxSplCurves::compute(in);
        for (const PlotScale::Axis& a :
             {v.voltage, v.current, v.impedance, x.axis, pv.axis, ms.axis}) {
            QVERIFY(std::isfinite(a.min) && std::isfinite(a.max) && a.min < a.max);
            QVERIFY(a.tickValues().size() <= PlotScale::maxTicks);
        }
        const auto allFinite = [](const QVector<QPointF>& c) {
            for (const QPointF& p : c)
                if (!std::isfinite(p.y()))
                    return false;
            return true;
        };
        for (const VoltageCurves::ModelCurves& mc : v.models)
            QVERIFY(allFinite(mc.voltage) && allFinite(mc.current) && allFinite(mc.impedance));
        for (const ExcursionCurves::ModelCurves& mc : x.models)
            QVERIFY(allFinite(mc.curve));
        for (const PortCurve& c : pv.curves)
            QVERIFY(allFinite(c.curve));
        for (const MaxSplCurve& c : ms.curves)
            QVERIFY(allFinite(c.limitCurve) && allFinite(c.thermalCurve));
    }
};

CORVANE_TEST_MAIN(TestLimitCurves)
#include "tst_limitcurves.moc"
