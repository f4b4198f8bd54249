#include "DatasheetLimits.h"
#include "DriverValues.h"
#include "EnclosureFixture.h"
#include "FullDisk.h"
#include "SqliteShell.h"
#include "Theme.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>

#include <limits>
#include <unistd.h>

using namespace EnclosureFixture;

namespace {

// SQLite takes its folder for temporary files from the environment once, as
// it starts; the suite points it at this path, which exists only while a
// test links it to a full disk.
const QString sqliteTemp =
    QDir::tempPath() + QStringLiteral("/tst_enclosurewidget-sqlite-%1").arg(::getpid());

// What a tool tip shows: rich text is laid out, plain text is shown as is.
QString shownText(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument doc;
    doc.setHtml(toolTip);
    return doc.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

QStringList comboTexts(const EnclosureWidget& page)
{
    QStringList out;
    QComboBox* drivers = combo(page, "driverCombo");
    for (int i = 0; drivers && i < drivers->count(); ++i)
        out << drivers->itemText(i);
    return out;
}

// Acts on the driver choice as the user does: "reset" clicks Reset, "choose"
// picks the item, anything else clicks View Parameters.
void actOnTheChoice(EnclosureWidget& page, const QString& action, int item)
{
    if (action == "reset")
        QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
    else if (action == "choose")
        combo(page, "driverCombo")->setCurrentIndex(item);
    else
        QTest::mouseClick(child<QPushButton>(page, "viewParamsButton"), Qt::LeftButton);
}

} // namespace

class TestEnclosureWidget : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("SQLITE_TMPDIR", QFile::encodeName(sqliteTemp)); }

    void withoutLibraryOnlyManualEntry()
    {
        EnclosureWidget noLibrary(nullptr);
        QCOMPARE(comboTexts(noLibrary), QStringList{QStringLiteral("(manual entry)")});

        QTemporaryDir dir;
        DriverDatabase closed(dir.path() + QStringLiteral("/never-opened.db"));
        EnclosureWidget page(&closed);
        QCOMPARE(comboTexts(page), QStringList{QStringLiteral("(manual entry)")});
        page.addModelForDriver(1);
        QVERIFY(modelTexts(page).isEmpty());
    }

    // Only drivers a model can use are offered, in the library's order.
    void driverChoice_data()
    {
        QTest::addColumn<QList<DriverRecord>>("stored");
        QTest::addColumn<QStringList>("expected");
        const QString manual = QStringLiteral("(manual entry)");

        QTest::newRow("empty library") << QList<DriverRecord>{} << QStringList{manual};
        QTest::newRow("figures rounded")
            << QList<DriverRecord>{driver("Acme", "W8", 28.4, 0.4, 0.05)}
            << QStringList{manual, QStringLiteral("Acme W8  (fₛ=28.4, Qts=0.400)")};
        QTest::newRow("no Qts or no Vas left out")
            << QList<DriverRecord>{driver("A", "noQts", 30, 0, 0.05),
                                   driver("B", "noVas", 30, 0.4, 0),
                                   driver("C", "ok", 30.06, 0.3456, 0.02)}
            << QStringList{manual, QStringLiteral("C ok  (fₛ=30.1, Qts=0.346)")};
        QTest::newRow("newest first")
            << QList<DriverRecord>{driver("Old", "One", 40, 0.5, 0.01, QDate(2020, 5, 1)),
                                   driver("New", "Two", 50, 0.6, 0.02, QDate(2023, 5, 1))}
            << QStringList{manual, QStringLiteral("New Two  (fₛ=50.0, Qts=0.600)"),
                           QStringLiteral("Old One  (fₛ=40.0, Qts=0.500)")};
        // Too fine for the decimals: two significant digits, as the list
        // shows them, never a zero.
        QTest::newRow("values below the last decimal")
            << QList<DriverRecord>{driver("Acme", "Tiny", 0.004, 0.0004, 0.05)}
            << QStringList{manual, QStringLiteral("Acme Tiny  (fₛ=0.0040, Qts=0.00040)")};
        QTest::newRow("placeholders in names kept")
            << QList<DriverRecord>{driver("Make%3", "Model%4", 28.4, 0.4, 0.05)}
            << QStringList{manual, QStringLiteral("Make%3 Model%4  (fₛ=28.4, Qts=0.400)")};
    }
    void driverChoice()
    {
        QFETCH(QList<DriverRecord>, stored);
        QFETCH(QStringList, expected);
        Library lib;
        for (const DriverRecord& r : stored)
            lib.add(r);
        EnclosureWidget page(lib.db.get());
        QCOMPARE(comboTexts(page), expected);
    }

    // Restyling the window leaves the driver choice as it was, and its list
    // still opens with every item laid out; a real change of font still
    // reaches the combo box.
    void driverChoiceSurvivesRestyling()
    {
        Library lib;
        for (int i = 0; i < 40; ++i)
            lib.add(driver(QStringLiteral("Make %1").arg(i), QStringLiteral("M%1").arg(i), 30 + i,
                           0.4, 0.05));
        Theme::instance()->setMode(Theme::Dark);
        Theme::instance()->applyTo(qApp);
        const auto restore = qScopeGuard([] {
            Theme::instance()->setMode(Theme::Dark);
            qApp->setStyleSheet(QString());
        });
        EnclosureWidget page(lib.db.get());
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QComboBox* drivers = combo(page, "driverCombo");
        drivers->setCurrentIndex(7);
        const QStringList before = comboTexts(page);
        const QFont font = drivers->font();

        Theme::instance()->setMode(Theme::Light);
        Theme::instance()->setMode(Theme::Dark);
        Theme::instance()->setMode(Theme::Light);
        QCOMPARE(comboTexts(page), before);
        QCOMPARE(drivers->currentIndex(), 7);
        QCOMPARE(drivers->font(), font);

        drivers->showPopup();
        QAbstractItemView* list = drivers->view();
        QTRY_VERIFY(list->isVisible());
        const QRect first = list->visualRect(list->model()->index(0, 0));
        const QRect last = list->visualRect(list->model()->index(drivers->count() - 1, 0));
        QVERIFY(!first.isEmpty());
        QCOMPARE(last.height(), first.height());
        QCOMPARE(last.top() - first.top(), (drivers->count() - 1) * first.height());
        drivers->hidePopup();

        // The application sheet gives the combo box its font, so a sheet of
        // its own changes it.
        QVERIFY(drivers->styleSheet().isEmpty());
        const int width = drivers->sizeHint().width();
        drivers->setStyleSheet(QStringLiteral("QComboBox { font-size: 20pt; }"));
        QCOMPARE(drivers->font().pointSizeF(), 20.0);
        QVERIFY(drivers->sizeHint().width() > width);
    }

    // Typing on the driver choice picks the first driver, in the choice's
    // order, whose item starts with what was typed, and the design takes it.
    void typingOnTheChoiceFindsTheDriver()
    {
        Library lib;
        const int a1 = lib.add(driver("Alpha", "A1", 30, 0.4, 0.05, QDate(2024, 3, 1)));
        const int b1 = lib.add(driver("Beta", "B1", 40, 0.5, 0.03, QDate(2024, 2, 1)));
        lib.add(driver("Beta", "B2", 41, 0.5, 0.03, QDate(2024, 1, 1)));
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(a1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QComboBox* drivers = combo(page, "driverCombo");
        drivers->setFocus();
        QTest::keyClicks(drivers, QStringLiteral("bet"));
        QCOMPARE(drivers->currentText(), QStringLiteral("Beta B1  (fₛ=40.0, Qts=0.500)"));
        QCOMPARE(current(page).driverId, b1);
        QVERIFY(prompter.shown.isEmpty());
    }

    void refreshKeepsDriverOfCurrentModelQuietly()
    {
        Library lib;
        lib.add(driver("Alpha", "A1", 30, 0.4, 0.05, QDate(2024, 3, 1)));
        const int beta = lib.add(driver("Beta", "B1", 40, 0.5, 0.03, QDate(2024, 2, 1)));
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        auto* combo = page.findChild<QComboBox*>(QStringLiteral("driverCombo"));
        QVERIFY(combo);
        page.addModelForDriver(beta);
        QCOMPARE(combo->currentText(), QStringLiteral("Beta B1  (fₛ=40.0, Qts=0.500)"));

        QSignalSpy changed(combo, &QComboBox::currentIndexChanged);
        // A newer driver moves the current one down the list.
        lib.add(driver("Gamma", "G1", 50, 0.6, 0.02, QDate(2024, 4, 1)));
        page.refreshDriverList();
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->currentText(), QStringLiteral("Beta B1  (fₛ=40.0, Qts=0.500)"));

        QVERIFY(prompter.shown.isEmpty());

        QVERIFY(lib.db->deleteDriver(beta));
        page.refreshDriverList();
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(current(page).driverId, -1);
        QCOMPARE(prompter.titles(), QStringList{"Library drivers changed"});
    }

    // With no room for SQLite's temporary files a sorted read of a big
    // library fails; the choice reads without one.
    void fullTemporaryFolderStillListsEveryDriver()
    {
        FULL_DISK_OR_SKIP(disk);
        Library lib;
        QList<DriverRecord> records;
        for (int i = 0; i < 20000; ++i)
            records << driver(QStringLiteral("A maker with a long name to sort by %1").arg(i % 50),
                              QStringLiteral("Model %1, a model name long enough to sort").arg(i),
                              30 + i % 100, 0.4, 0.05, QDate(2020, 1, 1).addDays(i % 1000));
        QVERIFY(lib.db->saveDriversAtomically(records, true));
        EnclosureWidget page(lib.db.get());
        const QLabel* note = child<QLabel>(page, "driverLibraryNote");
        QComboBox* drivers = combo(page, "driverCombo");
        QCOMPARE(drivers->count(), 20001);
        QVERIFY(!note->isVisibleTo(&page));

        QVERIFY(disk.fill());
        QVERIFY(QFile::link(QFileInfo(disk.filePath(QStringLiteral("x"))).path(), sqliteTemp));
        // The library is read in pieces by row number, which needs no room
        // for a sort: every driver is still offered.
        page.refreshDriverList();
        QFile::remove(sqliteTemp);
        QCOMPARE(drivers->count(), 20001);
        QVERIFY(!note->isVisibleTo(&page));

        page.refreshDriverList();
        QCOMPARE(drivers->count(), 20001);
        QVERIFY(!note->isVisibleTo(&page));
    }

    // The note's tool tip gives SQLite's reason as SQLite wrote it, markup
    // and all: here another program left a view in the table's place that
    // reads from a table named in tags.
    void unreadableLibrarysReasonShownAsWritten()
    {
        Library lib;
        lib.add(driver("Acme", "W8", 28.4, 0.4, 0.05));
        EnclosureWidget page(lib.db.get());
        QCOMPARE(SqliteShell::run(lib.db->path(),
                                  QStringLiteral("ALTER TABLE drivers RENAME TO elsewhere; CREATE "
                                                 "VIEW drivers AS SELECT * FROM \"<b>gone</b>\";")),
                 QString());
        page.refreshDriverList();
        const QLabel* note = child<QLabel>(page, "driverLibraryNote");
        QVERIFY(note->isVisibleTo(&page));
        QVERIFY2(shownText(note->toolTip()).contains(QStringLiteral("<b>gone</b>")),
                 qPrintable(note->toolTip()));
    }

    // A driver edited in the library after a design took it: the design keeps
    // what it took and the page says so once, when it hears of the change
    // (the main window refreshes its driver choice after every save); Reset
    // then takes the library's values. A design that did not take the driver,
    // or whose driver changed in nothing it took, hears nothing.
    void libraryDriverEditedAfterADesignTookIt_data()
    {
        QTest::addColumn<QString>("edit"); // of the library driver: Vas, notes or nothing
        QTest::addColumn<bool>("manualEntry");
        QTest::addColumn<bool>("qtsTyped");
        QTest::addColumn<bool>("told");
        QTest::newRow("Vas edited") << "Vas" << false << false << true;
        QTest::newRow("notes edited") << "notes" << false << false << false;
        QTest::newRow("manual entry with the driver's values, Vas edited")
            << "Vas" << true << false << false;
        QTest::newRow("Qts typed over, driver unchanged") << "" << false << true << false;
    }
    void libraryDriverEditedAfterADesignTookIt()
    {
        QFETCH(QString, edit);
        QFETCH(bool, manualEntry);
        QFETCH(bool, qtsTyped);
        QFETCH(bool, told);
        Library lib;
        DriverRecord r = fullDriver();
        r.Vas = 0.050434;
        const int id = lib.add(r);
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(id);
        if (manualEntry)
            combo(page, "driverCombo")->setCurrentIndex(0);
        if (qtsTyped) {
            prompter.queueButton(QMessageBox::Ok); // "Edit T/S Parameters"
            QTest::mouseDClick(spin(page, "qtsSpin")->findChild<QLineEdit*>(), Qt::LeftButton);
            typeInto(spin(page, "qtsSpin"), QStringLiteral("0.412"));
            QCOMPARE(current(page).Qts, 0.412);
            prompter.shown.clear();
        }
        const BoxModel took = current(page);
        QCOMPARE(took.driverId, manualEntry ? -1 : id);

        DriverRecord edited = lib.db->getDriver(id);
        if (edit == QLatin1String("Vas"))
            edited.Vas = 0.060;
        else if (edit == QLatin1String("notes"))
            edited.notes = QStringLiteral("Measured again");
        QVERIFY(lib.db->saveDriver(edited));
        page.refreshDriverList();
        page.refreshDriverList();
        QCOMPARE(current(page).Vas_L, took.Vas_L);
        QCOMPARE(current(page).driverId, took.driverId);
        if (!told) {
            QCOMPARE(prompter.titles(), QStringList());
            return;
        }
        QCOMPARE(prompter.titles(), QStringList{"Library drivers changed"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("These designs hold other values than their library drivers, "
                                "which were changed after the designs took them. They keep their "
                                "own values:\n• design 1 "
                                "\"Acme W8 / 40 L / sealed\" (Acme W8): Vas 50.434 L in the "
                                "design, 60 L in the library\n\nReset, on the DRIVER tab of the "
                                "design shown, takes the library's values."));

        QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
        QCOMPARE(current(page).Vas_L, edited.Vas * 1000);
        page.refreshDriverList();
        QCOMPARE(prompter.shown.size(), 1);
    }

    // "Acme W1" and "Acme W2" are in the driver choice, and a design took W1;
    // then another program changes a row behind the page. Reset, choosing an
    // item and View Parameters act only on the driver the choice shows; else
    // they say so, and the design keeps its values and its name.
    void actionsOnTheChoiceCheckTheRow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("elsewhere"); // %1: the id acted on
        QTest::addColumn<QString>("title");
        for (const char* action : {"reset", "choose", "view"}) {
            QTest::addRow("%s, replaced", action)
                << action
                << "UPDATE drivers SET make='Other', model='X%1', fs=55, Vas=0.07 WHERE id=%1"
                << "Driver not found";
            QTest::addRow("%s, deleted", action) << action << "DELETE FROM drivers WHERE id=%1"
                                                 << "Driver not found";
            QTest::addRow("%s, unreadable", action)
                << action << "ALTER TABLE drivers RENAME TO kept"
                << "Cannot read the driver library";
        }
    }
    void actionsOnTheChoiceCheckTheRow()
    {
        QFETCH(QString, action);
        QFETCH(QString, elsewhere);
        QFETCH(QString, title);
        Library lib;
        const int w1 = lib.add(driver("Acme", "W1", 40, 0.4, 0.05));
        const int w2 = lib.add(driver("Acme", "W2", 30, 0.35, 0.04));
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(w1);
        const BoxModel took = current(page);
        QVERIFY(took.name.startsWith(QLatin1String("Acme W1 / ")));
        QComboBox* drivers = combo(page, "driverCombo");
        const int w2Item = drivers->findText(QStringLiteral("Acme W2"), Qt::MatchStartsWith);
        QVERIFY(w2Item > 0);
        const int target = action == "choose" ? w2 : w1;

        QCOMPARE(SqliteShell::run(lib.db->path(), elsewhere.arg(target) + QStringLiteral(";")),
                 QString());
        actOnTheChoice(page, action, w2Item);
        const bool unreadable = elsewhere.startsWith(QLatin1String("ALTER"));
        if (unreadable)
            QCOMPARE(SqliteShell::run(lib.db->path(),
                                      QStringLiteral("ALTER TABLE kept RENAME TO drivers;")),
                     QString());

        QCOMPARE(prompter.dialogsRun, 0);
        QVERIFY(!prompter.shown.isEmpty());
        QCOMPARE(prompter.shown.first().title, title);
        QVERIFY(sameAcoustics(current(page), took));
        QCOMPARE(current(page).name, took.name);
        if (unreadable) {
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(current(page).driverId, w1);
            return;
        }
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\u201CAcme W%1\u201D is no longer where the enclosure page found "
                                "it: another window or program deleted, replaced or renamed it "
                                "since the page read the library (an import that overwrites the "
                                "library numbers its drivers anew). Nothing was changed. The "
                                "driver choice now shows the library as it is; choose the driver "
                                "again.")
                     .arg(target));
        // The choice was read again; a design whose driver is no longer in
        // the library is told of as a refresh tells of it.
        QCOMPARE(drivers->findText(QStringLiteral("Acme W%1").arg(target), Qt::MatchStartsWith),
                 -1);
        const bool designsDriver = target == w1;
        QCOMPARE(current(page).driverId, designsDriver ? -1 : w1);
        QCOMPARE(prompter.titles(),
                 designsDriver ? QStringList({"Driver not found", "Library drivers changed"})
                               : QStringList({"Driver not found"}));
        QCOMPARE(drivers->currentIndex() == 0, designsDriver);
    }

    // Two samples of "Acme W2" in the driver choice, fs 40 (a design took
    // it) and fs 99; then another program puts each sample's values under
    // the other's id, as an import of them in the other order does. Reset,
    // choosing an item and View Parameters act on neither: the page says so
    // and reads the library anew, and the design keeps its driver and its
    // values. Choosing again takes what the choice shows now.
    void choiceActsOnTheValuesShown_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"reset", "choose", "view"})
            QTest::newRow(action) << action;
    }
    void choiceActsOnTheValuesShown()
    {
        QFETCH(QString, action);
        // The design's driver changed too: the page's new reading tells so.
        const QStringList titles = {"Driver changed", "Library drivers changed"};
        Library lib;
        const int first = lib.add(driver("Acme", "W2", 40, 0.4, 0.05));
        const int second = lib.add(driver("Acme", "W2", 99, 0.4, 0.05));
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(first);
        const BoxModel took = current(page);
        QCOMPARE(took.fs, 40.0);
        QComboBox* drivers = combo(page, "driverCombo");
        const int secondItem =
            drivers->findText(QStringLiteral("Acme W2  (fₛ=99"), Qt::MatchStartsWith);
        QVERIFY2(secondItem > 0, qPrintable(comboTexts(page).join('\n')));

        QCOMPARE(SqliteShell::run(lib.db->path(),
                                  QStringLiteral("UPDATE drivers SET fs = CASE id WHEN %1 THEN 99 "
                                                 "ELSE 40 END;")
                                      .arg(first)),
                 QString());
        actOnTheChoice(page, action, secondItem);

        QCOMPARE(prompter.dialogsRun, 0);
        QCOMPARE(prompter.titles(), titles);
        const int target = action == "choose" ? second : first;
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("\u201CAcme W2\u201D (id=%1) is no longer as the enclosure page "
                                "found it: another window or program changed its fs, or put "
                                "another driver of that make and model under its number, since "
                                "the page read the library. Nothing was changed. The driver "
                                "choice now shows the library as it is; choose the driver again.")
                     .arg(target));
        QCOMPARE(current(page).driverId, first);
        QVERIFY(sameAcoustics(current(page), took));
        QCOMPARE(current(page).name, took.name);

        // The choice shows the library as it is: the item of fs 40 is now
        // the second id's, and choosing it takes what it shows.
        const int item = drivers->findText(QStringLiteral("Acme W2  (fₛ=40"), Qt::MatchStartsWith);
        QCOMPARE(drivers->currentIndex(),
                 drivers->findText(QStringLiteral("Acme W2  (fₛ=99"), Qt::MatchStartsWith));
        drivers->setCurrentIndex(item);
        QCOMPARE(prompter.titles(), titles);
        QCOMPARE(current(page).driverId, second);
        QCOMPARE(current(page).fs, 40.0);
    }

    // A replacing import starts the library's ids at 1 again, so a design's
    // id may come to name another driver; or the driver is deleted, or
    // renamed elsewhere, which to the user is another driver. The design
    // then loses its driver, keeps its values and its name, and the page says
    // so once. A driver this program renamed is still the design's, and its
    // automatic name follows.
    void libraryNoLongerHoldsTheDesignsDriver_data()
    {
        QTest::addColumn<QString>("change"); // of the design's library driver
        QTest::addColumn<bool>("kept");
        QTest::newRow("its id given to another driver") << "replaced" << false;
        QTest::newRow("deleted") << "deleted" << false;
        QTest::newRow("renamed elsewhere") << "renamed" << false;
        QTest::newRow("renamed here") << "renamed here" << true;
    }
    void libraryNoLongerHoldsTheDesignsDriver()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        Library lib;
        const int id = lib.add(driver("Acme", "W8", 28.4, 0.4, 0.05));
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(id);
        const BoxModel took = current(page);
        QCOMPARE(took.name, QStringLiteral("Acme W8 / 40 L / sealed"));

        if (change == QLatin1String("replaced")) {
            QVERIFY(lib.db->clearAll());
            QCOMPARE(lib.add(driver("Zeta", "Z1", 45, 0.35, 0.02)), id);
        } else if (change == QLatin1String("deleted")) {
            QVERIFY(lib.db->deleteDriver(id));
        } else if (change == QLatin1String("renamed")) {
            QCOMPARE(SqliteShell::run(lib.db->path(), "UPDATE drivers SET model = 'W8 mk2';"),
                     QString());
        } else {
            const DriverRecord before = lib.db->getDriver(id);
            DriverRecord renamed = before;
            renamed.model = QStringLiteral("W8 mk2");
            QVERIFY(lib.db->saveDriver(renamed));
            page.noteDriverEdited(before, renamed);
        }
        page.refreshDriverList();
        QCOMPARE(current(page).driverId, kept ? id : -1);
        QVERIFY(sameAcoustics(current(page), took));
        QCOMPARE(current(page).name,
                 kept ? QStringLiteral("Acme W8 mk2 / 40 L / sealed") : took.name);
        QCOMPARE(combo(page, "driverCombo")->currentIndex() == 0, !kept);
        QCOMPARE(child<QPushButton>(page, "viewParamsButton")->isEnabled(), kept);
        if (kept) {
            QVERIFY(prompter.shown.isEmpty());
            return;
        }
        QVERIFY(page.hasUnsavedDesigns());
        QCOMPARE(prompter.titles(), QStringList{"Library drivers changed"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("These designs' library drivers were deleted, or their ids now "
                                "name other drivers. They are kept as manual entries with their "
                                "own values:\n• design 1 \"Acme W8 / 40 L / sealed\""));

        // Reset has no driver to take values from.
        QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
        QVERIFY(sameAcoustics(current(page), took));
        page.refreshDriverList();
        QCOMPARE(prompter.shown.size(), 1);
    }

    void addModelForDriver_data()
    {
        QTest::addColumn<DriverRecord>("stored");
        QTest::addColumn<bool>("askForStoredId");
        QTest::addColumn<QStringList>("expected");
        const DriverRecord ok = driver("Acme", "W8", 28.4, 0.4, 0.05);
        QTest::newRow("usable driver")
            << ok << true << QStringList{QStringLiteral("Acme W8 / 40 L / sealed  [Fc=–, Qtc=–]")};
        QTest::newRow("unknown id") << ok << false << QStringList{};
        DriverRecord noMake = ok;
        noMake.make.clear();
        QTest::newRow("no make") << noMake << true << QStringList{};
        QTest::newRow("no fs") << driver("Acme", "W8", 0, 0.4, 0.05) << true << QStringList{};
        QTest::newRow("no Qts") << driver("Acme", "W8", 28.4, 0, 0.05) << true << QStringList{};
        QTest::newRow("no Vas") << driver("Acme", "W8", 28.4, 0.4, 0) << true << QStringList{};
        QTest::newRow("name cut before bracket")
            << driver("Acme (EU)", "W8", 28.4, 0.4, 0.05) << true
            << QStringList{QStringLiteral("Acme / 40 L / sealed  [Fc=–, Qtc=–]")};
        QTest::newRow("placeholders in names kept")
            << driver("M%2", "X%1", 28.4, 0.4, 0.05) << true
            << QStringList{QStringLiteral("M%2 X%1 / 40 L / sealed  [Fc=–, Qtc=–]")};
    }
    void addModelForDriver()
    {
        QFETCH(DriverRecord, stored);
        QFETCH(bool, askForStoredId);
        QFETCH(QStringList, expected);
        Library lib;
        const int id = lib.add(stored);
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(askForStoredId ? id : id + 100);
        QCOMPARE(modelTexts(page), expected);
        auto* list = page.findChild<QListWidget*>(QStringLiteral("modelList"));
        QCOMPARE(list->currentRow(), expected.isEmpty() ? -1 : 0);
    }

    void laterModelsBecomeCurrent()
    {
        Library lib;
        const int a = lib.add(driver("Acme", "W8", 28.4, 0.4, 0.05));
        const int b = lib.add(driver("Bolt", "T6", 45, 0.35, 0.02));
        EnclosureWidget page(lib.db.get());
        auto* list = page.findChild<QListWidget*>(QStringLiteral("modelList"));
        auto* combo = page.findChild<QComboBox*>(QStringLiteral("driverCombo"));
        page.addModelForDriver(a);
        page.addModelForDriver(b);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(combo->currentText().startsWith(QLatin1String("Bolt T6")));
        QVERIFY(shownText(list->item(0)->toolTip())
                    .endsWith(QStringLiteral("\nVisible — click the swatch to hide from plots")));
    }

    // Names come from the library; a tool tip must show them as typed.
    void toolTipShowsNamesAsTyped()
    {
        Library lib;
        const int id = lib.add(driver("Acme", "<b>W8</b> & co", 28.4, 0.4, 0.05));
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(id);
        auto* list = page.findChild<QListWidget*>(QStringLiteral("modelList"));
        QVERIFY(shownText(list->item(0)->toolTip()).contains(QStringLiteral("<b>W8</b> & co")));
    }

    // SI record units become the model's display units.
    void driverValuesInModelUnits_data()
    {
        QTest::addColumn<double>("Vas");
        QTest::addColumn<double>("mms");
        QTest::addColumn<double>("Sd");
        QTest::addColumn<double>("Vas_L");
        QTest::addColumn<double>("mms_g");
        QTest::addColumn<double>("Sd_cm2");
        QTest::newRow("round values") << 0.05 << 0.02 << 0.02 << 50.0 << 20.0 << 200.0;
        QTest::newRow("small driver") << 0.0021 << 0.0035 << 0.0053 << 2.1 << 3.5 << 53.0;
    }
    void driverValuesInModelUnits()
    {
        QFETCH(double, Vas);
        QFETCH(double, mms);
        QFETCH(double, Sd);
        QFETCH(double, Vas_L);
        QFETCH(double, mms_g);
        QFETCH(double, Sd_cm2);
        DriverRecord r = driver("Acme", "W8", 28.4, 0.4, Vas);
        r.mms = mms;
        r.Sd = Sd;
        r.Qes = 0.45;
        r.Qms = 3.6;
        r.Re = 5.6;
        r.BL = 7.5;
        r.Xmax = 6;
        r.Xlim = 12;
        r.Pe = 80;
        r.is_dvc = true;
        r.dvc_wiring = 1;

        BoxModel m;
        m.name = QStringLiteral("kept");
        m.volumeL = 33;
        m.driverId = 7;
        takeDriverValues(m, r);
        COMPARE_NEAR(m.Vas_L, Vas_L, 1e-12, 0);
        COMPARE_NEAR(m.mms_g, mms_g, 1e-12, 0);
        COMPARE_NEAR(m.Sd_cm2, Sd_cm2, 1e-12, 0);
        QCOMPARE(m.fs, 28.4);
        QCOMPARE(m.Qts, 0.4);
        QCOMPARE(m.Qes, 0.45);
        QCOMPARE(m.Qms, 3.6);
        QCOMPARE(m.Re, 5.6);
        QCOMPARE(m.BL, 7.5);
        QCOMPARE(m.xmax_mm, 6.0);
        QCOMPARE(m.xlim_mm, 12.0);
        QCOMPARE(m.pe_W, 80.0);
        QVERIFY(m.isDVC);
        QCOMPARE(m.dvcWiring, 1);
        QCOMPARE(m.name, QStringLiteral("kept"));
        QCOMPARE(m.volumeL, 33.0);
        QCOMPARE(m.driverId, 7);
    }

    // Every value the driver library takes reaches the fields and the design
    // as it is, whichever way the driver is copied in, and stays there
    // through an edit of another field.
    void libraryValuesShownAsTheyAre_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<DriverRecord>("stored");
        namespace L = DatasheetLimits;
        // Beyond the fields the page had of its own: 150 Ω, 1500 g, 400 T·m
        // and a Vas of 5 cm³.
        DriverRecord big = driver("Acme", "Big", 25, 0.45, 0.000005);
        big.Re = 150;
        big.mms = 1.5;
        big.BL = 400;
        big.Qms = 450;
        big.Qes = 0.45;
        big.Sd = 0.45;
        // The largest and the smallest value of every field the library has.
        DriverRecord largest = driver("Acme", "Largest", L::fs.storedMaximum(),
                                      L::Qts.storedMaximum(), L::Vas.storedMaximum());
        largest.Qes = L::Qes.storedMaximum();
        largest.Qms = L::Qms.storedMaximum();
        largest.Re = L::Re.storedMaximum();
        largest.mms = L::mms.storedMaximum();
        largest.BL = L::BL.storedMaximum();
        largest.Sd = L::Sd.storedMaximum();
        const auto least = [](const FieldLimit& l) { return l.least() / l.shownPerStored; };
        DriverRecord smallest =
            driver("Acme", "Smallest", least(L::fs), least(L::Qts), least(L::Vas));
        smallest.Qes = least(L::Qes);
        smallest.Qms = least(L::Qms);
        smallest.Re = least(L::Re);
        smallest.mms = least(L::mms);
        smallest.BL = least(L::BL);
        smallest.Sd = least(L::Sd);
        for (const char* way : {"Use for Enclosure", "driver choice", "Reset"}) {
            QTest::addRow("%s, 150 ohm", way) << QString::fromLatin1(way) << big;
            QTest::addRow("%s, largest", way) << QString::fromLatin1(way) << largest;
            QTest::addRow("%s, smallest", way) << QString::fromLatin1(way) << smallest;
        }
    }
    void libraryValuesShownAsTheyAre()
    {
        QFETCH(QString, way);
        QFETCH(DriverRecord, stored);
        Library lib;
        const int id = lib.add(stored);
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        if (way == QLatin1String("driver choice")) {
            QTest::mouseClick(child<QPushButton>(page, "addModelButton"), Qt::LeftButton);
            combo(page, "driverCombo")->setCurrentIndex(1);
        } else {
            page.addModelForDriver(id);
        }
        if (way == QLatin1String("Reset")) {
            prompter.queueButton(QMessageBox::Ok); // "Edit T/S Parameters"
            QTest::mouseDClick(spin(page, "reSpin")->findChild<QLineEdit*>(), Qt::LeftButton);
            typeInto(spin(page, "reSpin"), QStringLiteral("8"));
            QCOMPARE(current(page).Re, 8.0);
            QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
        }
        QCOMPARE(current(page).driverId, id);
        typeInto(spin(page, "boxVolSpin"), QStringLiteral("70"));

        // The page's units: L, g and cm² from the record's SI units.
        const struct {
            const char* field;
            double BoxModel::*member;
            double value;
        } shown[] = {
            {"fsSpin", &BoxModel::fs, stored.fs},
            {"vasSpin", &BoxModel::Vas_L, stored.Vas * 1000},
            {"qtsSpin", &BoxModel::Qts, stored.Qts},
            {"qesSpin", &BoxModel::Qes, stored.Qes},
            {"qmsSpin", &BoxModel::Qms, stored.Qms},
            {"reSpin", &BoxModel::Re, stored.Re},
            {"mmsSpin", &BoxModel::mms_g, stored.mms * 1000},
            {"blSpin", &BoxModel::BL, stored.BL},
            {"sdSpin", &BoxModel::Sd_cm2, stored.Sd * 10000},
        };
        const BoxModel m = current(page);
        QCOMPARE(m.volumeL, 70.0);
        for (const auto& s : shown) {
            QDoubleSpinBox* field = spin(page, s.field);
            QVERIFY2(field->text().startsWith(QString::number(s.value, 'f', field->decimals())),
                     qPrintable(QStringLiteral("%1 shows %2 for %3")
                                    .arg(QLatin1String(s.field), field->text())
                                    .arg(s.value)));
            COMPARE_NEAR(m.*s.member, s.value, 0, 0);
        }
    }

    void setSpeedOfSound_data()
    {
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain value") << 340.0 << 340.0;
        QTest::newRow("zero ignored") << 0.0 << 344.0;
        QTest::newRow("negative ignored") << -5.0 << 344.0;
        QTest::newRow("NaN ignored") << std::numeric_limits<double>::quiet_NaN() << 344.0;
        QTest::newRow("infinity ignored") << std::numeric_limits<double>::infinity() << 344.0;
    }
    void setSpeedOfSound()
    {
        QFETCH(double, c);
        QFETCH(double, expected);
        speedOfSound = 344.0;
        EnclosureWidget page(nullptr);
        page.setSpeedOfSound(c);
        QCOMPARE(double(speedOfSound), expected);
        speedOfSound = 344.0;
    }
};

CORVANE_TEST_MAIN(TestEnclosureWidget)
#include "tst_enclosurewidget.moc"
