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
    if (!(hoverFrequency > 0))
        return entries;
    const PortVelocityCurves& data = curves();
    const QRectF r = plotRect();
    double v[3]; // a model has at most one curve of each kind
    for (int first = 0; first < data.curves.size();) {
        const int last = PortVelocityCurves::modelCurvesEnd(data.curves, first);
        const int modelIndex = data.curves[first].modelIndex;
        const BoxModel& m = models[modelIndex];
        PortVelocityCurves::velocitiesAt(m, data.curves, first, last, hoverFrequency, v);
        for (int k = first; k < last; ++k) {
            if (!std::isfinite(v[k - first]))
                continue;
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

    const QVector<double> limits = limitLines();
    if (!limits.isEmpty()) {
        QFont small(QGuiApplication::font().family());
        small.setPointSizeF(7);
        const QFontMetricsF fm(small);
        // The labels keep off the legend painted over them later.
        LabelSpace space(r);
        space.take(layoutLegend(r, legendEntries(), true).box);
        for (double L : limits) {
            const double y = PlotScale::valueToY(r, L, a.min, a.max);
            p.setPen(QPen(t->error(), 1, Qt::DashLine));
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            const QString label = QStringLiteral("%1 m/s limit").arg(PlotScale::roundedHalfUp(L));
            const QRectF box = levelLabelBox(space, QSizeF(fm.horizontalAdvance(label) + 2, 12),
                                             y - 13, Qt::AlignLeft);
            p.setFont(small);
            p.setPen(t->error());
            if (!box.isEmpty())
                p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);
        }
        p.setFont(labelFont());
    }

    paintAxisTitles(p, r, QStringLiteral("Port Air Velocity  (m/s peak)"));
    paintAxisLines(p, r);
}

QString PortVelocityPlot::emptyStateHint() const
{
    return QStringLiteral("Select a ported or bandpass enclosure to see port velocity.");
}

void PortVelocityPlot::paintModelCurves(QPainter& p, const QRectF& r, bool highlighted) const
{
    const PortVelocityCurves& data = curves();
    const PlotScale::Axis& a = data.axis;
    p.save();
    p.setClipRect(r);
    const auto stroke = [&](const PortCurve& c) {
        QPen pen = mainCurvePen(modelColor(c.modelIndex), isHighlighted(c.modelIndex));
        pen.setStyle(c.penStyle);
        strokeCurve(p, curvePolyline(r, c.curve, a.min, a.max), pen);
    };
    for (const PortCurve& c : data.curves)
        if (isHighlighted(c.modelIndex) == highlighted)
            stroke(c);
    p.restore();
}

void PortVelocityPlot::paintUnderHighlight(QPainter& p, const QRectF& r) const
{
    paintModelCurves(p, r, false);
}

void PortVelocityPlot::paintHighlightAndOverlays(QPainter& p, const QRectF& r) const
{
    paintModelCurves(p, r, true);
    drawLegend(&p, r, legendEntries(), true);
    paintHoverReadout(p, r, hoverEntries());
}
