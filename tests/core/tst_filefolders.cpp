/*
 * Tests the open and save file choosers against a scripted prompter. Each file kind's dialog
 * starts in home until a file is chosen, then in that file's folder. That folder is kept per kind
 * in the settings and falls back to home once it no longer exists. A second test registers a
 * library file and checks that every chooser refuses it with a critical message titled for its
 * kind, hands back nothing, remembers no folder, and passes on other files from the same folder.
 * init clears the settings before each test, so every row starts from home.
 */
#include "FileFolders.h"
#include "SafeFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// FileKind is used as a test-data column type, so it must be registered as a metatype.
Q_DECLARE_METATYPE(FileKind)

namespace {

// Asks the dialog of kind once, answered with answer; returns where it started.
QString ask(FileKind kind, bool save, const QString& answer)
{
    // The prompter answers the next file dialog with the queued name and records the folder each
    // dialog was asked to start in.
    ScriptedPrompter prompter;
    prompter.queueFileName(answer);
    const QString got =
        save
            ? FileFolders::saveFileName(nullptr, kind, QStringLiteral("Save"),
                                        QStringLiteral("name.ext"), QStringLiteral("*"))
            : FileFolders::openFileName(nullptr, kind, QStringLiteral("Open"), QStringLiteral("*"));
    if (got != answer)
        qWarning("the dialog's answer was not passed on");
    // value(0) yields an empty request, and so an empty folder, when no dialog was asked at all.
    return prompter.fileRequests.value(0).dir;
}

} // namespace

class TestFileFolders : public QObject {
    Q_OBJECT

private slots:
    void init() { TestSupport::clearSettings(); }

    void eachKindStartsWhereItWasLastUsed_data()
    {
        QTest::addColumn<FileKind>("kind");
        // other is always a kind different from kind, so the checks below show that a chosen
        // folder is stored for its own kind only.
        QTest::addColumn<FileKind>("other");
        QTest::addColumn<bool>("save");
        QTest::newRow("csv, open") << FileKind::Csv << FileKind::Model << false;
        QTest::newRow("model, save") << FileKind::Model << FileKind::Project << true;
        QTest::newRow("project, open") << FileKind::Project << FileKind::Pdf << false;
        QTest::newRow("pdf, save") << FileKind::Pdf << FileKind::Csv << true;
    }
    void eachKindStartsWhereItWasLastUsed()
    {
        QFETCH(FileKind, kind);
        QFETCH(FileKind, other);
        QFETCH(bool, save);
        // A save dialog starts at the default name inside the folder, for example home/name.ext,
        // while an open dialog starts at the bare folder.
        const auto start = [save](const QString& folder) {
            return save ? QDir(folder).filePath(QStringLiteral("name.ext")) : folder;
        };
        // The directory is held by pointer so that reset() below can delete it partway through the
        // test.
        auto used = std::make_unique<QTemporaryDir>();
        QVERIFY(used->isValid());

        // Nothing used yet: home.
        QCOMPARE(ask(kind, save, used->filePath(QStringLiteral("a.ext"))), start(QDir::homePath()));
        // Then the folder of the file chosen, for this kind only; a
        // cancelled dialog keeps it.
        QCOMPARE(ask(kind, save, QString()), start(used->path()));
        // A second empty answer shows that repeated cancels also leave the stored folder
        // untouched.
        QCOMPARE(ask(kind, save, QString()), start(used->path()));
        QCOMPARE(FileFolders::folder(other), QDir::homePath());
        // Kept in the settings, so a new run starts there too.
        QSettings().sync();
        QCOMPARE(FileFolders::folder(kind), used->path());

        // A folder that is gone falls back to home.
        const QString gone = used->path();
        // Deleting the temporary directory removes the remembered folder from disk.
        used.reset();
        QVERIFY(!QDir(gone).exists());
        QCOMPARE(FileFolders::folder(kind), QDir::homePath());
    }

    // Every chooser refuses the driver library under the title its own
    // errors take, says why, and hands back nothing, as a cancel does: no
    // caller opens or replaces it. The library's folder is not remembered.
    void theLibraryIsRefused_data()
    {
        QTest::addColumn<FileKind>("kind");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("title");
        QTest::newRow("import csv") << FileKind::Csv << false << "Import error";
        QTest::newRow("export csv") << FileKind::Csv << true << "Export error";
        QTest::newRow("load model") << FileKind::Model << false << "Load error";
        QTest::newRow("save model") << FileKind::Model << true << "Save error";
        QTest::newRow("load project") << FileKind::Project << false << "Load error";
        QTest::newRow("save project") << FileKind::Project << true << "Save error";
        QTest::newRow("export pdf") << FileKind::Pdf << true << "PDF Export";
    }
    void theLibraryIsRefused()
    {
        QFETCH(FileKind, kind);
        QFETCH(bool, save);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("drivers.db"));
        {
            QFile file(library);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        setLibraryFile(library);
        // The guard unregisters the library even when a failed check returns early, so later tests
        // are not refused.
        const auto unregister = qScopeGuard([] { setLibraryFile(QString()); });

        ScriptedPrompter prompter;
        prompter.queueFileName(library);
        const QString got =
            save ? FileFolders::saveFileName(nullptr, kind, QStringLiteral("Save"),
                                             QStringLiteral("name.ext"), QStringLiteral("*"))
                 : FileFolders::openFileName(nullptr, kind, QStringLiteral("Open"),
                                             QStringLiteral("*"));
        QCOMPARE(got, QString());
        // Exactly one message is shown, under the error title the row gives for that kind and
        // direction.
        QCOMPARE(prompter.titles(), QStringList{title});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.first().text,
                 partOfTheLibrary(library, save ? FileUse::Write : FileUse::Read));
        QVERIFY(!prompter.shown.first().text.isEmpty());
        // The settings were cleared by init and the refused choice was not remembered, so the
        // folder is still home.
        QCOMPARE(FileFolders::folder(kind), QDir::homePath());

        // Any other file of the folder is handed on.
        const QString other = dir.filePath(QStringLiteral("drivers.csv"));
        prompter.queueFileName(other);
        QCOMPARE(save ? FileFolders::saveFileName(nullptr, kind, QStringLiteral("Save"),
                                                  QStringLiteral("name.ext"), QStringLiteral("*"))
                      : FileFolders::openFileName(nullptr, kind, QStringLiteral("Open"),
                                                  QStringLiteral("*")),
                 other);
        // Passing on the other file adds no message; only the refusal's one remains.
        QCOMPARE(prompter.shown.size(), 1);
    }
};

CORVANE_TEST_MAIN(TestFileFolders)
#include "tst_filefolders.moc"
