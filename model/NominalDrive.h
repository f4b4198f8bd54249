#pragma once

struct BoxModel;

// The RMS voltage an amplifier puts on its terminals; a type of its own so
// that a voltage is never passed where a power in W is meant.
struct DriveVoltage {
    double volts = 0;
};

// The applied power P of a design is nominal power, as an amplifier is rated:
// the voltage source that would put P into R_nominal, V = √(P·R_nominal),
// the same at every frequency. R_nominal is the resistance the design's 1 W
// level refers to.
struct NominalDrive {
    double resistance = 0; // Ω, R_nominal of one amplifier channel
    int channels = 1;      // drivers on separate channels: one each, each fed P/N

    // The voltage on each channel for the total nominal power P W; 0 V for
    // P ≤ 0 or no resistance.
    DriveVoltage voltage(double P) const;
};

// The drive of a design. Sealed, vented and infinite-baffle designs refer to
// the voice-coil resistance as wired: N·Re in series, Re/N in parallel, and Re
// on each of N separate channels. Bandpass designs refer to the small-signal
// impedance at the peak of the box's own passband as the results' passband
// search finds it (bandpassDrivePeak), as one channel sees it, so that a
// subsonic filter before the amplifier leaves the drive as it is; a bandpass
// design that cannot be solved falls back to the wired resistance. This costs
// about 490 small-signal solves for a bandpass design, so a caller that
// evaluates many frequencies takes it once per design.
NominalDrive nominalDrive(const BoxModel& model);

// The voice-coil resistance one amplifier channel sees through the wiring.
double wiredResistance(const BoxModel& model);

// The total nominal power of drive whose voltage would put P W into the
// voice-coil resistance as wired, √(P·R_wired) per channel: P itself where
// R_nominal is that resistance, less for a bandpass, whose R_nominal is the
// larger impedance at its peak. Since |Z| ≥ Re at every frequency, the coils
// then never take more than P together. 0 without a drive.
double wiredPowerAsNominal(const BoxModel& model, const NominalDrive& drive, double P);
