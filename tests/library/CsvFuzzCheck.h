#pragma once

#include "DriverCsv.h"

#include <QByteArray>
#include <QString>

// What must hold for any input to the driver CSV reader. Returns an empty
// text when everything holds, else what broke. Shared by the fuzz target and
// the test that replays its saved inputs.
inline QString checkDriversCsv(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const CsvImportResult result = parseDriversCsv(text);
    if (result.ok != result.error.isEmpty())
        return QStringLiteral("ok and error disagree");
    if (!result.ok &&
        (!result.drivers.isEmpty() || !result.warnings.isEmpty() || !result.skipped.isEmpty()))
        return QStringLiteral("a failed read returned drivers, warnings or left-out rows");
    const qsizetype rows = parseCsvRows(text).size();
    for (const CsvWarning& w : result.warnings) {
        if (w.row < 1 || w.row >= rows)
            return QStringLiteral("warning names row %1 of %2").arg(w.row).arg(rows);
    }
    for (const CsvSkippedRow& s : result.skipped) {
        if (s.row < 1 || s.row >= rows || s.reason.isEmpty())
            return QStringLiteral("a left-out row names row %1 of %2").arg(s.row).arg(rows);
        for (const CsvWarning& w : result.warnings) {
            if (w.row == s.row)
                return QStringLiteral("a warning names row %1, which was left out").arg(s.row);
        }
    }
    for (const DriverRecord& r : result.drivers) {
        if (r.id != -1 || r.make.isNull() || r.model.isNull() || !r.isValid() ||
            !r.date_measured.isValid())
            return QStringLiteral("a driver broke the reader's promises");
    }

    // What was read, written and read again, is what was read.
    const CsvImportResult again = parseDriversCsv(driversToCsv(result.drivers));
    if (!again.ok || !again.warnings.isEmpty())
        return QStringLiteral("the written file does not read back cleanly");
    if (again.drivers.size() != result.drivers.size())
        return QStringLiteral("the written file reads back %1 of %2 drivers")
            .arg(again.drivers.size())
            .arg(result.drivers.size());
    const QString first = driversToCsv(result.drivers);
    const QString second = driversToCsv(again.drivers);
    if (first != second)
        return QStringLiteral("the written file changes when read and written again");
    return QString();
}
