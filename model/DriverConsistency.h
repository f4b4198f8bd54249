#pragma once

#include <QString>

struct BoxModel;

// The nine driver fields over-determine a driver: the closed-box figures and
// the alignments read Qts, Qes and Vas, the circuit behind the curves reads
// Re, BL, Mms, Sd, fs and Qms. This compares what the circuit implies with
// what is stored; it changes nothing.
struct DriverConsistency {
    static constexpr double tolerance = 0.05; // relative difference that counts

    bool qesChecked = false; // fs, Mms, Re, BL and the stored Qes all > 0
    double qesStored = 0;
    double qesFromMotor = 0; // Qes = 2π·fs·Mms·Re / BL²
    bool vasChecked = false; // fs, Mms, Sd and the stored Vas all > 0
    double vasStored_L = 0;
    // Vas = ρ0·c0²·Sd²·Cms, Cms = 1/((2π·fs)²·Mms), in the record's fixed air
    // ρ0, c0, in which a stored Vas is given
    double vasFromMass_L = 0;

    bool qesDisagrees() const;
    bool vasDisagrees() const;
    bool disagrees() const { return qesDisagrees() || vasDisagrees(); }
};

// The stored driver values of model (one driver, without added mass).
DriverConsistency checkDriverConsistency(const BoxModel& model);

// Plain text naming both values of each field that disagrees and which
// figures use which; empty when the values agree.
QString driverConsistencyNote(const DriverConsistency& c);
