#include "FigureTexts.h"

#include <array>
#include <cmath>

namespace {

bool available(double v)
{
    return v > 0 && std::isfinite(v);
}

// The decimals each figure is shown with, wherever it is shown.
int figureDecimals(Figure figure)
{
    switch (figure) {
    case Figure::Alpha:
    case Figure::Qtc:
    case Figure::Eta0:
        return 3;
    default:
        return 2;
    }
}

QString fixedOrDash(double v, Figure figure)
{
    return available(v) ? QString::number(v, 'f', figureDecimals(figure)) : figureDash();
}

} // namespace

QString figureDash()
{
    return QStringLiteral("\u2013");
}

QString alphaText(double alpha)
{
    return fixedOrDash(alpha, Figure::Alpha);
}

QString frequencyText(double hz)
{
    return fixedOrDash(hz, Figure::Fc);
}

QString qtcText(double qtc)
{
    return fixedOrDash(qtc, Figure::Qtc);
}

QString rippleText(double dB)
{
    return available(dB) ? fixedOrDash(dB, Figure::Ripple) + QStringLiteral(" dB") : figureDash();
}

QString searchedFrequencyText(double hz, Beyond beyond, int decimals)
{
    switch (beyond) {
    case Beyond::Bottom:
        return QStringLiteral("below %1").arg(searchBottomHz);
    case Beyond::Top:
        return QStringLiteral("above %1").arg(searchTopHz);
    case Beyond::Neither:
        break;
    }
    return QString::number(hz, 'f', decimals);
}

QString bandText(double fLowHz, double fHighHz, Beyond low, Beyond high)
{
    if (!available(fLowHz) || !available(fHighHz))
        return figureDash();
    return QStringLiteral("%1 \u2013 %2")
        .arg(searchedFrequencyText(fLowHz, low, 1), searchedFrequencyText(fHighHz, high, 1));
}

QString efficiencyText(double eta0)
{
    return fixedOrDash(100 * eta0, Figure::Eta0);
}

QString levelText(double dB)
{
    return std::isfinite(dB) ? QString::number(dB, 'f', figureDecimals(Figure::ReferenceLevel))
                             : figureDash();
}

QString portsCancelText()
{
    return QStringLiteral("no output: the ports cancel");
}

namespace {

constexpr int figureCount = int(Figure::PassbandLevel) + 1;

// Which figures each type has, in the order of EncType. A sealed box and an
// infinite baffle are second-order high-passes: the driver on the box's air
// spring, or on its own suspension alone (α = 0, so Fc = fs and Qtc = Qts).
// A vented box keeps α, f₋₃ and η₀ but has its tuning in Fc's place and no
// single Q. A bandpass radiates through its port only, so its output falls
// above the band and never reaches the level η₀ stands for: it has a band,
// a ripple and a passband level instead.
// clang-format off
constexpr std::array<std::array<bool, figureCount>, 5> figureTable = {{
    //  α      Fc     tuning Qtc    f₋₃    band   ripple η₀     ref    passband
    {{true,  true,  false, true,  true,  false, false, true,  true,  false}}, // sealed
    {{true,  false, true,  false, true,  false, false, true,  true,  false}}, // vented
    {{false, true,  false, true,  true,  false, false, true,  true,  false}}, // infinite baffle
    {{false, false, true,  false, false, true,  true,  false, false, true }}, // 4th-order bandpass
    {{false, false, true,  false, false, true,  true,  false, false, true }}, // 6th-order bandpass
}};
// clang-format on

// The value a figure shows, for every figure but the band.
double figureValue(Figure figure, const SystemFigures& s)
{
    switch (figure) {
    case Figure::Alpha:
        return s.alpha;
    case Figure::Fc:
    case Figure::Tuning:
        return s.fc;
    case Figure::Qtc:
        return s.Qtc;
    case Figure::F3:
        return s.f3;
    case Figure::Ripple:
        return s.bpRipple_dB;
    case Figure::Eta0:
        return 100 * s.eta0;
    case Figure::ReferenceLevel:
        return s.refSpl_dB;
    case Figure::PassbandLevel:
        return s.bpSpl_dB;
    case Figure::Band:
        break;
    }
    return 0;
}

} // namespace

bool hasFigure(EncType type, Figure figure)
{
    return figureTable[std::size_t(boxType(type).type)][std::size_t(figure)];
}

bool figureShown(EncType type, Figure figure, const SystemFigures& s)
{
    if (!hasFigure(type, figure))
        return false;
    switch (figure) {
    case Figure::Band:
        return available(s.bpFLow) && available(s.bpFHigh);
    case Figure::ReferenceLevel:
        // The level of any η₀, though a feeble driver's may lie below 0 dB.
        return hasReferenceLevel(s);
    case Figure::PassbandLevel:
        // However low the circuit puts it.
        return hasPassbandLevel(s) || s.bpPortsCancel;
    default:
        return available(figureValue(figure, s));
    }
}

QString figureText(EncType type, Figure figure, const SystemFigures& s)
{
    if (!figureShown(type, figure, s))
        return figureDash();
    if (figure == Figure::Band)
        return bandText(s.bpFLow, s.bpFHigh, s.bpFLowBeyond, s.bpFHighBeyond);
    if (figure == Figure::F3)
        return searchedFrequencyText(s.f3, s.f3Beyond, figureDecimals(figure));
    if (figure == Figure::PassbandLevel && s.bpPortsCancel)
        return portsCancelText();
    return QString::number(figureValue(figure, s), 'f', figureDecimals(figure));
}
