#include "SubsonicFilter.h"

#include <algorithm>
#include <cmath>

namespace {

using cplx = std::complex<double>;

constexpr double pi = 3.14159265358979323846;

// s²/(s² + s/Q + 1) at s = j·x: −x² / ((1 − x²) + j·x/Q)
cplx section(double x, double Q)
{
    return -x * x / cplx(1 - x * x, x / Q);
}

} // namespace

cplx hpfResponse(int order, double fc, double f)
{
    const double x = f / fc;
    if (order <= 3)
        return section(x, 0.7071067811865475);
    return section(x, 1.3065629648763764) * section(x, 0.541196100146197);
}

double hpfPowerGain(int order, double fc, double f)
{
    if (order < 2 || fc <= 0 || f <= 0)
        return 1;
    return std::norm(hpfResponse(order, fc, f));
}

double hpfGroupDelayMs(int order, double fc, double f)
{
    if (order < 2 || fc <= 0 || f <= 0)
        return 0;
    const double e = std::max(0.002 * f, 0.02);
    const cplx upper = hpfResponse(order, fc, f + e);
    double dphi = 0;
    if (f - e <= 0) {
        // The lower point would not be a frequency: take its phase as 0.
        if (std::abs(upper) < 1e-100)
            return 0;
        dphi = std::arg(upper);
    } else {
        const cplx lower = hpfResponse(order, fc, f - e);
        if (std::abs(upper) < 1e-100 || std::abs(lower) < 1e-100)
            return 0;
        const cplx step = upper * std::conj(lower);
        dphi = std::atan2(step.imag(), step.real());
    }
    // −dφ/dω over the angular span 2π·2e
    return -dphi / (4 * pi * e) * 1000;
}
