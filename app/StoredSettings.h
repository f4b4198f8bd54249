#pragma once

#include "AirConditions.h"
#include "PlotRanges.h"

#include <QString>

#include <optional>

class QSettings;

// The stored air conditions and plot ranges, as the start-up and the
// settings dialog read and write them.
namespace StoredSettings {

// One plot's pair of keys and its two ends in a PlotRanges.
struct RangePair {
    const char* minKey;
    const char* maxKey;
    std::optional<double> PlotRanges::*min;
    std::optional<double> PlotRanges::*max;
};

// SPL response, group delay, voltage, excursion: the order of the dialog rows.
extern const RangePair rangePairs[4];

// What is stored, with the defaults for missing keys and a text that is no
// number read as 0, then bounded to the dialog's ranges.
AirConditions readAirConditions(const QSettings& settings);
void writeAirConditions(QSettings& settings, const AirConditions& air);

// A pair is set only when both keys are stored as finite numbers and the
// minimum lies below the maximum; anything else leaves the plot automatic.
PlotRanges readPlotRanges(const QSettings& settings);
// Writes both keys of every fixed pair and removes both keys of every other.
void writePlotRanges(QSettings& settings, const PlotRanges& ranges);

} // namespace StoredSettings
