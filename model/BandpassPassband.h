#pragma once

struct BoxModel;

// The passband of a bandpass design at small signal.
struct BandpassPassband {
    double fLow = 0;     // Hz, lower −3 dB edge
    double fHigh = 0;    // Hz, upper −3 dB edge
    double peakDb = 0;   // dB, 20·log10 of the peak output (a relative level)
    double rippleDb = 0; // dB, largest over smallest output in the trimmed passband
    bool valid = false;  // the edges were found, 0 < fLow < fHigh
};

// Peak, −3 dB edges between 1 Hz and 600 Hz, and the ripple over the passband
// with trimFraction of its width (on a log scale) left out at either end.
// encType 4 is analysed as sixth order, every other type as fourth order.
BandpassPassband analyzeBandpassPassband(const BoxModel& model, double trimFraction);
