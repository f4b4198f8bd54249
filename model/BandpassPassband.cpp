#include "BandpassPassband.h"

#include "BandpassSolver.h"
#include "BoxModel.h"
#include "Crossing.h"
#include "GoldenSection.h"
#include "ReferenceLevel.h"
#include "SubsonicFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double sweepFrequency(int i, double fMax, int points)
{
    return std::pow(10.0, i * std::log10(fMax) / (points - 1));
}

// The largest of the sweep's outputs, the lowest of equal maxima; its
// index, or −1 without a positive output.
int highestPoint(const std::vector<double>& v)
{
    int top = -1;
    double peak = 0;
    for (int i = 0; i < int(v.size()); ++i)
        if (v[i] > peak) {
            peak = v[i];
            top = i;
        }
    return top;
}

std::vector<double> sweep(const std::function<double(double)>& out, double fMax, int points)
{
    std::vector<double> v(std::size_t(std::max(0, points)));
    for (int i = 0; i < points; ++i)
        v[std::size_t(i)] = out(sweepFrequency(i, fMax, points));
    return v;
}

PassbandPeak peakOfSweep(const std::vector<double>& v, double fMax)
{
    const int top = highestPoint(v);
    if (top < 0)
        return {};
    return {v[std::size_t(top)], sweepFrequency(top, fMax, int(v.size()))};
}

} // namespace

PassbandPeak findPassbandPeak(const std::function<double(double)>& out, double fMax, int points)
{
    return peakOfSweep(sweep(out, fMax, points), fMax);
}

PassbandPeak refinePassbandPeak(const std::function<double(double)>& out, const PassbandPeak& p,
                                double fMax, int points)
{
    if (!(p.peak > 0) || points < 2)
        return p;
    // The sweep's neighbours bracket the true peak of a smooth curve.
    const double step = std::log10(fMax) / (points - 1);
    const double a = std::max(0.0, std::log10(p.fPeak) - step);
    const double b = std::min(std::log10(fMax), std::log10(p.fPeak) + step);
    const auto at = [&out](double x) { return out(std::pow(10.0, x)); };
    const double x = goldenSectionMinimum([&at](double t) { return -at(t); }, a, b, nullptr, 40);
    const double o = at(x);
    if (!(o > p.peak))
        return p;
    return {o, std::pow(10.0, x)};
}

PassbandShape findPassband(const std::function<double(double)>& out, const PassbandSearch& s)
{
    PassbandShape r;
    const int n = s.sweepPoints;
    const std::vector<double> v = sweep(out, s.fMax, n);
    const PassbandPeak peak = refinePassbandPeak(out, peakOfSweep(v, s.fMax), s.fMax, n);
    r.peak = peak.peak;
    r.fPeak = peak.fPeak;
    if (!(r.peak > 0))
        return r;
    const double T = minus3dB * r.peak;
    const auto f = [&](int i) { return sweepFrequency(i, s.fMax, n); };
    const auto below = [&](int i) { return v[std::size_t(i)] < T; };

    // The edges are searched outward from the refined peak, not from the
    // sweep's best point: a band narrower than the sweep's steps has its
    // sweep points all 3 dB below the peak between them. From the sweep
    // points on either side of the peak, each edge lies between the first
    // point below the threshold and the one before it, or the peak itself.
    // A bisection between any two crossings finds one of them by where its
    // midpoints fall; between neighbours it finds the one nearest the peak.
    int i = 0;
    while (i + 1 < n && f(i + 1) < r.fPeak)
        ++i;
    if (!(f(i) < r.fPeak)) {
        r.fLow = f(0);
        r.lowBeyond = Beyond::Bottom;
    } else if (below(i)) {
        r.fLow = bisectCrossing(out, T, f(i), r.fPeak, s.edgeSteps);
    } else {
        while (i > 0 && !below(i - 1))
            --i;
        r.fLow = i > 0 ? bisectCrossing(out, T, f(i - 1), f(i), s.edgeSteps) : f(0);
        r.lowBeyond = i > 0 ? Beyond::Neither : Beyond::Bottom;
    }
    i = n - 1;
    while (i > 0 && f(i - 1) > r.fPeak)
        --i;
    if (!(f(i) > r.fPeak)) {
        r.fHigh = s.fMax;
        r.highBeyond = Beyond::Top;
    } else if (below(i)) {
        r.fHigh = bisectCrossing(out, T, f(i), r.fPeak, s.edgeSteps);
    } else {
        while (i < n - 1 && !below(i + 1))
            ++i;
        r.fHigh = i < n - 1 ? bisectCrossing(out, T, f(i + 1), f(i), s.edgeSteps) : s.fMax;
        r.highBeyond = i < n - 1 ? Beyond::Neither : Beyond::Top;
    }
    // A band cut by the end of the search has no ripple to measure: what
    // lies inside the search is not the band.
    if (!(0 < r.fLow && r.fLow < r.fHigh) || r.lowBeyond != Beyond::Neither ||
        r.highBeyond != Beyond::Neither)
        return r;

    // The −3 dB edges themselves would always read as 3 dB of ripple.
    const double a = std::log10(r.fLow), b = std::log10(r.fHigh);
    const double t = (b - a) * s.trimFraction;
    double smallest = 1e30, largest = 0;
    for (int j = 0; j < s.ripplePoints; ++j) {
        const double o = out(std::pow(10.0, a + t + (b - a - 2 * t) * j / (s.ripplePoints - 1)));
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

double passbandResponseAt(const BoxModel& model, PassbandResponse response, double f)
{
    // The solver takes every type but the sixth-order one as fourth order.
    const double box = bandpassOutput(model, f, 0);
    // The filter sits before the amplifier: it shapes the drive, and so
    // the curve drawn, but not the box.
    return response == PassbandResponse::Drawn ? box * model.hpfMagnitude(f) : box;
}

PassbandPeak refinedBandpassPeak(const BoxModel& model, const PassbandSearch& s,
                                 PassbandResponse response)
{
    const auto out = [&model, response](double f) {
        return passbandResponseAt(model, response, f);
    };
    return refinePassbandPeak(out, findPassbandPeak(out, s.fMax, s.sweepPoints), s.fMax,
                              s.sweepPoints);
}

PassbandPeak bandpassDrivePeak(const BoxModel& model, const PassbandSearch& s)
{
    return refinedBandpassPeak(model, s, PassbandResponse::Box);
}

BandpassPassband analyzeBandpassPassband(const BoxModel& model, const PassbandSearch& s,
                                         PassbandResponse response)
{
    BandpassPassband r;
    if (!model.hasBandpassParams())
        return r;
    const PassbandShape p = findPassband(
        [&model, response](double f) { return passbandResponseAt(model, response, f); }, s);
    if (!(p.peak > 0))
        return r;
    r.fPeak = p.fPeak;
    r.peakOutput = p.peak;
    r.peakDb = 20 * std::log10(p.peak);
    // At 1 W the drive voltage is √Z, so the level gains 10·log10 Z. Z is
    // the resistance the drive refers to: at the refined peak of the box's
    // own output, since the impedance changes steeply there and a sweep
    // point beside it can be far off. Without a filter that is this peak.
    const bool filtered = response == PassbandResponse::Drawn && model.hasSubsonicFilter();
    const double fDrive = filtered ? bandpassDrivePeak(model, s).fPeak : p.fPeak;
    const double Z = solveBandpassIterated(model, fDrive, 0).impedance;
    r.splDb =
        20 * std::log10(p.peak) + 10 * std::log10(std::max(1e-9, Z)) + volumeAccelerationLevel();
    r.fLow = p.fLow;
    r.fHigh = p.fHigh;
    r.lowBeyond = p.lowBeyond;
    r.highBeyond = p.highBeyond;
    if (!p.valid)
        return r;
    r.rippleDb = p.rippleDb;
    r.valid = true;
    return r;
}
