#pragma once

#include "DriverRecord.h"

#include <QDate>
#include <QString>

// The wizard's fields as the user entered them: voltages as read on the
// meter, the added mass in grams and the diameter in millimetres.
struct WizardInputs {
    QString make;
    QString model;
    QString measuredBy;
    QDate dateMeasured;
    double vmeas = 1.0;     // V, in the chosen voltage format
    double rs = 50.0;       // Ω
    double voltageMode = 0; // 0 RMS, 1 peak-to-peak
    double Re = 0;          // Ω
    double fs = 0;          // Hz
    double Vpeak = 0;       // V across the driver at fs
    double f1 = 0;          // Hz
    double f2 = 0;          // Hz
    double deltaM_g = 0;    // g
    double fo = 0;          // Hz
    double Dd_mm = 0;       // mm
    double Zmin = 0;        // V across the driver at the impedance minimum
    double f3 = 0;          // Hz

    // The record these readings stand for, in SI units and not yet derived;
    // both origin sets stay 0 because nothing here was calculated or typed
    // into a parameter field.
    DriverRecord toRecord() const;
};
