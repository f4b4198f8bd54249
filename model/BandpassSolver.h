#pragma once

#include "NominalDrive.h"

#include <complex>
#include <limits>

struct BoxModel;

// How closely the two ports' flows of a sixth-order design may cancel
// before what is left of them is their round-off and no output: 256 ulps of
// the two flows together. Computed each through a dozen roundings, their
// difference carries an error of a few ulps of them, while a real output
// this small would lie 265 dB below the ports.
inline constexpr double portCancellationFloor = 256 * std::numeric_limits<double>::epsilon();

// One bandpass design solved for given port air velocities. Volume velocities
// are for 1 V RMS at the terminals.
struct BandpassResponse {
    std::complex<double> cone;      // m³/s per V, all cones together
    std::complex<double> rearPort;  // m³/s per V, all rear ports; 0 when closed
    std::complex<double> frontPort; // m³/s per V, all front ports
    double impedance = 0;           // Ω, what one amplifier feeding all coils would see
};

// The same at a drive voltage, with the port air velocities that belong to it.
struct BandpassSolution {
    std::complex<double> cone;
    std::complex<double> rearPort; // 0 for fourth order
    std::complex<double> frontPort;
    double impedance = 0;
    double rearPortVelocity = 0;  // m/s peak in one rear port; 0 for fourth order
    double frontPortVelocity = 0; // m/s peak in one front port

    // m³/s per V the box radiates: the front port, less the rear port of a
    // sixth-order design; none where the two cancel.
    std::complex<double> radiated() const
    {
        return portsCancel() ? std::complex<double>() : frontPort - rearPort;
    }
    // Whether the ports' flows cancel: front less rear lies within
    // portCancellationFloor of the two flows, taken together as the root of
    // their squares. A sixth-order design whose two chambers have the same
    // tuning and QL radiates nothing, whatever their volumes: each port
    // carries the cone's flow times 1/(1 + jω/(ωb·QL) − ω²/ωb²), where the
    // volume has cancelled out. Squared, as every solve asks it.
    bool portsCancel() const
    {
        const double flows2 = std::norm(frontPort) + std::norm(rearPort);
        constexpr double floor2 = portCancellationFloor * portCancellationFloor;
        return flows2 > 0 && std::norm(frontPort - rearPort) <= floor2 * flows2;
    }
};

// The bandpass circuit at f Hz with RMS air velocities vRear and vFront (m/s)
// in one port of each chamber. rearVented false closes the rear chamber
// whatever fb holds. The inputs are not checked: callers check the design's
// type first.
BandpassResponse solveBandpass(const BoxModel& model, double f, bool rearVented, double vRear,
                               double vFront);

// The design at f Hz driven with the RMS voltage V on each amplifier channel,
// the port losses found by a damped iteration; V ≤ 0 is no drive. A
// sixth-order design (encType 4) needs hasBandpass6Params, every other type
// is solved as fourth order and needs hasBandpass4Params; without them only
// the impedance is set, to Re.
BandpassSolution solveBandpassIterated(const BoxModel& model, double f, DriveVoltage V);

// The same at the total nominal power P W: V = nominalDrive(model).voltage(P).
// P > 0 first finds the design's R_nominal, 400 small-signal solves; a caller
// that evaluates many frequencies takes nominalDrive once and passes V.
BandpassSolution solveBandpassIterated(const BoxModel& model, double f, double P);

// Radiated volume acceleration per volt, 2π·f·|radiated|, at the total
// nominal power P W.
double bandpassOutput(const BoxModel& model, double f, double P);
