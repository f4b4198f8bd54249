#pragma once

#include <QString>

// What the quick-measurement page tells the user while they sweep: the
// impedances that follow from the voltages read across the driver, and the
// voltages to look for next. Plain values in, plain values and texts out, so
// the page only shows them.
namespace QuickEntryHints {

// "V pp" for a peak-to-peak instrument, else "V rms".
QString meterUnit(bool peakToPeak);

// The impedance across which vAcross is read when v is applied through
// rSeries; 0 unless 0 < vAcross < v.
double measuredImpedance(double vAcross, double v, double rSeries);

// The free-air pair: Zmax from the voltage at the peak, Z12 = √(Re·Zmax) and
// the meter reading that marks f1 and f2.
struct FreeAir {
    bool shown = false;
    double Zmax = 0;
    double Z12 = 0;
    double target = 0;
};
FreeAir freeAir(double Re, double vPeak, double v, double rSeries);
QString freeAirImpedanceText(const FreeAir& hint);
QString freeAirTargetText(const FreeAir& hint, const QString& unit);

// The physical pair: Zmin from the voltage at the minimum, Zf3 = √2·Zmin and
// the meter reading that marks f3.
struct Physical {
    bool shown = false;
    double Zmin = 0;
    double Zf3 = 0;
    double target = 0;
};
Physical physical(double vZmin, double v, double rSeries);
QString physicalZminText(const Physical& hint);
QString physicalTargetText(const Physical& hint, const QString& unit);

// Deviation of √(f1·f2) from fs in per cent; 0 without a resonance.
double verifyDeviation(double fs, double fsVerify);
// Green below 3 % either way, red from 3 % on.
QString verifyColor(double deviation);
QString verifyText(double fs, double fsVerify);

} // namespace QuickEntryHints
