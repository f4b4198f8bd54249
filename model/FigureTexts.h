#pragma once

#include "BoxTypes.h"
#include "SystemResults.h"

#include <QString>

// One text per system figure, shared by the results grid, the model list and
// the report, so that a figure reads the same wherever it is shown. A figure
// that is not available (not above 0, or not a number) reads figureDash();
// a level is available at any finite value, below 0 dB too.

QString figureDash();             // "–"
QString alphaText(double alpha);  // "1.235"
QString frequencyText(double hz); // fc and f₋₃: "45.68"
QString qtcText(double qtc);      // "0.800"
QString rippleText(double dB);    // "0.36 dB"
// A searched frequency: its figure, or where it lies past its search,
// "below 1" or "above 20000" (the unit, Hz, stands beside it).
QString searchedFrequencyText(double hz, Beyond beyond, int decimals);
// "45.2 – 120.8", a dash unless both; an edge past the search as above.
QString bandText(double fLowHz, double fHighHz, Beyond low = Beyond::Neither,
                 Beyond high = Beyond::Neither);
QString efficiencyText(double eta0); // η₀ in per cent: "0.327"
QString levelText(double dB);        // "87.17", "-14.31"
// What a design whose ports cancel shows for its passband level: "no output:
// the ports cancel".
QString portsCancelText();

// The system figures a design can have.
enum class Figure {
    Alpha,          // compliance ratio Vas/Vb of the box
    Fc,             // resonance of the driver on its air spring: Fc, or fs with none
    Tuning,         // a port's tuning in the resonance's place: fb, or a bandpass's front fb
    Qtc,            // total Q at Fc
    F3,             // lower −3 dB frequency of a high-pass response
    Band,           // a bandpass's −3 dB edges
    Ripple,         // a bandpass's ripple over its band, in dB
    Eta0,           // reference efficiency, shown in per cent
    ReferenceLevel, // the 1 W / 1 m level η₀ stands for
    PassbandLevel,  // a bandpass's 1 W / 1 m level at the peak of its band
};

// Whether a type has the figure at all: one table, read by the results grid,
// the model list and the report. A type outside the enumeration has the
// figures of a sealed box, as it behaves.
bool hasFigure(EncType type, Figure figure);
// Whether the figure has a value to show for a design of the type: the type
// has it and the value is available (a band: both edges; a reference level:
// its η₀; a passband level: its peak, or the ports' cancelling).
bool figureShown(EncType type, Figure figure, const SystemFigures& s);
// Its text, as above without a unit; figureDash() unless shown, and
// portsCancelText() for the passband level of a design whose ports cancel.
QString figureText(EncType type, Figure figure, const SystemFigures& s);
