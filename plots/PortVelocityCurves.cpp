/*
 * Builds the port air-velocity curves of vented and bandpass models. Each model gives zero to
 * three PortCurve entries: one for a vented port, or one for each port a bandpass design has,
 * front before rear, each carrying the model's total nominal power and drive. designCurves samples
 * a model twice, first on scanPoints frequencies for the top of the automatic range, then on
 * curvePoints frequencies for the drawn points. combine then joins the parts in model order, sets
 * modelIndex and builds the axis. velocitiesAt gets both ports of a bandpass design from a single
 * solve at each frequency.
 */
#include "PortVelocityCurves.h"

#include "BandpassSolver.h"
#include "PortFlare.h"
#include "SubsonicFilter.h"
#include "VentedSolver.h"

#include <algorithm>
#include <cmath>

QVector<PortCurve> PortVelocityCurves::curvesOf(const BoxModel& m, int i, const PlotDrive& in)
{
    QVector<PortCurve> out;
    const bool bandpass = m.isBandpass();
    // A vented curve needs vented parameters and a positive port area, so a model with neither
    // kind of port returns the empty list, which the callers read as no curves.
    const bool vented =
        m.encType == EncType::Vented && m.hasVentedParams() && m.onePortArea(false) > 0;
    const bool front = bandpass && m.hasPort(true);
    const bool rear = bandpass && m.hasPort(false);
    if (!vented && !front && !rear)
        return out;
    // P is the power before the subsonic filter; the filter's power gain is applied later, at each
    // frequency.
    const double P = in.totalPower(m);
    // Taken once: a bandpass design's drive takes a sweep.
    const NominalDrive drive = nominalDrive(m);
    if (vented)
        out.append({i, PortCurve::VentedPort, QString(), Qt::SolidLine, P, drive, {}});
    if (front)
        out.append(
            {i, PortCurve::FrontPort, QStringLiteral(" (front)"), Qt::SolidLine, P, drive, {}});
    if (rear)
        out.append({i, PortCurve::RearPort, QStringLiteral(" (rear)"), Qt::DashLine, P, drive, {}});
    return out;
}

QVector<PortCurve> PortVelocityCurves::curveList(const PlotInputs& in)
{
    QVector<PortCurve> out;
    for (int i = 0; i < in.models.size(); ++i)
        out += curvesOf(in.models[i], i, in);
    return out;
}

double PortVelocityCurves::velocityAt(const BoxModel& m, const NominalDrive& drive, int portKind,
                                      double P, double f)
{
    // The filter's power gain at f scales P before it becomes a voltage, so the port is driven
    // with what passes the model's subsonic filter there.
    const DriveVoltage V = drive.voltage(P * hpfPowerGain(m.hpfOrder, m.hpfFreq, f));
    switch (portKind) {
    case PortCurve::VentedPort:
        return solveVented(m, f, V).portVelocity;
    case PortCurve::FrontPort:
        return solveBandpassIterated(m, f, V).frontPortVelocity;
    // RearPort, and any other kind value, lands here.
    default:
        return solveBandpassIterated(m, f, V).rearPortVelocity;
    }
}

double PortVelocityCurves::velocityAt(const BoxModel& m, int portKind, double P, double f)
{
    return velocityAt(m, nominalDrive(m), portKind, P, f);
}

int PortVelocityCurves::modelCurvesEnd(const QVector<PortCurve>& curves, int first)
{
    // Starts one past first, so curves[first] always belongs to the run; first must be a valid
    // index. Example: model indices 0, 0, 1 with first 0 give 2.
    int last = first + 1;
    while (last < curves.size() && curves[last].modelIndex == curves[first].modelIndex)
        ++last;
    return last;
}

void PortVelocityCurves::velocitiesAt(const BoxModel& m, const QVector<PortCurve>& curves,
                                      int first, int last, double f, double* velocities)
{
    // One model's curves share its drive and power.
    const PortCurve& c = curves[first];
    // A vented model has a single curve, so only velocities[0] is written.
    if (c.portKind == PortCurve::VentedPort) {
        velocities[0] = velocityAt(m, c.drive, c.portKind, c.power, f);
        return;
    }
    // The first curve's drive and power serve the whole run, since curvesOf gives every curve of a
    // model the same P and drive.
    const DriveVoltage V = c.drive.voltage(c.power * hpfPowerGain(m.hpfOrder, m.hpfFreq, f));
    const BandpassSolution s = solveBandpassIterated(m, f, V);
    // velocities is indexed from 0 for curves[first], so the caller must provide room for last −
    // first values, at most three.
    for (int k = first; k < last; ++k)
        velocities[k - first] =
            curves[k].portKind == PortCurve::FrontPort ? s.frontPortVelocity : s.rearPortVelocity;
}

PortVelocityCurves PortVelocityCurves::compute(const PlotInputs& in)
{
    return computeCurves<PortVelocityCurves>(in);
}

PortVelocityCurves::DesignCurves PortVelocityCurves::designCurves(const BoxModel& m,
                                                                  const PlotDrive& in)
{
    DesignCurves out;
    out.curves = curvesOf(m, -1, in);
    if (out.curves.isEmpty())
        return out;
    const int n = out.curves.size();
    double v[3]; // a model has at most one curve of each kind
    // The coarse pass only raises top, which starts at 1 m/s; a non-finite velocity is skipped so
    // it cannot move the axis.
    for (double f : PlotScale::sampleGrid<PortVelocityCurves::scanPoints>()) {
        velocitiesAt(m, out.curves, 0, n, f, v);
        for (int k = 0; k < n; ++k) {
            if (std::isfinite(v[k]))
                out.top = std::max(out.top, v[k]);
        }
    }
    // The limit lines stay on the axis, so the margin below them shows.
    for (const PortCurve& c : out.curves)
        out.top = std::max(
            out.top,
            portVelocityLimit(c.portKind == PortCurve::FrontPort ? m.frontPort.flare : m.port.flare));
    for (PortCurve& c : out.curves)
        c.curve.reserve(curvePoints);
    // A non-finite velocity adds no point, so the polyline runs straight across that frequency.
    for (double f : PlotScale::sampleGrid<PortVelocityCurves::curvePoints>()) {
        velocitiesAt(m, out.curves, 0, n, f, v);
        for (int k = 0; k < n; ++k) {
            if (std::isfinite(v[k]))
                out.curves[k].curve.append(QPointF(f, v[k]));
        }
    }
    return out;
}

PortVelocityCurves PortVelocityCurves::combine(const DesignParts<DesignCurves>& parts,
                                               const std::optional<PlotScale::Range>& fixedRange)
{
    PortVelocityCurves out;
    // Starting at 1 keeps a usable axis when every part is empty. Empty parts are skipped but
    // still advance i, so modelIndex keeps matching the model list.
    double vMax = 1;
    for (int i = 0; i < int(parts.size()); ++i) {
        const DesignCurves& d = *parts[i];
        if (d.curves.isEmpty())
            continue;
        vMax = std::max(vMax, d.top);
        for (const PortCurve& c : d.curves) {
            out.curves.append(c);
            out.curves.last().modelIndex = i;
        }
    }
    out.drawable = !out.curves.isEmpty();
    out.axis = PlotScale::portVelocityAxis(vMax, fixedRange);
    return out;
}

QVector<double> PortVelocityCurves::limits(const QList<BoxModel>& models,
                                           const QVector<PortCurve>& curves, int modelIndex,
                                           const PlotScale::Axis& axis)
{
    QVector<double> out;
    for (const PortCurve& c : curves) {
        if (c.modelIndex != modelIndex)
            continue;
        const BoxModel& m = models[modelIndex];
        const int flare = c.portKind == PortCurve::FrontPort ? m.frontPort.flare : m.port.flare;
        const double L = portVelocityLimit(flare);
        // Front and rear ports with the same flare give a single line, and a limit outside the
        // axis range is left out.
        if (L >= axis.min && L <= axis.max && !out.contains(L))
            out.append(L);
    }
    return out;
}
