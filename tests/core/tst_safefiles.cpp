#include "SafeFiles.h"
#include "SpecialFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString notAFile = QStringLiteral("\"target\" is %1, not a file; it was not opened.");

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestSafeFiles : public QObject {
    Q_OBJECT

private slots:
    // Saving over what is not a regular file would rename a plain file into
    // its place: the pipe or device would be gone. It is refused before a
    // byte is written, and no temporary file is left beside it.
    void specialTargetsAreRefusedUnwritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("named pipe") << "a named pipe" << false;
        QTest::newRow("character device") << "a device" << false;
        QTest::newRow("socket") << "a socket" << false;
        QTest::newRow("folder") << "a folder" << false;
        QTest::newRow("link to a named pipe") << "a named pipe" << true;
    }
    void specialTargetsAreRefusedUnwritten()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString special =
            dir.filePath(throughLink ? QStringLiteral("special") : QStringLiteral("target"));
        SPECIAL_FILE_OR_SKIP(made, kind, special);
        const QString path = dir.filePath(QStringLiteral("target"));
        if (throughLink)
            QVERIFY(QFile::link(special, path));
        const QStringList before =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

        SafeSaveFile file(path);
        QVERIFY(!file.open(QIODevice::WriteOnly));
        QCOMPARE(file.errorString(), notAFile.arg(kind));
        QVERIFY(made.unchanged());
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            before);
    }

    // A file, or a link to one, is saved as before; the link stays a link.
    void regularTargetsAreReplaced_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("file") << false;
        QTest::newRow("link to a file") << true;
    }
    void regularTargetsAreReplaced()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real"));
        QFile old(real);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write("old"), 3);
        old.close();
        const QString path = throughLink ? dir.filePath(QStringLiteral("link")) : real;
        if (throughLink)
            QVERIFY(QFile::link(real, path));

        SafeSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QString reason;
        QVERIFY2(writeAndCommit(file, "new", &reason), qPrintable(reason));
        QCOMPARE(contents(real), QByteArray("new"));
        QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
    }

    // A pipe put where the file goes while it was being written is not
    // replaced either; the temporary file is thrown away.
    void targetTurnedSpecialWhileWritingIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        SafeSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("a report"), 8);
        SPECIAL_FILE_OR_SKIP(pipe, QStringLiteral("a named pipe"), path);
        QString reason;
        QVERIFY(!commitWhenWritten(file, &reason));
        QCOMPARE(reason, notAFile.arg(QStringLiteral("a named pipe")));
        QVERIFY(pipe.unchanged());
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"target"});
    }
};

CORVANE_TEST_MAIN(TestSafeFiles)
#include "tst_safefiles.moc"
