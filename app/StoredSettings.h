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

// What is stored, with the defaults for missing keys and for values that are
// no finite number, then bounded to the dialog's ranges.
AirConditions readAirConditions(const QSettings& settings);
void writeAirConditions(QSettings& settings, const AirConditions& air);

// A pair is set only when both keys are stored as finite numbers and the
// minimum lies below the maximum; anything else leaves the plot automatic.
PlotRanges readPlotRanges(const QSettings& settings);
// Writes both keys of every fixed pair and removes both keys of every other.
void writePlotRanges(QSettings& settings, const PlotRanges& ranges);

// Why the store cannot keep what is written to it (the file cannot be read,
// is read-only, is a folder, or its folder cannot take it), as a phrase to
// follow the file's path; empty when it can. Root may write where the
// permission bits say no, so those checks ask the system, not the bits.
QString settingsProblem(const QSettings& settings);

} // namespace StoredSettings
