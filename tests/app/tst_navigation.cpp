/*
 * Qt Test cases drive a real MainWindow through its five-page stack and check which page shows and
 * what it holds. The pages are reached by sidebar clicks, Ctrl shortcuts, the New Entry menu and
 * page signals emitted directly. Each test stores drivers through the fixture, builds a fresh
 * Window, and answers message boxes, menus and dialogs through a ScriptedPrompter or one of its
 * subclasses, so nothing blocks. Changes made "by another program" go through a separate sqlite3
 * shell on the same library file, which lets tests check that pages read again, detect replaced,
 * swapped or deleted rows, and report them. The helpers at the top read painted pixels back, so
 * icon and table-cell colours can be compared with the theme.
 */
#include "AppFixture.h"
#include "DatasheetEntryWidget.h"
#include "DriverDetailWidget.h"
#include "DriverListWidget.h"
#include "DriverSummaries.h"
#include "EnclosureWidget.h"
#include "MainWindow.h"
#include "NavIcon.h"
#include "QuickEntryWidget.h"
#include "SqliteShell.h"
#include "TSWizard.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWizard>

#include <memory>

using namespace AppFixture;

namespace {

// Values are the stack's slot indexes, 0 to 4, and tests compare them with currentPage and
// stackOf(...)->widget(index). fieldPastItsRangeIsToldInTheStatusBar also indexes its key table by
// them.
enum Page { Enclosure, List, Detail, Quick, Datasheet };

// A driver with Re 6 Ω, Zmax 60 Ω, f1 40 Hz, f2 62.5 Hz, fs 50 Hz, 10 g
// added giving fo 40 Hz, Dd 200 mm and f3 2000 Hz, in the quick page's own
// units: with Rs 60 Ω and 1 V applied the peak reads 0.5 V (Z = Rs) and the
// minimum 0.1 V (Z = Rs/9).
const QStringList quickReadings = {
    QStringLiteral("quickMake=Acme Audio"),
    QStringLiteral("quickModel=W8-100"),
    QStringLiteral("quickRSeries=60"),
    QStringLiteral("quickVApplied=1"),
    QStringLiteral("quickRe=6"),
    QStringLiteral("quickFs=50"),
    QStringLiteral("quickVPeak=0.5"),
    QStringLiteral("quickF1=40"),
    QStringLiteral("quickF2=62.5"),
    QStringLiteral("quickDeltaM=10"),
    QStringLiteral("quickFo=40"),
    QStringLiteral("quickDd=200"),
    QStringLiteral("quickVZmin=0.1"),
    QStringLiteral("quickF3=2000"),
};

// The same driver as the wizard's fields hold it.
void setWizardFields(QWizard& w)
{
    // The values match quickReadings field for field. rs 60 and vmeas 1 give the same 0.5 peak,
    // and the field named Zmin gets the same 0.1 reading as quickVZmin, so the wizard path and the
    // quick path describe one driver.
    w.setField(QStringLiteral("make"), QStringLiteral("Wizard Make"));
    w.setField(QStringLiteral("model"), QStringLiteral("WZ-8"));
    w.setField(QStringLiteral("Re"), 6.0);
    w.setField(QStringLiteral("vmeas"), 1.0);
    w.setField(QStringLiteral("rs"), 60.0);
    w.setField(QStringLiteral("fs"), 50.0);
    w.setField(QStringLiteral("Vpeak"), 0.5);
    w.setField(QStringLiteral("f1"), 40.0);
    w.setField(QStringLiteral("f2"), 62.5);
    w.setField(QStringLiteral("deltaM_g"), 10.0);
    w.setField(QStringLiteral("fo"), 40.0);
    w.setField(QStringLiteral("Dd_mm"), 200.0);
    w.setField(QStringLiteral("Zmin"), 0.1);
    w.setField(QStringLiteral("f3"), 2000.0);
}

// A missing, hidden or disabled button returns false instead of being clicked, so callers can stop
// walking the wizard. mouseClick sends a real press and release, so the button's clicked signal
// fires as it would for a user.
bool press(QWizard& w, QWizard::WizardButton which)
{
    QAbstractButton* button = w.button(which);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Walks the real wizard to its end and presses "Continue to Entry".
int runWizardToEnd(QDialog* dialog)
{
    // Any dialog that is not a TSWizard is rejected without being shown. A test whose queued
    // callback meets the wrong dialog then sees a cancelled dialog instead of hanging.
    auto* wizard = qobject_cast<TSWizard*>(dialog);
    if (!wizard)
        return QDialog::Rejected;
    wizard->show();
    // The fields are set once before the first Next and again before every later Next. Each page
    // therefore holds the scripted values when its Next is pressed, whatever the page did when it
    // was entered.
    setWizardFields(*wizard);
    // The guard caps the walk at 20 Next presses, so a wizard whose Finish button never becomes
    // visible cannot loop forever. The walk also ends early when Next cannot be pressed.
    for (int guard = 0; guard < 20 && !wizard->button(QWizard::FinishButton)->isVisible();
         ++guard) {
        setWizardFields(*wizard);
        if (!press(*wizard, QWizard::NextButton))
            break;
    }
    // If Finish cannot be pressed, the wizard is hidden and Rejected is returned, so the caller
    // treats the run as cancelled.
    if (!press(*wizard, QWizard::FinishButton)) {
        wizard->hide();
        return QDialog::Rejected;
    }
    // After Finish, result() holds the code the wizard closed with, which the caller receives as
    // the dialog's return value.
    return wizard->result();
}

// Whether every opaque pixel has the colour and there is at least one.
bool paintedOnlyIn(const QPixmap& pixmap, const QColor& color, bool* anyPainted)
{
    // Converting to ARGB32 gives one known pixel format, so pixelColor reads plain alpha and RGB
    // whatever format the pixmap was drawn in.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    *anyPainted = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Fully transparent pixels are background and are skipped. Partly transparent edge
            // pixels still count as painted but their colour is not checked. A pixel with alpha
            // 128 of any colour therefore passes.
            if (c.alpha() == 0)
                continue;
            *anyPainted = true;
            // Only fully opaque pixels must match exactly, compared on RGB alone. One opaque pixel
            // of another colour ends the scan with false.
            if (c.alpha() == 255 && c.rgb() != color.rgb())
                return false;
        }
    }
    // True is also returned when no pixel was painted at all. That is why callers check anyPainted
    // separately, as navIcons does for unknown names.
    return true;
}

// The colour of the text in a rectangle of an image: of the pixels that are
// not the rectangle's background (its most frequent colour), the one that
// differs from the background most.
QColor inkIn(const QImage& image, const QRect& rect)
{
    // Every pixel of the rectangle is counted, edges included, because QRect's bottom() and
    // right() are the last rows and columns inside it.
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The most frequent colour is taken as the background. On a tie, the colour the hash yields
    // first wins.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // The distance is the sum of absolute channel differences, ignoring alpha, so it runs from 0
    // for equal colours to 765 for black against white.
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    // Starting from the background means a rectangle of one colour returns that colour itself, at
    // distance 0.
    QRgb ink = background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The colour farthest from the background wins, not the most common other colour.
        // Anti-aliased shades lie between background and ink and lose. Example: on background
        // (30,30,30), ink (200,200,200) is at 510 and a half-tone (115,115,115) at 255, so the ink
        // is chosen. Strict > keeps the first of equally distant colours.
        if (distance(it.key(), background) > distance(ink, background))
            ink = it.key();
    }
    return QColor(ink);
}

// Whether a drawn colour is nearer to one colour than to another.
bool nearerTo(const QColor& drawn, const QColor& wanted, const QColor& other)
{
    // This is the same channel-sum distance as in inkIn. Because the comparison below is strict, a
    // drawn colour exactly halfway between the two counts as not nearer.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    return distance(drawn, wanted) < distance(drawn, other);
}

// The two colours the list's legend names, calculated first.
QList<QColor> legendColours(const MainWindow& w)
{
    // Every "color:#rrggbb" in the legend label's text is collected in order of appearance, so the
    // first entry is the calculated colour and the second the typed one. A missing label gives an
    // empty list, which the callers' size and equality checks then reject.
    QList<QColor> colours;
    const auto* legend = w.findChild<QLabel*>(QStringLiteral("legendLabel"));
    const QRegularExpression color(QStringLiteral("color:(#[0-9a-fA-F]{6})"));
    for (auto it = color.globalMatch(legend ? legend->text() : QString()); it.hasNext();)
        colours << QColor(it.next().captured(1));
    return colours;
}

// HexRgb gives "#rrggbb" without alpha, the form the window's style sheets are compared against.
QString sheetColor(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// Each test gets its own MainWindow, owned by the unique_ptr and destroyed when the Window leaves
// scope, also when a failed QCOMPARE returns early. No window state reaches the next test.
struct Window {
    std::unique_ptr<MainWindow> w;

    // The window is shown and activated before any test code runs. A failure to become active only
    // warns, and the test goes on.
    Window() : w(new MainWindow)
    {
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("main window did not become active");
    }
    // The arrow and star operators let tests write w->pageAt(...) and *w, while w.w.get() gives
    // QTest the raw pointer it needs for key clicks.
    MainWindow* operator->() const { return w.get(); }
    MainWindow& operator*() const { return *w; }
};

// Runs raw SQL in a sqlite3 shell of its own on the window's library, as
// another program would, to change the library behind the pages' backs.
bool execAsAnotherProgram(const QString& sql)
{
    // The semicolon ends the last statement for the shell. SqliteShell::run is treated as
    // returning empty text on success and the error otherwise. The error is logged and false
    // returned, so a QVERIFY around the call fails with the message in the log.
    const QString error = SqliteShell::run(AppFixture::databasePath(), sql + QStringLiteral(";"));
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return error.isEmpty();
}

// Runs sql as another program may while the delete question is open,
// then answers as scripted.
class ChangingPrompter : public ScriptedPrompter {
public:
    // An empty sql means nothing runs and ran stays false. In that case the class answers exactly
    // as ScriptedPrompter does.
    QString sql;
    bool ran = false;
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // The SQL runs only when the "Delete driver" question is asked, and before the scripted
        // answer is returned. The library therefore changes between the question and whatever the
        // detail view does after a Yes.
        if (title == QLatin1String("Delete driver") && !sql.isEmpty())
            ran = execAsAnotherProgram(sql);
        return ScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton);
    }
};

} // namespace

// QtTest runs the private slots in order of declaration. Each slot with a _data twin runs once per
// row added there, and QFETCH reads that row's columns.
class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    // The registration happens once, before any test, so DriverRecord values can travel through
    // Qt's meta-type system in the signals and data the tests use.
    void initTestCase() { registerDriverRecordMetaType(); }
    void init()
    {
        // Theme is one instance shared by every window, so its mode is set back to dark before
        // each test. Clearing settings stops a sidebar collapsed in one test from coming back in
        // the next. Removing the database starts each test from an empty library.
        Theme::instance()->setMode(Theme::Dark);
        TestSupport::clearSettings();
        removeDatabase();
    }
    void cleanup()
    {
        // Tests that switch to light mode leave the shared Theme changed, so it is set back to
        // dark here too. The library file is removed again after the test.
        Theme::instance()->setMode(Theme::Dark);
        removeDatabase();
    }

    // The stack has its five slots from the start, but only the enclosure page is real. pageAt
    // builds the others where their placeholders stand, without adding slots or changing the
    // current page.
    void pagesInTheirPlaces()
    {
        Window w;
        QStackedWidget* stack = stackOf(*w);
        QVERIFY(stack);
        QCOMPARE(stack->count(), 5);
        QVERIFY(qobject_cast<EnclosureWidget*>(stack->widget(Enclosure)));
        QCOMPARE(stack->currentIndex(), int(Enclosure));
        // The others are built when first needed, each in its own place.
        QVERIFY(qobject_cast<DriverListWidget*>(w->pageAt(List)));
        QVERIFY(qobject_cast<DriverDetailWidget*>(w->pageAt(Detail)));
        QVERIFY(qobject_cast<QuickEntryWidget*>(w->pageAt(Quick)));
        QVERIFY(qobject_cast<DatasheetEntryWidget*>(w->pageAt(Datasheet)));
        // Once all pages are built, each slot holds the very widget pageAt returns. Building
        // replaced the placeholder in place rather than appending a page at the end.
        for (int index = Enclosure; index <= Datasheet; ++index)
            QCOMPARE(stack->widget(index), w->pageAt(index));
        QCOMPARE(stack->count(), 5);
        QCOMPARE(stack->currentIndex(), int(Enclosure));
        // An index past the last page gives nullptr instead of building anything.
        QCOMPARE(w->pageAt(5), nullptr);
    }

    // Every way to a page the start left unbuilt builds it in its place and
    // shows it with the library as it is now, not as it was at the start.
    void unbuiltPageReachedEveryWay_data()
    {
        // way names the route that the test's if-chain dispatches on. index is the slot expected
        // to show afterwards. The emoji rows are New Entry menu choices, matched by
        // queueMenuChoice.
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("index");
        QTest::newRow("sidebar Driver Database") << QStringLiteral("sidebar") << int(List);
        QTest::newRow("Ctrl+2") << QStringLiteral("Ctrl+2") << int(List);
        QTest::newRow("Ctrl+3") << QStringLiteral("Ctrl+3") << int(Quick);
        QTest::newRow("Ctrl+4") << QStringLiteral("Ctrl+4") << int(Datasheet);
        QTest::newRow("New Entry, Quick Measurement") << QStringLiteral("⚡") << int(Quick);
        QTest::newRow("New Entry, Manual / Datasheet") << QStringLiteral("📋") << int(Datasheet);
        QTest::newRow("edit from the enclosure page") << QStringLiteral("edit") << int(Datasheet);
        QTest::newRow("stack switched to the list") << QStringLiteral("stack") << int(List);
        QTest::newRow("stack switched to the detail view")
            << QStringLiteral("stack") << int(Detail);
    }
    void unbuiltPageReachedEveryWay()
    {
        QFETCH(QString, way);
        QFETCH(int, index);
        storeDrivers({driver(QStringLiteral("Early"), QStringLiteral("E1"))});
        ScriptedPrompter prompter;
        Window w;
        QStackedWidget* stack = stackOf(*w);
        // An unbuilt slot holds a plain QWidget placeholder, whose metaObject is QWidget's own and
        // no subclass's.
        QCOMPARE(stack->widget(index)->metaObject(), &QWidget::staticMetaObject);
        // Stored after the start, behind the pages' backs.
        QVERIFY(
            execAsAnotherProgram(QStringLiteral("INSERT INTO drivers (make, model, fs, Qts, Vas) "
                                                "VALUES ('Late', 'L1', 45, 0.4, 0.05)")));
        // In the fresh file the one stored driver takes id 1, so the row inserted by the shell
        // gets id 2.
        const int lateId = 2;

        if (way == QLatin1String("sidebar")) {
            QTest::mouseClick(navButton(*w, QStringLiteral("Driver Database")), Qt::LeftButton);
        } else if (way.startsWith(QLatin1String("Ctrl+"))) {
            // Qt::Key_0 to Qt::Key_9 are consecutive, so adding the last digit of "Ctrl+3" to
            // Key_0 gives Qt::Key_3.
            QTest::keyClick(w.w.get(), Qt::Key(Qt::Key_0 + way.back().digitValue()),
                            Qt::ControlModifier);
        } else if (way == QLatin1String("edit")) {
            // The signal is emitted directly, as the enclosure page's own editor would emit it, to
            // reach the datasheet page by that route.
            emit page<EnclosureWidget>(*w)->editDriverRequested(lateId);
        } else if (way == QLatin1String("stack")) {
            // Switching the stack directly, not through the window's navigation, must still build
            // the page.
            stack->setCurrentIndex(index);
        } else {
            // The choice is queued before the click, because clicking New Entry runs its menu
            // through the prompter at once.
            prompter.queueMenuChoice(way);
            QTest::mouseClick(navButton(*w, QStringLiteral("New Entry")), Qt::LeftButton);
        }

        QCOMPARE(currentPage(*w), index);
        QCOMPARE(stack->count(), 5);
        QWidget* shown = stack->widget(index);
        QCOMPARE(shown, w->pageAt(index));
        // The slot now holds a real page, not the placeholder checked above.
        QVERIFY(shown->metaObject() != &QWidget::staticMetaObject);
        QVERIFY(shown->isVisible());
        QCOMPARE(stack->currentWidget(), shown);
        // Every route here leaves the enclosure page, so its sidebar entry must be unchecked.
        QVERIFY(navButton(*w, QStringLiteral("Enclosure Model"))->isChecked() == false);
        switch (index) {
        case List:
            // Two rows, Early and Late, show that the list read the library when it was built and
            // not when the window started.
            QCOMPARE(driverTable(*w)->model()->rowCount(), 2);
            QCOMPARE(shown->findChild<QLabel*>(QStringLiteral("countLabel"))->text(),
                     QStringLiteral("2 drivers"));
            break;
        case Quick:
            QCOMPARE(shown->findChild<QLineEdit*>(QStringLiteral("quickMake"))->text(), QString());
            break;
        // Only the edit route opens a driver, the Late row inserted after the start. Every other
        // route to the datasheet page opens an empty form.
        case Datasheet:
            QCOMPARE(shown->findChild<QLineEdit*>(QStringLiteral("makeEdit"))->text(),
                     way == QLatin1String("edit") ? QStringLiteral("Late") : QString());
            break;
        default:
            break;
        }
    }

    // The list and the enclosure page's choice show one set of the library's
    // rows, read once: going from page to page and a save read nothing
    // again; another program's change is read once, for both.
    void pagesShareTheRowsReadOnce()
    {
        // DriverSummaries::readings() counts how often the shared driver rows were read from the
        // library. The test holds that count at one through page changes and a save.
        storeDrivers({driver(QStringLiteral("Early"), QStringLiteral("E1"))});
        ScriptedPrompter prompter;
        Window w;
        auto* kept = w->findChild<DriverSummaries*>();
        QVERIFY(kept);
        auto* choice = w->findChild<QComboBox*>(QStringLiteral("driverCombo"));
        // QTRY waits because the library is read only once the window is drawn. The choice shows
        // one entry more than there are stored drivers, here 2 for the one stored driver.
        QTRY_COMPARE(choice->count(), 2);
        // Four page switches between the list and the enclosure page must reuse the rows read at
        // the start.
        for (const Qt::Key page : {Qt::Key_2, Qt::Key_1, Qt::Key_2, Qt::Key_1})
            QTest::keyClick(w.w.get(), page, Qt::ControlModifier);
        QCOMPARE(kept->readings(), quint64(1));

        QTest::keyClick(w.w.get(), Qt::Key_4, Qt::ControlModifier);
        auto* datasheet = page<DatasheetEntryWidget>(*w);
        QVERIFY(enter(datasheet, {QStringLiteral("makeEdit=Saved"), QStringLiteral("modelEdit=S1"),
                                  QStringLiteral("fsBox=40"), QStringLiteral("QtsBox=0.4"),
                                  QStringLiteral("VasBox=50")}));
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));
        // The saved driver reaches the choice at once, making 3 entries. The list then shows 2
        // rows and readings stays 1, so the save updated the kept rows without reading the library
        // again.
        QCOMPARE(choice->count(), 3);
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), 2);
        QCOMPARE(kept->readings(), quint64(1));

        QVERIFY(
            execAsAnotherProgram(QStringLiteral("INSERT INTO drivers (make, model, fs, Qts, Vas) "
                                                "VALUES ('Late', 'L1', 45, 0.4, 0.05)")));
        // After another program's insert, going back to the enclosure page leads to one new read.
        // The choice grows to 4 and the list to 3 rows, with readings at 2: both pages share that
        // single read.
        QTest::keyClick(w.w.get(), Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(choice->count(), 4);
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), 3);
        QCOMPARE(kept->readings(), quint64(2));
    }

    // Back from another program: the window looks at the library as it
    // becomes active again, reads the kept rows again only when that program
    // changed them, and tells once what happened to the file itself.
    void activationReadsWhatAnotherProgramChanged()
    {
        storeDrivers({driver(QStringLiteral("Early"), QStringLiteral("E1"))});
        ScriptedPrompter prompter;
        Window w;
        auto* kept = w->findChild<DriverSummaries*>();
        auto* choice = w->findChild<QComboBox*>(QStringLiteral("driverCombo"));
        QTRY_COMPARE(choice->count(), 2);
        // An ActivationChange event is sent straight to the window, as it would arrive when the
        // user returns from another program. No second window is needed.
        const auto becomeActive = [&] {
            QEvent activated(QEvent::ActivationChange);
            QApplication::sendEvent(w.w.get(), &activated);
        };
        QVERIFY(w.w->isActiveWindow());
        // An activation with nothing changed in the library reads nothing: readings stays 1.
        becomeActive();
        QCOMPARE(kept->readings(), quint64(1));

        QVERIFY(
            execAsAnotherProgram(QStringLiteral("INSERT INTO drivers (make, model, fs, Qts, Vas) "
                                                "VALUES ('Late', 'L1', 45, 0.4, 0.05)")));
        // After the shell's insert, the next activation reads the rows once more, and the change
        // to a row raises no message.
        becomeActive();
        QTRY_COMPARE(choice->count(), 3);
        QCOMPARE(kept->readings(), quint64(2));
        QVERIFY(prompter.shown.isEmpty());

        // With the file itself removed, two activations still produce exactly one "Driver library
        // changed" message, saying the file was removed. The choice drops to its one entry without
        // drivers.
        QVERIFY(QFile::remove(databasePath()));
        becomeActive();
        becomeActive();
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Driver library changed")});
        QVERIFY2(prompter.shown.first().text.contains(QLatin1String("was removed")),
                 qPrintable(prompter.shown.first().text));
        QTRY_COMPARE(choice->count(), 1);
    }

    // A driver stored after the start is offered on the enclosure page when
    // the lazily built list uses it, and a driver saved on the lazily built
    // datasheet page joins the enclosure page's driver choice.
    void enclosureChoiceCurrentThroughUnbuiltPages()
    {
        storeDrivers({driver(QStringLiteral("Early"), QStringLiteral("E1"))});
        ScriptedPrompter prompter;
        Window w;
        auto* choice = w->findChild<QComboBox*>(QStringLiteral("driverCombo"));
        QVERIFY(choice);
        // The library is read once the window is drawn.
        QTRY_COMPARE(choice->count(), 2);
        QVERIFY(
            execAsAnotherProgram(QStringLiteral("INSERT INTO drivers (make, model, fs, Qts, Vas) "
                                                "VALUES ('Late', 'L1', 45, 0.4, 0.05)")));

        // The list is built only now, after the insert, so it reads Late. "Use" on its row adds
        // one design, returns to the enclosure page and selects L1 in a choice that now has 3
        // entries.
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QTableView* table = driverTable(*w);
        const int late = driverRow(*w, QStringLiteral("L1"));
        QVERIFY(late >= 0);
        table->selectRow(late);
        QVERIFY(click(page<DriverListWidget>(*w), QStringLiteral("useButton")));
        QCOMPARE(currentPage(*w), int(Enclosure));
        QCOMPARE(w->findChild<QListWidget*>(QStringLiteral("modelList"))->count(), 1);
        QCOMPARE(choice->count(), 3);
        QVERIFY(choice->currentText().contains(QLatin1String("L1")));

        // Saving on the datasheet page, built lazily, goes to the detail view and adds S1 to the
        // enclosure choice: 4 entries. findText > 0 shows S1 is not the choice's first entry.
        QTest::keyClick(w.w.get(), Qt::Key_4, Qt::ControlModifier);
        auto* datasheet = page<DatasheetEntryWidget>(*w);
        QVERIFY(enter(datasheet, {QStringLiteral("makeEdit=Saved"), QStringLiteral("modelEdit=S1"),
                                  QStringLiteral("fsBox=40"), QStringLiteral("QtsBox=0.4"),
                                  QStringLiteral("VasBox=50")}));
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));
        QCOMPARE(currentPage(*w), int(Detail));
        QCOMPARE(labelText(page<DriverDetailWidget>(*w), "valueModel"), QStringLiteral("S1"));
        QCOMPARE(choice->count(), 4);
        QVERIFY(choice->findText(QStringLiteral("S1"), Qt::MatchContains) > 0);
    }

    // A page built after a theme switch is built in the new colours.
    void pageBuiltAfterSwitchTakesNewColours()
    {
        // The theme's style sheet is applied application-wide, as the program does. The scope
        // guard clears it when the test ends, so later tests start unstyled.
        Theme::instance()->applyTo(qApp);
        const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        Window w;
        // The mode changes after the window exists but before the list page is built, so the list
        // must be built in the light colours.
        Theme::instance()->setMode(Theme::Light);
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(legendColours(*w), (QList<QColor>{Theme::instance()->calculatedText(),
                                                   Theme::instance()->typedText()}));
        auto* refresh = w->findChild<QPushButton*>(QStringLiteral("refreshButton"));
        // The refresh button's own style sheet must carry the light input background as #rrggbb.
        QVERIFY(refresh->styleSheet().contains(sheetColor(Theme::instance()->inputBg())));
    }

    // A value typed past a field's range, on any page, is brought to the
    // nearest end of it as the user presses Enter, and the window's status
    // bar names the field and its range.
    void fieldPastItsRangeIsToldInTheStatusBar_data()
    {
        // keys is what is typed, shown is the field's text after Enter, and note is the status
        // message expected. Example: 18000 typed into the quick page's fs, whose top is 2000,
        // shows "2000.00 Hz". 0.5 typed into box volume, whose bottom is 1, shows "1.00 L".
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("note");
        QTest::newRow("quick fs") << int(Quick) << "quickFs"
                                  << "18000"
                                  << "2000.00 Hz"
                                  << "fₛ – free-air resonance takes up to 2000.00 Hz: 18000 is out "
                                     "of range, so it shows 2000.00 Hz.";
        QTest::newRow("datasheet fs") << int(Datasheet) << "fsBox"
                                      << "99999"
                                      << "2000.00 Hz"
                                      << "fₛ – free-air resonance takes up to 2000.00 Hz: 99999 is "
                                         "out of range, so it shows 2000.00 Hz.";
        QTest::newRow("box volume")
            << int(Enclosure) << "boxVolSpin"
            << "0.5"
            << "1.00 L"
            << "BOX VOL takes 1.00 to 10000.00 L: 0.5 is out of range, so it shows 1.00 L.";
    }
    void fieldPastItsRangeIsToldInTheStatusBar()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, note);
        ScriptedPrompter prompter;
        Window w;
        // The table is indexed by Page. The detail view has no page shortcut, so Key_0 only fills
        // its place and no row uses it.
        const Qt::Key keyOf[] = {Qt::Key_1, Qt::Key_2, Qt::Key_0, Qt::Key_3, Qt::Key_4};
        QTest::keyClick(w.w.get(), keyOf[page], Qt::ControlModifier);
        QCOMPARE(currentPage(*w), page);
        // The enclosure page's fields belong to a design, so one is added before its box volume
        // field exists.
        if (page == Enclosure)
            QVERIFY(click(AppFixture::page<EnclosureWidget>(*w), QStringLiteral("addModelButton")));
        auto* box = w->findChild<QDoubleSpinBox*>(field);
        QVERIFY(box);
        // Each tab widget above the box is switched to the tab containing it, from the box
        // outward. Otherwise the box could sit on a hidden tab and never take focus.
        for (QWidget* up = box->parentWidget(); up; up = up->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->widget(i)->isAncestorOf(box))
                        tabs->setCurrentIndex(i);
                }
            }
        }
        // Any scroll area above the box scrolls it into view, so the visibility check and the
        // typing reach it.
        for (QWidget* up = box->parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up))
                scroll->ensureWidgetVisible(box);
        }
        QVERIFY(box->isVisible());
        // Ctrl+A selects the field's current text, so the typed keys replace it instead of being
        // added to it.
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, keys);
        // Return makes the spin box fix the out-of-range value to the nearest end of its range,
        // and the window's note follows from that.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), shown);
        QCOMPARE(w->statusBar()->currentMessage(), note);
        // The range is reported only in the status bar, never in a dialog.
        QVERIFY(prompter.shown.isEmpty());

        // The note goes once the field holds a value it takes, typed key by
        // key; a message shown after it stays; and it goes with its page.
        const auto tellAgain = [&] {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, keys);
            QTest::keyClick(box, Qt::Key_Return);
            return w->statusBar()->currentMessage() == note;
        };
        // 40 lies inside every tested range, and so does the 4 typed first. Typing it key by key
        // clears the note before Enter is pressed.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("40"));
        QCOMPARE(w->statusBar()->currentMessage(), QString());
        QVERIFY(tellAgain());
        // A message shown after the note is left alone when the field becomes valid. Only the
        // window's own note is withdrawn.
        w->statusBar()->showMessage(QStringLiteral("A later message"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("40"));
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("A later message"));
        QVERIFY(tellAgain());
        // The key switches to another page: Datasheet from the enclosure page, Enclosure from the
        // others. The box hides, and the note leaves with its page.
        QTest::keyClick(w.w.get(), keyOf[page == Enclosure ? Datasheet : Enclosure],
                        Qt::ControlModifier);
        QVERIFY(!box->isVisible());
        QCOMPARE(w->statusBar()->currentMessage(), QString());
    }

    // Another program leaves a value that is no number in several number
    // cells of a driver. Every page that reads the driver, by each of the
    // library's reads (the list's, the driver choice's, the whole row's and
    // the export's), shows it as not set, and a save of the notes keeps those
    // cells as they are without asking.
    void cellThatIsNoNumberReadsAsNotSetEverywhere_data()
    {
        // Each value is an SQL literal. 9e999 and -9e999 overflow to positive and negative
        // infinity as SQLite reads them, X'00' is a one-byte blob, and the quoted ones are stored
        // as text.
        QTest::addColumn<QString>("value"); // as SQL writes it
        QTest::newRow("'nan'") << "'nan'";
        QTest::newRow("'inf' as text") << "'inf'";
        QTest::newRow("infinity") << "9e999";
        QTest::newRow("minus infinity") << "-9e999";
        QTest::newRow("empty text") << "''";
        QTest::newRow("'n/a'") << "'n/a'";
        QTest::newRow("a blob") << "X'00'";
    }
    void cellThatIsNoNumberReadsAsNotSetEverywhere()
    {
        QFETCH(QString, value);
        // W1 gets fs 31 and W2 fs 40, so the two rows differ and W2 can be told apart in every
        // view.
        QList<DriverRecord> drivers = {driver(QStringLiteral("Acme"), QStringLiteral("W1"), 31),
                                       driver(QStringLiteral("Acme"), QStringLiteral("W2"), 40)};
        for (DriverRecord& r : drivers) {
            r.Re = 6;
            r.Qms = 4;
            r.BL = 7;
            r.Xmax = 5;
        }
        storeDrivers(drivers);
        ScriptedPrompter prompter;
        Window w;
        // quote() returns each cell as an SQL literal, type included, so the values before and
        // after the save can be compared exactly as stored.
        const QString cells = QStringLiteral("quote(Re), quote(Qms), quote(BL), quote(Xmax), "
                                             "quote(r_series)");
        // The update and the select run in one shell call. odd receives W2's five quoted cells,
        // separated by '|'.
        const QString odd = SqliteShell::query(
            databasePath(),
            QStringLiteral("UPDATE drivers SET Re = %1, Qms = %1, BL = %1, Xmax = %1, r_series = "
                           "%1 WHERE model = 'W2'; SELECT %2 FROM drivers WHERE model = 'W2';")
                .arg(value, cells));
        // An answer starting with '[' is treated as the shell's error report. The update has to
        // have run before the pages are checked.
        QVERIFY2(!odd.startsWith(QLatin1Char('[')), qPrintable(odd));

        // The list's own read: BL and Re are blank, as for any value not set.
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QTableView* table = driverTable(*w);
        QCOMPARE(table->model()->rowCount(), 2);
        int w2 = -1;
        // W2 is looked up by the model text in column 1 rather than assumed to be a given row.
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->model()->index(row, 1).data().toString() == QLatin1String("W2"))
                w2 = row;
        }
        QVERIFY(w2 >= 0);
        QCOMPARE(table->model()->index(w2, 7).data().toString(), QString()); // BL
        QCOMPARE(table->model()->index(w2, 8).data().toString(), QString()); // Re

        // The comparison of both.
        table->selectAll();
        QStringList compared;
        // The callback collects only W2's column, identified by a header ending in "W2", for the
        // Re, Qms, BL and Xmax rows. It returns Rejected to close the dialog.
        prompter.queueDialog([&compared](QDialog* dialog) {
            auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("compareTable"));
            for (int col = 0; grid && col < grid->columnCount(); ++col) {
                if (!grid->horizontalHeaderItem(col)->text().endsWith(QLatin1String("W2")))
                    continue;
                for (int row = 0; row < grid->rowCount(); ++row) {
                    const QString header = grid->verticalHeaderItem(row)->text();
                    if (header.startsWith(QStringLiteral("Rₑ")) || header == QLatin1String("Qms") ||
                        header.startsWith(QLatin1String("BL")) ||
                        header.startsWith(QLatin1String("Xmax")))
                        compared << header + QLatin1Char('=') + grid->item(row, col)->text();
                }
            }
            return int(QDialog::Rejected);
        });
        QVERIFY(click(w->pageAt(List), QStringLiteral("compareButton")));
        QCOMPARE(compared,
                 QStringList({QStringLiteral("Rₑ (Ω)=–"), QStringLiteral("Qms=–"),
                              QStringLiteral("BL (Tm)=–"), QStringLiteral("Xmax (mm)=–")}));

        // The whole row, in the detail view.
        QVERIFY(doubleClickRow(*w, QStringLiteral("W2")));
        QCOMPARE(currentPage(*w), int(Detail));
        QWidget* detail = w->pageAt(Detail);
        for (const char* label : {"valueRe", "valueQms", "valueBL", "valueXmax"})
            QVERIFY2(labelText(detail, label) == QStringLiteral("–"), label);
        // r_series was written with the same odd value, yet the detail view shows 50.0 Ω for it
        // rather than a dash.
        QCOMPARE(labelText(detail, "valueRSeries"), QStringLiteral("50.0 Ω"));

        // The datasheet page shows the fields empty, never at a limit, and a
        // save of the notes leaves the cells as another program left them.
        QVERIFY(click(detail, QStringLiteral("editButton")));
        QCOMPARE(currentPage(*w), int(Datasheet));
        QWidget* sheet = w->pageAt(Datasheet);
        for (const char* name : {"ReBox", "QmsBox", "BLBox", "XmaxBox"}) {
            auto* box = sheet->findChild<QDoubleSpinBox*>(QLatin1String(name));
            // Each box holds 0 and shows the em dash as its text, not a number at a limit of its
            // range.
            QVERIFY2(box && box->value() == 0 && box->text() == QStringLiteral("—"), name);
        }
        QVERIFY(typeInto(sheet, QStringLiteral("notesEdit"), QStringLiteral("checked")));
        QVERIFY(click(sheet, QStringLiteral("saveButton")));
        QVERIFY2(labelText(sheet, "statusLabel").startsWith(QLatin1String("Saved: Acme W2")),
                 qPrintable(labelText(sheet, "statusLabel")));
        // After the notes were saved, every quoted cell is exactly as the shell left it. Only the
        // notes column now reads "checked".
        QCOMPARE(
            SqliteShell::query(
                databasePath(),
                QStringLiteral("SELECT %1, notes FROM drivers WHERE model = 'W2';").arg(cells)),
            odd + QStringLiteral("|checked"));

        // The export's read writes them as not set.
        QTemporaryDir dir;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        // The file name is queued before Export is clicked, because the export asks for it through
        // the prompter.
        prompter.queueFileName(dir.filePath(QStringLiteral("drivers.csv")));
        QVERIFY(click(w->pageAt(List), QStringLiteral("exportButton")));
        QFile exported(dir.filePath(QStringLiteral("drivers.csv")));
        QVERIFY(exported.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(exported.readAll()).split(QLatin1Char('\n'));
        const QStringList header = lines.first().split(QLatin1Char(','));
        QStringList exportedCells;
        for (const QString& line : lines) {
            const QStringList fields = line.split(QLatin1Char(','));
            // Lines are split on commas, which the test's makes and models do not contain. Field 2
            // holds the model, and each wanted column is found by its header name.
            if (fields.value(2) != QLatin1String("W2"))
                continue;
            for (const char* column : {"Re", "Qms", "BL", "Xmax_mm"})
                exportedCells << fields.value(int(header.indexOf(QLatin1String(column))));
        }
        // The export writes "0" for each value not set.
        QCOMPARE(exportedCells, QStringList({"0", "0", "0", "0"}));

        // The driver choice's read, and the design the driver gives.
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->model()->index(row, 1).data().toString() == QLatin1String("W2"))
                table->selectRow(row);
        }
        QVERIFY(click(w->pageAt(List), QStringLiteral("useButton")));
        QCOMPARE(currentPage(*w), int(Enclosure));
        QWidget* enclosure = w->pageAt(Enclosure);
        // The choice's text formats fs to one decimal and Qts to three, both read from W2's valid
        // cells.
        QCOMPARE(enclosure->findChild<QComboBox*>(QStringLiteral("driverCombo"))->currentText(),
                 QStringLiteral("Acme W2  (fₛ=40.0, Qts=0.400)"));
        for (const char* name : {"reSpin", "qmsSpin", "blSpin"}) {
            auto* box = enclosure->findChild<QDoubleSpinBox*>(QLatin1String(name));
            QVERIFY2(box && box->text() == QStringLiteral("–"), name);
        }
        // The export's own message is the only dialog in the whole test: none of the reads or
        // saves asked about the odd cells.
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Export complete")});
    }

    // One driver's whole road: measured on the quick page, reviewed and saved
    // on the datasheet page, seen in the detail view and the list, used for a
    // model, edited, saved back and deleted.
    void quickMeasurementToDeletion()
    {
        ScriptedPrompter prompter;
        Window w;
        // All four pages are taken once up front. Pages are built in place and not replaced, so
        // the pointers stay valid throughout the test.
        auto* quick = page<QuickEntryWidget>(*w);
        auto* datasheet = page<DatasheetEntryWidget>(*w);
        auto* detail = page<DriverDetailWidget>(*w);
        auto* enclosure = page<EnclosureWidget>(*w);

        QTest::keyClick(w.w.get(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(currentPage(*w), int(Quick));
        QVERIFY(enter(quick, quickReadings));
        // Calculate moves to the datasheet page, filled with the measured make and model, for
        // review before saving.
        QVERIFY(click(quick, QStringLiteral("quickCalculate")));
        QCOMPARE(currentPage(*w), int(Datasheet));
        QCOMPARE(datasheet->findChild<QLineEdit*>(QStringLiteral("makeEdit"))->text(),
                 QStringLiteral("Acme Audio"));

        // The sensitivity the measurement leaves empty is taken as calculated.
        prompter.queueButton(QMessageBox::Yes);
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));
        QCOMPARE(currentPage(*w), int(Detail));
        QCOMPARE(labelText(detail, "valueMake"), QStringLiteral("Acme Audio"));
        QCOMPARE(labelText(detail, "valueModel"), QStringLiteral("W8-100"));
        // The sidebar shows the driver count and the library's file name. The status bar shows the
        // full path and the count.
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 1 driver\ncorvane_drivers.db"));
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("Database open: %1  (1 driver)").arg(databasePath()));

        // Qts > 0 and Vas > 0 came from the derivation, so the page takes it.
        QVERIFY(click(detail, QStringLiteral("useButton")));
        QCOMPARE(currentPage(*w), int(Enclosure));
        QCOMPARE(enclosure->findChild<QListWidget*>(QStringLiteral("modelList"))->count(), 1);

        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(currentPage(*w), int(List));
        QCOMPARE(driverTable(*w)->model()->rowCount(), 1);
        QVERIFY(doubleClickRow(*w, QStringLiteral("W8-100")));
        QCOMPARE(currentPage(*w), int(Detail));

        // The edit renames the model, and the count stays at 1 driver: the save updated the row
        // instead of adding one.
        QVERIFY(click(detail, QStringLiteral("editButton")));
        QCOMPARE(currentPage(*w), int(Datasheet));
        QVERIFY(enter(datasheet, {QStringLiteral("modelEdit=W8-200")}));
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));
        QCOMPARE(currentPage(*w), int(Detail));
        QCOMPARE(labelText(detail, "valueModel"), QStringLiteral("W8-200"));
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 1 driver\ncorvane_drivers.db"));

        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), 1);
        QCOMPARE(driverTable(*w)->model()->index(0, 1).data().toString(), QStringLiteral("W8-200"));
        QVERIFY(doubleClickRow(*w, QStringLiteral("W8-200")));

        // The Yes answers the delete question. The titles list shows that the whole test asked
        // exactly two questions.
        prompter.queueButton(QMessageBox::Yes);
        QVERIFY(click(detail, QStringLiteral("deleteButton")));
        QCOMPARE(prompter.titles(), (QStringList{QStringLiteral("Values left empty"),
                                                 QStringLiteral("Delete driver")}));
        // A confirmed delete goes to the list, which is now empty, and every detail value returns
        // to the en dash.
        QCOMPARE(currentPage(*w), int(List));
        QCOMPARE(driverTable(*w)->model()->rowCount(), 0);
        // Cleared: every value back to the dash.
        QCOMPARE(labelText(detail, "valueMake"), QStringLiteral("–"));
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 0 drivers\ncorvane_drivers.db"));
    }

    void wizardResultOpensAsNewEntry()
    {
        ScriptedPrompter prompter;
        // The queued callback runs the real wizard to its end when Ctrl+5 opens it.
        prompter.queueDialog(runWizardToEnd);
        Window w;
        auto* datasheet = page<DatasheetEntryWidget>(*w);

        QTest::keyClick(w.w.get(), Qt::Key_5, Qt::ControlModifier);
        // Exactly one dialog ran, and its result opened on the datasheet page with the wizard's
        // make.
        QCOMPARE(prompter.dialogsRun, 1);
        QCOMPARE(currentPage(*w), int(Datasheet));
        QCOMPARE(datasheet->findChild<QLineEdit*>(QStringLiteral("makeEdit"))->text(),
                 QStringLiteral("Wizard Make"));
        // The datasheet page counts as New Entry, so that sidebar entry is checked.
        QVERIFY(navButton(*w, QStringLiteral("New Entry"))->isChecked());

        // The sensitivity the measurement leaves empty is taken as calculated.
        prompter.queueButton(QMessageBox::Yes);
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));
        QCOMPARE(currentPage(*w), int(Detail));
        QCOMPARE(labelText(page<DriverDetailWidget>(*w), "valueModel"), QStringLiteral("WZ-8"));
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 1 driver\ncorvane_drivers.db"));
        // The wizard is deleted once the event loop runs again.
        QPointer<QWizard> wizard = w->findChild<QWizard*>();
        QTRY_VERIFY(wizard.isNull());
    }

    // A measured record that carries an id still becomes a new row.
    void measuredRecordWithIdIsStoredAsNew()
    {
        const QList<int> ids = storeDrivers({driver(QStringLiteral("Old"), QStringLiteral("One"))});
        ScriptedPrompter prompter;
        Window w;
        DriverRecord measured = driver(QStringLiteral("New"), QStringLiteral("Two"));
        // The measured record carries the id of the stored "Old One". Saving it must give 2
        // drivers in the library, not overwrite the old one.
        measured.id = ids.first();
        emit page<QuickEntryWidget>(*w)->recordCalculated(measured);
        QCOMPARE(currentPage(*w), int(Datasheet));
        QVERIFY(click(page<DatasheetEntryWidget>(*w), QStringLiteral("saveButton")));
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 2 drivers\ncorvane_drivers.db"));
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), 2);
    }

    // Ids that name no stored driver change no page and say nothing; a
    // stored driver that is not valid still opens, so it can be mended.
    void idsOfDriversNotStoredChangeNothing_data()
    {
        // Rows with "nameless" use the stored driver's real id, which has an empty model. The
        // other rows use 9999, which names no row. page is the slot expected afterwards: unchanged
        // List for missing ids, Detail or Datasheet for the nameless driver.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("page");
        QTest::newRow("list double-click, id gone") << QStringLiteral("select") << int(List);
        QTest::newRow("list edit, id gone") << QStringLiteral("edit") << int(List);
        QTest::newRow("enclosure edit, id gone") << QStringLiteral("enclosure edit") << int(List);
        QTest::newRow("list double-click, no model")
            << QStringLiteral("select nameless") << int(Detail);
        QTest::newRow("list edit, no model") << QStringLiteral("edit nameless") << int(Datasheet);
    }
    void idsOfDriversNotStoredChangeNothing()
    {
        QFETCH(QString, signal);
        QFETCH(int, page);
        // The driver is stored with an empty model, so it is not a valid driver but does exist.
        const QList<int> ids = storeDrivers({driver(QStringLiteral("Make"), QString())});
        const int id = signal.endsWith(QLatin1String("nameless")) ? ids.first() : 9999;
        ScriptedPrompter prompter;
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(currentPage(*w), int(List));
        if (signal.startsWith(QLatin1String("select")))
            emit AppFixture::page<DriverListWidget>(*w)->driverSelected(id);
        else if (signal.startsWith(QLatin1String("edit")))
            emit AppFixture::page<DriverListWidget>(*w)->editRequested(id);
        else
            emit AppFixture::page<EnclosureWidget>(*w)->editDriverRequested(id);
        // A missing id leaves the list showing and shows no dialog. The nameless driver opens on
        // the page that its signal asks for.
        QCOMPARE(currentPage(*w), page);
        QVERIFY(prompter.shown.isEmpty());
    }

    // A library driver edited and saved after a design took it: the design
    // keeps the values it took, and the enclosure page says so as the save
    // reaches it.
    void savedDriverIsToldToItsDesigns()
    {
        // Vas is stored as 0.050434, and the design holds it in litres: 0.050434 × 1000 = 50.434
        // L. The message names that figure against the 60 L typed on the datasheet page.
        const QList<int> ids =
            storeDrivers({driver(QStringLiteral("Acme"), QStringLiteral("W2"), 40, 0.4, 0.050434)});
        ScriptedPrompter prompter;
        Window w;
        auto* enclosure = page<EnclosureWidget>(*w);
        enclosure->addModelForDriver(ids.first());
        // A design takes the driver first, then the enclosure page asks for the driver to be
        // edited, as its editor would.
        emit enclosure->editDriverRequested(ids.first());
        QCOMPARE(currentPage(*w), int(Datasheet));
        auto* datasheet = page<DatasheetEntryWidget>(*w);
        QVERIFY(enter(datasheet, {QStringLiteral("VasBox=60")}));
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));

        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Library drivers changed")});
        QVERIFY2(prompter.shown.first().text.contains(
                     QStringLiteral("Vas 50.434 L in the design, 60 L in the library")),
                 qPrintable(prompter.shown.first().text));
        // The design keeps the value it took, and the enclosure page only reports the new one.
        QCOMPARE(enclosure->designs().first().Vas_L, 0.050434 * 1000);
        QTest::keyClick(w.w.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(currentPage(*w), int(Enclosure));
        // Going back to the enclosure page shows the message no second time.
        QCOMPARE(prompter.shown.size(), 1);
    }

    // A design took "Acme W1"; then the driver is renamed, its fs changed,
    // or both. Saved so on this program's datasheet page, the driver stays
    // the design's: its automatic name follows the new name, and a changed
    // value is told as any edit is. Renamed by another program (the sqlite3
    // shell), the id names another driver to the design, which keeps its
    // values as a manual entry, as for every action on a driver.
    void ownEditKeepsTheDesignsDriver_data()
    {
        // here picks the datasheet page or the sqlite3 shell as the editor. fs is "" when fs is
        // left unchanged. bound says whether the design should still hold the driver's id
        // afterwards.
        QTest::addColumn<bool>("here");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("fs"); // "" when left as it is
        QTest::addColumn<bool>("bound");
        QTest::newRow("renamed here") << true << "W1b"
                                      << "" << true;
        QTest::newRow("fs changed here") << true << "W1"
                                         << "45" << true;
        QTest::newRow("renamed and fs changed here") << true << "W1b"
                                                     << "45" << true;
        QTest::newRow("renamed elsewhere") << false << "W1b"
                                           << "" << false;
        QTest::newRow("renamed and fs changed elsewhere") << false << "W1b"
                                                          << "45" << false;
    }
    void ownEditKeepsTheDesignsDriver()
    {
        QFETCH(bool, here);
        QFETCH(QString, model);
        QFETCH(QString, fs);
        QFETCH(bool, bound);
        const QList<int> ids = storeDrivers({driver(QStringLiteral("Acme"), QStringLiteral("W1"))});
        ScriptedPrompter prompter;
        Window w;
        auto* enclosure = page<EnclosureWidget>(*w);
        enclosure->addModelForDriver(ids.first());
        // The design's automatic name is built from make, model, volume and alignment: "Acme W1 /
        // 40 L / sealed".
        const BoxModel took = enclosure->designs().first();
        QCOMPARE(took.name, QStringLiteral("Acme W1 / 40 L / sealed"));
        if (here) {
            emit enclosure->editDriverRequested(ids.first());
            QCOMPARE(currentPage(*w), int(Datasheet));
            auto* datasheet = page<DatasheetEntryWidget>(*w);
            QStringList entries = {QStringLiteral("modelEdit=") + model};
            if (!fs.isEmpty())
                entries << QStringLiteral("fsBox=") + fs;
            QVERIFY(enter(datasheet, entries));
            QVERIFY(click(datasheet, QStringLiteral("saveButton")));
        } else {
            // %2 adds ", fs = 45" only when fs is given. For the last row the shell runs "UPDATE
            // drivers SET model = 'W1b', fs = 45;". An empty result means the shell reported no
            // error.
            QCOMPARE(
                SqliteShell::run(
                    AppFixture::databasePath(),
                    QStringLiteral("UPDATE drivers SET model = '%1'%2;")
                        .arg(model, fs.isEmpty() ? QString() : QStringLiteral(", fs = ") + fs)),
                QString());
            // The enclosure page already shows. The shortcut is pressed before the designs are
            // read again, and the rows below expect the page to have found the rename by then.
            QTest::keyClick(w.w.get(), Qt::Key_1, Qt::ControlModifier);
        }

        const BoxModel design = enclosure->designs().first();
        // A design that lost its driver holds -1 as its driver id.
        QCOMPARE(design.driverId, bound ? ids.first() : -1);
        // In every case the design keeps the values it took.
        QVERIFY(sameAcoustics(design, took));
        // Only a design that keeps its driver renames itself after the new model.
        QCOMPARE(design.name,
                 bound ? QStringLiteral("Acme %1 / 40 L / sealed").arg(model) : took.name);
        const QString unbound = QStringLiteral(
            "These designs' library drivers were deleted, or their ids now name other drivers. "
            "They are kept as manual entries with their own values:\n• design 1 \"Acme W1 / 40 L "
            "/ sealed\"");
        const QString told = prompter.shown.isEmpty() ? QString() : prompter.shown.first().text;
        // There are three outcomes: unbound designs are listed as manual entries; a rename alone
        // says nothing; a changed fs is reported per design as 40 Hz against 45 Hz.
        if (!bound)
            QCOMPARE(told, unbound);
        else if (fs.isEmpty())
            QCOMPARE(prompter.titles(), QStringList());
        else
            QCOMPARE(told,
                     QStringLiteral("These designs hold other values than their library drivers, "
                                    "which were changed after the designs took them. They keep "
                                    "their own values:\n• design 1 \"Acme %1 / 40 L / sealed\" "
                                    "(Acme %1): fs 40 Hz in the design, 45 Hz in the library\n\n"
                                    "Reset, on the DRIVER tab of the design shown, takes the "
                                    "library's values.")
                         .arg(model));
        QCOMPARE(prompter.shown.size(), bound && fs.isEmpty() ? 0 : 1);
        // Told once: the next reading of the library finds nothing new.
        enclosure->refreshDriverList();
        QCOMPARE(prompter.shown.size(), bound && fs.isEmpty() ? 0 : 1);
    }

    // The enclosure page's own editor hands a stored driver to the datasheet page.
    void enclosureEditOpensDatasheet()
    {
        storeDrivers({driver(QStringLiteral("Make"), QStringLiteral("E1"))});
        Window w;
        // In the fresh file the single driver has id 1.
        emit page<EnclosureWidget>(*w)->editDriverRequested(1);
        QCOMPARE(currentPage(*w), int(Datasheet));
        QCOMPARE(page<DatasheetEntryWidget>(*w)->findChild<QLineEdit*>("modelEdit")->text(),
                 QStringLiteral("E1"));
    }

    // A driver without Qts or Vas can be no model: the user is told why and
    // stays on the driver.
    void useForEnclosure_data()
    {
        // models is the number of designs expected afterwards. missing is the reason expected in
        // the message, empty when the driver can be used.
        QTest::addColumn<double>("Qts");
        QTest::addColumn<double>("Vas");
        QTest::addColumn<int>("models");
        QTest::addColumn<QString>("missing");
        QTest::newRow("usable") << 0.4 << 0.05 << 1 << QString();
        QTest::newRow("no Qts") << 0.0 << 0.05 << 0 << QStringLiteral("Qts must be > 0");
        QTest::newRow("no Vas") << 0.4 << 0.0 << 0 << QStringLiteral("Vas must be > 0");
    }
    void useForEnclosure()
    {
        QFETCH(double, Qts);
        QFETCH(double, Vas);
        QFETCH(int, models);
        QFETCH(QString, missing);
        storeDrivers({driver(QStringLiteral("Make"), QStringLiteral("U1"), 40, Qts, Vas)});
        ScriptedPrompter prompter;
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(doubleClickRow(*w, QStringLiteral("U1")));
        QCOMPARE(currentPage(*w), int(Detail));
        QVERIFY(click(page<DriverDetailWidget>(*w), QStringLiteral("useButton")));
        // An unusable driver keeps the user on the detail view with one "Use for Enclosure"
        // message naming the missing value.
        QCOMPARE(currentPage(*w), missing.isEmpty() ? int(Enclosure) : int(Detail));
        QCOMPARE(w->findChild<QListWidget*>(QStringLiteral("modelList"))->count(), models);
        if (missing.isEmpty()) {
            QVERIFY(prompter.shown.isEmpty());
        } else {
            QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Use for Enclosure")});
            QVERIFY(prompter.shown.first().text.contains(missing));
        }
    }

    // Saves that name no row update the status line and leave the page.
    void saveWithoutIdUpdatesStatusOnly()
    {
        ScriptedPrompter prompter;
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_4, Qt::ControlModifier);
        // The shell inserts a row behind the page, so the status texts can only show it by
        // counting the library again.
        QVERIFY(execAsAnotherProgram(
            QStringLiteral("INSERT INTO drivers (make, model, fs) VALUES ('A', 'B', 30)")));
        // -1 names no row. The page stays where it is, and both status texts recount and show 1
        // driver.
        emit page<DatasheetEntryWidget>(*w)->driverSaved(-1);
        QCOMPARE(currentPage(*w), int(Datasheet));
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 1 driver\ncorvane_drivers.db"));
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("Database open: %1  (1 driver)").arg(databasePath()));
    }

    // After a delete on the list or an import the list reports a change (-1
    // for an import); the list and both status texts catch up at once.
    void listChangeRefreshesStatus_data()
    {
        // An import is reported as -1 and a delete by the driver's id. Either way the list and
        // both status texts must show the library as it now is.
        QTest::addColumn<int>("reported");
        QTest::newRow("after an import") << -1;
        QTest::newRow("after a delete") << 1;
    }
    void listChangeRefreshesStatus()
    {
        QFETCH(int, reported);
        ScriptedPrompter prompter;
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), 0);
        QVERIFY(execAsAnotherProgram(
            QStringLiteral("INSERT INTO drivers (make, model, fs) VALUES ('A', 'B', 30)")));
        emit page<DriverListWidget>(*w)->deleteRequested(reported);
        QCOMPARE(driverTable(*w)->model()->rowCount(), 1);
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 1 driver\ncorvane_drivers.db"));
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("Database open: %1  (1 driver)").arg(databasePath()));
    }

    // The question shows make and model as typed, markup and placeholders
    // included; No keeps everything, Yes deletes and shows the list.
    void deleteFromDetail_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("no") << int(QMessageBox::No) << int(Detail) << 2;
        QTest::newRow("yes") << int(QMessageBox::Yes) << int(List) << 1;
    }
    void deleteFromDetail()
    {
        QFETCH(int, answer);
        QFETCH(int, page);
        QFETCH(int, rowsLeft);
        // The make and model contain %1, %2 and HTML markup. The expected question shows them
        // verbatim, so the text reaches the question as typed.
        storeDrivers({driver(QStringLiteral("50%2 <b>Bold</b>"), QStringLiteral("%1 Pro")),
                      driver(QStringLiteral("Other"), QStringLiteral("Keep"))});
        ScriptedPrompter prompter;
        prompter.queueButton(QMessageBox::StandardButton(answer));
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(doubleClickRow(*w, QStringLiteral("%1 Pro")));
        QVERIFY(click(AppFixture::page<DriverDetailWidget>(*w), QStringLiteral("deleteButton")));

        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].icon, QMessageBox::Question);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Delete driver"));
        QCOMPARE(prompter.shown[0].text,
                 QStringLiteral("Permanently delete  50%2 <b>Bold</b> %1 Pro?"));
        // No keeps both rows and the detail view. Yes deletes one row and moves to the list.
        QCOMPARE(currentPage(*w), page);
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), rowsLeft);
        // The count takes an "s" only when it is not 1: "1 driver", "2 drivers".
        QCOMPARE(
            sidebarStatusLabel(*w)->text(),
            QStringLiteral("Database: %1 driver%2\ncorvane_drivers.db")
                .arg(QString::number(rowsLeft), rowsLeft == 1 ? QString() : QStringLiteral("s")));
    }

    // The detail view shows "Acme W1" as it was read; then another program
    // replaces, deletes or hides its row, or replaces it while the delete
    // question is open. Edit, Use for Enclosure and Delete say so and change
    // nothing: no datasheet opens, no design is made, nothing is deleted.
    void detailActsOnlyOnTheDriverShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("title");
        // The replacing statement gives id 1 another make, model, fs and Vas. The other statements
        // delete the row or rename the table so that reads fail.
        const QString replace = QStringLiteral(
            "UPDATE drivers SET make='Other', model='X1', fs=55, Vas=0.07 WHERE id=1");
        for (const char* action : {"editButton", "useButton", "deleteButton"}) {
            QTest::addRow("%s, replaced", action) << action << replace << "Driver not found";
            QTest::addRow("%s, deleted", action) << action << "DELETE FROM drivers WHERE id=1"
                                                 << "Driver not found";
            QTest::addRow("%s, unreadable", action)
                << action << "ALTER TABLE drivers RENAME TO kept"
                << "Database error";
        }
        // A leading '?' marks SQL that is to run while the delete question is open, not before the
        // click.
        QTest::newRow("deleteButton, replaced during the question")
            << "deleteButton" << QString(replace).prepend(u'?') << "Driver not found";
    }
    void detailActsOnlyOnTheDriverShown()
    {
        QFETCH(QString, action);
        QFETCH(QString, elsewhere);
        QFETCH(QString, title);
        storeDrivers({driver(QStringLiteral("Acme"), QStringLiteral("W1")),
                      driver(QStringLiteral("Acme"), QStringLiteral("W2"))});
        ChangingPrompter prompter;
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(doubleClickRow(*w, QStringLiteral("W1")));
        QCOMPARE(currentPage(*w), int(Detail));
        const bool duringQuestion = elsewhere.startsWith(u'?');
        if (duringQuestion) {
            // The '?' is stripped, and Yes is queued so the delete would go ahead if the view did
            // not check the row again.
            prompter.sql = elsewhere.mid(1);
            prompter.queueButton(QMessageBox::Yes);
        } else {
            QVERIFY(execAsAnotherProgram(elsewhere));
        }
        auto* detail = page<DriverDetailWidget>(*w);
        QVERIFY(click(detail, action));

        // When the change comes during the question, the delete question is followed by the
        // report. Otherwise the report is the only dialog.
        const QStringList asked =
            duringQuestion ? QStringList{"Delete driver", title} : QStringList{title};
        QCOMPARE(prompter.titles(), asked);
        QCOMPARE(prompter.ran, duringQuestion);
        const bool unreadable = elsewhere.startsWith(QLatin1String("ALTER"));
        // The table is renamed back before the list and the later row count read the library
        // again.
        if (unreadable) {
            QVERIFY(execAsAnotherProgram(QStringLiteral("ALTER TABLE kept RENAME TO drivers")));
            QVERIFY2(prompter.shown.last().text.startsWith(
                         "The driver could not be read from the library:\n"),
                     qPrintable(prompter.shown.last().text));
            QCOMPARE(currentPage(*w), int(Detail));
        } else {
            QVERIFY2(prompter.shown.last().text.startsWith(
                         "\u201CAcme W1\u201D is no longer where this view found it: "),
                     qPrintable(prompter.shown.last().text));
            QVERIFY2(prompter.shown.last().text.endsWith(
                         "Nothing was changed. The list now shows the library as it is; "
                         "select the driver again."),
                     qPrintable(prompter.shown.last().text));
            // The view forgot the driver; the list shows the library as it is.
            QCOMPARE(currentPage(*w), int(List));
            QCOMPARE(labelText(detail, "valueModel"), QStringLiteral("–"));
        }
        // None of the actions made a design.
        QVERIFY(page<EnclosureWidget>(*w)->designs().isEmpty());
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        const bool deletedElsewhere = elsewhere.startsWith(QLatin1String("DELETE"));
        // Only the deleting statement removed a row. Every other case still holds both drivers.
        QCOMPARE(driverTable(*w)->model()->rowCount(), deletedElsewhere ? 1 : 2);
    }

    // Two samples of "Acme W2", fs 40 and fs 99; the detail view shows one,
    // then the sqlite3 shell, as another program, puts each sample's fs under
    // the other's id (an import of them in the other order does that), before
    // the action or while the delete question is open. Edit, Use for
    // Enclosure and Delete act on neither: the list shows the library as it
    // is and the user is told what differs.
    void detailActsOnTheValuesShown_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("duringQuestion");
        for (const char* action : {"editButton", "useButton", "deleteButton"})
            QTest::newRow(action) << action << false;
        QTest::newRow("deleteButton, during the question") << "deleteButton" << true;
    }
    void detailActsOnTheValuesShown()
    {
        QFETCH(QString, action);
        QFETCH(bool, duringQuestion);
        storeDrivers({driver(QStringLiteral("Acme"), QStringLiteral("W2"), 40),
                      driver(QStringLiteral("Acme"), QStringLiteral("W2"), 99)});
        // CASE exchanges the two fs values: the row holding 40 gets 99, and the row holding 99
        // gets 40. Ids, makes and models stay, so only fs shows the change.
        const QString swap = QStringLiteral("UPDATE drivers SET fs = CASE fs WHEN 40 THEN 99 ELSE "
                                            "40 END;");
        // Swaps the samples as the delete question is asked, then answers.
        class SwappingPrompter : public ScriptedPrompter {
        public:
            QString sql;
            // error starts as "not asked". Its empty value after the click proves the shell ran
            // during the question and succeeded.
            QString error = QStringLiteral("not asked");
            QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) override
            {
                if (title == QLatin1String("Delete driver") && !sql.isEmpty())
                    error = SqliteShell::run(AppFixture::databasePath(), sql);
                return ScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton);
            }
        } prompter;
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(doubleClickRow(*w, QStringLiteral("W2")));
        QCOMPARE(currentPage(*w), int(Detail));
        auto* detail = page<DriverDetailWidget>(*w);
        // The id shown is taken from the view, since either sample may have opened. It is then
        // named in the expected message.
        const int id = detail->shownDriver().id;
        if (duringQuestion) {
            prompter.sql = swap;
            prompter.queueButton(QMessageBox::Yes);
        } else {
            QCOMPARE(SqliteShell::run(AppFixture::databasePath(), swap), QString());
        }
        QVERIFY(click(detail, action));

        if (duringQuestion)
            QCOMPARE(prompter.error, QString());
        QCOMPARE(prompter.titles(), duringQuestion
                                        ? QStringList({"Delete driver", "Driver changed"})
                                        : QStringList{"Driver changed"});
        QCOMPARE(prompter.shown.last().text,
                 QStringLiteral("\u201CAcme W2\u201D (id=%1) is no longer as this view found it: "
                                "another window or program changed its fs, or put another driver "
                                "of that make and model under its number, since the view was "
                                "read. Nothing was changed. The list now shows the library as it "
                                "is; select the driver again.")
                     .arg(id));
        QCOMPARE(currentPage(*w), int(List));
        QVERIFY(page<EnclosureWidget>(*w)->designs().isEmpty());
        // Both samples remain in the list and in the file. The shell's count(*) returns "2".
        QCOMPARE(driverTable(*w)->model()->rowCount(), 2);
        QCOMPARE(SqliteShell::query(AppFixture::databasePath(), "SELECT count(*) FROM drivers;"),
                 QStringLiteral("2"));
    }

    // A driver typed on the datasheet page with one value typed and one
    // computed keeps both origins, and the list paints them in the legend's
    // colours, with the application's style sheet in force as in the program.
    void originColoursReachTheList_data()
    {
        QTest::addColumn<Theme::Mode>("mode");
        QTest::newRow("dark") << Theme::Dark;
        QTest::newRow("light") << Theme::Light;
    }
    void originColoursReachTheList()
    {
        QFETCH(Theme::Mode, mode);
        // The mode is set before the style sheet is applied, so the application's sheet carries
        // that mode's colours, as in the program.
        Theme::instance()->setMode(mode);
        Theme::instance()->applyTo(qApp);
        const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        ScriptedPrompter prompter;
        Window w;
        auto* datasheet = page<DatasheetEntryWidget>(*w);
        QTest::keyClick(w.w.get(), Qt::Key_4, Qt::ControlModifier);
        QVERIFY(enter(datasheet, {QStringLiteral("makeEdit=Acme"), QStringLiteral("modelEdit=X1"),
                                  QStringLiteral("fsBox=40"), QStringLiteral("ReBox=6.2"),
                                  QStringLiteral("QmsBox=5"), QStringLiteral("QesBox=0.5")}));
        // QtsButton computes Qts from the typed Qms and Qes, so Qts is the one calculated value.
        QVERIFY(click(datasheet, QStringLiteral("QtsButton")));
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));

        // The query uses the window's own connection by name. false keeps QSqlDatabase from
        // opening it if it is not already open.
        QSqlQuery stored(QSqlDatabase::database(QStringLiteral("corvane_conn"), false));
        QVERIFY(
            stored.exec(QStringLiteral("SELECT field_origins, user_entered_fields FROM drivers")));
        QVERIFY(stored.next());
        // field_origins holds only the Qts bit, and user_entered_fields the bits of Re, Qms and
        // Qes ORed together.
        QCOMPARE(stored.value(0).toLongLong(), qint64(FieldBit::Qts));
        QCOMPARE(stored.value(1).toLongLong(),
                 qint64(FieldBit::Re | FieldBit::Qms | FieldBit::Qes));
        QVERIFY(!stored.next());

        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QTableView* table = driverTable(*w);
        QCOMPARE(table->model()->rowCount(), 1);
        // Selection highlighting would change the painted colours, so no row is selected before
        // the cells are grabbed.
        table->clearSelection();
        const QList<QColor> legend = legendColours(*w);
        QCOMPARE(legend.size(), 2);
        const QColor text = Theme::instance()->textPrimary();
        // The colour a cell's text is painted in, scrolled into view first.
        const auto ink = [&](int column) {
            const QModelIndex item = table->model()->index(0, column);
            table->scrollTo(item);
            const QImage image = table->viewport()->grab().toImage();
            return inkIn(image, table->visualRect(item) & table->viewport()->rect());
        };
        enum { FsCol = 4, QtsCol = 5, BLCol = 7, ReCol = 8, ModelCol = 1 };
        // Qts must be painted nearer the first legend colour, the calculated one. Re and fs must
        // be nearer the second, the typed one. The model stays nearer the plain text colour.
        QVERIFY(nearerTo(ink(QtsCol), legend[0], text));
        QVERIFY(nearerTo(ink(ReCol), legend[1], text));
        QVERIFY(nearerTo(ink(FsCol), legend[1], text));
        QVERIFY(nearerTo(ink(ModelCol), text, legend[1]));
        // BL was not entered: nothing shows, in no colour.
        QCOMPARE(table->model()->index(0, BLCol).data().toString(), QString());
    }

    // A stored driver that is not valid (fs 0, as an older import stored
    // it) opens in the detail view and for editing, and Use for Enclosure
    // on it says why instead of doing nothing.
    void invalidStoredDriverOpensAndExplains()
    {
        // The third argument gives the driver fs 0, so it exists in the library but is not valid.
        storeDrivers({driver(QStringLiteral("Old"), QStringLiteral("Zero"), 0)});
        ScriptedPrompter prompter;
        Window w;
        auto* detail = page<DriverDetailWidget>(*w);
        auto* list = page<DriverListWidget>(*w);
        auto* enclosure = page<EnclosureWidget>(*w);
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(doubleClickRow(*w, QStringLiteral("Zero")));
        QCOMPARE(currentPage(*w), int(Detail));
        QCOMPARE(labelText(detail, "valueModel"), QStringLiteral("Zero"));

        QVERIFY(click(detail, QStringLiteral("useButton")));
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Use for Enclosure")});
        // The reason is listed as a bullet line, "• fs must be > 0" followed by a newline.
        QVERIFY(prompter.shown.first().text.contains(QStringLiteral("• fs must be > 0\n")));
        QCOMPARE(currentPage(*w), int(Detail));

        // The list comes back as it was left, its row still selected.
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        // The list keeps its selected row, so its own "Use" button acts on the same driver and
        // gives a second message.
        QCOMPARE(driverTable(*w)->selectionModel()->selectedRows().size(), 1);
        QVERIFY(click(list, QStringLiteral("useButton")));
        QCOMPARE(prompter.titles().size(), 2);
        QCOMPARE(currentPage(*w), int(List));
        QCOMPARE(enclosure->findChild<QListWidget*>(QStringLiteral("modelList"))->count(), 0);

        QVERIFY(click(list, QStringLiteral("editButton")));
        QCOMPARE(currentPage(*w), int(Datasheet));
        auto* datasheet = page<DatasheetEntryWidget>(*w);
        QCOMPARE(datasheet->findChild<QLineEdit*>(QStringLiteral("modelEdit"))->text(),
                 QStringLiteral("Zero"));
        QVERIFY(enter(datasheet, {QStringLiteral("fsBox=38")}));
        QVERIFY(click(datasheet, QStringLiteral("saveButton")));
        QCOMPARE(currentPage(*w), int(Detail));
        // After fs 38 is saved, the detail view shows it with two decimals.
        QCOMPARE(labelText(detail, "valueFs"), QStringLiteral("38.00"));
    }

    // Enter on the detail view's delete question keeps the driver.
    void enterOnDeleteQuestionKeepsTheDriver()
    {
        storeDrivers({driver(QStringLiteral("Make"), QStringLiteral("Kept"))});
        // This prompter answers with the Enter key. The driver is still there afterwards, so the
        // question's default answer does not delete.
        EnterKeyPrompter prompter;
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(doubleClickRow(*w, QStringLiteral("Kept")));
        QVERIFY(click(page<DriverDetailWidget>(*w), QStringLiteral("deleteButton")));
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Delete driver")});
        QCOMPARE(currentPage(*w), int(Detail));
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(driverTable(*w)->model()->rowCount(), 1);
    }

    // A delete the database refuses is reported, and the driver stays shown.
    void refusedDeleteIsReported()
    {
        storeDrivers({driver(QStringLiteral("Make"), QStringLiteral("Stuck"))});
        ScriptedPrompter prompter;
        prompter.queueButton(QMessageBox::Yes);
        Window w;
        // Added by another program once the library is open: at opening, a
        // trigger refuses the file.
        QVERIFY(execAsAnotherProgram(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON drivers "
                                                    "BEGIN SELECT RAISE(ABORT, 'rows are kept'); "
                                                    "END")));
        QTest::keyClick(w.w.get(), Qt::Key_2, Qt::ControlModifier);
        QVERIFY(doubleClickRow(*w, QStringLiteral("Stuck")));
        QVERIFY(click(page<DriverDetailWidget>(*w), QStringLiteral("deleteButton")));

        QCOMPARE(prompter.titles(),
                 (QStringList{QStringLiteral("Delete driver"), QStringLiteral("Database error")}));
        // The refusal is reported with the Critical icon, and the detail view and count stay as
        // they were.
        QCOMPARE(prompter.shown[1].icon, QMessageBox::Critical);
        // Refused before the delete, as opening refuses such a file.
        QVERIFY2(prompter.shown[1].text.contains(
                     QLatin1String("it holds the trigger keep (on drivers)")),
                 qPrintable(prompter.shown[1].text));
        QCOMPARE(currentPage(*w), int(Detail));
        QCOMPARE(labelText(page<DriverDetailWidget>(*w), "valueModel"), QStringLiteral("Stuck"));
        QCOMPARE(sidebarStatusLabel(*w)->text(),
                 QStringLiteral("Database: 1 driver\ncorvane_drivers.db"));
    }

    // Which of the three checkable entries is checked follows the page.
    void checkMarksFollowPage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("enclosure");
        QTest::addColumn<bool>("database");
        QTest::addColumn<bool>("newEntry");
        // index is the page shown. The three flags are the expected checks on the Enclosure Model,
        // Driver Database and New Entry entries.
        QTest::newRow("enclosure page") << 0 << true << false << false;
        QTest::newRow("driver list") << 1 << false << true << false;
        QTest::newRow("detail view") << 2 << false << true << false;
        QTest::newRow("quick measurement") << 3 << false << false << true;
        QTest::newRow("datasheet entry") << 4 << false << false << true;
    }
    void checkMarksFollowPage()
    {
        QFETCH(int, index);
        QFETCH(bool, enclosure);
        QFETCH(bool, database);
        QFETCH(bool, newEntry);
        Window w;
        // Start elsewhere, so each row sees a real page change.
        stackOf(*w)->setCurrentIndex(index == 0 ? 1 : 0);
        stackOf(*w)->setCurrentIndex(index);
        QCOMPARE(navButton(*w, QStringLiteral("Enclosure Model"))->isChecked(), enclosure);
        QCOMPARE(navButton(*w, QStringLiteral("Driver Database"))->isChecked(), database);
        QCOMPARE(navButton(*w, QStringLiteral("New Entry"))->isChecked(), newEntry);
        // The settings and about entries open dialogs and are never checkable.
        QVERIFY(!navButton(*w, QStringLiteral("Advanced Settings"))->isCheckable());
        QVERIFY(!navButton(*w, QStringLiteral("About / Method"))->isCheckable());
    }

    // A click on the entry of the page already shown does not uncheck it.
    void clickOnCurrentEntryKeepsCheck_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("page");
        QTest::newRow("enclosure") << QStringLiteral("Enclosure Model") << int(Enclosure);
        QTest::newRow("database") << QStringLiteral("Driver Database") << int(List);
    }
    void clickOnCurrentEntryKeepsCheck()
    {
        QFETCH(QString, entry);
        QFETCH(int, page);
        Window w;
        QPushButton* button = navButton(*w, entry);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(currentPage(*w), page);
        QVERIFY(button->isChecked());
        // A second click on a checked entry would otherwise toggle it off. It must stay checked,
        // and the page must stay the same.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(currentPage(*w), page);
        QVERIFY(button->isChecked());
    }

    // The New Entry menu: each choice, and closing it without one.
    void newEntryMenu_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("newEntryChecked");
        // An empty choice closes the menu without picking anything. The page is unchanged, and New
        // Entry is checked only if the page shown is one of its own.
        QTest::newRow("closed on the enclosure page") << QString() << 0 << 0 << false;
        QTest::newRow("closed on the datasheet page") << QString() << 4 << 4 << true;
        QTest::newRow("quick measurement") << QStringLiteral("⚡") << 0 << 3 << true;
        QTest::newRow("datasheet") << QStringLiteral("📋") << 1 << 4 << true;
        QTest::newRow("wizard") << QStringLiteral("🔬") << 0 << 4 << true;
    }
    void newEntryMenu()
    {
        QFETCH(QString, choice);
        QFETCH(int, startPage);
        QFETCH(int, page);
        QFETCH(bool, newEntryChecked);
        ScriptedPrompter prompter;
        // The wizard row needs its dialog queued before the window exists, so the menu's choice
        // runs the real wizard.
        if (choice == QStringLiteral("🔬"))
            prompter.queueDialog(runWizardToEnd);
        Window w;
        stackOf(*w)->setCurrentIndex(startPage);

        prompter.queueMenuChoice(choice);
        QTest::mouseClick(navButton(*w, QStringLiteral("New Entry")), Qt::LeftButton);

        QCOMPARE(prompter.menus.size(), 1);
        QCOMPARE(prompter.menus.at(0).name, QStringLiteral("sidebarMenu"));
        // Each entry's text carries its shortcut after a tab. The empty string is the separator
        // between the wizard and the datasheet entry.
        QCOMPARE(prompter.menus.at(0).texts,
                 (QStringList{QStringLiteral("⚡  Quick Measurement\tCtrl+3"),
                              QStringLiteral("🔬  Guided Wizard\tCtrl+5"), QString(),
                              QStringLiteral("📋  Manual / Datasheet\tCtrl+4")}));
        QCOMPARE(currentPage(*w), page);
        QCOMPARE(navButton(*w, QStringLiteral("New Entry"))->isChecked(), newEntryChecked);
    }

    // Ctrl+1 to Ctrl+4 switch pages from anywhere in the window.
    void pageShortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("page");
        // Each row starts on another page, so the shortcut must change the page from wherever the
        // window is.
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << 1 << 0;
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << 0 << 1;
        QTest::newRow("Ctrl+2 from the detail view") << int(Qt::Key_2) << 2 << 1;
        QTest::newRow("Ctrl+3") << int(Qt::Key_3) << 0 << 3;
        QTest::newRow("Ctrl+4") << int(Qt::Key_4) << 3 << 4;
    }
    void pageShortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, startPage);
        QFETCH(int, page);
        Window w;
        stackOf(*w)->setCurrentIndex(startPage);
        QTest::keyClick(w.w.get(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(currentPage(*w), page);
    }

    // The quick and datasheet shortcuts start from a cleared form.
    void entryShortcutsClearTheForm_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::newRow("quick") << int(Qt::Key_3) << int(Quick) << QStringLiteral("quickMake");
        QTest::newRow("datasheet")
            << int(Qt::Key_4) << int(Datasheet) << QStringLiteral("makeEdit");
    }
    void entryShortcutsClearTheForm()
    {
        QFETCH(int, key);
        QFETCH(int, page);
        QFETCH(QString, field);
        Window w;
        QTest::keyClick(w.w.get(), Qt::Key(key), Qt::ControlModifier);
        QWidget* form = stackOf(*w)->widget(page);
        // "Left over" is typed, the enclosure page is shown, and the shortcut is pressed again.
        // The form must open empty.
        QVERIFY(typeInto(form, field, QStringLiteral("Left over")));
        QTest::keyClick(w.w.get(), Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(w.w.get(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(currentPage(*w), page);
        QCOMPARE(form->findChild<QLineEdit*>(field)->text(), QString());
    }

    // The other three shortcuts open their dialogs through the prompter.
    void dialogShortcuts_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("title");
        // Each key sequence must open exactly one dialog with the given title. The callback
        // rejects it, and the page stays on the enclosure page.
        QTest::newRow("Ctrl+5") << QKeySequence(Qt::CTRL | Qt::Key_5)
                                << QStringLiteral("Corvane – T/S Parameter Wizard");
        QTest::newRow("Ctrl+,") << QKeySequence(Qt::CTRL | Qt::Key_Comma)
                                << QStringLiteral("Advanced Settings");
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << QStringLiteral("Corvane – About");
    }
    void dialogShortcuts()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, title);
        ScriptedPrompter prompter;
        QString seen;
        prompter.queueDialog([&](QDialog* d) {
            seen = d->windowTitle();
            return int(QDialog::Rejected);
        });
        Window w;
        QTest::keySequence(w.w.get(), keys);
        QCOMPARE(prompter.dialogsRun, 1);
        QCOMPARE(seen, title);
        QCOMPARE(currentPage(*w), int(Enclosure));
    }

    // The sidebar's two settings entries open their dialogs too.
    void dialogEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::newRow("settings") << QStringLiteral("Advanced Settings")
                                  << QStringLiteral("Advanced Settings");
        QTest::newRow("about") << QStringLiteral("About / Method")
                               << QStringLiteral("Corvane – About");
    }
    void dialogEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        ScriptedPrompter prompter;
        QString seen;
        prompter.queueDialog([&](QDialog* d) {
            seen = d->windowTitle();
            return int(QDialog::Rejected);
        });
        Window w;
        QTest::mouseClick(navButton(*w, entry), Qt::LeftButton);
        QCOMPARE(seen, title);
        // Dialog entries do not stay checked after their dialog closes.
        QVERIFY(!navButton(*w, entry)->isChecked());
    }

    // Collapsing is immediate; expanding brings the texts back only when the
    // animation has run.
    void collapseAndExpand()
    {
        Window w;
        auto* sidebar = w->findChild<QWidget*>(QStringLiteral("sidebar"));
        auto* title = w->findChild<QPushButton*>(QStringLiteral("appTitle"));
        auto* inner = w->findChild<QLabel*>(QStringLiteral("appTitleInner"));
        QVERIFY(sidebar && title && inner);
        QLabel* subtitle = nullptr;
        // Several labels share the name appSub, so the subtitle is picked by its text.
        for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("appSub")))
            if (l->text() == QLatin1String("  T/S Parameter Tool"))
                subtitle = l;
        QVERIFY(subtitle);
        const QList<QPushButton*> nav = w->findChildren<QPushButton*>(QStringLiteral("sidebarNav"));
        QCOMPARE(nav.size(), 5);
        const QString accent = sheetColor(Theme::instance()->accent());
        const auto texts = [&] {
            QStringList out;
            for (QPushButton* b : nav)
                out << b->text();
            return out;
        };
        const QStringList expandedTexts = {
            QStringLiteral("Enclosure Model"), QStringLiteral("Driver Database"),
            QStringLiteral("New Entry  ▾"),    QStringLiteral("Advanced Settings"),
            QStringLiteral("About / Method"),
        };
        QCOMPARE(texts(), expandedTexts);
        QCOMPARE(inner->text(), QStringLiteral("<span style='color:%1;'>Cor</span><span "
                                               "style='color:%2;'>vane</span>")
                                    .arg(accent, sheetColor(Theme::instance()->textSecondary())));

        // Collapsing sets the 48-pixel maximum at once and hides the subtitle, the status label
        // and every entry's text. The icons remain on the buttons.
        QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(sidebar->maximumWidth(), 48);
        QVERIFY(subtitle->isHidden());
        QVERIFY(sidebarStatusLabel(*w)->isHidden());
        QCOMPARE(texts(), QStringList(5, QString()));
        QCOMPARE(inner->text(),
                 QStringLiteral("<center><span style='color:%1;'>Cor</span></center>").arg(accent));
        for (QPushButton* b : nav)
            QVERIFY(!b->icon().isNull());
        // The actual width reaches 48 only after the animation. The short mark then gets the
        // title's full width and at least its own preferred height.
        QTRY_COMPARE(sidebar->width(), 48);
        // The short mark is drawn whole inside the narrow bar: as tall as it
        // asks to be, and given the bar's whole width to centre in.
        QTRY_VERIFY(inner->height() >= inner->sizeHint().height());
        QCOMPARE(inner->x(), 0);
        QCOMPARE(inner->width(), title->width());
        QVERIFY(title->geometry().contains(inner->geometry().translated(title->pos())));

        // Expanding raises the maximum to 210 at once, but texts and subtitle stay hidden until
        // the animation has run. QTRY waits for them.
        QTest::mouseClick(title, Qt::LeftButton);
        QCOMPARE(sidebar->maximumWidth(), 210);
        QCOMPARE(texts(), QStringList(5, QString()));
        QVERIFY(subtitle->isHidden());
        QTRY_COMPARE(texts(), expandedTexts);
        QVERIFY(!subtitle->isHidden());
        QVERIFY(!sidebarStatusLabel(*w)->isHidden());
        QTRY_COMPARE(sidebar->width(), 210);
        QTRY_VERIFY(inner->height() >= inner->sizeHint().height());
        QVERIFY(inner->sizeHint().width() <= inner->width());

        QVERIFY(w->close());
        // Closing writes the expanded state to the settings, under ui/sidebarExpanded.
        QCOMPARE(QSettings().value(QStringLiteral("ui/sidebarExpanded")).toBool(), true);
    }

    // A collapsed sidebar at close comes back collapsed.
    void collapsedStateIsStored()
    {
        {
            // The inner scope destroys the first window after its close, so its collapsed state is
            // stored before the second window reads it.
            Window w;
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("appTitle")),
                              Qt::LeftButton);
            QVERIFY(w->close());
        }
        Window again;
        auto* sidebar = again->findChild<QWidget*>(QStringLiteral("sidebar"));
        // The width is 48 at once, with no animation to wait for, and every entry's text is empty.
        QCOMPARE(sidebar->width(), 48);
        for (QPushButton* b : again->findChildren<QPushButton*>(QStringLiteral("sidebarNav")))
            QCOMPARE(b->text(), QString());
    }

    void navIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("painted");
        // Each of the five known names draws something. An unknown or empty name gives a pixmap
        // with no painted pixel.
        QTest::newRow("box") << QStringLiteral("box") << true;
        QTest::newRow("db") << QStringLiteral("db") << true;
        QTest::newRow("pencil") << QStringLiteral("pencil") << true;
        QTest::newRow("gear") << QStringLiteral("gear") << true;
        QTest::newRow("info") << QStringLiteral("info") << true;
        QTest::newRow("unknown name") << QStringLiteral("cog") << false;
        QTest::newRow("empty name") << QString() << false;
    }
    void navIcons()
    {
        QFETCH(QString, name);
        QFETCH(bool, painted);
        const QColor color(QStringLiteral("#3a7bd5"));
        const QPixmap icon = makeNavIcon(name, color);
        // 36×36 device pixels at ratio 2.0 make an 18×18 icon in device-independent units. Every
        // opaque pixel must be the requested colour.
        QCOMPARE(icon.size(), QSize(36, 36));
        QCOMPARE(icon.devicePixelRatio(), 2.0);
        QCOMPARE(icon.deviceIndependentSize(), QSizeF(18, 18));
        bool any = false;
        QVERIFY(paintedOnlyIn(icon, color, &any));
        QCOMPARE(any, painted);
    }

    // After a switch the sidebar is drawn in the new mode's colours.
    void sidebarFollowsTheme_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("to light") << int(Theme::Light);
        QTest::newRow("back to dark") << int(Theme::Dark);
    }
    void sidebarFollowsTheme()
    {
        QFETCH(int, mode);
        Theme* theme = Theme::instance();
        // The window is built in the opposite mode and then switched, so the colours checked can
        // only come from the switch.
        theme->setMode(mode == Theme::Light ? Theme::Dark : Theme::Light);
        Window w;
        theme->setMode(Theme::Mode(mode));

        auto* sidebar = w->findChild<QWidget*>(QStringLiteral("sidebar"));
        QCOMPARE(sidebar->styleSheet(), QStringLiteral("#sidebar { background-color: %1; }")
                                            .arg(sheetColor(theme->sidebarBg())));
        QCOMPARE(sidebarStatusLabel(*w)->styleSheet(),
                 QStringLiteral("color:%1; font-size:8pt; padding:10px 14px;")
                     .arg(sheetColor(theme->textMuted())));
        const QList<QFrame*> separators = sidebar->findChildren<QFrame*>("sidebarSep");
        QCOMPARE(separators.size(), 2);
        for (QFrame* line : separators)
            QCOMPARE(line->styleSheet(), QStringLiteral("color:%1; background:%1; max-height:1px;")
                                             .arg(sheetColor(theme->border())));
        QPushButton* enclosure = navButton(*w, QStringLiteral("Enclosure Model"));
        QVERIFY(enclosure->styleSheet().contains(
            QStringLiteral("color:%1;").arg(sheetColor(theme->textPrimary()))));
        QVERIFY(enclosure->styleSheet().contains(
            QStringLiteral("border-left:3px solid %1;").arg(sheetColor(theme->accent()))));
        bool any = false;
        // The icon's Off state is drawn in the primary text colour and its On state in the accent.
        // paintedOnlyIn resets any on each call, so one flag serves both checks.
        QVERIFY(
            paintedOnlyIn(enclosure->icon().pixmap(QSize(18, 18), 2.0, QIcon::Normal, QIcon::Off),
                          theme->textPrimary(), &any));
        QVERIFY(any);
        QVERIFY(
            paintedOnlyIn(enclosure->icon().pixmap(QSize(18, 18), 2.0, QIcon::Normal, QIcon::On),
                          theme->accent(), &any));
        QVERIFY(any);
    }
};

CORVANE_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
