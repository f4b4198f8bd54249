// The library file shared with other programs: a second instance of the
// program, the sqlite3 shell, and the tools a user moves and copies files
// with, each a process of its own. The program's own instance runs in the
// test's process and never opens the file with a descriptor of the test's
// own; where the program could hang, it runs in a child too.

#include "DriverColumns.h"
#include "DriverDatabase.h"
#include "DriverRecords.h"
#include "FullDisk.h"
#include "OtherProgram.h"
#include "SpecialFiles.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

using TestSupport::named;
using TestSupport::numbered;
using TestSupport::runProgram;
using TestSupport::sha256Elsewhere;
using TestSupport::sortedModelsOf;
using TestSupport::sqliteSession;

// What the file holds, one line a driver, as another program reads it.
QString rowsElsewhere(const QString& path, const QString& columns = "make, model, fs, notes")
{
    QString out;
    const QString failure = sqliteSession(
        path, QStringLiteral("SELECT %1 FROM drivers ORDER BY id").arg(columns), &out);
    return failure.isEmpty() ? out : QStringLiteral("(%1)").arg(failure);
}

// A user's tool at work on the file, as a process of its own.
bool tool(const QString& program, const QStringList& arguments)
{
    const TestSupport::Ran ran = runProgram(program, arguments);
    if (!ran.ok())
        qWarning("%s failed: %s", qPrintable(program), ran.err.constData());
    return ran.ok();
}

// Child process: a second instance of the program's library code on the
// file named after it. Reads one command a line (fields split by tabs) and
// answers each with one line of JSON:
//   open                  opens the library
//   check                 checkFile()
//   raise-fs <id> <by>    raises fs as the datasheet page saves an edit
//   note <id> <text>      writes notes the same way
//   add <make> <model>    saves a new driver
//   quit                  closes and ends
const char* const instanceArg = "--library-instance";

int runInstance(const QString& path)
{
    DriverDatabase db(path);
    QTextStream in(stdin);
    const auto answer = [](QJsonObject reply) {
        std::fputs(QJsonDocument(reply).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    };
    const auto edit = [&db](int id, const std::function<void(DriverRecord&)>& change) {
        const DriverRecord asRead = db.getDriver(id);
        DriverRecord edited = asRead;
        change(edited);
        QJsonObject reply;
        reply["ok"] = asRead.id == id &&
                      db.saveDriverIfUnchanged(edited, asRead, changedColumns(asRead, edited)) ==
                          DriverDatabase::CheckedSave::Saved;
        reply["fs"] = db.getDriver(id).fs;
        reply["error"] = db.lastError();
        return reply;
    };
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList f = line.split(u'\t');
        QJsonObject reply;
        if (f[0] == "open") {
            reply["ok"] = db.open();
        } else if (f[0] == "check") {
            reply["ok"] = db.checkFile();
        } else if (f[0] == "raise-fs" && f.size() == 3) {
            reply = edit(f[1].toInt(), [&](DriverRecord& r) { r.fs += f[2].toDouble(); });
        } else if (f[0] == "note" && f.size() == 3) {
            reply = edit(f[1].toInt(), [&](DriverRecord& r) { r.notes = f[2]; });
        } else if (f[0] == "add" && f.size() == 3) {
            DriverRecord r = named(f[1], f[2]);
            reply["ok"] = db.saveDriver(r);
        } else if (f[0] == "quit") {
            break;
        } else {
            reply["unknown"] = line;
        }
        reply["error"] = reply.contains("error") ? reply["error"] : QJsonValue(db.lastError());
        reply["open"] = db.isOpen();
        answer(reply);
    }
    db.close();
    return 0;
}

// A second instance kept running, so that it can be asked in steps, and
// given up on when it does not answer.
class Instance {
public:
    explicit Instance(const QString& path)
    {
        process.start(QCoreApplication::applicationFilePath(), {instanceArg, path});
        process.waitForStarted(10000);
    }
    ~Instance()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("quit\n");
        process.closeWriteChannel();
        if (!process.waitForFinished(20000))
            process.kill();
        process.waitForFinished(5000);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // The answer to command; empty when none came within timeoutMs.
    QJsonObject ask(const QString& command, int timeoutMs = 20000)
    {
        process.write(command.toUtf8() + '\n');
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine() && timer.elapsed() < timeoutMs &&
               process.state() == QProcess::Running)
            process.waitForReadyRead(50);
        if (!process.canReadLine())
            return QJsonObject();
        return QJsonDocument::fromJson(process.readLine()).object();
    }

private:
    QProcess process;
};

// One session of a second instance: opens, runs commands, quits. The
// answers, the opening's first; empty when it did not finish.
QList<QJsonObject> instanceSession(const QString& path, const QStringList& commands)
{
    const TestSupport::Ran ran = runProgram(
        QCoreApplication::applicationFilePath(), {instanceArg, path},
        (QStringList{"open"} + commands + QStringList{"quit"}).join('\n').toUtf8() + '\n');
    QList<QJsonObject> answers;
    if (!ran.ok())
        return answers;
    for (const QByteArray& line : ran.out.split('\n')) {
        if (!line.trimmed().isEmpty())
            answers << QJsonDocument::fromJson(line).object();
    }
    return answers;
}

bool allSucceeded(const QList<QJsonObject>& answers, int expected)
{
    if (answers.size() != expected)
        return false;
    for (const QJsonObject& a : answers) {
        if (!a["ok"].toBool()) {
            qWarning("%s", QJsonDocument(a).toJson(QJsonDocument::Compact).constData());
            return false;
        }
    }
    return true;
}

} // namespace

class TestLibraryFile : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString file(const QString& name = QStringLiteral("drivers.db")) const
    {
        return dir->filePath(name);
    }

    // Runs one of the program's actions on the library; false when it was
    // refused. The library holds O1 (id 1) and more.
    static bool act(DriverDatabase& db, const QString& action)
    {
        const DriverRecord first = named("Old", "O1");
        if (action == "import")
            return db.saveDriversAtomically(numbered(2, "New"), false);
        if (action == "datasheet save") {
            DriverRecord asRead = db.getDriver(1);
            if (asRead.id != 1) {
                asRead = first;
                asRead.id = 1;
            }
            DriverRecord edited = asRead;
            edited.notes = "edited";
            return db.saveDriverIfUnchanged(edited, asRead, changedColumns(asRead, edited)) ==
                   DriverDatabase::CheckedSave::Saved;
        }
        if (action == "save") {
            DriverRecord added = named("New", "N1");
            return db.saveDriver(added);
        }
        if (action == "delete")
            return db.deleteDriver(1);
        if (action == "checked delete")
            return db.deleteDriverIfSame(1, first.make, first.model).found ==
                   DriverLookup::Found::Same;
        if (action == "clear")
            return db.clearAll();
        if (action == "read for an action") {
            const DriverLookup found = db.readDriverForAction(1, first.make, first.model);
            return found.found != DriverLookup::Found::Failed && found.error.isEmpty();
        }
        if (action == "export")
            return db.readAllDrivers([](const DriverRecord&) { return true; });
        return db.checkFile(); // a refresh
    }

    // db, on file(), opened to hold O1 and O2, with backup.db beside it, a
    // copy taken while it held O1 alone, and other.db, another library
    // holding M1 and M2: what the tests of a replaced library put over it.
    void openWithBackupAndOther(DriverDatabase& db) const
    {
        {
            DriverDatabase made(file("other.db"));
            QVERIFY(made.open());
            QVERIFY(made.saveDriversAtomically(numbered(2, "Other"), false));
        }
        QVERIFY(db.open());
        DriverRecord first = named("Old", "O1");
        QVERIFY(db.saveDriver(first));
        QVERIFY(tool("cp", {file(), file("backup.db")}));
        DriverRecord second = named("Old", "O2");
        QVERIFY(db.saveDriver(second));
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() { dir.reset(); }

    // Once the library is open the program holds SQLite's locks on it,
    // whatever it did since: another program finds the file in use, cannot
    // take its journal away, and a second instance that saves and quits
    // leaves the journal to the program, which reads what it saved.
    void locksStayHeld_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action :
             {"opened", "refresh", "save", "datasheet save", "delete", "checked delete", "clear",
              "import", "read for an action", "export"})
            QTest::newRow(action) << action;
    }
    void locksStayHeld()
    {
        QFETCH(QString, action);
        DriverDatabase db(file());
        QVERIFY(db.open());
        QVERIFY(db.saveDriversAtomically({named("Old", "O1"), named("Old", "O2")}, false));
        if (action != "opened")
            QVERIFY2(act(db, action), qPrintable(db.lastError()));
        const int count = db.driverCount();

        QString said;
        const QString refused = sqliteSession(file(), "PRAGMA journal_mode=DELETE", &said);
        QVERIFY2(refused.contains("database is locked"), qPrintable(refused + said));

        QVERIFY(allSucceeded(instanceSession(file(), {"add\tSecond\tInstance"}), 2));
        // Only the last connection to go takes the journal with it.
        QVERIFY(QFileInfo::exists(file() + "-wal"));
        QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
        QCOMPARE(db.driverCount(), count + 1);
        DriverRecord more = named("After", "Them");
        QVERIFY2(db.saveDriver(more), qPrintable(db.lastError()));
        db.close();
        QCOMPARE(sqliteSession(file(), "PRAGMA integrity_check", &said), QString());
        QCOMPARE(said, QStringLiteral("ok"));
    }

    // The program holds no lock of SQLite's between its actions: another
    // program's commits while it idles are copied into the file by SQLite's
    // own checkpoints, and that program can empty the journal. The same with
    // a second instance saving in turn with the program.
    void journalStaysWithinSqlitesBound_data()
    {
        QTest::addColumn<bool>("secondInstance");
        QTest::newRow("another program commits while the program idles") << false;
        QTest::newRow("two instances save in turn") << true;
    }
    void journalStaysWithinSqlitesBound()
    {
        QFETCH(bool, secondInstance);
        DriverDatabase db(file());
        QVERIFY(db.open());
        QVERIFY(db.saveDriversAtomically({named("Acme", "W1"), named("Acme", "W2")}, false));
        // SQLite copies its journal into the file once it holds 1000 pages
        // (4 MB at this page size), so the journal stays about that size.
        constexpr qint64 bound = 4500 * 1024;
        qint64 largest = 0;
        if (!secondInstance) {
            QString sql = QStringLiteral("PRAGMA synchronous=OFF;\n");
            for (int i = 0; i < 3000; ++i)
                sql += QStringLiteral("UPDATE drivers SET notes = printf('%.3000c', 'x') || %1 "
                                      "WHERE id = 1;\n")
                           .arg(i);
            QCOMPARE(sqliteSession(file(), sql), QString());
            largest = QFileInfo(file() + "-wal").size();
        } else {
            Instance other(file());
            QVERIFY(other.ask("open")["ok"].toBool());
            const QString note = QString(3000, u'n');
            for (int i = 0; i < 150; ++i) {
                QVERIFY(other.ask(QStringLiteral("note\t1\t%1%2").arg(note).arg(i))["ok"].toBool());
                QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
                const DriverLookup two = db.readDriverForAction(2, "Acme", "W2");
                DriverRecord noted = two.record;
                noted.notes = note + QString::number(i);
                QCOMPARE(int(db.saveDriverIfUnchanged(noted, two.record,
                                                      changedColumns(two.record, noted))),
                         int(DriverDatabase::CheckedSave::Saved));
                largest = std::max(largest, QFileInfo(file() + "-wal").size());
            }
        }
        QVERIFY2(largest <= bound, qPrintable(QString::number(largest)));
        QString said;
        QCOMPARE(sqliteSession(file(), "PRAGMA wal_checkpoint(TRUNCATE)", &said), QString());
        QCOMPARE(said, QStringLiteral("0|0|0"));
        QCOMPARE(QFileInfo(file() + "-wal").size(), 0);
        QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
        QCOMPARE(db.driverCount(), 2);
    }

    // A write refused by a full disk says so in the program's words, with
    // what did not happen, and leaves the library as it was.
    void fullDiskSaysWhatWasNotDone_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("notDone");
        QTest::newRow("save") << "save"
                              << "nothing was saved";
        QTest::newRow("datasheet save") << "datasheet save"
                                        << "nothing was saved";
        QTest::newRow("delete") << "checked delete"
                                << "nothing was deleted";
        QTest::newRow("import") << "import"
                                << "the library was left as it was";
    }
    void fullDiskSaysWhatWasNotDone()
    {
        QFETCH(QString, action);
        QFETCH(QString, notDone);
        FULL_DISK_OR_SKIP(disk);
        const QString path = disk.filePath(QStringLiteral("drivers.db"));
        DriverDatabase db(path);
        QVERIFY2(db.open(), qPrintable(db.lastError()));
        QList<DriverRecord> drivers{named("Old", "O1")};
        drivers.first().notes = QString(3000, u'n');
        drivers << numbered(3, "Old");
        QVERIFY(db.saveDriversAtomically(drivers, false));
        QVERIFY(disk.fill());

        QVERIFY(!act(db, action));
        QCOMPARE(db.lastError(),
                 QStringLiteral("The disk that holds the driver library %1 is full, so %2. Make "
                                "room on it, then try again.")
                     .arg(path, notDone));
        db.close();
        QVERIFY(QFile::remove(disk.filePath(QStringLiteral(".filler"))));
        DriverDatabase next(path);
        QVERIFY2(next.open(), qPrintable(next.lastError()));
        QCOMPARE(next.driverCount(), 4);
    }

    // What a user's tools do to the file while the program has it open, with
    // or without another program's commit before (copied in while the
    // window idles), and with or without a look of the program's after it:
    // what the program says is what happened, and after closing and at the
    // next start the file at the path is the one the user put there.
    void replacementsKeepTheUsersFile_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("commitBefore");
        QTest::addColumn<bool>("lookAfter");
        for (const char* replacement : {"mv over", "cp over", "rm", "touch", "truncate",
                                        "bytes into the file", "bytes into the -wal"}) {
            for (const bool commit : {false, true}) {
                for (const bool look : {false, true})
                    QTest::addRow("%s%s%s", replacement,
                                  commit ? ", after another program's commit" : "",
                                  look ? ", looked at" : "")
                        << replacement << commit << look;
            }
        }
    }
    void replacementsKeepTheUsersFile()
    {
        QFETCH(QString, replacement);
        QFETCH(bool, commitBefore);
        QFETCH(bool, lookAfter);
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord first = named("Old", "O1");
        QVERIFY(db.saveDriver(first));
        QVERIFY(tool("cp", {file(), file("backup.db")}));
        DriverRecord second = named("Old", "O2");
        QVERIFY(db.saveDriver(second));
        if (commitBefore) {
            QCOMPARE(sqliteSession(file(), "UPDATE drivers SET notes = 'other' WHERE id = 2"),
                     QString());
            db.takeInOutsideCommits(); // a second of the window's idling
        }
        const QByteArray backup = sha256Elsewhere(file("backup.db"));
        QFile garbage(file("garbage"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        QCOMPARE(garbage.write(QByteArray(4096, 'g')), qint64(4096));
        garbage.close();
        QTest::qWait(20); // a time the file's clock tells from the last write

        QStringList expected{"O1", "O2"}; // the models at the path at the next start
        QString told;                     // what a look says; empty: nothing to tell
        bool opens = true;
        if (replacement == "mv over") {
            QVERIFY(tool("mv", {file("backup.db"), file()}));
            expected = {"O1"};
            told = "was replaced by another file";
        } else if (replacement == "cp over") {
            QVERIFY(tool("cp", {file("backup.db"), file()}));
            expected = {"O1"};
            told = "copied over it";
        } else if (replacement == "rm") {
            QVERIFY(tool("rm", {file()}));
            expected = {};
            told = "was removed";
        } else if (replacement == "touch") {
            QVERIFY(tool("touch", {file()}));
            told = "its times changed";
        } else if (replacement == "truncate") {
            QVERIFY(tool("truncate", {"-s", "4096", file()}));
            told = "was cut short";
            opens = false;
        } else if (replacement == "bytes into the file") {
            QVERIFY(tool(
                "dd", {"if=" + garbage.fileName(), "of=" + file(), "conv=notrunc", "status=none"}));
            told = "was changed by something other than SQLite";
            opens = false;
        } else {
            QVERIFY(tool("dd", {"if=" + garbage.fileName(), "of=" + file() + "-wal", "conv=notrunc",
                                "status=none"}));
        }
        const QByteArray put = sha256Elsewhere(file());

        if (lookAfter) {
            const bool same = db.checkFile();
            QCOMPARE(same, told.isEmpty());
            if (!told.isEmpty())
                QVERIFY2(db.lastError().startsWith(file() + " ") && db.lastError().contains(told) &&
                             db.lastError().contains("so nothing was written to"),
                         qPrintable(db.lastError()));
        }
        db.close();

        if (!opens || replacement == "mv over" || replacement == "cp over")
            QCOMPARE(sha256Elsewhere(file()), opens ? backup : put);
        DriverDatabase next(file());
        QCOMPARE(next.open(), opens);
        if (!opens) {
            QCOMPARE(sha256Elsewhere(file()), put);
            return;
        }
        bool read = false;
        QCOMPARE(sortedModelsOf(next.allDrivers(&read)), expected);
        QVERIFY(read);
        if (commitBefore && expected.contains("O2"))
            QCOMPARE(next.getDriver(2).notes, QStringLiteral("other"));
        next.close();
        QString said;
        QCOMPARE(sqliteSession(file(), "PRAGMA integrity_check", &said), QString());
        QCOMPARE(said, QStringLiteral("ok"));
    }

    // A second instance raises a driver's fs twice and quits each time; the
    // program's next save of another driver keeps what it saved.
    void secondInstanceKeepsItsChanges()
    {
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord w1 = named("Acme", "W1", 31);
        DriverRecord w2 = named("Acme", "W2", 40);
        QVERIFY(db.saveDriver(w1));
        QVERIFY(db.saveDriver(w2));
        const DriverRecord w2AsRead = db.getDriver(w2.id);

        // The program shows the library anew after each, as its list does.
        for (const double fs : {41.0, 51.0}) {
            QVERIFY(allSucceeded(
                instanceSession(file(), {QStringLiteral("raise-fs\t%1\t10").arg(w1.id)}), 2));
            QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
            QCOMPARE(db.getDriver(w1.id).fs, fs);
        }
        DriverRecord noted = w2AsRead;
        noted.notes = "a note";
        QCOMPARE(int(db.saveDriverIfUnchanged(noted, w2AsRead, changedColumns(w2AsRead, noted))),
                 int(DriverDatabase::CheckedSave::Saved));
        QCOMPARE(db.getDriver(w1.id).fs, 51.0);
        QCOMPARE(rowsElsewhere(file()), QStringLiteral("Acme|W1|51.0|\nAcme|W2|40.0|a note"));
        db.close();
        QCOMPARE(rowsElsewhere(file()), QStringLiteral("Acme|W1|51.0|\nAcme|W2|40.0|a note"));
    }

    // Another program's work through SQLite, in any order: the program reads
    // it, refuses none of it, and its own saves keep it.
    // Steps: "sql:<statements>" a session of the sqlite3 shell; "locked:<…>"
    // one SQLite refuses while the program holds the file; "touch"; "recopy",
    // a copy of the file put back over it; "hold"
    // and "release", a reader elsewhere keeping its snapshot between them;
    // "check", the program refreshing what it shows meanwhile.
    void otherProgramsWorkIsRead_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("w1"); // W1 as the program then reads it
        // What a look then says once: a file written outside SQLite is
        // opened anew, whatever was written (stat cannot tell a touch or the
        // same bytes put back from another library).
        QTest::addColumn<QString>("told");

        QTest::newRow("two sessions, the second replacing W1")
            << QStringList{"sql:UPDATE drivers SET notes = 'other' WHERE id = 2", "check",
                           "sql:UPDATE drivers SET make = 'Other', model = 'X1', fs = 55 WHERE "
                           "id = 1"}
            << "Other|X1|55" << QString();
        QTest::newRow("two commits in a row")
            << QStringList{"sql:UPDATE drivers SET fs = 32 WHERE id = 1",
                           "sql:UPDATE drivers SET fs = 33 WHERE id = 1"}
            << "Acme|W1|33" << QString();
        QTest::newRow("a read-only session, then a commit")
            << QStringList{"sql:SELECT COUNT(*) FROM drivers",
                           "sql:UPDATE drivers SET fs = 34 WHERE id = 1"}
            << "Acme|W1|34" << QString();
        QTest::newRow("journal mode changed elsewhere")
            << QStringList{"locked:PRAGMA journal_mode=DELETE",
                           "sql:UPDATE drivers SET fs = 35 WHERE id = 1"}
            << "Acme|W1|35" << QString();
        QTest::newRow("touched") << QStringList{"touch"} << "Acme|W1|31"
                                 << QString("was changed by something other than SQLite");
        QTest::newRow("a copy of itself put over it")
            << QStringList{"recopy"} << "Acme|W1|31"
            << QString("was changed by something other than SQLite");
        QTest::newRow("touched after a commit")
            << QStringList{"sql:UPDATE drivers SET fs = 36 WHERE id = 1", "check", "touch"}
            << "Acme|W1|36" << QString("was changed by something other than SQLite");
        QTest::newRow("vacuumed") << QStringList{"sql:UPDATE drivers SET fs = 37 WHERE id = 1",
                                                 "sql:VACUUM"}
                                  << "Acme|W1|37" << QString();
        QTest::newRow("vacuumed after the program read the commit")
            << QStringList{"sql:UPDATE drivers SET fs = 38 WHERE id = 1", "check", "sql:VACUUM"}
            << "Acme|W1|38" << QString();
        // The program cannot copy a commit past a reader's snapshot; the
        // other program copies it into the file once the reader is done.
        QTest::newRow("copied into the file elsewhere, after the program read it")
            << QStringList{"hold", "sql:UPDATE drivers SET fs = 39 WHERE id = 1", "check",
                           "release", "sql:PRAGMA wal_checkpoint(PASSIVE)"}
            << "Acme|W1|39" << QString();
        QTest::newRow("journal emptied elsewhere")
            << QStringList{"sql:UPDATE drivers SET fs = 40 WHERE id = 1",
                           "sql:PRAGMA wal_checkpoint(TRUNCATE)"}
            << "Acme|W1|40" << QString();
        QTest::newRow("a big commit elsewhere")
            << QStringList{"sql:WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 3000) INSERT INTO drivers (make, model, notes) SELECT "
                           "'Bulk', i, printf('%.2000c', 'x') FROM n",
                           "sql:UPDATE drivers SET fs = 41 WHERE id = 1"}
            << "Acme|W1|41" << QString();
    }
    void otherProgramsWorkIsRead()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, w1);
        QFETCH(QString, told);
        DriverDatabase db(file());
        QVERIFY(db.open());
        DriverRecord first = named("Acme", "W1", 31);
        DriverRecord second = named("Acme", "W2", 40);
        QVERIFY(db.saveDriver(first));
        QVERIFY(db.saveDriver(second));

        std::optional<TestSupport::SqliteShell> reader;
        for (const QString& step : steps) {
            if (step.startsWith("sql:")) {
                QCOMPARE(sqliteSession(file(), step.mid(4)), QString());
            } else if (step.startsWith("locked:")) {
                QVERIFY(sqliteSession(file(), step.mid(7)).contains("database is locked"));
            } else if (step == "touch") {
                QTest::qWait(20); // a time the file's clock tells from the last write
                QVERIFY(tool("touch", {file()}));
            } else if (step == "recopy") {
                QTest::qWait(20);
                QVERIFY(tool("cp", {file(), file("copy.db")}));
                QVERIFY(tool("cp", {file("copy.db"), file()}));
            } else if (step == "check") {
                // As a refresh of the list: the file checked, then read.
                QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
                bool read = false;
                QCOMPARE(db.allDrivers(&read).size(), 2);
                QVERIFY(read);
            } else if (step == "hold") {
                reader.emplace(file());
                QVERIFY(reader->run("BEGIN; SELECT COUNT(*) FROM drivers"));
            } else if (step == "release") {
                QVERIFY(reader->run("COMMIT"));
                reader.reset();
            }
        }

        if (!told.isEmpty()) {
            QVERIFY(!db.checkFile());
            QVERIFY2(db.lastError().contains(told) &&
                         db.lastError().endsWith("The file was opened anew as it now is."),
                     qPrintable(db.lastError()));
        }
        QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
        const QStringList expected = w1.split('|');
        const DriverLookup read = db.readDriverForAction(1, expected[0], expected[1]);
        QCOMPARE(int(read.found), int(DriverLookup::Found::Same));
        QCOMPARE(read.record.fs, expected[2].toDouble());
        // A notes-only save of the other driver writes nothing else.
        const DriverLookup other = db.readDriverForAction(2, "Acme", "W2");
        QCOMPARE(int(other.found), int(DriverLookup::Found::Same));
        DriverRecord noted = other.record;
        noted.notes = "the program's";
        QCOMPARE(
            int(db.saveDriverIfUnchanged(noted, other.record, changedColumns(other.record, noted))),
            int(DriverDatabase::CheckedSave::Saved));
        DriverRecord added = named("Acme", "W3");
        QVERIFY2(db.saveDriver(added), qPrintable(db.lastError()));
        QVERIFY(!db.lastError().contains("overwritten"));

        const QString rows = rowsElsewhere(file(), "make, model, fs, notes");
        QVERIFY2(rows.startsWith(QStringLiteral("%1.0|\n").arg(w1)) &&
                     rows.contains("Acme|W2|40.0|the program's\n"),
                 qPrintable(rows));
        db.close();
        QString said;
        QCOMPARE(sqliteSession(file(), "PRAGMA integrity_check", &said), QString());
        QCOMPARE(said, QStringLiteral("ok"));
    }

    // Something that is not a file at the library's path is told from stat,
    // without opening it: a named pipe would wait for a writer for ever.
    void specialFileAtThePath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("whileOpen");
        for (const char* kind : {"a named pipe", "a socket", "a folder", "a device"}) {
            QTest::addRow("%s, at opening", kind) << kind << false;
            QTest::addRow("%s, put there while open", kind) << kind << true;
        }
    }
    void specialFileAtThePath()
    {
        QFETCH(QString, kind);
        QFETCH(bool, whileOpen);
        const QString refusal = file() + " is " + kind +
                                ", not a file; it was not opened. The program runs without a "
                                "driver library.";
        if (whileOpen) {
            {
                DriverDatabase made(file());
                QVERIFY(made.open());
                QVERIFY(made.saveDriversAtomically(numbered(2, "Old"), false));
            }
            Instance program(file());
            QVERIFY(program.ask("open")["ok"].toBool());
            QVERIFY(tool("rm", {file()}));
            SPECIAL_FILE_OR_SKIP(special, kind, file());
            const QJsonObject checked = program.ask("check", 10000);
            QVERIFY2(!checked.isEmpty(), "the check did not come back");
            QVERIFY(!checked["ok"].toBool());
            QVERIFY(!checked["open"].toBool());
            const QString error = checked["error"].toString();
            QVERIFY2(error.startsWith(file() + " was replaced by " + kind +
                                      ", which is not a file, while the program had it open, so "
                                      "nothing was written to either file. Opening the file now "
                                      "at that path failed:\n\n" +
                                      refusal),
                     qPrintable(error));
            const QJsonObject saved = program.ask("add\tNew\tN1", 10000);
            QVERIFY(!saved["ok"].toBool());
            QVERIFY(special.unchanged());
            // What SQLite left of the opened file's journal holds nothing
            // to be copied into whatever comes to the path.
            QCOMPARE(QFileInfo(file() + "-wal").size(), 0);
        } else {
            SPECIAL_FILE_OR_SKIP(special, kind, file());
            Instance program(file());
            const QJsonObject opened = program.ask("open", 10000);
            QVERIFY2(!opened.isEmpty(), "the opening did not come back");
            QVERIFY(!opened["ok"].toBool());
            QVERIFY(!opened["open"].toBool());
            QVERIFY2(opened["error"].toString().startsWith(refusal),
                     qPrintable(opened["error"].toString()));
            QVERIFY(special.unchanged());
            QVERIFY(!QFileInfo::exists(file() + "-wal"));
        }
    }

    // Nor where SQLite keeps its journals beside the library: it opens them
    // as files, and would wait for ever at a named pipe's opening.
    void specialFileAtAJournalsName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("whileOpen");
        for (const char* kind : {"a named pipe", "a socket", "a folder", "a device"}) {
            for (const char* journal : {"-journal", "-wal", "-shm"})
                QTest::addRow("%s as %s, at opening", kind, journal) << kind << journal << false;
            // The rollback journal is not used while the library is open.
            for (const char* journal : {"-wal", "-shm"})
                QTest::addRow("%s as %s, put there while open", kind, journal)
                    << kind << journal << true;
        }
    }
    void specialFileAtAJournalsName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, journal);
        QFETCH(bool, whileOpen);
        {
            DriverDatabase made(file());
            QVERIFY(made.open());
            QVERIFY(made.saveDriversAtomically(numbered(2, "Old"), false));
        }
        const QByteArray before = sha256Elsewhere(file());
        const QString refusal = file() + journal +
                                ", where SQLite keeps a journal of the driver library " + file() +
                                ", is " + kind +
                                ", not a file; the library was not opened. The program runs "
                                "without a driver library.";
        if (whileOpen) {
            Instance program(file());
            QVERIFY(program.ask("open")["ok"].toBool());
            QVERIFY(tool("rm", {file() + journal}));
            SPECIAL_FILE_OR_SKIP(special, kind, file() + journal);
            const QJsonObject checked = program.ask("check", 10000);
            QVERIFY2(!checked.isEmpty(), "the check did not come back");
            QVERIFY(!checked["ok"].toBool());
            QVERIFY(!checked["open"].toBool());
            const QString error = checked["error"].toString();
            QVERIFY2(error.startsWith(file() + " had its journal file drivers.db" + journal +
                                      " replaced while the program had it open, so nothing was "
                                      "written to it. Opening it anew failed:\n\n" +
                                      refusal),
                     qPrintable(error));
            QVERIFY(!program.ask("add\tNew\tN1", 10000)["ok"].toBool());
            QVERIFY(special.unchanged());
        } else {
            SPECIAL_FILE_OR_SKIP(special, kind, file() + journal);
            Instance program(file());
            const QJsonObject opened = program.ask("open", 10000);
            QVERIFY2(!opened.isEmpty(), "the opening did not come back");
            QVERIFY(!opened["ok"].toBool());
            QVERIFY(!opened["open"].toBool());
            QVERIFY2(opened["error"].toString().startsWith(refusal),
                     qPrintable(opened["error"].toString()));
            QVERIFY(special.unchanged());
        }
        QCOMPARE(sha256Elsewhere(file()), before);
    }

    // The library file removed or replaced while the program has it open:
    // no write may go to the file the program still holds, nor to the file
    // now at the path, no read for an action comes from the old one, and the
    // library is opened anew from what is there.
    void fileChangedUnderTheProgram_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("action");
        for (const char* change : {"removed", "backup copied over", "other library moved over",
                                   "garbage in place", "emptied", "cut short"}) {
            for (const char* action :
                 {"import", "datasheet save", "save", "delete", "checked delete", "clear",
                  "refresh", "read for an action", "export"})
                QTest::addRow("%s, %s", change, action) << change << action;
        }
    }
    void fileChangedUnderTheProgram()
    {
        QFETCH(QString, change);
        QFETCH(QString, action);
        const QString other = file("other.db");
        const QString backup = file("backup.db");
        const QString kept = file("kept.db"); // the opened file, under a second name
        DriverDatabase db(file());
        openWithBackupAndOther(db);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(tool("ln", {file(), kept}));
        // The journal the opened file keeps beside it, not the file's that
        // comes.
        QVERIFY(QFileInfo::exists(file() + "-wal"));

        QString found;
        QStringList nowAtPath; // the models of the file at the path, opened anew
        if (change == "removed") {
            QVERIFY(tool("rm", {file()}));
            found = "was removed";
        } else if (change == "backup copied over") {
            QVERIFY(tool("cp", {backup, file()}));
            found = "copied over it";
            nowAtPath = QStringList{"O1"};
        } else if (change == "other library moved over") {
            QVERIFY(tool("mv", {other, file()}));
            found = "was replaced by another file";
            nowAtPath = QStringList{"M1", "M2"};
        } else if (change == "garbage in place") {
            const QString garbage = file("garbage");
            QFile g(garbage);
            QVERIFY(g.open(QIODevice::WriteOnly));
            QVERIFY(g.write(QByteArray(4096, 'g')) == 4096);
            g.close();
            QVERIFY(tool("dd", {"if=" + garbage, "of=" + file(), "conv=notrunc", "status=none"}));
            found = "was changed by something other than SQLite";
        } else if (change == "emptied") {
            QVERIFY(tool("truncate", {"-s", "0", file()}));
            found = "was emptied";
        } else {
            QVERIFY(tool("truncate", {"-s", "4096", file()}));
            found = "was cut short";
        }
        const QByteArray keptBytes = sha256Elsewhere(kept);
        const QByteArray atPath = sha256Elsewhere(file());

        QVERIFY(!act(db, action));

        const QString error = db.lastError();
        // Stat tells what it can of a change in place: the sizes.
        const QString said = " while the program had it open, so nothing was written to " +
                             QString(change == "other library moved over" ? "either file" : "it") +
                             ".";
        QVERIFY2((change == "backup copied over" ? error.contains(found)
                                                 : error.startsWith(file() + " " + found)) &&
                     error.contains(said),
                 qPrintable(error));
        // An empty file is where a new library is started, as at opening.
        const bool startedAnew = change == "removed" || change == "emptied";
        if (startedAnew) {
            QVERIFY2(error.endsWith(said + " A new, empty library was started there."),
                     qPrintable(error));
            QVERIFY(db.isOpen());
        } else if (change == "garbage in place") {
            QVERIFY2(error.contains(" Opening the file now at that path failed:\n\n" + file() +
                                    " is not a driver library: it is not an SQLite database"),
                     qPrintable(error));
            QVERIFY(!db.isOpen());
        } else if (change == "cut short") {
            QVERIFY2(error.contains(" Opening the file now at that path failed:\n\n" + file() +
                                    " is damaged"),
                     qPrintable(error));
            QVERIFY2(error.contains("where its header counts 12288: it was cut short"),
                     qPrintable(error));
            QVERIFY(!db.isOpen());
        } else {
            QVERIFY2(error.endsWith(said + (change == "backup copied over"
                                                ? " The file was opened anew as it now is."
                                                : " The file now at that path was opened as the "
                                                  "library.")),
                     qPrintable(error));
            QVERIFY(db.isOpen());
        }
        if (!startedAnew)
            QCOMPARE(sha256Elsewhere(file()), atPath);
        // The opened file, unless the new library was started in it.
        if (change != "emptied")
            QCOMPARE(sha256Elsewhere(kept), keptBytes);
        if (db.isOpen())
            QCOMPARE(sortedModelsOf(db.allDrivers()), nowAtPath);
        // The file opened anew is checked against itself from now on.
        QVERIFY(db.checkFile());
        QVERIFY(!db.changePending());

        // And at the next start the file at the path holds what it held,
        // with nothing of the journal of the file that was opened.
        db.close();
        if (change != "garbage in place" && change != "cut short") {
            DriverDatabase next(file());
            QVERIFY2(next.open(), qPrintable(next.lastError()));
            QCOMPARE(sortedModelsOf(next.allDrivers()), nowAtPath);
        }
    }

    // Replaced while another program still reads the library that was
    // there: its journal cannot be copied into the library's file yet, so
    // nothing at the path is opened and nothing written, at every try, until
    // that program is done reading; then the file at the path is opened, and
    // what is written to it stays.
    void replacedWhileAnotherProgramReads_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("action");
        for (const char* change : {"other library moved over", "removed"}) {
            for (const char* action : {"refresh", "import", "read for an action"})
                QTest::addRow("%s, %s", change, action) << change << action;
        }
    }
    void replacedWhileAnotherProgramReads()
    {
        QFETCH(QString, change);
        QFETCH(QString, action);
        const QString other = file("other.db");
        DriverDatabase db(file());
        openWithBackupAndOther(db);
        if (QTest::currentTestFailed())
            return;

        // The other program commits, then keeps reading; the program reads
        // its commit and copies it into the file, but the journal cannot
        // start over under the reader's snapshot.
        auto reader = std::make_unique<TestSupport::SqliteShell>(file());
        QVERIFY(reader->run("UPDATE drivers SET notes = 'read' WHERE id = 2; BEGIN; SELECT "
                            "COUNT(*) FROM drivers"));
        QVERIFY2(db.checkFile(), qPrintable(db.lastError()));

        QString found;
        QStringList nowAtPath;
        if (change == "other library moved over") {
            QVERIFY(tool("mv", {other, file()}));
            found = "was replaced by another file";
            nowAtPath = QStringList{"M1", "M2"};
        } else {
            QVERIFY(tool("rm", {file()}));
            found = "was removed";
        }
        const QByteArray atPath = sha256Elsewhere(file());
        const QString said = file() + " " + found +
                             " while the program had it open, so nothing was written to " +
                             (change == "other library moved over" ? "either file" : "it") + ".";
        const QString waiting =
            said + " Another program is still using the library that was there, so the file now "
                   "at that path was not opened: it would take that library's journal. Close the "
                   "other program, or end what it is doing with the library; the file at the "
                   "path is opened at the next refresh or save.";

        // Every try says so at once, and opens and writes nothing.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QElapsedTimer timer;
            timer.start();
            QVERIFY(!act(db, action));
            QVERIFY2(timer.elapsed() < 2000, "the program waited for the other program");
            QCOMPARE(db.lastError(), waiting);
            QVERIFY(db.changePending());
            QVERIFY(!act(db, "save"));
            QCOMPARE(db.lastError(), waiting);
            bool read = true;
            QVERIFY(db.allDrivers(&read).isEmpty());
            QVERIFY(!read);
        }
        QCOMPARE(sha256Elsewhere(file()), atPath);

        // Done reading: the journal goes into the library's file, wherever
        // that now is, and the file at the path is opened.
        QVERIFY(reader->run("COMMIT"));

        QVERIFY(!db.checkFile());
        QCOMPARE(db.lastError(),
                 said + (change == "removed" ? " A new, empty library was started there."
                                             : " The file now at that path was opened as the "
                                               "library."));
        QVERIFY(!db.changePending());
        QVERIFY(db.isOpen());
        QCOMPARE(sortedModelsOf(db.allDrivers()), nowAtPath);
        DriverRecord added = named("New", "N1");
        QVERIFY2(db.saveDriver(added), qPrintable(db.lastError()));
        QVERIFY(db.checkFile());
        reader.reset();
        db.close();

        DriverDatabase next(file());
        QVERIFY2(next.open(), qPrintable(next.lastError()));
        QStringList kept = nowAtPath;
        kept << added.model;
        std::sort(kept.begin(), kept.end());
        QCOMPARE(sortedModelsOf(next.allDrivers()), kept);
        next.close();
        QString said2;
        QCOMPARE(sqliteSession(file(), "PRAGMA integrity_check", &said2), QString());
        QCOMPARE(said2, QStringLiteral("ok"));
    }

    // SQLite's journal or its index removed or replaced beside the library
    // while the program has it open, and another program committing through
    // the ones now at their names: the program's journal is no longer
    // theirs, so writing through it would put its frames over their commit,
    // or copy pages it never held into the file. The program writes
    // nothing, opens the library anew, and then reads and keeps the other
    // program's commit along with its own writes.
    void journalLostUnderTheProgram_data()
    {
        QTest::addColumn<QStringList>("journals");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("otherCommits"); // through new journal files, made by SQLite
        QTest::addColumn<QString>("action");
        const struct {
            const char* name;
            QStringList journals;
            bool replaced;
            bool otherCommits;
        } losses[] = {
            {"-wal removed", {"-wal"}, false, true},
            {"-shm removed", {"-shm"}, false, true},
            {"-wal and -shm removed", {"-wal", "-shm"}, false, true},
            {"-wal replaced", {"-wal"}, true, true},
            {"-shm removed, no other program since", {"-shm"}, false, false},
        };
        for (const auto& loss : losses) {
            for (const char* action : {"save", "datasheet save", "import", "delete", "refresh",
                                       "read for an action", "export", "quit"})
                QTest::addRow("%s, %s", loss.name, action)
                    << loss.journals << loss.replaced << loss.otherCommits << action;
        }
    }
    void journalLostUnderTheProgram()
    {
        QFETCH(QStringList, journals);
        QFETCH(bool, replaced);
        QFETCH(bool, otherCommits);
        QFETCH(QString, action);
        DriverDatabase db(file());
        QVERIFY(db.open());
        // Enough drivers that the other program's commit and the program's
        // write touch different pages.
        QList<DriverRecord> drivers{named("Old", "O1"), named("Old", "O2")};
        for (DriverRecord& r : numbered(60, "Bulk")) {
            r.notes = QString(900, QLatin1Char('n'));
            drivers.append(r);
        }
        QVERIFY(db.saveDriversAtomically(drivers, false));
        QVERIFY(db.checkFile());
        for (const QString& journal : journals) {
            if (replaced) {
                QVERIFY(tool("cp", {file() + journal, file("copy")}));
                QVERIFY(tool("mv", {file("copy"), file() + journal}));
            } else {
                QVERIFY(tool("rm", {file() + journal}));
            }
        }
        if (otherCommits)
            QCOMPARE(sqliteSession(file(), "UPDATE drivers SET fs = 99 WHERE id = 2"), QString());
        const QString fs = otherCommits ? "99.0" : "40.0";
        // Closing copies nothing either, and deletes none of the journal
        // files now at their names: the next start reads the commit.
        if (action == "quit") {
            db.close();
            QCOMPARE(rowsElsewhere(file(), "COUNT(*), MAX(fs)"), "62|" + fs);
            QString said;
            QCOMPARE(sqliteSession(file(), "PRAGMA integrity_check", &said), QString());
            QCOMPARE(said, QStringLiteral("ok"));
            DriverDatabase next(file());
            QVERIFY2(next.open(), qPrintable(next.lastError()));
            QCOMPARE(next.getDriver(2).fs, fs.toDouble());
            return;
        }

        QVERIFY(!act(db, action));
        const QString name = QFileInfo(file()).fileName() + journals.first();
        QCOMPARE(db.lastError(),
                 QStringLiteral("%1 had its journal file %2 %3 while the program had it open, so "
                                "nothing was written to it. The library was opened anew, with "
                                "the journal files now beside it.")
                     .arg(file(), name, replaced || otherCommits ? "replaced" : "removed"));
        QVERIFY(db.isOpen());
        QVERIFY(!db.changePending());
        QCOMPARE(db.getDriver(2).fs, fs.toDouble());
        QCOMPARE(rowsElsewhere(file(), "COUNT(*), SUM(notes = 'edited'), SUM(make = 'New')"),
                 QStringLiteral("62|0|0"));

        // Checked against the journal files now there from here on.
        QVERIFY2(act(db, action), qPrintable(db.lastError()));
        QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
        DriverRecord added = named("After", "A1");
        QVERIFY2(db.saveDriver(added), qPrintable(db.lastError()));
        const QString count = action == "import"   ? "65"
                              : action == "save"   ? "64"
                              : action == "delete" ? "62"
                                                   : "63";
        const QString expected = count + "|" + fs + "|" + (action == "datasheet save" ? "1" : "0");
        const QString columns = "COUNT(*), MAX(fs), SUM(notes = 'edited')";
        QCOMPARE(rowsElsewhere(file(), columns), expected);
        db.close();
        QCOMPARE(rowsElsewhere(file(), columns), expected);
        QString said;
        QCOMPARE(sqliteSession(file(), "PRAGMA integrity_check", &said), QString());
        QCOMPARE(said, QStringLiteral("ok"));
    }

    // What opening refuses, another program may add while the library is
    // open: it is found before any write, which then writes nothing; what
    // opening accepts goes on being written to.
    void schemaChangedElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("found"); // empty when the writes go on
        QTest::addColumn<QString>("action");
        const QString risk =
            " of another program, which could change or delete drivers whenever one is saved.";
        const struct {
            const char* name;
            const char* sql;
            QString found;
        } changes[] = {
            {"a trigger deleting the other drivers",
             "CREATE TRIGGER tidy AFTER UPDATE ON drivers BEGIN DELETE FROM drivers WHERE id <> "
             "NEW.id; END",
             "it holds the trigger tidy (on drivers)" + risk},
            {"a trigger rewriting every driver's notes",
             "CREATE TRIGGER stamp AFTER INSERT ON drivers BEGIN UPDATE drivers SET notes = "
             "'stamped'; END",
             "it holds the trigger stamp (on drivers)" + risk},
            {"the drivers table renamed", "ALTER TABLE drivers RENAME TO kept",
             "it holds the tables kept of another program and no drivers table."},
            {"a column added", "ALTER TABLE drivers ADD COLUMN rating INTEGER", QString()},
            {"an index added", "CREATE INDEX by_make ON drivers (make)", QString()},
            // Made again, as opening makes them.
            {"a column of later versions dropped", "ALTER TABLE drivers DROP COLUMN Xmax",
             QString()},
            {"the drivers table dropped", "DROP TABLE drivers", QString()},
        };
        for (const auto& c : changes) {
            for (const char* action :
                 {"datasheet save", "save", "import", "delete", "checked delete", "clear"}) {
                // Those act on a driver the dropped table took with it.
                const bool onDriver = qstrcmp(action, "datasheet save") == 0 ||
                                      qstrcmp(action, "checked delete") == 0;
                if (!onDriver || QByteArray(c.sql) != "DROP TABLE drivers")
                    QTest::addRow("%s, %s", c.name, action) << c.sql << c.found << action;
            }
        }
    }
    void schemaChangedElsewhere()
    {
        QFETCH(QString, change);
        QFETCH(QString, found);
        QFETCH(QString, action);
        DriverDatabase db(file());
        QVERIFY(db.open());
        QVERIFY(db.saveDriversAtomically(
            {named("Old", "O1"), named("Old", "O2"), named("Old", "O3")}, false));
        QCOMPARE(sqliteSession(file(), change), QString());
        const QString table = change.contains("RENAME") ? "kept" : "drivers";
        const auto stored = [&] {
            QString rows;
            const QString failure = sqliteSession(
                file(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table), &rows);
            return failure.isEmpty() ? rows : failure;
        };
        const QString before = stored();

        QVERIFY2(act(db, action) == found.isEmpty(), qPrintable(db.lastError()));
        if (found.isEmpty()) {
            QVERIFY2(db.checkFile(), qPrintable(db.lastError()));
            // Every column, as opening leaves them, and another write goes on.
            QString columns;
            QCOMPARE(sqliteSession(file(), "SELECT COUNT(*) FROM pragma_table_info('drivers')",
                                   &columns),
                     QString());
            const int added = change.contains("ADD COLUMN") ? 1 : 0;
            QCOMPARE(columns, QString::number(driverColumnCount + 1 + added));
            DriverRecord another = named("New", "N9");
            QVERIFY2(db.saveDriver(another), qPrintable(db.lastError()));
            return;
        }
        const QString error = db.lastError();
        QVERIFY2(error.startsWith(file() + " is not a Corvane driver library: " + found +
                                  " Another program changed it so while this program had it "
                                  "open, so "),
                 qPrintable(error));
        QVERIFY2(error.endsWith(". Remove what that program added, or move the file aside and "
                                "start this program again to begin a new library there."),
                 qPrintable(error));
        QCOMPARE(stored(), before);
        // The file itself is still the library: reads go on, and once the
        // other program takes back what it added, so do the writes.
        if (table == "drivers") {
            QCOMPARE(int(db.readDriverForAction(1, "Old", "O1").found),
                     int(DriverLookup::Found::Same));
            QCOMPARE(sqliteSession(file(), "DROP TRIGGER " + change.section(' ', 2, 2)), QString());
        } else {
            QCOMPARE(sqliteSession(file(), "ALTER TABLE kept RENAME TO drivers"), QString());
        }
        QVERIFY2(act(db, action), qPrintable(db.lastError()));
    }
};

// The same binary is the second instance the tests start.
int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], instanceArg) == 0) {
        QCoreApplication app(argc, argv);
        return runInstance(QString::fromLocal8Bit(argv[2]));
    }
    TestSupport::Environment environment;
    QCoreApplication app(argc, argv);
    TestSupport::prepareCoreApplication(app);
    TestLibraryFile tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_libraryfile.moc"
