#pragma once

#include <cmath>
#include <functional>

// Where a response crosses a level between two frequencies of a sweep.

// Every search over frequency spans 1 Hz to 20 kHz, far past the plots'
// 10 Hz … 1 kHz: the plots bound what is drawn, not what is found.
inline constexpr double searchBottomHz = 1;
inline constexpr double searchTopHz = 20000;

// Where a searched frequency lies: found within the search, or past its
// bottom or its top, where it is known only to lie beyond that end.
enum class Beyond { Neither, Bottom, Top };

// Every −3 dB figure (f₋₃, a band's edges) is a half-power point: the
// amplitude 1/√2 of its reference, 10·log10(1/2) = −3.0103 dB, as a closed
// box's f₋₃ is in its textbook form and a Butterworth response's corner is.
inline constexpr double minus3dB = 0.7071067811865476;

inline double geometricMean(double a, double b)
{
    return std::sqrt(a * b);
}

// The frequency between below and above, in either order, where fn crosses
// T: fn(below) < T ≤ fn(above). Bisected in log frequency, steps times, so
// that of several crossings between the two the search keeps to the one
// its ends bracket only when they are neighbours of a sweep.
inline double bisectCrossing(const std::function<double(double)>& fn, double T, double below,
                             double above, int steps)
{
    for (int k = 0; k < steps; ++k) {
        const double mid = geometricMean(below, above);
        (fn(mid) < T ? below : above) = mid;
    }
    return geometricMean(below, above);
}
