#include "StoredSettings.h"

#include <QSettings>

#include <cmath>

namespace StoredSettings {

namespace {

const QString temperatureKey = QStringLiteral("env/temperatureC");
const QString humidityKey = QStringLiteral("env/humidityPct");
const QString pressureKey = QStringLiteral("env/pressureHPa");

std::optional<double> finiteNumber(const QSettings& settings, const char* key)
{
    bool ok = false;
    const double v = settings.value(QLatin1String(key)).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

const RangePair rangePairs[4] = {
    {"plot/splMin", "plot/splMax", &PlotRanges::splMin, &PlotRanges::splMax},
    {"plot/gdMin", "plot/gdMax", &PlotRanges::gdMin, &PlotRanges::gdMax},
    {"plot/voltMin", "plot/voltMax", &PlotRanges::voltMin, &PlotRanges::voltMax},
    {"plot/excMin", "plot/excMax", &PlotRanges::excMin, &PlotRanges::excMax},
};

AirConditions readAirConditions(const QSettings& settings)
{
    AirConditions air;
    air.temperatureC = settings.value(temperatureKey, air.temperatureC).toDouble();
    air.humidityPct = settings.value(humidityKey, air.humidityPct).toDouble();
    air.pressureHPa = settings.value(pressureKey, air.pressureHPa).toDouble();
    return air.bounded();
}

void writeAirConditions(QSettings& settings, const AirConditions& air)
{
    settings.setValue(temperatureKey, air.temperatureC);
    settings.setValue(humidityKey, air.humidityPct);
    settings.setValue(pressureKey, air.pressureHPa);
}

PlotRanges readPlotRanges(const QSettings& settings)
{
    PlotRanges ranges;
    for (const RangePair& pair : rangePairs) {
        const std::optional<double> lo = finiteNumber(settings, pair.minKey);
        const std::optional<double> hi = finiteNumber(settings, pair.maxKey);
        // An inverted or empty stored range would leave the plot with no
        // usable axis; it falls back to automatic.
        if (lo && hi && *lo < *hi) {
            ranges.*pair.min = lo;
            ranges.*pair.max = hi;
        }
    }
    return ranges;
}

void writePlotRanges(QSettings& settings, const PlotRanges& ranges)
{
    for (const RangePair& pair : rangePairs) {
        const std::optional<double>& lo = ranges.*pair.min;
        const std::optional<double>& hi = ranges.*pair.max;
        if (PlotRanges::isFixed(lo, hi)) {
            settings.setValue(QLatin1String(pair.minKey), *lo);
            settings.setValue(QLatin1String(pair.maxKey), *hi);
        } else {
            settings.remove(QLatin1String(pair.minKey));
            settings.remove(QLatin1String(pair.maxKey));
        }
    }
}

} // namespace StoredSettings
