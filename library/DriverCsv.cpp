#include "DriverCsv.h"

#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {

// Written as a fixed text so the file format cannot drift with the code.
const QLatin1String headerLine(
    "id,make,model,date,measured_by,Re,fs,Zmax,f1,f2,deltaM_kg,fo,Dd_m,Zmin,f3,Z12,R0,Qms,Qes,"
    "Qts,mms_kg,Rms,BL,Cms,Sd_m2,Vas_m3,Le,Znom,fLe,KLe,Xmax_mm,Xlim_mm,Pe,Hg_mm,Vd_cm3,notes\n");

const QLatin1String dateFormat("yyyy-MM-dd");

struct NumberColumn {
    const char* key; // the header name, lower-cased
    double DriverRecord::*member;
};

// The 30 number columns in file order.
const NumberColumn numberColumns[] = {
    {"re", &DriverRecord::Re},        {"fs", &DriverRecord::fs},
    {"zmax", &DriverRecord::Zmax},    {"f1", &DriverRecord::f1},
    {"f2", &DriverRecord::f2},        {"deltam_kg", &DriverRecord::delta_m},
    {"fo", &DriverRecord::fo},        {"dd_m", &DriverRecord::Dd},
    {"zmin", &DriverRecord::Zmin},    {"f3", &DriverRecord::f3},
    {"z12", &DriverRecord::Z12},      {"r0", &DriverRecord::R0},
    {"qms", &DriverRecord::Qms},      {"qes", &DriverRecord::Qes},
    {"qts", &DriverRecord::Qts},      {"mms_kg", &DriverRecord::mms},
    {"rms", &DriverRecord::Rms},      {"bl", &DriverRecord::BL},
    {"cms", &DriverRecord::Cms},      {"sd_m2", &DriverRecord::Sd},
    {"vas_m3", &DriverRecord::Vas},   {"le", &DriverRecord::Le},
    {"znom", &DriverRecord::Znom},    {"fle", &DriverRecord::fLe},
    {"kle", &DriverRecord::KLe},      {"xmax_mm", &DriverRecord::Xmax},
    {"xlim_mm", &DriverRecord::Xlim}, {"pe", &DriverRecord::Pe},
    {"hg_mm", &DriverRecord::Hg},     {"vd_cm3", &DriverRecord::Vd},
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

QString driversToCsv(const QList<DriverRecord>& drivers)
{
    QString out = headerLine;
    const QLatin1Char comma(',');
    for (const DriverRecord& r : drivers) {
        QString line = QString::number(r.id);
        line += comma + csvEscape(r.make);
        line += comma + csvEscape(r.model);
        line +=
            comma + (r.date_measured.isValid() ? r.date_measured.toString(dateFormat) : QString());
        line += comma + csvEscape(r.measured_by);
        for (const NumberColumn& column : numberColumns)
            line += comma + QString::number(r.*column.member, 'g', 15);
        line += comma + csvEscape(r.notes);
        line += QLatin1Char('\n');
        out += line;
    }
    return out;
}

namespace {

// The rows of a CSV text one at a time, from a whole text or from a stream
// read in pieces.
class CsvRows {
public:
    explicit CsvRows(const QString& text) : buffer(text) {}
    // A CR LF inside a quoted cell reads as LF; outside one it ends a row
    // either way.
    CsvRows(QTextStream& in, qint64 pieceLength)
        : stream(&in), pieceLength(pieceLength), foldCrLf(true)
    {
    }

    // The next row that is not blank; false at the end of the text.
    bool next(QStringList& row)
    {
        row.clear();
        QString cell;
        bool quoting = false;
        while (available()) {
            if (quoting) {
                // Up to the next quote (or CR, when folding) as one piece.
                const QChar* text = buffer.constData();
                qsizetype end = pos;
                while (end < buffer.size() && text[end] != QLatin1Char('"') &&
                       !(foldCrLf && text[end] == QLatin1Char('\r')))
                    ++end;
                cell += QStringView(text + pos, end - pos);
                pos = end;
                if (pos == buffer.size())
                    continue;
                if (buffer.at(pos++) == QLatin1Char('\r')) {
                    const bool lf = available() && buffer.at(pos) == QLatin1Char('\n');
                    cell += lf ? QLatin1Char('\n') : QLatin1Char('\r');
                    pos += lf ? 1 : 0;
                    continue;
                }
                // A quote that ends the text closes its cell.
                if (available() && buffer.at(pos) == QLatin1Char('"')) {
                    cell += QLatin1Char('"');
                    ++pos;
                } else {
                    quoting = false;
                }
                continue;
            }
            // Up to the next character that means something, as one piece.
            const QChar* text = buffer.constData();
            qsizetype end = pos;
            while (end < buffer.size() && !isSpecial(text[end]))
                ++end;
            cell += QStringView(text + pos, end - pos);
            pos = end;
            if (pos == buffer.size())
                continue;
            const QChar c = buffer.at(pos++);
            if (c == QLatin1Char('"')) {
                quoting = true;
            } else if (c == QLatin1Char(',')) {
                row.append(cell);
                cell.clear();
            } else {
                if (c == QLatin1Char('\r') && available() && buffer.at(pos) == QLatin1Char('\n'))
                    ++pos;
                if (finishRow(row, cell))
                    return true;
            }
        }
        return (!cell.isEmpty() || !row.isEmpty()) && finishRow(row, cell);
    }

private:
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

    // Whether a character is at pos, reading on from the stream if need be.
    bool available()
    {
        while (pos >= buffer.size()) {
            if (!stream)
                return false;
            buffer = stream->read(pieceLength);
            pos = 0;
            if (buffer.isEmpty())
                stream = nullptr;
        }
        return true;
    }

    QString buffer;
    qsizetype pos = 0;
    QTextStream* stream = nullptr;
    qint64 pieceLength = 0;
    bool foldCrLf = false;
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

CsvImportResult parseDrivers(CsvRows& rows)
{
    CsvImportResult result;
    QStringList names;
    if (!rows.next(names)) {
        result.error = QStringLiteral("File is empty.");
        return result;
    }

    QHash<QString, int> header;
    for (int i = 0; i < names.size(); ++i)
        header.insert(names.at(i).trimmed().toLower(), i);

    for (const char* key : requiredColumns) {
        if (!header.contains(QLatin1String(key))) {
            result.error = QStringLiteral("Column '%1' not found in CSV header.\n"
                                          "Expected format matches Corvane Export CSV.")
                               .arg(QLatin1String(key));
            return result;
        }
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
    for (size_t k = 0; k < std::size(numberColumns); ++k)
        numberAt[k] = position(numberColumns[k].key);

    QStringList cells;
    for (int rowNumber = 1; rows.next(cells); ++rowNumber) {
        auto cellAt = [&cells](int at) {
            return at >= 0 && at < cells.size() ? cells.at(at) : QString();
        };

        DriverRecord r;
        r.make = nonNull(cellAt(makeAt).trimmed());
        r.model = nonNull(cellAt(modelAt).trimmed());
        if (r.make.isEmpty() && r.model.isEmpty())
            continue;
        r.measured_by = cellAt(byAt).trimmed();
        r.notes = cellAt(notesAt);

        // Warnings of a row left out name no cell that is stored.
        const qsizetype warningsBefore = result.warnings.size();
        const QString dateText = cellAt(dateAt).trimmed();
        r.date_measured = QDate::fromString(dateText, dateFormat);
        if (!r.date_measured.isValid()) {
            if (!dateText.isEmpty())
                result.warnings.append({rowNumber, QStringLiteral("date"), dateText});
            r.date_measured = QDate::currentDate();
        }

        QString unreadableFs;
        auto readNumber = [&](size_t k) {
            const QString value = cellAt(numberAt[k]).trimmed();
            if (value.isEmpty())
                return 0.0;
            bool ok = false;
            const double number = readDouble(value, &ok);
            // toDouble takes "nan" and "inf"; no driver value is either.
            if (!ok || !std::isfinite(number)) {
                result.warnings.append({rowNumber, QLatin1String(numberColumns[k].key), value});
                if (numberColumns[k].member == &DriverRecord::fs)
                    unreadableFs = value;
                return 0.0;
            }
            return number;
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
            if (!unreadableFs.isNull())
                lacks << QStringLiteral("fs \"%1\" could not be read").arg(unreadableFs);
            else if (!(r.fs > 0))
                lacks << QStringLiteral("fs must be > 0");
            result.warnings.resize(warningsBefore);
            result.skipped.append({rowNumber, lacks.join(QStringLiteral("; "))});
            continue;
        }
        // Cells grow as they are read; a kept record should not carry the
        // room they grew into.
        for (QString* text : {&r.make, &r.model, &r.measured_by, &r.notes})
            text->squeeze();
        result.drivers.append(r);
    }
    return result;
}

} // namespace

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

CsvImportResult readDriversCsv(QTextStream& in, qint64 pieceLength)
{
    CsvRows rows(in, std::max<qint64>(pieceLength, 1));
    return parseDrivers(rows);
}
