#pragma once

#include "MaxSplCurves.h"
#include "PlotBase.h"

// The highest SPL at 1 m each model reaches before its cone reaches Xmax or
// its port air its velocity limit, with the level at its thermal rating as a
// dashed ceiling. It takes no drive power: power is what it finds.
class MaxSplPlot : public PlotBase {
    Q_OBJECT

public:
    explicit MaxSplPlot(QWidget* parent = nullptr);
    ~MaxSplPlot() override;

    const MaxSplCurves& curves() const;
    QList<LegendEntry> legendEntries() const;
    QList<HoverEntry> hoverEntries() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable CurveStamp stamp;
    mutable MaxSplCurves cache;
};
