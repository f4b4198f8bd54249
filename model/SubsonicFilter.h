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

// The filter's names by its slope, as the page offers them: off, one
// section, two sections.
inline constexpr const char* subsonicSlopeNames[] = {"Off", "12 dB/oct", "24 dB/oct"};
// The name of a filter of the order, an order below 2 being off.
inline const char* subsonicSlopeName(int order)
{
    return subsonicSlopeNames[order < 2 ? 0 : order < 4 ? 1 : 2];
}
