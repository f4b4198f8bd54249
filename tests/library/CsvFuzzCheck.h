#pragma once

#include "DriverCsv.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QTextStream>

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
    // Lines as an editor counts them: CR LF, CR and LF each end one.
    qsizetype lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n') ||
            (text.at(i) == QLatin1Char('\r') && text.mid(i + 1, 1) != QLatin1String("\n")))
            ++lines;
    }
    if (result.ok && (result.headerLine < 1 || result.headerLine > lines))
        return QStringLiteral("the header is said to be on line %1 of %2")
            .arg(result.headerLine)
            .arg(lines);
    auto dataLine = [&](int line) { return line > result.headerLine && line <= lines; };
    for (const CsvWarning& w : result.warnings) {
        if (!dataLine(w.line))
            return QStringLiteral("warning names line %1 of %2").arg(w.line).arg(lines);
    }
    for (const CsvSkippedRow& s : result.skipped) {
        if (!dataLine(s.line) || s.reason.isEmpty())
            return QStringLiteral("a left-out row names line %1 of %2").arg(s.line).arg(lines);
        if (s.lastLine < s.line || s.lastLine > lines)
            return QStringLiteral("a left-out row from line %1 ends on line %2 of %3")
                .arg(s.line)
                .arg(s.lastLine)
                .arg(lines);
        for (const CsvWarning& w : result.warnings) {
            if (w.line == s.line)
                return QStringLiteral("a warning names line %1, which was left out").arg(s.line);
        }
    }
    for (const DriverRecord& r : result.drivers) {
        // A driver may come without a date: an empty date cell is none.
        if (r.id != -1 || r.make.isNull() || r.model.isNull() || !r.isValid())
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

    // Read as a file is: bytes that are not UTF-8 never become replacement
    // characters (a UTF-16 file, known by its mark, is the stream's to decode).
    QByteArray copy = bytes;
    QBuffer file(&copy);
    file.open(QIODevice::ReadOnly);
    QTextStream in(&file);
    const CsvImportResult read = readDriversCsv(in);
    if (read.ok != read.error.isEmpty())
        return QStringLiteral("ok and error disagree on the file");
    // Lines read as Windows-1252 are lines of the file, named once each, and
    // a file that is UTF-8 throughout has none.
    qsizetype byteLines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n' || (bytes.at(i) == '\r' && bytes.mid(i + 1, 1) != "\n"))
            ++byteLines;
    }
    for (qsizetype i = 0; i < read.windows1252Lines.size(); ++i) {
        const int line = read.windows1252Lines.at(i);
        if (line < 1 || line > byteLines || (i > 0 && line <= read.windows1252Lines.at(i - 1)))
            return QStringLiteral("line %1 of %2 is named as Windows-1252")
                .arg(line)
                .arg(byteLines);
    }
    if (!read.windows1252Lines.isEmpty() && QString::fromUtf8(bytes).toUtf8() == bytes)
        return QStringLiteral("a UTF-8 file has lines read as Windows-1252");
    const bool wide = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
                      bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4));
    if (!wide && !bytes.contains("\xEF\xBF\xBD")) {
        for (const DriverRecord& r : read.drivers) {
            for (const QString* text : {&r.make, &r.model, &r.measured_by, &r.notes}) {
                if (text->contains(QChar::ReplacementCharacter))
                    return QStringLiteral("a replacement character was stored");
            }
        }
    }
    return QString();
}
