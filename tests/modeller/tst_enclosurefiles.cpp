/*
 * Drives the enclosure page through its file, report and driver buttons with a scripted prompter.
 * The prompter answers file, colour, text, button and dialog requests in queue order and records
 * every message box shown. The tests cover project and model round trips, series colours on
 * loading, files refused before or after reading, and values defaulted or brought into range with
 * a word. They also cover library binding when driver values differ or the library cannot be read,
 * failed saves, the PDF report's choices and the page's shortcuts. Files live in temporary
 * folders, and init resets the theme to dark before each test.
 */
#include "EnclosureFixture.h"

#include "DriverValues.h"
#include "FileFolders.h"
#include "FullDisk.h"
#include "PlotBase.h"
#include "PlotPainting.h"
#include "SpecialFiles.h"
#include "SqliteShell.h"
#include "SystemResults.h"
#include "Theme.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace EnclosureFixture;

namespace {

// Unlike page.designs(), which lists every design, this gives only what the plot draws, so a
// hidden design is missing from its count.
QList<BoxModel> designs(const QWidget& page)
{
    // Hidden designs are not plotted; the file round trip shows them all.
    return child<PlotBase>(page, "responsePlot")->plottedModels();
}

// The click runs the button's handler synchronously, so any prompter answers it needs must be
// queued beforehand.
void click(const QWidget& page, const char* button)
{
    QTest::mouseClick(child<QPushButton>(page, button), Qt::LeftButton);
}

// autoName is off so the page keeps the given name and does not rebuild it from driver and volume.
// The driver figures are fixed, so later messages can quote fs 30 as the design's own value.
BoxModel named(const QString& name, EncType encType, double volume)
{
    BoxModel m;
    m.name = name;
    m.autoName = false;
    m.encType = encType;
    m.volumeL = volume;
    m.fs = 30;
    m.Vas_L = 60;
    m.Qts = 0.38;
    m.Qes = 0.41;
    m.Qms = 5;
    return m;
}

// The QFile closes when it goes out of scope, so the bytes are on disk before the returned path is
// handed to the prompter for the page to open.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString statusLine(const QWidget& page)
{
    return child<QLabel>(page, "fileStatusLabel")->text();
}

// A library driver whose values are finer than the page's fields show.
DriverRecord fineDriver()
{
    // Vas, mms and Sd are in SI units here (m³, kg and m²). The page holds them in L, g and cm²,
    // which the round-trip test multiplies out.
    DriverRecord r =
        driver(QStringLiteral("Acme"), QStringLiteral("W10"), 31.4159, 0.37037, 0.0483594);
    r.Qes = 0.412346;
    r.Qms = 3.45678;
    r.Re = 6.43219;
    r.mms = 0.0412345;
    r.BL = 10.6347;
    r.Sd = 0.0213456;
    return r;
}

} // namespace

class TestEnclosureFiles : public QObject {
    Q_OBJECT

private slots:
    // A design of a project stored without a colour takes a series place no
    // other design of the file holds, whichever mode the others' colours were
    // given in; the colour dialog opens at the colour a design is drawn in.
    void colourlessDesignsTakeFreePlaces_data()
    {
        // Both columns carry a Theme::Mode as an int, giving four rows: one per pair of the file's
        // mode and the page's mode.
        QTest::addColumn<int>("storedIn");
        QTest::addColumn<int>("loadedIn");
        for (const Theme::Mode stored : {Theme::Dark, Theme::Light})
            for (const Theme::Mode loaded : {Theme::Dark, Theme::Light})
                QTest::addRow("stored %s, loaded %s", stored == Theme::Dark ? "dark" : "light",
                              loaded == Theme::Dark ? "dark" : "light")
                    << int(stored) << int(loaded);
    }
    void colourlessDesignsTakeFreePlaces()
    {
        QFETCH(int, storedIn);
        QFETCH(int, loadedIn);
        Theme::instance()->setMode(Theme::Mode(loadedIn));
        // The guard puts Dark back even when a failed check leaves the function early.
        const auto restore = qScopeGuard([] { Theme::instance()->setMode(Theme::Dark); });
        const QList<QColor> stored = Theme::seriesColors(Theme::Mode(storedIn));
        // Designs 0 and 2 get no colour; design 1 holds series place 0 and design 3 holds place 2
        // of the mode the file was written in.
        QList<BoxModel> designs(4);
        designs[1].color = stored[0];
        designs[3].color = stored[2];
        for (int i = 0; i < designs.size(); ++i) {
            designs[i].autoName = false;
            designs[i].name = QStringLiteral("D%1").arg(i);
        }
        QTemporaryDir dir;
        // Records the colour the dialog would open at and returns an invalid QColor instead of a
        // choice.
        struct ColourPrompter : ScriptedPrompter {
            QColor initial;
            QColor color(QWidget*, const QColor& shown, const QString&) override
            {
                initial = shown;
                return QColor();
            }
        } prompter;
        EnclosureWidget page(nullptr);
        prompter.queueFileName(writeFile(dir, QStringLiteral("colours.corvp"),
                                         QJsonDocument(projectFileToJson(designs)).toJson()));
        click(page, "loadProjectButton");
        const QList<BoxModel> loaded = page.designs();
        QCOMPARE(loaded.size(), 4);
        QList<int> places;
        for (const BoxModel& m : loaded)
            places << PlotColours::seriesIndex(m.color);
        // The coloured designs keep places 0 and 2 in either mode, and the uncoloured ones take
        // the free places in file order: D0 gets 1 and D2 gets 3.
        QCOMPARE(places, (QList<int>{1, 0, 3, 2}));

        auto* list = page.findChild<QListWidget*>(QStringLiteral("modelList"));
        QVERIFY(list);
        // Emitting the list's context-menu signal at the centre of item 1 makes the page ask the
        // prompter for D1's colour.
        emit list->customContextMenuRequested(list->visualItemRect(list->item(1)).center());
        // The colour offered is the stored one as designColour draws it. The comparison uses rgba,
        // so alpha counts as well.
        QCOMPARE(prompter.initial.rgba(), PlotColours::designColour(loaded[1].color, 1).rgba());
    }

    // Runs before every test function, so a theme mode set by one test cannot leak into the next.
    void init() { Theme::instance()->setMode(Theme::Dark); }

    void projectRoundTrip()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("A"), EncType::Sealed, 20)));
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("B"), EncType::Vented, 45)));
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("C"), EncType::Bandpass6, 30)));
        // Taken by the colour request that the context menu on item 2, design C, raises just
        // below.
        prompter.queueColor(QColor(QStringLiteral("#102030")));
        // The page is shown so that visualItemRect gives real geometry for the clicks on the list.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QListWidget* list = modelList(page);
        emit list->customContextMenuRequested(list->visualItemRect(list->item(2)).center());
        const QRect first = list->visualItemRect(list->item(0));
        // A click four pixels in from item 0's left edge lands on its swatch and hides design A.
        // That counts as an unsaved change, as the next check confirms.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(first.left() + 4, first.center().y()));
        QVERIFY(page.hasUnsavedDesigns());

        const QString path = dir.filePath(QStringLiteral("three.corvp"));
        prompter.queueFileName(path);
        click(page, "saveProjectButton");
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Save Project"));
        QCOMPARE(prompter.fileRequests.last().filter, QStringLiteral("Corvane Project (*.corvp)"));
        // With no project chosen before, Save Project proposes enclosure.corvp in the home folder.
        QCOMPARE(prompter.fileRequests.last().dir,
                 QDir::homePath() + QStringLiteral("/enclosure.corvp"));
        QCOMPARE(statusLine(page), QStringLiteral("Project saved: three.corvp"));
        QVERIFY(!page.hasUnsavedDesigns());

        EnclosureWidget other(nullptr);
        prompter.queueFileName(path);
        click(other, "loadProjectButton");
        QCOMPARE(statusLine(other), QStringLiteral("Project loaded: three.corvp"));
        QCOMPARE(modelList(other)->count(), 3);
        QCOMPARE(modelList(other)->currentRow(), 0);
        // An italic entry marks a hidden design. The hidden state survives the file, and row 0 is
        // still made current.
        QVERIFY(modelList(other)->item(0)->font().italic()); // A stayed hidden
        const QList<BoxModel> shown = designs(other);
        // Only B and C are plotted, since A stayed hidden.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].name, QStringLiteral("B"));
        QCOMPARE(shown[0].encType, EncType::Vented);
        QCOMPARE(shown[0].volumeL, 45.0);
        QCOMPARE(shown[1].name, QStringLiteral("C"));
        QCOMPARE(shown[1].color, QColor(QStringLiteral("#102030")));
        // B, which was never given a colour, still holds the second series colour; C holds the one
        // chosen through the prompter.
        QCOMPARE(shown[0].color, Theme::instance()->seriesColors()[1]);
        // The loaded design's figures are computed afresh, and fc matches the design's fb.
        QCOMPARE(systemFigures(shown[0]).fc, shown[0].fb);
        QVERIFY(!other.hasUnsavedDesigns());
    }

    void modelFileLoadedTwiceTakesTheNextColours()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = named(QStringLiteral("Twice"), EncType::Sealed, 30);
        m.color = QColor(QStringLiteral("#abcdef"));
        const QString path =
            writeFile(dir, QStringLiteral("m.corvm"), QJsonDocument(modelFileToJson(m)).toJson());
        for (int i = 0; i < 2; ++i) {
            prompter.queueFileName(path);
            click(page, "loadModelButton");
        }
        const QList<BoxModel> loaded = designs(page);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded[0].color, Theme::instance()->seriesColors()[0]);
        QCOMPARE(loaded[1].color, Theme::instance()->seriesColors()[1]);
        QCOMPARE(statusLine(page), QStringLiteral("Loaded: Twice"));
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Load Model"));
    }

    // Files that cannot be taken change nothing on the page.
    // Files that cannot be taken change nothing on the page; the message
    // names the file and says what is wrong with it.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("bytes");
        // The message is checked as a prefix. The "not JSON" row ends where the character offset
        // would follow.
        QTest::addColumn<QString>("message"); // what the box begins with
        // The file is always written as bad.corvp, even for the rows given to the model loader, so
        // every message starts with that quoted name.
        const QString cannot = QStringLiteral("\"bad.corvp\" cannot be loaded.\n");
        QTest::newRow("a model file given to the project loader")
            << "loadProjectButton"
            << QJsonDocument(modelFileToJson(named(QStringLiteral("x"), EncType::Sealed, 20)))
                   .toJson()
            << cannot + "It is a model file (.corvm), not a project: open it with Load Model.";
        QTest::newRow("a project given to the model loader")
            << "loadModelButton"
            << QJsonDocument(projectFileToJson({named(QStringLiteral("x"), EncType::Sealed, 20)}))
                   .toJson()
            << cannot + "It is a project file (.corvp), not a model: open it with Load Project.";
        QTest::newRow("not JSON")
            << "loadProjectButton" << QByteArray("garbage{")
            << cannot + "The file is damaged or cut short: its text stops being valid JSON at "
                        "character ";
        // The first entry is an object holding only a name, while the second is the string "x".
        // One bad entry refuses the whole file.
        QTest::newRow("a list entry that is not a design")
            << "loadProjectButton"
            << QByteArray(R"({"type":"corvp","version":2,"models":[{"name":"A"},"x"]})")
            << cannot + "Entry 2 of its list of models is the text \"x\", not a design; nothing "
                        "was loaded from the file.";
    }
    void refusedFiles()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Kept"), EncType::Sealed, 20)));
        const QString status = statusLine(page);
        prompter.queueFileName(writeFile(dir, QStringLiteral("bad.corvp"), bytes));
        // toLatin1() makes a temporary that lives until the end of the full expression, which
        // covers the call to click.
        click(page, button.toLatin1().constData());
        QCOMPARE(prompter.titles(), QStringList{"Load error"});
        QVERIFY2(prompter.shown.first().text.startsWith(message),
                 qPrintable(prompter.shown.first().text));
        QCOMPARE(designs(page).size(), 1);
        QCOMPARE(designs(page).first().name, QStringLiteral("Kept"));
        // A refused file leaves the designs and the status line as they were.
        QCOMPARE(statusLine(page), status);
    }

    // A named pipe chosen as a file would block the window until something
    // writes into it; it is refused before it is opened, as is a folder.
    void specialFilesRefusedUnopened_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("pipe");
        QTest::newRow("model from a pipe") << "loadModelButton" << true;
        QTest::newRow("project from a pipe") << "loadProjectButton" << true;
        QTest::newRow("project from a folder") << "loadProjectButton" << false;
    }
    void specialFilesRefusedUnopened()
    {
        QFETCH(QString, button);
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Kept"), EncType::Sealed, 20)));
        const QString path = dir.filePath(QStringLiteral("special.corvp"));
        // mkfifo, from sys/stat.h, makes a named pipe readable and writable by the owner only. It
        // returns 0 on success.
        if (pipe)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(path));
        prompter.queueFileName(path);
        click(page, button.toLatin1().constData());
        QCOMPARE(prompter.titles(), QStringList{"Load error"});
        // The message names the kind of entry found and says it was not opened.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\"special.corvp\" is %1, not a file; it was not opened.")
                     .arg(pipe ? QStringLiteral("a named pipe") : QStringLiteral("a folder")));
        QCOMPARE(designs(page).size(), 1);
    }

    void oversizedFileRefusedUnread()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        const QString path = dir.filePath(QStringLiteral("huge.corvp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over maxFileBytes is the smallest size the loader must refuse.
        QVERIFY(file.resize(maxFileBytes + 1)); // sparse: nothing to read in
        file.close();
        prompter.queueFileName(path);
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Load error"});
        // The page had no design before, and it still has none.
        QVERIFY(designs(page).isEmpty());
    }

    // A version above this build's, whatever its form, warns with the
    // version as the file writes it.
    void newerFormatWarnsThenLoads_data()
    {
        QTest::addColumn<QJsonValue>("version");
        QTest::addColumn<QString>("shown");
        // The version shown is the file's own: the number 3 and the text "3" both read "v3", 2.5
        // reads "v2.5", and 1e300 reads "v1e+300".
        QTest::newRow("3") << QJsonValue(3) << "v3";
        QTest::newRow("3 as text") << QJsonValue(QStringLiteral("3")) << "v3";
        QTest::newRow("2.5") << QJsonValue(2.5) << "v2.5";
        QTest::newRow("1e300") << QJsonValue(1e300) << "v1e+300";
    }
    void newerFormatWarnsThenLoads()
    {
        QFETCH(QJsonValue, version);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QJsonObject root =
            projectFileToJson({named(QStringLiteral("Future"), EncType::Sealed, 20)});
        // Only the version key is overwritten; the design itself stays loadable.
        root.insert(QStringLiteral("version"), version);
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("v3.corvp"), QJsonDocument(root).toJson()));
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Newer file format"});
        QVERIFY2(prompter.shown.first().text.contains(
                     QStringLiteral("format %1; this build reads v2").arg(shown)),
                 qPrintable(prompter.shown.first().text));
        // After the warning the file still loads, and its single design is plotted.
        QCOMPARE(designs(page).size(), 1);
    }

    // A design is tied to the library driver its id names by the values it
    // took from it. One that holds other values keeps the driver, which may
    // have been edited since, and is told of it, unless its automatic name
    // says it took another driver (an id of another library): then it keeps
    // its own values as a manual entry.
    void driverIdOfAnotherLibrary_data()
    {
        // bound is whether the loaded design keeps the library id. Traced through the six rows,
        // only an automatic name of another driver combined with differing values unbinds it.
        QTest::addColumn<bool>("autoName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("driverValues");
        QTest::addColumn<bool>("bound");
        QTest::newRow("automatic name of the driver, the driver's values")
            << true << "Bolt T6 / 40 L / sealed" << true << true;
        QTest::newRow("automatic name of the driver, other values")
            << true << "Bolt T6 / 40 L / sealed" << false << true;
        QTest::newRow("automatic name of another driver, the driver's values")
            << true << "Zeta Z1 / 40 L / sealed" << true << true;
        QTest::newRow("automatic name of another driver, other values")
            << true << "Zeta Z1 / 40 L / sealed" << false << false;
        QTest::newRow("own name, the driver's values") << false << "My box" << true << true;
        QTest::newRow("own name, other values") << false << "My box" << false << true;
    }
    void driverIdOfAnotherLibrary()
    {
        QFETCH(bool, autoName);
        QFETCH(QString, name);
        QFETCH(bool, driverValues);
        QFETCH(bool, bound);
        Library library;
        // A first driver is added so the design's id points at a second driver, whose fs of 41
        // differs from the value set below.
        library.add(fullDriver(QStringLiteral("Acme"), QStringLiteral("W8")));
        DriverRecord bolt = fullDriver(QStringLiteral("Bolt"), QStringLiteral("T6"));
        bolt.fs = 41;
        const int boltId = library.add(bolt);

        BoxModel m = named(name, EncType::Sealed, 40);
        m.autoName = autoName;
        m.driverId = boltId;
        // Copies the library driver's values into the design, so the rows with driverValues true
        // hold them exactly.
        takeDriverValues(m, bolt);
        if (!driverValues) {
            // These two changes give exactly two differences, fs 30 against 41 and Vas 50.434
            // against the driver's, in that order in the message.
            m.fs = 30;
            m.Vas_L = 50.434;
        }
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        prompter.queueFileName(writeFile(dir, QStringLiteral("other.corvp"),
                                         QJsonDocument(projectFileToJson({m})).toJson()));
        click(page, "loadProjectButton");

        const BoxModel loaded = current(page);
        QCOMPARE(loaded.driverId, bound ? boltId : -1);
        QCOMPARE(loaded.name, name);
        QCOMPARE(loaded.fs, m.fs);
        // An unbound design has no driver to view, the driver choice falls back to its first
        // entry, and the page counts the design as differing from the file.
        QCOMPARE(child<QPushButton>(page, "viewParamsButton")->isEnabled(), bound);
        QCOMPARE(combo(page, "driverCombo")->currentIndex() == 0, !bound);
        QCOMPARE(page.hasUnsavedDesigns(), !bound);
        // When the design holds the driver's values, nothing is reported in any row.
        if (driverValues) {
            QVERIFY(prompter.shown.isEmpty());
            return;
        }
        // The library's Vas is in m³, so it is multiplied by 1000 and printed with six significant
        // digits, as the page does.
        const QString differences =
            QStringLiteral("fs 30 Hz in the design, 41 Hz in the library; Vas 50.434 L in the "
                           "design, %1 L in the library")
                .arg(QString::number(bolt.Vas * 1000, 'g', 6));
        if (bound) {
            QCOMPARE(prompter.titles(), QStringList{"Library drivers changed"});
            QCOMPARE(prompter.shown.first().text,
                     QStringLiteral("These designs in \"other.corvp\" hold other values than "
                                    "the library drivers they took them from: a driver was edited "
                                    "after its design took it, or a value was typed over on this "
                                    "page. They keep their own values:\n• design 1 \"%1\" (Bolt "
                                    "T6): %2\n\nReset, on the DRIVER tab of the design shown, "
                                    "takes the library's values.")
                         .arg(name, differences));
            // Reset takes the library's values, which then tie the design.
            QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
            // Reset copies the driver's values over the design, leaving no differences and the
            // same id.
            QVERIFY(driverValueDifferences(current(page), bolt).isEmpty());
            QCOMPARE(current(page).driverId, boltId);
            return;
        }
        QCOMPARE(prompter.titles(), QStringList{"Designs changed on loading"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Some designs in \"other.corvp\" could not be taken as they were "
                                "saved:\n\nDriver not in this library, kept as a manual entry "
                                "with its own values:\n• design 1 \"%1\"")
                     .arg(name));
        // Reset has no driver to go back to.
        QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
        QCOMPARE(current(page).fs, m.fs);
        QCOMPARE(current(page).driverId, -1);
    }

    // A model loaded for a driver number whose row another program has since
    // given to another driver: the design already on the page that took the
    // first driver loses it, and is told of; the loaded one binds to the
    // driver the row holds now.
    void loadedModelLeavesThePageBoundAsChecked()
    {
        Library library;
        const int id = library.add(fullDriver(QStringLiteral("Acme"), QStringLiteral("W1")));
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        // The page's first design takes the first driver and its values.
        page.addModelForDriver(id);
        QCOMPARE(current(page).driverId, id);
        // Another program renames the row and changes its fs.
        QCOMPARE(SqliteShell::run(library.db->path(),
                                  QStringLiteral("UPDATE drivers SET make='Zeta', model='Z9', "
                                                 "fs=77 WHERE id=%1;")
                                      .arg(id)),
                 QString());
        // Reading the row again gives the new make and fs of 77, which the loaded design is built
        // from.
        const DriverRecord zeta = library.db->getDriver(id);
        QCOMPARE(zeta.make, QStringLiteral("Zeta"));

        BoxModel m = named(QStringLiteral("My box"), EncType::Sealed, 40);
        m.autoName = false;
        m.driverId = id;
        takeDriverValues(m, zeta);
        QTemporaryDir dir;
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("z.corvm"), QJsonDocument(modelFileToJson(m)).toJson()));
        click(page, "loadModelButton");

        const QList<BoxModel> designs = page.designs();
        QCOMPARE(designs.size(), 2);
        // The design already on the page loses its id and keeps the first driver's fs, because the
        // row no longer holds those values.
        QCOMPARE(designs[0].driverId, -1);
        QCOMPARE(designs[0].fs, fullDriver(QStringLiteral("Acme"), QStringLiteral("W1")).fs);
        // The loaded design holds exactly what the row holds now, so it binds to the id.
        QCOMPARE(designs[1].driverId, id);
        QVERIFY2(prompter.titles().contains(QStringLiteral("Library drivers changed")),
                 qPrintable(prompter.titles().join(", ")));
    }

    // A library that cannot be read is no reason to unbind a design: it
    // keeps its driver and its values, and the page says they went
    // unchecked. A design typed in stays typed in. The design is checked once
    // the library can be read, even when the page had read its driver before.
    void unreadableLibraryKeepsTheDriver_data()
    {
        // The second row checks that a driver the page has already read is still checked against
        // the library again later.
        QTest::addColumn<bool>("readBefore");
        QTest::newRow("driver not read before") << false;
        QTest::newRow("driver read for an earlier project") << true;
    }
    void unreadableLibraryKeepsTheDriver()
    {
        QFETCH(bool, readBefore);
        const DriverRecord r = fullDriver();
        Library library;
        const int id = library.add(r);
        BoxModel bound = named(QStringLiteral("Mine"), EncType::Sealed, 40);
        takeDriverValues(bound, r);
        // fs 31 against the driver's 30 makes the design differ, so a readable library would
        // report it.
        bound.fs = 31;
        bound.driverId = id;
        BoxModel typed = bound;
        typed.name = QStringLiteral("Typed");
        // A copy with no library id, which must stay a typed-in design throughout.
        typed.driverId = -1;
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        if (readBefore) {
            // This earlier design holds the driver's exact values, so loading it reads the driver
            // and raises no message.
            BoxModel earlier = bound;
            takeDriverValues(earlier, r);
            prompter.queueFileName(writeFile(dir, QStringLiteral("earlier.corvp"),
                                             QJsonDocument(projectFileToJson({earlier})).toJson()));
            click(page, "loadProjectButton");
            QCOMPARE(page.designs().size(), 1);
            QVERIFY(prompter.shown.isEmpty());
        }
        // Another program takes the table away from under the open library.
        QCOMPARE(SqliteShell::run(library.db->path(),
                                  QStringLiteral("ALTER TABLE drivers RENAME TO elsewhere;")),
                 QString());
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("mine.corvp"),
                      QJsonDocument(projectFileToJson({bound, typed})).toJson()));
        click(page, "loadProjectButton");

        QCOMPARE(page.designs().size(), 2);
        // The bound design keeps both its id and its own fs of 31 even though they could not be
        // checked.
        QCOMPARE(page.designs()[0].driverId, id);
        QCOMPARE(page.designs()[0].fs, 31.0);
        QCOMPARE(page.designs()[1].driverId, -1);
        // An unchecked design is not counted as changed from the file.
        QVERIFY(!page.hasUnsavedDesigns());
        QCOMPARE(prompter.titles(), QStringList{"Cannot read the driver library"});
        const QString text = prompter.shown.first().text;
        // Then the reason SQLite gave.
        const QString said =
            QStringLiteral("The driver library could not be read. These designs "
                           "in \"mine.corvp\" keep their library driver and "
                           "their own values, unchecked:\n• design 1 \"Mine\"\n\n");
        // The text must continue past the fixed part, where SQLite's reason follows.
        QVERIFY2(text.startsWith(said) && text.size() > said.size(), qPrintable(text));

        // Once the library can be read again, the design is checked.
        QCOMPARE(SqliteShell::run(library.db->path(),
                                  QStringLiteral("ALTER TABLE elsewhere RENAME TO drivers;")),
                 QString());
        // Once the table is back, refreshing the driver list checks the design. It reports fs 31
        // against the library's 30 under a second title and keeps the id.
        page.refreshDriverList();
        QCOMPARE(prompter.titles(),
                 (QStringList{"Cannot read the driver library", "Library drivers changed"}));
        QVERIFY2(prompter.shown.last().text.contains(
                     QStringLiteral("• design 1 \"Mine\" (Acme W8): fs 31 Hz in the design, 30 Hz "
                                    "in the library\n")),
                 qPrintable(prompter.shown.last().text));
        QCOMPARE(page.designs()[0].driverId, id);
    }

    // Choosing a driver, or Reset, while the library cannot be read changes
    // nothing: the design keeps its driver and values, the choice shows that
    // driver again, and a saved project stays saved.
    void driverChoiceOnUnreadableLibrary_data()
    {
        // Each row makes one change while the library cannot be read: choosing the second driver,
        // or pressing Reset.
        QTest::addColumn<bool>("reset"); // else another driver is chosen
        QTest::newRow("another driver chosen") << false;
        QTest::newRow("Reset") << true;
    }
    void driverChoiceOnUnreadableLibrary()
    {
        QFETCH(bool, reset);
        const DriverRecord acme = fullDriver();
        Library library;
        const int acmeId = library.add(acme);
        library.add(fullDriver(QStringLiteral("Bolt"), QStringLiteral("T6")));
        BoxModel bound = named(QStringLiteral("Mine"), EncType::Sealed, 40);
        takeDriverValues(bound, acme);
        bound.driverId = acmeId;
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        prompter.queueFileName(writeFile(dir, QStringLiteral("mine.corvp"),
                                         QJsonDocument(projectFileToJson({bound})).toJson()));
        click(page, "loadProjectButton");
        QComboBox* drivers = combo(page, "driverCombo");
        // The index of the bound driver in the combo, which must show again after the refused
        // change.
        const int acmeItem = drivers->currentIndex();
        QVERIFY(drivers->itemText(acmeItem).startsWith(QLatin1String("Acme W8")));
        QVERIFY(!page.hasUnsavedDesigns());
        QVERIFY(prompter.shown.isEmpty());

        QCOMPARE(SqliteShell::run(library.db->path(),
                                  QStringLiteral("ALTER TABLE drivers RENAME TO elsewhere;")),
                 QString());
        if (reset)
            QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
        else
            drivers->setCurrentIndex(
                drivers->findText(QStringLiteral("Bolt T6"), Qt::MatchStartsWith));
        // The table is restored before the checks, so only the action itself met the unreadable
        // library.
        QCOMPARE(SqliteShell::run(library.db->path(),
                                  QStringLiteral("ALTER TABLE elsewhere RENAME TO drivers;")),
                 QString());

        QCOMPARE(prompter.titles(), QStringList{"Cannot read the driver library"});
        QCOMPARE(current(page).driverId, acmeId);
        QVERIFY(driverValueDifferences(current(page), acme).isEmpty());
        QCOMPARE(current(page).name, bound.name);
        // The combo returns to the bound driver even in the row where another one was chosen.
        QCOMPARE(drivers->currentIndex(), acmeItem);
        QVERIFY(!page.hasUnsavedDesigns());
    }

    // A library driver's values are finer than the fields show. Editing
    // another field, saving and opening the project again keeps every one of
    // them, so the renamed design still belongs to its driver; a value typed
    // into a field is taken as typed.
    void editsElsewhereKeepTheDriversValues_data()
    {
        // Each row is a Qts to type; an empty string means Qts is left as the driver gave it.
        QTest::addColumn<QString>("typedQts"); // empty: Qts is not typed
        QTest::newRow("box volume changed") << QString();
        QTest::newRow("Qts typed too") << QStringLiteral("0.412");
    }
    void editsElsewhereKeepTheDriversValues()
    {
        QFETCH(QString, typedQts);
        const DriverRecord r = fineDriver();
        Library library;
        const int id = library.add(r);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        page.addModelForDriver(id);
        // Answers the rename prompt with the design's new name.
        prompter.queueText(QStringLiteral("My box"));
        click(page, "renameModelButton");
        if (!typedQts.isEmpty()) {
            // Double-clicking the read-only Qts field asks whether to unlock it, and the queued Ok
            // answers that question.
            prompter.queueButton(QMessageBox::Ok); // "Edit T/S Parameters"
            QTest::mouseDClick(spin(page, "qtsSpin")->findChild<QLineEdit*>(), Qt::LeftButton);
            typeInto(spin(page, "qtsSpin"), typedQts);
        }
        // Editing another field must not round the driver's finer values to what the fields show.
        typeInto(spin(page, "boxVolSpin"), QStringLiteral("55"));
        QCOMPARE(current(page).volumeL, 55.0);

        const QString path = dir.filePath(QStringLiteral("kept.corvp"));
        prompter.queueFileName(path);
        click(page, "saveProjectButton");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // readProjectFile parses the bytes the save wrote, so the check below covers what is on
        // disk as well as the page.
        const FileLoadResult saved = readProjectFile(file.readAll());
        QCOMPARE(saved.models.size(), 1);
        // The page's units, as the driver is copied: L, g and cm² from SI.
        const double qts = typedQts.isEmpty() ? r.Qts : typedQts.toDouble();
        // Both the page and the saved file must hold the driver's values with zero tolerance after
        // the unit change. For example, Sd 0.0213456 m² becomes 213.456 cm².
        for (const BoxModel& m : {current(page), saved.models[0]}) {
            QCOMPARE(m.name, QStringLiteral("My box"));
            COMPARE_NEAR(m.fs, r.fs, 0, 0);
            COMPARE_NEAR(m.Qts, qts, 0, 0);
            COMPARE_NEAR(m.Qes, r.Qes, 0, 0);
            COMPARE_NEAR(m.Qms, r.Qms, 0, 0);
            COMPARE_NEAR(m.Re, r.Re, 0, 0);
            COMPARE_NEAR(m.BL, r.BL, 0, 0);
            COMPARE_NEAR(m.Vas_L, r.Vas * 1000, 0, 0);
            COMPARE_NEAR(m.mms_g, r.mms * 1000, 0, 0);
            COMPARE_NEAR(m.Sd_cm2, r.Sd * 10000, 0, 0);
        }

        // The design keeps its driver either way; only a Qts of its own is
        // told as differing from it.
        EnclosureWidget reopened(library.db.get());
        // Clearing the record leaves only messages raised by the reload.
        prompter.shown.clear();
        prompter.queueFileName(path);
        click(reopened, "loadProjectButton");
        QCOMPARE(current(reopened).driverId, id);
        // Only a typed Qts counts as differing from the driver. Values it merely carries at finer
        // precision than the fields do not.
        QCOMPARE(prompter.titles(), typedQts.isEmpty()
                                        ? QStringList()
                                        : QStringList{QStringLiteral("Library drivers changed")});
    }

    // Reset on a design that holds its driver's values changes nothing, so
    // the saved project is still the page's and a load asks nothing; Reset
    // over a value typed in takes the driver's again, which is a change.
    void resetChangesOnlyWhatDiffers_data()
    {
        // Both rows unlock Qts, but only the second types a value into it.
        QTest::addColumn<QString>("typedQts"); // empty: only unlocked, nothing typed
        QTest::newRow("nothing typed") << QString();
        QTest::newRow("Qts typed") << QStringLiteral("0.412");
    }
    void resetChangesOnlyWhatDiffers()
    {
        QFETCH(QString, typedQts);
        const DriverRecord r = fineDriver();
        Library library;
        const int id = library.add(r);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        page.addModelForDriver(id);
        // Answers the unlock question, which is the "Edit T/S Parameters" title left in the
        // record.
        prompter.queueButton(QMessageBox::Ok); // "Edit T/S Parameters"
        QTest::mouseDClick(spin(page, "qtsSpin")->findChild<QLineEdit*>(), Qt::LeftButton);
        if (!typedQts.isEmpty())
            typeInto(spin(page, "qtsSpin"), typedQts);
        const QString path = dir.filePath(QStringLiteral("reset.corvp"));
        prompter.queueFileName(path);
        click(page, "saveProjectButton");
        // The save makes the page match the file before Reset is tried.
        QVERIFY(!page.hasUnsavedDesigns());
        const BoxModel before = current(page);

        click(page, "resetDriverButton");
        // Reset locks Qts again and takes the driver's value.
        QVERIFY(spin(page, "qtsSpin")->isReadOnly());
        QCOMPARE(current(page).Qts, r.Qts);
        // Reset counts as a change only when it replaced a typed value.
        QCOMPARE(page.hasUnsavedDesigns(), !typedQts.isEmpty());
        if (typedQts.isEmpty()) {
            QVERIFY(sameAcoustics(current(page), before));
            QCOMPARE(current(page).name, before.name);
            prompter.queueFileName(path);
            click(page, "loadProjectButton");
            // Nothing differs from the saved file, so loading it raises no question about unsaved
            // designs; the only title recorded is the earlier unlock question.
            QCOMPARE(prompter.titles(), QStringList{"Edit T/S Parameters"});
        }
    }

    // What the reader itself brings into range, with no field to show it (the
    // large-signal values) or none that could (a count below 1, a type it does
    // not know, a name too long), is named in the same warning, in the same
    // design's line as the fields' changes.
    void readerChangesAreNamedOnLoading()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        // A 300-character name, longer than the 256 the loader keeps.
        const QString longName(300, QLatin1Char('n'));
        BoxModel wild = named(longName, EncType::Vented, 40);
        wild.xmax_mm = 1e308;
        wild.xlim_mm = -3;
        wild.pe_W = 1e308;
        wild.numDrivers = -2;
        wild.port.count = -1;
        wild.fs = 5000;
        QJsonObject object = boxModelToJson(wild);
        // A type name the reader does not know, written straight into the JSON because EncType
        // cannot hold it.
        object.insert(QStringLiteral("encType"), QStringLiteral("horn"));
        const BoxModel tame = named(QStringLiteral("Tame"), EncType::Sealed, 20);
        QJsonObject root = projectFileToJson({tame});
        // The models list is replaced so the tame design comes first and the wild one becomes
        // design 2.
        root.insert(QStringLiteral("models"), QJsonArray{boxModelToJson(tame), object});
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("wild.corvp"), QJsonDocument(root).toJson()));
        click(page, "loadProjectButton");

        QCOMPARE(prompter.titles(), QStringList{"Designs changed on loading"});
        // The reader's own changes come first in the design's line, in the order name, type, port
        // count, driver count, then the large-signal values, followed by the field change for fs.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Some designs in \"wild.corvp\" could not be taken as they were "
                                "saved:\n\nValues outside the fields' ranges, brought into "
                                "them:\n• design 2 \"%1\": name cut from 300 to 256 characters, "
                                "encType \"horn\" → sealed, numPorts -1 → 1, numDrivers -2 → 1, "
                                "xmax_mm 1e+308 → 200, xlim_mm -3 → 0, pe_W 1e+308 → 10000, "
                                "fs 5000 → 2000")
                     .arg(longName.left(256)));
        const BoxModel loaded = page.designs().at(1);
        QCOMPARE(loaded.name, longName.left(256));
        QCOMPARE(loaded.encType, EncType::Sealed);
        QCOMPARE(loaded.port.count, 1);
        QCOMPARE(loaded.numDrivers, 1);
        QCOMPARE(loaded.xmax_mm, 200.0);
        QCOMPARE(loaded.xlim_mm, 0.0);
        QCOMPARE(loaded.pe_W, 10000.0);
        // Designs brought into range no longer match the file, so they count as unsaved.
        QVERIFY(page.hasUnsavedDesigns());
    }

    // Values a field cannot show are brought into its range in the design
    // itself, once, with a word; values inside the ranges stay as they are.
    void valuesOutsideTheFieldsAreBroughtIn()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel wild = named(QStringLiteral("Wild"), EncType::Vented, 40);
        wild.fs = 5000;
        wild.Vas_L = -20;
        wild.volumeL = 1e308;
        wild.port.count = 12;
        BoxModel tame = named(QStringLiteral("Tame"), EncType::Sealed, 20);
        // A value exactly at its field's limit is kept and not reported.
        tame.fb = 1000; // at the very end of its range
        QJsonObject root = projectFileToJson({wild, tame});
        QJsonArray list = root.value(QStringLiteral("models")).toArray();
        QJsonObject second = list.at(1).toObject();
        // Qts as a string is the wrong kind, so it is read as its default of 0, as checked below.
        second.insert(QStringLiteral("Qts"), QStringLiteral("0.4")); // text, not a number
        list.replace(1, second);
        root.insert(QStringLiteral("models"), list);
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("wild.corvp"), QJsonDocument(root).toJson()));
        click(page, "loadProjectButton");

        QCOMPARE(prompter.titles(), QStringList{"Designs changed on loading"});
        // The wrong-kind section comes before the out-of-range section, and each names its design
        // by its place in the file.
        QCOMPARE(
            prompter.shown.first().text,
            QStringLiteral("Some designs in \"wild.corvp\" could not be taken as they were "
                           "saved:\n\nValues of the wrong kind, read as their defaults:\n"
                           "• design 2 \"Tame\": Qts\n\nValues outside the fields' "
                           "ranges, brought into them:\n• design 1 \"Wild\": fs 5000 → "
                           "2000, Vas_L -20 → 0.001, volumeL 1e+308 → 10000, numPorts 12 → 8"));
        const QList<BoxModel> loaded = page.designs();
        QCOMPARE(loaded[0].fs, 2000.0);
        // A negative Vas is raised to the field's smallest value, 0.001, not set to zero.
        QCOMPARE(loaded[0].Vas_L, 0.001); // the smallest Vas the field shows
        QCOMPARE(loaded[0].volumeL, 10000.0);
        QCOMPARE(loaded[0].port.count, 8);
        QCOMPARE(spin(page, "fsSpin")->value(), 2000.0);
        QCOMPARE(spin(page, "boxVolSpin")->value(), 10000.0);
        QCOMPARE(loaded[1].fb, 1000.0);
        QCOMPARE(loaded[1].Qts, 0.0);
        QVERIFY(page.hasUnsavedDesigns());

        // What the page shows is what an edit keeps.
        spin(page, "qesSpin")->setValue(0.5);
        QCOMPARE(page.designs()[0].fs, 2000.0);
        QCOMPARE(page.designs()[0].volumeL, 10000.0);
    }

    // An entry holding nothing of a design is refused as a stray value is:
    // nothing is loaded, and the page keeps what it had.
    void entriesWithoutADesignAreRefused_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // Compact JSON keeps the design on one line, so it can be spliced into the hand-written
        // files below.
        const QByteArray good = QJsonDocument(boxModelToJson(named("Good", EncType::Sealed, 20)))
                                    .toJson(QJsonDocument::Compact);
        // %1 is the entry's one-based place in the list; both project rows put the bad entry
        // second.
        const QString entry = QStringLiteral("Entry %1 of its list of models is an object without "
                                             "any of a design's keys, not a design; nothing was "
                                             "loaded from the file.");
        QTest::newRow("project: {} beside a design")
            << "loadProjectButton"
            << "empty.corvp"
            << R"({"type":"corvp","version":2,"models":[)" + good + ",{}]}" << entry.arg(2);
        // Keys the reader does not know count as no design at all, just like an empty object.
        QTest::newRow("project: foreign keys beside a design")
            << "loadProjectButton"
            << "foreign.corvp"
            << R"({"type":"corvp","version":2,"models":[)" + good + R"(,{"zzz":1}]})"
            << entry.arg(2);
        // A model file holds a single model instead of a list, so its message has no entry number.
        QTest::newRow("model: {}")
            << "loadModelButton"
            << "empty.corvm" << QByteArray(R"({"type":"corvm","version":2,"model":{}})")
            << QStringLiteral("Its model is an object without any of a "
                              "design's keys, not a design; nothing was "
                              "loaded from the file.");
    }
    void entriesWithoutADesignAreRefused()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Kept"), EncType::Vented, 30)));
        const QString status = statusLine(page);
        prompter.queueFileName(writeFile(dir, file, bytes));
        click(page, button.toLatin1().constData());
        QCOMPARE(prompter.titles(), QStringList{"Load error"});
        // The message is the quoted file name, "cannot be loaded." and a newline, then the row's
        // error.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\"%1\" cannot be loaded.\n%2").arg(file, error));
        QCOMPARE(page.designs().size(), 1);
        QCOMPARE(page.designs().first().name, QStringLiteral("Kept"));
        QCOMPARE(statusLine(page), status);
    }

    // Values a design lacks take their defaults, and the load says which, as
    // it says which it held in the wrong kind.
    void missingValuesAreNamedOnLoading()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QJsonObject lacking = boxModelToJson(named(QStringLiteral("Gone"), EncType::Vented, 55));
        lacking.remove(QStringLiteral("name"));
        // The name and volume are removed and Qts is made a string, so one design falls under both
        // the wrong-kind section and the missing-values section.
        lacking.remove(QStringLiteral("volumeL"));
        lacking.insert(QStringLiteral("Qts"), QStringLiteral("0.4"));
        QJsonObject root = projectFileToJson({named(QStringLiteral("Whole"), EncType::Sealed, 20)});
        QJsonArray list = root.value(QStringLiteral("models")).toArray();
        list.append(lacking);
        root.insert(QStringLiteral("models"), list);
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("lacking.corvp"), QJsonDocument(root).toJson()));
        click(page, "loadProjectButton");

        QCOMPARE(prompter.titles(), QStringList{"Designs changed on loading"});
        // The design's name is empty because the name key is missing. The wrong-kind section comes
        // before the missing-values section.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Some designs in \"lacking.corvp\" could not be taken as they "
                                "were saved:\n\nValues of the wrong kind, read as their "
                                "defaults:\n• design 2 \"\": Qts\n\nValues missing, read as "
                                "their defaults:\n• design 2 \"\": name, volumeL"));
        QCOMPARE(statusLine(page), QStringLiteral("Project loaded: lacking.corvp"));
        QCOMPARE(page.designs().size(), 2);
        // The missing volume takes the default of 40 L, while the whole design keeps its own 20 L.
        QCOMPARE(page.designs().at(1).volumeL, 40.0);
        QCOMPARE(page.designs().at(0).volumeL, 20.0);
    }

    // A value past its field is brought into it on loading, and every
    // message speaks of the value the design keeps, which is what a save
    // then writes: the load says "fs 50000 → 2000" once, and the comparison
    // with the library driver says the design holds 2000.
    void aValuePastItsFieldIsToldAsKept_data()
    {
        // Four rows: a project or a model file, each with a design bound to the library or typed
        // in.
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("bound");
        QTest::newRow("project, library driver") << true << true;
        QTest::newRow("project, typed-in driver") << true << false;
        QTest::newRow("model, library driver") << false << true;
        QTest::newRow("model, typed-in driver") << false << false;
    }
    void aValuePastItsFieldIsToldAsKept()
    {
        QFETCH(bool, project);
        QFETCH(bool, bound);
        Library library;
        const DriverRecord w8 = fullDriver(QStringLiteral("Acme"), QStringLiteral("W8"));
        const int id = library.add(w8);
        BoxModel m = named(QStringLiteral("Loud"), EncType::Sealed, 40);
        if (bound) {
            m.driverId = id;
            takeDriverValues(m, w8);
        }
        // Set after the driver's values are taken, so a bound design holds 50000 instead of the
        // library's 30.
        m.fs = 50000;
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        const QString suffix = project ? QStringLiteral(".corvp") : QStringLiteral(".corvm");
        const QJsonObject root = project ? projectFileToJson({m}) : modelFileToJson(m);
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("loud") + suffix, QJsonDocument(root).toJson()));
        click(page, project ? "loadProjectButton" : "loadModelButton");

        const QStringList titles =
            bound ? QStringList{"Designs changed on loading", "Library drivers changed"}
                  : QStringList{"Designs changed on loading"};
        QCOMPARE(prompter.titles(), titles);
        // The load reports the original 50000 exactly once.
        QVERIFY2(prompter.shown.at(0).text.endsWith(
                     QStringLiteral("brought into them:\n• design 1 \"Loud\": fs 50000 → 2000")),
                 qPrintable(prompter.shown.at(0).text));
        // The library comparison already speaks of the clamped 2000 Hz.
        if (bound)
            QVERIFY2(prompter.shown.at(1).text.contains(
                         QStringLiteral("• design 1 \"Loud\" (Acme W8): fs 2000 Hz in the "
                                        "design, 30 Hz in the library\n")),
                     qPrintable(prompter.shown.at(1).text));
        // No message may quote the value that was not kept.
        for (const ScriptedPrompter::Shown& shown : prompter.shown)
            QVERIFY2(!shown.text.contains(QStringLiteral("50000 Hz")), qPrintable(shown.text));
        QCOMPARE(current(page).fs, 2000.0);
        QCOMPARE(current(page).driverId, bound ? id : -1);

        // What was said is what is saved.
        const QString saved = dir.filePath(QStringLiteral("saved") + suffix);
        prompter.queueFileName(saved);
        click(page, project ? "saveProjectButton" : "saveModelButton");
        // Saving raises no new message.
        QCOMPARE(prompter.shown.size(), titles.size());
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const FileLoadResult back =
            project ? readProjectFile(file.readAll()) : readModelFile(file.readAll());
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(back.models.size(), 1);
        // The file written holds the 2000 the messages spoke of.
        QCOMPARE(back.models.first().fs, 2000.0);
    }

    // An insertion depth finer than its field, or reaching beyond the tube
    // the tuning gives, is the design's own: the field shows it within the
    // tube, and the project is saved as it was loaded, with no word.
    void portDepthsSavedAsLoaded_data()
    {
        // mainDepth goes into the main port and frontDepth into the front port; 0 means the row
        // does not use that port.
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("mainDepth");
        QTest::addColumn<double>("frontDepth");
        // 30 L at 35 Hz and 20 L at 60 Hz: tubes of 75 mm some 300 mm long.
        QTest::newRow("vented, finer") << EncType::Vented << 12.345678 << 0.0;
        QTest::newRow("vented, beyond the tube") << EncType::Vented << 900.0 << 0.0;
        QTest::newRow("fourth-order bandpass, finer") << EncType::Bandpass4 << 0.0 << 12.345678;
        QTest::newRow("sixth-order bandpass, both beyond")
            << EncType::Bandpass6 << 900.0 << 987.654;
    }
    void portDepthsSavedAsLoaded()
    {
        QFETCH(EncType, encType);
        QFETCH(double, mainDepth);
        QFETCH(double, frontDepth);
        BoxModel m = named(QStringLiteral("Deep"), encType, 30);
        m.fb = 35;
        m.volumeFront_L = 20;
        m.fbFront = 60;
        m.port.insertDepth_mm = mainDepth;
        m.frontPort.insertDepth_mm = frontDepth;
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("deep.corvp"),
                                       QJsonDocument(projectFileToJson({m, m})).toJson());
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        prompter.queueFileName(path);
        click(page, "loadProjectButton");
        // Showing the second design fills the fields from it too, so both designs pass through the
        // depth field before saving.
        modelList(page)->setCurrentRow(1); // both designs have been shown
        QVERIFY(prompter.titles().isEmpty());
        QVERIFY(!page.hasUnsavedDesigns());
        // A sixth-order bandpass shows its front port in a field of its own; the other types use
        // the main port field.
        auto* depthField =
            spin(page, encType == EncType::Bandpass6 ? "frontPortInsertSpin" : "portInsertSpin");
        // For the fourth-order row this is the front depth, because that row's design carries its
        // depth in the front port.
        const double own = encType == EncType::Vented ? mainDepth : frontDepth;
        QVERIFY(depthField->maximum() > 0);
        // Each row either has a small depth (12.345678) or a field maximum below the depth (900 or
        // 987.654), so it tests rounding or capping.
        QVERIFY(own < 100 || depthField->maximum() < own);
        // The field shows the depth rounded to whole millimetres and capped at its maximum:
        // 12.345678 shows as 12.
        QCOMPARE(depthField->value(), std::min(std::round(own), depthField->maximum()));

        // Saved with no edit, then again after an edit of something else.
        for (const QString& volume : {QString(), QStringLiteral("31")}) {
            if (!volume.isEmpty())
                typeInto(spin(page, "boxVolSpin"), volume);
            const QString saved = dir.filePath(QStringLiteral("saved.corvp"));
            prompter.queueFileName(saved);
            click(page, "saveProjectButton");
            QFile file(saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const FileLoadResult back = readProjectFile(file.readAll());
            QCOMPARE(back.models.size(), 2);
            for (const BoxModel& b : back.models) {
                // Both depths are written back exactly as loaded, with no rounding and no cap.
                QCOMPARE(b.port.insertDepth_mm, mainDepth);
                QCOMPARE(b.frontPort.insertDepth_mm, frontDepth);
            }
        }
    }

    // A key given twice in a design is told with the value kept, and the
    // page counts the designs as differing from the file.
    void repeatedKeysAreNamedOnLoading()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QByteArray bytes =
            QJsonDocument(projectFileToJson({named(QStringLiteral("Twice"), EncType::Sealed, 20)}))
                .toJson(QJsonDocument::Compact);
        // volumeL 35 is inserted before the design's own keys, so its original 20 comes later and
        // is the value kept.
        bytes.replace("\"models\":[{", "\"models\":[{\"volumeL\":35,");
        prompter.queueFileName(writeFile(dir, QStringLiteral("twice.corvp"), bytes));
        click(page, "loadProjectButton");

        QCOMPARE(prompter.titles(), QStringList{"Designs changed on loading"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Some designs in \"twice.corvp\" could not be taken as they were "
                                "saved:\n\nKeys given more than once, the last value kept:\n"
                                "• design 1 \"Twice\": volumeL 2 times, the last kept: the "
                                "number 20"));
        QCOMPARE(page.designs().size(), 1);
        QCOMPARE(page.designs().at(0).volumeL, 20.0);
        // A repeated key counts as a difference from the file.
        QVERIFY(page.hasUnsavedDesigns());
    }

    // A project of no design is refused, as Save refuses to write one: the
    // page keeps its designs and asks nothing.
    void emptyProjectIsRefused()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Kept"), EncType::Vented, 20)));
        prompter.queueFileName(writeFile(dir, QStringLiteral("empty.corvp"),
                                         QJsonDocument(projectFileToJson({})).toJson()));
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Load error"});
        // Refused like other unreadable files, with the page's designs left as they were.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\"empty.corvp\" cannot be loaded.\nIts list of models is empty: "
                                "the project holds no design, and nothing was loaded from the "
                                "file."));
        QCOMPARE(designs(page).size(), 1);
        QCOMPARE(designs(page).first().name, QStringLiteral("Kept"));
    }

    // Loading a project over designs never saved asks first; Cancel keeps them.
    void loadingOverUnsavedDesignsAsks()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Mine"), EncType::Vented, 20)));
        const QString path = writeFile(
            dir, QStringLiteral("p.corvp"),
            QJsonDocument(projectFileToJson({named(QStringLiteral("Theirs"), EncType::Sealed, 20)}))
                .toJson());
        prompter.queueFileName(path);
        // Cancel answers the question about unsaved designs, so the project's design never
        // replaces "Mine".
        prompter.queueButton(QMessageBox::Cancel);
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Unsaved designs"});
        QCOMPARE(designs(page).first().name, QStringLiteral("Mine"));
    }

    void saveModelProposesACleanName()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        click(page, "saveModelButton");
        // With no design there is nothing to save, so no file is asked for.
        QCOMPARE(prompter.titles(), QStringList{"No model selected"});
        QVERIFY(
            loadModel(page, prompter,
                      named(QStringLiteral("Woofer A / 20.0 L / Vented"), EncType::Vented, 20)));
        const QString path = dir.filePath(QStringLiteral("w.corvm"));
        prompter.queueFileName(path);
        // Proposed where the last model file came from, and the next one
        // where this one went.
        const QString loadedFrom = FileFolders::folder(FileKind::Model);
        QVERIFY(loadedFrom != QDir::homePath());
        click(page, "saveModelButton");
        // The proposed file name replaces the spaces and slashes and collapses their runs into
        // single underscores: "Woofer A / 20.0 L / Vented" becomes Woofer_A_20.0_L_Vented.corvm.
        QCOMPARE(prompter.fileRequests.last().dir,
                 QDir(loadedFrom).filePath(QStringLiteral("Woofer_A_20.0_L_Vented.corvm")));
        // After saving, the next model proposal starts in the folder just saved to.
        QCOMPARE(FileFolders::folder(FileKind::Model), dir.path());
        QCOMPARE(statusLine(page), QStringLiteral("Saved: w.corvm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const FileLoadResult back = readModelFile(file.readAll());
        QVERIFY(back.ok);
        // The saved file keeps the design's name as typed; only the proposed file name was
        // changed.
        QCOMPARE(back.models.first().name, QStringLiteral("Woofer A / 20.0 L / Vented"));
    }

    // A save that fails says so, and the old file and the status line stay.
    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("S"), EncType::Sealed, 20)));
        const QString status = statusLine(page);
        // A folder where the file should go cannot be replaced by a file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.corvp")));
        prompter.queueFileName(dir.filePath(QStringLiteral("taken.corvp")));
        click(page, "saveProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Save error"});
        QCOMPARE(statusLine(page), status);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.corvp"))).isDir());
        // A failed save leaves the designs counted as unsaved.
        QVERIFY(page.hasUnsavedDesigns());
    }

    // On a full disk every save fails before it touches the old file: what
    // is still buffered when the last write returns is checked too.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("model") << "saveModelButton"
                               << "design.corvm"
                               << "Save error";
        QTest::newRow("project") << "saveProjectButton"
                                 << "design.corvp"
                                 << "Save error";
        QTest::newRow("report") << "exportPdfButton"
                                << "design.pdf"
                                << "PDF Export";
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QString, title);
        FULL_DISK_OR_SKIP(disk);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Full"), EncType::Vented, 30)));
        const QString status = statusLine(page);
        const QString path = disk.filePath(file);
        // Old content written before the disk is filled, to show that a failed save leaves it
        // intact.
        const QByteArray old("the design saved before\n");
        {
            QFile before(path);
            QVERIFY(before.open(QIODevice::WriteOnly));
            QCOMPARE(before.write(old), old.size());
        }
        QVERIFY(disk.fill());

        // Accepts the report's choice dialog in the PDF row.
        prompter.queueDialog([](QDialog*) { return int(QDialog::Accepted); });
        prompter.queueFileName(path);
        click(page, button.toLatin1().constData());
        QCOMPARE(prompter.titles(), QStringList{title});
        QVERIFY2(prompter.shown.first().text.contains(QStringLiteral("No space left on device")),
                 qPrintable(prompter.shown.first().text));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), old);
        // Besides .filler and the old file, the folder holds no leftover or partly written file.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".filler", file}));
        QCOMPARE(statusLine(page), status);
        QVERIFY(page.hasUnsavedDesigns());
    }

    // A save never puts a file in the place of a pipe, a device, a socket
    // or a folder: it is refused before anything is written, with the
    // message loading gives, and the design stays unsaved.
    void specialTargetsAreNotReplaced_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        // The three saving buttons with their file names and message titles; each is crossed with
        // four kinds of entry.
        const struct {
            const char* name;
            const char* button;
            const char* file;
            const char* title;
        } saves[] = {{"model", "saveModelButton", "design.corvm", "Save error"},
                     {"project", "saveProjectButton", "design.corvp", "Save error"},
                     {"report", "exportPdfButton", "design.pdf", "PDF Export"}};
        for (const auto& save : saves) {
            for (const char* kind : {"a named pipe", "a device", "a socket", "a folder"})
                QTest::addRow("%s over %s", save.name, kind)
                    << save.button << save.file << save.title << kind;
        }
    }
    void specialTargetsAreNotReplaced()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        SPECIAL_FILE_OR_SKIP(special, kind, path);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Kept"), EncType::Vented, 30)));
        const QString status = statusLine(page);

        prompter.queueDialog([](QDialog*) { return int(QDialog::Accepted); });
        prompter.queueFileName(path);
        click(page, button.toLatin1().constData());
        QCOMPARE(prompter.titles(), QStringList{title});
        // The reason matches the loader's wording for special files, after a first line about
        // writing.
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Cannot open file for writing.\n\"%1\" is %2, not a file; it was "
                                "not opened.")
                     .arg(file, kind));
        QVERIFY(special.unchanged());
        // Nothing new is created next to the entry.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{file});
        QCOMPARE(statusLine(page), status);
        QVERIFY(page.hasUnsavedDesigns());
    }

    // The status line is plain text: a name with markup shows as typed.
    void statusLineShowsNamesAsTyped()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(
            loadModel(page, prompter, named(QStringLiteral("<b>Bold</b>"), EncType::Sealed, 20)));
        QLabel* status = child<QLabel>(page, "fileStatusLabel");
        // Plain-text format keeps markup in a design name from being rendered.
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QCOMPARE(status->text(), QStringLiteral("Loaded: <b>Bold</b>"));
    }

    void nothingToSaveOrExport()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        click(page, "saveProjectButton");
        click(page, "exportPdfButton");
        // Both actions refuse with a message, and neither reaches a file dialog.
        QCOMPARE(prompter.titles(), (QStringList{"No models", "No models"}));
        QCOMPARE(prompter.shown[1].text,
                 QStringLiteral("Add at least one model before exporting a PDF report."));
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // The page hands its designs and the SPL bar's power to the report.
    void exportThroughThePage()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("One"), EncType::Sealed, 20)));
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Two"), EncType::Vented, 45)));
        QStringList listed;
        // Collects every list entry in the report's choice dialog, then accepts it.
        prompter.queueDialog([&](QDialog* dialog) {
            for (QListWidget* list : dialog->findChildren<QListWidget*>())
                for (int i = 0; i < list->count(); ++i)
                    listed << list->item(i)->text();
            return int(QDialog::Accepted);
        });
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        prompter.queueFileName(path);
        click(page, "exportPdfButton");
        QCOMPARE(listed, (QStringList{"One", "Two"}));
        // With no report chosen before, the proposal is enclosure.pdf in the home folder.
        QCOMPARE(prompter.fileRequests.last().dir,
                 QDir::homePath() + QStringLiteral("/enclosure.pdf"));
        QCOMPARE(prompter.titles().last(), QStringLiteral("PDF Export"));
        QCOMPARE(prompter.shown.last().text, QStringLiteral("Report exported to report.pdf"));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes "%PDF-".
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // The proposed name and title count the designs going into the report,
    // and name their drivers' makers, whatever else the page holds.
    void reportIsNamedAfterItsDesigns_data()
    {
        // The indexes listed are unchecked in the choice list after switching to "Selected
        // models".
        QTest::addColumn<QList<int>>("uncheck");
        QTest::addColumn<QString>("proposed");
        // The name is the number of designs, then "x_", then each maker once, joined by a hyphen.
        QTest::newRow("all five") << QList<int>{} << "5x_Acme-Beta.pdf";
        QTest::newRow("one of five") << QList<int>{1, 2, 3, 4} << "1x_Acme.pdf";
        QTest::newRow("the last two") << QList<int>{0, 1, 2} << "2x_Beta.pdf";
    }
    void reportIsNamedAfterItsDesigns()
    {
        QFETCH(QList<int>, uncheck);
        QFETCH(QString, proposed);
        Library library;
        const int acme = library.add(fullDriver(QStringLiteral("Acme")));
        const int beta = library.add(fullDriver(QStringLiteral("Beta"), QStringLiteral("W10")));
        ScriptedPrompter prompter;
        EnclosureWidget page(library.db.get());
        // Three designs take the first driver and two the second, so unchecking by index picks the
        // makers.
        for (int id : {acme, acme, acme, beta, beta})
            page.addModelForDriver(id);
        QCOMPARE(page.designs().size(), 5);
        prompter.queueDialog([uncheck](QDialog* dialog) {
            if (!uncheck.isEmpty())
                dialog->findChild<QRadioButton*>(QStringLiteral("selectedModelsRadio"))->click();
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("modelChoiceList"));
            for (int i : uncheck)
                list->item(i)->setCheckState(Qt::Unchecked);
            return int(QDialog::Accepted);
        });
        // No file name is queued, so the file request is cancelled and only the proposal is
        // checked.
        click(page, "exportPdfButton"); // the file dialog answers "cancelled"
        QCOMPARE(prompter.fileRequests.size(), 1);
        QCOMPARE(prompter.fileRequests.first().dir, QDir::homePath() + "/" + proposed);
    }

    // "Selected models" starts with the designs the page shows; one hidden
    // there is listed, marked and left unchecked, for "All models" to take.
    void reportChoiceStartsWithTheShownDesigns()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        // Shown at a fixed size so the swatch click below lands on item 1.
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 3; ++i)
            click(page, "addModelButton");
        QListWidget* designs = modelList(page);
        const QRect rect = designs->visualItemRect(designs->item(1));
        // a click on the swatch hides the design
        QTest::mouseClick(designs->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 2, rect.center().y()));
        QVERIFY(!page.designs().at(1).visible);
        QList<Qt::CheckState> states;
        QList<bool> marked;
        prompter.queueDialog([&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("modelChoiceList"));
            for (int i = 0; i < list->count(); ++i) {
                states << list->item(i)->checkState();
                marked << list->item(i)->text().endsWith(QStringLiteral(" (hidden)"));
            }
            return int(QDialog::Rejected);
        });
        click(page, "exportPdfButton");
        // The hidden second design is listed, marked " (hidden)" and unchecked; the shown ones
        // start checked.
        QCOMPARE(states, QList<Qt::CheckState>({Qt::Checked, Qt::Unchecked, Qt::Checked}));
        QCOMPARE(marked, QList<bool>({false, true, false}));
    }

    void elevenDesignsAreTooManyForOneReport()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        for (int i = 0; i < 11; ++i)
            QTest::mouseClick(child<QPushButton>(page, "addModelButton"), Qt::LeftButton);
        prompter.queueDialog([](QDialog*) { return int(QDialog::Accepted); });
        // the choice comes back to be made smaller; cancelled here
        prompter.queueDialog([](QDialog*) { return int(QDialog::Rejected); });
        // The first dialog accepts all eleven, and the page refuses and reopens the choice, which
        // the second dialog cancels.
        click(page, "exportPdfButton");
        QCOMPARE(prompter.dialogsRun, 2);
        QCOMPARE(prompter.titles(), QStringList{"PDF Export"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("This report compares up to 10 models. You selected 11 — please "
                                "choose 10 or fewer."));
        // The refusal comes before any file is asked for.
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // Ctrl+S and Ctrl+O act only while the focus is inside the page.
    void shortcutsActInsideThePage()
    {
        ScriptedPrompter prompter;
        QWidget window;
        // A line edit outside the page gives focus a place to go that is not inside the page.
        auto* layout = new QVBoxLayout(&window);
        auto* outside = new QLineEdit;
        layout->addWidget(outside);
        auto* page = new EnclosureWidget(nullptr);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is made active so key sequences reach its shortcuts.
        QApplication::setActiveWindow(&window);
        QVERIFY(loadModel(*page, prompter, named(QStringLiteral("K"), EncType::Sealed, 20)));
        const int asked = prompter.fileRequests.size();

        outside->setFocus();
        QTRY_VERIFY(outside->hasFocus());
        QTest::keySequence(&window, QKeySequence::Save);
        // With focus outside the page, Ctrl+S asks for no file.
        QCOMPARE(prompter.fileRequests.size(), asked);

        spin(*page, "boxVolSpin")->setFocus();
        QTRY_VERIFY(spin(*page, "boxVolSpin")->hasFocus());
        // An empty name answers the file request, so nothing is saved.
        prompter.queueFileName(QString());
        QTest::keySequence(&window, QKeySequence::Save);
        QCOMPARE(prompter.fileRequests.size(), asked + 1);
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Save Project"));
        prompter.queueFileName(QString());
        QTest::keySequence(&window, QKeySequence::Open);
        // Ctrl+O, also from inside the page, asks for a project to load.
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Load Project"));
    }
};

CORVANE_TEST_MAIN(TestEnclosureFiles)
#include "tst_enclosurefiles.moc"
