#pragma once

#include "DesignCache.h"
#include "PlotBase.h"

// A plot whose curves are Curves::combine of its designs' parts, each part
// Curves::designCurves of one design, kept per design (see DesignCache). The
// combined curves are kept while they are current (see
// PlotBase::curvesCurrent) and while every part and the range are the same,
// so selecting, recolouring or renaming a design computes nothing.
template <typename Curves> class CurvePlot : public PlotBase {
public:
    // The curves as they are drawn now.
    const Curves& curves() const
    {
        if (!curvesCurrent(stamp))
            refresh();
        return cache;
    }

    // How many designs' parts this plot has computed since it was made.
    quint64 designsComputed() const { return designs.computed(); }

protected:
    enum class Power { Used, Unused };

    CurvePlot(int minimumHeight, double defaultPower, QWidget* parent, Power power = Power::Used)
        : PlotBase(minimumHeight, defaultPower, parent)
    {
        stamp.dependsOnPower = power == Power::Used;
    }

    bool hasCurves() const final { return curves().drawable; }

private:
    using Part = typename Curves::DesignCurves;

    void refresh() const
    {
        const PlotDrive d = drive();
        const bool usesPower = stamp.dependsOnPower;
        DesignParts<Part> parts = designs.parts(
            models, speedOfSound.value(),
            [&](const BoxModel& m) { return usesPower ? d.totalPower(m) : 0.0; },
            [&](const BoxModel& m) { return Curves::designCurves(m, d); });
        const std::optional<PlotScale::Range> range = fixedRange();
        if (combined && parts == combinedParts && sameRange(range, combinedRange))
            return;
        cache = Curves::combine(parts, range);
        combinedParts = std::move(parts);
        combinedRange = range;
        combined = true;
    }

    static bool sameRange(const std::optional<PlotScale::Range>& a,
                          const std::optional<PlotScale::Range>& b)
    {
        if (!a || !b)
            return !a && !b;
        return a->min == b->min && a->max == b->max;
    }

    mutable CurveStamp stamp;
    mutable DesignCache<Part> designs;
    mutable DesignParts<Part> combinedParts;
    mutable std::optional<PlotScale::Range> combinedRange;
    mutable bool combined = false;
    mutable Curves cache;
};
