#pragma once

#include "CurvePlot.h"
#include "ResponseCurves.h"

// The SPL at 1 m of every model at the plot's drive power, with the cone and
// port parts of vented boxes, the front and rear ports of sixth-order
// bandpass boxes, and the tuning, −3 dB and reference marks of the
// highlighted model.
class ResponsePlot : public CurvePlot<ResponseCurves> {
    Q_OBJECT

public:
    explicit ResponsePlot(QWidget* parent = nullptr);
    ~ResponsePlot() override;

    QList<LegendEntry> legendEntries() const override;
    // The read-out lines at the current hover frequency.
    QList<HoverEntry> hoverEntries() const;
    QString yTitle() const;

protected:
    void paintAxes(QPainter& p, const QRectF& r) const override;
    QString emptyStateHint() const override;
    void paintUnderHighlight(QPainter& p, const QRectF& r) const override;
    void paintHighlightAndOverlays(QPainter& p, const QRectF& r) const override;
    QList<QPolygonF> drawnCurves(const QRectF& r) const override;
    bool drawsDesign(int i) const override { return curves().models[i].inLegend; }

private:
    void paintModelCurves(QPainter& p, const QRectF& r, int index) const;
    // The highlighted design's markers and level lines, their labels kept
    // clear of what space holds and of one another.
    void paintMarkers(QPainter& p, const QRectF& r, LabelSpace& space) const;
};
