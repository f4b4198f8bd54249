#include "AirConditions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cramer, J. Acoust. Soc. Am. 93 (1993) 2510, eq. (15) with its Table III:
// the zero-frequency speed of sound in humid air, t in °C, p in Pa, x_w and
// x_c the mole fractions of water vapour and carbon dioxide.
constexpr double a[16] = {331.5024,  0.603055,  -0.000528, 51.471935, 0.1495874, -0.000782,
                          -1.82e-7,  3.73e-8,   -2.93e-10, -85.20931, -0.228525, 5.91e-5,
                          -2.835149, -2.15e-13, 29.179762, 0.000486};

// His standard air's carbon dioxide, 314 ppm: the fraction his coefficients
// were fitted around and his tabulated speeds assume.
constexpr double xc = 0.000314;

// Saturation vapour pressure over water in Pa, T in K, and the enhancement
// factor of moist air, as his appendix gives them (Giacomo, Metrologia 18,
// 1982).
double saturationPressure(double T)
{
    return std::exp(1.2811805e-5 * T * T - 1.9509874e-2 * T + 34.04926034 - 6.3536311e3 / T);
}

double enhancement(double p, double t)
{
    return 1.00062 + 3.14e-8 * p + 5.6e-7 * t * t;
}

} // namespace

double speedOfSoundFromAir(double temperatureC, double humidityPct, double pressureHPa)
{
    const double t = temperatureC;
    const double T = t + 273.15;
    const double p = pressureHPa * 100;
    if (!(T > 0) || !(p > 0))
        return std::numeric_limits<double>::quiet_NaN();
    // Mole fraction of water vapour: x_w = h·f·p_sv / p.
    const double xw = humidityPct / 100 * enhancement(p, t) * saturationPressure(T) / p;
    return a[0] + a[1] * t + a[2] * t * t + (a[3] + a[4] * t + a[5] * t * t) * xw +
           (a[6] + a[7] * t + a[8] * t * t) * p + (a[9] + a[10] * t + a[11] * t * t) * xc +
           a[12] * xw * xw + a[13] * p * p + a[14] * xc * xc + a[15] * xw * p * xc;
}

namespace {

double bound(double value, double fallback, double lo, double hi)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, lo, hi);
}

} // namespace

AirConditions AirConditions::bounded() const
{
    AirConditions out;
    out.temperatureC = bound(temperatureC, defaultTemperatureC, minTemperatureC, maxTemperatureC);
    out.humidityPct = bound(humidityPct, defaultHumidityPct, minHumidityPct, maxHumidityPct);
    out.pressureHPa = bound(pressureHPa, defaultPressureHPa, minPressureHPa, maxPressureHPa);
    return out;
}
