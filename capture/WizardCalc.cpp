/*
 * Gives the wizard pages their live hint texts, resonance check colours and page-entry checks. The
 * check functions return an empty string when the readings pass, and otherwise the first message
 * that applies. The hint texts format FreeAir, Physical and VerifyLive values into HTML with fixed
 * decimals for the page labels. Two thresholds colour the √(f₁·f₂) check: under 5 % while typing
 * and under 3 % on the results page.
 */
#include "WizardCalc.h"

#include "DriverRecord.h"
#include "NumberText.h"

#include <cmath>

namespace {
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

namespace WizardCalc {

// A voltageMode of 1 selects the peak-to-peak unit; any other value gives V rms.
QString unitText(int voltageMode)
{
    return meterUnit(voltageMode == 1);
}

QString freeAirImpedanceText(const FreeAir& live)
{
    return QStringLiteral("Zmax = <b>%1 Ω</b>  →  Z₁=Z₂ = <b>%2 Ω</b>")
        .arg(fixed(live.Zmax, 2), fixed(live.Z12, 3));
}

QString freeAirTargetText(const FreeAir& live, const QString& unit, const QString& targetColor)
{
    return QStringLiteral("&#128269; <b>Target voltage to find f₁ and f₂:</b>  "
                          "<span style='font-size:12pt;color:%3;'>%1 %2</span><br>"
                          "Sweep either side of the resonance peak — mark the two frequencies "
                          "where your voltmeter reads this value. These are f₁ (below fₛ) and "
                          "f₂ (above fₛ).")
        .arg(fixed(live.target, 4), unit, targetColor);
}

// fv is the geometric mean of f1 and f2; for example, 40 Hz and 62.5 Hz give 50 Hz, to compare
// with the fs entered.
VerifyLive verifyLive(double fs, double f1, double f2, const QString& good, const QString& doubtful)
{
    VerifyLive live;
    // Until all three are entered there is nothing to compare.
    if (!(fs > 0 && f1 > 0 && f2 > 0))
        return live;
    live.shown = true;
    live.fv = std::sqrt(f1 * f2);
    live.deviation = fsDeviation(fs, live.fv);
    // Below 5 % either way the good colour is used; a deviation of exactly 5 is already doubtful.
    live.color = std::fabs(live.deviation) < 5 ? good : doubtful;
    return live;
}

QString verifyLiveText(const VerifyLive& live)
{
    return QStringLiteral("<span style='color:%1'>%2 Hz  (%3 %)</span>")
        .arg(live.color, fixed(live.fv, 2), NumberText::signedFixed(live.deviation, 1));
}

QString physicalTargetText(const Physical& live, const QString& unit, const QString& targetColor)
{
    return QStringLiteral("&#128269; <b>Target voltage for f₃ (3 dB above Zmin):</b>  "
                          "<span style='font-size:12pt;color:%5;'>%1 %2</span><br>"
                          "Z_f₃ = √2 × %3 = %4 Ω.  Scan above fₛ — mark where your voltmeter "
                          "first reaches this value.")
        .arg(fixed(live.target, 4), unit, fixed(live.Zmin, 3), fixed(live.Zf3, 3), targetColor);
}

// The results page is stricter than the live check: under 3 % gives a green fixed for light or
// dark mode, and anything else the given error colour.
QString resultVerifyColor(double deviation, bool lightMode, const QString& errorColor)
{
    if (std::fabs(deviation) < 3)
        return lightMode ? QStringLiteral("#15803D") : QStringLiteral("#86EFAC");
    return errorColor;
}

QString resultVerifyText(double fsVerify, double deviation, const QString& color)
{
    return QStringLiteral("<span style='color:%1'>%2 Hz  (%3 % deviation)</span>")
        .arg(color, fixed(fsVerify, 2), NumberText::signedFixed(deviation, 2));
}

QString checkFreeAir(double Re, double v, double rSeries, double vPeak, double f1, double f2,
                     double fs)
{
    // The voltage is checked first, since Zmax below divides by v − vPeak and needs 0 < vPeak < v.
    if (const QString error = voltageReadingError(QStringLiteral("V at peak"), vPeak, v);
        !error.isEmpty())
        return error;
    // Example: vPeak 2 V, v 10 V and an 8 Ω resistor give Zmax = 2 Ω, so an Re of 6 Ω is refused
    // by the next check.
    const double Zmax = vPeak * rSeries / (v - vPeak);
    if (Re >= Zmax)
        return QStringLiteral("Calculated Zmax (%1 Ω) must be greater than Rₑ (%2 Ω).\n"
                              "Check your peak voltage entry.")
            .arg(fixed(Zmax, 2), fixed(Re, 3));
    // Checked in this order, so one message covers both frequencies; fs is only tested against the
    // pair once they are in order.
    if (f1 <= 0 || f2 <= 0 || f1 >= f2)
        return QStringLiteral("f₁ must be less than f₂, both > 0.");
    if (fs <= f1 || fs >= f2)
        return QStringLiteral("fₛ must lie between f₁ and f₂.");
    return QString();
}

// Stops at the first reading that is not positive and reports its index through firstEmpty, or −1
// when all pass; firstEmpty may be null.
QString checkReadingsEntered(const QList<Reading>& readings, int* firstEmpty)
{
    for (int i = 0; i < readings.size(); ++i) {
        // Every derived parameter needs every reading: an empty one would
        // come out as 0 on the results page.
        const Reading& r = readings.at(i);
        // The negated test also catches NaN, which fails every comparison.
        if (!(r.value > 0)) {
            if (firstEmpty)
                *firstEmpty = i;
            // Exactly 0 is taken as never entered; a negative value gets the range message with
            // its unit.
            if (!r.value)
                return QStringLiteral("%1 is still empty. Enter the reading before going on.")
                    .arg(r.name);
            return QStringLiteral("%1 must be > 0 %2.").arg(r.name, r.unit);
        }
    }
    if (firstEmpty)
        *firstEmpty = -1;
    return QString();
}

// Equal frequencies are refused as well, since adding mass must lower the resonance.
QString checkAddedMass(double fo, double fs)
{
    if (fo >= fs)
        return QStringLiteral("f₀ must be lower than fₛ — the added mass shifts resonance "
                              "downward.");
    return QString();
}

} // namespace WizardCalc
