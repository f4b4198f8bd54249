/*
 * Paints the port velocity plot from the cached PortVelocityCurves. The grid and the dashed limit
 * lines of the highlighted model come first, then the other models' curves, then the highlighted
 * curves with their limit labels, the legend and the hover read-out on top. Hover values are
 * solved again at the exact hover frequency from each curve's stored drive and power, not read
 * from the sampled points.
 */
#include "PortVelocityPlot.h"

#include "Theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

PortVelocityPlot::PortVelocityPlot(QWidget* parent) : CurvePlot(280, 100, parent) {}

PortVelocityPlot::~PortVelocityPlot() = default;

QVector<double> PortVelocityPlot::limitLines() const
{
    // Limit lines belong to the highlighted model only; activeIndex is that model.
    if (!hasHighlight())
        return {};
    const PortVelocityCurves& data = curves();
    return PortVelocityCurves::limits(models, data.curves, activeIndex, data.axis);
}

QList<LegendEntry> PortVelocityPlot::legendEntries() const
{
    QList<LegendEntry> legend;
    for (const PortCurve& c : curves().curves)
        legend.append({modelColor(c.modelIndex), models[c.modelIndex].name + c.suffix, c.penStyle,
                       isHighlighted(c.modelIndex), false});
    return legend;
}

QList<HoverEntry> PortVelocityPlot::hoverEntries() const
{
    QList<HoverEntry> entries;
    // Also true for a NaN frequency, so when there is no hover the list stays empty.
    if (!(hoverFrequency > 0))
        return entries;
    const PortVelocityCurves& data = curves();
    const QRectF r = plotRect();
    double v[3]; // a model has at most one curve of each kind
    // Walks the curves one model at a time. velocitiesAt fills v for the model's run with one
    // solve, and first jumps to last, which is always at least first + 1, so the loop always
    // advances.
    for (int first = 0; first < data.curves.size();) {
        const int last = PortVelocityCurves::modelCurvesEnd(data.curves, first);
        const int modelIndex = data.curves[first].modelIndex;
        const BoxModel& m = models[modelIndex];
        PortVelocityCurves::velocitiesAt(m, data.curves, first, last, hoverFrequency, v);
        for (int k = first; k < last; ++k) {
            // A non-finite velocity gives no entry, just as the curve has no point at such a
            // frequency.
            if (!std::isfinite(v[k - first]))
                continue;
            // The y position places the entry beside the curve; the text shows the velocity to two
            // decimals.
            entries.append({modelColor(modelIndex), m.name + data.curves[k].suffix,
                            PlotScale::valueToY(r, v[k - first], data.axis.min, data.axis.max),
                            QStringLiteral("%1 m/s").arg(v[k - first], 0, 'f', 2)});
        }
        first = last;
    }
    return entries;
}

void PortVelocityPlot::paintAxes(QPainter& p, const QRectF& r) const
{
    const PlotScale::Axis& a = curves().axis;
    const Theme* t = Theme::instance();
    paintGrid(p, r, a);

    // The limits are already filtered to the axis range, so each dashed line lies inside the plot
    // rectangle.
    for (double L : limitLines()) {
        const double y = PlotScale::valueToY(r, L, a.min, a.max);
        p.setPen(QPen(t->error(), 1, Qt::DashLine));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }

    paintAxisTitles(p, r, QStringLiteral("Port Air Velocity  (m/s peak)"));
    paintAxisLines(p, r);
}

QString PortVelocityPlot::emptyStateHint() const
{
    if (models.isEmpty())
        return QStringLiteral("Add a model to see port velocity.");
    return QStringLiteral("Select a ported or bandpass enclosure to see port velocity.");
}

void PortVelocityPlot::paintModelCurves(QPainter& p, const QRectF& r, bool highlighted) const
{
    const PortVelocityCurves& data = curves();
    const PlotScale::Axis& a = data.axis;
    p.save();
    // Clipping keeps the parts of curves that lie beyond the axis range inside the plot.
    p.setClipRect(r);
    const auto stroke = [&](const PortCurve& c) {
        QPen pen = mainCurvePen(modelColor(c.modelIndex), isHighlighted(c.modelIndex));
        pen.setStyle(c.penStyle);
        strokeCurve(p, curvePolyline(r, c.curve, a.min, a.max), pen);
    };
    // Each call draws one group only, so calling with false and then with true puts the
    // highlighted curves on top.
    for (const PortCurve& c : data.curves)
        if (isHighlighted(c.modelIndex) == highlighted)
            stroke(c);
    p.restore();
}

QList<QPolygonF> PortVelocityPlot::drawnCurves(const QRectF& r) const
{
    const PortVelocityCurves& data = curves();
    QList<QPolygonF> lines;
    for (const PortCurve& c : data.curves)
        lines.append(curvePolyline(r, c.curve, data.axis.min, data.axis.max));
    return lines;
}

void PortVelocityPlot::paintUnderHighlight(QPainter& p, const QRectF& r) const
{
    paintModelCurves(p, r, false);
}

void PortVelocityPlot::paintHighlightAndOverlays(QPainter& p, const QRectF& r) const
{
    // The highlighted curves are drawn before the labels so that the labels lie over them.
    paintModelCurves(p, r, true);
    // The limits' labels go over the curves, on a backing, and keep off the
    // legend.
    const PlotScale::Axis& a = curves().axis;
    const LegendLayout legend = placedLegend();
    LabelSpace space(r);
    // Labels are placed within the plot rectangle, outside the legend's box and away from where
    // the curves run.
    space.take(legend.box);
    space.avoid(curveCoverage(r));
    for (double L : limitLines()) {
        const double y = PlotScale::valueToY(r, L, a.min, a.max);
        // The label shows the limit rounded half up to a whole number.
        const QString label = QStringLiteral("%1 m/s limit").arg(PlotScale::roundedHalfUp(L));
        const QRectF box = levelLabelBox(space, levelLabelSize(label), y - 13, Qt::AlignLeft);
        drawLevelLabel(&p, box, Theme::instance()->error(), label);
    }
    paintLegend(&p, legend);
    // The hover read-out is painted last, above everything else.
    paintHoverReadout(p, r, hoverEntries());
}
