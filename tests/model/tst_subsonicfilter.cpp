#include "BoxModel.h"
#include "ModelFixtures.h"
#include "SubsonicFilter.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>

using namespace ModelFixtures;

namespace {

// Butterworth high-pass of order n: |H|² = x^2n / (1 + x^2n).
double butterworthDb(int n, double x)
{
    const double p = std::pow(x, 2 * n);
    return 10 * std::log10(p / (1 + p));
}

// Group delay of one second-order high-pass section of quality Q:
// τ = (1 + x²) / (Q·ωc·((1 − x²)² + x²/Q²)).
double sectionDelayMs(double Q, double fc, double f)
{
    const double x = f / fc;
    const double d = (1 - x * x) * (1 - x * x) + x * x / (Q * Q);
    return 1000 * (1 + x * x) / (Q * 2 * pi * fc * d);
}

constexpr double Q2 = 0.7071067811865475;
constexpr double Q4a = 1.3065629648763764, Q4b = 0.541196100146197;

BoxModel withFilter(int order, double fc)
{
    BoxModel m;
    m.hpfOrder = order;
    m.hpfFreq = fc;
    return m;
}

} // namespace

class TestSubsonicFilter : public QObject {
    Q_OBJECT

private slots:
    // The magnitude is the Butterworth one: 3.01 dB down at the corner,
    // 12n dB per octave and 20n dB per decade below it; order 3 is treated
    // as the second-order filter.
    void butterworthMagnitude_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("n");
        QTest::newRow("second order") << 2 << 1;
        QTest::newRow("third order as second") << 3 << 1;
        QTest::newRow("fourth order") << 4 << 2;
        QTest::newRow("above four as fourth") << 6 << 2;
    }
    void butterworthMagnitude()
    {
        QFETCH(int, order);
        QFETCH(int, n);
        const double fc = 20;
        const BoxModel m = withFilter(order, fc);
        for (double x : {0.05, 0.1, 0.3, 0.5, 0.8, 1.0, 1.25, 2.0, 5.0, 20.0}) {
            COMPARE_NEAR(m.hpfGainDb(x * fc), butterworthDb(2 * n, x), 0, 1e-9);
            COMPARE_NEAR(10 * std::log10(hpfPowerGain(order, fc, x * fc)), butterworthDb(2 * n, x),
                         0, 1e-9);
        }
        COMPARE_NEAR(m.hpfGainDb(fc), -3.0103, 0, 1e-4);
        COMPARE_NEAR(m.hpfGainDb(fc / 10), -40.0 * n, 0, 1e-3);
        COMPARE_NEAR(m.hpfGainDb(fc / 100) - m.hpfGainDb(fc / 10), -40.0 * n, 0, 1e-3);
    }

    // The gain bottoms out at −240 dB instead of running to minus infinity.
    void gainFloor()
    {
        const BoxModel m = withFilter(4, 20);
        QCOMPARE(m.hpfGainDb(20e-6), -240.0);
        COMPARE_NEAR(m.hpfGainDb(0.2), -160, 0, 1e-6);
    }

    // Without a filter, or without a usable corner or frequency, nothing is
    // changed.
    void neutralWithoutFilter_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("fc");
        QTest::addColumn<double>("f");
        QTest::newRow("off") << 0 << 20.0 << 10.0;
        QTest::newRow("order 1") << 1 << 20.0 << 10.0;
        QTest::newRow("negative order") << -2 << 20.0 << 10.0;
        QTest::newRow("corner 0") << 2 << 0.0 << 10.0;
        QTest::newRow("negative corner") << 4 << -20.0 << 10.0;
        QTest::newRow("frequency 0") << 2 << 20.0 << 0.0;
        QTest::newRow("negative frequency") << 4 << 20.0 << -5.0;
    }
    void neutralWithoutFilter()
    {
        QFETCH(int, order);
        QFETCH(double, fc);
        QFETCH(double, f);
        QCOMPARE(withFilter(order, fc).hpfGainDb(f), 0.0);
        QCOMPARE(hpfPowerGain(order, fc, f), 1.0);
        QCOMPARE(hpfGroupDelayMs(order, fc, f), 0.0);
    }

    // Group delay at the corner: 2Q/ωc for one section, 2(Q1 + Q2)/ωc for
    // the fourth order (11.25 and 29.41 ms at 20 Hz); the closed form of
    // each section elsewhere; nothing left far above the corner.
    void groupDelay_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("fc");
        QTest::newRow("second order, 20 Hz") << 2 << 20.0;
        QTest::newRow("fourth order, 20 Hz") << 4 << 20.0;
        QTest::newRow("second order, 35 Hz") << 2 << 35.0;
        QTest::newRow("fourth order, 12 Hz") << 4 << 12.0;
    }
    void groupDelay()
    {
        QFETCH(int, order);
        QFETCH(double, fc);
        const double wc = 2 * pi * fc;
        const double atCorner = order == 2 ? 2 * Q2 / wc : 2 * (Q4a + Q4b) / wc;
        COMPARE_NEAR(hpfGroupDelayMs(order, fc, fc), 1000 * atCorner, 0, 0.01);
        for (double x : {0.2, 0.5, 0.9, 1.1, 2.0, 4.0}) {
            const double f = x * fc;
            const double expected = order == 2
                                        ? sectionDelayMs(Q2, fc, f)
                                        : sectionDelayMs(Q4a, fc, f) + sectionDelayMs(Q4b, fc, f);
            COMPARE_NEAR(hpfGroupDelayMs(order, fc, f), expected, 1e-4, 0.01);
        }
        QVERIFY(std::fabs(hpfGroupDelayMs(order, fc, 100 * fc)) < 0.01);
    }

    // Below 0.02 Hz the lower difference point is no frequency; the delay
    // is still a number.
    void groupDelayAtTheBottom()
    {
        for (int order : {2, 4})
            QVERIFY(std::isfinite(hpfGroupDelayMs(order, 20, 0.01)));
    }
};

CORVANE_CORE_TEST_MAIN(TestSubsonicFilter)
#include "tst_subsonicfilter.moc"
