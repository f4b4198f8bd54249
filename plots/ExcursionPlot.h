#pragma once

#include "CurvePlot.h"
#include "ExcursionCurves.h"

// The peak excursion of one cone of every model that can be simulated, with
// each model's Xmax and Xlim as reference lines.
class ExcursionPlot : public CurvePlot<ExcursionCurves> {
    Q_OBJECT

public:
    explicit ExcursionPlot(QWidget* parent = nullptr);
    ~ExcursionPlot() override;

    QList<LegendEntry> legendEntries() const override;
    QList<HoverEntry> hoverEntries() const;

protected:
    void paintAxes(QPainter& p, const QRectF& r) const override;
    QString emptyStateHint() const override;
    void paintUnderHighlight(QPainter& p, const QRectF& r) const override;
    void paintHighlightAndOverlays(QPainter& p, const QRectF& r) const override;
    QList<QPolygonF> drawnCurves(const QRectF& r) const override;
};
