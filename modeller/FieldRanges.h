#pragma once

#include "BoxModel.h"
#include "DatasheetLimits.h"

#include <QStringList>

// The ranges of the page's fields for a design's values. The spin boxes are
// made with them, and a design read from a file is brought into them, so
// that what a field shows is what the design holds and computes with.
struct FieldRange {
    double min;
    double max;
};

namespace FieldRanges {
// Driver values, from the one table the library's pages and CSV reader use:
// from the smallest value a field shows to the largest the library holds.
// 0 is "not entered" and stays.
constexpr FieldRange shownRange(const FieldLimit& limit)
{
    return {limit.least(), limit.maximum};
}
inline constexpr FieldRange fs = shownRange(DatasheetLimits::fs);   // Hz
inline constexpr FieldRange vas = shownRange(DatasheetLimits::Vas); // L
inline constexpr FieldRange qts = shownRange(DatasheetLimits::Qts);
inline constexpr FieldRange qes = shownRange(DatasheetLimits::Qes);
inline constexpr FieldRange qms = shownRange(DatasheetLimits::Qms);
inline constexpr FieldRange re = shownRange(DatasheetLimits::Re);   // Ω
inline constexpr FieldRange mms = shownRange(DatasheetLimits::mms); // g
inline constexpr FieldRange bl = shownRange(DatasheetLimits::BL);   // T·m
inline constexpr FieldRange sd = shownRange(DatasheetLimits::Sd);   // cm²
// Box and ports.
inline constexpr FieldRange volume{1, 10000}; // L
inline constexpr FieldRange tuning{1, 1000};  // Hz
inline constexpr FieldRange ql{0.5, 50};
inline constexpr FieldRange portDiameter{10, 400};  // mm, round ports
inline constexpr FieldRange portSide{10, 1000};     // mm, rectangular ports
inline constexpr FieldRange wallThickness{0.5, 50}; // mm
inline constexpr FieldRange insertDepth{0, 1000};   // mm
inline constexpr FieldRange extraArea{0, 10000};    // cm²
inline constexpr FieldRange portCount{1, 8};
inline constexpr FieldRange driverCount{1, 16};
// Drive.
inline constexpr FieldRange addedMass{0, 999};    // g
inline constexpr FieldRange subsonicFreq{5, 120}; // Hz
} // namespace FieldRanges

// Brings every value of m that lies outside its field's range to the nearest
// end of it; the driver values that are 0 (not entered) stay. Returns what
// changed, one "key old → new" each, using the file's keys.
QStringList bringIntoFieldRanges(BoxModel& m);
