#pragma once

#include "Crossing.h"

#include <functional>

struct BoxModel;

// How finely a passband is searched between 1 Hz and fMax: the log-spaced
// sweep for the peak, the geometric bisection of each −3 dB edge, and the
// log-spaced points of the ripple with trimFraction of the band's log span
// left out at either end; without ripple points the ripple is left at 0.
struct PassbandSearch {
    double fMax;
    int sweepPoints;
    int edgeSteps;
    int ripplePoints;
    double trimFraction;
};

// Both ends of the passband are left out of the ripple: the −3 dB edges
// would otherwise always read as 3 dB.
constexpr double passbandTrim = 0.12;
// Every passband is searched over the whole search range, so that a band
// peaking or ending above the plots is levelled, driven and measured where
// it lies. The alignments' searches evaluate the passband hundreds of
// times: a coarser sweep, 115 points a decade.
constexpr PassbandSearch alignmentPassbandSearch{searchTopHz, 496, 60, 160, passbandTrim};
// What the results grid shows, searched once per design: 148 points a decade.
constexpr PassbandSearch resultsPassbandSearch{searchTopHz, 638, 64, 400, passbandTrim};

// Which response a passband is found on: the box's own, or the one the SPL
// plot draws, behind the design's subsonic filter. Its peak, the level
// there and the −3 dB threshold below it are all of that response.
enum class PassbandResponse { Box, Drawn };

// The passband of a bandpass design at small signal.
struct BandpassPassband {
    double fLow = 0;                     // Hz, lower −3 dB edge
    double fHigh = 0;                    // Hz, upper −3 dB edge
    double fPeak = 0;                    // Hz, where the output peaks
    double peakOutput = 0;               // the output there, m³/s² per V, filter included
    double peakDb = 0;                   // dB, 20·log10 of the peak output (a relative level)
    double splDb = 0;                    // dB at 1 W / 1 m at the peak
    double rippleDb = 0;                 // dB, largest over smallest output in the trimmed passband
    Beyond lowBeyond = Beyond::Neither;  // Bottom: fLow is 1 Hz, the edge lies below it
    Beyond highBeyond = Beyond::Neither; // Top: fHigh is fMax, the edge lies above it
    bool valid = false; // both edges were found within the search, 0 < fLow < fHigh
};

// Peak with its level at 1 W, −3 dB edges between 1 Hz and s.fMax, and the
// ripple over the passband, searched as s says, of the response named. All
// zero when the design lacks its chamber inputs or has no output; the ripple
// is 0 unless valid: a band cut by the end of the search has none. encType 4 is analysed as sixth
// order, every other type as fourth order.
BandpassPassband analyzeBandpassPassband(const BoxModel& model,
                                         const PassbandSearch& s = alignmentPassbandSearch,
                                         PassbandResponse response = PassbandResponse::Box);

// The passband of any output curve out(f), searched as s says. The peak is
// that of the sweep, refined between its neighbours (refinePassbandPeak).
// The edges are the −3 dB (half-power) crossings nearest the peak: the
// sweep's points are scanned outward from the refined peak to the first
// below the threshold, and the crossing between that point and the one
// before it (or the peak, for a band narrower than the sweep's steps) is
// bisected. An edge that the output reaches at 1 Hz or fMax is
// that frequency, marked as lying beyond it, and leaves the band without a
// ripple.
struct PassbandShape {
    double peak = 0;
    double fPeak = 1; // Hz
    double fLow = 0;  // Hz
    double fHigh = 0; // Hz
    double rippleDb = 0;
    Beyond lowBeyond = Beyond::Neither;
    Beyond highBeyond = Beyond::Neither;
    bool valid = false; // a peak above 0, both edges within the search and 0 < fLow < fHigh
};
PassbandShape findPassband(const std::function<double(double)>& out, const PassbandSearch& s);

// The first step of findPassband alone: the largest output on the log-spaced
// sweep of points from 1 Hz to fMax, the lowest of equal maxima. Without a
// positive output, peak is 0 and fPeak 1 Hz.
struct PassbandPeak {
    double peak = 0;
    double fPeak = 1; // Hz
};
PassbandPeak findPassbandPeak(const std::function<double(double)>& out, double fMax, int points);

// The peak of out(f) between the neighbours of the sweep point p found by
// findPassbandPeak on the same fMax and points, by golden-section search on a
// log scale; p itself when it has no positive peak. The sweep's own peak is
// kept when the search finds nothing larger.
PassbandPeak refinePassbandPeak(const std::function<double(double)>& out, const PassbandPeak& p,
                                double fMax, int points);

// The peak of a bandpass design's small-signal output as the response names
// it, as the passband search s finds it. The drawn curve's peak is where its
// passband level is read; the box's own, without the filter, is where its
// drive takes its resistance (bandpassDrivePeak).
PassbandPeak refinedBandpassPeak(const BoxModel& model, const PassbandSearch& s,
                                 PassbandResponse response = PassbandResponse::Drawn);
// The frequency whose impedance a bandpass design's 1 W refers to: the peak
// of its box's own output. The subsonic filter sits before the amplifier, so
// it shapes the curve but leaves the amplifier's voltage for P W, and with it
// every level where the filter passes all, as it is.
PassbandPeak bandpassDrivePeak(const BoxModel& model, const PassbandSearch& s);

// A bandpass design's small-signal output per volt at f Hz as the response
// names it: the box's, or the box's behind the design's subsonic filter.
double passbandResponseAt(const BoxModel& model, PassbandResponse response, double f);
