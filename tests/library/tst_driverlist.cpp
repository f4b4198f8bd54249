/*
 * Drives the driver list widget end to end against a real library that a fixture builds for each
 * slot. Each slot stores records, builds the widget on the fixture's database, then acts on it
 * with simulated clicks, keys, spin-box values and theme switches. It then reads back the table
 * model, the count label, the buttons and the signals the widget emits. Message boxes and dialogs
 * are answered by scripted prompters, whose recorded titles, icons and texts the slots compare.
 * init sets dark mode before every slot, so each slot starts from the dark colours unless it
 * switches mode itself.
 */
#include "CompareDialog.h"
#include "DamagedLibrary.h"
#include "DriverListWidget.h"
#include "FullDisk.h"
#include "LibraryFixture.h"
#include "SqliteShell.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>

#include <memory>
#include <unistd.h>

namespace {

using TestSupport::named;

// SQLite takes its folder for temporary files from the environment once, as
// it starts; the test points it at this path, which exists only while a
// test links it to a full disk.
const QString sqliteTemp =
    QDir::tempPath() + QStringLiteral("/tst_driverlist-sqlite-%1").arg(::getpid());

// Column indices in the order the table shows them. Every helper and check below addresses cells
// by these, so a change to the widget's column order must be made here too.
enum Column { MakeCol, ModelCol, DateCol, ByCol, FsCol, QtsCol, VasCol, BLCol, ReCol };

// The origin colours by mode, as the legend names them: shades readable on
// the table and the page in either mode.
const QString lightCalculated = QStringLiteral("#166897");
// Kept in the lower-case #rrggbb form that QColor::name(QColor::HexRgb) returns, because
// colourOf's result is compared with these strings as text.
const QString lightUser = QStringLiteral("#2a712d");
const QString darkCalculated = QStringLiteral("#4aa3d8");
const QString darkUser = QStringLiteral("#66bb6a");

// Finds the table by its object name. The result is null if the widget names it differently, and
// the helpers below use it without a check.
QTableView* tableOf(const QWidget& w)
{
    return w.findChild<QTableView*>(QStringLiteral("driverTable"));
}

// Counts rows in the model the view holds, so it sees only the rows that the search and the range
// filters let through.
int rowsOf(const QTableView* table)
{
    return table->model()->rowCount();
}

// Index into the view's model, so row numbers follow the current sort order rather than the order
// the drivers were stored in.
QModelIndex cellOf(const QTableView* table, int row, int col)
{
    return table->model()->index(row, col);
}

// Display text of a cell. A cell with no value reads as an empty string, which is how unknown
// numbers are checked.
QString textOf(const QTableView* table, int row, int col)
{
    return cellOf(table, row, col).data().toString();
}

// Looked up by object name. A missing name gives null, and callers such as button(w,
// "useButton")->isEnabled() use the result without a check.
QPushButton* button(const QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QLatin1String(name));
}

// Looked up by object name, as button does. Rows built from a spin's name must use exactly the
// names the widget gives.
QDoubleSpinBox* spin(const QWidget& w, const char* name)
{
    return w.findChild<QDoubleSpinBox*>(QLatin1String(name));
}

// Text of the count label, for example "2 drivers" or "1 driver  (filtered)".
QString countOf(const QWidget& w)
{
    return w.findChild<QLabel*>(QStringLiteral("countLabel"))->text();
}

// Returns the foreground colour as #rrggbb, or an empty string when the cell sets no brush. A cell
// with no ForegroundRole data converts to a default QBrush, whose style is NoBrush, so uncoloured
// cells compare equal to "".
QString colourOf(const QModelIndex& cell)
{
    const QBrush brush = cell.data(Qt::ForegroundRole).value<QBrush>();
    return brush.style() == Qt::NoBrush ? QString() : brush.color().name(QColor::HexRgb);
}

// Collects one column's texts from top to bottom in model order. After a sort it therefore gives
// the sorted order, which the sort checks depend on.
QStringList column(const QTableView* table, int col)
{
    QStringList out;
    for (int row = 0; row < rowsOf(table); ++row)
        out << textOf(table, row, col);
    return out;
}

// Clicks the centre of the row's Make cell in viewport coordinates. The row must be on screen,
// which is why the clicking slots show the widget first through Shown.
void clickRow(QTableView* table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect rect = table->visualRect(table->model()->index(row, MakeCol));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Selects the first n rows the way a user does: a click, then Ctrl+clicks.
void selectRows(QTableView* table, int n)
{
    // n of 0 clicks nothing and leaves the selection empty. With n of 3, row 0 gets a plain click
    // and rows 1 and 2 get Ctrl+clicks that add to it.
    for (int row = 0; row < n; ++row)
        clickRow(table, row, row == 0 ? Qt::NoModifier : Qt::ControlModifier);
}

void clickHeader(QTableView* table, int col)
{
    // sectionViewportPosition already allows for horizontal scrolling, so the point lands in the
    // middle of the section as it is drawn now.
    QHeaderView* header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Sorts by a column in ascending order through the header, as a user does.
void sortAscendingBy(QTableView* table, int col)
{
    // Whatever order the first click sets, a second click reverses it. At most two clicks are
    // needed, and the result always ends ascending.
    clickHeader(table, col);
    if (table->horizontalHeader()->sortIndicatorOrder() != Qt::AscendingOrder)
        clickHeader(table, col);
}

// Shows the widget at 1400×700, so that every column and enough rows are on screen for the clicks
// to land. ok stays false if the window is never exposed, and every caller checks it with QVERIFY.
struct Shown {
    explicit Shown(QWidget& w)
    {
        w.resize(1400, 700);
        w.show();
        ok = QTest::qWaitForWindowExposed(&w);
    }
    bool ok = false;
};

} // namespace

class TestDriverList : public QObject {
    Q_OBJECT

private slots:
    // Set once for the whole run, before any slot opens a library, so every connection made in the
    // run picks up the same temporary folder.
    void initTestCase() { qputenv("SQLITE_TMPDIR", QFile::encodeName(sqliteTemp)); }
    // Resets to dark mode before every slot, because slots that switch to light mode leave it
    // switched. Colour checks compare against the dark constants unless a row asks for light.
    void init() { Theme::instance()->setMode(Theme::Dark); }

    // Checks the shared header list against fixed titles, then checks that each of the model's
    // nine horizontal headers matches the list position by position.
    void headersAndStaticList()
    {
        QCOMPARE(driverTableHeaders, QStringList({"Make", "Model", "Date", "Measured By", "fₛ (Hz)",
                                                  "Qts", "Vas (L)", "BL (Tm)", "Rₑ (Ω)"}));
        LibraryFixture f;
        DriverListWidget w(&f.db);
        QTableView* table = tableOf(w);
        QVERIFY(table);
        QCOMPARE(table->model()->columnCount(), 9);
        for (int col = 0; col < 9; ++col)
            QCOMPARE(table->model()->headerData(col, Qt::Horizontal).toString(),
                     driverTableHeaders.at(col));
    }

    // A list made to fill when shown reads nothing before; a theme switch
    // does not fill it either, and showing it or asking it to refresh does,
    // with the current library and colours.
    void fillsWhenFirstShown_data()
    {
        QTest::addColumn<bool>("byShowing");
        QTest::newRow("shown") << true;
        QTest::newRow("refreshed while hidden") << false;
    }
    void fillsWhenFirstShown()
    {
        QFETCH(bool, byShowing);
        LibraryFixture f;
        QList<DriverRecord> first = {named(QStringLiteral("Aldenmoor"), QStringLiteral("AM18"))};
        QVERIFY(f.store(first));
        // WhenShown defers the first read. The table stays at zero rows although one driver is
        // already stored.
        DriverListWidget w(&f.db, nullptr, DriverListWidget::FirstFill::WhenShown);
        QTableView* table = tableOf(w);
        QCOMPARE(rowsOf(table), 0);
        // A theme switch recolours the rows already shown. It must not cause the deferred first
        // read, so the table stays empty.
        Theme::instance()->setMode(Theme::Light);
        QCOMPARE(rowsOf(table), 0);

        // A second driver stored only now shows that the read happens when the widget is shown or
        // refreshed, and not at construction: both drivers appear.
        QList<DriverRecord> second = {
            named(QStringLiteral("Brisk Acoustics"), QStringLiteral("B6"))};
        QVERIFY(f.store(second));
        if (byShowing) {
            Shown shown(w);
            QVERIFY(shown.ok);
        } else {
            w.refresh();
        }
        QCOMPARE(rowsOf(table), 2);
        QCOMPARE(countOf(w), QStringLiteral("2 drivers"));
        // Row 0 is Aldenmoor. Its fs cell is coloured as typed whenever it holds a value, so its
        // colour proves the fill used the light mode that was current when it ran.
        QCOMPARE(colourOf(cellOf(table, 0, FsCol)),
                 Theme::instance()->typedText().name(QColor::HexRgb));
    }

    void populate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<DriverRecord>("record");
        QTest::addColumn<QStringList>("texts");   // columns fs, Qts, Vas, BL, Re
        QTest::addColumn<QStringList>("colours"); // the same columns; empty for none

        // Builds one Aldenmoor AM18 record with all five numbers and two masks: field_origins
        // marks fields as calculated, and user_entered_fields marks them as typed.
        auto rec = [](double fs, double Qts, double Vas, double BL, double Re, qint64 calculated,
                      qint64 typed) {
            DriverRecord r = named(QStringLiteral("Aldenmoor"), QStringLiteral("AM18"), fs);
            r.Qts = Qts;
            r.Vas = Vas;
            r.BL = BL;
            r.Re = Re;
            r.field_origins = calculated;
            r.user_entered_fields = typed;
            return r;
        };
        using namespace FieldBit;
        // The bits of the four coloured columns besides fs. fs takes its colour without any bit,
        // as the first row shows.
        const qint64 four = Qts | Vas | BL | Re;

        // Vas is stored in cubic metres and shown in litres with two decimals, so 0.05 reads
        // "50.00". fs has one decimal, Qts three, and BL and Re two each.
        QTest::newRow("no bits: only fs coloured")
            << 0 << rec(41.5, 0.38, 0.05, 7.2, 6.1, 0, 0)
            << QStringList{"41.5", "0.380", "50.00", "7.20", "6.10"}
            << QStringList{darkUser, "", "", "", ""};
        // With only the calculated bits set, all four columns take the calculated colour, and fs
        // keeps the typed colour it always has.
        QTest::newRow("calculated bits") << 0 << rec(41.5, 0.38, 0.05, 7.2, 6.1, four, 0)
                                         << QStringList{"41.5", "0.380", "50.00", "7.20", "6.10"}
                                         << QStringList{darkUser, darkCalculated, darkCalculated,
                                                        darkCalculated, darkCalculated};
        QTest::newRow("typed bits")
            << 0 << rec(41.5, 0.38, 0.05, 7.2, 6.1, 0, four)
            << QStringList{"41.5", "0.380", "50.00", "7.20", "6.10"}
            << QStringList{darkUser, darkUser, darkUser, darkUser, darkUser};
        // A field marked both calculated and typed is shown as calculated.
        QTest::newRow("both bits: calculated wins")
            << 0 << rec(41.5, 0.38, 0.05, 7.2, 6.1, four, four)
            << QStringList{"41.5", "0.380", "50.00", "7.20", "6.10"}
            << QStringList{darkUser, darkCalculated, darkCalculated, darkCalculated,
                           darkCalculated};
        // Not entered is not a value: shown as nothing, as a missing date is.
        QTest::newRow("zero is unknown, shown empty and never coloured")
            << 0 << rec(0, 0, 0, 0, 0, four, four) << QStringList{"", "", "", "", ""}
            << QStringList{"", "", "", "", ""};
        // Below the column's last decimal a value keeps two significant
        // digits instead of rounding to 0.01 or to nothing.
        QTest::newRow("small values keep two significant digits")
            << 0 << rec(0.004, 0.0012, 0.000005, 0.05, 0.5, 0, 0)
            << QStringList{"0.0040", "0.0012", "0.0050", "0.050", "0.50"}
            << QStringList{darkUser, "", "", "", ""};
        // Below the last decimal a value keeps two significant digits: Vas 0.000005 m³ is 0.005 L
        // and shows "0.0050". Far below, 1.5e-12 m³ is 1.5e-9 L and switches to exponent form,
        // "1.5e-09".
        QTest::newRow("a value far below the last decimal")
            << 0 << rec(41.5, 0.38, 1.5e-12, 7.2, 6.1, 0, 0)
            << QStringList{"41.5", "0.380", "1.5e-09", "7.20", "6.10"}
            << QStringList{darkUser, "", "", "", ""};
        // Bits for fields outside the table colour nothing. The texts follow the nearest doubles:
        // 1.2345 and 15.555 lie just below their halves and round down to "1.234" and "15.55", and
        // 0.0012345 m³ is 1.2345 L, shown "1.23".
        QTest::newRow("other bits colour nothing")
            << 0 << rec(20, 1.2345, 0.0012345, 15.555, 3.333, Qms | Sd | spl, Cms | Dd)
            << QStringList{"20.0", "1.234", "1.23", "15.55", "3.33"}
            << QStringList{darkUser, "", "", "", ""};
        // Mode 1 is light. Qts is calculated only, Vas and Re are typed only, and BL is both, so
        // BL shows the calculated colour.
        QTest::newRow("light mode, mixed")
            << 1 << rec(41.5, 0.38, 0.05, 7.2, 6.1, Qts | BL, Vas | BL | Re)
            << QStringList{"41.5", "0.380", "50.00", "7.20", "6.10"}
            << QStringList{lightUser, lightCalculated, lightUser, lightCalculated, lightUser};
        // The zero fs, Vas and Re stay empty and uncoloured even though Vas and Re carry the
        // calculated bit. The non-zero Qts and BL are coloured.
        QTest::newRow("light mode, zero")
            << 1 << rec(0, 0.38, 0, 7.2, 0, four, 0) << QStringList{"", "0.380", "", "7.20", ""}
            << QStringList{"", lightCalculated, "", lightCalculated, ""};
    }
    void populate()
    {
        QFETCH(int, mode);
        QFETCH(DriverRecord, record);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, colours);
        // The mode column picks the theme before the widget exists, so the first fill already uses
        // it.
        Theme::instance()->setMode(mode == 1 ? Theme::Light : Theme::Dark);

        LibraryFixture f;
        // A fixed date and measurer give the Date and By columns known text. The date is shown as
        // yyyy-MM-dd.
        record.date_measured = QDate(2024, 5, 1);
        record.measured_by = QStringLiteral("Jo");
        QList<DriverRecord> records = {record};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        QTableView* table = tableOf(w);
        QCOMPARE(rowsOf(table), 1);

        QCOMPARE(textOf(table, 0, MakeCol), QStringLiteral("Aldenmoor"));
        // The Make cell carries the driver's id in Qt::UserRole. store() writes the id it assigns
        // back into records, so it is known here.
        QCOMPARE(cellOf(table, 0, MakeCol).data(Qt::UserRole).toInt(), records.first().id);
        QCOMPARE(textOf(table, 0, ModelCol), QStringLiteral("AM18"));
        QCOMPARE(textOf(table, 0, DateCol), QStringLiteral("2024-05-01"));
        QCOMPARE(textOf(table, 0, ByCol), QStringLiteral("Jo"));
        // Make, Model, Date and By are never coloured, whatever the bits say.
        for (int col = MakeCol; col <= ByCol; ++col)
            QCOMPARE(colourOf(cellOf(table, 0, col)), QString());
        // Walks the five number columns, fs to Re, in step with the texts and colours lists from
        // the data row.
        for (int i = 0; i < 5; ++i) {
            const QModelIndex item = cellOf(table, 0, FsCol + i);
            QCOMPARE(item.data().toString(), texts.at(i));
            QCOMPARE(colourOf(item), colours.at(i));
            // Numbers are right-aligned and centred vertically. No cell is editable, so changes to
            // a driver go through the edit action only.
            QCOMPARE(item.data(Qt::TextAlignmentRole).toInt(),
                     int(Qt::AlignRight | Qt::AlignVCenter));
            QVERIFY(!(item.flags() & Qt::ItemIsEditable));
        }
    }

    void countText_data()
    {
        QTest::addColumn<int>("drivers");
        QTest::addColumn<double>("fsMax");
        QTest::addColumn<QString>("count");
        // No drivers still gives the plural form, "0 drivers". Only exactly one driver gives the
        // singular.
        QTest::newRow("none") << 0 << 0.0 << "0 drivers";
        QTest::newRow("one") << 1 << 0.0 << "1 driver";
        QTest::newRow("two") << 2 << 0.0 << "2 drivers";
        // fsMax of 0 means no bound. A non-zero bound adds "  (filtered)" with two spaces; here
        // the one driver at fs 30 passes the bound of 100.
        QTest::newRow("one, filtered") << 1 << 100.0 << "1 driver  (filtered)";
        // The fs values 30, 31 and 32 are all under 400, so no driver is dropped, yet the count
        // still says filtered because a bound is set.
        QTest::newRow("bound set, none dropped") << 3 << 400.0 << "3 drivers  (filtered)";
    }
    void countText()
    {
        QFETCH(int, drivers);
        QFETCH(double, fsMax);
        QFETCH(QString, count);
        LibraryFixture f;
        QList<DriverRecord> records;
        // Each driver gets a distinct make and an fs of 30 + i, which keeps every fs below any
        // bound the rows set.
        for (int i = 0; i < drivers; ++i)
            records << named(QStringLiteral("M%1").arg(i), QStringLiteral("X"), 30 + i);
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        // setValue applies the bound at once, with no Enter needed, unlike typing into the box;
        // see typingFiltersOnlyWhenCommitted.
        spin(w, "fsMaxSpin")->setValue(fsMax);
        QCOMPARE(countOf(w), count);
        QCOMPARE(rowsOf(tableOf(w)), drivers);
    }

    void closedDatabaseShowsNothing()
    {
        // The path lies under a folder that does not exist, so the database never opens. The list
        // shows no rows, a count text of its own and four disabled row actions.
        DriverDatabase closed(QStringLiteral("/nonexistent/dir/drivers.db"));
        DriverListWidget w(&closed);
        QCOMPARE(rowsOf(tableOf(w)), 0);
        QCOMPARE(countOf(w), QStringLiteral("No library open"));
        for (const char* name : {"useButton", "editButton", "deleteButton", "compareButton"})
            QVERIFY(!button(w, name)->isEnabled());
    }

    // With no room for SQLite's temporary files a big sorted read fails
    // before its first row: the export may not take that for an empty
    // library, and the user's previous export stays as it was.
    void unreadableLibrary()
    {
        // Skips the slot where no full disk can be made. Otherwise it declares disk, which fill()
        // later fills to the last byte.
        FULL_DISK_OR_SKIP(disk);
        LibraryFixture f;
        QVERIFY(f.opened);
        QList<DriverRecord> records;
        // 20000 rows, with 50 makes and 100 fs values repeating, long models, 1000 dates and 120
        // characters of notes each, give the sorted export a large amount of data to sort.
        for (int i = 0; i < 20000; ++i) {
            DriverRecord r =
                named(QStringLiteral("A maker with a long name %1").arg(i % 50),
                      QStringLiteral("Model %1, long enough to sort").arg(i), 30 + i % 100);
            r.notes = QString(120, QLatin1Char('n'));
            r.date_measured = QDate(2020, 1, 1).addDays(i % 1000);
            records << r;
        }
        // Stored in a single call, rather than through the fixture's store, and checked before the
        // list is built on it.
        QVERIFY(f.db.saveDriversAtomically(records, true));
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("drivers.csv"));
        {
            // Writes a previous export at the target path. Its hash is taken next, so the slot can
            // show that the failed export left it byte for byte as it was.
            QFile previous(path);
            QVERIFY(previous.open(QIODevice::WriteOnly));
            QVERIFY(previous.write("make,model\nKept,Backup\n") > 0);
        }
        const QByteArray previousHash = TestSupport::fileSha256(path);
        DriverListWidget w(&f.db);
        QCOMPARE(countOf(w), QStringLiteral("20000 drivers"));

        // Fills the disk, then links the SQLite temporary path to the full disk's folder, so
        // SQLite's temporary files have nowhere to go.
        QVERIFY(disk.fill());
        QVERIFY(QFile::link(QFileInfo(disk.filePath(QStringLiteral("x"))).path(), sqliteTemp));
        ScriptedPrompter prompter;
        prompter.queueFileName(path);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        // A refresh while the disk is still full. The list reads the library whole all the same,
        // which the checks after the link is removed confirm.
        w.refresh();
        // The tooltip is read before the link is removed, so it reflects the refresh made with no
        // room.
        const QString tip = w.findChild<QLabel*>(QStringLiteral("countLabel"))->toolTip();
        // Removed at once, so the reads that follow and the later slots have room for temporary
        // files again.
        QFile::remove(sqliteTemp);

        QCOMPARE(prompter.titles(), QStringList{"Export error"});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Critical);
        const QString text = prompter.shown.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Cannot read the driver library, so nothing was "
                                                "exported and %1 was left as it was:\n")
                                     .arg(path)),
                 qPrintable(text));
        QCOMPARE(TestSupport::fileSha256(path), previousHash);
        // Only drivers.csv is left in the folder, so the failed export left no temporary or
        // partial file beside it.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"drivers.csv"});
        // The list reads the library in pieces by row number, which needs no
        // room for a sort: it is read whole.
        QCOMPARE(countOf(w), QStringLiteral("20000 drivers"));
        QCOMPARE(rowsOf(tableOf(w)), 20000);
        QVERIFY(tip.isEmpty());

        // With room again, everything is read and the message counts the
        // rows written.
        w.refresh();
        QCOMPARE(countOf(w), QStringLiteral("20000 drivers"));
        prompter.queueFileName(path);
        QTest::mouseClick(button(w, "exportButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList({"Export error", "Export complete"}));
        QCOMPARE(prompter.shown.last().text, QStringLiteral("Exported 20000 drivers to:\n") + path);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        int lines = 0;
        while (!written.readLine().isEmpty())
            ++lines;
        // 20001 lines: a header line, then one line for each of the 20000 drivers.
        QCOMPARE(lines, 20001);
    }

    void searchText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        // Spaces alone are trimmed away to an empty search, which lists every driver.
        QTest::newRow("spaces list every driver") << "   " << 3;
        QTest::newRow("make") << "ald" << 1;
        // The search also matches the measured-by field, without regard to case: "osb" finds only
        // the driver measured by Osborne.
        QTest::newRow("measured by") << "osb" << 1;
        QTest::newRow("trimmed before searching") << "  aldenmoor  " << 1;
        QTest::newRow("nothing") << "zzz" << 0;
    }
    void searchText()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        LibraryFixture f;
        QList<DriverRecord> records = {named("Aldenmoor", "AM18"), named("Brisk Acoustics", "BK10"),
                                       named("Corrowind", "CW9")};
        records[1].measured_by = QStringLiteral("Osborne");
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("searchEdit")), typed);
        // QTRY waits, because a typed search runs only after a pause in typing; see the next slot.
        QTRY_COMPARE(rowsOf(tableOf(w)), rows);
    }

    // A word typed at speed is searched for once, after a pause; Enter
    // searches at once. Neither reads the library again.
    void searchWaitsForAPause()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("Aldenmoor", "AM18"), named("Brisk Acoustics", "BK10"),
                                       named("Corrowind", "CW9")};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        QTableView* table = tableOf(w);
        // Each search refills the model and resets it, so resets counts how many searches ran.
        QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
        auto* search = w.findChild<QLineEdit*>(QStringLiteral("searchEdit"));
        QTest::keyClicks(search, QStringLiteral("alden"));
        // Right after the five keystrokes nothing has been searched: no reset yet, and all three
        // rows still show.
        QCOMPARE(resets.count(), 0);
        QCOMPARE(rowsOf(table), 3);
        // QTRY waits past the pause until the search runs and leaves only Aldenmoor.
        QTRY_COMPARE(rowsOf(table), 1);
        // A single reset for the five keystrokes: the search ran once, not once for each key.
        QCOMPARE(resets.count(), 1);

        QTest::keyClick(search, Qt::Key_X);
        // Return searches at once, so "aldenx" empties the table without any wait.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(rowsOf(table), 0);
        QCOMPARE(countOf(w), QStringLiteral("0 drivers"));
        // The wait gives time for a search started by the X keystroke to run. The count stays at
        // 2, so Enter's search left none pending.
        QTest::qWait(400);
        QCOMPARE(resets.count(), 2);
        // Back to an empty search, every driver again.
        search->selectAll();
        // Deleting the whole text is a change like any other: after the pause one more search
        // lists all three drivers.
        QTest::keyClick(search, Qt::Key_Backspace);
        QTRY_COMPARE(rowsOf(table), 3);
        QCOMPARE(resets.count(), 3);
    }

    void selectionEnablesButtons_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("compare");
        // With nothing selected, every action is disabled.
        QTest::newRow("none") << 0 << false << false;
        // Use, edit and delete need exactly one row.
        QTest::newRow("one") << 1 << true << false;
        // Compare needs two to four rows, and a single row does not enable it.
        QTest::newRow("two") << 2 << false << true;
        QTest::newRow("four") << 4 << false << true;
        // Five rows are more than compare takes, so no action is enabled.
        QTest::newRow("five") << 5 << false << false;
    }
    void selectionEnablesButtons()
    {
        QFETCH(int, selected);
        QFETCH(bool, single);
        QFETCH(bool, compare);
        LibraryFixture f;
        QList<DriverRecord> records;
        // Six drivers, so that even the five-row case leaves a row unselected.
        for (int i = 0; i < 6; ++i)
            records << named(QStringLiteral("M%1").arg(i), QStringLiteral("X"));
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        // Rows must be on screen for clickRow to select them.
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        selectRows(table, selected);
        QCOMPARE(table->selectionModel()->selectedRows().size(), selected);
        QCOMPARE(button(w, "useButton")->isEnabled(), single);
        QCOMPARE(button(w, "editButton")->isEnabled(), single);
        QCOMPARE(button(w, "deleteButton")->isEnabled(), single);
        QCOMPARE(button(w, "compareButton")->isEnabled(), compare);

        // every refresh clears the selection and disables the actions
        w.refresh();
        // Compare is checked here too: after the refresh even a selection that enabled it is gone.
        for (const char* name : {"useButton", "editButton", "deleteButton", "compareButton"})
            QVERIFY(!button(w, name)->isEnabled());
    }

    void numberColumnsSortByValue_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("ascending");
        // As text "100.0" would sort before "25.0". By value the order is 8, 25, 100.
        QTest::newRow("fs") << int(FsCol) << QStringList{"8.0", "25.0", "100.0"};
        QTest::newRow("Vas") << int(VasCol) << QStringList{"9.00", "50.00", "120.00"};
        QTest::newRow("Re") << int(ReCol) << QStringList{"3.20", "6.00", "16.00"};
    }
    void numberColumnsSortByValue()
    {
        QFETCH(int, col);
        QFETCH(QStringList, ascending);
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 100), named("B", "b", 25),
                                       named("C", "c", 8)};
        // Vas in m³ shows as 9.00, 120.00 and 50.00 L. Both Vas and Re are chosen so that their
        // text order differs from their numeric order.
        const double vas[] = {0.009, 0.12, 0.05};
        const double re[] = {16, 3.2, 6};
        for (int i = 0; i < 3; ++i) {
            records[i].Vas = vas[i];
            records[i].Re = re[i];
        }
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        sortAscendingBy(table, col);
        QCOMPARE(column(table, col), ascending);
        // the chosen order survives a refresh
        w.refresh();
        // The refresh rereads the library but keeps the column and direction the user sorted by.
        QCOMPARE(column(table, col), ascending);
    }

    void signalsCarryIdsAfterSorting()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 100), named("B", "b", 25),
                                       named("C", "c", 8)};
        // Qts and Vas above 0 make every driver usable, so use is not refused for a missing value;
        // see useExplainsWhatIsMissing.
        for (DriverRecord& r : records) {
            r.Qts = 0.4;
            r.Vas = 0.05;
        }
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        // Sorted by fs, row 0 is C at fs 8 and row 2 is A at fs 100. The signals must name drivers
        // by id, not by row.
        sortAscendingBy(table, FsCol);

        QSignalSpy edit(&w, &DriverListWidget::editRequested);
        QSignalSpy use(&w, &DriverListWidget::useRequested);
        QSignalSpy selected(&w, &DriverListWidget::driverSelected);

        clickRow(table, 0); // fs 8.0: driver C
        QTest::mouseClick(button(w, "editButton"), Qt::LeftButton);
        QTest::mouseClick(button(w, "useButton"), Qt::LeftButton);
        QCOMPARE(edit.count(), 1);
        // records[2] is C, and its id was filled in by store().
        QCOMPARE(edit.first().first().toInt(), records[2].id);
        QCOMPARE(use.count(), 1);
        QCOMPARE(use.first().first().toInt(), records[2].id);

        // a double-click on any cell, a number cell too, names the row
        const QRect cell = table->visualRect(table->model()->index(2, FsCol)); // fs 100: A
        // Clicks and double-clicks the fs cell of row 2, a number cell, to show that the
        // double-click works away from the Make column.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The double-click emits driverSelected once, carrying A's id.
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), records[0].id);
    }

    // The list opens A to Z by make, and the header's indicator says so.
    void opensSortedAToZByMake()
    {
        LibraryFixture f;
        // Stored out of alphabetical order, so only the widget's own sort can produce the expected
        // order.
        QList<DriverRecord> records = {named(QStringLiteral("Brisk"), QStringLiteral("B6")),
                                       named(QStringLiteral("Corda"), QStringLiteral("C1")),
                                       named(QStringLiteral("Aldenmoor"), QStringLiteral("A1")),
                                       named(QStringLiteral("Dunmore"), QStringLiteral("D2"))};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        QCOMPARE(column(table, MakeCol), QStringList({"Aldenmoor", "Brisk", "Corda", "Dunmore"}));
        QHeaderView* header = table->horizontalHeader();
        // The indicator must be shown, and must sit on Make in ascending order, as the list first
        // opens.
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), int(MakeCol));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // A refresh keeps the order.
        w.refresh();
        QCOMPARE(column(table, MakeCol).first(), QStringLiteral("Aldenmoor"));
    }

    // The table is one stop of Tab: Tab and Shift+Tab leave it, so every
    // button is reached from the keyboard, and Enter on the current row does
    // what a double-click on it does.
    void keyboardLeavesTheTableAndEnterOpensTheRow()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named(QStringLiteral("Brisk"), QStringLiteral("B6")),
                                       named(QStringLiteral("Aldenmoor"), QStringLiteral("A1")),
                                       named(QStringLiteral("Corda"), QStringLiteral("C1"))};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        // The window must be active for focus changes and Tab handling to work in the checks
        // below.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView* table = tableOf(w);
        // Selecting a row enables use, edit and delete. A disabled button takes no focus and could
        // never be reached by Tab.
        clickRow(table, 1);

        // Tab forward, then Shift+Tab, each starting with focus in the table. Both must move focus
        // out of the table and out of every widget inside it.
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            table->setFocus(Qt::TabFocusReason);
            QTest::keyClick(table, Qt::Key_Tab, modifiers);
            QVERIFY(QApplication::focusWidget() != table);
            QVERIFY(!table->isAncestorOf(QApplication::focusWidget()));
        }
        QStringList reached;
        table->setFocus(Qt::TabFocusReason);
        // Presses Tab up to 40 times around the window's focus chain, noting the first time each
        // of the three buttons gets focus. It stops once all three are reached.
        for (int i = 0; i < 40 && reached.size() < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            for (const char* name : {"useButton", "editButton", "deleteButton"}) {
                if (QApplication::focusWidget() == button(w, name) && !reached.contains(name))
                    reached << QLatin1String(name);
            }
        }
        QCOMPARE(reached.size(), 3);

        QSignalSpy selected(&w, &DriverListWidget::driverSelected);
        QSignalSpy edit(&w, &DriverListWidget::editRequested);
        QSignalSpy use(&w, &DriverListWidget::useRequested);
        // Takes the first emission of each spy, or an empty list if there was none, then clears
        // the spies. The result is a snapshot of what the last gesture sent, in the order
        // selected, edit, use.
        const auto emitted = [&] {
            QList<QVariantList> all;
            for (QSignalSpy* spy : {&selected, &edit, &use}) {
                all.append(spy->isEmpty() ? QVariantList() : spy->takeFirst());
                spy->clear();
            }
            return all;
        };
        const QRect cell = table->visualRect(table->model()->index(2, FsCol));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        const QList<QVariantList> byDoubleClick = emitted();
        // The double-click must at least have emitted driverSelected; otherwise the comparison
        // below would only show that no signal was sent at all.
        QVERIFY(!byDoubleClick.first().isEmpty());
        // Checks Return and the keypad's Enter, each on the same row with a different current
        // column. Each must send exactly the signals and ids the double-click sent.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            table->setCurrentIndex(cellOf(table, 2, ModelCol));
            table->setFocus(Qt::TabFocusReason);
            QTest::keyClick(table, key);
            QCOMPARE(emitted(), byDoubleClick);
        }
    }

    // Tab follows the page: the search row, the filters when shown, the
    // table, then the actions on its selection; Shift+Tab goes back.
    void tabFollowsThePage_data()
    {
        QTest::addColumn<bool>("filters");
        QTest::newRow("filters hidden") << false;
        QTest::newRow("filters shown") << true;
    }
    void tabFollowsThePage()
    {
        QFETCH(bool, filters);
        LibraryFixture f;
        QList<DriverRecord> records = {named("Aldenmoor", "A1"), named("Brisk", "B6")};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The panel is opened first in the second row, so its eight spin boxes and its clear
        // button join the Tab order.
        if (filters)
            QTest::mouseClick(button(w, "filterButton"), Qt::LeftButton);
        // A selected row enables use, edit and delete, so they take part in the Tab order.
        clickRow(tableOf(w), 0);
        // searchEdit, then the buttons beside it. The filter spins follow only when the panel is
        // open.
        QStringList expected = {"searchEdit", "refreshButton", "filterButton"};
        if (filters)
            expected << QStringList{"fsMinSpin",  "fsMaxSpin",  "qtsMinSpin",
                                    "qtsMaxSpin", "vasMinSpin", "vasMaxSpin",
                                    "reMinSpin",  "reMaxSpin",  "clearFiltersButton"};
        // Compare needs two rows and is passed over.
        expected << QStringList{"driverTable",  "useButton",    "editButton",
                                "deleteButton", "importButton", "exportButton"};
        // Walks up from the focused widget to the nearest one with an object name, and returns an
        // empty string if none has one.
        const auto nameOf = [](QWidget* widget) {
            // A spin box's focus is in its line edit.
            while (widget && widget->objectName().isEmpty())
                widget = widget->parentWidget();
            return widget ? widget->objectName() : QString();
        };
        w.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setFocus(Qt::TabFocusReason);
        QStringList reached = {nameOf(QApplication::focusWidget())};
        // One Tab for each expected stop after the first, starting from the search field.
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << nameOf(QApplication::focusWidget());
        }
        QCOMPARE(reached, expected);
        // Shift+Tab from the last stop back, prepending each widget reached, so a correct reverse
        // order rebuilds the forward list exactly.
        QStringList back = {reached.last()};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(nameOf(QApplication::focusWidget()));
        }
        QCOMPARE(back, expected);
    }

    // Tab leaves the compare table for its buttons.
    void tabLeavesTheCompareTable()
    {
        // Built from two records held in memory, with no library behind the dialog.
        CompareDialog dialog({named(QStringLiteral("Aldenmoor"), QStringLiteral("A1")),
                              named(QStringLiteral("Brisk"), QStringLiteral("B6"))});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("compareTable"));
        QVERIFY(table);
        table->setFocus(Qt::TabFocusReason);
        QTest::keyClick(table, Qt::Key_Tab);
        // Any button will do: the check is only that Tab leaves the compare table.
        QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    }

    // The enclosure page can model only a driver with a make, a model and
    // fs, Qts and Vas above 0; Use for Enclosure on any other says why.
    void useExplainsWhatIsMissing_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("Qts");
        QTest::addColumn<double>("Vas");
        QTest::addColumn<QStringList>("problems");
        // A usable driver gives no message and exactly one useRequested.
        QTest::newRow("usable") << 40.0 << 0.4 << 0.05 << QStringList{};
        QTest::newRow("fs 0, from an older file")
            << 0.0 << 0.4 << 0.05 << QStringList{"fs must be > 0"};
        QTest::newRow("no Qts or Vas")
            << 40.0 << 0.0 << 0.0 << QStringList{"Qts must be > 0", "Vas must be > 0"};
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0
                                 << QStringList{"fs must be > 0", "Qts must be > 0",
                                                "Vas must be > 0"};
    }
    void useExplainsWhatIsMissing()
    {
        QFETCH(double, fs);
        QFETCH(double, Qts);
        QFETCH(double, Vas);
        QFETCH(QStringList, problems);
        LibraryFixture f;
        QList<DriverRecord> records = {named("Old", "Zero", fs)};
        records[0].Qts = Qts;
        records[0].Vas = Vas;
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        clickRow(tableOf(w), 0);
        QSignalSpy use(&w, &DriverListWidget::useRequested);
        ScriptedPrompter prompter;
        QTest::mouseClick(button(w, "useButton"), Qt::LeftButton);

        // With nothing missing, the slot returns after checking that no prompt was shown and use
        // was emitted once.
        if (problems.isEmpty()) {
            QVERIFY(prompter.shown.isEmpty());
            QCOMPARE(use.count(), 1);
            return;
        }
        // A refused use emits nothing, and shows one warning titled Use for Enclosure.
        QCOMPARE(use.count(), 0);
        QCOMPARE(prompter.titles(), QStringList{"Use for Enclosure"});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Warning);
        // Builds the expected list, one "• problem" line per problem, in the order fs, Qts, Vas,
        // between the fixed opening and closing of the message.
        QString list;
        for (const QString& p : problems)
            list += QStringLiteral("• ") + p + QLatin1Char('\n');
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("This driver cannot be used for an enclosure model:\n\n") + list +
                     QStringLiteral("\nEdit the driver to enter what is missing."));
    }

    void deleteFlow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("deleted");
        // Answering No leaves the driver and shows only the question.
        QTest::newRow("No keeps everything")
            << int(QMessageBox::No) << false << QStringList{"Delete driver"} << false;
        QTest::newRow("Yes deletes once")
            << int(QMessageBox::Yes) << false << QStringList{"Delete driver"} << true;
        // Yes with a trigger that refuses the delete: a Database error follows the question, and
        // nothing is deleted.
        QTest::newRow("a refused delete is reported")
            << int(QMessageBox::Yes) << true << QStringList{"Delete driver", "Database error"}
            << false;
    }
    void deleteFlow()
    {
        QFETCH(int, answer);
        QFETCH(bool, refused);
        QFETCH(QStringList, titles);
        QFETCH(bool, deleted);
        LibraryFixture f;
        // names from a file may hold placeholders and markup; both show as typed
        QList<DriverRecord> records = {named("A%2 <b>", "X%1"), named("Keep", "K")};
        QVERIFY(f.store(records));
        if (refused) {
            // Adds, through another connection, a trigger that aborts every delete on drivers. An
            // empty result means the statement ran.
            QCOMPARE(
                f.execElsewhere(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON drivers BEGIN "
                                               "SELECT RAISE(ABORT, 'driver is locked'); END")),
                QString());
        }
        // Snapshot of the stored rows, compared again after the action to show what the delete did
        // or did not change.
        const QStringList before = f.rows();

        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        // Sorted by make, "A%2 <b>" comes before "Keep", so row 0 is the driver to delete.
        sortAscendingBy(table, MakeCol);
        clickRow(table, 0);
        QSignalSpy deletedSpy(&w, &DriverListWidget::deleteRequested);

        ScriptedPrompter prompter;
        // The prompter answers the delete question with the data row's button.
        prompter.queueButton(QMessageBox::StandardButton(answer));
        QTest::mouseClick(button(w, "deleteButton"), Qt::LeftButton);

        QCOMPARE(prompter.titles(), titles);
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Question);
        // Two spaces on each side of "make model", then the id in parentheses, exactly as the
        // question must read.
        const QString question = QStringLiteral("Delete  A%2 <b> X%1  (id=") +
                                 QString::number(records[0].id) +
                                 QStringLiteral(")?  This cannot be undone.");
        QCOMPARE(prompter.shown.first().text, question);
        if (refused) {
            QCOMPARE(prompter.shown.at(1).icon, QMessageBox::Critical);
            // Added while the library is open, the trigger is refused
            // before the delete.
            QVERIFY2(prompter.shown.at(1).text.contains(
                         QLatin1String("it holds the trigger keep (on drivers)")),
                     qPrintable(prompter.shown.at(1).text));
        }
        if (deleted) {
            QCOMPARE(deletedSpy.count(), 1);
            QCOMPARE(deletedSpy.first().first().toInt(), records[0].id);
            // Only the deleted driver is gone from the stored rows, and the list was refilled to
            // show only Keep.
            QCOMPARE(f.rows(), before.mid(1));
            QCOMPARE(column(table, MakeCol), QStringList{"Keep"});
        } else {
            QCOMPARE(deletedSpy.count(), 0);
            QCOMPARE(f.rows(), before);
            QCOMPARE(rowsOf(table), 2);
        }
    }

    // Another window overwrote the library (the ids restart), deleted or
    // renamed the driver after this list was read: every action on a row
    // acts on the driver the row shows, or says it is gone and changes
    // nothing.
    void staleListActsOnTheDriverShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("told"); // the title of what the user is told; "" when it acts
        const QString gone = QStringLiteral("Driver not found");
        // Five actions, each against six changes. An empty told means the action must go ahead.
        for (const char* action : {"edit", "use", "delete", "open", "compare"}) {
            QTest::addRow("%s, unchanged", action) << action << ""
                                                   << "";
            QTest::addRow("%s, only its notes edited", action) << action << "notes"
                                                               << "";
            // "Driver not found" for the three changes that take the driver away from its id: an
            // overwrite, a delete and a rename.
            QTest::addRow("%s, library overwritten", action) << action << "overwrite" << gone;
            QTest::addRow("%s, driver deleted", action) << action << "delete" << gone;
            QTest::addRow("%s, renamed by a script", action) << action << "rename" << gone;
            // A change to the shown Vas alone, with make and model kept, gets its own title,
            // "Driver changed".
            QTest::addRow("%s, Vas shown changed by a script", action) << action << "vas"
                                                                       << "Driver changed";
        }
    }
    void staleListActsOnTheDriverShown()
    {
        QFETCH(QString, action);
        QFETCH(QString, elsewhere);
        QFETCH(QString, told);
        // Only the "unchanged" and "notes" rows act. A notes edit changes nothing the row shows.
        const bool acts = told.isEmpty();
        LibraryFixture f;
        // Two drivers of one make. Qts and Vas are set above 0, so use would succeed on an
        // unchanged driver.
        QList<DriverRecord> records = {named("Acme", "W1"), named("Acme", "W2")};
        for (DriverRecord& r : records) {
            r.Qts = 0.4;
            r.Vas = 0.05;
        }
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        // Sorted by model, row 1 shows W2, the driver every change is made to.
        sortAscendingBy(table, ModelCol);
        // W2 is selected before the change is made, as a user would have selected it from a list
        // read earlier.
        clickRow(table, 1);
        QCOMPARE(textOf(table, 1, ModelCol), QStringLiteral("W2"));

        // The list's own database stands in for the other window's.
        if (elsewhere == "notes") {
            DriverRecord r = f.db.getDriver(records[1].id);
            r.notes = QStringLiteral("edited elsewhere");
            QVERIFY(f.db.saveDriver(r));
        } else if (elsewhere == "overwrite") {
            QList<DriverRecord> others = {named("Other", "X1"), named("Other", "X2")};
            for (DriverRecord& r : others) {
                r.Qts = 0.3;
                r.Vas = 0.04;
            }
            // The overwrite numbers the drivers anew. Its check shows that W2's old id now names
            // X2.
            QVERIFY(f.db.saveDriversAtomically(others, true));
            QCOMPARE(f.db.getDriver(records[1].id).model, QStringLiteral("X2"));
        } else if (elsewhere == "delete") {
            QVERIFY(f.db.deleteDriver(records[1].id));
        } else if (elsewhere == "rename") {
            // A rename through another connection: make, model, fs and Vas all change under W2's
            // id.
            QCOMPARE(f.execElsewhere(QStringLiteral("UPDATE drivers SET make='Other', "
                                                    "model='X1', fs=55, Vas=0.07 WHERE id=%1")
                                         .arg(records[1].id)),
                     QString());
        } else if (elsewhere == "vas") {
            // Changes only Vas, from 0.05 to 0.0501 m³, or 50.10 L, with make and model unchanged.
            QCOMPARE(
                SqliteShell::run(f.db.path(),
                                 QStringLiteral("UPDATE drivers SET Vas = 0.0501 WHERE id = %1;")
                                     .arg(records[1].id)),
                QString());
        }
        // Snapshot after the change: a refused action must leave the library exactly like this.
        const QStringList before = f.rows();

        QSignalSpy edit(&w, &DriverListWidget::editRequested);
        QSignalSpy use(&w, &DriverListWidget::useRequested);
        QSignalSpy deleted(&w, &DriverListWidget::deleteRequested);
        QSignalSpy opened(&w, &DriverListWidget::driverSelected);
        ScriptedPrompter prompter;
        // Yes is queued for a delete question. The compare dialog is queued next, counted and
        // accepted.
        prompter.queueButton(QMessageBox::Yes);
        int compared = 0;
        // Compare selects both rows, W1 and W2, so it checks two drivers in turn.
        if (action == "compare") {
            prompter.queueDialog([&compared](QDialog*) {
                ++compared;
                return int(QDialog::Accepted);
            });
            clickRow(table, 0);
            clickRow(table, 1, Qt::ControlModifier);
            QTest::mouseClick(button(w, "compareButton"), Qt::LeftButton);
        } else if (action == "open") {
            const QRect rect = table->visualRect(table->model()->index(1, MakeCol));
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        } else {
            QTest::mouseClick(button(w, (action + "Button").toLatin1().constData()),
                              Qt::LeftButton);
        }

        // For compare the chosen spy is never used, since compare is judged by the dialog counter
        // alone.
        QSignalSpy& spy = action == "edit"   ? edit
                          : action == "use"  ? use
                          : action == "open" ? opened
                                             : deleted;
        if (action == "compare") {
            QCOMPARE(compared, acts ? 1 : 0);
            if (acts) {
                QCOMPARE(prompter.titles(), QStringList());
                return;
            }
        } else if (acts) {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().first().toInt(), records[1].id);
            if (action == "delete") {
                QCOMPARE(prompter.titles(), QStringList{"Delete driver"});
                QCOMPARE(prompter.shown.first().text,
                         QStringLiteral("Delete  Acme W2  (id=%1)?  This cannot be undone.")
                             .arg(records[1].id));
                // before.mid(0, 1) holds only W1: the delete removed W2 and nothing else.
                QCOMPARE(f.rows(), before.mid(0, 1));
            } else {
                QCOMPARE(prompter.titles(), QStringList());
            }
            return;
        }
        // A refused action emits no signal and runs no compare dialog.
        QCOMPARE(edit.count() + use.count() + deleted.count() + opened.count() + compared, 0);
        QCOMPARE(prompter.titles(), QStringList{told});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Warning);
        // Compare checks its rows in turn and stops at the first gone.
        const QString name =
            action == "compare" && elsewhere == "overwrite" ? "Acme W1" : "Acme W2";
        if (elsewhere == "vas") {
            QCOMPARE(prompter.shown.first().text,
                     QStringLiteral("\u201CAcme W2\u201D (id=%1) is no longer as this list found "
                                    "it: another window or program changed its Vas, or put "
                                    "another driver of that make and model under its number, "
                                    "since the list was read. Nothing was changed. The list now "
                                    "shows the library as it is; select the driver again.")
                         .arg(records[1].id));
            // The refused action leaves the library as the Vas change left it.
            QCOMPARE(f.rows(), before);
            // The list shows the row as it is now.
            QCOMPARE(column(table, VasCol), QStringList({"50.00", "50.10"}));
            return;
        }
        QCOMPARE(
            prompter.shown.first().text,
            QStringLiteral("\u201C%1\u201D is no longer where this list found it: "
                           "another window or program deleted, replaced or renamed it since the "
                           "list was read (an import that overwrites the library numbers "
                           "its drivers anew). Nothing was changed. The list now shows the "
                           "library as it is; select the driver again.")
                .arg(name));
        QCOMPARE(f.rows(), before);
        // The list was read again: it shows what the library holds now.
        QStringList models = column(table, ModelCol);
        // Sorted here, so that the comparison does not depend on the order the refreshed list
        // shows.
        std::sort(models.begin(), models.end());
        // What the library holds after each change: the overwrite's X1 and X2, W1 beside the
        // renamed X1, or W1 alone after a delete.
        const QStringList now = elsewhere == "overwrite" ? QStringList{"X1", "X2"}
                                : elsewhere == "rename"  ? QStringList{"W1", "X1"}
                                                         : QStringList{"W1"};
        QCOMPARE(models, now);
    }

    // Two samples of one make and model, fs 40 at id 2 and fs 99 at id 4;
    // another program imports the same drivers over the library in another
    // order, so each sample now has the other's id. An action on the row
    // that shows fs 40 under id 2 acts on neither: the list shows the
    // library anew and says why. Acting again acts on the sample shown now.
    void sameNameSamplesActOnTheOneShown_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"edit", "use", "delete", "open", "compare"})
            QTest::newRow(action) << action;
    }
    void sameNameSamplesActOnTheOneShown()
    {
        QFETCH(QString, action);
        LibraryFixture f;
        // Four drivers get ids 1 to 4 in this order. Two of them are Acme W2, at fs 40 (id 2) and
        // fs 99 (id 4).
        QList<DriverRecord> records = {named("Acme", "W1", 30), named("Acme", "W2", 40),
                                       named("Beta", "B3", 60), named("Acme", "W2", 99)};
        for (DriverRecord& r : records) {
            r.Qts = 0.4;
            r.Vas = 0.05;
        }
        QVERIFY(f.store(records));
        QCOMPARE(records[3].id, 4);
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        // Sorted by fs, row 1 is fs 40 and row 3 is fs 99.
        sortAscendingBy(table, FsCol);
        QCOMPARE(column(table, FsCol), QStringList({"30.0", "40.0", "60.0", "99.0"}));

        QStringList names;
        // The table's column names, joined with commas, so the script below can copy every stored
        // field.
        for (const DriverColumn& c : driverColumns)
            names << QString::fromLatin1(c.name);
        const QString columns = names.join(QLatin1Char(','));
        // Copies every row to a temporary table, empties drivers and resets the autoincrement
        // counter. It then inserts the rows back in the order ids 1, 4, 3, 2, so the two W2
        // samples swap ids.
        QCOMPARE(SqliteShell::run(
                     f.db.path(),
                     QStringLiteral("BEGIN; CREATE TEMP TABLE old AS SELECT * FROM drivers; "
                                    "DELETE FROM drivers; DELETE FROM sqlite_sequence; "
                                    "INSERT INTO drivers (%1) SELECT %1 FROM old ORDER BY CASE id "
                                    "WHEN 2 THEN 4 WHEN 4 THEN 2 ELSE id END; COMMIT;")
                         .arg(columns)),
                 QString());
        // Checks the swap: id 2 now holds fs 99 and id 4 holds fs 40.
        QCOMPARE(SqliteShell::query(f.db.path(), "SELECT id, fs FROM drivers ORDER BY id;"),
                 QStringLiteral("1|30.0\n2|99.0\n3|60.0\n4|40.0"));
        const QStringList before = f.rows();

        QSignalSpy edit(&w, &DriverListWidget::editRequested);
        QSignalSpy use(&w, &DriverListWidget::useRequested);
        QSignalSpy deleted(&w, &DriverListWidget::deleteRequested);
        QSignalSpy opened(&w, &DriverListWidget::driverSelected);
        int compared = 0;
        // The row that shows fs 40, at first under id 2.
        const auto act = [&](int row) {
            // Compare pairs row 0, fs 30, with the given row. Open and the buttons act on the
            // given row alone.
            if (action == "compare") {
                clickRow(table, 0);
                clickRow(table, row, Qt::ControlModifier);
                QTest::mouseClick(button(w, "compareButton"), Qt::LeftButton);
            } else if (action == "open") {
                clickRow(table, row);
                const QRect rect = table->visualRect(table->model()->index(row, MakeCol));
                QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                   rect.center());
            } else {
                clickRow(table, row);
                QTest::mouseClick(button(w, (action + "Button").toLatin1().constData()),
                                  Qt::LeftButton);
            }
        };
        {
            ScriptedPrompter prompter;
            // Row 1 still shows fs 40 under id 2, but id 2 now holds fs 99. The action is refused
            // with "Driver changed".
            act(1);
            QCOMPARE(edit.count() + use.count() + deleted.count() + opened.count() + compared, 0);
            // The same make and model sit under the id, so the message names fs, the value that
            // differs, rather than saying the driver is gone.
            QCOMPARE(prompter.titles(), QStringList{"Driver changed"});
            QVERIFY2(prompter.shown.first().text.startsWith(
                         "\u201CAcme W2\u201D (id=2) is no longer as this list found it: another "
                         "window or program changed its fs, or put another driver of that make "
                         "and model under its number"),
                     qPrintable(prompter.shown.first().text));
            QCOMPARE(f.rows(), before);
        }
        // The list was read again: fs 40 is now shown under id 4, fs 99
        // under id 2, and an action on the row of fs 99 acts on id 2.
        QCOMPARE(column(table, FsCol), QStringList({"30.0", "40.0", "60.0", "99.0"}));
        // After the refusal the list was read again: fs 40 now shows under id 4, fs 99 under id 2,
        // and the same fs order holds.
        ScriptedPrompter prompter;
        prompter.queueButton(QMessageBox::Yes);
        prompter.queueDialog([&compared](QDialog*) {
            ++compared;
            return int(QDialog::Accepted);
        });
        // Row 3 is fs 99, which is now id 2, so this time the action goes ahead.
        act(3);
        if (action == "compare") {
            QCOMPARE(compared, 1);
            return;
        }
        QSignalSpy& spy = action == "edit"   ? edit
                          : action == "use"  ? use
                          : action == "open" ? opened
                                             : deleted;
        QCOMPARE(spy.count(), 1);
        // The signal carries id 2, the id that now holds the fs 99 sample shown in the row.
        QCOMPARE(spy.first().first().toInt(), 2);
        if (action == "delete") {
            // An id of -1 means the driver was not found: id 2 was deleted, and the fs 40 sample
            // stays under id 4.
            QCOMPARE(f.db.getDriver(2).id, -1);
            QCOMPARE(f.db.getDriver(4).fs, 40.0);
        }
    }

    // A driver that cannot be read is not taken for one that is gone, by
    // any action on a row.
    void unreadableDriverIsNotActedOn_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"edit", "use", "delete", "open", "compare"})
            QTest::newRow(action) << action;
    }
    void unreadableDriverIsNotActedOn()
    {
        QFETCH(QString, action);
        LibraryFixture f;
        QList<DriverRecord> records = {named("Acme", "W1"), named("Acme", "W2")};
        for (DriverRecord& r : records) {
            r.Qts = 0.4;
            r.Vas = 0.05;
        }
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        // Compare needs two rows selected; every other action acts on row 0.
        if (action == "compare")
            selectRows(table, 2);
        else
            clickRow(table, 0);
        // Renames the table through another connection, so every read of a driver fails with "no
        // such table".
        QCOMPARE(f.execElsewhere(QStringLiteral("ALTER TABLE drivers RENAME TO kept")), QString());
        QSignalSpy edit(&w, &DriverListWidget::editRequested);
        QSignalSpy use(&w, &DriverListWidget::useRequested);
        QSignalSpy deleted(&w, &DriverListWidget::deleteRequested);
        QSignalSpy opened(&w, &DriverListWidget::driverSelected);
        ScriptedPrompter prompter;
        if (action == "open") {
            const QRect rect = table->visualRect(table->model()->index(0, MakeCol));
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        } else {
            QTest::mouseClick(button(w, (action + "Button").toLatin1().constData()),
                              Qt::LeftButton);
        }
        QCOMPARE(edit.count() + use.count() + deleted.count() + opened.count(), 0);
        // No compare dialog ran either: the failed read stopped compare as well.
        QCOMPARE(prompter.dialogsRun, 0);
        // The table gets its name back before the checks, so they can read the library.
        QCOMPARE(f.execElsewhere(QStringLiteral("ALTER TABLE kept RENAME TO drivers")), QString());
        // Both drivers are still stored: the failed read led to no delete.
        QCOMPARE(f.db.driverCount(), 2);
        QCOMPARE(prompter.titles(), QStringList{"Database error"});
        QVERIFY2(prompter.shown.first().text.startsWith(
                     "The driver could not be read from the library:\n"),
                 qPrintable(prompter.shown.first().text));
        QVERIFY2(prompter.shown.first().text.contains("no such table"),
                 qPrintable(prompter.shown.first().text));
    }

    // Enter on the question keeps the driver: No is preselected.
    void enterOnDeleteQuestionKeepsTheDriver()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("Aldenmoor", "AM18")};
        QVERIFY(f.store(records));
        const QStringList before = f.rows();
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        clickRow(tableOf(w), 0);
        QSignalSpy deletedSpy(&w, &DriverListWidget::deleteRequested);

        // Answers the delete question the way pressing Enter on it would.
        EnterKeyPrompter prompter;
        QTest::mouseClick(button(w, "deleteButton"), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList{"Delete driver"});
        QCOMPARE(deletedSpy.count(), 0);
        // The stored rows are unchanged, so Enter left the driver in place.
        QCOMPARE(f.rows(), before);
    }

    void findShortcutFocusesSearch()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("Aldenmoor", "AM18")};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* search = w.findChild<QLineEdit*>(QStringLiteral("searchEdit"));
        // The text is set and then deselected, so any selection seen afterwards comes from the
        // shortcut.
        search->setText(QStringLiteral("sea"));
        search->deselect();
        QTableView* table = tableOf(w);
        table->setFocus();
        QVERIFY(table->hasFocus());
        // The platform's Find key sequence, pressed while the table has focus.
        QTest::keySequence(table, QKeySequence::Find);
        QVERIFY(search->hasFocus());
        // The shortcut selects the whole search text, so typing next replaces it.
        QCOMPARE(search->selectedText(), QStringLiteral("sea"));
    }

    void themeSwitchRecolours()
    {
        LibraryFixture f;
        DriverRecord r = named("Aldenmoor", "AM18", 41.5);
        r.Qts = 0.38;
        r.Re = 6;
        // Qts is calculated and Re is typed; fs is coloured as typed without a bit.
        r.field_origins = FieldBit::Qts;
        r.user_entered_fields = FieldBit::Re;
        QList<DriverRecord> records = {r};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        // The legend is rich text whose spans carry the colours, checked first in dark mode.
        auto* legend = w.findChild<QLabel*>(QStringLiteral("legendLabel"));
        QVERIFY(legend->text().contains(darkCalculated));
        QVERIFY(legend->text().contains(darkUser));

        Theme::instance()->setMode(Theme::Light);
        QTableView* table = tableOf(w);
        QCOMPARE(colourOf(cellOf(table, 0, QtsCol)), lightCalculated);
        QCOMPARE(colourOf(cellOf(table, 0, ReCol)), lightUser);
        QCOMPARE(colourOf(cellOf(table, 0, FsCol)), lightUser);
        // In light mode the legend holds the light colours, each dot followed by its word.
        QCOMPARE(legend->text(),
                 QStringLiteral("<span style='color:#166897;'>●</span> calculated&nbsp;&nbsp;"
                                "<span style='color:#2a712d;'>●</span> user-entered"));
    }

    // A switch recolours the rows on show: the same cells, selection and
    // scroll position, and the library is not read again (a driver stored
    // behind the page's back stays out until the next refresh).
    void themeSwitchKeepsTheRowsItShows()
    {
        LibraryFixture f;
        QList<DriverRecord> records;
        for (int i = 0; i < 200; ++i) {
            // Makes padded to three digits, "Make 000" to "Make 199", sort as text in the same
            // order as their numbers, so row 150 is Make 150.
            DriverRecord r = named(QStringLiteral("Make %1").arg(i, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("M%1").arg(i), 30 + i);
            r.Qts = 0.4;
            r.field_origins = FieldBit::Qts;
            records << r;
        }
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        const Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        QCOMPARE(rowsOf(table), 200);
        // A selection and a scroll position far down the list, both of which the switch must keep.
        table->selectRow(150);
        table->scrollTo(cellOf(table, 150, MakeCol));
        const int scrolled = table->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        // The id held in a number cell's UserRole identifies the driver, to prove that the same
        // driver stays in row 150.
        const int id = cellOf(table, 150, QtsCol).data(Qt::UserRole).toInt();
        // Column widths before the switch, which must come through it unchanged.
        const QList<int> widths = [&] {
            QList<int> out;
            for (int col = 0; col <= ReCol; ++col)
                out << table->columnWidth(col);
            return out;
        }();
        // Stored directly through the database. Without a refresh the list must not show it, so
        // the row count stays at 200.
        DriverRecord late = named(QStringLiteral("Late"), QStringLiteral("L1"));
        QVERIFY(f.db.saveDriver(late));

        Theme::instance()->setMode(Theme::Light);
        // Still 200 rows: the switch did not read the library again.
        QCOMPARE(rowsOf(table), 200);
        QCOMPARE(cellOf(table, 150, QtsCol).data(Qt::UserRole).toInt(), id);
        QCOMPARE(colourOf(cellOf(table, 150, QtsCol)), lightCalculated);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table->selectionModel()->selectedRows().first().row(), 150);
        QCOMPARE(table->verticalScrollBar()->value(), scrolled);
        for (int col = 0; col <= ReCol; ++col)
            QCOMPARE(table->columnWidth(col), widths.at(col));
        // Use stays enabled because the selection survived the switch.
        QVERIFY(button(w, "useButton")->isEnabled());
    }

    // The columns come out as wide as sizing every cell to its contents makes
    // them, to within a few pixels, though only a few cells are measured;
    // the stretching column takes what is left.
    void columnsAsWideAsTheirContents_data()
    {
        QTest::addColumn<QStringList>("makes");
        QTest::addColumn<QList<double>>("fs");
        QTest::addColumn<QList<double>>("vasLitres");
        QTest::addColumn<bool>("shown");
        const QList<double> plainFs = {41.5, 28, 63.2};
        const QList<double> plainVas = {50, 12.5, 140};
        // Every case runs once with the widget hidden and once shown, since widths may be computed
        // in either state.
        for (const bool shown : {false, true}) {
            const char* how = shown ? ", shown" : ", hidden";
            QTest::addRow("empty library%s", how)
                << QStringList() << QList<double>() << QList<double>() << shown;
            // Empty makes, fs and Vas lists give an empty library, whose widths come from the
            // headers alone.
            QTest::addRow("short names%s", how)
                << QStringList{"Ax", "Bo", "Cy"} << plainFs << plainVas << shown;
            // Fewest characters but widest, against many narrow ones.
            QTest::addRow("wide letters beat many narrow%s", how)
                << QStringList{"iiiiiiiiiiiiiiii", "WWWWWWW", "lllllllllll"} << plainFs << plainVas
                << shown;
            // Greek and CJK makes need font fallback, and their widths must still match what Qt
            // measures.
            QTest::addRow("beyond Latin-1%s", how)
                << QStringList{"Ωμέγα Ακουστική", "Ak", "東京音響"} << plainFs << plainVas << shown;
            // Large fs and Vas values make the number columns wider than their headers.
            QTest::addRow("wide numbers%s", how)
                << QStringList{"A", "B", "C"} << QList<double>{1999.95, 9.96, 20}
                << QList<double>{99999, 0.5, 1111.11} << shown;
            // Zero shows as empty, and tiny values show with two significant digits or in exponent
            // form; see populate.
            QTest::addRow("small and unknown numbers%s", how)
                << QStringList{"A", "B", "C"} << QList<double>{0, 0.00012, 20}
                << QList<double>{0.000005, 0, 1.5e-9} << shown;
        }
        // The widest make among many, far down the list and in the middle
        // of the sort order.
        QStringList many;
        QList<double> manyFs, manyVas;
        // 400 drivers, with the widest make at index 313 and every other make short.
        for (int i = 0; i < 400; ++i) {
            // The long make mixes wide letters, so it beats every "Make n" by far.
            many << (i == 313 ? QStringLiteral("Mmmmmmmmmm Wwwwwwww Acoustics")
                              : QStringLiteral("Make %1").arg(i));
            manyFs << 20 + i * 0.37;
            manyVas << 1 + i * 0.5;
        }
        QTest::newRow("long make among many, hidden") << many << manyFs << manyVas << false;
        QTest::newRow("long make among many, shown") << many << manyFs << manyVas << true;
    }
    void columnsAsWideAsTheirContents()
    {
        QFETCH(QStringList, makes);
        QFETCH(QList<double>, fs);
        QFETCH(QList<double>, vasLitres);
        QFETCH(bool, shown);
        LibraryFixture f;
        QList<DriverRecord> records;
        for (qsizetype i = 0; i < makes.size(); ++i) {
            DriverRecord r = named(makes.at(i), QStringLiteral("W%1").arg(i), fs.at(i));
            // Vas is given in litres and stored in m³.
            r.Vas = vasLitres.at(i) / 1000;
            // A distinct Qts for each row, so no two rows are identical.
            r.Qts = 0.3 + 0.001 * double(i);
            // All By cells hold the same text.
            r.measured_by = QStringLiteral("Bench");
            records << r;
        }
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        // Shown is built only for the shown rows. The pointer keeps it alive to the end of the
        // slot.
        std::unique_ptr<Shown> showing;
        if (shown) {
            showing = std::make_unique<Shown>(w);
            QVERIFY(showing->ok);
        }
        // Sizes the columns again with the widget in its final shown or hidden state.
        w.refresh();
        QTableView* table = tableOf(w);
        QCOMPARE(rowsOf(table), int(makes.size()));
        // The widget's own widths, recorded before resizeColumnsToContents replaces them below.
        QList<int> ours;
        for (int col = 0; col <= ReCol; ++col)
            ours << table->columnWidth(col);
        if (shown) {
            // Lets pending layout events run. The column widths must then add up exactly to the
            // viewport width.
            QCoreApplication::processEvents();
            int total = 0;
            for (int col = 0; col <= ReCol; ++col)
                total += table->columnWidth(col);
            QCOMPARE(total, table->viewport()->width());
        }

        // Qt measures every cell here, giving the exact widths the widget's sampled sizing must
        // come close to.
        table->resizeColumnsToContents();
        for (int col = 0; col <= ReCol; ++col) {
            // By is the column that stretches, so its width comes from the space left over and not
            // from its contents.
            if (col == ByCol)
                continue;
            // Two pixels of tolerance, as the slot's opening comment allows.
            QVERIFY2(std::abs(ours.at(col) - table->columnWidth(col)) <= 2,
                     qPrintable(QStringLiteral("column %1: %2 px, to contents %3 px")
                                    .arg(col)
                                    .arg(ours.at(col))
                                    .arg(table->columnWidth(col))));
        }
    }

    // ---- range filters

    void filterBounds_data()
    {
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("makes");
        // drivers: A fs 40.0 Qts 0 Vas 50 L Re 6; B fs 39.9 Qts 0.35 Vas 51 L Re 8
        QTest::newRow("fs minimum at a value") << "fsMinSpin" << 40.0 << QStringList{"A"};
        // Both bounds include their value: a minimum of 40 keeps A at 40.0, and a maximum of 40
        // keeps both A and B at 39.9.
        QTest::newRow("fs maximum at a value") << "fsMaxSpin" << 40.0 << QStringList{"A", "B"};
        QTest::newRow("fs maximum below both") << "fsMaxSpin" << 39.8 << QStringList{};
        // The Vas bound is in litres, compared against the m³ stored: A at 0.05 m³ is 50 L and
        // passes; B at 51 L does not.
        QTest::newRow("Vas maximum 50 L") << "vasMaxSpin" << 50.0 << QStringList{"A"};
        // A Qts of 0 means never entered: a minimum drops it, so only B passes.
        QTest::newRow("Qts minimum drops Qts never entered")
            << "qtsMinSpin" << 0.30 << QStringList{"B"};
        // A maximum keeps A, whose Qts was never entered, and drops B at 0.35.
        QTest::newRow("Qts maximum keeps Qts never entered")
            << "qtsMaxSpin" << 0.30 << QStringList{"A"};
        QTest::newRow("Re maximum") << "reMaxSpin" << 7.0 << QStringList{"A"};
        // A bound set back to 0 is no bound: both drivers show, the count is not filtered, and the
        // box reads "any".
        QTest::newRow("back to 0 is no bound") << "reMaxSpin" << 0.0 << QStringList{"A", "B"};
    }
    void filterBounds()
    {
        QFETCH(QString, spinName);
        QFETCH(double, value);
        QFETCH(QStringList, makes);
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 40.0), named("B", "b", 39.9)};
        records[0].Vas = 0.05;
        records[0].Re = 6;
        records[1].Qts = 0.35;
        records[1].Vas = 51e-3;
        records[1].Re = 8;
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        QTableView* table = tableOf(w);
        // Sorted by make, so the expected make lists can be compared in order.
        table->sortByColumn(MakeCol, Qt::AscendingOrder);
        QDoubleSpinBox* box = spin(w, spinName.toLatin1().constData());
        QVERIFY(box);
        box->setValue(value);
        QCOMPARE(column(table, MakeCol), makes);
        // Any value above 0 counts as a set bound, which is what decides the "(filtered)" marker.
        const bool bound = value > 0;
        QCOMPARE(countOf(w).endsWith(QLatin1String("  (filtered)")), bound);
        if (!bound)
            QCOMPARE(box->text(), QStringLiteral("any"));
    }

    // A minimum above its maximum passes no driver: the count says why the
    // list is empty, naming the bound, until the bounds are put right.
    void invertedBoundsAreSaid_data()
    {
        QTest::addColumn<QString>("minName");
        QTest::addColumn<QString>("maxName");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("bound");
        // The minimum goes in first, then the maximum. The message is checked only once both are
        // set.
        QTest::newRow("fs") << "fsMinSpin"
                            << "fsMaxSpin" << 60.0 << 50.0 << "fs";
        QTest::newRow("Qts") << "qtsMinSpin"
                             << "qtsMaxSpin" << 0.5 << 0.3 << "Qts";
        QTest::newRow("Vas") << "vasMinSpin"
                             << "vasMaxSpin" << 80.0 << 20.0 << "Vas";
        // The message names Re as "Rₑ", as its column header does.
        QTest::newRow("Re") << "reMinSpin"
                            << "reMaxSpin" << 9.0 << 4.0 << "Rₑ";
    }
    void invertedBoundsAreSaid()
    {
        QFETCH(QString, minName);
        QFETCH(QString, maxName);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, bound);
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 55)};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        spin(w, minName.toLatin1().constData())->setValue(min);
        spin(w, maxName.toLatin1().constData())->setValue(max);
        QCOMPARE(rowsOf(tableOf(w)), 0);
        QCOMPARE(countOf(w),
                 QStringLiteral("0 drivers  (filtered) · the %1 bounds are inverted: its minimum "
                                "is above its maximum")
                     .arg(bound));
        // Equal bounds are not inverted.
        spin(w, maxName.toLatin1().constData())->setValue(min);
        // Setting the maximum equal to the minimum removes the message: equal bounds pass a driver
        // whose value is exactly that number.
        QVERIFY(!countOf(w).contains(QLatin1String("inverted")));
    }

    void filterToggle()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 30), named("B", "b", 60)};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QPushButton* toggle = button(w, "filterButton");
        auto* panel = w.findChild<QWidget*>(QStringLiteral("filterPanel"));
        // ▾ marks the panel as closed and ▴ as open. The panel starts hidden, with every bound
        // reading "any".
        QCOMPARE(toggle->text(), QStringLiteral("Filters ▾"));
        QVERIFY(panel->isHidden());
        // The button's plain style sheet, which must not be bold while no bound is set.
        const QString neutral = toggle->styleSheet();
        QVERIFY(!neutral.contains(QLatin1String("font-weight:bold")));
        for (const char* name : {"fsMinSpin", "fsMaxSpin", "qtsMinSpin", "qtsMaxSpin", "vasMinSpin",
                                 "vasMaxSpin", "reMinSpin", "reMaxSpin"})
            QCOMPARE(spin(w, name)->text(), QStringLiteral("any"));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Filters ▴"));

        spin(w, "fsMinSpin")->setValue(40);
        spin(w, "reMaxSpin")->setValue(8);
        // The button counts the active bounds, here fs minimum and Re maximum.
        QCOMPARE(toggle->text(), QStringLiteral("Filters · 2 ▴"));
        // Bold marks that some bound is in force.
        QVERIFY(toggle->styleSheet().contains(QLatin1String("font-weight:bold")));

        // closing the panel keeps the bounds working
        QTest::mouseClick(toggle, Qt::LeftButton);
        // With the panel closed the button keeps the count and switches its arrow.
        QVERIFY(panel->isHidden());
        QCOMPARE(toggle->text(), QStringLiteral("Filters · 2 ▾"));
        // fs ≥ 40 drops A. B's Re was never entered, so the maximum of 8 keeps it, as a maximum
        // keeps any value never entered.
        QCOMPARE(column(tableOf(w), MakeCol), QStringList{"B"});
    }

    void typingFiltersOnlyWhenCommitted()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 30), named("B", "b", 60)};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTest::mouseClick(button(w, "filterButton"), Qt::LeftButton);
        QDoubleSpinBox* box = spin(w, "fsMinSpin");
        box->setFocus();
        box->selectAll();
        // Typing alone does not apply the bound: both drivers stay until Return.
        QTest::keyClicks(box, QStringLiteral("45"));
        QCOMPARE(rowsOf(tableOf(w)), 2);
        // Return commits 45 as the fs minimum, leaving only B at fs 60.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(column(tableOf(w), MakeCol), QStringList{"B"});
    }

    // A bound typed and then cleared reads "any" again once Enter or leaving
    // the field takes it, on every one of the eight; it never brings back the
    // number that was deleted.
    void clearedBoundIsAny_data()
    {
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("filtered");
        QTest::addColumn<bool>("byEnter");
        // drivers: A fs 30 Qts 0.3 Vas 40 L Re 6; B fs 60 Qts 0.5 Vas 80 L Re 8
        const struct {
            // One entry for each of the eight spins: the spin's name, the value typed, and the
            // makes that value leaves.
            const char* name;
            const char* typed;
            QStringList makes;
        } rows[] = {
            {"fsMinSpin", "45", {"B"}},   {"fsMaxSpin", "45", {"A"}},  {"qtsMinSpin", "0.4", {"B"}},
            {"qtsMaxSpin", "0.4", {"A"}}, {"vasMinSpin", "60", {"B"}}, {"vasMaxSpin", "60", {"A"}},
            {"reMinSpin", "7", {"B"}},    {"reMaxSpin", "7", {"A"}},
        };
        // Each spin is cleared once by Enter and once by Tab, sixteen rows in all.
        for (const auto& row : rows) {
            for (const bool enter : {true, false})
                QTest::addRow("%s, %s", row.name, enter ? "Enter" : "Tab")
                    << row.name << row.typed << row.makes << enter;
        }
    }
    void clearedBoundIsAny()
    {
        QFETCH(QString, spinName);
        QFETCH(QString, typed);
        QFETCH(QStringList, filtered);
        QFETCH(bool, byEnter);
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 30), named("B", "b", 60)};
        records[0].Qts = 0.3;
        records[0].Vas = 0.04;
        records[0].Re = 6;
        records[1].Qts = 0.5;
        records[1].Vas = 0.08;
        records[1].Re = 8;
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTest::mouseClick(button(w, "filterButton"), Qt::LeftButton);
        QTableView* table = tableOf(w);
        table->sortByColumn(MakeCol, Qt::AscendingOrder);
        QDoubleSpinBox* box = spin(w, spinName.toLatin1().constData());
        QVERIFY(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        // The typed bound is committed first, to show that it filters before it is cleared.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(column(table, MakeCol), filtered);

        box->selectAll();
        // Selects all and deletes it, leaving the box empty. Enter or Tab then commits the empty
        // box.
        QTest::keyClick(box, Qt::Key_Backspace);
        if (byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::keyClick(box, Qt::Key_Tab);
        // The empty box turns back to "any" and not to the number deleted, and both drivers show
        // again.
        QCOMPARE(box->text(), QStringLiteral("any"));
        QCOMPARE(column(table, MakeCol), (QStringList{"A", "B"}));
        QVERIFY(!countOf(w).endsWith(QLatin1String("  (filtered)")));
    }

    // A bound that reads "any" is replaced by what the user types after a
    // click or a tab into it.
    void typingReplacesAny_data()
    {
        QTest::addColumn<QString>("spinName");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("makes");
        QTest::newRow("fs minimum, click") << "fsMinSpin" << true << "45" << QStringList{"B"};
        QTest::newRow("fs maximum, tab") << "fsMaxSpin" << false << "45" << QStringList{"A"};
        QTest::newRow("Re maximum, click") << "reMaxSpin" << true << "7" << QStringList{"A"};
    }
    void typingReplacesAny()
    {
        QFETCH(QString, spinName);
        QFETCH(bool, byClick);
        QFETCH(QString, typed);
        QFETCH(QStringList, makes);
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 30), named("B", "b", 60)};
        records[0].Re = 6;
        records[1].Re = 8;
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        tableOf(w)->sortByColumn(MakeCol, Qt::AscendingOrder);
        QTest::mouseClick(button(w, "filterButton"), Qt::LeftButton);
        QDoubleSpinBox* box = spin(w, spinName.toLatin1().constData());
        QCOMPARE(box->text(), QStringLiteral("any"));
        if (byClick) {
            // Clicks into the spin's line edit, as a user would.
            auto* edit = box->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        } else {
            // Focus with the tab reason, as pressing Tab into the box would give.
            box->setFocus(Qt::TabFocusReason);
        }
        // Focus arrives through events, so QTRY waits for it.
        QTRY_VERIFY(box->hasFocus());
        // Typed with nothing selected first: what the user types must replace "any".
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        // The value must be exactly the number typed, to within 1e-9.
        COMPARE_NEAR(box->value(), typed.toDouble(), 0, 1e-9);
        QCOMPARE(column(tableOf(w), MakeCol), makes);
    }

    void clearResetsEveryBoundWithOneRefresh()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("A", "a", 30), named("B", "b", 60)};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QPushButton* toggle = button(w, "filterButton");
        QTest::mouseClick(toggle, Qt::LeftButton);
        spin(w, "fsMinSpin")->setValue(40);
        spin(w, "qtsMaxSpin")->setValue(1);
        spin(w, "vasMaxSpin")->setValue(900);
        // fs ≥ 40 drops A. The Qts maximum of 1 and the Vas maximum of 900 L keep B.
        QCOMPARE(rowsOf(tableOf(w)), 1);

        // Counted only from here on, so the resets caused by setting the three bounds are left
        // out.
        QSignalSpy refills(tableOf(w)->model(), &QAbstractItemModel::modelReset);
        QTest::mouseClick(button(w, "clearFiltersButton"), Qt::LeftButton);
        // Clearing three active bounds refills the model once, not once per bound.
        QCOMPARE(refills.count(), 1);
        for (const char* name : {"fsMinSpin", "fsMaxSpin", "qtsMinSpin", "qtsMaxSpin", "vasMinSpin",
                                 "vasMaxSpin", "reMinSpin", "reMaxSpin"})
            QCOMPARE(spin(w, name)->text(), QStringLiteral("any"));
        QCOMPARE(rowsOf(tableOf(w)), 2);
        QCOMPARE(countOf(w), QStringLiteral("2 drivers"));
        // Clearing leaves the panel open, and the button returns to its plain unbold text with no
        // count.
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("filterPanel"))->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Filters ▴"));
        QVERIFY(!toggle->styleSheet().contains(QLatin1String("font-weight:bold")));
    }

    void searchAndBoundsCombine()
    {
        LibraryFixture f;
        QList<DriverRecord> records = {named("Aldenmoor", "AM18", 30),
                                       named("Aldenmoor", "AM22", 60),
                                       named("Brisk Acoustics", "BK10", 60)};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("searchEdit")),
                         QStringLiteral("aldenmoor"));
        // No wait for the search pause: the refill caused by the bound already uses the typed
        // text, so search and bound together leave only AM22, at fs 60.
        spin(w, "fsMinSpin")->setValue(50);
        QCOMPARE(column(tableOf(w), ModelCol), QStringList{"AM22"});
        QCOMPARE(countOf(w), QStringLiteral("1 driver  (filtered)"));
    }

    // ---- compare dialog

    void compareShowsValidDriversSideBySide()
    {
        LibraryFixture f;
        // Gamma has fs 0, which makes it unusable, so it is left out and the dialog shows two
        // columns. "Alpha, Inc" contains a comma to test the CSV quoting.
        QList<DriverRecord> records = {named("Alpha, Inc", "A1", 35), named("Beta", "B1", 28),
                                       named("Gamma", "G1", 0)};
        records[0].BL = 7.2;
        records[1].BL = 8.1;
        records[0].Znom = 8;
        records[1].Pe = 100;
        records[1].Xmax = 4;
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        QTableView* table = tableOf(w);
        sortAscendingBy(table, MakeCol);
        selectRows(table, 3);
        QVERIFY(button(w, "compareButton")->isEnabled());

        // Cleared first, so that the text read from the clipboard later can only come from the
        // Copy CSV button.
        QGuiApplication::clipboard()->clear();
        ScriptedPrompter prompter;
        int width = 0;
        QStringList headers;
        QStringList fsRow;
        QStringList boldCells;
        QString boldColour;
        bool closedByCopy = true;
        bool closedByEscape = false;
        // Runs in place of the dialog's own loop. It reads the grid, clicks Copy CSV, presses
        // Escape, and returns the dialog's result.
        prompter.queueDialog([&](QDialog* dialog) {
            auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("compareTable"));
            if (!grid)
                return int(QDialog::Rejected);
            width = dialog->width();
            for (int col = 0; col < grid->columnCount(); ++col) {
                headers << grid->horizontalHeaderItem(col)->text();
                fsRow << grid->item(0, col)->text();
            }
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int col = 0; col < grid->columnCount(); ++col) {
                    QTableWidgetItem* item = grid->item(row, col);
                    // Records each bold cell as "row header:text", with its colour, for the checks
                    // after the dialog.
                    if (item->font().weight() == QFont::Bold) {
                        boldCells << QStringLiteral("%1:%2").arg(
                            grid->verticalHeaderItem(row)->text(), item->text());
                        boldColour = item->foreground().color().name(QColor::HexRgb);
                    }
                }
            }
            // finished must not fire on the copy, and must fire exactly once when Escape is
            // pressed.
            QSignalSpy finished(dialog, &QDialog::finished);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("copyCsvButton")),
                              Qt::LeftButton);
            closedByCopy = finished.count() > 0;
            dialog->show();
            QTest::keyClick(dialog, Qt::Key_Escape);
            closedByEscape = finished.count() == 1;
            return dialog->result();
        });
        QTest::mouseClick(button(w, "compareButton"), Qt::LeftButton);

        QCOMPARE(prompter.dialogsRun, 1);
        QCOMPARE(headers, QStringList({"Alpha, Inc\nA1", "Beta\nB1"}));
        // 130 pixels for each driver column, plus 230 for the rest of the dialog.
        QCOMPARE(width, 130 * 2 + 230);
        QCOMPARE(fsRow, QStringList({"35.0", "28.0"}));
        // Only these four cells are bold, each in the theme's accent colour.
        QCOMPARE(boldCells,
                 QStringList({"fs (Hz):28.0", "BL (Tm):8.10", "Xmax (mm):4.0", "Pe (W):100"}));
        QCOMPARE(boldColour, Theme::instance()->accentLight().name(QColor::HexRgb));
        QVERIFY(!closedByCopy);
        QVERIFY(closedByEscape);

        // The CSV is read back from the clipboard and split into lines.
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 19); // 18 lines, each ended by a line feed
        // Each driver's header joins make and model with a space. "Alpha, Inc A1" is quoted
        // because of its comma; "Beta B1" is not.
        QCOMPARE(lines.at(0), QStringLiteral("Parameter,\"Alpha, Inc A1\",Beta B1"));
        QCOMPARE(lines.at(1), QStringLiteral("fs (Hz),35.0,28.0"));
        // Beta's Znom was never entered, so its field is empty and the line ends in a comma.
        QCOMPARE(lines.at(13), QStringLiteral("Znom (Ω),8,"));
        QCOMPARE(lines.last(), QString());
    }

    void compareNeedsTwoValidDrivers()
    {
        LibraryFixture f;
        // Beta has an empty model, so only one selected driver is valid.
        QList<DriverRecord> records = {named("Alpha", "A1", 35), named("Beta", "", 28)};
        QVERIFY(f.store(records));
        DriverListWidget w(&f.db);
        Shown shown(w);
        QVERIFY(shown.ok);
        selectRows(tableOf(w), 2);
        ScriptedPrompter prompter;
        QTest::mouseClick(button(w, "compareButton"), Qt::LeftButton);
        // With fewer than two valid drivers there is neither a dialog nor a message.
        QCOMPARE(prompter.dialogsRun, 0);
        QVERIFY(prompter.shown.isEmpty());
    }
};

// Builds the main function that runs this test class.
CORVANE_TEST_MAIN(TestDriverList)
#include "tst_driverlist.moc"
