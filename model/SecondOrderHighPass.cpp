/*
 * Evaluates the second-order high-pass as a complex value, as a level in dB and as a group delay;
 * the last two come from closed forms in x = f/f0 and are NaN without a valid corner or quality.
 */
#include "SecondOrderHighPass.h"

#include "PhysicalConstants.h"

#include <cmath>
#include <limits>

namespace {

using Physics::pi;
constexpr double none = std::numeric_limits<double>::quiet_NaN();

} // namespace

std::complex<double> secondOrderHighPass(double x, double Q)
{
    // −x² / ((1 − x²) + j·x/Q)
    return -x * x / std::complex<double>(1 - x * x, x / Q);
}

double secondOrderLevelDb(double f0, double Q, double f)
{
    if (!(f0 > 0) || !(Q > 0))
        return none;
    // |H|² = x⁴ / ((1 − x²)² + (x/Q)²)
    const double x = f / f0;
    const double D = (1 - x * x) * (1 - x * x) + (x / Q) * (x / Q);
    return D > 0 ? 10 * std::log10(x * x * x * x / D) : none;
}

double secondOrderGroupDelayMs(double f0, double Q, double f)
{
    if (!(f0 > 0) || !(Q > 0))
        return none;
    // τ = (1/ω0)·(1/Q)·(1 + x²) / ((1 − x²)² + (x/Q)²)
    const double x = f / f0;
    const double D = (x / Q) * (x / Q) + (1 - x * x) * (1 - x * x);
    if (!(D > 0))
        return none;
    // The factor 1000/(2π·f0) is 1/ω0 in ms. For example, with f0 = 50 Hz, Q = 0.7071 and f = f0:
    // D = 2, and τ ≈ 3.18·1.414·2/2 ≈ 4.5 ms.
    return 1000 / (2 * pi * f0) * (1 / Q) * (1 + x * x) / D;
}
