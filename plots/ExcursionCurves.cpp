/*
 * Builds the cone excursion curves: one part per design, then a combined axis and curve list for
 * the plot. designCurves takes the model's drive and power from PlotDrive, scans a coarse grid for
 * the peak that sets the automatic range, raised to the model's Xmax and Xlim, and then samples
 * the drawn curve finely. combine sizes the axis from the admitted parts and cuts every curve
 * above the axis. The remaining helpers give the limit lines and the hover text.
 */
#include "ExcursionCurves.h"

#include "SubsonicFilter.h"

#include <algorithm>
#include <cmath>

double ExcursionCurves::excursionAt(const BoxModel& m, const NominalDrive& drive, double P,
                                    double f)
{
    // The power is scaled by hpfPowerGain for the model's subsonic filter at f before the drive
    // turns it into a voltage.
    return m.excursionAt(f, drive.voltage(P * hpfPowerGain(m.hpfOrder, m.hpfFreq, f)));
}

double ExcursionCurves::excursionAt(const BoxModel& m, double P, double f)
{
    return excursionAt(m, nominalDrive(m), P, f);
}

ExcursionCurves ExcursionCurves::compute(const PlotInputs& in)
{
    return computeCurves<ExcursionCurves>(in);
}

ExcursionCurves::DesignCurves ExcursionCurves::designCurves(const BoxModel& m, const PlotDrive& in)
{
    DesignCurves out;
    ModelCurves& mc = out.curves;
    // The admission, drive and power come from PlotDrive. A design not admitted keeps an empty
    // curve and the default top of 1 mm.
    static_cast<DrivenModel&>(mc) = in.driven(m);
    if (!mc.admitted)
        return out;
    // The coarse scan only sets the top and is kept apart from the drawn curve; non-finite values
    // are skipped.
    for (double f : PlotScale::sampleGrid<ExcursionCurves::scanPoints>()) {
        const double x = excursionAt(m, mc.drive, mc.power, f);
        if (std::isfinite(x))
            out.top = std::max(out.top, x);
    }
    // The limit lines fit into the automatic range.
    if (m.xmax_mm > 0)
        out.top = std::max(out.top, m.xmax_mm);
    if (m.xlim_mm > 0)
        out.top = std::max(out.top, m.xlim_mm);

    mc.curve.reserve(curvePoints);
    for (double f : PlotScale::sampleGrid<ExcursionCurves::curvePoints>()) {
        const double x = excursionAt(m, mc.drive, mc.power, f);
        if (std::isfinite(x))
            mc.curve.append(QPointF(f, x));
    }
    return out;
}

ExcursionCurves ExcursionCurves::combine(const DesignParts<DesignCurves>& parts,
                                         const std::optional<PlotScale::Range>& fixedRange)
{
    ExcursionCurves out;
    // A floor of 1 mm keeps the axis from collapsing when no design is admitted or all are tiny.
    double xMax = 1;
    for (const auto& d : parts) {
        if (!d->curves.admitted)
            continue;
        out.drawable = true;
        xMax = std::max(xMax, d->top);
    }
    out.axis = PlotScale::excursionAxis(xMax, fixedRange);
    // Points above 1.5 times the axis top are dropped. Every part is appended, admitted or not, so
    // models[i] stays aligned with the input list.
    const double ceiling = 1.5 * out.axis.max;
    out.models.reserve(int(parts.size()));
    for (const auto& d : parts) {
        out.models.append(d->curves);
        out.models.last().curve = pointsUpTo(d->curves.curve, ceiling);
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
    // The percentages appear only for a positive reading and limit: x = 4.5 with xmax = 6 adds
    // "(75% Xmax)".
    if (x > 0 && xmax > 0)
        text += QStringLiteral("  (%1% Xmax)").arg(100 * x / xmax, 0, 'f', 0);
    if (x > 0 && xlim > 0)
        text += QStringLiteral("  (%1% Xlim)").arg(100 * x / xlim, 0, 'f', 0);
    return text;
}
