#pragma once

#include "GoldenSection.h"

#include "BoxModel.h"

#include <QString>

#include <functional>

// Box alignments for the driver a design's figures use, its added mass
// folded in: sealed volumes for a target Qtc, the B4 vented box, and
// maximally flat bandpass designs found by golden-section searches over the
// passband ripple.

// The ranges of the page's volume and tuning fields: an alignment outside
// them is refused rather than shown clamped.
constexpr double alignVolumeMinL = 1;
constexpr double alignVolumeMaxL = 10000;
constexpr double alignTuningMinHz = 1;
constexpr double alignTuningMaxHz = 1000;

// What an alignment gives, or why it cannot be applied.
struct Alignment {
    bool ok = false;
    QString title;   // of the information box when refused
    QString message; // why it was refused
    double volumeL = 0;
    double fb = 0;
    double volumeFront_L = 0;
    double fbFront = 0;
};
Alignment alignBessel(const BoxModel& m);      // volumeL
Alignment alignButterworth(const BoxModel& m); // volumeL
Alignment alignB4(const BoxModel& m);          // volumeL, fb
Alignment alignBP4Flat(const BoxModel& m);     // volumeL, volumeFront_L, fbFront
Alignment alignBP6Flat(const BoxModel& m);     // fb, volumeL, volumeFront_L, fbFront

// Ripple of trial with the two tunings set, or 1e9 when its passband cannot
// be found: the objective of the sixth-order search.
double bp6RippleFor(const BoxModel& trial, double fb, double fbFront);

// The sealed volume for Qtc 0.707 of the design's driver, added mass folded
// in, shown beside the alignment buttons.
struct ClosedBoxHint {
    bool shown = false;
    QString text;
};
ClosedBoxHint closedBoxHint(const BoxModel& m);
