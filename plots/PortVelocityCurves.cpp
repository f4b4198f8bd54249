#include "PortVelocityCurves.h"

#include "BandpassSolver.h"
#include "PortFlare.h"
#include "SubsonicFilter.h"
#include "VentedSolver.h"

#include <algorithm>
#include <cmath>

QVector<PortCurve> PortVelocityCurves::curveList(const PlotInputs& in)
{
    QVector<PortCurve> out;
    for (int i = 0; i < in.models.size(); ++i) {
        const BoxModel& m = in.models[i];
        const bool bandpass = m.isBandpass();
        const bool vented =
            m.encType == EncType::Vented && m.hasVentedParams() && m.onePortArea(false) > 0;
        const bool front = bandpass && m.hasPort(true);
        const bool rear = bandpass && m.hasPort(false);
        if (!vented && !front && !rear)
            continue;
        const double P = in.totalPower(m);
        // Taken once: a bandpass design's drive takes a sweep.
        const NominalDrive drive = nominalDrive(m);
        if (vented)
            out.append({i, PortCurve::VentedPort, QString(), Qt::SolidLine, P, drive, {}});
        if (front)
            out.append(
                {i, PortCurve::FrontPort, QStringLiteral(" (front)"), Qt::SolidLine, P, drive, {}});
        if (rear)
            out.append(
                {i, PortCurve::RearPort, QStringLiteral(" (rear)"), Qt::DashLine, P, drive, {}});
    }
    return out;
}

double PortVelocityCurves::velocityAt(const BoxModel& m, const NominalDrive& drive, int portKind,
                                      double P, double f)
{
    const DriveVoltage V = drive.voltage(P * hpfPowerGain(m.hpfOrder, m.hpfFreq, f));
    switch (portKind) {
    case PortCurve::VentedPort:
        return solveVented(m, f, V).portVelocity;
    case PortCurve::FrontPort:
        return solveBandpassIterated(m, f, V).frontPortVelocity;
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
    if (c.portKind == PortCurve::VentedPort) {
        velocities[0] = velocityAt(m, c.drive, c.portKind, c.power, f);
        return;
    }
    const DriveVoltage V = c.drive.voltage(c.power * hpfPowerGain(m.hpfOrder, m.hpfFreq, f));
    const BandpassSolution s = solveBandpassIterated(m, f, V);
    for (int k = first; k < last; ++k)
        velocities[k - first] =
            curves[k].portKind == PortCurve::FrontPort ? s.frontPortVelocity : s.rearPortVelocity;
}

PortVelocityCurves PortVelocityCurves::compute(const PlotInputs& in)
{
    PortVelocityCurves out;
    out.curves = curveList(in);
    out.drawable = !out.curves.isEmpty();
    double vMax = 1;
    double v[3]; // a model has at most one curve of each kind
    for (int first = 0; first < out.curves.size();) {
        const int last = modelCurvesEnd(out.curves, first);
        const BoxModel& m = in.models[out.curves[first].modelIndex];
        for (double f : PlotScale::sampleGrid<PortVelocityCurves::scanPoints>()) {
            velocitiesAt(m, out.curves, first, last, f, v);
            for (int k = 0; k < last - first; ++k) {
                if (std::isfinite(v[k]))
                    vMax = std::max(vMax, v[k]);
            }
        }
        first = last;
    }
    // The limit lines stay on the axis, so the margin below them shows.
    for (const PortCurve& c : out.curves) {
        const BoxModel& m = in.models[c.modelIndex];
        vMax =
            std::max(vMax, portVelocityLimit(c.portKind == PortCurve::FrontPort ? m.frontPort.flare
                                                                                : m.port.flare));
    }
    out.axis = PlotScale::portVelocityAxis(vMax, in.fixedRange);
    for (int first = 0; first < out.curves.size();) {
        const int last = modelCurvesEnd(out.curves, first);
        const BoxModel& m = in.models[out.curves[first].modelIndex];
        for (int k = first; k < last; ++k)
            out.curves[k].curve.reserve(curvePoints);
        for (double f : PlotScale::sampleGrid<PortVelocityCurves::curvePoints>()) {
            velocitiesAt(m, out.curves, first, last, f, v);
            for (int k = first; k < last; ++k) {
                if (std::isfinite(v[k - first]))
                    out.curves[k].curve.append(QPointF(f, v[k - first]));
            }
        }
        first = last;
    }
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
        if (L >= axis.min && L <= axis.max && !out.contains(L))
            out.append(L);
    }
    return out;
}
