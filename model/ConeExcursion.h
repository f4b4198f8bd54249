#pragma once

#include <complex>

// Peak excursion in mm of each cone, from a solved circuit: cone is the RMS
// volume velocity per volt of all cones together (area S in m²), impedance
// what the amplifier sees at the total power P W, f the frequency in Hz.
// x = √2 · |cone| · √(P·|Z|) / (ω·S).
double coneExcursionMm(const std::complex<double>& cone, double impedance, double f, double P,
                       double S);
