#pragma once

#include <QString>

// The figures both measurement paths (the quick page and the wizard) work out
// from the voltages read across the driver while the user sweeps. The maths is
// shared, and so is the one hint both paths word alike; the other texts stay
// with each path.
namespace SweepTargets {

// "V pp" for a peak-to-peak instrument, else "V rms".
QString meterUnit(bool peakToPeak);

// The impedance across which vAcross is read when v is applied through
// rSeries; 0 unless 0 < vAcross < v.
double impedanceFromVoltage(double vAcross, double v, double rSeries);

// What both paths say of a voltage read across the driver (name) from which
// no impedance follows: it must lie above 0 and below the applied voltage v.
// Empty when it does.
QString voltageReadingError(const QString& name, double vAcross, double v);

// The question both paths ask before figures that rest on readings within
// their precision (see precisionDoubt) go on to the entry form.
QString precisionQuestionTitle();
QString precisionQuestion(const QString& doubt);

// The free-air pair: Zmax from the voltage at the peak, Z12 = √(Re·Zmax) and
// the meter reading that marks f1 and f2.
struct FreeAir {
    bool shown = false;
    double Zmax = 0;
    double Z12 = 0;
    double target = 0;
};
FreeAir freeAir(double Re, double vPeak, double v, double rSeries);

// The impedance minimum: Zmin from the voltage read there, Zf3 = √2·Zmin and
// the meter reading that marks f3.
struct Physical {
    bool shown = false;
    double Zmin = 0;
    double Zf3 = 0;
    double target = 0;
};
Physical physical(double vZmin, double v, double rSeries);
// The Zmin the reading gives, with the divider formula it comes from.
QString physicalZminText(const Physical& hint);

} // namespace SweepTargets
