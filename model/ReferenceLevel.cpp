/*
 * Reference levels at 1 m into half space, read from airDensity() and speedOfSound at each call so
 * that they follow the current air.
 */
#include "ReferenceLevel.h"

#include "PhysicalConstants.h"
#include "SpeedOfSound.h"

#include <algorithm>
#include <cmath>

namespace {

using Physics::pi;
constexpr double pRef = 2e-5; // Pa

} // namespace

double halfSpaceLevelOfOneWatt()
{
    const double c = speedOfSound;
    return 10 * std::log10(airDensity() * c / (2 * pi * pRef * pRef));
}

double referenceSplDb(double eta0)
{
    // Floored so that log10 stays finite for an η₀ at or below 0.
    return 10 * std::log10(std::max(1e-30, eta0)) + halfSpaceLevelOfOneWatt();
}

double volumeAccelerationLevel()
{
    return 20 * std::log10(airDensity() / (2 * pi * pRef));
}
