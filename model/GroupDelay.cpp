/*
 * Estimates the delay from two samples of H straddling f, one complex division giving their phase
 * difference.
 */
#include "GroupDelay.h"

#include "PhysicalConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Physics::pi;

double numericalGroupDelayMs(const std::function<std::complex<double>(double)>& H, double f)
{
    // At 1000 Hz e is 2 Hz; below 10 Hz the 0.02 Hz floor holds.
    const double e = std::max(0.002 * f, 0.02);
    const std::complex<double> upper = H(f + e);
    const std::complex<double> lower = f - e > 0 ? H(f - e) : std::complex<double>(1, 0);
    if (std::abs(upper) < 1e-100 || std::abs(lower) < 1e-100)
        return std::numeric_limits<double>::quiet_NaN();
    // The phase step over the angular span 2π·2e, kept within ±π.
    return -std::arg(upper * std::conj(lower)) / (4 * pi * e) * 1000;
}
