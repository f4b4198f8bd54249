#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <optional>

// The geometry, axis ranges, ticks and label texts shared by the plots: plain
// functions of plain values, so that every rule can be checked without a
// window. The frequency axis is logarithmic from 10 Hz to 1 kHz.
namespace PlotScale {

constexpr double minFrequency = 10;
constexpr double maxFrequency = 1000;
// No tick loop runs longer than this, whatever range it is handed.
constexpr int maxTicks = 500;

// Margins of the plot rectangle; a plot may widen the right one.
constexpr double leftMargin = 58;
constexpr double topMargin = 16;
constexpr double bottomMargin = 42;
constexpr double defaultRightMargin = 16;

QRectF plotRect(const QSizeF& widgetSize, double rightMargin = defaultRightMargin);

double frequencyToX(const QRectF& plot, double f);
// The frequency under a pixel column, clamped to 10 Hz … 1 kHz.
double xToFrequency(const QRectF& plot, double x);
// vMin at the bottom edge, vMax at the top edge.
double valueToY(const QRectF& plot, double v, double vMin, double vMax);
// Keeps a far-off point a little outside the plot, so that a path stays
// within what the painter can raster while its visible part keeps its slope.
double clampY(const QRectF& plot, double y);

// The i-th of n frequencies spaced evenly on the log axis, 10 Hz … 1 kHz.
double sampleFrequency(int i, int n);
QVector<double> sampleFrequencies(int n);
// The same grid, built once for each n and kept for the run.
template <int n> const QVector<double>& sampleGrid()
{
    static const QVector<double> f = sampleFrequencies(n);
    return f;
}
// Frequencies of the vertical grid lines and their labels (none at 10 Hz).
const QVector<double>& gridFrequencies();

// Which hover frequency a cursor at x gives, or nullopt when the cursor lies
// outside the plot rectangle (edges count as inside).
std::optional<double> hoverFrequencyAt(const QRectF& plot, double x, double y);
// A new hover frequency is taken only when it moved by more than this.
constexpr double hoverThreshold = 0.05;

// Where the hover read-out box of the given width starts: right of the
// crosshair at x while it fits, else left of it while that fits, else as far
// to the side with more room as the plot's edges allow.
int readoutBoxLeft(double x, int boxWidth, double plotLeft, double plotRight);
// Where a marker label of the given width starts beside a marker at x: right
// of it, else left of it, never past the plot's left edge.
double markerLabelLeft(double x, double labelWidth, double plotLeft, double plotRight);

// A fixed range is used only when both ends are set, finite and in order;
// anything else leaves the plot on its automatic range.
struct Range {
    double min = 0;
    double max = 0;
};
std::optional<Range> usableFixedRange(const std::optional<double>& lo,
                                      const std::optional<double>& hi);

// How a tick value is written.
enum class LabelStyle {
    Truncated,              // whole number, fraction cut off
    OneDecimalBelowOneStep, // one decimal when the step is below 1, else rounded
    Current,                // < 1: two decimals, < 10: one, else rounded half up
};

// One value axis: its range, its ticks (start, step and how far above the
// top they may reach) and how their labels are written.
struct Axis {
    double min = 0;
    double max = 1;
    double step = 1;
    double tickStart = 0;
    double tickTolerance = 0;
    LabelStyle labelStyle = LabelStyle::Truncated;

    // Tick values by index from tickStart, those below min left out (they
    // would fall under the plot), at most maxTicks of them.
    QVector<double> tickValues() const;
    QString label(double value) const;
};

// SPL response: 5 dB ticks; the data range is the extremes of the accepted
// values, nullopt-like (lo > hi) when none was taken.
Axis splAxis(bool drawable, double lowest, double highest, const std::optional<Range>& fixed);
// Group delay from 0 ms; maximum is the running maximum of the range pass.
Axis groupDelayAxis(double maximum, const std::optional<Range>& fixed);
// The voltage plot's three axes.
Axis voltageAxis(double vMax, const std::optional<Range>& fixed);
Axis currentAxis(double iMax);
Axis impedanceAxis(double zMax);
// Cone excursion from 0 mm and port air velocity from 0 m/s.
Axis excursionAxis(double xMax, const std::optional<Range>& fixed);
Axis portVelocityAxis(double vMax, const std::optional<Range>& fixed);
// Maximum SPL: like the SPL axis with its own empty range.
Axis maxSplAxis(bool anyCurve, double lowest, double highest, const std::optional<Range>& fixed);

// A step of 1 … 10 times a power of ten, a fifth of span or more.
double niceStep(double span);

// The least room between two ticks, in label heights, that keeps their
// labels apart.
constexpr double tickRoom = 1.5;
// The axis with as many of its ticks as its labels have room for along
// length pixels, each labelHeight high: its own step, or the least whole
// multiple of it that is 1, 2 or 5 times a power of ten and leaves them
// tickRoom apart, its ticks on multiples of that step where its own ticks
// hold such multiples.
Axis fittedAxis(const Axis& axis, double length, double labelHeight);

// Texts.
QString frequencyLabel(double f);
QString hoverTitle(double f);
QString truncated(double v);
QString roundedHalfUp(double v);
// The drive power in an axis title: at most three significant digits, in
// the shorter of fixed and exponent notation.
QString powerText(double watts);

} // namespace PlotScale
