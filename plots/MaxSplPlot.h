#pragma once

#include "CurvePlot.h"
#include "MaxSplCurves.h"

// The highest SPL at 1 m each model reaches before its cone reaches Xmax or
// its port air its velocity limit, with the level at its thermal rating as a
// dashed ceiling. It takes no drive power: power is what it finds.
class MaxSplPlot : public CurvePlot<MaxSplCurves> {
    Q_OBJECT

public:
    explicit MaxSplPlot(QWidget* parent = nullptr);
    ~MaxSplPlot() override;

    QList<LegendEntry> legendEntries() const override;
    QList<HoverEntry> hoverEntries() const;

protected:
    void paintAxes(QPainter& p, const QRectF& r) const override;
    QString emptyStateHint() const override;
    void paintUnderHighlight(QPainter& p, const QRectF& r) const override;
    void paintHighlightAndOverlays(QPainter& p, const QRectF& r) const override;
    QList<QPolygonF> drawnCurves(const QRectF& r) const override;
    QString leftOutNote(int i) const override;

private:
    // The curves of the highlighted design, or of all the others.
    void paintModelCurves(QPainter& p, const QRectF& r, bool highlighted) const;
};
