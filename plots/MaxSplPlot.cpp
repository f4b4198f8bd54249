/*
 * Draws each model's SPL ceiling from the MaxSplCurves that curves() returns: a solid limit curve
 * and, where the model has a rating, a dashed thermal curve. Painting runs in two passes: the
 * curves of the designs that are not highlighted are painted under the highlight, and the
 * highlighted design's curves, the legend and the hover read-out are painted over them. The hover
 * read-out does not sample the drawn points. It solves each model again at the cursor frequency
 * through readingAt, using the Design stored at the same index as its curve.
 */
#include "MaxSplPlot.h"

#include "LegendNotes.h"

#include <QPainter>

#include <cmath>

MaxSplPlot::MaxSplPlot(QWidget* parent) : CurvePlot(280, 1, parent, Power::Unused) {}

MaxSplPlot::~MaxSplPlot() = default;

// Merges two lists that both run in model order: the models with curves and the models whose ports
// cancel. For example, with curves for models 0 and 3 and portsCancel {1, 2}, the rows come out
// for 0, then 1 and 2 with their notes, then 3.
QList<LegendEntry> MaxSplPlot::legendEntries() const
{
    const MaxSplCurves& data = curves();
    QList<LegendEntry> legend;
    // In model order, the designs whose ports cancel among those with curves.
    int next = 0;
    // Emits every ports-cancel model whose index is below before, then stops; next carries over
    // between calls, so each note is written once.
    const auto noteUpTo = [&](int before) {
        for (; next < data.portsCancel.size() && data.portsCancel[next] < before; ++next) {
            const int i = data.portsCancel[next];
            legend.append({modelColor(i), models[i].name, Qt::SolidLine, isHighlighted(i), false});
            legend.append(portsCancelRow(modelColor(i), isHighlighted(i)));
        }
    };
    for (const MaxSplCurve& c : data.curves) {
        noteUpTo(c.modelIndex);
        const BoxModel& m = models[c.modelIndex];
        const QColor color = modelColor(c.modelIndex);
        const bool hl = isHighlighted(c.modelIndex);
        legend.append({color, m.name, Qt::SolidLine, hl, false});
        if (!c.thermalCurve.isEmpty())
            legend.append({color, MaxSplCurves::thermalLabel(m), Qt::DashLine, hl, true});
    }
    // Flushes the ports-cancel models whose index lies past the last curve.
    noteUpTo(int(models.size()));
    return legend;
}

QList<HoverEntry> MaxSplPlot::hoverEntries() const
{
    QList<HoverEntry> entries;
    // hoverFrequency is -1 off the plot; the negated test also rejects NaN.
    if (!(hoverFrequency > 0))
        return entries;
    const MaxSplCurves& data = curves();
    const QRectF r = plotRect();
    for (int k = 0; k < data.curves.size(); ++k) {
        const MaxSplCurve& c = data.curves[k];
        const BoxModel& m = models[c.modelIndex];
        // designs is parallel to curves, so designs[k] is the design that curve k was worked out
        // from, with no sweep rerun on each mouse move.
        const MaxSplCurves::Reading reading =
            MaxSplCurves::readingAt(m, data.designs[k], hoverFrequency);
        // A model whose level cannot be given at this frequency gets no entry rather than a NaN
        // row.
        if (!std::isfinite(reading.level))
            continue;
        entries.append({modelColor(c.modelIndex), m.name,
                        PlotScale::valueToY(r, reading.level, data.axis.min, data.axis.max),
                        MaxSplCurves::readoutText(reading)});
    }
    return entries;
}

void MaxSplPlot::paintAxes(QPainter& p, const QRectF& r) const
{
    paintFrame(p, r, curves().axis, QStringLiteral("Max SPL  (dB / 1 m)"));
}

QString MaxSplPlot::emptyStateHint() const
{
    if (models.isEmpty())
        return QStringLiteral("Add a model to see the SPL ceiling.");
    return QStringLiteral("Set the driver's Xmax (large-signal data) to see the SPL ceiling.");
}

// Both passes clip to the plot rect, and save/restore drops the clip again before the legend is
// painted.
void MaxSplPlot::paintModelCurves(QPainter& p, const QRectF& r, bool highlighted) const
{
    const MaxSplCurves& data = curves();
    const PlotScale::Axis& a = data.axis;
    p.save();
    p.setClipRect(r);
    const auto stroke = [&](const MaxSplCurve& c) {
        const QColor color = modelColor(c.modelIndex);
        const bool hl = isHighlighted(c.modelIndex);
        strokeCurve(p, curvePolyline(r, c.limitCurve, a.min, a.max), mainCurvePen(color, hl));
        if (!c.thermalCurve.isEmpty())
            strokeCurve(p, curvePolyline(r, c.thermalCurve, a.min, a.max),
                        subCurvePen(color, hl, Qt::DashLine));
    };
    for (const MaxSplCurve& c : data.curves)
        if (isHighlighted(c.modelIndex) == highlighted)
            stroke(c);
    p.restore();
}

// Built through curvePolyline, so these are the same kept polylines the paint uses, and
// curveCoverage can recognise an unchanged set by their storage.
QList<QPolygonF> MaxSplPlot::drawnCurves(const QRectF& r) const
{
    const MaxSplCurves& data = curves();
    const PlotScale::Axis& a = data.axis;
    QList<QPolygonF> lines;
    for (const MaxSplCurve& c : data.curves) {
        lines.append(curvePolyline(r, c.limitCurve, a.min, a.max));
        if (!c.thermalCurve.isEmpty())
            lines.append(curvePolyline(r, c.thermalCurve, a.min, a.max));
    }
    return lines;
}

// A reason from the base class comes first. Only when it gives none and Xmax is not set above zero
// does the Xmax hint take its place.
QString MaxSplPlot::leftOutNote(int i) const
{
    const QString lacking = CurvePlot::leftOutNote(i);
    if (!lacking.isEmpty() || models[i].xmax_mm > 0)
        return lacking;
    return QStringLiteral("Set the driver's Xmax to see its SPL ceiling.");
}

// Everything but the highlighted design goes here, below the highlight.
void MaxSplPlot::paintUnderHighlight(QPainter& p, const QRectF& r) const
{
    paintModelCurves(p, r, false);
}

void MaxSplPlot::paintHighlightAndOverlays(QPainter& p, const QRectF& r) const
{
    // The highlighted curves are painted last, so they lie over every other design.
    paintModelCurves(p, r, true);
    paintLegend(&p, placedLegend());
    paintHoverReadout(p, r, hoverEntries());
}
