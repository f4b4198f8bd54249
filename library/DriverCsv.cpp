#include "DriverCsv.h"

#include "DatasheetLimits.h"

#include <QHash>
#include <QIODevice>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Written as a fixed text so the file format cannot drift with the code.
const QLatin1String headerLine(
    "id,make,model,date,measured_by,Re,fs,Zmax,f1,f2,deltaM_kg,fo,Dd_m,Zmin,f3,Z12,R0,Qms,Qes,"
    "Qts,mms_kg,Rms,BL,Cms,Sd_m2,Vas_m3,Le,Znom,fLe,KLe,Xmax_mm,Xlim_mm,Pe,Hg_mm,Vd_cm3,notes\n");

const QLatin1String dateFormat("yyyy-MM-dd");

struct NumberColumn {
    const char* key;  // the header name, lower-cased
    const char* unit; // what the column is read in, as its name's suffix says; "" for none
    double DriverRecord::*member;
    const FieldLimit* limit = nullptr; // of the datasheet page's field, if it has one
};

// The 30 number columns in file order. A datasheet gives Le in mH and Cms in
// mm/N: a message names the unit the column is read in.
const NumberColumn numberColumns[] = {
    {"re", "Ω", &DriverRecord::Re, &DatasheetLimits::Re},
    {"fs", "Hz", &DriverRecord::fs, &DatasheetLimits::fs},
    {"zmax", "Ω", &DriverRecord::Zmax},
    {"f1", "Hz", &DriverRecord::f1},
    {"f2", "Hz", &DriverRecord::f2},
    {"deltam_kg", "kg", &DriverRecord::delta_m},
    {"fo", "Hz", &DriverRecord::fo},
    {"dd_m", "m", &DriverRecord::Dd, &DatasheetLimits::Dd},
    {"zmin", "Ω", &DriverRecord::Zmin},
    {"f3", "Hz", &DriverRecord::f3},
    {"z12", "Ω", &DriverRecord::Z12},
    {"r0", "Ω", &DriverRecord::R0},
    {"qms", "", &DriverRecord::Qms, &DatasheetLimits::Qms},
    {"qes", "", &DriverRecord::Qes, &DatasheetLimits::Qes},
    {"qts", "", &DriverRecord::Qts, &DatasheetLimits::Qts},
    {"mms_kg", "kg", &DriverRecord::mms, &DatasheetLimits::mms},
    {"rms", "kg/s", &DriverRecord::Rms, &DatasheetLimits::Rms},
    {"bl", "T·m", &DriverRecord::BL, &DatasheetLimits::BL},
    {"cms", "m/N", &DriverRecord::Cms, &DatasheetLimits::Cms},
    {"sd_m2", "m²", &DriverRecord::Sd, &DatasheetLimits::Sd},
    {"vas_m3", "m³", &DriverRecord::Vas, &DatasheetLimits::Vas},
    {"le", "H", &DriverRecord::Le, &DatasheetLimits::Le},
    {"znom", "Ω", &DriverRecord::Znom, &DatasheetLimits::Znom},
    {"fle", "Hz", &DriverRecord::fLe, &DatasheetLimits::fLe},
    {"kle", "H·s^(1-n)", &DriverRecord::KLe, &DatasheetLimits::KLe},
    {"xmax_mm", "mm", &DriverRecord::Xmax, &DatasheetLimits::Xmax},
    {"xlim_mm", "mm", &DriverRecord::Xlim, &DatasheetLimits::Xlim},
    {"pe", "W", &DriverRecord::Pe, &DatasheetLimits::Pe},
    {"hg_mm", "mm", &DriverRecord::Hg, &DatasheetLimits::Hg},
    {"vd_cm3", "cm³", &DriverRecord::Vd},
};

const char* const requiredColumns[] = {"make", "model", "re", "fs", "qts"};

// make and model are NOT NULL in the database, so an empty cell must not
// travel on as a null string.
QString nonNull(QString text)
{
    if (text.isNull())
        return QStringLiteral("");
    return text;
}

} // namespace

QString csvProblemText(const CsvWarning& warning)
{
    switch (warning.problem) {
    case CsvWarning::Negative:
        return QStringLiteral("is negative");
    case CsvWarning::AboveMaximum: {
        const QString maximum = QString::number(warning.maximum, 'g', 15);
        return QStringLiteral("is above ") +
               (warning.unit.isEmpty() ? maximum : maximum + QLatin1Char(' ') + warning.unit);
    }
    case CsvWarning::NotADate:
        return QStringLiteral("is not a date of the form 2024-05-01");
    case CsvWarning::Unreadable:
        break;
    }
    return QStringLiteral("could not be read");
}

QString csvValueText(const CsvWarning& warning)
{
    const bool number =
        warning.problem == CsvWarning::Negative || warning.problem == CsvWarning::AboveMaximum;
    if (number && !warning.unit.isEmpty())
        return warning.value + QLatin1Char(' ') + warning.unit;
    return QLatin1Char('"') + warning.value + QLatin1Char('"');
}

namespace {

QString plural(qsizetype n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

// A heading over at most twelve lines of warnings, then how many more there
// are; empty for no warnings.
QString warningGroup(const QList<CsvWarning>& warnings, const QString& heading,
                     QString (*line)(const CsvWarning&))
{
    if (warnings.isEmpty())
        return QString();
    constexpr qsizetype listed = 12;
    QString list;
    for (qsizetype i = 0; i < warnings.size() && i < listed; ++i)
        list += QStringLiteral("• line %1, column '%2': %3\n")
                    .arg(QString::number(warnings.at(i).line), warnings.at(i).column,
                         line(warnings.at(i)));
    if (warnings.size() > listed)
        list += QStringLiteral("…and %1 more.\n").arg(QString::number(warnings.size() - listed));
    const qsizetype n = warnings.size();
    return heading.arg(QString::number(n), plural(n)) + QStringLiteral(":\n\n") + list +
           QLatin1Char('\n');
}

} // namespace

QString csvWarningsText(const QList<CsvWarning>& warnings)
{
    QList<CsvWarning> unreadable;
    QList<CsvWarning> dates;
    QList<CsvWarning> impossible;
    for (const CsvWarning& w : warnings) {
        switch (w.problem) {
        case CsvWarning::Unreadable:
            unreadable.append(w);
            break;
        case CsvWarning::NotADate:
            dates.append(w);
            break;
        case CsvWarning::Negative:
        case CsvWarning::AboveMaximum:
            impossible.append(w);
        }
    }
    return warningGroup(unreadable,
                        QStringLiteral("%1 value%2 could not be read and would be imported as 0"),
                        [](const CsvWarning& w) { return csvValueText(w); }) +
           warningGroup(dates,
                        QStringLiteral("%1 date%2 could not be read (the file's dates are "
                                       "year-month-day, as 2024-05-01) and would be imported "
                                       "with no date, as an empty one is"),
                        [](const CsvWarning& w) { return csvValueText(w); }) +
           warningGroup(impossible,
                        QStringLiteral("%1 impossible value%2 would be imported as empty"),
                        [](const CsvWarning& w) {
                            return csvValueText(w) + QLatin1Char(' ') + csvProblemText(w);
                        });
}

QString csvEscape(const QString& field)
{
    if (field.isEmpty())
        return field;
    const bool needsQuotes = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

namespace {

// Whether a text, past any quotes it begins with, begins with a character a
// spreadsheet takes as the start of a formula.
bool startsLikeFormula(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    if (i == text.size())
        return false;
    switch (text.at(i).unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

} // namespace

QString csvTextField(const QString& text)
{
    if (startsLikeFormula(text))
        return csvEscape(QLatin1Char('\'') + text);
    return csvEscape(text);
}

QString csvTextFromField(const QString& cell)
{
    if (cell.startsWith(QLatin1Char('\'')) && startsLikeFormula(cell))
        return cell.mid(1);
    return cell;
}

namespace {

void appendCsvLine(QString& out, const DriverRecord& r)
{
    const QLatin1Char comma(',');
    out += QString::number(r.id);
    out += comma + csvTextField(r.make);
    out += comma + csvTextField(r.model);
    out += comma + (r.date_measured.isValid() ? r.date_measured.toString(dateFormat) : QString());
    out += comma + csvTextField(r.measured_by);
    for (const NumberColumn& column : numberColumns)
        out += comma + QString::number(r.*column.member, 'g', 15);
    out += comma + csvTextField(r.notes);
    out += QLatin1Char('\n');
}

} // namespace

QString driversToCsv(const QList<DriverRecord>& drivers)
{
    QString out = headerLine;
    for (const DriverRecord& r : drivers)
        appendCsvLine(out, r);
    return out;
}

bool writeDriversCsv(QTextStream& out, const QList<DriverRecord>& drivers,
                     const std::function<bool(qsizetype)>& keepGoing)
{
    // A batch is a few hundred kilobytes: few enough stream writes and
    // progress calls not to count, often enough for the window to stay alive.
    constexpr qsizetype batch = 1024;
    out << headerLine;
    QString lines;
    for (qsizetype i = 0; i < drivers.size(); ++i) {
        appendCsvLine(lines, drivers.at(i));
        if ((i + 1) % batch == 0 || i + 1 == drivers.size()) {
            out << lines;
            lines.resize(0); // keeps its room for the next batch
            if (keepGoing && !keepGoing(i + 1))
                return false;
        }
    }
    return true;
}

namespace {

// The rows of a CSV text one at a time, from a whole text or from a stream
// read in pieces, with the line of the text each row starts on.
class CsvRows {
public:
    explicit CsvRows(const QString& text) : buffer(text) {}
    // From pieces of text, each asked of source until it gives an empty one.
    // A CR LF inside a quoted cell reads as LF; outside one it ends a row
    // either way. keepGoing is asked before each piece is read.
    CsvRows(const std::function<QString()>& source, const std::function<bool()>& keepGoing)
        : source(source), foldCrLf(true), keepGoing(keepGoing)
    {
    }

    // The next row that is not blank; false at the end of the text.
    bool next(QStringList& row)
    {
        row.clear();
        QString cell;
        bool quoting = false;
        // Only a quote that is a cell's first character opens a quoted cell;
        // anywhere else it is text, so a stray one cannot swallow lines.
        bool cellStart = true;
        int startLine = line;
        while (available()) {
            if (quoting) {
                // Up to the next quote (or CR, when folding) as one piece,
                // counting the line ends inside it.
                const QChar* text = buffer.constData();
                const qsizetype size = buffer.size();
                qsizetype end = pos;
                for (; end < size; ++end) {
                    const char16_t u = text[end].unicode();
                    if (u == u'"' || (foldCrLf && u == u'\r'))
                        break;
                    if (u == u'\n' || (u == u'\r' && (end + 1 == size || text[end + 1] != u'\n')))
                        ++line;
                }
                cell += QStringView(text + pos, end - pos);
                pos = end;
                if (pos == size)
                    continue;
                if (buffer.at(pos++) == QLatin1Char('\r')) {
                    const bool lf = available() && buffer.at(pos) == QLatin1Char('\n');
                    cell += lf ? QLatin1Char('\n') : QLatin1Char('\r');
                    pos += lf ? 1 : 0;
                    ++line;
                    continue;
                }
                // A quote that ends the text closes its cell.
                if (available() && buffer.at(pos) == QLatin1Char('"')) {
                    cell += QLatin1Char('"');
                    ++pos;
                    continue;
                }
                quoting = false;
                // A closing quote ends its cell. Text right after it means
                // the quotes do not pair up: the cell was opened by a quote
                // that belongs to the text, and may have run on through the
                // rows after it to the next quote.
                if (strayQuote == 0 && available() && !endsCell(buffer.at(pos))) {
                    strayQuote = quoteLine;
                    strayQuoteAt = line;
                }
                continue;
            }
            // Up to the next character that means something, as one piece.
            const QChar* text = buffer.constData();
            qsizetype end = pos;
            while (end < buffer.size() && !isSpecial(text[end]))
                ++end;
            if (end > pos) {
                cell += QStringView(text + pos, end - pos);
                cellStart = false;
                pos = end;
            }
            if (pos == buffer.size())
                continue;
            const QChar c = buffer.at(pos++);
            if (c == QLatin1Char('"')) {
                if (cellStart) {
                    quoting = true;
                    quoteLine = line;
                } else {
                    cell += c;
                }
                cellStart = false;
            } else if (c == QLatin1Char(',')) {
                row.append(cell);
                cell.clear();
                cellStart = true;
            } else {
                if (c == QLatin1Char('\r') && available() && buffer.at(pos) == QLatin1Char('\n'))
                    ++pos;
                ++line;
                cellStart = true;
                if (finishRow(row, cell)) {
                    rowStart = startLine;
                    rowEnd = line - 1;
                    rowEnded = true;
                    return true;
                }
                startLine = line;
            }
        }
        if (quoting)
            openQuote = quoteLine;
        if ((!cell.isEmpty() || !row.isEmpty()) && finishRow(row, cell)) {
            rowStart = startLine;
            rowEnd = line;
            rowEnded = false;
            return true;
        }
        return false;
    }

    // The line the row next() gave last starts on; the first line is 1.
    int rowLine() const { return rowStart; }
    // Whether that row ended with a line break, not with the end of the text.
    bool rowEndedWithLineBreak() const { return rowEnded; }
    // The line a quoted cell still open at the end of the text opened on;
    // 0 while there is none.
    int unclosedQuoteLine() const { return openQuote; }
    // The line a quoted cell opened on whose closing quote has text right
    // after it, and the line of that quote; 0 while there is none.
    int strayQuoteLine() const { return strayQuote; }
    int strayQuoteClosedOn() const { return strayQuoteAt; }
    // The line the row next() gave last ends on.
    int rowLastLine() const { return rowEnd; }
    // Whether keepGoing stopped the reading.
    bool stopped() const { return wasStopped; }

private:
    static bool endsCell(QChar c)
    {
        const char16_t u = c.unicode();
        return u == u',' || u == u'\r' || u == u'\n';
    }

    static bool isSpecial(QChar c)
    {
        const char16_t u = c.unicode();
        return u == u'"' || u == u',' || u == u'\r' || u == u'\n';
    }

    // False for a blank line, which is dropped.
    static bool finishRow(QStringList& row, QString& cell)
    {
        row.append(cell);
        cell.clear();
        if (row.size() == 1 && row.first().trimmed().isEmpty()) {
            row.clear();
            return false;
        }
        return true;
    }

    // Whether a character is at pos, reading on from the source if need be.
    bool available()
    {
        while (pos >= buffer.size()) {
            if (!source)
                return false;
            if (keepGoing && !keepGoing()) {
                wasStopped = true;
                source = nullptr;
                return false;
            }
            buffer = source();
            pos = 0;
            if (buffer.isEmpty())
                source = nullptr;
        }
        return true;
    }

    QString buffer;
    qsizetype pos = 0;
    int line = 1;
    int rowStart = 0;
    int rowEnd = 0;
    bool rowEnded = true;
    int quoteLine = 0;
    int openQuote = 0;
    int strayQuote = 0;
    int strayQuoteAt = 0;
    std::function<QString()> source;
    bool foldCrLf = false;
    std::function<bool()> keepGoing;
    bool wasStopped = false;
};

// Windows-1252 puts printable characters (€, curly quotes, dashes) where
// Latin-1 has the C1 controls; its five unassigned bytes stay those
// controls, as Windows itself reads them.
void appendWindows1252(QString& out, const char* bytes, qsizetype n)
{
    static const char16_t c1[32] = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
    out.reserve(out.size() + n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += b >= 0x80 && b < 0xA0 ? QChar(c1[b - 0x80]) : QChar(b);
    }
}

// How much of a line of bytes is UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF): all of it, or all but a character
// cut off at its end, or not all of it.
enum class Utf8 { Valid, CutAtEnd, Invalid };
Utf8 utf8Line(const unsigned char* s, qsizetype n, qsizetype* validLength)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int pending;
        unsigned char low = 0x80;
        unsigned char high = 0xBF; // the range of the next continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            pending = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            pending = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;  // overlong below U+0800
            high = c == 0xED ? 0x9F : 0xBF; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            pending = 3;
            low = c == 0xF0 ? 0x90 : 0x80;  // overlong below U+10000
            high = c == 0xF4 ? 0x8F : 0xBF; // above U+10FFFF
        } else {
            return Utf8::Invalid;
        }
        qsizetype j = i + 1;
        for (; pending > 0; --pending, ++j) {
            if (j == n) {
                *validLength = i;
                return Utf8::CutAtEnd;
            }
            if (s[j] < low || s[j] > high)
                return Utf8::Invalid;
            low = 0x80;
            high = 0xBF;
        }
        i = j;
    }
    *validLength = n;
    return Utf8::Valid;
}

bool hasHighByte(const unsigned char* s, qsizetype n)
{
    return std::any_of(s, s + n, [](unsigned char c) { return c >= 0x80; });
}

// The text of a file read from its bytes a piece at a time, each line
// decoded on its own: as UTF-8 where it is UTF-8, else as Windows-1252 (a
// spreadsheet's plain CSV), so that one such line, pasted into a UTF-8
// file, changes no other. Lines are counted as the reader counts them.
class LineDecoder {
public:
    LineDecoder(QIODevice& device, qint64 pieceLength, const std::function<bool()>& keepGoing)
        : device(device), pieceLength(pieceLength), keepGoing(keepGoing)
    {
    }

    // The next piece of text; empty at the end, or when keepGoing stopped a
    // line longer than a piece from being read on.
    QString read()
    {
        QString text;
        bool readOne = false;
        while (text.isEmpty() && !(atEnd && pending.isEmpty())) {
            if (readOne && keepGoing && !keepGoing()) {
                stopped = true;
                return QString();
            }
            readOne = true;
            if (!atEnd) {
                const QByteArray bytes = device.read(pieceLength);
                if (bytes.isEmpty())
                    atEnd = true;
                pending += bytes;
            }
            if (atStart) {
                // A UTF-8 mark is no text, whatever follows it.
                if (pending.size() < 3 && !atEnd)
                    continue;
                if (pending.startsWith("\xEF\xBB\xBF"))
                    pending.remove(0, 3);
                atStart = false;
            }
            // Whole lines only, but for the last one. What was kept back
            // holds no line end, so only the new bytes are searched.
            qsizetype complete = pending.size();
            if (!atEnd) {
                complete = 0;
                for (qsizetype i = pending.size(); i > searched; --i) {
                    if (pending.at(i - 1) == '\n' || pending.at(i - 1) == '\r') {
                        complete = i;
                        break;
                    }
                }
            }
            decode(text, complete);
            pending.remove(0, complete);
            searched = pending.size();
        }
        return text;
    }

    // The lines that were not UTF-8, in file order.
    QList<int> windows1252Lines;
    // Whether the file ends inside a UTF-8 character.
    bool cutInsideCharacter = false;
    // Whether keepGoing stopped the reading inside a line.
    bool stopped = false;

private:
    // Decodes the first n bytes of pending, which end with a line end or the
    // file; runs of UTF-8 lines are decoded at once.
    void decode(QString& text, qsizetype n)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(pending.constData());
        qsizetype run = 0; // where the current run of UTF-8 lines starts
        qsizetype start = 0;
        while (start < n) {
            qsizetype end = start;
            while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
                ++end;
            const int lineNumber = line;
            if (end > start)
                afterCr = false;
            if (end < n) {
                // CR LF, CR and LF each end one line.
                if (bytes[end] == '\r' || !afterCr)
                    ++line;
                afterCr = bytes[end] == '\r';
                ++end;
            }
            qsizetype valid = 0;
            const Utf8 kind = utf8Line(bytes + start, end - start, &valid);
            // Only a file that shows itself UTF-8 can be cut inside one of its
            // characters; in any other, the last byte is a Windows-1252
            // letter ("café" ending in E9).
            if (kind != Utf8::Invalid && !sawMultibyte)
                sawMultibyte =
                    hasHighByte(bytes + start, kind == Utf8::Valid ? end - start : valid);
            if (kind == Utf8::CutAtEnd && end == n && atEnd && sawMultibyte &&
                windows1252Lines.isEmpty()) {
                // The file was cut inside a character: the reader leaves
                // its row out, and the cut bytes are no character.
                text += QString::fromUtf8(pending.constData() + run, start + valid - run);
                cutInsideCharacter = true;
                run = end;
            } else if (kind != Utf8::Valid) {
                text += QString::fromUtf8(pending.constData() + run, start - run);
                appendWindows1252(text, pending.constData() + start, end - start);
                windows1252Lines.append(lineNumber);
                run = end;
            }
            start = end;
        }
        text += QString::fromUtf8(pending.constData() + run, n - run);
    }

    QIODevice& device;
    qint64 pieceLength;
    QByteArray pending;
    qsizetype searched = 0; // the bytes of pending known to hold no line end
    bool atEnd = false;
    bool atStart = true;
    int line = 1;
    bool afterCr = false;
    bool sawMultibyte = false; // a character of more than one byte was read as UTF-8
    std::function<bool()> keepGoing;
};

// QString::toDouble's answer, without its cost for the plain decimal forms a
// file mostly holds: those are read as the C library reads them, which
// gives the same double; anything else goes to toDouble itself.
double readDouble(const QString& text, bool* ok)
{
    constexpr qsizetype longest = 40;
    if (!text.isEmpty() && text.size() <= longest) {
        char latin[longest];
        qsizetype n = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool plain =
                (u >= u'0' && u <= u'9') || u == u'.' || u == u'e' || u == u'E' || u == u'-';
            if (!plain)
                break;
            latin[n++] = char(u);
        }
        double value = 0;
        if (n == text.size()) {
            const std::from_chars_result read = std::from_chars(latin, latin + n, value);
            if (read.ec == std::errc() && read.ptr == latin + n) {
                *ok = true;
                return value;
            }
        }
    }
    return text.toDouble(ok);
}

// A name up to its unit suffix: its leading letters and digits, lower-cased
// ("vas" of "Vas_m3", of "Vas (L)" and of "vas").
QString nameStem(const QString& name)
{
    qsizetype n = 0;
    while (n < name.size() && name.at(n).isLetterOrNumber())
        ++n;
    return name.left(n).toLower();
}

// The header names the reader knows, as the writer spells them.
const QStringList& knownNames()
{
    static const QStringList names =
        QString(headerLine).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
    return names;
}

// The header cells that name no column the reader knows. Empty cells are
// passed over: spreadsheets pad rows with them.
QList<CsvUnknownColumn> unknownColumns(const QStringList& names)
{
    QList<CsvUnknownColumn> unknown;
    for (const QString& cell : names) {
        const QString name = cell.trimmed();
        const QString key = name.toLower();
        if (key.isEmpty())
            continue;
        const QStringList& known = knownNames();
        const bool isKnown = std::any_of(known.begin(), known.end(), [&key](const QString& k) {
            return k.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (isKnown)
            continue;
        CsvUnknownColumn column{name, QString()};
        const QString stem = nameStem(name);
        if (!stem.isEmpty()) {
            for (const QString& k : known) {
                if (nameStem(k) == stem) {
                    column.resembles = k;
                    break;
                }
            }
        }
        unknown.append(column);
    }
    return unknown;
}

// A file refused for a quoted cell that is never closed.
CsvImportResult unclosedQuote(int line)
{
    CsvImportResult result;
    result.error = QStringLiteral("The quoted cell that opens on line %1 is never closed, so every "
                                  "line after it would be read into that one cell. The file may be "
                                  "damaged; nothing was imported.")
                       .arg(QString::number(line));
    return result;
}

// A file refused for a quoted cell whose closing quote has text after it.
CsvImportResult strayQuote(int opened, int closed)
{
    CsvImportResult result;
    const QString where =
        opened == closed
            ? QStringLiteral("The quoted cell that opens on line %1 has text after its closing "
                             "quote")
                  .arg(QString::number(opened))
            : QStringLiteral("The quoted cell that opens on line %1 has text after its closing "
                             "quote on line %2")
                  .arg(QString::number(opened), QString::number(closed));
    result.error = where + QStringLiteral(", so its quotes do not pair up: a quote inside a "
                                          "quoted cell must be doubled, and a cell that only "
                                          "begins with a quote takes the lines after it into "
                                          "itself. The file may be damaged; nothing was "
                                          "imported.");
    return result;
}

// A separator as a message names it.
QString separatorName(QChar c)
{
    switch (c.unicode()) {
    case u',':
        return QStringLiteral("commas");
    case u';':
        return QStringLiteral("semicolons");
    case u'\t':
        return QStringLiteral("tabs");
    case u'|':
        return QStringLiteral("vertical bars");
    case u' ':
        return QStringLiteral("spaces");
    default:
        return QStringLiteral("\"%1\"").arg(c);
    }
}

// The separator a spreadsheet's "sep=;" first line names (Excel writes it to
// say how the file is to be split), or a null character for another line.
// Split at commas, "sep=," reads as the two cells "sep=" and "".
QChar namedSeparator(const QStringList& row)
{
    const QString line = row.join(QLatin1Char(','));
    if (line.size() == 5 && line.startsWith(QLatin1String("sep="), Qt::CaseInsensitive))
        return line.at(4);
    return QChar();
}

// The separator a header split at commas turns out to use instead, found by
// the required columns it then names; a null character when there is none.
QChar otherSeparator(const QStringList& names)
{
    const QString line = names.join(QLatin1Char(','));
    for (const QChar c : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char('|')}) {
        if (!line.contains(c))
            continue;
        QStringList split = line.split(c);
        for (QString& name : split) {
            name = name.trimmed().toLower();
            if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) &&
                name.endsWith(QLatin1Char('"')))
                name = name.mid(1, name.size() - 2);
        }
        if (std::all_of(std::begin(requiredColumns), std::end(requiredColumns),
                        [&split](const char* key) { return split.contains(QLatin1String(key)); }))
            return c;
    }
    return QChar();
}

// A file whose cells are separated by something else than commas.
CsvImportResult otherSeparatorRefused(QChar separator, const QString& how)
{
    CsvImportResult result;
    result.error = QStringLiteral("The file's cells are separated by %1 (%2), but a driver file "
                                  "separates them by commas, as Export CSV writes it. Save it "
                                  "from the spreadsheet as CSV with commas between the cells "
                                  "(and a point as the decimal separator); nothing was imported.")
                       .arg(separatorName(separator), how);
    return result;
}

// A header, on line, whose cells are separated by other.
CsvImportResult headerSeparatorRefused(const QStringList& names, int line, QChar other)
{
    QString text = names.join(QLatin1Char(','));
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("…");
    text.replace(QLatin1Char('\t'), QStringLiteral("→"));
    CsvImportResult refused = otherSeparatorRefused(
        other,
        QStringLiteral("its header on line %1 reads \"%2\"").arg(QString::number(line), text));
    refused.headerLine = line;
    return refused;
}

// Whether the cells from index from on are all empty, blanks aside.
bool emptyFrom(const QStringList& cells, qsizetype from)
{
    for (qsizetype i = from; i < cells.size(); ++i) {
        if (!cells.at(i).trimmed().isEmpty())
            return false;
    }
    return true;
}

// cutInsideCharacter, when given: whether the text ends inside a character
// of the file, known once the last row has been read.
CsvImportResult parseDrivers(CsvRows& rows, const bool* cutInsideCharacter = nullptr)
{
    CsvImportResult result;
    QStringList names;
    if (!rows.next(names)) {
        result.error = QStringLiteral("File is empty.");
        return result;
    }
    if (rows.unclosedQuoteLine() > 0)
        return unclosedQuote(rows.unclosedQuoteLine());
    if (rows.strayQuoteLine() > 0) {
        // "make";"model": each quoted name has a semicolon after its quote.
        if (const QChar other = otherSeparator(names); !other.isNull())
            return headerSeparatorRefused(names, rows.rowLine(), other);
        return strayQuote(rows.strayQuoteLine(), rows.strayQuoteClosedOn());
    }
    if (const QChar named = namedSeparator(names); !named.isNull()) {
        if (named != QLatin1Char(','))
            return otherSeparatorRefused(
                named, QStringLiteral("its first line, \"sep=%1\", says so").arg(named));
        // Commas, as read anyway: the header follows.
        if (!rows.next(names)) {
            result.error = QStringLiteral("File is empty.");
            return result;
        }
        if (rows.unclosedQuoteLine() > 0)
            return unclosedQuote(rows.unclosedQuoteLine());
        if (rows.strayQuoteLine() > 0)
            return strayQuote(rows.strayQuoteLine(), rows.strayQuoteClosedOn());
    }
    result.headerLine = rows.rowLine();
    result.unknownColumns = unknownColumns(names);

    QHash<QString, int> header;
    for (int i = 0; i < names.size(); ++i)
        header.insert(names.at(i).trimmed().toLower(), i);

    for (const char* key : requiredColumns) {
        if (header.contains(QLatin1String(key)))
            continue;
        if (const QChar other = otherSeparator(names); !other.isNull())
            return headerSeparatorRefused(names, rows.rowLine(), other);
        result.error = QStringLiteral("Column '%1' not found in CSV header.\n"
                                      "Expected format matches Corvane Export CSV.")
                           .arg(QLatin1String(key));
        return result;
    }
    result.ok = true;

    // Column positions looked up once; -1 for a column the file lacks.
    auto position = [&header](const char* key) { return header.value(QLatin1String(key), -1); };
    const int makeAt = position("make");
    const int modelAt = position("model");
    const int dateAt = position("date");
    const int byAt = position("measured_by");
    const int notesAt = position("notes");
    int numberAt[std::size(numberColumns)];
    double maximumOf[std::size(numberColumns)];
    for (size_t k = 0; k < std::size(numberColumns); ++k) {
        numberAt[k] = position(numberColumns[k].key);
        maximumOf[k] = numberColumns[k].limit ? numberColumns[k].limit->storedMaximum()
                                              : std::numeric_limits<double>::infinity();
    }

    QStringList cells;
    while (rows.next(cells)) {
        if (rows.strayQuoteLine() > 0)
            return strayQuote(rows.strayQuoteLine(), rows.strayQuoteClosedOn());
        const int line = rows.rowLine();
        const int lastLine = rows.rowLastLine();
        auto cellAt = [&cells](int at) {
            return at >= 0 && at < cells.size() ? cells.at(at) : QString();
        };

        auto textAt = [&cellAt](int at) { return csvTextFromField(cellAt(at)); };

        DriverRecord r;
        r.make = nonNull(textAt(makeAt).trimmed());
        r.model = nonNull(textAt(modelAt).trimmed());
        if (r.make.isEmpty() && r.model.isEmpty())
            continue;
        if (!rows.rowEndedWithLineBreak() && cutInsideCharacter && *cutInsideCharacter) {
            result.skipped.append(
                {line,
                 QStringLiteral("the file ends inside a character of the last line: it was cut "
                                "short, and the last value may be cut too"),
                 lastLine});
            continue;
        }
        // An unquoted comma inside a value (a decimal comma, say) moves every
        // cell after it one column on, and a cell left out moves every cell
        // after it one column back: nothing of such a row can be trusted.
        // A last line without its line break that is short was most likely
        // cut off while the file was written or copied.
        // Spreadsheets pad rows, or the header, with empty cells: those
        // move no value, and read as empty.
        const bool padded = cells.size() > names.size() ? emptyFrom(cells, names.size())
                                                        : emptyFrom(names, cells.size());
        if (cells.size() != names.size() && !padded) {
            const QString counts =
                QStringLiteral("%1 cells, but the header has %2")
                    .arg(QString::number(cells.size()), QString::number(names.size()));
            const bool cut = !rows.rowEndedWithLineBreak() && cells.size() < names.size();
            result.skipped.append(
                {line,
                 cut ? QStringLiteral("the last line has no line break and %1: the file may have "
                                      "been cut short")
                           .arg(counts)
                     : counts,
                 lastLine});
            continue;
        }
        r.measured_by = textAt(byAt).trimmed();
        r.notes = textAt(notesAt);

        // Warnings of a row left out name no cell that is stored.
        const qsizetype warningsBefore = result.warnings.size();
        // An empty date cell is a driver without a date, as the export
        // writes one; a date that cannot be read is imported as one, since
        // any date put in its place would be stored as measured.
        const QString dateText = cellAt(dateAt).trimmed();
        r.date_measured = QDate::fromString(dateText, dateFormat);
        if (!r.date_measured.isValid() && !dateText.isEmpty())
            result.warnings.append(
                {line, QStringLiteral("date"), dateText, CsvWarning::NotADate, 0.0, QString()});

        qsizetype fsWarning = -1;
        // A value no driver can have is imported as empty, like one that
        // cannot be read. 0 stays: it is how the record says "not known".
        auto readNumber = [&](size_t k) {
            const QString value = cellAt(numberAt[k]).trimmed();
            if (value.isEmpty())
                return 0.0;
            bool ok = false;
            const double number = readDouble(value, &ok);
            CsvWarning::Problem problem;
            // toDouble takes "nan" and "inf"; no driver value is either.
            if (!ok || !std::isfinite(number))
                problem = CsvWarning::Unreadable;
            else if (number < 0)
                problem = CsvWarning::Negative;
            else if (number > maximumOf[k])
                problem = CsvWarning::AboveMaximum;
            else
                return number;
            if (numberColumns[k].member == &DriverRecord::fs)
                fsWarning = result.warnings.size();
            result.warnings.append({line, QLatin1String(numberColumns[k].key), value, problem,
                                    problem == CsvWarning::AboveMaximum ? maximumOf[k] : 0.0,
                                    QString::fromUtf8(numberColumns[k].unit)});
            return 0.0;
        };
        for (size_t k = 0; k < std::size(numberColumns); ++k)
            r.*numberColumns[k].member = readNumber(k);

        // Stored, such a driver could be neither shown, edited nor modelled.
        if (!r.isValid()) {
            QStringList lacks;
            if (r.make.isEmpty())
                lacks << QStringLiteral("no make");
            if (r.model.isEmpty())
                lacks << QStringLiteral("no model");
            if (fsWarning >= 0) {
                const CsvWarning& w = result.warnings.at(fsWarning);
                lacks << QStringLiteral("fs %1 %2").arg(csvValueText(w), csvProblemText(w));
            } else if (!(r.fs > 0)) {
                lacks << QStringLiteral("fs must be > 0");
            }
            result.warnings.resize(warningsBefore);
            result.skipped.append({line, lacks.join(QStringLiteral("; ")), lastLine});
            continue;
        }
        // Cells grow as they are read; a kept record should not carry the
        // room they grew into.
        for (QString* text : {&r.make, &r.model, &r.measured_by, &r.notes})
            text->squeeze();
        result.drivers.append(r);
    }
    if (rows.unclosedQuoteLine() > 0)
        return unclosedQuote(rows.unclosedQuoteLine());
    return result;
}

// Whether bytes begin with a UTF-16 or UTF-32 byte-order mark, which the
// stream's own detection reads.
bool startsWithWideBom(const QByteArray& head)
{
    return head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") ||
           head.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
}

} // namespace

QString csvEncodingText(const CsvImportResult& result)
{
    const QList<int>& lines = result.windows1252Lines;
    if (lines.isEmpty())
        return QString();
    constexpr qsizetype listed = 12;
    QStringList named;
    for (qsizetype i = 0; i < lines.size() && i < listed; ++i)
        named << QString::number(lines.at(i));
    QString list = named.join(QStringLiteral(", "));
    if (lines.size() > listed)
        list += QStringLiteral(" and %1 more").arg(QString::number(lines.size() - listed));
    else if (named.size() > 1)
        list = named.mid(0, named.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
               named.last();
    const bool one = lines.size() == 1;
    return QStringLiteral("%1 %2 %3 not UTF-8 text, so %4 read as Windows-1252 (Western "
                          "European); the rest of the file was read as UTF-8.\n%5")
        .arg(one ? QStringLiteral("Line") : QStringLiteral("Lines"), list,
             one ? QStringLiteral("is") : QStringLiteral("are"),
             one ? QStringLiteral("it was") : QStringLiteral("they were"),
             result.unknownColumns.isEmpty() ? QString() : QStringLiteral("\n"));
}

QList<QStringList> parseCsvRows(const QString& text)
{
    QList<QStringList> out;
    CsvRows rows(text);
    QStringList row;
    while (rows.next(row))
        out.append(row);
    return out;
}

CsvImportResult parseDriversCsv(const QString& text)
{
    CsvRows rows(text);
    return parseDrivers(rows);
}

CsvImportResult readDriversCsv(QTextStream& in, const std::function<bool()>& keepGoing,
                               qint64 pieceLength)
{
    const qint64 piece = std::max<qint64>(pieceLength, 1);
    // Decoded as UTF-8, a line of a spreadsheet's Windows-1252 file would
    // store a replacement character for every accented letter: a file is
    // read from its bytes, line by line. A UTF-16 or UTF-32 file, known by
    // its mark, is the stream's to decode.
    QIODevice* device = in.device();
    if (device && !device->isSequential() && in.encoding() == QStringConverter::Utf8 &&
        !(in.autoDetectUnicode() && startsWithWideBom(device->peek(4)))) {
        device->seek(in.pos());
        LineDecoder decoder(*device, piece, keepGoing);
        CsvRows rows([&decoder] { return decoder.read(); }, keepGoing);
        CsvImportResult result = parseDrivers(rows, &decoder.cutInsideCharacter);
        if (rows.stopped() || decoder.stopped) {
            result = CsvImportResult();
            result.cancelled = true;
        } else {
            result.windows1252Lines = decoder.windows1252Lines;
        }
        return result;
    }
    CsvRows rows([&in, piece] { return in.read(piece); }, keepGoing);
    CsvImportResult result = parseDrivers(rows);
    if (rows.stopped()) {
        result = CsvImportResult();
        result.cancelled = true;
    }
    return result;
}
