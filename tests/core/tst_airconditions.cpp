#include "AirConditions.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

// Cramer, J. Acoust. Soc. Am. 93 (1993) 2510, eq. (15) and Table III, for a
// water-vapour mole fraction worked out here from a steam-table saturation
// pressure (Pa) and his enhancement factor; t in °C, p in Pa, 314 ppm CO₂.
double cramer(double t, double RH, double p, double psat)
{
    const double f = 1.00062 + 3.14e-8 * p + 5.6e-7 * t * t;
    const double xw = RH / 100 * f * psat / p;
    const double xc = 0.000314;
    return 331.5024 + 0.603055 * t - 0.000528 * t * t +
           (51.471935 + 0.1495874 * t - 0.000782 * t * t) * xw +
           (-1.82e-7 + 3.73e-8 * t - 2.93e-10 * t * t) * p +
           (-85.20931 - 0.228525 * t + 5.91e-5 * t * t) * xc - 2.835149 * xw * xw -
           2.15e-13 * p * p + 29.179762 * xc * xc + 0.000486 * xw * p * xc;
}

// An ideal gas of dry air (M 28.9647 g/mol, Cp = 3.5·R) and water vapour
// (M 18.0153 g/mol, Cp ≈ 4.04·R): c = √(γ·R·T / M) of the mixture.
double idealHumidAir(double t, double xw)
{
    const double R = 8.314462618;
    const double M = 28.9647e-3 * (1 - xw) + 18.01528e-3 * xw;
    const double cp = 3.5 * (1 - xw) + 4.04 * xw;
    return std::sqrt(cp / (cp - 1) * R * (t + 273.15) / M);
}

} // namespace

class TestAirConditions : public QObject {
    Q_OBJECT

private slots:
    // Cramer's own figures and those his formula gives at 101.325 kPa, to
    // their two decimals; at other pressures and humidities his formula with
    // saturation pressures from the steam tables (20 °C 2339.3 Pa, 25 °C
    // 3169.9 Pa, 30 °C 4246.9 Pa), which his vapour-pressure fit meets to
    // under 0.05 %.
    void speedOfSound_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance"); // m/s

        QTest::newRow("0 °C dry air") << 0.0 << 0.0 << 1013.25 << 331.45 << 0.006;
        QTest::newRow("defaults: 20 °C, 50 %, 1013.25 hPa")
            << 20.0 << 50.0 << 1013.25 << 343.99 << 0.006;
        QTest::newRow("30 °C, 90 %") << 30.0 << 90.0 << 1013.25 << 351.25 << 0.006;
        QTest::newRow("40 °C, 100 %") << 40.0 << 100.0 << 1013.25 << 358.93 << 0.006;
        QTest::newRow("20 °C, 50 %, 800 hPa")
            << 20.0 << 50.0 << 800.0 << cramer(20, 50, 80000, 2339.3) << 0.002;
        QTest::newRow("20 °C saturated, 1100 hPa")
            << 20.0 << 100.0 << 1100.0 << cramer(20, 100, 110000, 2339.3) << 0.002;
        QTest::newRow("25 °C, 40 %, 1000 hPa")
            << 25.0 << 40.0 << 1000.0 << cramer(25, 40, 100000, 3169.9) << 0.002;
        QTest::newRow("30 °C, 90 %, 800 hPa")
            << 30.0 << 90.0 << 800.0 << cramer(30, 90, 80000, 4246.9) << 0.002;
    }
    void speedOfSound()
    {
        QFETCH(double, T);
        QFETCH(double, RH);
        QFETCH(double, P);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        COMPARE_NEAR(speedOfSoundFromAir(T, RH, P), expected, 0, tolerance);
    }

    // Beyond the 0 to 30 °C and 6 % of water vapour the formula was fitted
    // for, as far as the settings reach, it still follows humid air as an
    // ideal gas to within 0.5 % (the water-vapour fraction here from the
    // steam tables: −40 °C 18.9 Pa over supercooled water, 60 °C 19946 Pa).
    void speedOfSoundBeyondTheFit_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("psat"); // Pa
        QTest::newRow("lowest: -40 °C, 0 %, 800 hPa") << -40.0 << 0.0 << 800.0 << 18.9;
        QTest::newRow("-40 °C saturated, 1100 hPa") << -40.0 << 100.0 << 1100.0 << 18.9;
        QTest::newRow("60 °C dry") << 60.0 << 0.0 << 1013.25 << 19946.0;
        QTest::newRow("60 °C, 100 %, 800 hPa") << 60.0 << 100.0 << 800.0 << 19946.0;
        QTest::newRow("highest: 60 °C, 100 %, 1100 hPa") << 60.0 << 100.0 << 1100.0 << 19946.0;
    }
    void speedOfSoundBeyondTheFit()
    {
        QFETCH(double, T);
        QFETCH(double, RH);
        QFETCH(double, P);
        QFETCH(double, psat);
        const double xw = RH / 100 * psat / (P * 100);
        COMPARE_NEAR(speedOfSoundFromAir(T, RH, P), idealHumidAir(T, xw), 0.005, 0);
    }

    // Water vapour is lighter than air: more of it, at a higher humidity or
    // a lower pressure, is always faster, over all of the settings' ranges.
    void moreVapourIsFaster_data()
    {
        QTest::addColumn<double>("T");
        QTest::newRow("-40 °C") << -40.0;
        QTest::newRow("0 °C") << 0.0;
        QTest::newRow("20 °C") << 20.0;
        QTest::newRow("45 °C") << 45.0;
        QTest::newRow("60 °C") << 60.0;
    }
    void moreVapourIsFaster()
    {
        QFETCH(double, T);
        double last = 0;
        for (double RH = 0; RH <= 100; RH += 10) {
            const double c = speedOfSoundFromAir(T, RH, 1013.25);
            QVERIFY2(c > last, qPrintable(QStringLiteral("%1 % %2").arg(RH).arg(c)));
            last = c;
        }
        QVERIFY(speedOfSoundFromAir(T, 80, 800) > speedOfSoundFromAir(T, 80, 1100));
    }

    // The figures quoted for these conditions.
    void roundFigures_data()
    {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("about");
        QTest::newRow("-40 °C dry, 800 hPa") << -40.0 << 0.0 << 800.0 << 306.0;
        QTest::newRow("defaults, about 344") << 20.0 << 50.0 << 1013.25 << 344.0;
        QTest::newRow("25 °C, 40 %, 1000 hPa") << 25.0 << 40.0 << 1000.0 << 347.0;
        QTest::newRow("60 °C, 100 %, 800 hPa") << 60.0 << 100.0 << 800.0 << 380.0;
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
        QTest::newRow("negative pressure") << 20.0 << 50.0 << -1013.25;
        QTest::newRow("absolute zero") << -273.15 << 0.0 << 1013.25;
        QTest::newRow("below absolute zero") << -300.0 << 0.0 << 1013.25;
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << 50.0 << 1013.25;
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
