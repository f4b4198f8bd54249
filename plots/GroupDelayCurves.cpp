#include "GroupDelayCurves.h"

#include "BandpassSolver.h"
#include "SubsonicFilter.h"
#include "VentedSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double pi = 3.14159265358979323846;

} // namespace

bool GroupDelayCurves::isNumerical(const BoxModel& m)
{
    return m.encType == EncType::Vented || m.encType == EncType::Bandpass4 ||
           m.encType == EncType::Bandpass6;
}

bool GroupDelayCurves::isAdmitted(const BoxModel& m)
{
    switch (m.encType) {
    case EncType::Vented:
        return m.hasVentedParams();
    case EncType::Bandpass4:
        return m.hasBandpass4Params();
    case EncType::Bandpass6:
        return m.hasBandpass6Params();
    default:
        return m.fc > 0 && m.Qtc > 0;
    }
}

double GroupDelayCurves::filterDelayMs(const BoxModel& m, double f)
{
    return m.hpfOrder > 1 ? hpfGroupDelayMs(m.hpfOrder, m.hpfFreq, f) : 0;
}

std::complex<double> GroupDelayCurves::output(const BoxModel& m, double f)
{
    if (m.encType == EncType::Vented) {
        const VentedResponse r = solveVented(m, f, 0);
        return r.cone - r.port;
    }
    const BandpassSolution s = solveBandpassIterated(m, f, 0);
    return m.encType == EncType::Bandpass6 ? s.frontPort - s.rearPort : s.frontPort;
}

double GroupDelayCurves::groupDelayMs(const BoxModel& m, double f)
{
    double box = 0;
    if (isNumerical(m)) {
        // −dφ/dω by a central difference of the phase over 2e.
        const double e = std::max(0.02, 0.002 * f);
        const std::complex<double> hi = output(m, f + e);
        const std::complex<double> lo = output(m, f - e);
        if (std::abs(hi) >= 1e-100 && std::abs(lo) >= 1e-100)
            box = -std::arg(hi * std::conj(lo)) / (4 * pi * e) * 1000;
    } else {
        if (!(m.fc > 0) || !(m.Qtc > 0))
            return std::numeric_limits<double>::quiet_NaN();
        // Second-order high-pass: τ = (1/ωc)·(1/Q)·(1 + x²) / ((1 − x²)² + (x/Q)²).
        const double x = f / m.fc;
        const double D = (x / m.Qtc) * (x / m.Qtc) + (1 - x * x) * (1 - x * x);
        if (!(D > 0))
            return std::numeric_limits<double>::quiet_NaN();
        box = 1000 / (2 * pi * m.fc) * (1 / m.Qtc) * (1 + x * x) / D;
    }
    return box + filterDelayMs(m, f);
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
        if (isNumerical(m)) {
            for (double f : PlotScale::sampleGrid<GroupDelayCurves::rangePoints>()) {
                const double gd = groupDelayMs(m, f);
                if (std::isfinite(gd) && gd > 0)
                    maximum = std::max(maximum, gd);
            }
        } else {
            // The closed form peaks near fc at about 1/(ωc·Qtc).
            const double estimate = 1000 / (2 * pi * m.fc * m.Qtc) + filterDelayMs(m, m.hpfFreq);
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
            const double gd = groupDelayMs(in.models[i], f);
            if (std::isfinite(gd) && gd >= 0 && gd <= ceiling)
                curve.append(QPointF(f, gd));
        }
    }
    return out;
}
