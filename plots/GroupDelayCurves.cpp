/*
 * Computes the group delay curves of the admitted designs and combines them for one plot.
 * isAdmitted accepts each enclosure type on its own parameters. designCurves sets the top of the
 * automatic range by sampling for ported designs and from a closed-form estimate otherwise, then
 * samples the drawn curve. combine floors the range at 10 ms and cuts curves at twice the axis
 * top.
 */
#include "GroupDelayCurves.h"

#include "PhysicalConstants.h"
#include "SubsonicFilter.h"
#include "SystemResults.h"

#include <algorithm>
#include <cmath>

using Physics::pi;

bool GroupDelayCurves::isAdmitted(const BoxModel& m)
{
    // Vented and bandpass designs need their own parameter sets; any other type is admitted only
    // when its closed-form fc and Qtc are positive.
    switch (m.encType) {
    case EncType::Vented:
        return m.hasVentedParams();
    case EncType::Bandpass4:
        return m.hasBandpass4Params();
    case EncType::Bandpass6:
        return m.hasBandpass6Params();
    default: {
        const SystemFigures s = closedFormFigures(m);
        return s.fc > 0 && s.Qtc > 0;
    }
    }
}

GroupDelayCurves GroupDelayCurves::compute(const PlotInputs& in)
{
    return computeCurves<GroupDelayCurves>(in);
}

GroupDelayCurves::DesignCurves GroupDelayCurves::designCurves(const BoxModel& m, const PlotDrive&)
{
    DesignCurves out;
    if (!isAdmitted(m))
        return out;
    out.curves.admitted = true;
    // Nothing radiated has no phase to be delayed.
    if (m.portsCancel()) {
        out.curves.portsCancel = true;
        return out;
    }
    // Ported designs have no closed form to estimate the top from.
    if (m.isPorted()) {
        for (double f : PlotScale::sampleGrid<GroupDelayCurves::rangePoints>()) {
            const double gd = m.groupDelayMs(f);
            if (std::isfinite(gd) && gd > 0)
                out.top = std::max(out.top, gd);
        }
    } else {
        // The closed form peaks near fc at about 1/(ωc·Qtc).
        const SystemFigures s = closedFormFigures(m);
        // Example: fc = 50 Hz and Qtc = 0.707 give 1000/(2π·50·0.707) ≈ 4.5 ms, plus the filter's
        // delay at its own corner frequency; below the 10 ms default the top is unchanged.
        const double estimate =
            1000 / (2 * pi * s.fc * s.Qtc) + hpfGroupDelayMs(m.hpfOrder, m.hpfFreq, m.hpfFreq);
        if (std::isfinite(estimate))
            out.top = std::max(out.top, estimate);
    }

    QVector<QPointF>& curve = out.curves.curve;
    curve.reserve(curvePoints);
    for (double f : PlotScale::sampleGrid<GroupDelayCurves::curvePoints>()) {
        const double gd = m.groupDelayMs(f);
        // Negative and non-finite delays are left out of the drawn curve.
        if (std::isfinite(gd) && gd >= 0)
            curve.append(QPointF(f, gd));
    }
    return out;
}

GroupDelayCurves GroupDelayCurves::combine(const DesignParts<DesignCurves>& parts,
                                           const std::optional<PlotScale::Range>& fixedRange)
{
    GroupDelayCurves out;
    double maximum = 10;
    for (const auto& d : parts) {
        if (!d->curves.admitted)
            continue;
        out.drawable = true;
        maximum = std::max(maximum, d->top);
    }
    out.axis = PlotScale::groupDelayAxis(maximum, fixedRange);
    // Points above twice the axis top are dropped; every part is still appended so indices match
    // the input list.
    const double ceiling = 2 * out.axis.max;
    out.models.reserve(int(parts.size()));
    for (const auto& d : parts) {
        out.models.append(d->curves);
        out.models.last().curve = pointsUpTo(d->curves.curve, ceiling);
    }
    return out;
}
