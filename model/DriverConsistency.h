#pragma once

#include "BoxTypes.h"

#include <QString>

struct BoxModel;

// The nine driver fields over-determine a driver: the closed-box figures and
// the alignments read Qts, Qes and Vas, the circuit behind the curves reads
// Re, BL, Mms, Sd, fs and Qms. This compares what the circuit implies with
// what is stored; it changes nothing.
struct DriverConsistency {
    static constexpr double tolerance = 0.05; // relative difference that counts

    EncType encType = EncType::Sealed; // decides which figures read which values
    bool qesChecked = false;           // fs, Mms, Re, BL and the stored Qes all > 0
    double qesStored = 0;              // whenever it is above 0
    double qesFromMotor = 0;           // Qes = 2π·fs·Mms·Re / BL²
    bool vasChecked = false;           // fs, Mms, Sd and the stored Vas all > 0
    double vasStored_L = 0;
    // Vas = ρ0·c0²·Sd²·Cms, Cms = 1/((2π·fs)²·Mms), in the record's fixed air
    // ρ0, c0, in which a stored Vas is given
    double vasFromMass_L = 0;
    bool qtsChecked = false; // the stored Qts, Qes and Qms all > 0
    double qtsStored = 0;
    double qtsFromQ = 0;      // Qts = Qms·Qes / (Qms + Qes)
    bool qtsAboveQes = false; // Qts > Qes > 0, which no driver has
    // η₀ = 4π²·fs³·Vas / (c³·Qes) of one driver from the stored fs, Vas and
    // Qes in the current air, whenever all three are above 0; above 1 it
    // says that one of them is wrong (a Vas typed in another unit)
    double eta0 = 0;

    bool efficiencyImpossible() const { return eta0 > 1; }

    bool qesDisagrees() const;
    bool vasDisagrees() const;
    bool qtsDisagrees() const;
    bool disagrees() const { return qesDisagrees() || vasDisagrees() || qtsDisagrees(); }
};

// The stored driver values of model (one driver, without added mass).
DriverConsistency checkDriverConsistency(const BoxModel& model);

// Plain text naming both values of each field that disagrees and which
// figures of the design's type read which, after a sentence on an efficiency
// above 100 % naming the values it comes from; empty when the values agree
// and give a possible efficiency.
QString driverConsistencyNote(const DriverConsistency& c);
