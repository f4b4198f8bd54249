/*
 * Tests the driver library class against real SQLite files. It covers round trips of every record
 * member, migration of older layouts, refusal of foreign, damaged and locked files, id numbering,
 * search and order, batch stores that all go in or none do, and saves and deletes checked against
 * rows another connection changed. Fixtures are written and read back outside the class under
 * test: by a sqlite3 shell session, or by a Qt connection of the test's own. init gives each test
 * row a fresh temporary directory, and cleanup checks that no library connection stayed
 * registered. main runs the same binary as a child process when its arguments ask for one, for the
 * kill and file-permission tests.
 */
#include "DamagedLibrary.h"
#include "DriverDatabase.h"
#include "DriverRecords.h"
#include "OtherProgram.h"
#include "SqliteShell.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <variant>

namespace {

// A connection name of the test's own. It is distinct from the library's name that cleanup checks
// for, so reading a fixture never replaces or removes the connection a DriverDatabase registered.
const QString rawConnection = QStringLiteral("tst_database_raw");

// Another program's connection holding the library's write lock for as
// long as it lives: a sqlite3 shell in a transaction of its own.
class LockHeldElsewhere {
public:
    // The shell is a member, so its session on the file opens before this body runs; the
    // transaction below is begun in that session.
    explicit LockHeldElsewhere(const QString& path) : shell(path)
    {
        // BEGIN IMMEDIATE takes SQLite's write lock at once rather than at the first write. Other
        // connections can still read, but any write of theirs must wait or give up. held records
        // whether the lock was got, and tests check it before relying on it.
        held = shell.run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    // Rolling back ends the transaction and lets go of the lock when the object leaves its scope.
    // Nothing was written inside it, so nothing is undone. Tests put the object in an inner block
    // to choose when the lock ends.
    ~LockHeldElsewhere() { shell.run(QStringLiteral("ROLLBACK")); }
    // Stays false when BEGIN IMMEDIATE failed, for example when some other connection already
    // holds the lock; no lock is held in that case.
    bool held = false;

private:
    TestSupport::SqliteShell shell;
};

// Runs statements on a file as another program would, in a session of the
// sqlite3 shell, so that fixtures are made by plain SQL rather than by the
// code under test. Returns the first error, empty when every statement ran.
QString runRaw(const QString& path, const QStringList& statements)
{
    // The statements are joined into one script and run in list order in a single session.
    // Statements that create a table and then fill it can therefore follow one another in one
    // list.
    return TestSupport::sqliteSession(path, statements.join(QStringLiteral(";\n")));
}

// Fixtures read back while no library is open in the test: a connection of
// the test's own.
// Every row of one SELECT, each as a list of its values.
QList<QVariantList> rawRows(const QString& path, const QString& sql)
{
    // Each call registers, uses and removes its own connection, so nothing of it stays open after
    // the call returns.
    QList<QVariantList> rows;
    {
        // The handle and the query live in the inner block, so both are gone before removeDatabase
        // runs. Otherwise Qt warns that the connection is still in use, and init turns every
        // warning into a failure.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), rawConnection);
        db.setDatabaseName(path);
        // A file that will not open, or a statement that fails, gives an empty list rather than an
        // error. A caller comparing the rows then fails on the missing values.
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QVariantList row;
                    // One value per selected column, in SELECT order. A NULL cell comes back as a
                    // null QVariant, which toString turns into an empty string.
                    for (int i = 0; i < q.record().count(); ++i)
                        row.append(q.value(i));
                    rows.append(row);
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(rawConnection);
    return rows;
}

QStringList columnsOf(const QString& path)
{
    QStringList names;
    for (const QVariantList& row : rawRows(path, QStringLiteral("PRAGMA table_info(drivers)")))
        names.append(row.at(1).toString());
    return names;
}

// An unreadable file gives an empty array, so two unreadable files hash alike. fileAccess reads
// the hash only while the folder is open to the test.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The 45 columns of a library the class creates afresh, in that table's order. Here v_meas,
// r_series and voltage_mode sit after date_measured; a migrated file has them at the end instead,
// in the order of addedInOrder.
const QStringList tableColumns = {"id",
                                  "make",
                                  "model",
                                  "date_measured",
                                  "v_meas",
                                  "r_series",
                                  "voltage_mode",
                                  "measured_by",
                                  "notes",
                                  "Re",
                                  "fs",
                                  "Zmax",
                                  "f1",
                                  "f2",
                                  "delta_m",
                                  "fo",
                                  "Dd",
                                  "Zmin",
                                  "f3",
                                  "Z12",
                                  "fs_verify",
                                  "R0",
                                  "Qms",
                                  "Qes",
                                  "Qts",
                                  "mms",
                                  "Rms",
                                  "BL",
                                  "Cms",
                                  "Sd",
                                  "Vas",
                                  "Le",
                                  "Znom",
                                  "fLe",
                                  "KLe",
                                  "Xmax",
                                  "Xlim",
                                  "Pe",
                                  "Hg",
                                  "Vd",
                                  "is_dvc",
                                  "dvc_wiring",
                                  "field_origins",
                                  "user_entered_fields",
                                  "spl"};

// The columns an old file kept from the first layout, with the types it had.
const QString baseColumnsSql = QStringLiteral(
    "id INTEGER PRIMARY KEY AUTOINCREMENT, make TEXT NOT NULL, model TEXT NOT NULL, "
    "date_measured TEXT, measured_by TEXT, notes TEXT, Re REAL, fs REAL, Zmax REAL, f1 REAL, "
    "f2 REAL, delta_m REAL, fo REAL, Dd REAL, Zmin REAL, f3 REAL, Z12 REAL, fs_verify REAL, "
    "R0 REAL, Qms REAL, Qes REAL, Qts REAL, mms REAL, Rms REAL, BL REAL, Cms REAL, Sd REAL, "
    "Vas REAL, Le REAL");

// The 16 columns later layouts added, in the order a migration appends them. With the 29 base
// columns they make the 45 of tableColumns, but the order in the file differs.
const QStringList addedInOrder = {"v_meas",
                                  "r_series",
                                  "voltage_mode",
                                  "Znom",
                                  "fLe",
                                  "KLe",
                                  "Xmax",
                                  "Xlim",
                                  "Pe",
                                  "Hg",
                                  "Vd",
                                  "is_dvc",
                                  "dvc_wiring",
                                  "field_origins",
                                  "user_entered_fields",
                                  "spl"};

// Splits the base definitions at ", " and keeps the first word of each. This works because no base
// definition holds a comma inside it, so the result is the 29 names in table order.
QStringList baseColumnNames()
{
    QStringList names;
    for (const QString& definition : baseColumnsSql.split(", "))
        names.append(definition.section(' ', 0, 0));
    return names;
}

// The type and default each added column had in older files. Rows of an old file then read v_meas
// 1.0 and r_series 50.0 whether the column was already there or added at opening. One expectation
// in migration_data therefore covers both cases.
QString definitionOf(const QString& column)
{
    if (column == "v_meas")
        return "REAL DEFAULT 1.0";
    if (column == "r_series")
        return "REAL DEFAULT 50.0";
    if (column == "voltage_mode" || column == "is_dvc" || column == "dvc_wiring" ||
        column == "field_origins" || column == "user_entered_fields")
        return "INTEGER DEFAULT 0";
    return "REAL DEFAULT 0";
}

// CREATE TABLE for the first layout plus the given added columns, in the
// spelling given, plus extra definitions.
QString oldTable(const QStringList& added, const QStringList& extra = {})
{
    // The base definitions are one entry, so joining with ", " puts them back unchanged ahead of
    // the added and extra columns.
    QStringList defs{baseColumnsSql};
    for (const QString& c : added)
        defs.append(c + ' ' + definitionOf(c.toLower() == "spl" ? "spl" : c));
    // Extra definitions come last, after the added columns. Filler columns, or a column of another
    // tool, therefore end the column list that columnsOf reads.
    defs.append(extra);
    return "CREATE TABLE drivers (" + defs.join(", ") + ")";
}

// The list is taken by value, so the caller's copy stays as it was. removeAll drops every
// occurrence of each name, and a name not in the list is ignored.
QStringList without(QStringList list, const QStringList& drop)
{
    for (const QString& d : drop)
        list.removeAll(d);
    return list;
}

// Every member is given a value unlike its default and awkward to store: non-ASCII letters and
// quotes, a line break and statement separators in the notes, doubles with many significant
// digits, and flags beyond 32 bits. A store or read that drops, narrows or re-encodes anything
// shows up as a difference.
DriverRecord everyMemberSet(const QDate& date)
{
    DriverRecord r;
    r.make = QString::fromUtf8("Høgtaler Ærø – 音響");
    r.model = QString::fromUtf8("Ω-15 \"Pro\" 'X'");
    r.date_measured = date;
    r.measured_by = QString::fromUtf8("José Müller");
    // The separators and comment marks must come back as plain text in the notes, showing the
    // value is bound as data.
    r.notes = QStringLiteral("first line\nsecond; DROP TABLE drivers; --");
    r.v_meas = 2.83;
    r.r_series = 47.5;
    r.voltage_mode = 1;
    r.Re = 5.91;
    r.fs = 27.3 + 1e-12; // catches a trip through float
    r.Zmax = 61.2;
    r.f1 = 21.7;
    r.f2 = 34.4;
    r.delta_m = 0.0123;
    r.fo = 22.9;
    r.Dd = 0.262;
    r.Zmin = 6.42;
    r.f3 = 310.5;
    r.Z12 = 19.02;
    r.fs_verify = 27.31;
    r.R0 = 10.355;
    r.Qms = 4.71;
    r.Qes = 0.412;
    r.Qts = 0.379;
    r.mms = 0.0871;
    r.Rms = 3.17;
    r.BL = 11.9;
    r.Cms = 3.9e-4;
    r.Sd = 0.0539;
    r.Vas = 0.1577;
    r.Le = 1.13e-3;
    r.Znom = 7.75;
    r.fLe = 1234.5;
    r.KLe = 0.0456;
    r.Xmax = 12.25;
    r.Xlim = 21.5;
    r.Pe = 350.5;
    r.Hg = 8.125;
    r.Vd = 659.75;
    r.spl = 88.625;
    r.is_dvc = true;
    r.dvc_wiring = 1;
    // Beyond 32 bits, so a narrowing bind or read shows.
    r.field_origins = FieldBit::Derived | (qint64(1) << 40);
    // Bit 62 is the highest bit below the sign of a qint64, so a read through a 32-bit integer, or
    // through a double, cannot bring it back intact.
    r.user_entered_fields = FieldBit::spl | FieldBit::Re | (qint64(1) << 62);
    return r;
}

QString text(const QString& v)
{
    // A null string and an empty one print differently, so a message can tell a NULL cell from an
    // empty text.
    return v.isNull() ? QStringLiteral("(null)") : '"' + v + '"';
}
QString text(const QDate& v)
{
    return v.isNull() ? QStringLiteral("(null date)") : v.toString(Qt::ISODate);
}
QString text(double v)
{
    // Seventeen significant digits are enough to tell any two distinct doubles apart. For example,
    // 27.3 and 27.3 + 1e-12 print differently, which a shorter format could hide.
    return QString::number(v, 'g', 17);
}
QString text(qint64 v)
{
    return QString::number(v);
}

// Names the first member that differs, empty when all agree, by the one
// equality of stored values: doubles must come back bit for bit, as SQLite
// keeps eight-byte reals.
QString firstDifference(const DriverRecord& a, const DriverRecord& e)
{
    // The id is compared on its own, ahead of the columns that changedColumns reports.
    if (a.id != e.id)
        return QStringLiteral("id: got %1, expected %2").arg(a.id).arg(e.id);
    // changedColumns gives a bit set indexed like driverColumns. The loop returns at the first set
    // bit, so a message names only the earliest differing column in driverColumns order.
    const DriverColumnSet changed = changedColumns(a, e);
    for (int i = 0; i < driverColumnCount; ++i) {
        if (!changed.test(i))
            continue;
        // std::visit picks how to read the member from its pointer type. A RequiredText wraps its
        // pointer in .member; QString, QDate and double pointers are read directly; every other
        // kind (bools, ints, flag words) is widened to qint64 for printing.
        const auto shown = [i](const DriverRecord& r) {
            return std::visit(
                [&r](auto m) {
                    using M = decltype(m);
                    if constexpr (std::is_same_v<M, DriverColumn::RequiredText>)
                        return text(r.*m.member);
                    else if constexpr (std::is_same_v<M, QString DriverRecord::*> ||
                                       std::is_same_v<M, QDate DriverRecord::*> ||
                                       std::is_same_v<M, double DriverRecord::*>)
                        return text(r.*m);
                    else
                        return text(qint64(r.*m));
                },
                driverColumns[i].member);
        };
        // The column name is a plain char string, hence QLatin1String; got and expected use the
        // same formatting, so the two can be compared by eye.
        return QStringLiteral("%1: got %2, expected %3")
            .arg(QLatin1String(driverColumns[i].name), shown(a), shown(e));
    }
    return QString();
}

using TestSupport::modelsOf;
using TestSupport::named;
using TestSupport::numbered;

// A driver measured by someone on a date, which the table shows and sorts by.
DriverRecord named(const QString& make, const QString& model, const QString& by, const QDate& date)
{
    // Starts from TestSupport's two-argument named and sets only the measurer and the date. A
    // default QDate gives an undated driver, and an empty QString leaves the measurer unset.
    DriverRecord r = named(make, model);
    r.measured_by = by;
    r.date_measured = date;
    return r;
}

QList<DriverRecord> tableDrivers(const DriverDatabase& db, const QString& search)
{
    QList<DriverRecord> out;
    // The rows arrive through the callback in the order the read hands them out. The result of
    // readTableDrivers is not checked here, so a failed read shows as an empty list.
    db.readTableDrivers(search, [&out](const DriverRecord& r) { out.append(r); });
    return out;
}

// What the driver table shows and filters by, one line a driver.
QStringList listed(const QList<DriverRecord>& drivers)
{
    // The first arg call fills the five text fields, and each chained arg then fills the next free
    // placeholder, %6 to %12. Doubles print with 17 significant digits, so two lines are equal
    // only when ids, texts, dates, five values and both flag words all agree exactly.
    QStringList out;
    for (const DriverRecord& r : drivers)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6 %7 %8 %9 %10|%11 %12")
                   .arg(QString::number(r.id), r.make, r.model,
                        r.date_measured.toString(Qt::ISODate), r.measured_by)
                   .arg(r.fs, 0, 'g', 17)
                   .arg(r.Qts, 0, 'g', 17)
                   .arg(r.Vas, 0, 'g', 17)
                   .arg(r.BL, 0, 'g', 17)
                   .arg(r.Re, 0, 'g', 17)
                   .arg(r.field_origins)
                   .arg(r.user_entered_fields);
    return out;
}

// Sorted, so a comparison ignores the order of the results but still counts every id, duplicates
// included.
QList<int> idsOf(const QList<DriverRecord>& list)
{
    QList<int> ids;
    for (const DriverRecord& r : list)
        ids.append(r.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Child process: opens the library and stores a very large batch, which the
// parent kills before it can commit.
const char* const storeUntilKilledArg = "--store-until-killed";
// Child process: opens the library (under the file permissions the parent
// set up), tries one save and prints what happened as JSON.
const char* const openAndReportArg = "--open-and-report";

// Exit code 2 means the library would not open, and 3 means the store returned before the kill.
// The parent expects a crash exit, so either code fails its check.
int storeUntilKilled(const QString& path, bool replaceAll)
{
    DriverDatabase db(path);
    if (!db.open())
        return 2;
    // Long shared notes make every row big, so the journal grows quickly
    // while the batch costs little memory.
    const QString notes(4000, QLatin1Char('n'));
    QList<DriverRecord> batch;
    batch.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        DriverRecord r = named(QStringLiteral("Batch"), QString::number(i));
        r.notes = notes;
        batch.append(r);
    }
    // The line goes out once the library is open and just before the store. The flush matters
    // because stdout to a pipe is buffered, and the parent's waitForReadyRead would otherwise see
    // nothing.
    std::fputs("storing\n", stdout);
    std::fflush(stdout);
    // Its result is ignored: the parent kills the process while this call is still running.
    db.saveDriversAtomically(batch, replaceAll);
    return 3; // reaching here means the parent was too slow
}

// Writes one compact JSON object to stdout, which the parent reads whole. It returns 0 whatever
// open and save did, so a nonzero exit code in the parent means the child itself could not run.
int openAndReport(const QString& path)
{
    QJsonObject report;
    {
        // The library lives in this block, so it is destroyed before the report is printed.
        DriverDatabase db(path);
        report["opened"] = db.open();
        report["isOpen"] = db.isOpen();
        report["openError"] = db.lastError();
        // Counted after open, so the count is nonzero only when the connection stayed usable, even
        // if open reported failure.
        report["count"] = db.driverCount();
        DriverRecord r = named(QStringLiteral("New"), QStringLiteral("Row"));
        report["saved"] = db.saveDriver(r);
        report["error"] = db.lastError();
    }
    std::fputs(QJsonDocument(report).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

} // namespace

// Qt Test runs each private slot as a test in declaration order and calls init before and cleanup
// after each one. A slot with a _data twin runs once per newRow, with QFETCH reading that row's
// values.
class TestDatabase : public QObject {
    Q_OBJECT

private:
    // Replaced in init for every test row and reset in cleanup, which deletes the directory and
    // every file the row made.
    std::unique_ptr<QTemporaryDir> dir;
    // With no argument this is the library file; other names give further files or folders inside
    // the same directory.
    QString file(const QString& name = QStringLiteral("drivers.db")) const
    {
        return dir->filePath(name);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Removing a connection while a query still holds it makes Qt warn;
        // any warning is a fault here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }
    void cleanup()
    {
        // Every DriverDatabase of a test has gone out of scope by now. A connection still
        // registered under the library's name would carry over into the next test and could hide
        // its failures.
        QVERIFY2(!QSqlDatabase::contains(QStringLiteral("corvane_conn")),
                 "a test left the connection registered");
        dir.reset();
    }

    void defaultLocation()
    {
        // The test environment set up in main points the home folder to a temporary place, and
        // this folder lies inside it.
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Only ever remove what lies inside the test's temporary home.
        QVERIFY(appData.startsWith(QDir::homePath() + '/'));
        // The folder is removed first, so the checks below show that the constructor makes it and
        // that the file itself appears only at open.
        QVERIFY(QDir(appData).removeRecursively());

        DriverDatabase db;
        // The path is fixed relative to the application data folder, and the constructor alone
        // neither opens nor creates the file.
        QCOMPARE(db.path(), appData + "/corvane_drivers.db");
        QVERIFY(QFileInfo(appData).isDir());
        QVERIFY(!QFileInfo::exists(db.path()));
        QVERIFY2(db.open(), qPrintable(db.lastError()));
        QVERIFY(db.isOpen());
        QVERIFY(db.lastError().isEmpty());
        db.close();
        QVERIFY(!db.isOpen());

        QCOMPARE(columnsOf(appData + "/corvane_drivers.db"), tableColumns);
        const auto mode = rawRows(appData + "/corvane_drivers.db", "PRAGMA journal_mode");
        // The journal mode is kept in the file itself, so this separate connection reading wal
        // shows the class switched the file to the write-ahead log.
        QCOMPARE(mode.value(0).value(0).toString(), QStringLiteral("wal"));
    }

    void roundTrip_data()
    {
        // Each row gives a record to store and whether it overwrites an existing row or is
        // inserted as a new one.
        QTest::addColumn<DriverRecord>("record");
        QTest::addColumn<bool>("asUpdate");
        QTest::newRow("every member, dated, insert") << everyMemberSet(QDate(2023, 11, 5)) << false;
        QTest::newRow("every member, undated, insert") << everyMemberSet(QDate()) << false;
        QTest::newRow("every member, dated, update") << everyMemberSet(QDate(2019, 2, 28)) << true;
        QTest::newRow("every member, undated, update") << everyMemberSet(QDate()) << true;
        // A default record with only fs set: its make, model and other texts are null, and its
        // date is empty.
        DriverRecord nullTexts;
        nullTexts.fs = 30;
        QTest::newRow("null make, model and texts") << nullTexts << false;
        QTest::newRow("null make, model and texts, update") << nullTexts << true;
    }
    void roundTrip()
    {
        QFETCH(DriverRecord, record);
        QFETCH(bool, asUpdate);
        DriverDatabase db(file());
        QVERIFY2(db.open(), qPrintable(db.lastError()));

        DriverRecord saved = record;
        // For an update, the other row is stored first and takes id 1; the record then takes that
        // id, so saveDriver writes over it.
        if (asUpdate) {
            // Start from a row whose every column differs from the record.
            DriverRecord other = named("Other", "Row", "Someone", QDate(2000, 1, 1));
            other.v_meas = 9;
            other.r_series = 9;
            QVERIFY(db.saveDriver(other));
            saved.id = other.id;
        }
        QVERIFY2(db.saveDriver(saved), qPrintable(db.lastError()));
        // In either case the id is 1: the first insert into an empty table gets 1, and an update
        // keeps the row's id.
        QCOMPARE(saved.id, 1);

        DriverRecord expected = record;
        expected.id = 1;
        // The NOT NULL columns keep a null text as an empty one; other texts
        // read back empty either way.
        if (expected.make.isNull())
            expected.make = "";
        if (expected.model.isNull())
            expected.model = "";
        const DriverRecord back = db.getDriver(1);
        QVERIFY2(firstDifference(back, expected).isEmpty(),
                 qPrintable(firstDifference(back, expected)));
        // Checks that the null make and the stored empty make agree on being empty, whichever way
        // the record set it.
        QCOMPARE(back.make.isEmpty(), record.make.isEmpty());
        QCOMPARE(db.driverCount(), 1);
        QCOMPARE(db.allDrivers().size(), 1);
        // allDrivers reads through its own path, so the same comparison is run on it as well.
        QVERIFY(firstDifference(db.allDrivers().at(0), expected).isEmpty());
    }

    void storedForms()
    {
        // The file is shared with other tools and older versions: dates are
        // ISO text, a missing date is NULL, flags are 0/1.
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord dated = everyMemberSet(QDate(2024, 5, 1));
        DriverRecord undated = everyMemberSet(QDate());
        undated.is_dvc = false;
        QVERIFY(db.saveDriver(dated));
        QVERIFY(db.saveDriver(undated));
        db.close();
        // typeof gives SQLite's storage class for each cell, so the check sees how the values are
        // kept and not only how they read back.
        const auto rows = rawRows(
            file(), "SELECT date_measured, typeof(date_measured), is_dvc, typeof(field_origins) "
                    "FROM drivers ORDER BY id");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("2024-05-01"));
        // The storage class of a missing date is "null": no empty string is stored in its place.
        QCOMPARE(rows[1][1].toString(), QStringLiteral("null"));
        QCOMPARE(rows[0][2].toInt(), 1);
        QCOMPARE(rows[1][2].toInt(), 0);
        // The flag word is stored as an integer, not as a real or as text.
        QCOMPARE(rows[0][3].toString(), QStringLiteral("integer"));
    }

    void migration_data()
    {
        // Setup is SQL run by the shell before opening. The other columns give whether open
        // succeeds, the column list afterwards, the start of the expected error, and the values
        // the old row then reads for v_meas, r_series, spl and KLe.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("columnsAfter");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("vMeas");
        QTest::addColumn<double>("rSeries");
        QTest::addColumn<double>("spl");
        QTest::addColumn<double>("kle");

        // Only base columns are given, so every added column in the row takes its default from the
        // table or from the migration.
        const QString oldRow = "INSERT INTO drivers (make, model, date_measured, Re, fs, Qts, "
                               "Vas) VALUES ('Old', 'Woofer', '2015-03-02', 6.1, 33.5, 0.38, "
                               "0.071)";

        // No setup: the class creates the table itself, in the fresh layout.
        QTest::newRow("fresh file")
            << QStringList() << true << tableColumns << QString() << 1.0 << 50.0 << 0.0 << 0.0;

        // Thirteen of the added columns are present. After migration the missing three follow them
        // in the order field_origins, user_entered_fields, spl.
        const QStringList beforeOrigins =
            without(addedInOrder, {"field_origins", "user_entered_fields", "spl"});
        QTest::newRow("lacks spl and the origin columns")
            << QStringList{oldTable(beforeOrigins), oldRow} << true
            << QStringList(baseColumnNames() + beforeOrigins +
                           QStringList{"field_origins", "user_entered_fields", "spl"})
            << QString() << 1.0 << 50.0 << 0.0 << 0.0;

        QTest::newRow("first layout, every added column missing")
            << QStringList{oldTable({}), oldRow} << true
            << QStringList(baseColumnNames() + addedInOrder) << QString() << 1.0 << 50.0 << 0.0
            << 0.0;

        // SQLite matches ASCII column names in any case, so SPL already counts as spl. No column
        // is added, the list keeps the upper-case spelling, and the old row reads the 91.5 stored
        // there.
        QStringList upper = without(addedInOrder, {"spl"});
        upper.append("SPL");
        QTest::newRow("upper-case SPL already there")
            << QStringList{oldTable(upper), oldRow, "UPDATE drivers SET SPL = 91.5"} << true
            << QStringList(baseColumnNames() + upper) << QString() << 1.0 << 50.0 << 91.5 << 0.0;

        // A lone INTEGER PRIMARY KEY without AUTOINCREMENT is still the table's row number, so
        // this file is taken and left in its layout.
        QTest::newRow("id a key without AUTOINCREMENT")
            << QStringList{QString(oldTable(addedInOrder))
                               .replace("PRIMARY KEY AUTOINCREMENT", "PRIMARY KEY"),
                           oldRow}
            << true << QStringList(baseColumnNames() + addedInOrder) << QString() << 1.0 << 50.0
            << 0.0 << 0.0;

        // A column the class does not know is kept with its value and stays at the end of the
        // column list.
        QTest::newRow("extra column of another tool")
            << QStringList{oldTable(addedInOrder, {"colour TEXT DEFAULT 'red'"}), oldRow,
                           "UPDATE drivers SET colour = 'blue'"}
            << true << QStringList(baseColumnNames() + addedInOrder + QStringList{"colour"})
            << QString() << 1.0 << 50.0 << 0.0 << 0.0;

        // SQLite folds only ASCII letters: a column spelt with the Kelvin sign
        // is another column, and KLe must still be added.
        const QStringList noKLe = without(addedInOrder, {"KLe"});
        // The look-alike column keeps its 7.5, while the added KLe comes after it and reads 0.
        QTest::newRow("look-alike of KLe is another column")
            << QStringList{oldTable(noKLe, {QString::fromUtf8("\u212ALe REAL")}), oldRow,
                           QString::fromUtf8("UPDATE drivers SET \u212ALe = 7.5")}
            << true
            << QStringList(baseColumnNames() + noKLe +
                           QStringList{QString::fromUtf8("\u212ALe"), "KLe"})
            << QString() << 1.0 << 50.0 << 0.0 << 0.0;

        // SQLite allows at most 2000 columns: filler columns leave room for
        // exactly four of the five missing ones, so the fifth ALTER fails.
        const QStringList present =
            without(addedInOrder, {"v_meas", "r_series", "voltage_mode", "Znom", "fLe"});
        QStringList filler;
        // With 16 − 5 = 11 added columns present, the filler is 2000 − 4 − 29 − 11 = 1956 columns.
        // The table then has 1996 columns, four ALTERs bring it to 2000, and fLe would be the
        // 2001st.
        const int fillerCount = 2000 - 4 - 29 - int(present.size());
        for (int i = 0; i < fillerCount; ++i)
            filler.append(QStringLiteral("pad%1 REAL").arg(i));
        QStringList fillerNames;
        for (int i = 0; i < fillerCount; ++i)
            fillerNames.append(QStringLiteral("pad%1").arg(i));
        // The four columns added before the failure stay in the file, so the expected list holds
        // them and not fLe.
        QTest::newRow("ALTER fails on the fifth missing column")
            << QStringList{oldTable(present, filler), oldRow} << false
            << QStringList(baseColumnNames() + present + fillerNames +
                           QStringList{"v_meas", "r_series", "voltage_mode", "Znom"})
            << QString("Schema migration failed (adding column 'fLe'): ") << 1.0 << 50.0 << 0.0
            << 0.0;
    }
    void migration()
    {
        QFETCH(QStringList, setup);
        QFETCH(bool, opens);
        QFETCH(QStringList, columnsAfter);
        QFETCH(QString, error);
        QFETCH(double, vMeas);
        QFETCH(double, rSeries);
        QFETCH(double, spl);
        QFETCH(double, kle);

        // A fresh-file row has no setup, so the shell does not create the file beforehand.
        if (!setup.isEmpty())
            QCOMPARE(runRaw(file(), setup), QString());
        {
            DriverDatabase db(file());
            // The result of open must match the row, while isOpen below stays true even when the
            // migration failed.
            QCOMPARE(db.open(), opens);
            // A failed migration keeps the connection: the pages go on with
            // the columns the file has.
            QVERIFY(db.isOpen());
            if (error.isEmpty())
                QVERIFY2(db.lastError().isEmpty(), qPrintable(db.lastError()));
            else
                QVERIFY2(db.lastError().startsWith(error) && db.lastError().size() > error.size(),
                         qPrintable(db.lastError()));

            // The old row's checks need a row, so they are skipped for the fresh file.
            if (!setup.isEmpty()) {
                const DriverRecord old = db.getDriver(1);
                QCOMPARE(old.make, QStringLiteral("Old"));
                QCOMPARE(old.model, QStringLiteral("Woofer"));
                QCOMPARE(old.date_measured, QDate(2015, 3, 2));
                COMPARE_NEAR(old.Re, 6.1, 0, 0);
                COMPARE_NEAR(old.fs, 33.5, 0, 0);
                COMPARE_NEAR(old.Qts, 0.38, 0, 0);
                COMPARE_NEAR(old.Vas, 0.071, 0, 0);
                COMPARE_NEAR(old.v_meas, vMeas, 0, 0);
                COMPARE_NEAR(old.r_series, rSeries, 0, 0);
                COMPARE_NEAR(old.spl, spl, 0, 0);
                COMPARE_NEAR(old.KLe, kle, 0, 0);
                QCOMPARE(old.field_origins, qint64(0));
                QCOMPARE(old.is_dvc, false);
                QCOMPARE(db.driverCount(), 1);
            }
        }
        // Read after the block has destroyed the library, so this reflects what the file holds and
        // not a connection's view of it.
        QCOMPARE(columnsOf(file()), columnsAfter);

        // Opening the migrated file again changes nothing more.
        if (opens) {
            // Only files that migrated fully are opened again; the failing row would try its ALTER
            // once more.
            DriverDatabase again(file());
            QVERIFY(again.open());
            again.close();
            QCOMPARE(columnsOf(file()), columnsAfter);
        }
    }

    // A file of another program at the library's path is neither taken nor
    // changed: the program goes on without a library, as for a damaged file.
    void foreignFileLeftAlone_data()
    {
        // found is the middle of the expected refusal, between the path and the fixed closing
        // advice.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("found");
        const QString row = "INSERT INTO drivers (make, model, fs, Qts, Vas) VALUES ('Old', 'W', "
                            "30, 0.4, 0.05)";
        // The current column set, written as an older file writes it, from which each row below
        // removes or changes a part.
        const QString base = oldTable(addedInOrder);
        // Only the base columns are required, since the migration adds the others. The message
        // therefore lists what the table has and the base columns it lacks, here every one but id.
        QTest::newRow("drivers table of another layout")
            << QStringList{"CREATE TABLE drivers (id INTEGER PRIMARY KEY, name TEXT, size REAL)",
                           "INSERT INTO drivers (name, size) VALUES ('W10', 10)"}
            << "its drivers table has the columns id, name, size and lacks " +
                   without(baseColumnNames(), {"id"}).join(", ") + ".";
        // The tables are named in name order: invoices was created first but comes second.
        QTest::newRow("only another program's tables")
            << QStringList{"CREATE TABLE invoices (id INTEGER PRIMARY KEY, total REAL)",
                           "CREATE TABLE clients (name TEXT)",
                           "INSERT INTO invoices (total) VALUES (12.5)"}
            << "it holds the tables clients, invoices of another program and no drivers table.";
        // A column the program reads and no migration adds: it would read
        // as 0 in every driver, and export so.
        QTest::newRow("lacks Re")
            << QStringList{QString(base).remove(", Re REAL"), row}
            << "its drivers table has the columns " +
                   without(baseColumnNames() + addedInOrder, {"Re"}).join(", ") + " and lacks Re.";
        // The lacking columns are listed in their table order, id before notes.
        QTest::newRow("lacks notes and id")
            << QStringList{QString(base)
                               .remove(", notes TEXT")
                               .remove("id INTEGER PRIMARY KEY AUTOINCREMENT, "),
                           row}
            << "its drivers table has the columns " +
                   without(baseColumnNames() + addedInOrder, {"id", "notes"}).join(", ") +
                   " and lacks id, notes.";
        // Without its key a new driver gets no id, and cannot be found or
        // deleted again.
        const QString noKey =
            "the id of its drivers table is not the table's INTEGER PRIMARY KEY, so drivers could "
            "not be told apart by their number.";
        // The table with another id column, a table constraint and words
        // after the column list.
        const auto keyed = [&](const QString& id, const QString& constraint = QString(),
                               const QString& after = QString()) {
            QString sql = QString(base).replace("id INTEGER PRIMARY KEY AUTOINCREMENT", id);
            if (!constraint.isEmpty())
                sql.insert(sql.size() - 1, ", " + constraint);
            return QStringList{
                sql + after,
                QString(row).replace("(make,", "(id, make,").replace("('Old',", "(1, 'Old',")};
        };
        // SQLite makes a column the row number only when it is a lone INTEGER PRIMARY KEY, not
        // declared DESC, in a table that has row numbers. Each of these five rows breaks one of
        // those conditions.
        QTest::newRow("id not a key") << keyed("id INTEGER") << noKey;
        QTest::newRow("id a key of text") << keyed("id TEXT PRIMARY KEY") << noKey;
        QTest::newRow("id a descending key") << keyed("id INTEGER PRIMARY KEY DESC") << noKey;
        QTest::newRow("table without row numbers")
            << keyed("id INTEGER PRIMARY KEY", QString(), " WITHOUT ROWID") << noKey;
        QTest::newRow("key of two columns")
            << keyed("id INTEGER", "PRIMARY KEY (id, make)") << noKey;

        // A trigger runs with the program's own saves: a notes-only save
        // would take every other driver with it.
        const auto triggered = [&](const QString& trigger) {
            // Two rows are stored before the trigger, so a trigger that removes other drivers
            // would have one to take.
            return QStringList{base, row, QString(row).replace("'W'", "'W2'"), trigger};
        };
        const QString triggerRisk =
            " of another program, which could change or delete drivers whenever one is saved.";
        QTest::newRow("trigger after update")
            << triggered("CREATE TRIGGER trig1 AFTER UPDATE ON drivers BEGIN DELETE FROM drivers "
                         "WHERE id <> NEW.id; END")
            << "it holds the trigger trig1 (on drivers)" + triggerRisk;
        // A quoted trigger name is shown without its quotes.
        QTest::newRow("trigger before insert")
            << triggered("CREATE TRIGGER \"stamp new\" BEFORE INSERT ON drivers BEGIN UPDATE "
                         "drivers SET notes = 'x'; END")
            << "it holds the trigger stamp new (on drivers)" + triggerRisk;
        // Triggers on other tables count too, each listed with its table: here wipe on log would
        // delete drivers when keep writes to log.
        QTest::newRow("triggers on delete, one on another table")
            << QStringList{base, row, "CREATE TABLE log (what TEXT)",
                           "CREATE TRIGGER keep AFTER DELETE ON drivers BEGIN INSERT INTO log "
                           "VALUES (OLD.make); END",
                           "CREATE TRIGGER wipe AFTER INSERT ON log BEGIN DELETE FROM drivers; "
                           "END"}
            << "it holds the triggers keep (on drivers), wipe (on log)" + triggerRisk;
    }
    void foreignFileLeftAlone()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, found);
        QCOMPARE(runRaw(file(), setup), QString());
        // The bytes are kept whole, so the check afterwards sees any change, even one that leaves
        // the table readable.
        QFile before(file());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        DriverDatabase db(file());
        QVERIFY(!db.open());
        // Unlike a locked file or a failed migration, a foreign file leaves no connection open.
        QVERIFY(!db.isOpen());
        QCOMPARE(db.lastError(),
                 file() + " is not a Corvane driver library: " + found +
                     " The file was left as it was; the program runs without a driver library. "
                     "Open the file with the program that made it, or move it aside to start a "
                     "new library here.");
        // Reads and saves are refused after the refused open as well as during it.
        QCOMPARE(db.driverCount(), 0);
        DriverRecord r = named("A", "B");
        QVERIFY(!db.saveDriver(r));
        db.close();

        QFile after(file());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        // Neither a write-ahead log nor a rollback journal may appear, showing the class neither
        // set a journal mode nor began a write on this file.
        QVERIFY(!QFileInfo::exists(file() + "-wal"));
        QVERIFY(!QFileInfo::exists(file() + "-journal"));
    }

    // Pages lost to a failing disk or a stray write: the rest of the file must
    // not pass for the whole library, and nothing may be stored into it.
    void damagedFileLeftAlone_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("two pages zeroed") << int(TestSupport::Damage::ZeroedPages);
        QTest::newRow("a page header flipped") << int(TestSupport::Damage::FlippedPageHeader);
    }
    void damagedFileLeftAlone()
    {
        QFETCH(int, damage);
        // 3000 drivers span many pages. damageLibrary returns the numbers of the pages it hit,
        // counted from 1.
        QVERIFY(TestSupport::writeLibrary(file(), 3000));
        const QList<qint64> pages = TestSupport::damageLibrary(file(), TestSupport::Damage(damage));
        QVERIFY(!pages.isEmpty());
        const QByteArray damaged = TestSupport::fileSha256(file());

        DriverDatabase db(file());
        QVERIFY(!db.open());
        QVERIFY(!db.isOpen());
        const QString error = db.lastError();
        QVERIFY2(error.startsWith(file() + " is damaged. SQLite's check of the file found:\n"),
                 qPrintable(error));
        // Where: every page hit, with its place in the file.
        for (const qint64 page : pages)
            QVERIFY2(
                error.contains(QStringLiteral("page %1 (byte %2)")
                                   .arg(QString::number(page), QString::number((page - 1) * 4096)),
                               Qt::CaseInsensitive),
                qPrintable(error));

        DriverRecord r = named("New", "Driver");
        QVERIFY(!db.saveDriver(r));
        // The batch store is refused as well as the single save, so nothing at all is written into
        // the damaged file.
        QVERIFY(!db.saveDriversAtomically(numbered(2, "X"), false));
        bool ok = true;
        // driverCount reports the failure through ok, so the 0 cannot pass for an empty library.
        QCOMPARE(db.driverCount(&ok), 0);
        QVERIFY(!ok);
        db.close();
        QCOMPARE(TestSupport::fileSha256(file()), damaged);
    }

    // An index another tool added, whose entries leave drivers out, passes
    // SQLite's quick check; no read may go through it.
    void foreignIndexIsNotRead()
    {
        QVERIFY(TestSupport::writeLibrary(file(), 3000));
        QVERIFY(TestSupport::addIndexLeavingOut(file(), {7, 1007, 2007}));
        // The fixture does what it claims: read through the index, three
        // drivers are missing.
        QCOMPARE(rawRows(file(), "SELECT COUNT(*) FROM drivers").value(0).value(0).toInt(), 2997);

        DriverDatabase db(file());
        QVERIFY2(db.open(), qPrintable(db.lastError()));
        QList<int> every;
        for (int id = 1; id <= 3000; ++id)
            every << id;
        bool ok = false;
        // Every read path must return all 3000 ids, showing none of them was steered through the
        // added index.
        QCOMPARE(db.driverCount(&ok), 3000);
        QVERIFY(ok);
        QCOMPARE(idsOf(db.allDrivers()), every);
        QCOMPARE(idsOf(db.searchDrivers("Make")), every);
        QCOMPARE(idsOf(tableDrivers(db, QString())), every);
        QCOMPARE(idsOf(tableDrivers(db, "Model")), every);
        QList<DriverRecord> all;
        QVERIFY(db.readAllDrivers([&all](const DriverRecord& r) {
            all << r;
            return true;
        }));
        QCOMPARE(idsOf(all), every);
        QList<int> chosen;
        for (const DriverSummary& d : db.driverSummaries())
            chosen << d.id;
        std::sort(chosen.begin(), chosen.end());
        QCOMPARE(chosen, every);
        // Id 1007 is one of the drivers left out of the index; the library fixture numbers models
        // from 0, so the row's model is Model 1006.
        QCOMPARE(db.getDriver(1007).model, QStringLiteral("Model 1006"));
    }

    // Every refusal at opening names the file, what was found and what to
    // do about it.
    void openRefusalsSayWhatToDo_data()
    {
        QTest::addColumn<QString>("damage");
        // parts.first() is what must follow the path directly; every part must appear somewhere in
        // the message.
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("cut to half its size")
            << "half" << QStringList{" is damaged", "it was cut short", "Restore the file"};
        QTest::newRow("cut to its first page")
            << "first page" << QStringList{" is damaged", "it was cut short", "Restore the file"};
        // A size in pages that the change counter no longer vouches for says
        // nothing of the file's length.
        QTest::newRow("cut, the header's size stale")
            << "half, stale size" << QStringList{" is damaged", "Restore the file"};
        QTest::newRow("text file") << "text"
                                   << QStringList{" is not a driver library: it is not an SQLite "
                                                  "database",
                                                  "left as it was", "move the file aside"};
    }
    void openRefusalsSayWhatToDo()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, parts);
        if (damage == "text") {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 25 bytes repeated 200 times give a 5000-byte text file that is not a database.
            f.write(QByteArray("id,make,model\n1,Acme,W10\n").repeated(200));
        } else {
            QVERIFY(TestSupport::writeLibrary(file(), 3000));
            QFile f(file());
            // Either cut to half its size, or resize to 4096 bytes, which keeps only the first
            // page.
            QVERIFY(damage.startsWith("half") ? TestSupport::cutLibrary(file(), 0.5)
                                              : f.resize(4096));
            if (damage.endsWith("stale size")) {
                QVERIFY(f.open(QIODevice::ReadWrite));
                // Byte 92 of an SQLite header holds the number that must equal the change counter
                // for the page count stored in the header to count. peek reads without moving the
                // position, so the write goes back over the same four bytes, and XOR 0x5A changes
                // the last of them.
                QVERIFY(f.seek(92));
                QByteArray counter = f.peek(4);
                counter[3] = char(counter.at(3) ^ 0x5A);
                QCOMPARE(f.write(counter), 4);
                f.close();
            }
        }
        // Taken after the damage, so the check at the end shows the refused open left the file as
        // it found it.
        const QByteArray before = TestSupport::fileSha256(file());
        DriverDatabase db(file());
        QVERIFY(!db.open());
        QVERIFY(!db.isOpen());
        const QString error = db.lastError();
        QVERIFY2(error.startsWith(file() + parts.first()), qPrintable(error));
        for (const QString& part : parts)
            QVERIFY2(error.contains(part), qPrintable(error));
        // "cut short" must appear exactly when the row expects it, so the stale-size row fails if
        // the message claims it anyway.
        QCOMPARE(error.contains("cut short"), parts.contains("it was cut short"));
        db.close();
        QCOMPARE(TestSupport::fileSha256(file()), before);
    }

    // Another program holding the write lock: each write gives up after the
    // wait set, says so plainly and changes nothing.
    void writeWhileLockedElsewhere_data()
    {
        QTest::addColumn<QString>("operation");
        // nothingDone is the phrase the message uses for each kind of write: saves, deletes and
        // batch stores each have their own.
        QTest::addColumn<QString>("nothingDone");
        QTest::newRow("save a new driver") << "insert"
                                           << "nothing was saved";
        QTest::newRow("save an edited driver") << "update"
                                               << "nothing was saved";
        QTest::newRow("save checking for changes") << "checked"
                                                   << "nothing was saved";
        QTest::newRow("delete") << "delete"
                                << "nothing was deleted";
        QTest::newRow("clear") << "clear"
                               << "nothing was deleted";
        QTest::newRow("store a batch") << "add"
                                       << "the library was left as it was";
        QTest::newRow("replace by a batch") << "replace"
                                            << "the library was left as it was";
    }
    void writeWhileLockedElsewhere()
    {
        QFETCH(QString, operation);
        QFETCH(QString, nothingDone);
        DriverDatabase db(file());
        // A short wait keeps the refusal quick. The 2000 ms bound below leaves room for a slow
        // machine while still catching a wait far beyond the one set.
        db.setLockWait(50);
        QVERIFY(db.open());
        // Two rows are stored before the lock is taken, so every operation has a row 1 to act on.
        QVERIFY(db.saveDriversAtomically(numbered(2, "Kept"), false));
        const QList<DriverRecord> before = db.allDrivers();

        // Each call reads row 1 afresh, so the second call, after the lock has ended, starts from
        // the unchanged row just as the first did.
        const auto write = [&] {
            DriverRecord r = db.getDriver(1);
            const DriverRecord asRead = r;
            r.notes = "edited";
            if (operation == "insert") {
                // Id −1 turns the same record into a new driver rather than an edit of row 1.
                r.id = -1;
                return db.saveDriver(r);
            }
            if (operation == "update")
                return db.saveDriver(r);
            if (operation == "checked")
                return db.saveDriverIfUnchanged(r, asRead, changedColumns(asRead, r)) ==
                       DriverDatabase::CheckedSave::Saved;
            if (operation == "delete")
                return db.deleteDriver(1);
            if (operation == "clear")
                return db.clearAll();
            return db.saveDriversAtomically(numbered(3, "New"), operation == "replace");
        };

        {
            // The lock ends with this block, before the rows are compared and the write is tried
            // again.
            const LockHeldElsewhere lock(file());
            QVERIFY(lock.held);
            QElapsedTimer timer;
            timer.start();
            QVERIFY(!write());
            QVERIFY2(timer.elapsed() < 2000, "the write waited longer than it was set to");
            QCOMPARE(db.lastError(), "Another program is using the driver library " + file() +
                                         ", so " + nothingDone +
                                         ". Try again when that program has finished with "
                                         "it, or close it.");
        }

        // Every row still matches the one read before the lock, column for column.
        const QList<DriverRecord> after = db.allDrivers();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i)
            QVERIFY(firstDifference(after.at(i), before.at(i)).isEmpty());
        // Let go, the same write goes through.
        QVERIFY2(write(), qPrintable(db.lastError()));
    }

    // Opened while another program holds the write lock: the drivers can be
    // read, and the refusal says why nothing can be saved.
    void openWhileLockedElsewhere()
    {
        QVERIFY(TestSupport::writeLibrary(file(), 5));
        const LockHeldElsewhere lock(file());
        QVERIFY(lock.held);
        DriverDatabase db(file());
        db.setLockWait(50);
        // open reports failure, but the connection is kept so that the drivers can still be read.
        QVERIFY(!db.open());
        QVERIFY(db.isOpen());
        QVERIFY2(db.lastError().startsWith(file() + " is in use by another program"),
                 qPrintable(db.lastError()));
        QVERIFY2(db.lastError().contains("close the other program"), qPrintable(db.lastError()));
        QCOMPARE(db.driverCount(), 5);
        db.close();
    }

    // An older library that needs a column while another program holds its
    // lock is told as that, not as a disk or a permission at fault.
    void migrationWhileLockedElsewhere()
    {
        // The file lacks KLe, so opening it must run an ALTER, and that needs the write lock the
        // shell holds.
        QCOMPARE(runRaw(file(), {oldTable(without(addedInOrder, {"KLe"}))}), QString());
        {
            const LockHeldElsewhere lock(file());
            QVERIFY(lock.held);
            DriverDatabase db(file());
            db.setLockWait(50);
            QVERIFY(!db.open());
            const QString error = db.lastError();
            QVERIFY2(error.startsWith("Schema migration failed (adding column 'KLe')"),
                     qPrintable(error));
            QVERIFY2(error.contains("Another program is using the driver library " + file() +
                                    ", so the columns it lacks were not added"),
                     qPrintable(error));
            // The lock must be named as the cause, not a full disk or missing rights.
            QVERIFY2(!error.contains("disk has room"), qPrintable(error));
            db.close();
        }
        // Once the other program is done, the column is added.
        DriverDatabase db(file());
        QVERIFY2(db.open(), qPrintable(db.lastError()));
    }

    // A file SQLite made but nothing wrote into yet becomes the library.
    void emptyFileBecomesTheLibrary()
    {
        // A file of zero bytes, which SQLite treats as an empty database rather than as a foreign
        // file.
        QFile empty(file());
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        DriverDatabase db(file());
        QVERIFY2(db.open(), qPrintable(db.lastError()));
        db.close();
        QCOMPARE(columnsOf(file()), tableColumns);
    }

    void migratedFileStoresEverything()
    {
        // Only the first layout exists, so all 16 added columns come from the migration at open.
        QCOMPARE(runRaw(file(), {oldTable({})}), QString());
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord r = everyMemberSet(QDate(2022, 7, 14));
        QVERIFY2(db.saveDriver(r), qPrintable(db.lastError()));
        const DriverRecord back = db.getDriver(r.id);
        // Every member, including the 64-bit flags and the extra 1e-12 in fs, must come back
        // exactly through the columns the migration added.
        QVERIFY2(firstDifference(back, r).isEmpty(), qPrintable(firstDifference(back, r)));
    }

    void openFailure_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("relativePath");

        QTest::newRow("text file")
            << QByteArray("id,make,model\n1,Acme,W10\n").repeated(40) << "drivers.db";
        // A full 4096-byte page of varied bytes that is not a database file.
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 131 + 7) % 251);
        QTest::newRow("binary file") << binary << "drivers.db";
        // A damaged header that still begins like a database.
        QTest::newRow("damaged database header")
            << QByteArray("SQLite format 3").append('\0').append(QByteArray(2032, '\x7f'))
            << "drivers.db";
        // plain-file is created below as an ordinary file, so no folder can be made beneath it for
        // the library.
        QTest::newRow("folder cannot be created") << QByteArray() << "plain-file/sub/drivers.db";
    }
    void openFailure()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, relativePath);

        // Empty content marks the folder row: instead of writing the library, the test writes the
        // file that blocks the folder.
        if (!content.isEmpty()) {
            QFile f(file(relativePath));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else {
            QFile f(file("plain-file"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a folder");
        }

        DriverDatabase db(file(relativePath));
        QVERIFY(!db.open());
        QVERIFY(!db.isOpen());
        QVERIFY(!db.lastError().isEmpty());

        DriverRecord r = named("A", "B");
        QVERIFY(!db.saveDriver(r));
        // A refused insert leaves the record's id at −1, so the caller cannot take it for a stored
        // driver.
        QCOMPARE(r.id, -1);
        QCOMPARE(db.driverCount(), 0);
        QVERIFY(db.allDrivers().isEmpty());
        db.close();

        if (!content.isEmpty()) {
            QFile f(file(relativePath));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A refused file keeps its exact bytes.
            QCOMPARE(f.readAll(), content);
        }
        QVERIFY(!QFileInfo::exists(file(relativePath) + "-wal"));
    }

    void fileAccess_data()
    {
        // The rows give whether a library exists before the child runs, the file and folder modes,
        // and what the child must report: opened, still readable, saved.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("saves");

        // The writable row shows the child can work at all, so the other
        // rows fail for the reason they name.
        QTest::newRow("writable file and folder") << true << 0666 << 0777 << true << true << true;
        QTest::newRow("read-only file, writable folder")
            << true << 0444 << 0777 << false << true << false;
        // No file exists, so the file mode is unused and the child must fail to create one in the
        // read-only folder.
        QTest::newRow("read-only folder, no file") << false << 0 << 0555 << false << false << false;
        QTest::newRow("read-only file and folder")
            << true << 0444 << 0555 << false << false << false;
    }
    void fileAccess()
    {
        QFETCH(bool, existing);
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(bool, opens);
        QFETCH(bool, readable);
        QFETCH(bool, saves);

        const QString folder = file("library");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/drivers.db";
        // The library is written in its own scope, so it is closed before the modes change.
        if (existing) {
            DriverDatabase db(path);
            QVERIFY(db.open());
            QVERIFY(db.saveDriversAtomically(numbered(3, "Kept"), false));
        }
        // Taken before any mode changes, while the file is still readable to the test.
        const QByteArray before = fileHash(path);

        if (existing)
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        // QTemporaryDir makes its directory open to its owner only; 0755 lets a child running
        // under another user id reach the library folder.
        QCOMPARE(::chmod(QFile::encodeName(dir->path()).constData(), 0755), 0);

        QProcess child;
        const bool root = ::geteuid() == 0;
        // File modes do not bind the superuser, so the child gives up its
        // rights before it starts.
        if (root) {
            child.setChildProcessModifier([] {
                // The group is dropped first, since once the user id has changed the process no
                // longer has the right to change its group. Exit code 97 marks a child that could
                // not give up its rights.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(97);
            });
        }
        // The child is this same binary, which main sends to openAndReport because of the flag.
        child.start(QCoreApplication::applicationFilePath(), {openAndReportArg, path});
        QVERIFY(child.waitForFinished(30000));
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        if (child.exitCode() == 97)
            QSKIP("cannot run a child without superuser rights");
        QCOMPARE(child.exitCode(), 0);
        const QJsonObject report = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
        // An empty report means the child printed no JSON, so its stderr is shown instead.
        QVERIFY2(!report.isEmpty(), child.readAllStandardError().constData());

        QCOMPARE(report["opened"].toBool(), opens);
        // Readable means the connection stayed open for the pages to use.
        QCOMPARE(report["isOpen"].toBool(), readable);
        QCOMPARE(report["saved"].toBool(), saves);
        // A child that kept a usable connection counts the three stored drivers; otherwise it
        // counts none.
        QCOMPARE(report["count"].toInt(), readable ? 3 : 0);
        if (!opens)
            QVERIFY(!report["openError"].toString().isEmpty());
        if (!saves)
            QVERIFY(!report["error"].toString().isEmpty());
        // A save refused for lack of rights must leave the stored file byte for byte as it was.
        if (existing && !saves)
            QCOMPARE(fileHash(path), before);
    }

    void idSequence_data()
    {
        // Steps are "save", "clear", "delete N", "add N" and "replace N". idsGiven lists only the
        // ids that the "save" steps got.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("idsGiven");

        QTest::newRow("fresh table counts from 1")
            << QStringList{"save", "save", "save"} << QList<int>{1, 2, 3};
        // clearAll restarts the numbering, unlike deleting a single row.
        QTest::newRow("clear restarts at 1")
            << QStringList{"save", "save", "clear", "save"} << QList<int>{1, 2, 1};
        // A deleted id is not given again: after ids 1 and 2 and the delete of 2, the next save
        // gets 3.
        QTest::newRow("a deleted id is not given again")
            << QStringList{"save", "save", "delete 2", "save"} << QList<int>{1, 2, 3};
        QTest::newRow("clear of a never-used table")
            << QStringList{"clear", "save"} << QList<int>{1};
        // The replacing batch takes ids 1 and 2 afresh, so the save after it gets 3.
        QTest::newRow("replacing store restarts at 1")
            << QStringList{"save", "save", "save", "replace 2", "save"} << QList<int>{1, 2, 3, 3};
        // After id 1 the batch takes 2 and 3, so the save after it gets 4.
        QTest::newRow("adding store continues")
            << QStringList{"save", "add 2", "save"} << QList<int>{1, 4};
    }
    void idSequence()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, idsGiven);
        DriverDatabase db(file());
        QVERIFY(db.open());
        QList<int> ids;
        for (const QString& step : steps) {
            const QStringList parts = step.split(' ');
            if (parts[0] == "save") {
                // Each saved driver gets a different model, taken from how many ids have been
                // collected so far.
                DriverRecord r = named("Make", QString::number(ids.size()));
                QVERIFY2(db.saveDriver(r), qPrintable(db.lastError()));
                ids.append(r.id);
            } else if (parts[0] == "clear") {
                QVERIFY2(db.clearAll(), qPrintable(db.lastError()));
                QCOMPARE(db.driverCount(), 0);
            } else if (parts[0] == "delete") {
                QVERIFY(db.deleteDriver(parts[1].toInt()));
            } else {
                int stored = -1;
                QVERIFY(db.saveDriversAtomically(numbered(parts[1].toInt(), "Batch"),
                                                 parts[0] == "replace", &stored));
                // On success the batch reports how many drivers it stored.
                QCOMPARE(stored, parts[1].toInt());
            }
        }
        QCOMPARE(ids, idsGiven);
    }

    void updateAndDelete_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("notesAfter");
        QTest::addColumn<bool>("succeeds");

        // Rows give the id acted on, the operation, the notes of the rows left in id order, and
        // whether the call succeeds.
        QTest::newRow("update a stored row")
            << 2 << "update" << QStringList{"n1", "changed", "n3"} << true;
        // A row deleted while its driver was open for editing: the save must
        // not report edits as stored.
        QTest::newRow("update of id 0 is refused")
            << 0 << "update" << QStringList{"n1", "n2", "n3"} << false;
        QTest::newRow("update of an unknown id is refused")
            << 99 << "update" << QStringList{"n1", "n2", "n3"} << false;
        QTest::newRow("delete a stored row") << 2 << "delete" << QStringList{"n1", "n3"} << true;
        // Deleting an id that no row has still counts as success and changes nothing.
        QTest::newRow("delete of an unknown id")
            << 99 << "delete" << QStringList{"n1", "n2", "n3"} << true;
    }
    void updateAndDelete()
    {
        QFETCH(int, id);
        QFETCH(QString, operation);
        QFETCH(QStringList, notesAfter);
        QFETCH(bool, succeeds);
        DriverDatabase db(file());
        QVERIFY(db.open());
        for (int i = 1; i <= 3; ++i) {
            DriverRecord r = named("Make", QString::number(i));
            r.notes = QStringLiteral("n%1").arg(i);
            QVERIFY(db.saveDriver(r));
        }

        if (operation == "update") {
            DriverRecord r = db.getDriver(2);
            r.notes = "changed";
            // Row 2's values go out under the row's id, so ids 0 and 99 name rows that do not
            // exist.
            r.id = id;
            QCOMPARE(db.saveDriver(r), succeeds);
            // A refused update keeps the given id, rather than storing the record as a new row
            // under a new id.
            QCOMPARE(r.id, id);
            if (!succeeds)
                QVERIFY2(db.lastError().contains(QStringLiteral("no longer exists")),
                         qPrintable(db.lastError()));
        } else {
            QVERIFY(db.deleteDriver(id));
        }

        QStringList notes;
        for (int i = 1; i <= 3; ++i) {
            const DriverRecord r = db.getDriver(i);
            // getDriver of a missing row gives id −1, so only rows still present add their notes.
            if (r.id == i)
                notes.append(r.notes);
        }
        QCOMPARE(notes, notesAfter);
        QCOMPARE(db.driverCount(), int(notesAfter.size()));
        // The library is new in this test, so lastError is empty exactly when no call here failed.
        QCOMPARE(db.lastError().isEmpty(), succeeds);
    }

    void missingRowGivesDefaults()
    {
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord r = named("Make", "Model");
        QVERIFY(db.saveDriver(r));
        // There is no row 42, so every member must be its default and the record must not count as
        // valid.
        const DriverRecord none = db.getDriver(42);
        QVERIFY(firstDifference(none, DriverRecord()).isEmpty());
        QVERIFY(!none.isValid());
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("models");

        // Fixture: make / model / measured by, dated newest first in this
        // order so the expected lists are in result order.
        QTest::newRow("make or measured-by contains sb") << "sb" << QStringList{"W8", "T25"};
        QTest::newRow("ASCII letters match in any case") << "sBx" << QStringList{"W8"};
        // % is a LIKE wildcard, so the text's own % matches every row, as an empty text does.
        QTest::newRow("percent matches every row")
            << "%" << QStringList{"W8", "abc", "a_c", "T25", "O'Neil \"S\"", "Öko", "W12"};
        QTest::newRow("empty text matches every row")
            << "" << QStringList{"W8", "abc", "a_c", "T25", "O'Neil \"S\"", "Öko", "W12"};
        // _ matches any one character, so the text finds abc as well as a_c.
        QTest::newRow("underscore matches one character") << "a_c" << QStringList{"abc", "a_c"};
        QTest::newRow("quotes are data") << "O'Neil \"S" << QStringList{"O'Neil \"S\""};
        QTest::newRow("SQL in the text is data") << "' OR '1'='1" << QStringList{};
        QTest::newRow("statement in the text is data")
            << "x'; DROP TABLE drivers; --" << QStringList{};
        QTest::newRow("non-ASCII letters match their own case") << "Öko" << QStringList{"Öko"};
        // SQLite's LIKE folds case only for ASCII letters, so ö does not match Ö.
        QTest::newRow("non-ASCII letters in another case do not match") << "öko" << QStringList{};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, models);
        DriverDatabase db(file());
        QVERIFY(db.open());
        const QList<DriverRecord> fixture = {
            named("SBX Loudworks", "W8", "Lee", QDate(2024, 6, 1)),
            named("Pellam", "abc", "Kim", QDate(2024, 5, 1)),
            named("Pellam", "a_c", "Kim", QDate(2024, 4, 1)),
            named("Quillon", "T25", "Osborne", QDate(2024, 3, 1)),
            named("Tarrow", "O'Neil \"S\"", "Ann", QDate(2024, 2, 1)),
            named("Ebbmere", QString::fromUtf8("Öko"), "Ann", QDate(2024, 1, 1)),
            named("Farrowdale", "W12", QString(), QDate()),
        };
        // The seven drivers are stored in one batch.
        QVERIFY(db.saveDriversAtomically(fixture, false));

        QCOMPARE(modelsOf(db.searchDrivers(text)), models);
        // The count stays seven, so the statement text in the search left the table alone.
        QCOMPARE(db.driverCount(), int(fixture.size()));
        // The driver table's read finds the same, with what it shows.
        if (!text.isEmpty())
            QCOMPARE(listed(tableDrivers(db, text)), listed(db.searchDrivers(text)));
    }

    void ordering_data()
    {
        QTest::addColumn<QList<DriverRecord>>("stored");
        QTest::addColumn<QStringList>("models");

        // Each row gives the stored drivers in save order and the models expected in read order.
        QTest::newRow("newest first, undated last")
            << QList<DriverRecord>{named("A", "undated"),
                                   named("A", "2023", {}, QDate(2023, 1, 10)),
                                   named("A", "2024", {}, QDate(2024, 5, 1))}
            << QStringList{"2024", "2023", "undated"};
        // The three drivers of the same date sort by make and then model, giving A m9, B m1, B m2;
        // the older C m0 comes last.
        QTest::newRow("same date by make, then model")
            << QList<DriverRecord>{named("B", "m2", {}, QDate(2024, 5, 1)),
                                   named("B", "m1", {}, QDate(2024, 5, 1)),
                                   named("A", "m9", {}, QDate(2024, 5, 1)),
                                   named("C", "m0", {}, QDate(2020, 1, 1))}
            << QStringList{"m9", "m1", "m2", "m0"};
        QTest::newRow("undated by make, then model")
            << QList<DriverRecord>{named("Z", "z"), named("M", "b"), named("M", "a")}
            << QStringList{"a", "b", "z"};
        QTest::newRow("empty library") << QList<DriverRecord>{} << QStringList{};
    }
    void ordering()
    {
        QFETCH(QList<DriverRecord>, stored);
        QFETCH(QStringList, models);
        DriverDatabase db(file());
        QVERIFY(db.open());
        // k numbers the drivers 1, 2, 3. It is raised only after Re takes its value, so the first
        // driver gets fs 20 and Re 3 and the second fs 40 and Re 6, and the listed lines can tell
        // the drivers apart.
        double k = 1;
        for (DriverRecord r : stored) {
            r.fs = 20 * k;
            r.Qts = 0.1 * k;
            r.Vas = 0.01 * k;
            r.BL = 5 * k;
            r.Re = 3 * k++;
            r.field_origins = FieldBit::Derived;
            r.user_entered_fields = FieldBit::Re;
            QVERIFY(db.saveDriver(r));
        }
        QCOMPARE(modelsOf(db.allDrivers()), models);
        // The table's read must show the drivers in the same order and with the same values.
        QCOMPARE(listed(tableDrivers(db, QString())), listed(db.allDrivers()));

        // The summaries a driver choice reads are the same drivers, in the
        // same order, with the same values.
        const QList<DriverRecord> all = db.allDrivers();
        const QList<DriverSummary> brief = db.driverSummaries();
        QCOMPARE(brief.size(), all.size());
        for (qsizetype i = 0; i < all.size(); ++i) {
            QCOMPARE(brief[i].id, all[i].id);
            QCOMPARE(brief[i].make, all[i].make);
            QCOMPARE(brief[i].model, all[i].model);
            COMPARE_NEAR(brief[i].fs, all[i].fs, 0, 0);
            COMPARE_NEAR(brief[i].Qts, all[i].Qts, 0, 0);
            COMPARE_NEAR(brief[i].Vas, all[i].Vas, 0, 0);
        }
    }

    void cellsWrittenElsewhere_data()
    {
        // Every row starts from a saved driver with v_meas 2, r_series 47, Re 6 and the date
        // 2020-01-02, and changes one cell through the shell.
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<double>("vMeas");
        QTest::addColumn<double>("rSeries");
        QTest::addColumn<double>("re");
        QTest::addColumn<QDate>("date");

        // A NULL v_meas reads as 0, while a NULL r_series reads as 50 in the next row: each column
        // has its own value for not set.
        QTest::newRow("v_meas NULL reads 0")
            << "v_meas = NULL" << 0.0 << 47.0 << 6.0 << QDate(2020, 1, 2);
        QTest::newRow("r_series NULL reads 50")
            << "r_series = NULL" << 2.0 << 50.0 << 6.0 << QDate(2020, 1, 2);
        // What is not a number reads as not set, as a NULL does: the series
        // resistor as its 50 Ω, not as a short circuit.
        QTest::newRow("text in r_series reads 50")
            << "r_series = 'abc'" << 2.0 << 50.0 << 6.0 << QDate(2020, 1, 2);
        QTest::newRow("nan in r_series reads 50")
            << "r_series = 'nan'" << 2.0 << 50.0 << 6.0 << QDate(2020, 1, 2);
        QTest::newRow("text in Re reads 0")
            << "Re = 'six'" << 2.0 << 47.0 << 0.0 << QDate(2020, 1, 2);
        QTest::newRow("nan in Re reads 0")
            << "Re = 'nan'" << 2.0 << 47.0 << 0.0 << QDate(2020, 1, 2);
        // The literal 9e999 is too large for a double, so SQLite keeps it as infinity.
        QTest::newRow("infinity in Re reads 0")
            << "Re = 9e999" << 2.0 << 47.0 << 0.0 << QDate(2020, 1, 2);
        QTest::newRow("inf text in Re reads 0")
            << "Re = '-inf'" << 2.0 << 47.0 << 0.0 << QDate(2020, 1, 2);
        QTest::newRow("blob in Re reads 0")
            << "Re = x'00ff'" << 2.0 << 47.0 << 0.0 << QDate(2020, 1, 2);
        // A number written as text reads as that number.
        QTest::newRow("number as text in Re reads it")
            << "Re = CAST('7.5' AS TEXT)" << 2.0 << 47.0 << 7.5 << QDate(2020, 1, 2);
        // A date in another format reads as no date rather than as some other day.
        QTest::newRow("date not ISO reads null")
            << "date_measured = '02.01.2020'" << 2.0 << 47.0 << 6.0 << QDate();
    }
    void cellsWrittenElsewhere()
    {
        QFETCH(QString, assignment);
        QFETCH(double, vMeas);
        QFETCH(double, rSeries);
        QFETCH(double, re);
        QFETCH(QDate, date);
        {
            DriverDatabase db(file());
            QVERIFY(db.open());
            DriverRecord r = named("A", "B", {}, QDate(2020, 1, 2));
            r.v_meas = 2;
            r.r_series = 47;
            r.Re = 6;
            QVERIFY(db.saveDriver(r));
        }
        // The update has no WHERE clause, which is fine with one row in the table.
        QCOMPARE(runRaw(file(), {"UPDATE drivers SET " + assignment}), QString());
        DriverDatabase db(file());
        QVERIFY(db.open());
        const DriverRecord r = db.getDriver(1);
        COMPARE_NEAR(r.v_meas, vMeas, 0, 0);
        COMPARE_NEAR(r.r_series, rSeries, 0, 0);
        COMPARE_NEAR(r.Re, re, 0, 0);
        QCOMPARE(r.date_measured, date);
    }

    void closedDatabase_data()
    {
        QTest::addColumn<bool>("openedFirst");
        QTest::newRow("never opened") << false;
        QTest::newRow("opened, then closed") << true;
    }
    void closedDatabase()
    {
        QFETCH(bool, openedFirst);
        DriverDatabase db(file());
        if (openedFirst) {
            QVERIFY(db.open());
            DriverRecord r = named("A", "B");
            QVERIFY(db.saveDriver(r));
            db.close();
            // Closing twice must do no harm.
            db.close();
        }
        QVERIFY(!db.isOpen());

        DriverRecord r = named("A", "B");
        QVERIFY(!db.saveDriver(r));
        QCOMPARE(r.id, -1);
        QVERIFY(!db.lastError().isEmpty());
        QVERIFY(!db.deleteDriver(1));
        QVERIFY(!db.clearAll());
        QVERIFY(!db.saveDriversAtomically(numbered(2, "X"), true));

        // Every read says it failed rather than passing for an empty library.
        bool ok[5] = {true, true, true, true, true};
        QVERIFY(firstDifference(db.getDriver(1, &ok[0]), DriverRecord()).isEmpty());
        QVERIFY(db.allDrivers(&ok[1]).isEmpty());
        QVERIFY(db.driverSummaries(&ok[2]).isEmpty());
        QVERIFY(db.searchDrivers("A", &ok[3]).isEmpty());
        QCOMPARE(db.driverCount(&ok[4]), 0);
        for (const bool read : ok)
            QVERIFY(!read);
        // The reads that take callbacks report the failure through their return values.
        QVERIFY(!db.readTableDrivers(QString(), [](const DriverRecord&) {}));
        QVERIFY(!db.readAllDrivers([](const DriverRecord&) { return true; }));
        QCOMPARE(db.lastError(), QStringLiteral("The driver database is not open."));
        db.close();
    }

    void lastErrorOutlivesSuccess()
    {
        DriverDatabase db(file());
        QVERIFY(db.open());
        // TestSupport's refusing index is added behind the library's back, so saves with the make
        // Bad are refused by the file itself.
        QCOMPARE(runRaw(file(), {TestSupport::refusingIndex("refuse", "Bad")}), QString());
        DriverRecord bad = named("Bad", "One");
        QVERIFY(!db.saveDriver(bad));
        QCOMPARE(bad.id, -1);
        QVERIFY2(db.lastError().contains(TestSupport::refusedByIndex), qPrintable(db.lastError()));
        const QString failure = db.lastError();
        DriverRecord good = named("Good", "One");
        QVERIFY(db.saveDriver(good));
        // A later success leaves the last failure's message in place rather than clearing it.
        QCOMPARE(db.lastError(), failure);
    }

    void refusesNotANumber_data()
    {
        QTest::addColumn<bool>("asUpdate");
        QTest::newRow("insert") << false;
        QTest::newRow("update") << true;
    }
    void refusesNotANumber()
    {
        // SQLite would keep NaN as NULL, which reads back as another value.
        QFETCH(bool, asUpdate);
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord stored = everyMemberSet(QDate(2021, 1, 1));
        QVERIFY(db.saveDriver(stored));

        DriverRecord r = asUpdate ? stored : named("New", "One");
        // Id −1 makes the save an insert.
        if (!asUpdate)
            r.id = -1;
        r.Qts = std::nan("");
        QVERIFY(!db.saveDriver(r));
        QVERIFY2(db.lastError().contains("Qts"), qPrintable(db.lastError()));
        // The refused record keeps its id: a new record stays unsaved, and an edited one keeps its
        // row.
        QCOMPARE(r.id, asUpdate ? stored.id : -1);
        QCOMPARE(db.driverCount(), 1);
        // The stored row still holds every value it had before the refused update.
        QVERIFY(firstDifference(db.getDriver(stored.id), stored).isEmpty());
    }

    void atomicStore_data()
    {
        QTest::addColumn<QList<DriverRecord>>("batch");
        QTest::addColumn<bool>("replaceAll");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QStringList>("modelsAfter");
        QTest::addColumn<QString>("errorPart");

        const QStringList old{"Old1", "Old2", "Old3"};
        // numbered gives models M1 to M5; an error names a driver by its position in the batch,
        // the batch's length, and its make and model.
        const QList<DriverRecord> five = numbered(5, "New");
        const QStringList newFive{"M1", "M2", "M3", "M4", "M5"};
        QList<DriverRecord> refusedThird = five;
        refusedThird[2].make = "Bad";
        QList<DriverRecord> nanThird = five;
        // A NaN in the third record's Vas; the refusal must name that column.
        nanThird[2].Vas = std::nan("");
        QList<DriverRecord> refusedLast = five;
        refusedLast[4].make = "Bad";

        QTest::newRow("add") << five << false << true << old + newFive << QString();
        QTest::newRow("replace") << five << true << true << newFive << QString();
        QTest::newRow("replace with nothing")
            << QList<DriverRecord>{} << true << true << QStringList{} << QString();
        QTest::newRow("add nothing") << QList<DriverRecord>{} << false << true << old << QString();
        QTest::newRow("refused in the middle, add")
            << refusedThird << false << false << old << "Driver 3 of 5 (Bad M3)";
        QTest::newRow("refused in the middle, replace")
            << refusedThird << true << false << old << "Driver 3 of 5 (Bad M3)";
        // A refusal at the last record still undoes the four before it.
        QTest::newRow("refused last, replace")
            << refusedLast << true << false << old << "Driver 5 of 5 (Bad M5)";
        QTest::newRow("not a number in the middle, replace")
            << nanThird << true << false << old << "Vas";
    }
    void atomicStore()
    {
        QFETCH(QList<DriverRecord>, batch);
        QFETCH(bool, replaceAll);
        QFETCH(bool, succeeds);
        QFETCH(QStringList, modelsAfter);
        QFETCH(QString, errorPart);

        DriverDatabase db(file());
        QVERIFY(db.open());
        // The refusing index is added after open, so the batch meets it in the middle of its
        // writes.
        QCOMPARE(runRaw(file(), {TestSupport::refusingIndex("refuse", "Bad")}), QString());
        QList<DriverRecord> before;
        for (int i = 1; i <= 3; ++i) {
            DriverRecord r = named("Old", QStringLiteral("Old%1").arg(i));
            r.notes = QStringLiteral("kept %1").arg(i);
            QVERIFY(db.saveDriver(r));
            before.append(r);
        }

        int stored = -1;
        QCOMPARE(db.saveDriversAtomically(batch, replaceAll, &stored), succeeds);
        QStringList models = modelsOf(db.allDrivers());
        // Both lists are sorted, so the check ignores the order in which drivers are read back.
        std::sort(models.begin(), models.end());
        std::sort(modelsAfter.begin(), modelsAfter.end());
        QCOMPARE(models, modelsAfter);
        if (succeeds) {
            QCOMPARE(stored, int(batch.size()));
            if (replaceAll) {
                QList<int> expectedIds;
                // After a replace the ids start again at 1, one per stored driver.
                for (int i = 1; i <= batch.size(); ++i)
                    expectedIds.append(i);
                QCOMPARE(idsOf(db.allDrivers()), expectedIds);
            }
        } else {
            // A failed batch reports 0 stored, not the count reached before the failure.
            QCOMPARE(stored, 0);
            QVERIFY2(db.lastError().contains(errorPart), qPrintable(db.lastError()));
            // The old rows are still there, unchanged and under their ids.
            for (const DriverRecord& r : before)
                QVERIFY(firstDifference(db.getDriver(r.id), r).isEmpty());
            // The id counter was rolled back too.
            DriverRecord next = named("After", "Failure");
            QVERIFY(db.saveDriver(next));
            // Id 4 shows the batch's ids were undone along with its rows, also after a replace had
            // cleared the table.
            QCOMPARE(next.id, 4);
        }
    }

    // A store stopped part-way rolls back like a failed one; asked every few
    // hundred records, not every record.
    void atomicStoreStopped_data()
    {
        QTest::addColumn<bool>("replaceAll");
        QTest::addColumn<int>("stopAt"); // the answer that says no; 0 for never
        QTest::addColumn<QList<qsizetype>>("asked");
        // The callback is asked after 256, 512 and 768 records of the 1000, and not at the end.
        QTest::newRow("runs to the end") << false << 0 << QList<qsizetype>{256, 512, 768};
        QTest::newRow("stopped while adding") << false << 2 << QList<qsizetype>{256, 512};
        QTest::newRow("stopped while replacing") << true << 1 << QList<qsizetype>{256};
    }
    void atomicStoreStopped()
    {
        QFETCH(bool, replaceAll);
        QFETCH(int, stopAt);
        QFETCH(QList<qsizetype>, asked);
        DriverDatabase db(file());
        QVERIFY(db.open());
        QList<DriverRecord> old = numbered(3, "Old");
        for (DriverRecord& r : old)
            QVERIFY(db.saveDriver(r));
        QList<qsizetype> answers;
        int stored = -1;
        // answers.size() counts the calls, so with stopAt 2 the first call returns true and the
        // second false. With stopAt 0 no call ever returns false.
        const bool done =
            db.saveDriversAtomically(numbered(1000, "New"), replaceAll, &stored, [&](qsizetype n) {
                answers << n;
                return answers.size() != stopAt;
            });
        QCOMPARE(answers, asked);
        QCOMPARE(done, stopAt == 0);
        // Either the 1000 new drivers join the 3 old ones, or nothing changes.
        QCOMPARE(db.driverCount(), stopAt == 0 ? 1003 : 3);
        QCOMPARE(stored, stopAt == 0 ? 1000 : 0);
        if (stopAt != 0)
            QCOMPARE(idsOf(db.allDrivers()), (QList<int>{1, 2, 3}));
    }

    // Every driver of allDrivers, in its order and whole, until told to stop.
    void readAllDrivers()
    {
        DriverDatabase db(file());
        QVERIFY(db.open());
        QList<DriverRecord> records = numbered(5, "Make");
        // The third driver is dated and the fourth has notes, so the two reads are compared on
        // rows that differ.
        records[2].date_measured = QDate(2024, 1, 1);
        records[3].notes = QStringLiteral("noted");
        QVERIFY(db.saveDriversAtomically(records, true));
        const QList<DriverRecord> all = db.allDrivers();
        QList<DriverRecord> read;
        db.readAllDrivers([&](const DriverRecord& r) {
            read << r;
            return true;
        });
        QCOMPARE(read.size(), all.size());
        for (int i = 0; i < all.size(); ++i)
            QVERIFY(firstDifference(read.at(i), all.at(i)).isEmpty());
        read.clear();
        db.readAllDrivers([&](const DriverRecord& r) {
            read << r;
            // The callback answers true after the first driver and false after the second, so the
            // read stops at two.
            return read.size() < 2;
        });
        QCOMPARE(read.size(), 2);
    }

    // A read that went well says so, also when it finds nothing; stopping
    // it early is not a failure.
    void readsOfASoundLibrary()
    {
        DriverDatabase db(file());
        QVERIFY(db.open());
        // Every flag starts false, so each read must set it true.
        bool ok[5] = {false, false, false, false, false};
        QCOMPARE(db.driverCount(&ok[0]), 0);
        QVERIFY(db.allDrivers(&ok[1]).isEmpty());
        // A missing row is not a failed read: the id is −1, but ok is set.
        QCOMPARE(db.getDriver(7, &ok[2]).id, -1);
        QVERIFY(db.saveDriversAtomically(numbered(3, "Make"), true));
        QCOMPARE(db.searchDrivers("Make", &ok[3]).size(), 3);
        QCOMPARE(db.driverSummaries(&ok[4]).size(), 3);
        for (const bool read : ok)
            QVERIFY(read);
        // A read that the callback stops at once still reports success.
        QVERIFY(db.readAllDrivers([](const DriverRecord&) { return false; }));
        QVERIFY(db.readTableDrivers("M", [](const DriverRecord&) {}));
    }

    // Two windows, two connections to one file: a save from an older copy
    // of a row must not undo what the other saved meanwhile.
    void saveChecksForChanges_data()
    {
        // elsewhere is SQL the shell runs after the row is read; result, fs and Qts give the
        // save's outcome and what the row holds afterwards.
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("storedFs");
        QTest::addColumn<double>("storedQts");
        QTest::newRow("unchanged")
            << QString() << int(DriverDatabase::CheckedSave::Saved) << 30.0 << 0.5;
        // The other connection changed fs, not Qts, yet the save is refused: any change to the row
        // since it was read stops it.
        QTest::newRow("changed elsewhere")
            << "UPDATE drivers SET fs = 45 WHERE id = 1"
            << int(DriverDatabase::CheckedSave::Changed) << 45.0 << 0.38;
        // Writing the value the row already holds leaves the row as read, so the save goes
        // through.
        QTest::newRow("saved elsewhere unchanged")
            << "UPDATE drivers SET fs = 30 WHERE id = 1" << int(DriverDatabase::CheckedSave::Saved)
            << 30.0 << 0.5;
        QTest::newRow("deleted elsewhere") << "DELETE FROM drivers WHERE id = 1"
                                           << int(DriverDatabase::CheckedSave::Gone) << 0.0 << 0.0;
        // A new make makes the row another driver, so the result is Gone even though the row
        // exists.
        QTest::newRow("replaced elsewhere")
            << "UPDATE drivers SET make = 'Other', fs = 55 WHERE id = 1"
            << int(DriverDatabase::CheckedSave::Gone) << 55.0 << 0.38;
        QTest::newRow("unreadable") << "ALTER TABLE drivers RENAME TO kept"
                                    << int(DriverDatabase::CheckedSave::Failed) << 0.0 << 0.0;
    }
    void saveChecksForChanges()
    {
        QFETCH(QString, elsewhere);
        QFETCH(int, result);
        QFETCH(double, storedFs);
        QFETCH(double, storedQts);
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord original = named("Make", "Model");
        original.fs = 30;
        original.Qts = 0.38;
        QVERIFY(db.saveDriver(original));
        const DriverRecord asRead = db.getDriver(original.id);
        if (!elsewhere.isEmpty())
            QCOMPARE(runRaw(file(), {elsewhere}), QString());

        DriverRecord edited = asRead;
        edited.Qts = 0.5;
        // current receives the row as it now stands for Changed and Gone; the check below compares
        // it with a fresh read.
        DriverRecord current;
        QCOMPARE(
            int(db.saveDriverIfUnchanged(edited, asRead, changedColumns(asRead, edited), &current)),
            result);
        const DriverRecord stored = db.getDriver(original.id);
        QCOMPARE(stored.fs, storedFs);
        QCOMPARE(stored.Qts, storedQts);
        if (result == int(DriverDatabase::CheckedSave::Changed) ||
            result == int(DriverDatabase::CheckedSave::Gone))
            QVERIFY(firstDifference(current, stored).isEmpty());
        if (result == int(DriverDatabase::CheckedSave::Failed))
            QVERIFY(!db.lastError().isEmpty());
        // The table is renamed back so that the save below can run.
        if (elsewhere.startsWith("ALTER"))
            QCOMPARE(runRaw(file(), {"ALTER TABLE kept RENAME TO drivers"}), QString());
        // Nothing is left half done: the next save goes through.
        DriverRecord again = named("Other", "One");
        QVERIFY2(db.saveDriver(again), qPrintable(db.lastError()));
    }

    // An action on a driver chosen by its id finds out whether the row still
    // holds the driver the user saw; a delete deletes only that driver.
    void actionOnDriverChecksTheRow_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<int>("found");
        using F = DriverLookup::Found;
        // Values edited elsewhere still count as the same driver, because only make and model
        // identify it here.
        QTest::newRow("unchanged") << QString() << int(F::Same);
        QTest::newRow("values edited") << "UPDATE drivers SET fs = 55 WHERE id = 1" << int(F::Same);
        QTest::newRow("replaced")
            << "UPDATE drivers SET make = 'Other', model = 'X1', fs = 55, Vas = 0.07 WHERE id = 1"
            << int(F::Replaced);
        QTest::newRow("renamed") << "UPDATE drivers SET model = 'W1 mk2' WHERE id = 1"
                                 << int(F::Replaced);
        QTest::newRow("deleted") << "DELETE FROM drivers WHERE id = 1" << int(F::Gone);
        QTest::newRow("unreadable") << "ALTER TABLE drivers RENAME TO kept" << int(F::Failed);
    }
    void actionOnDriverChecksTheRow()
    {
        QFETCH(QString, elsewhere);
        QFETCH(int, found);
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord acme = named("Acme", "W1");
        DriverRecord other = named("Acme", "W2");
        QVERIFY(db.saveDriver(acme));
        QVERIFY(db.saveDriver(other));
        QCOMPARE(acme.id, 1);
        if (!elsewhere.isEmpty())
            QCOMPARE(runRaw(file(), {elsewhere}), QString());

        const DriverLookup read = db.readDriverForAction(1, "Acme", "W1");
        QCOMPARE(int(read.found), found);
        const bool stored =
            read.found == DriverLookup::Found::Same || read.found == DriverLookup::Found::Replaced;
        // A record comes back only while a row holds id 1, whether that row is the same driver or
        // a replacement.
        QCOMPARE(read.record.id, stored ? 1 : -1);
        if (read.found == DriverLookup::Found::Failed)
            QVERIFY2(read.error.contains("no such table"), qPrintable(read.error));
        else
            QVERIFY(read.error.isEmpty());

        // The delete looks at the row just as the read did and must reach the same finding.
        const DriverLookup deleted = db.deleteDriverIfSame(1, "Acme", "W1");
        QCOMPARE(int(deleted.found), found);
        if (elsewhere.startsWith("ALTER"))
            QCOMPARE(runRaw(file(), {"ALTER TABLE kept RENAME TO drivers"}), QString());
        // Only the driver the user saw is deleted, and only it.
        const bool gone =
            found == int(DriverLookup::Found::Same) || found == int(DriverLookup::Found::Gone);
        // A row that was the same driver is deleted now; a deleted row is already gone; a replaced
        // or unreadable row is kept.
        QCOMPARE(db.getDriver(1).id, gone ? -1 : 1);
        QCOMPARE(db.getDriver(other.id).model, QStringLiteral("W2"));
        // Nothing is left half done: the next write goes through.
        DriverRecord again = named("Next", "One");
        QVERIFY2(db.saveDriver(again), qPrintable(db.lastError()));
    }

    // Two samples of one make and model, and another program that changes
    // the library behind the program's back (the sqlite3 shell): an action
    // goes ahead only while the row holds the values that were shown, and
    // the delete deletes nothing else.
    void actionOnTheDriverSeenChecksItsValues_data()
    {
        QTest::addColumn<QString>("elsewhere"); // SQL the shell runs
        QTest::addColumn<QStringList>("shown"); // the columns seen, beside make and model
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("differing");
        using F = DriverLookup::Found;
        // The columns shown beside make and model when the row was chosen.
        const QStringList listed = {"fs", "Qts", "Vas", "date_measured", "measured_by"};
        // An import that overwrites the library with the same drivers, the
        // samples in the other order.
        const QString swapped = QStringLiteral(
            "BEGIN; CREATE TEMP TABLE old AS SELECT * FROM drivers; DELETE FROM drivers; "
            "DELETE FROM sqlite_sequence; INSERT INTO drivers (make, model, fs, Qts, Vas, "
            "date_measured, measured_by, notes) SELECT make, model, fs, Qts, Vas, date_measured, "
            "measured_by, notes FROM old ORDER BY id DESC; COMMIT;");
        QTest::newRow("unchanged") << "" << listed << int(F::Same) << "";
        // Date and fs differ between the two samples, so both are named, in driverColumns order.
        QTest::newRow("samples swapped") << swapped << listed << int(F::Changed) << "date, fs";
        // With no values shown, make and model alone match, so the swap goes unseen.
        QTest::newRow("samples swapped, seen by name alone")
            << swapped << QStringList() << int(F::Same) << "";
        QTest::newRow("a value not shown edited")
            << "UPDATE drivers SET notes = 'later', Qms = 3 WHERE id = 1;" << listed << int(F::Same)
            << "";
        QTest::newRow("a value shown edited")
            << "UPDATE drivers SET Qts = 0.41 WHERE id = 1;" << listed << int(F::Changed) << "Qts";
        QTest::newRow("a text shown edited")
            << "UPDATE drivers SET measured_by = 'lab 2' WHERE id = 1;" << listed << int(F::Changed)
            << "measured by";
        // These are the values the row already holds, so writing them again changes nothing shown.
        QTest::newRow("the same value written again")
            << "UPDATE drivers SET fs = 40.0, measured_by = 'lab' WHERE id = 1;" << listed
            << int(F::Same) << "";
        QTest::newRow("renamed") << "UPDATE drivers SET model = 'W2b' WHERE id = 1;" << listed
                                 << int(F::Replaced) << "";
        QTest::newRow("deleted") << "DELETE FROM drivers WHERE id = 1;" << listed << int(F::Gone)
                                 << "";
    }
    void actionOnTheDriverSeenChecksItsValues()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QStringList, shown);
        QFETCH(int, found);
        QFETCH(QString, differing);
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord first = named("Acme", "W2", "lab", QDate(2021, 3, 4));
        DriverRecord second = named("Acme", "W2", "lab", QDate(2022, 5, 6));
        first.Qts = second.Qts = 0.4;
        first.Vas = second.Vas = 0.05;
        second.fs = 99;
        QVERIFY(db.saveDriver(first));
        QVERIFY(db.saveDriver(second));
        QCOMPARE(first.id, 1);
        if (!elsewhere.isEmpty())
            QCOMPARE(SqliteShell::run(file(), elsewhere), QString());

        // The shown set starts empty, and each listed column sets its bit at its index in
        // driverColumns.
        SeenDriver seen{first, {}};
        for (const QString& column : shown)
            seen.shown.set(driverColumnNamed(column.toStdString()));
        const DriverLookup read = db.readDriverForAction(seen);
        QCOMPARE(int(read.found), found);
        QCOMPARE(driverColumnLabels(read.differing), differing);
        QVERIFY(read.error.isEmpty());

        // The whole table as text, so a refused delete can be shown to have changed nothing.
        const QString before = SqliteShell::query(file(), "SELECT * FROM drivers ORDER BY id;");
        const DriverLookup deleted = db.deleteDriverIfSame(seen);
        QCOMPARE(int(deleted.found), found);
        const QString after = SqliteShell::query(file(), "SELECT * FROM drivers ORDER BY id;");
        // Only row 1 is deleted: one of the two rows is left.
        if (found == int(DriverLookup::Found::Same)) {
            QCOMPARE(SqliteShell::query(file(), "SELECT count(*) FROM drivers WHERE id = 1;"),
                     QStringLiteral("0"));
            QCOMPARE(SqliteShell::query(file(), "SELECT count(*) FROM drivers;"),
                     QStringLiteral("1"));
        } else {
            QCOMPARE(after, before);
        }
    }

    // A REAL cell that another tool left holding what is no finite number
    // reads as not set, as a NULL does. It equals itself, so a save that
    // checks the row against the one read succeeds at once, and the cell
    // keeps its bytes while its value is not edited.
    void numberCellThatIsNoNumber_data()
    {
        // Each row writes one cell as an SQL literal and gives what that column then reads.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cell"); // as SQL writes it
        QTest::addColumn<double>("read");
        QTest::newRow("'nan' in Qms") << "Qms"
                                      << "'nan'" << 0.0;
        QTest::newRow("'NaN' in fs") << "fs"
                                     << "'NaN'" << 0.0;
        QTest::newRow("'n/a' in Qms") << "Qms"
                                      << "'n/a'" << 0.0;
        QTest::newRow("'inf' in Vas") << "Vas"
                                      << "'inf'" << 0.0;
        QTest::newRow("infinity in Qms") << "Qms"
                                         << "9e999" << 0.0;
        QTest::newRow("blob in Qes") << "Qes"
                                     << "x'7ff8000000000000'" << 0.0;
        // r_series reads as its not-set value of 50, as the NULL rows above do.
        QTest::newRow("'nan' in r_series") << "r_series"
                                           << "'nan'" << 50.0;
        // A real number of 17 digits reads back exactly.
        QTest::newRow("17 digits in Qms") << "Qms"
                                          << "4.1234567890123457" << 4.1234567890123457;
    }
    void numberCellThatIsNoNumber()
    {
        QFETCH(QString, column);
        QFETCH(QString, cell);
        QFETCH(double, read);
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord r = named("Acme", "W8");
        r.Qms = 4.5;
        r.Qes = 0.5;
        r.Qts = 0.45;
        r.Vas = 0.05;
        r.notes = QStringLiteral("before");
        QVERIFY(db.saveDriver(r));
        QCOMPARE(SqliteShell::run(file(),
                                  QStringLiteral("UPDATE drivers SET %1 = %2;").arg(column, cell)),
                 QString());
        const QString stored =
            QStringLiteral("SELECT typeof(%1), quote(%1) FROM drivers;").arg(column);
        // typeof and quote record the cell's storage class and exact contents as text.
        const QString cellBefore = SqliteShell::query(file(), stored);

        const DriverRecord asRead = db.getDriver(r.id);
        const int at = driverColumnNamed(column.toStdString());
        QVERIFY(at >= 0);
        // These columns are doubles, so std::get picks the member pointer in their variant entry.
        COMPARE_NEAR(asRead.*std::get<double DriverRecord::*>(driverColumns[at].member), read, 0,
                     0);
        // Two reads of the same row compare equal, which a record holding a NaN would not.
        QVERIFY(db.getDriver(r.id) == asRead);
        if (column == "fs" || column == "Vas") {
            const DriverSummary summary = db.driverSummaries().value(0);
            // fs and Vas are also in the summaries a driver choice reads; there the cell reads as
            // 0 too.
            COMPARE_NEAR(column == "fs" ? summary.fs : summary.Vas, 0, 0, 0);
        }

        DriverRecord edited = asRead;
        edited.notes = QStringLiteral("after");
        // Only notes changed, and the row still matches what was read, so the checked save
        // succeeds at once.
        QCOMPARE(int(db.saveDriverIfUnchanged(edited, asRead, changedColumns(asRead, edited))),
                 int(DriverDatabase::CheckedSave::Saved));
        // The cell keeps its old storage class and contents, so the save did not write back the 0
        // it read in its place.
        QCOMPARE(SqliteShell::query(file(), stored), cellBefore);
        QCOMPARE(SqliteShell::query(file(), "SELECT notes FROM drivers;"), QStringLiteral("after"));
    }

    // A delete that a trigger of another tool would swallow is no success:
    // the trigger, added while the library is open, is refused before the
    // delete runs.
    void deleteThatRemovesNothingFails()
    {
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord acme = named("Acme", "W1");
        QVERIFY(db.saveDriver(acme));
        // RAISE(IGNORE) in a BEFORE DELETE trigger makes SQLite skip the delete without an error,
        // so the row would survive a plain delete.
        QCOMPARE(runRaw(file(), {"CREATE TRIGGER keep BEFORE DELETE ON drivers BEGIN "
                                 "SELECT RAISE(IGNORE); END"}),
                 QString());
        const DriverLookup deleted = db.deleteDriverIfSame(acme.id, "Acme", "W1");
        QCOMPARE(int(deleted.found), int(DriverLookup::Found::Failed));
        QVERIFY2(deleted.error.contains("it holds the trigger keep (on drivers)"),
                 qPrintable(deleted.error));
        QVERIFY2(deleted.error.contains("nothing was deleted"), qPrintable(deleted.error));
        QCOMPARE(db.getDriver(acme.id).model, QStringLiteral("W1"));
    }

    void killedDuringStore_data()
    {
        QTest::addColumn<bool>("replaceAll");
        QTest::newRow("adding") << false;
        QTest::newRow("replacing") << true;
    }
    void killedDuringStore()
    {
        QFETCH(bool, replaceAll);
        QList<DriverRecord> before;
        {
            DriverDatabase db(file());
            QVERIFY(db.open());
            for (int i = 1; i <= 5; ++i) {
                // Five dated drivers with every member set, models Kept 1 to Kept 5.
                DriverRecord r = everyMemberSet(QDate(2020, 1, i));
                r.model = QStringLiteral("Kept %1").arg(i);
                QVERIFY(db.saveDriver(r));
                before.append(r);
            }
        }

        QProcess child;
        // The child is this binary, given the path and whether to add to the library or replace
        // it.
        child.start(QCoreApplication::applicationFilePath(),
                    {storeUntilKilledArg, file(), replaceAll ? "replace" : "add"});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("storing"));
        // Rows beyond the page cache spill into the write-ahead log before
        // the commit; once it has grown the store is well under way.
        QElapsedTimer timer;
        timer.start();
        // Polled every 5 ms. Each pass first checks that the child still runs, since a store that
        // finished could not show the kill's effect.
        while (QFileInfo(file() + "-wal").size() < 256 * 1024) {
            QVERIFY2(child.state() == QProcess::Running, "the store ended before it was killed");
            QVERIFY2(timer.elapsed() < 20000, "the store did not get under way");
            QThread::msleep(5);
        }
        // On Unix kill sends SIGKILL, so the child gets no chance to clean up; CrashExit confirms
        // it died that way.
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        DriverDatabase db(file());
        // Reopening must recover from the write-ahead log without the uncommitted part of the
        // batch.
        QVERIFY2(db.open(), qPrintable(db.lastError()));
        QCOMPARE(db.driverCount(), 5);
        for (const DriverRecord& r : before)
            QVERIFY(firstDifference(db.getDriver(r.id), r).isEmpty());
        db.close();
        // Checked after close, by a connection of the test's own.
        const auto check = rawRows(file(), "PRAGMA integrity_check");
        QCOMPARE(check.value(0).value(0).toString(), QStringLiteral("ok"));
    }

    void oneConnectionAtATime()
    {
        DriverDatabase first(file());
        QVERIFY(first.open());
        DriverRecord r = named("A", "B");
        QVERIFY(first.saveDriver(r));

        // A second instance must not take the name away from the first.
        DriverDatabase second(file("other.db"));
        QVERIFY(!second.open());
        QVERIFY(!second.isOpen());
        QVERIFY(!second.lastError().isEmpty());
        second.close();
        QVERIFY(first.isOpen());
        QCOMPARE(first.driverCount(), 1);

        // Opening the same instance again starts afresh.
        QVERIFY(first.open());
        QCOMPARE(first.driverCount(), 1);
        first.close();
        // Once the first is closed, the second opens as a new, empty library.
        QVERIFY(second.open());
        QCOMPARE(second.driverCount(), 0);
    }
};

// The same binary doubles as the child processes of the crash and
// permission tests, so it needs a main of its own ahead of the test run.
int main(int argc, char** argv)
{
    // Four arguments: program, flag, path and add or replace. The children skip the test
    // environment and the test framework, and their exit codes are what the parent checks.
    if (argc == 4 && qstrcmp(argv[1], storeUntilKilledArg) == 0) {
        QCoreApplication app(argc, argv);
        return storeUntilKilled(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[3], "replace") == 0);
    }
    if (argc == 3 && qstrcmp(argv[1], openAndReportArg) == 0) {
        QCoreApplication app(argc, argv);
        return openAndReport(QString::fromLocal8Bit(argv[2]));
    }
    // Set up before the application object, for the test run only.
    TestSupport::Environment environment;
    QCoreApplication app(argc, argv);
    TestSupport::prepareCoreApplication(app);
    TestDatabase tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_database.moc"
