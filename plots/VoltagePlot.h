#pragma once

#include "CurvePlot.h"
#include "VoltageCurves.h"

// The drive voltage, current and input impedance of every model that can be
// simulated, on three Y axes: voltage left, current inner right, impedance
// outer right; a dotted line marks the highlighted model's wired Rₑ.
class VoltagePlot : public CurvePlot<VoltageCurves> {
    Q_OBJECT

public:
    explicit VoltagePlot(QWidget* parent = nullptr);
    ~VoltagePlot() override;

    QList<LegendEntry> legendEntries() const override;
    QList<HoverEntry> hoverEntries() const;
    // The resistance of the Rₑ line, or nothing when it is not drawn.
    std::optional<double> referenceResistance() const;

protected:
    void paintAxes(QPainter& p, const QRectF& r) const override;
    QString emptyStateHint() const override;
    void paintUnderHighlight(QPainter& p, const QRectF& r) const override;
    void paintHighlightAndOverlays(QPainter& p, const QRectF& r) const override;
    QList<QPolygonF> drawnCurves(const QRectF& r) const override;

private:
    // The curves of the highlighted design, or of all the others.
    void paintModelCurves(QPainter& p, const QRectF& r, bool highlighted) const;
};
