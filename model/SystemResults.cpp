#include "SystemResults.h"

#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "PhysicalConstants.h"
#include "PortCalculator.h"
#include "ReferenceLevel.h"
#include "VentedSolver.h"

#include <algorithm>
#include <cmath>

namespace {

using Physics::pi;
constexpr double fourPi2 = 39.47841760435743;   // 4π²
constexpr double minus3dB = 0.7079457843841379; // 10^(−3/20)

double geometricMean(double a, double b)
{
    return std::sqrt(a * b);
}

void clearClosedBoxFigures(BoxModel& m)
{
    m.alpha = 0;
    m.fc = 0;
    m.Qtc = 0;
    m.f3 = 0;
    m.eta0 = 0;
    m.refSpl_dB = 0;
}

void clearBandpassFigures(BoxModel& m)
{
    m.bpFLow = 0;
    m.bpFHigh = 0;
    m.bpRipple_dB = 0;
    m.bpSpl_dB = 0;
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
    if (!(m.addedMass_g > 0 && m.mms_g > 0))
        return w;
    // Delta-mass relation: fs ∝ 1/√mms, Qms and Qes ∝ √mms at fixed BL, Cms, Rms, Re.
    const double mPrime = m.mms_g + m.addedMass_g;
    const double k = std::sqrt(mPrime / m.mms_g);
    w.mms_g = mPrime;
    if (m.fs > 0)
        w.fs = m.fs / k;
    if (m.Qms > 0) {
        w.Qms = m.Qms * k;
        if (m.Qes > 0) {
            w.Qes = m.Qes * k;
            w.Qts = w.Qms * w.Qes / (w.Qms + w.Qes);
        }
    } else if (m.Qes > 0) {
        w.Qes = m.Qes * k;
    }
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

double ventedF3(const BoxModel& w)
{
    if (!w.hasVentedParams())
        return 0;
    auto out = [&w](double f) { return ventedOutput(w, f, 0); };
    const double ref = out(1000);
    if (!(ref > 0))
        return 0;
    const double t = ref * minus3dB;
    if (out(500) < t)
        return 0;
    double lo = 1, hi = 500;
    for (int i = 0; i < 64; ++i) {
        const double mid = geometricMean(lo, hi);
        (out(mid) < t ? lo : hi) = mid;
    }
    return geometricMean(lo, hi);
}

bool computeSystemResults(BoxModel& m)
{
    // The port depends on the box alone, so it is sized whatever the driver holds.
    m.f2H = mainPortHarmonic(m);

    const BoxModel w = withAddedMass(m);
    const double c = speedOfSound;
    const double N = m.numDrivers;
    const double Vas = w.Vas_L * 0.001;
    const double NVas = N * Vas;
    const double Vb = w.volumeL * 0.001;
    const bool ib = m.encType == EncType::InfiniteBaffle;

    const bool complete = w.fs > 0 && w.Qts > 0 && w.Qes > 0 && Vas > 0 && (ib || Vb > 0);
    if (!complete) {
        clearClosedBoxFigures(m);
        if (m.isBandpass())
            clearBandpassFigures(m);
        return false;
    }

    // Reference efficiency: η₀ = 4π²·fs³·Vas / (c³·Qes).
    m.eta0 = fourPi2 * std::pow(w.fs, 3) * NVas / (std::pow(c, 3) * w.Qes);
    // In the air the circuit of the ported designs works in, so that every
    // type's level refers to the same 1 W.
    m.refSpl_dB = referenceSplDb(m.eta0);

    if (ib) {
        m.alpha = 0;
        m.fc = w.fs;
        m.Qtc = w.Qts;
        m.f3 = closedBoxF3(w.fs, w.Qts);
        return true;
    }

    m.alpha = NVas / Vb;
    if (m.isBandpass()) {
        const BandpassPassband r = analyzeBandpassPassband(w, resultsPassbandSearch);
        m.alpha = 0;
        m.Qtc = 0;
        m.fc = w.fbFront;
        m.bpFLow = r.fLow;
        m.bpFHigh = r.fHigh;
        m.bpRipple_dB = r.rippleDb;
        m.bpSpl_dB = r.splDb;
        m.f3 = r.fLow;
    } else if (m.encType == EncType::Sealed) {
        // Closed box: fc = fs·√(1 + α), Qtc = Qts·√(1 + α).
        const double s = std::sqrt(1 + m.alpha);
        m.Qtc = w.Qts * s;
        m.fc = w.fs * s;
        m.f3 = closedBoxF3(m.fc, m.Qtc);
    } else {
        m.Qtc = 0;
        m.fc = w.fb;
        m.f3 = ventedF3(w);
    }
    return true;
}
