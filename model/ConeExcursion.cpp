#include "ConeExcursion.h"

#include "PhysicalConstants.h"

#include <cmath>

double coneExcursionMm(const std::complex<double>& cone, double V, double f, double S)
{
    const double w = 2 * Physics::pi * f;
    // The drive voltage is RMS; the excursion is given as a peak value.
    return std::sqrt(2.0) * std::abs(cone) * V / (w * S) * 1000;
}
