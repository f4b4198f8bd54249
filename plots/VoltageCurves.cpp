#include "VoltageCurves.h"

#include "SubsonicFilter.h"

#include <algorithm>
#include <cmath>

VoltageCurves::Electrical VoltageCurves::at(const BoxModel& m, const NominalDrive& drive, double P,
                                            double f)
{
    Electrical e;
    // Pf is the power that passes the subsonic filter; e.g. 100 W at a power gain of 0.5 gives 50
    // W, so the voltage falls below the filter frequency.
    e.Pf = P * hpfPowerGain(m.hpfOrder, m.hpfFreq, f);
    const DriveVoltage V = drive.voltage(e.Pf);
    e.V = V.volts;
    // The impedance is taken at the voltage actually applied, because impedanceAt depends on the
    // drive.
    e.Z = m.impedanceAt(f, V);
    // Zero, negative or NaN impedance yields a current of 0 rather than a division by zero.
    e.I = e.Z > 0 ? e.V / e.Z : 0;
    return e;
}

VoltageCurves::Electrical VoltageCurves::at(const BoxModel& m, double P, double f)
{
    // Builds the drive anew on each call; loops use the other overload so the drive is worked out
    // once.
    return at(m, nominalDrive(m), P, f);
}

VoltageCurves VoltageCurves::compute(const PlotInputs& in)
{
    return computeCurves<VoltageCurves>(in);
}

VoltageCurves::DesignCurves VoltageCurves::designCurves(const BoxModel& m, const PlotDrive& in)
{
    DesignCurves out;
    ModelCurves& mc = out.curves;
    // Copies the DrivenModel fields (admitted, drive, power); a model that is not admitted returns
    // empty curves with the default tops.
    static_cast<DrivenModel&>(mc) = in.driven(m);
    if (!mc.admitted)
        return out;
    // Only finite values count: one extreme design must not stretch an
    // axis beyond what its ticks can cover.
    for (double f : PlotScale::sampleGrid<VoltageCurves::scanPoints>()) {
        const Electrical e = at(m, mc.drive, mc.power, f);
        if (std::isfinite(e.V))
            out.voltageTop = std::max(out.voltageTop, e.V);
        if (std::isfinite(e.I))
            out.currentTop = std::max(out.currentTop, e.I);
        if (std::isfinite(e.Z))
            out.impedanceTop = std::max(out.impedanceTop, e.Z);
    }

    for (double f : PlotScale::sampleGrid<VoltageCurves::curvePoints>()) {
        const Electrical e = at(m, mc.drive, mc.power, f);
        // A frequency with non-positive or non-finite |Z| is dropped from all three curves
        // together, which keeps their points aligned.
        if (!(e.Z > 0) || !std::isfinite(e.Z))
            continue;
        mc.voltage.append(QPointF(f, e.V));
        mc.current.append(QPointF(f, e.I));
        mc.impedance.append(QPointF(f, e.Z));
    }
    return out;
}

VoltageCurves VoltageCurves::combine(const DesignParts<DesignCurves>& parts,
                                     const std::optional<PlotScale::Range>& fixedRange)
{
    VoltageCurves out;
    // These floors keep a small or empty design set from shrinking the axes below 5 V, 0.5 A and
    // 10 Ω.
    double vMax = 5, iMax = 0.5, zMax = 10;
    for (const auto& d : parts) {
        // Non-admitted models do not set the axes, but the loop below still appends them so
        // indices match the input list.
        if (!d->curves.admitted)
            continue;
        out.drawable = true;
        vMax = std::max(vMax, d->voltageTop);
        iMax = std::max(iMax, d->currentTop);
        zMax = std::max(zMax, d->impedanceTop);
    }

    out.voltage = PlotScale::voltageAxis(vMax, fixedRange);
    out.current = PlotScale::currentAxis(iMax);
    out.impedance = PlotScale::impedanceAxis(zMax);

    // The bound passed to pointsUpTo is 1.5 times each axis top, e.g. 30 V for a 20 V axis.
    const double vCeiling = 1.5 * out.voltage.max;
    const double iCeiling = 1.5 * out.current.max;
    const double zCeiling = 1.5 * out.impedance.max;
    out.models.reserve(int(parts.size()));
    for (const auto& d : parts) {
        out.models.append(d->curves);
        ModelCurves& mc = out.models.last();
        mc.voltage = pointsUpTo(d->curves.voltage, vCeiling);
        mc.current = pointsUpTo(d->curves.current, iCeiling);
        mc.impedance = pointsUpTo(d->curves.impedance, zCeiling);
    }
    return out;
}
