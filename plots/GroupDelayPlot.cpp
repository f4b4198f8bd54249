/*
 * Draws the group delay plot with the same two painting passes as the other curve plots. Legend
 * rows come from the admitted designs, and a design whose ports cancel gets a note row. The hover
 * read-out skips such designs and any non-finite delay.
 */
#include "GroupDelayPlot.h"

#include "LegendNotes.h"
#include "ResponseInputs.h"

#include <QPainter>

#include <cmath>

// Power::Unused clears dependsOnPower, so the parts are keyed on power 0 and a change of drive
// power reuses them.
GroupDelayPlot::GroupDelayPlot(QWidget* parent) : CurvePlot(280, 1, parent, Power::Unused) {}

GroupDelayPlot::~GroupDelayPlot() = default;

QList<LegendEntry> GroupDelayPlot::legendEntries() const
{
    const GroupDelayCurves& data = curves();
    QList<LegendEntry> legend;
    for (int i = 0; i < models.size(); ++i) {
        if (!data.models[i].admitted)
            continue;
        legend.append({modelColor(i), models[i].name, Qt::SolidLine, isHighlighted(i), false});
        if (data.models[i].portsCancel)
            legend.append(portsCancelRow(modelColor(i), isHighlighted(i)));
    }
    return legend;
}

QList<HoverEntry> GroupDelayPlot::hoverEntries() const
{
    QList<HoverEntry> entries;
    if (!(hoverFrequency > 0))
        return entries;
    const GroupDelayCurves& data = curves();
    const QRectF r = plotRect();
    for (int i = 0; i < models.size(); ++i) {
        if (!data.models[i].admitted || data.models[i].portsCancel)
            continue;
        const BoxModel& m = models[i];
        const double gd = m.groupDelayMs(hoverFrequency);
        // A negative delay is skipped only for ported designs; a closed design still reads it out
        // although its drawn curve omits negatives.
        if (!std::isfinite(gd) || (m.isPorted() && gd < 0))
            continue;
        entries.append({modelColor(i), m.name,
                        PlotScale::valueToY(r, gd, data.axis.min, data.axis.max),
                        QStringLiteral("%1 ms").arg(gd, 0, 'f', 2)});
    }
    return entries;
}

void GroupDelayPlot::paintAxes(QPainter& p, const QRectF& r) const
{
    paintFrame(p, r, curves().axis, QStringLiteral("Group Delay  (ms)"));
}

QString GroupDelayPlot::emptyStateHint() const
{
    // When missingInputsHint finds nothing missing, the fallback asks for a model.
    const QString missing =
        missingInputsHint(models, highlightedIndex(), QStringLiteral("group delay"));
    return missing.isEmpty() ? QStringLiteral("Add a model to see group delay.") : missing;
}

QList<QPolygonF> GroupDelayPlot::drawnCurves(const QRectF& r) const
{
    return admittedCurves(r);
}

void GroupDelayPlot::paintUnderHighlight(QPainter& p, const QRectF& r) const
{
    paintAdmittedCurves(p, r, false);
}

void GroupDelayPlot::paintHighlightAndOverlays(QPainter& p, const QRectF& r) const
{
    paintAdmittedCurves(p, r, true);
    paintLegend(&p, placedLegend());
    paintHoverReadout(p, r, hoverEntries());
}
