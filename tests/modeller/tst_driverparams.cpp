/*
 * Checks that the driver-parameter dialog opened from the enclosure page fits the offscreen screen
 * its window is on. It tries both themes and two drivers: a fully measured one and one with
 * datasheet values only. main offers two laptop-sized screens before the QApplication exists and
 * sets the style and font the program starts with. Each row fills one screen with a window holding
 * the page, selects the library driver and clicks the view button. The scripted prompter then
 * measures the dialog while it is shown, and the test checks its frame against that screen's
 * available area.
 */
#include "EnclosureFixture.h"
#include "Theme.h"

#include <QDialog>
#include <QFont>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>

using namespace EnclosureFixture;

namespace {

// A driver measured with the wizard and completed from its datasheet: every
// section of the detail view has rows, so the view is as wide and as tall as
// it gets.
DriverRecord measuredDriver()
{
    // The make begins with the prefix that dialogFitsItsScreen searches the driver combo for. The
    // long model name widens the title, and every field set below fills a row of the detail view.
    DriverRecord r = fullDriver(QStringLiteral("Acmesound"), QStringLiteral("WX-220 Long Model"));
    r.measured_by = QStringLiteral("Bench");
    r.notes = QStringLiteral("Measured after a day of break-in.");
    r.v_meas = 2.2;
    r.r_series = 28;
    r.Zmax = 48.3;
    r.f1 = 22.1;
    r.f2 = 40.7;
    r.delta_m = 0.01;
    r.fo = 24.5;
    r.Dd = 0.17;
    r.Zmin = 6.9;
    r.f3 = 2000;
    r.Z12 = 17.02;
    r.fs_verify = 29.99;
    r.R0 = 8.05;
    r.Cms = 0.0007;
    r.Rms = 1.5;
    r.Le = 0.00065;
    r.spl = 88.4;
    r.Znom = 8;
    r.fLe = 1000;
    r.KLe = 0.0123;
    r.Hg = 6;
    r.Vd = 150;
    return r;
}

// Maps w's top-left corner up through its parents into ancestor's coordinates and keeps w's own
// size. mapTo requires ancestor to be one of w's parents.
QRect inside(const QWidget* w, const QWidget* ancestor)
{
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

} // namespace

class TestDriverParams : public QObject {
    Q_OBJECT

private slots:
    // "View Parameters…" opens wide enough for every column and button of
    // the view and inside the screen it opens on, within 90 % of it: no
    // horizontal scrolling, nothing cut off at the right or the bottom.
    void dialogFitsItsScreen_data()
    {
        // The screen is passed as an index into QGuiApplication::screens(), so the rows depend on
        // the order in which main offers the screens.
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("measured");
        const char* const screens[] = {"1366x768", "1280x800"};
        for (int s = 0; s < 2; ++s) {
            for (bool dark : {true, false}) {
                for (bool measured : {true, false}) {
                    // Eight rows in all: two screens by two themes by two drivers.
                    QTest::addRow("%s, %s, %s", screens[s], dark ? "dark" : "light",
                                  measured ? "measured" : "datasheet")
                        << s << dark << measured;
                }
            }
        }
    }
    void dialogFitsItsScreen()
    {
        QFETCH(int, screen);
        QFETCH(bool, dark);
        QFETCH(bool, measured);
        // The theme is set and applied before the page and dialog are built, so both are laid out
        // under the row's palette.
        Theme::instance()->setMode(dark ? Theme::Dark : Theme::Light);
        Theme::instance()->applyTo(qApp);
        // value() returns null for an index past the end, and the QVERIFY then fails the row
        // instead of crashing on it.
        QScreen* target = QGuiApplication::screens().value(screen);
        QVERIFY(target);
        const QRect room = target->availableGeometry();

        Library lib;
        const int id = lib.add(measured ? measuredDriver() : fullDriver());
        ScriptedPrompter prompter;
        QWidget window;
        // The window covers the target's available area, and the QCOMPARE after exposure confirms
        // it really landed on that screen.
        window.setGeometry(room);
        auto* page = new EnclosureWidget(lib.db.get(), &window);
        page->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), target);
        QComboBox* drivers = combo(*page, "driverCombo");
        drivers->setCurrentIndex(drivers->findText(QStringLiteral("Acme"), Qt::MatchStartsWith));
        QCOMPARE(current(*page).driverId, id);

        QRect opened;
        QSize viewNeeds;
        int horizontalRange = -1;
        QStringList cutOff;
        // The prompter runs this in place of the dialog's own exec. It shows the dialog and waits
        // until it is exposed, so layouts and geometry are final, then records the sizes and
        // accepts. If the dialog is never exposed, the lambda rejects it and `opened` stays
        // invalid, which the QVERIFY after the click reports.
        prompter.queueDialog([&](QDialog* dialog) {
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog))
                return int(QDialog::Rejected);
            opened = dialog->frameGeometry();
            auto* scroll = dialog->findChild<QScrollArea*>();
            viewNeeds = scroll->widget()->sizeHint();
            // A maximum of 0 means the horizontal scroll bar has nothing to scroll.
            horizontalRange = scroll->horizontalScrollBar()->maximum();
            // Every label and button a user can see lies wholly inside the
            // visible part of the view, or inside the dialog.
            const QWidget* viewport = scroll->viewport();
            for (QWidget* w : dialog->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(dialog) ||
                    !(qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)))
                    continue;
                const bool inView = viewport->isAncestorOf(w);
                const QRect r = inside(w, inView ? viewport : static_cast<QWidget*>(dialog));
                const QRect area = inView ? viewport->rect() : dialog->rect();
                // Widgets inside the viewport are tested only against its right edge, because the
                // view may scroll vertically. Every other label or button must lie wholly inside
                // the dialog. For example, a label at x 500 and 200 wide in a 680-wide viewport
                // has right edge 699, past 679, so it is listed.
                if (r.right() > area.right() || (!inView && !area.contains(r)))
                    cutOff << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                        : qobject_cast<QPushButton*>(w)->text());
            }
            return int(QDialog::Accepted);
        });
        // The click runs the page's handler at once, so the queued lambda has already run when the
        // checks below start.
        QTest::mouseClick(child<QPushButton>(*page, "viewParamsButton"), Qt::LeftButton);
        QVERIFY(opened.isValid());

        QVERIFY2(room.contains(opened), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                                       .arg(opened.x())
                                                       .arg(opened.y())
                                                       .arg(opened.width())
                                                       .arg(opened.height())));
        // The +1 absorbs rounding. On a 1366-wide area the limit is 1229.4 + 1 = 1230.4, so a
        // 1230-pixel frame passes and a 1231-pixel one fails.
        QVERIFY(opened.width() <= room.width() * 0.9 + 1);
        QVERIFY(opened.height() <= room.height() * 0.9 + 1);
        // The frame must be strictly wider than the view's size hint for the content to fit
        // without a horizontal scroll bar.
        QVERIFY2(
            opened.width() > viewNeeds.width(),
            qPrintable(
                QStringLiteral("%1 for a view of %2").arg(opened.width()).arg(viewNeeds.width())));
        QCOMPARE(horizontalRange, 0);
        QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(QStringLiteral(" | "))));
    }
};

// Two laptop screens side by side, the sizes the dialog must fit.
int main(int argc, char** argv)
{
    TestSupport::Environment environment;
    QTemporaryDir configDir;
    // The screens are offered before the QApplication is constructed; if that fails, the run ends
    // with 1 and no test runs. Screen 0 is 1366 × 768 at the origin and screen 1 is 1280 × 800 to
    // its right, in the order the row indices use.
    if (!TestSupport::offerOffscreenScreens(configDir, R"([
            {"name": "wide", "x": 0, "y": 0, "width": 1366, "height": 768},
            {"name": "tall", "x": 1366, "y": 0, "width": 1280, "height": 800}])"))
        return 1;
    QApplication app(argc, argv);
    TestSupport::prepareApplication(app);
    // As the program starts: its style and its font size.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The style and 10-point font are set after the application exists and before any widget is
    // built, so every size measured is the one the program starts with.
    QFont font = QApplication::font();
    font.setPointSize(10);
    QApplication::setFont(font);
    TestDriverParams tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestSupport::exec(tc, argc, argv);
}
#include "tst_driverparams.moc"
