#pragma once

#include <QString>

// What the measurement wizard works out while the user sweeps, and the checks
// its measurement pages run on Next. Plain values in, plain values and texts
// out, so the pages only show them.
namespace WizardCalc {

// "V pp" for the peak-to-peak format (1), else "V rms".
QString unitText(int voltageMode);

// The impedance across which vAcross is read when v is applied through
// rSeries; 0 unless 0 < vAcross < v.
double impedanceFromVoltage(double vAcross, double v, double rSeries);

// Free-air sweep: Zmax from the voltage at the peak, Z₁₂ = √(Re·Zmax) and the
// meter reading that marks f₁ and f₂.
struct FreeAirLive {
    bool shown = false;
    double Zmax = 0;
    double Z12 = 0;
    double target = 0;
};
FreeAirLive freeAirLive(double Re, double vPeak, double v, double rSeries);
QString freeAirImpedanceText(const FreeAirLive& live);
QString freeAirTargetText(const FreeAirLive& live, const QString& unit);

// √(f₁·f₂) against fs while the user types: within 5 % is green.
struct VerifyLive {
    bool shown = false;
    double fv = 0;
    double deviation = 0; // per cent
    QString color;
};
VerifyLive verifyLive(double fs, double f1, double f2);
QString verifyLiveText(const VerifyLive& live);

// The impedance minimum: Zmin from the voltage read there, Zf3 = √2·Zmin and
// the meter reading that marks f₃.
struct PhysicalLive {
    bool shown = false;
    double Zmin = 0;
    double Zf3 = 0;
    double target = 0;
};
PhysicalLive physicalLive(double vZmin, double v, double rSeries);
QString physicalZminText(const PhysicalLive& live);
QString physicalTargetText(const PhysicalLive& live, const QString& unit);

// Deviation of fsVerify from fs in per cent; 0 without a resonance.
double deviation(double fs, double fsVerify);
// The results page's stricter 3 % check; green picked by the theme mode.
QString resultVerifyColor(double deviation, bool lightMode, const QString& errorColor);
QString resultVerifyText(double fsVerify, double deviation, const QString& color);

// The free-air page's check on Next; an empty text means it passes.
QString checkFreeAir(double Re, double v, double rSeries, double vPeak, double f1, double f2,
                     double fs);
// The added-mass page's check on Next; an empty text means it passes.
QString checkAddedMass(double fo, double fs);

} // namespace WizardCalc
