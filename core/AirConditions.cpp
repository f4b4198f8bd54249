#include "AirConditions.h"

#include <algorithm>
#include <cmath>

double speedOfSoundFromAir(double T, double RH, double P)
{
    // Saturation vapour pressure over water in Pa (Buck's Magnus-type relation).
    const double psat = 611.657 * std::exp(17.502 * T / (240.97 + T));
    // Mole fraction of water vapour; P is in hPa.
    const double h = psat * (RH / 100.0) / (P * 100.0);
    // c ∝ √T for an ideal gas, raised slightly by the lighter water vapour.
    return 331.3 * std::sqrt((T + 273.15) / 273.15) * std::sqrt(1.0 + 0.032 * h);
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
