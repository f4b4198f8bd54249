/*
 * Builds the Butterworth high-pass from second-order sections and derives its power gain and group
 * delay, both neutral when the filter is off.
 */
#include "SubsonicFilter.h"

#include "GroupDelay.h"
#include "SecondOrderHighPass.h"

std::complex<double> hpfResponse(int order, double fc, double f)
{
    const double x = f / fc;
    if (order <= 3)
        return secondOrderHighPass(x, 0.7071067811865475);
    // Two cascaded sections with Q 1.307 and 0.541, the fourth-order Butterworth pair.
    return secondOrderHighPass(x, 1.3065629648763764) * secondOrderHighPass(x, 0.541196100146197);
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
    return numericalGroupDelayMs([&](double fi) { return hpfResponse(order, fc, fi); }, f);
}
