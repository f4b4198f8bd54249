#pragma once

struct BoxModel;

// The numDrivers identical drivers of a design acting as one driver, in SI
// units, for the circuit solvers.
struct FoldedDriver {
    double S = 0;  // m², all cones
    double M = 0;  // kg, all moving masses
    double K = 0;  // N/m, keeps the resonance at fs
    double Rm = 0; // kg/s
    double R = 0;  // Ω, as the amplifier sees it
    double B = 0;  // T·m

    // Parallel and separate wiring put the same voltage on every coil, so
    // both fold to Re/N and BL; series wiring folds to N·Re and N·BL.
    static FoldedDriver of(const BoxModel& model);
};
