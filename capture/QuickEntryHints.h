#pragma once

#include "SweepTargets.h"

#include <QList>
#include <QString>

#include <optional>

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

// A reading of the form by the name the record's checks give it, and what
// its field shows: nothing while it is empty.
struct NamedReading {
    QString name;
    std::optional<double> value;
};
// The first reading still missing, as the text that says so; empty when
// every one is there. A reading typed as 0 is there: the record's checks
// word what is wrong with it.
QString checkReadingsPresent(const QList<NamedReading>& readings, int* firstMissing = nullptr);

} // namespace QuickEntryHints
