#pragma once

#include <complex>

struct BoxModel;

// One vented design solved at one frequency and drive power. Volume
// velocities are for 1 V RMS at the terminals.
struct VentedResponse {
    std::complex<double> cone; // m³/s per V, all cones together
    std::complex<double> port; // m³/s per V, all ports together
    double impedance = 0;      // Ω, what one amplifier feeding all coils would see
    double portVelocity = 0;   // m/s peak, in each port, at the drive power
};

// The vented circuit at f Hz and total electrical power P W, with the port
// loss that grows with the air velocity found by a damped iteration. P ≤ 0
// is no drive: the small-signal solution. Drivers on separate channels share
// one voltage like parallel ones; BoxModel::impedanceAt gives the impedance
// each channel sees.
VentedResponse solveVented(const BoxModel& model, double f, double P);

// Radiated volume acceleration per volt, 2π·f·|cone − port|.
double ventedOutput(const BoxModel& model, double f, double P);
