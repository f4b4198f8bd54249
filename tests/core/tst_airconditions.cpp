#include "AirConditions.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

// c = 331.3 m/s · √(T/273.15 K) · √(1 + 0.032·h), with the mole fraction of
// water vapour h = psat·RH / P taken from a tabulated saturation pressure.
double fromTable(double T, double RH, double P_hPa, double psat_Pa)
{
    const double h = psat_Pa * RH / 100 / (P_hPa * 100);
    return 331.3 * std::sqrt((T + 273.15) / 273.15) * std::sqrt(1 + 0.032 * h);
}

} // namespace

class TestAirConditions : public QObject {
    Q_OBJECT

private slots:
    // Against the closed form: dry air exactly, humid air with saturation
    // pressures from the steam tables (20 °C 2339.3 Pa, 25 °C 3169.9 Pa,
    // 60 °C 19946 Pa), where the formula's own vapour-pressure fit differs
    // from the table by well under 1 %.
    void speedOfSound_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("rel");

        QTest::newRow("0 °C dry air") << 0.0 << 0.0 << 1013.25 << 331.3 << 0.0;
        QTest::newRow("0 °C dry air, 800 hPa") << 0.0 << 0.0 << 800.0 << 331.3 << 0.0;
        QTest::newRow("0 °C dry air, 1100 hPa") << 0.0 << 0.0 << 1100.0 << 331.3 << 0.0;
        QTest::newRow("20 °C dry air")
            << 20.0 << 0.0 << 1013.25 << 331.3 * std::sqrt(293.15 / 273.15) << 1e-15;
        QTest::newRow("lowest: -40 °C, 0 %, 800 hPa")
            << -40.0 << 0.0 << 800.0 << 331.3 * std::sqrt(233.15 / 273.15) << 1e-15;
        QTest::newRow("20 °C saturated")
            << 20.0 << 100.0 << 1013.25 << fromTable(20, 100, 1013.25, 2339.3) << 1e-6;
        QTest::newRow("defaults: 20 °C, 50 %, 1013.25 hPa")
            << 20.0 << 50.0 << 1013.25 << fromTable(20, 50, 1013.25, 2339.3) << 1e-6;
        QTest::newRow("25 °C, 40 %, 1000 hPa")
            << 25.0 << 40.0 << 1000.0 << fromTable(25, 40, 1000, 3169.9) << 1e-6;
        QTest::newRow("60 °C, 100 %, 800 hPa")
            << 60.0 << 100.0 << 800.0 << fromTable(60, 100, 800, 19946) << 5e-5;
        QTest::newRow("highest: 60 °C, 100 %, 1100 hPa")
            << 60.0 << 100.0 << 1100.0 << fromTable(60, 100, 1100, 19946) << 5e-5;
    }
    void speedOfSound()
    {
        QFETCH(double, T);
        QFETCH(double, RH);
        QFETCH(double, P);
        QFETCH(double, expected);
        QFETCH(double, rel);
        COMPARE_NEAR(speedOfSoundFromAir(T, RH, P), expected, rel, 1e-12);
    }

    // The figures quoted for these conditions.
    void roundFigures_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("about");
        QTest::newRow("-40 °C dry, 800 hPa") << -40.0 << 0.0 << 800.0 << 306.0;
        QTest::newRow("defaults, a little above 343") << 20.0 << 50.0 << 1013.25 << 343.3;
        QTest::newRow("25 °C, 40 %, 1000 hPa") << 25.0 << 40.0 << 1000.0 << 346.0;
        QTest::newRow("60 °C, 100 %, 800 hPa") << 60.0 << 100.0 << 800.0 << 367.0;
    }
    void roundFigures()
    {
        QFETCH(double, T);
        QFETCH(double, RH);
        QFETCH(double, P);
        QFETCH(double, about);
        COMPARE_NEAR(speedOfSoundFromAir(T, RH, P), about, 0, 0.5);
    }

    // Outside the dialog's ranges the values are held at its limits; what is
    // no finite number falls back to the default.
    void bounded_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("boundedT");
        QTest::addColumn<double>("boundedRH");
        QTest::addColumn<double>("boundedP");
        QTest::newRow("inside") << 12.5 << 33.0 << 990.0 << 12.5 << 33.0 << 990.0;
        QTest::newRow("at the lower limits") << -40.0 << 0.0 << 800.0 << -40.0 << 0.0 << 800.0;
        QTest::newRow("at the upper limits") << 60.0 << 100.0 << 1100.0 << 60.0 << 100.0 << 1100.0;
        QTest::newRow("below") << -273.15 << -1.0 << 0.0 << -40.0 << 0.0 << 800.0;
        QTest::newRow("above") << 500.0 << 120.0 << 2000.0 << 60.0 << 100.0 << 1100.0;
        QTest::newRow("not numbers") << nan << nan << nan << 20.0 << 50.0 << 1013.25;
        QTest::newRow("infinite") << inf << -inf << inf << 20.0 << 50.0 << 1013.25;
    }
    void bounded()
    {
        QFETCH(double, T);
        QFETCH(double, RH);
        QFETCH(double, P);
        QFETCH(double, boundedT);
        QFETCH(double, boundedRH);
        QFETCH(double, boundedP);
        AirConditions air;
        air.temperatureC = T;
        air.humidityPct = RH;
        air.pressureHPa = P;
        const AirConditions b = air.bounded();
        QCOMPARE(b.temperatureC, boundedT);
        QCOMPARE(b.humidityPct, boundedRH);
        QCOMPARE(b.pressureHPa, boundedP);
        const double c = b.speedOfSound();
        QVERIFY(std::isfinite(c));
        QVERIFY(c > 300 && c < 400);
    }

    // Unbounded, the formula has no finite answer for these; that is why
    // the stored values are bounded before use.
    void formulaBreaksOutsideTheRanges_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::newRow("pressure 0") << 20.0 << 50.0 << 0.0;
        QTest::newRow("pressure 0, dry") << 20.0 << 0.0 << 0.0;
        QTest::newRow("below absolute zero") << -300.0 << 0.0 << 1013.25;
    }
    void formulaBreaksOutsideTheRanges()
    {
        QFETCH(double, T);
        QFETCH(double, RH);
        QFETCH(double, P);
        QVERIFY(!std::isfinite(speedOfSoundFromAir(T, RH, P)));
    }
};

CORVANE_CORE_TEST_MAIN(TestAirConditions)
#include "tst_airconditions.moc"
