#pragma once

// The sensitivity a reference efficiency stands for, in the program's air:
// the density airDensity() and the current speedOfSound.

// dB SPL at 1 m for 1 W radiated into half space: p² = ρ·c·W/(2π·r²),
// 10·log10(ρ·c/(2π·p_ref²)) with p_ref = 20 µPa.
double halfSpaceLevelOfOneWatt();

// The 1 W / 1 m level of a design of reference efficiency eta0 (a fraction),
// 10·log10(η₀) + halfSpaceLevelOfOneWatt(); η₀ is floored at 1e-30.
double referenceSplDb(double eta0);

// dB SPL at 1 m per m³/s² of volume acceleration into half space:
// p = ρ·U̇/(2π·r), 20·log10(ρ/(2π·p_ref)).
double volumeAccelerationLevel();
