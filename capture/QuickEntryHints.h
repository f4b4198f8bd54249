#pragma once

#include "SweepTargets.h"

#include <QString>

// What the quick-measurement page tells the user while they sweep: the
// impedances that follow from the voltages read across the driver, and the
// voltages to look for next. Plain values in, plain values and texts out, so
// the page only shows them.
namespace QuickEntryHints {

// "V pp" for a peak-to-peak instrument, else "V rms".
QString meterUnit(bool peakToPeak);

using SweepTargets::deviation;
using SweepTargets::FreeAir;
using SweepTargets::freeAir;
using SweepTargets::impedanceFromVoltage;
using SweepTargets::Physical;
using SweepTargets::physical;

QString freeAirImpedanceText(const FreeAir& hint);
QString freeAirTargetText(const FreeAir& hint, const QString& unit);

QString physicalZminText(const Physical& hint);
QString physicalTargetText(const Physical& hint, const QString& unit);

// Green below 3 % either way, red from 3 % on.
QString verifyColor(double deviation);
QString verifyText(double fs, double fsVerify);

} // namespace QuickEntryHints
