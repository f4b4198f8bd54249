#include "AppFixture.h"
#include "DriverListWidget.h"
#include "EnclosureWidget.h"
#include "FileStat.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <unistd.h>

using namespace AppFixture;

namespace {

// How the file the user picks reaches the library.
enum class Way { Itself, SymbolicLink, HardLink, Wal, Shm, Journal, UpAndBack, Relative };

const QStringList libraryDrivers = {QStringLiteral("W8"), QStringLiteral("T6"),
                                    QStringLiteral("S12")};

// The digest of each of the files, read by another program: this process
// holds the library open, and a descriptor of its own on the file would
// drop SQLite's locks when closed.
QString digests(const QStringList& paths)
{
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), paths);
    if (!sum.waitForFinished(10000) || sum.exitCode() != 0)
        return QStringLiteral("sha256sum failed: ") +
               QString::fromLocal8Bit(sum.readAllStandardError());
    return QString::fromLatin1(sum.readAllStandardOutput());
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                  QDir::NoDotAndDotDot);
}

// Every file dialog of the window: the button (or shortcut) that opens it
// on its page, whether it writes the file chosen, and the title of its
// refusal.
struct Chooser {
    const char* name;
    int page;
    const char* button;
    bool writes;
    const char* title;
};
const Chooser choosers[] = {
    {"Save Model", pageIndex<EnclosureWidget>(), "saveModelButton", true, "Save error"},
    {"Load Model", pageIndex<EnclosureWidget>(), "loadModelButton", false, "Load error"},
    {"Save Project", pageIndex<EnclosureWidget>(), "saveProjectButton", true, "Save error"},
    {"Load Project", pageIndex<EnclosureWidget>(), "loadProjectButton", false, "Load error"},
    {"Export PDF", pageIndex<EnclosureWidget>(), "exportPdfButton", true, "PDF Export"},
    {"Export CSV", pageIndex<DriverListWidget>(), "exportButton", true, "Export error"},
    {"Import CSV", pageIndex<DriverListWidget>(), "importButton", false, "Import error"},
    // The page's shortcuts reach the same dialogs.
    {"Save Project by Ctrl+S", pageIndex<EnclosureWidget>(), "Ctrl+S", true, "Save error"},
    {"Load Project by Ctrl+O", pageIndex<EnclosureWidget>(), "Ctrl+O", false, "Load error"},
};

// The POSIX locks this process holds on the given files, as the kernel
// lists them: what SQLite holds on the library, its journal and its index.
QSet<QString> locksHeld(const QStringList& paths)
{
    QSet<QString> inodes;
    for (const QString& path : paths) {
        const FileStat file = statOf(path);
        if (file.exists)
            inodes.insert(QString::number(file.inode));
    }
    QFile list(QStringLiteral("/proc/locks"));
    QSet<QString> held;
    if (!list.open(QIODevice::ReadOnly))
        return held;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        // "1: POSIX ADVISORY READ pid major:minor:inode start end"
        if (f.size() >= 8 && f.at(4) == pid && inodes.contains(f.at(5).section(u':', 2)))
            held.insert(f.mid(1).join(QLatin1Char(' ')));
    }
    return held;
}

} // namespace

Q_DECLARE_METATYPE(Way)

// Every file dialog of the window refuses the driver library, whatever path
// leads to it, before the file is opened or replaced: the library keeps
// every byte and its drivers.
class TestFileChoosers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        removeDatabase();
        QList<DriverRecord> drivers;
        for (const QString& model : libraryDrivers)
            drivers << driver(QStringLiteral("Acme"), model);
        QCOMPARE(storeDrivers(drivers).size(), libraryDrivers.size());
        w = std::make_unique<MainWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Designs to save and export.
        auto* enclosure = page<EnclosureWidget>(*w);
        QVERIFY(click(enclosure, QStringLiteral("addModelButton")));
        QVERIFY(click(enclosure, QStringLiteral("addModelButton")));
    }
    void cleanupTestCase() { w.reset(); }

    void theLibraryIsRefused_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Way>("way");
        const struct {
            const char* name;
            Way way;
        } ways[] = {{"the library", Way::Itself},
                    {"a symbolic link to it", Way::SymbolicLink},
                    {"a hard link to it", Way::HardLink},
                    {"its -wal", Way::Wal},
                    {"its -shm", Way::Shm},
                    {"its -journal, not there", Way::Journal},
                    {"a path through a folder and back up", Way::UpAndBack},
                    {"its -wal by a path relative to the working folder", Way::Relative}};
        for (const Chooser& chooser : choosers) {
            for (const auto& way : ways)
                QTest::addRow("%s: %s", chooser.name, way.name)
                    << chooser.page << chooser.button << chooser.writes << chooser.title << way.way;
        }
    }
    void theLibraryIsRefused()
    {
        QFETCH(int, place);
        QFETCH(QString, button);
        QFETCH(bool, writes);
        QFETCH(QString, title);
        QFETCH(Way, way);
        const QString library = databasePath();
        const QString folder = QFileInfo(library).path();
        QTemporaryDir elsewhere;
        const QString workingFolder = QDir::currentPath();
        const auto backToWorkingFolder = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
        QString chosen;
        switch (way) {
        case Way::Itself:
            chosen = library;
            break;
        case Way::SymbolicLink:
            chosen = elsewhere.filePath(QStringLiteral("chosen.file"));
            QVERIFY(QFile::link(library, chosen));
            break;
        case Way::HardLink:
            // A hard link must share the library's file system.
            chosen = folder + QStringLiteral("/chosen.file");
            QCOMPARE(::link(QFile::encodeName(library).constData(),
                            QFile::encodeName(chosen).constData()),
                     0);
            break;
        case Way::Wal:
            chosen = library + QStringLiteral("-wal");
            break;
        case Way::Shm:
            chosen = library + QStringLiteral("-shm");
            break;
        case Way::Journal:
            chosen = library + QStringLiteral("-journal");
            break;
        case Way::UpAndBack:
            chosen = QStringLiteral("%1/../%2/%3")
                         .arg(folder, QFileInfo(folder).fileName(), QFileInfo(library).fileName());
            break;
        case Way::Relative:
            QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("working")));
            QVERIFY(QDir::setCurrent(elsewhere.filePath(QStringLiteral("working"))));
            chosen = QDir::current().relativeFilePath(library + QStringLiteral("-wal"));
            QVERIFY(chosen.startsWith(QLatin1String("../")));
            break;
        }
        const auto removeHardLink = qScopeGuard([&] {
            if (way == Way::HardLink)
                QFile::remove(chosen);
        });
        // The write-ahead log holds what is not yet in the file; the shared
        // index changes under every reader, so it is left out.
        const QStringList kept{library, library + QStringLiteral("-wal")};
        const QString before = digests(kept);
        const QStringList entries = folderEntries(folder);

        QTest::keyClick(w.get(), place == pageIndex<EnclosureWidget>() ? Qt::Key_1 : Qt::Key_2,
                        Qt::ControlModifier);
        QCOMPARE(currentPage(*w), place);
        QWidget* shown = w->pageAt(place);
        ScriptedPrompter prompter;
        prompter.queueDialog([](QDialog*) { return int(QDialog::Accepted); }); // report choice
        prompter.queueFileName(chosen);
        if (button.startsWith(QLatin1String("Ctrl+")))
            QTest::keySequence(shown, QKeySequence(button));
        else
            QVERIFY(click(shown, button));

        const QString name = QFileInfo(chosen).fileName();
        const bool journal =
            way == Way::Wal || way == Way::Shm || way == Way::Journal || way == Way::Relative;
        QString what = journal ? QStringLiteral("one of the driver library's journal files")
                               : QStringLiteral("the driver library");
        if (way == Way::SymbolicLink || way == Way::HardLink)
            what += QStringLiteral(" (corvane_drivers.db)");
        const QString outcome = !writes ? QStringLiteral("not a file to read; it was not opened.")
                                : way == Way::Journal
                                    ? QStringLiteral("not a file to save to; nothing was written.")
                                    : QStringLiteral("not a file to save to; it was not replaced.");
        QCOMPARE(prompter.titles(), QStringList{title});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\"%1\" is %2, %3").arg(name, what, outcome));

        QCOMPARE(digests(kept), before);
        QCOMPARE(folderEntries(folder), entries);
        if (way == Way::SymbolicLink)
            QCOMPARE(QFileInfo(chosen).symLinkTarget(), library);
        // The library still lists its drivers.
        QTest::keyClick(w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), libraryDrivers.size());
    }

    // Another program moves the library, or its whole folder, away while the
    // window has it open: SQLite still has the moved files open, and writing
    // over one of them would destroy the library the window goes on using.
    void theLibraryMovedAwayIsRefused_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("folderMoved");
        QTest::addColumn<QString>("suffix");
        // Two that write, and both kinds of file that is read.
        for (const Chooser& chooser : choosers) {
            if (!QList<QByteArray>{"Save Project", "Export PDF", "Load Model", "Import CSV"}
                     .contains(chooser.name))
                continue;
            QTest::addRow("%s: the file moved", chooser.name)
                << chooser.page << chooser.button << chooser.writes << chooser.title << false
                << QString();
            QTest::addRow("%s: its folder moved", chooser.name)
                << chooser.page << chooser.button << chooser.writes << chooser.title << true
                << QString();
            QTest::addRow("%s: its folder moved, its -wal", chooser.name)
                << chooser.page << chooser.button << chooser.writes << chooser.title << true
                << QStringLiteral("-wal");
        }
    }
    void theLibraryMovedAwayIsRefused()
    {
        QFETCH(int, place);
        QFETCH(QString, button);
        QFETCH(bool, writes);
        QFETCH(QString, title);
        QFETCH(bool, folderMoved);
        QFETCH(QString, suffix);
        const QString library = databasePath();
        const QString folder = QFileInfo(library).path();
        const QString movedFolder = folder + QStringLiteral(".moved");
        const QString from = folderMoved ? folder : library;
        const QString to = folderMoved ? movedFolder : folder + QStringLiteral("/moved.db");
        const auto move = [](const QString& a, const QString& b) {
            return QProcess::execute(QStringLiteral("mv"), {a, b}) == 0;
        };
        // The page first: showing the list reads the library anew.
        QTest::keyClick(w.get(), place == pageIndex<EnclosureWidget>() ? Qt::Key_1 : Qt::Key_2,
                        Qt::ControlModifier);
        QVERIFY(move(from, to));
        auto moveBack = qScopeGuard([&] { move(to, from); });
        const QString chosen =
            (folderMoved ? movedFolder + QStringLiteral("/corvane_drivers.db") : to) + suffix;
        const QStringList kept = {folderMoved ? movedFolder + QStringLiteral("/corvane_drivers.db")
                                              : to};
        const QString before = digests(kept);

        ScriptedPrompter prompter;
        prompter.queueDialog([](QDialog*) { return int(QDialog::Accepted); }); // report choice
        prompter.queueFileName(chosen);
        QVERIFY(click(w->pageAt(place), button));

        const QString name = QFileInfo(chosen).fileName();
        QString what = suffix.isEmpty()
                           ? QStringLiteral("the driver library")
                           : QStringLiteral("one of the driver library's journal files");
        if (!folderMoved)
            what += QStringLiteral(" (corvane_drivers.db)");
        QCOMPARE(prompter.titles(), QStringList{title});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\"%1\" is %2, %3")
                     .arg(name, what,
                          writes ? QStringLiteral("not a file to save to; it was not replaced.")
                                 : QStringLiteral("not a file to read; it was not opened.")));
        QCOMPARE(digests(kept), before);
        moveBack.dismiss();
        QVERIFY(move(to, from));
        // Back at its path, the library is the one the window has open.
        QTest::keyClick(w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), libraryDrivers.size());
    }

    // A file of the library's name in another folder, or a copy of it, is
    // the user's own file.
    // The real dialog behind every chooser lists the library's folder, the
    // folder it starts in, without opening the library's files: a
    // descriptor of this process closed on one would drop SQLite's locks,
    // and another program would take the library for unused.
    void listingTheLibrarysFolderKeepsItsLocks_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("button");
        for (const Chooser& chooser : choosers)
            QTest::newRow(chooser.name) << chooser.page << chooser.button;
    }
    void listingTheLibrarysFolderKeepsItsLocks()
    {
        QFETCH(int, place);
        QFETCH(QString, button);
        const QString library = databasePath();
        const QString folder = QFileInfo(library).path();
        QSettings settings;
        for (const char* key :
             {"files/csvFolder", "files/modelFolder", "files/projectFolder", "files/pdfFolder"})
            settings.setValue(QLatin1String(key), folder);
        const QStringList files{library, library + QStringLiteral("-wal"),
                                library + QStringLiteral("-shm")};
        const QSet<QString> before = locksHeld(files);
        QVERIFY2(!before.isEmpty(), "SQLite holds no lock on the library to watch");

        // The shortcuts act in the active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), place == pageIndex<EnclosureWidget>() ? Qt::Key_1 : Qt::Key_2,
                        Qt::ControlModifier);
        QCOMPARE(currentPage(*w), place);
        QWidget* shown = w->pageAt(place);
        bool listed = false;
        bool loaded = false;
        QSet<QString> whileListed;
        QString listedFolder;
        // The real dialogs run modally: a timer answers them from inside,
        // within the test fixture's patience with a modal dialog.
        QTimer watch;
        watch.setInterval(20);
        QElapsedTimer clock;
        QElapsedTimer sinceLoaded;
        QPointer<QFileSystemModel> watched;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                auto* model = chooser->findChild<QFileSystemModel*>();
                if (!model)
                    return;
                if (watched != model) {
                    watched = model;
                    clock.start();
                    QObject::connect(model, &QFileSystemModel::directoryLoaded,
                                     [&](const QString& path) {
                                         if (QFileInfo(path) == QFileInfo(folder) && !loaded) {
                                             loaded = true;
                                             sinceLoaded.start();
                                         }
                                     });
                }
                // Listed, and a moment for the icons and types of its files.
                if (clock.elapsed() < 1200)
                    return;
                listed = loaded || QFileInfo(model->rootPath()) == QFileInfo(folder);
                listedFolder = chooser->directory().absolutePath();
                whileListed = locksHeld(files);
                chooser->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept(); // the report's choice of designs
            }
        });
        watch.start();
        if (button.startsWith(QLatin1String("Ctrl+")))
            QTest::keySequence(shown, QKeySequence(button));
        else
            QVERIFY(click(shown, button));
        watch.stop();

        QVERIFY2(listed, qPrintable(QStringLiteral("the dialog did not list %1").arg(folder)));
        QCOMPARE(QFileInfo(listedFolder).canonicalFilePath(),
                 QFileInfo(folder).canonicalFilePath());
        QCOMPARE(whileListed, before);
        QCOMPARE(locksHeld(files), before);
    }

    void otherFilesOfTheNameAreTaken()
    {
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath(QStringLiteral("corvane_drivers.db-journal"));
        QTest::keyClick(w.get(), Qt::Key_1, Qt::ControlModifier);
        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        QVERIFY(click(page<EnclosureWidget>(*w), QStringLiteral("saveProjectButton")));
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.titles().join(QLatin1Char(','))));
        QVERIFY(QFileInfo(path).isFile());
    }

private:
    std::unique_ptr<MainWindow> w;
};

CORVANE_TEST_MAIN(TestFileChoosers)
#include "tst_filechoosers.moc"
