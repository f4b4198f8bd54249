#include "FileFolders.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

Q_DECLARE_METATYPE(FileKind)

namespace {

// Asks the dialog of kind once, answered with answer; returns where it started.
QString ask(FileKind kind, bool save, const QString& answer)
{
    ScriptedPrompter prompter;
    prompter.queueFileName(answer);
    const QString got =
        save
            ? FileFolders::saveFileName(nullptr, kind, QStringLiteral("Save"),
                                        QStringLiteral("name.ext"), QStringLiteral("*"))
            : FileFolders::openFileName(nullptr, kind, QStringLiteral("Open"), QStringLiteral("*"));
    if (got != answer)
        qWarning("the dialog's answer was not passed on");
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
        const auto start = [save](const QString& folder) {
            return save ? QDir(folder).filePath(QStringLiteral("name.ext")) : folder;
        };
        auto used = std::make_unique<QTemporaryDir>();
        QVERIFY(used->isValid());

        // Nothing used yet: home.
        QCOMPARE(ask(kind, save, used->filePath(QStringLiteral("a.ext"))), start(QDir::homePath()));
        // Then the folder of the file chosen, for this kind only; a
        // cancelled dialog keeps it.
        QCOMPARE(ask(kind, save, QString()), start(used->path()));
        QCOMPARE(ask(kind, save, QString()), start(used->path()));
        QCOMPARE(FileFolders::folder(other), QDir::homePath());
        // Kept in the settings, so a new run starts there too.
        QSettings().sync();
        QCOMPARE(FileFolders::folder(kind), used->path());

        // A folder that is gone falls back to home.
        const QString gone = used->path();
        used.reset();
        QVERIFY(!QDir(gone).exists());
        QCOMPARE(FileFolders::folder(kind), QDir::homePath());
    }
};

CORVANE_TEST_MAIN(TestFileFolders)
#include "tst_filefolders.moc"
