/*
 * Base widget of the frequency plots. It holds the models, the y-range and the power, and each
 * setter bumps a version counter; derived plots compare these through curvesCurrent stamps to know
 * when to recompute. A paint draws the background, the axes and the curves that are not
 * highlighted as one layer, then the highlight, the legend and the hover read-out over it. The
 * layer can be kept as an image, reused while a PaintRecorder recording of the same painting still
 * matches its key. Polylines are cached per source point array, keyed by its storage address, and
 * pruned across paints. Legend placement is cached by the same versions and uses a CurveCoverage
 * built from drawnCurves to find the corner that hides the least curve.
 */
#include "PlotBase.h"

#include "PaintRecorder.h"
#include "ResponseInputs.h"
#include "Theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// Mouse tracking delivers mouseMoveEvent without a button held, which the hover read-out needs. A
// theme change only schedules a repaint, because the layer key already records the colours as
// painted.
PlotBase::PlotBase(int minimumHeight, double defaultPower, QWidget* parent)
    : QWidget(parent), power(defaultPower)
{
    setMinimumSize(400, minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    connect(Theme::instance(), &Theme::themeChanged, this, [this] { update(); });
}

void PlotBase::setModels(const QList<BoxModel>& newModels, int newActiveIndex)
{
    models = newModels;
    activeIndex = newActiveIndex;
    // Bumping a version, rather than clearing caches here, lets each cache notice the change on
    // its next use.
    inputsChanged(modelsVersion);
}

void PlotBase::clearModels()
{
    models.clear();
    activeIndex = -1;
    inputsChanged(modelsVersion);
}

void PlotBase::setYRange(double min, double max)
{
    yMin = min;
    yMax = max;
    inputsChanged(rangeVersion);
}

void PlotBase::clearYRange()
{
    yMin.reset();
    yMax.reset();
    inputsChanged(rangeVersion);
}

// Power and the per-driver choice share one version, since either changes the total power.
void PlotBase::setPower(double watts)
{
    power = watts;
    inputsChanged(powerVersion);
}

void PlotBase::setPowerPerDriver(bool perDriver)
{
    powerPerDriver = perDriver;
    inputsChanged(powerVersion);
}

double PlotBase::totalPower(const BoxModel& model) const
{
    return drive().totalPower(model);
}

QRectF PlotBase::plotRect() const
{
    // With no curves there is no legend, so the plot keeps the full frame; otherwise the legend
    // placement may narrow it.
    if (!hasCurves())
        return PlotScale::plotRect(QSizeF(size()), rightMargin);
    return legendPlacement().plot;
}

QSize PlotBase::sizeHint() const
{
    return QSize(640, 320);
}

// Dropping the image and its key makes the next paint either rebuild the layer or paint the
// content directly.
void PlotBase::setPaintLayerEnabled(bool enabled)
{
    layerEnabled = enabled;
    layer = QImage();
    layerKey.clear();
    update();
}

void PlotBase::paintEvent(QPaintEvent*)
{
    // The polylines of curves no longer painted go.
    if (keptLines.size() > 2 * linesThisPaint + 64) {
        for (auto it = keptLines.begin(); it != keptLines.end();)
            it = it->paint == paintCount ? std::next(it) : keptLines.erase(it);
    }
    ++paintCount;
    linesThisPaint = 0;
    QPainter p(this);
    const QRectF r = plotRect();
    if (!hasCurves()) {
        paintBackground(p, r);
        paintAxes(p, r);
        paintEmptyState(p, r, emptyStateHint());
        return;
    }
    // When the layer cannot be used, the same content is painted straight onto the widget.
    // save/restore keeps its pen, font and clip from reaching the overlays.
    if (!drawPaintLayer(p, r)) {
        p.save();
        paintLayerContent(p, r);
        p.restore();
    }
    // The overlays set their own antialiasing and font, whatever state the layer content left
    // behind.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(labelFont());
    paintHighlightAndOverlays(p, r);
}

void PlotBase::changeEvent(QEvent* event)
{
    // The key records colours and fonts as painted; these only make sure a
    // change is painted at all.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // Clearing the key forces the layer to be rebuilt, and invalidating the placement lays the
        // legend out again with the new font metrics.
        layerKey.clear();
        legendPlace.valid = false;
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void PlotBase::paintLayerContent(QPainter& p, const QRectF& r) const
{
    paintBackground(p, r);
    paintAxes(p, r);
    paintUnderHighlight(p, r);
}

// Painter state as a paint event on this widget starts with it.
static void startLikeWidget(QPainter& p, const QWidget* w)
{
    // The layer painter and the key painter start as the widget painter does, so cached and
    // directly painted content match, and the key records the same state.
    p.setPen(w->palette().color(w->foregroundRole()));
    p.setBackground(w->palette().brush(w->backgroundRole()));
    p.setFont(w->font());
}

// Returns false whenever the widget painter must paint the layer content itself.
bool PlotBase::drawPaintLayer(QPainter& p, const QRectF& r)
{
    if (!layerEnabled)
        return false;
    // The copy is exact only onto a raster image of the same format, on the
    // same pixel grid (a scale by the pixel ratio and a whole-pixel shift),
    // over nothing the layer would have to blend with.
    QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    if (!target || target->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage*>(target)->format();
    const QTransform t = p.deviceTransform();
    // The horizontal scale is taken as the pixel ratio; the vertical scale must equal it and the
    // shift must be whole pixels. An opaque page background keeps the copy from having to blend
    // with what lies beneath.
    const qreal dpr = t.m11();
    if (t.type() > QTransform::TxScale || !(dpr > 0) || t.m22() != dpr ||
        t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()) ||
        Theme::instance()->pageBg().alpha() != 255)
        return false;

    // The key is rebuilt on every paint by recording the layer content, and the image is repainted
    // only when that recording differs.
    QByteArray key = paintLayerKey(r, format, dpr);
    if (layer.isNull() || key != layerKey) {
        // The image covers the widget rounded up to whole device pixels: a width of 641 at ratio
        // 1.5 gives ceil(961.5) = 962.
        layer = QImage(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)), format);
        layer.setDevicePixelRatio(dpr);
        // Resolution in dots per metre from the logical dpi (96 / 0.0254 ≈ 3780), so text inside
        // the image is laid out as it is on the widget.
        layer.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        layer.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        layer.fill(Qt::transparent);
        QPainter lp(&layer);
        startLikeWidget(lp, this);
        paintLayerContent(lp, r);
        lp.end();
        layerKey = std::move(key);
        ++layersBuilt;
    }
    p.save();
    // Source mode replaces the destination pixels instead of blending, so the copy matches the
    // painted content exactly.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), layer);
    p.restore();
    return true;
}

// Takes the recorded commands and appends what changes the pixels but not the commands: widget
// size, pixel ratio, image format, dpi and the widget font.
QByteArray PlotBase::paintLayerKey(const QRectF& r, QImage::Format format, qreal dpr) const
{
    PaintRecorder commands(size(), logicalDpiX(), logicalDpiY());
    QPainter kp(&commands);
    startLikeWidget(kp, this);
    paintLayerContent(kp, r);
    kp.end();

    QByteArray key = commands.recording();
    const qreal grid[] = {qreal(width()), qreal(height()),      dpr,
                          qreal(format),  qreal(logicalDpiX()), qreal(logicalDpiY())};
    key.append(reinterpret_cast<const char*>(grid), sizeof grid);
    key.append(font().toString().toUtf8());
    return key;
}

void PlotBase::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    const std::optional<double> f = PlotScale::hoverFrequencyAt(plotRect(), pos.x(), pos.y());
    if (f) {
        // Moves smaller than the threshold keep the read-out where it is and cause no repaint.
        if (std::fabs(*f - hoverFrequency) > PlotScale::hoverThreshold) {
            hoverFrequency = *f;
            update();
        }
    } else if (hoverFrequency >= 0) {
        hoverFrequency = -1;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void PlotBase::leaveEvent(QEvent* event)
{
    hoverFrequency = -1;
    update();
    QWidget::leaveEvent(event);
}

bool PlotBase::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // shownLegend is the legend as last painted, so the hit test matches what the user sees.
        const int i = legendRowAt(shownLegend, help->pos());
        const LegendLayout::Place* place = i >= 0 ? &shownLegend.places[i] : nullptr;
        // A tooltip appears only for an entry row whose shown text differs from its full name,
        // that is, a row that was cut short.
        if (place && place->row >= 0 && place->text != shownLegend.entries[place->row].name) {
            const QRect row =
                QRectF(place->left, place->top, shownLegend.columnWidth, place->height)
                    .toAlignedRect();
            QToolTip::showText(help->globalPos(), shownLegend.entries[place->row].name, this, row);
        } else {
            QToolTip::hideText();
            // Ignoring the event lets it pass on when no tooltip is shown; returning true still
            // keeps QWidget from handling it.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

QList<LegendEntry> PlotBase::legendRows() const
{
    QList<LegendEntry> rows = legendEntries();
    // Each model the plot leaves out adds two rows after the plot's own entries: its name, then
    // the reason.
    for (int i = 0; i < models.size(); ++i) {
        const QString note = leftOutNote(i);
        if (note.isEmpty())
            continue;
        const QColor c = modelColor(i);
        rows.append({c, models[i].name, Qt::NoPen, isHighlighted(i), false});
        rows.append({c, note, Qt::NoPen, isHighlighted(i), true});
    }
    return rows;
}

QString PlotBase::leftOutNote(int i) const
{
    if (drawsDesign(i))
        return QString();
    // A single-model list, asking what inputs that model lacks. When none are missing, the values
    // are set but gave no curve.
    const QString missing = missingInputsHint({models[i]}, 0, QStringLiteral("its curve"));
    return missing.isEmpty() ? QStringLiteral("Its values give no curve.") : missing;
}

LegendLayout PlotBase::placedLegend() const
{
    // Kept for the tooltip handler, which must hit-test the legend as painted.
    shownLegend = legendPlacement().legend;
    return shownLegend;
}

const PlotBase::LegendPlace& PlotBase::legendPlacement() const
{
    const double c = speedOfSound.value();
    const int mode = int(Theme::instance()->mode());
    LegendPlace& last = legendPlace;
    // The cache is reused only while every input to the layout is unchanged: the versions, the
    // speed of sound, the widget size, the margin and the theme mode.
    if (last.valid && last.models == modelsVersion && last.power == powerVersion &&
        last.range == rangeVersion && last.speedOfSound == c && last.widget == size() &&
        last.margin == rightMargin && last.mode == mode)
        return last;
    const QRectF frame = PlotScale::plotRect(QSizeF(size()), rightMargin);
    // The plot first gets the full frame and the legend gets nothing; each early return below
    // keeps what has been set by then.
    last = {modelsVersion, powerVersion, rangeVersion, c,     size(),
            rightMargin,   mode,         true,         frame, {}};
    const QList<LegendEntry> rows = legendRows();
    const LegendLayout laidOut = layoutLegend(frame, rows, legendPrefersRight);
    last.legend = laidOut;
    if (laidOut.places.isEmpty())
        return last;
    // The candidate places are scored by how much curve each would hide, and the least covered
    // wins.
    const QList<QRectF> places = legendPlaces(frame, laidOut.box.size(), legendPrefersRight);
    const std::shared_ptr<const CurveCoverage> coverage = curveCoverage(frame);
    const int best = leastCovering(places, *coverage);
    if (best < 0)
        return last;
    last.legend = movedLegend(laidOut, places[best].topLeft());
    // Where every corner would hide a curve, more than a graze along the
    // backing's edge, the legend stands beside the plot, right of whatever
    // the margin holds, in narrower columns, while the plot keeps two thirds
    // of its width.
    if (!(coverage->lengthInside(places[best]) > 1))
        return last;
    const LegendLayout beside =
        layoutLegend(QRectF(frame.topLeft(), QSizeF(frame.width() * 2 / 3, frame.height())), rows,
                     legendPrefersRight);
    // The beside layout takes its width plus an 8 px gap, and is used only while that stays within
    // a third of the frame: at 600 px wide, a 150 px box gives 158 ≤ 200, so the plot's right edge
    // moves 158 px to the left.
    const double room = beside.box.width() + 8;
    if (beside.places.isEmpty() || room > frame.width() / 3)
        return last;
    last.plot.setRight(frame.right() - room);
    // The legend stands 4 px in from the widget's right edge, level with the plot's top.
    last.legend = movedLegend(beside, QPointF(width() - 4 - beside.box.width(), frame.top()));
    return last;
}

std::shared_ptr<const CurveCoverage> PlotBase::curveCoverage(const QRectF& r) const
{
    const double c = speedOfSound.value();
    CoverageKey& k = coverageKey;
    // Versions alone decide a rebuild only when the plot rect is also the same.
    if (coverage && k.models == modelsVersion && k.power == powerVersion &&
        k.range == rangeVersion && k.speedOfSound == c && k.plot == r)
        return coverage;
    // Selecting, recolouring or renaming a design leaves every polyline as
    // it was kept: the grid stays too.
    const QList<QPolygonF> lines = drawnCurves(r);
    // Matching storage addresses and sizes mean curvePolyline handed back the same kept polylines,
    // so the coverage grid still holds.
    const bool same = coverage && k.plot == r && lines.size() == k.lines.size() &&
                      std::equal(lines.cbegin(), lines.cend(), k.lines.cbegin(),
                                 [](const QPolygonF& a, const QPolygonF& b) {
                                     return a.constData() == b.constData() && a.size() == b.size();
                                 });
    if (!same)
        coverage = std::make_shared<const CurveCoverage>(r, lines);
    // The lines are held, so that their storage is not reused by others.
    k = {modelsVersion, powerVersion, rangeVersion, c, r, lines};
    return coverage;
}

void PlotBase::setRightMargin(double margin)
{
    rightMargin = margin;
    update();
}

bool PlotBase::hasHighlight() const
{
    return activeIndex >= 0 && activeIndex < models.size();
}

// The highlighted model goes last, so it is drawn over all the others.
QVector<int> PlotBase::drawingOrder() const
{
    QVector<int> order;
    order.reserve(models.size());
    for (int i = 0; i < models.size(); ++i)
        if (!isHighlighted(i))
            order.append(i);
    if (hasHighlight())
        order.append(activeIndex);
    return order;
}

QColor PlotBase::modelColor(int index) const
{
    return PlotColours::designColour(models[index].color, index);
}

std::optional<PlotScale::Range> PlotBase::fixedRange() const
{
    return PlotScale::usableFixedRange(yMin, yMax);
}

// Returns true when nothing the caller's curves depend on has changed. Otherwise it stores the
// current versions and returns false, so the caller recomputes once. The power version counts only
// for stamps that depend on power.
bool PlotBase::curvesCurrent(CurveStamp& stamp) const
{
    const double c = speedOfSound.value();
    if (stamp.valid && stamp.modelsSeen == modelsVersion && stamp.rangeSeen == rangeVersion &&
        (!stamp.dependsOnPower || stamp.powerSeen == powerVersion) && stamp.speedOfSound == c)
        return true;
    stamp.modelsSeen = modelsVersion;
    stamp.powerSeen = powerVersion;
    stamp.rangeSeen = rangeVersion;
    stamp.speedOfSound = c;
    stamp.valid = true;
    return false;
}

void PlotBase::inputsChanged(quint64& version)
{
    ++version;
    update();
}

// The page background fills the whole widget and the plot background only r, which leaves the
// margins in page colour.
void PlotBase::paintBackground(QPainter& p, const QRectF& r) const
{
    const Theme* t = Theme::instance();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), t->pageBg());
    p.fillRect(r, t->plotBg());
}

QFont PlotBase::labelFont() const
{
    QFont f(QGuiApplication::font().family());
    f.setPointSizeF(8);
    return f;
}

void PlotBase::paintFrequencyGrid(QPainter& p, const QRectF& r) const
{
    p.setPen(QPen(Theme::instance()->grid(), 1, Qt::SolidLine));
    for (double f : PlotScale::gridFrequencies()) {
        const double x = PlotScale::frequencyToX(r, f);
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
}

// The axis as fitted to the height of r and the line height of the label font. The grid and the
// labels both use it, so every grid line has a label.
PlotScale::Axis PlotBase::shownAxis(const QRectF& r, const PlotScale::Axis& axis) const
{
    return PlotScale::fittedAxis(axis, r.height(), QFontMetricsF(labelFont()).height());
}

void PlotBase::paintValueGrid(QPainter& p, const QRectF& r, const PlotScale::Axis& axis) const
{
    p.setPen(QPen(Theme::instance()->grid(), 1, Qt::SolidLine));
    const PlotScale::Axis shown = shownAxis(r, axis);
    for (double v : shown.tickValues()) {
        const double y = PlotScale::valueToY(r, v, axis.min, axis.max);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void PlotBase::paintFrequencyLabels(QPainter& p, const QRectF& r) const
{
    p.setPen(Theme::instance()->plotTickText());
    for (double f : PlotScale::gridFrequencies()) {
        const double x = PlotScale::frequencyToX(r, f);
        // Each label is centred in a 40 px box on its grid line, just below the plot.
        p.drawText(QRectF(x - 20, r.bottom() + 2, 40, 14), Qt::AlignHCenter | Qt::AlignVCenter,
                   PlotScale::frequencyLabel(f));
    }
}

void PlotBase::paintValueLabels(QPainter& p, const QRectF& r, const PlotScale::Axis& axis) const
{
    p.setPen(Theme::instance()->plotTickText());
    const PlotScale::Axis shown = shownAxis(r, axis);
    for (double v : shown.tickValues()) {
        const double y = PlotScale::valueToY(r, v, axis.min, axis.max);
        // Labels are right-aligned in the left margin, ending 4 px before the plot.
        p.drawText(QRectF(0, y - 8, r.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   shown.label(v));
    }
}

void PlotBase::paintRotatedTitle(QPainter& p, const QRectF& r, const QPointF& centre,
                                 const QString& title) const
{
    p.save();
    p.translate(centre);
    p.rotate(-90);
    // After the translate and a -90° turn, the rect is centred on the origin, so the title is
    // centred on centre and reads bottom to top.
    p.drawText(QRectF(-r.height() / 2, -14, r.height(), 28), Qt::AlignCenter, title);
    p.restore();
}

void PlotBase::paintAxisTitles(QPainter& p, const QRectF& r, const QString& yTitle) const
{
    p.setPen(Theme::instance()->plotText());
    paintRotatedTitle(p, r, QPointF(14, r.top() + r.height() / 2), yTitle);
    p.drawText(QRectF(r.left(), r.bottom() + 20, r.width(), 16),
               Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Frequency (Hz)"));
}

void PlotBase::paintAxisLines(QPainter& p, const QRectF& r, bool rightEdge) const
{
    p.setPen(QPen(Theme::instance()->plotText(), 1.5, Qt::SolidLine));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    if (rightEdge)
        p.drawLine(r.topRight(), r.bottomRight());
}

void PlotBase::paintGrid(QPainter& p, const QRectF& r, const PlotScale::Axis& axis) const
{
    p.setFont(labelFont());
    paintFrequencyGrid(p, r);
    paintValueGrid(p, r, axis);
    paintFrequencyLabels(p, r);
    paintValueLabels(p, r, axis);
}

void PlotBase::paintFrame(QPainter& p, const QRectF& r, const PlotScale::Axis& axis,
                          const QString& yTitle) const
{
    paintGrid(p, r, axis);
    paintAxisTitles(p, r, yTitle);
    paintAxisLines(p, r);
}

void PlotBase::paintEmptyState(QPainter& p, const QRectF& r, const QString& message) const
{
    QFont f(QGuiApplication::font().family());
    f.setPointSizeF(12);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Theme::instance()->plotHint());
    p.drawText(r, Qt::AlignCenter, message);
}

void PlotBase::paintHoverReadout(QPainter& p, const QRectF& r,
                                 const QList<HoverEntry>& entries) const
{
    if (!(hoverFrequency > 0))
        return;
    drawHoverReadout(&p, r, PlotScale::frequencyToX(r, hoverFrequency), hoverFrequency, entries);
}

QPolygonF PlotBase::curvePolyline(const QRectF& r, const QVector<QPointF>& points, double vMin,
                                  double vMax) const
{
    // Entries are keyed by the storage address of the point array, and a first use in a paint
    // counts toward linesThisPaint for the pruning in paintEvent.
    KeptLine& kept = keptLines[points.constData()];
    if (kept.paint != paintCount) {
        kept.paint = paintCount;
        ++linesThisPaint;
    }
    // The same storage and size, rect and range return the same QPolygonF; curveCoverage relies on
    // that to see that nothing changed.
    if (kept.points.constData() == points.constData() && kept.points.size() == points.size() &&
        kept.r == r && kept.vMin == vMin && kept.vMax == vMax)
        return kept.line;
    // Holding a copy of points keeps their storage alive, so the key address cannot be reused by
    // another array while the entry exists.
    kept.points = points;
    kept.r = r;
    kept.vMin = vMin;
    kept.vMax = vMax;
    kept.line = polylineOf(r, points, vMin, vMax);
    return kept.line;
}

QPolygonF PlotBase::polylineOf(const QRectF& r, const QVector<QPointF>& points, double vMin,
                               double vMax)
{
    QPolygonF line;
    line.reserve(points.size());
    for (const QPointF& pt : points) {
        // Non-finite values are skipped, so their neighbours are joined directly; values outside
        // the range are clamped to the plot's edge.
        if (!std::isfinite(pt.y()))
            continue;
        const double y = PlotScale::valueToY(r, pt.y(), vMin, vMax);
        if (!std::isfinite(y))
            continue;
        line.append(QPointF(PlotScale::frequencyToX(r, pt.x()), PlotScale::clampY(r, y)));
    }
    return line;
}

void PlotBase::strokeCurve(QPainter& p, const QPolygonF& curve, const QPen& pen)
{
    if (curve.size() < 2)
        return;
    // Under a recorder the curve and the pen are recorded as they are, since the pieces cut below
    // follow from those two alone.
    if (PaintRecorder::isRecording(p)) {
        // The pieces follow from the curve and the pen alone.
        p.setPen(pen);
        p.drawPolyline(curve);
        return;
    }
    // A zero width, Qt's cosmetic pen, is measured as 1.
    const double w = pen.widthF() > 0 ? pen.widthF() : 1;
    // On and off lengths of Qt's own dash and dot patterns, in pen widths.
    double pattern[2] = {0, 0};
    switch (pen.style()) {
    case Qt::SolidLine:
        break;
    case Qt::DashLine:
        pattern[0] = 4 * w;
        pattern[1] = 2 * w;
        break;
    case Qt::DotLine:
        pattern[0] = w;
        pattern[1] = 2 * w;
        break;
    // Any other style is left to Qt's own stroking.
    default:
        p.setPen(pen);
        p.drawPolyline(curve);
        return;
    }

    QVector<QLineF> pieces;
    pieces.reserve(curve.size());
    if (pattern[0] == 0) {
        for (int i = 0; i + 1 < curve.size(); ++i)
            pieces.append(QLineF(curve[i], curve[i + 1]));
    } else {
        int phase = 0; // 0 on, 1 off
        double left = pattern[0];
        // The dash state carries across vertices. With a 2 px dash the pattern is 8 on and 4 off;
        // a first segment of length 10 yields the piece 0–8, then the off run starts, and its
        // remaining 2 continue into the next segment.
        for (int i = 0; i + 1 < curve.size(); ++i) {
            const QPointF a = curve[i], b = curve[i + 1];
            const double length = QLineF(a, b).length();
            // Zero-length segments are skipped, since at() divides by the length.
            if (!(length > 0))
                continue;
            const auto at = [&](double t) { return a + (b - a) * (t / length); };
            double t = 0;
            while (length - t > left) {
                if (phase == 0)
                    pieces.append(QLineF(at(t), at(t + left)));
                t += left;
                phase = 1 - phase;
                left = pattern[phase];
            }
            if (phase == 0 && length > t)
                pieces.append(QLineF(at(t), b));
            // Whatever remains of the current on or off run carries into the next segment.
            left -= length - t;
        }
    }

    QPen piecePen = pen;
    piecePen.setStyle(Qt::SolidLine);
    // Square ends close the joints of an opaque line; on a translucent one
    // they would overlap into beads, so its pieces end flat.
    piecePen.setCapStyle(pattern[0] == 0 && pen.color().alpha() == 255 ? Qt::SquareCap
                                                                       : Qt::FlatCap);
    p.setPen(piecePen);
    p.drawLines(pieces);
}

// Highlighted curves are 3 px wide, the others 1.8 px.
QPen PlotBase::mainCurvePen(const QColor& color, bool highlighted)
{
    // The others stand back, translucent, but each still reads on the plot;
    // where no lightness makes that at this alpha (a light plot) the thinner
    // line is drawn opaque.
    return QPen(PlotColours::curvePenColour(color, highlighted, false), highlighted ? 3 : 1.8,
                Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
}

// Thinner than the main pen at either state, with the dash style chosen by the caller, as used for
// the dashed thermal curve.
QPen PlotBase::subCurvePen(const QColor& color, bool highlighted, Qt::PenStyle style)
{
    return QPen(PlotColours::curvePenColour(color, highlighted, true), highlighted ? 1.8 : 1.2,
                style, Qt::FlatCap, Qt::RoundJoin);
}

QColor PlotBase::lineColour(const QColor& color, int alpha)
{
    return PlotColours::lineColour(color, alpha);
}

// Takes the colour by value, so the caller's colour is left unchanged.
QColor PlotBase::withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}
