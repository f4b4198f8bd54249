#pragma once

// Speed of sound in m/s in humid air: temperature in °C, relative humidity in
// percent, pressure in hPa. A pure formula: a pressure of 0 or a temperature
// at or below −273.15 °C gives no finite result.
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
