#pragma once

#include "BoxModel.h"
#include "NominalDrive.h"
#include "PlotScale.h"

#include <QList>
#include <QPointF>
#include <QVector>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// How a model takes part in a plot that drives it at the plot's power:
// admitted when it can be simulated, with its total nominal power and the
// drive of that power.
struct DrivenModel {
    bool admitted = false;
    double power = 0; // W, total nominal power, before the filter
    NominalDrive drive;
};

// The drive a plot applies to every model: all that one model's curves
// read besides the model itself and the speed of sound.
struct PlotDrive {
    double power = 1;            // W
    bool powerPerDriver = false; // power is per driver, not for the whole box

    // The nominal power fed to the whole design (see PlotBase::totalPower).
    double totalPower(const BoxModel& model) const
    {
        return powerPerDriver ? power * std::max(1, model.numDrivers) : power;
    }

    DrivenModel driven(const BoxModel& model) const
    {
        if (!model.canSimulate())
            return {};
        return {true, totalPower(model), nominalDrive(model)};
    }
};

// What a plot computes its curves from: copies of the models, the drive
// power and the usable fixed Y range.
struct PlotInputs : PlotDrive {
    QList<BoxModel> models;
    std::optional<PlotScale::Range> fixedRange;
};

// One plot's parts of a list of designs, in list order; a design listed
// twice may share its part.
template <typename Part> using DesignParts = std::vector<std::shared_ptr<const Part>>;

// A plot's curves are worked out in two steps: Curves::designCurves, the
// costly sweeps of one model at the drive, which a plot keeps per design,
// and Curves::combine, which lays the designs' parts, in list order, on
// common axes. This is both steps at once, for callers that keep nothing.
template <typename Curves> Curves computeCurves(const PlotInputs& in)
{
    using Part = typename Curves::DesignCurves;
    DesignParts<Part> parts;
    parts.reserve(in.models.size());
    for (const BoxModel& m : in.models)
        parts.push_back(std::make_shared<const Part>(Curves::designCurves(m, in)));
    return Curves::combine(parts, in.fixedRange);
}

// The points of curve whose value is at most ceiling, in order; the curve
// itself, shared, when that is all of them. Plots leave out what lies far
// above their axis, which depends on every design drawn.
inline QVector<QPointF> pointsUpTo(const QVector<QPointF>& curve, double ceiling)
{
    if (std::all_of(curve.begin(), curve.end(), [&](const QPointF& p) { return p.y() <= ceiling; }))
        return curve;
    QVector<QPointF> kept;
    kept.reserve(curve.size());
    for (const QPointF& p : curve)
        if (p.y() <= ceiling)
            kept.append(p);
    return kept;
}
