#pragma once

#include <complex>

// The second-order high-pass H = s² / (s² + s/Q + 1) at s = j·f/f0: a sealed
// box or an infinite baffle about fc with quality Qtc, and each section of
// the subsonic filter.

// H at x = f/f0.
std::complex<double> secondOrderHighPass(double x, double Q);

// 10·log10|H|² in dB at f Hz; NaN without a corner, a quality or a value.
double secondOrderLevelDb(double f0, double Q, double f);

// Group delay −dφ/dω of H in ms at f Hz; NaN likewise.
double secondOrderGroupDelayMs(double f0, double Q, double f);
