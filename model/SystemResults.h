#pragma once

#include "BoxModel.h"
#include "Crossing.h"

// The system figures of a design (compliance ratio, resonance, total Q,
// f₋₃, reference efficiency and sensitivity, bandpass band and level, the
// port's second harmonic), computed from the design alone, its added mass
// folded into the driver. No widget, no theme, no state.

// 0 wherever a figure does not apply to the design's type or its inputs are
// missing.
struct SystemFigures {
    double alpha = 0;     // Vas/Vb of all drivers; 0 for infinite baffles and bandpasses
    double fc = 0;        // Hz: closed-box resonance, the tuning of a vented box or
                          // of a bandpass's front chamber
    double Qtc = 0;       // sealed and infinite baffle only
    double f3 = 0;        // Hz, of the response as drawn, subsonic filter included; a
                          // bandpass's lower band edge
    double eta0 = 0;      // reference efficiency, a fraction
    double refSpl_dB = 0; // dB at 1 W / 1 m from η₀
    double f2H = 0;       // Hz, second pipe resonance of the main port
    double bpFLow = 0;    // Hz
    double bpFHigh = 0;   // Hz
    double bpRipple_dB = 0;
    // The passband's peak is that of the curve as drawn, subsonic filter
    // included, as its band and ripple are.
    double bpSpl_dB = 0;     // dB at 1 W / 1 m at the passband's peak
    double bpPeakOutput = 0; // small-signal output there, m³/s² per V: what the
                             // bandpass curves are levelled against
    // Where f3, bpFLow or bpFHigh lies past the end of its search: the figure
    // then holds that end, and reads as lying beyond it.
    Beyond f3Beyond = Beyond::Neither;
    Beyond bpFLowBeyond = Beyond::Neither;
    Beyond bpFHighBeyond = Beyond::Neither;
    // A sixth-order bandpass whose two ports cancel (BoxModel::portsCancel):
    // it radiates nothing, so it has neither a band nor a passband level.
    bool bpPortsCancel = false;
};

// Whether the figures hold a reference level: that of an η₀, which may lie
// at or below 0 dB for a feeble driver.
bool hasReferenceLevel(const SystemFigures& s);
// Whether the figures hold a bandpass design's passband level: it has a
// peak to be set at, however low the level.
bool hasPassbandLevel(const SystemFigures& s);

// The working copy of a design with its added mass folded into the driver:
// mms grows by the mass, fs falls and Qms, Qes and Qts rise by
// k = √(m′/mms). Without an added mass, or with no moving mass to add it to,
// a plain copy. The copy's added mass is always 0.
BoxModel withAddedMass(const BoxModel& m);

// f₋₃ of a second-order high-pass of resonance f and quality Q; 0 when none.
double closedBoxF3(double f, double Q);
// f₋₃ of a sealed, infinite-baffle or vented design w (its added mass folded
// in) as the SPL plot draws it at small signal, subsonic filter included:
// the half-power point (minus3dB) below the level its curve is referred to
// nearest the top of the search. For a closed box that level is its pass
// band, and f₋₃ is closedBoxF3 without a filter; for a vented box it is its
// mass-controlled output (BoxModel::referenceOutput). Points from the top
// of the search down are scanned to the first one below, and the crossing
// between that point and the one above is bisected. 0 when the inputs are
// missing. A response already 3 dB down at the top of the search gives that
// top, one within 3 dB down to 1 Hz gives 1 Hz, beyond saying which; so does
// a closed form that lies past either end, filter or none.
struct SearchedF3 {
    double hz = 0;
    Beyond beyond = Beyond::Neither;
};
SearchedF3 searchedF3(const BoxModel& w);
// searchedF3's frequency alone.
double highPassF3(const BoxModel& w);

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
// Qtc, η₀ and the reference sensitivity. The searched ones (f₋₃, which a
// subsonic filter moves, a bandpass's band and level) and f2H are 0. Cheap
// enough to call at every frequency.
SystemFigures closedFormFigures(const BoxModel& m);
