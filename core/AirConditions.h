#pragma once

// Speed of sound in m/s in humid air: temperature in °C, relative humidity in
// percent, pressure in hPa. Cramer's formula (1993) with his saturation
// pressure, enhancement factor and 314 ppm of carbon dioxide. He fitted it
// for 0 to 30 °C, 75 to 102 kPa and up to 6 % water vapour; beyond that, over
// the whole of the settings' ranges, the same polynomial is used as it
// stands: it stays smooth and within 0.5 % of ideal-gas humid air there. No
// finite result (NaN) for a pressure of 0 or less or a temperature at or
// below −273.15 °C.
double speedOfSoundFromAir(double temperatureC, double humidityPct, double pressureHPa);

// The air the enclosure models work in, with the defaults and the ranges the
// settings dialog offers.
struct AirConditions {
    static constexpr double defaultTemperatureC = 20.0;
    static constexpr double minTemperatureC = -40.0;
    static constexpr double maxTemperatureC = 60.0;
    static constexpr double defaultHumidityPct = 50.0;
    static constexpr double minHumidityPct = 0.0;
    static constexpr double maxHumidityPct = 100.0;
    static constexpr double defaultPressureHPa = 1013.25;
    static constexpr double minPressureHPa = 800.0;
    static constexpr double maxPressureHPa = 1100.0;

    double temperatureC = defaultTemperatureC;
    double humidityPct = defaultHumidityPct;
    double pressureHPa = defaultPressureHPa;

    // Every value inside its range; one that is not a finite number takes its
    // default. Within these ranges the speed of sound is always finite.
    AirConditions bounded() const;
    double speedOfSound() const
    {
        return speedOfSoundFromAir(temperatureC, humidityPct, pressureHPa);
    }
};
