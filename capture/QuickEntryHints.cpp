/*
 * Turns the figures SweepTargets computes for the free-air and Zmin readings into the rich-text
 * hints and the resonance-verify line that the quick-measurement page shows. It also reports the
 * first reading still missing from a named list. Every function is stateless: it takes plain
 * values and returns a string, and QString::arg fills the numbered placeholders in order.
 */
#include "QuickEntryHints.h"

#include "DriverRecord.h"
#include "NumberText.h"

#include <cmath>

namespace {
// Fixed notation with no exponent, so fixed(12.3456, 2) gives "12.35" and fixed(3, 3) gives
// "3.000".
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}
} // namespace

namespace QuickEntryHints {

QString freeAirImpedanceText(const FreeAir& hint)
{
    return QStringLiteral("Zmax = Rₛ · Vpeak / (V − Vpeak) = <b>%1 Ω</b>  →  "
                          "Z₁ = Z₂ = √(Rₑ · Zmax) = <b>%2 Ω</b>")
        .arg(fixed(hint.Zmax, 2), fixed(hint.Z12, 3));
}

QString freeAirTargetText(const FreeAir& hint, const QString& unit, const QString& targetColor)
{
    return QStringLiteral("&#128269; <b>Target voltage at f₁ and f₂:</b>  "
                          "<span style='font-size:11pt;color:%3;'>%1 %2</span>  — sweep "
                          "either side of the resonance peak and mark the two frequencies where "
                          "your meter reads this value.")
        .arg(fixed(hint.target, 4), unit, targetColor);
}

QString physicalTargetText(const Physical& hint, const QString& unit, const QString& targetColor)
{
    // The placeholders are numbered out of order: the fifth argument, the colour, goes into %5
    // inside the span, and %3 and %4 take Zmin and Z_f₃.
    return QStringLiteral("&#128269; <b>Target voltage for f₃ (3 dB above Zmin):</b>  "
                          "<span style='font-size:11pt;color:%5;'>%1 %2</span>  — Z_f₃ = "
                          "√2 × %3 = %4 Ω.  Scan above the resonance peak until you first reach "
                          "this voltage.")
        .arg(fixed(hint.target, 4), unit, fixed(hint.Zmin, 3), fixed(hint.Zf3, 3), targetColor);
}

QString verifyColor(double deviation, const QString& good, const QString& bad)
{
    // Compares the absolute value, so -2.9 and 2.9 are both good, while exactly 3, 3.5 and -3.5
    // are bad.
    return std::fabs(deviation) < 3 ? good : bad;
}

QString verifyText(double fs, double fsVerify, const QString& good, const QString& bad)
{
    // The deviation is printed with its sign, and the same value decides the colour.
    const double dev = fsDeviation(fs, fsVerify);
    return QStringLiteral("<span style='color:%1'>%2 Hz  (%3 % deviation)</span>")
        .arg(verifyColor(dev, good, bad), fixed(fsVerify, 2), NumberText::signedFixed(dev, 2));
}

QString checkReadingsPresent(const QList<NamedReading>& readings, int* firstMissing)
{
    // The readings are scanned in list order, so the missing reading reported is the first one by
    // position. A reading holding 0 still counts as present because only an empty optional counts
    // as missing.
    for (int i = 0; i < readings.size(); ++i) {
        if (!readings.at(i).value) {
            if (firstMissing)
                *firstMissing = i;
            return QStringLiteral("%1 reading is missing").arg(readings.at(i).name);
        }
    }
    // -1 tells the caller that nothing is missing; the index is written only when a pointer is
    // given.
    if (firstMissing)
        *firstMissing = -1;
    return QString();
}

} // namespace QuickEntryHints
