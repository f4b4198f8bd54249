/*
 * Qt Test suite for DatasheetEntryWidget on a real DriverDatabase file, which init creates in a
 * fresh QTemporaryDir for every row and cleanup tears down page first, then database, then folder.
 * Tests type into the page's boxes and click its compute and save buttons through QTest. They then
 * read results from the widgets, found by objectName, from the database, or through a separate
 * sqlite3 shell process whose writes count as another program's. A ScriptedPrompter created before
 * a click answers the page's message boxes and dialogs and records what they showed. Namespace
 * helpers build reference records and list member-by-member differences between two records.
 */
#include "DatasheetEntryWidget.h"
#include "DriverDatabase.h"
#include "OtherProgram.h"
#include "SqliteShell.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cmath>
#include <memory>

namespace {

// Used for circle areas from a diameter, π·(Dd/2)², and for angular frequencies ω = 2π·fs in the
// expected values.
constexpr double pi = 3.141592653589793;

using DoubleMember = double DriverRecord::*;

// The light mode's blue and green, shades of the page's own that read on
// its input fields.
const QString blue = QStringLiteral("QDoubleSpinBox { color:#166897; }");
// Compared as exact styleSheet strings, so the page must set precisely these texts, spaces
// included, for a box to count as applied (blue) or typed (green).
const QString green = QStringLiteral("QDoubleSpinBox { color:#2a712d; }");

// A record with every member set to a value the form can show exactly.
DriverRecord everyMemberSet()
{
    // Every field differs from its default. The notes keep leading and trailing blanks and a
    // newline to prove they are stored untrimmed, is_dvc with dvc_wiring 1 selects the dual-coil
    // and parallel radios, and Re sits in both origin sets. Vd agrees with Sd × Xmax: 0.0215 m² ×
    // 0.0065 m = 1.3975e-4 m³ = 139.75 cm³.
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = QStringLiteral("W8-Pro");
    r.date_measured = QDate(2023, 4, 17);
    r.measured_by = QStringLiteral("datasheet rev 2");
    r.notes = QStringLiteral("  two lines\nof notes  ");
    r.v_meas = 2.83;
    r.r_series = 10;
    r.voltage_mode = 1;
    r.Re = 6.4;
    r.fs = 38.5;
    r.Zmax = 40.5;
    r.f1 = 25.1;
    r.f2 = 55.3;
    r.delta_m = 0.0101;
    r.fo = 30.2;
    r.Dd = 0.171;
    r.Zmin = 7.1;
    r.f3 = 410;
    r.Z12 = 16.1;
    r.fs_verify = 37.25;
    r.R0 = 6.33;
    r.Qms = 4.321;
    r.Qes = 0.456;
    r.Qts = 0.412;
    r.mms = 0.0325;
    r.Rms = 1.8765;
    r.BL = 8.765;
    r.Cms = 0.00056;
    r.Sd = 0.0215;
    r.Vas = 0.0453;
    r.Le = 0.00085;
    r.Znom = 8;
    r.fLe = 1000;
    r.KLe = 0.01234;
    r.Xmax = 6.5;
    r.Xlim = 12.25;
    r.Pe = 150;
    r.Hg = 8.5;
    r.Vd = 139.75; // Sd × Xmax
    r.spl = 88.5;
    r.is_dvc = true;
    r.dvc_wiring = 1;
    r.field_origins = FieldBit::Qts | FieldBit::Vas | FieldBit::Re;
    r.user_entered_fields = FieldBit::Qms | FieldBit::spl | FieldBit::Re;
    return r;
}

// The name doubles as the prefix of the member's spin box objectName: "Qts" names the box "QtsBox"
// where the page has one.
struct NumberMember {
    const char* name;
    DoubleMember member;
};

// Every number a driver record holds.
const QList<NumberMember>& numberMembers()
{
    using R = DriverRecord;
    // Built once on first call and reused. The 34 entries cover the double members only, while
    // differences() compares the texts, date and whole numbers on its own. Members the form has no
    // box for, such as v_meas, are listed too, so loops over the list must allow for a missing
    // box.
    static const QList<NumberMember> members = {
        {"v_meas", &R::v_meas}, {"r_series", &R::r_series},
        {"Re", &R::Re},         {"fs", &R::fs},
        {"Zmax", &R::Zmax},     {"f1", &R::f1},
        {"f2", &R::f2},         {"delta_m", &R::delta_m},
        {"fo", &R::fo},         {"Dd", &R::Dd},
        {"Zmin", &R::Zmin},     {"f3", &R::f3},
        {"Z12", &R::Z12},       {"fs_verify", &R::fs_verify},
        {"R0", &R::R0},         {"Qms", &R::Qms},
        {"Qes", &R::Qes},       {"Qts", &R::Qts},
        {"mms", &R::mms},       {"Rms", &R::Rms},
        {"BL", &R::BL},         {"Cms", &R::Cms},
        {"Sd", &R::Sd},         {"Vas", &R::Vas},
        {"Le", &R::Le},         {"Znom", &R::Znom},
        {"fLe", &R::fLe},       {"KLe", &R::KLe},
        {"Xmax", &R::Xmax},     {"Xlim", &R::Xlim},
        {"Pe", &R::Pe},         {"Hg", &R::Hg},
        {"Vd", &R::Vd},         {"spl", &R::spl},
    };
    return members;
}

// What differs between two records, member by member, for a failure
// message; empty when they are equal.
QString differences(const DriverRecord& got, const DriverRecord& expected)
{
    QStringList out;
    for (const NumberMember& m : numberMembers()) {
        // Exact comparison, so a value that drifted in its last bits counts. Printing with 17
        // significant digits makes such drift readable: 0.1 prints as 0.10000000000000001.
        if (!(got.*m.member == expected.*m.member))
            out << QStringLiteral("%1 %2 (expected %3)")
                       .arg(QLatin1String(m.name))
                       .arg(got.*m.member, 0, 'g', 17)
                       .arg(expected.*m.member, 0, 'g', 17);
    }
    // Strings compare exactly, so a trimmed or otherwise rewritten text shows up as a difference.
    const auto text = [&out](const char* name, const QString& a, const QString& b) {
        if (a != b)
            out << QStringLiteral("%1 \"%2\" (expected \"%3\")").arg(QLatin1String(name), a, b);
    };
    text("make", got.make, expected.make);
    text("model", got.model, expected.model);
    text("measured_by", got.measured_by, expected.measured_by);
    text("notes", got.notes, expected.notes);
    // Dates compare as ISO text; an invalid QDate gives an empty string, which differs from any
    // valid date.
    text("date", got.date_measured.toString(Qt::ISODate),
         expected.date_measured.toString(Qt::ISODate));
    // Widened to qint64 so the bool is_dvc, the int fields and the origin bit sets share one
    // comparison and one message format.
    const auto whole = [&out](const char* name, qint64 a, qint64 b) {
        if (a != b)
            out << QStringLiteral("%1 %2 (expected %3)").arg(QLatin1String(name)).arg(a).arg(b);
    };
    whole("id", got.id, expected.id);
    whole("voltage_mode", got.voltage_mode, expected.voltage_mode);
    whole("is_dvc", got.is_dvc, expected.is_dvc);
    whole("dvc_wiring", got.dvc_wiring, expected.dvc_wiring);
    whole("field_origins", got.field_origins, expected.field_origins);
    whole("user_entered_fields", got.user_entered_fields, expected.user_entered_fields);
    // A catch-all: if DriverRecord's own != sees a difference in a member not named above, the
    // result is still non-empty, so callers checking isEmpty() fail rather than pass.
    if (out.isEmpty() && got != expected)
        out << QStringLiteral("a member the list does not name");
    return out.join(QStringLiteral("; "));
}

// A stored driver whose values are finer than the page shows them.
DriverRecord finerThanThePage()
{
    // Starts from everyMemberSet and replaces most numbers with ones carrying more decimals than
    // their boxes display; fs 27.3456789, for one, shows as 27.35. Used to prove a save keeps
    // stored values exactly rather than as displayed.
    DriverRecord r = everyMemberSet();
    r.fs = 27.3456789;
    r.Re = 6.23456;
    r.Qts = 0.3703701234;
    r.Qms = 4.0364123456;
    r.Qes = 0.4123456789;
    r.Vas = 0.0483594321;
    r.Le = 2.34567e-5;
    r.mms = 0.0123456789;
    r.Cms = 0.00123456789;
    r.Rms = 1.23456789;
    r.BL = 7.123456789;
    r.Dd = 0.13111;
    r.Sd = 0.01351234;
    r.spl = 88.1234;
    r.Znom = 7.777;
    r.fLe = 1234.5678;
    r.KLe = 0.0123456789;
    r.Xmax = 6.54321;
    r.Xlim = 12.34567;
    r.Pe = 123.456;
    r.Hg = 6.789123;
    r.Vd = 88.41234;
    return r;
}

// Runs statements in a sqlite3 shell of its own, as another program would;
// empty when all ran, else what the shell said.
QString runElsewhere(const QString& path, const QStringList& statements)
{
    // The statements are joined with ";\n" into one script for a single shell session; the result
    // is the shell's error text, empty on success, which callers compare with QString().
    return TestSupport::sqliteSession(path, statements.join(QStringLiteral(";\n")));
}

// Every cell of one row as SQLite holds it, by column name: its storage
// class and its value, read by the sqlite3 shell.
QMap<QString, QString> rawCells(const QString& path, int id)
{
    // Two shell sessions: the first lists the columns of drivers, the second selects one text per
    // column for the row. Either session failing returns an empty map, which callers catch by its
    // size (45 in saveWritesOnlyWhatChanged).
    QMap<QString, QString> cells;
    QString listed;
    if (!TestSupport::sqliteSession(
             path, QStringLiteral("SELECT name FROM pragma_table_info('drivers')"), &listed)
             .isEmpty())
        return cells;
    const QStringList names = listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList parts;
    // Each column becomes "storage class, space, value": REAL cells print with printf('%!.17g') so
    // a change in their low bits shows, the rest through quote(). A whole number stored as INTEGER
    // and as REAL thus differs by its prefix, and a NULL cell reads "null NULL". Aliases c0, c1
    // and so on keep the JSON keys independent of the column names.
    for (int i = 0; i < names.size(); ++i)
        parts << QStringLiteral("typeof(\"%1\") || ' ' || CASE typeof(\"%1\") WHEN 'real' THEN "
                                "printf('%!.17g', \"%1\") ELSE quote(\"%1\") END AS c%2")
                     .arg(names[i])
                     .arg(i);
    QString json;
    if (!TestSupport::sqliteSession(
             path,
             QStringLiteral(".mode json\nSELECT %1 FROM drivers WHERE id = %2")
                 .arg(parts.join(QStringLiteral(", ")))
                 .arg(id),
             &json)
             .isEmpty())
        return cells;
    // The shell's .mode json prints an array of row objects; with no row for the id the array is
    // empty, at(0) is undefined and the object empty, so the map stays empty.
    const QJsonObject row = QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject();
    for (int i = 0; i < names.size(); ++i) {
        const QJsonValue cell = row.value(QStringLiteral("c%1").arg(i));
        // Every selected expression concatenates texts, so each column of a found row lands in the
        // map, NULL cells included.
        if (cell.isString())
            cells.insert(names[i], cell.toString());
    }
    return cells;
}

} // namespace

// Needed so QTest::addColumn<DoubleMember> and QFETCH can carry member pointers through QVariant.
Q_DECLARE_METATYPE(DoubleMember)

// The datasheet page on a real database file in a temporary folder: its
// form, saving, the compute buttons, value origins and the integrity check.
class TestDatasheetEntry : public QObject {
    Q_OBJECT

private slots:
    // Before the tables are built: they hold the light mode's colours.
    void initTestCase() { Theme::instance()->setMode(Theme::Light); }
    void init();
    void cleanup();

    // Each X_data slot fills the table that QTest runs X over one row at a time, with init and
    // cleanup around each row.
    void saves_data();
    void saves();
    void failedSaveChangesNothing();
    void saveOfADriverChangedElsewhere_data();
    void saveOfADriverChangedElsewhere();
    void saveOfADriverReplacedElsewhere_data();
    void saveOfADriverReplacedElsewhere();
    void sameNameSampleSwappedInIsNamedBeforeOverwrite();
    void cellThatIsNoNumberIsShownAndKeptAsNotSet_data();
    void cellThatIsNoNumberIsShownAndKeptAsNotSet();
    void overwriteOverACellThatIsNoNumberAsksOnce();
    void statusShowsNamesAsTyped_data();
    void statusShowsNamesAsTyped();
    void roundTripOfEveryNumber_data();
    void roundTripOfEveryNumber();
    void roundTripOfTextsAndFlags();
    void editOfTheNotesKeepsEveryValue_data();
    void editOfTheNotesKeepsEveryValue();
    void untouchedTextsAreKept_data();
    void untouchedTextsAreKept();
    void anEditWritesThatFieldAndWhatFollowsFromIt_data();
    void anEditWritesThatFieldAndWhatFollowsFromIt();
    void handedOverMeasurementIsKeptAndAgrees();
    void saveWritesOnlyWhatChanged_data();
    void saveWritesOnlyWhatChanged();
    void invalidDateSavesToday();
    void saveAsNewFollowsTheLoadedId_data();
    void saveAsNewFollowsTheLoadedId();
    void clearFormResetsThePage();
    void wiringRowFollowsTheCoilChoice();
    void tabLeavesTheNotes();
    void tabLeavesTheDate();
    void clickedDashTakesTheTypedNumber_data();
    void clickedDashTakesTheTypedNumber();
    void diameterNoteMatchesThePage();
    void sensitivityNoteQuotesTheSpeedOfSoundUsed();

    // Compute buttons, the origins of values and the labels derived from them.
    void computeButtons_data();
    void computeButtons();
    void applyingWritesTheRoundedValue();
    void originStateMachine_data();
    void originStateMachine();
    void loadedOriginsColourTheBoxes_data();
    void loadedOriginsColourTheBoxes();
    void perCoilLabel_data();
    void perCoilLabel();
    void displacementLabel_data();
    void displacementLabel();

    // The integrity check over the form's values.
    void integrityCheck_data();
    void integrityCheck();
    void integrityCheckIsASnapshot();

    void shownReadingIsComputedAndSaved_data();
    void shownReadingIsComputedAndSaved();
    void titleNamesWhatThePageDoes();

    void saveOffersWhatFollowsFromTheTypedValues_data();
    void saveOffersWhatFollowsFromTheTypedValues();
    void resultsAndStatusComeIntoView_data();
    void resultsAndStatusComeIntoView();
    void sensitivityFormulaShowsItsConstant();

private:
    // Looks the widget up by objectName anywhere under the page; a missing name ends the whole run
    // with qFatal, printing the name, instead of letting a null pointer crash a later call.
    template <typename T> T* child(const char* name)
    {
        T* w = page->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    // Box objectNames are the field name plus "Box": "Qts" gives "QtsBox".
    QDoubleSpinBox* box(const QString& name)
    {
        return child<QDoubleSpinBox>(qPrintable(name + QStringLiteral("Box")));
    }
    // Compute-button objectNames are the field name plus "Button": "QesFromSpl" gives
    // "QesFromSplButton".
    QPushButton* button(const QString& name)
    {
        return child<QPushButton>(qPrintable(name + QStringLiteral("Button")));
    }
    // selectAll before typing replaces whatever the box shows, the "—" of an empty box included,
    // instead of inserting into it.
    void type(QDoubleSpinBox* b, const QString& text)
    {
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    // Clearing first means an empty text leaves the field empty, which the rows of saves with
    // missing names rely on.
    void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Runs "Qms=5;apply Qts;click dvc" style steps.
    void run(const QString& script)
    {
        // Steps split on ';' with empties skipped, so an empty script does nothing. "apply X"
        // clicks X's compute button after checking it is enabled, since a click on a disabled
        // button would go unnoticed; any other step is "name=value" typed into that box.
        // "Qms=5;apply Qts" types 5 into QmsBox, then clicks QtsButton.
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            if (step.startsWith(QStringLiteral("apply "))) {
                QPushButton* b = button(step.mid(6));
                QVERIFY2(b->isEnabled(), qPrintable(step));
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                const QStringList kv = step.split('=');
                type(box(kv[0]), kv[1]);
            }
        }
    }
    // Runs sql in a sqlite3 shell of its own, as another program would: a
    // write through the program's connection, not by the library, would
    // pass for the file overwritten under it.
    void execElsewhere(const QString& sql)
    {
        // The shell's error text becomes the failure message.
        const QString error = TestSupport::sqliteSession(db->path(), sql);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Installs a trigger named refuse_INSERT or refuse_UPDATE that aborts each matching write to
    // drivers; dropping it by that name, as failedSaveChangesNothing does, lets writes through
    // again.
    void refuseWrites(const char* when)
    {
        execElsewhere(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON drivers BEGIN "
                                     "SELECT RAISE(ABORT, 'write refused for the test'); END")
                          .arg(QString::fromLatin1(when)));
    }
    // Names the driver, saves and reads back what was stored.
    DriverRecord saveAndRead()
    {
        // Make, model and fs are filled only where empty or zero, so the page's checks for
        // required names and fs > 0 pass while whatever a test typed is kept.
        if (child<QLineEdit>("makeEdit")->text().isEmpty())
            type(child<QLineEdit>("makeEdit"), QStringLiteral("Acme"));
        if (child<QLineEdit>("modelEdit")->text().isEmpty())
            type(child<QLineEdit>("modelEdit"), QStringLiteral("X1"));
        if (box("fs")->value() == 0)
            type(box("fs"), QStringLiteral("40"));
        QSignalSpy saved(page.get(), &DatasheetEntryWidget::driverSaved);
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        // With no driverSaved a default record comes back, whose id the Cancel rows of
        // saveOffersWhatFollowsFromTheTypedValues check as -1.
        if (saved.size() != 1)
            return DriverRecord();
        // The signal's first argument is the stored id, read back through the database rather than
        // from the form.
        return db->getDriver(saved.at(0).at(0).toInt());
    }

    // The page holds db.get() as a raw pointer, so cleanup resets page, then db, then dir: the
    // page must not outlive the database, nor the database its folder.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<DriverDatabase> db;
    std::unique_ptr<DatasheetEntryWidget> page;
};

void TestDatasheetEntry::init()
{
    // The colours checked here are the light mode's; the contrast suite
    // checks both modes.
    Theme::instance()->setMode(Theme::Light);
    // A new folder per row gives each row an empty library, whose first saved driver gets id 1, as
    // many expectations here assume.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    db = std::make_unique<DriverDatabase>(dir->filePath(QStringLiteral("drivers.db")));
    // lastError says why the file could not be opened.
    QVERIFY2(db->open(), qPrintable(db->lastError()));
    page = std::make_unique<DatasheetEntryWidget>(db.get());
    // A fixed size keeps layout and scrolling the same in every row; resultsAndStatusComeIntoView
    // resizes on its own.
    page->resize(1000, 800);
    page->show();
    // Waiting for exposure lets focus changes and mouse clicks reach visible widgets.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
}

void TestDatasheetEntry::cleanup()
{
    page.reset();
    db.reset();
    dir.reset();
}

void TestDatasheetEntry::saves_data()
{
    // asNew picks saveAsNewButton over saveButton.
    QTest::addColumn<bool>("asNew");
    QTest::addColumn<bool>("stored"); // start from a stored driver (id 1, model X1)
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("fs");
    QTest::addColumn<QString>("refuse"); // "", "closed", "INSERT" or "UPDATE"
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("savedId");        // -1: no driverSaved
    QTest::addColumn<QStringList>("models"); // stored models by id afterwards

    // The error colour comes from the theme's placeholder, in light mode; the success and
    // save-as-new styles are fixed strings.
    const QString error = Theme::expand(QStringLiteral("color:%error%;"));
    const QString ok = QStringLiteral("color:#137237; font-weight:bold;");
    const QString asNew = QStringLiteral("color:#166897; font-weight:bold;");
    const QString required = QStringLiteral("Manufacturer and Model are required.");
    const QString fsNeeded = QStringLiteral("fₛ must be > 0.");

    // Blanks around make and model are trimmed in the status and the stored row; the status has
    // two spaces before "(id=".
    QTest::newRow("new entry, names trimmed")
        << false << false << " Acme "
        << " X1 "
        << "40"
        << ""
        << "Saved: Acme X1  (id=1)" << ok << 1 << QStringList{"X1"};
    QTest::newRow("edit of a stored driver updates its row")
        << false << true << "Acme"
        << "X2"
        << "40"
        << ""
        << "Saved: Acme X2  (id=1)" << ok << 1 << QStringList{"X2"};
    QTest::newRow("save as new leaves the stored driver")
        << true << true << "Acme"
        << "X2"
        << "40"
        << ""
        << "Saved as new: Acme X2  (id=2)" << asNew << 2 << QStringList{"X1", "X2"};
    QTest::newRow("missing make") << false << false << ""
                                  << "X1"
                                  << "40"
                                  << "" << required << error << -1 << QStringList{};
    QTest::newRow("make of blanks only") << false << false << "   "
                                         << "X1"
                                         << "40"
                                         << "" << required << error << -1 << QStringList{};
    // With the model empty and fs 0 the name message wins, so names are checked before fs.
    QTest::newRow("missing model wins over fs 0") << false << false << "Acme"
                                                  << ""
                                                  << ""
                                                  << "" << required << error << -1 << QStringList{};
    QTest::newRow("fs 0") << false << false << "Acme"
                          << "X1"
                          << ""
                          << "" << fsNeeded << error << -1 << QStringList{};
    // Save as New validates too, and the stored X1 is left as it was.
    QTest::newRow("save as new checks too") << true << true << "Acme"
                                            << "X2"
                                            << "0"
                                            << "" << fsNeeded << error << -1 << QStringList{"X1"};
    // Refused rows leave the status empty and its style unchecked; only the error box reports
    // them.
    QTest::newRow("closed database") << false << false << "Acme"
                                     << "X1"
                                     << "40"
                                     << "closed"
                                     << ""
                                     << "" << -1 << QStringList{};
    QTest::newRow("insert refused") << false << false << "Acme"
                                    << "X1"
                                    << "40"
                                    << "INSERT"
                                    << ""
                                    << "" << -1 << QStringList{};
    QTest::newRow("update refused") << false << true << "Acme"
                                    << "X2"
                                    << "40"
                                    << "UPDATE"
                                    << ""
                                    << "" << -1 << QStringList{"X1"};
    QTest::newRow("save as new refused") << true << true << "Acme"
                                         << "X2"
                                         << "40"
                                         << "INSERT"
                                         << ""
                                         << "" << -1 << QStringList{"X1"};
}

void TestDatasheetEntry::saves()
{
    QFETCH(bool, asNew);
    QFETCH(bool, stored);
    QFETCH(QString, make);
    QFETCH(QString, model);
    QFETCH(QString, fs);
    QFETCH(QString, refuse);
    QFETCH(QString, status);
    QFETCH(QString, style);
    QFETCH(int, savedId);
    QFETCH(QStringList, models);

    // The driver is saved directly, getting id 1, and loaded, so the page edits that row.
    if (stored) {
        DriverRecord r;
        r.make = QStringLiteral("Acme");
        r.model = QStringLiteral("X1");
        r.fs = 40;
        QVERIFY(db->saveDriver(r));
        page->loadRecord(db->getDriver(r.id));
    }
    type(child<QLineEdit>("makeEdit"), make);
    type(child<QLineEdit>("modelEdit"), model);
    // An empty fs column is typed as "0", which the page takes as not set.
    type(box("fs"), fs.isEmpty() ? QStringLiteral("0") : fs);
    // Closing or refusing happens after the page loaded the row and the fields were typed, so only
    // the save meets it.
    if (refuse == "closed")
        db->close();
    else if (!refuse.isEmpty())
        refuseWrites(qPrintable(refuse));

    // Created before the click so every prompt the save raises is captured.
    ScriptedPrompter prompter;
    QSignalSpy saved(page.get(), &DatasheetEntryWidget::driverSaved);
    QTest::mouseClick(child<QPushButton>(asNew ? "saveAsNewButton" : "saveButton"), Qt::LeftButton);

    auto* label = child<QLabel>("statusLabel");
    QCOMPARE(label->text(), status);
    // An empty expected style means the label's style is not compared.
    if (!style.isEmpty())
        QCOMPARE(label->styleSheet(), style);
    if (savedId < 0) {
        QCOMPARE(saved.size(), 0);
    } else {
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toInt(), savedId);
    }

    // Only refused saves raise a prompt: one Critical "Database error" whose text is "Could not
    // save:\n" followed by the database's lastError, which must not be empty.
    if (refuse.isEmpty()) {
        QVERIFY(prompter.shown.isEmpty());
    } else {
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Database error"));
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Could not save:\n") + db->lastError());
        QVERIFY(!db->lastError().isEmpty());
        // A trigger another program adds while the library is open is
        // refused before the save, which writes nothing.
        if (refuse != "closed")
            QVERIFY2(db->lastError().contains(QStringLiteral("it holds the trigger refuse_")),
                     qPrintable(db->lastError()));
    }

    // Reopened so the listing below can run after the closed-database row.
    if (refuse == "closed")
        QVERIFY(db->open());
    // Sorting makes the comparison independent of row order.
    QStringList got;
    for (const DriverRecord& r : db->allDrivers())
        got.append(r.model);
    got.sort();
    QCOMPARE(got, models);
    // Every stored row keeps make Acme, trimmed where it was typed with blanks.
    for (const DriverRecord& r : db->allDrivers())
        QCOMPARE(r.make, QStringLiteral("Acme"));
}

// A refused write leaves the form, its status and the row it edits alone;
// the next save still goes to the same row.
// Two windows on one library: the first has a driver open, the second saves
// fs 45 for it, then the first saves a Qts change from its older copy.
void TestDatasheetEntry::saveOfADriverChangedElsewhere_data()
{
    QTest::addColumn<bool>("changedElsewhere");
    QTest::addColumn<QString>("choice"); // button of the question, "" when none is asked
    QTest::addColumn<double>("storedFs");
    QTest::addColumn<double>("storedQts");
    QTest::addColumn<double>("shownFs");
    QTest::addColumn<bool>("saved"); // driverSaved sent
    // Without an outside change the save asks nothing and stores Qts 0.5.
    QTest::newRow("unchanged elsewhere") << false << "" << 30.0 << 0.5 << 30.0 << true;
    // Reload shows the stored fs 45 and drops the typed Qts, storing nothing.
    QTest::newRow("reload") << true << "reloadButton" << 45.0 << 0.38 << 45.0 << false;
    // The edit of Qts replaces what is stored; fs, changed elsewhere and not
    // here, stays as the other window left it, and the page shows it.
    QTest::newRow("overwrite") << true << "overwriteButton" << 45.0 << 0.5 << 45.0 << true;
    // Cancel stores nothing and leaves the page's older fs 30 on show.
    QTest::newRow("cancel") << true << "cancel" << 45.0 << 0.38 << 30.0 << false;
}

void TestDatasheetEntry::saveOfADriverChangedElsewhere()
{
    QFETCH(bool, changedElsewhere);
    QFETCH(QString, choice);
    QFETCH(double, storedFs);
    QFETCH(double, storedQts);
    QFETCH(double, shownFs);
    QFETCH(bool, saved);
    // The row starts at fs 30 and Qts 0.38 and is loaded, so the page's copy is what the save
    // compares against.
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = QStringLiteral("W8");
    r.fs = 30;
    r.Qts = 0.38;
    QVERIFY(db->saveDriver(r));
    page->loadRecord(db->getDriver(r.id));

    if (changedElsewhere) {
        // The second window, or another program: a process of its own.
        QCOMPARE(
            runElsewhere(db->path(),
                         {QStringLiteral("UPDATE drivers SET fs = 45 WHERE id = %1").arg(r.id)}),
            QString());
    }

    ScriptedPrompter prompter;
    QStringList asked;
    if (!choice.isEmpty()) {
        // The callback records title and text, then clicks Cancel or the button with the given
        // objectName; its return value stands for the dialog's result. A dialog that is no message
        // box, or a missing button, rejects, which then fails the comparison of what was asked.
        prompter.queueDialog([&asked, choice](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return int(QDialog::Rejected);
            asked << box->windowTitle() << box->text();
            QAbstractButton* chosen = choice == QLatin1String("cancel")
                                          ? box->button(QMessageBox::Cancel)
                                          : box->findChild<QPushButton*>(choice);
            if (!chosen)
                return int(QDialog::Rejected);
            chosen->click();
            return box->result();
        });
    }
    type(box("Qts"), QStringLiteral("0.5"));
    QSignalSpy spy(page.get(), &DatasheetEntryWidget::driverSaved);
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);

    // The question is asked exactly once when the row changed elsewhere, and names only fs, the
    // one value that differs.
    QCOMPARE(prompter.dialogsRun, choice.isEmpty() ? 0 : 1);
    if (!choice.isEmpty())
        QCOMPARE(asked, QStringList({"Driver changed elsewhere",
                                     "Acme W8 was changed in the library after it was opened "
                                     "here, perhaps in another window of the program. These "
                                     "values differ from the ones opened here: fs."}));
    // No message-box prompt besides that question.
    QVERIFY(prompter.shown.isEmpty());
    const DriverRecord stored = db->getDriver(r.id);
    QCOMPARE(stored.fs, storedFs);
    QCOMPARE(stored.Qts, storedQts);
    // Every choice but Cancel shows fs 45 afterwards, whether reloaded or kept through an
    // overwrite.
    QCOMPARE(box("fs")->value(), shownFs);
    QCOMPARE(spy.size(), saved ? 1 : 0);
    QCOMPARE(db->driverCount(), 1);

    // A saved edit is what the next save checks against: saving again asks
    // nothing.
    if (saved) {
        type(box("Qts"), QStringLiteral("0.45"));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        // dialogsRun unchanged: no second question.
        QCOMPARE(prompter.dialogsRun, choice.isEmpty() ? 0 : 1);
        QCOMPARE(db->getDriver(r.id).Qts, 0.45);
    }
}

// Another window replaced the library, by an import that overwrote it: the
// number of the driver open here now holds another driver, or none when the
// driver was deleted. That driver is never overwritten; the edit can be
// stored as a new driver or kept open.
void TestDatasheetEntry::saveOfADriverReplacedElsewhere_data()
{
    QTest::addColumn<QString>("make"); // what the row holds now
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("choice"); // "saveAsNewChoice" or "cancel"
    QTest::newRow("another make and model, saved as new") << "Other"
                                                          << "X2"
                                                          << "saveAsNewChoice";
    QTest::newRow("another model of the same make, cancelled") << "Acme"
                                                               << "W9"
                                                               << "cancel";
    QTest::newRow("the same model of another make, saved as new") << "Other"
                                                                  << "W8"
                                                                  << "saveAsNewChoice";
    QTest::newRow("deleted, saved as new") << QString() << QString() << "saveAsNewChoice";
    QTest::newRow("deleted, cancelled") << QString() << QString() << "cancel";
}

void TestDatasheetEntry::saveOfADriverReplacedElsewhere()
{
    QFETCH(QString, make);
    QFETCH(QString, model);
    QFETCH(QString, choice);
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = QStringLiteral("W8");
    r.fs = 30;
    r.Qts = 0.38;
    QVERIFY(db->saveDriver(r));
    page->loadRecord(db->getDriver(r.id));
    // Doubles single quotes for an SQL literal: O'Neil becomes 'O''Neil'.
    const auto quoted = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    };
    // An empty make deletes the row; otherwise the same id gets another make and model and fs 45.
    QCOMPARE(runElsewhere(db->path(),
                          {make.isEmpty()
                               ? QStringLiteral("DELETE FROM drivers WHERE id = %1").arg(r.id)
                               : QStringLiteral("UPDATE drivers SET make = %1, model = %2, fs = 45 "
                                                "WHERE id = %3")
                                     .arg(quoted(make), quoted(model), QString::number(r.id))}),
             QString());
    // A snapshot of what now holds the id, to show later that no choice writes over it.
    const DriverRecord replacement = db->getDriver(r.id);

    ScriptedPrompter prompter;
    QStringList asked;
    bool offersOverwrite = true;
    bool cancelIsDefault = false;
    // Besides what it shows, the callback records whether an overwrite or reload button is offered
    // and whether Cancel is both the default and the escape button, so Enter or Esc stores
    // nothing.
    prompter.queueDialog([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        asked << box->windowTitle() << box->text() << box->informativeText();
        offersOverwrite = box->findChild<QPushButton*>(QStringLiteral("overwriteButton")) ||
                          box->findChild<QPushButton*>(QStringLiteral("reloadButton"));
        cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel) &&
                          box->escapeButton() == box->button(QMessageBox::Cancel);
        QAbstractButton* chosen = choice == QLatin1String("cancel")
                                      ? box->button(QMessageBox::Cancel)
                                      : box->findChild<QPushButton*>(choice);
        if (!chosen)
            return int(QDialog::Rejected);
        chosen->click();
        return box->result();
    });
    type(box("Qts"), QStringLiteral("0.5"));
    QSignalSpy spy(page.get(), &DatasheetEntryWidget::driverSaved);
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);

    QCOMPARE(prompter.dialogsRun, 1);
    QVERIFY(prompter.shown.isEmpty());
    const QString gone = "Acme W8 is no longer in the library as it was opened here: it was "
                         "deleted, replaced or renamed, perhaps in another window of the "
                         "program.";
    // A deleted row says no driver has the number; a replaced one names the driver now holding it
    // and promises to leave that driver as it is.
    QCOMPARE(asked,
             make.isEmpty()
                 ? QStringList({"Driver deleted elsewhere", gone + " No driver has its number now.",
                                "Save as New stores your driver as a new one."})
                 : QStringList({"Driver deleted elsewhere",
                                gone + " Its number now belongs to " + make + ' ' + model + '.',
                                "Save as New stores your driver as a new one and leaves " + make +
                                    ' ' + model + " as it is."}));
    QVERIFY(!offersOverwrite);
    QVERIFY(cancelIsDefault);
    // Whatever the choice, the row under the old id still equals the snapshot.
    QVERIFY2(differences(db->getDriver(r.id), replacement).isEmpty(),
             qPrintable(differences(db->getDriver(r.id), replacement)));

    auto* status = child<QLabel>("statusLabel");
    // Rows besides any new one: the replacement, or none after a delete.
    const int others = make.isEmpty() ? 0 : 1;
    // Cancel keeps the edit on the page, stores nothing and leaves the status empty.
    if (choice == QLatin1String("cancel")) {
        QCOMPARE(db->driverCount(), others);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(status->text(), QString());
        QCOMPARE(box("Qts")->value(), 0.5); // the edit stays open
        return;
    }
    QCOMPARE(db->driverCount(), others + 1);
    QCOMPARE(spy.size(), 1);
    const int newId = spy.at(0).at(0).toInt();
    QVERIFY(newId != r.id);
    // The new driver is the page's copy: Acme W8 with its fs 30, not the 45 written elsewhere, and
    // the typed Qts.
    const DriverRecord saved = db->getDriver(newId);
    QCOMPARE(saved.make, QStringLiteral("Acme"));
    QCOMPARE(saved.model, QStringLiteral("W8"));
    QCOMPARE(saved.fs, 30.0);
    QCOMPARE(saved.Qts, 0.5);
    QCOMPARE(status->text(), QStringLiteral("Saved as new: Acme W8  (id=%1)").arg(newId));

    // The new driver is the one edited from now on: saving again asks nothing.
    type(box("Qts"), QStringLiteral("0.45"));
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(prompter.dialogsRun, 1);
    QCOMPARE(db->getDriver(newId).Qts, 0.45);
    // The old id keeps the replacement's Qts.
    QCOMPARE(db->getDriver(r.id).Qts, replacement.Qts);
}

void TestDatasheetEntry::failedSaveChangesNothing()
{
    // saveAndRead names it Acme X1 and gives it fs 40; as the first row it gets id 1.
    const DriverRecord first = saveAndRead();
    QCOMPARE(first.id, 1);
    auto* label = child<QLabel>("statusLabel");
    const QString status = label->text();
    const QString style = label->styleSheet();

    // Only updates are refused, so the next save of row 1 fails while the form is edited.
    refuseWrites("UPDATE");
    type(child<QLineEdit>("modelEdit"), QStringLiteral("X2"));
    {
        // The prompter lives only for the refused click; its single prompt is the database error.
        ScriptedPrompter prompter;
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{"Database error"});
    }
    // Status text and style still show the earlier success, and the form keeps the typed model.
    QCOMPARE(label->text(), status);
    QCOMPARE(label->styleSheet(), style);
    QCOMPARE(child<QLineEdit>("modelEdit")->text(), QStringLiteral("X2"));
    QCOMPARE(db->getDriver(1).model, QStringLiteral("X1"));

    // Once the trigger is gone the same click updates row 1 rather than inserting a second driver.
    execElsewhere(QStringLiteral("DROP TRIGGER refuse_UPDATE"));
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("Saved: Acme X2  (id=1)"));
    QCOMPARE(db->driverCount(), 1);
    QCOMPARE(db->getDriver(1).model, QStringLiteral("X2"));

    // A later error replaces the green style with the error style, and
    // clearing empties the text.
    type(box("fs"), QStringLiteral("0"));
    // fs 0 fails validation, which swaps the label to the theme's error style.
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(label->styleSheet(), Theme::expand(QStringLiteral("color:%error%;")));
    page->clearForm();
    QCOMPARE(label->text(), QString());
}

// Two samples of one driver, fs 40 and fs 99; another program imports them
// over the library in the other order while the page has the first open.
// The save's question names what differs, so an Overwrite does not merge
// the edit into the other sample unseen; Cancel leaves both as they are.
void TestDatasheetEntry::sameNameSampleSwappedInIsNamedBeforeOverwrite()
{
    DriverRecord first;
    first.make = QStringLiteral("Acme");
    first.model = QStringLiteral("W2");
    first.fs = 40;
    first.Qts = 0.38;
    // A copy of first, so both share make and model and differ only in fs and Qts.
    DriverRecord second = first;
    second.fs = 99;
    second.Qts = 0.5;
    QVERIFY(db->saveDriver(first));
    QVERIFY(db->saveDriver(second));
    page->loadRecord(db->getDriver(first.id));
    // In one transaction the rows are copied to a temp table, drivers and sqlite_sequence are
    // emptied so ids restart at 1, and the copies go back newest first: id 1 now holds fs 99 and
    // Qts 0.5, id 2 fs 40 and Qts 0.38. Columns not copied, measured_by among them, read NULL
    // afterwards.
    QCOMPARE(SqliteShell::run(db->path(),
                              "BEGIN; CREATE TEMP TABLE old AS SELECT * FROM drivers; DELETE FROM "
                              "drivers; DELETE FROM sqlite_sequence; INSERT INTO drivers (make, "
                              "model, fs, Qts) SELECT make, model, fs, Qts FROM old ORDER BY id "
                              "DESC; COMMIT;"),
             QString());

    ScriptedPrompter prompter;
    QStringList asked;
    prompter.queueDialog([&asked](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        asked << box->windowTitle() << box->text();
        box->button(QMessageBox::Cancel)->click();
        return box->result();
    });
    // Only the source is edited, so the question stems from the row's change alone and names fs
    // and Qts.
    type(child<QLineEdit>("sourceEdit"), QStringLiteral("edited here"));
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(asked, QStringList({"Driver changed elsewhere",
                                 "Acme W2 was changed in the library after it was opened here, "
                                 "perhaps in another window of the program. These values differ "
                                 "from the ones opened here: fs, Qts."}));
    // After Cancel both rows read as the swap left them, and the edited source was not written.
    QCOMPARE(SqliteShell::query(db->path(),
                                "SELECT id, fs, Qts, quote(measured_by) FROM drivers ORDER BY id;"),
             QStringLiteral("1|99.0|0.5|NULL\n2|40.0|0.38|NULL"));
}

// Another tool left a REAL cell holding what is no number. The page shows
// the value as not set, computes nothing from it, keeps the cell's bytes
// through a save that leaves the value alone, and a Save as New stores it
// as not set: never as the field's limit.
void TestDatasheetEntry::cellThatIsNoNumberIsShownAndKeptAsNotSet_data()
{
    QTest::addColumn<QString>("cell"); // as SQL writes it into Qms
    QTest::addColumn<QString>("kept"); // typeof and quote of the cell after saving
    QTest::newRow("'nan'") << "'nan'"
                           << "text|'nan'";
    QTest::newRow("'n/a'") << "'n/a'"
                           << "text|'n/a'";
    // 9e999 exceeds a double's range, so SQLite stores a REAL infinity, while the quoted rows stay
    // TEXT.
    QTest::newRow("infinity") << "9e999"
                              << "real|Inf";
}

void TestDatasheetEntry::cellThatIsNoNumberIsShownAndKeptAsNotSet()
{
    QFETCH(QString, cell);
    QFETCH(QString, kept);
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = QStringLiteral("W8");
    r.fs = 40;
    r.Qts = 0.38;
    r.Qes = 0.42;
    r.Qms = 4;
    QVERIFY(db->saveDriver(r));
    QCOMPARE(SqliteShell::run(db->path(), QStringLiteral("UPDATE drivers SET Qms = %1;").arg(cell)),
             QString());
    page->loadRecord(db->getDriver(r.id));

    // The odd cell loads as 0 and shows the empty "—".
    QCOMPARE(box("Qms")->value(), 0.0);
    QCOMPARE(box("Qms")->text(), QStringLiteral("—"));
    // Qes needs a Qms, and none is set; Qms follows from Qts and Qes.
    QVERIFY(!button("Qes")->isEnabled());
    QVERIFY(button("Qms")->isEnabled());
    // With Qts 0.38 and Qes 0.42: 0.1596 / 0.04 = 3.99. The button's "cv" property holds its
    // unrounded value.
    COMPARE_NEAR(button("Qms")->property("cv").toDouble(), 0.38 * 0.42 / (0.42 - 0.38), 1e-12, 0);

    ScriptedPrompter prompter;
    QSignalSpy saved(page.get(), &DatasheetEntryWidget::driverSaved);
    const QString stored =
        QStringLiteral("SELECT typeof(Qms), quote(Qms) FROM drivers WHERE id = %1;");
    // Two saves, each changing only the source: the cell keeps its type and bytes, and the second
    // save finds no change elsewhere to ask about.
    for (const char* source : {"first save", "second save"}) {
        type(child<QLineEdit>("sourceEdit"), QString::fromLatin1(source));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QCOMPARE(prompter.dialogsRun, 0);
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(SqliteShell::query(db->path(), stored.arg(r.id)), kept);
        QCOMPARE(db->getDriver(r.id).measured_by, QString::fromLatin1(source));
    }
    QCOMPARE(saved.size(), 2);

    // The copy has no stored cell to keep, so its Qms is written as a REAL 0.0.
    QTest::mouseClick(child<QPushButton>("saveAsNewButton"), Qt::LeftButton);
    QCOMPARE(saved.size(), 3);
    const int copy = saved.last().first().toInt();
    QVERIFY(copy != r.id);
    QCOMPARE(SqliteShell::query(db->path(), stored.arg(copy)), QStringLiteral("real|0.0"));
    QCOMPARE(prompter.dialogsRun, 0);
}

// The row was changed elsewhere to hold a cell that is no number: Overwrite
// stores the edit after one question, and the save asks nothing more.
void TestDatasheetEntry::overwriteOverACellThatIsNoNumberAsksOnce()
{
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = QStringLiteral("W8");
    r.fs = 40;
    r.Qts = 0.38;
    r.Qms = 4;
    QVERIFY(db->saveDriver(r));
    page->loadRecord(db->getDriver(r.id));
    // Qms becomes TEXT 'nan' and fs 45 after the page loaded the row, so the save sees the row
    // changed.
    QCOMPARE(SqliteShell::run(db->path(), "UPDATE drivers SET Qms = 'nan', fs = 45;"), QString());

    ScriptedPrompter prompter;
    int asked = 0;
    // Counts each question and answers it with the dialog's overwriteButton.
    prompter.queueDialog([&asked](QDialog* dialog) {
        ++asked;
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        box->findChild<QPushButton*>(QStringLiteral("overwriteButton"))->click();
        return box->result();
    });
    QSignalSpy saved(page.get(), &DatasheetEntryWidget::driverSaved);
    type(box("Qts"), QStringLiteral("0.5"));
    // The Qes that Qms and the typed Qts give is left empty.
    prompter.queueButton(QMessageBox::No);
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(prompter.dialogsRun, 1);
    QCOMPARE(saved.size(), 1);
    // Overwrite writes the typed Qts but keeps both outside values: Qms stays the TEXT 'nan' and
    // fs 45.
    QCOMPARE(SqliteShell::query(db->path(), "SELECT quote(Qms), fs, Qts FROM drivers;"),
             QStringLiteral("'nan'|45.0|0.5"));
    // The page shows the row as stored now: fs from elsewhere, Qms not set.
    QCOMPARE(box("fs")->value(), 45.0);
    QCOMPARE(box("Qms")->value(), 0.0);
    // The next save compares with the row as overwritten and asks nothing.
    type(box("Qts"), QStringLiteral("0.45"));
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(prompter.dialogsRun, 1);
    QCOMPARE(saved.size(), 2);
}

void TestDatasheetEntry::statusShowsNamesAsTyped_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("model");
    // Markup, %-placeholders and an HTML entity must come out in the status and in the stored row
    // as typed, neither rendered nor substituted.
    QTest::newRow("markup in the make") << "<b>X"
                                        << "<i>Y</i>";
    QTest::newRow("placeholders in the names") << "%2%3"
                                               << "%1";
    QTest::newRow("entity in the model") << "Acme"
                                         << "A&amp;B";
}

void TestDatasheetEntry::statusShowsNamesAsTyped()
{
    QFETCH(QString, make);
    QFETCH(QString, model);
    type(child<QLineEdit>("makeEdit"), make);
    type(child<QLineEdit>("modelEdit"), model);
    const DriverRecord r = saveAndRead();
    QCOMPARE(r.make, make);
    QCOMPARE(r.model, model);
    auto* label = child<QLabel>("statusLabel");
    QCOMPARE(label->text(), QStringLiteral("Saved: ") + make + ' ' + model + "  (id=1)");
    // Plain-text format keeps the label from rendering markup in a name.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestDatasheetEntry::roundTripOfEveryNumber_data()
{
    QTest::addColumn<DoubleMember>("member");
    QTest::addColumn<double>("loaded");   // the record's value (its own unit)
    QTest::addColumn<double>("expected"); // what the database gets back

    const DriverRecord full = everyMemberSet();
    // The 22 members with a box on the form; their values come from everyMemberSet, chosen to be
    // shown exactly.
    const QList<QPair<const char*, DoubleMember>> asShown = {
        {"Re", &DriverRecord::Re},   {"fs", &DriverRecord::fs},     {"Qms", &DriverRecord::Qms},
        {"Qes", &DriverRecord::Qes}, {"Qts", &DriverRecord::Qts},   {"mms", &DriverRecord::mms},
        {"Rms", &DriverRecord::Rms}, {"BL", &DriverRecord::BL},     {"Cms", &DriverRecord::Cms},
        {"Dd", &DriverRecord::Dd},   {"Sd", &DriverRecord::Sd},     {"Vas", &DriverRecord::Vas},
        {"Le", &DriverRecord::Le},   {"Znom", &DriverRecord::Znom}, {"fLe", &DriverRecord::fLe},
        {"KLe", &DriverRecord::KLe}, {"Xmax", &DriverRecord::Xmax}, {"Xlim", &DriverRecord::Xlim},
        {"Pe", &DriverRecord::Pe},   {"Hg", &DriverRecord::Hg},     {"spl", &DriverRecord::spl},
        {"Vd", &DriverRecord::Vd},
    };
    // loaded and expected are the same value in every row, so each row checks that a save changes
    // nothing.
    for (const auto& m : asShown)
        QTest::addRow("%s as shown", m.first) << m.second << full.*m.second << full.*m.second;

    // Carried from the loaded record: the form has no fields for them.
    const QList<QPair<const char*, DoubleMember>> carried = {
        {"v_meas", &DriverRecord::v_meas},
        {"r_series", &DriverRecord::r_series},
        {"Zmax", &DriverRecord::Zmax},
        {"f1", &DriverRecord::f1},
        {"f2", &DriverRecord::f2},
        {"delta_m", &DriverRecord::delta_m},
        {"fo", &DriverRecord::fo},
        {"Zmin", &DriverRecord::Zmin},
        {"f3", &DriverRecord::f3},
        {"Z12", &DriverRecord::Z12},
        {"fs_verify", &DriverRecord::fs_verify},
        {"R0", &DriverRecord::R0},
    };
    for (const auto& m : carried)
        QTest::addRow("%s carried", m.first) << m.second << full.*m.second << full.*m.second;
}

// Load a record, save it untouched, read it back.
void TestDatasheetEntry::roundTripOfEveryNumber()
{
    QFETCH(DoubleMember, member);
    QFETCH(double, loaded);
    QFETCH(double, expected);
    // Loaded without saving first, so the save inserts and the row gets id 1; only the member
    // under test is compared, within a small tolerance.
    DriverRecord r = everyMemberSet();
    r.*member = loaded;
    page->loadRecord(r);
    const DriverRecord got = saveAndRead();
    QCOMPARE(got.id, 1);
    COMPARE_NEAR(got.*member, expected, 1e-12, 1e-15);
}

void TestDatasheetEntry::roundTripOfTextsAndFlags()
{
    const DriverRecord full = everyMemberSet();
    page->loadRecord(full);
    QCOMPARE(child<QLineEdit>("makeEdit")->text(), full.make);
    QCOMPARE(child<QLineEdit>("sourceEdit")->text(), full.measured_by);
    QCOMPARE(child<QDateEdit>("dateEdit")->date(), full.date_measured);
    QCOMPARE(child<QTextEdit>("notesEdit")->toPlainText(), full.notes);
    // is_dvc true shows as the dvc radio and dvc_wiring 1 as parallel.
    QVERIFY(child<QRadioButton>("dvcRadio")->isChecked());
    QVERIFY(child<QRadioButton>("parallelRadio")->isChecked());

    const DriverRecord got = saveAndRead();
    QCOMPARE(got.make, full.make);
    QCOMPARE(got.model, full.model);
    QCOMPARE(got.measured_by, full.measured_by);
    QCOMPARE(got.date_measured, full.date_measured);
    QCOMPARE(got.notes, full.notes); // untrimmed
    QCOMPARE(got.voltage_mode, full.voltage_mode);
    QCOMPARE(got.is_dvc, true);
    QCOMPARE(got.dvc_wiring, 1);
    // Both origin bit sets come back unchanged when nothing was typed.
    QCOMPARE(got.field_origins, full.field_origins);
    QCOMPARE(got.user_entered_fields, full.user_entered_fields);
}

// A stored driver opened for editing: only its notes are changed and saved.
// Every other value is stored again exactly as it was, however finely, and
// whatever the boxes show of it.
void TestDatasheetEntry::editOfTheNotesKeepsEveryValue_data()
{
    QTest::addColumn<DoubleMember>("member"); // set apart from the other fine values
    QTest::addColumn<double>("value");

    // fs is set to the value it already has, so this row checks the fine values alone.
    QTest::newRow("every value finer than its box")
        << DoubleMember(&DriverRecord::fs) << finerThanThePage().fs;
    // Zero is an empty value; with Xmax empty, Vd cannot come from Sd × Xmax and must be kept as
    // stored.
    QTest::newRow("Vd with Xmax empty") << DoubleMember(&DriverRecord::Xmax) << 0.0;
    QTest::newRow("Dd empty beside Sd") << DoubleMember(&DriverRecord::Dd) << 0.0;
    QTest::newRow("Sd empty beside Dd") << DoubleMember(&DriverRecord::Sd) << 0.0;
    // 0.004 Hz rounds to zero at the two decimals fs shows, yet must neither show as "—" nor be
    // lost.
    QTest::newRow("fs below the last decimal") << DoubleMember(&DriverRecord::fs) << 0.004;
    QTest::newRow("Vas below the last decimal") << DoubleMember(&DriverRecord::Vas) << 4e-7;
    QTest::newRow("Rms below the last decimal") << DoubleMember(&DriverRecord::Rms) << 4e-5;
    QTest::newRow("fs beyond its box") << DoubleMember(&DriverRecord::fs) << 2500.0;
}

void TestDatasheetEntry::editOfTheNotesKeepsEveryValue()
{
    QFETCH(DoubleMember, member);
    QFETCH(double, value);
    DriverRecord r = finerThanThePage();
    r.*member = value;
    QVERIFY(db->saveDriver(r));
    const DriverRecord stored = db->getDriver(r.id);
    // First proves the database round trip itself is exact, so any later difference comes from the
    // page.
    QVERIFY2(differences(stored, r).isEmpty(), qPrintable(differences(stored, r)));
    page->loadRecord(stored);
    // A value too fine for its box's decimals is not shown as empty.
    for (const NumberMember& m : numberMembers()) {
        const auto* b = page->findChild<QDoubleSpinBox*>(QLatin1String(m.name) + "Box");
        // Members with no box are skipped; a stored zero may show "—".
        if (b && stored.*m.member > 0)
            QVERIFY2(b->text() != QStringLiteral("—"), m.name);
    }

    auto* notes = child<QTextEdit>("notesEdit");
    notes->setFocus();
    // Ctrl+End puts the cursor at the end, so " checked" is appended to the notes.
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(notes, QStringLiteral(" checked"));
    const DriverRecord got = saveAndRead();

    // The expectation is the stored record bit for bit, with only the notes extended.
    DriverRecord expected = stored;
    expected.notes += QStringLiteral(" checked");
    QVERIFY2(differences(got, expected).isEmpty(), qPrintable(differences(got, expected)));
}

// Saved without an edit of their own, texts are stored as they were, even
// where the text fields would show them otherwise.
void TestDatasheetEntry::untouchedTextsAreKept_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("script"); // an edit elsewhere before saving

    // No-break spaces, U+2028 and U+2029 separators, CR LF and a lone CR, and blanks around make
    // and source: texts that must reach the database as stored, whatever the edits display.
    const QString nbsp = QStringLiteral("20\u00A0°C, 50\u00A0%");
    const QString lineSeparator = QStringLiteral("rev 2\u2028rev 3");
    QTest::newRow("no-break spaces") << nbsp << "Acme"
                                     << "bench"
                                     << "";
    QTest::newRow("line separator") << lineSeparator << "Acme"
                                    << "bench"
                                    << "";
    QTest::newRow("paragraph separator and CR LF") << QStringLiteral("a\u2029b\r\nc\rd") << "Acme"
                                                   << "bench"
                                                   << "";
    QTest::newRow("spaces around make and source") << "notes"
                                                   << " Acme "
                                                   << " bench "
                                                   << "";
    // Here a number is edited too, so the save writes, yet the texts still come from the stored
    // record.
    QTest::newRow("all of them, fs edited") << nbsp + lineSeparator << " Acme "
                                            << " bench "
                                            << "fs=30";
}

void TestDatasheetEntry::untouchedTextsAreKept()
{
    QFETCH(QString, notes);
    QFETCH(QString, make);
    QFETCH(QString, source);
    QFETCH(QString, script);
    DriverRecord r = everyMemberSet();
    r.notes = notes;
    r.make = make;
    r.measured_by = source;
    QVERIFY(db->saveDriver(r));
    const DriverRecord stored = db->getDriver(r.id);
    QCOMPARE(stored.notes, notes);
    page->loadRecord(stored);
    // An empty script types nothing.
    run(script);
    const DriverRecord got = saveAndRead();
    QCOMPARE(got.notes, notes);
    QCOMPARE(got.make, make);
    QCOMPARE(got.measured_by, source);
}

// What the user types is stored as the box shows it, with the values that
// follow from it (Vd from Sᵈ and Xmax, the other of Dᵈ and Sᵈ when empty);
// everything else stays as stored.
void TestDatasheetEntry::anEditWritesThatFieldAndWhatFollowsFromIt_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("changed");  // members that change
    QTest::addColumn<QList<double>>("values"); // to these

    const DriverRecord fine = finerThanThePage();
    // x is Xmax in metres, 6.54321 mm giving 0.00654321; Vd is stored in cm³ as Sd (m²) × Xmax (m)
    // × 1e6.
    const double Sd = fine.Sd, Dd = fine.Dd, x = fine.Xmax / 1000;
    QTest::newRow("fs") << "fs=30" << QStringList{"fs"} << QList<double>{30};
    // Vas is typed in litres and stored in m³: 45.5 L is 0.0455.
    QTest::newRow("Vas in litres") << "Vas=45.5" << QStringList{"Vas"} << QList<double>{0.0455};
    // 27.35 and 48.359 are what the boxes show for fs 27.3456789 and Vas 48.3594321 L, so typing
    // them again changes no stored value.
    QTest::newRow("the value the box shows, typed again: nothing changes")
        << "fs=27.35;Vas=48.359" << QStringList{} << QList<double>{};
    // Xmax 5 mm: Vd = Sd × 0.005 m × 1e6.
    QTest::newRow("Xmax, and Vd with it")
        << "Xmax=5" << QStringList{"Xmax", "Vd"} << QList<double>{5, Sd * 0.005 * 1e6};
    // Sd is typed in cm²: 100 cm² is 0.01 m², and Vd follows with the stored Xmax.
    QTest::newRow("Sd, and Vd with it")
        << "Sd=100" << QStringList{"Sd", "Vd"} << QList<double>{0.01, 0.01 * x * 1e6};
    // With Dd 0.13111 m, π·0.065555² is about 0.013501 m², which then feeds Vd.
    const double fromDd = pi * (Dd / 2) * (Dd / 2);
    QTest::newRow("Sd emptied: it follows the diameter")
        << "Sd=0" << QStringList{"Sd", "Vd"} << QList<double>{fromDd, fromDd * x * 1e6};
    // Dd back from the stored Sd: 2√(0.01351234/π) ≈ 0.13117 m; Vd depends on Sd, not Dd, so it
    // stays.
    QTest::newRow("Dd emptied: it follows the area")
        << "Dd=0" << QStringList{"Dd"} << QList<double>{2 * std::sqrt(Sd / pi)};
}

void TestDatasheetEntry::anEditWritesThatFieldAndWhatFollowsFromIt()
{
    QFETCH(QString, script);
    QFETCH(QStringList, changed);
    QFETCH(QList<double>, values);
    DriverRecord stored = finerThanThePage();
    QVERIFY(db->saveDriver(stored));
    page->loadRecord(stored);
    run(script);
    const DriverRecord got = saveAndRead();

    DriverRecord expected = stored;
    // Each listed member must come out near its value; that result is copied into expected so the
    // final comparison covers every other member exactly.
    for (const NumberMember& m : numberMembers()) {
        const qsizetype i = changed.indexOf(QLatin1String(m.name));
        if (i < 0)
            continue;
        COMPARE_NEAR(got.*m.member, values[i], 1e-12, 0);
        expected.*m.member = got.*m.member;
    }
    // Typing marks the tracked values as typed.
    expected.field_origins = got.field_origins;
    expected.user_entered_fields = got.user_entered_fields;
    QVERIFY2(differences(got, expected).isEmpty(), qPrintable(differences(got, expected)));
}

// A measurement from the quick page or the wizard reaches the page with
// its derived values unrounded: they agree with one another, so no compute
// button offers a different value, and saving stores them as handed over.
void TestDatasheetEntry::handedOverMeasurementIsKeptAndAgrees()
{
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = QStringLiteral("W6");
    r.notes = QStringLiteral("bench\u00A02");
    r.v_meas = 1;
    r.r_series = 47;
    r.Re = 5.995;
    r.fs = 41.37;
    r.Zmax = 47.113;
    r.f1 = 32.41;
    r.f2 = 52.83;
    r.delta_m = 0.00731;
    r.fo = 33.29;
    r.Dd = 0.1317;
    r.f3 = 1870;
    // computeDerived fills the derived members from the measured ones; they are not rounded to any
    // box.
    r.computeDerived();
    r.field_origins = FieldBit::Derived;
    page->loadRecord(r);

    // A disabled button means its computed value already matches its box; a failure prints the
    // button's text.
    for (const char* name : {"Qts", "Qms", "Qes", "mms", "Cms", "Rms", "Re", "BL", "Sd", "Vas"})
        QVERIFY2(!button(QLatin1String(name))->isEnabled(),
                 qPrintable(QLatin1String(name) + QStringLiteral(": ") +
                            button(QLatin1String(name))->text()));
    QTest::mouseClick(child<QPushButton>("integrityButton"), Qt::LeftButton);
    QVERIFY2(!child<QLabel>("resultsLabel")->text().contains(QStringLiteral("FAIL")),
             qPrintable(child<QLabel>("resultsLabel")->text()));

    // The sensitivity the measurement does not give is offered, and left
    // empty on No: the record is stored as handed over.
    ScriptedPrompter prompter;
    // The only prompt is the empty-SPL offer, and No keeps SPL empty.
    prompter.queueButton(QMessageBox::No);
    const DriverRecord got = saveAndRead();
    QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Values left empty")});
    QVERIFY(prompter.shown[0].text.startsWith(QStringLiteral("SPL is empty")));
    DriverRecord expected = r;
    expected.id = got.id;
    // Apart from id and today's date, the stored record equals what was handed over, the no-break
    // space in the notes included.
    expected.date_measured = QDate::currentDate(); // the record came without one
    QVERIFY2(differences(got, expected).isEmpty(), qPrintable(differences(got, expected)));
}

// A library made by another tool holds cells the page cannot show as they
// are stored. A save writes only the columns the user changed, with those
// that follow from them, and every other cell keeps its type and value.
void TestDatasheetEntry::saveWritesOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("cells");       // as the other tool stored them
    QTest::addColumn<QString>("script");      // the user's edit besides the notes
    QTest::addColumn<QStringList>("written"); // the columns the save writes
    const QStringList notes{"notes"};
    // Each row's SET fragment is applied by the shell; an empty script means only the notes are
    // edited.
    QTest::newRow("no date") << "date_measured = NULL"
                             << "" << notes;
    QTest::newRow("a date not ISO") << "date_measured = '05/01/2024'"
                                    << "" << notes;
    QTest::newRow("year 1") << "date_measured = '0001-01-01'"
                            << "" << notes;
    QTest::newRow("before the field's first day") << "date_measured = '1700-01-01'"
                                                  << "" << notes;
    QTest::newRow("a date and time") << "date_measured = '2024-05-07T10:20:30'"
                                     << "" << notes;
    QTest::newRow("NULL numbers")
        << "Re = NULL, Qts = NULL, Vas = NULL, Xmax = NULL, Vd = NULL, v_meas = NULL, "
           "r_series = NULL, voltage_mode = NULL, field_origins = NULL, measured_by = NULL"
        << "" << notes;
    QTest::newRow("text in Qts") << "Qts = 'n/a'"
                                 << "" << notes;
    // is_dvc 2 and dvc_wiring 7 are values the radios cannot show, yet they stay as stored.
    QTest::newRow("is_dvc 2") << "is_dvc = 2, dvc_wiring = 7"
                              << "" << notes;
    QTest::newRow("whole numbers in real columns") << "fs = 38, Sd = 0"
                                                   << "" << notes;
    const QString everything =
        "date_measured = '05/01/2024', Re = NULL, Qts = 'n/a', is_dvc = 2, fs = 38, Le = ''";
    QTest::newRow("all of them, Xmax typed")
        << everything << "Xmax=5" << QStringList{"notes", "Xmax", "Vd"};
    // Qts is among everyMemberSet's calculated fields, so typing it also rewrites both origin bit
    // sets.
    QTest::newRow("all of them, a calculated Qts typed")
        << everything << "Qts=0.5"
        << QStringList{"notes", "Qts", "field_origins", "user_entered_fields"};
    // Picking a date writes date_measured, while the odd cells beside it stay.
    QTest::newRow("all of them, the date picked")
        << everything << "date" << QStringList{"notes", "date_measured"};
}

void TestDatasheetEntry::saveWritesOnlyWhatChanged()
{
    QFETCH(QString, cells);
    QFETCH(QString, script);
    QFETCH(QStringList, written);
    DriverRecord r = everyMemberSet();
    QVERIFY(db->saveDriver(r));
    QCOMPARE(
        runElsewhere(db->path(),
                     {QStringLiteral("UPDATE drivers SET %1 WHERE id = %2").arg(cells).arg(r.id)}),
        QString());
    // Taken after the outside edit and before the page loads, so it is the baseline each column is
    // compared with.
    const QMap<QString, QString> before = rawCells(db->path(), r.id);
    // 45 columns; an empty map from a failed read fails here.
    QCOMPARE(before.size(), 45);
    page->loadRecord(db->getDriver(r.id));

    auto* notes = child<QTextEdit>("notesEdit");
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(notes, QStringLiteral(" checked"));
    // The date is set through setDate, not typed.
    if (script == QLatin1String("date"))
        child<QDateEdit>("dateEdit")->setDate(QDate(2024, 6, 1));
    else
        run(script);
    ScriptedPrompter prompter;
    // What the typed numbers let the buttons compute is left empty.
    prompter.queueButton(QMessageBox::No);
    QSignalSpy saved(page.get(), &DatasheetEntryWidget::driverSaved);
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(saved.size(), 1);
    // The row changed before it was loaded, so no changed-elsewhere dialog runs.
    QCOMPARE(prompter.dialogsRun, 0);

    const QMap<QString, QString> after = rawCells(db->path(), r.id);
    QStringList changed;
    // Each column whose raw text changed is collected; an unchanged column listed as written fails
    // at once with its name.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            changed << it.key();
        else
            QVERIFY2(!written.contains(it.key()), qPrintable(it.key() + " was not written"));
    }
    written.sort();
    changed.sort();
    QCOMPARE(changed, written);
    // The next save checks against the row as it is now, and finds it so.
    QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(prompter.dialogsRun, 0);
    QCOMPARE(rawCells(db->path(), r.id), after);
}

void TestDatasheetEntry::invalidDateSavesToday()
{
    DriverRecord r = everyMemberSet();
    // An invalid date loads as today in the date edit, and today is what gets stored.
    r.date_measured = QDate();
    page->loadRecord(r);
    QCOMPARE(child<QDateEdit>("dateEdit")->date(), QDate::currentDate());
    QCOMPARE(saveAndRead().date_measured, QDate::currentDate());
}

void TestDatasheetEntry::saveAsNewFollowsTheLoadedId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("visible");
    QTest::newRow("calculated record") << -1 << false;
    QTest::newRow("stored driver") << 1 << true;
}

void TestDatasheetEntry::saveAsNewFollowsTheLoadedId()
{
    QFETCH(int, id);
    QFETCH(bool, visible);
    auto* asNew = child<QPushButton>("saveAsNewButton");
    // Hidden before any record is loaded.
    QVERIFY(asNew->isHidden());
    DriverRecord r = everyMemberSet();
    r.id = -1;
    // saveDriver gives r a real id, so the loaded record names a stored row; otherwise id stays
    // -1, a record with no row.
    if (id >= 0)
        QVERIFY(db->saveDriver(r)); // a stored driver: its id names a real row
    page->loadRecord(r);
    QCOMPARE(!asNew->isHidden(), visible);
    saveAndRead();
    QCOMPARE(!asNew->isHidden(), visible); // saving leaves it as it was
    page->clearForm();
    QVERIFY(asNew->isHidden());
}

void TestDatasheetEntry::tabLeavesTheNotes()
{
    auto* notes = child<QTextEdit>("notesEdit");
    notes->setFocus();
    QTRY_VERIFY(notes->hasFocus());
    QTest::keyClicks(notes, QStringLiteral("ab"));
    // A QTextEdit takes Tab as a character by default; here it must move focus and leave the text
    // "ab".
    QTest::keyClick(notes, Qt::Key_Tab);
    QCOMPARE(notes->toPlainText(), QStringLiteral("ab"));
    QVERIFY(!notes->hasFocus());
}

// Tab leaves the date for the source, so what is typed next lands there;
// Backtab goes back to the model.
void TestDatasheetEntry::tabLeavesTheDate()
{
    // The window must be active for focusWidget to follow Tab and Backtab.
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    auto* model = child<QLineEdit>("modelEdit");
    auto* date = child<QDateEdit>("dateEdit");
    auto* source = child<QLineEdit>("sourceEdit");
    type(model, QStringLiteral("W8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), source);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rev 2"));
    QCOMPARE(source->text(), QStringLiteral("rev 2"));
    // The date keeps today, so the typed text went to the source, not the date edit.
    QCOMPARE(date->date(), QDate::currentDate());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), model);
}

// A value not entered shows "—"; a click into it and a typed number must
// give that number, for a box of its own and for one inside a compute row.
void TestDatasheetEntry::clickedDashTakesTheTypedNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::newRow("fs") << "fs"
                        << "38.5" << 38.5;
    QTest::newRow("Qts in a compute row") << "Qts"
                                          << "0.38" << 0.38;
    QTest::newRow("Vas") << "Vas"
                         << "45.3" << 45.3;
    QTest::newRow("Pe") << "Pe"
                        << "150" << 150.0;
}

void TestDatasheetEntry::clickedDashTakesTheTypedNumber()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QDoubleSpinBox* b = box(name);
    // Scrolled into view so the click lands on the box inside the scroll area's viewport.
    page->findChild<QScrollArea*>()->ensureWidgetVisible(b);
    QCOMPARE(b->text(), QStringLiteral("—"));
    auto* edit = b->findChild<QLineEdit*>();
    // The click goes to the box's inner line edit at its centre, where a user's would.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTRY_VERIFY(b->hasFocus());
    QTest::keyClicks(b, typed);
    // Return commits the typed text; Vas is compared in the litres its box shows.
    QTest::keyClick(b, Qt::Key_Return);
    COMPARE_NEAR(b->value(), value, 0, 1e-9);
}

// The note under Dᵈ and Sᵈ says what the page does: the other value waits
// for a click on its button, or is worked out when the driver is saved.
void TestDatasheetEntry::diameterNoteMatchesThePage()
{
    QLabel* note = nullptr;
    for (QLabel* l : page->findChildren<QLabel*>()) {
        // The last label starting with the prefix wins.
        if (l->text().startsWith(QStringLiteral("Enter either Dᵈ or Sᵈ")))
            note = l;
    }
    QVERIFY(note);
    QVERIFY2(note->text().contains(QLatin1String("click the button")), qPrintable(note->text()));
    QVERIFY2(note->text().contains(QLatin1String("when you save")), qPrintable(note->text()));

    // Dd 100 mm alone leaves Sd empty but its button enabled; the save then stores π·0.05² ≈
    // 0.007854 m².
    run(QStringLiteral("Dd=100"));
    QCOMPARE(box(QStringLiteral("Sd"))->text(), QStringLiteral("—"));
    QVERIFY(button(QStringLiteral("Sd"))->isEnabled());
    const DriverRecord r = saveAndRead();
    COMPARE_NEAR(r.Sd, pi * 0.05 * 0.05, 1e-12, 0);
}

// The sensitivity note quotes the speed of sound that the SPL button works
// with: SPL = 10·log₁₀(ρ·c / (2π·p₀²)) + 10·log₁₀(4π²·fs³·Vas / (c³·Qes)).
void TestDatasheetEntry::sensitivityNoteQuotesTheSpeedOfSoundUsed()
{
    QLabel* note = nullptr;
    for (QLabel* l : page->findChildren<QLabel*>()) {
        if (l->text().startsWith(QStringLiteral("1W / 1m")))
            note = l;
    }
    QVERIFY(note);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("c=([0-9]+) m/s")).match(note->text());
    QVERIFY2(m.hasMatch(), qPrintable(note->text()));
    // c is read from the note itself, so the expected SPL uses whatever speed of sound the page
    // quotes.
    const double c = m.captured(1).toDouble();

    run(QStringLiteral("fs=40;Vas=50;Qes=0.4"));
    // V is the typed 50 L in m³; p0 is 20 µPa.
    const double rho = 1.2, p0 = 20e-6, fs = 40, V = 0.05, Qes = 0.4;
    const double expected = 10 * std::log10(rho * c / (2 * pi * p0 * p0)) +
                            10 * std::log10(4 * pi * pi * fs * fs * fs * V / (c * c * c * Qes));
    COMPARE_NEAR(button(QStringLiteral("spl"))->property("cv").toDouble(), expected, 0, 1e-9);
}

void TestDatasheetEntry::clearFormResetsThePage()
{
    page->loadRecord(everyMemberSet());
    // Running the check first shows the results group, so clearing must hide it again.
    QTest::mouseClick(child<QPushButton>("integrityButton"), Qt::LeftButton);
    QVERIFY(!child<QGroupBox>("resultsGroup")->isHidden());
    QTest::mouseClick(child<QPushButton>("clearButton"), Qt::LeftButton);

    QCOMPARE(child<QLineEdit>("makeEdit")->text(), QString());
    QCOMPARE(child<QLineEdit>("modelEdit")->text(), QString());
    QCOMPARE(child<QLineEdit>("sourceEdit")->text(), QString());
    QCOMPARE(child<QTextEdit>("notesEdit")->toPlainText(), QString());
    QCOMPARE(child<QDateEdit>("dateEdit")->date(), QDate::currentDate());
    for (QDoubleSpinBox* b : page->findChildren<QDoubleSpinBox*>()) {
        QCOMPARE(b->value(), 0.0);
        QCOMPARE(b->text(), QStringLiteral("—"));
        QCOMPARE(b->styleSheet(), QString());
    }
    // Only compute buttons are checked: names ending in Button other than the save, integrity and
    // clear buttons.
    for (QPushButton* b : page->findChildren<QPushButton*>()) {
        if (!b->objectName().endsWith(QStringLiteral("Button")) ||
            b->objectName().startsWith("save") || b->objectName() == "integrityButton" ||
            b->objectName() == "clearButton")
            continue;
        QCOMPARE(b->text(), QStringLiteral("—"));
        QVERIFY(!b->isEnabled());
    }
    QVERIFY(child<QRadioButton>("svcRadio")->isChecked());
    QVERIFY(child<QRadioButton>("seriesRadio")->isChecked());
    QVERIFY(child<QWidget>("wiringRow")->isHidden());
    QVERIFY(child<QGroupBox>("resultsGroup")->isHidden());
    QVERIFY(child<QPushButton>("saveAsNewButton")->isHidden());

    // A cleared page is a new entry with no origins and default readings.
    const DriverRecord got = saveAndRead();
    QCOMPARE(got.id, 1);
    QCOMPARE(got.field_origins, qint64(0));
    QCOMPARE(got.user_entered_fields, qint64(0)); // fs is not tracked
    // Readings the form has no boxes for fall back to defaults: v_meas 1, r_series 50, Z12 0.
    QCOMPARE(got.v_meas, 1.0);
    QCOMPARE(got.r_series, 50.0);
    QCOMPARE(got.Z12, 0.0);
}

void TestDatasheetEntry::wiringRowFollowsTheCoilChoice()
{
    auto* row = child<QWidget>("wiringRow");
    QVERIFY(row->isHidden());
    QTest::mouseClick(child<QRadioButton>("dvcRadio"), Qt::LeftButton);
    QVERIFY(!row->isHidden());
    QTest::mouseClick(child<QRadioButton>("parallelRadio"), Qt::LeftButton);
    // Going back to a single coil hides the row, but the parallel choice persists: dvc_wiring 1 is
    // stored with is_dvc false.
    QTest::mouseClick(child<QRadioButton>("svcRadio"), Qt::LeftButton);
    QVERIFY(row->isHidden());
    const DriverRecord got = saveAndRead();
    QCOMPARE(got.is_dvc, false);
    QCOMPARE(got.dvc_wiring, 1);
}

void TestDatasheetEntry::computeButtons_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    // 2π·40 Hz = 80π ≈ 251.33 rad/s.
    const double w40 = 80 * pi;
    // The expected button text: the value with fixed decimals, then the unit.
    auto f = [](double v, int decimals, const char* unit) {
        return QString::number(v, 'f', decimals) + QString::fromUtf8(unit);
    };
    QTest::newRow("nothing to compute") << ""
                                        << "Qts"
                                        << "—" << false;
    // 5 × 0.5 / 5.5 = 0.454545, shown as 0.4545.
    QTest::newRow("Qts of Qms 5 and Qes 0.5") << "Qms=5;Qes=0.5"
                                              << "Qts"
                                              << "0.4545" << true;
    // The Qts box holds three decimals; 0.455 lies within half a step (0.0005) of 0.454545, so
    // applying would change nothing and the button is disabled.
    QTest::newRow("Qts already in the box") << "Qms=5;Qes=0.5;Qts=0.455"
                                            << "Qts"
                                            << "0.4545" << false;
    // 0.454545 − 0.454 = 0.000545, more than half a step, so the button offers its value.
    QTest::newRow("Qts just beyond half a unit") << "Qms=5;Qes=0.5;Qts=0.454"
                                                 << "Qts"
                                                 << "0.4545" << true;
    // Qms = Qes·Qts/(Qes − Qts): a zero or negative denominator gives no value.
    QTest::newRow("Qms with Qes equal to Qts") << "Qes=0.5;Qts=0.5"
                                               << "Qms"
                                               << "—" << false;
    QTest::newRow("Qms with Qts above Qes") << "Qes=0.5;Qts=0.6"
                                            << "Qms"
                                            << "—" << false;
    // Cms 1 mm/N is 0.001 m/N; mms = 1/(ω²·Cms) = 1/(63165.5 × 0.001) kg ≈ 15.831 g.
    QTest::newRow("mms of 1 mm/N at 40 Hz") << "Cms=1;fs=40"
                                            << "mms" << f(1e6 / (w40 * w40), 3, " g") << true;
    // Without fs nothing gives mms, though Cms, Vas and Sd are typed.
    QTest::newRow("mms of a typed Cms needs fs") << "Cms=1;Vas=50;Sd=200"
                                                 << "mms"
                                                 << "—" << false;
    // Cms = 1/(ω²·mms) = 1/(63165.5 × 0.025) m/N ≈ 0.6333 mm/N.
    QTest::newRow("Cms of 25 g at 40 Hz")
        << "mms=25;fs=40"
        << "Cms" << f(1000 / (w40 * w40 * 0.025), 4, " mm/N") << true;
    // Rms = ω·mms/Qms = 251.33 × 0.025 / 5 = 0.4π ≈ 1.25664 kg/s.
    QTest::newRow("Rms of 25 g, 40 Hz, Qms 5") << "mms=25;fs=40;Qms=5"
                                               << "Rms" << f(0.4 * pi, 5, " kg/s") << true;
    // A typed Cms never feeds Rms, even with fs and Qms typed.
    QTest::newRow("Rms never from a typed Cms") << "Cms=1;fs=40;Qms=5"
                                                << "Rms"
                                                << "—" << false;
    // Re = BL²·Qes/(ω·mms) = 100 × 0.4 / 6.2832 ≈ 6.366 Ω.
    QTest::newRow("Re of the motor") << "BL=10;fs=40;mms=25;Qes=0.4"
                                     << "Re" << f(100 * 0.4 / (w40 * 0.025), 3, " Ω") << true;
    // BL = √(ω·mms·Re/Qes) = √(6.2832 × 6 / 0.4) ≈ 9.708 Tm.
    QTest::newRow("BL of the motor")
        << "Re=6;fs=40;mms=25;Qes=0.4"
        << "BL" << f(std::sqrt(w40 * 0.025 * 6 / 0.4), 3, " Tm") << true;
    // A 100 mm diameter gives π·5² ≈ 78.54 cm².
    QTest::newRow("Sd of 100 mm") << "Dd=100"
                                  << "Sd" << f(25 * pi, 2, " cm²") << true;
    QTest::newRow("Dd of 78.54 cm²") << "Sd=78.54"
                                     << "Dd"
                                     << "100.0 mm" << true;
    // Vas = ρ·c²·Sd²·Cms with ρ 1.2, c 344, Sd π·0.05² m² and Cms 0.001 m/N; in litres that is
    // 1.2·344²·π²/160000 ≈ 8.759 L.
    QTest::newRow("Vas of 1 mm/N over 100 mm")
        << "Cms=1;Dd=100"
        << "Vas" << f(1.2 * 344 * 344 * pi * pi / 160000, 3, " L") << true;
    QTest::newRow("SPL of 40 Hz, 50 L, Qes 0.4") << "fs=40;Vas=50;Qes=0.4"
                                                 << "spl"
                                                 << "91.1 dB" << true;
    // With Sd only derivable from Dd, neither SPL from the motor nor BL from SPL is offered.
    QTest::newRow("SPL from the motor needs the typed Sd") << "BL=10;Re=6;mms=25;Dd=100"
                                                           << "spl"
                                                           << "—" << false;
    QTest::newRow("BL from SPL needs the typed Sd") << "spl=88;Re=6;mms=25;Dd=100"
                                                    << "BLFromSpl"
                                                    << "—" << false;
    // The applied SPL is rounded to 0.1 dB, so inverting it misses the
    // typed Qes: Qes' = Qes·10^((SPL − rounded SPL)/10), with the SPL of
    // 1 W radiated into half space, p² = ρc·η/(2π) at 1 m.
    const double eta = 4 * pi * pi * 40 * 40 * 40 * 0.05 / (344.0 * 344 * 344 * 0.4);
    const double spl = 10 * std::log10(1.2 * 344 * eta / (2 * pi * 20e-6 * 20e-6));
    QTest::newRow("Qes back from an applied SPL")
        << "fs=40;Vas=50;Qes=0.4;apply spl"
        << "QesFromSpl" << f(0.4 * std::pow(10.0, (spl - 91.1) / 10), 3, "") << true;
    QTest::newRow("Vas back from an applied SPL")
        << "fs=40;Vas=50;Qes=0.4;apply spl"
        << "VasFromSpl" << f(50 * std::pow(10.0, (91.1 - spl) / 10), 3, " L") << true;
}

void TestDatasheetEntry::computeButtons()
{
    QFETCH(QString, script);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    run(script);
    // this-> is needed because the fetched QString named button hides the member function.
    QCOMPARE(this->button(button)->text(), text);
    QCOMPARE(this->button(button)->isEnabled(), enabled);
}

void TestDatasheetEntry::applyingWritesTheRoundedValue()
{
    run(QStringLiteral("Qms=5;Qes=0.5"));
    // 0.4545 rounds to 0.455 at the box's three decimals; the box turns blue and, matching now,
    // the button disables.
    QTest::mouseClick(button("Qts"), Qt::LeftButton);
    QCOMPARE(box("Qts")->value(), 0.455);
    QCOMPARE(box("Qts")->styleSheet(), blue);
    QCOMPARE(button("Qts")->text(), QStringLiteral("0.4545"));
    QVERIFY(!button("Qts")->isEnabled());

    // A value beyond the box's range is clamped and the button stays enabled.
    run(QStringLiteral("Cms=1;fs=1"));
    // mms = 1/((2π·1)² × 0.001) ≈ 25.3 kg, far above the 2000 g the mms box holds.
    QVERIFY(button("mms")->isEnabled());
    QTest::mouseClick(button("mms"), Qt::LeftButton);
    QCOMPARE(box("mms")->value(), 2000.0);
    QVERIFY(button("mms")->isEnabled());
}

void TestDatasheetEntry::originStateMachine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("style");
    QTest::addColumn<qint64>("calc");
    QTest::addColumn<qint64>("typed");

    using namespace FieldBit;
    QTest::newRow("typed is green") << "Qms=5"
                                    << "Qms" << green << qint64(0) << qint64(Qms);
    // Typing 0.3 set Qts's typed bit; applying replaces it with the calculated bit, leaving Qms
    // and Qes typed.
    QTest::newRow("applied is blue, its typed bit cleared")
        << "Qms=5;Qes=0.5;Qts=0.3;apply Qts"
        << "Qts" << blue << qint64(Qts) << qint64(Qms | Qes);
    QTest::newRow("typing into a blue box turns it green")
        << "Qms=5;Qes=0.5;apply Qts;Qts=0.5"
        << "Qts" << green << qint64(0) << qint64(Qms | Qes | Qts);
    // Zero means empty, so both bits go and the style is cleared.
    QTest::newRow("typing 0 clears a typed box") << "Qms=5;Qms=0"
                                                 << "Qms" << QString() << qint64(0) << qint64(0);
    QTest::newRow("typing 0 clears a calculated box")
        << "Qms=5;Qes=0.5;apply Qts;Qts=0"
        << "Qts" << QString() << qint64(0) << qint64(Qms | Qes);
    // Applying SPL, then Vas from SPL, marks both calculated; Vas loses its typed bit, and fs is
    // untracked.
    QTest::newRow("an SPL-derived button marks its box")
        << "fs=40;Vas=50;Qes=0.4;apply spl;apply VasFromSpl"
        << "Vas" << blue << qint64(spl | Vas) << qint64(Qes);
    // fs alone is not styled until another edit refreshes the page, and it never enters either bit
    // set.
    QTest::newRow("fs waits for the next refresh") << "fs=40"
                                                   << "fs" << QString() << qint64(0) << qint64(0);
    QTest::newRow("fs coloured by the next refresh")
        << "fs=40;Re=6"
        << "fs" << green << qint64(0) << qint64(FieldBit::Re);
    // Znom has no origin bit but is styled as soon as it is typed.
    QTest::newRow("Znom colours itself") << "Znom=8"
                                         << "Znom" << green << qint64(0) << qint64(0);
}

void TestDatasheetEntry::originStateMachine()
{
    QFETCH(QString, script);
    QFETCH(QString, box);
    QFETCH(QString, style);
    QFETCH(qint64, calc);
    QFETCH(qint64, typed);
    run(script);
    QCOMPARE(this->box(box)->styleSheet(), style);
    // The sets reach the stored driver, a value left empty left so.
    ScriptedPrompter prompter;
    // A possible offer of computable empty values is answered No, so only what was typed or
    // applied is stored.
    prompter.queueButton(QMessageBox::No);
    const DriverRecord got = saveAndRead();
    QCOMPARE(got.field_origins, calc);
    QCOMPARE(got.user_entered_fields, typed);
}

void TestDatasheetEntry::loadedOriginsColourTheBoxes_data()
{
    QTest::addColumn<qint64>("calc");
    QTest::addColumn<qint64>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("style");

    using namespace FieldBit;
    // Derived marks the quick measurement's calculated values; Re is not among them and loads
    // unstyled.
    QTest::newRow("quick-measurement result: Qts blue") << Derived << qint64(0) << "Qts" << blue;
    QTest::newRow("quick-measurement result: Vas blue") << Derived << qint64(0) << "Vas" << blue;
    QTest::newRow("quick-measurement result: Re plain")
        << Derived << qint64(0) << "Re" << QString();
    QTest::newRow("typed Re is green") << qint64(0) << qint64(FieldBit::Re) << "Re" << green;
    // A bit in both sets shows as calculated.
    QTest::newRow("Re in both sets is blue")
        << qint64(FieldBit::Re) << qint64(FieldBit::Re) << "Re" << blue;
    // Xmax has no origin bit; a non-zero value loads green.
    QTest::newRow("untracked Xmax with a value is green")
        << qint64(0) << qint64(0) << "Xmax" << green;
}

void TestDatasheetEntry::loadedOriginsColourTheBoxes()
{
    QFETCH(qint64, calc);
    QFETCH(qint64, typed);
    QFETCH(QString, box);
    QFETCH(QString, style);
    DriverRecord r = everyMemberSet();
    r.field_origins = calc;
    r.user_entered_fields = typed;
    page->loadRecord(r);
    QCOMPARE(this->box(box)->styleSheet(), style);
    // Loading and saving without edits keeps both bit sets.
    const DriverRecord got = saveAndRead();
    QCOMPARE(got.field_origins, calc);
    QCOMPARE(got.user_entered_fields, typed);
}

void TestDatasheetEntry::perCoilLabel_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("radios");
    QTest::addColumn<double>("factor"); // of the computed Re; 0: no value

    const QString motor = QStringLiteral("BL=10;fs=40;mms=25;Qes=0.4");
    // The computed Re is 6.366 Ω: series coils each get half, 3.183 Ω, parallel coils double,
    // 12.732 Ω.
    QTest::newRow("series: each coil half") << motor << "dvc" << 0.5;
    QTest::newRow("parallel: each coil double") << motor << "dvc,parallel" << 2.0;
    QTest::newRow("back to a single coil") << motor << "dvc,parallel,svc" << 0.0;
    // A typed Re gives no per-coil value; only a computed one does.
    QTest::newRow("typed Re alone") << "Re=8;fs=40;Qes=0.4"
                                    << "dvc" << 0.0;
}

void TestDatasheetEntry::perCoilLabel()
{
    QFETCH(QString, script);
    QFETCH(QString, radios);
    QFETCH(double, factor);
    run(script);
    for (const QString& r : radios.split(','))
        QTest::mouseClick(child<QRadioButton>(qPrintable(r + "Radio")), Qt::LeftButton);
    // Re = BL²·Qes / (ω·mms)
    const double Re = 100 * 0.4 / (2 * pi * 40 * 0.025);
    const QString expected = factor > 0
                                 ? QStringLiteral("Per-coil Rvc: %1 Ω").arg(Re * factor, 0, 'f', 3)
                                 : QStringLiteral("Per-coil Rvc: —");
    QCOMPARE(child<QLabel>("perCoilLabel")->text(), expected);
}

// The Vd label shows what a save stores: Sᵈ × Xmax once the user gave or
// changed them, else the Vd the driver was stored with.
void TestDatasheetEntry::displacementLabel_data()
{
    QTest::addColumn<bool>("stored"); // else a new entry
    QTest::addColumn<double>("Vd");   // stored with Sd 100 cm², and Xmax
    QTest::addColumn<double>("Xmax");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("saved");

    const QString product = QStringLiteral("Sᵈ × Xmax = <b>%1 cm³</b>");
    // Sd 100 cm² × Xmax 5 mm = 0.01 m² × 0.005 m = 50 cm³.
    QTest::newRow("new entry") << false << 0.0 << 0.0 << "Sd=100;Xmax=5" << product.arg("50.00")
                               << 50.0;
    QTest::newRow("stored, agreeing") << true << 50.0 << 5.0 << "" << product.arg("50.00") << 50.0;
    // Without Xmax the stored 45.6 cm³ is shown and saved.
    QTest::newRow("stored without Xmax")
        << true << 45.6 << 0.0 << "" << QStringLiteral("<b>45.60 cm³</b> as stored") << 45.6;
    // A stored Vd that disagrees with Sd × Xmax is shown beside the product and still saved.
    QTest::newRow("stored apart from Sᵈ × Xmax")
        << true << 45.6 << 5.0 << ""
        << QStringLiteral("<b>45.60 cm³</b> as stored; Sᵈ × Xmax gives 50.00 cm³") << 45.6;
    QTest::newRow("stored without Vd")
        << true << 0.0 << 5.0 << "" << QStringLiteral("None stored; Sᵈ × Xmax gives 50.00 cm³")
        << 0.0;
    // Once Xmax is typed, Vd follows the product: 0.01 × 0.006 × 1e6 = 60 cm³.
    QTest::newRow("Xmax typed: Vd follows")
        << true << 45.6 << 0.0 << "Xmax=6" << product.arg("60.00") << 60.0;
}

void TestDatasheetEntry::displacementLabel()
{
    QFETCH(bool, stored);
    QFETCH(double, Vd);
    QFETCH(double, Xmax);
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(double, saved);
    auto* label = child<QLabel>("VdLabel");
    // In the theme's muted colour, of the light mode here.
    QCOMPARE(Theme::instance()->mode(), Theme::Light);
    // The muted colour's name comes from the theme so the prompt's markup matches it exactly.
    const QString prompt =
        QStringLiteral("<i style='color:%1;'>Enter Sᵈ (or Dᵈ) and Xmax to compute Vd</i>")
            .arg(Theme::instance()->textMuted().name());
    QCOMPARE(label->text(), prompt);
    if (stored) {
        DriverRecord r = everyMemberSet();
        r.Sd = 0.01;
        r.Xmax = Xmax;
        r.Vd = Vd;
        QVERIFY(db->saveDriver(r));
        page->loadRecord(db->getDriver(r.id));
    }
    run(script);
    QCOMPARE(label->text(), text);
    COMPARE_NEAR(saveAndRead().Vd, saved, 1e-12, 0);
    page->clearForm();
    QCOMPARE(label->text(), prompt);
}

void TestDatasheetEntry::integrityCheck_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("colour");

    // Seven checks in all; each that lacks inputs is skipped.
    QTest::newRow("empty form")
        << ""
        << "All 0 checks passed (tolerance ±5 %). 7 check(s) skipped (missing inputs)."
        << "#137237";
    QTest::newRow("an applied Qts passes")
        << "Qms=5;Qes=0.5;apply Qts"
        << "All 1 checks passed (tolerance ±5 %). 6 check(s) skipped (missing inputs)."
        << "#137237";
    // Typed 0.48 against the computed 0.454545: the difference, 0.025455, is 5.30 % of 0.48,
    // beyond ±5 %.
    QTest::newRow("Qts off by 5.3 %")
        << "Qms=5;Qes=0.5;Qts=0.48"
        << "1 check(s) FAILED, 0 passed, 6 skipped.  Review the values above — check for unit "
           "mismatches or transcription errors."
        << "#c0392b";
    // 8.76 L lies within 5 % of the 8.759 L that Cms 1 mm/N over a 100 mm cone gives.
    QTest::newRow("Vas over the diameter alone")
        << "Cms=1;Vas=8.76;Dd=100"
        << "All 1 checks passed (tolerance ±5 %). 6 check(s) skipped (missing inputs)."
        << "#137237";
}

void TestDatasheetEntry::integrityCheck()
{
    QFETCH(QString, script);
    QFETCH(QString, summary);
    QFETCH(QString, colour);
    run(script);
    // The Qts button's text, taken before and compared after, shows the check leaves compute
    // buttons alone.
    const QString before = button("Qts")->text();
    QTest::mouseClick(child<QPushButton>("integrityButton"), Qt::LeftButton);
    QVERIFY(!child<QGroupBox>("resultsGroup")->isHidden());
    auto* label = child<QLabel>("resultsLabel");
    QCOMPARE(label->textFormat(), Qt::RichText);
    const QString text = label->text();
    // The summary paragraph must close the results text, in green on success and red on failure.
    QVERIFY2(
        text.endsWith(
            QStringLiteral("<p style='margin-top:8px;color:%1;font-weight:bold;'>").arg(colour) +
            summary + "</p>"),
        qPrintable(text));
    QCOMPARE(button("Qts")->text(), before); // reads the form only
}

void TestDatasheetEntry::integrityCheckIsASnapshot()
{
    run(QStringLiteral("Qms=5;Qes=0.5;Qts=0.48"));
    QTest::mouseClick(child<QPushButton>("integrityButton"), Qt::LeftButton);
    auto* label = child<QLabel>("resultsLabel");
    const QString shown = label->text();
    QVERIFY(shown.contains(QStringLiteral("5.30 %")));
    // Applying Qts changes the form, but the shown results stay until the check runs again.
    run(QStringLiteral("apply Qts"));
    QCOMPARE(label->text(), shown);
    QTest::mouseClick(child<QPushButton>("integrityButton"), Qt::LeftButton);
    QVERIFY(label->text().contains(QStringLiteral("PASS")));
    page->clearForm();
    QVERIFY(child<QGroupBox>("resultsGroup")->isHidden());
}

CORVANE_TEST_MAIN(TestDatasheetEntry)
#include "tst_datasheetentry.moc"

// A compute button and Save take what a field shows: a value typed and then
// cleared, or an entry the box refuses, is empty and a zero is 0; the
// deleted number is neither computed with nor stored.
void TestDatasheetEntry::shownReadingIsComputedAndSaved_data()
{
    QTest::addColumn<QString>("action"); // "compute" Qts from Qms and Qes, or "save" fs
    QTest::addColumn<QString>("keys");   // after "5.9" was typed and Ctrl+A pressed
    // Three replacements for each action: Backspace leaves the box empty, "-3" is refused, "0" is
    // zero.
    for (const char* action : {"compute", "save"}) {
        for (const char* keys : {"Backspace", "-3", "0"})
            QTest::addRow("%s, %s", action, keys) << action << keys;
    }
}

void TestDatasheetEntry::shownReadingIsComputedAndSaved()
{
    QFETCH(QString, action);
    QFETCH(QString, keys);
    QApplication::setActiveWindow(page.get());
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    const bool compute = action == QLatin1String("compute");
    if (compute) {
        run(QStringLiteral("Qms=5"));
    } else {
        type(child<QLineEdit>("makeEdit"), QStringLiteral("Acme"));
        type(child<QLineEdit>("modelEdit"), QStringLiteral("X1"));
    }
    QDoubleSpinBox* b = box(compute ? QStringLiteral("Qes") : QStringLiteral("fs"));
    page->findChild<QScrollArea*>()->ensureWidgetVisible(b);
    // 5.9 goes in first so the box held a value before being emptied.
    type(b, QStringLiteral("5.9"));
    // With Qms 5 and Qes 5.9 Qts is computable, so its later disabling comes from the emptied Qes.
    if (compute)
        QVERIFY(button("Qts")->isEnabled());
    // Ctrl+A selects the whole text so the keys replace it.
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    if (keys == QLatin1String("Backspace"))
        QTest::keyClick(b, Qt::Key_Backspace);
    else
        QTest::keyClicks(b, keys);

    QSignalSpy saved(page.get(), &DatasheetEntryWidget::driverSaved);
    QPushButton* pressed = compute ? button("Qts") : child<QPushButton>("saveButton");
    page->findChild<QScrollArea*>()->ensureWidgetVisible(pressed);
    // The click alone has to take the shown reading; no Return is sent.
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(b->text(), QStringLiteral("—"));
    QCOMPARE(b->value(), 0.0);
    if (compute) {
        QVERIFY(!button("Qts")->isEnabled());
        QCOMPARE(box("Qts")->text(), QStringLiteral("—"));
    } else {
        // Save is refused with the fs message, and nothing reaches the database.
        QCOMPARE(saved.count(), 0);
        QCOMPARE(child<QLabel>("statusLabel")->text(), QStringLiteral("fₛ must be > 0."));
        QCOMPARE(db->allDrivers().size(), 0);
    }
}

// Editing a stored driver says so in the title and starts at the top of the
// page; a new entry, or a measurement handed over, is a new entry.
// A sheet that gives Qms, Qes, mms, Cms and the rest but not Qts, BL and
// Rms: Save names the three the compute buttons give, and takes them as
// calculated on Yes, saves them empty on No, and saves nothing on Cancel.
// The values stored are checked against the textbook relations:
// 1/Qts = 1/Qms + 1/Qes, Qes = 2π·fs·mms·Re / BL², Qms = 2π·fs·mms / Rms, and
// for a Qes from the sensitivity η₀ = 4π²·fs³·Vas / (c³·Qes) with
// SPL = 10·log₁₀(ρ·c / (2π·p₀²)) + 10·log₁₀ η₀.
void TestDatasheetEntry::saveOffersWhatFollowsFromTheTypedValues_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("answer"); // QMessageBox::NoButton: nothing is asked
    QTest::addColumn<QString>("question");
    QTest::addColumn<QVariantMap>("computed"); // name: the textbook value

    // Units as stored: mms in kg, so the 45 g typed is 0.045.
    const double Re = 5.6, fs = 28, Qms = 4.5, Qes = 0.38, mms = 0.045;
    const double w = 2 * pi * fs;
    const QString sheet =
        QStringLiteral("Re=5.6;fs=28;Qms=4.5;Qes=0.38;mms=45;Cms=0.718;Sd=330;Vas=111.3;spl=90.1");
    // Qts = 4.5·0.38/4.88 ≈ 0.35041; Rms = 175.93·0.045/4.5 ≈ 1.75929; BL =
    // √(175.93·0.045·5.6/0.38) ≈ 10.801.
    const QVariantMap three{{"Qts", Qms * Qes / (Qms + Qes)},
                            {"BL", std::sqrt(w * mms * Re / Qes)},
                            {"Rms", w * mms / Qms}};
    // The question lists Qts, Rms and BL in that order with their box-rounded values.
    const QString named = QStringLiteral("Qts, Rms and BL are empty, but follow from the values "
                                         "typed: Qts 0.3504, Rms 1.75929 kg/s, BL 10.801 Tm.");
    QTest::newRow("Yes takes Qts, BL and Rms") << sheet << int(QMessageBox::Yes) << named << three;
    QTest::newRow("No saves them empty") << sheet << int(QMessageBox::No) << named << three;
    QTest::newRow("Cancel saves nothing") << sheet << int(QMessageBox::Cancel) << named << three;
    // With the three typed at their rounded values, nothing is left to ask.
    QTest::newRow("all typed: nothing to ask")
        << sheet + QStringLiteral(";Qts=0.3504;BL=10.801;Rms=1.7593") << int(QMessageBox::NoButton)
        << QString() << QVariantMap();
    QTest::newRow("one value")
        << QStringLiteral("fs=40;Qms=5;Qes=0.5") << int(QMessageBox::Yes)
        << QStringLiteral("Qts is empty, but follows from the values typed: Qts 0.4545.")
        << QVariantMap{{"Qts", 5 * 0.5 / 5.5}};
    // SPL 88 dB, fs 40 Hz, Vas 50 L, in the sheet's air ρ 1.2 kg/m³, c 344 m/s.
    const double c = 344, K = 10 * std::log10(1.2 * c / (2 * pi * 20e-6 * 20e-6));
    // K, about 112.155 dB, is the SPL constant; η₀ = 10^((88 − K)/10), and Qes follows from
    // inverting η₀ = 4π²·fs³·Vas/(c³·Qes).
    const double eta = std::pow(10.0, (88 - K) / 10);
    // An empty question leaves the opening of the prompt's text unchecked.
    QTest::newRow("Qes from the sensitivity")
        << QStringLiteral("fs=40;Vas=50;spl=88") << int(QMessageBox::Yes) << QString()
        << QVariantMap{{"Qes", 4 * pi * pi * 40 * 40 * 40 * 0.05 / (c * c * c * eta)}};
}

void TestDatasheetEntry::saveOffersWhatFollowsFromTheTypedValues()
{
    QFETCH(QString, script);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QVariantMap, computed);
    // Maps each name the question can offer to its member and its origin bit.
    const QHash<QString, QPair<DoubleMember, qint64>> members{
        {"Qts", {&DriverRecord::Qts, FieldBit::Qts}},
        {"BL", {&DriverRecord::BL, FieldBit::BL}},
        {"Rms", {&DriverRecord::Rms, FieldBit::Rms}},
        {"Qes", {&DriverRecord::Qes, FieldBit::Qes}}};
    run(script);
    ScriptedPrompter prompter;
    // NoButton queues no answer; such a row expects no prompt at all.
    if (answer != QMessageBox::NoButton)
        prompter.queueButton(QMessageBox::StandardButton(answer));
    const DriverRecord r = saveAndRead();
    if (answer == QMessageBox::NoButton) {
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(r.id >= 0);
        return;
    }
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].icon, QMessageBox::Question);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Values left empty"));
    if (!question.isEmpty())
        QVERIFY2(prompter.shown[0].text.startsWith(question), qPrintable(prompter.shown[0].text));
    // Each offered name must appear followed by a space, as in "Qts 0.3504".
    for (auto it = computed.cbegin(); it != computed.cend(); ++it)
        QVERIFY2(prompter.shown[0].text.contains(it.key() + QLatin1Char(' ')),
                 qPrintable(prompter.shown[0].text));
    // Cancel stores nothing, so saveAndRead returns its default record with id -1.
    if (answer == QMessageBox::Cancel) {
        QCOMPARE(r.id, -1);
        QVERIFY(db->allDrivers().isEmpty());
        return;
    }
    QVERIFY(r.id >= 0);
    for (auto it = computed.cbegin(); it != computed.cend(); ++it) {
        const auto [member, bit] = members.value(it.key());
        if (answer == QMessageBox::Yes) {
            // As its box rounds it.
            const double step = std::pow(10.0, -box(it.key())->decimals());
            // Taken as calculated, a value is rounded by its box: at three decimals it may lie up
            // to 0.0005 from the textbook value.
            COMPARE_NEAR(r.*member, it.value().toDouble(), 0, step / 2 + 1e-12);
            QVERIFY2(r.field_origins & bit, qPrintable(it.key()));
        } else {
            QCOMPARE(r.*member, 0.0);
            QVERIFY(!(r.field_origins & bit));
        }
        // Neither Yes nor No marks an offered value as typed.
        QVERIFY(!(r.user_entered_fields & bit));
    }
}

// At 1280×800 the check's results and the save's status lie below the fold
// of the form: each is scrolled into view when it appears.
void TestDatasheetEntry::resultsAndStatusComeIntoView_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("named"); // make and model typed
    QTest::newRow("integrity check") << "integrityButton"
                                     << "resultsGroup" << true;
    QTest::newRow("saved") << "saveButton"
                           << "statusLabel" << true;
    QTest::newRow("refused without a model") << "saveButton"
                                             << "statusLabel" << false;
}

void TestDatasheetEntry::resultsAndStatusComeIntoView()
{
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(bool, named);
    page->resize(1280, 800);
    DriverRecord r = everyMemberSet();
    // id -1 makes a new entry, so Save inserts; an empty model makes Save refuse with its status
    // message.
    r.id = -1;
    if (!named)
        r.model.clear();
    page->loadRecord(r);
    auto* scroll = page->findChild<QScrollArea*>();
    // Lets the layout settle, so the scroll position starts at the top.
    QCoreApplication::processEvents();
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    ScriptedPrompter prompter;
    QTest::mouseClick(child<QPushButton>(qPrintable(button)), Qt::LeftButton);
    // Processing events lets the page's scroll into view take effect before measuring.
    QCoreApplication::processEvents();
    QWidget* w = child<QWidget>(qPrintable(shown));
    QVERIFY(!w->isHidden());
    QVERIFY(!child<QLabel>(shown == QLatin1String("resultsGroup") ? "resultsLabel" : "statusLabel")
                 ->text()
                 .isEmpty());
    // The shown widget's rectangle, mapped into viewport coordinates, must lie wholly inside the
    // viewport.
    const QRect place(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    QVERIFY2(scroll->viewport()->rect().contains(place),
             qPrintable(QStringLiteral("%1,%2 %3×%4 in %5 px")
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height())
                            .arg(scroll->viewport()->height())));
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
}

// The sensitivity's formula names the constant its button computes with:
// 10·log₁₀(ρ·c / (2π·p₀²)) in the sheet's air, 112.155 dB.
void TestDatasheetEntry::sensitivityFormulaShowsItsConstant()
{
    const double K = 10 * std::log10(1.2 * 344 / (2 * pi * 20e-6 * 20e-6));
    QLabel* formula = nullptr;
    // The last label containing the formula's fragment wins.
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("log₁₀(4π²")))
            formula = l;
    QVERIFY(formula);
    QCOMPARE(
        formula->text(),
        QStringLiteral("= %1 + 10·log₁₀(4π²·fₛ³·Vas / (c³·Qes))").arg(QString::number(K, 'f', 3)));
    // Pins the constant itself, so a change to ρ, c or p₀ shows here as well as in the formula's
    // text.
    QCOMPARE(QString::number(K, 'f', 3), QStringLiteral("112.155"));
}

void TestDatasheetEntry::titleNamesWhatThePageDoes()
{
    auto* scroll = page->findChild<QScrollArea*>();
    auto* title = child<QLabel>("datasheetTitle");
    const QString newEntry = QStringLiteral("New Entry – T/S Parameters from Datasheet");
    QCOMPARE(title->text(), newEntry);
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = QStringLiteral("W8");
    r.fs = 40;
    QVERIFY(db->saveDriver(r));
    QVERIFY(r.id >= 0);

    // The stored id, then -1, then the stored id again: each load sets the title and returns the
    // page to the top.
    for (const int id : {r.id, -1, r.id}) {
        // Scrolled to the bottom first, so a position of 0 afterwards shows the load moved it.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        DriverRecord shown = r;
        shown.id = id;
        page->loadRecord(shown);
        QCoreApplication::processEvents();
        QCOMPARE(title->text(), id >= 0
                                    ? QStringLiteral("Edit Driver – T/S Parameters from Datasheet")
                                    : newEntry);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    }
    // A new entry saved is the stored driver the page now edits.
    page->clearForm();
    QCOMPARE(title->text(), newEntry);
    QVERIFY(saveAndRead().id >= 0);
    QCOMPARE(title->text(), QStringLiteral("Edit Driver – T/S Parameters from Datasheet"));
}
