#include "GroupDelayCurves.h"

#include "PhysicalConstants.h"
#include "SubsonicFilter.h"
#include "SystemResults.h"

#include <algorithm>
#include <cmath>

using Physics::pi;

bool GroupDelayCurves::isAdmitted(const BoxModel& m)
{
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
    GroupDelayCurves out;
    double maximum = 10;
    out.models.resize(in.models.size());

    for (int i = 0; i < in.models.size(); ++i) {
        const BoxModel& m = in.models[i];
        if (!isAdmitted(m))
            continue;
        out.models[i].admitted = true;
        out.drawable = true;
        // Ported designs have no closed form to estimate the top from.
        if (m.isPorted()) {
            for (double f : PlotScale::sampleGrid<GroupDelayCurves::rangePoints>()) {
                const double gd = m.groupDelayMs(f);
                if (std::isfinite(gd) && gd > 0)
                    maximum = std::max(maximum, gd);
            }
        } else {
            // The closed form peaks near fc at about 1/(ωc·Qtc).
            const SystemFigures s = closedFormFigures(m);
            const double estimate =
                1000 / (2 * pi * s.fc * s.Qtc) + hpfGroupDelayMs(m.hpfOrder, m.hpfFreq, m.hpfFreq);
            if (std::isfinite(estimate))
                maximum = std::max(maximum, estimate);
        }
    }

    out.axis = PlotScale::groupDelayAxis(maximum, in.fixedRange);
    const double ceiling = 2 * out.axis.max;
    for (int i = 0; i < in.models.size(); ++i) {
        if (!out.models[i].admitted)
            continue;
        QVector<QPointF>& curve = out.models[i].curve;
        curve.reserve(curvePoints);
        for (double f : PlotScale::sampleGrid<GroupDelayCurves::curvePoints>()) {
            const double gd = in.models[i].groupDelayMs(f);
            if (std::isfinite(gd) && gd >= 0 && gd <= ceiling)
                curve.append(QPointF(f, gd));
        }
    }
    return out;
}
