#include "SafeFiles.h"
#include "SpecialFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

const QString notAFile = QStringLiteral("\"target\" is %1, not a file; it was not opened.");

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A stand-in for the driver library in a folder of its own, "drivers.db"
// with a write-ahead log and its index beside it and no rollback journal, as
// an open library in WAL mode has them; plain files, as no connection is
// open here. Registered for the test's lifetime; links and other files go
// into a second folder.
struct StandInLibrary {
    StandInLibrary()
    {
        library = folder.filePath(QStringLiteral("drivers.db"));
        made = writeFile(library, "SQLite format 3") && writeFile(library + "-wal", "log") &&
               writeFile(library + "-shm", "index");
        setLibraryFile(library);
    }
    ~StandInLibrary() { setLibraryFile(QString()); }

    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QString library;
    bool made = false;
};

// Makes what a row names at a path of the second folder, or names a path of
// the library's folder: "library", "-wal", "-shm", "-journal" (the library
// and its journals by their own names), "symlink:X" (a link to X),
// "hardlink:X", "copy:X", "folderlink:X" (X through a link to the library's
// folder), "new:NAME" (a name not there yet in the library's folder),
// "other:NAME" (a name in the second folder).
QString placeFor(StandInLibrary& l, const QString& what)
{
    const auto own = [&](const QString& suffix) {
        return suffix == QLatin1String("library") ? l.library : l.library + suffix;
    };
    const int colon = what.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return own(what);
    const QString how = what.left(colon);
    const QString arg = what.mid(colon + 1);
    const QString there = l.elsewhere.filePath(QStringLiteral("chosen.file"));
    const QByteArray to = QFile::encodeName(there);
    if (how == QLatin1String("symlink"))
        return QFile::link(own(arg), there) ? there : QString();
    if (how == QLatin1String("hardlink"))
        return ::link(QFile::encodeName(own(arg)).constData(), to.constData()) == 0 ? there
                                                                                    : QString();
    if (how == QLatin1String("copy"))
        return QFile::copy(own(arg), there) ? there : QString();
    if (how == QLatin1String("folderlink")) {
        const QString link = l.elsewhere.filePath(QStringLiteral("data"));
        return QFile::link(l.folder.path(), link)
                   ? link + QLatin1Char('/') + QFileInfo(own(arg)).fileName()
                   : QString();
    }
    if (how == QLatin1String("new"))
        return l.folder.filePath(arg);
    return l.elsewhere.filePath(arg);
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

    // The driver library and its journals, by any path that leads to them:
    // by the same file, links followed, or, for a file not there yet, by
    // the same folder and name. Reading and writing alike.
    void theLibraryIsKnownByAnyPath_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("refusal");
        const QString library = QStringLiteral("the driver library");
        const QString journal = QStringLiteral("one of the driver library's journal files");
        QTest::newRow("the library") << "library"
                                     << "\"drivers.db\" is " + library;
        QTest::newRow("a symbolic link to it") << "symlink:library"
                                               << "\"chosen.file\" is " + library + " (drivers.db)";
        QTest::newRow("a hard link to it") << "hardlink:library"
                                           << "\"chosen.file\" is " + library + " (drivers.db)";
        QTest::newRow("through a link to its folder") << "folderlink:library"
                                                      << "\"drivers.db\" is " + library;
        QTest::newRow("its write-ahead log") << "-wal"
                                             << "\"drivers.db-wal\" is " + journal;
        QTest::newRow("its shared index") << "-shm"
                                          << "\"drivers.db-shm\" is " + journal;
        QTest::newRow("a hard link to its log")
            << "hardlink:-wal"
            << "\"chosen.file\" is " + journal + " (drivers.db-wal)";
        QTest::newRow("its rollback journal, not there") << "-journal"
                                                         << "\"drivers.db-journal\" is " + journal;
        QTest::newRow("a link to the journal not there")
            << "symlink:-journal"
            << "\"chosen.file\" is " + journal + " (drivers.db-journal)";
        QTest::newRow("the journal through a link to its folder")
            << "folderlink:-journal"
            << "\"drivers.db-journal\" is " + journal;

        QTest::newRow("a copy of it") << "copy:library" << QString();
        QTest::newRow("its name in another folder") << "other:drivers.db" << QString();
        QTest::newRow("a journal's name in another folder")
            << "other:drivers.db-journal" << QString();
        QTest::newRow("another name beside it") << "new:drivers.db.csv" << QString();
        QTest::newRow("a longer journal name") << "new:drivers.db-journal2" << QString();
    }
    void theLibraryIsKnownByAnyPath()
    {
        QFETCH(QString, what);
        QFETCH(QString, refusal);
        StandInLibrary l;
        QVERIFY(l.made);
        const QString path = placeFor(l, what);
        QVERIFY2(!path.isEmpty(), "could not make the path");
        const bool there = QFileInfo::exists(path);
        const QString read = partOfTheLibrary(path, FileUse::Read);
        const QString write = partOfTheLibrary(path, FileUse::Write);
        if (refusal.isEmpty()) {
            QCOMPARE(read, QString());
            QCOMPARE(write, QString());
            return;
        }
        QCOMPARE(read, refusal + QStringLiteral(", not a file to read; it was not opened."));
        QCOMPARE(write, refusal + (there ? QStringLiteral(", not a file to save to; it was not "
                                                          "replaced.")
                                         : QStringLiteral(", not a file to save to; nothing was "
                                                          "written.")));
    }

    // Named through a link, the library is the file the link leads to, and
    // SQLite keeps its journals beside that file.
    void aLibraryNamedThroughALink()
    {
        StandInLibrary l;
        QVERIFY(l.made);
        const QString link = l.elsewhere.filePath(QStringLiteral("named.db"));
        QVERIFY(QFile::link(l.library, link));
        setLibraryFile(link);
        QCOMPARE(partOfTheLibrary(l.library + "-journal", FileUse::Write),
                 QStringLiteral("\"drivers.db-journal\" is one of the driver library's journal "
                                "files, not a file to save to; nothing was written."));
        QCOMPARE(partOfTheLibrary(link + "-journal", FileUse::Write),
                 QStringLiteral("\"named.db-journal\" is one of the driver library's journal "
                                "files, not a file to save to; nothing was written."));
        QVERIFY(!partOfTheLibrary(l.library, FileUse::Read).isEmpty());
        // With no library named, no file is one.
        setLibraryFile(QString());
        QCOMPARE(partOfTheLibrary(l.library, FileUse::Write), QString());
    }

    // A save never renames a file over the library, even when the file
    // dialog was passed by: opening refuses, and so does the commit once
    // the target has become a link to it meanwhile.
    void savesNeverReplaceTheLibrary_data()
    {
        QTest::addColumn<bool>("linkedWhileWriting");
        QTest::newRow("refused on opening") << false;
        QTest::newRow("refused on committing") << true;
    }
    void savesNeverReplaceTheLibrary()
    {
        QFETCH(bool, linkedWhileWriting);
        StandInLibrary l;
        QVERIFY(l.made);
        const QString target = l.elsewhere.filePath(QStringLiteral("report.pdf"));
        const QString path = linkedWhileWriting ? target : l.library;
        const QString refusal = partOfTheLibrary(l.library, FileUse::Write);
        SafeSaveFile file(path);
        if (!linkedWhileWriting) {
            QVERIFY(!file.open(QIODevice::WriteOnly));
            QCOMPARE(file.errorString(), refusal);
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write("a report"), 8);
            QVERIFY(QFile::link(l.library, target));
            QString reason;
            QVERIFY(!commitWhenWritten(file, &reason));
            QCOMPARE(reason, QStringLiteral("\"report.pdf\" is the driver library (drivers.db), "
                                            "not a file to save to; it was not replaced."));
            QVERIFY(QFileInfo(target).isSymLink());
        }
        QCOMPARE(contents(l.library), QByteArray("SQLite format 3"));
        QCOMPARE(QDir(l.folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"drivers.db", "drivers.db-shm", "drivers.db-wal"}));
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
