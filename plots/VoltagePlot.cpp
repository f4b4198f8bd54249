/*
 * Paints the voltage, current and impedance plot from VoltageCurves: voltage on the left axis,
 * current and impedance as two tick columns on the right, all sharing the frequency axis. Voltage
 * maps over its axis from min to max, while current and impedance always map from 0 to their
 * maximum, in the ticks and the curves alike. Painting runs in two passes: models that are not
 * highlighted go first, under the highlighted model's optional dotted R_e line. The highlighted
 * model comes second, followed by the legend and the hover read-out. The legend adds three key
 * rows naming the line style of each quantity.
 */
#include "VoltagePlot.h"

#include "Theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

// The margin holds the current ticks at r.right()+4 (26 px wide), the impedance ticks at
// r.right()+34 (24 px wide) and the rotated title at width()−12.
constexpr double rightAxesMargin = 88;

} // namespace

VoltagePlot::VoltagePlot(QWidget* parent) : CurvePlot(280, 1, parent)
{
    setRightMargin(rightAxesMargin);
    legendPrefersRight = false;
}

VoltagePlot::~VoltagePlot() = default;

std::optional<double> VoltagePlot::referenceResistance() const
{
    const VoltageCurves& data = curves();
    // The line needs a highlighted model that is admitted.
    if (!hasHighlight() || !data.models[activeIndex].admitted)
        return std::nullopt;
    const double R = wiredResistance(models[activeIndex]);
    // R must be positive and strictly below the impedance axis top; e.g. 6.4 Ω on a 10 Ω axis is
    // drawn. The negated comparisons also reject NaN.
    if (!(R > 0) || !(R < data.impedance.max))
        return std::nullopt;
    return R;
}

QList<LegendEntry> VoltagePlot::legendEntries() const
{
    const VoltageCurves& data = curves();
    QList<LegendEntry> legend;
    for (int i = 0; i < models.size(); ++i)
        if (data.models[i].admitted)
            legend.append({modelColor(i), models[i].name, Qt::SolidLine, isHighlighted(i), false});
    // Key rows use the tick-text colour and the same styles as paintModelCurves: solid voltage,
    // dashed current, dotted impedance.
    const QColor key = Theme::instance()->plotTickText();
    legend.append({key, QStringLiteral("Voltage (left axis)"), Qt::SolidLine, true, true});
    legend.append({key, QStringLiteral("Current (inner right)"), Qt::DashLine, true, true});
    legend.append({key, QStringLiteral("Impedance (outer right)"), Qt::DotLine, true, true});
    return legend;
}

QList<HoverEntry> VoltagePlot::hoverEntries() const
{
    QList<HoverEntry> entries;
    if (!(hoverFrequency > 0))
        return entries;
    const VoltageCurves& data = curves();
    const QRectF r = plotRect();
    for (int i = 0; i < models.size(); ++i) {
        const VoltageCurves::ModelCurves& mc = data.models[i];
        if (!mc.admitted)
            continue;
        const VoltageCurves::Electrical e =
            VoltageCurves::at(models[i], mc.drive, mc.power, hoverFrequency);
        // Models with no positive impedance at the hover frequency get no row.
        if (!(e.Z > 0))
            continue;
        // Below 10 Ω one decimal is shown, e.g. 6.4; larger values go through roundedHalfUp.
        const QString z = e.Z < 10 ? QString::number(e.Z, 'f', 1) : PlotScale::roundedHalfUp(e.Z);
        // The row is placed at the height of the voltage curve, on the voltage axis.
        entries.append({modelColor(i), models[i].name,
                        PlotScale::valueToY(r, e.V, data.voltage.min, data.voltage.max),
                        QStringLiteral("%1 V  |  %2 A  |  %3 \u03A9")
                            .arg(QString::number(e.V, 'f', 2), QString::number(e.I, 'f', 2), z)});
    }
    return entries;
}

void VoltagePlot::paintAxes(QPainter& p, const QRectF& r) const
{
    const VoltageCurves& data = curves();
    const Theme* t = Theme::instance();
    paintGrid(p, r, data.voltage);

    p.setPen(t->plotTickText());
    const PlotScale::Axis current = shownAxis(r, data.current);
    for (double v : current.tickValues()) {
        // Ticks map from 0 to the axis maximum, the same mapping paintModelCurves uses for the
        // current curve.
        const double y = PlotScale::valueToY(r, v, 0, data.current.max);
        p.drawText(QRectF(r.right() + 4, y - 8, 26, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   current.label(v));
    }
    // Impedance labels use the hint colour, which sets them apart from the current column beside
    // them.
    p.setPen(t->plotHint());
    const PlotScale::Axis impedance = shownAxis(r, data.impedance);
    for (double v : impedance.tickValues()) {
        const double y = PlotScale::valueToY(r, v, 0, data.impedance.max);
        p.drawText(QRectF(r.right() + 34, y - 8, 24, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   impedance.label(v));
    }

    p.setPen(t->plotText());
    paintRotatedTitle(p, r, QPointF(14, r.top() + r.height() / 2),
                      QStringLiteral("Voltage  (V RMS)"));
    paintRotatedTitle(p, r, QPointF(width() - 12, r.top() + r.height() / 2),
                      QStringLiteral("Current  (A RMS)   \u00B7   Impedance  (\u03A9)"));
    p.drawText(QRectF(r.left(), r.bottom() + 20, r.width(), 16),
               Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Frequency (Hz)"));
    paintAxisLines(p, r, true);
}

QString VoltagePlot::emptyStateHint() const
{
    if (models.isEmpty())
        return QStringLiteral("Add a model to see voltage, current and impedance.");
    // Models exist here, but none of them could be drawn.
    return QStringLiteral("Set R\u2091, BL, mms, and Qms to see voltage, current and impedance.");
}

void VoltagePlot::paintUnderHighlight(QPainter& p, const QRectF& r) const
{
    const VoltageCurves& data = curves();
    const Theme* t = Theme::instance();
    if (const std::optional<double> R = referenceResistance()) {
        const double y = PlotScale::valueToY(r, *R, 0, data.impedance.max);
        p.setPen(QPen(t->plotHint(), 1, Qt::DotLine));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        QFont small(QGuiApplication::font().family());
        small.setPointSizeF(7);
        const QString label = QStringLiteral("R\u2091");
        // Clear of the legend painted over it later.
        LabelSpace space(r);
        space.take(placedLegend().box);
        space.avoid(curveCoverage(r));
        const QRectF box =
            levelLabelBox(space, QSizeF(QFontMetricsF(small).horizontalAdvance(label) + 2, 12),
                          y - 13, Qt::AlignRight);
        p.setFont(small);
        p.setPen(t->plotTickText());
        // levelLabelBox may find no free room; the label is then left out while the line stays.
        if (!box.isEmpty())
            p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label);
        // Restores the label font for the painting that follows.
        p.setFont(labelFont());
    }

    // Curves that are not highlighted are painted after the R_e line, so they lie over it.
    paintModelCurves(p, r, false);
}

void VoltagePlot::paintModelCurves(QPainter& p, const QRectF& r, bool highlighted) const
{
    const VoltageCurves& data = curves();
    p.save();
    p.setClipRect(r);
    for (int i : drawingOrder()) {
        const VoltageCurves::ModelCurves& mc = data.models[i];
        // The flag selects one of the two passes, so each admitted model is painted exactly once.
        if (!mc.admitted || isHighlighted(i) != highlighted)
            continue;
        const bool hl = isHighlighted(i);
        const QColor c = modelColor(i);
        const QColor line = PlotColours::curvePenColour(c, hl, false);
        const double vb = data.voltage.min, vt = data.voltage.max;
        strokeCurve(p, curvePolyline(r, mc.voltage, vb, vt), mainCurvePen(c, hl));
        strokeCurve(p, curvePolyline(r, mc.current, 0, data.current.max),
                    QPen(line, hl ? 2.0 : 1.2, Qt::DashLine));
        // Impedance is dimmed to alpha 170 when highlighted and 70 otherwise.
        strokeCurve(p, curvePolyline(r, mc.impedance, 0, data.impedance.max),
                    QPen(lineColour(c, hl ? 170 : 70), hl ? 1.8 : 1.2, Qt::DotLine));
    }
    p.restore();
}

// Returns the same three polylines per admitted model that paintModelCurves strokes.
QList<QPolygonF> VoltagePlot::drawnCurves(const QRectF& r) const
{
    const VoltageCurves& data = curves();
    QList<QPolygonF> lines;
    for (const VoltageCurves::ModelCurves& mc : data.models) {
        if (!mc.admitted)
            continue;
        lines.append(curvePolyline(r, mc.voltage, data.voltage.min, data.voltage.max));
        lines.append(curvePolyline(r, mc.current, 0, data.current.max));
        lines.append(curvePolyline(r, mc.impedance, 0, data.impedance.max));
    }
    return lines;
}

void VoltagePlot::paintHighlightAndOverlays(QPainter& p, const QRectF& r) const
{
    // The highlighted curves are painted over the others, then the legend and hover read-out over
    // them.
    paintModelCurves(p, r, true);
    paintLegend(&p, placedLegend());
    paintHoverReadout(p, r, hoverEntries());
}
