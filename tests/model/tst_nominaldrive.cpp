#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "BoxModel.h"
#include "ModelFixtures.h"
#include "NominalDrive.h"
#include "SystemResults.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>

using namespace ModelFixtures;

Q_DECLARE_METATYPE(BoxModel)

namespace {

Driver woofer()
{
    Driver d;
    d.fs = 30;
    d.Qes = 0.42;
    d.Qms = 5;
    d.Re = 8;
    d.mms_g = 45;
    d.Sd_cm2 = 250;
    return d;
}

// A point of the sweep from 1 Hz up that the passband level of a bandpass
// design is set on, so that a design tuned between two of them stays so.
double sweepFrequency(int i)
{
    return std::pow(resultsPassbandSearch.fMax,
                    double(i) / (resultsPassbandSearch.sweepPoints - 1));
}

// The peak of a bandpass design's output found by a search of the test's
// own over lo to hi Hz.
DenseBand densePeak(const BoxModel& m, double lo, double hi)
{
    return denseBand([&m](double f) { return bandpassOutput(m, f, 0); }, lo, hi);
}

} // namespace

class TestNominalDrive : public QObject {
    Q_OBJECT

private slots:
    // Closed, vented and open-baffle designs are rated into their coil
    // resistance as wired; drivers on separate channels each get P/N into Re.
    void wiredDesigns_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("R"); // Ω, for Re 8 Ω
        QTest::addColumn<int>("channels");
        const EncType sealed = EncType::Sealed, vented = EncType::Vented;
        const EncType baffle = EncType::InfiniteBaffle;
        const int series = Wiring::Series, parallel = Wiring::Parallel;
        const int separate = Wiring::Separate;
        QTest::newRow("sealed, one driver") << sealed << 1 << series << 8.0 << 1;
        QTest::newRow("sealed, two in series") << sealed << 2 << series << 16.0 << 1;
        QTest::newRow("sealed, four in parallel") << sealed << 4 << parallel << 2.0 << 1;
        QTest::newRow("sealed, three separate") << sealed << 3 << separate << 8.0 << 3;
        QTest::newRow("sealed, unknown wiring as series") << sealed << 2 << 7 << 16.0 << 1;
        QTest::newRow("sealed, one driver marked parallel") << sealed << 1 << parallel << 8.0 << 1;
        QTest::newRow("vented, two in series") << vented << 2 << series << 16.0 << 1;
        QTest::newRow("vented, two in parallel") << vented << 2 << parallel << 4.0 << 1;
        QTest::newRow("vented, two separate") << vented << 2 << separate << 8.0 << 2;
        QTest::newRow("infinite baffle, three in series") << baffle << 3 << series << 24.0 << 1;
    }
    void wiredDesigns()
    {
        QFETCH(EncType, encType);
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, R);
        QFETCH(int, channels);
        BoxModel m = woofer().model(encType);
        m.numDrivers = numDrivers;
        m.wiringMode = wiring;
        const NominalDrive drive = nominalDrive(m);
        COMPARE_NEAR(drive.resistance, R, 1e-12, 0);
        QCOMPARE(drive.channels, channels);
        COMPARE_NEAR(wiredResistance(m), R, 1e-12, 0);
        // P watts into R, shared among the channels.
        for (double P : {0.5, 1.0, 100.0, 2000.0})
            COMPARE_NEAR(drive.voltage(P).volts, std::sqrt(P / channels * R), 1e-12, 0);
    }

    // A bandpass design's passband level is set at the peak of its passband,
    // 1 W into the impedance there. A loss-free flat fourth-order design with
    // 2·S ≥ √2 peaks at its tuning, where the front chamber blocks the cone
    // and the amplifier sees the coil resistance as wired; tuned onto a point
    // of the sweep, that is its R_nominal.
    void bandpassRefersToThePassbandPeak_data()
    {
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("rFactor"); // R_nominal / Re
        QTest::addColumn<int>("channels");
        QTest::newRow("one driver") << 1 << int(Wiring::Series) << 1.0 << 1;
        QTest::newRow("two in series") << 2 << int(Wiring::Series) << 2.0 << 1;
        QTest::newRow("two in parallel") << 2 << int(Wiring::Parallel) << 0.5 << 1;
        QTest::newRow("three separate") << 3 << int(Wiring::Separate) << 1.0 << 3;
    }
    void bandpassRefersToThePassbandPeak()
    {
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, rFactor);
        QFETCH(int, channels);
        FlatBandpass design;
        design.S = 0.75;
        design.tuneTo(sweepFrequency(250));
        BoxModel m = design.model();
        // N drivers in N times the chambers keep every tuning.
        m.numDrivers = numDrivers;
        m.wiringMode = wiring;
        m.volumeL *= numDrivers;
        m.volumeFront_L *= numDrivers;
        QVERIFY(m.canSimulate());
        const NominalDrive drive = nominalDrive(m);
        const double Re = design.driver().Re;
        COMPARE_NEAR(drive.resistance, rFactor * Re, 1e-5, 0);
        QCOMPARE(drive.channels, channels);
        COMPARE_NEAR(drive.voltage(10).volts, std::sqrt(10.0 / channels * rFactor * Re), 1e-5, 0);
        // Away from the peak the impedance is well above R: it is the peak's.
        QVERIFY(m.impedanceAt(design.fb() / 2, 0) > 2 * rFactor * Re);
        // The voice coil line of the impedance plot stays the coil's.
        COMPARE_NEAR(wiredResistance(m), rFactor * Re, 1e-12, 0);
    }

    // The peak rarely falls on a sweep point, and the impedance changes
    // steeply around it. A loss-free flat design peaks at its tuning, where
    // the amplifier sees Re whatever the sweep: tuned between two points of
    // it, R_nominal is still Re.
    void bandpassPeakBetweenSweepPoints_data()
    {
        QTest::addColumn<double>("between"); // fraction of the way to the next point
        QTest::newRow("on a point") << 0.0;
        QTest::newRow("a third of the way") << 0.33;
        QTest::newRow("half way") << 0.5;
        QTest::newRow("nine tenths") << 0.9;
    }
    void bandpassPeakBetweenSweepPoints()
    {
        QFETCH(double, between);
        FlatBandpass design;
        design.S = 0.75;
        design.tuneTo(sweepFrequency(250) * std::pow(sweepFrequency(1), between));
        const BoxModel m = design.model();
        COMPARE_NEAR(nominalDrive(m).resistance, design.driver().Re, 1e-4, 0);
    }

    // A lossy design has its impedance at the peak of its output, found here
    // by a search of the test's own.
    void lossyBandpassAtItsDensePeak()
    {
        const Driver d = woofer();
        BoxModel m = d.model(EncType::Bandpass6);
        m.volumeL = 40;
        m.fb = 38;
        m.QL = 7;
        m.volumeFront_L = 25;
        m.fbFront = 71.3;
        m.QLFront = 7;
        const double fPeak = densePeak(m, 10, 300).fPeak;
        COMPARE_NEAR(nominalDrive(m).resistance, m.impedanceAt(fPeak, 0), 1e-4, 0);
    }

    // The 1 W level and the drive refer to one resistance: the level is the
    // circuit's SPL at its peak with 1 W into the resistance of the drive,
    // p = ρ·ω·|U|·√R / (2π·r) at 1 m, found by the search of the test's own.
    // The 10-inch woofer in a tiny fourth-order box has an impedance that
    // changes steeply about the peak, where the sweep's points miss it by
    // 0.8 dB.
    void levelAndDriveShareOneResistance_data()
    {
        QTest::addColumn<BoxModel>("model");
        BoxModel tiny = tenInchWoofer().model(EncType::Bandpass4);
        tiny.volumeL = 1;
        tiny.volumeFront_L = 1;
        tiny.fbFront = 60;
        tiny.QLFront = 7;
        tiny.frontPort.width_mm = 10;
        QTest::newRow("1 L / 1 L at 60 Hz, 10 mm port") << tiny;
        BoxModel six = woofer().model(EncType::Bandpass6);
        six.volumeL = 40;
        six.fb = 38;
        six.volumeFront_L = 25;
        six.fbFront = 71.3;
        six.numDrivers = 2;
        six.wiringMode = Wiring::Separate;
        QTest::newRow("sixth order, two drivers on separate channels") << six;
        // Peaks between 500 Hz and 1 kHz, within the plots' range.
        QTest::newRow("4-inch, fourth order at 600 Hz") << smallHighBandpass(600);
        QTest::newRow("4-inch, sixth order at 300 / 600 Hz") << smallHighBandpass(600, 300);
    }
    void levelAndDriveShareOneResistance()
    {
        QFETCH(BoxModel, model);
        const DenseBand p = densePeak(model, 5, 1000);
        const NominalDrive drive = nominalDrive(model);
        // One channel sees the impedance of one of the separately driven coils.
        const double channels = model.wiringMode == Wiring::Separate ? model.numDrivers : 1;
        COMPARE_NEAR(drive.resistance, model.impedanceAt(p.fPeak, 0), 1e-4, 0);
        // 1 W in total: each channel P/N into R, so √(R/N) volts on each.
        const double volts = std::sqrt(drive.resistance / channels);
        const double level = 20 * std::log10(airDensity() * p.peak * volts / (2 * pi * 2e-5));
        COMPARE_NEAR(systemFigures(model).bpSpl_dB, level, 0, 1e-4);
    }

    // A bandpass design that cannot be solved is rated into its wired coils.
    void incompleteBandpassFallsBackToTheCoils_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::newRow("fourth order") << EncType::Bandpass4;
        QTest::newRow("sixth order") << EncType::Bandpass6;
    }
    void incompleteBandpassFallsBackToTheCoils()
    {
        QFETCH(EncType, encType);
        BoxModel m = woofer().model(encType);
        m.numDrivers = 2;
        m.fbFront = 0;
        QVERIFY(!m.canSimulate());
        QCOMPARE(nominalDrive(m).resistance, 16.0);
    }

    // No power, or nothing to drive, is no voltage.
    void noDrive_data()
    {
        QTest::addColumn<double>("Re");
        QTest::addColumn<double>("P");
        QTest::newRow("no power") << 8.0 << 0.0;
        QTest::newRow("negative power") << 8.0 << -5.0;
        QTest::newRow("power that is not a number") << 8.0 << std::nan("");
        QTest::newRow("no coil resistance") << 0.0 << 10.0;
    }
    void noDrive()
    {
        QFETCH(double, Re);
        QFETCH(double, P);
        BoxModel m = woofer().model(EncType::Sealed);
        m.Re = Re;
        QCOMPARE(nominalDrive(m).voltage(P).volts, 0.0);
    }
};

CORVANE_CORE_TEST_MAIN(TestNominalDrive)
#include "tst_nominaldrive.moc"
