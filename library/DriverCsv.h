#pragma once

#include "DriverRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// One cell of a driver CSV file that could not be read and was replaced.
struct CsvWarning {
    int row = 0;    // data row among the non-blank rows; the header is row 0
    QString column; // lower-case column key
    QString value;  // the trimmed cell text
};

// A data row that was read but left out, because its driver would not be
// valid (no make, no model, or no fs above 0).
struct CsvSkippedRow {
    int row = 0;    // counted as CsvWarning::row
    QString reason; // what the driver lacks, for the user
};

// What reading a driver CSV file gives.
struct CsvImportResult {
    bool ok = false;             // the header named every required column
    QString error;               // why not, when ok is false
    QList<DriverRecord> drivers; // every one valid
    QList<CsvWarning> warnings;  // cells of the drivers that were replaced
    QList<CsvSkippedRow> skipped;
};

// The whole file text of the drivers: the fixed header, then one line each.
QString driversToCsv(const QList<DriverRecord>& drivers);

// One field in its written form: quoted only when it holds a comma, a quote
// or a line end.
QString csvEscape(const QString& field);

// The rows of a CSV text, each the list of its cells; blank lines dropped.
QList<QStringList> parseCsvRows(const QString& text);

// The drivers of a CSV text, matched by header name in any case and order.
CsvImportResult parseDriversCsv(const QString& text);

// The drivers of a CSV file as it is read from the stream, a row at a time,
// so a big file is never held whole, nor as rows of cells. The same result
// as parseDriversCsv of the stream's text with every CR LF read as LF (so a
// line end inside a quoted cell arrives as the line feed it stood for).
// pieceLength, the characters read at a time, is there for tests.
CsvImportResult readDriversCsv(QTextStream& in, qint64 pieceLength = 1 << 16);
