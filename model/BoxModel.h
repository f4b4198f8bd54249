#pragma once

#include "BoxTypes.h"
#include "NominalDrive.h"
#include "SpeedOfSound.h"

#include <QColor>
#include <QString>

struct SystemFigures;

// Wiring of several identical drivers, as stored in BoxModel::wiringMode. Any
// other value behaves as series.
namespace Wiring {
enum : int {
    Series = 0,
    Parallel = 1,
    Separate = 2,
};
} // namespace Wiring

// One group of identical port tubes as a design stores it.
struct PortGroup {
    int shape = 0;         // 0 round, any other value rectangular
    double width_mm = 75;  // the diameter of a round port
    double height_mm = 50; // rectangular only
    int walls = 0; // walls shared by the inner end: 0 free, 1 one wall, 2 an edge, 3 a corner
    int count = 1; // tubes; less than 1 counts as 1
    double wallThick_mm = 3;
    double insertDepth_mm = 0;
    double extraSurfArea_cm2 = 0; // bracing inside the tube
    int flare = 0;                // 0 straight, 1 one end flared, 2 both ends

    bool rectangular() const { return shape != 0; }
    // Cross-section of one tube in m², unfloored.
    double oneTubeArea() const;
    double diameter_mm() const { return width_mm; }
    bool operator==(const PortGroup& o) const;
    bool operator!=(const PortGroup& o) const { return !(*this == o); }
};

// One enclosure design: the driver in display units (Hz, L, Ω, g, T·m, cm² of
// one cone), the enclosure with its chambers and two port groups, the driver's
// large-signal data, the subsonic filter and display attributes. Its figures
// are functions of it (SystemResults.h). A plain value type; every operation
// on it is read-only and keeps no state.
struct BoxModel {
    QString name;
    bool autoName = true;
    int driverId = -1; // -1: typed in, not from the library

    // one driver
    double fs = 0;    // Hz
    double Vas_L = 0; // L
    double Qts = 0;
    double Qes = 0;
    double Qms = 0;
    double Re = 0;     // Ω
    double mms_g = 0;  // g
    double BL = 0;     // T·m
    double Sd_cm2 = 0; // cm², one cone

    EncType encType = EncType::Sealed;
    double volumeL = 40; // L: the box, or the rear chamber of a bandpass
    double fb = 35;      // Hz: the box, or the rear chamber of a sixth-order bandpass
    double QL = 7;
    double volumeFront_L = 40;
    double fbFront = 60;
    double QLFront = 7;

    PortGroup frontPort;        // the front port group of a bandpass
    PortGroup port;             // the main (or rear) port group
    double portMassVelCoef = 0; // s/m, of the main group; never saved

    int numDrivers = 1;
    int wiringMode = Wiring::Series;
    bool isDVC = false;
    int dvcWiring = 0; // 0 series, 1 parallel

    double xmax_mm = 0;
    double xlim_mm = 0;
    double pe_W = 0;
    double addedMass_g = 0;

    int hpfOrder = 0;    // 0 off, 2 or 4
    double hpfFreq = 20; // Hz

    QColor color;
    bool visible = true;

    // Input checks: whether the design has what its type needs.
    bool hasVentedParams() const;
    bool hasBandpass4Params() const;
    bool hasBandpass6Params() const;
    // hasBandpass6Params for a sixth-order bandpass, else hasBandpass4Params:
    // every other type is solved as a fourth-order bandpass.
    bool hasBandpassParams() const;
    bool canSimulate() const;
    // Vented and bandpass designs, whose response comes from the solved
    // circuit; every other type behaves as sealed.
    bool isPorted() const;
    // Fourth- and sixth-order bandpass designs.
    bool isBandpass() const;
    // A sixth-order bandpass design whose two ports' flows cancel at small
    // signal (BandpassSolution::portsCancel): it radiates nothing at any
    // frequency, so its flows at the front tuning tell.
    bool portsCancel() const;
    // Whether a bandpass design has a front (true) or rear (false) port.
    bool hasPort(bool front) const;

    // Cross-section of one port of the front or main group in m², unfloored.
    double onePortArea(bool front) const;

    // P is the total nominal power in W: the drive is the voltage
    // nominalDrive(*this).voltage(P), the same at every frequency. The forms
    // taking V use that voltage directly, for callers that sweep frequencies
    // and take the drive once.

    // Magnitude of the electrical input impedance in Ω at f Hz; with separate
    // wiring the impedance of one driver (one channel).
    double impedanceAt(double f, double P) const;
    double impedanceAt(double f, DriveVoltage V) const;
    // Peak excursion of one cone in mm at f Hz.
    double excursionAt(double f, double P) const;
    double excursionAt(double f, DriveVoltage V) const;
    // SPL in dB at 1 W / 1 m, any level the circuit gives, or a quiet NaN
    // where it gives none; figures are systemFigures(*this), ref is
    // referenceOutput(). A bandpass design reads its passband level against
    // the peak it was found at, which is ref.
    double smallSignalSplAt(const SystemFigures& figures, double ref, double f) const;
    // The output a ported design's small-signal SPL is measured against: a
    // vented design's mass-controlled output (ventedPassbandOutput), which
    // reads refSpl_dB as a closed box's pass band does, wherever its tuning
    // lies; the peak of a bandpass design's output as drawn, where its
    // passband level is set (refinedBandpassPeak), over the whole search.
    double referenceOutput() const;
    // Whether the design's subsonic filter is on: an order of 2 or more at a
    // corner above 0 Hz.
    bool hasSubsonicFilter() const { return hpfOrder >= 2 && hpfFreq > 0; }
    // Gain of the design's own subsonic filter in dB, and as a magnitude (1
    // where there is no filter).
    double hpfGainDb(double f) const;
    double hpfMagnitude(double f) const;
    // Group delay in ms of the acoustic output at small signal, the delay of
    // the subsonic filter included; NaN for a sealed design without fc or
    // Qtc, and where a ported design radiates nothing (portsCancel).
    double groupDelayMs(double f) const;
};

// The names the enclosure page gives a design's wiring of several drivers,
// "Series", "Parallel" or "Separate" (any other value reads as series), and
// its voice coil, "SVC", "DVC – Series" or "DVC – Parallel".
QString wiringName(int wiringMode);
QString voiceCoilName(const BoxModel& m);

// Whether two designs give the same curves and figures: every member that
// forEachDesignField (DesignFields.h) lists as read by a formula is equal,
// doubles bit for bit (a NaN matches itself, 0 and −0 differ); the name,
// autoName, driverId, colour and visibility are not compared.
bool sameAcoustics(const BoxModel& a, const BoxModel& b);
