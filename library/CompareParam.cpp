/*
 * Defines the seventeen comparison rows. Each row pairs a label, a unit, a number of decimals and
 * a direction with a function that turns a DriverRecord field into the row's display unit. format,
 * bestColumn and comparisonCsv all treat a value that is not above 0 as absent.
 */
#include "CompareParam.h"

#include "DriverCsv.h"

QString CompareParam::header() const
{
    return unit.isEmpty() ? label : QStringLiteral("%1 (%2)").arg(label, unit);
}

QString CompareParam::format(const DriverRecord& record) const
{
    const double v = value(record);
    // NaN, zero and negatives all fail v > 0 and give an empty text.
    return v > 0 ? QString::number(v, 'f', decimals) : QString();
}

QList<CompareParam> compareParams()
{
    using R = const DriverRecord&;
    // The fields run label, unit, decimals, better, value. The factors 1000 and 10000 put the
    // stored value into the row's unit.
    return {
        {QStringLiteral("fs"), QStringLiteral("Hz"), 1, -1, [](R r) { return r.fs; }},
        {QStringLiteral("Rₑ"), QStringLiteral("Ω"), 2, 0, [](R r) { return r.Re; }},
        {QStringLiteral("Qms"), QString(), 3, 0, [](R r) { return r.Qms; }},
        {QStringLiteral("Qes"), QString(), 3, 0, [](R r) { return r.Qes; }},
        {QStringLiteral("Qts"), QString(), 3, 0, [](R r) { return r.Qts; }},
        {QStringLiteral("Vas"), QStringLiteral("L"), 2, 0, [](R r) { return r.Vas * 1000; }},
        {QStringLiteral("mms"), QStringLiteral("g"), 2, 0, [](R r) { return r.mms * 1000; }},
        {QStringLiteral("Cms"), QStringLiteral("mm/N"), 3, 0, [](R r) { return r.Cms * 1000; }},
        {QStringLiteral("Rms"), QStringLiteral("kg/s"), 3, 0, [](R r) { return r.Rms; }},
        {QStringLiteral("BL"), QStringLiteral("Tm"), 2, +1, [](R r) { return r.BL; }},
        {QStringLiteral("Sd"), QStringLiteral("cm²"), 1, 0, [](R r) { return r.Sd * 10000; }},
        {QStringLiteral("Lₑ"), QStringLiteral("mH"), 3, -1, [](R r) { return r.Le * 1000; }},
        {QStringLiteral("Znom"), QStringLiteral("Ω"), 0, 0, [](R r) { return r.Znom; }},
        {QStringLiteral("Xmax"), QStringLiteral("mm"), 1, +1, [](R r) { return r.Xmax; }},
        {QStringLiteral("Xlim"), QStringLiteral("mm"), 1, +1, [](R r) { return r.Xlim; }},
        {QStringLiteral("Pe"), QStringLiteral("W"), 0, +1, [](R r) { return r.Pe; }},
        {QStringLiteral("SPL"), QStringLiteral("dB"), 1, +1, [](R r) { return r.spl; }},
    };
}

int bestColumn(const CompareParam& param, const QList<DriverRecord>& drivers)
{
    // A row with no direction marks no column.
    if (param.better == 0)
        return -1;
    int best = -1;
    double bestValue = 0;
    for (int i = 0; i < drivers.size(); ++i) {
        const double v = param.value(drivers.at(i));
        // Negated so that NaN is skipped along with zero and negatives.
        if (!(v > 0))
            continue;
        // The strict comparison keeps the leftmost of equal values: fs values 30, 25, 25 give
        // column 1.
        if (best < 0 || (param.better < 0 ? v < bestValue : v > bestValue)) {
            best = i;
            bestValue = v;
        }
    }
    return best;
}

QString comparisonCsv(const QList<CompareParam>& params, const QList<DriverRecord>& drivers)
{
    const QLatin1Char comma(',');
    const QLatin1Char lineEnd('\n');
    QString text = QStringLiteral("Parameter");
    // Names are quoted as in the driver file, so a comma in a make keeps
    // the columns aligned when pasted.
    for (const DriverRecord& r : drivers)
        text += comma + csvEscape(r.make + QLatin1Char(' ') + r.model);
    text += lineEnd;
    for (const CompareParam& param : params) {
        text += param.header();
        for (const DriverRecord& r : drivers)
            text += comma + param.format(r);
        text += lineEnd;
    }
    return text;
}
