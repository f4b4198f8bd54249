#include "ConeExcursion.h"

#include <cmath>

double coneExcursionMm(const std::complex<double>& cone, double impedance, double f, double P,
                       double S)
{
    if (!(impedance > 0))
        return 0;
    const double w = 2 * 3.14159265358979323846 * f;
    const double V = std::sqrt(P * impedance);
    // The drive voltage is RMS; the excursion is given as a peak value.
    return std::sqrt(2.0) * std::abs(cone) * V / (w * S) * 1000;
}
