/*
 * Defines the process-wide speed of sound and its guarded setter.
 */
#include "SpeedOfSound.h"

#include <cmath>

SpeedOfSound speedOfSound;

bool SpeedOfSound::set(double newValue)
{
    if (!std::isfinite(newValue) || !(newValue > 0))
        return false;
    c = newValue;
    return true;
}
