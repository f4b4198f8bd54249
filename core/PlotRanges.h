#pragma once

#include <optional>

// Optional fixed Y ranges for four enclosure plots: SPL response (dB), group
// delay (ms), voltage (V) and excursion (mm). An unset end means "automatic";
// a plot is fixed only when both ends of its pair are set. Nothing here checks
// that a minimum lies below its maximum: the settings dialog refuses such a
// pair and the stored-settings reader drops it.
struct PlotRanges {
    std::optional<double> splMin;
    std::optional<double> splMax;
    std::optional<double> gdMin;
    std::optional<double> gdMax;
    std::optional<double> voltMin;
    std::optional<double> voltMax;
    std::optional<double> excMin;
    std::optional<double> excMax;

    // Whether a pair fixes its plot's range.
    static bool isFixed(const std::optional<double>& lo, const std::optional<double>& hi)
    {
        return lo.has_value() && hi.has_value();
    }

    bool operator==(const PlotRanges& o) const
    {
        return splMin == o.splMin && splMax == o.splMax && gdMin == o.gdMin && gdMax == o.gdMax &&
               voltMin == o.voltMin && voltMax == o.voltMax && excMin == o.excMin &&
               excMax == o.excMax;
    }
    bool operator!=(const PlotRanges& o) const { return !(*this == o); }
};
