#include "BoxModel.h"
#include "ModelFixtures.h"
#include "TestEnvironment.h"
#include "VentedSolver.h"

#include <QCoreApplication>

#include <cmath>

using namespace ModelFixtures;

namespace {

using cplx = std::complex<double>;

// An ordinary vented design: a 10-inch woofer in 50 L at 32 Hz, one 75 mm port.
BoxModel ordinaryVented()
{
    const Driver d = tenInchWoofer();
    BoxModel m = d.model(EncType::Vented);
    m.volumeL = 50;
    m.fb = 32;
    m.QL = 7;
    return m;
}

// The velocity in one port implied by a solution of one driver: the peak of
// the volume velocity through all ports, √2·V·|port|, over their total area,
// V = √(P·Re) being the amplifier voltage of the nominal power P.
double peakVelocityOf(const VentedResponse& r, double P, double Re, double totalArea)
{
    return std::sqrt(2 * P * Re) * std::abs(r.port) / totalArea;
}

} // namespace

class TestVentedSolver : public QObject {
    Q_OBJECT

private slots:
    // Thiele's B4 alignment (h = 1, α = √2, Qts = 0.383): in the loss-free
    // limit the response relative to the mass-controlled level is the
    // fourth-order Butterworth high-pass |G|² = x⁸ / (1 + x⁸), x = f/fs.
    void thieleB4IsButterworth_data()
    {
        QTest::addColumn<double>("fs");
        QTest::newRow("fs 25 Hz") << 25.0;
        QTest::newRow("fs 42 Hz") << 42.0;
    }
    void thieleB4IsButterworth()
    {
        QFETCH(double, fs);
        const Driver d = lossFreeDriver(1 / std::sqrt(4 + 2 * std::sqrt(2.0)), fs);
        BoxModel m = d.model(EncType::Vented);
        m.volumeL = d.VasL() / std::sqrt(2.0);
        m.fb = fs;
        m.QL = 1e7;
        const double ref = d.massControlledOutput();
        for (double x : {0.1, 0.3, 0.5, 0.7, 0.9, 1.0, 1.1, 1.3, 1.6, 2.0, 3.0, 5.0, 10.0}) {
            const double expected = 10 * std::log10(std::pow(x, 8) / (1 + std::pow(x, 8)));
            COMPARE_NEAR(dB(ventedOutput(m, x * fs, 0) / ref), expected, 0, 0.01);
        }
        COMPARE_NEAR(dB(ventedOutput(m, fs, 0) / ref), -3.0103, 0, 0.01);
    }

    // A loss-free vented box has two impedance peaks with fL·fH = fs·fb and
    // fL² + fH² = fs²·(1 + α) + fb², and the impedance falls to the wiring's
    // resistance at fb, where the port carries all the flow.
    void lossFreeImpedancePeaks_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<double>("fb");
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("resistanceFactor");
        QTest::newRow("B4-like") << 30.0 << 1.41 << 30.0 << 1 << int(Wiring::Series) << 1.0;
        QTest::newRow("large box, low fb")
            << 25.0 << 0.5 << 20.0 << 1 << int(Wiring::Series) << 1.0;
        QTest::newRow("small box, high fb")
            << 40.0 << 3.0 << 55.0 << 1 << int(Wiring::Series) << 1.0;
        QTest::newRow("two in series") << 30.0 << 1.5 << 33.0 << 2 << int(Wiring::Series) << 2.0;
        QTest::newRow("two in parallel")
            << 30.0 << 1.5 << 33.0 << 2 << int(Wiring::Parallel) << 0.5;
        QTest::newRow("three separate")
            << 30.0 << 1.5 << 33.0 << 3 << int(Wiring::Separate) << 1.0 / 3;
    }
    void lossFreeImpedancePeaks()
    {
        QFETCH(double, fs);
        QFETCH(double, alpha);
        QFETCH(double, fb);
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, resistanceFactor);
        const Driver d = lossFreeDriver(0.4, fs);
        BoxModel m = d.model(EncType::Vented);
        m.numDrivers = numDrivers;
        m.wiringMode = wiring;
        m.volumeL = numDrivers * d.VasL() / alpha;
        m.fb = fb;
        m.QL = 1e7;
        auto z = [&](double f) { return solveVented(m, f, 0).impedance; };
        const double fL = argMax(z, fb / 10, fb * 0.999);
        const double fH = argMax(z, fb * 1.001, fb * 10);
        COMPARE_NEAR(fL * fH, fs * fb, 1e-5, 0);
        COMPARE_NEAR(fL * fL + fH * fH, fs * fs * (1 + alpha) + fb * fb, 1e-5, 0);
        COMPARE_NEAR(z(fb), resistanceFactor * d.Re, 1e-6, 0);
        // Far above everything only the coil resistance is left.
        COMPARE_NEAR(z(1e5), resistanceFactor * d.Re, 1e-3, 0);
    }

    // N identical drivers in series in a box V with port area A act, per
    // cone, like one driver in V/N with A/N at a power P/N: the same cone and
    // port velocities. Impedance scales with the wiring; parallel and
    // separate wiring share one voltage across all coils. The amplifier
    // holds the voltage of the nominal power: √(P·Re) for one driver,
    // √(P·N·Re) across N in series, √(P·Re/N) on N in parallel and
    // √(P/N·Re) on each of N separate channels, in every case √(P·R) with R
    // the resistance the solver folds the coils to.
    void foldingIdentities_data()
    {
        QTest::addColumn<int>("numDrivers");
        QTest::addColumn<int>("wiring");
        QTest::addColumn<double>("impedanceFactor");
        QTest::newRow("two in series") << 2 << int(Wiring::Series) << 2.0;
        QTest::newRow("four in series") << 4 << int(Wiring::Series) << 4.0;
        QTest::newRow("two in parallel") << 2 << int(Wiring::Parallel) << 0.5;
        QTest::newRow("three in parallel") << 3 << int(Wiring::Parallel) << 1.0 / 3;
        QTest::newRow("two separate") << 2 << int(Wiring::Separate) << 0.5;
        QTest::newRow("unknown wiring as series") << 2 << 9 << 2.0;
    }
    void foldingIdentities()
    {
        QFETCH(int, numDrivers);
        QFETCH(int, wiring);
        QFETCH(double, impedanceFactor);
        const BoxModel one = [] {
            BoxModel m = ordinaryVented();
            m.port.shape = 1;
            m.port.width_mm = 120;
            m.port.height_mm = 25;
            return m;
        }();
        BoxModel many = one;
        many.numDrivers = numDrivers;
        many.wiringMode = wiring;
        many.volumeL = one.volumeL * numDrivers;
        many.port.width_mm = one.port.width_mm * numDrivers;
        const double N = numDrivers;
        for (double P : {0.0, 1.0, 50.0, 400.0}) {
            for (double f : {12.0, 25.0, 32.0, 45.0, 90.0, 400.0}) {
                const VentedResponse r1 = solveVented(one, f, P / N);
                const VentedResponse rN = solveVented(many, f, P);
                COMPARE_NEAR(rN.impedance, impedanceFactor * r1.impedance, 1e-9, 0);
                // volume velocity per cone for the amplifier's voltage
                const double cone1 = std::abs(r1.cone) * std::sqrt(P / N * one.Re);
                const double coneN =
                    std::abs(rN.cone) * std::sqrt(P * impedanceFactor * one.Re) / N;
                COMPARE_NEAR(coneN, cone1, 1e-6, 1e-15);
                COMPARE_NEAR(rN.portVelocity, r1.portVelocity, 1e-6, 1e-12);
            }
        }
    }

    void incompleteDesignIsNeutral_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("fb zero") << "fb";
        QTest::newRow("QL zero") << "QL";
        QTest::newRow("volume zero") << "volumeL";
        QTest::newRow("Qms zero") << "Qms";
        QTest::newRow("BL zero") << "BL";
        QTest::newRow("Sd zero") << "Sd_cm2";
        QTest::newRow("mms zero") << "mms_g";
        QTest::newRow("fs zero") << "fs";
    }
    void incompleteDesignIsNeutral()
    {
        QFETCH(QString, member);
        BoxModel m = ordinaryVented();
        QMap<QString, double*> members{{"fb", &m.fb},       {"QL", &m.QL}, {"volumeL", &m.volumeL},
                                       {"Qms", &m.Qms},     {"BL", &m.BL}, {"Sd_cm2", &m.Sd_cm2},
                                       {"mms_g", &m.mms_g}, {"fs", &m.fs}};
        *members.value(member) = 0;
        for (double P : {0.0, 100.0}) {
            const VentedResponse r = solveVented(m, 40, P);
            QCOMPARE(r.cone, std::complex<double>());
            QCOMPARE(r.port, std::complex<double>());
            QCOMPARE(r.impedance, m.Re);
            QCOMPARE(r.portVelocity, 0.0);
            QCOMPARE(ventedOutput(m, 40, P), 0.0);
        }
    }

    // No drive means no air velocity: zero and negative powers give the
    // small-signal solution, which the flare cannot change.
    void noDriveIsSmallSignal_data()
    {
        QTest::addColumn<double>("P");
        QTest::addColumn<int>("flare");
        QTest::newRow("0 W, straight") << 0.0 << 0;
        QTest::newRow("0 W, both ends flared") << 0.0 << 2;
        QTest::newRow("-5 W") << -5.0 << 0;
        QTest::newRow("-5 W, one end flared") << -5.0 << 1;
    }
    void noDriveIsSmallSignal()
    {
        QFETCH(double, P);
        QFETCH(int, flare);
        const BoxModel plain = ordinaryVented();
        BoxModel m = plain;
        m.port.flare = flare;
        for (double f : {10.0, 32.0, 100.0}) {
            const VentedResponse r = solveVented(m, f, P);
            const VentedResponse ref = solveVented(plain, f, 0);
            QCOMPARE(r.portVelocity, 0.0);
            QVERIFY(std::isfinite(r.impedance));
            QCOMPARE(r.cone, ref.cone);
            QCOMPARE(r.port, ref.port);
            QCOMPARE(r.impedance, ref.impedance);
        }
    }

    // The reported velocity is the peak air velocity in each port: √2 × the
    // RMS volume velocity through all ports over their total area. A port
    // count below one counts as one port.
    void portVelocityIsPeakOverAllPorts_data()
    {
        QTest::addColumn<int>("numPorts");
        QTest::addColumn<double>("countedPorts");
        QTest::newRow("one port") << 1 << 1.0;
        QTest::newRow("two ports") << 2 << 2.0;
        QTest::newRow("three ports") << 3 << 3.0;
        QTest::newRow("zero counts as one") << 0 << 1.0;
        QTest::newRow("negative counts as one") << -2 << 1.0;
    }
    void portVelocityIsPeakOverAllPorts()
    {
        QFETCH(int, numPorts);
        QFETCH(double, countedPorts);
        BoxModel m = ordinaryVented();
        m.port.count = numPorts;
        const double A = pi * 0.0375 * 0.0375;
        for (double P : {1.0, 100.0}) {
            for (double f : {20.0, 32.0, 60.0}) {
                const VentedResponse r = solveVented(m, f, P);
                QVERIFY(r.portVelocity > 0);
                COMPARE_NEAR(r.portVelocity, peakVelocityOf(r, P, m.Re, countedPorts * A), 1e-3, 0);
            }
        }
        BoxModel counted = m;
        counted.port.count = int(countedPorts);
        const VentedResponse a = solveVented(m, 32, 100);
        const VentedResponse b = solveVented(counted, 32, 100);
        QCOMPARE(a.portVelocity, b.portVelocity);
        QCOMPARE(a.impedance, b.impedance);
    }

    // Two ports of the same size share the flow, so each carries about half
    // the velocity of a single port at the same drive.
    void twoPortsHalveTheVelocity()
    {
        BoxModel one = ordinaryVented();
        BoxModel two = one;
        two.port.count = 2;
        for (double f : {28.0, 32.0, 40.0}) {
            const VentedResponse r1 = solveVented(one, f, 0.1);
            const VentedResponse r2 = solveVented(two, f, 0.1);
            // At 0.1 W the loss hardly matters, so the flow is nearly the same.
            COMPARE_NEAR(r2.portVelocity, r1.portVelocity / 2, 0.02, 0);
        }
    }

    // N equal ports in parallel are one port of their total area: each
    // carries 1/N of the flow at the same velocity, so their loss together is
    // κ·v/(N·A). Two round ports of diameter d and one of d·√2 have the same
    // area; the solver takes the port's acoustic mass from the tuning fb, so
    // equal fb gives them the same mass whatever their diameters (the
    // lengths that realise it differ by their end corrections, which are not
    // part of the circuit). Impedance, excursion, velocity in each port and
    // output then agree at every power.
    void equalPortsAreOnePortOfTheirArea_data()
    {
        QTest::addColumn<int>("numPorts");
        QTest::addColumn<int>("flare");
        QTest::newRow("two ports") << 2 << 0;
        QTest::newRow("two ports, flared") << 2 << 2;
        QTest::newRow("three ports") << 3 << 0;
        QTest::newRow("five ports") << 5 << 1;
    }
    void equalPortsAreOnePortOfTheirArea()
    {
        QFETCH(int, numPorts);
        QFETCH(int, flare);
        BoxModel many = ordinaryVented();
        many.port.shape = 0;
        many.port.width_mm = 100;
        many.port.flare = flare;
        many.port.count = numPorts;
        BoxModel one = many;
        one.port.count = 1;
        one.port.width_mm = 100 * std::sqrt(double(numPorts));
        for (double P : {1.0, 50.0, 300.0, 2000.0}) {
            for (double f : {20.0, 26.0, 32.0, 40.0, 80.0}) {
                const VentedResponse a = solveVented(many, f, P);
                const VentedResponse b = solveVented(one, f, P);
                COMPARE_NEAR(a.impedance, b.impedance, 1e-6, 0);
                COMPARE_NEAR(a.portVelocity, b.portVelocity, 1e-6, 1e-12);
                COMPARE_NEAR(many.excursionAt(f, P), one.excursionAt(f, P), 1e-6, 1e-12);
                COMPARE_NEAR(ventedOutput(many, f, P), ventedOutput(one, f, P), 1e-6, 0);
            }
        }
    }

    // The port branch written out: Zp = κ·v/(N·A) + Rl + j·ω·Map with v the
    // RMS velocity in each of the N ports, Map = 1/(ωb²·Cab), Rl = ωb·Map/QL,
    // Cab = Vb/(ρ·c²). The box divides the cone flow between its compliance
    // and the ports: port = cone·Zc/(Zp + Zc), Zc = −j/(ω·Cab).
    void portBranchOfSeveralPorts_data()
    {
        QTest::addColumn<int>("numPorts");
        QTest::newRow("one port") << 1;
        QTest::newRow("two ports") << 2;
        QTest::newRow("four ports") << 4;
    }
    void portBranchOfSeveralPorts()
    {
        QFETCH(int, numPorts);
        BoxModel m = ordinaryVented();
        m.port.shape = 0;
        m.port.width_mm = 60;
        m.port.count = numPorts;
        const double pi = 3.14159265358979323846;
        const double A = pi * 0.03 * 0.03;
        const double kappa = 0.6; // straight port
        const double Cab = 0.050 / (1.2 * 344.0 * 344.0);
        const double wb = 2 * pi * m.fb;
        const double Map = 1 / (wb * wb * Cab);
        const double Rl = wb * Map / m.QL;
        for (double f : {28.0, 32.0, 45.0}) {
            const double w = 2 * pi * f;
            const VentedResponse r = solveVented(m, f, 200);
            const double v = r.portVelocity / std::sqrt(2.0); // RMS
            QVERIFY(v > 1);
            const cplx Zp(kappa * v / (numPorts * A) + Rl, w * Map);
            const cplx Zc(0, -1 / (w * Cab));
            const cplx expected = r.cone * Zc / (Zp + Zc);
            COMPARE_NEAR(std::abs(r.port), std::abs(expected), 1e-3, 0);
        }
    }

    // Port losses grow with the air velocity: the more power, the further
    // the output near fb falls below the small-signal output; a flared port
    // loses less than a straight one at the same power.
    void portLossGrowsWithPowerAndShrinksWithFlare()
    {
        BoxModel m = ordinaryVented();
        m.port.width_mm = 50;
        const double f = m.fb;
        const double small = ventedOutput(m, f, 0);
        double previousRatio = 1, previousVelocity = 0;
        for (double P : {1.0, 10.0, 100.0, 1000.0}) {
            const double ratio = ventedOutput(m, f, P) / small;
            const double velocity = solveVented(m, f, P).portVelocity;
            QVERIFY2(ratio < previousRatio, qPrintable(QString::number(P)));
            QVERIFY(velocity > previousVelocity);
            previousRatio = ratio;
            previousVelocity = velocity;
        }
        const double P = 300;
        double previous = 0;
        for (int flare : {0, 1, 2}) {
            m.port.flare = flare;
            const double out = ventedOutput(m, f, P);
            QVERIFY2(out > previous, qPrintable(QString::number(flare)));
            QVERIFY(out < small);
            previous = out;
        }
        m.port.flare = 5; // any other value is straight
        BoxModel straight = m;
        straight.port.flare = 0;
        QCOMPARE(ventedOutput(m, f, P), ventedOutput(straight, f, P));
    }

    // Even a drive that keeps the iteration from settling gives a finite
    // answer after a bounded number of steps.
    void iterationIsBounded()
    {
        BoxModel m = ordinaryVented();
        m.port.width_mm = 5;
        for (double f : {25.0, 32.0, 40.0}) {
            const VentedResponse r = solveVented(m, f, 20000);
            QVERIFY(std::isfinite(r.portVelocity));
            QVERIFY(std::isfinite(r.impedance));
            QVERIFY(r.portVelocity > 0);
        }
    }

    // The box is a compliance Cab = Vb/(ρ·c²), and at one pressure ρ·c² = γ·p
    // whatever the temperature: the same box and tuning solve alike in cold
    // and in hot air at small signal. The flow loss in the port, ½·ρ·ξ·v², is
    // the air's mass moving: denser, colder air loses more of the port's
    // output at a high drive.
    void airStiffnessKeepsTheCompliance()
    {
        SpeedOfSoundGuard guard;
        BoxModel m = ordinaryVented();
        m.port.width_mm = 50;
        speedOfSound = 344.0;
        const VentedResponse a = solveVented(m, 30, 0);
        const double compression344 = ventedOutput(m, m.fb, 300) / ventedOutput(m, m.fb, 0);
        for (double c : {306.0, 367.0}) {
            speedOfSound = c;
            const VentedResponse b = solveVented(m, 30, 0);
            COMPARE_NEAR(b.impedance, a.impedance, 1e-9, 0);
            COMPARE_NEAR(std::abs(b.port), std::abs(a.port), 1e-9, 0);
            const double compression = ventedOutput(m, m.fb, 300) / ventedOutput(m, m.fb, 0);
            QVERIFY2(compression < 1 && compression344 < 1, qPrintable(QString::number(c)));
            if (c < 344)
                QVERIFY2(compression < compression344, qPrintable(QString::number(compression)));
            else
                QVERIFY2(compression > compression344, qPrintable(QString::number(compression)));
        }
    }
};

CORVANE_CORE_TEST_MAIN(TestVentedSolver)
#include "tst_ventedsolver.moc"
