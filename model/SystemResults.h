#pragma once

#include "BoxModel.h"

// The system figures of a design (compliance ratio, resonance, total Q,
// f₋₃, reference efficiency and sensitivity, bandpass band and level, the
// port's second harmonic), computed from the design alone, its added mass
// folded into the driver. No widget, no theme, no state.

// 0 wherever a figure does not apply to the design's type or its inputs are
// missing.
struct SystemFigures {
    double alpha = 0;     // N·Vas/Vb, Vas in the box's air; 0 for infinite baffles and bandpasses
    double fc = 0;        // Hz: closed-box resonance, the tuning of a vented box or
                          // of a bandpass's front chamber
    double Qtc = 0;       // sealed and infinite baffle only
    double f3 = 0;        // Hz; a bandpass's lower band edge
    double eta0 = 0;      // reference efficiency, a fraction
    double refSpl_dB = 0; // dB at 1 W / 1 m from η₀
    double f2H = 0;       // Hz, second pipe resonance of the main port
    double bpFLow = 0;    // Hz
    double bpFHigh = 0;   // Hz
    double bpRipple_dB = 0;
    double bpSpl_dB = 0;     // dB at 1 W / 1 m at the passband's peak
    double bpPeakOutput = 0; // small-signal output there, m³/s² per V: what the
                             // bandpass curves are levelled against
};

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

// Whether the driver and box hold what the figures need: fs, Qts, Qes and
// Vas above 0 after the added mass is folded in, and a box but for an
// infinite baffle. Without them every figure but f2H is 0.
bool hasSystemInputs(const BoxModel& m);

// Every figure of the design.
SystemFigures systemFigures(const BoxModel& m);

// What the curves and their markers read: every figure but the bandpass
// ripple, which is left at 0. The rest is exactly systemFigures', for less
// than two thirds of its passband search.
SystemFigures curveFigures(const BoxModel& m);

// The figures with closed forms alone, as systemFigures has them: α, fc,
// Qtc, η₀ and the reference sensitivity, and f₋₃ of sealed and infinite-
// baffle designs. The searched ones (a vented f₋₃, a bandpass's band and
// level) and f2H are 0. Cheap enough to call at every frequency.
SystemFigures closedFormFigures(const BoxModel& m);
