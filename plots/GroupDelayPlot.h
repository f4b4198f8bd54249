#pragma once

#include "CurvePlot.h"
#include "GroupDelayCurves.h"

// The group delay of every model's acoustic output in ms, the delay of its
// subsonic filter included; independent of the drive power.
class GroupDelayPlot : public CurvePlot<GroupDelayCurves> {
    Q_OBJECT

public:
    explicit GroupDelayPlot(QWidget* parent = nullptr);
    ~GroupDelayPlot() override;

    QList<LegendEntry> legendEntries() const override;
    QList<HoverEntry> hoverEntries() const;

protected:
    void paintAxes(QPainter& p, const QRectF& r) const override;
    QString emptyStateHint() const override;
    void paintUnderHighlight(QPainter& p, const QRectF& r) const override;
    void paintHighlightAndOverlays(QPainter& p, const QRectF& r) const override;
    QList<QPolygonF> drawnCurves(const QRectF& r) const override;
    bool drawsDesign(int i) const override { return curves().models[i].admitted; }
};
