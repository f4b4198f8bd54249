/*
 * Table-driven Qt tests pin down the PlotScale helpers. These helpers turn a plot widget's size
 * into a plot rectangle, map frequency logarithmically from 10 Hz to 1 kHz across its width and
 * values linearly down its height, and build each measurement axis with its range, ticks and
 * labels. Each private slot pairs a _data function that fills rows with QTest::newRow with a test
 * that reads them back through QFETCH, so column names and types must match between the two. Most
 * geometry rows use a 1000 × 500 widget whose plot rectangle runs from x 58 to 984 and y 16 to
 * 458. Later slots cover text formatting, read-out and marker label placement beside a crosshair,
 * and how fittedAxis thins ticks so labels stay apart.
 */
#include "PlotScale.h"
#include "TestSupport.h"

#include <QApplication>

#include <cmath>
#include <limits>

using namespace PlotScale;

namespace {

// NaN and infinity rows check that helpers reject or fall back on non-finite input instead of
// producing an unusable range.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using OptRange = std::optional<Range>;

// Turns an axis into the label text of each of its ticks, in tick order, so an axis row can be
// compared with a plain word list.
QStringList labels(const Axis& a)
{
    QStringList out;
    for (double v : a.tickValues())
        out.append(a.label(v));
    return out;
}

// Splits a space-separated literal into a QStringList, dropping empty pieces so doubled spaces add
// no empty expected labels.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// QTest data columns store values in QVariant, so Axis must be a declared metatype before
// addColumn<Axis> and QFETCH(Axis, …) can carry it.
Q_DECLARE_METATYPE(OptRange)
Q_DECLARE_METATYPE(Axis)

class TestPlotScale : public QObject {
    Q_OBJECT

private slots:
    void frequencyMapping_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("x");
        // A 1000 × 500 widget: plot from x 58 to 984 (926 px wide).
        QTest::newRow("10 Hz on the left edge") << 10.0 << 58.0;
        // Two decades from 10 Hz to 1 kHz span 926 px, so each decade takes 463 px.
        QTest::newRow("1 kHz on the right edge") << 1000.0 << 984.0;
        // 100 Hz is one decade up: 58 + 463 = 521.
        QTest::newRow("100 Hz in the middle") << 100.0 << 521.0;
        // 10^(1 + 1/3) lies a third of the way through the first decade, which is a sixth of the
        // two-decade span: 58 + 926/6 ≈ 212.3.
        QTest::newRow("a third of a decade") << std::pow(10.0, 1 + 1.0 / 3) << 58 + 926.0 / 6;
    }
    void frequencyMapping()
    {
        QFETCH(double, f);
        QFETCH(double, x);
        const QRectF r = plotRect(QSizeF(1000, 500));
        // Both directions are checked on every row, so xToFrequency must invert frequencyToX.
        COMPARE_NEAR(frequencyToX(r, f), x, 1e-12, 1e-9);
        COMPARE_NEAR(xToFrequency(r, x), f, 1e-12, 0);
    }

    void plotRectangle_data()
    {
        QTest::addColumn<double>("rightMargin");
        QTest::addColumn<QRectF>("expected");
        // With x from 58 to 984 in a 1000 px widget, this row expects defaultRightMargin to leave
        // 16 px on the right; y ending at 458 leaves 42 px at the bottom.
        QTest::newRow("frame") << defaultRightMargin << QRectF(58, 16, 926, 442);
        // An 88 px right margin narrows the width to 1000 − 58 − 88 = 854, while the other sides
        // stay put.
        QTest::newRow("two right-hand axes") << 88.0 << QRectF(58, 16, 854, 442);
    }
    void plotRectangle()
    {
        QFETCH(double, rightMargin);
        QFETCH(QRectF, expected);
        QCOMPARE(plotRect(QSizeF(1000, 500), rightMargin), expected);
    }

    void hoverFrequency_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("expected"); // -1: outside
        // All four borders count as inside, so a frequency is returned on each edge.
        QTest::newRow("left edge") << 58.0 << 100.0 << 10.0;
        QTest::newRow("right edge") << 984.0 << 100.0 << 1000.0;
        QTest::newRow("top edge") << 521.0 << 16.0 << 100.0;
        QTest::newRow("bottom edge") << 521.0 << 458.0 << 100.0;
        // Half a pixel past the left or right edge, or one pixel past the top or bottom, yields no
        // frequency.
        QTest::newRow("left of the plot") << 57.5 << 100.0 << -1.0;
        QTest::newRow("right of the plot") << 984.5 << 100.0 << -1.0;
        QTest::newRow("above the plot") << 521.0 << 15.0 << -1.0;
        QTest::newRow("below the plot") << 521.0 << 459.0 << -1.0;
    }
    void hoverFrequency()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, expected);
        const std::optional<double> f = hoverFrequencyAt(plotRect(QSizeF(1000, 500)), x, y);
        // A negative expected value marks rows where hoverFrequencyAt must return an empty
        // optional.
        if (expected < 0) {
            QVERIFY(!f);
        } else {
            QVERIFY(f);
            COMPARE_NEAR(*f, expected, 1e-12, 0);
        }
    }

    void valueMapping_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("y");
        // The 65 to 105 dB range spans 40 dB over 442 px, which is 11.05 px per dB, and higher
        // values are drawn higher.
        QTest::newRow("top of the range") << 105.0 << 16.0;
        QTest::newRow("bottom of the range") << 65.0 << 458.0;
        // 85 dB lies 20 dB below the top: 16 + 20 × 11.05 = 237.
        QTest::newRow("middle") << 85.0 << 237.0;
        // valueToY doesn't clamp. 125 dB lies 20 dB above the top, so it maps 221 px above y 16.
        QTest::newRow("above the range") << 125.0 << 16.0 - 221.0;
    }
    void valueMapping()
    {
        QFETCH(double, v);
        QFETCH(double, y);
        COMPARE_NEAR(valueToY(plotRect(QSizeF(1000, 500)), v, 65, 105), y, 1e-12, 1e-9);
    }

    void farPointsStayNearThePlot_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("expected");
        // Plot from y 16 to 458, 442 px high: kept within four heights.
        QTest::newRow("inside") << 200.0 << 200.0;
        // Four heights are 4 × 442 = 1768 px, so the upper limit is −1752. −300 lies within it and
        // is returned unchanged.
        QTest::newRow("a little above") << -300.0 << -300.0;
        // Far values clamp to 16 − 1768 = −1752 above and 458 + 1768 = 2226 below, and infinity
        // clamps the same way.
        QTest::newRow("far above") << -1e300 << 16.0 - 4 * 442;
        QTest::newRow("far below") << 1e300 << 458.0 + 4 * 442;
        QTest::newRow("infinitely below") << inf << 458.0 + 4 * 442;
    }
    void farPointsStayNearThePlot()
    {
        QFETCH(double, y);
        QFETCH(double, expected);
        // QCOMPARE is exact here because a clamped value must land exactly on its limit.
        QCOMPARE(clampY(plotRect(QSizeF(1000, 500)), y), expected);
    }

    void sampling_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("f");
        // sampleFrequency spaces n samples evenly in log frequency, from 10 Hz at i = 0 to 1 kHz
        // at i = n − 1.
        QTest::newRow("first of 501") << 0 << 501 << 10.0;
        QTest::newRow("last of 501") << 500 << 501 << 1000.0;
        // Sample 250 of 501 and sample 30 of 61 both sit halfway, one decade up at 100 Hz.
        QTest::newRow("middle of 501") << 250 << 501 << 100.0;
        QTest::newRow("middle of 61") << 30 << 61 << 100.0;
        // 20 of 200 intervals is a tenth of two decades, 0.2 decade above 10 Hz: 10^1.2 ≈ 15.85
        // Hz.
        QTest::newRow("a tenth of 201") << 20 << 201 << std::pow(10.0, 1.2);
    }
    void sampling()
    {
        QFETCH(int, i);
        QFETCH(int, n);
        QFETCH(double, f);
        COMPARE_NEAR(sampleFrequency(i, n), f, 1e-13, 0);
    }

    void usableRanges_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<bool>("loSet");
        QTest::addColumn<bool>("hiSet");
        QTest::addColumn<bool>("usable");
        // A fixed range is accepted only when both ends are set and finite, hi is strictly above
        // lo, and their difference fits in a double.
        QTest::newRow("both set, in order") << 60.0 << 110.0 << true << true << true;
        QTest::newRow("negative ends") << -20.0 << -5.0 << true << true << true;
        QTest::newRow("only the minimum") << 60.0 << 110.0 << true << false << false;
        QTest::newRow("only the maximum") << 60.0 << 110.0 << false << true << false;
        QTest::newRow("neither") << 60.0 << 110.0 << false << false << false;
        QTest::newRow("inverted") << 110.0 << 60.0 << true << true << false;
        // Equal ends give a zero span and are rejected like an inverted range.
        QTest::newRow("empty") << 80.0 << 80.0 << true << true << false;
        QTest::newRow("NaN minimum") << notANumber << 110.0 << true << true << false;
        QTest::newRow("NaN maximum") << 60.0 << notANumber << true << true << false;
        QTest::newRow("infinite maximum") << 60.0 << inf << true << true << false;
        // Both ends are finite, but hi − lo is 3e308, which overflows to infinity.
        QTest::newRow("span beyond double") << -1.5e308 << 1.5e308 << true << true << false;
    }
    void usableRanges()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(bool, loSet);
        QFETCH(bool, hiSet);
        QFETCH(bool, usable);
        const std::optional<Range> r =
            usableFixedRange(loSet ? std::optional<double>(lo) : std::nullopt,
                             hiSet ? std::optional<double>(hi) : std::nullopt);
        // An accepted range carries the given ends unchanged.
        QCOMPARE(r.has_value(), usable);
        if (usable) {
            QCOMPARE(r->min, lo);
            QCOMPARE(r->max, hi);
        }
    }

    // Every plot's axis rule, with its ticks and their labels.
    void axes_data()
    {
        QTest::addColumn<Axis>("axis");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QStringList>("labels");

        // With nothing drawable, the SPL axis falls back to 65 to 105 dB in 5 dB ticks.
        QTest::newRow("SPL, nothing drawable")
            << splAxis(false, 0, 0, {}) << 65.0 << 105.0 << words("65 70 75 80 85 90 95 100 105");
        // Data from 71.2 to 96.9 widened by 3 dB gives 68.2 to 99.9, and rounding outward to
        // multiples of 5 gives 65 to 100.
        QTest::newRow("SPL, 3 dB headroom on multiples of 5")
            << splAxis(true, 71.2, 96.9, {}) << 65.0 << 100.0 << words("65 70 75 80 85 90 95 100");
        // 73 − 3 = 70 and 97 + 3 = 100 already sit on multiples of 5, so no further widening
        // happens.
        QTest::newRow("SPL, headroom exactly to a multiple")
            << splAxis(true, 73, 97, {}) << 70.0 << 100.0 << words("70 75 80 85 90 95 100");
        // Flat data at 88 dB widens to 85 to 91 and then out to 85 to 95, so the range never
        // collapses.
        QTest::newRow("SPL, flat data")
            << splAxis(true, 88, 88, {}) << 85.0 << 95.0 << words("85 90 95");
        // A minimum above the maximum means no value was taken, and the axis uses the same default
        // as the nothing-drawable case.
        QTest::newRow("SPL, drawable but no value taken")
            << splAxis(true, 1e9, -1e9, {}) << 65.0 << 105.0
            << words("65 70 75 80 85 90 95 100 105");
        // The fixed range is kept exactly. Ticks start at 62.5 in 5 dB steps, and the labels cut
        // toward zero, so 62.5 reads 62 and 82.5 falls past the end.
        QTest::newRow("SPL, fixed") << splAxis(true, 71, 96, OptRange(Range{62.5, 80})) << 62.5
                                    << 80.0 << words("62 67 72 77");

        QTest::newRow("group delay, nothing drawable")
            << groupDelayAxis(10, {}) << 0.0 << 12.0 << words("0 3 6 9 12");
        // The sealed estimate is about 4.5 ms, so std::max keeps 10 ms and the axis matches the
        // nothing-drawable case.
        QTest::newRow("group delay, sealed estimate below the start")
            << groupDelayAxis(std::max(10.0, 1000 / (2 * 3.141592653589793 * 50 * 0.707)), {})
            << 0.0 << 12.0 << words("0 3 6 9 12");
        QTest::newRow("group delay, 40 ms peak")
            << groupDelayAxis(40, {}) << 0.0 << 50.0 << words("0 10 20 30 40 50");
        // The ticks 0, 0.4, …, 2.0 get whole-number labels cut toward zero, so 0.4 and 0.8 both
        // read 0.
        QTest::newRow("group delay, fixed 0 to 2 ms")
            << groupDelayAxis(40, OptRange(Range{0, 2})) << 0.0 << 2.0 << words("0 0 0 1 1 2");
        // Ticks start at the fixed minimum rather than at zero.
        QTest::newRow("group delay, fixed from 5 ms: no ticks below it")
            << groupDelayAxis(40, OptRange(Range{5, 30})) << 5.0 << 30.0
            << words("5 10 15 20 25 30");
        // An infinite peak gives the same 0 to 12 ms axis as no data.
        QTest::newRow("group delay, infinite maximum")
            << groupDelayAxis(inf, {}) << 0.0 << 12.0 << words("0 3 6 9 12");

        QTest::newRow("voltage, nothing drawable")
            << voltageAxis(5, {}) << 0.0 << 10.0 << words("0 2 4 6 8 10");
        QTest::newRow("voltage, 28.3 V")
            << voltageAxis(28.3, {}) << 0.0 << 35.0 << words("0 5 10 15 20 25 30 35");
        QTest::newRow("voltage, fixed 0 to 20 V")
            << voltageAxis(28.3, OptRange(Range{0, 20})) << 0.0 << 20.0
            << words("0 2 4 6 8 10 12 14 16 18 20");
        // The expected current labels show two significant digits (0.50, 1.0, 10), with zero
        // written as 0.00. The last tick is the last one not past the maximum, as 0.70 is under
        // 0.75.
        QTest::newRow("current, nothing drawable")
            << currentAxis(0.5) << 0.0 << 0.75 << words("0.00 0.10 0.20 0.30 0.40 0.50 0.60 0.70");
        QTest::newRow("current, 3.2 A")
            << currentAxis(3.2) << 0.0 << 3.75 << words("0.00 0.50 1.0 1.5 2.0 2.5 3.0 3.5");
        QTest::newRow("current, 9.6 A")
            << currentAxis(9.6) << 0.0 << 10.75 << words("0.00 2.0 4.0 6.0 8.0 10");
        // The ticks stop at 14, the last 2 Ω step under the 15 Ω maximum.
        QTest::newRow("impedance, nothing drawable")
            << impedanceAxis(10) << 0.0 << 15.0 << words("0 2 4 6 8 10 12 14");
        QTest::newRow("impedance, 47 ohm")
            << impedanceAxis(47) << 0.0 << 55.0 << words("0 10 20 30 40 50");

        // On a 2 mm range the labels gain one decimal and the step is 0.4 mm. Larger ranges
        // further down drop the decimal.
        QTest::newRow("excursion, nothing drawable")
            << excursionAxis(1, {}) << 0.0 << 2.0 << words("0.0 0.4 0.8 1.2 1.6 2.0");
        QTest::newRow("excursion, Xmax 5 above a 3 mm peak")
            << excursionAxis(5, {}) << 0.0 << 6.0 << words("0 2 4 6");
        QTest::newRow("excursion, Xlim 12.7")
            << excursionAxis(12.7, {}) << 0.0 << 15.0 << words("0 3 6 9 12 15");
        QTest::newRow("excursion, fixed 0 to 10 mm")
            << excursionAxis(12.7, OptRange(Range{0, 10})) << 0.0 << 10.0 << words("0 2 4 6 8 10");

        QTest::newRow("port velocity, nothing drawable")
            << portVelocityAxis(1, {}) << 0.0 << 1.2 << words("0.0 0.3 0.6 0.9 1.2");
        QTest::newRow("port velocity, 14 m/s peak")
            << portVelocityAxis(14, {}) << 0.0 << 20.0 << words("0 4 8 12 16 20");
        // Ticks start at the fixed minimum of 3 and advance in 2 m/s steps up to 13.
        QTest::newRow("port velocity, fixed from the bottom")
            << portVelocityAxis(14, OptRange(Range{3, 13})) << 3.0 << 13.0
            << words("3 5 7 9 11 13");

        QTest::newRow("max SPL, no curve") << maxSplAxis(false, 87, 113, {}) << 75.0 << 125.0
                                           << words("75 80 85 90 95 100 105 110 115 120 125");
        QTest::newRow("max SPL, 87 to 113 dB") << maxSplAxis(true, 87, 113, {}) << 80.0 << 120.0
                                               << words("80 85 90 95 100 105 110 115 120");
        // Data spanning under 2 dB still gets a 10 dB axis centred on the multiple of 5 it
        // surrounds.
        QTest::newRow("max SPL, within 1 dB of 100")
            << maxSplAxis(true, 99.2, 100.8, {}) << 95.0 << 105.0 << words("95 100 105");
    }
    void axes()
    {
        QFETCH(Axis, axis);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QStringList, labels);
        // The range ends are compared with tolerance, while the labels must match exactly.
        COMPARE_NEAR(axis.min, min, 1e-12, 1e-12);
        COMPARE_NEAR(axis.max, max, 1e-12, 1e-12);
        QCOMPARE(::labels(axis), labels);
    }

    // No range, however odd, makes a tick loop run away or the ticks leave
    // the axis.
    void ticksStayBounded_data()
    {
        QTest::addColumn<Axis>("axis");
        QTest::newRow("SPL fixed over 2e300 dB")
            << splAxis(true, 70, 90, OptRange(Range{-1e300, 1e300}));
        QTest::newRow("group delay fixed over 1e300 ms")
            << groupDelayAxis(10, OptRange(Range{0, 1e300}));
        QTest::newRow("voltage fixed to 1e12 V") << voltageAxis(5, OptRange(Range{0, 1e12}));
        QTest::newRow("voltage from a huge peak") << voltageAxis(1e307, {});
        QTest::newRow("current from a huge peak") << currentAxis(1e307);
        QTest::newRow("impedance from a huge peak") << impedanceAxis(1e307);
        // A 1e-300 span tests a step far too small for an ordinary tick loop to finish within
        // maxTicks.
        QTest::newRow("excursion fixed, tiny span") << excursionAxis(1, OptRange(Range{0, 1e-300}));
        QTest::newRow("excursion from a huge peak") << excursionAxis(1e308, {});
        // Near 1e15, adjacent doubles are 0.125 apart, so adding a small step to a tick there may
        // leave it unchanged.
        QTest::newRow("port velocity fixed far from 0")
            << portVelocityAxis(1, OptRange(Range{1e15, 1e15 + 1}));
        // Near 100, doubles are about 1.4e-14 apart, so this span holds only a handful of
        // representable values.
        QTest::newRow("max SPL fixed, one part in 1e15")
            << maxSplAxis(true, 80, 90, OptRange(Range{100, 100 + 1e-13}));
    }
    void ticksStayBounded()
    {
        QFETCH(Axis, axis);
        QVERIFY(std::isfinite(axis.min));
        QVERIFY(std::isfinite(axis.max));
        QVERIFY(axis.min < axis.max);
        const QVector<double> ticks = axis.tickValues();
        // Capping the count at maxTicks proves tick generation stops, even when a step can't
        // advance a value.
        QVERIFY(ticks.size() <= maxTicks);
        for (double t : ticks) {
            QVERIFY(std::isfinite(t));
            // tickTolerance lets the last tick sit a rounding hair past the maximum.
            QVERIFY(t <= axis.max + axis.tickTolerance);
        }
    }

    void niceSteps_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("step");
        // The expected steps round the span's leading digit up to the next whole digit in the same
        // decade: 2.3 gives 3, 3.22 gives 4, and 0.023 gives 0.03. 0.4 and 1 already fit this
        // form.
        QTest::newRow("2.3") << 2.3 << 3.0;
        QTest::newRow("0.4 stays 0.4") << 0.4 << 0.4;
        QTest::newRow("3.22") << 3.22 << 4.0;
        QTest::newRow("exactly 1") << 1.0 << 1.0;
        // 9.2 rounds up to 10, which carries into the next decade.
        QTest::newRow("9.2 to 10") << 9.2 << 10.0;
        QTest::newRow("0.023") << 0.023 << 0.03;
        // A zero or NaN span gives a step of 1.
        QTest::newRow("zero falls back") << 0.0 << 1.0;
        QTest::newRow("NaN falls back") << notANumber << 1.0;
    }
    void niceSteps()
    {
        QFETCH(double, span);
        QFETCH(double, step);
        COMPARE_NEAR(niceStep(span), step, 1e-12, 0);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Grid labels write 1000 as 1k and smaller frequencies as plain integers.
        QTest::newRow("grid label 1 kHz") << frequencyLabel(1000) << "1k";
        QTest::newRow("grid label 700 Hz") << frequencyLabel(700) << "700";
        QTest::newRow("grid label 20 Hz") << frequencyLabel(20) << "20";
        QTest::newRow("hover below 1 kHz") << hoverTitle(47.26) << "f = 47.3 Hz";
        // The unit is chosen before rounding, so 999.97 stays in Hz even though it prints as
        // 1000.0.
        QTest::newRow("hover that rounds to 1000 Hz") << hoverTitle(999.97) << "f = 1000.0 Hz";
        // From 1 kHz up, the title switches to kHz with two decimals.
        QTest::newRow("hover at the right edge") << hoverTitle(1000) << "f = 1.00 kHz";
        QTest::newRow("truncated positive") << truncated(67.9) << "67";
        // Truncation goes toward zero, and −0.4 prints as 0 rather than −0.
        QTest::newRow("truncated negative") << truncated(-2.7) << "-2";
        QTest::newRow("truncated small negative") << truncated(-0.4) << "0";
        QTest::newRow("rounded half up") << roundedHalfUp(12.5) << "13";
        QTest::newRow("power 1 W") << powerText(1) << "1";
        QTest::newRow("power 12.5 W") << powerText(12.5) << "12.5";
        QTest::newRow("power 100 W") << powerText(100) << "100";
        // The expected texts show 1000 W in exponent form, while 100 and 0.125 print plainly.
        QTest::newRow("power 1000 W") << powerText(1000) << "1e+03";
        QTest::newRow("power 0.125 W") << powerText(0.125) << "0.125";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void boxPlacement_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("readoutLeft");
        QTest::addColumn<double>("markerLeft");
        // Plot from 58 to 984: a read-out keeps 1 px inside, from 59 to 983.
        QTest::newRow("room on the right") << 500.0 << 120 << 510 << 504.0;
        // At x 900 the read-out would end at 1030, so it moves left to 900 − 10 − 120 = 770, and
        // the marker label likewise moves to 900 − 4 − 120 = 776.
        QTest::newRow("near the right edge") << 900.0 << 120 << 770 << 776.0;
        // The read-out left is an int built from the cut x, giving 510 from 500.7, while the
        // marker label keeps the fraction at 504.7.
        QTest::newRow("fractional x is cut for the read-out") << 500.7 << 120 << 510 << 504.7;
        QTest::newRow("read-out just fits") << 851.0 << 121 << 861 << 855.0;
        // One pixel further right flips the read-out to the left (852 − 10 − 121 = 721). The
        // marker label, limited by 984, still fits on the right at 856.
        QTest::newRow("read-out one pixel too wide") << 852.0 << 121 << 721 << 856.0;
        // 500 + 10 + 600 passes 983 and 500 − 10 − 600 passes 59; 483 px to
        // the right of the crosshair against 441 to its left: flush right at
        // 983 − 600. A label left of the marker would start at −104.
        QTest::newRow("too wide either side, more room right") << 500.0 << 600 << 383 << 58.0;
        // 383 px right against 541 left: flush left.
        QTest::newRow("too wide either side, more room left") << 600.0 << 600 << 59 << 58.0;
        // 669 − 10 − 600 = 59 exactly meets the 1 px inset, and the marker label fits on the left
        // at 669 − 4 − 600 = 65.
        QTest::newRow("left side just fits") << 669.0 << 600 << 59 << 65.0;
        // When the box is wider than the whole plot, the read-out sits at the inset left end, 59,
        // and the marker label at the plot's left edge, 58.
        QTest::newRow("wider than the plot") << 500.0 << 1000 << 59 << 58.0;
    }
    void boxPlacement()
    {
        QFETCH(double, x);
        QFETCH(int, width);
        QFETCH(int, readoutLeft);
        QFETCH(double, markerLeft);
        // The read-out position is an int and is compared exactly, while the marker position is a
        // double and is compared within a tolerance.
        QCOMPARE(readoutBoxLeft(x, width, 58, 984), readoutLeft);
        COMPARE_NEAR(markerLabelLeft(x, width, 58, 984), markerLeft, 0, 1e-12);
    }

    // An axis keeps its own step while its labels have the room, and takes
    // the least nice multiple of it that keeps them tickRoom label heights
    // apart where they would crowd: a 130 dB span on a short plot, whatever
    // the label font's height.
    void fittedAxisKeepsLabelsApart_data()
    {
        QTest::addColumn<Axis>("axis");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("labelHeight");
        QTest::addColumn<double>("step");
        // Each axis is built once and reused, so its rows differ only in plot length or label
        // height.
        const Axis spl130 = splAxis(true, 3, 128, std::nullopt);
        const Axis spl40 = splAxis(true, 63, 98, std::nullopt);
        QTest::newRow("130 dB on 600 px") << spl130 << 600.0 << 14.0 << 5.0;
        QTest::newRow("130 dB on 300 px") << spl130 << 300.0 << 14.0 << 10.0;
        QTest::newRow("130 dB on 200 px") << spl130 << 200.0 << 14.0 << 20.0;
        // A taller font needs more room per label, so the same 300 px that allowed 10 dB at height
        // 14 now needs 20.
        QTest::newRow("130 dB on 300 px, larger font") << spl130 << 300.0 << 20.0 << 20.0;
        // On 80 px the step jumps straight to 50, following the nice sequence 5, 10, 20, 50 rather
        // than doubling each time.
        QTest::newRow("130 dB on 80 px") << spl130 << 80.0 << 14.0 << 50.0;
        // A 40 dB span on 250 px leaves room, so the axis keeps its own 5 dB step.
        QTest::newRow("40 dB on 250 px") << spl40 << 250.0 << 14.0 << 5.0;
        QTest::newRow("fixed 0 to 130 dB on 250 px")
            << splAxis(true, 0, 0, Range{0, 130}) << 300.0 << 14.0 << 10.0;
        QTest::newRow("current to 3 A on 70 px") << currentAxis(2.7) << 70.0 << 14.0 << 1.0;
        QTest::newRow("impedance to 200 ohm on 120 px")
            << impedanceAxis(180) << 120.0 << 14.0 << 50.0;
    }
    void fittedAxisKeepsLabelsApart()
    {
        QFETCH(Axis, axis);
        QFETCH(double, length);
        QFETCH(double, labelHeight);
        QFETCH(double, step);
        const Axis fitted = fittedAxis(axis, length, labelHeight);
        QCOMPARE(fitted.step, step);
        // Fitting changes only the step, and the range stays as built.
        QCOMPARE(fitted.min, axis.min);
        QCOMPARE(fitted.max, axis.max);
        const QVector<double> ticks = fitted.tickValues();
        QVERIFY(!ticks.isEmpty());
        // The scale comes from the unfitted range, which is valid because min and max were just
        // checked to be unchanged.
        const double pixelsPerUnit = length / (axis.max - axis.min);
        for (int i = 0; i < ticks.size(); ++i) {
            // Every tick is one of the axis's own, on a multiple of the step
            // where the axis's own ticks hold one.
            const double own = (ticks[i] - axis.tickStart) / axis.step;
            QVERIFY2(std::abs(own - std::round(own)) < 1e-9, qPrintable(QString::number(ticks[i])));
            if (i > 0)
                QVERIFY((ticks[i] - ticks[i - 1]) * pixelsPerUnit >= tickRoom * labelHeight);
        }
        // The first shown tick must itself be a multiple of the fitted step, for example 0, 20, 40
        // rather than 5, 25, 45 for a 20 dB step.
        QVERIFY(std::abs(std::remainder(ticks.first(), step)) < 1e-9);
        // Half the step would crowd them.
        if (step > axis.step)
            QVERIFY(step / 2 * pixelsPerUnit < tickRoom * labelHeight);
    }
};

// TestPlotScale declares Q_OBJECT inside this .cpp, so the .moc include after this macro supplies
// its meta-object code, which QTest needs to find the slots.
CORVANE_TEST_MAIN(TestPlotScale)
#include "tst_plotscale.moc"
