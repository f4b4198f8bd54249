#include "BandpassPassband.h"

#include "BandpassSolver.h"
#include "BoxModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double minus3dB = 0.7079457843841379; // 10^(−3/20)
constexpr double log10Of600 = 2.7781512503836434;

double geometricMean(double a, double b)
{
    return std::sqrt(a * b);
}

} // namespace

BandpassPassband analyzeBandpassPassband(const BoxModel& model, double trimFraction)
{
    BandpassPassband r;
    const bool sixth = model.encType == EncType::Bandpass6;
    if (!(sixth ? model.hasBandpass6Params() : model.hasBandpass4Params()))
        return r;
    // The solver takes every type but the sixth-order one as fourth order.
    auto out = [&model](double f) { return bandpassOutput(model, f, 0); };

    double peak = 0, fPeak = 1;
    for (int i = 0; i < 320; ++i) {
        const double f = std::pow(10.0, i / 319.0 * log10Of600);
        const double o = out(f);
        if (o > peak) {
            peak = o;
            fPeak = f;
        }
    }
    if (!(peak > 0))
        return r;
    r.peakDb = 20 * std::log10(peak);
    const double T = minus3dB * peak;

    double low = 1;
    if (out(1) < T) {
        double lo = 1, hi = fPeak;
        for (int i = 0; i < 60; ++i) {
            const double mid = geometricMean(lo, hi);
            (out(mid) < T ? lo : hi) = mid;
        }
        low = geometricMean(lo, hi);
    }
    double high = 600;
    if (out(600) < T) {
        double lo = fPeak, hi = 600;
        for (int i = 0; i < 60; ++i) {
            const double mid = geometricMean(lo, hi);
            (out(mid) >= T ? lo : hi) = mid;
        }
        high = geometricMean(lo, hi);
    }
    if (!(0 < low && low < high))
        return r;

    r.fLow = low;
    r.fHigh = high;
    const double a = std::log10(low), b = std::log10(high);
    const double t = (b - a) * trimFraction;
    double smallest = 1e30, largest = 0;
    for (int j = 0; j < 160; ++j) {
        const double o = out(std::pow(10.0, a + t + (b - a - 2 * t) * j / 159.0));
        if (o > 0) {
            smallest = std::min(smallest, o);
            largest = std::max(largest, o);
        }
    }
    if (smallest > 0 && largest > 0)
        r.rippleDb = 20 * std::log10(largest / smallest);
    r.valid = true;
    return r;
}
