/*
 * Qt Test checks on the enclosure page as it is built and as it reacts: tab order and which tabs
 * are enabled, starting drive power, splitter limits, the range and kind of every parameter field,
 * how the wheel acts on them, the depth slider, dash display, and text contrast in both theme
 * modes. Helpers in the anonymous namespace send a wheel notch, build a model from the fixture
 * driver, bring a field's tab forward, and pair a painted text colour with the background sampled
 * from a page grab. The spinBoxes rows share one page held in spinBoxPage, which init drops before
 * any other test and cleanupTestCase drops at the end. The theme tests clear the application style
 * sheet when done, because qApp and the Theme singleton carry over into later tests.
 */
#include "Contrast.h"
#include "DriverValues.h"
#include "EnclosureFixture.h"
#include "TextRecorder.h"

#include "PlotBase.h"
#include "SpinBoxes.h"
#include "Theme.h"

#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

using namespace EnclosureFixture;

namespace {

// Collects each tab's text in index order, so a single QCOMPARE checks both the order and the
// count.
QStringList tabTitles(const QTabWidget* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// One notch of the wheel over the middle of w.
void turnWheel(QWidget* w)
{
    // The event goes to the widget's centre, in local and global coordinates, with a zero pixel
    // delta and an angle delta of 120 (one standard notch), not inverted.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the caller can read the value straight after the call.
    QApplication::sendEvent(w, &event);
}

// Which spin box subclass a field must be; it is stored as an int in the data table and checked
// with dynamic_cast against the matching class.
enum Kind { NoScroll, WheelWhenFocused };

// The fixture driver as a design of the given type.
BoxModel designFor(EncType encType)
{
    BoxModel m;
    m.autoName = false;
    m.name = QStringLiteral("design");
    // Copies the fixture's full driver parameters into the model before the enclosure type is set.
    takeDriverValues(m, fullDriver());
    m.encType = encType;
    return m;
}

// Makes current the parameter tab that holds w.
void showTabOf(EnclosureWidget& page, QWidget* w)
{
    auto* tabs = child<QTabWidget>(page, "encParamTabs");
    // Every tab is tested and the loop does not break; if no tab contains w, the current tab is
    // left unchanged.
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(w))
            tabs->setCurrentIndex(i);
    }
}

// The colour of the first text w paints, and the colour most of w's area
// shows on the page.
struct Look {
    // Stays an invalid QColor when w draws no text inside its own rect, and callers test this with
    // isValid.
    QColor text;
    // Sampled from a grab of the whole page, so it includes whatever parents paint behind w.
    QColor background;
};
// Renders w on its own into the recording device to capture its text draw calls and their colours,
// then grabs the page for real pixels. The background is sampled in w's rect mapped into page
// coordinates. Recorded boxes are in w's coordinates, so they are tested against w->rect(), and
// the first text whose centre falls inside wins.
Look lookOf(QWidget& page, QWidget* w)
{
    RecordingDevice device(w->size());
    w->render(&device);
    const QImage image = page.grab().toImage();
    Look look;
    look.background =
        Contrast::backgroundIn(image, QRect(w->mapTo(&page, QPoint(0, 0)), w->size()));
    for (const TextRecorder::Text& t : device.engine.texts) {
        if (w->rect().contains(t.box.center()))
            return {t.color, look.background};
    }
    return look;
}

} // namespace

// Holds one page across the rows of spinBoxes, so that table builds a single page instead of one
// per row.
class TestEnclosureLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<EnclosureWidget> spinBoxPage;

private slots:
    // The spin-box table's page lives through its rows and no further.
    void init()
    {
        // init runs before every data row of every test; skipping the reset only for spinBoxes
        // keeps the page across its rows and frees it as soon as another test starts.
        if (QByteArray(QTest::currentTestFunction()) != "spinBoxes")
            spinBoxPage.reset();
    }
    // Frees the page when spinBoxes is the last test that ran.
    void cleanupTestCase() { spinBoxPage.reset(); }

    void tabsInOrder()
    {
        // The page has no parent and is never shown; this test only reads its state as built.
        EnclosureWidget page(nullptr);
        auto* plots = child<QTabWidget>(page, "encPlotTabs");
        auto* params = child<QTabWidget>(page, "encParamTabs");
        QCOMPARE(tabTitles(plots), (QStringList{"SPL", "GROUP DELAY", "POWER / Z", "EXCURSION",
                                                "PORT V", "MAX SPL"}));
        QCOMPARE(tabTitles(params), (QStringList{"DRIVER", "CHAMBERS", "PORT"}));
        // Only index 4, "PORT V", starts disabled; every other plot tab must be enabled.
        for (int i = 0; i < plots->count(); ++i)
            QCOMPARE(plots->isTabEnabled(i), i != 4);
    }

    // A sealed design's port tabs do nothing, and look it: their text stands
    // out from what is behind it less than an enabled tab's does, in both
    // modes.
    void disabledTabsLookDisabled_data()
    {
        // The mode is carried as an int and cast back to Theme::Mode in the test.
        QTest::addColumn<int>("mode");
        QTest::newRow("dark") << int(Theme::Dark);
        QTest::newRow("light") << int(Theme::Light);
    }
    void disabledTabsLookDisabled()
    {
        QFETCH(int, mode);
        // The mode is applied to qApp before the page is built, so the page is constructed under
        // it.
        Theme::instance()->setMode(Theme::Mode(mode));
        Theme::instance()->applyTo(qApp);
        EnclosureWidget page(nullptr);
        page.resize(1280, 800);
        page.show();
        // Waiting for exposure makes tab geometry and grabbed pixels reflect the laid-out 1280×800
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Adds a design; the checks below require its PORT and PORT V tabs to be disabled.
        QTest::mouseClick(child<QPushButton>(page, "addModelButton"), Qt::LeftButton);
        for (const char* name : {"encParamTabs", "encPlotTabs"}) {
            QTabBar* bar = child<QTabWidget>(page, name)->tabBar();
            // The parameter bar has three tabs (PORT at 2); the plot bar has six (PORT V at 4).
            const int disabled = bar->count() == 3 ? 2 : 4; // PORT, PORT V
            const int enabled = 1;                          // not the current one
            QVERIFY(!bar->isTabEnabled(disabled));
            // Index 1 must be enabled and not current, so two unselected tabs are compared with
            // each other.
            QVERIFY(bar->isTabEnabled(enabled) && bar->currentIndex() != enabled);

            // The recording and the grab are both in the bar's coordinates, so tabRect(index)
            // locates the same tab in both.
            RecordingDevice device(bar->size());
            bar->render(&device);
            const QImage image = bar->grab().toImage();
            // Gives the contrast ratio of the first text centred in the tab against the background
            // sampled in that tab's rect, or 0.0 with a warning when no text lies there.
            const auto look = [&](int index) {
                for (const TextRecorder::Text& t : device.engine.texts) {
                    if (bar->tabRect(index).contains(t.box.center()))
                        return Contrast::ratio(t.color,
                                               Contrast::backgroundIn(image, bar->tabRect(index)));
                }
                qWarning("no text drawn in tab %d", index);
                return 0.0;
            };
            const double off = look(disabled);
            const double on = look(enabled);
            // The enabled tab must read on its own, at least Contrast::minimumRatio.
            QVERIFY2(on >= Contrast::minimumRatio, qPrintable(QString::number(on)));
            // The disabled tab must fall below two thirds of the enabled ratio: with on at 9.0,
            // off must be under 6.0.
            QVERIFY2(off < on / 1.5, qPrintable(QStringLiteral("%1: disabled %2, enabled %3")
                                                    .arg(QLatin1String(name))
                                                    .arg(off)
                                                    .arg(on)));
        }
        // Clears the style sheet the theme put on qApp so later tests start unstyled.
        qApp->setStyleSheet(QString());
    }

    // Each of the four power plots, its power spin box and its per-driver radio must agree on 100
    // W per driver at start.
    void powerPlotsStartAtOneHundredWattsPerDriver()
    {
        EnclosureWidget page(nullptr);
        for (const char* name :
             {"responsePlot", "voltagePlot", "excursionPlot", "portVelocityPlot"}) {
            auto* plot = child<PlotBase>(page, name);
            QCOMPARE(plot->drivePower(), 100.0);
            QVERIFY(plot->isPowerPerDriver());
        }
        for (const char* name :
             {"splPowerSpin", "voltagePowerSpin", "excursionPowerSpin", "portVelocityPowerSpin"})
            QCOMPARE(spin(page, name)->value(), 100.0);
        for (const char* name : {"splPerDriverRadio", "voltagePerDriverRadio",
                                 "excursionPerDriverRadio", "portVelocityPerDriverRadio"})
            QVERIFY(child<QRadioButton>(page, name)->isChecked());
    }

    void splittersNeverCollapse()
    {
        EnclosureWidget page(nullptr);
        const QList<QSplitter*> splitters = page.findChildren<QSplitter*>();
        // Exactly two splitters with two panes each, and no pane may be collapsed by dragging.
        QCOMPARE(splitters.size(), 2);
        for (QSplitter* s : splitters) {
            QCOMPARE(s->count(), 2);
            QVERIFY(!s->isCollapsible(0));
            QVERIFY(!s->isCollapsible(1));
        }
        auto* left = child<QWidget>(page, "encLeftPanel");
        // The left panel is held between 150 and 400 pixels wide.
        QCOMPARE(left->minimumWidth(), 150);
        QCOMPARE(left->maximumWidth(), 400);
    }

    // Every number field of the three parameter tabs, as a user meets it.
    void spinBoxes_data()
    {
        // min, max and initial are doubles even for integer fields; the test converts the integer
        // values before comparing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<double>("initial");
        const auto row = [](const char* name, int kind, double min, double max, int decimals,
                            double step, const char* suffix, double initial) {
            // The row tag is the object name; suffixes are read as UTF-8 because some contain "Ω"
            // or "²".
            QTest::newRow(name) << QString::fromLatin1(name) << kind << min << max << decimals
                                << step << QString::fromUtf8(suffix) << initial;
        };
        // DRIVER: the wheel never changes these.
        row("numDriversSpin", NoScroll, 1, 16, 0, 1, "", 1);
        row("addedMassSpin", NoScroll, 0, 999, 2, 0.5, " g", 0);
        row("subsonicFreqSpin", NoScroll, 5, 120, 1, 1, " Hz", 20);
        // The driver's own values start not set: 0, shown as "–". They reach
        // as far, and show as many decimals, as the driver library's fields.
        row("fsSpin", NoScroll, 0, 2000, 2, 0.1, " Hz", 0);
        row("vasSpin", NoScroll, 0, 99999, 3, 0.1, " L", 0);
        row("qtsSpin", NoScroll, 0, 100, 3, 0.01, "", 0);
        row("qesSpin", NoScroll, 0, 100, 3, 0.01, "", 0);
        row("qmsSpin", NoScroll, 0, 500, 3, 0.1, "", 0);
        row("reSpin", NoScroll, 0, 200, 3, 0.1, " Ω", 0);
        row("mmsSpin", NoScroll, 0, 2000, 3, 0.1, " g", 0);
        row("blSpin", NoScroll, 0, 500, 3, 0.1, " Tm", 0);
        row("sdSpin", NoScroll, 0, 5000, 2, 1, " cm²", 0);
        // CHAMBERS. Fields that show one value on two tabs share range and
        // decimals: tunings 1 … 1000 Hz at 1 decimal, QL 0.5 … 50 at 2.
        row("boxVolSpin", WheelWhenFocused, 1, 10000, 2, 1, " L", 40);
        row("chamberFbSpin", WheelWhenFocused, 1, 1000, 1, 1, " Hz", 35);
        row("chamberQlSpin", WheelWhenFocused, 0.5, 50, 2, 0.1, "", 7);
        row("rearFbSpin", WheelWhenFocused, 1, 1000, 1, 0.5, " Hz", 35);
        row("rearQlSpin", WheelWhenFocused, 0.5, 50, 2, 0.5, "", 7);
        row("frontVolSpin", WheelWhenFocused, 1, 10000, 2, 1, " L", 40);
        row("frontFbSpin", WheelWhenFocused, 1, 1000, 1, 0.5, " Hz", 60);
        row("frontQlSpin", WheelWhenFocused, 0.5, 50, 2, 0.5, "", 7);
        // PORT, main group; depth and bracing ignore the wheel.
        row("portFbSpin", WheelWhenFocused, 1, 1000, 1, 1, " Hz", 35);
        row("portQlSpin", WheelWhenFocused, 0.5, 50, 2, 0.1, "", 7);
        row("numPortsSpin", WheelWhenFocused, 1, 8, 0, 1, "", 1);
        row("portDiameterSpin", WheelWhenFocused, 10, 400, 0, 5, " mm", 75);
        row("portWallThickSpin", WheelWhenFocused, 0.5, 50, 1, 1, " mm", 3);
        row("portInsertSpin", NoScroll, 0, 1000, 0, 5, " mm", 0);
        row("portWidthSpin", WheelWhenFocused, 10, 1000, 0, 1, " mm", 100);
        row("portHeightSpin", WheelWhenFocused, 10, 1000, 0, 1, " mm", 50);
        row("portBracingSpin", NoScroll, 0, 10000, 1, 10, " cm²", 0);
        // PORT, front section of the sixth-order bandpass.
        row("frontPortFbSpin", WheelWhenFocused, 1, 1000, 1, 1, " Hz", 60);
        row("frontPortQlSpin", WheelWhenFocused, 0.5, 50, 2, 0.1, "", 7);
        row("frontNumPortsSpin", WheelWhenFocused, 1, 8, 0, 1, "", 1);
        row("frontPortDiameterSpin", WheelWhenFocused, 10, 400, 0, 5, " mm", 75);
        row("frontPortWallThickSpin", WheelWhenFocused, 0.5, 50, 1, 1, " mm", 3);
        row("frontPortInsertSpin", NoScroll, 0, 1000, 0, 5, " mm", 0);
        row("frontPortWidthSpin", WheelWhenFocused, 10, 1000, 0, 1, " mm", 100);
        row("frontPortHeightSpin", WheelWhenFocused, 10, 1000, 0, 1, " mm", 50);
        row("frontPortBracingSpin", NoScroll, 0, 10000, 1, 10, " cm²", 0);
    }
    void spinBoxes()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, decimals);
        QFETCH(double, step);
        QFETCH(QString, suffix);
        QFETCH(double, initial);
        // Every row reads the same freshly built page, which none of them
        // changes.
        if (!spinBoxPage)
            spinBoxPage = std::make_unique<EnclosureWidget>(nullptr);
        // Looked up as QAbstractSpinBox so one lookup finds both double and integer fields.
        auto* box = spinBoxPage->findChild<QAbstractSpinBox*>(name);
        QVERIFY2(box, qPrintable(name));
        QCOMPARE(box->height(), 26);
        QCOMPARE(box->minimumHeight(), 26);
        // Only double fields are checked for decimals, step and suffix.
        if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) {
            QCOMPARE(d->minimum(), min);
            QCOMPARE(d->maximum(), max);
            QCOMPARE(d->decimals(), decimals);
            QCOMPARE(d->singleStep(), step);
            QCOMPARE(d->suffix(), suffix);
            QCOMPARE(d->value(), initial);
            // Both casts are checked, so a NoScroll row fails if the field is the WheelWhenFocused
            // class, and the reverse.
            QCOMPARE(bool(dynamic_cast<NoScrollSpinBox*>(d)), kind == NoScroll);
            QCOMPARE(bool(dynamic_cast<WheelWhenFocusedSpinBox*>(d)), kind == WheelWhenFocused);
        } else {
            // Any field that is not a QDoubleSpinBox must be a QSpinBox, and its row must give 0
            // decimals; the step and suffix columns are not checked here. For example
            // numDriversSpin must run 1 to 16 and start at 1.
            auto* i = qobject_cast<QSpinBox*>(box);
            QVERIFY(i);
            QCOMPARE(decimals, 0);
            QCOMPARE(double(i->minimum()), min);
            QCOMPARE(double(i->maximum()), max);
            QCOMPARE(double(i->value()), initial);
            QCOMPARE(bool(dynamic_cast<NoScrollIntSpinBox*>(i)), kind == NoScroll);
            QCOMPARE(bool(dynamic_cast<WheelWhenFocusedIntSpinBox*>(i)), kind == WheelWhenFocused);
        }
    }

    // The wheel over a field that ignores it scrolls the tab instead; a field
    // that takes it when focused changes only then.
    void wheelRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("changes");
        // The power spin box keeps its value even with focus, as does the depth field.
        QTest::newRow("power spin, unfocused") << "splPowerSpin" << false << false;
        QTest::newRow("power spin, focused") << "splPowerSpin" << true << false;
        QTest::newRow("depth, focused") << "portInsertSpin" << true << false;
        QTest::newRow("box volume, unfocused") << "boxVolSpin" << false << false;
        QTest::newRow("box volume, focused") << "boxVolSpin" << true << true;
        QTest::newRow("port diameter, focused") << "portDiameterSpin" << true << true;
    }
    void wheelRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, focused);
        QFETCH(bool, changes);
        // Each row builds and shows its own page, because focus and wheel events need a real
        // exposed window.
        EnclosureWidget page(nullptr);
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The parameter tabs take input only while a design holds it.
        QTest::mouseClick(child<QPushButton>(page, "addModelButton"), Qt::LeftButton);
        auto* tabs = child<QTabWidget>(page, "encParamTabs");
        // Every row names a double field; an integer field's name would fail the QVERIFY below.
        auto* box = page.findChild<QDoubleSpinBox*>(name);
        QVERIFY(box);
        // A field can take the focus only on the tab that shows it.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(box))
                tabs->setCurrentIndex(i);
        }
        // Tab 2 (PORT) is enabled by hand so the port rows' fields can take focus even if the new
        // design leaves that tab disabled.
        tabs->setTabEnabled(2, true);
        // Qt gives real focus only to widgets in the active window, so the page is made active
        // before setFocus.
        QApplication::setActiveWindow(&page);
        if (focused) {
            box->setFocus();
            // QTRY_VERIFY polls because focus may arrive after further event processing.
            QTRY_VERIFY(box->hasFocus());
        }
        const double before = box->value();
        turnWheel(box);
        // Only whether the value moved is compared, not by how much.
        QCOMPARE(box->value() != before, changes);
    }

    // The depth field moves the slider as a share of the tube's length; the
    // slider's own handler does not run.
    void insertSliderFollowsDepth_data()
    {
        // The slider shows depth as a percentage of the maximum, rounded half up: 10 of 400 is 2.5
        // % and shows 3, while 12 of 500 is 2.4 % and shows 2. A maximum of 0 shows 0.
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("depth");
        QTest::addColumn<int>("percent");
        QTest::newRow("port does not fit") << 0.0 << 0.0 << 0;
        QTest::newRow("full depth") << 160.0 << 160.0 << 100;
        QTest::newRow("2.5 % rounds up") << 400.0 << 10.0 << 3;
        QTest::newRow("2.4 % rounds down") << 500.0 << 12.0 << 2;
        QTest::newRow("half way") << 180.0 << 90.0 << 50;
    }
    void insertSliderFollowsDepth()
    {
        QFETCH(double, maximum);
        QFETCH(double, depth);
        QFETCH(int, percent);
        EnclosureWidget page(nullptr);
        for (const char* prefix : {"port", "frontPort"}) {
            const QByteArray p(prefix);
            auto* depthSpin = spin(page, p + "InsertSpin");
            auto* slider = child<QSlider>(page, p + "InsertSlider");
            auto* label = child<QLabel>(page, p + "InsertPctLabel");
            QSignalSpy moved(slider, &QSlider::valueChanged);
            // The maximum is raised first so the depth set below is not clamped.
            depthSpin->setMaximum(maximum);
            depthSpin->setValue(depth == 0 ? 1 : 0); // a change either way
            depthSpin->setValue(depth);
            QCOMPARE(slider->value(), percent);
            QCOMPARE(label->text(), QStringLiteral("%1%").arg(percent));
            // Zero valueChanged signals over both setValue calls shows the slider was moved
            // without emitting.
            QCOMPARE(moved.count(), 0);
        }
    }

    void bracingAtZeroShowsDash()
    {
        EnclosureWidget page(nullptr);
        for (const char* name : {"portBracingSpin", "frontPortBracingSpin"}) {
            QCOMPARE(spin(page, name)->value(), 0.0);
            // Both bracing fields start at 0 and display an en dash instead of the number.
            QCOMPARE(spin(page, name)->text(), QStringLiteral("–"));
        }
    }

    // The page's fixed accents (the alignment buttons, the front chamber's
    // caption, the added-mass hint) read at 4.5:1 on what the page paints
    // behind them in either mode, through switches both ways.
    void fixedAccentsReadInEitherMode_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("name");
        // Each row picks a design type; the test then requires the named widget to be visible for
        // it.
        QTest::newRow("alignment button") << EncType::Vented << "alignB4Button";
        QTest::newRow("front chamber caption") << EncType::Bandpass4 << "frontVolLabel";
        QTest::newRow("added-mass hint") << EncType::Sealed << "addedMassHint";
    }
    void fixedAccentsReadInEitherMode()
    {
        QFETCH(EncType, encType);
        QFETCH(QString, name);
        Theme::instance()->setMode(Theme::Dark);
        Theme::instance()->applyTo(qApp);
        // Runs on every exit, including an early return from a failed QVERIFY, so later tests get
        // dark mode and no style sheet.
        const auto restore = qScopeGuard([] {
            Theme::instance()->setMode(Theme::Dark);
            qApp->setStyleSheet(QString());
        });
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        BoxModel m = designFor(encType);
        // Every row loads the design with 10 g of added mass.
        m.addedMass_g = 10;
        QVERIFY(loadModel(page, prompter, m));
        auto* widget = child<QWidget>(page, qPrintable(name));
        // A widget on a hidden tab would not be visible, so its tab is brought forward first.
        showTabOf(page, widget);
        QVERIFY(widget->isVisible());

        // Dark, light, dark, light covers each direction of switching twice; only setMode is
        // called, so the page must follow the switch without applyTo.
        for (Theme::Mode mode : {Theme::Dark, Theme::Light, Theme::Dark, Theme::Light}) {
            Theme::instance()->setMode(mode);
            // Lets any queued work from the switch run before the widget is sampled.
            QCoreApplication::processEvents();
            const Look look = lookOf(page, widget);
            QVERIFY2(look.text.isValid(), "no text painted");
            const double ratio = Contrast::ratio(look.text, look.background);
            // The message names the mode, both colours in hex and the ratio to two decimals.
            QVERIFY2(ratio >= Contrast::minimumRatio,
                     qPrintable(QStringLiteral("%1 mode: %2 on %3, %4:1")
                                    .arg(mode == Theme::Light ? "light" : "dark")
                                    .arg(look.text.name(), look.background.name())
                                    .arg(ratio, 0, 'f', 2)));
        }
    }
    // A locked driver field looks after a switch as it does on a page built
    // in that mode.
    void lockedFieldFollowsTheMode()
    {
        Theme::instance()->setMode(Theme::Light);
        Theme::instance()->applyTo(qApp);
        const auto restore = qScopeGuard([] {
            Theme::instance()->setMode(Theme::Dark);
            qApp->setStyleSheet(QString());
        });
        // Returns a default Look with invalid colours if the window never appears; the isValid
        // check below turns that into a failure.
        const auto lockedLook = [](EnclosureWidget& page) {
            page.resize(1280, 800);
            page.show();
            return QTest::qWaitForWindowExposed(&page) ? lookOf(page, spin(page, "qtsSpin"))
                                                       : Look();
        };
        EnclosureWidget built(nullptr);
        // The first page is built and sampled in light mode.
        const Look light = lockedLook(built);
        Theme::instance()->setMode(Theme::Dark);
        // The second page is built only after the switch, so it is built in dark mode.
        EnclosureWidget switched(nullptr);
        const Look dark = lockedLook(switched);
        QVERIFY(light.background.isValid() && dark.background.isValid());
        // The two modes must give different backgrounds, or comparing after the switch would prove
        // nothing.
        QVERIFY(light.background != dark.background);

        Theme::instance()->setMode(Theme::Light);
        QCoreApplication::processEvents();
        // The page built in dark mode is switched to light and must now match the page built in
        // light mode.
        const Look back = lookOf(switched, spin(switched, "qtsSpin"));
        // Comparing name() strings compares #rrggbb only, so colours with equal RGB but a
        // different spec or alpha still match.
        QCOMPARE(back.background.name(), light.background.name());
        QCOMPARE(back.text.name(), light.text.name());
    }

    // Building runs no handler: nothing is marked, no result is written.
    void builtQuietly()
    {
        EnclosureWidget page(nullptr);
        // A freshly built page holds no unsaved design.
        QVERIFY(!page.hasUnsavedDesigns());
        for (const char* name :
             {"alphaValue", "fcValue", "qtcValue", "f3Value", "eta0Value", "splValue"})
            QCOMPARE(member(page, name)->text(), QStringLiteral("–"));
        // The page is never shown, so isVisibleTo(&page) tells whether the widget would appear
        // once it is, and isHidden checks for an explicit hide.
        QVERIFY(child<QWidget>(page, "alignBesselButton")->isVisibleTo(&page));
        QVERIFY(child<QWidget>(page, "alignB2Button")->isVisibleTo(&page));
        for (const char* hidden : {"alignB4Button", "alignBP4FlatButton", "alignBP6FlatButton",
                                   "addedMassHint", "closedBoxHint", "frontPortSection"})
            QVERIFY2(child<QWidget>(page, hidden)->isHidden(), hidden);
        // Both controls start disabled on a page with no design.
        QVERIFY(!child<QWidget>(page, "viewParamsButton")->isEnabled());
        QVERIFY(!child<QWidget>(page, "subsonicFreqSpin")->isEnabled());
    }
};

// TestEnclosureLayout is a Q_OBJECT class defined in this .cpp file, so its generated moc file is
// included right after.
CORVANE_TEST_MAIN(TestEnclosureLayout)
#include "tst_enclosurelayout.moc"
