/*
 * Draws the excursion plot from the curves CurvePlot keeps current, reading models[i] next to
 * data.models[i] by index. The legend gives each admitted design a row plus rows for its positive
 * Xmax and Xlim. Painting runs in two passes: the limit lines and the plain curves first, then the
 * highlighted curves, the legend and the hover read-out, so the highlighted design lies on top.
 */
#include "ExcursionPlot.h"

#include <QPainter>

#include <cmath>

// A minimum height of 280 and a default power of 1; Power::Used is the default, so a change of
// drive power recomputes the parts.
ExcursionPlot::ExcursionPlot(QWidget* parent) : CurvePlot(280, 1, parent) {}

ExcursionPlot::~ExcursionPlot() = default;

QList<LegendEntry> ExcursionPlot::legendEntries() const
{
    const ExcursionCurves& data = curves();
    QList<LegendEntry> legend;
    // The index works for both lists because combine appends one entry per input model in list
    // order.
    for (int i = 0; i < models.size(); ++i) {
        if (!data.models[i].admitted)
            continue;
        const BoxModel& m = models[i];
        const QColor c = modelColor(i);
        const bool hl = isHighlighted(i);
        // The limit rows share the model's colour and highlight and use the same dash and dot
        // styles as the reference lines.
        legend.append({c, m.name, Qt::SolidLine, hl, false});
        if (m.xmax_mm > 0)
            legend.append({c, QStringLiteral("Xmax %1 mm").arg(m.xmax_mm, 0, 'f', 1), Qt::DashLine,
                           hl, true});
        if (m.xlim_mm > 0)
            legend.append(
                {c, QStringLiteral("Xlim %1 mm").arg(m.xlim_mm, 0, 'f', 1), Qt::DotLine, hl, true});
    }
    return legend;
}

QList<HoverEntry> ExcursionPlot::hoverEntries() const
{
    QList<HoverEntry> entries;
    // With no valid hover frequency, including NaN, there is no read-out.
    if (!(hoverFrequency > 0))
        return entries;
    const ExcursionCurves& data = curves();
    const QRectF r = plotRect();
    for (int i = 0; i < models.size(); ++i) {
        const ExcursionCurves::ModelCurves& mc = data.models[i];
        if (!mc.admitted)
            continue;
        const BoxModel& m = models[i];
        // The excursion is computed at the exact hover frequency with the stored drive and power,
        // not read off the sampled curve.
        const double x = ExcursionCurves::excursionAt(m, mc.drive, mc.power, hoverFrequency);
        if (!std::isfinite(x))
            continue;
        entries.append({modelColor(i), m.name,
                        PlotScale::valueToY(r, x, data.axis.min, data.axis.max),
                        ExcursionCurves::readoutText(x, m.xmax_mm, m.xlim_mm)});
    }
    return entries;
}

void ExcursionPlot::paintAxes(QPainter& p, const QRectF& r) const
{
    paintFrame(p, r, curves().axis, QStringLiteral("Cone Displacement  (mm peak)"));
}

QString ExcursionPlot::emptyStateHint() const
{
    if (models.isEmpty())
        return QStringLiteral("Add a model to see cone excursion.");
    return QStringLiteral("Set R\u2091, BL, mms, Qms, and Fc to see cone excursion.");
}

void ExcursionPlot::paintUnderHighlight(QPainter& p, const QRectF& r) const
{
    const ExcursionCurves& data = curves();
    const PlotScale::Axis& a = data.axis;
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < models.size(); ++i) {
        if (!data.models[i].admitted)
            continue;
        // The reference lines are drawn before any curve, so curves run over them; limitLines
        // leaves out those beyond the axis.
        const QColor c = lineColour(modelColor(i), 130);
        for (const ExcursionCurves::Limit& l : ExcursionCurves::limitLines(models[i], a)) {
            const double y = PlotScale::valueToY(r, l.mm, a.min, a.max);
            p.setPen(QPen(c, 1.2, l.style));
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
    }

    // Only the curves that are not highlighted; the highlighted one is drawn in the later pass.
    paintAdmittedCurves(p, r, false);
}

QList<QPolygonF> ExcursionPlot::drawnCurves(const QRectF& r) const
{
    return admittedCurves(r);
}

void ExcursionPlot::paintHighlightAndOverlays(QPainter& p, const QRectF& r) const
{
    paintAdmittedCurves(p, r, true);
    paintLegend(&p, placedLegend());
    paintHoverReadout(p, r, hoverEntries());
}
