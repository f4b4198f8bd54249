#pragma once

#include "PhysicalConstants.h"

// The process-wide speed of sound in m/s, read by every acoustic formula.
// It behaves as a plain double, but an assignment of anything that is not a
// finite value above 0 is ignored, so no later formula can see a zero, a
// negative or a NaN speed.
class SpeedOfSound {
public:
    static constexpr double initial = Physics::soundSpeed;

    operator double() const { return c; }
    double value() const { return c; }

    SpeedOfSound& operator=(double newValue)
    {
        set(newValue);
        return *this;
    }
    // Returns whether the value was taken.
    bool set(double newValue);

private:
    double c = initial;
};

extern SpeedOfSound speedOfSound;

// Air density in kg/m³ used by every acoustic formula.
constexpr double airDensity = Physics::airDensity;

// A stored Vas is the suspension's compliance Cas as a volume of the record's
// fixed air, Vas = ρ0·c0²·Cas; in the air of the current speed of sound the
// same compliance is the volume ρ·c²·Cas. Every box and compliance ratio is
// in the current air.
inline double vasInCurrentAir(double storedVas)
{
    const double c = speedOfSound;
    return storedVas * (airDensity * c * c) /
           (Physics::airDensity * Physics::soundSpeed * Physics::soundSpeed);
}
