#pragma once

#include "SweepTargets.h"

#include <QString>

// What the quick-measurement page tells the user while they sweep: the
// impedances that follow from the voltages read across the driver, and the
// voltages to look for next. Plain values in, plain values and texts out, so
// the page only shows them.
namespace QuickEntryHints {

// The shared figures, the meter unit and the Zmin hint, by this namespace's name too.
using namespace SweepTargets;

QString freeAirImpedanceText(const FreeAir& hint);
// The target voltage is set in the colour given.
QString freeAirTargetText(const FreeAir& hint, const QString& unit,
                          const QString& targetColor = QStringLiteral("#c0392b"));

QString physicalTargetText(const Physical& hint, const QString& unit,
                           const QString& targetColor = QStringLiteral("#c0392b"));

// Good below 3 % either way, bad from 3 % on.
QString verifyColor(double deviation, const QString& good = QStringLiteral("#27ae60"),
                    const QString& bad = QStringLiteral("#e74c3c"));
QString verifyText(double fs, double fsVerify, const QString& good = QStringLiteral("#27ae60"),
                   const QString& bad = QStringLiteral("#e74c3c"));

} // namespace QuickEntryHints
