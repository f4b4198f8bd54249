#include "FoldedDriver.h"

#include "BoxModel.h"
#include "PhysicalConstants.h"

#include <cmath>

using Physics::pi;

FoldedMass foldedMass(const BoxModel& m)
{
    FoldedMass w{m.mms_g, m.fs, m.Qms, m.Qes, m.Qts};
    if (!(m.addedMass_g > 0 && m.mms_g > 0))
        return w;
    const double mPrime = m.mms_g + m.addedMass_g;
    const double k = std::sqrt(mPrime / m.mms_g);
    w.mms_g = mPrime;
    if (m.fs > 0)
        w.fs = m.fs / k;
    // Each Q is ω·mass over a resistance the mass leaves alone, so each
    // grows by k; a stored Qts is scaled as it stands rather than rebuilt
    // from Qms and Qes, which need not give it exactly.
    if (m.Qms > 0)
        w.Qms = m.Qms * k;
    if (m.Qes > 0)
        w.Qes = m.Qes * k;
    if (m.Qts > 0)
        w.Qts = m.Qts * k;
    return w;
}

FoldedDriver FoldedDriver::of(const BoxModel& model)
{
    const double N = model.numDrivers;
    const FoldedMass w = foldedMass(model);
    const double ws = 2 * pi * w.fs;
    FoldedDriver d;
    d.S = 1e-4 * model.Sd_cm2 * N;
    d.M = 1e-3 * w.mms_g * N;
    d.K = ws * ws * d.M;
    d.Rm = ws * d.M / w.Qms;
    switch (model.wiringMode) {
    case Wiring::Parallel:
    case Wiring::Separate:
        d.R = model.Re / N;
        d.B = model.BL;
        break;
    default:
        d.R = N * model.Re;
        d.B = N * model.BL;
        break;
    }
    return d;
}
