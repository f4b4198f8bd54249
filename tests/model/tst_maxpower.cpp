#include "BandpassSolver.h"
#include "BoxModel.h"
#include "MaxPower.h"
#include "ModelFixtures.h"
#include "PortFlare.h"
#include "TestEnvironment.h"
#include "VentedSolver.h"

#include <QCoreApplication>

#include <cmath>

using namespace ModelFixtures;

namespace {

// The bisection halves [10⁻⁴, 20000] W twenty times on a log scale.
const double bisectionResolution = std::log(20000 / 1e-4) / (1 << 20);

Driver woofer()
{
    Driver d;
    d.fs = 30;
    d.Qes = 0.42;
    d.Qms = 5;
    d.Re = 6;
    d.mms_g = 45;
    d.Sd_cm2 = 250;
    return d;
}

BoxModel ventedWoofer(double portWidth_mm = 50)
{
    BoxModel m = woofer().model(EncType::Vented);
    m.volumeL = 50;
    m.fb = 32;
    m.QL = 7;
    m.port.width_mm = portWidth_mm;
    m.xmax_mm = 7;
    return m;
}

BoxModel bandpassWoofer(EncType encType)
{
    BoxModel m = woofer().model(encType);
    m.volumeL = 25;
    m.fb = 40;
    m.volumeFront_L = 20;
    m.fbFront = 70;
    m.frontPort.width_mm = 50;
    m.port.width_mm = 50;
    m.xmax_mm = 7;
    return m;
}

} // namespace

class TestMaxPower : public QObject {
    Q_OBJECT

private slots:
    // A sealed cone moves with √P, so the excursion limit is reached at
    // P = (Xmax / x(1 W))²; far below resonance x(1 W) is the static
    // BL·V·Cms / (Re·(1 + α)) of the peak voltage.
    void sealedPowerFollowsTheSquareLaw_data()
    {
        QTest::addColumn<double>("xmax");
        QTest::addColumn<double>("alpha");
        QTest::newRow("Xmax 4 mm") << 4.0 << 1.0;
        QTest::newRow("Xmax 12 mm, small box") << 12.0 << 2.5;
        QTest::newRow("Xmax 0.5 mm") << 0.5 << 0.7;
    }
    void sealedPowerFollowsTheSquareLaw()
    {
        QFETCH(double, xmax);
        QFETCH(double, alpha);
        const Driver d = woofer();
        BoxModel m = sealedDesign(d, alpha);
        m.xmax_mm = xmax;
        for (double f : {10.0, 25.0, 40.0, 80.0, 200.0}) {
            const MaxPowerResult r = maxPowerAt(m, f);
            const double expected = std::pow(xmax / m.excursionAt(f, 1), 2);
            if (expected >= 20000) {
                QCOMPARE(r.watts, 20000.0);
            } else {
                COMPARE_NEAR(r.watts, expected, bisectionResolution, 0);
            }
            QCOMPARE(r.limiter, 0);
        }
        const double f = d.fs / 100;
        const double x1W = d.BL() * std::sqrt(2 * d.Re) * d.Cms() / (d.Re * (1 + alpha)) * 1000;
        COMPARE_NEAR(maxPowerAt(m, f).watts, std::pow(xmax / x1W, 2), 2e-3, 0);
    }

    // The power is nominal: the amplifier's voltage is √(P·R/channels) with R
    // the coil resistance as wired, whatever the impedance at f. At a closed
    // box's resonance a coil voltage v moves the cone x = √2·(v/BL)·(Qtc/Qec)/ωc
    // (Qec = ωc·mms·Re/BL², Qmc = ωc·mms/Rms), so the limit is reached at
    // P = (Xmax / x(1 W))², though the impedance there is many times R.
    void sealedPowerAtResonanceIsNominal_data()
    {
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("coilVolts"); // on each coil at 1 W, for Re 6 Ω
        QTest::newRow("one driver") << 1 << int(Wiring::Series) << std::sqrt(6.0);
        QTest::newRow("two in series") << 2 << int(Wiring::Series) << std::sqrt(12.0) / 2;
        QTest::newRow("two in parallel") << 2 << int(Wiring::Parallel) << std::sqrt(3.0);
        QTest::newRow("two separate") << 2 << int(Wiring::Separate) << std::sqrt(6.0 / 2);
    }
    void sealedPowerAtResonanceIsNominal()
    {
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, coilVolts);
        const Driver d = woofer();
        const double alpha = 1.2;
        BoxModel m = sealedDesign(d, alpha, numDrivers, wiring);
        m.xmax_mm = 5;
        const double wc = 2 * pi * d.fs * std::sqrt(1 + alpha); // Small: fc = fs·√(1 + α)
        const double BL = d.BL();
        const double Qec = wc * d.mms() * d.Re / (BL * BL);
        const double Qmc = wc * d.mms() / d.Rms();
        const double Qtc = Qec * Qmc / (Qec + Qmc);
        const double x1W = std::sqrt(2.0) * (coilVolts / BL) * (Qtc / Qec) / wc * 1000;
        const MaxPowerResult r = maxPowerAt(m, wc / (2 * pi));
        QCOMPARE(r.limiter, 0);
        COMPARE_NEAR(r.watts, std::pow(m.xmax_mm / x1W, 2), bisectionResolution, 0);
    }

    // Without Xmax nothing can be computed, whatever the design.
    void noXmax_data()
    {
        QTest::addColumn<EncType>("encType");
        addRowPerBoxType();
    }
    void noXmax()
    {
        QFETCH(EncType, encType);
        BoxModel m = encType == EncType::Vented      ? ventedWoofer()
                     : encType >= EncType::Bandpass4 ? bandpassWoofer(encType)
                                                     : sealedDesign(woofer(), 1.0);
        m.encType = encType;
        m.xmax_mm = 0;
        const MaxPowerResult r = maxPowerAt(m, 40);
        QCOMPARE(r.watts, 0.0);
        QCOMPARE(r.limiter, -1);
        m.xmax_mm = 5;
        m.Qms = 0;
        QCOMPARE(maxPowerAt(m, 40).limiter, -1);
    }

    // A cone that stays inside Xmax at 20 kW and has no port is limited by
    // nothing below the ceiling.
    void ceiling()
    {
        BoxModel m = sealedDesign(woofer(), 1.0);
        m.xmax_mm = 500;
        const MaxPowerResult r = maxPowerAt(m, 300);
        QCOMPARE(r.watts, 20000.0);
        QCOMPARE(r.limiter, 0);
        // A vented box without a port is limited by its cone alone.
        BoxModel v = ventedWoofer(0);
        QCOMPARE(maxPowerAt(v, v.fb).limiter, 0);
    }

    // At fb the cone hardly moves and the port carries the flow: the power
    // stops where the peak air velocity meets its flare's limit.
    void portLimitByFlare_data()
    {
        QTest::addColumn<int>("flare");
        QTest::addColumn<double>("limit");
        QTest::newRow("straight") << 0 << 17.0;
        QTest::newRow("one end flared") << 1 << 22.0;
        QTest::newRow("both ends flared") << 2 << 28.0;
        QTest::newRow("unknown counts as straight") << 5 << 17.0;
    }
    void portLimitByFlare()
    {
        QFETCH(int, flare);
        QFETCH(double, limit);
        BoxModel m = ventedWoofer();
        m.port.flare = flare;
        QCOMPARE(portVelocityLimit(flare), limit);
        const MaxPowerResult r = maxPowerAt(m, m.fb);
        QCOMPARE(r.limiter, 1);
        COMPARE_NEAR(solveVented(m, m.fb, r.watts).portVelocity, limit, 1e-4, 0);
        QVERIFY(m.excursionAt(m.fb, r.watts) < m.xmax_mm);
    }

    // Along the frequency axis the limit passes from the cone (below fb) to
    // the port (around fb) and back: at every point the named limit is met
    // at the power found and the other one is not exceeded.
    void limiterFollowsTheCurves()
    {
        const BoxModel m = ventedWoofer();
        const double vmax = portVelocityLimit(m.port.flare);
        int switches = 0, previous = -2;
        for (int i = 0; i <= 100; ++i) {
            const double f = std::pow(10.0, 1 + 1.5 * i / 100);
            const MaxPowerResult r = maxPowerAt(m, f);
            QVERIFY(r.limiter == 0 || r.limiter == 1);
            if (r.watts >= 20000)
                continue;
            const double x = m.excursionAt(f, r.watts);
            const double v = solveVented(m, f, r.watts).portVelocity;
            if (r.limiter == 0) {
                COMPARE_NEAR(x, m.xmax_mm, 1e-4, 0);
                QVERIFY(v <= vmax * (1 + 1e-4));
            } else {
                COMPARE_NEAR(v, vmax, 1e-4, 0);
                QVERIFY(x <= m.xmax_mm * (1 + 1e-4));
            }
            if (previous != -2 && r.limiter != previous)
                ++switches;
            previous = r.limiter;
        }
        QVERIFY2(switches >= 2, qPrintable(QString::number(switches)));
    }

    // When both limits fall on the same power the excursion is named.
    void tieNamesTheExcursion()
    {
        BoxModel m = ventedWoofer();
        const double f = m.fb;
        const MaxPowerResult port = maxPowerAt(m, f);
        QCOMPARE(port.limiter, 1);
        m.xmax_mm = m.excursionAt(f, port.watts);
        const MaxPowerResult tie = maxPowerAt(m, f);
        QCOMPARE(tie.watts, port.watts);
        QCOMPARE(tie.limiter, 0);
    }

    // A fourth-order bandpass is limited by its front port only; the main
    // group, which it does not have, plays no part.
    void fourthOrderUsesTheFrontPortOnly()
    {
        const BoxModel m = bandpassWoofer(EncType::Bandpass4);
        BoxModel odd = m;
        odd.port.width_mm = 1;
        odd.port.flare = 2;
        bool portLimited = false;
        for (double f : {30.0, 50.0, 70.0, 90.0, 150.0}) {
            const MaxPowerResult a = maxPowerAt(m, f);
            const MaxPowerResult b = maxPowerAt(odd, f);
            QCOMPARE(b.watts, a.watts);
            QCOMPARE(b.limiter, a.limiter);
            if (a.limiter == 1) {
                portLimited = true;
                COMPARE_NEAR(solveBandpassIterated(m, f, a.watts).frontPortVelocity, 17, 1e-4, 0);
            }
        }
        QVERIFY(portLimited);
    }

    // A sixth-order bandpass stops at whichever port reaches its limit
    // first; each flare sets its own port's limit.
    void sixthOrderStopsAtEitherPort()
    {
        BoxModel m = bandpassWoofer(EncType::Bandpass6);
        m.port.flare = 2;      // rear: 28 m/s
        m.frontPort.flare = 1; // front: 22 m/s
        bool rear = false, front = false;
        for (int i = 0; i <= 60; ++i) {
            const double f = std::pow(10.0, 1.2 + 1.0 * i / 60);
            const MaxPowerResult r = maxPowerAt(m, f);
            if (r.limiter != 1)
                continue;
            const BandpassSolution s = solveBandpassIterated(m, f, r.watts);
            const bool atRear = std::fabs(s.rearPortVelocity / 28 - 1) < 1e-4;
            const bool atFront = std::fabs(s.frontPortVelocity / 22 - 1) < 1e-4;
            QVERIFY(atRear || atFront);
            QVERIFY(s.rearPortVelocity <= 28 * (1 + 1e-4));
            QVERIFY(s.frontPortVelocity <= 22 * (1 + 1e-4));
            rear = rear || atRear;
            front = front || atFront;
        }
        QVERIFY(rear);
        QVERIFY(front);
    }
};

CORVANE_CORE_TEST_MAIN(TestMaxPower)
#include "tst_maxpower.moc"
