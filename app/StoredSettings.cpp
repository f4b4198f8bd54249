/*
 * Reads and writes the air conditions and the four plot axis ranges in a QSettings store, and
 * explains in words why the store's file could not keep a write. Every read goes through
 * finiteNumber, so a key that is missing, not a number, or not finite counts as absent. Air
 * conditions then keep their defaults before being bounded. A plot range is taken only as a whole
 * ordered pair. rangePairs ties each key pair to two PlotRanges members, so reading and writing
 * walk one table in one order.
 */
#include "StoredSettings.h"

#include <QFileInfo>
#include <QSettings>

#include <cmath>

namespace StoredSettings {

namespace {

const QString temperatureKey = QStringLiteral("env/temperatureC");
const QString humidityKey = QStringLiteral("env/humidityPct");
const QString pressureKey = QStringLiteral("env/pressureHPa");

std::optional<double> finiteNumber(const QSettings& settings, const QString& key)
{
    // The ok flag rejects text that is no number; isfinite then rejects NaN and infinities that
    // converted without error.
    bool ok = false;
    const double v = settings.value(key).toDouble(&ok);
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
    air.temperatureC = finiteNumber(settings, temperatureKey).value_or(air.temperatureC);
    air.humidityPct = finiteNumber(settings, humidityKey).value_or(air.humidityPct);
    air.pressureHPa = finiteNumber(settings, pressureKey).value_or(air.pressureHPa);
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
        const std::optional<double> lo = finiteNumber(settings, QLatin1String(pair.minKey));
        const std::optional<double> hi = finiteNumber(settings, QLatin1String(pair.maxKey));
        // An inverted or empty stored range would leave the plot with no
        // usable axis; it falls back to automatic.
        if (lo && hi && *lo < *hi) {
            // With plot/splMin 40 and plot/splMax 120 both ends are set; with 120 and 40, or only
            // one key stored, neither is, so one end is never fixed alone.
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
        // Both keys of a pair that is no longer fixed are removed, so a plot set back to automatic
        // reads back as automatic rather than from stale values.
        if (PlotRanges::isFixed(lo, hi)) {
            settings.setValue(QLatin1String(pair.minKey), *lo);
            settings.setValue(QLatin1String(pair.maxKey), *hi);
        } else {
            settings.remove(QLatin1String(pair.minKey));
            settings.remove(QLatin1String(pair.maxKey));
        }
    }
}

QString settingsProblem(const QSettings& settings)
{
    if (settings.status() == QSettings::FormatError)
        return QStringLiteral("the file is not in a form that can be read");
    const QFileInfo file(settings.fileName());
    if (file.isDir())
        return QStringLiteral("a folder stands in its place");
    if (file.exists() && !file.isFile())
        return QStringLiteral("something other than a file stands in its place");
    if (file.exists() && !file.isReadable())
        return QStringLiteral("the file cannot be read");
    if (settings.status() == QSettings::AccessError)
        return QStringLiteral("the file cannot be read or written");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    // The store writes a new file beside the old one and renames it, so its
    // folder must take new files; a folder still missing is made by the
    // first write, in the nearest one that exists.
    QFileInfo folder(file.absolutePath());
    // Climbs to the nearest folder that exists; isRoot ends the climb when no ancestor exists.
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    // The nearest existing ancestor being a file means the missing folders cannot be created
    // beneath it.
    if (!folder.isDir())
        return QStringLiteral("its folder cannot be made");
    if (!folder.isWritable())
        return QStringLiteral("its folder is read-only");
    // An empty string means no problem was found.
    return QString();
}

} // namespace StoredSettings
