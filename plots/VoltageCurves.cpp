#include "VoltageCurves.h"

#include "SubsonicFilter.h"

#include <algorithm>
#include <cmath>

VoltageCurves::Electrical VoltageCurves::at(const BoxModel& m, const NominalDrive& drive, double P,
                                            double f)
{
    Electrical e;
    e.Pf = P * hpfPowerGain(m.hpfOrder, m.hpfFreq, f);
    const DriveVoltage V = drive.voltage(e.Pf);
    e.V = V.volts;
    e.Z = m.impedanceAt(f, V);
    e.I = e.Z > 0 ? e.V / e.Z : 0;
    return e;
}

VoltageCurves::Electrical VoltageCurves::at(const BoxModel& m, double P, double f)
{
    return at(m, nominalDrive(m), P, f);
}

VoltageCurves VoltageCurves::compute(const PlotInputs& in)
{
    VoltageCurves out;
    double vMax = 5, iMax = 0.5, zMax = 10;
    out.models.resize(in.models.size());

    for (int i = 0; i < in.models.size(); ++i) {
        const BoxModel& m = in.models[i];
        ModelCurves& mc = out.models[i];
        static_cast<DrivenModel&>(mc) = in.driven(m);
        if (!mc.admitted)
            continue;
        out.drawable = true;
        // Only finite values count: one extreme design must not stretch an
        // axis beyond what its ticks can cover.
        for (double f : PlotScale::sampleGrid<VoltageCurves::scanPoints>()) {
            const Electrical e = at(m, mc.drive, mc.power, f);
            if (std::isfinite(e.V))
                vMax = std::max(vMax, e.V);
            if (std::isfinite(e.I))
                iMax = std::max(iMax, e.I);
            if (std::isfinite(e.Z))
                zMax = std::max(zMax, e.Z);
        }
    }

    out.voltage = PlotScale::voltageAxis(vMax, in.fixedRange);
    out.current = PlotScale::currentAxis(iMax);
    out.impedance = PlotScale::impedanceAxis(zMax);

    const double vCeiling = 1.5 * out.voltage.max;
    const double iCeiling = 1.5 * out.current.max;
    const double zCeiling = 1.5 * out.impedance.max;
    for (int i = 0; i < in.models.size(); ++i) {
        ModelCurves& mc = out.models[i];
        if (!mc.admitted)
            continue;
        for (double f : PlotScale::sampleGrid<VoltageCurves::curvePoints>()) {
            const Electrical e = at(in.models[i], mc.drive, mc.power, f);
            if (!(e.Z > 0) || !std::isfinite(e.Z))
                continue;
            if (e.V <= vCeiling)
                mc.voltage.append(QPointF(f, e.V));
            if (e.I <= iCeiling)
                mc.current.append(QPointF(f, e.I));
            if (e.Z <= zCeiling)
                mc.impedance.append(QPointF(f, e.Z));
        }
    }
    return out;
}
