#include "FoldedDriver.h"

#include "BoxModel.h"
#include "PhysicalConstants.h"

using Physics::pi;

FoldedDriver FoldedDriver::of(const BoxModel& model)
{
    const double N = model.numDrivers;
    const double ws = 2 * pi * model.fs;
    FoldedDriver d;
    d.S = 1e-4 * model.Sd_cm2 * N;
    d.M = 1e-3 * model.mms_g * N;
    d.K = ws * ws * d.M;
    d.Rm = ws * d.M / model.Qms;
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
