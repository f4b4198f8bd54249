#pragma once

#include "GroupDelayCurves.h"
#include "PlotBase.h"

// The group delay of every model's acoustic output in ms, the delay of its
// subsonic filter included; independent of the drive power.
class GroupDelayPlot : public PlotBase {
    Q_OBJECT

public:
    explicit GroupDelayPlot(QWidget* parent = nullptr);
    ~GroupDelayPlot() override;

    const GroupDelayCurves& curves() const;
    QList<LegendEntry> legendEntries() const;
    QList<HoverEntry> hoverEntries() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable CurveStamp stamp;
    mutable GroupDelayCurves cache;
};
