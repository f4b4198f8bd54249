#pragma once

#include <complex>

// Peak excursion in mm of each cone, from a solved circuit: cone is the RMS
// volume velocity per volt of all cones together (area S in m²), V the RMS
// drive voltage the circuit was solved for, f the frequency in Hz.
// x = √2 · |cone| · V / (ω·S).
double coneExcursionMm(const std::complex<double>& cone, double V, double f, double S);
