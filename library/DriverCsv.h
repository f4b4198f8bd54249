#pragma once

#include "DriverRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

// One cell of a driver CSV file that was not taken as it stands but imported
// as empty: 0 for a number, no date for a date, as an empty cell is.
struct CsvWarning {
    enum Problem {
        Unreadable,   // not a number, or not finite
        Negative,     // no driver value is below 0
        AboveMaximum, // more than the datasheet page's field takes
        NotADate,     // not a date of the file's form, year-month-day
    };
    int line = 0;   // the line of the file the cell's row starts on; the header's is 1
    QString column; // lower-case column key
    QString value;  // the trimmed cell text
    Problem problem = Unreadable;
    double maximum = 0; // for AboveMaximum: the column's largest value, in its unit
    QString unit;       // the unit the column is read in ("H", "m/N"); empty for none
};

// What is wrong with a cell, as it follows the cell's value in a message:
// "could not be read", "is negative", "is above 2000 Hz", "is not a date of
// the form 2024-05-01".
QString csvProblemText(const CsvWarning& warning);
// The cell's value as a message names it before its problem: a number
// read with the unit its column is read in ("0.8 H"), anything else as
// the text it is, in quotes.
QString csvValueText(const CsvWarning& warning);
// Every warning of a reading, grouped by what the import makes of them,
// each group a heading and at most twelve lines; empty when there are none.
QString csvWarningsText(const QList<CsvWarning>& warnings);

// A data row that was read but left out: its driver would not be valid (no
// make, no model, or no fs above 0), or it has more or fewer cells than the
// header, so its values cannot be told apart (empty cells a spreadsheet pads
// the row or the header with do not count; a short last line without a
// line break is said to be cut short), or it is the last line, with the file
// ending inside one of its characters: a file cut short while it was written
// or copied, whose last value may be cut too ("30.5" to "30").
struct CsvSkippedRow {
    int line = 0;     // as CsvWarning::line
    QString reason;   // why, for the user
    int lastLine = 0; // the line it ends on: later than line when a quoted cell holds line breaks
};

// A header name the reader does not know, so its column is ignored.
struct CsvUnknownColumn {
    QString name;      // as the header has it, trimmed
    QString resembles; // the known column it matches but for its unit suffix, or empty
};

// What reading a driver CSV file gives.
struct CsvImportResult {
    bool ok = false;             // the header named every required column
    bool cancelled = false;      // the reading was stopped; nothing else is set
    QString error;               // why not, when ok is false
    QList<DriverRecord> drivers; // every one valid
    QList<CsvWarning> warnings;  // cells of the drivers that were replaced
    QList<CsvSkippedRow> skipped;
    int headerLine = 0;                     // the line of the file the header is on
    QList<CsvUnknownColumn> unknownColumns; // in header order, also when ok is false
    // The lines of a file that are not UTF-8 and were read as Windows-1252
    // (a spreadsheet's plain CSV), in file order; the others were read as
    // UTF-8. Empty for a UTF-8 file or a text.
    QList<int> windows1252Lines;
};

// For a file with lines read as Windows-1252, a paragraph that names them,
// to stand above the note on unknown header names; empty for UTF-8.
QString csvEncodingText(const CsvImportResult& result);

// The whole file text of the drivers: the fixed header, then one line each.
QString driversToCsv(const QList<DriverRecord>& drivers);

// The same text written to a stream a batch of rows at a time, so neither
// the whole text is held nor the window left without a sign of life:
// keepGoing (when given) is asked after each batch with the number of
// drivers written so far, and a false answer stops the writing. Returns
// false when it was stopped.
bool writeDriversCsv(QTextStream& out, const QList<DriverRecord>& drivers,
                     const std::function<bool(qsizetype written)>& keepGoing = {});

// One field in its written form: quoted only when it holds a comma, a quote
// or a line end.
QString csvEscape(const QString& field);

// A text cell as it is written: a text a spreadsheet would run as a formula
// (beginning with =, +, -, @, a tab or a carriage return) gets a single
// quote in front, the spreadsheets' own mark for "text". A text that
// already begins with quotes before such a character gets one more, so
// that reading takes off exactly one and gives every text back as it was.
QString csvTextField(const QString& text);
// A text cell as it was before csvTextField: one leading quote less when
// quotes and then a formula character begin it.
QString csvTextFromField(const QString& cell);

// The rows of a CSV text, each the list of its cells; blank lines dropped.
// A quote opens a quoted cell only as the cell's first character; one
// never closed runs to the end of the text, and text after a closing quote
// joins the cell (the driver readers refuse both).
QList<QStringList> parseCsvRows(const QString& text);

// The drivers of a CSV text, matched by header name in any case and order.
// A first line "sep=," (a spreadsheet's note of its separator) is passed
// over; a file whose cells another separator divides ("sep=;", or a header
// that names the required columns between semicolons or tabs) is refused,
// naming the separator.
// A quoted cell still open at the end refuses the text, naming the line it
// opened on: every line after the quote would have gone into that cell.
// So does a closing quote with anything but a comma, a line end or the end
// of the text after it: the quotes do not pair up, and the cell may have
// taken rows after it.
CsvImportResult parseDriversCsv(const QString& text);

// The drivers of a CSV file as it is read from the stream, a row at a time,
// so a big file is never held whole, nor as rows of cells. The same result
// as parseDriversCsv of the stream's text with every CR LF read as LF (so a
// line end inside a quoted cell arrives as the line feed it stood for), but
// with the lines of the file as it is.
// A stream on a file (any device that can seek) that would be read as UTF-8
// is read from the file's bytes, each line on its own: a line that is UTF-8
// as UTF-8, any other as Windows-1252, named in windows1252Lines, so no
// character turns into a replacement character. A file that ends inside a
// character was cut short: its last row is left out, and saying so.
// keepGoing (when given) is asked after each piece read from the stream; a
// false answer stops the reading with a result that is only cancelled.
// pieceLength, the characters (bytes, for a file) read at a time, is there
// for tests.
CsvImportResult readDriversCsv(QTextStream& in, const std::function<bool()>& keepGoing = {},
                               qint64 pieceLength = 1 << 16);
