#pragma once

#include "CurvePlot.h"
#include "PortVelocityCurves.h"

// The peak air velocity in the ports of vented and bandpass models, with the
// velocity limits of the highlighted model's ports.
class PortVelocityPlot : public CurvePlot<PortVelocityCurves> {
    Q_OBJECT

public:
    explicit PortVelocityPlot(QWidget* parent = nullptr);
    ~PortVelocityPlot() override;

    QList<LegendEntry> legendEntries() const override;
    QList<HoverEntry> hoverEntries() const;
    // The limit lines drawn for the highlighted model, m/s.
    QVector<double> limitLines() const;

protected:
    void paintAxes(QPainter& p, const QRectF& r) const override;
    QString emptyStateHint() const override;
    void paintUnderHighlight(QPainter& p, const QRectF& r) const override;
    void paintHighlightAndOverlays(QPainter& p, const QRectF& r) const override;
    QList<QPolygonF> drawnCurves(const QRectF& r) const override;
    // A design without a port has no air velocity to leave out.
    bool drawsDesign(int i) const override
    {
        return !models[i].isPorted() || models[i].canSimulate();
    }

private:
    // The curves of the highlighted design, or of all the others.
    void paintModelCurves(QPainter& p, const QRectF& r, bool highlighted) const;
};
