#pragma once

#include "BoxModel.h"

#include <QStringList>

// The ranges of the page's fields for a design's values. The spin boxes are
// made with them, and a design read from a file is brought into them, so
// that what a field shows is what the design holds and computes with.
struct FieldRange {
    double min;
    double max;
};

namespace FieldRanges {
// Driver values; 0 is "not entered" and stays.
inline constexpr FieldRange fs{1, 2000};      // Hz
inline constexpr FieldRange vas{0.01, 99999}; // L
inline constexpr FieldRange qts{0.01, 50};
inline constexpr FieldRange qes{0.01, 50};
inline constexpr FieldRange qms{0.01, 500};
inline constexpr FieldRange re{0.01, 100};  // Ω
inline constexpr FieldRange mms{0.01, 999}; // g
inline constexpr FieldRange bl{0.01, 200};  // T·m
inline constexpr FieldRange sd{0.1, 9999};  // cm²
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
