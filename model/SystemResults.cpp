#include "SystemResults.h"

#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "Crossing.h"
#include "FoldedDriver.h"
#include "PhysicalConstants.h"
#include "PortCalculator.h"
#include "ReferenceLevel.h"
#include "SecondOrderHighPass.h"
#include "SubsonicFilter.h"
#include "VentedSolver.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Physics::pi;
constexpr double fourPi2 = 39.47841760435743; // 4π²

bool complete(const BoxModel& m, const FoldedMass& w)
{
    const bool ib = m.encType == EncType::InfiniteBaffle;
    return w.fs > 0 && w.Qts > 0 && w.Qes > 0 && m.Vas_L * 0.001 > 0 &&
           (ib || m.volumeL * 0.001 > 0);
}

// Second pipe resonance of the main port, from the design's own port fields.
double mainPortHarmonic(const BoxModel& m)
{
    const PortTuning t = mainPortTuning(m);
    if (!t.ported)
        return 0;
    return computePortFigures(t.volumeL, t.fbHz, tunedPortGroup(m)).harmonicHz;
}

} // namespace

BoxModel withAddedMass(const BoxModel& m)
{
    BoxModel w = m;
    w.addedMass_g = 0;
    const FoldedMass f = foldedMass(m);
    w.mms_g = f.mms_g;
    w.fs = f.fs;
    w.Qms = f.Qms;
    w.Qes = f.Qes;
    w.Qts = f.Qts;
    return w;
}

double closedBoxF3(double f, double Q)
{
    if (!(f > 0 && Q > 0))
        return 0;
    // |H(u)|² = u² / ((1 − u)² + u/Q²) = 1/2 at u = (f₋₃/f)²: u² − d·u − 1 = 0.
    const double d = 1 / (Q * Q) - 2;
    const double u = (d + std::sqrt(d * d + 4)) / 2;
    const double f3 = f * std::sqrt(u);
    return u > 0 && std::isfinite(f3) ? f3 : 0;
}

namespace {

// The f₋₃ search: points over the whole search range, log-spaced, 148 a
// decade, scanned from the top down, and the bisection steps between the two
// about the crossing. A small box's f₋₃ above the plots is found as its
// closed form finds it without a filter.
constexpr int f3ScanPoints = 638;
constexpr int f3BisectionSteps = 64;

// Where a response relative(f), 1 at the level its curve is referred to,
// falls below T nearest the top of the search; the top or 1 Hz, beyond
// saying which, when it lies past either.
SearchedF3 crossingBelow(const std::function<double(double)>& relative, double T)
{
    const auto f = [](int i) {
        return searchBottomHz *
               std::pow(searchTopHz / searchBottomHz, double(i) / (f3ScanPoints - 1));
    };
    int i = f3ScanPoints - 1;
    if (relative(f(i)) < T)
        return {f(i), Beyond::Top};
    while (i > 0 && relative(f(i - 1)) >= T)
        --i;
    if (i == 0)
        return {f(0), Beyond::Bottom};
    // Bisected between neighbours, not from 1 Hz up: a hump or a dip below
    // would otherwise decide which crossing is found.
    return {bisectCrossing(relative, T, f(i - 1), f(i), f3BisectionSteps), Beyond::Neither};
}

// A closed form's f₋₃ as the search would report it: past either end of
// the search it holds that end and reads as lying beyond it, as a searched
// one does, so that setting a filter far below changes nothing.
SearchedF3 withinSearch(double hz)
{
    if (!(hz > 0))
        return {};
    if (hz > searchTopHz)
        return {searchTopHz, Beyond::Top};
    if (hz < searchBottomHz)
        return {searchBottomHz, Beyond::Bottom};
    return {hz, Beyond::Neither};
}

} // namespace

SearchedF3 searchedF3(const BoxModel& w)
{
    const auto filter = [&w](double f) { return w.hpfMagnitude(f); };
    const bool filtered = w.hasSubsonicFilter();
    if (w.encType == EncType::Vented) {
        if (!w.hasVentedParams())
            return {};
        const double ref = w.referenceOutput();
        if (!(ref > 0))
            return {};
        return crossingBelow([&](double f) { return ventedOutput(w, f, 0) / ref * filter(f); },
                             minus3dB);
    }
    if (w.isBandpass())
        return {};
    const SystemFigures s = closedFormFigures(w);
    if (!filtered)
        return withinSearch(closedBoxF3(s.fc, s.Qtc));
    if (!(s.fc > 0 && s.Qtc > 0))
        return {};
    return crossingBelow(
        [&](double f) { return std::abs(secondOrderHighPass(f / s.fc, s.Qtc)) * filter(f); },
        minus3dB);
}

double highPassF3(const BoxModel& w)
{
    return searchedF3(w).hz;
}

bool hasReferenceLevel(const SystemFigures& s)
{
    return s.eta0 > 0 && std::isfinite(s.eta0) && std::isfinite(s.refSpl_dB);
}

bool hasPassbandLevel(const SystemFigures& s)
{
    return s.bpPeakOutput > 0 && std::isfinite(s.bpPeakOutput) && std::isfinite(s.bpSpl_dB);
}

bool hasSystemInputs(const BoxModel& m)
{
    return complete(m, foldedMass(m));
}

SystemFigures closedFormFigures(const BoxModel& m)
{
    SystemFigures s;
    const FoldedMass w = foldedMass(m);
    if (!complete(m, w))
        return s;
    const double c = speedOfSound;
    const double N = m.numDrivers;
    const double Vas = m.Vas_L * 0.001;
    const double NVas = N * Vas;
    const double Vb = m.volumeL * 0.001;

    // Reference efficiency: η₀ = 4π²·fs³·Vas / (c³·Qes).
    s.eta0 = fourPi2 * std::pow(w.fs, 3) * NVas / (std::pow(c, 3) * w.Qes);
    // In the air the circuit of the ported designs works in, so that every
    // type's level refers to the same 1 W.
    s.refSpl_dB = referenceSplDb(s.eta0);

    if (m.encType == EncType::InfiniteBaffle) {
        s.fc = w.fs;
        s.Qtc = w.Qts;
        return s;
    }
    if (m.isBandpass()) {
        s.fc = m.fbFront;
        return s;
    }
    s.alpha = NVas / Vb;
    if (m.encType == EncType::Vented) {
        s.fc = m.fb;
        return s;
    }
    // Closed box, as every type the program does not know: fc = fs·√(1 + α),
    // Qtc = Qts·√(1 + α).
    const double r = std::sqrt(1 + s.alpha);
    s.Qtc = w.Qts * r;
    s.fc = w.fs * r;
    return s;
}

namespace {

SystemFigures figuresSearched(const BoxModel& m, const PassbandSearch& search)
{
    SystemFigures s = closedFormFigures(m);
    // The port depends on the box alone, so it is sized whatever the driver holds.
    s.f2H = mainPortHarmonic(m);
    if (!hasSystemInputs(m))
        return s;
    const BoxModel w = withAddedMass(m);
    if (m.isBandpass()) {
        // The band, the level and the peak of the curve as drawn.
        const BandpassPassband r = analyzeBandpassPassband(w, search, PassbandResponse::Drawn);
        s.bpFLow = r.fLow;
        s.bpFHigh = r.fHigh;
        s.bpRipple_dB = r.rippleDb;
        s.bpSpl_dB = r.splDb;
        s.bpPeakOutput = r.peakOutput;
        s.f3 = r.fLow;
        s.bpFLowBeyond = s.f3Beyond = r.lowBeyond;
        s.bpFHighBeyond = r.highBeyond;
        s.bpPortsCancel = w.portsCancel();
    } else {
        const SearchedF3 f3 = searchedF3(w);
        s.f3 = f3.hz;
        s.f3Beyond = f3.beyond;
    }
    return s;
}

} // namespace

SystemFigures systemFigures(const BoxModel& m)
{
    return figuresSearched(m, resultsPassbandSearch);
}

SystemFigures curveFigures(const BoxModel& m)
{
    // The same search without its ripple points: the peak and both edges
    // come out as systemFigures has them.
    PassbandSearch search = resultsPassbandSearch;
    search.ripplePoints = 0;
    return figuresSearched(m, search);
}
