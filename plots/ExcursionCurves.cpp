#include "ExcursionCurves.h"

#include "SubsonicFilter.h"

#include <algorithm>
#include <cmath>

double ExcursionCurves::excursionAt(const BoxModel& m, const NominalDrive& drive, double P,
                                    double f)
{
    return m.excursionAt(f, drive.voltage(P * hpfPowerGain(m.hpfOrder, m.hpfFreq, f)));
}

double ExcursionCurves::excursionAt(const BoxModel& m, double P, double f)
{
    return excursionAt(m, nominalDrive(m), P, f);
}

ExcursionCurves ExcursionCurves::compute(const PlotInputs& in)
{
    ExcursionCurves out;
    double xMax = 1;
    out.models.resize(in.models.size());

    for (int i = 0; i < in.models.size(); ++i) {
        const BoxModel& m = in.models[i];
        ModelCurves& mc = out.models[i];
        static_cast<DrivenModel&>(mc) = in.driven(m);
        if (!mc.admitted)
            continue;
        out.drawable = true;
        for (double f : PlotScale::sampleGrid<ExcursionCurves::scanPoints>()) {
            const double x = excursionAt(m, mc.drive, mc.power, f);
            if (std::isfinite(x))
                xMax = std::max(xMax, x);
        }
        // The limit lines fit into the automatic range.
        if (m.xmax_mm > 0)
            xMax = std::max(xMax, m.xmax_mm);
        if (m.xlim_mm > 0)
            xMax = std::max(xMax, m.xlim_mm);
    }

    out.axis = PlotScale::excursionAxis(xMax, in.fixedRange);
    const double ceiling = 1.5 * out.axis.max;
    for (int i = 0; i < in.models.size(); ++i) {
        ModelCurves& mc = out.models[i];
        if (!mc.admitted)
            continue;
        mc.curve.reserve(curvePoints);
        for (double f : PlotScale::sampleGrid<ExcursionCurves::curvePoints>()) {
            const double x = excursionAt(in.models[i], mc.drive, mc.power, f);
            if (std::isfinite(x) && x <= ceiling)
                mc.curve.append(QPointF(f, x));
        }
    }
    return out;
}

QVector<ExcursionCurves::Limit> ExcursionCurves::limitLines(const BoxModel& m,
                                                            const PlotScale::Axis& axis)
{
    QVector<Limit> out;
    // A line below a fixed axis bottom would fall under the plot.
    const auto fits = [&](double mm) { return mm > 0 && mm <= axis.max && mm >= axis.min; };
    if (fits(m.xmax_mm))
        out.append({m.xmax_mm, Qt::DashLine});
    if (fits(m.xlim_mm))
        out.append({m.xlim_mm, Qt::DotLine});
    return out;
}

QString ExcursionCurves::readoutText(double x, double xmax, double xlim)
{
    QString text = QStringLiteral("%1 mm").arg(x, 0, 'f', 2);
    if (x > 0 && xmax > 0)
        text += QStringLiteral("  (%1% Xmax)").arg(100 * x / xmax, 0, 'f', 0);
    if (x > 0 && xlim > 0)
        text += QStringLiteral("  (%1% Xlim)").arg(100 * x / xlim, 0, 'f', 0);
    return text;
}
