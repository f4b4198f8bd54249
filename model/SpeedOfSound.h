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

// Air density in kg/m³ in the air of the current speed of sound, read by
// every acoustic formula. At one pressure the air's stiffness ρ·c² = γ·p
// does not change with temperature, so it stays that of the air a stored Vas
// was derived in, 1.2 kg/m³ at 344 m/s, and the density follows the speed of
// sound: ρ = 1.2·(344/c)². A stored Vas is then the same box volume in any
// air, and only the air's mass moves the level. Pressure does not enter.
inline double airDensity()
{
    const double c = speedOfSound;
    const double c0 = Physics::soundSpeed;
    return Physics::airDensity * (c0 / c) * (c0 / c);
}
