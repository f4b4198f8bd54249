#include "DriverDatabase.h"
#include "ModelFiles.h"
#include "ProjectFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

// A library in a folder of its own; only one can be open at a time.
struct Library {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;

    Library() : db(new DriverDatabase(dir.path() + QStringLiteral("/drivers.db")))
    {
        if (!db->open())
            qWarning("test library did not open: %s", qPrintable(db->lastError()));
    }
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

BoxModel modelFor(int driverId)
{
    BoxModel m;
    m.driverId = driverId;
    return m;
}

} // namespace

class TestProjectFiles : public QObject {
    Q_OBJECT

private slots:
    void sanitizeFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("automatic model name") << QStringLiteral("Woofer A / 20.0 L / Vented")
                                              << QStringLiteral("Woofer_A_20.0_L_Vented");
        QTest::newRow("brackets and hash")
            << QStringLiteral("Box #1 (test)") << QStringLiteral("Box_1_test");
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
        QTest::newRow("path separators never survive")
            << QStringLiteral("../a/b\\c") << QStringLiteral("..abc");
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
        QCOMPARE(::sanitizeFileName(name), expected);
    }

    // drivers: per model, an index into makes (one stored driver each), -1
    // for a driver typed in, 100 or more for an id the library does not hold.
    void defaultProjectBaseName_data()
    {
        QTest::addColumn<QStringList>("makes");
        QTest::addColumn<QList<int>>("drivers");
        QTest::addColumn<QString>("expected");

        QTest::newRow("makers counted once and sorted")
            << QStringList{"Zeta", "Beta Audio", "Zeta"} << QList<int>{0, 1, 2}
            << QStringLiteral("3x_Beta_Audio-Zeta");
        QTest::newRow("one driver in several models")
            << QStringList{"Zeta", "Beta Audio"} << QList<int>{0, 0, 1}
            << QStringLiteral("3x_Beta_Audio-Zeta");
        QTest::newRow("case-different makers keep the first spelling")
            << QStringList{"ZETA", "Zeta", "Acme"} << QList<int>{0, 1, 2}
            << QStringLiteral("3x_Acme-ZETA");
        QTest::newRow("first spelling, the other way round")
            << QStringList{"Zeta", "ZETA"} << QList<int>{0, 1} << QStringLiteral("2x_Zeta");
        QTest::newRow("sorted without regard to case")
            << QStringList{"beta", "Gamma", "Alpha"} << QList<int>{0, 1, 2}
            << QStringLiteral("3x_Alpha-beta-Gamma");
        QTest::newRow("hyphen in a maker")
            << QStringList{"Alpha-X"} << QList<int>{0} << QStringLiteral("1x_Alpha_X");
        QTest::newRow("maker cleaned like a file name")
            << QStringList{"Beta Audio (EU)"} << QList<int>{0}
            << QStringLiteral("1x_Beta_Audio_EU");
        QTest::newRow("typed-in models counted too")
            << QStringList{"Zeta"} << QList<int>{-1, 0, -1} << QStringLiteral("3x_Zeta");
        QTest::newRow("only typed-in models")
            << QStringList{} << QList<int>{-1, -1} << QStringLiteral("enclosure");
        QTest::newRow("driver no longer in the library")
            << QStringList{} << QList<int>{100} << QStringLiteral("enclosure");
        QTest::newRow("no models")
            << QStringList{"Zeta"} << QList<int>{} << QStringLiteral("enclosure");
    }

    void defaultProjectBaseName()
    {
        QFETCH(QStringList, makes);
        QFETCH(QList<int>, drivers);
        QFETCH(QString, expected);

        Library library;
        QVERIFY(library.db->isOpen());
        QList<int> ids;
        for (const QString& make : makes)
            ids.append(library.add(make));
        QList<BoxModel> models;
        for (int d : drivers)
            models.append(modelFor(d < 0 ? -1 : d >= 100 ? d : ids.at(d)));
        QCOMPARE(::defaultProjectBaseName(models, library.db.get()), expected);
    }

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

        ScriptedPrompter prompter;
        FileLoadResult result;
        result.ok = true;
        result.version = version;
        ::warnIfNewerFormat(nullptr, result);
        if (expected.isEmpty()) {
            QVERIFY(prompter.shown.isEmpty());
            return;
        }
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].icon, QMessageBox::Warning);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Newer file format"));
        QCOMPARE(prompter.shown[0].text, expected);
    }
};

CORVANE_TEST_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"
