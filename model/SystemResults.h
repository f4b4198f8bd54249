#pragma once

#include "BoxModel.h"

// The system figures a design caches (compliance ratio, resonance, total Q,
// f₋₃, reference efficiency and sensitivity, bandpass band and level, the
// port's second harmonic), computed from the design alone. No widget, no
// theme, no state.

// The working copy of a design with its added mass folded into the driver:
// mms grows by the mass, fs falls and Qms, Qes rise by k = √(m′/mms); Qts
// follows from the scaled Qms and Qes. Without an added mass, or with no
// moving mass to add it to, a plain copy. The copy's added mass is always 0.
BoxModel withAddedMass(const BoxModel& m);

// f₋₃ of a second-order high-pass of resonance f and quality Q; 0 when none.
double closedBoxF3(double f, double Q);
// f₋₃ of a vented design at small signal, between 1 Hz and 500 Hz; 0 when it
// lacks its vented inputs or is still 3 dB down at 500 Hz.
double ventedF3(const BoxModel& w);

// Recomputes every cached figure of m from its added-mass working copy (the
// driver values of m are not changed). Returns false when the design lacks
// the inputs its type needs; its figures are then 0.
bool computeSystemResults(BoxModel& m);
