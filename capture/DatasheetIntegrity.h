#pragma once

#include "DatasheetInputs.h"

#include <QList>
#include <QString>

// One cross-check of the datasheet form: a value as entered against the same
// value recomputed from other entries, both in the unit the form shows.
struct IntegrityCheck {
    QString label;
    bool valid = false; // every input of the check is present
    double entered = 0;
    double computed = 0;
    QString unit;
    int decimals = 0;
};

namespace DatasheetIntegrity {

// A check passes up to and including this deviation (per cent).
constexpr double tolerance = 5;

// The seven checks, in the order they are shown.
QList<IntegrityCheck> checks(const DatasheetInputs& in);

// |entered − computed| as a percentage of the larger magnitude; 0 when both
// are negligible.
double deviation(double entered, double computed);

// The colours of the report: the header row's background, and the text of
// a passed check, a failed one and one without data.
struct ReportColors {
    QString header = QStringLiteral("#dfe6e9");
    QString pass = QStringLiteral("#27ae60");
    QString fail = QStringLiteral("#c0392b");
    QString missing = QStringLiteral("#888");
};

// The result table and its one-line summary, as rich text.
QString report(const QList<IntegrityCheck>& rows, const ReportColors& colors = ReportColors());

} // namespace DatasheetIntegrity
