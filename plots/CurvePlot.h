#pragma once

#include "DesignCache.h"
#include "PlotBase.h"

#include <QPainter>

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

    // For a plot of one curve a design on one value axis (Curves holds axis,
    // and models[i] admitted and curve): the admitted designs' curves, the
    // highlighted one's or all the others', in drawing order.
    void paintAdmittedCurves(QPainter& p, const QRectF& r, bool highlighted) const
    {
        const Curves& data = curves();
        const PlotScale::Axis& a = data.axis;
        p.save();
        p.setClipRect(r);
        p.setBrush(Qt::NoBrush);
        for (int i : drawingOrder()) {
            if (!data.models[i].admitted || isHighlighted(i) != highlighted)
                continue;
            strokeCurve(p, curvePolyline(r, data.models[i].curve, a.min, a.max),
                        mainCurvePen(modelColor(i), isHighlighted(i)));
        }
        p.restore();
    }
    // Every curve that paints, for drawnCurves.
    QList<QPolygonF> admittedCurves(const QRectF& r) const
    {
        const Curves& data = curves();
        QList<QPolygonF> lines;
        for (const auto& mc : data.models)
            if (mc.admitted)
                lines.append(curvePolyline(r, mc.curve, data.axis.min, data.axis.max));
        return lines;
    }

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
