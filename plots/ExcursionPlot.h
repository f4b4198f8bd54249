#pragma once

#include "ExcursionCurves.h"
#include "PlotBase.h"

// The peak excursion of one cone of every model that can be simulated, with
// each model's Xmax and Xlim as reference lines.
class ExcursionPlot : public PlotBase {
    Q_OBJECT

public:
    explicit ExcursionPlot(QWidget* parent = nullptr);
    ~ExcursionPlot() override;

    const ExcursionCurves& curves() const;
    QList<LegendEntry> legendEntries() const;
    QList<HoverEntry> hoverEntries() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable CurveStamp stamp;
    mutable ExcursionCurves cache;
};
