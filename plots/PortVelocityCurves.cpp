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
        const double P = in.totalPower(m);
        if (m.encType == EncType::Vented) {
            if (m.hasVentedParams() && m.onePortArea(false) > 0)
                out.append({i, PortCurve::VentedPort, QString(), Qt::SolidLine, P, {}});
        } else if (m.encType == EncType::Bandpass4 || m.encType == EncType::Bandpass6) {
            if (m.hasPort(true))
                out.append(
                    {i, PortCurve::FrontPort, QStringLiteral(" (front)"), Qt::SolidLine, P, {}});
            if (m.hasPort(false))
                out.append(
                    {i, PortCurve::RearPort, QStringLiteral(" (rear)"), Qt::DashLine, P, {}});
        }
    }
    return out;
}

double PortVelocityCurves::velocityAt(const BoxModel& m, int portKind, double P, double f)
{
    const double Pf = P * hpfPowerGain(m.hpfOrder, m.hpfFreq, f);
    switch (portKind) {
    case PortCurve::VentedPort:
        return solveVented(m, f, Pf).portVelocity;
    case PortCurve::FrontPort:
        return solveBandpassIterated(m, f, Pf).frontPortVelocity;
    default:
        return solveBandpassIterated(m, f, Pf).rearPortVelocity;
    }
}

PortVelocityCurves PortVelocityCurves::compute(const PlotInputs& in)
{
    PortVelocityCurves out;
    out.curves = curveList(in);
    out.drawable = !out.curves.isEmpty();
    double vMax = 1;
    for (const PortCurve& c : out.curves) {
        const BoxModel& m = in.models[c.modelIndex];
        for (double f : PlotScale::sampleGrid<PortVelocityCurves::scanPoints>()) {
            const double v = velocityAt(m, c.portKind, c.power, f);
            if (std::isfinite(v))
                vMax = std::max(vMax, v);
        }
    }
    out.axis = PlotScale::portVelocityAxis(vMax, in.fixedRange);
    for (PortCurve& c : out.curves) {
        const BoxModel& m = in.models[c.modelIndex];
        c.curve.reserve(curvePoints);
        for (double f : PlotScale::sampleGrid<PortVelocityCurves::curvePoints>()) {
            const double v = velocityAt(m, c.portKind, c.power, f);
            if (std::isfinite(v))
                c.curve.append(QPointF(f, v));
        }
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
        const int flare = c.portKind == PortCurve::FrontPort ? m.portFrontFlare : m.portFlare;
        const double L = portVelocityLimit(flare);
        if (L >= axis.min && L <= axis.max && !out.contains(L))
            out.append(L);
    }
    return out;
}
