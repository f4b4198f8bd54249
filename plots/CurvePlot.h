#pragma once

#include "PlotBase.h"

// A plot whose curves are Curves::compute of its inputs, kept while they are
// current (see PlotBase::curvesCurrent).
template <typename Curves> class CurvePlot : public PlotBase {
public:
    // The curves as they are drawn now.
    const Curves& curves() const
    {
        if (!curvesCurrent(stamp))
            cache = Curves::compute(inputs());
        return cache;
    }

protected:
    enum class Power { Used, Unused };

    CurvePlot(int minimumHeight, double defaultPower, QWidget* parent, Power power = Power::Used)
        : PlotBase(minimumHeight, defaultPower, parent)
    {
        stamp.dependsOnPower = power == Power::Used;
    }

private:
    mutable CurveStamp stamp;
    mutable Curves cache;
};
