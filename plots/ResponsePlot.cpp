/*
 * Paints the SPL response plot from the ResponseCurves that curves() returns: curves of models
 * that are not highlighted first, then the highlighted model on top, then that model's vertical
 * markers and ±3 dB level lines, the legend and the hover read-out. Curves and axis are read as
 * stored. Only the hover read-out evaluates levels again, through ResponseCurves::levelsAt at the
 * exact hover frequency. Vented models add cone (dashed) and port (dotted) curves, and sixth-order
 * bandpass models add front-port (dotted) and rear-port (dashed) curves. The legend rows use the
 * same pens as the painting.
 */
#include "ResponsePlot.h"

#include "LegendNotes.h"
#include "ResponseInputs.h"
#include "Theme.h"

#include <QPainter>

#include <cmath>

ResponsePlot::ResponsePlot(QWidget* parent) : CurvePlot(300, 1, parent) {}

ResponsePlot::~ResponsePlot() = default;

QString ResponsePlot::yTitle() const
{
    // The unit names whether the power is per driver; PlotScale::powerText formats the number
    // itself.
    return QStringLiteral("SPL  (dB, %1 %2 / 1 m)")
        .arg(PlotScale::powerText(power),
             powerPerDriver ? QStringLiteral("W/driver") : QStringLiteral("W"));
}

QList<LegendEntry> ResponsePlot::legendEntries() const
{
    const ResponseCurves& data = curves();
    QList<LegendEntry> legend;
    // data.models is indexed by the model's position, so it must hold one entry per model in the
    // same order.
    for (int i = 0; i < models.size(); ++i) {
        // A model left out of the legend also loses its part rows, because the whole iteration is
        // skipped.
        if (!data.models[i].inLegend)
            continue;
        const BoxModel& m = models[i];
        const QColor c = modelColor(i);
        const bool hl = isHighlighted(i);
        legend.append({c, m.name, Qt::SolidLine, hl, false});
        // A bandpass design whose ports cancel gets an extra row straight after its name.
        if (data.models[i].portsCancel)
            legend.append(portsCancelRow(c, hl));
        // These pen styles must stay in step with paintModelCurves: vented cone dashed and port
        // dotted, bandpass front dotted and rear dashed.
        if (m.encType == EncType::Vented) {
            legend.append({c, QStringLiteral("Cone"), Qt::DashLine, hl, true});
            legend.append({c, QStringLiteral("Port"), Qt::DotLine, hl, true});
        } else if (m.encType == EncType::Bandpass6) {
            legend.append({c, QStringLiteral("Front port"), Qt::DotLine, hl, true});
            legend.append({c, QStringLiteral("Rear port"), Qt::DashLine, hl, true});
        }
    }
    return legend;
}

QList<HoverEntry> ResponsePlot::hoverEntries() const
{
    QList<HoverEntry> entries;
    // The negated comparison also rejects NaN, so zero, negative or unset hover frequencies give
    // no read-out.
    if (!(hoverFrequency > 0))
        return entries;
    const ResponseCurves& data = curves();
    const QRectF r = plotRect();
    const PlotScale::Axis& a = data.axis;
    // Each row sits at its value's height on the current axis, with the value shown to one
    // decimal, e.g. 92.34 → "92.3 dB".
    const auto entry = [&](const QColor& c, const QString& name, double v) {
        entries.append({c, name, PlotScale::valueToY(r, v, a.min, a.max),
                        QStringLiteral("%1 dB").arg(v, 0, 'f', 1)});
    };
    for (int i = 0; i < models.size(); ++i) {
        const ResponseCurves::ModelCurves& mc = data.models[i];
        if (!mc.inHover)
            continue;
        const BoxModel& m = models[i];
        const QColor c = modelColor(i);
        // The level is evaluated at the exact hover frequency rather than read between the stored
        // curve points, using the figures, drive, total power and reference stored for this model.
        const ResponseCurves::Levels L = ResponseCurves::levelsAt(
            m, mc.figures, mc.drive, mc.totalPower, mc.reference, hoverFrequency);
        if (m.encType == EncType::Vented) {
            // Part rows are dimmed to alpha 200 when highlighted and 120 otherwise.
            const QColor part = withAlpha(c, isHighlighted(i) ? 200 : 120);
            // NaN parts are skipped one by one, so a vented model may show its total without cone
            // or port.
            if (std::isfinite(L.main))
                entry(c, m.name + QStringLiteral(" (total)"), L.main);
            if (std::isfinite(L.first))
                entry(part, QStringLiteral("  cone"), L.first);
            if (std::isfinite(L.second))
                entry(part, QStringLiteral("  port"), L.second);
        } else if (std::isfinite(L.main)) {
            entry(c, m.name, L.main);
        }
    }
    return entries;
}

void ResponsePlot::paintAxes(QPainter& p, const QRectF& r) const
{
    paintFrame(p, r, curves().axis, yTitle());
}

QString ResponsePlot::emptyStateHint() const
{
    // With designs on the page, what they still lack is the news.
    const QString missing =
        missingInputsHint(models, highlightedIndex(), QStringLiteral("its frequency response"));
    return missing.isEmpty() ? QStringLiteral("Add a model to see its frequency response.")
                             : missing;
}

void ResponsePlot::paintModelCurves(QPainter& p, const QRectF& r, int i) const
{
    const ResponseCurves& data = curves();
    const PlotScale::Axis& a = data.axis;
    const ResponseCurves::ModelCurves& mc = data.models[i];
    if (!mc.hasCurve)
        return;
    const QColor c = modelColor(i);
    const bool hl = isHighlighted(i);
    strokeCurve(p, curvePolyline(r, mc.main, a.min, a.max), mainCurvePen(c, hl));
    const EncType type = models[i].encType;
    // Only vented and sixth-order bandpass models carry first and second curves.
    if (type != EncType::Vented && type != EncType::Bandpass6)
        return;
    const bool vented = type == EncType::Vented;
    strokeCurve(p, curvePolyline(r, mc.first, a.min, a.max),
                subCurvePen(c, hl, vented ? Qt::DashLine : Qt::DotLine));
    strokeCurve(p, curvePolyline(r, mc.second, a.min, a.max),
                subCurvePen(c, hl, vented ? Qt::DotLine : Qt::DashLine));
}

// Returns the same polylines paintModelCurves strokes, for every model with a curve, highlighted
// or not.
QList<QPolygonF> ResponsePlot::drawnCurves(const QRectF& r) const
{
    const ResponseCurves& data = curves();
    const PlotScale::Axis& a = data.axis;
    QList<QPolygonF> lines;
    for (int i = 0; i < models.size(); ++i) {
        const ResponseCurves::ModelCurves& mc = data.models[i];
        if (!mc.hasCurve)
            continue;
        lines.append(curvePolyline(r, mc.main, a.min, a.max));
        const EncType type = models[i].encType;
        if (type != EncType::Vented && type != EncType::Bandpass6)
            continue;
        lines.append(curvePolyline(r, mc.first, a.min, a.max));
        lines.append(curvePolyline(r, mc.second, a.min, a.max));
    }
    return lines;
}

void ResponsePlot::paintUnderHighlight(QPainter& p, const QRectF& r) const
{
    // The clip keeps curves that run past the axis range out of the margins; save/restore stops
    // the clip and brush from reaching later painting.
    p.save();
    p.setClipRect(r);
    p.setBrush(Qt::NoBrush);
    // The highlighted model is skipped here and painted later over the others.
    for (int i = 0; i < models.size(); ++i)
        if (!isHighlighted(i))
            paintModelCurves(p, r, i);
    p.restore();
}

void ResponsePlot::paintHighlightAndOverlays(QPainter& p, const QRectF& r) const
{
    if (hasHighlight()) {
        p.save();
        p.setClipRect(r);
        p.setBrush(Qt::NoBrush);
        paintModelCurves(p, r, activeIndex);
        p.restore();
    }

    // The legend is laid out first so that the labels keep off it, and
    // painted over the marker lines.
    const LegendLayout legend = placedLegend();
    LabelSpace space(r);
    space.take(legend.box);
    // Marker labels are kept off the legend box and the drawn curves, and the legend is painted
    // after the marker lines so it covers them.
    space.avoid(curveCoverage(r));
    paintMarkers(p, r, space);
    paintLegend(&p, legend);
    // The hover read-out is painted last so it lies over everything else.
    paintHoverReadout(p, r, hoverEntries());
}

void ResponsePlot::paintMarkers(QPainter& p, const QRectF& r, LabelSpace& space) const
{
    if (!hasHighlight())
        return;
    const QColor c = modelColor(activeIndex);
    p.setBrush(Qt::NoBrush);
    const ResponseCurves& data = curves();
    const ResponseCurves::ModelCurves& mc = data.models[activeIndex];
    const Theme* t = Theme::instance();

    const QVector<ResponseCurves::Marker> markers =
        ResponseCurves::markers(models[activeIndex], mc.figures);
    QList<double> markerX;
    for (const ResponseCurves::Marker& mk : markers) {
        const double x = PlotScale::frequencyToX(r, mk.frequency);
        markerX.append(x);
        p.setPen(QPen(lineColour(c, mk.alpha), mk.width, mk.style));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }

    const QVector<ResponseCurves::ReferenceLine> lines =
        ResponseCurves::referenceLines(mc.figures, mc.totalPower, data.axis);
    const QColor band = lineColour(c, 110);
    QList<double> lineY;
    for (const ResponseCurves::ReferenceLine& line : lines) {
        const double y = PlotScale::valueToY(r, line.level, data.axis.min, data.axis.max);
        const bool reference = line.kind == ResponseCurves::ReferenceKind::Reference;
        lineY.append(y);
        // The reference line takes the theme's hint colour, while the ±3 dB lines take the model
        // colour at alpha 110.
        p.setPen(QPen(reference ? t->plotHint() : band, 1, Qt::DashLine));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }

    // A level label is tied to its line's height and moves along it; a
    // marker label is tied to its line's x and moves up or down it.
    for (int i = 0; i < lines.size(); ++i) {
        const ResponseCurves::ReferenceLine& line = lines[i];
        const bool reference = line.kind == ResponseCurves::ReferenceKind::Reference;
        // The −3 dB label sits 2 px below its line and the others 13 px above theirs, so labels of
        // neighbouring lines do not overlap.
        const double top =
            line.kind == ResponseCurves::ReferenceKind::Minus3 ? lineY[i] + 2 : lineY[i] - 13;
        // Level labels claim their space before marker labels, so they get first pick.
        const QRectF box = levelLabelBox(space, levelLabelSize(line.label), top, Qt::AlignRight);
        drawLevelLabel(&p, box, reference ? t->plotTickText() : band, line.label);
    }
    for (int i = 0; i < markers.size(); ++i) {
        const ResponseCurves::Marker& mk = markers[i];
        // markerX[i] lines up with markers[i] from the first loop, and each label starts
        // labelOffset below the plot top.
        const QRectF box = markerLabelBox(space, r, markerX[i], r.top() + mk.labelOffset, mk.label);
        drawMarkerLabel(&p, box, lineColour(c, mk.alpha), mk.label);
    }
}
