/*
 * Drives the driver page's CSV export and import end to end through DriverListWidget's buttons,
 * answering every file prompt, message box and progress dialog through a ScriptedPrompter and the
 * import's own boxes through DialogLog. Each test stores a starting library with LibraryFixture,
 * writes or names a file, queues answers in the order the page is expected to ask, clicks one
 * button, then compares the titles and texts shown, the rows stored and the files left on disk.
 * Each _data slot feeds the slot of the same name without the suffix, as QtTest requires. The file
 * helpers write and read raw bytes, so tests can set exact content and detect a target left
 * untouched.
 */
#include "DamagedLibrary.h"
#include "DriverCsv.h"
#include "DriverListWidget.h"
#include "FullDisk.h"
#include "LibraryFixture.h"
#include "OtherProgram.h"
#include "SpecialFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using TestSupport::named;

// Five-column header shared by most import cases; rows appended below it must carry five cells,
// since a row with another count is left out (as in 'last row cut short', with four).
const QString header = QStringLiteral("make,model,Re,fs,Qts\n");
// Three valid rows N1 to N3. Added after 'Old A' and 'Old B' they become ids 3 to 5; after an
// overwrite they become ids 1 to 3, as the importFlow table spells out.
const QString threeDrivers =
    header + QStringLiteral("New,N1,6,40,0.4\nNew,N2,6,41,0.4\nNew,N3,6,42,0.4\n");

// Looks the button up by object name, so these names must match the widget's objectNames; a miss
// gives nullptr, which the tests pass straight to QTest::mouseClick.
QPushButton* button(const QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QLatin1String(name));
}

// WriteOnly truncates any existing file. Success means QFile::write took every byte, so a short
// write counts as failure for the calling QVERIFY.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

// Returns the sentinel '<unreadable>' rather than an empty array when the file cannot be opened,
// so a vanished target can never match expected content such as 'old content' or an empty export.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The library an import meets: "Old A" and "Old B".
bool storeOld(LibraryFixture& f)
{
    // Stored in this order they take ids 1 and 2, giving the rows '1:Old A' and '2:Old B' that a
    // refused or cancelled import must leave in place.
    QList<DriverRecord> records = {named("Old", "A"), named("Old", "B")};
    return f.store(records);
}

// That library, and the file to import.
bool storeOldAndWrite(LibraryFixture& f, const QString& path, const QByteArray& bytes)
{
    // Short-circuits: the file is written only once the library was stored, and either failure
    // gives false to the calling QVERIFY.
    return storeOld(f) && writeFile(path, bytes);
}

// Another library at path, holding "Other X1": what the tests move over the
// open one.
bool writeOtherLibrary(const QString& path)
{
    // Builds the library through its own DriverDatabase at path, apart from the fixture's, so
    // moving the file later swaps in content the open connection has never read; false if opening
    // or saving fails.
    DriverDatabase made(path);
    return made.open() && made.saveDriversAtomically({named("Other", "X1")}, false);
}

// Records each custom dialog the import runs and answers it.
struct DialogLog {
    // Parallel lists: entry i of titles, texts and informative all come from the i-th box
    // recorded, in the order the import showed them.
    QStringList titles;
    QStringList texts;
    QStringList informative;

    // Answers the "how to import" box: "add", "overwrite", "cancel" or
    // "escape" (pressed on the shown box).
    std::function<int(QDialog*)> importBox(const QString& choice)
    {
        // Captures this, so the DialogLog must outlive the queued answer; every test keeps it on
        // the stack across the click. A dialog that is not a QMessageBox is refused unrecorded and
        // never appears in titles.
        return [this, choice](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            record(box);
            // Escape goes through the box's own key handling, so the result is whatever the box
            // makes of Escape rather than a button the test picked; the box is shown first so the
            // key reaches a visible box.
            if (choice == QLatin1String("escape")) {
                box->show();
                QTest::keyClick(box, Qt::Key_Escape);
                return box->result();
            }
            // Add and overwrite are custom buttons found by object name; any other choice,
            // 'cancel' included, takes the standard Cancel button.
            QAbstractButton* chosen = choice == QLatin1String("add")
                                          ? box->findChild<QPushButton*>("addButton")
                                      : choice == QLatin1String("overwrite")
                                          ? box->findChild<QPushButton*>("overwriteButton")
                                          : box->button(QMessageBox::Cancel);
            // A missing button answers Rejected instead of dereferencing null, and the later
            // comparisons of rows and titles then fail.
            if (!chosen)
                return int(QDialog::Rejected);
            // click() lets QMessageBox set its own result, which is returned as the dialog's
            // answer, so the page sees the value the button itself gives.
            chosen->click();
            return box->result();
        };
    }

    // Answers whatever box comes with Ok. Only message boxes are recorded, so log.titles holds
    // 'Import complete' only when that box was reached.
    std::function<int(QDialog*)> acknowledge()
    {
        return [this](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                record(box);
            return int(QMessageBox::Ok);
        };
    }

    void record(QMessageBox* box)
    {
        titles << box->windowTitle();
        texts << box->text();
        informative << box->informativeText();
    }
};

} // namespace

// Every slot under private slots is a test that QtTest runs in declaration order; each builds its
// own fixture, temporary folders and prompter, so no state passes between tests.
class TestCsvFlow : public QObject {
    Q_OBJECT

private slots:
    // Every row writes existing.csv beforehand; 'replaces an existing file' targets it, and
    // 'folder missing' names a subfolder that is never created, so opening the target fails.
    // 'drivers' is how many records are stored and must be exported.
    void exportFlow_data()
    {
        QTest::addColumn<QString>("target"); // "" cancels; relative to a temporary folder
        QTest::addColumn<int>("drivers");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("cancelled") << "" << 2 << QStringList{};
        QTest::newRow("empty library") << "out.csv" << 0 << QStringList{"Export complete"};
        QTest::newRow("one driver") << "out.csv" << 1 << QStringList{"Export complete"};
        QTest::newRow("replaces an existing file")
            << "existing.csv" << 3 << QStringList{"Export complete"};
        QTest::newRow("folder missing") << "missing/out.csv" << 2 << QStringList{"Export error"};
    }
    void exportFlow()
    {
        QFETCH(QString, target);
        QFETCH(int, drivers);
        QFETCH(QStringList, titles);
        LibraryFixture f;
        QList<DriverRecord> records;
        // Makes M0, M1, and so on, each with model X and a different third argument, so the stored
        // rows differ and their CSV is checked as a whole.
        for (int i = 0; i < drivers; ++i)
            records << named(QStringLiteral("M%1").arg(i), QStringLiteral("X"), 30 + i);
        QVERIFY(f.store(records));
        QTemporaryDir out;
        // An empty target queues an empty file name, which the export takes as a cancelled dialog:
        // no file is written and no box appears.
        const QString path = target.isEmpty() ? QString() : out.filePath(target);
        // Written in every row, not only the replacing one, so the end of the test can show the
        // export touched no file but its target.
        QVERIFY(writeFile(out.filePath("existing.csv"), "old content\n"));

        DriverListWidget w(&f.db);
        // neither the search text nor a filter narrows the export
        w.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(QStringLiteral("M0"));
        // The expected count below is still 'drivers' with this search text and fs minimum set, so
        // the export takes the whole library, not the visible rows.
        w.findChild<QDoubleSpinBox*>(QStringLiteral("fsMinSpin"))->setValue(31);

        // Only the file name is queued; the completion or error box needs no answer, and its
        // title, text and icon are read back from prompter.shown.
        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);

        // The dialog is requested once as a save dialog starting at drivers.csv in the home folder
        // with the CSV filter, and these are checked even for the cancelled row.
        QCOMPARE(prompter.fileRequests.size(), 1);
        QVERIFY(prompter.fileRequests.first().save);
        QCOMPARE(prompter.fileRequests.first().caption, QStringLiteral("Export to CSV"));
        QCOMPARE(prompter.fileRequests.first().dir, QDir::homePath() + "/drivers.csv");
        QCOMPARE(prompter.fileRequests.first().filter, QStringLiteral("CSV files (*.csv)"));
        QCOMPARE(prompter.titles(), titles);
        // On success the text is the count and the path, e.g. 'Exported 3 drivers to:', a newline,
        // then the path, and the file must equal driversToCsv of the whole library, old content
        // gone.
        if (titles == QStringList{"Export complete"}) {
            QCOMPARE(prompter.shown.first().text,
                     QStringLiteral("Exported %1 drivers to:\n").arg(drivers) + path);
            QCOMPARE(QString::fromUtf8(readFile(path)), driversToCsv(f.db.allDrivers()));
        } else if (titles == QStringList{"Export error"}) {
            QVERIFY(prompter.shown.first().text.startsWith("Cannot open file for writing."));
            QCOMPARE(prompter.shown.first().icon, QMessageBox::Critical);
        }
        // For every row but the replacing one, existing.csv keeps its bytes, showing the export
        // wrote nowhere but its target.
        if (target != QLatin1String("existing.csv"))
            QCOMPARE(readFile(out.filePath("existing.csv")), QByteArray("old content\n"));
    }

    // A write that fails part-way is reported, and the file it was to
    // replace keeps its old content.
    void exportWriteFailureKeepsTheOldFile()
    {
        LibraryFixture f;
        QList<DriverRecord> records;
        // The test relies on these 200 rows producing more CSV than the 4096-byte limit set below,
        // so the write fails part-way rather than at open.
        for (int i = 0; i < 200; ++i)
            records << named(QStringLiteral("Maker %1").arg(i), QStringLiteral("Model"));
        QVERIFY(f.store(records));
        QTemporaryDir out;
        const QString path = out.filePath("drivers.csv");
        QVERIFY(writeFile(path, "old content\n"));
        DriverListWidget w(&f.db);

        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        // A file-size limit makes the operating system refuse the write,
        // as a full disk would.
        rlimit saved{};
        // The current limits are saved so exactly these can be restored; a failure here stops the
        // test before any limit is changed.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring
        // it makes the write call fail with an error instead, which the export must report. The
        // previous handler is kept for restoring.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit drops, to 4096 bytes; the hard limit stays, so setrlimit can raise
        // the soft one back afterwards.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        // Limits and handler are restored straight after the click and before any QCOMPARE,
        // because a failing comparison returns from the slot and would leave later writes, the
        // test log included, capped.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(prompter.titles(), QStringList{"Export error"});
        QVERIFY(prompter.shown.first().text.startsWith("Cannot write the file:\n"));
        // The old content survives and the folder holds nothing but drivers.csv, so the partial
        // output was neither put in place nor left beside it.
        QCOMPARE(readFile(path), QByteArray("old content\n"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"drivers.csv"});
    }

    // On a full disk the last buffered bytes fail too: the export says so
    // and the old file stays.
    void exportOnFullDiskKeepsTheOldFile()
    {
        // FULL_DISK_OR_SKIP provides disk, whose filePath and fill are used here; the old file is
        // written before fill, so it holds content while no space remains.
        FULL_DISK_OR_SKIP(disk);
        LibraryFixture f;
        QList<DriverRecord> records = {named("Full", "A"), named("Full", "B")};
        QVERIFY(f.store(records));
        const QString path = disk.filePath(QStringLiteral("drivers.csv"));
        QVERIFY(writeFile(path, "old content\n"));
        QVERIFY(disk.fill());
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{"Export error"});
        // The whole text is fixed, ending in the system's message for running out of space, so a
        // failure that appears only when the last buffered bytes are flushed must still be
        // reported with its reason.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Cannot write the file:\nNo space left on device"));
        QCOMPARE(readFile(path), QByteArray("old content\n"));
    }

    // The export never puts a file in the place of a pipe, a device, a
    // socket or a folder: it is refused before the library is read, with
    // the message the import gives.
    void exportRefusesSpecialTargets_data()
    {
        // kind is both what SPECIAL_FILE_OR_SKIP makes and the phrase the message quotes: 'a named
        // pipe' must give a text saying that drivers.csv is a named pipe, not a file, and was not
        // opened.
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "a named pipe";
        QTest::newRow("character device") << "a device";
        QTest::newRow("socket") << "a socket";
        QTest::newRow("folder") << "a folder";
    }
    void exportRefusesSpecialTargets()
    {
        QFETCH(QString, kind);
        LibraryFixture f;
        QList<DriverRecord> records = {named("Old", "A")};
        QVERIFY(f.store(records));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drivers.csv"));
        // Creates the special entry of that kind at the target path, or skips the row; special
        // then reports whether it was left as made.
        SPECIAL_FILE_OR_SKIP(special, kind, path);
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{"Export error"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Cannot open file for writing.\n\"drivers.csv\" is %1, not a file; "
                                "it was not opened.")
                     .arg(kind));
        // The listing counts system and hidden entries too, so pipes, sockets and dot-named
        // leftovers all show; exactly one entry, the special one, may remain.
        QVERIFY(special.unchanged());
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"drivers.csv"});
    }

    // Only a regular file is opened: a named pipe would hang the window,
    // a device would never end.
    void importRefusesSpecialFiles_data()
    {
        // name is what the message quotes; the device row uses 'null' because the test points it
        // at /dev/null instead of making a device.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("named pipe") << "a named pipe"
                                    << "pipe.csv";
        QTest::newRow("folder") << "a folder"
                                << "folder.csv";
        QTest::newRow("device") << "a device"
                                << "null";
        QTest::newRow("socket") << "a socket"
                                << "socket.csv";
    }
    void importRefusesSpecialFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        LibraryFixture f;
        QList<DriverRecord> records = {named("Old", "A")};
        QVERIFY(f.store(records));
        QTemporaryDir dir;
        // /dev/null is used as it stands, so no SpecialFile is made for it; the other kinds are
        // created in the temporary folder and must exist before the click.
        const bool null = name == QLatin1String("null");
        const QString path = null ? QStringLiteral("/dev/null") : dir.filePath(name);
        std::optional<TestSupport::SpecialFile> special;
        if (!null) {
            special.emplace(kind, path);
            QVERIFY2(special->made(), qPrintable(special->failure()));
        }
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);
        // The refusal is the only box, and the one stored driver is still the only row.
        QCOMPARE(prompter.titles(), QStringList{"Import error"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\"%1\" is %2, not a file; it was not opened.").arg(name, kind));
        QCOMPARE(f.rows(), QStringList{"1:Old A"});
    }

    void importFlow_data()
    {
        QTest::addColumn<QString>("file");        // file content; "-" for no file chosen
        QTest::addColumn<int>("warnings");        // answer to the warnings question, 0 for none
        QTest::addColumn<QString>("choice");      // answer to the import box, "" when not shown
        QTest::addColumn<int>("confirm");         // answer to the overwrite question, 0 for none
        QTest::addColumn<QStringList>("titles");  // message boxes
        QTest::addColumn<QStringList>("dialogs"); // the import's own boxes
        QTest::addColumn<QStringList>("rows");    // stored drivers afterwards
        // Rows read 'id:make model'. Adding continues the ids after 1 and 2; overwriting renumbers
        // from 1, so 'replaced' starts at '1:New N1'.
        const QStringList old = {"1:Old A", "2:Old B"};
        const QStringList added = old + QStringList{"3:New N1", "4:New N2", "5:New N3"};
        const QStringList replaced = {"1:New N1", "2:New N2", "3:New N3"};
        const QStringList both = {"Import CSV", "Import complete"};
        // QMessageBox buttons kept as int for the table and cast back before queueing; 0 means no
        // button is queued for that question.
        const int yes = QMessageBox::Yes;
        const int cancel = QMessageBox::Cancel;

        QTest::newRow("open cancelled")
            << "-" << 0 << "" << 0 << QStringList{} << QStringList{} << old;
        QTest::newRow("add") << threeDrivers << 0 << "add" << 0 << QStringList{} << both << added;
        QTest::newRow("overwrite, yes") << threeDrivers << 0 << "overwrite" << yes
                                        << QStringList{"Confirm overwrite"} << both << replaced;
        // Cancelled after the question that named deleting everything, it says
        // nothing was changed.
        QTest::newRow("overwrite, cancel") << threeDrivers << 0 << "overwrite" << cancel
                                           << QStringList{"Confirm overwrite", "Import cancelled"}
                                           << QStringList{"Import CSV"} << old;
        QTest::newRow("cancel") << threeDrivers << 0 << "cancel" << 0 << QStringList{}
                                << QStringList{"Import CSV"} << old;
        QTest::newRow("escape") << threeDrivers << 0 << "escape" << 0 << QStringList{}
                                << QStringList{"Import CSV"} << old;
        // 'six' in the Re column cannot be read, which raises the warnings question before the
        // import box; accepted, the row still imports as New N1.
        const QString badCell = header + QStringLiteral("New,N1,six,40,0.4\n");
        QTest::newRow("warnings declined")
            << badCell << cancel << "" << 0 << QStringList{"Import warnings"} << QStringList{}
            << old;
        QTest::newRow("warnings accepted")
            << badCell << yes << "add" << 0 << QStringList{"Import warnings"} << both
            << old + QStringList{"3:New N1"};
        // a driver without a make would not be valid, so it is not stored
        QTest::newRow("empty make is left out")
            << header + ",M1,6,40,0.4\n"
            << 0 << "" << 0 << QStringList{"Import"} << QStringList{} << old;
        // 'nan' is not accepted as fs, so the only row is left out and, with no valid row, a plain
        // 'Import' box ends the flow without any question.
        QTest::newRow("unreadable fs is left out")
            << header + "New,N1,6,nan,0.4\n"
            << 0 << "" << 0 << QStringList{"Import"} << QStringList{} << old;
        // A fourth row with fs 'abc' is left out; the question comes first, and accepting stores
        // N1 to N3 as in the 'add' row.
        QTest::newRow("a left-out row asks first, declined")
            << threeDrivers + "Bad,B1,6,abc,0.4\n"
            << cancel << "" << 0 << QStringList{"Import warnings"} << QStringList{} << old;
        QTest::newRow("a left-out row asks first, accepted")
            << threeDrivers + "Bad,B1,6,abc,0.4\n"
            << yes << "add" << 0 << QStringList{"Import warnings"} << both << added;
        // An empty file, and one lacking Re and Qts, end in 'Import error' before the import box;
        // a header alone, or rows without names, reach 'Import' with nothing to store.
        QTest::newRow("empty file")
            << "" << 0 << "" << 0 << QStringList{"Import error"} << QStringList{} << old;
        QTest::newRow("column missing")
            << "make,model,fs\nA,B,40\n"
            << 0 << "" << 0 << QStringList{"Import error"} << QStringList{} << old;
        QTest::newRow("header only")
            << header << 0 << "" << 0 << QStringList{"Import"} << QStringList{} << old;
        QTest::newRow("only rows without names")
            << header + ",,6,40,0.4\n"
            << 0 << "" << 0 << QStringList{"Import"} << QStringList{} << old;
    }
    void importFlow()
    {
        QFETCH(QString, file);
        QFETCH(int, warnings);
        QFETCH(QString, choice);
        QFETCH(int, confirm);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, rows);
        LibraryFixture f;
        const QTemporaryDir in;
        const QString path = in.filePath(QStringLiteral("in.csv"));
        // The file is written even in the '-' row, whose content is never read because no name is
        // chosen.
        QVERIFY(storeOldAndWrite(f, path, file.toUtf8()));

        DriverListWidget w(&f.db);
        // Spies deleteRequested, which the test expects to fire once, with -1 as its first
        // argument, after a stored import and never otherwise.
        QSignalSpy changed(&w, &DriverListWidget::deleteRequested);
        ScriptedPrompter prompter;
        DialogLog log;
        // Answers are queued in the order the import asks: file, warnings question, import box,
        // overwrite confirmation, completion box. acknowledge is queued in every row, whether or
        // not completion is reached.
        prompter.queueFileName(file == QLatin1String("-") ? QString() : path);
        if (warnings)
            prompter.queueButton(QMessageBox::StandardButton(warnings));
        if (!choice.isEmpty())
            prompter.queueDialog(log.importBox(choice));
        if (confirm)
            prompter.queueButton(QMessageBox::StandardButton(confirm));
        prompter.queueDialog(log.acknowledge());

        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        // The open dialog is requested exactly once in every row, starting at the home folder,
        // even where the import fails later.
        QCOMPARE(prompter.fileRequests.size(), 1);
        QVERIFY(!prompter.fileRequests.first().save);
        QCOMPARE(prompter.fileRequests.first().caption, QStringLiteral("Import CSV"));
        QCOMPARE(prompter.fileRequests.first().dir, QDir::homePath());
        QCOMPARE(prompter.fileRequests.first().filter, QStringLiteral("CSV files (*.csv)"));
        QCOMPARE(prompter.titles(), titles);
        QCOMPARE(log.titles, dialogs);
        QCOMPARE(f.rows(), rows);

        // Whether anything was stored is read off the dialogs, since the table expects 'Import
        // complete' only in rows whose drivers changed.
        const bool stored = dialogs.contains(QStringLiteral("Import complete"));
        QCOMPARE(changed.count(), stored ? 1 : 0);
        if (stored) {
            QCOMPARE(changed.first().first().toInt(), -1);
            // the page shows the new library
            QCOMPARE(w.findChild<QTableView*>("driverTable")->model()->rowCount(), rows.size());
        }
    }

    // A damaged file is named before anything is stored: a quote never
    // closed, or one with text after its closing quote, refuses it (the
    // cell would have swallowed rows after it), lines that are not UTF-8
    // are read as Windows-1252 and the question names them, and a last row
    // cut short is left out.
    void damagedFilesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("rows");
        const QByteArray notes("make,model,Re,fs,Qts,notes\n");
        const QStringList old = {"1:Old A", "2:Old B"};
        QTest::newRow("a notes cell never closed")
            << notes + "New,N1,6,40,0.4,fine\nNew,N2,6,41,0.4,\"8 inch cone\nNew,N3,6,42,0.4,\n"
            << "Import error"
            << "The quoted cell that opens on line 3 is never closed, so every line after it "
               "would be read into that one cell. The file may be damaged; nothing was imported."
            << old;
        QTest::newRow("a stray quote in the second row's notes")
            << notes + "New,N1,6,40,0.4,fine\nNew,N2,6,41,0.4,\"12 inch\nNew,N3,6,42,0.4,\n"
                       "New,N4,6,43,0.4,\"sealed, 20 L\"\nNew,N5,6,44,0.4,\n"
            << "Import error"
            << "The quoted cell that opens on line 3 has text after its closing quote on line 5, "
               "so its quotes do not pair up: a quote inside a quoted cell must be doubled, and a "
               "cell that only begins with a quote takes the lines after it into itself. The file "
               "may be damaged; nothing was imported."
            << old;
        QTest::newRow("Windows-1252")
            << notes + "M\xFCller,N1,6,40,0.4,\x93"
                       "sealed\x94\n"
            << "Import warnings"
            << "Line 2 is not UTF-8 text, so it was read as Windows-1252 (Western European); the "
               "rest of the file was read as UTF-8.\n\nImport anyway?"
            << old + QStringList{"3:M\u00FCller N1"};
        QTest::newRow("one Windows-1252 byte on the last line of a UTF-8 file")
            << notes + "M\xC3\xBCller,N1,6,40,0.4,\nBj\xC3\xB6rn,N2,6,41,0.4,\n"
                       "Caf\xE9,N3,6,42,0.4,\n"
            << "Import warnings"
            << "Line 4 is not UTF-8 text, so it was read as Windows-1252 (Western European); the "
               "rest of the file was read as UTF-8.\n\nImport anyway?"
            << old + QStringList{"3:M\u00FCller N1", "4:Bj\u00F6rn N2", "5:Caf\u00E9 N3"};
        QTest::newRow("a UTF-8 file cut inside a character")
            << notes + "M\xC3\xBCller,N1,6,40,0.4,\nBj\xC3\xB6rn,N2,6,41,0.4,caf\xC3"
            << "Import warnings"
            << "1 row left out:\n\n• line 3: the file ends inside a character of the last line: "
               "it was cut short, and the last value may be cut too\n\nImport anyway?"
            << old + QStringList{"3:M\u00FCller N1"};
        QTest::newRow("a row over two lines left out")
            << notes + "New,N1,6,40,0.4,\"two\nlines\",more\nNew,N2,6,41,0.4,\n"
            << "Import warnings"
            << "1 row left out:\n\n• lines 2–3: 7 cells, but the header has 6\n\nImport anyway?"
            << old + QStringList{"3:New N2"};
        // The appended row has 4 cells and no final line break, so it is left out as possibly cut,
        // while N1 to N3 are stored as ids 3 to 5.
        QTest::newRow("last row cut short")
            << threeDrivers.toUtf8() + "New,N4,6,30"
            << "Import warnings"
            << "1 row left out:\n\n• line 5: the last line has no line break and 4 cells, but the "
               "header has 5: the file may have been cut short\n\nImport anyway?"
            << old + QStringList{"3:New N1", "4:New N2", "5:New N3"};
    }
    void damagedFilesAreNamed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        QFETCH(QString, said);
        QFETCH(QStringList, rows);
        LibraryFixture f;
        const QTemporaryDir in;
        const QString path = in.filePath(QStringLiteral("in.csv"));
        QVERIFY(storeOldAndWrite(f, path, file));

        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(path);
        // The same answers serve every row: Yes to a question, add in the import box, then the
        // completion box.
        prompter.queueButton(QMessageBox::Yes);
        prompter.queueDialog(log.importBox(QStringLiteral("add")));
        prompter.queueDialog(log.acknowledge());
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);
        // value(0) gives an empty string when no box was shown, so a missing message fails the
        // comparison rather than asserting on an empty list.
        QCOMPARE(prompter.titles().value(0), title);
        QCOMPARE(prompter.shown.first().text, said);
        QCOMPARE(f.rows(), rows);
        // No replacement character was stored for a letter of the file.
        for (const DriverRecord& r : f.db.allDrivers())
            QVERIFY(!(r.make + r.model + r.notes).contains(QChar::ReplacementCharacter));
    }

    void importTexts_data()
    {
        // existing and found cover both plural forms: one into an empty library uses '1 driver'
        // and '0 drivers', two into one uses '2 drivers' and '1 driver'.
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("informative");
        QTest::addColumn<QString>("done");
        QTest::newRow("one into an empty library")
            << 0 << 1 << "Found <b>1 driver</b> in the file.<br><br>How should they be imported?"
            << "The database currently has <b>0 drivers</b>."
            << "Imported <b>1 driver</b> successfully.";
        QTest::newRow("two into one")
            << 1 << 2 << "Found <b>2 drivers</b> in the file.<br><br>How should they be imported?"
            << "The database currently has <b>1 driver</b>."
            << "Imported <b>2 drivers</b> successfully.";
    }
    void importTexts()
    {
        QFETCH(int, existing);
        QFETCH(int, found);
        QFETCH(QString, text);
        QFETCH(QString, informative);
        QFETCH(QString, done);
        LibraryFixture f;
        QList<DriverRecord> records;
        // Old O0, O1, and so on set the starting count the informative text reports.
        for (int i = 0; i < existing; ++i)
            records << named("Old", QStringLiteral("O%1").arg(i));
        QVERIFY(f.store(records));
        QString csv = header;
        for (int i = 0; i < found; ++i)
            csv += QStringLiteral("New,N%1,6,40,0.4\n").arg(i);
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"), csv.toUtf8()));

        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        DialogLog log;
        // Queue: file, overwrite in the import box, Yes to the confirmation, completion box; so
        // log.texts holds the import box at index 0 and the completion box at index 1.
        prompter.queueFileName(in.filePath("in.csv"));
        prompter.queueDialog(log.importBox("overwrite"));
        prompter.queueButton(QMessageBox::Yes);
        prompter.queueDialog(log.acknowledge());
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        QCOMPARE(log.texts.value(0), text);
        QCOMPARE(log.informative.value(0), informative);
        QCOMPARE(log.texts.value(1), done);
        QCOMPARE(prompter.titles(), QStringList{"Confirm overwrite"});
        QCOMPARE(prompter.shown.value(0).icon, QMessageBox::Warning);
        // For existing 1 and found 2 this expects 'delete all 1 existing driver and replace them
        // with the 2 imported drivers', each suffix chosen by its own count.
        QCOMPARE(prompter.shown.value(0).text,
                 QStringLiteral("This will permanently delete all %1 existing driver%2 and "
                                "replace them with the %3 imported driver%4.\n\nThis cannot be "
                                "undone. Proceed?")
                     .arg(QString::number(existing), existing == 1 ? "" : "s",
                          QString::number(found), found == 1 ? "" : "s"));
    }

    // A library whose count cannot be read is not an empty one: the
    // question and the confirmation say so instead of "0 drivers".
    void importWhenTheCountCannotBeRead()
    {
        LibraryFixture f;
        const QTemporaryDir in;
        QVERIFY(storeOldAndWrite(f, in.filePath("in.csv"), threeDrivers.toUtf8()));
        DriverListWidget w(&f.db);
        // Another program takes the table away after the list was read.
        QCOMPARE(f.execElsewhere(QStringLiteral("ALTER TABLE drivers RENAME TO kept")), QString());

        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(in.filePath("in.csv"));
        prompter.queueDialog(log.importBox("overwrite"));
        // Cancel answers the overwrite confirmation, which then yields 'Import cancelled'; no
        // completion box is queued.
        prompter.queueButton(QMessageBox::Cancel);
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        // The informative text carries the database's own error, so it must begin with the
        // explanation and also contain SQLite's 'no such table'.
        QVERIFY2(log.informative.value(0).startsWith(
                     "The number of drivers in the database cannot be read:<br>"),
                 qPrintable(log.informative.value(0)));
        QVERIFY2(log.informative.value(0).contains("no such table"),
                 qPrintable(log.informative.value(0)));
        QCOMPARE(prompter.titles(), QStringList({"Confirm overwrite", "Import cancelled"}));
        QCOMPARE(prompter.shown.value(1).text,
                 QStringLiteral("Nothing was imported: the library was left as it was."));
        // With no readable count the confirmation speaks of every driver rather than a number,
        // while the imported count, 3, still appears.
        QCOMPARE(prompter.shown.value(0).text,
                 QStringLiteral("This will permanently delete every existing driver (how many "
                                "cannot be read) and replace them with the 3 imported drivers."
                                "\n\nThis cannot be undone. Proceed?"));
        // The table is renamed back before the rows are read, so the comparison sees the old
        // library through the fixture, untouched.
        QCOMPARE(f.execElsewhere(QStringLiteral("ALTER TABLE kept RENAME TO drivers")), QString());
        QCOMPARE(f.rows(), (QStringList{"1:Old A", "2:Old B"}));
    }

    // Without a library there is nowhere to import to: said before a file
    // is chosen.
    void importWithoutALibrary()
    {
        // The database is closed before the widget is built, so the page has no open library; the
        // error must come before any file dialog, leaving fileRequests empty.
        LibraryFixture f;
        f.db.close();
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);
        QCOMPARE(prompter.fileRequests.size(), 0);
        QCOMPARE(prompter.titles(), QStringList{"Import error"});
        QCOMPARE(prompter.shown.value(0).icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.value(0).text,
                 QStringLiteral("No driver library is open, so nothing can be imported."));
    }

    // An index another tool added, whose entries leave drivers out, is not
    // what the export reads: every driver is exported, each once.
    void exportReadsPastAForeignIndex()
    {
        const QTemporaryDir dir;
        const QString library = dir.filePath("drivers.db");
        // 3000 drivers are written straight to a library file, then an index is added that leaves
        // some of them out; the page must still show all 3000.
        QVERIFY(TestSupport::writeLibrary(library, 3000));
        QVERIFY(TestSupport::addIndexLeavingOut(library, {7, 1007, 2007}));
        DriverDatabase db(library);
        QVERIFY2(db.open(), qPrintable(db.lastError()));
        DriverListWidget w(&db);
        QCOMPARE(w.findChild<QTableView*>("driverTable")->model()->rowCount(), 3000);

        ScriptedPrompter prompter;
        const QString path = dir.filePath("out.csv");
        prompter.queueFileName(path);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{"Export complete"});
        QCOMPARE(prompter.shown.first().text, "Exported 3000 drivers to:\n" + path);
        // Splits on newlines and bare commas; that holds here only while the cells up to 'model'
        // carry no quoted commas or line breaks.
        const QList<QByteArray> lines = readFile(path).split('\n');
        // The model column is located by its header name, so the check does not depend on the
        // export's column order.
        const qsizetype modelAt = lines.first().split(',').indexOf("model");
        QVERIFY(modelAt >= 0);
        QStringList models;
        // mid(1) skips the header, and the empty piece after the final newline is dropped.
        for (const QByteArray& line : lines.mid(1)) {
            if (!line.isEmpty())
                models << QString::fromUtf8(line.split(',').value(modelAt));
        }
        // Duplicates are removed before counting, so 3000 distinct models means none of the 3000
        // drivers is missing from the file.
        models.removeDuplicates();
        QCOMPARE(models.size(), 3000);
        QVERIFY(models.contains("Model 1006"));
    }

    void warningList_data()
    {
        // bad rows each carry an unreadable Re; the list shows at most 12 bullets, then '…and N
        // more.', so 30 bad give 12 bullets and '…and 18 more.'
        QTest::addColumn<int>("bad");
        QTest::addColumn<int>("bullets");
        QTest::addColumn<QString>("closing");
        QTest::newRow("one") << 1 << 1 << "";
        QTest::newRow("twelve") << 12 << 12 << "";
        QTest::newRow("thirteen") << 13 << 12 << "…and 1 more.\n";
        QTest::newRow("thirty") << 30 << 12 << "…and 18 more.\n";
    }
    void warningList()
    {
        QFETCH(int, bad);
        QFETCH(int, bullets);
        QFETCH(QString, closing);
        QString csv = header;
        for (int i = 0; i < bad; ++i)
            csv += QStringLiteral("New,N%1,x%1,40,0.4\n").arg(i);
        LibraryFixture f;
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"), csv.toUtf8()));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        prompter.queueFileName(in.filePath("in.csv"));
        // Cancel declines the warnings question, so nothing is stored and driverCount stays 0.
        prompter.queueButton(QMessageBox::Cancel);
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        QCOMPARE(prompter.titles(), QStringList{"Import warnings"});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Warning);
        QString list;
        for (int i = 0; i < bullets; ++i)
            list += QStringLiteral("• line %1, column 're': \"x%2\"\n").arg(i + 2).arg(i);
        list += closing;
        // 'value' takes an 's' for every count but 1, and the list and closing line sit between
        // the heading and 'Import anyway?'.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("%1 value%2 could not be read and would be imported as 0:\n\n")
                         .arg(QString::number(bad), bad == 1 ? "" : "s") +
                     list + QStringLiteral("\nImport anyway?"));
        QCOMPARE(f.db.driverCount(), 0);
    }

    // Cell texts come from the file: placeholders and markup in them show
    // exactly as typed.
    void warningCellsShowAsTyped()
    {
        // The placeholders %1, %2, %3 and the markup tags are cell content: this literal gets no
        // arg() call, so they reach the file exactly as typed.
        const QString csv =
            header + QStringLiteral("A,B,%1,40,<b>bold</b>%2%3\nC,D,6,<i>%1</i>,0.4\n");
        LibraryFixture f;
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"), csv.toUtf8()));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        prompter.queueFileName(in.filePath("in.csv"));
        prompter.queueButton(QMessageBox::Cancel);
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);
        QCOMPARE(prompter.shown.value(0).text,
                 QStringLiteral("2 values could not be read and would be imported as 0:\n\n"
                                "• line 2, column 're': \"%1\"\n"
                                "• line 2, column 'qts': \"<b>bold</b>%2%3\"\n"
                                "\n1 row left out:"
                                "\n\n• line 3: fs \"<i>%1</i>\" could not be read\n"
                                "\nImport anyway?"));
    }

    // Rows whose driver would not be valid are not stored: the question
    // names each with its reason, and the summary counts them.
    void leftOutRowsAreNamedAndCounted_data()
    {
        // As in warningList, at most 12 bullets are listed: 13 bad rows give 12 and '…and 1 more.'
        QTest::addColumn<int>("bad");
        QTest::addColumn<int>("bullets");
        QTest::addColumn<QString>("closing");
        QTest::newRow("one") << 1 << 1 << "";
        QTest::newRow("two") << 2 << 2 << "";
        QTest::newRow("thirteen") << 13 << 12 << "…and 1 more.\n";
    }
    void leftOutRowsAreNamedAndCounted()
    {
        QFETCH(int, bad);
        QFETCH(int, bullets);
        QFETCH(QString, closing);
        // Lines 2 and 3 are fine; then every third bad row lacks a model, the
        // others an fs the reader cannot read or one that is not above 0.
        QString csv = header + QStringLiteral("Good,G1,6,40,0.4\nGood,G2,6,50,0.4\n");
        QStringList reasons;
        // i % 3 cycles the reasons: 0 no model, 1 fs 'abc', 2 fs 0; for 13 rows the twelve listed
        // run the cycle four times.
        for (int i = 0; i < bad; ++i) {
            if (i % 3 == 0) {
                csv += QStringLiteral("Bad,,6,40,0.4\n");
                reasons << QStringLiteral("no model");
            } else if (i % 3 == 1) {
                csv += QStringLiteral("Bad,B%1,6,abc,0.4\n").arg(i);
                reasons << QStringLiteral("fs \"abc\" could not be read");
            } else {
                csv += QStringLiteral("Bad,B%1,6,0,0.4\n").arg(i);
                reasons << QStringLiteral("fs must be > 0");
            }
        }
        LibraryFixture f;
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"), csv.toUtf8()));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(in.filePath("in.csv"));
        prompter.queueButton(QMessageBox::Yes);
        prompter.queueDialog(log.importBox("add"));
        prompter.queueDialog(log.acknowledge());
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        QCOMPARE(prompter.titles(), QStringList{"Import warnings"});
        QString list;
        for (int i = 0; i < bullets; ++i)
            list += QStringLiteral("• line %1: %2\n").arg(QString::number(i + 4), reasons.at(i));
        list += closing;
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("%1 row%2 left out:\n\n")
                         .arg(QString::number(bad), bad == 1 ? "" : "s") +
                     list + QStringLiteral("\nImport anyway?"));
        // Only the two good rows count as found, and the completion text adds how many rows were
        // left out, with the same plural rule.
        QCOMPARE(log.texts.value(0),
                 QStringLiteral("Found <b>2 drivers</b> in the file.<br><br>How should they be "
                                "imported?"));
        QCOMPARE(log.texts.value(1),
                 QStringLiteral("Imported <b>2 drivers</b> successfully.<br>%1 row%2 left out.")
                     .arg(QString::number(bad), bad == 1 ? "" : "s"));
        QCOMPARE(f.rows(), (QStringList{"1:Good G1", "2:Good G2"}));
        // Every stored record must pass isValid(), so no left-out row slipped in.
        for (const DriverRecord& r : f.db.allDrivers())
            QVERIFY(r.isValid());
    }

    // A file whose every row is left out says why and stores nothing.
    void everyRowLeftOut()
    {
        LibraryFixture f;
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"),
                          (header + QStringLiteral("A,B,6,nan,0.4\n,C,6,40,0.4\n")).toUtf8()));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        prompter.queueFileName(in.filePath("in.csv"));
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{"Import"});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Warning);
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("No valid driver rows found in the file.\n\n2 rows left out:\n\n"
                                "• line 2: fs \"nan\" could not be read\n• line 3: no make\n"));
        QCOMPARE(f.db.driverCount(), 0);
    }

    // What the user is told of a spreadsheet's faults, and what is stored
    // when they import anyway (Yes) or not (Cancel).
    void spreadsheetFaults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("answer"); // to the question, 0 when none is asked
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("stored"); // make|model|Re|fs|Vas, in file order
        using S = QStringList;
        const int yes = QMessageBox::Yes;
        const int cancel = QMessageBox::Cancel;
        // h adds Vas_m3 as a sixth column; b is a good row whose stored form bStored comes from
        // QString::number, so 6 and 41 print without decimals.
        const QString h = QStringLiteral("make,model,Re,fs,Qts,Vas_m3\n");
        const QString b = QStringLiteral("B,X2,6,41,0.4,0.05\n");
        const QString bStored = QStringLiteral("B|X2|6|41|0.05");

        // A quote inside an unquoted cell is kept as text and raises no message, so no answer is
        // queued.
        QTest::newRow("stray quote is text")
            << h + "Ac\"me,X1,6,40,0.4,0.05\n" + b + "C,X3,6,42,0.4,0.05\n"
            << 0 << ""
            << "" << S{"Ac\"me|X1|6|40|0.05", bStored, "C|X3|6|42|0.05"};
        // '45,5' with a decimal comma adds a cell, 7 against the header's 6, so that row is left
        // out and only b is stored.
        QTest::newRow("decimal comma")
            << h + "A,X1,6,45,5,0.6,0.05\n" + b << yes << "Import warnings"
            << "1 row left out:\n\n• line 2: 7 cells, but the header has 6\n\nImport anyway?"
            << S{bStored};
        // Vas, Sd and mms are ignored as unknown columns, each named beside the column it
        // resembles; Cancel stores nothing.
        QTest::newRow("names without their units, declined")
            << "make,model,Re,fs,Qts,Vas,Sd,mms\nA,X1,6,40,0.4,45,0.02,0.03\n"
            << cancel << "Import warnings"
            << "3 columns of the header (line 1) not recognised and ignored:\n\n"
               "• \"Vas\", which resembles \"Vas_m3\"\n• \"Sd\", which resembles \"Sd_m2\"\n"
               "• \"mms\", which resembles \"mms_kg\"\n\nImport anyway?"
            << S{};
        // An unknown column is ignored; with no Vas column the stored Vas prints as 0.
        QTest::newRow("an unknown name, accepted")
            << "make,model,Re,fs,Qts,colour\nA,X1,6,40,0.4,red\n"
            << yes << "Import warnings"
            << "1 column of the header (line 1) not recognised and ignored:\n\n• \"colour\"\n\n"
               "Import anyway?"
            << S{"A|X1|6|40|0"};
        // Negative Re and a Vas above 99.999 are stored empty, which prints as 0, while a negative
        // fs leaves its whole row out.
        QTest::newRow("impossible values")
            << h + "A,X1,-6,40,0.4,1e308\nC,X3,6,-40,0.4,0.05\n"
            << yes << "Import warnings"
            << "2 impossible values would be imported as empty:\n\n"
               "• line 2, column 're': -6 Ω is negative\n"
               "• line 2, column 'vas_m3': 1e308 m³ is above 99.999 m³\n\n"
               "1 row left out:\n\n• line 3: fs -40 Hz is negative\n\nImport anyway?"
            << S{"A|X1|0|40|0"};
        QTest::newRow("unreadable and impossible, on the lines rows start on")
            << h + "A,\"X\n1\",six,40,0.4,-1\nB,X2,6,41,0.4,abc\n"
            << yes << "Import warnings"
            << "2 values could not be read and would be imported as 0:\n\n"
               "• line 2, column 're': \"six\"\n• line 4, column 'vas_m3': \"abc\"\n\n"
               "1 impossible value would be imported as empty:\n\n"
               "• line 2, column 'vas_m3': -1 m³ is negative\n\nImport anyway?"
            << S{"A|X\n1|0|40|0", "B|X2|6|41|0"};
        QTest::newRow("blank lines before the header")
            << "\n\n" + h + "A,X1,x,40,0.4,0.05\n"
            << yes << "Import warnings"
            << "1 value could not be read and would be imported as 0:\n\n"
               "• line 4, column 're': \"x\"\n\nImport anyway?"
            << S{"A|X1|0|40|0.05"};
        // Re_ohm is not taken as Re, so Re is missing and the import stops; the message also names
        // Re_ohm as resembling Re.
        QTest::newRow("a missing column beside what resembles it")
            << "make,model,Re_ohm,fs,Qts\nA,X1,6,40,0.4\n"
            << 0 << "Import error"
            << "Column 're' not found in CSV header.\nExpected format matches Corvane Export "
               "CSV.\n\n1 column of the header (line 1) not recognised and ignored:\n\n"
               "• \"Re_ohm\", which resembles \"Re\"\n"
            << S{};
        // fs 2001 is above the 2000 limit, so the only row is left out and 'Import' says nothing
        // is left to store.
        QTest::newRow("nothing left to import")
            << "make,model,Re,fs,Qts,colour\nA,X1,6,2001,0.4,red\n"
            << 0 << "Import"
            << "No valid driver rows found in the file.\n\n"
               "1 column of the header (line 1) not recognised and ignored:\n\n• \"colour\"\n\n"
               "1 row left out:\n\n• line 2: fs 2001 Hz is above 2000 Hz\n"
            << S{};
        // A datasheet's mH and mm/N typed into columns read in H and m/N: the
        // message names the unit. A date that cannot be read is stored as none.
        QTest::newRow("a date not read, Le and Cms in the datasheet's units")
            << "make,model,Re,fs,Qts,date,Le,Cms\nA,X1,6,40,0.4,01.05.2024,0.8,1.2\n"
               "B,X2,6,41,0.4,5/1/2024,0.0008,12\n"
            << yes << "Import warnings"
            << "2 dates could not be read (the file's dates are year-month-day, as 2024-05-01) "
               "and would be imported with no date, as an empty one is:\n\n"
               "• line 2, column 'date': \"01.05.2024\"\n"
               "• line 3, column 'date': \"5/1/2024\"\n\n"
               "2 impossible values would be imported as empty:\n\n"
               "• line 2, column 'le': 0.8 H is above 0.1 H\n"
               "• line 3, column 'cms': 12 m/N is above 10 m/N\n\nImport anyway?"
            << S{"A|X1|6|40|0", "B|X2|6|41|0"};
        // The 'sep=;' first line marks semicolon cells, and the file is refused with an error
        // naming that line.
        QTest::newRow("semicolons, as a spreadsheet writes them")
            << "sep=;\nid;make;model;Re;fs;Qts\n1;A;X1;6;40;0,4\n"
            << 0 << "Import error"
            << "The file's cells are separated by semicolons (its first line, \"sep=;\", says so), "
               "but a driver file separates them by commas, as Export CSV writes it. Save it from "
               "the spreadsheet as CSV with commas between the cells (and a point as the decimal "
               "separator); nothing was imported."
            << S{};
    }
    void spreadsheetFaults()
    {
        QFETCH(QString, file);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, stored);
        LibraryFixture f;
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"), file.toUtf8()));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(in.filePath("in.csv"));
        // Answers are queued only where the row needs them: a button when answer is nonzero, and
        // the import and completion boxes only when something is to be stored.
        if (answer)
            prompter.queueButton(QMessageBox::StandardButton(answer));
        if (!stored.isEmpty()) {
            prompter.queueDialog(log.importBox("add"));
            prompter.queueDialog(log.acknowledge());
        }
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        QCOMPARE(prompter.titles(), title.isEmpty() ? QStringList{} : QStringList{title});
        if (!title.isEmpty())
            QCOMPARE(prompter.shown.first().text, text);
        QCOMPARE(log.titles,
                 stored.isEmpty() ? QStringList{} : QStringList({"Import CSV", "Import complete"}));
        QList<DriverRecord> all = f.db.allDrivers();
        // Sorting by id puts the records in file order, the order 'stored' lists them in.
        std::sort(all.begin(), all.end(),
                  [](const DriverRecord& a, const DriverRecord& b) { return a.id < b.id; });
        QStringList got;
        for (const DriverRecord& r : all)
            got << QStringList{r.make, r.model, QString::number(r.Re), QString::number(r.fs),
                               QString::number(r.Vas)}
                       .join('|');
        QCOMPARE(got, stored);
    }

    // A long import reports its progress while reading and while storing;
    // Cancel in either stores nothing and says nothing more.
    void importProgress_data()
    {
        // progresses counts the progress dialogs shown: reading and storing, or reading alone when
        // cancelled there. Cancel points count steps, so 2 cancels at the second reading step and
        // 3 at the third storing step.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("cancelReadingAt"); // 0: never
        QTest::addColumn<int>("cancelStoringAt");
        QTest::addColumn<int>("progresses");
        QTest::newRow("runs to the end") << "add" << 0 << 0 << 2;
        QTest::newRow("cancelled while reading") << "" << 2 << 0 << 1;
        QTest::newRow("cancelled while adding") << "add" << 0 << 3 << 2;
        QTest::newRow("cancelled while overwriting") << "overwrite" << 0 << 3 << 2;
    }
    void importProgress()
    {
        QFETCH(QString, choice);
        QFETCH(int, cancelReadingAt);
        QFETCH(int, cancelStoringAt);
        QFETCH(int, progresses);
        LibraryFixture f;
        QVERIFY(storeOld(f));
        const QStringList before = f.rows();
        // 3000 rows with a long notes cell make a file the test expects to be read in several
        // pieces and stored in several batches.
        constexpr int count = 3000;
        QString csv = QStringLiteral("make,model,Re,fs,Qts,notes\n");
        for (int i = 0; i < count; ++i)
            csv +=
                QStringLiteral("New,N%1,6,40,0.4,a note long enough to fill a few pieces\n").arg(i);
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"), csv.toUtf8()));
        const qint64 size = QFileInfo(in.filePath("in.csv")).size();

        DriverListWidget w(&f.db);
        QSignalSpy changed(&w, &DriverListWidget::deleteRequested);
        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(in.filePath("in.csv"));
        // Two cancel points are queued, the first for the reading progress and the second for the
        // storing one; 0 lets that progress run out.
        prompter.queueProgressCancel(cancelReadingAt);
        prompter.queueProgressCancel(cancelStoringAt);
        bool readingClosedFirst = false;
        if (!choice.isEmpty()) {
            // Captures by reference, as prompter and log outlive the click; records whether
            // exactly one progress, the reading one, existed and was closed when the import box
            // opened.
            prompter.queueDialog([&](QDialog* dialog) {
                // The reading's progress is gone before anything is asked.
                readingClosedFirst =
                    prompter.progresses.size() == 1 && prompter.progresses.first().closed;
                return log.importBox(choice)(dialog);
            });
        }
        if (choice == QLatin1String("overwrite"))
            prompter.queueButton(QMessageBox::Yes);
        // Only a run without any cancel reaches the completion box; a cancelled one shows no
        // further box.
        const bool completes = cancelReadingAt == 0 && cancelStoringAt == 0;
        if (completes)
            prompter.queueDialog(log.acknowledge());
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        QCOMPARE(prompter.progresses.size(), progresses);
        const ScriptedPrompter::ProgressShown& reading = prompter.progresses.first();
        QCOMPARE(reading.title, QStringLiteral("Import CSV"));
        QCOMPARE(reading.label, QStringLiteral("Reading the file…"));
        // The reading total is the file's size in bytes and its steps are byte offsets,
        // increasing, the last equal to the size.
        QCOMPARE(reading.total, size);
        QVERIFY(reading.closed);
        QVERIFY(std::is_sorted(reading.steps.begin(), reading.steps.end()));
        if (cancelReadingAt == 0) {
            // Every piece of the file is a step, the last at its end.
            QVERIFY2(reading.steps.size() >= 3, qPrintable(QString::number(reading.steps.size())));
            QCOMPARE(reading.steps.last(), size);
            QVERIFY(readingClosedFirst);
            const ScriptedPrompter::ProgressShown& storing = prompter.progresses.at(1);
            QCOMPARE(storing.label, QStringLiteral("Storing the drivers…"));
            QCOMPARE(storing.total, qint64(count));
            QVERIFY(storing.closed);
            // A step every few hundred drivers, not one a driver.
            QVERIFY(storing.steps.size() >= 3 && storing.steps.size() <= count / 100);
            QVERIFY(std::is_sorted(storing.steps.begin(), storing.steps.end()));
            QVERIFY(storing.steps.last() <= count);
        } else {
            // Cancelling at step N ends the reading there, so exactly N steps were reported.
            QCOMPARE(reading.steps.size(), cancelReadingAt);
        }

        // Only an overwrite asks for confirmation, and it is asked even when storing is then
        // cancelled.
        QCOMPARE(prompter.titles(), choice == QLatin1String("overwrite")
                                        ? QStringList{"Confirm overwrite"}
                                        : QStringList{});
        if (completes) {
            QCOMPARE(log.titles, QStringList({"Import CSV", "Import complete"}));
            QCOMPARE(f.db.driverCount(), 2 + count);
            QCOMPARE(changed.count(), 1);
        } else {
            QCOMPARE(log.titles, choice.isEmpty() ? QStringList{} : QStringList{"Import CSV"});
            QCOMPARE(f.rows(), before);
            QCOMPARE(changed.count(), 0);
            // After a cancel the page still shows the two old rows.
            QCOMPARE(w.findChild<QTableView*>("driverTable")->model()->rowCount(), 2);
        }
    }

    // A long export reports its progress by drivers read and written; Cancel leaves
    // the file it was to replace as it was, and no stray file beside it.
    void exportProgress_data()
    {
        // cancelAt counts progress steps: 1 falls on the first step, 1024, while the library is
        // read; 4 falls on 4548, while the file is written.
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("runs to the end") << 0;
        QTest::newRow("cancelled while reading the library") << 1;
        QTest::newRow("cancelled while writing the file") << 4;
    }
    void exportProgress()
    {
        QFETCH(int, cancelAt);
        LibraryFixture f;
        QList<DriverRecord> records;
        for (int i = 0; i < 2500; ++i)
            records << named(QStringLiteral("M%1").arg(i), QStringLiteral("X"));
        // The 2500 records are stored with saveDriversAtomically directly, with true as its second
        // argument.
        QVERIFY(f.db.saveDriversAtomically(records, true));
        QTemporaryDir out;
        const QString path = out.filePath("drivers.csv");
        QVERIFY(writeFile(path, "old content\n"));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        prompter.queueProgressCancel(cancelAt);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);

        QCOMPARE(prompter.progresses.size(), 1);
        const ScriptedPrompter::ProgressShown& writing = prompter.progresses.first();
        QCOMPARE(writing.title, QStringLiteral("Export to CSV"));
        QCOMPARE(writing.label, QStringLiteral("Writing the drivers…"));
        // Reading the library is the first half, writing the file the second.
        QCOMPARE(writing.total, qint64(5000));
        QVERIFY(writing.closed);
        if (cancelAt == 0) {
            // Steps come every 1024 drivers in each half: reading reports 1024 and 2048, writing
            // then 2500 + 1024 = 3524, 2500 + 2048 = 4548, and the end, 5000; the reading's end,
            // 2500, is no step of its own.
            QCOMPARE(writing.steps, (QList<qint64>{1024, 2048, 3524, 4548, 5000}));
            QCOMPARE(prompter.titles(), QStringList{"Export complete"});
            QCOMPARE(QString::fromUtf8(readFile(path)), driversToCsv(f.db.allDrivers()));
        } else {
            // A cancelled export shows no box at all and leaves the old content in place.
            QCOMPARE(writing.steps.size(), cancelAt);
            QCOMPARE(prompter.titles(), QStringList{});
            QCOMPARE(readFile(path), QByteArray("old content\n"));
        }
        // In every row the folder holds only drivers.csv, so no partial output remains beside it.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"drivers.csv"});
    }

    // A store that fails part-way leaves the library exactly as it was.
    void importIsAtomic_data()
    {
        // QtTest pairs this table with importIsAtomic by name, even though that slot is declared
        // further down.
        QTest::addColumn<QString>("choice");
        QTest::newRow("add") << "add";
        QTest::newRow("overwrite") << "overwrite";
    }
    // Another library moved over the open one: the import stores nothing,
    // says why, and the page shows the library now at the path; a refresh
    // of the page does the same unasked.
    void libraryFileReplacedUnderThePage_data()
    {
        // importing chooses whether an import or a plain refresh is the first to meet the replaced
        // file.
        QTest::addColumn<bool>("importing");
        QTest::newRow("import") << true;
        QTest::newRow("refresh") << false;
    }
    void libraryFileReplacedUnderThePage()
    {
        QFETCH(bool, importing);
        const QTemporaryDir elsewhere;
        const QString other = elsewhere.filePath("other.db");
        QVERIFY(writeOtherLibrary(other));
        LibraryFixture f;
        QVERIFY(storeOld(f));
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("in.csv"), "make,model,Re,fs,Qts\nNew,N1,6,40,0.4\n"));
        DriverListWidget w(&f.db);
        QCOMPARE(w.findChild<QTableView*>("driverTable")->model()->rowCount(), 2);
        // As mv does it: QFile::rename would not replace the file.
        QCOMPARE(std::rename(QFile::encodeName(other).constData(),
                             QFile::encodeName(f.db.path()).constData()),
                 0);
        // The moved-in file is hashed before the page acts, so a matching hash afterwards shows
        // nothing was written to it.
        const QByteArray moved = TestSupport::fileSha256(f.db.path());

        ScriptedPrompter prompter;
        DialogLog log;
        // said is the shared explanation: the import error puts the unchanged-database line before
        // it, while a refresh shows it alone under 'Library file changed'.
        const QString said = f.db.path() +
                             " was replaced by another file while the program had it open, so "
                             "nothing was written to either file. The file now at that path was "
                             "opened as the library.";
        if (importing) {
            prompter.queueFileName(in.filePath("in.csv"));
            // An answer for the import box is queued in case it is reached; no completion box is
            // queued, as the store must fail.
            prompter.queueDialog(log.importBox("add"));
            QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);
            QCOMPARE(prompter.titles(), QStringList{"Import error"});
            QCOMPARE(prompter.shown.first().text,
                     "The drivers could not be stored, so the database was left unchanged:\n" +
                         said);
        } else {
            w.refresh();
            QCOMPARE(prompter.titles(), QStringList{"Library file changed"});
            QCOMPARE(prompter.shown.first().text, said);
        }
        // Both the fixture and the page now see the moved-in library's single row.
        QCOMPARE(f.rows(), QStringList{"1:Other X1"});
        QCOMPARE(w.findChild<QTableView*>("driverTable")->model()->rowCount(), 1);
        QCOMPARE(TestSupport::fileSha256(f.db.path()), moved);
    }

    // The library file changed under the page before an export: the export
    // says what happened to the file, as every read for an action does,
    // rather than what SQLite then finds in it, and the file it was to
    // replace stays as it was.
    void exportAfterTheLibraryFileChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said"); // after the library's path
        // nothing ends two of the three expected texts; the 'other library moved over' row has its
        // own wording about either file.
        const QString nothing = " while the program had it open, so nothing was written to it.";
        // Stat tells a file cut short from a smaller one copied over it by
        // nothing but its size.
        QTest::newRow("cut short") << "cut short"
                                   << "was cut short, or a smaller file was copied over it (its "
                                      "size went from 53248 to 4096 bytes)," +
                                          nothing + " Opening the file now at that path failed:";
        QTest::newRow("emptied") << "emptied"
                                 << "was emptied" + nothing +
                                        " A new, empty library was started there.";
        QTest::newRow("other library moved over")
            << "other library moved over"
            << "was replaced by another file while the program had it open, so nothing was "
               "written to either file. The file now at that path was opened as the library.";
    }
    void exportAfterTheLibraryFileChanged()
    {
        QFETCH(QString, change);
        QFETCH(QString, said);
        const QTemporaryDir elsewhere;
        const QString other = elsewhere.filePath("other.db");
        QVERIFY(writeOtherLibrary(other));
        LibraryFixture f;
        // More than the first page holds, so that a cut leaves some out.
        QList<DriverRecord> records;
        // The 'cut short' row relies on these 40 records of 900-character notes giving the library
        // the 53248 bytes its message quotes, before truncation to 4096.
        for (int i = 0; i < 40; ++i) {
            records << named("Old", QStringLiteral("M%1").arg(i));
            records.last().notes = QString(900, QLatin1Char('n'));
        }
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        const QString path = f.db.path();
        // Another program's commit, which the program has read since: the
        // pages the page showed are no longer what SQLite holds of the file.
        QCOMPARE(
            TestSupport::sqliteSession(path, "UPDATE drivers SET notes = 'other' WHERE id = 1"),
            QString());
        QVERIFY(f.db.checkFile());
        // truncate shrinks the file to 4096 bytes or empties it; mv moves the other library over
        // the path, replacing the open file.
        if (change == "cut short")
            QVERIFY(TestSupport::runProgram("truncate", {"-s", "4096", path}).ok());
        else if (change == "emptied")
            QVERIFY(TestSupport::runProgram("truncate", {"-s", "0", path}).ok());
        else
            QVERIFY(TestSupport::runProgram("mv", {other, path}).ok());

        const QTemporaryDir out;
        const QString target = out.filePath("existing.csv");
        QVERIFY(writeFile(target, "old content\n"));
        ScriptedPrompter prompter;
        prompter.queueFileName(target);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{"Export error"});
        // Only the start is compared, because after the path and what happened comes text that
        // differs by row, such as why opening the new file failed.
        const QString text = prompter.shown.first().text;
        QVERIFY2(text.startsWith("Cannot read the driver library, so nothing was exported and " +
                                 target + " was left as it was:\n" + path + " " + said),
                 qPrintable(text));
        // The export target keeps its old bytes in all three rows.
        QCOMPARE(readFile(target), QByteArray("old content\n"));
    }

    // Moved over while another program still reads the library that was
    // there: each refresh tries again, the page tells it once and shows
    // nothing of either library; once that program is done, the page shows
    // the library now at the path and says so.
    void libraryFileReplacedWhileAnotherProgramReads()
    {
        const QTemporaryDir elsewhere;
        const QString other = elsewhere.filePath("other.db");
        QVERIFY(writeOtherLibrary(other));
        LibraryFixture f;
        QVERIFY(storeOld(f));
        DriverListWidget w(&f.db);
        // It commits, then keeps its snapshot: the journal cannot start over.
        auto reader = std::make_unique<TestSupport::SqliteShell>(f.db.path());
        // The UPDATE commits; BEGIN and the SELECT then leave a read transaction open in the shell
        // until reader is reset.
        QVERIFY(reader->run("UPDATE drivers SET notes = 'read' WHERE id = 1; BEGIN; SELECT "
                            "COUNT(*) FROM drivers"));
        // This refresh lets the page read the library while the reader still holds it, before the
        // move.
        w.refresh();
        QVERIFY(TestSupport::runProgram("mv", {other, f.db.path()}).ok());

        auto* table = w.findChild<QTableView*>("driverTable");
        {
            // This prompter records only the two refreshes in the block: together they must give
            // one message, and the table must be empty.
            ScriptedPrompter prompter;
            w.refresh();
            w.refresh();
            QCOMPARE(prompter.titles(), QStringList{"Library file changed"});
            QVERIFY2(prompter.shown.first().text.contains(
                         "Another program is still using the library that was there"),
                     qPrintable(prompter.shown.first().text));
            QCOMPARE(table->model()->rowCount(), 0);
        }
        // Resetting the reader ends its session and the transaction it kept open.
        reader.reset();
        ScriptedPrompter prompter;
        w.refresh();
        QCOMPARE(prompter.titles(), QStringList{"Library file changed"});
        QVERIFY2(prompter.shown.first().text.endsWith(
                     "The file now at that path was opened as the library."),
                 qPrintable(prompter.shown.first().text));
        // Once the reader is gone, the fixture sees only the moved-in library's row.
        QCOMPARE(f.rows(), QStringList{"1:Other X1"});
        QCOMPARE(table->model()->rowCount(), 1);
        // A further refresh with the new library open adds no message, so shown stays at one.
        w.refresh();
        QCOMPARE(prompter.shown.size(), 1);
    }

    void importIsAtomic()
    {
        QFETCH(QString, choice);
        LibraryFixture f;
        QVERIFY(storeOld(f));
        // The store fails part way, at the second driver.
        QCOMPARE(f.execElsewhere(TestSupport::refusingIndex("refuse", "Boom")), QString());
        const QStringList before = f.rows();
        const QTemporaryDir in;
        // N1 comes before Boom, so the failure comes after one driver was already written in the
        // store; the row comparison shows that write undone as well.
        QVERIFY(
            writeFile(in.filePath("in.csv"),
                      (header + "New,N1,6,40,0.4\nBoom,B1,6,40,0.4\nNew,N3,6,40,0.4\n").toUtf8()));

        DriverListWidget w(&f.db);
        QSignalSpy changed(&w, &DriverListWidget::deleteRequested);
        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(in.filePath("in.csv"));
        prompter.queueDialog(log.importBox(choice));
        // Overwrite also needs Yes to the confirmation; no completion box is queued, as the store
        // fails.
        if (choice == QLatin1String("overwrite"))
            prompter.queueButton(QMessageBox::Yes);
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        // The error is the last box; with overwrite, the confirmation comes before it.
        QCOMPARE(prompter.titles().last(), QStringLiteral("Import error"));
        const QString message = prompter.shown.last().text;
        QVERIFY2(message.contains(QLatin1String("left unchanged")), qPrintable(message));
        // The message names the failing driver by position and total, 2 of 3, with its make and
        // model, and carries the index's refusal text.
        QVERIFY2(message.contains(QLatin1String("Driver 2 of 3 (Boom B1)")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String(TestSupport::refusedByIndex)), qPrintable(message));
        QCOMPARE(log.titles, QStringList{"Import CSV"});
        QCOMPARE(f.rows(), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(w.findChild<QTableView*>("driverTable")->model()->rowCount(), 2);
    }

    // What a spreadsheet program saves: a byte-order mark, CR LF line ends,
    // quoted fields holding commas, quotes and line breaks.
    void spreadsheetFileImportsCleanly()
    {
        // Byte-order mark first, CR LF endings, a quoted make holding a comma, a quoted model with
        // doubled quotes, notes holding CR LF inside quotes, and a closing blank line that must
        // not become a row.
        const QByteArray bytes =
            "\xEF\xBB\xBF"
            "make,model,Re,fs,Qts,Vas_m3,date,notes\r\n"
            "\"Hollin, Vale\",HV150,6.2,45.5,0.52,0.0045,2023-11-02,\"line one\r\nline two\"\r\n"
            "Aldenmoor,\"AM18 \"\"Prime\"\"\",5.8,38,0.38,,2024-01-15,\r\n"
            "\r\n";
        LibraryFixture f;
        const QTemporaryDir in;
        QVERIFY(writeFile(in.filePath("sheet.csv"), bytes));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(in.filePath("sheet.csv"));
        prompter.queueDialog(log.importBox("add"));
        prompter.queueDialog(log.acknowledge());
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        // No message box at all: none of these spreadsheet habits may raise a warning or an error.
        QCOMPARE(prompter.titles(), QStringList{});
        QCOMPARE(log.titles, QStringList({"Import CSV", "Import complete"}));
        QList<DriverRecord> all = f.db.allDrivers(); // newest first
        QCOMPARE(all.size(), 2);
        // Newest first, so index 0 is the second data row and index 1 the first.
        const DriverRecord& aldenmoor = all.at(0);
        const DriverRecord& hollin = all.at(1);
        QCOMPARE(hollin.make, QStringLiteral("Hollin, Vale"));
        QCOMPARE(hollin.model, QStringLiteral("HV150"));
        COMPARE_NEAR(hollin.fs, 45.5, 1e-15, 0);
        COMPARE_NEAR(hollin.Vas, 0.0045, 1e-15, 0);
        QCOMPARE(hollin.date_measured, QDate(2023, 11, 2));
        // The CR LF inside the quoted notes comes back as a single newline.
        QCOMPARE(hollin.notes, QStringLiteral("line one\nline two"));
        QCOMPARE(aldenmoor.model, QStringLiteral("AM18 \"Prime\""));
        QCOMPARE(aldenmoor.notes, QString());
        // An empty Vas cell is stored as 0 and, unlike an impossible value, raises no warning,
        // since no message box was shown.
        QCOMPARE(aldenmoor.Vas, 0.0);
    }

    // Files that end their lines with CR alone still have one driver a line.
    void carriageReturnLineEnds()
    {
        LibraryFixture f;
        const QTemporaryDir in;
        // Lines end with CR alone; the two rows must still be split into separate drivers with ids
        // 1 and 2.
        QVERIFY(writeFile(in.filePath("mac.csv"),
                          "make,model,Re,fs,Qts\rA,A1,6,40,0.4\rB,B1,6,41,0.4\r"));
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        DialogLog log;
        prompter.queueFileName(in.filePath("mac.csv"));
        prompter.queueDialog(log.importBox("add"));
        prompter.queueDialog(log.acknowledge());
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{});
        QCOMPARE(f.rows(), QStringList({"1:A A1", "2:B B1"}));
    }

    // What the page exports, it imports again unchanged: an undated driver
    // stays undated.
    void exportThenImport_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("dated") << QDate(2022, 7, 9);
        QTest::newRow("undated") << QDate();
    }
    void exportThenImport()
    {
        QFETCH(QDate, date);
        LibraryFixture f;
        // Make, model and notes hold commas, quotes, a newline and edge spaces, and the numbers
        // carry many digits, so the export must quote and the import unquote without losing
        // anything.
        DriverRecord r = named("Mäker, \"Pro\"", "AM18\nrev 2", 41.123456789012345);
        r.date_measured = date;
        r.notes = QStringLiteral("  spaced, \"quoted\"\nnext line  ");
        r.Vas = 0.0123456789;
        r.Le = 4.7e-4;
        QList<DriverRecord> records = {r};
        QVERIFY(f.store(records));
        const QTemporaryDir out;
        const QString path = out.filePath("drivers.csv");
        DriverListWidget w(&f.db);
        ScriptedPrompter prompter;
        DialogLog log;
        // The same path is queued twice, first for the export's save dialog, then for the import's
        // open dialog. Buttons are used in order: Ok for 'Export complete', then Yes for 'Confirm
        // overwrite'.
        prompter.queueFileName(path);
        prompter.queueFileName(path);
        prompter.queueDialog(log.importBox("overwrite"));
        prompter.queueButton(QMessageBox::Ok);
        prompter.queueButton(QMessageBox::Yes);
        prompter.queueDialog(log.acknowledge());
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        QTest::mouseClick(button(w, "importButton"), Qt::LeftButton);

        QCOMPARE(prompter.titles(), QStringList({"Export complete", "Confirm overwrite"}));
        const QList<DriverRecord> back = f.db.allDrivers();
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().make, r.make);
        QCOMPARE(back.first().model, r.model);
        QCOMPARE(back.first().notes, r.notes);
        QCOMPARE(back.first().date_measured, r.date_measured);
        // An undated driver must come back with a null date, not a default one.
        QCOMPARE(back.first().date_measured.isNull(), date.isNull());
        // Floating values are compared within the tolerances given rather than exactly.
        COMPARE_NEAR(back.first().fs, r.fs, 1e-14, 0);
        COMPARE_NEAR(back.first().Vas, r.Vas, 1e-14, 0);
        COMPARE_NEAR(back.first().Le, r.Le, 1e-14, 0);
    }
};

// TestCsvFlow is declared with Q_OBJECT in this source file, so its meta-object code is generated
// into tst_csvflow.moc, which must be included after the class.
CORVANE_TEST_MAIN(TestCsvFlow)
#include "tst_csvflow.moc"
