#pragma once

#include <complex>

// The ideal Butterworth high-pass that can sit in front of the amplifier:
// order 2 (and 3) one section, order 4 and above two sections.

// Transfer function at f Hz for corner fc Hz; callers pass fc > 0 and f > 0.
std::complex<double> hpfResponse(int order, double fc, double f);

// |hpfResponse|²; 1 when order < 2, fc ≤ 0 or f ≤ 0.
double hpfPowerGain(int order, double fc, double f);

// Group delay in ms; 0 when order < 2, fc ≤ 0 or f ≤ 0.
double hpfGroupDelayMs(int order, double fc, double f);
