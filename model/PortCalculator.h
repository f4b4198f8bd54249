#pragma once

#include "BoxModel.h"

#include <QString>

// Port sizing: from a chamber volume, a tuning and a tube's cross-section,
// the effective length (Helmholtz), the end corrections and the physical tube
// length, with the figures the PORT tab shows. Plain values only.

// The chamber and tuning the main port group is sized for: the box of a
// vented design, the rear chamber of a sixth-order bandpass, the front
// chamber of a fourth-order one. ported is false for designs without a port.
struct PortTuning {
    bool ported = false;
    double volumeL = 0;
    double fbHz = 0;
};
PortTuning mainPortTuning(const BoxModel& m);
// The group mainPortTuning sizes: the front group of a fourth-order bandpass,
// whose one port it is and which its simulation reads, else the main group.
// It is the group the PORT tab's first section shows and is read against.
const PortGroup& tunedPortGroup(const BoxModel& m);
PortGroup& tunedPortGroup(BoxModel& m);

struct PortFigures {
    bool computed = false; // volume and tuning were above 0
    double area_m2 = 0;    // one tube
    double effectiveLength_m = 0;
    double endCorrection_m = 0;
    double length_mm = 0;   // physical tube length
    bool tooSmall = false;  // the bore is too narrow for the tuning: its end corrections
                            // alone exceed the effective length, so no tube is left
    bool tooLarge = false;  // the tubes' air would fill the chamber
    double surface_cm2 = 0; // one tube, bracing area included
    double airVolume_L = 0; // all tubes
    double boxVolume_L = 0; // what round tubes take up inside the box
    double harmonicHz = 0;  // second pipe resonance c / Leff; 0 without a tube to cut

    // A tube that can be cut to reach the tuning.
    bool buildable() const { return !tooSmall && !tooLarge; }
};
// Sizes group g for a chamber of volumeL litres tuned to fbHz at the current
// speed of sound. The insertion depth enters the round-port end correction
// as given; the volume in the box counts it only as far as the insertion
// field shows it (insertionLimit), so none for a tube that does not fit.
PortFigures computePortFigures(double volumeL, double fbHz, const PortGroup& g);

// The insertion-depth field's maximum for a sized port (its length, 0 when it
// does not fit), the depth shown within it and the slider's percentage.
struct InsertionLimit {
    double maximum_mm = 0;
    double shownDepth_mm = 0;
    int percent = 0;
};
InsertionLimit insertionLimit(const PortFigures& f, double depth_mm);
// round(100·value/maximum), halves away from zero; 0 when maximum ≤ 0.
int insertPercent(double value, double maximum);

// The read-out texts of a port group.
struct PortTexts {
    QString area;
    QString surface;
    QString airVolume;
    QString boxVolume;
    bool boxVolumeShown = true; // round tubes only
    QString length;             // rich text
    QString perPort;
    bool perPortShown = false;
    QString harmonic;
};
// Texts of the main group and of the front group of a sixth-order bandpass.
// A port that cannot be built says why: too small a bore for the tuning, or
// too much tube for the box.
PortTexts mainPortTexts(const PortFigures& f, const PortGroup& g);
PortTexts frontPortTexts(const PortFigures& f, const PortGroup& g);
// Every read-out blank, for a design without a port to size.
PortTexts blankPortTexts();
