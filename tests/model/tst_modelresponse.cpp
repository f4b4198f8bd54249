#include "BandpassSolver.h"
#include "BoxModel.h"
#include "MaxPower.h"
#include "ModelFixtures.h"
#include "ReferenceLevel.h"
#include "SystemResults.h"
#include "TestEnvironment.h"
#include "VentedSolver.h"

#include <QCoreApplication>

#include <cmath>
#include <complex>

using namespace ModelFixtures;

namespace {

Driver woofer()
{
    Driver d;
    d.fs = 32;
    d.Qes = 0.45;
    d.Qms = 5.5;
    d.Re = 6.2;
    d.mms_g = 35;
    d.Sd_cm2 = 210;
    return d;
}

BoxModel ventedWoofer()
{
    BoxModel m = woofer().model(EncType::Vented);
    m.volumeL = 45;
    m.fb = 34;
    m.QL = 7;
    return m;
}

BoxModel bandpassWoofer(EncType encType)
{
    BoxModel m = woofer().model(encType);
    m.volumeL = 25;
    m.fb = 40;
    m.volumeFront_L = 20;
    m.fbFront = 75;
    return m;
}

// A vented box of one driver as the lumped circuit of the textbooks, for 1 V
// RMS on the coil: the cone, Zms = Rms + j·(ω·mms − 1/(ω·Cms)), works through
// Sd into the box compliance Cab = Vb/(ρ·c²) in parallel with the port,
// Zp = Rl + j·ω·Map with Map = 1/(ωb²·Cab) (Helmholtz) and Rl = ωb·Map/QL.
// The cone velocity is u = BL / (Re·Zmt + BL²) with Zmt = Zms + Sd²·Zab, the
// port flow Sd·u·Zc/(Zc + Zp), the input impedance Re + BL²/Zmt. Small
// signal: the port loses nothing to its air velocity.
struct LumpedVented {
    double cone = 0; // m/s of the cone
    double port = 0; // m³/s through the port
    double Z = 0;    // Ω
};

LumpedVented lumpedVented(const Driver& d, const BoxModel& m, double f)
{
    using cplx = std::complex<double>;
    const cplx j(0, 1);
    const double w = 2 * pi * f, wb = 2 * pi * m.fb;
    const double c = speedOfSound;
    const double Cab = 1e-3 * m.volumeL / (airDensity() * c * c);
    const double Map = 1 / (wb * wb * Cab);
    const cplx Zc = 1.0 / (j * w * Cab);
    const cplx Zp = wb * Map / m.QL + j * w * Map;
    const cplx Zab = Zc * Zp / (Zc + Zp);
    const cplx Zmt = d.Rms() + j * (w * d.mms() - 1 / (w * d.Cms())) + d.Sd() * d.Sd() * Zab;
    const double BL = d.BL();
    const cplx u = BL / (d.Re * Zmt + BL * BL);
    LumpedVented r;
    r.cone = std::abs(u);
    r.port = std::abs(d.Sd() * u * Zc / (Zc + Zp));
    r.Z = std::abs(d.Re + BL * BL / Zmt);
    return r;
}

} // namespace

class TestModelResponse : public QObject {
    Q_OBJECT

private slots:
    // The boxed driver peaks at fc with Zmax = Re·(1 + Qms/Qes) = Re + BL²/Rms:
    // the box raises both Q's by √(1 + α) and leaves their ratio.
    void sealedImpedancePeak_data()
    {
        QTest::addColumn<double>("Qes");
        QTest::addColumn<double>("Qms");
        QTest::addColumn<double>("alpha");
        QTest::newRow("Qtc 0.71") << 0.55 << 4.0 << 0.9;
        QTest::newRow("small box") << 0.4 << 7.0 << 4.0;
        QTest::newRow("large box, low Qms") << 0.9 << 2.0 << 0.3;
    }
    void sealedImpedancePeak()
    {
        QFETCH(double, Qes);
        QFETCH(double, Qms);
        QFETCH(double, alpha);
        Driver d = woofer();
        d.Qes = Qes;
        d.Qms = Qms;
        const BoxModel m = sealedDesign(d, alpha);
        auto z = [&](double f) { return m.impedanceAt(f, 1); };
        const double fc = d.fs * std::sqrt(1 + alpha);
        COMPARE_NEAR(argMax(z, fc / 3, fc * 3), fc, 1e-6, 0);
        COMPARE_NEAR(z(fc), d.Re * (1 + Qms / Qes), 1e-9, 0);
        COMPARE_NEAR(z(fc), d.Re + d.BL() * d.BL() / d.Rms(), 1e-9, 0);
        COMPARE_NEAR(z(1e6), d.Re, 1e-4, 0);
    }

    // Several drivers: series adds the impedances, parallel divides them,
    // separate channels each see one driver; the power plays no part.
    void sealedWiring_data()
    {
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("factor");
        QTest::newRow("two in series") << 2 << int(Wiring::Series) << 2.0;
        QTest::newRow("two in parallel") << 2 << int(Wiring::Parallel) << 0.5;
        QTest::newRow("two separate") << 2 << int(Wiring::Separate) << 1.0;
        QTest::newRow("four in parallel") << 4 << int(Wiring::Parallel) << 0.25;
        QTest::newRow("unknown wiring as series") << 3 << 7 << 3.0;
    }
    void sealedWiring()
    {
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, factor);
        const Driver d = woofer();
        const BoxModel one = sealedDesign(d, 1.2);
        const BoxModel many = sealedDesign(d, 1.2, numDrivers, wiring);
        for (double f : {10.0, 30.0, 47.0, 100.0, 1000.0})
            COMPARE_NEAR(many.impedanceAt(f, 50), factor * one.impedanceAt(f, 1), 1e-12, 0);
        COMPARE_NEAR(many.impedanceAt(1e6, 1), factor * d.Re, 1e-4, 0);
        BoxModel baffle = many;
        baffle.encType = EncType::InfiniteBaffle;
        // In free air the peak is the driver's own Re·(1 + Qms/Qes).
        COMPARE_NEAR(baffle.impedanceAt(d.fs, 1), factor * d.Re * (1 + d.Qms / d.Qes), 1e-9, 0);
    }

    // Ported designs: separate channels report one driver's impedance, the
    // same as one driver in its share of the box fed its share of the power.
    void portedWiring_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::newRow("vented") << EncType::Vented;
        QTest::newRow("bandpass 4") << EncType::Bandpass4;
        QTest::newRow("bandpass 6") << EncType::Bandpass6;
    }
    void portedWiring()
    {
        QFETCH(EncType, encType);
        const BoxModel one = encType == EncType::Vented ? ventedWoofer() : bandpassWoofer(encType);
        BoxModel shared = one;
        shared.numDrivers = 3;
        shared.volumeL *= 3;
        shared.volumeFront_L *= 3;
        shared.port.shape = shared.frontPort.shape = 1;
        shared.port.width_mm = shared.frontPort.width_mm = 3 * 60;
        shared.port.height_mm = shared.frontPort.height_mm = 40;
        BoxModel single = one;
        single.port.shape = single.frontPort.shape = 1;
        single.port.width_mm = single.frontPort.width_mm = 60;
        single.port.height_mm = single.frontPort.height_mm = 40;
        for (double P : {0.0, 30.0, 300.0}) {
            for (double f : {20.0, 40.0, 75.0, 300.0}) {
                const double z1 = single.impedanceAt(f, P / 3);
                BoxModel m = shared;
                m.wiringMode = Wiring::Separate;
                COMPARE_NEAR(m.impedanceAt(f, P), z1, 1e-6, 0);
                m.wiringMode = Wiring::Parallel;
                COMPARE_NEAR(m.impedanceAt(f, P), z1 / 3, 1e-6, 0);
                m.wiringMode = Wiring::Series;
                COMPARE_NEAR(m.impedanceAt(f, P), 3 * z1, 1e-6, 0);
                // Every wiring moves each cone alike for the same power per driver.
                for (int wiring : {0, 1, 2}) {
                    m.wiringMode = wiring;
                    COMPARE_NEAR(m.excursionAt(f, P), single.excursionAt(f, P / 3), 1e-6, 1e-12);
                }
            }
        }
    }

    // Far below resonance a sealed cone follows the force against the
    // stiffness of suspension and box: x = BL·V·Cms / (Re·(1 + α)), V the
    // peak voltage on each coil. Every wiring gives each driver its share
    // of the power.
    void sealedExcursionBelowResonance_data()
    {
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<EncType>("encType");
        const EncType sealed = EncType::Sealed, baffle = EncType::InfiniteBaffle;
        QTest::newRow("one driver") << 1 << int(Wiring::Series) << 1.0 << sealed;
        QTest::newRow("small box") << 1 << int(Wiring::Series) << 3.0 << sealed;
        QTest::newRow("two in series") << 2 << int(Wiring::Series) << 1.0 << sealed;
        QTest::newRow("two in parallel") << 2 << int(Wiring::Parallel) << 1.0 << sealed;
        QTest::newRow("three separate") << 3 << int(Wiring::Separate) << 1.0 << sealed;
        QTest::newRow("infinite baffle") << 1 << int(Wiring::Series) << 0.0 << baffle;
        QTest::newRow("baffle, two in parallel") << 2 << int(Wiring::Parallel) << 0.0 << baffle;
    }
    void sealedExcursionBelowResonance()
    {
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, alpha);
        QFETCH(EncType, encType);
        const Driver d = woofer();
        BoxModel m = sealedDesign(d, encType == EncType::Sealed ? alpha : 1, numDrivers, wiring);
        m.encType = encType;
        const double P = 40;
        const double Vpeak = std::sqrt(2 * P / numDrivers * d.Re);
        const double expected = d.BL() * Vpeak * d.Cms() / (d.Re * (1 + alpha)) * 1000;
        COMPARE_NEAR(m.excursionAt(d.fs / 100, P), expected, 1e-3, 0);
        // Excursion grows with the square root of the power.
        COMPARE_NEAR(m.excursionAt(d.fs / 100, 4 * P), 2 * m.excursionAt(d.fs / 100, P), 1e-12, 0);
    }

    // Small's closed box at its resonance fc: suspension and box stiffness
    // cancel the moving mass and only the damping holds the cone, so a coil
    // voltage v (RMS) moves it with u = (v/BL)·Qtc/Qec, the back EMF taking
    // Qmc/(Qec + Qmc) of v; Qec = ωc·mms·Re/BL² and Qmc = ωc·mms/Rms are the
    // Qs at fc. The amplifier holds the voltage of the nominal power,
    // V = √(P·R/channels) with R the coil resistance as wired, and each coil
    // takes its share of V. The impedance there peaks at R·(1 + Qms/Qes), so
    // driving with √(P·|Z|) would move the cone √(1 + Qms/Qes) times further.
    void sealedExcursionAtResonance_data()
    {
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("R"); // Ω per channel, for Re 6.2 Ω
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("coilShare"); // of the channel's voltage
        QTest::addColumn<double>("P");
        const int series = Wiring::Series, parallel = Wiring::Parallel;
        const int separate = Wiring::Separate;
        QTest::newRow("one driver, 1 W") << 1 << series << 6.2 << 1 << 1.0 << 1.0;
        QTest::newRow("one driver, 100 W") << 1 << series << 6.2 << 1 << 1.0 << 100.0;
        QTest::newRow("two in series") << 2 << series << 12.4 << 1 << 0.5 << 100.0;
        QTest::newRow("three in series") << 3 << series << 18.6 << 1 << 1 / 3.0 << 100.0;
        QTest::newRow("two in parallel") << 2 << parallel << 3.1 << 1 << 1.0 << 100.0;
        QTest::newRow("four in parallel") << 4 << parallel << 1.55 << 1 << 1.0 << 100.0;
        QTest::newRow("two separate") << 2 << separate << 6.2 << 2 << 1.0 << 100.0;
        QTest::newRow("three separate") << 3 << separate << 6.2 << 3 << 1.0 << 100.0;
    }
    void sealedExcursionAtResonance()
    {
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, R);
        QFETCH(int, channels);
        QFETCH(double, coilShare);
        QFETCH(double, P);
        const Driver d = woofer();
        const double alpha = 1.5;
        const BoxModel m = sealedDesign(d, alpha, numDrivers, wiring);
        const double fc = d.fs * std::sqrt(1 + alpha);
        const double wc = 2 * pi * fc;
        const double BL = d.BL();
        const double Qec = wc * d.mms() * d.Re / (BL * BL);
        const double Qmc = wc * d.mms() / d.Rms();
        const double Qtc = Qec * Qmc / (Qec + Qmc);
        const double V = std::sqrt(P * R / channels);
        const double x = std::sqrt(2.0) * (coilShare * V / BL) * (Qtc / Qec) / wc * 1000;
        COMPARE_NEAR(m.excursionAt(fc, P), x, 1e-6, 0);

        const double Zmax = R * (1 + d.Qms / d.Qes);
        COMPARE_NEAR(m.impedanceAt(fc, P), Zmax, 1e-9, 0);
        const double atImpedanceVoltage = x * std::sqrt(Zmax / R);
        QVERIFY(atImpedanceVoltage > 3.5 * x);
        QVERIFY(m.excursionAt(fc, P) < atImpedanceVoltage / 3.5);
    }

    // A vented box at 1 W moves its cone and port air like the lumped
    // circuit driven with the amplifier voltage √(1 W·Re). Far from its
    // impedance peaks |Z| ≈ Re, so a drive of √(P·|Z|) gave the same
    // figures; at the impedance peaks |Z| is several times Re and the figures
    // are √(|Z|/Re) times smaller than that drive gave. The port is wide and
    // flared, so that at 1 W its own loss stays far below the box's.
    void ventedDriveAtOneWatt_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("2 Hz, far below the lower peak") << "2 Hz";
        QTest::newRow("500 Hz, far above the upper peak") << "500 Hz";
        QTest::newRow("lower impedance peak") << "lower peak";
        QTest::newRow("upper impedance peak") << "upper peak";
    }
    void ventedDriveAtOneWatt()
    {
        QFETCH(QString, where);
        const Driver d = woofer();
        BoxModel m = ventedWoofer();
        m.port.width_mm = 100;
        m.port.flare = 2;
        auto Z = [&](double f) { return lumpedVented(d, m, f).Z; };
        const double f = where == QLatin1String("2 Hz")         ? 2
                         : where == QLatin1String("500 Hz")     ? 500
                         : where == QLatin1String("lower peak") ? argMax(Z, 10, m.fb)
                                                                : argMax(Z, m.fb, 200);
        const bool peak = where.endsWith(QLatin1String("peak"));
        const LumpedVented c = lumpedVented(d, m, f);
        const double w = 2 * pi * f;
        const double Ap = m.onePortArea(false);
        const double P = 1;
        const double V = std::sqrt(P * d.Re);
        const double x = std::sqrt(2.0) * c.cone * V / w * 1000;
        const double v = std::sqrt(2.0) * c.port * V / Ap;
        // The port-velocity iteration settles to 10⁻⁴ m/s RMS, which is all
        // there is of the port flow far above the tuning.
        const double settled = std::sqrt(2.0) * 1e-4;
        const double excursion = m.excursionAt(f, P);
        const double velocity = solveVented(m, f, P).portVelocity;
        COMPARE_NEAR(excursion, x, 0.01, 0);
        COMPARE_NEAR(velocity, v, 0.01, settled);

        const double before = std::sqrt(c.Z / d.Re); // √(P·|Z|) over √(P·Re)
        if (peak) {
            QVERIFY(c.Z > 4 * d.Re);
            COMPARE_NEAR(x * before / excursion, before, 0.01, 0);
            COMPARE_NEAR(v * before / velocity, before, 0.01, 0);
        } else {
            COMPARE_NEAR(c.Z, d.Re, 0.02, 0);
            COMPARE_NEAR(excursion, x * before, 0.01, 0);
            COMPARE_NEAR(velocity, v * before, 0.01, settled);
        }
    }

    // Far below fb the port short-circuits the box, so the cone of a vented
    // design moves as in free air: x = BL·V·Cms / Re.
    void ventedExcursionFarBelowTuning()
    {
        const Driver d = woofer();
        BoxModel m = ventedWoofer();
        const double P = 10;
        const double expected = d.BL() * std::sqrt(2 * P * d.Re) * d.Cms() / d.Re * 1000;
        COMPARE_NEAR(m.excursionAt(m.fb / 200, P), expected, 2e-3, 0);
        // And at fb the box holds the cone nearly still.
        QVERIFY(m.excursionAt(m.fb, P) < 0.25 * m.excursionAt(m.fb / 2, P));
    }

    // N drivers in series in V with port area A at P move each cone like one
    // driver in V/N with area A/N at P/N.
    void ventedExcursionPerCone()
    {
        const BoxModel one = ventedWoofer();
        BoxModel two = one;
        two.numDrivers = 2;
        two.volumeL *= 2;
        two.port.shape = 1;
        two.port.width_mm = 2 * 80;
        two.port.height_mm = 30;
        BoxModel half = one;
        half.port.shape = 1;
        half.port.width_mm = 80;
        half.port.height_mm = 30;
        for (double f : {15.0, 34.0, 60.0, 200.0})
            COMPARE_NEAR(two.excursionAt(f, 100), half.excursionAt(f, 50), 1e-6, 0);
    }

    void noExcursion_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("P");
        QTest::addColumn<bool>("complete");
        const EncType types[] = {EncType::Sealed, EncType::Vented, EncType::InfiniteBaffle,
                                 EncType::Bandpass4, EncType::Bandpass6};
        for (EncType t : types) {
            QTest::addRow("type %d, no power", int(t)) << t << 40.0 << 0.0 << true;
            QTest::addRow("type %d, negative power", int(t)) << t << 40.0 << -1.0 << true;
            QTest::addRow("type %d, at 0 Hz", int(t)) << t << 0.0 << 10.0 << true;
            QTest::addRow("type %d, incomplete", int(t)) << t << 40.0 << 10.0 << false;
        }
    }
    void noExcursion()
    {
        QFETCH(EncType, encType);
        QFETCH(double, f);
        QFETCH(double, P);
        QFETCH(bool, complete);
        BoxModel m = encType == EncType::Vented ? ventedWoofer()
                     : encType == EncType::Bandpass4 || encType == EncType::Bandpass6
                         ? bandpassWoofer(encType)
                         : sealedDesign(woofer(), 1.0);
        m.encType = encType;
        QVERIFY(m.canSimulate());
        if (!complete)
            m.BL = 0;
        QCOMPARE(m.excursionAt(f, P), 0.0);
    }

    // Incomplete designs answer with the bare coil: Re for ported types,
    // the wiring's N·Re for the closed forms.
    void incompleteImpedance_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("expected");
        QTest::newRow("sealed") << EncType::Sealed << 3 * 6.2;
        QTest::newRow("infinite baffle") << EncType::InfiniteBaffle << 3 * 6.2;
        QTest::newRow("vented") << EncType::Vented << 6.2;
        QTest::newRow("bandpass 4") << EncType::Bandpass4 << 6.2;
        QTest::newRow("bandpass 6") << EncType::Bandpass6 << 6.2;
    }
    void incompleteImpedance()
    {
        QFETCH(EncType, encType);
        QFETCH(double, expected);
        BoxModel m = woofer().model(encType);
        m.numDrivers = 3;
        m.Qms = 0;
        QCOMPARE(m.impedanceAt(40, 10), expected);
    }

    // Small's closed box at Qtc = 1/√2 is the Butterworth high-pass: 3.01 dB
    // down at fc and flat far above it.
    void sealedSmallSignalSpl_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("at fc") << 1.0 << -3.0103;
        QTest::newRow("an octave below") << 0.5 << 10 * std::log10(1 / 17.0);
        QTest::newRow("a decade below") << 0.1 << 10 * std::log10(1e-4 / (1 + 1e-4));
        QTest::newRow("an octave above") << 2.0 << 10 * std::log10(16 / 17.0);
        QTest::newRow("far above") << 100.0 << 0.0;
    }
    void sealedSmallSignalSpl()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        Driver d = woofer();
        d.Qms = 1e6;
        d.Qes = 0.5;
        const BoxModel m = sealedDesign(d, 1.0);
        const SystemFigures s = systemFigures(m);
        COMPARE_NEAR(s.Qtc, 1 / std::sqrt(2.0), 1e-5, 0);
        const double ref = m.referenceOutput();
        COMPARE_NEAR(m.smallSignalSplAt(s, ref, x * s.fc), s.refSpl_dB + expected, 0, 1e-3);
    }

    // Thiele's B4 vented alignment: 3.01 dB down at fs = fb relative to the
    // mass-controlled level, the page's reference sensitivity, which 1 kHz
    // reads far above the tuning.
    void ventedSmallSignalSpl()
    {
        const Driver d = lossFreeDriver(1 / std::sqrt(4 + 2 * std::sqrt(2.0)), 30);
        BoxModel m = d.model(EncType::Vented);
        m.volumeL = d.VasL() / std::sqrt(2.0);
        m.fb = d.fs;
        m.QL = 1e7;
        // 90 dB and the η₀ it stands for.
        SystemFigures s;
        s.refSpl_dB = 90;
        s.eta0 = std::pow(10.0, (90 - halfSpaceLevelOfOneWatt()) / 10);
        const double ref = m.referenceOutput();
        COMPARE_NEAR(m.smallSignalSplAt(s, ref, d.fs), 90 - 3.0103, 0, 0.01);
        COMPARE_NEAR(m.smallSignalSplAt(s, ref, 1000), 90, 0, 1e-9);
        COMPARE_NEAR(m.smallSignalSplAt(s, ref, 2 * d.fs), 90 + 10 * std::log10(256.0 / 257.0), 0,
                     0.01);
    }

    // A bandpass design stands at its circuit's own level at 1 W, however low:
    // that of a lumped circuit of the test's own driven with √|Z| volts, Z at
    // its peak, found by a dense search of the test's own. The sixth-order
    // designs whose chambers differ only in QL radiate little, the nearer the
    // QLs the less, and lie below 0 dB; one whose chambers are tuned alike
    // radiates nothing and has no level.
    void bandpassSmallSignalSpl_data()
    {
        QTest::addColumn<BoxModel>("design");
        QTest::addColumn<bool>("radiates");
        QTest::newRow("bp4") << bandpassWoofer(EncType::Bandpass4) << true;
        QTest::newRow("bp6") << bandpassWoofer(EncType::Bandpass6) << true;
        BoxModel alike = bandpassWoofer(EncType::Bandpass6);
        alike.fb = alike.fbFront = 10;
        alike.QL = 50;
        for (double QLFront : {49.9, 49.99}) {
            alike.QLFront = QLFront;
            QTest::newRow(qPrintable(QStringLiteral("bp6 at 10 / 10 Hz, QL 50 / %1").arg(QLFront)))
                << alike << true;
        }
        alike.QLFront = 50;
        QTest::newRow("bp6 at 10 / 10 Hz, QL 50 / 50") << alike << false;
    }
    void bandpassSmallSignalSpl()
    {
        QFETCH(BoxModel, design);
        QFETCH(bool, radiates);
        const SystemFigures s = systemFigures(design);
        const double ref = design.referenceOutput();
        QCOMPARE(ref > 0, radiates);
        const LumpedBandpass circuit{design};
        if (!radiates) {
            for (double f : {5.0, 10.0, 60.0, 1000.0})
                QVERIFY(std::isnan(design.smallSignalSplAt(s, ref, f)));
            return;
        }
        const DenseBand band =
            denseBand([&](double f) { return circuit.at(f).output(); }, 1, 20000);
        COMPARE_NEAR(ref, band.peak, 1e-5, 0);
        const double volts = std::sqrt(std::abs(circuit.at(band.fPeak).input));
        for (double f : {5.0, 10.0, 20.0, 60.0, 200.0, 1000.0})
            COMPARE_NEAR(design.smallSignalSplAt(s, ref, f),
                         LumpedBandpass::levelDb(circuit.at(f).output(), volts), 0, 1e-3);
    }

    // An enclosure type the program does not know is a sealed box in every
    // operation.
    void unknownTypeIsSealed_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::newRow("7") << EncType(7);
        QTest::newRow("-1") << EncType(-1);
    }
    void unknownTypeIsSealed()
    {
        QFETCH(EncType, encType);
        BoxModel sealed = sealedDesign(woofer(), 1.3, 2, Wiring::Parallel);
        sealed.xmax_mm = 6;
        BoxModel unknown = sealed;
        unknown.encType = encType;
        QCOMPARE(unknown.canSimulate(), sealed.canSimulate());
        QCOMPARE(unknown.referenceOutput(), sealed.referenceOutput());
        for (double f : {15.0, 45.0, 300.0}) {
            QCOMPARE(unknown.impedanceAt(f, 10), sealed.impedanceAt(f, 10));
            QCOMPARE(unknown.excursionAt(f, 10), sealed.excursionAt(f, 10));
            QCOMPARE(unknown.smallSignalSplAt(systemFigures(unknown), 0, f),
                     sealed.smallSignalSplAt(systemFigures(sealed), 0, f));
            QCOMPARE(unknown.groupDelayMs(f), sealed.groupDelayMs(f));
            QCOMPARE(maxPowerAt(unknown, f).watts, maxPowerAt(sealed, f).watts);
            QCOMPARE(maxPowerAt(unknown, f).limiter, maxPowerAt(sealed, f).limiter);
        }
    }

    void noSmallSignalSpl_data()
    {
        QTest::addColumn<QString>("design");
        QTest::newRow("sealed, not computed") << "sealed, not computed";
        QTest::newRow("sealed, no reference level") << "sealed, no reference level";
        QTest::newRow("vented, no reference level") << "vented, no reference level";
        QTest::newRow("vented, no reference output") << "vented, no reference output";
        QTest::newRow("vented, incomplete") << "vented, incomplete";
        QTest::newRow("bandpass, no reference output") << "bandpass, no reference output";
        QTest::newRow("bandpass, no passband level") << "bandpass, no passband level";
        QTest::newRow("bandpass, incomplete") << "bandpass, incomplete";
    }
    void noSmallSignalSpl()
    {
        QFETCH(QString, design);
        BoxModel m;
        double ref = 1;
        if (design.startsWith("sealed")) {
            m = sealedDesign(woofer(), 1.0);
            if (design.endsWith("not computed"))
                m.Qes = 0;
        } else if (design.startsWith("vented")) {
            m = ventedWoofer();
            ref = m.referenceOutput();
            if (design.endsWith("no reference output"))
                ref = 0;
            else if (design.endsWith("incomplete"))
                m.fb = 0;
        } else {
            m = bandpassWoofer(EncType::Bandpass4);
            ref = m.referenceOutput();
            if (design.endsWith("no reference output"))
                ref = 0;
            else if (design.endsWith("incomplete"))
                m.fbFront = 0;
        }
        SystemFigures s = systemFigures(m);
        // A level stands for an η₀; without one there is none.
        if (design.endsWith("no reference level"))
            s.eta0 = 0;
        if (design.endsWith("no passband level"))
            s.bpPeakOutput = 0;
        QVERIFY(std::isnan(m.smallSignalSplAt(s, ref, 50)));
    }

    // The closed form equals the slope of the phase of s²/(s² + s/Q + 1),
    // and a subsonic filter adds its own delay.
    void sealedGroupDelay_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("Qtc");
        QTest::addColumn<int>("hpfOrder");
        QTest::addColumn<double>("hpfFreq");
        QTest::newRow("at fc, Q 0.707") << 50.0 << 0.7071 << 0 << 20.0;
        QTest::newRow("below fc, Q 1.2") << 31.0 << 1.2 << 0 << 20.0;
        QTest::newRow("above fc, Q 0.5") << 140.0 << 0.5 << 0 << 20.0;
        QTest::newRow("second-order filter at its corner") << 20.0 << 0.7071 << 2 << 20.0;
        QTest::newRow("fourth-order filter above its corner") << 45.0 << 0.9 << 4 << 25.0;
    }
    void sealedGroupDelay()
    {
        QFETCH(double, f);
        QFETCH(double, Qtc);
        QFETCH(int, hpfOrder);
        QFETCH(double, hpfFreq);
        // At α = 1, fc = fs·√2 and Qtc = Qts·√2.
        BoxModel m = sealedDesign(lossFreeDriver(Qtc / std::sqrt(2.0), 50 / std::sqrt(2.0)), 1.0);
        m.hpfOrder = hpfOrder;
        m.hpfFreq = hpfFreq;

        const auto phase = [](double w0, double Q, double w) {
            const std::complex<double> s(0, w);
            return std::arg(s * s / (s * s + s * w0 / Q + w0 * w0));
        };
        const double w = 2 * pi * f, dw = 1e-4 * w;
        const auto delay = [&](double w0, double Q) {
            return -(phase(w0, Q, w + dw) - phase(w0, Q, w - dw)) / (2 * dw) * 1000;
        };
        double expected = delay(2 * pi * 50, Qtc);
        const double wf = 2 * pi * hpfFreq;
        if (hpfOrder == 2)
            expected += delay(wf, 1 / std::sqrt(2.0));
        if (hpfOrder == 4)
            expected +=
                delay(wf, 1 / (2 * std::cos(pi / 8))) + delay(wf, 1 / (2 * std::cos(3 * pi / 8)));
        COMPARE_NEAR(m.groupDelayMs(f), expected, 1e-3, 1e-4);
    }
};

CORVANE_CORE_TEST_MAIN(TestModelResponse)
#include "tst_modelresponse.moc"
