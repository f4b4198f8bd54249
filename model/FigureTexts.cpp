#include "FigureTexts.h"

#include <cmath>

namespace {

bool available(double v)
{
    return v > 0 && std::isfinite(v);
}

QString fixedOrDash(double v, int decimals)
{
    return available(v) ? QString::number(v, 'f', decimals) : figureDash();
}

} // namespace

QString figureDash()
{
    return QStringLiteral("\u2013");
}

QString alphaText(double alpha)
{
    return fixedOrDash(alpha, 3);
}

QString frequencyText(double hz)
{
    return fixedOrDash(hz, 2);
}

QString qtcText(double qtc)
{
    return fixedOrDash(qtc, 3);
}

QString rippleText(double dB)
{
    return available(dB) ? QStringLiteral("%1 dB").arg(QString::number(dB, 'f', 2)) : figureDash();
}

QString bandText(double fLowHz, double fHighHz)
{
    if (!available(fLowHz) || !available(fHighHz))
        return figureDash();
    return QStringLiteral("%1 \u2013 %2")
        .arg(QString::number(fLowHz, 'f', 1), QString::number(fHighHz, 'f', 1));
}

QString efficiencyText(double eta0)
{
    return available(eta0) ? QString::number(100 * eta0, 'f', 3) : figureDash();
}

QString levelText(double dB)
{
    return fixedOrDash(dB, 2);
}
