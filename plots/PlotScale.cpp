/*
 * Places frequencies and values on a plot whose x axis runs logarithmically over the two decades
 * from 10 Hz to 1 kHz, and builds each plot's value axis (range, step, first tick, tick tolerance,
 * label style) from the data's extremes or from a fixed range. fittedAxis widens an axis's step
 * where its labels would crowd the plot's height, tickValues lists the ticks and label writes
 * them. The text helpers at the end format frequencies, hover titles and numbers for these axes
 * and read-outs.
 */
#include "PlotScale.h"

#include <algorithm>
#include <cmath>

namespace PlotScale {

namespace {

// Ceiling that does not step up for a quotient a rounding error above a
// whole number (2 / 0.4 must give 5, not 6).
double ceilQuotient(double x)
{
    return std::ceil(x - 1e-9);
}

// Adding 0 turns a negative zero into a positive one, so no "-0" is shown.
QString wholeNumber(double v)
{
    return QString::number(v + 0.0, 'f', 0);
}

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// The tolerance lets a tick that lands a rounding error above max still be listed by tickValues.
Axis fixedAxis(const Range& r, double step, double tickStart, double tolerance, LabelStyle style)
{
    Axis a;
    a.min = r.min;
    a.max = r.max;
    a.step = step;
    a.tickStart = tickStart;
    a.tickTolerance = tolerance;
    a.labelStyle = style;
    return a;
}

// The 5 dB axis of both SPL plots around data from lowest to highest.
Axis fiveDbAxis(double lowest, double highest)
{
    // Keeps at least 3 dB clear above and below the data, rounded outward to multiples of 5:
    // lowest 72.4 and highest 96 give 65 to 100.
    double top = 5 * std::ceil((highest + 3) / 5);
    const double bottom = 5 * std::floor((lowest - 3) / 5);
    if (top - bottom < 10)
        top = bottom + 10;
    return fixedAxis({bottom, top}, 5, bottom, 0.01, LabelStyle::Truncated);
}

bool inOrder(double lowest, double highest)
{
    // The difference is checked too, so that extremes like -1e308 and 1e308, whose span overflows,
    // fall back to the default range.
    return std::isfinite(lowest) && std::isfinite(highest) && lowest <= highest &&
           std::isfinite(highest - lowest);
}

} // namespace

QRectF plotRect(const QSizeF& widgetSize, double rightMargin)
{
    return QRectF(leftMargin, topMargin, widgetSize.width() - leftMargin - rightMargin,
                  widgetSize.height() - topMargin - bottomMargin);
}

double frequencyToX(const QRectF& plot, double f)
{
    // log10(f) - 1 over 2 puts 10 Hz at the left edge, 100 Hz in the middle and 1 kHz at the right
    // edge.
    return plot.left() + plot.width() * (std::log10(f) - 1) / 2;
}

double xToFrequency(const QRectF& plot, double x)
{
    if (!(plot.width() > 0))
        return minFrequency;
    // Clamping to exponents 1..3 keeps x outside the plot at 10 Hz or 1 kHz.
    const double c = std::clamp(1 + 2 * (x - plot.left()) / plot.width(), 1.0, 3.0);
    return std::pow(10.0, c);
}

double valueToY(const QRectF& plot, double v, double vMin, double vMax)
{
    return plot.top() + plot.height() * (vMax - v) / (vMax - vMin);
}

double clampY(const QRectF& plot, double y)
{
    // Pulls far-off values to at most four plot heights (at least 4 px) beyond an edge, so y never
    // runs to huge or infinite pixel rows.
    const double margin = 4 * std::max(1.0, plot.height());
    return std::clamp(y, plot.top() - margin, plot.bottom() + margin);
}

double sampleFrequency(int i, int n)
{
    if (n <= 1)
        return minFrequency;
    // Evenly spaced exponents from 1 to 3: n = 3 gives 10, 100 and 1000 Hz.
    return std::pow(10.0, 1 + 2.0 * i / (n - 1));
}

QVector<double> sampleFrequencies(int n)
{
    // A negative n gives an empty vector.
    QVector<double> f(std::max(0, n));
    for (int i = 0; i < n; ++i)
        f[i] = sampleFrequency(i, n);
    return f;
}

const QVector<double>& gridFrequencies()
{
    static const QVector<double> f{20, 30, 50, 70, 100, 200, 300, 500, 700, 1000};
    return f;
}

std::optional<double> hoverFrequencyAt(const QRectF& plot, double x, double y)
{
    // Points on the edges count as inside.
    if (x < plot.left() || x > plot.right() || y < plot.top() || y > plot.bottom())
        return std::nullopt;
    return xToFrequency(plot, x);
}

int readoutBoxLeft(double x, int boxWidth, double plotLeft, double plotRight)
{
    const int xi = int(x);
    const int right = int(plotRight) - 1;
    const int left = int(std::ceil(plotLeft)) + 1;
    // The box goes 10 px right of the crosshair while it stays short of plotRight - 1, else 10 px
    // left while it keeps to plotLeft + 1.
    if (xi + 10 + boxWidth < right)
        return xi + 10;
    if (xi - 10 - boxWidth >= left)
        return xi - 10 - boxWidth;
    // The box covers the crosshair either way; it keeps to the wider side.
    return right - xi >= xi - left ? std::max(left, right - boxWidth) : left;
}

double markerLabelLeft(double x, double labelWidth, double plotLeft, double plotRight)
{
    // The label sits 4 px right of the line unless it would pass the plot's right edge, then 4 px
    // left, never left of the plot.
    const double left = x + 4 + labelWidth > plotRight ? x - 4 - labelWidth : x + 4;
    return std::max(left, plotLeft);
}

std::optional<Range> usableFixedRange(const std::optional<double>& lo,
                                      const std::optional<double>& hi)
{
    if (!lo || !hi)
        return std::nullopt;
    // Rejects an empty or reversed range, non-finite ends and a span that overflows.
    if (!std::isfinite(*lo) || !std::isfinite(*hi) || !(*lo < *hi) || !std::isfinite(*hi - *lo))
        return std::nullopt;
    return Range{*lo, *hi};
}

QVector<double> Axis::tickValues() const
{
    QVector<double> ticks;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(tickStart) || !std::isfinite(max))
        return ticks;
    const double last = max + tickTolerance;
    // Ticks below the axis bottom would fall under the plot rectangle.
    double first = 0;
    if (std::isfinite(min) && min > tickStart)
        first = ceilQuotient((min - tickStart) / step);
    if (!std::isfinite(first))
        return ticks;
    // maxTicks caps the list even where a tiny step would give more.
    for (int i = 0; i < maxTicks; ++i) {
        const double v = tickStart + (first + i) * step;
        if (v > last)
            break;
        ticks.append(v);
    }
    return ticks;
}

QString Axis::label(double value) const
{
    switch (labelStyle) {
    case LabelStyle::Truncated:
        return truncated(value);
    case LabelStyle::OneDecimalBelowOneStep:
        // A step below 1 shows one decimal; otherwise the value is rounded to a whole number.
        return step < 1 ? QString::number(value + 0.0, 'f', 1) : wholeNumber(std::round(value));
    case LabelStyle::Current:
        // Below 1 two decimals (0.25), below 10 one decimal (2.5), above that whole amperes
        // rounded half up.
        if (value < 1)
            return QString::number(value + 0.0, 'f', 2);
        if (value < 10)
            return QString::number(value, 'f', 1);
        return roundedHalfUp(value);
    }
    return QString();
}

double niceStep(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    // Rounds the span up to a whole multiple of its leading power of ten: 23 gives 30, 0.46 gives
    // 0.5.
    const double p = std::pow(10.0, std::floor(std::log10(span)));
    return ceilQuotient(span / p) * p;
}

Axis fittedAxis(const Axis& axis, double length, double labelHeight)
{
    const double span = axis.max - axis.min;
    const double step = axis.step;
    if (!(step > 0) || !std::isfinite(step) || !(span > 0) || !std::isfinite(span) ||
        !(length > 0) || !(labelHeight > 0))
        return axis;
    // The step in value units that leaves tickRoom label heights between ticks along length
    // pixels.
    const double needed = tickRoom * labelHeight * span / length;
    if (step >= needed)
        return axis;
    // The nice steps from the axis's own upwards, the first whole multiple
    // of it that leaves the room; a span that leaves no room keeps one tick.
    double chosen = 0;
    // Tries 1, 2 and 5 times each decade from the step's own upwards, taking the first that is at
    // least needed and a whole multiple of step: step 2 with needed 3 rejects 5 (2.5 steps) and
    // takes 10.
    for (double decade = std::pow(10.0, std::floor(std::log10(step))); chosen == 0; decade *= 10) {
        for (const double d : {1.0, 2.0, 5.0}) {
            const double n = d * decade;
            const double m = n / step;
            if (n < needed || std::fabs(m - std::round(m)) > 1e-9 * m)
                continue;
            chosen = n;
            break;
        }
        // Returns the axis unchanged once the decades overflow without a match.
        if (!std::isfinite(decade) || decade > 1e300)
            return axis;
    }
    Axis fitted = axis;
    fitted.step = chosen;
    // Moves tickStart to the first old tick that lies on the new step, so the ticks stay on the
    // old grid: tickStart 65 with 10 chosen over 5 gives 70; without a match it keeps the old
    // start.
    const double multiple = std::min(1000.0, std::round(chosen / step));
    for (int i = 0; i < multiple; ++i) {
        const double v = axis.tickStart + i * step;
        const double q = v / chosen;
        if (std::fabs(q - std::round(q)) <= 1e-9 * std::max(1.0, std::fabs(q))) {
            fitted.tickStart = v;
            break;
        }
    }
    return fitted;
}

Axis splAxis(bool drawable, double lowest, double highest, const std::optional<Range>& fixed)
{
    if (fixed)
        return fixedAxis(*fixed, 5, fixed->min, 0.01, LabelStyle::Truncated);
    // The fallback 70 to 100 gives an axis from 65 to 105.
    if (!drawable || !inOrder(lowest, highest)) {
        lowest = 70;
        highest = 100;
    }
    return fiveDbAxis(lowest, highest);
}

Axis groupDelayAxis(double maximum, const std::optional<Range>& fixed)
{
    if (fixed) {
        const double step = niceStep(std::max(1e-9, (fixed->max - fixed->min) / 5));
        return fixedAxis(*fixed, step, 0, 0.01, LabelStyle::Truncated);
    }
    maximum = finiteOr(maximum, 10);
    // Leaves 15% above a maximum of at least 10: 8 gives 11.5, step niceStep(2.3) = 3 and an axis
    // from 0 to 12.
    double top = 1.15 * std::max(maximum, 10.0);
    if (!std::isfinite(top))
        top = 11.5;
    const double step = niceStep(top / 5);
    return fixedAxis({0, ceilQuotient(top / step) * step}, step, 0, 0.01, LabelStyle::Truncated);
}

Axis voltageAxis(double vMax, const std::optional<Range>& fixed)
{
    Range r;
    if (fixed) {
        r = *fixed;
    } else {
        // 10% above at least 5 V, rounded up to 5: 28 V gives 35 and a step of 5.
        r.max = 5 * std::ceil(1.1 * std::max(5.0, finiteOr(vMax, 5)) / 5);
        if (!std::isfinite(r.max))
            r.max = 10;
    }
    const double step = r.max > 50 ? 10 : r.max > 20 ? 5 : 2;
    return fixedAxis(r, step, 0, 0.01, LabelStyle::Truncated);
}

Axis currentAxis(double iMax)
{
    // 10% above, rounded up to a quarter ampere, at least 0.5: 1.3 A gives 1.5 and a step of 0.25.
    double top = std::max(0.5, std::ceil(finiteOr(iMax, 0.5) * 1.1 * 4) * 0.25);
    if (!std::isfinite(top))
        top = 0.75;
    const double step = top > 20  ? 5
                        : top > 8 ? 2
                        : top > 4 ? 1
                        : top > 2 ? 0.5
                        : top > 1 ? 0.25
                                  : 0.1;
    return fixedAxis({0, top}, step, 0, 1e-6, LabelStyle::Current);
}

Axis impedanceAxis(double zMax)
{
    // 42 ohms gives 46.2, rounded up to 50, which is not above 50, so the step is 5.
    double top = 5 * std::ceil(1.1 * std::max(10.0, finiteOr(zMax, 10)) / 5);
    if (!std::isfinite(top))
        top = 15;
    const double step = top > 100 ? 25 : top > 50 ? 10 : top > 20 ? 5 : 2;
    return fixedAxis({0, top}, step, 0, 1e-6, LabelStyle::Truncated);
}

Axis excursionAxis(double xMax, const std::optional<Range>& fixed)
{
    if (fixed) {
        const double step = niceStep(std::max(1e-9, (fixed->max - fixed->min) / 5));
        return fixedAxis(*fixed, step, 0, 1e-9, LabelStyle::OneDecimalBelowOneStep);
    }
    // 3 mm gives ceil(3.45) = 4, step niceStep(0.8) = 0.8 and an axis from 0 to 4 labelled with
    // one decimal.
    double T = std::ceil(1.15 * std::max(1.0, finiteOr(xMax, 1)));
    if (!std::isfinite(T))
        T = 2;
    const double step = niceStep(T / 5);
    return fixedAxis({0, ceilQuotient(T / step) * step}, step, 0, 1e-9,
                     LabelStyle::OneDecimalBelowOneStep);
}

Axis portVelocityAxis(double vMax, const std::optional<Range>& fixed)
{
    if (fixed) {
        const double step = niceStep(std::max(1e-9, (fixed->max - fixed->min) / 5));
        return fixedAxis(*fixed, step, fixed->min, 1e-9, LabelStyle::OneDecimalBelowOneStep);
    }
    // Unlike excursion, the headroom is not rounded first: 10 gives 11.5, step 3 and an axis from
    // 0 to 12.
    double T = 1.15 * std::max(1.0, finiteOr(vMax, 1));
    if (!std::isfinite(T))
        T = 1.15;
    const double step = niceStep(T / 5);
    return fixedAxis({0, ceilQuotient(T / step) * step}, step, 0, 1e-9,
                     LabelStyle::OneDecimalBelowOneStep);
}

Axis maxSplAxis(bool anyCurve, double lowest, double highest, const std::optional<Range>& fixed)
{
    if (fixed)
        return fixedAxis(*fixed, 5, fixed->min, 0.01, LabelStyle::Truncated);
    // The fallback 80 to 120 gives an axis from 75 to 125.
    if (!anyCurve || !inOrder(lowest, highest)) {
        lowest = 80;
        highest = 120;
    }
    return fiveDbAxis(lowest, highest);
}

QString frequencyLabel(double f)
{
    if (f >= 1000)
        return QStringLiteral("%1k").arg(f / 1000, 0, 'f', 0);
    return QString::number(f, 'f', 0);
}

QString hoverTitle(double f)
{
    if (f >= 1000)
        return QStringLiteral("f = %1 kHz").arg(f / 1000, 0, 'f', 2);
    return QStringLiteral("f = %1 Hz").arg(f, 0, 'f', 1);
}

QString truncated(double v)
{
    // Cuts toward zero: -2.7 reads "-2" and -0.4 reads "0".
    return wholeNumber(std::trunc(v));
}

QString roundedHalfUp(double v)
{
    // 2.5 reads "3" and -2.5 reads "-2".
    return wholeNumber(std::floor(v + 0.5));
}

QString powerText(double watts)
{
    // Three significant digits; 'g' turns to exponent notation for very large or small powers.
    return QString::number(watts, 'g', 3);
}

} // namespace PlotScale
