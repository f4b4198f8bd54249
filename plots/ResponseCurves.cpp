/*
 * Computes the SPL response curves, markers and reference lines. levelsWithGain holds the physics:
 * a design without ports uses a closed-form second-order high-pass level, a vented design solves
 * its circuit and measures output against its reference output, and a bandpass design takes its
 * circuit's own level from a 1 W drive. takingPart decides what each model takes part in (range,
 * curve, legend, hover). designCurves samples the range on rangePoints frequencies and the curves
 * on curvePoints frequencies, and combine merges every model into one SPL axis.
 */
#include "ResponseCurves.h"

#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "PhysicalConstants.h"
#include "ReferenceLevel.h"
#include "SecondOrderHighPass.h"
#include "SubsonicFilter.h"
#include "TuningName.h"
#include "VentedSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Physics::pi;

// The lowest value a type's range pass accepts, for a design whose highest
// value is highest. A bandpass curve stands at its circuit's own level, so
// its floor lies at most 200 dB below its own highest value: a design whose
// ports nearly cancel, faint throughout, still has its curve in the axis.
double rangeFloor(const BoxModel& m, double highest)
{
    // Example: a bandpass design whose highest value is 90 dB gets min(−100, −110) = −110; one at
    // −50 dB gets min(−100, −250) = −250. A vented floor of −infinity keeps every finite value.
    switch (m.encType) {
    case EncType::Vented:
        return -std::numeric_limits<double>::infinity();
    case EncType::Bandpass4:
    case EncType::Bandpass6:
        return std::min(-100.0, highest - 200);
    default:
        return -200;
    }
}

void appendFinite(QVector<QPointF>& curve, double f, double v)
{
    if (std::isfinite(v))
        curve.append(QPointF(f, v));
}

} // namespace

double ResponseCurves::powerLevel(double P)
{
    // Non-positive power adds 0 dB rather than failing in the log. Example: P = 4 W gives 6.02 dB.
    return P > 0 ? 10 * std::log10(P) : 0;
}

double ResponseCurves::referenceLevel(const SystemFigures& s, double P)
{
    // Example: refSpl_dB 88 at P = 4 W gives 94.02 dB.
    return s.refSpl_dB + powerLevel(P);
}

ResponseCurves::Levels ResponseCurves::levelsAt(const BoxModel& m, double P, double reference,
                                                double f)
{
    // A drive is built only for ported designs, because a design without ports never reads it.
    return levelsAt(m, curveFigures(m), m.isPorted() ? nominalDrive(m) : NominalDrive{}, P,
                    reference, f);
}

ResponseCurves::Levels ResponseCurves::levelsAt(const BoxModel& m, const SystemFigures& s,
                                                const NominalDrive& drive, double P,
                                                double reference, double f)
{
    // G adds the filter's gain in dB to the level, and powerGain scales the power that drives the
    // ported solvers.
    return levelsWithGain(m, s, drive, P, reference, f, m.hpfGainDb(f),
                          hpfPowerGain(m.hpfOrder, m.hpfFreq, f));
}

double ResponseCurves::boxLevelAt(const BoxModel& m, const SystemFigures& s,
                                  const NominalDrive& drive, double P, double reference, double f)
{
    // With G = 0 and powerGain = 1, the box is measured without the subsonic filter; only the main
    // level is returned.
    return levelsWithGain(m, s, drive, P, reference, f, 0, 1).main;
}

ResponseCurves::Levels ResponseCurves::levelsWithGain(const BoxModel& m,
                                                      const SystemFigures& figures,
                                                      const NominalDrive& drive, double P,
                                                      double reference, double f, double G,
                                                      double powerGain)
{
    Levels out;
    const double Lp = powerLevel(P);
    const double w = 2 * pi * f;

    if (!m.isPorted()) {
        // A design without ports needs no circuit solve: its level comes from fc and Qtc alone.
        out.main = figures.refSpl_dB + Lp + G + secondOrderLevelDb(figures.fc, figures.Qtc, f);
        return out;
    }

    if (m.encType == EncType::Vented) {
        // A missing reference output leaves out as it was built, so every level keeps its default.
        if (!(reference > 0))
            return out;
        const VentedResponse r = solveVented(m, f, drive.voltage(P * powerGain));
        // Output equal to the reference gives refSpl + Lp + G; twice the reference adds 6.02 dB.
        const auto level = [&](double o) {
            return o > 0 ? figures.refSpl_dB + Lp + G + 20 * std::log10(o / reference) : noValue;
        };
        out.main = level(w * std::abs(r.radiated()));
        out.first = level(w * std::abs(r.cone));
        out.second = level(w * std::abs(r.port));
        return out;
    }

    // The circuit's own level at 1 W nominal, √R_nominal volts, however low:
    // the passband level where the passband peaks, and the level of each
    // port of a design whose ports cancel.
    const double oneWatt = drive.voltage(1).volts;
    // A non-positive 1 W voltage leaves out with its defaults, as the vented case does.
    if (!(oneWatt > 0))
        return out;
    const BandpassSolution s = solveBandpassIterated(m, f, drive.voltage(P * powerGain));
    const double L = 20 * std::log10(oneWatt) + volumeAccelerationLevel();
    const auto level = [&](double o) { return o > 0 ? L + Lp + G + 20 * std::log10(o) : noValue; };
    out.main = level(w * std::abs(s.radiated()));
    // Only a sixth-order bandpass design gives separate port levels.
    if (m.encType == EncType::Bandpass6) {
        out.first = level(w * std::abs(s.frontPort));
        out.second = level(w * std::abs(s.rearPort));
    }
    return out;
}

ResponseCurves ResponseCurves::compute(const PlotInputs& in)
{
    return computeCurves<ResponseCurves>(in);
}

ResponseCurves::ModelCurves ResponseCurves::takingPart(const BoxModel& m, double P)
{
    ModelCurves mc;
    mc.figures = curveFigures(m);
    const SystemFigures& s = mc.figures;
    mc.totalPower = P;
    // Only the ported designs' compression depends on the drive.
    if (m.isPorted())
        mc.drive = nominalDrive(m);

    if (!m.isPorted()) {
        // fc and Qtc must both be positive to give a curve and a legend entry; range and hover
        // also need a reference level.
        const bool shaped = s.fc > 0 && s.Qtc > 0;
        mc.inRange = shaped && hasReferenceLevel(s);
        mc.hasCurve = shaped;
        mc.inLegend = shaped;
        mc.inHover = mc.inRange;
    } else if (m.encType == EncType::Vented) {
        // The legend lists a complete vented design even when its reference output is not
        // positive, but it gets a curve only when that output is positive.
        const bool complete = m.hasVentedParams() && hasReferenceLevel(s);
        mc.reference = complete ? m.referenceOutput() : 0;
        mc.inRange = complete && mc.reference > 0;
        mc.hasCurve = mc.inRange;
        mc.inLegend = complete;
        mc.inHover = mc.hasCurve;
    } else {
        // The circuit's own level at the design's own drive. A design whose
        // ports cancel has no main curve, only its ports', which set its
        // range.
        const bool complete = m.hasBandpassParams();
        mc.reference = complete ? s.bpPeakOutput : 0;
        mc.portsCancel = complete && s.bpPortsCancel;
        // A design whose ports cancel counts for the range through its ports' levels, yet it has
        // no hover entry, since it has no main curve.
        mc.inRange = complete && (hasPassbandLevel(s) || mc.portsCancel);
        mc.hasCurve = mc.inRange;
        mc.inLegend = complete;
        mc.inHover = mc.hasCurve && !mc.portsCancel;
    }
    return mc;
}

ResponseCurves::DesignCurves ResponseCurves::designCurves(const BoxModel& m, const PlotDrive& in)
{
    DesignCurves out;
    const double P = in.totalPower(m);
    out.curves = takingPart(m, P);
    ModelCurves& mc = out.curves;
    const SystemFigures& s = mc.figures;

    // Two passes: first gather every finite value and the highest one, then keep only those above
    // the floor that the highest one sets.
    if (mc.inRange) {
        std::vector<double> values;
        values.reserve(2 * rangePoints);
        double top = -std::numeric_limits<double>::infinity();
        const auto take = [&](double v) {
            if (std::isfinite(v)) {
                values.push_back(v);
                top = std::max(top, v);
            }
        };
        for (double f : PlotScale::sampleGrid<ResponseCurves::rangePoints>()) {
            const Levels L = levelsAt(m, s, mc.drive, P, mc.reference, f);
            // When the ports cancel, the range comes from the two port levels, not from the main
            // level.
            if (mc.portsCancel) {
                take(L.first);
                take(L.second);
            } else {
                take(L.main);
            }
        }
        const double floor = rangeFloor(m, top);
        for (double v : values)
            if (v > floor) {
                out.lowest = std::min(out.lowest, v);
                out.highest = std::max(out.highest, v);
            }
    }

    if (mc.hasCurve) {
        // Vented and sixth-order bandpass designs also draw their two part curves; a fourth-order
        // bandpass design draws only the main one.
        const bool parts = m.encType == EncType::Vented || m.encType == EncType::Bandpass6;
        mc.main.reserve(curvePoints);
        for (double f : PlotScale::sampleGrid<ResponseCurves::curvePoints>()) {
            const Levels L = levelsAt(m, s, mc.drive, P, mc.reference, f);
            // What port compression leaves of ports that cancel at small
            // signal is not the design's output.
            if (!mc.portsCancel)
                appendFinite(mc.main, f, L.main);
            if (parts) {
                appendFinite(mc.first, f, L.first);
                appendFinite(mc.second, f, L.second);
            }
        }
    }
    return out;
}

ResponseCurves ResponseCurves::combine(const DesignParts<DesignCurves>& parts,
                                       const std::optional<PlotScale::Range>& fixedRange)
{
    ResponseCurves out;
    // With no design in range, lowest stays above highest, which splAxis reads as an empty data
    // range.
    double lowest = 1e9, highest = -1e9;
    out.models.reserve(int(parts.size()));
    for (const auto& d : parts) {
        if (d->curves.inRange) {
            out.drawable = true;
            lowest = std::min(lowest, d->lowest);
            highest = std::max(highest, d->highest);
        }
        // Every model is appended, even one out of range, so the positions in models match the
        // parts.
        out.models.append(d->curves);
    }
    out.axis = PlotScale::splAxis(out.drawable, lowest, highest, fixedRange);
    return out;
}

double ResponseCurves::peakLevel(const BoxModel& m, double P)
{
    const ModelCurves mc = takingPart(m, P);
    // A design out of range, or one whose ports cancel, has no main curve and so no peak.
    if (!mc.inRange || mc.portsCancel)
        return noValue;
    // Searched as a passband's peak is, on the curve's pressure.
    const auto pressure = [&](double f) {
        const double L = levelsAt(m, mc.figures, mc.drive, P, mc.reference, f).main;
        // The search runs on linear pressure; a non-finite level counts as zero pressure.
        return std::isfinite(L) ? std::pow(10.0, L / 20) : 0.0;
    };
    const int points = resultsPassbandSearch.sweepPoints;
    const PassbandPeak peak = refinePassbandPeak(
        pressure, findPassbandPeak(pressure, searchTopHz, points), searchTopHz, points);
    // The peak pressure goes back to dB; no positive peak gives noValue.
    return peak.peak > 0 ? 20 * std::log10(peak.peak) : noValue;
}

QVector<ResponseCurves::Marker> ResponseCurves::markers(const BoxModel& m, const SystemFigures& s)
{
    QVector<Marker> out;
    // Markers lie strictly inside 10 Hz … 1 kHz, so a value on either edge gets none.
    const auto within = [](double f) {
        return f > PlotScale::minFrequency && f < PlotScale::maxFrequency;
    };
    const auto hz = [](double f) { return QString::number(f, 'f', 1); };
    const bool vented = m.encType == EncType::Vented;
    // The tuning marker uses fb for a vented design and fc for any other.
    const double tuning = vented ? m.fb : s.fc;
    // Named as the results grid names it.
    if (within(tuning))
        out.append({tuning, QStringLiteral("%1 = %2 Hz").arg(tuningName(m.encType), hz(tuning)),
                    180, 1.2, Qt::DashLine, 4});
    if (within(s.f3))
        out.append({s.f3, QStringLiteral("f₋₃ = %1 Hz").arg(hz(s.f3)), 140, 1.2, Qt::DashLine, 22});
    if (vented && within(s.f2H))
        out.append({s.f2H, QStringLiteral("f₂H = %1 Hz").arg(hz(s.f2H)), 110, 1, Qt::DotLine, 40});
    return out;
}

QVector<ResponseCurves::ReferenceLine>
ResponseCurves::referenceLines(const SystemFigures& s, double P, const PlotScale::Axis& axis)
{
    QVector<ReferenceLine> out;
    if (!hasReferenceLevel(s))
        return out;
    const double Lref = referenceLevel(s, P);
    // A line outside the axis would fall beside the plot, since only the
    // curves are clipped.
    const auto within = [&](double v) { return v >= axis.min && v <= axis.max; };
    if (within(Lref + 3))
        out.append({ReferenceKind::Plus3, Lref + 3, QStringLiteral("+3 dB")});
    if (within(Lref))
        out.append({ReferenceKind::Reference, Lref, QStringLiteral("ref")});
    if (within(Lref - 3))
        out.append({ReferenceKind::Minus3, Lref - 3, QStringLiteral("−3 dB")});
    return out;
}
