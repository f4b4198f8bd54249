#pragma once

#include "SweepTargets.h"

#include <QList>
#include <QString>

#include <optional>

// What the measurement wizard works out while the user sweeps, and the checks
// its measurement pages run on Next. Plain values in, plain values and texts
// out, so the pages only show them.
namespace WizardCalc {

// "V pp" for the peak-to-peak format (1), else "V rms".
QString unitText(int voltageMode);

// The shared figures, the meter unit and the Zmin hint, by this namespace's name too.
using namespace SweepTargets;

QString freeAirImpedanceText(const FreeAir& live);
// The target voltage is set in the colour given.
QString freeAirTargetText(const FreeAir& live, const QString& unit,
                          const QString& targetColor = QStringLiteral("#c0392b"));

// √(f₁·f₂) against fs while the user types: within 5 % is good (green),
// beyond it doubtful (orange); not shown until fs, f₁ and f₂ are entered.
struct VerifyLive {
    bool shown = false;
    double fv = 0;
    double deviation = 0; // per cent
    QString color;
};
VerifyLive verifyLive(double fs, double f1, double f2,
                      const QString& good = QStringLiteral("#27ae60"),
                      const QString& doubtful = QStringLiteral("#e67e22"));
QString verifyLiveText(const VerifyLive& live);

QString physicalTargetText(const Physical& live, const QString& unit,
                           const QString& targetColor = QStringLiteral("#c0392b"));

// The results page's stricter 3 % check; green picked by the theme mode.
QString resultVerifyColor(double deviation, bool lightMode, const QString& errorColor);
QString resultVerifyText(double fsVerify, double deviation, const QString& color);

// The free-air page's check on Next; an empty text means it passes.
QString checkFreeAir(double Re, double v, double rSeries, double vPeak, double f1, double f2,
                     double fs);
// The added-mass page's check on Next; an empty text means it passes.
QString checkAddedMass(double fo, double fs);

// A reading a page needs before Next: its name as the user knows it, what
// its field shows (nothing while it holds no number) and its unit.
struct Reading {
    QString name;
    std::optional<double> value;
    QString unit;
};
// The page's check on Next that comes before all others: the first reading
// still empty or not above 0, as the text that says so; empty when all are
// entered.
QString checkReadingsEntered(const QList<Reading>& readings, int* firstEmpty = nullptr);

} // namespace WizardCalc
