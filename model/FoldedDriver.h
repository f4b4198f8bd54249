#pragma once

struct BoxModel;

// One driver of a design with the mass added to its cone folded in, in the
// design's units. The added mass leaves BL, Cms, Rms and Re as they are, so
// fs ∝ 1/√mms and Qms, Qes, Qts ∝ √mms.
// Without an added mass, or with no moving mass to add it to, the stored
// values. Every figure and solver reads the driver through this, so that a
// design computes alike with its mass stored or folded in.
struct FoldedMass {
    double mms_g, fs, Qms, Qes, Qts;
};
FoldedMass foldedMass(const BoxModel& model);

// The numDrivers identical drivers of a design acting as one driver, in SI
// units, for the circuit solvers; any added mass is folded in.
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
