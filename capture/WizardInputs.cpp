/*
 * Turns the wizard's readings into a DriverRecord: grams and millimetres become kilograms and
 * metres, and both meter voltages become impedances through impedanceFromVoltage with the applied
 * voltage and series resistor.
 */
#include "WizardInputs.h"

#include "WizardCalc.h"

DriverRecord WizardInputs::toRecord() const
{
    DriverRecord r;
    r.make = make;
    r.model = model;
    r.date_measured = dateMeasured;
    r.measured_by = measuredBy;
    r.v_meas = vmeas;
    r.r_series = rs;
    r.voltage_mode = static_cast<int>(voltageMode);
    r.Re = Re;
    r.fs = fs;
    r.Zmax = WizardCalc::impedanceFromVoltage(Vpeak, vmeas, rs);
    r.f1 = f1;
    r.f2 = f2;
    r.delta_m = deltaM_g / 1000;
    r.fo = fo;
    r.Dd = Dd_mm / 1000;
    r.Zmin = WizardCalc::impedanceFromVoltage(Zmin, vmeas, rs);
    r.f3 = f3;
    return r;
}
