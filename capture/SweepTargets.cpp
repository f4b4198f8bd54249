/*
 * Works out, from the voltages read across the driver behind a series resistor, the impedance at a
 * reading and the meter voltages that mark f1, f2 and f3. impedanceFromVoltage inverts the voltage
 * divider; freeAir and physical build on it and return a hint whose shown flag stays false until
 * their inputs make sense. The text helpers give both measurement paths the same wording for
 * errors, units and the precision question.
 */
#include "SweepTargets.h"

#include "DriverRecord.h"

#include <cmath>

namespace {
constexpr double sqrt2 = 1.4142135623730951;
} // namespace

namespace SweepTargets {

QString meterUnit(bool peakToPeak)
{
    return peakToPeak ? QStringLiteral("V pp") : QStringLiteral("V rms");
}

// Example: with 2 V read across the driver, 10 V applied and an 8 Ω resistor, Z = 2·8/(10−2) = 2
// Ω.
double impedanceFromVoltage(double vAcross, double v, double rSeries)
{
    // Divider: vAcross / v = Z / (Rs + Z)  →  Z = Rs · vAcross / (v − vAcross)
    if (vAcross > 0 && v - vAcross > 0)
        return vAcross * rSeries / (v - vAcross);
    // 0 means that no impedance follows from the reading; callers treat it as no value.
    return 0;
}

QString voltageReadingError(const QString& name, double vAcross, double v)
{
    if (vAcross > 0 && v - vAcross > 0)
        return QString();
    return QStringLiteral("%1 must be greater than 0 and less than the applied voltage V.")
        .arg(name);
}

QString precisionQuestionTitle()
{
    return QStringLiteral("Readings within their precision");
}

QString precisionQuestion(const QString& doubt)
{
    return doubt + QStringLiteral("\n\nContinue to the entry form with these figures?");
}

// Re and the series resistance must also be positive, otherwise the hint is returned unshown with
// all figures at 0.
FreeAir freeAir(double Re, double vPeak, double v, double rSeries)
{
    FreeAir hint;
    if (!(Re > 0 && vPeak > 0 && v - vPeak > 0 && rSeries > 0))
        return hint;
    hint.shown = true;
    hint.Zmax = impedanceFromVoltage(vPeak, v, rSeries);
    // Z12 is the geometric mean of Re and Zmax: for example, Re = 6 Ω and Zmax = 24 Ω give Z12 =
    // 12 Ω.
    hint.Z12 = std::sqrt(Re * hint.Zmax);
    hint.target = dividerVoltage(v, rSeries, hint.Z12);
    return hint;
}

Physical physical(double vZmin, double v, double rSeries)
{
    Physical hint;
    if (!(vZmin > 0 && v - vZmin > 0 && v > 0 && rSeries > 0))
        return hint;
    hint.shown = true;
    hint.Zmin = impedanceFromVoltage(vZmin, v, rSeries);
    // For example, Zmin = 8 Ω gives Zf3 ≈ 11.314 Ω, the impedance whose meter voltage marks f3.
    hint.Zf3 = sqrt2 * hint.Zmin;
    hint.target = dividerVoltage(v, rSeries, hint.Zf3);
    return hint;
}

QString physicalZminText(const Physical& hint)
{
    return QStringLiteral("Computed Zmin = Rₛ · V / (V_applied − V) = <b>%1 Ω</b>")
        .arg(QString::number(hint.Zmin, 'f', 3));
}

} // namespace SweepTargets
