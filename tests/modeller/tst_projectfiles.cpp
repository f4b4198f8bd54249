/*
 * Tests the project and model file helpers: file-name cleaning, the default project name built
 * from the library's driver makers, the newer-format warning, and JSON writing and reading within
 * size and length limits. It also tests the list of values in which a design differs from its
 * library driver. Library gives a test a driver database in a temporary folder of its own. The
 * helpers store, contents and entries set up and inspect files, so a test can show that a failed
 * save left the old file byte for byte with no stray file beside it. Each data-driven slot has a
 * matching _data slot that fills the rows QFETCH reads.
 */
#include "DriverDatabase.h"
#include "DriverValues.h"
#include "ModelFiles.h"
#include "ProjectFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// A library in a folder of its own; only one can be open at a time.
struct Library {
    // Declared before db, so the folder exists when the database path is built from it. Members
    // are destroyed in reverse order, so the folder also outlives the database.
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;

    // A database that fails to open only produces a warning; tests that need it check db->isOpen()
    // themselves, as defaultProjectBaseName does.
    Library() : db(new DriverDatabase(dir.path() + QStringLiteral("/drivers.db")))
    {
        if (!db->open())
            qWarning("test library did not open: %s", qPrintable(db->lastError()));
    }
    // Only the make differs between drivers added here, so a name built from makers depends on
    // make alone. The id returned is r.id as it stands after saveDriver.
    int add(const QString& make)
    {
        DriverRecord r;
        r.make = make;
        r.model = QStringLiteral("W8");
        r.fs = 30;
        r.Qts = 0.4;
        r.Vas = 0.05;
        if (!db->saveDriver(r))
            qWarning("test driver not stored: %s", qPrintable(db->lastError()));
        return r.id;
    }
};

// Every other value keeps its default; -1 stands for a driver typed in.
BoxModel modelFor(int driverId)
{
    BoxModel m;
    m.driverId = driverId;
    return m;
}

// Failure yields a marker rather than empty bytes, so a comparison with expected contents fails
// instead of matching an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// True only when the file opened and every byte was written.
bool store(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Everything in a folder, hidden files included: a temporary file left
// behind by a failed save shows here.
QStringList entries(const QString& dir)
{
    // Sorted by name, so two listings of the same folder compare equal.
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Fixed parts of the writer's and reader's messages. Tests check only these parts because the rest
// carries the system's reason, which varies.
const QString openFailure = QStringLiteral("Cannot open file for writing.\n");
const QString incompletePrefix = QStringLiteral("The file could not be written completely: ");
const QString incompleteSuffix = QStringLiteral(". The previous file was left as it was.");
// Integer division, so the limit is stated in whole MiB.
const QString tooLarge = QStringLiteral("The file is larger than %1 MiB; it is not a Corvane file.")
                             .arg(maxFileBytes / (1024 * 1024));

} // namespace

class TestProjectFiles : public QObject {
    Q_OBJECT

private slots:
    void sanitizeFileName_data()
    {
        // Rows show the rules. Spaces become underscores. Any character other than an ASCII
        // letter, a digit, "-", "+", "." or "_" is dropped. Runs of underscores collapse to one,
        // underscores at either end go, and an empty result becomes "enclosure".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("automatic model name") << QStringLiteral("Woofer A / 20.0 L / Vented")
                                              << QStringLiteral("Woofer_A_20.0_L_Vented");
        QTest::newRow("brackets and hash")
            << QStringLiteral("Box #1 (test)") << QStringLiteral("Box_1_test");
        // "#()/ äöü" keeps only the space, which becomes "_". That underscore is trimmed as an
        // edge, so the result is empty and "enclosure" is used.
        QTest::newRow("only removed characters")
            << QStringLiteral("#()/ äöü") << QStringLiteral("enclosure");
        QTest::newRow("only spaces") << QStringLiteral("   ") << QStringLiteral("enclosure");
        QTest::newRow("empty") << QString() << QStringLiteral("enclosure");
        QTest::newRow("runs of underscores collapse")
            << QStringLiteral("a__ _b") << QStringLiteral("a_b");
        QTest::newRow("edge underscores go")
            << QStringLiteral("_ Tapped horn _") << QStringLiteral("Tapped_horn");
        QTest::newRow("hyphen plus and full stop kept")
            << QStringLiteral("Sub-8+HP.v2") << QStringLiteral("Sub-8+HP.v2");
        // "/" and "\\" are dropped rather than replaced, so only the dots and letters remain.
        QTest::newRow("path separators never survive")
            << QStringLiteral("../a/b\\c") << QStringLiteral("..abc");
        // "ö" and "ß" are dropped outright: "Größe 2" becomes "Gre" plus "_2".
        QTest::newRow("letters outside ASCII dropped")
            << QStringLiteral("Größe 2") << QStringLiteral("Gre_2");
        QTest::newRow("tab and newline dropped")
            << QStringLiteral("a\tb\nc") << QStringLiteral("abc");
        // A file can hold such a name; it must not stop the cleaning.
        QTest::newRow("lone surrogate dropped")
            << (QString(QChar(0xD800)) + QStringLiteral("../a/b")) << QStringLiteral("..ab");
    }

    void sanitizeFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // The leading :: reaches the free function, which this slot's own name would otherwise
        // hide.
        QCOMPARE(::sanitizeFileName(name), expected);
    }

    // drivers: per model, an index into makes (one stored driver each), -1
    // for a driver typed in, 100 or more for an id the library does not hold.
    void defaultProjectBaseName_data()
    {
        // Expected form: the number of models, "x_", then the distinct makers of stored drivers.
        // The makers are sorted without regard to case, cleaned like file names and joined with
        // "-".
        QTest::addColumn<QStringList>("makes");
        QTest::addColumn<QList<int>>("drivers");
        QTest::addColumn<QString>("expected");

        QTest::newRow("makers counted once and sorted")
            << QStringList{"Zeta", "Beta Audio", "Zeta"} << QList<int>{0, 1, 2}
            << QStringLiteral("3x_Beta_Audio-Zeta");
        // Three models share two drivers; the count is of models, so the result is "3x".
        QTest::newRow("one driver in several models")
            << QStringList{"Zeta", "Beta Audio"} << QList<int>{0, 0, 1}
            << QStringLiteral("3x_Beta_Audio-Zeta");
        // "ZETA" and "Zeta" count as one maker, written as first met. Trace: makers ZETA and Acme,
        // 3 models, giving "3x_Acme-ZETA".
        QTest::newRow("case-different makers keep the first spelling")
            << QStringList{"ZETA", "Zeta", "Acme"} << QList<int>{0, 1, 2}
            << QStringLiteral("3x_Acme-ZETA");
        QTest::newRow("first spelling, the other way round")
            << QStringList{"Zeta", "ZETA"} << QList<int>{0, 1} << QStringLiteral("2x_Zeta");
        QTest::newRow("sorted without regard to case")
            << QStringList{"beta", "Gamma", "Alpha"} << QList<int>{0, 1, 2}
            << QStringLiteral("3x_Alpha-beta-Gamma");
        // Inside a maker a hyphen becomes "_", leaving "-" only between makers.
        QTest::newRow("hyphen in a maker")
            << QStringList{"Alpha-X"} << QList<int>{0} << QStringLiteral("1x_Alpha_X");
        QTest::newRow("maker cleaned like a file name")
            << QStringList{"Beta Audio (EU)"} << QList<int>{0}
            << QStringLiteral("1x_Beta_Audio_EU");
        // Typed-in models add to the count without adding a maker.
        QTest::newRow("typed-in models counted too")
            << QStringList{"Zeta"} << QList<int>{-1, 0, -1} << QStringLiteral("3x_Zeta");
        QTest::newRow("only typed-in models")
            << QStringList{} << QList<int>{-1, -1} << QStringLiteral("enclosure");
        QTest::newRow("driver no longer in the library")
            << QStringList{} << QList<int>{100} << QStringLiteral("enclosure");
        // With no models the name is "enclosure", although a maker is stored.
        QTest::newRow("no models")
            << QStringList{"Zeta"} << QList<int>{} << QStringLiteral("enclosure");
    }

    void defaultProjectBaseName()
    {
        QFETCH(QStringList, makes);
        QFETCH(QList<int>, drivers);
        QFETCH(QString, expected);

        // A fresh library per row, so no maker from another row is present.
        Library library;
        QVERIFY(library.db->isOpen());
        QList<int> ids;
        for (const QString& make : makes)
            ids.append(library.add(make));
        QList<BoxModel> models;
        // Example: makes {"Zeta"} and drivers {-1, 0, -1} give driver ids {-1, ids[0], -1}. Ids of
        // 100 or more pass through unchanged.
        for (int d : drivers)
            models.append(modelFor(d < 0 ? -1 : d >= 100 ? d : ids.at(d)));
        QCOMPARE(::defaultProjectBaseName(models, library.db.get()), expected);
    }

    // The same model is named three ways: with an open library, with a null pointer and with a
    // closed library. The last two find no maker and fall back to "enclosure".
    void withoutOpenLibraryNoMakers()
    {
        Library library;
        const QList<BoxModel> models{modelFor(library.add(QStringLiteral("Zeta")))};
        QCOMPARE(::defaultProjectBaseName(models, library.db.get()), QStringLiteral("1x_Zeta"));
        QCOMPARE(::defaultProjectBaseName(models, nullptr), QStringLiteral("enclosure"));
        library.db->close();
        QCOMPARE(::defaultProjectBaseName(models, library.db.get()), QStringLiteral("enclosure"));
    }

    void warnIfNewerFormat_data()
    {
        QTest::addColumn<int>("version");
        // Only versions above 2 warn; the current and older formats pass silently.
        QTest::addColumn<QString>("expected"); // empty: no warning

        QTest::newRow("newer") << 3
                               << QStringLiteral("This file was saved by a newer Corvane (format "
                                                 "v3; this build reads v2). Unknown settings "
                                                 "were ignored.");
        QTest::newRow("much newer")
            << 12
            << QStringLiteral("This file was saved by a newer Corvane (format v12; this build "
                              "reads v2). Unknown settings were ignored.");
        QTest::newRow("current") << 2 << QString();
        QTest::newRow("older") << 1 << QString();
    }

    void warnIfNewerFormat()
    {
        QFETCH(int, version);
        QFETCH(QString, expected);

        // The checks below read the messages from prompter.shown; the parent widget passed is
        // null.
        ScriptedPrompter prompter;
        FileLoadResult result;
        // A successful result that differs only in version, so the version alone decides whether a
        // message appears.
        result.ok = true;
        result.version = version;
        ::warnIfNewerFormat(nullptr, result);
        // An empty expected text means no message at all.
        if (expected.isEmpty()) {
            QVERIFY(prompter.shown.isEmpty());
            return;
        }
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].icon, QMessageBox::Warning);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Newer file format"));
        QCOMPARE(prompter.shown[0].text, expected);
    }

    void writeAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("project.corvp"));
        QList<BoxModel> models(2);
        models[0].name = QStringLiteral("Sealed 40 L");
        models[0].color = QColor(0x0F, 0x76, 0x6E);
        // Markup in a name must come back as the same plain characters.
        models[1].name = QStringLiteral("Vented <b>bold</b>");
        models[1].encType = EncType::Vented;
        models[1].volumeL = 62.5;
        models[1].visible = false;

        QString error;
        // error is filled on failure and printed by QVERIFY2.
        QVERIFY2(writeJsonFile(path, projectFileToJson(models), &error), qPrintable(error));
        QByteArray bytes;
        QVERIFY2(readWholeFile(path, &bytes, &error), qPrintable(error));
        // The file is indented JSON, with "type" set to "corvp" among the top-level keys.
        QVERIFY(bytes.contains("\n    \"type\": \"corvp\""));
        FileLoadResult read = readProjectFile(bytes);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.models.size(), 2);
        QCOMPARE(read.models[0].name, models[0].name);
        QCOMPARE(read.models[0].color, models[0].color);
        QCOMPARE(read.models[1].name, models[1].name);
        QCOMPARE(read.models[1].encType, EncType::Vented);
        QCOMPARE(read.models[1].volumeL, 62.5);
        QCOMPARE(read.models[1].visible, false);

        // Saving again replaces the file and leaves nothing else behind.
        QVERIFY2(writeJsonFile(path, projectFileToJson(models.mid(1)), &error), qPrintable(error));
        // The second save holds only the former second model.
        QVERIFY(readWholeFile(path, &bytes, &error));
        read = readProjectFile(bytes);
        QCOMPARE(read.models.size(), 1);
        QCOMPARE(read.models[0].name, models[1].name);
        // Only the project file remains: no temporary file from either save.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("project.corvp")});
    }

    // The page's files keep within what the readers take: a file they would
    // refuse or cut is not written, and the file that was there stays byte
    // for byte; one at exactly the limits comes back as it was.
    void writerKeepsTheReadersLimits_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // empty: written
        // atCap is maxModelNameLength characters long. The expected messages give that limit as
        // 256.
        const QString atCap(maxModelNameLength, QLatin1Char('n'));
        const QString pastCap = atCap + QLatin1Char('n');
        const QString cut = QStringLiteral("name cut from 257 to 256 characters");
        // 1000 designs is the largest project written; 1001 is refused.
        QTest::newRow("project of 1000 designs")
            << true << 1000 << QStringLiteral("A") << QString();
        QTest::newRow("project of 1001 designs")
            << true << 1001 << QStringLiteral("A")
            << QStringLiteral("The project holds more than 1000 models and cannot be read.");
        QTest::newRow("project, name at the limit") << true << 3 << atCap << QString();
        QTest::newRow("project, name one past") << true << 3 << pastCap << cut;
        QTest::newRow("model, name at the limit") << false << 1 << atCap << QString();
        QTest::newRow("model, name one past") << false << 1 << pastCap << cut;
        // The last character is a pair of UTF-16 units: the reader keeps 255.
        QTest::newRow("model, pair across the limit")
            << false << 1 << QString(atCap.left(255) + QStringLiteral("😀"))
            << QStringLiteral("name cut from 257 to 255 characters");
    }

    void writerKeepsTheReadersLimits()
    {
        QFETCH(bool, project);
        QFETCH(int, count);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path =
            dir.filePath(project ? QStringLiteral("p.corvp") : QStringLiteral("m.corvm"));
        // A valid file is stored first, so a refused write can be checked against it byte for
        // byte.
        const QByteArray old = project ? QJsonDocument(projectFileToJson({BoxModel()})).toJson()
                                       : QJsonDocument(modelFileToJson(BoxModel())).toJson();
        QVERIFY(store(path, old));
        // Only the last model carries the name under test; the others keep default names.
        QList<BoxModel> models(count);
        models.last().name = name;

        QString error;
        const bool written = project ? writeProjectFile(path, models, &error)
                                     : writeModelFile(path, models.first(), &error);
        // A refusal must return false, state the reason, end with the fixed closing sentence, keep
        // the old file and add no entry to the folder.
        if (!refusal.isEmpty()) {
            QVERIFY(!written);
            QVERIFY2(error.contains(refusal), qPrintable(error));
            QVERIFY2(error.endsWith(QStringLiteral("Nothing was written; the file that was there "
                                                   "is as it was.")),
                     qPrintable(error));
            QCOMPARE(contents(path), old);
            QCOMPARE(entries(dir.path()), QStringList{QFileInfo(path).fileName()});
            return;
        }
        QVERIFY2(written, qPrintable(error));
        const FileLoadResult back =
            project ? readProjectFile(contents(path)) : readModelFile(contents(path));
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(back.models.size(), count);
        QCOMPARE(back.models.last().name, name);
        // Each model comes back with an empty list of changes made while reading, so nothing at
        // the limits was cut.
        QCOMPARE(back.changedOnReading, QList<QStringList>(count));
    }

    // Failures that also stop root: a target inside a regular file, and a
    // target that is a folder.
    void writeCannotOpen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("parent is a regular file") << QStringLiteral("plain/model.corvm");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
    }

    void writeCannotOpen()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        // "plain" is a regular file, so "plain/model.corvm" has no folder to go in.
        QVERIFY(store(dir.filePath(QStringLiteral("plain")), "plain file\n"));
        // "folder" is a non-empty directory, so it cannot be replaced by a file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(store(dir.filePath(QStringLiteral("folder/keep.txt")), "kept\n"));
        const QStringList before = entries(dir.path());

        QString error;
        QVERIFY(!writeJsonFile(dir.filePath(target), modelFileToJson(BoxModel()), &error));
        // The message must be openFailure followed by a reason.
        QVERIFY2(error.startsWith(openFailure) && error.size() > openFailure.size(),
                 qPrintable(error));
        // With a null error pointer the call must still return false.
        QVERIFY(!writeJsonFile(dir.filePath(target), modelFileToJson(BoxModel()), nullptr));

        // Neither file nor folder, nor the folder's contents, was touched.
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(contents(dir.filePath(QStringLiteral("plain"))), QByteArray("plain file\n"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        QCOMPARE(entries(dir.filePath(QStringLiteral("folder"))),
                 QStringList{QStringLiteral("keep.txt")});
    }

    void writeIntoReadOnlyFolderKeepsOldFile()
    {
#ifdef Q_OS_UNIX
        // Root ignores the folder's missing write bit, so the test would not fail where it should.
        if (::geteuid() == 0)
            QSKIP("permission bits do not stop root");
#endif
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString path = folder + QStringLiteral("/project.corvp");
        QVERIFY(store(path, "old contents\n"));
        // Read and enter only: the folder can be listed, but no file can be created or replaced in
        // it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

        QString error;
        const bool saved = writeJsonFile(path, projectFileToJson({BoxModel()}), &error);
        // Write permission comes back before any check, since a failing QVERIFY returns at once
        // and QTemporaryDir must still be able to remove the folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!saved);
        // The write fails on opening, before any byte is written.
        QVERIFY2(error.startsWith(openFailure), qPrintable(error));
        QCOMPARE(contents(path), QByteArray("old contents\n"));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("project.corvp")});
    }

    // A disk that fills up during the save, made with a file-size limit
    // (which binds root too): the old file must survive whole.
    void shortWriteKeepsOldFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a file-size limit");
#else
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("project.corvp"));
        QVERIFY(store(path, "old contents\n"));
        // 200 default designs make a document over 100000 bytes, far past the 4096-byte limit set
        // below, so the write must run into it.
        const QList<BoxModel> many(200);
        const QJsonObject root = projectFileToJson(many);
        QVERIFY(QJsonDocument(root).toJson().size() > 100000);

        struct rlimit unlimited {};
        // The current limits are saved so they can be restored afterwards.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        struct rlimit limited = unlimited;
        limited.rlim_cur = 4096;
        // Past the limit a write fails with EFBIG instead of ending the process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        QString error;
        const bool saved = writeJsonFile(path, root, &error);
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        // The limit and the handler are restored before the checks, since a failing check returns
        // at once and would leave them in force for later tests.
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved);
        // The message names the partial write between the fixed prefix and suffix.
        QVERIFY2(error.startsWith(incompletePrefix) && error.endsWith(incompleteSuffix) &&
                     error.size() > incompletePrefix.size() + incompleteSuffix.size(),
                 qPrintable(error));
        QCOMPARE(contents(path), QByteArray("old contents\n"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("project.corvp")});
#endif
    }

    void readAccepted_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("small file") << qint64(7);
        // maxFileBytes itself is accepted; readRefused shows one byte more is refused.
        QTest::newRow("exactly the limit") << maxFileBytes;
    }

    void readAccepted()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("model.corvm"));
        // Six bytes of start, then resize pads the file with zero bytes up to size. For the small
        // row that is one zero byte, giving 7.
        QVERIFY(store(path, "{\"a\":1"));
        {
            // The inner scope closes the file before it is read.
            QFile file(path);
            QVERIFY(file.resize(size));
        }
        QByteArray bytes;
        QString error;
        QVERIFY2(readWholeFile(path, &bytes, &error), qPrintable(error));
        QCOMPARE(bytes.size(), size);
        QVERIFY(bytes.startsWith("{\"a\":1"));
    }

    // kind: "sparse" a file of size bytes that holds no data, "missing",
    // "folder", or "device" (endless, with no size to check).
    void readRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("expected");

        // One byte past the limit is refused with the size message.
        QTest::newRow("one byte over the limit") << "sparse" << maxFileBytes + 1 << tooLarge;
        // Read whole, this one would not fit in memory: refused unread.
        QTest::newRow("far over the limit") << "sparse" << (qint64(16) << 30) << tooLarge;
        // A missing path and a folder both fail to open, with the same message.
        QTest::newRow("missing") << "missing" << qint64(0) << QStringLiteral("Cannot open file.");
        QTest::newRow("folder") << "folder" << qint64(0) << QStringLiteral("Cannot open file.");
        // /dev/zero never ends and reports no size; the expected refusal is still the size
        // message.
        QTest::newRow("endless device") << "device" << qint64(0) << tooLarge;
    }

    void readRefused()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(QString, expected);

        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("model.corvm"));
        if (kind == QLatin1String("sparse")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Resizing an empty file makes it size bytes long without writing any data.
            QVERIFY2(file.resize(size), qPrintable(file.errorString()));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("model.corvm")));
        } else if (kind == QLatin1String("device")) {
            // The path is replaced by the device, so the temporary folder stays unused in this
            // row.
            path = QStringLiteral("/dev/zero");
            if (!QFileInfo::exists(path))
                QSKIP("no /dev/zero here");
        }

        // Seeded, so the check shows that a failed read leaves the output untouched.
        QByteArray bytes("previous");
        QString error;
        QVERIFY(!readWholeFile(path, &bytes, &error));
        QCOMPARE(error, expected);
        QCOMPARE(bytes, QByteArray("previous"));
    }

    // A design is tied to its library driver by the values it took: equal
    // values, to a file's last digit, tie it; every value that differs is
    // named with as many digits as tell the two apart.
    void driverValueDifferences_data()
    {
        QTest::addColumn<DriverRecord>("library");
        QTest::addColumn<QString>("changed"); // what the design holds otherwise
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("expected");
        // One library record; each row changes at most one value of the design.
        DriverRecord r;
        r.make = QStringLiteral("Acme");
        r.model = QStringLiteral("W2");
        r.fs = 27.3456789;
        r.Qts = 0.37;
        r.Qes = 0.41;
        r.Qms = 4.2;
        r.Re = 6.2;
        r.mms = 0.0252;
        r.BL = 7.1;
        r.Sd = 0.0133;
        r.Vas = 0.060;
        r.Xmax = 5;
        r.Xlim = 9;
        r.Pe = 60;
        // The same driver, marked as a dual voice coil.
        DriverRecord dvc = r;
        dvc.is_dvc = true;
        QTest::newRow("the driver's values") << r << QString() << 0.0 << QStringList();
        // Differs only in the 17th significant digit, beyond what is compared, so no difference is
        // listed.
        QTest::newRow("a file's last digit") << r << "fs" << 27.34567890000001 << QStringList();
        // The library's Vas of 0.060 is reported as 60 L, while the design's 50.434 keeps its
        // three decimals.
        QTest::newRow("Vas edited")
            << r << "Vas_L" << 50.434
            << QStringList{QStringLiteral("Vas 50.434 L in the design, 60 L in the library")};
        // 27.3456789 is shown as 27.345679. Eight significant digits are the fewest that tell it
        // from 27.345677, since the two agree to seven.
        QTest::newRow("fs differing in the eighth digit")
            << r << "fs" << 27.345677
            << QStringList{QStringLiteral("fs 27.345677 Hz in the design, 27.345679 Hz in the "
                                          "library")};
        // The library's Sd of 0.0133 is reported as 133 cm², beside the design's 132 cm².
        QTest::newRow("Sd in cm²")
            << r << "Sd_cm2" << 132.0
            << QStringList{QStringLiteral("Sd 132 cm² in the design, 133 cm² in the library")};
        QTest::newRow("a single voice coil for a dual one")
            << dvc << "isDVC" << 0.0
            << QStringList{QStringLiteral("voice coil SVC in the design, DVC in the library")};
        QTest::newRow("dual coils wired otherwise")
            << dvc << "dvcWiring" << 1.0
            << QStringList{QStringLiteral("DVC wiring parallel in the design, series in the "
                                          "library")};
        // Without a dual coil the wiring is not compared, whatever the design holds.
        QTest::newRow("the wiring of a single coil is no value")
            << r << "dvcWiring" << 1.0 << QStringList();
    }
    void driverValueDifferences()
    {
        QFETCH(DriverRecord, library);
        QFETCH(QString, changed);
        QFETCH(double, value);
        QFETCH(QStringList, expected);
        BoxModel m;
        // The design starts with every value taken from the library, so only the row's one change
        // can differ.
        takeDriverValues(m, library);
        if (changed == QLatin1String("fs"))
            m.fs = value;
        else if (changed == QLatin1String("Vas_L"))
            m.Vas_L = value;
        else if (changed == QLatin1String("Sd_cm2"))
            m.Sd_cm2 = value;
        else if (changed == QLatin1String("isDVC"))
            m.isDVC = value != 0;
        else if (changed == QLatin1String("dvcWiring"))
            m.dvcWiring = int(value);
        QCOMPARE(::driverValueDifferences(m, library), expected);
    }
};

CORVANE_TEST_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"
