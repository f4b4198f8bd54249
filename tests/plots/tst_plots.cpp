/*
 * Tests the six plot widgets by building each through makePlot, feeding it designs, power and a
 * fixed range as the page would, and checking what it computes, what it paints and what it shows
 * under the pointer. The helpers in the anonymous namespace reach each concrete class by a chain
 * of dynamic_casts: curves(), designsComputed() and the legend and read-out entries. Some tests
 * check computed data, which Computed flattens so that two plots can be compared bit for bit.
 * Others check painting: render() gives the pixels, and the recording engines (StrokeRecorder,
 * LayoutRecorder, LineRecorder) give the pens, fills, texts and lines in the order they were
 * painted, so the two can be matched. The Theme singleton and the global speedOfSound are shared
 * by every test; init() resets both before each run, so a test may change them freely.
 */
#include "ColourDifference.h"
#include "Contrast.h"
#include "ExcursionPlot.h"
#include "GroupDelayPlot.h"
#include "MaxSplPlot.h"
#include "PlotFixtures.h"
#include "PortVelocityPlot.h"
#include "ReferenceLevel.h"
#include "ResponseInputs.h"
#include "ResponsePlot.h"
#include "TestSupport.h"
#include "TextRecorder.h"
#include "Theme.h"
#include "VoltagePlot.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

using namespace PlotFixtures;

namespace {

// The order of the enumerators must match the order of the kinds array below: the data functions
// look a kind's name up as kinds[int(kind)].second.
enum class Kind { Response, GroupDelay, Voltage, Excursion, PortVelocity, MaxSpl };

// Every kind of plot with the name its test rows give it.
const std::pair<Kind, const char*> kinds[] = {
    {Kind::Response, "response"},   {Kind::GroupDelay, "group delay"}, {Kind::Voltage, "voltage"},
    {Kind::Excursion, "excursion"}, {Kind::PortVelocity, "ports"},     {Kind::MaxSpl, "max SPL"}};

// Each enumerator gets its own concrete plot, returned as the PlotBase that the tests drive. The
// trailing nullptr is reached only by a value outside the enumeration, and callers use the result
// without checking it.
std::unique_ptr<PlotBase> makePlot(Kind kind)
{
    switch (kind) {
    case Kind::Response:
        return std::make_unique<ResponsePlot>();
    case Kind::GroupDelay:
        return std::make_unique<GroupDelayPlot>();
    case Kind::Voltage:
        return std::make_unique<VoltagePlot>();
    case Kind::Excursion:
        return std::make_unique<ExcursionPlot>();
    case Kind::PortVelocity:
        return std::make_unique<PortVelocityPlot>();
    case Kind::MaxSpl:
        return std::make_unique<MaxSplPlot>();
    }
    return nullptr;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter is not the widget's child. Its filter stays installed only while the counter
    // lives, because Qt removes an event filter when the filtering object is destroyed, so a stack
    // counter counts exactly the paints of its own scope.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // Returning false lets the paint event go on to the widget: counting never stops a paint
        // from happening.
        return false;
    }
};

void moveMouse(QWidget* w, const QPointF& pos)
{
    // A move with no buttons held is what mouse tracking delivers. The global position is mapped
    // from the widget so that handlers reading either position agree.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent delivers at once, so the plot's hover state is already updated when moveMouse
    // returns, and the tests can read hoverFrequencyHz() straight after it.
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    // A bare Leave event is what the widget gets when the pointer leaves it. The plots drop their
    // read-out on it, as hoverRepaints checks.
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Paints that follow an action once the event loop has run.
int paintsAfter(QWidget* w, const std::function<void()>& action)
{
    // Paints still pending from earlier work are delivered before the counter is installed, so
    // they are not charged to the action.
    QApplication::processEvents();
    PaintCounter counter(w);
    action();
    // Two passes after the action give a paint posted during the first pass a chance to be
    // delivered before the count is read.
    QApplication::processEvents();
    QApplication::processEvents();
    return counter.count;
}

QImage render(QWidget* w)
{
    // A transparent ARGB32 image keeps pixels the widget never paints apart from every opaque
    // colour the plot draws.
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img);
    return img;
}

// Renders into a PNG for looking at when CORVANE_PLOT_PNG_DIR names a folder.
void keep(const QImage& img, const QString& name)
{
    // With the variable unset or empty nothing is written. The images are only for looking at, and
    // no test reads them back.
    const QString dir = qEnvironmentVariable("CORVANE_PLOT_PNG_DIR");
    if (!dir.isEmpty())
        img.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// A pixel counts when each of its red, green and blue channels lies within tolerance of c; alpha
// is ignored. With tolerance 12 and c = (100, 100, 100), a pixel (112, 88, 100) counts and (113,
// 100, 100) does not.
int pixelsNear(const QImage& img, const QColor& c, int tolerance = 12)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // pixelColor reads each pixel separately, so the loop costs width × height lookups per
            // call; renders calls it on a 1000 × 500 image.
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance &&
                std::abs(p.green() - c.green()) <= tolerance &&
                std::abs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

QList<BoxModel> threeDesigns()
{
    // One sealed, one vented and one sixth-order bandpass box, all built on the default Driver, in
    // that order. Many tests rely on this order: index 1, the vented box, is the design they
    // usually highlight.
    const Driver d;
    BoxModel s = sealed(d, 40);
    s.name = QStringLiteral("Sealed 40 L");
    s.color = QColor(0x0f, 0x76, 0x6e);
    // Xmax, Xlim and Pe are set on the sealed and vented boxes because the maximum-SPL and
    // excursion plots read them. The bandpass gets only Xmax.
    s.xmax_mm = 5;
    s.xlim_mm = 9;
    s.pe_W = 60;
    BoxModel v = vented(d, 50, 32);
    v.name = QStringLiteral("Vented 50 L");
    v.color = QColor(0xb4, 0x53, 0x09);
    v.xmax_mm = 5;
    v.xlim_mm = 9;
    v.pe_W = 60;
    // The vented box's port gets a width of its own; the port velocity and response read-outs list
    // this port.
    v.port.width_mm = 60;
    BoxModel b = bandpass6(d, 30, 40, 25, 70);
    b.name = QStringLiteral("Bandpass 6th");
    b.color = QColor(0x6d, 0x28, 0xd9);
    b.xmax_mm = 5;
    // The two bandpass ports get different flare values, so the front and rear port are not built
    // alike.
    b.frontPort.flare = 1;
    b.port.flare = 2;
    return {s, v, b};
}

// How many designs' curves a plot has computed since it was made.
quint64 designsComputed(const PlotBase* plot)
{
    // The plot must be one of the six kinds. The last line dereferences the MaxSplPlot cast
    // without a check, so any other PlotBase would not return a count.
    if (const auto* p = dynamic_cast<const ResponsePlot*>(plot))
        return p->designsComputed();
    if (const auto* p = dynamic_cast<const GroupDelayPlot*>(plot))
        return p->designsComputed();
    if (const auto* p = dynamic_cast<const VoltagePlot*>(plot))
        return p->designsComputed();
    if (const auto* p = dynamic_cast<const ExcursionPlot*>(plot))
        return p->designsComputed();
    if (const auto* p = dynamic_cast<const PortVelocityPlot*>(plot))
        return p->designsComputed();
    return dynamic_cast<const MaxSplPlot*>(plot)->designsComputed();
}

// What a plot would list in its legend and its read-out.
template <typename Result, typename Get> Result entriesOf(const PlotBase* plot, Get get)
{
    // The generic get is instantiated once for each concrete type, so each call reaches that
    // class's own legendEntries() or hoverEntries(). As in designsComputed, a plot of any other
    // class reaches the final unchecked cast.
    if (const auto* p = dynamic_cast<const ResponsePlot*>(plot))
        return get(p);
    if (const auto* p = dynamic_cast<const GroupDelayPlot*>(plot))
        return get(p);
    if (const auto* p = dynamic_cast<const VoltagePlot*>(plot))
        return get(p);
    if (const auto* p = dynamic_cast<const ExcursionPlot*>(plot))
        return get(p);
    if (const auto* p = dynamic_cast<const PortVelocityPlot*>(plot))
        return get(p);
    return get(dynamic_cast<const MaxSplPlot*>(plot));
}
// legendEntriesOf and hoverEntriesOf give these tests one name for the same list on all six kinds.
QList<LegendEntry> legendEntriesOf(const PlotBase* plot)
{
    return entriesOf<QList<LegendEntry>>(plot, [](const auto* p) { return p->legendEntries(); });
}
QList<HoverEntry> hoverEntriesOf(const PlotBase* plot)
{
    return entriesOf<QList<HoverEntry>>(plot, [](const auto* p) { return p->hoverEntries(); });
}

// Everything a plot computed, flags, axes and points, as one row of numbers.
struct Computed {
    // One flat row per plot. Two plots agree only when every flag, axis field and point was
    // appended in the same order with the same bits.
    QVector<double> values;

    // Flags and indices come in through this overload or through operator<<, so a bool becomes 0.0
    // or 1.0.
    void add(double v) { values.append(v); }
    // Six numbers per axis, the label style cast to double, so a change of tick placement or label
    // style shows up like a change of range.
    void add(const PlotScale::Axis& a)
    {
        values << a.min << a.max << a.step << a.tickStart << a.tickTolerance
               << double(a.labelStyle);
    }
    // A curve's length goes in before its points. Without it, curves of 2 and 1 points would
    // flatten the same as curves of 1 and 2 points with the same coordinates.
    void add(const QList<QPointF>& curve)
    {
        add(double(curve.size()));
        for (const QPointF& p : curve)
            values << p.x() << p.y();
    }
};

// Compares bit for bit: NaN where the plot has NaN.
bool operator==(const Computed& a, const Computed& b)
{
    // memcmp rather than element-wise ==: a NaN where both plots have NaN compares equal, though
    // NaN != NaN as doubles. The other side of bit-for-bit comparison is that 0.0 and -0.0 differ.
    return a.values.size() == b.values.size() &&
           std::memcmp(a.values.constData(), b.values.constData(),
                       sizeof(double) * a.values.size()) == 0;
}

// Reading curves() here is also how the tests make a plot compute.
// designsAreComputedOnlyWhenTheyChange calls this right after each feed, and the designsComputed()
// counters then show what that read cost.
Computed computedCurves(const PlotBase* plot)
{
    Computed c;
    // Each branch flattens its own kind's result in a fixed order: the drawable flag, the axes,
    // then each model's flags and polylines.
    if (const auto* p = dynamic_cast<const ResponsePlot*>(plot)) {
        const ResponseCurves& d = p->curves();
        c.add(d.drawable);
        c.add(d.axis);
        // The models come in plot order, so reordering designs changes the row even when no curve
        // was computed again.
        for (const ResponseCurves::ModelCurves& m : d.models) {
            c.values << m.inRange << m.hasCurve << m.inLegend << m.inHover << m.totalPower
                     << m.reference;
            c.add(m.main);
            c.add(m.first);
            c.add(m.second);
        }
    } else if (const auto* p = dynamic_cast<const GroupDelayPlot*>(plot)) {
        const GroupDelayCurves& d = p->curves();
        c.add(d.drawable);
        c.add(d.axis);
        for (const GroupDelayCurves::ModelCurves& m : d.models) {
            c.add(m.admitted);
            c.add(m.curve);
        }
    } else if (const auto* p = dynamic_cast<const VoltagePlot*>(plot)) {
        const VoltageCurves& d = p->curves();
        c.add(d.drawable);
        c.add(d.voltage);
        c.add(d.current);
        c.add(d.impedance);
        for (const VoltageCurves::ModelCurves& m : d.models) {
            c.values << m.admitted << m.power;
            c.add(m.voltage);
            c.add(m.current);
            c.add(m.impedance);
        }
    } else if (const auto* p = dynamic_cast<const ExcursionPlot*>(plot)) {
        const ExcursionCurves& d = p->curves();
        c.add(d.drawable);
        c.add(d.axis);
        for (const ExcursionCurves::ModelCurves& m : d.models) {
            c.values << m.admitted << m.power;
            c.add(m.curve);
        }
    } else if (const auto* p = dynamic_cast<const PortVelocityPlot*>(plot)) {
        const PortVelocityCurves& d = p->curves();
        c.add(d.drawable);
        c.add(d.axis);
        for (const PortCurve& k : d.curves) {
            c.values << k.modelIndex << k.portKind << k.power;
            c.add(k.curve);
        }
    } else if (const auto* p = dynamic_cast<const MaxSplPlot*>(plot)) {
        const MaxSplCurves& d = p->curves();
        c.add(d.drawable);
        c.add(d.axis);
        for (const MaxSplCurve& k : d.curves) {
            c.add(k.modelIndex);
            c.add(k.limitCurve);
            c.add(k.thermalCurve);
        }
        // The designs' figures come after all the curves, so a reference level, a thermal limit or
        // a bandpass peak output that differs also fails the comparison.
        for (const MaxSplCurves::Design& k : d.designs)
            c.values << k.reference << k.thermal << k.figures.bpPeakOutput;
    }
    return c;
}

// Group delay and maximum SPL do not take the drive power, so a change of power should compute
// none of their designs again. The cache test's expected counts come from this.
bool usesPower(Kind kind)
{
    return kind != Kind::GroupDelay && kind != Kind::MaxSpl;
}

// What the page hands a plot, and the changes it makes to it.
struct Feed {
    // The designs as the page lists them; a test edits fields in place between two applies.
    QList<BoxModel> models;
    // By default the vented design at index 1 is highlighted, as on the page.
    int highlight = 1;
    // power and range stay unset unless a change sets them. apply then leaves the plot's own value
    // as it was: unlike Scene, Feed never clears a range it did not set.
    std::optional<double> power;
    std::optional<PlotScale::Range> range;

    // The models go in before power and range, in the order the page feeds them, so both a reused
    // plot and a fresh one see the same calls in the same order.
    void apply(PlotBase& plot) const
    {
        plot.setModels(models, highlight);
        if (power)
            plot.setPower(*power);
        if (range)
            plot.setYRange(range->min, range->max);
    }
};

// One edit the cache test makes between two feeds. The _data table pairs each with the number of
// designs a plot should compute again because of it.
enum class Change {
    EditOne,
    EditAndTakeBack,
    Select,
    Recolour,
    Rename,
    Hide,
    HideAndShow,
    Reorder,
    Duplicate,
    FixedRange,
    Power,
    SpeedOfSound,
};

// The three designs plus a larger vented box tuned lower, at index 3, with Xmax 6 mm and a colour
// of its own. Four designs give Select, Hide and Reorder room to move a design that is not
// highlighted.
QList<BoxModel> fourDesigns()
{
    QList<BoxModel> designs = threeDesigns();
    BoxModel v = vented(Driver(), 80, 25);
    v.name = QStringLiteral("Vented 80 L");
    v.color = QColor(0x1d, 0x4e, 0xd8);
    v.xmax_mm = 6;
    designs.append(v);
    return designs;
}

// What a plot is shown with, as the page and the pointer set it.
struct Scene {
    // Unlike Feed, apply sets every property every time, so undoing a change restores the earlier
    // picture exactly. paintLayer depends on this when it compares two plots.
    QList<BoxModel> models;
    int highlight = 1;
    // The plot's sizeHint, so the default scene has the plot at its natural size.
    QSize size{640, 320};
    double power = 1;
    bool perDriver = false;
    std::optional<PlotScale::Range> range;
    // Fractions of the plot rectangle, not pixels, so a hover survives a resize at the same place
    // in the plot. For a rectangle 800 wide starting at x = 60, 0.37 lands at x = 356.
    std::optional<QPointF> hoverAt; // in parts of the plot rectangle

    // The resize comes first, so plotRect() below already has the new size when the hover point is
    // worked out.
    void apply(PlotBase& plot) const
    {
        plot.resize(size);
        plot.setModels(models, highlight);
        plot.setPower(power);
        plot.setPowerPerDriver(perDriver);
        // Without a range the fixed one is cleared, so a scene without a range never inherits one
        // from an earlier apply.
        if (range)
            plot.setYRange(range->min, range->max);
        else
            plot.clearYRange();
        // Without a hover point a Leave is sent, so a read-out left over from an earlier apply is
        // dropped.
        if (hoverAt) {
            const QRectF r = plot.plotRect();
            moveMouse(&plot, QPointF(r.left() + hoverAt->x() * r.width(),
                                     r.top() + hoverAt->y() * r.height()));
        } else {
            leave(&plot);
        }
    }
};

// A change paintLayer makes between two identical pictures. Its table says how many times the
// cached layer under the highlighted design should be built again.
enum class LayerChange {
    None,
    Hover,
    HoverAway,
    EditHighlighted,
    EditOther,
    Select,
    SelectNone,
    RecolourOther,
    RecolourHighlighted,
    HideOther,
    Reorder,
    FixedRange,
    Power,
    PowerPerDriver,
    Theme,
    Resize,
    Font,
};

// Pixels where two images of one size differ.
int pixelsDiffering(const QImage& a, const QImage& b)
{
    // The two images must be the same size, which paintLayer checks before calling this. Pixels
    // are compared as whole QRgb values, alpha included, so the count is only a measure for the
    // failure message.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

// Notes the pen of every stroke besides the texts.
class StrokeRecorder : public TextRecorder {
public:
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPolygon;
    // Overriding one drawLines or drawPolygon overload hides the others in this class; the using
    // declarations above bring the base overloads back. Paths, polygons and line batches each note
    // the pen once per call, not once per line.
    void drawLines(const QLineF*, int) override { note(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { note(); }
    void drawPath(const QPainterPath&) override { note(); }
    // The pens in painting order, one entry per stroking call. Several entries with the same pen
    // are usual, since each curve piece or legend sample is a call of its own.
    QList<QPen> strokes;

private:
    // A shape painted with no pen is a fill only and is not noted, so the backings of the legend
    // and labels leave no stroke behind.
    void note()
    {
        if (painter()->pen().style() != Qt::NoPen)
            strokes.append(painter()->pen());
    }
};

// Notes, in painting order, every text with its box and every filled shape
// with its bounds: what lies over what.
class LayoutRecorder : public TextRecorder {
public:
    // One painted thing in order. fill is true for a filled shape with its device-space bounds and
    // empty text, and false for a text with its recorded box.
    struct Item {
        bool fill = false;
        QRectF box;
        QString text;
    };
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    // Any path painted with a brush counts as a fill by its bounding box, curved or not, so a
    // rounded backing is recorded as a plain rectangle.
    void drawPath(const QPainterPath& path) override { noteFill(path.boundingRect()); }
    // A polyline is a stroke with nothing inside it, so only the other polygon modes are noted as
    // fills.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            noteFill(QPolygonF(QVector<QPointF>(points, points + count)).boundingRect());
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            noteFill(rects[i]);
    }
    // The base records the text first. Its box and string are then copied from the last recorded
    // text, so texts and fills come out in one list in the order they were painted.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        TextRecorder::drawTextItem(p, item);
        // The box is the one TextRecorder computed, so the boxes here and in texts always agree.
        items.append({false, QRectF(texts.last().box), texts.last().text});
    }
    // The tests read "what lies over what" from this order. legendBackingOf, for example, walks
    // back from a row's text to the fill painted before it.
    QList<Item> items;

private:
    // The bounds are mapped through the painter's transform, so they land in device pixels like
    // the text boxes. Shapes painted with no brush are outlines and are not noted.
    void noteFill(const QRectF& r)
    {
        if (painter()->brush().style() != Qt::NoBrush)
            items.append({true, painter()->transform().mapRect(r), QString()});
    }
};

// The layout, and each line drawn with its pen where it lands, after how
// many of the layout's items.
class LineRecorder : public LayoutRecorder {
public:
    // A line as painted, already mapped into device coordinates, with the pen it was drawn with.
    struct Line {
        QLineF line;
        QPen pen;
        // The number of layout items noted before this line, so items[after] is the first text or
        // fill painted after it. A legend sample drawn just before its row's text therefore points
        // at that text.
        int after = 0;
    };
    using QPaintEngine::drawLines;
    // Lines are recorded here and not passed to LayoutRecorder, so they never show up as fills in
    // items.
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            drawn.append(
                {painter()->transform().map(lines[i]), painter()->pen(), int(items.size())});
    }
    QList<Line> drawn;
};

// Whether text shows name, whole or cut in its middle.
bool shownAs(const QString& name, const QString& text)
{
    // Splitting at the ellipsis character gives two ends exactly when the text holds one ellipsis.
    // For the name "Design 01 · 40 L" and the text "Design…40 L", the ends "Design" and "40 L"
    // begin and end the name, so it counts as shown.
    const QStringList ends = text.split(QChar(0x2026));
    // A text with two or more ellipses splits into three or more parts and counts only when it
    // equals the name exactly.
    return text == name || (ends.size() == 2 && name.startsWith(ends[0]) && name.endsWith(ends[1]));
}

// Whether a legend (or a row of it) stands in the plot rectangle r, or
// wholly beside it, right of it and within the plot widget.
bool standsClear(const QRectF& box, const QRectF& r, const QWidget* plot)
{
    // Beside the plot means starting right of the rectangle's right edge, inside the widget and
    // not above the rectangle's top. A legend that is partly inside and partly outside fails both
    // tests.
    return r.contains(box) ||
           (box.left() > r.right() && QRectF(plot->rect()).contains(box) && box.top() >= r.top());
}

// The legend's backing as painted: the last fill before its first row's
// text; empty when the plot painted no legend.
QRect legendBackingOf(const PlotBase* plot, const LayoutRecorder& painted)
{
    // The legend's first row is the first painted text that shows any entry's name, whole or cut.
    const QList<LegendEntry> entries = legendEntriesOf(plot);
    const QList<LayoutRecorder::Item>& items = painted.items;
    for (int i = 0; i < items.size(); ++i) {
        // Only texts are rows. A fill never matches, since its text is empty.
        const bool row = !items[i].fill &&
                         std::any_of(entries.cbegin(), entries.cend(), [&](const LegendEntry& e) {
                             return shownAs(e.name, items[i].text);
                         });
        if (!row)
            continue;
        // Walking back from the first row, the nearest fill painted before it is taken as the
        // backing, rounded out to whole pixels.
        for (int b = i - 1; b >= 0; --b)
            if (items[b].fill)
                return items[b].box.toAlignedRect();
        // A first row with no fill before it means no backing: the empty rectangle, as when no
        // legend was painted at all.
        return {};
    }
    return {};
}

// Colours of the frame and its overlays, which are the theme's own and
// checked with its palette; everything else a plot paints is a design's.
QSet<QRgb> themeColours()
{
    // The palette colours and the plot's own background, text, tick, hint and legend backing
    // colours. A stroke or text in any of them is taken to be the frame's, not a design's.
    const Theme* t = Theme::instance();
    QSet<QRgb> colours;
    // rgb() gives the colour with alpha forced to 255, so the set holds opaque values only, and
    // lookups with rgb() ignore the alpha of what is painted.
    for (const QColor& c : t->paletteColors())
        colours.insert(c.rgb());
    for (const QColor& c :
         {t->plotBg(), t->plotText(), t->plotTickText(), t->plotHint(), t->plotLegendBg()})
        colours.insert(c.rgb());
    return colours;
}

// A colour as it lands on an opaque background.
QColor blended(const QColor& c, const QColor& background)
{
    // Ordinary source-over compositing onto an opaque background. Half-transparent pure red over
    // black gives (0.5, 0, 0).
    const double a = c.alphaF();
    return QColor::fromRgbF(float(a * c.redF() + (1 - a) * background.redF()),
                            float(a * c.greenF() + (1 - a) * background.greenF()),
                            float(a * c.blueF() + (1 - a) * background.blueF()));
}

// Whether a pixel is a mix of two colours, within what antialiasing and
// 8-bit blending give.
bool betweenColours(const QColor& p, const QColor& a, const QColor& b)
{
    // Pixel p and colour b are both taken as offsets from a, in 0..1 channels.
    const double da[] = {b.redF() - a.redF(), b.greenF() - a.greenF(), b.blueF() - a.blueF()};
    const double dp[] = {p.redF() - a.redF(), p.greenF() - a.greenF(), p.blueF() - a.blueF()};
    const double span = da[0] * da[0] + da[1] * da[1] + da[2] * da[2];
    // k is where p projects onto the line from a to b, clamped to the segment. With a black, b
    // white and p = (128, 128, 130), k ≈ 0.505.
    const double k =
        span > 0 ? std::clamp((dp[0] * da[0] + dp[1] * da[1] + dp[2] * da[2]) / span, 0.0, 1.0)
                 : 0.0;
    // Each channel may stray from the point at k by at most 4/255. In the example the residuals
    // are about −0.7, −0.7 and +1.3 levels of 255, so p counts as a mix. When a equals b the span
    // is zero, k is 0, and p must lie within 4/255 of a.
    for (int c = 0; c < 3; ++c)
        if (std::abs(dp[c] - k * da[c]) > 4.0 / 255)
            return false;
    return true;
}

// Drops the alpha, for judging a colour as if it were painted solid.
QColor opaque(QColor c)
{
    c.setAlpha(255);
    return c;
}

// A design that peaks high up the plot: a 1-inch driver (fs 400 Hz, 0.8 g,
// Sd 7 cm²) in a vented box tuned to 450 Hz, and the 4-inch one in a
// fourth-order bandpass tuned to 1 kHz.
BoxModel highVented()
{
    // A default Driver with its small-driver parameters overwritten, so the box built from it
    // peaks where the comment above puts it.
    Driver d;
    d.fs = 400;
    d.Qes = 0.6;
    d.Qms = 3;
    d.Re = 6;
    d.mms_g = 0.8;
    d.Sd_cm2 = 7;
    // The box volume is twice the driver's Vas, the one parameter here that is worked out rather
    // than given.
    BoxModel m = vented(d, 2 * d.VasL(), 450);
    m.name = QStringLiteral("Tweeter vented");
    // A narrow port, since a 20 mm port suits a box this small. The design keeps the default
    // colour.
    m.port.width_mm = 20;
    return m;
}

BoxModel tweeterBandpass()
{
    // The fixture is tuned to 1 kHz, which is the plot's right edge, so its peak sits in the top
    // right corner where a legend would go.
    BoxModel m = ModelFixtures::smallHighBandpass(1000);
    m.name = QStringLiteral("Tweeter BP4");
    m.color = QColor(0x20, 0x60, 0xc0);
    return m;
}

// n designs of the four kinds in turn, the vented one first, each named at
// length.
QList<BoxModel> manyDesigns(int n, bool allVented)
{
    // The four base designs, the vented one at index 1; each new design copies one of them.
    const QList<BoxModel> kinds = fourDesigns();
    QList<BoxModel> designs;
    for (int i = 0; i < n; ++i) {
        // With allVented every copy is the 50 L vented box. Otherwise i = 0, 1, 2, 3 take indices
        // 1, 2, 3, 0: vented, bandpass, large vented, sealed, and so on in turn.
        BoxModel m = kinds[allVented ? 1 : (i + 1) % kinds.size()];
        // The volume grows by one litre per design, so no two copies have the same physics or the
        // same name.
        m.volumeL += i;
        // A two-digit number padded with a zero, so design 7 is "Design 07" and names keep one
        // width up to 99 designs.
        const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        m.name = QStringLiteral("Design %1 · %2 L tuned for room %1").arg(number).arg(m.volumeL);
        // Colours come from the theme's series in its current mode and wrap round when there are
        // more designs than colours, as with the 30-design rows of overlaysStayInsideThePlot.
        const QList<QColor> series = Theme::instance()->seriesColors();
        m.color = series[i % series.size()];
        designs.append(m);
    }
    return designs;
}

} // namespace

// These make Kind, Change, LayerChange and BoxModel usable as QTest data columns: addColumn and
// QFETCH need registered metatypes.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(LayerChange)
Q_DECLARE_METATYPE(BoxModel)

class TestPlots : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each test function, once per data row. Many tests change the shared
    // theme or the global speed of sound, and this puts both back so that no row depends on the
    // one before.
    void init()
    {
        speedOfSound = SpeedOfSound::initial;
        // Dark is the starting mode, so a test that switches to Light makes a real change.
        // repaintsOnThemeChange relies on that.
        Theme::instance()->setMode(Theme::Dark);
    }

    // Every plot is 400 px wide at least, and the SPL response plot asks for a little more height
    // than the others. Only the port velocity plot starts at 100 W; all the others start at 1 W.
    void construction_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("minimumHeight");
        QTest::addColumn<double>("power");
        QTest::newRow("SPL response") << Kind::Response << 300 << 1.0;
        QTest::newRow("group delay") << Kind::GroupDelay << 280 << 1.0;
        QTest::newRow("voltage") << Kind::Voltage << 280 << 1.0;
        QTest::newRow("excursion") << Kind::Excursion << 280 << 1.0;
        QTest::newRow("port velocity") << Kind::PortVelocity << 280 << 100.0;
        QTest::newRow("maximum SPL") << Kind::MaxSpl << 280 << 1.0;
    }
    // A new plot has no designs, no highlight (−1), no fixed range, no hover (−1.0 Hz) and power
    // for the whole box. The other tests start from these values.
    void construction()
    {
        QFETCH(Kind, kind);
        QFETCH(int, minimumHeight);
        QFETCH(double, power);
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        QCOMPARE(plot->minimumSize(), QSize(400, minimumHeight));
        QCOMPARE(plot->sizeHint(), QSize(640, 320));
        QCOMPARE(plot->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(plot->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QVERIFY(plot->hasMouseTracking());
        QCOMPARE(plot->drivePower(), power);
        QVERIFY(!plot->isPowerPerDriver());
        QCOMPARE(plot->highlightedIndex(), -1);
        QVERIFY(plot->plottedModels().isEmpty());
        QVERIFY(!plot->fixedYMin() && !plot->fixedYMax());
        QCOMPARE(plot->hoverFrequencyHz(), -1.0);
    }

    // What the page feeds in can be read back.
    void settersAreReadBack()
    {
        // The setters are followed by their getters one by one. clearModels also resets the
        // highlight to −1, not just the list.
        ResponsePlot plot;
        const QList<BoxModel> designs = threeDesigns();
        plot.setModels(designs, 1);
        QCOMPARE(plot.plottedModels().size(), 3);
        QCOMPARE(plot.plottedModels()[1].name, designs[1].name);
        QCOMPARE(plot.highlightedIndex(), 1);
        plot.setPower(12.5);
        plot.setPowerPerDriver(true);
        QCOMPARE(plot.drivePower(), 12.5);
        QVERIFY(plot.isPowerPerDriver());
        plot.setYRange(60, 110);
        QCOMPARE(plot.fixedYMin(), std::optional<double>(60));
        QCOMPARE(plot.fixedYMax(), std::optional<double>(110));
        plot.clearYRange();
        QVERIFY(!plot.fixedYMin() && !plot.fixedYMax());
        plot.clearModels();
        QVERIFY(plot.plottedModels().isEmpty());
        QCOMPARE(plot.highlightedIndex(), -1);
    }

    // Per driver the power is multiplied by the box's driver count: 2 W × 4 drivers = 8 W. With a
    // count of 0 the entered 2 W is used as it stands.
    void totalPower_data()
    {
        QTest::addColumn<double>("power");
        QTest::addColumn<bool>("perDriver");
        QTest::addColumn<int>("drivers");
        QTest::addColumn<double>("total");
        QTest::newRow("for the box") << 2.0 << false << 4 << 2.0;
        QTest::newRow("per driver") << 2.0 << true << 4 << 8.0;
        QTest::newRow("per driver, no driver count") << 2.0 << true << 0 << 2.0;
    }
    void totalPower()
    {
        QFETCH(double, power);
        QFETCH(bool, perDriver);
        QFETCH(int, drivers);
        QFETCH(double, total);
        ResponsePlot plot;
        plot.setPower(power);
        plot.setPowerPerDriver(perDriver);
        BoxModel m;
        m.numDrivers = drivers;
        QCOMPARE(plot.totalPower(m), total);
    }

    // The left and right edges of the plot rectangle are 10 Hz and 1 kHz,
    // also where two extra axes widen the right margin.
    void hoverEdges_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<double>("right");
        QTest::newRow("SPL response") << Kind::Response << 984.0;
        QTest::newRow("group delay") << Kind::GroupDelay << 984.0;
        QTest::newRow("voltage, wider right margin") << Kind::Voltage << 912.0;
        QTest::newRow("excursion") << Kind::Excursion << 984.0;
        QTest::newRow("port velocity") << Kind::PortVelocity << 984.0;
        QTest::newRow("maximum SPL") << Kind::MaxSpl << 984.0;
    }
    // The frequency axis is logarithmic: the left edge is 10 Hz, the right edge 1 kHz, and the
    // middle is their geometric mean, 100 Hz. One pixel past the right edge is off the plot, so
    // the hover frequency is −1.
    void hoverEdges()
    {
        QFETCH(Kind, kind);
        QFETCH(double, right);
        // The widget is not shown. Mouse events sent straight to it are enough for the hover
        // frequency, since it follows from geometry alone.
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(1000, 500);
        const QRectF r = plot->plotRect();
        QCOMPARE(r.right(), right);
        moveMouse(plot.get(), QPointF(r.right() + 1, r.center().y()));
        QCOMPARE(plot->hoverFrequencyHz(), -1.0);
        moveMouse(plot.get(), QPointF(r.left(), r.center().y()));
        COMPARE_NEAR(plot->hoverFrequencyHz(), 10, 1e-12, 0);
        moveMouse(plot.get(), QPointF(r.right(), r.center().y()));
        COMPARE_NEAR(plot->hoverFrequencyHz(), 1000, 1e-12, 0);
        moveMouse(plot.get(), QPointF(r.left() + r.width() / 2, r.center().y()));
        COMPARE_NEAR(plot->hoverFrequencyHz(), 100, 1e-12, 0);
    }

    // Moves worth less than 0.05 Hz do not repaint; leaving the widget or the
    // plot rectangle removes the read-out.
    void hoverRepaints()
    {
        // The plot is shown and exposed so that update() turns into real paint events that
        // paintsAfter can count.
        ResponsePlot plot;
        plot.resize(1000, 500);
        plot.setModels(threeDesigns(), 0);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        const QRectF r = plot.plotRect();
        const double y = r.center().y();

        // The first move into the rectangle starts the read-out and costs exactly one paint.
        QCOMPARE(paintsAfter(&plot, [&] { moveMouse(&plot, QPointF(r.left() + 10, y)); }), 1);
        // The frequency under x = left + 10, kept to show that the next tiny move does not replace
        // it.
        const double f = plot.hoverFrequencyHz();
        // 0.1 px near 10.2 Hz is about 0.005 Hz.
        QCOMPARE(paintsAfter(&plot, [&] { moveMouse(&plot, QPointF(r.left() + 10.1, y)); }), 0);
        // The sub-threshold move leaves the stored frequency untouched, not merely unpainted.
        QCOMPARE(plot.hoverFrequencyHz(), f);
        // Two pixels further on is well past 0.05 Hz, so the read-out moves with exactly one
        // paint, to a higher frequency.
        QCOMPARE(paintsAfter(&plot, [&] { moveMouse(&plot, QPointF(r.left() + 12, y)); }), 1);
        QVERIFY(plot.hoverFrequencyHz() > f);

        // Moving left of the rectangle ends the hover: one paint to remove the read-out, and the
        // frequency goes back to −1.
        QCOMPARE(paintsAfter(&plot, [&] { moveMouse(&plot, QPointF(r.left() - 5, y)); }), 1);
        QCOMPARE(plot.hoverFrequencyHz(), -1.0);
        // A second move outside changes nothing visible, so nothing is painted.
        QCOMPARE(paintsAfter(&plot, [&] { moveMouse(&plot, QPointF(r.left() - 8, y)); }), 0);

        // The hover is set up again in the middle so that the Leave below has a read-out to
        // remove.
        moveMouse(&plot, QPointF(r.center()));
        QVERIFY(plot.hoverFrequencyHz() > 0);
        // Leaving the widget removes the read-out with one paint and empties the hover entries.
        QCOMPARE(paintsAfter(&plot, [&] { leave(&plot); }), 1);
        QCOMPARE(plot.hoverFrequencyHz(), -1.0);
        QVERIFY(plot.hoverEntries().isEmpty());
    }

    // On screen too the layer is painted once; the hover moving over the
    // plot repaints only what lies over it.
    void shownPlotKeepsItsLayerWhileHovering()
    {
        // The layer is the image painted once and reused while only the hover changes.
        // paintLayersBuilt() counts how often it was built.
        ResponsePlot plot;
        plot.resize(800, 400);
        plot.setModels(fourDesigns(), 1);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // The first paint after exposure builds the layer; the extra processEvents lets it happen
        // before the count is read.
        QApplication::processEvents();
        QCOMPARE(plot.paintLayersBuilt(), quint64(1));
        const QRectF r = plot.plotRect();
        // Each move across the plot repaints once, and the layer count stays at one afterwards.
        // The crosshair and read-out are drawn over the cached layer, not into it.
        for (double x : {0.2, 0.4, 0.6, 0.8})
            QCOMPARE(paintsAfter(&plot,
                                 [&] {
                                     moveMouse(&plot,
                                               QPointF(r.left() + x * r.width(), r.center().y()));
                                 }),
                     1);
        QCOMPARE(paintsAfter(&plot, [&] { leave(&plot); }), 1);
        QCOMPARE(plot.paintLayersBuilt(), quint64(1));
    }

    void repaintsOnThemeChange()
    {
        ResponsePlot plot;
        plot.resize(800, 400);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // init() left the theme dark, so switching to light is a real change, and the plot
        // repaints exactly once for it.
        QCOMPARE(paintsAfter(&plot, [] { Theme::instance()->setMode(Theme::Light); }), 1);
    }

    // A plot computes a design's curves again only when what they read
    // changed: the design's physics, the drive power of the plots that use
    // it, the speed of sound. Whatever was kept, it draws what a new plot
    // fed the same would draw.
    void designsAreComputedOnlyWhenTheyChange_data()
    {
        // For each kind, every Change paired with the number of designs it should compute again.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("computed");
        for (const auto& [kind, kindName] : kinds) {
            // All four designs are computed again when the speed of sound changes, and when the
            // power changes on the plots that use power.
            const int all = int(fourDesigns().size());
            // Edits taken back, hiding and showing again, and duplicates all find the design's
            // curves already kept, so they cost nothing past the first edit.
            const std::tuple<Change, const char*, int> changes[] = {
                {Change::EditOne, "edit one", 1},
                {Change::EditAndTakeBack, "edit taken back", 1},
                {Change::Select, "select another", 0},
                {Change::Recolour, "recolour", 0},
                {Change::Rename, "rename", 0},
                {Change::Hide, "hide one", 0},
                {Change::HideAndShow, "hide and show again", 0},
                {Change::Reorder, "reorder", 0},
                {Change::Duplicate, "duplicate", 0},
                {Change::FixedRange, "fixed range", 0},
                {Change::Power, "power", usesPower(kind) ? all : 0},
                {Change::SpeedOfSound, "speed of sound", all}};
            // Rows are named "<kind>, <change>", for example "voltage, edit taken back".
            for (const auto& [change, changeName, computed] : changes)
                QTest::addRow("%s, %s", kindName, changeName) << kind << change << computed;
        }
    }
    // A plot kept through the change is compared with a fresh plot fed the end state. The count
    // proves what was computed again, and the comparison proves the reuse drew the right curves.
    void designsAreComputedOnlyWhenTheyChange()
    {
        QFETCH(Kind, kind);
        QFETCH(Change, change);
        QFETCH(int, computed);
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        Feed feed;
        feed.models = fourDesigns();
        feed.apply(*plot);
        // Reading the curves makes the plot compute all four designs before the baseline is taken.
        computedCurves(plot.get());
        const quint64 before = designsComputed(plot.get());
        // The baseline is one computation per design, so no design was computed twice on the first
        // feed.
        QCOMPARE(before, quint64(feed.models.size()));

        // One step is one feed followed by one read, as the page feeds a plot and the plot then
        // paints.
        const auto step = [&] {
            feed.apply(*plot);
            computedCurves(plot.get());
        };
        switch (change) {
        case Change::EditOne:
            // The vented design starts at 50 L, so 60 L is new physics for exactly one design.
            feed.models[1].volumeL = 60;
            break;
        case Change::EditAndTakeBack:
            feed.models[1].volumeL = 60;
            step();
            // Back to the original 50 L: the curves computed before the edit are found again, so
            // this row's one computation is the edit's.
            feed.models[1].volumeL = 50;
            break;
        case Change::Select:
            // Moving the highlight to the large vented box changes no physics, so nothing is
            // computed.
            feed.highlight = 3;
            break;
        case Change::Recolour:
            feed.models[2].color = QColor(0xdc, 0x26, 0x26);
            break;
        case Change::Rename:
            feed.models[2].name = QStringLiteral("Renamed");
            feed.models[2].autoName = false;
            break;
        case Change::Hide:
            feed.models.removeAt(0);
            // With the sealed box gone the vented one is at index 0, and highlighting it keeps the
            // same design highlighted.
            feed.highlight = 0;
            break;
        case Change::HideAndShow: {
            // The bandpass is taken out for one step and put back in the same place, so its curves
            // must come back from what the plot kept.
            const BoxModel hidden = feed.models.takeAt(2);
            step();
            feed.models.insert(2, hidden);
            break;
        }
        case Change::Reorder:
            // The same four designs in reverse order: positions change and physics does not.
            std::reverse(feed.models.begin(), feed.models.end());
            break;
        case Change::Duplicate:
            // The copy has the bandpass's physics under another name, so it shares the kept curves
            // and adds no computation.
            feed.models.append(feed.models[2]);
            feed.models.last().name = QStringLiteral("Bandpass 6th (copy)");
            break;
        case Change::FixedRange:
            // A fixed range changes the axis only. The curves stay, though the flattened row
            // differs because it holds the axis.
            feed.range = PlotScale::Range{1, 30};
            break;
        case Change::Power:
            feed.power = 40;
            break;
        case Change::SpeedOfSound:
            // The global speed of sound feeds every design's computation. init() resets it for the
            // next test.
            speedOfSound = 330;
            break;
        }
        // The last step applies the change and reads the curves again.
        step();
        QCOMPARE(designsComputed(plot.get()) - before, quint64(computed));

        // The fresh plot sees only the end state, so anything the kept plot got wrong by reusing
        // stale curves shows up as a bit difference.
        const std::unique_ptr<PlotBase> fresh = makePlot(kind);
        feed.apply(*fresh);
        QVERIFY(computedCurves(plot.get()) == computedCurves(fresh.get()));
    }

    // The curves of designs no longer drawn are kept, the most recent first,
    // up to a bound.
    void designsDroppedLongAgoAreComputedAgain()
    {
        // The number of designs no longer drawn whose curves a plot keeps as spares.
        const int bound = int(DesignCache<GroupDelayCurves::DesignCurves>::spareLimit);
        const auto design = [](int k) { return sealedShape(40 + k, 0.7, 88); };
        GroupDelayPlot plot;
        // Each design is drawn alone, then replaced by the next, so every earlier one becomes a
        // spare in turn.
        for (int k = 0; k < bound + 2; ++k) {
            plot.setModels({design(k)}, 0);
            plot.curves();
        }
        // All bound + 2 designs had to be computed, each once.
        QCOMPARE(plot.designsComputed(), quint64(bound + 2));
        // Dropped last: design(bound + 1) is drawn, the 64 before it are kept.
        plot.setModels({design(1)}, 0);
        // design(1) is among the bound most recent spares, so drawing it again costs nothing. At
        // that point design(65) is in use when the bound is 64, and designs 1 to 64 are spares.
        plot.curves();
        QCOMPARE(plot.designsComputed(), quint64(bound + 2));
        // design(0) was the oldest spare and went when the spares overflowed, so it is computed a
        // third time past the baseline.
        plot.setModels({design(0)}, 0);
        plot.curves();
        QCOMPARE(plot.designsComputed(), quint64(bound + 3));
    }

    // Curves are kept between paints only while what they depend on stays:
    // a new speed of sound changes the air's density and so the level.
    void curvesFollowTheSpeedOfSound()
    {
        const SpeedOfSoundGuard guard;
        const Driver d;
        BoxModel v = vented(d, 50, 32);
        ResponsePlot response;
        response.setModels({v}, 0);
        const QVector<QPointF> before = response.curves().models[0].main;
        // A second read with nothing changed returns the same curve, from what the plot kept.
        QCOMPARE(response.curves().models[0].main, before);
        speedOfSound = 330;
        // After the speed of sound changes, the same design gives another curve: the plot noticed
        // the change without being told.
        QVERIFY(response.curves().models[0].main != before);
    }

    // A fixed range replaces the automatic one only while it is usable.
    void fixedRange_data()
    {
        // Only a finite range with lo below hi replaces the automatic one. Inverted, empty, NaN or
        // infinite ends leave the automatic axis in force.
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("in order") << 60.0 << 110.0 << true;
        QTest::newRow("inverted") << 110.0 << 60.0 << false;
        QTest::newRow("empty") << 90.0 << 90.0 << false;
        QTest::newRow("NaN end") << std::nan("") << 110.0 << false;
        QTest::newRow("infinite end") << 60.0 << HUGE_VAL << false;
    }
    void fixedRange()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(bool, fixed);
        ResponsePlot plot;
        plot.setModels(threeDesigns(), 0);
        // The automatic axis is copied before any fixed range is set, for comparison afterwards.
        const PlotScale::Axis automatic = plot.curves().axis;
        plot.setYRange(lo, hi);
        const PlotScale::Axis shown = plot.curves().axis;
        QCOMPARE(shown.min, fixed ? lo : automatic.min);
        QCOMPARE(shown.max, fixed ? hi : automatic.max);
        // Clearing the range brings the automatic axis back exactly.
        plot.clearYRange();
        QCOMPARE(plot.curves().axis.min, automatic.min);
        QCOMPARE(plot.curves().axis.max, automatic.max);
    }

    // With no valid highlight every model is drawn as not highlighted and no
    // legend row is bold.
    void highlight_data()
    {
        // An index past the list, like −1, highlights nothing. The vented box highlights its own
        // row and its cone and port rows; the sealed box has only its own row.
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("activeRows");
        QTest::newRow("none") << -1 << 0;
        QTest::newRow("beyond the list") << 3 << 0;
        QTest::newRow("the vented box: its row and its two parts") << 1 << 3;
        QTest::newRow("the sealed box") << 0 << 1;
    }
    void highlight()
    {
        QFETCH(int, active);
        QFETCH(int, activeRows);
        ResponsePlot plot;
        plot.setModels(threeDesigns(), active);
        const QList<LegendEntry> legend = plot.legendEntries();
        // Seven rows: the sealed box's one, and three each for the vented box and the bandpass
        // (the design and its two parts).
        QCOMPARE(legend.size(), 1 + 3 + 3);
        int rows = 0;
        for (const LegendEntry& e : legend)
            rows += e.active ? 1 : 0;
        // Counts the bold rows; the expected numbers follow the legend layout that responseLegend
        // spells out.
        QCOMPARE(rows, activeRows);
    }

    void responseLegend()
    {
        ResponsePlot plot;
        plot.setModels(threeDesigns(), 1);
        QStringList names;
        QList<Qt::PenStyle> styles;
        for (const LegendEntry& e : plot.legendEntries()) {
            // Part rows are marked with two leading spaces here only, so that the list below shows
            // which rows are parts.
            names.append(e.sub ? QStringLiteral("  ") + e.name : e.name);
            styles.append(e.penStyle);
        }
        // The vented parts use dash for the cone and dot for the port. The bandpass reverses the
        // order of styles: front port dotted, rear port dashed.
        QCOMPARE(names, QStringList({"Sealed 40 L", "Vented 50 L", "  Cone", "  Port",
                                     "Bandpass 6th", "  Front port", "  Rear port"}));
        QCOMPARE(styles,
                 QList<Qt::PenStyle>({Qt::SolidLine, Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                      Qt::SolidLine, Qt::DotLine, Qt::DashLine}));
    }

    void responseReadout()
    {
        ResponsePlot plot;
        plot.resize(1000, 500);
        plot.setModels(threeDesigns(), 1);
        // The middle of the plot is 100 Hz. The y coordinate does not matter, since only the
        // frequency is read.
        moveMouse(&plot, QPointF(plot.plotRect().left() + plot.plotRect().width() / 2, 100));
        const QList<HoverEntry> entries = plot.hoverEntries();
        QStringList names;
        for (const HoverEntry& e : entries) {
            names.append(e.name);
            QVERIFY(e.valueText.endsWith(QStringLiteral(" dB")));
        }
        // The vented design's total row is named as such and followed by its two parts. The
        // bandpass has one row here, though its legend has three.
        QCOMPARE(names, QStringList({"Sealed 40 L", "Vented 50 L (total)", "  cone", "  port",
                                     "Bandpass 6th"}));
        // A part's read-out colour is its design colour at alpha 200, the translucency of a part
        // line.
        QCOMPARE(entries[2].color.alpha(), 200);
        const QList<BoxModel> designs = threeDesigns();
        // The sealed design's level computed directly at the hovered 100 Hz with the default 1 W,
        // then written with one decimal as the read-out writes it.
        const double level = ResponseCurves::levelsAt(designs[0], 1, 0, 100).main;
        QCOMPARE(entries[0].valueText, QStringLiteral("%1 dB").arg(level, 0, 'f', 1));
    }

    void responseTitle_data()
    {
        // Power per driver adds "/driver". 1000 W appears as "1e+03", so the number is written in
        // a general format and not with fixed decimals.
        QTest::addColumn<double>("power");
        QTest::addColumn<bool>("perDriver");
        QTest::addColumn<QString>("title");
        QTest::newRow("1 W") << 1.0 << false << "SPL  (dB, 1 W / 1 m)";
        QTest::newRow("2 W per driver") << 2.0 << true << "SPL  (dB, 2 W/driver / 1 m)";
        QTest::newRow("1000 W") << 1000.0 << false << "SPL  (dB, 1e+03 W / 1 m)";
    }
    void responseTitle()
    {
        QFETCH(double, power);
        QFETCH(bool, perDriver);
        QFETCH(QString, title);
        ResponsePlot plot;
        plot.setPower(power);
        plot.setPowerPerDriver(perDriver);
        QCOMPARE(plot.yTitle(), title);
    }

    void responseMarkers_data()
    {
        // A marker is labelled only where its frequency is a real value inside the plot. 10 Hz and
        // 1 kHz are the edges and 0 means none, so those are left out. The f3 of 38.25 is written
        // with one decimal as 38.3.
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("tuning");
        QTest::addColumn<double>("f3");
        QTest::addColumn<double>("f2H");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("vented, all three")
            << EncType::Vented << 32.0 << 38.25 << 412.0
            << QStringList({"fb = 32.0 Hz", "f\u208B\u2083 = 38.3 Hz", "f\u2082H = 412.0 Hz"});
        // A sealed box has no port, so an f2H given to it is not shown.
        QTest::newRow("sealed has no pipe marker")
            << EncType::Sealed << 55.0 << 55.0 << 412.0
            << QStringList({"Fc = 55.0 Hz", "f\u208B\u2083 = 55.0 Hz"});
        // A bandpass's tuning is named as the results grid names it.
        QTest::newRow("bandpass 4th, front tuning")
            << EncType::Bandpass4 << 60.0 << 0.0 << 0.0 << QStringList({"fb_f = 60.0 Hz"});
        QTest::newRow("bandpass 6th, front tuning")
            << EncType::Bandpass6 << 61.5 << 0.0 << 0.0 << QStringList({"fb_f = 61.5 Hz"});
        QTest::newRow("tuning at exactly 10 Hz")
            << EncType::Vented << 10.0 << 20.0 << 0.0 << QStringList({"f\u208B\u2083 = 20.0 Hz"});
        QTest::newRow("tuning at exactly 1 kHz")
            << EncType::Sealed << 1000.0 << 0.0 << 0.0 << QStringList();
    }
    void responseMarkers()
    {
        QFETCH(EncType, encType);
        QFETCH(double, tuning);
        QFETCH(double, f3);
        QFETCH(double, f2H);
        QFETCH(QStringList, labels);
        BoxModel m;
        m.encType = encType;
        m.fb = tuning;
        SystemFigures s;
        // For the vented rows fc is set to 999, so "fb = 32.0 Hz" can only come from the model's
        // fb. The other kinds label their own tuning from the same value.
        s.fc = encType == EncType::Vented ? 999 : tuning;
        s.f3 = f3;
        s.f2H = f2H;
        QStringList shown;
        for (const ResponseCurves::Marker& mk : ResponseCurves::markers(m, s))
            shown.append(mk.label);
        QCOMPARE(shown, labels);
    }

    void referenceLines_data()
    {
        // Three lines at the reference level and 3 dB either side, raised by the drive power. 88
        // dB at 10 W gives 98 dB. A fixed range of 60–90 dB keeps 88 and 85 but loses 91.
        QTest::addColumn<double>("refSpl");
        QTest::addColumn<double>("power");
        QTest::addColumn<double>("axisMin");
        QTest::addColumn<double>("axisMax");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("reference");
        QTest::newRow("all three")
            << 88.0 << 1.0 << 65.0 << 105.0 << QStringList({"+3 dB", "ref", "\u22123 dB"}) << 88.0;
        QTest::newRow("10 W raises the level")
            << 88.0 << 10.0 << 65.0 << 105.0 << QStringList({"+3 dB", "ref", "\u22123 dB"}) << 98.0;
        QTest::newRow("fixed range excludes +3 dB")
            << 88.0 << 1.0 << 60.0 << 90.0 << QStringList({"ref", "\u22123 dB"}) << 88.0;
        QTest::newRow("no sensitivity, no lines")
            << 0.0 << 1.0 << 65.0 << 105.0 << QStringList() << 0.0;
    }
    void referenceLines()
    {
        QFETCH(double, refSpl);
        QFETCH(double, power);
        QFETCH(double, axisMin);
        QFETCH(double, axisMax);
        QFETCH(QStringList, labels);
        QFETCH(double, reference);
        // The level and the η₀ it stands for; none without a level.
        SystemFigures s;
        s.refSpl_dB = refSpl;
        // The efficiency that gives refSpl, worked back from the level one watt gives in half
        // space: 10 raised to a tenth of the difference in dB. Zero when there is no level.
        s.eta0 = refSpl > 0 ? std::pow(10.0, (refSpl - halfSpaceLevelOfOneWatt()) / 10) : 0;
        PlotScale::Axis a;
        a.min = axisMin;
        a.max = axisMax;
        QStringList shown;
        // Only the reference line's level is checked numerically; the +3 and −3 lines are checked
        // by their labels.
        for (const ResponseCurves::ReferenceLine& l : ResponseCurves::referenceLines(s, power, a)) {
            shown.append(l.label);
            if (l.kind == ResponseCurves::ReferenceKind::Reference)
                COMPARE_NEAR(l.level, reference, 1e-12, 0);
        }
        QCOMPARE(shown, labels);
    }

    void groupDelayReadout()
    {
        // Group delay is read out at the hovered 100 Hz in milliseconds with two decimals, one row
        // per design.
        GroupDelayPlot plot;
        plot.resize(1000, 500);
        const QList<BoxModel> designs = threeDesigns();
        plot.setModels(designs, 0);
        moveMouse(&plot, QPointF(plot.plotRect().left() + plot.plotRect().width() / 2, 100));
        const QList<HoverEntry> entries = plot.hoverEntries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].name, designs[0].name);
        QCOMPARE(entries[0].valueText,
                 QStringLiteral("%1 ms").arg(designs[0].groupDelayMs(100), 0, 'f', 2));
    }

    void voltageLegendAndReadout()
    {
        // 10 W drive, so the voltages and currents read out are not the 1 W defaults.
        VoltagePlot plot;
        plot.resize(1000, 500);
        plot.setPower(10);
        const QList<BoxModel> designs = threeDesigns();
        plot.setModels(designs, 0);
        QStringList names;
        int keys = 0;
        for (const LegendEntry& e : plot.legendEntries()) {
            names.append(e.name);
            // The three key rows are sub rows and always active. They name the three quantities
            // and their axes rather than a design.
            keys += e.sub && e.active ? 1 : 0;
        }
        QCOMPARE(names,
                 QStringList({"Sealed 40 L", "Vented 50 L", "Bandpass 6th", "Voltage (left axis)",
                              "Current (inner right)", "Impedance (outer right)"}));
        QCOMPARE(keys, 3);

        // The middle of the plot is again 100 Hz.
        moveMouse(&plot, QPointF(plot.plotRect().left() + plot.plotRect().width() / 2, 100));
        const QList<HoverEntry> entries = plot.hoverEntries();
        QCOMPARE(entries.size(), 3);
        const VoltageCurves::Electrical e = VoltageCurves::at(designs[0], 10, 100);
        // Impedance below 10 Ω keeps one decimal, as 6.24 gives "6.2"; from 10 Ω up it is rounded
        // half up by PlotScale's own function.
        const QString z = e.Z < 10 ? QString::number(e.Z, 'f', 1) : PlotScale::roundedHalfUp(e.Z);
        QCOMPARE(entries[0].valueText, QStringLiteral("%1 V  |  %2 A  |  %3 \u03A9")
                                           .arg(e.V, 0, 'f', 2)
                                           .arg(e.I, 0, 'f', 2)
                                           .arg(z));
    }

    // Only the voltage axis takes the fixed range of the settings.
    void voltageFixedRange()
    {
        // Only the voltage axis has a settable range; the current and impedance axes stay
        // automatic.
        VoltagePlot plot;
        plot.setModels(threeDesigns(), 0);
        // automatic is a copy, so it keeps the first axes after the range is set below.
        const VoltageCurves automatic = plot.curves();
        plot.setYRange(0, 20);
        const VoltageCurves& fixed = plot.curves();
        // 0–20 V, with ticks every 2 V.
        QCOMPARE(fixed.voltage.max, 20.0);
        QCOMPARE(fixed.voltage.step, 2.0);
        QCOMPARE(fixed.current.max, automatic.current.max);
        QCOMPARE(fixed.impedance.max, automatic.impedance.max);
    }

    // A read-out line that fits its column is painted whole; a name is cut
    // only where its own line does not fit, at its end and at a word's end,
    // so that no volume or model number is cut inside; the value stays whole.
    void readoutCutsOnlyWhatDoesNotFit_data()
    {
        // Three cases: all lines fit, the widest line decides the column width, and a narrow plot
        // where only the long name is cut.
        QTest::addColumn<int>("plotWidth");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("cut");
        const QStringList bandpass = {"Vellmark S12-D / 40+40 L / BP4 (front)",
                                      "Vellmark S12-D / 40+40 L / BP4 (rear)",
                                      "Vellmark S12-D / 120 L / vented"};
        QTest::newRow("wide plot, every line whole")
            << 1000 << bandpass << QList<bool>{false, false, false};
        QTest::newRow("the widest line sets the column")
            << 1000 << QStringList{"A / 40 L / BP4 (front)", "Vellmark S12-D / 40+40 L / BP4"}
            << QList<bool>{false, false};
        QTest::newRow("narrow plot, the long name cut")
            << 330 << QStringList{"Vellmark S12-D / 40+40 L / BP4 (front) with a long tail", "B"}
            << QList<bool>{true, false};
    }
    // The read-out is drawn on its own onto a recording device, without a plot, centred in the
    // given rectangle at y = 40.
    void readoutCutsOnlyWhatDoesNotFit()
    {
        QFETCH(int, plotWidth);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, cut);
        QList<HoverEntry> entries;
        for (const QString& name : names)
            entries.append(
                {QColor(QStringLiteral("#2a80ff")), name, 100, QStringLiteral("12.34 m/s")});
        RecordingDevice device(QSize(plotWidth + 20, 400));
        QPainter painter(&device);
        const QRectF plot(10, 10, plotWidth, 380);
        drawHoverReadout(&painter, plot, plot.center().x(), 40, entries);
        painter.end();

        QStringList lines;
        for (const TextRecorder::Text& t : device.engine.texts)
            if (t.text.startsWith(QLatin1String("  ")))
                lines << t.text;
        QCOMPARE(lines.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QString& line = lines.at(i);
            QVERIFY2(line.endsWith(QStringLiteral(": 12.34 m/s")), qPrintable(line));
            // The two-space prefix and the 11 characters of ": 12.34 m/s" are removed, leaving the
            // name as painted.
            const QString shownName = line.mid(2, line.size() - 2 - 11);
            if (!cut.at(i)) {
                QCOMPARE(shownName, names.at(i));
                continue;
            }
            QVERIFY2(shownName.endsWith(QChar(0x2026)), qPrintable(line));
            const QString kept = shownName.chopped(1);
            QVERIFY2(names.at(i).startsWith(kept), qPrintable(line));
            // The cut falls between words, never inside "40+40" or "S12-D".
            QVERIFY2(names.at(i).at(kept.size()) == QLatin1Char(' '), qPrintable(line));
            // At least nine characters stay before the ellipsis, so the cut never leaves just a
            // stub of the name.
            QVERIFY2(kept.size() > 8, qPrintable(line));
        }
    }

    void portAndCeilingReadouts()
    {
        const QList<BoxModel> designs = threeDesigns();
        PortVelocityPlot ports;
        ports.resize(1000, 500);
        ports.setModels(designs, 1);
        // A third of the way across is 10^(1 + 2/3) ≈ 46 Hz.
        moveMouse(&ports, QPointF(ports.plotRect().left() + ports.plotRect().width() / 3, 100));
        QStringList names;
        for (const HoverEntry& e : ports.hoverEntries()) {
            names.append(e.name);
            QVERIFY(e.valueText.endsWith(QStringLiteral(" m/s")));
        }
        // The sealed box has no port and is absent. The vented box has one row, the bandpass one
        // per port.
        QCOMPARE(names,
                 QStringList({"Vented 50 L", "Bandpass 6th (front)", "Bandpass 6th (rear)"}));

        MaxSplPlot ceiling;
        ceiling.resize(1000, 500);
        ceiling.setModels(designs, 1);
        moveMouse(&ceiling,
                  QPointF(ceiling.plotRect().left() + ceiling.plotRect().width() / 3, 100));
        const QList<HoverEntry> entries = ceiling.hoverEntries();
        QCOMPARE(entries.size(), 3);
        // Each ceiling is a level with one decimal at a power, with the limit that sets it: Xmax,
        // port or Pe.
        for (const HoverEntry& e : entries)
            QVERIFY2(QRegularExpression(
                         QStringLiteral(R"(^\d+\.\d dB @ \d+(\.\d)? W \((Xmax|port|Pe)\)$)"))
                         .match(e.valueText)
                         .hasMatch(),
                     qPrintable(e.valueText));
    }

    // The colour drawn for one that would not read keeps its hue, reads, and
    // is the nearest that does: a step of lightness or alpha back fails.
    void readableColour_data()
    {
        // 3:1 is the contrast curves are held to, 4.5:1 that of text.
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        const QColor light(0xff, 0xfd, 0xf6), dark(0x14, 0x18, 0x1f);
        QTest::newRow("teal curve on light") << QColor(0x5e, 0xea, 0xd4) << light << 3.0;
        QTest::newRow("lime curve on light") << QColor(0xa3, 0xe6, 0x35) << light << 3.0;
        QTest::newRow("amber text on light") << QColor(0xf5, 0x9e, 0x0b) << light << 4.5;
        QTest::newRow("violet curve on dark") << QColor(0x6d, 0x28, 0xd9) << dark << 3.0;
        QTest::newRow("translucent amber on dark") << QColor(0xf5, 0x9e, 0x0b, 100) << dark << 3.0;
        QTest::newRow("translucent teal on light") << QColor(0x0f, 0x76, 0x6e, 120) << light << 4.5;
        QTest::newRow("already readable") << QColor(0xb4, 0x53, 0x09) << light << 3.0;
    }
    // readableOn either returns the colour unchanged or the nearest colour of the same hue that
    // reaches the ratio on the background.
    void readableColour()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        const QColor drawn = Theme::readableOn(colour, background, ratio);
        QVERIFY2(Contrast::ratio(blended(drawn, background), background) >= ratio,
                 qPrintable(drawn.name(QColor::HexArgb)));
        // A colour that already reads as blended comes back untouched, alpha included.
        if (Contrast::ratio(blended(colour, background), background) >= ratio) {
            QCOMPARE(drawn, colour);
            return;
        }
        // Only lightness and alpha may change: the hue stays within a hundredth of the original.
        QVERIFY(std::abs(drawn.hslHueF() - colour.hslHueF()) < 0.01);
        QVERIFY(drawn.alpha() >= colour.alpha());
        // When alpha was raised, one step of alpha less must fail, so the alpha is the least that
        // reads.
        if (drawn.alpha() > colour.alpha()) {
            QColor less = drawn;
            less.setAlpha(drawn.alpha() - 1);
            QVERIFY(Contrast::ratio(blended(less, background), background) < ratio);
        }
        // When even the solid colour fails, lightness was changed too; stepping two hundredths
        // back toward the colour's own lightness must fail, so the change is the smallest that
        // reads.
        if (Contrast::ratio(opaque(colour), background) < ratio) {
            // Two hundredths of lightness back towards the colour's own.
            QColor back = opaque(drawn);
            const float l = back.lightnessF();
            const float own = colour.lightnessF();
            back = QColor::fromHslF(back.hslHueF(), back.hslSaturationF(),
                                    l + (own > l ? 0.02f : -0.02f));
            QVERIFY(Contrast::ratio(back, background) < ratio);
        }
    }

    // A design keeps the colour it was given in one mode; after a switch the
    // plot draws it darker or lighter, same hue, where it would not read on
    // the plot: every line's colour at 3:1, each design's own curve at 3:1 as
    // painted, and every text written in its colour at 4.5:1 on the pixels
    // under the text.
    void designColoursReadAfterThemeSwitch_data()
    {
        // Each kind, with colours made in either theme and drawn in the other, with and without a
        // highlight.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("madeIn");
        QTest::addColumn<int>("highlight");
        // The report draws its plots with no design highlighted.
        for (const auto& [kind, name] : kinds)
            for (const int highlight : {1, -1}) {
                const char* how = highlight < 0 ? "none highlighted" : "one highlighted";
                QTest::addRow("%s, dark colours on light, %s", name, how)
                    << kind << int(Theme::Dark) << highlight;
                QTest::addRow("%s, light colours on dark, %s", name, how)
                    << kind << int(Theme::Light) << highlight;
            }
    }
    void designColoursReadAfterThemeSwitch()
    {
        QFETCH(Kind, kind);
        QFETCH(int, madeIn);
        QFETCH(int, highlight);
        // Colours are taken from the series of the mode they were made in, then the theme flips,
        // as when the user switches themes after choosing colours.
        Theme::instance()->setMode(Theme::Mode(madeIn));
        QList<BoxModel> designs = fourDesigns();
        const QList<QColor> series = Theme::instance()->seriesColors();
        for (int i = 0; i < designs.size(); ++i)
            designs[i].color = series[i];
        Theme::instance()->setMode(madeIn == Theme::Dark ? Theme::Light : Theme::Dark);

        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(1000, 500);
        plot->setModels(designs, highlight);
        const QRectF r = plot->plotRect();
        // The hover at 0.37 of the width makes the plot paint its read-out, whose lines are
        // design-coloured text.
        moveMouse(plot.get(), QPointF(r.left() + 0.37 * r.width(), r.center().y()));
        const QImage image = render(plot.get());
        keep(image, QStringLiteral("colours-") + QString::fromLatin1(QTest::currentDataTag())
                                                     .replace(QLatin1String(", "), "-")
                                                     .replace(' ', '_'));
        // The same plot painted again into the recorder gives the pens and text boxes that match
        // the pixels in image.
        RecordingPaintDevice<StrokeRecorder> device(plot->size());
        plot->render(&device);

        const QSet<QRgb> theme = themeColours();
        // The background found under the plot rectangle must be the theme's own plot background,
        // or every ratio below would be measured against the wrong colour.
        const QColor plotBg = Contrast::backgroundIn(image, r.toRect());
        QCOMPARE(plotBg, Theme::instance()->plotBg());
        // Every line in a design's colour as painted, translucent over the
        // plot: its own curve (3 px when highlighted, 1.8 px for the others),
        // its parts, markers and legend samples.
        int curves = 0;
        // Theme-coloured pens belong to the frame and are skipped. Every other pen is a design's
        // and must reach the curve contrast blended onto the plot.
        for (const QPen& pen : device.engine.strokes) {
            const QColor c = pen.color();
            if (theme.contains(c.rgb()))
                continue;
            // A 3 px pen is the highlighted curve. With nothing highlighted, 1.8 px pens are the
            // designs' own curves too.
            const bool own = pen.widthF() >= 3 || (highlight < 0 && pen.widthF() >= 1.8);
            curves += own ? 1 : 0;
            const double ratio = Contrast::ratio(blended(c, plotBg), plotBg);
            QVERIFY2(ratio >= PlotColours::curveContrast,
                     qPrintable(QStringLiteral("line %1, %2 px on %3: %4")
                                    .arg(c.name(QColor::HexArgb))
                                    .arg(pen.widthF())
                                    .arg(plotBg.name())
                                    .arg(ratio)));
        }
        // At least one design's own curve was painted, so the loop did not pass only because no
        // curves were found.
        QVERIFY(curves > 0);
        int texts = 0;
        for (const TextRecorder::Text& t : device.engine.texts) {
            // A read-out line is a design's text even where its colour is
            // also one of the theme's.
            if (theme.contains(t.color.rgb()) && !t.text.startsWith(QLatin1String("  ")))
                continue;
            // Each design's text is judged on the actual pixels under its box, not on the plain
            // background, so text over a backing or a curve is measured where it stands.
            ++texts;
            const QColor bg = Contrast::backgroundIn(image, t.box);
            const double ratio = Contrast::ratio(blended(t.color, bg), bg);
            QVERIFY2(ratio >= Contrast::minimumRatio,
                     qPrintable(QStringLiteral("\"%1\" in %2 on %3: %4")
                                    .arg(t.text, t.color.name(QColor::HexArgb), bg.name())
                                    .arg(ratio)));
        }
        // A read-out line per design at least.
        QVERIFY(texts >= designs.size());
        // The plot only changes how it draws the colours. The designs it holds keep the colours
        // they were given.
        for (int i = 0; i < designs.size(); ++i)
            QCOMPARE(plot->plottedModels()[i].color, designs[i].color);
    }

    // The published test pairs of the colour difference the tests judge
    // design colours by (Sharma, Wu and Dalal, 2005, pairs 1, 7, 17, 25).
    void colourDifference_data()
    {
        QTest::addColumn<QVector<double>>("pair");
        QTest::addColumn<double>("expected");
        QTest::newRow("blue, hue")
            << QVector<double>{50, 2.6772, -79.7751, 50, 0, -82.7485} << 2.0425;
        QTest::newRow("grey axis") << QVector<double>{50, 0, 0, 50, -1, 2} << 2.3669;
        QTest::newRow("large") << QVector<double>{50, 2.5, 0, 73, 25, -18} << 27.1492;
        QTest::newRow("green") << QVector<double>{60.2574, -34.0099, 36.2677,
                                                  60.4626, -34.1751, 39.4387}
                               << 1.2644;
    }
    // The difference must come out the same in both orders, within 1e-4 of the expected value.
    void colourDifference()
    {
        QFETCH(QVector<double>, pair);
        QFETCH(double, expected);
        using ColourDifference::Lab;
        const double dE = ColourDifference::deltaE2000(Lab{pair[0], pair[1], pair[2]},
                                                       Lab{pair[3], pair[4], pair[5]});
        QVERIFY2(std::abs(dE - expected) < 1e-4, qPrintable(QString::number(dE, 'f', 4)));
        const double back = ColourDifference::deltaE2000(Lab{pair[3], pair[4], pair[5]},
                                                         Lab{pair[0], pair[1], pair[2]});
        QVERIFY(std::abs(back - expected) < 1e-4);
    }

    // Every text a plot paints reads at 4.5:1 on what lies under it, the
    // legend's faint rows included; each legend sample shows its curve's
    // colour as the curve is painted; in both themes, on the page (one
    // design highlighted) and in the report (none).
    void textsReadAndSamplesMatchTheirCurves_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("highlight");
        for (const auto& [kind, name] : kinds)
            for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
                for (const int highlight : {1, -1})
                    QTest::addRow("%s, %s, %s", name, mode == Theme::Dark ? "dark" : "light",
                                  highlight < 0 ? "report" : "page")
                        << kind << int(mode) << highlight;
    }
    // Each kind in both themes, one design highlighted on the page and none in the report.
    void textsReadAndSamplesMatchTheirCurves()
    {
        QFETCH(Kind, kind);
        QFETCH(int, mode);
        QFETCH(int, highlight);
        Theme::instance()->setMode(Theme::Mode(mode));
        QList<BoxModel> designs = fourDesigns();
        const QList<QColor> series = Theme::instance()->seriesColors();
        for (int i = 0; i < designs.size(); ++i)
            designs[i].color = series[i];
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        // 880 × 300 is the plot size the page gives at 1280 × 800.
        plot->resize(880, 300);
        plot->setModels(designs, highlight);
        const QImage image = render(plot.get());
        RecordingPaintDevice<StrokeRecorder> device(plot->size());
        plot->render(&device);

        // All texts, the theme's included, must reach 4.5:1 on the pixels under their boxes.
        for (const TextRecorder::Text& t : device.engine.texts) {
            const QColor bg = Contrast::backgroundIn(image, t.box);
            const double ratio = Contrast::ratio(blended(t.color, bg), bg);
            QVERIFY2(ratio >= Contrast::minimumRatio,
                     qPrintable(QStringLiteral("\"%1\" in %2 on %3: %4")
                                    .arg(t.text, t.color.name(QColor::HexArgb), bg.name())
                                    .arg(ratio)));
        }

        // A design's curves, solid, and the legend's samples of them, by the
        // widths each kind of row and curve is drawn at; the frame's opaque
        // lines are the theme's.
        const QColor plotBg = Theme::instance()->plotBg();
        const QSet<QRgb> theme = themeColours();
        // Design-coloured strokes of one width and solidity, blended onto the plot. Theme colours
        // are excluded by their full rgba value.
        const auto drawnAt = [&](double width, bool solid) {
            QList<QColor> colours;
            for (const QPen& pen : device.engine.strokes)
                if (std::abs(pen.widthF() - width) < 1e-6 &&
                    (pen.style() == Qt::SolidLine) == solid && !theme.contains(pen.color().rgba()))
                    colours.append(blended(pen.color(), plotBg));
            return colours;
        };
        // Within one level per channel, what rounding between two paints of one colour can give.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
                   std::abs(a.blue() - b.blue()) <= 1;
        };
        // Each pair is a legend sample width and the curve width it stands for: 1.5 px samples for
        // 1.8 px curves, 2.5 px samples for the highlighted 3 px curve.
        const std::pair<double, double> samples[] = {{1.5, 1.8}, {2.5, 3}};
        int matched = 0;
        for (const auto& [sampleWidth, curveWidth] : samples) {
            const QList<QColor> curves = drawnAt(curveWidth, true);
            // Every solid sample must match some curve drawn at the paired width and read at 3:1
            // on the plot.
            for (const QColor& sample : drawnAt(sampleWidth, true)) {
                ++matched;
                QVERIFY2(
                    std::any_of(curves.cbegin(), curves.cend(),
                                [&](const QColor& c) { return near(c, sample); }),
                    qPrintable(
                        QStringLiteral("sample %1, %2 px").arg(sample.name()).arg(sampleWidth)));
                QVERIFY(Contrast::ratio(sample, plotBg) >= PlotColours::curveContrast);
            }
        }
        // At least one sample was checked, so the loop did not pass only because nothing matched
        // the widths.
        QVERIFY(matched >= 1);
    }

    // As painted, in both themes, with one, five and twelve designs, on the
    // page (one highlighted) and in the report (none): every pixel of each
    // legend sample is the colour a pixel of its curve takes, reading at 3:1
    // on the plot; every text stands on a backing of one colour with nothing
    // else in its box, its pixels at 4.5:1 on it; the legend's rows keep off
    // its backing's edge.
    void samplesAndTextsAsPainted_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("page");
        for (const auto& [kind, name] : kinds)
            for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
                for (const int count : {1, 5, 12})
                    for (const bool page : {true, false})
                        QTest::addRow("%s, %s, %d, %s", name,
                                      mode == Theme::Dark ? "dark" : "light", count,
                                      page ? "page" : "report")
                            << kind << int(mode) << count << page;
    }
    void samplesAndTextsAsPainted()
    {
        QFETCH(Kind, kind);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(bool, page);
        Theme::instance()->setMode(Theme::Mode(mode));
        // Boxes far enough apart that each curve shows somewhere of its own.
        QList<BoxModel> designs = manyDesigns(count, false);
        // Volumes grow by 40 % per design on top of manyDesigns' litre per design: the fifth
        // design's volume is multiplied by 2.6. This pulls the curves apart.
        for (int i = 0; i < count; ++i)
            designs[i].volumeL *= 1 + 0.4 * i;
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(880, 300);
        // On the page the middle design is highlighted; in the report none.
        plot->setModels(designs, page ? count / 2 : -1);
        const QImage image = render(plot.get());
        keep(image, QStringLiteral("painted-") + QString::fromLatin1(QTest::currentDataTag())
                                                     .replace(QLatin1String(", "), "-")
                                                     .replace(' ', '_'));
        // LineRecorder records each legend sample's line and the row text after it, so a sample
        // can be tied to its design.
        RecordingPaintDevice<LineRecorder> device(plot->size());
        plot->render(&device);
        const QRect r = plot->plotRect().toRect();
        const QColor plotBg = Theme::instance()->plotBg();
        const auto where = [](const QRectF& b) {
            return QStringLiteral("%1,%2 %3×%4")
                .arg(b.x())
                .arg(b.y())
                .arg(b.width())
                .arg(b.height());
        };

        // The backing as painted, needed to tell a sample from a curve and to find its right edge.
        const QRect legend = legendBackingOf(plot.get(), device.engine);
        QVERIFY(!legend.isEmpty());
        const QList<LegendEntry> entries = legendEntriesOf(plot.get());

        // Each design's curves as the plot paints them, alone on it.
        const auto alone = [&](int i) {
            const std::unique_ptr<PlotBase> own = makePlot(kind);
            own->resize(plot->size());
            own->setModels({designs[i]}, plot->highlightedIndex() == i ? 0 : -1);
            RecordingPaintDevice<LineRecorder> ownDevice(own->size());
            own->render(&ownDevice);
            return std::make_pair(render(own.get()), legendBackingOf(own.get(), ownDevice.engine));
        };
        // A solid sample is of one colour but for the last bit a painter's
        // coverage may differ by; a curve's pieces are joined end to end, and
        // where two meet on one pixel it takes a little more or less of it.
        const auto within = [](QRgb a, QRgb b, int by) {
            return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
                   std::abs(qBlue(a) - qBlue(b)) <= by;
        };

        // Each sample, pixel by pixel along its middle row, and the design
        // whose row it begins or lies under.
        const QList<LayoutRecorder::Item>& items = device.engine.items;
        int samples = 0;
        int design = -1;
        // Lines whose next painted item is a text and whose start lies in the legend are samples.
        // A line followed by a fill, or by nothing at all, is not.
        for (const LineRecorder::Line& l : device.engine.drawn) {
            if (l.after >= items.size() || items[l.after].fill ||
                !legend.contains(l.line.p1().toPoint()))
                continue;
            // design is not reset for each line. A part row such as "Cone" matches no design's
            // name and keeps the design of the row above it, the row it lies under.
            for (const LegendEntry& e : entries)
                if (shownAs(e.name, items[l.after].text))
                    for (int i = 0; i < designs.size(); ++i)
                        if (e.name == designs[i].name || e.name.startsWith(designs[i].name + ' '))
                            design = i;
            // The key to the line styles is no design's.
            if (QColor(l.pen.color().rgb()) == Theme::instance()->plotTickText())
                continue;
            QVERIFY(design >= 0);
            ++samples;
            // The pixel row is the sample's own, and the columns are those the line covers
            // completely: a line from x = 10.5 to 30.0 gives columns 11 to 29.
            const int y = int(std::floor(l.line.y1()));
            const int x0 = int(std::ceil(std::min(l.line.x1(), l.line.x2())));
            const int x1 = int(std::floor(std::max(l.line.x1(), l.line.x2()))) - 1;
            // Its pixels that it covers whole: the strongest on the plot.
            QSet<QRgb> colours;
            // The sample's colour is its most contrasting pixel, the one least mixed with the
            // background.
            QRgb sample = plotBg.rgb();
            for (int x = x0; x <= x1; ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == plotBg.rgb())
                    continue;
                colours.insert(p);
                if (Contrast::ratio(QColor(p), plotBg) > Contrast::ratio(QColor(sample), plotBg))
                    sample = p;
            }
            QVERIFY2(sample != plotBg.rgb(), "a sample not painted");
            const QString what = QStringLiteral("design %1's sample %2 at %3,%4")
                                     .arg(design + 1)
                                     .arg(QColor(sample).name())
                                     .arg(x0)
                                     .arg(y);
            // Only a solid sample must be one colour throughout, apart from the last bit of
            // coverage. Dashed and dotted samples have gaps and ends mixed with the background.
            if (l.pen.style() == Qt::SolidLine)
                for (const QRgb c : colours)
                    QVERIFY2(within(c, sample, 1),
                             qPrintable(what + QStringLiteral(": also %1").arg(QColor(c).name())));
            // The sample as painted reads at 3:1 on the plot.
            QVERIFY2(Contrast::ratio(QColor(sample), plotBg) >= PlotColours::curveContrast,
                     qPrintable(what));
            // The solo plot is painted for every sample, even several of one design, so each
            // sample is checked against its own image.
            const auto [own, ownLegend] = alone(design);
            // Some pixel of the design's solo image inside the plot rectangle and outside its
            // legend must be within four levels of the sample, so the sample shows a colour the
            // curve really takes.
            bool onCurve = false;
            for (int py = r.top(); py <= r.bottom() && !onCurve; ++py)
                for (int px = r.left(); px <= r.right() && !onCurve; ++px)
                    onCurve = !ownLegend.contains(px, py) && within(own.pixel(px, py), sample, 4);
            QVERIFY2(onCurve, qPrintable(what + QStringLiteral(": no curve of its colour")));
        }
        // At least one design sample was checked. The pixel loop that follows looks two and three
        // pixels inside the backing's right edge and expects bare plot background there, leaving
        // out the two rows at the top and bottom.
        QVERIFY(samples >= 1);

        // Legend rows keep two pixels off the backing's right edge.
        for (int y = legend.top() + 2; y <= legend.bottom() - 2; ++y)
            for (int x = legend.right() - 3; x <= legend.right() - 2; ++x)
                QVERIFY2(image.pixel(x, y) == plotBg.rgb(),
                         qPrintable(QStringLiteral("legend at %1 painted at %2,%3")
                                        .arg(where(legend))
                                        .arg(x)
                                        .arg(y)));

        // Each text on the plot: every pixel of its box lies between its
        // background and its colour, and the strongest of them reads.
        for (const TextRecorder::Text& t : device.engine.texts) {
            // Only texts centred in the plot rectangle are checked here, since the frame's ticks
            // and titles stand on the page background.
            if (!r.contains(t.box.center()))
                continue;
            // The background under the box and the text's colour as painted on it are the two ends
            // every pixel of the box must lie between.
            const QColor bg = Contrast::backgroundIn(image, t.box);
            const QColor ink = blended(t.color, bg);
            // Equal colours have a ratio of 1, so the search for the strongest starts there.
            double strongest = 1;
            for (int y = t.box.top(); y <= t.box.bottom(); ++y)
                for (int x = t.box.left(); x <= t.box.right(); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    strongest = std::max(strongest, Contrast::ratio(p, bg));
                    QVERIFY2(betweenColours(p, bg, ink),
                             qPrintable(
                                 QStringLiteral("\"%1\" at %2: %3 is neither %4 nor %5")
                                     .arg(t.text, where(t.box), p.name(), bg.name(), ink.name())));
                }
            QVERIFY2(strongest >= Contrast::minimumRatio,
                     qPrintable(QStringLiteral("\"%1\" in %2 on %3: %4")
                                    .arg(t.text, ink.name(), bg.name())
                                    .arg(strongest)));
        }
    }

    // How much of a polyline runs inside a box, worked out by hand for the
    // box (0, 0)–(10, 10); and the place that covers least, the first of
    // equals.
    void lengthInsideABox_data()
    {
        // The lengths are worked by hand for the box (0, 0)–(10, 10). "In and out again" runs 5
        // along y = 5 and 5 down x = 5, 10 in all. "Past a corner" runs along y = x − 12, which is
        // −2 at x = 10 and never enters.
        QTest::addColumn<QPolygonF>("line");
        QTest::addColumn<double>("inside");
        QTest::newRow("across") << QPolygonF({{-5, 5}, {15, 5}}) << 10.0;
        QTest::newRow("diagonal through the corners")
            << QPolygonF({{-5, -5}, {15, 15}}) << 10 * std::sqrt(2.0);
        QTest::newRow("down through it") << QPolygonF({{5, -10}, {5, 20}}) << 10.0;
        QTest::newRow("wholly inside") << QPolygonF({{2, 2}, {4, 6}}) << std::sqrt(20.0);
        QTest::newRow("in and out again") << QPolygonF({{-10, 5}, {5, 5}, {5, 20}}) << 10.0;
        QTest::newRow("past a corner") << QPolygonF({{8, -4}, {14, 2}}) << 0.0;
        QTest::newRow("outside") << QPolygonF({{20, 0}, {30, 10}}) << 0.0;
        QTest::newRow("one point") << QPolygonF({{5, 5}}) << 0.0;
    }
    // The exact measure, the same on two copies of the line, and the coverage grid's measure must
    // all agree.
    void lengthInsideABox()
    {
        QFETCH(QPolygonF, line);
        QFETCH(double, inside);
        const QRectF box(0, 0, 10, 10);
        COMPARE_NEAR(lengthInside(box, {line}), inside, 1e-12, 1e-12);
        COMPARE_NEAR(lengthInside(box, {line, line}), 2 * inside, 1e-12, 1e-12);
        // The box itself and two empty places. With any length inside the box, the least covering
        // is index 1, the first empty place. With none, all three are equal and the first, index
        // 0, is chosen.
        const QList<QRectF> places = {box, QRectF(100, 100, 10, 10), QRectF(200, 0, 10, 10)};
        // The grid covers −50 to 250 on both axes, far enough that every test line lies in it.
        const CurveCoverage grid(QRectF(-50, -50, 300, 300), {line});
        COMPARE_NEAR(grid.lengthInside(box), inside, 1e-12, 1e-12);
        QCOMPARE(leastCovering(places, grid), inside > 0 ? 1 : 0);
    }

    // Where few curves pass, the coverage grid measures what the segments do,
    // for boxes at every offset against the cells: along cell lines, across
    // them, steep, diagonal, several curves in a cell.
    void coverageGridMeasuresTheSegments_data()
    {
        // Each row is a set of polylines crossing a 200 × 100 area that the grid measures.
        QTest::addColumn<QList<QPolygonF>>("lines");
        // A sine wave sampled every dx from −10 to 230, past both ends of the area, so the curve
        // crosses its left and right edges.
        const auto wave = [](double y0, double amplitude, double period, double dx) {
            QPolygonF line;
            for (double x = -10; x <= 230; x += dx)
                line.append({x, y0 + amplitude * std::sin(2 * M_PI * x / period)});
            return line;
        };
        QTest::newRow("on a cell line")
            << QList<QPolygonF>{QPolygonF({{-5, 16}, {210, 16}}), QPolygonF({{24, -3}, {24, 90}})};
        QTest::newRow("diagonal through corners")
            << QList<QPolygonF>{QPolygonF({{-8, -8}, {120, 120}})};
        QTest::newRow("steep") << QList<QPolygonF>{QPolygonF({{50, -40}, {53, 140}, {57, 10}})};
        QTest::newRow("a response curve") << QList<QPolygonF>{wave(50, 30, 170, 2)};
        QTest::newRow("three curves, coarse points")
            << QList<QPolygonF>{wave(40, 20, 90, 7), wave(55, 35, 130, 11), wave(70, 5, 40, 3)};
    }
    // With few curves the grid must give the exact length inside any box, not an estimate.
    void coverageGridMeasuresTheSegments()
    {
        QFETCH(QList<QPolygonF>, lines);
        const QRectF area(0, 0, 200, 100);
        const CurveCoverage grid(area, lines);
        // Four box sizes, up to the whole area, moved in steps of 4.3 and 3.7 px. Those steps are
        // not multiples of any whole cell size, so the boxes land at many offsets against the cell
        // lines.
        for (const QSizeF size : {QSizeF(10, 6), QSizeF(37, 13), QSizeF(90, 41), QSizeF(200, 100)})
            for (double y = 0; y + size.height() <= area.bottom(); y += 3.7)
                for (double x = 0; x + size.width() <= area.right(); x += 4.3) {
                    const QRectF box(QPointF(x, y), size);
                    const double exact = lengthInside(box, lines);
                    const double measured = grid.lengthInside(box);
                    // The allowed error is 1e-9 of the exact length, and never less than 1e-9
                    // outright, so zero lengths must also match.
                    QVERIFY2(std::abs(measured - exact) <= 1e-9 * std::max(1.0, exact),
                             qPrintable(QStringLiteral("%1 against %2 at %3,%4 %5x%6")
                                            .arg(measured)
                                            .arg(exact)
                                            .arg(x)
                                            .arg(y)
                                            .arg(size.width())
                                            .arg(size.height())));
                }
    }

    // Where many curves crowd the cells, the grid shares a cut cell's length
    // out: a box it finds clear is clear, and the box it chooses covers
    // hardly more than the best one does, for legend-sized and label-sized
    // candidates.
    void coverageGridChoosesNearlyTheBest_data()
    {
        // Legend-sized (150 × 90) and label-sized (40 × 12) boxes among 30 or 120 crowded curves.
        QTest::addColumn<int>("curves");
        QTest::addColumn<QSizeF>("size");
        for (const int curves : {30, 120})
            for (const QSizeF size : {QSizeF(40, 12), QSizeF(150, 90)})
                QTest::addRow("%d curves, %gx%g", curves, size.width(), size.height())
                    << curves << size;
    }
    void coverageGridChoosesNearlyTheBest()
    {
        QFETCH(int, curves);
        QFETCH(QSizeF, size);
        // A plot rectangle of the size the page gives, starting past the left margin.
        const QRectF area(60, 10, 800, 250);
        QList<QPolygonF> lines;
        for (int k = 0; k < curves; ++k) {
            // Roll-offs at the left and peaks that differ by design.
            QPolygonF line;
            // f0 takes seven values between 0.1 and about 0.36, cycling with k, so designs roll
            // off at different places.
            const double f0 = 0.1 + 0.3 * (k % 7) / 7.0;
            for (int i = 0; i <= 300; ++i) {
                const double u = i / 300.0;
                // The level rises as the square of u/f0 until it reaches 1, then ripples by ±0.2
                // around 0.7. Its height is scaled from 0.5 for the first curve up toward 1 for
                // the last.
                const double level = std::min(1.0, std::pow(u / f0, 2)) *
                                     (0.7 + 0.2 * std::sin(6 * u + k)) * (0.5 + 0.5 * k / curves);
                line.append(
                    {area.left() + u * area.width(), area.bottom() - level * area.height()});
            }
            lines.append(line);
        }
        const CurveCoverage grid(area, lines);
        // Candidates every 8 px across and 9 px down, kept inside the area.
        QList<QRectF> candidates;
        for (double y = area.top() + 2; y + size.height() <= area.bottom(); y += 9)
            for (double x = area.left() + 4; x + size.width() <= area.right(); x += 8)
                candidates.append(QRectF(QPointF(x, y), size));
        // The exact least coverage over all candidates, the best the choice could make.
        double best = std::numeric_limits<double>::infinity();
        for (const QRectF& c : candidates) {
            const double exact = lengthInside(c, lines);
            best = std::min(best, exact);
            // Where the grid finds a box clear, the exact length must be zero: the grid never
            // finds a covered box clear.
            if (grid.lengthInside(c) == 0)
                QCOMPARE(exact, 0.0);
        }
        // The grid's choice, which must be an index into the candidates.
        const int chosen = leastCovering(candidates, grid);
        QVERIFY(chosen >= 0);
        const double covered = lengthInside(candidates[chosen], lines);
        // The chosen box may cover at most two cells' length more than the best, or a tenth of the
        // best if that is more. With a best of 0, only two cells' length is allowed.
        QVERIFY2(covered <= best + std::max(2 * CurveCoverage::cellSize, 0.1 * best),
                 qPrintable(QStringLiteral("chose %1 px of curve where %2 px is least")
                                .arg(covered)
                                .arg(best)));
    }

    // Ten designs fill every corner of the plot: the legend stands beside
    // the plot area, which leaves it the room, with every design listed; on
    // the page and in the report, at the sizes the page gives its plots.
    void legendStandsBesideWhenNoCornerIsFree_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("highlight");
        // The page's plot sizes, labelled by screen size, and the report's. The report rows
        // highlight nothing and the page rows highlight design 4.
        const std::pair<QSize, const char*> sizes[] = {{QSize(880, 300), "1280x800"},
                                                       {QSize(620, 260), "1024x700"},
                                                       {QSize(1000, 575), "report"}};
        // kinds[int(kind)] relies on the enumeration following the order of the kinds array.
        for (const Kind kind : {Kind::Response, Kind::MaxSpl})
            for (const auto& [size, name] : sizes)
                QTest::addRow("%s, %s", kinds[int(kind)].second, name)
                    << kind << size << (size.width() == 1000 ? -1 : 4);
    }
    // Ten designs with long names leave no corner free, so the legend moves beside the plot
    // rectangle.
    void legendStandsBesideWhenNoCornerIsFree()
    {
        QFETCH(Kind, kind);
        QFETCH(QSize, size);
        QFETCH(int, highlight);
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(size);
        plot->setModels(manyDesigns(10, false), highlight);
        const QRectF r = plot->plotRect();
        keep(render(plot.get()),
             QStringLiteral("beside-") + QString::fromLatin1(QTest::currentDataTag())
                                             .replace(QLatin1String(", "), "-")
                                             .replace(' ', '_'));
        RecordingPaintDevice<LayoutRecorder> device(plot->size());
        plot->render(&device);
        const QRect legend = legendBackingOf(plot.get(), device.engine);
        QVERIFY(!legend.isEmpty());
        QVERIFY2(legend.left() > r.right(),
                 qPrintable(
                     QStringLiteral("legend at %1, plot to %2").arg(legend.left()).arg(r.right())));
        QVERIFY(QRect(QPoint(0, 0), size).contains(legend));
        // Only the right side gives way: the left margin stays at its usual width.
        QCOMPARE(r.left(), PlotScale::leftMargin);
        // The plot keeps at least two thirds of the width it would have with no legend beside it.
        QVERIFY(r.width() >= PlotScale::plotRect(QSizeF(size)).width() * 2 / 3);
        // Every design's row, or the count of those left out, in it.
        const QList<LegendEntry> entries = legendEntriesOf(plot.get());
        // "+N more" stands in for N designs that did not get a row.
        const QRegularExpression more(QStringLiteral("^\\+(\\d+) more$"));
        int listed = 0;
        for (const LayoutRecorder::Item& it : device.engine.items) {
            if (it.fill || !legend.contains(it.box.center().toPoint()))
                continue;
            const QRegularExpressionMatch m = more.match(it.text);
            if (m.hasMatch())
                listed += m.captured(1).toInt();
            else if (std::any_of(entries.cbegin(), entries.cend(), [&](const LegendEntry& e) {
                         return !e.sub && shownAs(e.name, it.text);
                     }))
                ++listed;
        }
        // Rows and counted designs add up to all ten.
        QCOMPARE(listed, 10);
        // Nothing of the plot's own frame stands under it.
        for (const LayoutRecorder::Item& it : device.engine.items)
            if (!it.fill && !it.text.isEmpty() && it.box.right() <= r.right())
                QVERIFY2(!QRectF(legend).intersects(it.box), qPrintable(it.text));
    }

    // A design a plot does not draw is named in its legend with why, in the
    // words the plot uses when it draws none: a new design with no driver
    // on every plot, a design without Xmax on the maximum-SPL plot.
    void leftOutDesignsAreNamed_data()
    {
        // Every kind with a new design that has no driver, plus the maximum-SPL plot with a design
        // missing Xmax.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("withoutXmax");
        for (const auto& [kind, name] : kinds)
            QTest::addRow("%s, new design", name) << kind << false;
        QTest::newRow("max SPL, no Xmax") << Kind::MaxSpl << true;
    }
    void leftOutDesignsAreNamed()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, withoutXmax);
        QList<BoxModel> designs = threeDesigns();
        QString name, note;
        if (withoutXmax) {
            designs[1].xmax_mm = 0;
            name = designs[1].name;
            note = QStringLiteral("Set the driver's Xmax to see its SPL ceiling.");
        } else {
            // A default BoxModel has no driver parameters. Making it vented means that even the
            // port velocity plot would draw it if it had them.
            BoxModel fresh;
            fresh.name = QStringLiteral("Design 4");
            // A ported one, which the port velocity plot would draw too.
            fresh.encType = EncType::Vented;
            fresh.volumeL = 50;
            designs.append(fresh);
            name = fresh.name;
            // The note is the one the plot would show if this were its only design; it begins by
            // asking for an f parameter.
            note = missingInputsHint({fresh}, 0, QStringLiteral("its curve"));
            QVERIFY(note.startsWith(QStringLiteral("Set f")));
        }
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(880, 300);
        plot->setModels(designs, 0);
        RecordingPaintDevice<LayoutRecorder> device(plot->size());
        plot->render(&device);
        const QRect legend = legendBackingOf(plot.get(), device.engine);
        QVERIFY(!legend.isEmpty());
        QStringList painted;
        for (const LayoutRecorder::Item& it : device.engine.items)
            if (!it.fill && legend.contains(it.box.center().toPoint()))
                painted.append(it.text);
        // Both the left-out design's name and the note must be among the legend's texts, whole or
        // cut.
        QVERIFY2(std::any_of(painted.cbegin(), painted.cend(),
                             [&](const QString& t) { return shownAs(name, t); }),
                 qPrintable(painted.join(QStringLiteral(" | "))));
        QVERIFY2(std::any_of(painted.cbegin(), painted.cend(),
                             [&](const QString& t) { return shownAs(note, t); }),
                 qPrintable(painted.join(QStringLiteral(" | "))));
        // The designs it draws are not noted.
        const QString drawnName = designs[withoutXmax ? 0 : 1].name;
        // A drawn design appears once, in its own row; no note repeats its name.
        QCOMPARE(std::count_if(painted.cbegin(), painted.cend(),
                               [&](const QString& t) { return shownAs(drawnName, t); }),
                 1);
    }

    // A 130 dB span keeps its value labels apart at the heights the page
    // gives its plots, whatever the label font: each label's box ends above
    // the next one's.
    void valueLabelsKeepApart_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("size");
        for (const Kind kind : {Kind::Response, Kind::MaxSpl})
            for (const QSize size : {QSize(620, 230), QSize(620, 260), QSize(880, 300)})
                QTest::addRow("%s, %dx%d", kinds[int(kind)].second, size.width(), size.height())
                    << kind << size;
    }
    // A 130 dB fixed range is the densest span checked, at heights from 230 to 300 px.
    void valueLabelsKeepApart()
    {
        QFETCH(Kind, kind);
        QFETCH(QSize, size);
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(size);
        plot->setModels(threeDesigns(), 0);
        plot->setYRange(0, 130);
        const QRectF r = plot->plotRect();
        RecordingDevice device(plot->size());
        plot->render(&device);
        QList<QRectF> labels;
        // Value labels are texts left of the plot rectangle and within 10 px of its height. The
        // axis title is excluded because it holds a parenthesis.
        for (const TextRecorder::Text& t : device.engine.texts)
            if (t.box.right() < r.left() && t.box.center().y() > r.top() - 10 &&
                t.box.center().y() < r.bottom() + 10 && !t.text.contains(QLatin1Char('(')))
                labels.append(QRectF(t.box));
        // At least four labels, so that the spacing is really tested.
        QVERIFY(labels.size() >= 4);
        std::sort(labels.begin(), labels.end(),
                  [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        // Sorted by their tops, each label must end before the next one begins.
        for (int i = 1; i < labels.size(); ++i)
            QVERIFY2(labels[i - 1].bottom() < labels[i].top(),
                     qPrintable(QStringLiteral("label at %1 reaches %2, the next starts at %3")
                                    .arg(labels[i - 1].top())
                                    .arg(labels[i - 1].bottom())
                                    .arg(labels[i].top())));
    }

    // The places a legend may take keep it inside the plot as the top right
    // corner does, the preferred side first, the top before the bottom.
    void legendPlaces_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("right first") << true;
        QTest::newRow("left first") << false;
    }
    // The places for a legend in a plot at (60, 10), 800 × 250.
    void legendPlaces()
    {
        QFETCH(bool, right);
        const QRectF plot(60, 10, 800, 250);
        const QSizeF size(150, 60);
        const QList<QRectF> places = ::legendPlaces(plot, size, right);
        // The top right place stands 2 px from the right edge and 4 px below the top, at x = 860 −
        // 2 − 150 = 708 and y = 14. The left places stand 4 px from the left edge.
        const QRectF topRight(plot.right() - 2 - 150, plot.top() + 4, 150, 60);
        const QRectF topLeft(plot.left() + 4, plot.top() + 4, 150, 60);
        // The bottom places end 4 px above the bottom, at y = 260 − 4 − 60 = 196.
        const QRectF bottomRight(topRight.left(), plot.bottom() - 4 - 60, 150, 60);
        const QRectF bottomLeft(topLeft.left(), bottomRight.top(), 150, 60);
        const QList<QRectF> expected =
            right ? QList<QRectF>{topRight, topLeft, bottomRight, bottomLeft}
                  : QList<QRectF>{topLeft, topRight, bottomLeft, bottomRight};
        QCOMPARE(places, expected);
        // The corner the legend is laid out in is the first place.
        const LegendLayout laidOut = layoutLegend(
            plot,
            {LegendEntry{QColor(Qt::red), QStringLiteral("Sealed 40 L"), Qt::SolidLine, true}},
            right);
        // layoutLegend puts a one-row legend in the first place on the preferred side.
        QCOMPARE(::legendPlaces(plot, laidOut.box.size(), right).first(), laidOut.box);
        // A legend as high as the plot has one row of places.
        QCOMPARE(::legendPlaces(plot, QSizeF(150, 242), right).size(), 2);
    }

    // A plot that drew other designs, or the same ones at another size or
    // highlight, lays its legend and labels out as a plot drawing these
    // afresh: nothing kept from before (polylines, the coverage grid, the
    // legend's place) outlives what it was laid for.
    void keptLayoutFollowsTheDesigns_data()
    {
        // Each of three plot kinds, with four changes that affect layout.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("change");
        for (const Kind kind : {Kind::Response, Kind::Voltage, Kind::MaxSpl})
            for (const char* change : {"peak moves up", "select another", "resize", "ten designs"})
                QTest::addRow("%s, %s", kinds[int(kind)].second, change)
                    << kind << QString::fromLatin1(change);
    }
    // One plot is laid out for the old designs and then changed; another is laid out only for the
    // new state. Their layouts must be the same.
    void keptLayoutFollowsTheDesigns()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, change);
        QList<BoxModel> before = threeDesigns();
        QList<BoxModel> after = before;
        int highlight = 0;
        QSize size(880, 300);
        if (change == QLatin1String("peak moves up")) {
            after[0] = highVented();
        } else if (change == QLatin1String("select another")) {
            highlight = 2;
        } else if (change == QLatin1String("resize")) {
            size = QSize(620, 260);
        } else {
            after = manyDesigns(10, false);
        }
        const std::unique_ptr<PlotBase> kept = makePlot(kind);
        kept->resize(880, 300);
        kept->setModels(before, 0);
        // Painting once makes the kept plot lay out and keep its polylines, coverage grid and
        // legend place for the old state.
        render(kept.get());
        kept->resize(size);
        kept->setModels(after, highlight);
        const std::unique_ptr<PlotBase> fresh = makePlot(kind);
        fresh->resize(size);
        fresh->setModels(after, highlight);
        // Both plots must give the same rectangle, and the painted layout must match too.
        QCOMPARE(kept->plotRect(), fresh->plotRect());
        // Every item's text and box in painting order, so a difference of order, place or size
        // shows up.
        const auto layout = [](PlotBase* plot) {
            RecordingPaintDevice<LayoutRecorder> device(plot->size());
            plot->render(&device);
            QStringList out;
            for (const LayoutRecorder::Item& it : device.engine.items)
                out.append(QStringLiteral("%1 %2,%3 %4x%5")
                               .arg(it.text)
                               .arg(it.box.x())
                               .arg(it.box.y())
                               .arg(it.box.width())
                               .arg(it.box.height()));
            return out;
        };
        QCOMPARE(layout(kept.get()), layout(fresh.get()));
    }

    // A design whose response peaks in the plot's top right corner keeps its
    // peak in sight: the legend stands where it covers the least of the
    // curves, on the page and in the report, in both themes.
    void legendKeepsOffThePeak_data()
    {
        // Each high-peaking design in both themes, on the page and in the report.
        QTest::addColumn<BoxModel>("design");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("highlight");
        const std::pair<BoxModel, const char*> designs[] = {{highVented(), "vented fs 400 Hz"},
                                                            {tweeterBandpass(), "BP4 at 1 kHz"}};
        for (const auto& [design, name] : designs)
            for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
                for (const int highlight : {0, -1})
                    QTest::addRow("%s, %s, %s", name, mode == Theme::Dark ? "dark" : "light",
                                  highlight < 0 ? "report" : "page")
                        << design << int(mode) << highlight;
    }
    void legendKeepsOffThePeak()
    {
        QFETCH(BoxModel, design);
        QFETCH(int, mode);
        QFETCH(int, highlight);
        Theme::instance()->setMode(Theme::Mode(mode));
        ResponsePlot plot;
        plot.resize(880, 300);
        plot.setModels({design}, highlight);
        const QRectF r = plot.plotRect();
        const ResponseCurves& data = plot.curves();
        const QVector<QPointF>& main = data.models[0].main;
        QVERIFY(!main.isEmpty());
        // The highest finite point of the design's main curve is its peak.
        QPointF top(0, -std::numeric_limits<double>::infinity());
        for (const QPointF& pt : main)
            if (std::isfinite(pt.y()) && pt.y() > top.y())
                top = pt;
        // The peak converted to widget pixels with the plot's own mappings.
        const QPointF peak(PlotScale::frequencyToX(r, top.x()),
                           PlotScale::valueToY(r, top.y(), data.axis.min, data.axis.max));
        // The peak's stretch of curve, 20 px either side.
        QList<QPointF> stretch;
        // The points of the curve within 20 px of the peak horizontally.
        for (const QPointF& pt : main) {
            const double x = PlotScale::frequencyToX(r, pt.x());
            if (std::abs(x - peak.x()) <= 20 && std::isfinite(pt.y()))
                stretch.append({x, PlotScale::valueToY(r, pt.y(), data.axis.min, data.axis.max)});
        }
        // A legend in the top right corner would stand over it.
        const QRectF corner = layoutLegend(r, plot.legendEntries(), true).box;
        QVERIFY2(
            std::any_of(stretch.cbegin(), stretch.cend(),
                        [&](const QPointF& at) { return corner.contains(at); }),
            qPrintable(
                QStringLiteral("peak at %1,%2, %3 Hz").arg(peak.x()).arg(peak.y()).arg(top.x())));

        const QImage image = render(&plot);
        keep(image, QStringLiteral("peak-") + QString::fromLatin1(QTest::currentDataTag())
                                                  .replace(QLatin1String(", "), "-")
                                                  .replace(' ', '_'));
        RecordingPaintDevice<LayoutRecorder> device(plot.size());
        plot.render(&device);
        const QRect legend = legendBackingOf(&plot, device.engine);
        QVERIFY(!legend.isEmpty());
        // The legend stays inside the plot rectangle rather than moving beside it.
        QVERIFY(r.contains(legend));
        // No point of the stretch lies within 2 px of the backing.
        for (const QPointF& at : stretch)
            QVERIFY2(!QRectF(legend).adjusted(-2, -2, 2, 2).contains(at),
                     qPrintable(QStringLiteral("curve at %1,%2 under the legend at %3,%4")
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(legend.x())
                                    .arg(legend.y())));
    }

    // The labels of the marker and level lines stand on backings as opaque
    // as the legend's: each stands where it hides none of the curves, the
    // peak of a design high up the plot included, in both themes.
    void labelsKeepOffTheCurves_data()
    {
        QTest::addColumn<BoxModel>("design");
        QTest::addColumn<int>("mode");
        // The 1-inch driver's box tuned above its 400 Hz resonance, at 500 Hz.
        BoxModel tunedAbove = highVented();
        tunedAbove.fb = 500;
        // A large box tuned at 120 Hz, a low tuning for this driver.
        BoxModel large = highVented();
        large.volumeL = 200;
        large.fb = 120;
        const std::pair<BoxModel, const char*> designs[] = {
            {tunedAbove, "vented fs 400 Hz tuned 500 Hz"},
            {large, "vented fs 400 Hz in 200 L at 120 Hz"},
            {tweeterBandpass(), "BP4 at 1 kHz"}};
        for (const auto& [design, name] : designs)
            for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
                QTest::addRow("%s, %s", name, mode == Theme::Dark ? "dark" : "light")
                    << design << int(mode);
    }
    // Each design alone, highlighted, at the page's 880 × 300.
    void labelsKeepOffTheCurves()
    {
        QFETCH(BoxModel, design);
        QFETCH(int, mode);
        Theme::instance()->setMode(Theme::Mode(mode));
        ResponsePlot plot;
        plot.resize(880, 300);
        plot.setModels({design}, 0);
        const QRectF r = plot.plotRect();
        const ResponseCurves& data = plot.curves();
        const ResponseCurves::ModelCurves& mc = data.models[0];
        // Every finite point of the total and both part curves, in widget pixels.
        QList<QPointF> drawn;
        for (const QVector<QPointF>* curve : {&mc.main, &mc.first, &mc.second})
            for (const QPointF& pt : *curve)
                if (std::isfinite(pt.y()))
                    drawn.append({PlotScale::frequencyToX(r, pt.x()),
                                  PlotScale::valueToY(r, pt.y(), data.axis.min, data.axis.max)});
        QVERIFY(!drawn.isEmpty());
        keep(render(&plot),
             QStringLiteral("labels-off-curves-") + QString::fromLatin1(QTest::currentDataTag())
                                                        .replace(QLatin1String(", "), "-")
                                                        .replace(' ', '_'));
        RecordingPaintDevice<LayoutRecorder> device(plot.size());
        plot.render(&device);
        const QList<LegendEntry> entries = legendEntriesOf(&plot);
        int labels = 0;
        // A text centred in the plot rectangle that is not a legend row is a marker or level
        // label.
        for (const LayoutRecorder::Item& it : device.engine.items) {
            if (it.fill || !r.contains(it.box.center()) ||
                std::any_of(entries.cbegin(), entries.cend(),
                            [&](const LegendEntry& e) { return shownAs(e.name, it.text); }))
                continue;
            ++labels;
            // The backing reaches a little past the text.
            const QRectF backing = it.box.adjusted(-3, -1, 3, 1);
            for (const QPointF& at : drawn)
                QVERIFY2(!backing.contains(at),
                         qPrintable(QStringLiteral("\"%1\" at %2,%3 hides the curve at %4,%5")
                                        .arg(it.text)
                                        .arg(it.box.x())
                                        .arg(it.box.y())
                                        .arg(at.x())
                                        .arg(at.y())));
        }
        // At least three labels were checked.
        QVERIFY(labels >= 3);
    }

    // A design named at great length keeps the legend narrow: the name is
    // cut in the middle, and the whole of it is the row's tooltip; a name
    // shown whole has none.
    void longNameIsCutWithItsTooltip_data()
    {
        QTest::addColumn<Kind>("kind");
        for (const auto& [kind, name] : kinds)
            QTest::newRow(name) << kind;
    }
    void longNameIsCutWithItsTooltip()
    {
        QFETCH(Kind, kind);
        QList<BoxModel> designs = threeDesigns();
        QString longName;
        // The phrase is repeated until the name reaches 200 characters, then truncated to exactly
        // 200.
        for (int i = 0; longName.size() < 200; ++i)
            longName += QStringLiteral("Design %1 for the living room, ").arg(i);
        longName.truncate(200);
        designs[1].name = longName;
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(880, 300);
        plot->setModels(designs, 1);
        // The plot is shown so that a tooltip can appear over it.
        plot->show();
        QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
        RecordingPaintDevice<LayoutRecorder> device(plot->size());
        plot->render(&device);
        const QRectF r = plot->plotRect();
        const QRect legend = legendBackingOf(plot.get(), device.engine);
        QVERIFY(!legend.isEmpty());
        // Well inside the 45 % of the width a legend's column may take, of
        // the plot's width before a legend beside it narrowed it.
        const double width = r.width() + (legend.left() > r.right() ? legend.width() + 8 : 0);
        // The legend may take at most 36 % of this width: at most 288 px for an 800 px plot.
        QVERIFY2(legend.width() <= 0.36 * width,
                 qPrintable(QStringLiteral("%1 of %2").arg(legend.width()).arg(width)));

        // Each row's text as painted, and what hovering it shows: the rows
        // shown whole first, while no tooltip has been shown.
        const QList<LegendEntry> entries = legendEntriesOf(plot.get());
        // Rows shown whole and rows cut, each with the centre of its text.
        QList<std::pair<QString, QPoint>> whole, cut;
        for (const LayoutRecorder::Item& it : device.engine.items) {
            if (it.fill || !legend.contains(it.box.center().toPoint()))
                continue;
            const auto entry = std::find_if(entries.cbegin(), entries.cend(), [&](const auto& e) {
                return shownAs(e.name, it.text);
            });
            if (entry == entries.cend())
                continue;
            // Only the long name's row is cut, with an ellipsis; every other row shows its entry's
            // name exactly.
            if (entry->name == longName) {
                QVERIFY(it.text != longName);
                QVERIFY(it.text.contains(QChar(0x2026)));
                cut.append({it.text, it.box.center().toPoint()});
            } else {
                QCOMPARE(it.text, entry->name);
                whole.append({it.text, it.box.center().toPoint()});
            }
        }
        QVERIFY(!whole.isEmpty());
        QCOMPARE(cut.size(), 1);
        // A ToolTip help event at a point is what the widget gets when the pointer rests there.
        const auto hover = [&](const QPoint& at) {
            QHelpEvent help(QEvent::ToolTip, at, plot->mapToGlobal(at));
            QApplication::sendEvent(plot.get(), &help);
        };
        // The whole rows are hovered first, while no tooltip is open, so a missing tooltip is not
        // left over from another row.
        for (const auto& [text, at] : whole) {
            hover(at);
            QVERIFY2(!QToolTip::isVisible(), qPrintable(text));
        }
        hover(cut.first().second);
        // QTRY_VERIFY waits for the tooltip, which may appear after the event loop runs.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), longName);
        // The tooltip is closed so that it does not stay open into the next test.
        QToolTip::hideText();
    }

    // Every pixel of a dashed or dotted legend sample, the key rows' too,
    // reads at 3:1 on the legend, in both themes, highlighted or not; the
    // dots and dashes stand apart as the curve's pattern has them.
    void patternedSamplesRead_data()
    {
        // Every kind that has dashed or dotted legend samples, with each design highlighted in
        // turn and none.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("highlight");
        const std::pair<Kind, const char*> patterned[] = {{Kind::Response, "response"},
                                                          {Kind::Voltage, "voltage"},
                                                          {Kind::Excursion, "excursion"},
                                                          {Kind::PortVelocity, "ports"},
                                                          {Kind::MaxSpl, "max SPL"}};
        for (const auto& [kind, name] : patterned)
            for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
                for (const int highlight : {0, 1, 2, -1})
                    QTest::addRow("%s, %s, %d", name, mode == Theme::Dark ? "dark" : "light",
                                  highlight)
                        << kind << int(mode) << highlight;
    }
    void patternedSamplesRead()
    {
        QFETCH(Kind, kind);
        QFETCH(int, mode);
        QFETCH(int, highlight);
        Theme::instance()->setMode(Theme::Mode(mode));
        QList<BoxModel> designs = threeDesigns();
        // Xlim on all three designs, so that the kinds that read it draw everything they can.
        for (BoxModel& m : designs)
            m.xlim_mm = 9;
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(880, 300);
        plot->setModels(designs, highlight);
        const QImage image = render(plot.get());
        RecordingPaintDevice<LayoutRecorder> device(plot->size());
        plot->render(&device);
        const QRect legend = legendBackingOf(plot.get(), device.engine);
        QVERIFY(!legend.isEmpty());
        const QColor bg = Theme::instance()->plotBg();
        const QList<LegendEntry> entries = legendEntriesOf(plot.get());
        int checked = 0;
        for (const LayoutRecorder::Item& it : device.engine.items) {
            if (it.fill || !legend.contains(it.box.center().toPoint()))
                continue;
            const auto entry = std::find_if(entries.cbegin(), entries.cend(), [&](const auto& e) {
                return shownAs(e.name, it.text);
            });
            if (entry == entries.cend() || entry->penStyle == Qt::SolidLine)
                continue;
            // The sample: the row's strip left of its text, as long as the
            // sample is drawn.
            const int right = int(std::floor(it.box.left())) - 2;
            // The strip runs from 2 px left of the text back 16 px for a part row or 20 px for a
            // design row, plus 2. A text starting at x = 700.4 gives a design row's strip from 676
            // to 698.
            const int left = right - (entry->sub ? 16 : 20) - 2;
            QList<int> runs; // lengths of the painted runs along the strip
            int run = 0;
            int painted = 0;
            // Each column counts as painted when any pixel in the text's height differs from the
            // plot background.
            for (int x = left; x <= right; ++x) {
                bool any = false;
                for (int y = int(it.box.top()); y <= int(it.box.bottom()); ++y) {
                    const QColor p = image.pixelColor(x, y);
                    if (p.rgb() == bg.rgb())
                        continue;
                    any = true;
                    ++painted;
                    QVERIFY2(Contrast::ratio(p, bg) >= PlotColours::curveContrast,
                             qPrintable(QStringLiteral("\"%1\" sample at %2,%3: %4 on %5, %6")
                                            .arg(it.text)
                                            .arg(x)
                                            .arg(y)
                                            .arg(p.name(), bg.name())
                                            .arg(Contrast::ratio(p, bg))));
                }
                // Painted columns extend the current run; the first bare column ends it.
                if (any) {
                    ++run;
                } else if (run > 0) {
                    runs.append(run);
                    run = 0;
                }
            }
            // A run that reaches the strip's end is counted too.
            if (run > 0)
                runs.append(run);
            // A dotted sample shows at least three separate runs and a dashed one at least two, so
            // the gaps of the pattern are visible.
            QVERIFY2(runs.size() >= (entry->penStyle == Qt::DotLine ? 3 : 2), qPrintable(it.text));
            QVERIFY(painted > 0);
            ++checked;
        }
        // At least one patterned row was checked.
        QVERIFY(checked >= 1);
    }

    // Each of a page's twelve designs (and so each of a report's ten) is
    // drawn in a colour of its own: as its curve lands on the plot, opaque
    // when highlighted and translucent when not, every two designs lie a
    // CIEDE2000 of 12 or more apart, and each reads at 3:1 on the plot; in
    // both themes, whichever theme the colours were given in.
    void designColoursAreApart_data()
    {
        // Colours made in one theme and drawn in the same or the other.
        QTest::addColumn<int>("madeIn");
        QTest::addColumn<int>("drawnIn");
        QTest::newRow("dark") << int(Theme::Dark) << int(Theme::Dark);
        QTest::newRow("light") << int(Theme::Light) << int(Theme::Light);
        QTest::newRow("dark colours on light") << int(Theme::Dark) << int(Theme::Light);
        QTest::newRow("light colours on dark") << int(Theme::Light) << int(Theme::Dark);
    }
    void designColoursAreApart()
    {
        QFETCH(int, madeIn);
        QFETCH(int, drawnIn);
        Theme::instance()->setMode(Theme::Mode(madeIn));
        const QList<QColor> series = Theme::instance()->seriesColors();
        QVERIFY(series.size() >= 12);
        QList<BoxModel> designs;
        // Twelve sealed boxes from 20 to 75 L in steps of 5, each in its own series colour.
        for (int i = 0; i < 12; ++i) {
            BoxModel m = sealed(Driver(), 20 + 5 * i);
            m.name = QStringLiteral("Sealed %1 L").arg(m.volumeL);
            m.color = series[i];
            designs.append(m);
        }
        Theme::instance()->setMode(Theme::Mode(drawnIn));
        const QColor plotBg = Theme::instance()->plotBg();

        ResponsePlot plot;
        plot.resize(880, 300);
        // The solid strokes of one width after setting the highlight, blended onto the plot as
        // they land.
        const auto curves = [&](int highlight, double width) {
            plot.setModels(designs, highlight);
            RecordingPaintDevice<StrokeRecorder> device(plot.size());
            plot.render(&device);
            QList<QColor> drawn;
            for (const QPen& pen : device.engine.strokes)
                if (pen.style() == Qt::SolidLine && pen.widthF() == width)
                    drawn.append(blended(pen.color(), plotBg));
            return drawn;
        };
        // None highlighted, as the report draws them, then each in turn.
        const QList<QColor> back = curves(-1, 1.8);
        // Then each design highlighted in turn: its one 3 px curve.
        QList<QColor> highlighted;
        for (int i = 0; i < designs.size(); ++i) {
            // Exactly one 3 px solid stroke, the highlighted curve.
            const QList<QColor> own = curves(i, 3);
            QCOMPARE(own.size(), 1);
            highlighted.append(own.first());
        }
        // With nothing highlighted, each design draws one 1.8 px curve.
        QCOMPARE(back.size(), designs.size());
        for (const QList<QColor>& drawn : {back, highlighted})
            for (int i = 0; i < drawn.size(); ++i) {
                QVERIFY2(Contrast::ratio(drawn[i], plotBg) >= PlotColours::curveContrast,
                         qPrintable(drawn[i].name()));
                for (int j = i + 1; j < drawn.size(); ++j) {
                    // Every pair in each list lies at least 12 apart in CIEDE2000.
                    const double dE = ColourDifference::deltaE2000(drawn[i], drawn[j]);
                    QVERIFY2(dE >= 12, qPrintable(QStringLiteral("designs %1 %2 and %3 %4: %5")
                                                      .arg(i + 1)
                                                      .arg(drawn[i].name())
                                                      .arg(j + 1)
                                                      .arg(drawn[j].name())
                                                      .arg(dE)));
                }
            }
    }

    // Marker labels, level labels and the legend keep clear of one another,
    // and the legend's text stands on a backing painted before it; with one,
    // five and twelve designs, a design tuned high, at the page's plot sizes,
    // in both themes.
    void labelsKeepClear_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("count");
        // A tuning of 0 leaves the design as manyDesigns made it.
        QTest::addColumn<double>("tuning"); // Hz, of the highlighted vented design; 0: as made
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("mode");
        const std::pair<QSize, const char*> sizes[] = {{QSize(880, 300), "1280x800"},
                                                       {QSize(960, 280), "1366x768"}};
        const std::tuple<Kind, const char*, int, double> cases[] = {
            {Kind::Response, "response, 1 design", 1, 0},
            {Kind::Response, "response, 5 designs", 5, 0},
            {Kind::Response, "response, 12 designs", 12, 0},
            {Kind::Response, "response, tuned high", 1, 160},
            {Kind::Response, "response, 12 designs, tuned high", 12, 160},
            {Kind::MaxSpl, "max SPL, 12 designs", 12, 0},
            {Kind::PortVelocity, "ports, 5 designs", 5, 0},
            {Kind::Voltage, "voltage, 5 designs", 5, 0},
        };
        for (const auto& [kind, name, count, tuning] : cases)
            for (const auto& [size, sizeName] : sizes)
                for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
                    QTest::addRow("%s, %s, %s", name, sizeName,
                                  mode == Theme::Dark ? "dark" : "light")
                        << kind << count << tuning << size << int(mode);
    }
    void labelsKeepClear()
    {
        QFETCH(Kind, kind);
        QFETCH(int, count);
        QFETCH(double, tuning);
        QFETCH(QSize, size);
        QFETCH(int, mode);
        Theme::instance()->setMode(Theme::Mode(mode));
        // All vented, so every design has a port and port markers.
        QList<BoxModel> designs = manyDesigns(count, true);
        // The middle design is highlighted.
        const int highlight = count / 2;
        // A wide port, long enough for its second harmonic to lie on the
        // plot, near the legend.
        designs[highlight].port.width_mm = 110;
        // A tuned-high row makes the highlighted box 20 L tuned at 160 Hz, so its markers move
        // right toward the legend.
        if (tuning > 0) {
            designs[highlight].volumeL = 20;
            designs[highlight].fb = tuning;
        }
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(size);
        plot->setModels(designs, highlight);
        const QRectF r = plot->plotRect();
        keep(render(plot.get()),
             QStringLiteral("labels-") + QString::fromLatin1(QTest::currentDataTag())
                                             .replace(QLatin1String(", "), "-")
                                             .replace(' ', '_'));
        RecordingPaintDevice<LayoutRecorder> device(plot->size());
        plot->render(&device);

        const QList<LegendEntry> entries = legendEntriesOf(plot.get());
        const QRegularExpression more(QStringLiteral("^\\+\\d+ more$"));
        // A text is in the legend when it is a "+N more" row or shows an entry's name.
        const auto inLegend = [&](const QString& text) {
            return more.match(text).hasMatch() ||
                   std::any_of(entries.cbegin(), entries.cend(),
                               [&](const LegendEntry& e) { return shownAs(e.name, text); });
        };
        // The legend's backing: the last fill before its first row's text,
        // holding every row.
        const QList<LayoutRecorder::Item>& items = device.engine.items;
        // Fills before the first legend row replace one another, so the last fill before that row
        // is kept as the backing.
        QRectF legend;
        QList<QRectF> legendTexts, labels;
        bool legendStarted = false;
        for (int i = 0; i < items.size(); ++i) {
            const LayoutRecorder::Item& it = items[i];
            if (it.fill) {
                if (!legendStarted)
                    legend = it.box;
                continue;
            }
            // Every legend row's box is collected to check that it lies inside the backing.
            if (inLegend(it.text)) {
                legendStarted = true;
                legendTexts.append(it.box);
                continue;
            }
            // Texts outside the rectangle are the frame's ticks and titles.
            if (!r.contains(it.box.center()))
                continue; // ticks and titles
            // Runs of one label, drawn one after another on one line.
            if (i > 0 && !items[i - 1].fill && !labels.isEmpty() && !inLegend(items[i - 1].text) &&
                std::abs(it.box.top() - labels.last().top()) < 4 &&
                std::abs(it.box.left() - labels.last().right()) < 4) {
                // A label painted in pieces, each piece starting within 4 px of the last one's end
                // on the same line, is merged into one box.
                labels.last() = labels.last().united(it.box);
                continue;
            }
            labels.append(it.box);
        }
        // The legend has at least one row, and each row lies inside its backing.
        QVERIFY(!legendTexts.isEmpty());
        for (const QRectF& t : legendTexts)
            QVERIFY2(legend.contains(t), "a legend row outside its backing");
        // The legend stands inside the rectangle or wholly beside it.
        QVERIFY(standsClear(legend, r, plot.get()));
        const auto where = [](const QRectF& b) {
            return QStringLiteral("%1,%2 %3×%4")
                .arg(b.x())
                .arg(b.y())
                .arg(b.width())
                .arg(b.height());
        };
        // No label touches the legend, and no two labels touch each other.
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY2(!labels[i].intersects(legend),
                     qPrintable(QStringLiteral("label at %1 in the legend at %2")
                                    .arg(where(labels[i]), where(legend))));
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels[i].intersects(labels[j]),
                         qPrintable(QStringLiteral("labels at %1 and %2")
                                        .arg(where(labels[i]), where(labels[j]))));
        }
        // Each plot with labels drew them: the SPL plot its three markers
        // and three levels, less those a legend of twelve designs leaves no
        // room for.
        const int expected = kind == Kind::Response ? (count < 12 && tuning == 0 ? 6 : 4)
                             : kind == Kind::MaxSpl ? 0
                                                    : 1;
        // The SPL plot has three markers and three levels. With twelve designs or a high tuning,
        // the legend leaves room for at least four. The maximum-SPL plot has none here; the others
        // have at least one.
        QVERIFY2(labels.size() >= expected, qPrintable(QString::number(labels.size())));
    }

    // However many designs and however long their names, the legend and the
    // hover read-out keep inside the plot rectangle, and every design is in
    // them, by a row or counted in "+N more"; the highlighted one by name.
    void overlaysStayInsideThePlot_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("allVented");
        QTest::addColumn<QSize>("size");
        // Hover positions differ by row so that the read-out is tried at several places across the
        // plot.
        QTest::addColumn<double>("hoverAt"); // in parts of the plot width
        // Plot sizes of the page at 1280 × 800 and 1366 × 768, and a small
        // window.
        const std::pair<QSize, const char*> sizes[] = {{QSize(880, 300), "1280x800"},
                                                       {QSize(960, 280), "1366x768"},
                                                       {QSize(480, 280), "small"}};
        for (const auto& [kind, name] : kinds)
            for (const auto& [size, sizeName] : sizes) {
                QTest::addRow("%s, %s, 1 design", name, sizeName)
                    << kind << 1 << false << size << 0.5;
                QTest::addRow("%s, %s, 5 designs, middle", name, sizeName)
                    << kind << 5 << false << size << 0.45;
                QTest::addRow("%s, %s, 12 designs", name, sizeName)
                    << kind << 12 << false << size << 0.6;
                QTest::addRow("%s, %s, 12 vented", name, sizeName)
                    << kind << 12 << true << size << 0.3;
                QTest::addRow("%s, %s, 30 designs", name, sizeName)
                    << kind << 30 << false << size << 0.9;
            }
    }
    void overlaysStayInsideThePlot()
    {
        QFETCH(Kind, kind);
        QFETCH(int, count);
        QFETCH(bool, allVented);
        QFETCH(QSize, size);
        QFETCH(double, hoverAt);
        // Only the light theme; placement does not depend on colours.
        Theme::instance()->setMode(Theme::Light);
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(size);
        const QList<BoxModel> designs = manyDesigns(count, allVented);
        const int highlight = count / 2;
        plot->setModels(designs, highlight);
        const QRectF r = plot->plotRect();
        // "+N more" rows, allowing the leading spaces the read-out indents lines with.
        const QRegularExpression more(QStringLiteral("^\\s*\\+(\\d+) more$"));
        // A text is inside when its whole box lies in the plot rectangle.
        const auto inside = [&](const TextRecorder::Text& t) { return r.contains(QRectF(t.box)); };
        // The legend may stand inside the plot or beside it, by the same rule as standsClear.
        const auto inLegendPlace = [&](const TextRecorder::Text& t) {
            return standsClear(QRectF(t.box), r, plot.get());
        };
        const auto where = [](const TextRecorder::Text& t) {
            return QStringLiteral("\"%1\" at %2,%3 to %4,%5")
                .arg(t.text)
                .arg(t.box.left())
                .arg(t.box.top())
                .arg(t.box.right())
                .arg(t.box.bottom());
        };

        // The legend alone, with no pointer over the plot: a row is its
        // entry's name, whole or cut in the middle.
        const QList<LegendEntry> entries = legendEntriesOf(plot.get());
        // The index of the first entry that the text shows, whole or cut in the middle, by the
        // rule shownAs uses; −1 when it shows none.
        const auto rowOf = [&](const QString& text) {
            for (int i = 0; i < entries.size(); ++i) {
                const QStringList ends = text.split(QChar(0x2026));
                if (text == entries[i].name ||
                    (ends.size() == 2 && entries[i].name.startsWith(ends[0]) &&
                     entries[i].name.endsWith(ends[1])))
                    return i;
            }
            return -1;
        };
        keep(render(plot.get()),
             QStringLiteral("legend-") + QString::fromLatin1(QTest::currentDataTag())
                                             .replace(QLatin1String(", "), "-")
                                             .replace(' ', '_'));
        // The legend alone, painted with no hover. Every text painted here goes into frame, to be
        // told apart from what the hover adds.
        RecordingDevice legend(plot->size());
        plot->render(&legend);
        QSet<QString> designsListed;
        // Main rows are the entries that are designs, not parts.
        int mainRows = 0, moreCount = 0;
        bool highlightListed = false;
        for (const LegendEntry& e : entries)
            mainRows += e.sub ? 0 : 1;
        QStringList frame;
        for (const TextRecorder::Text& t : legend.engine.texts) {
            const QRegularExpressionMatch m = more.match(t.text);
            const int row = rowOf(t.text);
            frame.append(t.text);
            // Texts that are neither rows nor "+N more" are the frame's and are not checked here.
            if (row < 0 && !m.hasMatch())
                continue;
            // Every legend row stands inside the plot or beside it.
            QVERIFY2(inLegendPlace(t), qPrintable(where(t)));
            // Designs listed by name are counted once each; "+N more" adds N.
            if (m.hasMatch()) {
                moreCount += m.captured(1).toInt();
            } else if (!entries[row].sub) {
                designsListed.insert(entries[row].name);
                highlightListed = highlightListed || entries[row].active;
            }
        }
        QVERIFY(mainRows > 0);
        // Named designs plus those counted in "+N more" must make up every main row.
        QCOMPARE(int(designsListed.size()) + moreCount, mainRows);
        const bool highlightHasRow =
            std::any_of(entries.cbegin(), entries.cend(),
                        [](const LegendEntry& e) { return e.active && !e.sub; });
        // The highlighted design is listed by name exactly when it has a main row.
        QCOMPARE(highlightListed, highlightHasRow);

        // The read-out: what the hover adds to that.
        moveMouse(plot.get(), QPointF(r.left() + hoverAt * r.width(), r.center().y()));
        // The hovered plot painted again, read-out included.
        const QImage image = render(plot.get());
        keep(image, QStringLiteral("overlays-") + QString::fromLatin1(QTest::currentDataTag())
                                                      .replace(QLatin1String(", "), "-")
                                                      .replace(' ', '_'));
        RecordingDevice hover(plot->size());
        plot->render(&hover);
        bool titled = false;
        int lines = 0;
        moreCount = 0;
        for (const TextRecorder::Text& t : hover.engine.texts) {
            // Each text the legend pass painted is removed once, so only what the hover added
            // remains.
            if (frame.removeOne(t.text))
                continue;
            // Every text the hover adds stands wholly inside the plot rectangle.
            QVERIFY2(inside(t), qPrintable(where(t)));
            const QRegularExpressionMatch m = more.match(t.text);
            // The read-out's title line begins "f = "; its other lines hold ": " between name and
            // value.
            if (t.text.startsWith(QStringLiteral("f = ")))
                titled = true;
            else if (m.hasMatch())
                moreCount += m.captured(1).toInt();
            else if (t.text.contains(QStringLiteral(": ")))
                ++lines; // a glyph from another font continues a line in a text of its own
        }
        QVERIFY(titled);
        // Read-out lines plus those counted in "+N more" make up every hover entry.
        QCOMPARE(lines + moreCount, int(hoverEntriesOf(plot.get()).size()));
    }

    // What lies under the highlighted design is painted once into an image
    // and reused; the picture is the very one painting everything gives,
    // before and after each change, and only a change of what lies under it
    // paints the image again.
    void paintLayer_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<LayerChange>("change");
        QTest::addColumn<int>("rebuilt"); // -1: either
        // −1 marks changes where the layer may or may not be rebuilt. Only the unchanged repaint,
        // the hover, the theme and recolouring another design are run in the light theme as well;
        // every other change runs in the dark theme only.
        const std::tuple<LayerChange, const char*, int> changes[] = {
            {LayerChange::None, "repaint", 0},
            {LayerChange::Hover, "hover moves", 0},
            {LayerChange::HoverAway, "hover leaves", 0},
            {LayerChange::EditHighlighted, "edit the highlighted design", -1},
            {LayerChange::EditOther, "edit another design", 1},
            {LayerChange::Select, "select another", 1},
            {LayerChange::SelectNone, "select none", 1},
            {LayerChange::RecolourOther, "recolour another", 1},
            {LayerChange::RecolourHighlighted, "recolour the highlighted", -1},
            {LayerChange::HideOther, "hide another", 1},
            {LayerChange::Reorder, "reorder", 1},
            {LayerChange::FixedRange, "fixed range", -1},
            {LayerChange::Power, "power", -1},
            {LayerChange::PowerPerDriver, "power per driver", -1},
            {LayerChange::Theme, "theme", 1},
            {LayerChange::Resize, "resize", 1},
            {LayerChange::Font, "font", 1}};
        // Every change in the dark theme; what does not depend on the
        // theme's colours needs no second run in the light one.
        for (const auto& [kind, kindName] : kinds)
            for (const auto& [change, changeName, rebuilt] : changes)
                for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
                    if (mode == Theme::Dark || change == LayerChange::None ||
                        change == LayerChange::Hover || change == LayerChange::Theme ||
                        change == LayerChange::RecolourOther)
                        QTest::addRow("%s, %s, %s", kindName, changeName,
                                      mode == Theme::Dark ? "dark" : "light")
                            << kind << int(mode) << change << rebuilt;
    }
    // Two plots of one kind and one scene: one with the cached layer, one painting everything
    // directly. After each change their images must match pixel for pixel.
    void paintLayer()
    {
        QFETCH(Kind, kind);
        QFETCH(int, mode);
        QFETCH(LayerChange, change);
        QFETCH(int, rebuilt);
        Theme::instance()->setMode(Theme::Mode(mode));
        const std::unique_ptr<PlotBase> layered = makePlot(kind);
        const std::unique_ptr<PlotBase> direct = makePlot(kind);
        // The direct plot never builds a layer, so it is the reference for what painting
        // everything gives.
        direct->setPaintLayerEnabled(false);

        Scene scene;
        scene.models = fourDesigns();
        // Two drivers in the large vented box, so that power per driver changes its total power.
        scene.models[3].numDrivers = 2;
        // A hover over the plot, so that the read-out and crosshair are drawn over the layer in
        // every picture.
        scene.hoverAt = QPointF(0.37, 0.5);
        // Both plots get the scene and are rendered, and the images must be identical.
        const auto samePictures = [&](const char* when) {
            scene.apply(*layered);
            scene.apply(*direct);
            const QImage a = render(layered.get());
            const QImage b = render(direct.get());
            QCOMPARE(a.size(), b.size());
            QVERIFY2(
                a == b,
                qPrintable(
                    QStringLiteral("%1 pixels differ %2").arg(pixelsDiffering(a, b)).arg(when)));
        };
        // The first picture builds the layered plot's layer once; the direct plot builds none.
        samePictures("at first");
        QCOMPARE(layered->paintLayersBuilt(), quint64(1));
        QCOMPARE(direct->paintLayersBuilt(), quint64(0));

        // Each change edits the scene, the theme or the font; the next samePictures applies it to
        // both plots.
        switch (change) {
        case LayerChange::None:
            break;
        case LayerChange::Hover:
            scene.hoverAt = QPointF(0.71, 0.2);
            break;
        case LayerChange::HoverAway:
            scene.hoverAt.reset();
            break;
        case LayerChange::EditHighlighted:
            scene.models[1].volumeL = 65;
            break;
        case LayerChange::EditOther:
            scene.models[2].volumeL = 20;
            scene.models[0].volumeL = 25;
            break;
        case LayerChange::Select:
            scene.highlight = 2;
            break;
        case LayerChange::SelectNone:
            scene.highlight = -1;
            break;
        case LayerChange::RecolourOther:
            scene.models[2].color = QColor(0xdc, 0x26, 0x26);
            break;
        case LayerChange::RecolourHighlighted:
            scene.models[1].color = QColor(0x16, 0xa3, 0x4a);
            break;
        case LayerChange::HideOther:
            scene.models.removeAt(2);
            break;
        case LayerChange::Reorder:
            std::swap(scene.models[2], scene.models[3]);
            break;
        case LayerChange::FixedRange:
            scene.range = PlotScale::Range{1, 30};
            break;
        case LayerChange::Power:
            scene.power = 40;
            break;
        case LayerChange::PowerPerDriver:
            scene.perDriver = true;
            break;
        case LayerChange::Theme:
            Theme::instance()->setMode(mode == Theme::Dark ? Theme::Light : Theme::Dark);
            break;
        case LayerChange::Resize:
            scene.size = QSize(600, 330);
            break;
        // The font grows by 3 points on both plots, which changes text sizes and so the layout.
        case LayerChange::Font: {
            QFont f = layered->font();
            f.setPointSizeF(f.pointSizeF() + 3);
            layered->setFont(f);
            direct->setFont(f);
            break;
        }
        }
        // The pictures still match after the change.
        samePictures("after the change");
        // Where the count is fixed, the layer was built exactly that many times more.
        if (rebuilt >= 0)
            QCOMPARE(layered->paintLayersBuilt(), quint64(1 + rebuilt));
        // Painted again unchanged, the layer is reused.
        const quint64 built = layered->paintLayersBuilt();
        // The same scene again reuses the layer: the count stays where it was.
        samePictures("painted again");
        QCOMPARE(layered->paintLayersBuilt(), built);
    }

    // Each plot paints with and without models, in both themes; the images
    // are kept for a look when asked.
    void renders_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withModels");
        QTest::newRow("response, dark") << Kind::Response << int(Theme::Dark) << true;
        QTest::newRow("response, light") << Kind::Response << int(Theme::Light) << true;
        QTest::newRow("response, empty") << Kind::Response << int(Theme::Dark) << false;
        QTest::newRow("group delay, dark") << Kind::GroupDelay << int(Theme::Dark) << true;
        QTest::newRow("group delay, light") << Kind::GroupDelay << int(Theme::Light) << true;
        QTest::newRow("group delay, empty") << Kind::GroupDelay << int(Theme::Light) << false;
        QTest::newRow("voltage, dark") << Kind::Voltage << int(Theme::Dark) << true;
        QTest::newRow("voltage, light") << Kind::Voltage << int(Theme::Light) << true;
        QTest::newRow("voltage, empty") << Kind::Voltage << int(Theme::Dark) << false;
        QTest::newRow("excursion, dark") << Kind::Excursion << int(Theme::Dark) << true;
        QTest::newRow("excursion, light") << Kind::Excursion << int(Theme::Light) << true;
        QTest::newRow("excursion, empty") << Kind::Excursion << int(Theme::Light) << false;
        QTest::newRow("port velocity, dark") << Kind::PortVelocity << int(Theme::Dark) << true;
        QTest::newRow("port velocity, light") << Kind::PortVelocity << int(Theme::Light) << true;
        QTest::newRow("port velocity, empty") << Kind::PortVelocity << int(Theme::Dark) << false;
        QTest::newRow("max SPL, dark") << Kind::MaxSpl << int(Theme::Dark) << true;
        QTest::newRow("max SPL, light") << Kind::MaxSpl << int(Theme::Light) << true;
        QTest::newRow("max SPL, empty") << Kind::MaxSpl << int(Theme::Light) << false;
    }
    void renders()
    {
        QFETCH(Kind, kind);
        QFETCH(int, mode);
        QFETCH(bool, withModels);
        // Each kind in both themes, with and without designs.
        Theme::instance()->setMode(Theme::Mode(mode));
        const std::unique_ptr<PlotBase> plot = makePlot(kind);
        plot->resize(1000, 500);
        const QList<BoxModel> designs = threeDesigns();
        if (withModels)
            plot->setModels(designs, 1);
        // The hover stands at 0.37 of the width, for the crosshair check below.
        const QRectF r = plot->plotRect();
        moveMouse(plot.get(), QPointF(r.left() + 0.37 * r.width(), r.center().y()));
        const QImage img = render(plot.get());
        // Images are saved under the row's name, with ", " replaced by "-".
        keep(img, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), "-"));

        const Theme* t = Theme::instance();
        // The corner pixel lies outside the plot rectangle and shows the page background.
        QCOMPARE(img.pixelColor(2, 2), t->pageBg());
        // Some pixels carry the plot background, so the plot area was painted.
        QVERIFY(pixelsNear(img, t->plotBg()) > 0);
        // The highlighted vented model is drawn opaque and wide. It wears
        // the light theme's first design colour, which the dark theme draws
        // as its own first.
        QCOMPARE(designs[1].color, Theme::seriesColors(Theme::Light).first());
        // More than 200 pixels within 6 levels of the current theme's first series colour appear
        // only when designs are drawn.
        QCOMPARE(pixelsNear(img, t->seriesColors().first(), 6) > 200, withModels);
        // The crosshair stands only over a plot with curves.
        const int x = int(r.left() + 0.37 * r.width());
        // A pixel at the hover's x, 3 px above the bottom of the plot rectangle, differs from the
        // background only when the crosshair is drawn, which happens only with designs.
        const QColor between = img.pixelColor(x, int(r.bottom()) - 3);
        QCOMPARE(between != t->plotBg(), withModels);
    }
};

CORVANE_TEST_MAIN(TestPlots)
#include "tst_plots.moc"
