#pragma once

#include "NominalDrive.h"

struct BoxModel;

// How much power a design takes at one frequency before it reaches a limit.
struct MaxPowerResult {
    double watts = 0; // W, total nominal power, 0 to 20000
    int limiter = -1; // −1 not computable, 0 cone excursion (Xmax), 1 port air velocity
};

// The highest total nominal power at f Hz (the drive voltage
// nominalDrive(model).voltage(watts)) for which the peak excursion stays
// within xmax_mm and the peak air velocity in every port within the limit of
// its flare. When both limits are reached at the same power the excursion is
// named.
MaxPowerResult maxPowerAt(const BoxModel& model, double f);
// The same with the design's drive taken once by the caller.
MaxPowerResult maxPowerAt(const BoxModel& model, double f, const NominalDrive& drive);
