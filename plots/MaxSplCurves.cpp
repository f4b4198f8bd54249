/*
 * Computes each design's maximum SPL: a limit curve at the power maxPowerAt allows at each
 * frequency, and a thermal curve at the coils' rated power. Designs take part only when they can
 * be simulated and have an Xmax. designCurves samples both curves, keeps points within 120 dB of
 * the top, and records the lowest and highest kept levels. combine gathers the designs that have a
 * limit curve, notes those whose ports cancel and sizes the axis. readingAt gives the hover value,
 * switching to the thermal level when the excursion power would exceed the rating.
 */
#include "MaxSplCurves.h"

#include "MaxPower.h"
#include "ResponseCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool MaxSplCurves::takesPart(const BoxModel& m)
{
    return m.canSimulate() && m.xmax_mm > 0;
}

MaxSplCurves::Design MaxSplCurves::design(const BoxModel& m)
{
    Design d;
    d.reference = m.referenceOutput();
    d.figures = curveFigures(m);
    d.drive = nominalDrive(m);
    // The rating of all drivers together, counting at least one: 2 drivers of 300 W give 600 W; 0
    // when no rating is set.
    d.thermal = m.pe_W > 0 ? std::max(1, m.numDrivers) * m.pe_W : 0;
    // The ceiling asks the coils for no more than their rating: a
    // bandpass's R_nominal is its peak impedance, and the rating driven
    // into that would put up to several times Pe into the coils elsewhere.
    d.thermalDrive = wiredPowerAsNominal(m, d.drive, d.thermal);
    return d;
}

double MaxSplCurves::levelAt(const BoxModel& m, const Design& d, double P, double f)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    // NaN when the power is not positive or the small-signal response is not finite at f, so
    // callers skip that point.
    if (!(P > 0) || !std::isfinite(m.smallSignalSplAt(d.figures, d.reference, f)))
        return none;
    return ResponseCurves::boxLevelAt(m, d.figures, d.drive, P, d.reference, f);
}

MaxSplCurves MaxSplCurves::compute(const PlotInputs& in)
{
    return computeCurves<MaxSplCurves>(in);
}

MaxSplCurves::DesignCurves MaxSplCurves::designCurves(const BoxModel& m, const PlotDrive&)
{
    DesignCurves out;
    if (!takesPart(m))
        return out;
    out.takesPart = true;
    const Design d = design(m);
    out.design = d;
    // Nothing radiated has no ceiling to draw.
    out.portsCancel = d.figures.bpPortsCancel;
    if (out.portsCancel)
        return out;
    MaxSplCurve& curve = out.curve;
    QList<QPointF> limit, thermal;
    // It starts at minus infinity so the first finite level sets it.
    double top = -std::numeric_limits<double>::infinity();
    for (double f : PlotScale::sampleGrid<MaxSplCurves::curvePoints>()) {
        if (!std::isfinite(m.smallSignalSplAt(d.figures, d.reference, f)))
            continue;
        const double P = maxPowerAt(m, f, d.drive).watts;
        if (P > 0) {
            const double s = levelAt(m, d, P, f);
            if (std::isfinite(s)) {
                limit.append(QPointF(f, s));
                top = std::max(top, s);
            }
        }
        if (d.thermalDrive > 0) {
            const double t = levelAt(m, d, d.thermalDrive, f);
            if (std::isfinite(t)) {
                thermal.append(QPointF(f, t));
                top = std::max(top, t);
            }
        }
    }
    // The quietest points are left out, but never a whole design that is
    // faint throughout: a curve keeps what lies within 120 dB of its top.
    const double floor = std::min(lowestLevel, top - 120);
    const auto keep = [&](const QList<QPointF>& points, QList<QPointF>& into) {
        for (const QPointF& p : points)
            if (p.y() >= floor) {
                into.append(p);
                out.lowest = std::min(out.lowest, p.y());
                out.highest = std::max(out.highest, p.y());
            }
    };
    // Both curves use the same floor, and both feed lowest and highest.
    keep(limit, curve.limitCurve);
    keep(thermal, curve.thermalCurve);
    return out;
}

MaxSplCurves MaxSplCurves::combine(const DesignParts<DesignCurves>& parts,
                                   const std::optional<PlotScale::Range>& fixedRange)
{
    MaxSplCurves out;
    // Sentinels that any design taking part replaces.
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < int(parts.size()); ++i) {
        const DesignCurves& d = *parts[i];
        if (!d.takesPart)
            continue;
        // A thermal curve counts for the range even without a limit curve.
        lo = std::min(lo, d.lowest);
        hi = std::max(hi, d.highest);
        if (d.portsCancel)
            out.portsCancel.append(i);
        // A design without a limit curve is not drawn, but its levels still set the range. curves
        // and designs are appended together and share an index, and modelIndex points back into
        // the input list.
        if (d.curve.limitCurve.isEmpty())
            continue;
        out.curves.append(d.curve);
        out.curves.last().modelIndex = i;
        out.designs.append(d.design);
    }
    // A design whose ports cancel is shown, to say so.
    out.drawable = !out.curves.isEmpty() || !out.portsCancel.isEmpty();
    // Whether any curve exists is passed on, so the axis may differ when only cancelling designs
    // are present.
    out.axis = PlotScale::maxSplAxis(!out.curves.isEmpty(), lo, hi, fixedRange);
    return out;
}

MaxSplCurves::Reading MaxSplCurves::readingAt(const BoxModel& m, const Design& d, double f)
{
    Reading r;
    const MaxPowerResult limit = maxPowerAt(m, f, d.drive);
    const double P = limit.watts;
    r.level = levelAt(m, d, P, f);
    r.power = P;
    // A limiter of 1 is reported as the port; any other value as Xmax.
    r.cause = limit.limiter == 1 ? QStringLiteral("port") : QStringLiteral("Xmax");
    // The thermal level replaces the reading only when the allowed power exceeds the thermal
    // drive. The power shown is then the rating d.thermal, not the drive it was converted to.
    if (m.pe_W > 0 && d.thermalDrive > 0 && P > d.thermalDrive) {
        const double t = levelAt(m, d, d.thermalDrive, f);
        if (std::isfinite(t)) {
            r.level = t;
            r.power = d.thermal;
            r.cause = QStringLiteral("Pe");
        }
    }
    return r;
}

QString MaxSplCurves::thermalLabel(const BoxModel& m)
{
    if (m.numDrivers > 1)
        return QStringLiteral("Pe %1\u00D7%2 W (thermal)").arg(m.numDrivers).arg(m.pe_W, 0, 'f', 0);
    return QStringLiteral("Pe %1 W (thermal)").arg(m.pe_W, 0, 'f', 0);
}

QString MaxSplCurves::readoutText(const Reading& r)
{
    // From 100 W up the power is rounded to whole watts (123.46 → "123"); below that one decimal
    // (45.67 → "45.7"), as in "118.3 dB @ 123 W (Xmax)".
    const QString power = r.power >= 100 ? QString::number(std::trunc(r.power + 0.5), 'f', 0)
                                         : QString::number(r.power, 'f', 1);
    return QStringLiteral("%1 dB @ %2 W (%3)").arg(r.level, 0, 'f', 1).arg(power, r.cause);
}
