#pragma once

#include "NominalDrive.h"

#include <complex>

struct BoxModel;

// One vented design solved at one frequency and drive voltage. Volume
// velocities are for 1 V RMS at the terminals.
struct VentedResponse {
    std::complex<double> cone; // m³/s per V, all cones together
    std::complex<double> port; // m³/s per V, all ports together
    double impedance = 0;      // Ω, what one amplifier feeding all coils would see
    double portVelocity = 0;   // m/s peak, in each port, at the drive voltage

    // m³/s per V the box radiates; the circuit counts the port flow into
    // the box.
    std::complex<double> radiated() const { return cone - port; }
};

// The vented circuit at f Hz driven with the RMS voltage V on each amplifier
// channel, with the port loss that grows with the air velocity found by a
// damped iteration. V ≤ 0 is no drive: the small-signal solution. Drivers on
// separate channels share one voltage like parallel ones; BoxModel::impedanceAt
// gives the impedance each channel sees.
VentedResponse solveVented(const BoxModel& model, double f, DriveVoltage V);

// The same at the total nominal power P W: V = nominalDrive(model).voltage(P).
VentedResponse solveVented(const BoxModel& model, double f, double P);

// Radiated volume acceleration per volt, 2π·f·|cone − port|, at the total
// nominal power P W.
double ventedOutput(const BoxModel& model, double f, double P);

// The radiated volume acceleration per volt far above every resonance,
// S·B/(R·M), where the moving mass alone holds the cones: the output that
// reads η₀'s level, as a closed box's pass band does. 0 when the design
// fails hasVentedParams.
double ventedPassbandOutput(const BoxModel& model);
