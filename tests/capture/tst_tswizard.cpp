/*
 * Drives the T/S parameter wizard through its pages the way a user would: it finds fields by the
 * label in front of them, types keys and presses wizard buttons. It then checks page texts,
 * number-box ranges, each page's input checks, live figures, the results grid and the DriverRecord
 * emitted on Finish. The helpers in the anonymous namespace locate widgets and move between pages.
 * setValidFields seeds a sweep that every page accepts, and most tests then change one field of
 * it. In tests that expect messages, a ScriptedPrompter is created before the wizard. It records
 * each message shown (icon, title, text) and answers with queued buttons, so tests read its list
 * instead of waiting on dialogs. Tests that check the focus first wait for the window to become
 * active.
 */
#include "Contrast.h"
#include "DriverRecord.h"
#include "SpinBoxes.h"
#include "TSWizard.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWizardPage>

#include <algorithm>
#include <cmath>

namespace {

// Used for ωs = 2π·fs and for the piston area π·Dd²/4 in the expected results.
constexpr double pi = 3.141592653589793;

// Page ids in wizard order. frame() checks that the wizard's ids are exactly 0 to 7, so these
// values can index w.page() and be compared with currentId().
enum Page { Intro, Identity, DCResistance, Setup, FreeAir, AddedMass, Physical, Results };

// Fields are reached the way a user reaches them: by the label in front.
QWidget* fieldFor(QWidget* page, const QString& label)
{
    const auto labels = page->findChildren<QLabel*>();
    for (QLabel* l : labels) {
        // The match is on the whole label text, colon and double spaces included, and the first
        // such label wins. A label without a buddy yields nullptr, just as a missing label does.
        if (l->text() == label)
            return l->buddy();
    }
    return nullptr;
}

QDoubleSpinBox* boxFor(TSWizard& w, int page, const QString& label)
{
    // Yields nullptr both when the label is missing and when its buddy is not a QDoubleSpinBox, so
    // callers QVERIFY the result before using it.
    return qobject_cast<QDoubleSpinBox*>(fieldFor(w.page(page), label));
}

QLabel* labelContaining(QWidget* page, const QString& text)
{
    const auto labels = page->findChildren<QLabel*>();
    for (QLabel* l : labels) {
        // A substring match, so a hint whose text is built around a computed number can be found
        // by its fixed wording. The first match in findChildren order is returned.
        if (l->text().contains(text))
            return l;
    }
    return nullptr;
}

QRadioButton* radio(TSWizard& w, bool peakToPeak)
{
    const auto buttons = w.page(Setup)->findChildren<QRadioButton*>();
    for (QRadioButton* b : buttons) {
        // The two voltage-mode buttons are told apart by the start of their caption; nullptr means
        // neither caption begins that way.
        if (b->text().startsWith(peakToPeak ? QStringLiteral("Peak-to-peak")
                                            : QStringLiteral("RMS voltage")))
            return b;
    }
    return nullptr;
}

// The value shown in the results grid next to the parameter's name.
QLabel* resultValue(TSWizard& w, const QString& name)
{
    const auto labels = w.page(Results)->findChildren<QLabel*>();
    for (QLabel* l : labels) {
        if (l->text() != name)
            continue;
        // The name and its value sit in the same row of a grid laid out on the name label's
        // parent, with the value in column 2. The row is read back from the layout rather than
        // counted.
        auto* grid = qobject_cast<QGridLayout*>(l->parentWidget()->layout());
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(l), &row, &column, &rowSpan, &columnSpan);
        return qobject_cast<QLabel*>(grid->itemAtPosition(row, 2)->widget());
    }
    return nullptr;
}

void type(QWidget* box, const QString& text)
{
    // Selecting all first makes the typed text replace the box's contents, e.g. 28 replaces 50.0
    // instead of being inserted beside it. Other widgets get the keys appended to what they hold.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->selectAll();
    QTest::keyClicks(box, text);
}

// Presses a wizard button as the user would; false when it is not offered.
bool press(TSWizard& w, QWizard::WizardButton which)
{
    QAbstractButton* button = w.button(which);
    // A hidden or disabled button counts as not offered. A Next held back by an unfilled page
    // therefore reads as false instead of a click on nothing.
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// A sweep that passes every check, in the units the pages ask for.
void setValidFields(TSWizard& w)
{
    // Set by field name, bypassing the widgets' typing path. The voltage fields hold voltages, not
    // impedances. With Rs 28 Ω and V 2.2 V, Vpeak 1.5 V gives Zmax = 28·1.5/0.7 = 60 Ω, and the
    // 0.44 V under "Zmin" gives 28·0.44/1.76 = 7 Ω. Δm 10 g with fo 40 Hz gives (50/40)² − 1 =
    // 0.5625.
    w.setField(QStringLiteral("make"), QStringLiteral("Make"));
    w.setField(QStringLiteral("model"), QStringLiteral("W8"));
    w.setField(QStringLiteral("Re"), 6.0);
    w.setField(QStringLiteral("vmeas"), 2.2);
    w.setField(QStringLiteral("rs"), 28.0);
    w.setField(QStringLiteral("fs"), 50.0);
    w.setField(QStringLiteral("Vpeak"), 1.5);
    w.setField(QStringLiteral("f1"), 40.0);
    w.setField(QStringLiteral("f2"), 62.5);
    w.setField(QStringLiteral("deltaM_g"), 10.0);
    w.setField(QStringLiteral("fo"), 40.0);
    w.setField(QStringLiteral("Dd_mm"), 200.0);
    w.setField(QStringLiteral("Zmin"), 0.44);
    w.setField(QStringLiteral("f3"), 2000.0);
}

bool goTo(TSWizard& w, int page)
{
    // Moves forward only. A refused Next leaves currentId unchanged, which ends the loop with
    // false instead of spinning. Starting past the target also ends with false.
    while (w.currentId() < page) {
        const int before = w.currentId();
        if (!press(w, QWizard::NextButton) || w.currentId() == before)
            return false;
    }
    return w.currentId() == page;
}

DriverRecord emitted(const QSignalSpy& spy)
{
    // Reads the first argument of the first recordReady emission. Callers check spy.count() first,
    // since an empty spy has no row 0.
    return spy.at(0).at(0).value<DriverRecord>();
}

// Shared by the pageChecks row whose peak voltage equals V. The Physical page words the same rule
// with "V at Zmin" instead.
const QString peakMessage =
    QStringLiteral("V at peak must be greater than 0 and less than the applied voltage V.");

} // namespace

class TestTSWizard : public QObject {
    Q_OBJECT

private slots:
    // Registers DriverRecord with the meta-type system, so QSignalSpy can hold recordReady's
    // argument in a QVariant and emitted() can convert it back.
    void initTestCase() { registerDriverRecordMetaType(); }

    void frame()
    {
        TSWizard w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Corvane – T/S Parameter Wizard"));
        QCOMPARE(w.wizardStyle(), QWizard::ModernStyle);
        QCOMPARE(w.minimumSize(), QSize(720, 620));
        QCOMPARE(w.pageIds(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(w.currentId(), int(Intro));
        // On the first page only Next can be used; Back is present but disabled.
        QVERIFY(w.button(QWizard::NextButton)->isEnabled());
        QVERIFY(!w.button(QWizard::BackButton)->isEnabled());
        // The Finish button carries its own label; resultsPageNamesTheFinishButton checks that the
        // results subtitle uses the same words.
        QCOMPARE(w.buttonText(QWizard::FinishButton), QStringLiteral("Continue to Entry"));
        QVERIFY(w.page(Results)->isFinalPage());
        // The results grid exists before any sweep is entered. Total Q shows the dash placeholder,
        // and the resonance verify line is empty text.
        QCOMPARE(resultValue(w, QStringLiteral("Total Q"))->text(), QStringLiteral("–"));
        QCOMPARE(resultValue(w, QStringLiteral("Resonance verify"))->text(), QString());
    }

    void pageTitles_data()
    {
        // Rows are keyed by page id. Titles contain Unicode subscripts and double spaces and are
        // compared exactly.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("0") << 0 << "Corvane – Thiele/Small Measurement Wizard";
        QTest::newRow("1") << 1 << "Driver Identification";
        QTest::newRow("2") << 2 << "Step 1 – Voice Coil DC Resistance  (Rₑ)";
        QTest::newRow("3") << 3 << "Step 2 – Measurement Setup";
        QTest::newRow("4") << 4 << "Step 3 – Free-Air Impedance Curve";
        QTest::newRow("5") << 5 << "Step 4 – Added Mass  (Δm)";
        QTest::newRow("6") << 6 << "Step 5 – Physical Dimensions & f₃";
        QTest::newRow("7") << 7 << "Thiele/Small Parameters – Results";
    }
    void pageTitles()
    {
        QFETCH(int, page);
        QFETCH(QString, title);
        TSWizard w;
        QCOMPARE(w.page(page)->title(), title);
    }

    // The method is described without naming a maker of drivers.
    void methodTexts_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("intro subtitle")
            << int(Intro) << "Delta-mass method  |  Series-resistor constant-voltage technique";
        QTest::newRow("method overview")
            << int(Intro)
            << "<b>Method overview</b><br>This wizard uses the delta-mass procedure: impedance is "
               "measured with a <b>series resistor</b> (typically 50 Ω) between the amplifier and "
               "the driver.";
        QTest::newRow("series resistor")
            << int(Setup)
            << "<b>Series resistor (R_s)</b><br>Place a resistor in series between your amplifier "
               "and the driver. Some procedures use <b>150 Ω</b>. This value is used";
    }
    void methodTexts()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        TSWizard w;
        // The subtitle is collected along with every label's text. A row passes when any of them
        // starts with the expected prefix, so long texts need only their opening to match. On
        // failure, all collected texts are printed.
        QStringList shown{w.page(page)->subTitle()};
        for (const QLabel* label : w.page(page)->findChildren<QLabel*>())
            shown << label->text();
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                             [&text](const QString& t) { return t.startsWith(text); }),
                 qPrintable(shown.join(QStringLiteral("\n"))));
    }

    void identityGatesNext_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("enabled");
        // Next is enabled only when both required fields are non-empty. Whitespace is not trimmed,
        // so blanks meet the check.
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("make only") << "Make"
                                   << "" << false;
        QTest::newRow("model only") << ""
                                    << "W8" << false;
        QTest::newRow("both") << "Make"
                              << "W8" << true;
        QTest::newRow("blanks count as text") << "  "
                                              << " " << true;
    }
    void identityGatesNext()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(bool, enabled);
        TSWizard w;
        w.show();
        QVERIFY(goTo(w, Identity));
        // Before anything is typed, Next is disabled whatever the row.
        QVERIFY(!w.button(QWizard::NextButton)->isEnabled());
        type(fieldFor(w.page(Identity), QStringLiteral("Manufacturer / Make *:")), make);
        type(fieldFor(w.page(Identity), QStringLiteral("Model *:")), model);
        QCOMPARE(w.button(QWizard::NextButton)->isEnabled(), enabled);
    }

    // Disabled, the default Next stands out no more than any disabled
    // button: it is not filled with the accent as it is once it can be
    // pressed. The fields that hold it back are marked.
    void identityNextLooksDisabled_data()
    {
        QTest::addColumn<Theme::Mode>("mode");
        QTest::newRow("light") << Theme::Light;
        QTest::newRow("dark") << Theme::Dark;
    }
    void identityNextLooksDisabled()
    {
        QFETCH(Theme::Mode, mode);
        Theme* theme = Theme::instance();
        // The theme mode and the application style sheet are global state. The guard below clears
        // the sheet and restores the previous mode even when a check returns early.
        const Theme::Mode before = theme->mode();
        theme->setMode(mode);
        theme->applyTo(qApp);
        const auto restore = qScopeGuard([&] {
            qApp->setStyleSheet(QString());
            theme->setMode(before);
        });
        TSWizard w;
        w.show();
        // Grabbing pixels needs the window exposed and painted.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(goTo(w, Identity));
        QWidget* page = w.page(Identity);
        QVERIFY(labelContaining(page, QStringLiteral("* Required")));
        QVERIFY(fieldFor(page, QStringLiteral("Date measured:")));
        QVERIFY(fieldFor(page, QStringLiteral("Measured by:")));

        QAbstractButton* next = w.button(QWizard::NextButton);
        auto fill = [next] {
            // Each call grabs the button as it is painted at that moment, so the same lambda
            // samples first the disabled look and then the enabled one.
            const QImage image = next->grab().toImage();
            // Inside the border, where the button's own background shows.
            return Contrast::backgroundIn(image, image.rect().adjusted(3, 3, -3, -3));
        };
        QVERIFY(!next->isEnabled());
        const QColor disabled = fill();
        type(fieldFor(page, QStringLiteral("Manufacturer / Make *:")), QStringLiteral("Make"));
        type(fieldFor(page, QStringLiteral("Model *:")), QStringLiteral("W8"));
        QVERIFY(next->isEnabled());
        const QColor enabled = fill();
        // Enabled, the default Next is filled exactly with the theme accent. Disabled, its fill
        // must differ from the accent by a contrast ratio above 1.5, so it no longer reads as
        // accented.
        QCOMPARE(enabled, theme->accent());
        QVERIFY2(Contrast::ratio(disabled, theme->accent()) > 1.5,
                 qPrintable(disabled.name() + QStringLiteral(" against ") + enabled.name()));
    }

    void identityDate()
    {
        TSWizard w;
        auto* date =
            qobject_cast<QDateEdit*>(fieldFor(w.page(Identity), QStringLiteral("Date measured:")));
        QVERIFY(date);
        // The date defaults to today and is shown in ISO form; the same value is exposed as the
        // dateMeasured field.
        QCOMPARE(date->date(), QDate::currentDate());
        QCOMPARE(date->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(date->calendarPopup());
        QCOMPARE(w.field(QStringLiteral("dateMeasured")).toDate(), QDate::currentDate());
    }

    // The set-up boxes start at their bench values; a reading starts empty
    // (0, shown as "—") and, once entered, is at least its smallest value.
    void numberBoxes_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<double>("start");
        // Columns are page, label, smallest value, maximum, decimals, step, suffix and starting
        // value. Rows starting at 0 are readings; the set-up rows Rs and V start at 50 Ω and 1 V.
        QTest::newRow("Re") << 2 << "Rₑ  (DC resistance):" << 0.1 << 200.0 << 3 << 0.01 << " Ω"
                            << 0.0;
        QTest::newRow("Rs") << 3 << "Series resistor R_s:" << 1.0 << 1000.0 << 1 << 1.0 << " Ω"
                            << 50.0;
        QTest::newRow("V") << 3 << "Applied voltage V:" << 0.01 << 50.0 << 3 << 0.1 << " V" << 1.0;
        QTest::newRow("fs") << 4 << "fₛ  – resonance:" << 1.0 << 2000.0 << 2 << 0.1 << " Hz" << 0.0;
        QTest::newRow("Vpeak") << 4 << "V at peak (driver voltage at fₛ):" << 0.001 << 50.0 << 4
                               << 0.001 << " V" << 0.0;
        QTest::newRow("f1") << 4 << "f₁  – lower side:" << 1.0 << 2000.0 << 2 << 0.1 << " Hz"
                            << 0.0;
        QTest::newRow("f2") << 4 << "f₂  – upper side:" << 1.0 << 2000.0 << 2 << 0.1 << " Hz"
                            << 0.0;
        QTest::newRow("added mass")
            << 5 << "Δm  – added mass:" << 0.1 << 500.0 << 2 << 0.5 << " g" << 0.0;
        QTest::newRow("fo") << 5 << "f₀  – shifted resonance:" << 1.0 << 2000.0 << 2 << 0.1 << " Hz"
                            << 0.0;
        QTest::newRow("Dd") << 6 << "Dᵈ  – piston diameter:" << 10.0 << 800.0 << 1 << 0.5 << " mm"
                            << 0.0;
        QTest::newRow("V at Zmin") << 6 << "V at Zmin – voltage at impedance min:" << 0.0001 << 50.0
                                   << 4 << 0.001 << " V rms" << 0.0;
        QTest::newRow("f3") << 6 << "f₃  – freq. at Zmin + 3 dB:" << 100.0 << 100000.0 << 0 << 100.0
                            << " Hz" << 0.0;
    }
    void numberBoxes()
    {
        QFETCH(int, page);
        QFETCH(QString, label);
        QFETCH(double, least);
        QFETCH(double, max);
        QFETCH(int, decimals);
        QFETCH(double, step);
        QFETCH(QString, suffix);
        QFETCH(double, start);
        TSWizard w;
        w.show();
        QDoubleSpinBox* box = boxFor(w, page, label);
        QVERIFY(box);
        // Every number box must be a NoScrollSpinBox; the wheel check at the end of the test shows
        // what that means here.
        QVERIFY(dynamic_cast<NoScrollSpinBox*>(box));
        QCOMPARE(box->maximum(), max);
        QCOMPARE(box->decimals(), decimals);
        QCOMPARE(box->singleStep(), step);
        QCOMPARE(box->suffix(), suffix);
        QCOMPARE(box->value(), start);
        // The policy must equal a default-constructed QSizePolicy.
        QCOMPARE(box->sizePolicy(), QSizePolicy());
        // Reading boxes hold 0 as "not entered" and show "—". minimum() stays 0, while least()
        // gives the smallest real reading, which is the row's "least" column.
        if (auto* reading = dynamic_cast<UnsetSpinBox*>(box)) {
            QCOMPARE(start, 0.0);
            QCOMPARE(box->minimum(), 0.0);
            COMPARE_NEAR(reading->least(), least, 1e-12, 0);
            QCOMPARE(box->text(), QStringLiteral("—"));
            // The first step up gives the smallest reading, not a tiny one.
            box->stepUp();
            COMPARE_NEAR(box->value(), least, 1e-12, 0);
            // Stepping down from the smallest reading goes back to 0, the unset state, rather than
            // stopping at least().
            box->stepDown();
            QCOMPARE(box->value(), 0.0);
        } else {
            // Set-up boxes have no unset state: they start above zero and their minimum is the
            // smallest value itself.
            QVERIFY(start > 0);
            QCOMPARE(box->minimum(), least);
        }

        box->setFocus();
        // One wheel notch (a y angle delta of 120) sent to the focused box must leave the value at
        // its start, so scrolling the page never changes an entry.
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QCOMPARE(box->value(), start);
    }

    // The hidden format field must say what the radio buttons show, whatever
    // way the user went back and forth; the stored record follows it.
    void voltageModeFollowsRadios_data()
    {
        // Steps run in order on the set-up page. "pp" and "rms" press Space on that radio, and
        // "back" and "next" press those wizard buttons. Every sequence ends back on the set-up
        // page.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("peakToPeak");
        QTest::newRow("untouched") << QStringList() << false;
        QTest::newRow("peak-to-peak") << QStringList{"pp"} << true;
        QTest::newRow("peak-to-peak, then RMS") << QStringList{"pp", "rms"} << false;
        QTest::newRow("peak-to-peak, Back, Next") << QStringList{"pp", "back", "next"} << true;
        QTest::newRow("peak-to-peak, Next, Back") << QStringList{"pp", "next", "back"} << true;
        QTest::newRow("peak-to-peak, Next, Back, Back, Next")
            << QStringList{"pp", "next", "back", "back", "next"} << true;
        QTest::newRow("RMS again, Back, Next") << QStringList{"pp", "rms", "back", "next"} << false;
        QTest::newRow("Back, Next, then peak-to-peak") << QStringList{"back", "next", "pp"} << true;
    }
    void voltageModeFollowsRadios()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, peakToPeak);
        TSWizard w;
        QSignalSpy spy(&w, &TSWizard::recordReady);
        setValidFields(w);
        w.show();
        QVERIFY(goTo(w, Setup));
        for (const QString& step : steps) {
            // Space toggles the radio as a keyboard user would, through the button's own signals
            // rather than setChecked.
            if (step == QLatin1String("pp") || step == QLatin1String("rms"))
                QTest::keyClick(radio(w, step == QLatin1String("pp")), Qt::Key_Space);
            else
                QVERIFY(press(w, step == QLatin1String("next") ? QWizard::NextButton
                                                               : QWizard::BackButton));
        }
        QCOMPARE(w.currentId(), int(Setup));
        QCOMPARE(radio(w, true)->isChecked(), peakToPeak);
        QCOMPARE(radio(w, false)->isChecked(), !peakToPeak);
        // voltageMode is a numeric field: 1 for peak-to-peak, 0 for RMS.
        QCOMPARE(w.field(QStringLiteral("voltageMode")).toDouble(), peakToPeak ? 1.0 : 0.0);

        // Back from the set-up page put V and Rs back to their defaults.
        setValidFields(w);
        QVERIFY(goTo(w, Physical));
        // The Physical page's voltage reading follows the mode in its suffix, while the free-air
        // peak voltage keeps a plain " V" in both modes.
        QCOMPARE(
            boxFor(w, Physical, QStringLiteral("V at Zmin – voltage at impedance min:"))->suffix(),
            peakToPeak ? QStringLiteral(" V pp") : QStringLiteral(" V rms"));
        QCOMPARE(boxFor(w, FreeAir, QStringLiteral("V at peak (driver voltage at fₛ):"))->suffix(),
                 QStringLiteral(" V"));
        QVERIFY(goTo(w, Results));
        QVERIFY(press(w, QWizard::FinishButton));
        QCOMPARE(spy.count(), 1);
        // The record stores the mode as the integer 1 or 0.
        QCOMPARE(emitted(spy).voltage_mode, peakToPeak ? 1 : 0);
    }

    // The reference 8-inch woofer, measured by added mass, typed in as the
    // pages ask for it: the voltage at the peak instead of Zmax, grams and
    // millimetres.
    void fullRun_data()
    {
        QTest::addColumn<bool>("peakToPeak");
        QTest::newRow("RMS meter") << false;
        QTest::newRow("peak-to-peak meter") << true;
    }
    void fullRun()
    {
        QFETCH(bool, peakToPeak);
        // Created before the wizard so that every message of the run is recorded; this run expects
        // none.
        ScriptedPrompter prompter;
        TSWizard w;
        QSignalSpy spy(&w, &TSWizard::recordReady);
        w.show();

        QVERIFY(press(w, QWizard::NextButton));
        QCOMPARE(w.currentId(), int(Identity));
        type(fieldFor(w.page(Identity), QStringLiteral("Manufacturer / Make *:")),
             QStringLiteral("Make"));
        type(fieldFor(w.page(Identity), QStringLiteral("Model *:")), QStringLiteral("W8 Pro"));
        type(fieldFor(w.page(Identity), QStringLiteral("Measured by:")), QStringLiteral("bench"));
        QVERIFY(press(w, QWizard::NextButton));

        // Every value here is typed through the keyboard into the box found by its label, unlike
        // tests that seed fields with setField.
        type(boxFor(w, DCResistance, QStringLiteral("Rₑ  (DC resistance):")), "6");
        QVERIFY(press(w, QWizard::NextButton));

        // 28 Ω and 2.2 V put a 60 Ω peak at 1.5 V and a 7 Ω minimum at 0.44 V.
        type(boxFor(w, Setup, QStringLiteral("Series resistor R_s:")), "28");
        type(boxFor(w, Setup, QStringLiteral("Applied voltage V:")), "2.2");
        if (peakToPeak)
            QTest::keyClick(radio(w, true), Qt::Key_Space);
        QVERIFY(press(w, QWizard::NextButton));

        type(boxFor(w, FreeAir, QStringLiteral("fₛ  – resonance:")), "50");
        type(boxFor(w, FreeAir, QStringLiteral("V at peak (driver voltage at fₛ):")), "1.5");
        type(boxFor(w, FreeAir, QStringLiteral("f₁  – lower side:")), "40");
        type(boxFor(w, FreeAir, QStringLiteral("f₂  – upper side:")), "62.5");
        QVERIFY(press(w, QWizard::NextButton));
        // The page-id checks after each Next show that the page's checks passed, since a refusal
        // keeps currentId unchanged.
        QCOMPARE(w.currentId(), int(AddedMass));

        type(boxFor(w, AddedMass, QStringLiteral("Δm  – added mass:")), "10");
        type(boxFor(w, AddedMass, QStringLiteral("f₀  – shifted resonance:")), "40");
        QVERIFY(press(w, QWizard::NextButton));
        QCOMPARE(w.currentId(), int(Physical));

        type(boxFor(w, Physical, QStringLiteral("Dᵈ  – piston diameter:")), "200");
        type(boxFor(w, Physical, QStringLiteral("V at Zmin – voltage at impedance min:")), "0.44");
        type(boxFor(w, Physical, QStringLiteral("f₃  – freq. at Zmin + 3 dB:")), "2000");
        QVERIFY(press(w, QWizard::NextButton));
        QCOMPARE(w.currentId(), int(Results));
        QVERIFY(prompter.shown.isEmpty());

        // Notes typed on the results page end up in the record's notes.
        QTest::keyClicks(w.page(Results)->findChild<QTextEdit*>(), QStringLiteral("cone ok"));

        // Textbook delta-mass relations for Re 6 Ω, Zmax 60 Ω, f1 40 Hz, f2 62.5 Hz,
        // fs 50 Hz, Δm 10 g, fo 40 Hz, Dd 200 mm; air 1.2 kg/m³ and 344 m/s.
        const double R0 = 60.0 / 6.0;
        // Worked: R0 = 10, so Qms = 50·√10/22.5 ≈ 7.027, Qes ≈ 7.027/9 ≈ 0.781 and Qts ≈ 0.703.
        const double Qms = 50 * std::sqrt(R0) / (62.5 - 40);
        const double Qes = Qms / (R0 - 1);
        const double Qts = 1 / (1 / Qms + 1 / Qes);
        const double ws = 2 * pi * 50;
        // (50/40)² − 1 = 0.5625, so mms = 0.010/0.5625 ≈ 0.017778 kg, which the grid shows as
        // 17.778 g.
        const double mms = 0.010 / ((50.0 / 40) * (50.0 / 40) - 1); // (fs/fo)² − 1 = Δm/mms
        const double Cms = 1 / (ws * ws * mms);                     // ωs² = 1/(mms·Cms)
        const double Rms = ws * mms / Qms;                          // Qms = ωs·mms/Rms
        const double BL = std::sqrt(ws * mms * 6 / Qes);            // Qes = ωs·mms·Re/BL²
        // Sd = π·0.2²/4 ≈ 0.031416 m², shown multiplied by 10000 as 314.16 cm².
        const double Sd = pi * 0.2 * 0.2 / 4;
        const double Vas = 1.2 * 344 * 344 * Sd * Sd * Cms; // Vas = ρc²·Sd²·Cms
        // Re/(2π·f3) ≈ 0.477 mH, to the nearest 0.05 mH.
        const double Le = 0.5e-3;

        // Each expected row gives the name in the results grid, the value in the grid's unit, and
        // how many decimals the grid prints.
        struct Shown {
            const char* name;
            double value;
            int decimals;
        };
        const Shown shown[] = {
            {"DC resistance", 6, 3},
            {"Free-air resonance", 50, 2},
            {"Mechanical Q", Qms, 3},
            {"Electrical Q", Qes, 3},
            {"Total Q", Qts, 3},
            {"Moving mass (incl. air)", mms * 1000, 3},
            {"Compliance", Cms * 1000, 3},
            {"Mech. resistance", Rms, 4},
            {"Force factor", BL, 3},
            {"Piston area", Sd * 10000, 2},
            {"Equivalent volume", Vas * 1000, 3},
            {"Voice-coil inductance", Le * 1000, 4},
        };
        for (const Shown& s : shown) {
            QLabel* value = resultValue(w, QString::fromUtf8(s.name));
            QVERIFY2(value, s.name);
            const QString text = value->text();
            // Counts the characters after the first '.', so "6.000" has the 3 decimals DC
            // resistance expects. The value must then lie within half a unit of that last place
            // (0.0005 for 3 decimals), plus a small margin for binary rounding.
            QCOMPARE(text.section(QLatin1Char('.'), 1).size(), s.decimals);
            COMPARE_NEAR(text.toDouble(), s.value, 0, 0.5 * std::pow(10.0, -s.decimals) + 1e-9);
        }
        // The verify line's colour depends on the current theme mode. √(40·62.5) = 50 exactly, so
        // the deviation reads +0.00 %.
        const QString green = Theme::instance()->mode() == Theme::Light ? QStringLiteral("#15803D")
                                                                        : QStringLiteral("#86EFAC");
        QVERIFY(labelContaining(w.page(Results),
                                QStringLiteral("<span style='color:") + green +
                                    QStringLiteral("'>50.00 Hz  (+0.00 % deviation)</span>")));

        QVERIFY(press(w, QWizard::FinishButton));
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(spy.count(), 1);
        // Besides emitting once, Finish accepts the dialog and hides it.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());

        const DriverRecord r = emitted(spy);
        // The emitted record carries id -1 and the inputs converted: grams to kilograms (10 →
        // 0.010), millimetres to metres (200 → 0.2), and the two voltages to Zmax 60 Ω and Zmin 7
        // Ω.
        QCOMPARE(r.id, -1);
        QCOMPARE(r.make, QStringLiteral("Make"));
        QCOMPARE(r.model, QStringLiteral("W8 Pro"));
        QCOMPARE(r.measured_by, QStringLiteral("bench"));
        QCOMPARE(r.date_measured, QDate::currentDate());
        QCOMPARE(r.notes, QStringLiteral("cone ok"));
        QCOMPARE(r.voltage_mode, peakToPeak ? 1 : 0);
        COMPARE_NEAR(r.v_meas, 2.2, 1e-12, 0);
        COMPARE_NEAR(r.r_series, 28, 1e-12, 0);
        COMPARE_NEAR(r.Re, 6, 1e-12, 0);
        COMPARE_NEAR(r.fs, 50, 1e-12, 0);
        COMPARE_NEAR(r.Zmax, 60, 1e-9, 0);
        COMPARE_NEAR(r.f1, 40, 1e-12, 0);
        COMPARE_NEAR(r.f2, 62.5, 1e-12, 0);
        COMPARE_NEAR(r.delta_m, 0.010, 1e-12, 0);
        COMPARE_NEAR(r.fo, 40, 1e-12, 0);
        COMPARE_NEAR(r.Dd, 0.2, 1e-12, 0);
        COMPARE_NEAR(r.Zmin, 7, 1e-9, 0);
        COMPARE_NEAR(r.f3, 2000, 1e-12, 0);
        // fs_verify is √(f1·f2) = √2500 = 50.
        COMPARE_NEAR(r.fs_verify, 50, 1e-12, 0);
        COMPARE_NEAR(r.Qms, Qms, 1e-9, 0);
        COMPARE_NEAR(r.Qes, Qes, 1e-9, 0);
        COMPARE_NEAR(r.Qts, Qts, 1e-9, 0);
        COMPARE_NEAR(r.mms, mms, 1e-9, 0);
        COMPARE_NEAR(r.Cms, Cms, 1e-9, 0);
        COMPARE_NEAR(r.Rms, Rms, 1e-9, 0);
        COMPARE_NEAR(r.BL, BL, 1e-9, 0);
        COMPARE_NEAR(r.Sd, Sd, 1e-12, 0);
        COMPARE_NEAR(r.Vas, Vas, 1e-9, 0);
        COMPARE_NEAR(r.Le, Le, 1e-12, 0);
        QCOMPARE(r.field_origins, qint64(0));
        QCOMPARE(r.user_entered_fields, qint64(0));
    }

    // Each measurement page's check on Next, driven through the real page.
    void pageChecks_data()
    {
        // Columns are the readings each row changes, the page on which Next is pressed, and the
        // expected warning, which is empty when Next must pass.
        QTest::addColumn<double>("Re");
        QTest::addColumn<double>("vPeak");
        QTest::addColumn<double>("f1");
        QTest::addColumn<double>("f2");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("fo");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("message");
        // V 1 V and Rs 50 Ω throughout.
        QTest::newRow("free air passes")
            << 6.0 << 0.5 << 40.0 << 62.5 << 50.0 << 40.0 << 4 << QString();
        QTest::newRow("peak at V")
            << 6.0 << 1.0 << 40.0 << 62.5 << 50.0 << 40.0 << 4 << peakMessage;
        // With V 1 V and Rs 50 Ω, 0.13 V at the peak gives Zmax = 50·0.13/0.87 ≈ 7.47 Ω, below
        // this row's 8 Ω Rₑ.
        QTest::newRow("Zmax below Re")
            << 8.0 << 0.13 << 40.0 << 62.5 << 50.0 << 40.0 << 4
            << QStringLiteral("Calculated Zmax (7.47 Ω) must be greater than Rₑ (8.000 Ω).\n"
                              "Check your peak voltage entry.");
        // Equal values fail each ordering check: f1 = f2, fs on either edge of the band, and fo =
        // fs.
        QTest::newRow("f1 equal to f2") << 6.0 << 0.5 << 50.0 << 50.0 << 50.0 << 40.0 << 4
                                        << QStringLiteral("f₁ must be less than f₂, both > 0.");
        QTest::newRow("fs equal to f1") << 6.0 << 0.5 << 50.0 << 62.5 << 50.0 << 40.0 << 4
                                        << QStringLiteral("fₛ must lie between f₁ and f₂.");
        QTest::newRow("fs equal to f2") << 6.0 << 0.5 << 40.0 << 50.0 << 50.0 << 40.0 << 4
                                        << QStringLiteral("fₛ must lie between f₁ and f₂.");
        QTest::newRow("fo equal to fs")
            << 6.0 << 0.5 << 40.0 << 62.5 << 50.0 << 50.0 << 5
            << QStringLiteral("f₀ must be lower than fₛ — the added mass shifts resonance "
                              "downward.");
        // 49.9 Hz is one 0.1 Hz step below fs and passes this page check;
        // readingsWithinTheirPrecision shows that the results page then warns about it.
        QTest::newRow("fo one step below fs")
            << 6.0 << 0.5 << 40.0 << 62.5 << 50.0 << 49.9 << 5 << QString();
    }
    void pageChecks()
    {
        QFETCH(double, Re);
        QFETCH(double, vPeak);
        QFETCH(double, f1);
        QFETCH(double, f2);
        QFETCH(double, fs);
        QFETCH(double, fo);
        QFETCH(int, page);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        TSWizard w;
        setValidFields(w);
        // V and Rs go to 1 V and 50 Ω so that each row's peak voltage is read against them, e.g.
        // 0.5 V gives a 50 Ω peak.
        w.setField(QStringLiteral("vmeas"), 1.0);
        w.setField(QStringLiteral("rs"), 50.0);
        w.setField(QStringLiteral("Re"), Re);
        w.setField(QStringLiteral("Vpeak"), vPeak);
        w.setField(QStringLiteral("f1"), f1);
        w.setField(QStringLiteral("f2"), f2);
        w.setField(QStringLiteral("fs"), fs);
        w.setField(QStringLiteral("fo"), fo);
        w.show();
        // The pages before the row's page must let Next through with these values; a refusal fails
        // QVERIFY instead of looping.
        while (w.currentId() < page)
            QVERIFY(press(w, QWizard::NextButton));
        QCOMPARE(w.currentId(), page);

        QVERIFY(press(w, QWizard::NextButton));
        if (message.isEmpty()) {
            QVERIFY(prompter.shown.isEmpty());
            QCOMPARE(w.currentId(), page + 1);
            return;
        }
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Warning);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("Input error"));
        QCOMPARE(prompter.shown.at(0).text, message);
        QCOMPARE(w.currentId(), page);
        // A refused Next leaves fs and fo as they were set, neither cleared nor adjusted.
        QCOMPARE(w.field(QStringLiteral("fs")).toDouble(), fs);
        QCOMPARE(w.field(QStringLiteral("fo")).toDouble(), fo);
    }

    // A reading still showing "—" stops Next with the page's "Input error"
    // before any other check, and its box takes the focus; entered, Next
    // goes on. Without it the results page would show its figures as 0.
    void emptyReadingStopsNext_data()
    {
        // Columns are the page, the field name, the box's label, and the name the message uses,
        // which differs from the label in spacing and wording.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("Re") << int(DCResistance) << "Re"
                            << "Rₑ  (DC resistance):"
                            << "Rₑ (DC resistance)";
        QTest::newRow("fs") << int(FreeAir) << "fs"
                            << "fₛ  – resonance:"
                            << "fₛ (resonance)";
        QTest::newRow("V at peak") << int(FreeAir) << "Vpeak"
                                   << "V at peak (driver voltage at fₛ):"
                                   << "V at peak";
        QTest::newRow("f1") << int(FreeAir) << "f1"
                            << "f₁  – lower side:"
                            << "f₁ (lower side)";
        QTest::newRow("f2") << int(FreeAir) << "f2"
                            << "f₂  – upper side:"
                            << "f₂ (upper side)";
        QTest::newRow("added mass") << int(AddedMass) << "deltaM_g"
                                    << "Δm  – added mass:"
                                    << "Δm (added mass)";
        QTest::newRow("fo") << int(AddedMass) << "fo"
                            << "f₀  – shifted resonance:"
                            << "f₀ (shifted resonance)";
        QTest::newRow("Dd") << int(Physical) << "Dd_mm"
                            << "Dᵈ  – piston diameter:"
                            << "Dᵈ (piston diameter)";
        QTest::newRow("V at Zmin") << int(Physical) << "Zmin"
                                   << "V at Zmin – voltage at impedance min:"
                                   << "V at Zmin";
        QTest::newRow("f3") << int(Physical) << "f3"
                            << "f₃  – freq. at Zmin + 3 dB:"
                            << "f₃ (frequency at Zmin + 3 dB)";
    }
    void emptyReadingStopsNext()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, name);
        ScriptedPrompter prompter;
        TSWizard w;
        setValidFields(w);
        // The valid value is kept so it can be put back after the refusal; 0 is a reading box's
        // unset state.
        const QVariant reading = w.field(field);
        w.setField(field, 0.0);
        w.show();
        // The focus check below needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Pages before the emptied one do not check it, so goTo still reaches it.
        QVERIFY(goTo(w, page));
        QDoubleSpinBox* box = boxFor(w, page, label);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("—"));

        QVERIFY(press(w, QWizard::NextButton));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Warning);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("Input error"));
        QCOMPARE(prompter.shown.at(0).text,
                 name + QStringLiteral(" is still empty. Enter the reading before going on."));
        QCOMPARE(w.currentId(), page);
        // The refused box takes the focus so the user can type straight into it.
        QVERIFY(box->hasFocus());

        w.setField(field, reading);
        QVERIFY(press(w, QWizard::NextButton));
        // Once the reading is back, Next passes without a second message.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(w.currentId(), page + 1);
    }

    // What a field shows is the reading Next and Enter go on with: a reading
    // typed and then cleared and a zero stop the page as an empty field
    // would, and an entry past the box's range names the range, with the
    // field left showing what it holds, and the page does not move on. A
    // set-up box cannot be empty: leaving it, or Enter, shows its value
    // again and says so, and a zero there is below its range.
    void shownReadingStopsNext_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("keys"); // after the reading was typed and Ctrl+A pressed
        QTest::addColumn<QString>("how");  // "Enter" in the field, "Next" clicked, or "next()"
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown"); // what the field shows after; empty for "—"
        // range is the text the out-of-range message quotes; typed is used only by set-up boxes,
        // whose last value stays shown.
        struct Field {
            int page;
            const char* field;
            const char* label;
            const char* name;
            const char* unit;
            const char* range;
            const char* typed; // 45.9 as the field shows it
        };
        const Field readings[] = {
            {DCResistance, "Re", "Rₑ  (DC resistance):", "Rₑ (DC resistance)", "Ω",
             "0.100 to 200.000 Ω", ""},
            {FreeAir, "fs", "fₛ  – resonance:", "fₛ (resonance)", "Hz", "1.00 to 2000.00 Hz", ""},
            {FreeAir, "f2", "f₂  – upper side:", "f₂ (upper side)", "Hz", "1.00 to 2000.00 Hz", ""},
            {AddedMass, "deltaM_g", "Δm  – added mass:", "Δm (added mass)", "g", "0.10 to 500.00 g",
             ""},
            {AddedMass, "fo", "f₀  – shifted resonance:", "f₀ (shifted resonance)", "Hz",
             "1.00 to 2000.00 Hz", ""},
            {Physical, "Dd_mm", "Dᵈ  – piston diameter:", "Dᵈ (piston diameter)", "mm",
             "10.0 to 800.0 mm", ""},
        };
        // Derived from the label: spaces are collapsed and the final colon dropped, e.g. "Rₑ  (DC
        // resistance):" becomes "Rₑ (DC resistance)".
        const auto caption = [](const char* label) {
            QString c = QString::fromUtf8(label).simplified();
            c.chop(1);
            return c;
        };
        // Each reading field gets three entries times two ways, six rows. All of them expect the
        // field to end up showing "—".
        for (const Field& f : readings) {
            const QString empty =
                QString::fromUtf8(f.name) +
                QStringLiteral(" is still empty. Enter the reading before going on.");
            // A reading box's range starts at 0, the unset value, so a typed 0 is refused by the
            // "> 0" message with its unit rather than by a range message.
            const QString zero = QStringLiteral("%1 must be > 0 %2.")
                                     .arg(QString::fromUtf8(f.name), QString::fromUtf8(f.unit));
            // -3 lies below every reading range, so the field is left empty, showing "—".
            const QString negative = QStringLiteral("%1 takes %2: -3 is out of range, so it is "
                                                    "left empty.")
                                         .arg(caption(f.label), QString::fromUtf8(f.range));
            const std::pair<const char*, QString> cases[] = {
                {"Backspace", empty}, {"-3", negative}, {"0", zero}};
            for (const auto& [keys, message] : cases) {
                for (const char* how : {"Enter", "Next"})
                    QTest::addRow("%s, %s, %s", f.field, keys, how)
                        << f.page << f.field << f.label << keys << how << message << QString();
            }
        }
        const Field setup[] = {
            {Setup, "rs", "Series resistor R_s:", "Series resistor R_s", "Ω", "1.0 to 1000.0 Ω",
             "45.9 Ω"},
            {Setup, "vmeas", "Applied voltage V:", "Applied voltage V", "V", "0.010 to 50.000 V",
             "45.900 V"},
        };
        for (const Field& f : setup) {
            const QString name = QString::fromUtf8(f.name);
            // The smallest value with its unit, e.g. "1.0 to 1000.0 Ω" gives "1.0 Ω"; a 0 is
            // raised to this.
            const QString least = QString::fromUtf8(f.range).section(QLatin1Char(' '), 0, 0) +
                                  QLatin1Char(' ') + QString::fromUtf8(f.unit);
            const QString zero = QStringLiteral("%1 takes %2: 0 is out of range, so it shows %3.")
                                     .arg(name, QString::fromUtf8(f.range), least);
            // Only a Next that does not take the focus from it finds it empty.
            QTest::addRow("%s, Backspace, next()", f.field)
                << f.page << f.field << f.label << "Backspace"
                << "next()"
                << name + QStringLiteral(" is still empty. Enter the reading before going on.")
                << QString();
            // Enter and a clicked Next both give back the last value, shown with its unit and
            // decimals, e.g. "45.900 V".
            for (const char* how : {"Enter", "Next"}) {
                QTest::addRow("%s, Backspace, %s", f.field, how)
                    << f.page << f.field << f.label << "Backspace" << how
                    << QStringLiteral("%1 cannot be left empty, so it keeps %2.")
                           .arg(name, QString::fromUtf8(f.typed))
                    << QString::fromUtf8(f.typed);
            }
            // A set-up box never takes a sign: "-3" types 3, which is a value.
            for (const char* how : {"Enter", "Next", "next()"})
                QTest::addRow("%s, 0, %s", f.field, how)
                    << f.page << f.field << f.label << "0" << how << zero << least;
        }
    }
    void shownReadingStopsNext()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, keys);
        QFETCH(QString, how);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ScriptedPrompter prompter;
        TSWizard w;
        setValidFields(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(goTo(w, page));
        QDoubleSpinBox* box = boxFor(w, page, label);
        QVERIFY(box);
        // The focus reason makes this look like a user clicking into the box.
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // A real value is typed first, so the checks below can tell that a cleared box does not
        // quietly go back to it.
        QTest::keyClicks(box, QStringLiteral("45.9"));
        QCOMPARE(box->value(), 45.9);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (keys == QLatin1String("Backspace"))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, keys);

        // Enter in the box, the Next button, or a direct next() call that leaves the focus where
        // it is.
        if (how == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == QLatin1String("Next"))
            QVERIFY(press(w, QWizard::NextButton));
        else
            w.next();
        QCOMPARE(w.currentId(), page);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("Input error"));
        QCOMPARE(prompter.shown.at(0).text, message);
        // Reading boxes (minimum 0) must not bring back 45.9. The field stays 0 before and after
        // the focus moves to Back, at which point the text turns to "—".
        if (box->minimum() == 0) {
            // Never the 45.9 the user deleted.
            QVERIFY2(!box->text().contains(QStringLiteral("45.9")), qPrintable(box->text()));
            QCOMPARE(w.field(field).toDouble(), 0.0);
            // Left, the field shows itself empty.
            w.button(QWizard::BackButton)->setFocus(Qt::TabFocusReason);
            QCOMPARE(box->text(), QStringLiteral("—"));
            QCOMPARE(w.field(field).toDouble(), 0.0);
        } else if (!shown.isEmpty()) {
            QCOMPARE(box->text(), shown);
        }
    }

    // A set-up value the field had to bring into its range, or give back
    // because it was left empty, is told at the foot of the page as the focus
    // leaves or on Enter, and Next then stops once with the same words; the
    // next Next goes on with what the field shows.
    void setupGoesOnWithWhatItShows_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys"); // over the whole text
        QTest::addColumn<bool>("enter");   // Enter in the field, else Next clicked
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("note");
        // Each case runs once with Enter and once with Next. value is what the box holds
        // afterwards, e.g. 2000 clamped to 1000.0 and "5,6" read as 5.6.
        for (const bool enter : {true, false}) {
            const char* how = enter ? "Enter" : "Next";
            QTest::addRow("R_s cleared, %s", how)
                << "Series resistor R_s:"
                << "rs"
                << "Backspace" << enter << 28.0
                << "Series resistor R_s cannot be left empty, so it keeps 28.0 Ω.";
            QTest::addRow("R_s 0, %s", how)
                << "Series resistor R_s:"
                << "rs"
                << "0" << enter << 1.0
                << "Series resistor R_s takes 1.0 to 1000.0 Ω: 0 is out of range, so it shows "
                   "1.0 Ω.";
            QTest::addRow("R_s 2000, %s", how)
                << "Series resistor R_s:"
                << "rs"
                << "2000" << enter << 1000.0
                << "Series resistor R_s takes 1.0 to 1000.0 Ω: 2000 is out of range, so it "
                   "shows 1000.0 Ω.";
            // A minus is typed, not dropped, and told.
            QTest::addRow("R_s -5.6, %s", how)
                << "Series resistor R_s:"
                << "rs"
                << "-5.6" << enter << 1.0
                << "Series resistor R_s takes 1.0 to 1000.0 Ω: -5.6 is out of range, so it shows "
                   "1.0 Ω.";
            QTest::addRow("R_s 5,6, %s", how)
                << "Series resistor R_s:"
                << "rs"
                << "5,6" << enter << 5.6
                << "Series resistor R_s: 5,6 is read as 5.6 Ω (\",\" read as the decimal "
                   "separator).";
            QTest::addRow("V cleared, %s", how)
                << "Applied voltage V:"
                << "vmeas"
                << "Backspace" << enter << 2.2
                << "Applied voltage V cannot be left empty, so it keeps 2.200 V.";
            QTest::addRow("V 60, %s", how)
                << "Applied voltage V:"
                << "vmeas"
                << "60" << enter << 50.0
                << "Applied voltage V takes 0.010 to 50.000 V: 60 is out of range, so it shows "
                   "50.000 V.";
        }
    }
    void setupGoesOnWithWhatItShows()
    {
        QFETCH(QString, label);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, enter);
        QFETCH(double, value);
        QFETCH(QString, note);
        ScriptedPrompter prompter;
        TSWizard w;
        setValidFields(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(goTo(w, Setup));
        QDoubleSpinBox* box = boxFor(w, Setup, label);
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (keys == QLatin1String("Backspace"))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, keys);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QVERIFY(press(w, QWizard::NextButton));

        // The first Enter or Next only corrects the value and reports it; the page stays.
        QCOMPARE(w.currentId(), int(Setup));
        COMPARE_NEAR(box->value(), value, 1e-12, 0);
        QCOMPARE(prompter.titles(), QStringList{"Input error"});
        QCOMPARE(prompter.shown.at(0).text, note);
        // The same words appear in the page's foot label, found by its object name.
        auto* foot = w.page(Setup)->findChild<QLabel*>(QStringLiteral("wizardFieldNote"));
        QVERIFY(foot);
        QVERIFY(foot->isVisible());
        QCOMPARE(foot->text(), note);

        // A second Next goes on without a new message, carrying the corrected value into the
        // field.
        QVERIFY(press(w, QWizard::NextButton));
        QCOMPARE(w.currentId(), int(FreeAir));
        QCOMPARE(prompter.shown.size(), 1);
        COMPARE_NEAR(w.field(field).toDouble(), value, 1e-12, 0);
        // The note stays with the page it was made on.
        QVERIFY(!foot->isVisible());
    }

    // The foot note goes once its field holds a value it takes, typed key by
    // key.
    void footNoteGoesOnceTheFieldHoldsAValue()
    {
        ScriptedPrompter prompter;
        TSWizard w;
        setValidFields(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(goTo(w, Setup));
        QDoubleSpinBox* box = boxFor(w, Setup, QStringLiteral("Applied voltage V:"));
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // 60 is above the 50 V maximum, so Enter brings up the note.
        QTest::keyClicks(box, QStringLiteral("60"));
        QTest::keyClick(box, Qt::Key_Return);
        auto* foot = w.page(Setup)->findChild<QLabel*>(QStringLiteral("wizardFieldNote"));
        QVERIFY(foot);
        QVERIFY(foot->isVisible());
        // Still no value it takes: the note stands.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("-5"));
        QVERIFY(foot->isVisible());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // 2 lies within 0.010 to 50.000 V, and the note hides as soon as it is typed, before any
        // Enter.
        QTest::keyClicks(box, QStringLiteral("2"));
        QVERIFY(!foot->isVisible());
    }

    // Tab after a page's last field reaches the buttons; whichever has the
    // focus, Enter goes forward, as it does from a field: Back and Cancel
    // never become the button Enter presses, nor take on its look.
    void enterGoesForward_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("from"); // "tab": Tab after the last field, or a button
        // Rows for each page: Tab from the last field on all but Results, focus on Back on all but
        // Intro (where Back is disabled), and focus on Cancel everywhere.
        for (int page = Intro; page <= Results; ++page) {
            if (page < Results)
                QTest::addRow("%d, Tab after the last field", page) << page << "tab";
            if (page > Intro)
                QTest::addRow("%d, on Back", page) << page << "back";
            QTest::addRow("%d, on Cancel", page) << page << "cancel";
        }
    }
    void enterGoesForward()
    {
        QFETCH(int, page);
        QFETCH(QString, from);
        TSWizard w;
        QSignalSpy finished(&w, &TSWizard::recordReady);
        // Valid fields let every page's Next check pass, so Enter can go forward from any page.
        setValidFields(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(goTo(w, page));
        QWidget* current = w.page(page);
        if (from == QLatin1String("tab")) {
            // The page's last field in the focus chain.
            QWidget* last = nullptr;
            // Walks the focus chain once around, keeping the last widget inside the page that Tab
            // can reach.
            for (QWidget* f = current->nextInFocusChain(); f != current;
                 f = f->nextInFocusChain()) {
                if (current->isAncestorOf(f) && f->isVisible() && f->isEnabled() &&
                    (f->focusPolicy() & Qt::TabFocus))
                    last = f;
            }
            if (last) {
                last->setFocus(Qt::TabFocusReason);
                QTest::keyClick(last, Qt::Key_Tab);
            } else {
                // When the page has no such field, the focus is put on Next directly.
                w.button(QWizard::NextButton)->setFocus(Qt::TabFocusReason);
            }
            // After Tab, the focus must be on the wizard's buttons, not inside the page.
            QVERIFY(!current->isAncestorOf(QApplication::focusWidget()));
        } else {
            w.button(from == QLatin1String("back") ? QWizard::BackButton : QWizard::CancelButton)
                ->setFocus(Qt::TabFocusReason);
        }
        // Neither Back nor Cancel may be the default button, or Enter would press it.
        for (const QWizard::WizardButton which : {QWizard::BackButton, QWizard::CancelButton})
            QVERIFY(!static_cast<QPushButton*>(w.button(which))->isDefault());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter on the last page finishes: one record is emitted and the wizard is hidden.
        if (page == Results) {
            QCOMPARE(finished.count(), 1);
            QVERIFY(!w.isVisible());
        } else {
            QCOMPARE(w.currentId(), page + 1);
        }
    }

    void freeAirLiveFigures_data()
    {
        QTest::addColumn<bool>("peakToPeak");
        QTest::newRow("RMS") << false;
        QTest::newRow("peak-to-peak") << true;
    }
    void freeAirLiveFigures()
    {
        QFETCH(bool, peakToPeak);
        TSWizard w;
        setValidFields(w);
        // V 1 V and Rs 50 Ω, so a 0.5 V peak means Zmax = 50 Ω.
        w.setField(QStringLiteral("vmeas"), 1.0);
        w.setField(QStringLiteral("rs"), 50.0);
        w.show();
        QVERIFY(goTo(w, Setup));
        if (peakToPeak)
            QTest::keyClick(radio(w, true), Qt::Key_Space);
        QVERIFY(goTo(w, FreeAir));

        QWidget* page = w.page(FreeAir);
        auto* z12 = qobject_cast<QLabel*>(fieldFor(page, QStringLiteral("Z₁ = Z₂ = √(Rₑ·Zmax):")));
        auto* verify = qobject_cast<QLabel*>(fieldFor(page, QStringLiteral("√(f₁·f₂) verify:")));
        QVERIFY(z12 && verify);

        type(boxFor(w, FreeAir, QStringLiteral("V at peak (driver voltage at fₛ):")), "0.5");
        // 0.5 V of 1 V behind 50 Ω is a 50 Ω peak; √(6·50) Ω is met at
        // √300/(50 + √300) of the applied voltage.
        QCOMPARE(z12->text(), QStringLiteral("Zmax = <b>50.00 Ω</b>  →  Z₁=Z₂ = <b>17.321 Ω</b>"));
        QLabel* hint = labelContaining(page, QStringLiteral("Target voltage to find f₁ and f₂"));
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        // √300 ≈ 17.321, so the target is 17.321/67.321 ≈ 0.2573 of the 1 V. It is printed with 4
        // decimals and the mode's unit, between tags.
        const QString target = QString::number(std::sqrt(300.0) / (50 + std::sqrt(300.0)), 'f', 4);
        QVERIFY2(hint->text().contains(
                     QStringLiteral(">") + target +
                     (peakToPeak ? QStringLiteral(" V pp<") : QStringLiteral(" V rms<"))),
                 qPrintable(hint->text()));

        // √(40·70) = √2800 ≈ 52.92 Hz, which is 5.8 % above fs = 50 Hz.
        type(boxFor(w, FreeAir, QStringLiteral("f₂  – upper side:")), "70");
        // beyond 5 % in the theme's warning colour, readable on the page
        QCOMPARE(verify->text(), QStringLiteral("<span style='color:%1'>52.92 Hz  (+5.8 %)</span>")
                                     .arg(Theme::instance()->warn().name()));

        // A peak voltage equal to V yields no Zmax, so the figure goes back to the dash and the
        // hint hides.
        type(boxFor(w, FreeAir, QStringLiteral("V at peak (driver voltage at fₛ):")), "1");
        QCOMPARE(z12->text(), QStringLiteral("–"));
        QVERIFY(hint->isHidden());
    }

    void physicalHints()
    {
        TSWizard w;
        setValidFields(w);
        w.setField(QStringLiteral("vmeas"), 1.0);
        w.setField(QStringLiteral("rs"), 50.0);
        w.setField(QStringLiteral("Vpeak"), 0.5);
        w.show();
        QVERIFY(goTo(w, Physical));
        QWidget* page = w.page(Physical);
        QDoubleSpinBox* vZmin =
            boxFor(w, Physical, QStringLiteral("V at Zmin – voltage at impedance min:"));

        type(vZmin, "0.1");
        // 0.1 V of 1 V behind 50 Ω: Zmin = 5/0.9 Ω, Zf3 = √2·Zmin.
        const double zmin = 5 / 0.9;
        const double zf3 = std::sqrt(2.0) * zmin;
        QLabel* zminHint = labelContaining(page, QStringLiteral("Computed Zmin"));
        QLabel* f3Hint = labelContaining(page, QStringLiteral("Target voltage for f₃"));
        QVERIFY(zminHint && f3Hint);
        QVERIFY(zminHint->isVisible() && f3Hint->isVisible());
        // 5/0.9 ≈ 5.556 Ω is shown in the hint. Zf3 ≈ 7.857 Ω puts the f₃ target at 7.857/57.857 ≈
        // 0.1358 V rms.
        QVERIFY(zminHint->text().contains(QString::number(zmin, 'f', 3) + QStringLiteral(" Ω")));
        QVERIFY(f3Hint->text().contains(QString::number(zf3 / (50 + zf3), 'f', 4) +
                                        QStringLiteral(" V rms")));

        // 1 V equals the applied voltage and yields no Zmin, so both hints hide.
        type(vZmin, "1");
        QVERIFY(zminHint->isHidden() && f3Hint->isHidden());
    }

    // A live figure waits for every reading it is worked out from: a reading
    // not entered yet shows "—" in its box and the figure "–", never a figure
    // of the boxes' smallest values.
    void liveChecksWaitForTheirReadings_data()
    {
        QTest::addColumn<QStringList>("typed"); // label=value on the free-air page
        QTest::addColumn<bool>("withRe");
        QTest::addColumn<bool>("z12Shown");
        QTest::addColumn<bool>("verifyShown");
        const QString fs = QStringLiteral("fₛ  – resonance:=50");
        const QString vPeak = QStringLiteral("V at peak (driver voltage at fₛ):=0.5");
        const QString f1 = QStringLiteral("f₁  – lower side:=40");
        const QString f2 = QStringLiteral("f₂  – upper side:=62.5");
        // The Z₁/Z₂ figure needs Rₑ and the peak voltage; the verify figure needs fs, f1 and f2
        // together.
        QTest::newRow("fs only") << QStringList{fs} << true << false << false;
        QTest::newRow("f1 only") << QStringList{f1} << true << false << false;
        QTest::newRow("f1 and f2, no fs") << QStringList{f1, f2} << true << false << false;
        QTest::newRow("fs and f1, no f2") << QStringList{fs, f1} << true << false << false;
        QTest::newRow("peak voltage, no Re") << QStringList{vPeak} << false << false << false;
        QTest::newRow("peak voltage and Re") << QStringList{vPeak} << true << true << false;
        QTest::newRow("all") << QStringList{fs, vPeak, f1, f2} << true << true << true;
    }
    void liveChecksWaitForTheirReadings()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, withRe);
        QFETCH(bool, z12Shown);
        QFETCH(bool, verifyShown);
        TSWizard w;
        w.setField(QStringLiteral("make"), QStringLiteral("Make"));
        w.setField(QStringLiteral("model"), QStringLiteral("W8"));
        // Next needs Rₑ on its way; it is taken back once there.
        w.setField(QStringLiteral("Re"), 6.0);
        w.show();
        QVERIFY(goTo(w, FreeAir));
        // Re goes back to 0 once the page is reached, so the page works with an unset Rₑ.
        if (!withRe)
            w.setField(QStringLiteral("Re"), 0.0);
        QWidget* page = w.page(FreeAir);
        auto* z12 = qobject_cast<QLabel*>(fieldFor(page, QStringLiteral("Z₁ = Z₂ = √(Rₑ·Zmax):")));
        auto* verify = qobject_cast<QLabel*>(fieldFor(page, QStringLiteral("√(f₁·f₂) verify:")));
        QVERIFY(z12 && verify);
        // All four free-air readings start unset.
        for (const QString& label :
             {QStringLiteral("fₛ  – resonance:"),
              QStringLiteral("V at peak (driver voltage at fₛ):"),
              QStringLiteral("f₁  – lower side:"), QStringLiteral("f₂  – upper side:")})
            QCOMPARE(boxFor(w, FreeAir, label)->text(), QStringLiteral("—"));

        // Each entry is split at '=' into the box's label and the text to type.
        for (const QString& entry : typed)
            type(boxFor(w, FreeAir, entry.section(QLatin1Char('='), 0, 0)),
                 entry.section(QLatin1Char('='), 1));
        QLabel* hint = labelContaining(page, QStringLiteral("Target voltage to find f₁ and f₂"));
        QCOMPARE(z12->text() != QStringLiteral("–"), z12Shown);
        // The hint label may not exist at all; in either case it must be visible only when Zmax is
        // shown.
        QCOMPARE(hint != nullptr && hint->isVisible(), z12Shown);
        QCOMPARE(verify->text() != QStringLiteral("–"), verifyShown);
        if (verifyShown)
            QVERIFY2(verify->text().contains(QStringLiteral("50.00 Hz")),
                     qPrintable(verify->text()));

        // Taking a reading back empties the check again.
        if (verifyShown) {
            // setValue(0) returns f2 to its unset state.
            boxFor(w, FreeAir, QStringLiteral("f₂  – upper side:"))->setValue(0);
            QCOMPARE(verify->text(), QStringLiteral("–"));
        }
    }

    // Before the voltage at the minimum is entered, the page works out no
    // Zmin and no target for f₃.
    void physicalHintsWaitForTheVoltage()
    {
        TSWizard w;
        setValidFields(w);
        // 0 leaves the voltage at Zmin unset while every other field is valid.
        w.setField(QStringLiteral("Zmin"), 0.0);
        w.show();
        QVERIFY(goTo(w, Physical));
        QWidget* page = w.page(Physical);
        QCOMPARE(
            boxFor(w, Physical, QStringLiteral("V at Zmin – voltage at impedance min:"))->text(),
            QStringLiteral("—"));
        for (const QString& hint :
             {QStringLiteral("Computed Zmin"), QStringLiteral("Target voltage for f₃")}) {
            // An absent hint and a hidden hint both pass.
            const QLabel* label = labelContaining(page, hint);
            QVERIFY2(!label || label->isHidden(), qPrintable(label->text()));
        }
    }

    // Tab leaves the date for the next field, so what is typed next lands
    // there; Backtab goes back to the model.
    void tabLeavesTheDate()
    {
        TSWizard w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(goTo(w, Identity));
        QWidget* page = w.page(Identity);
        QWidget* model = fieldFor(page, QStringLiteral("Model *:"));
        QWidget* date = fieldFor(page, QStringLiteral("Date measured:"));
        QWidget* measuredBy = fieldFor(page, QStringLiteral("Measured by:"));
        QVERIFY(model && date && measuredBy);

        // The chain under test runs make → model → date → measured by. Each keystroke goes to
        // whichever widget has the focus at that moment, as a user's would.
        type(fieldFor(page, QStringLiteral("Manufacturer / Make *:")), QStringLiteral("Make"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("W8"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), date);
        // One Tab from the date must reach Measured by.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), measuredBy);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tester"));
        // The typing landed in the intended fields, and the date kept its default.
        QCOMPARE(w.field(QStringLiteral("measuredBy")).toString(), QStringLiteral("Tester"));
        QCOMPARE(w.field(QStringLiteral("dateMeasured")).toDate(), QDate::currentDate());
        QCOMPARE(w.field(QStringLiteral("model")).toString(), QStringLiteral("W8"));

        // Backtab retraces the chain: measured by → date → model.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), model);
    }

    // The physical page says of a voltage at Zmin no impedance follows from
    // what the free-air page says of the one at the peak.
    void zminVoltageAtTheAppliedVoltageIsRefused()
    {
        ScriptedPrompter prompter;
        TSWizard w;
        setValidFields(w);
        w.setField(QStringLiteral("Zmin"), 2.2); // the applied voltage: no minimum
        w.show();
        // goTo stops on Physical because its Next is refused, and so returns false.
        QVERIFY(!goTo(w, Results));
        QCOMPARE(w.currentId(), int(Physical));
        QCOMPARE(prompter.titles(), QStringList{"Input error"});
        QCOMPARE(prompter.shown.at(0).text,
                 QStringLiteral("V at Zmin must be greater than 0 and less than the applied "
                                "voltage V."));
    }

    // An added mass that hardly moves the resonance leaves the figures
    // resting on a difference within the readings' precision: the results
    // page says so and what to change, and Finish asks before it goes on.
    void readingsWithinTheirPrecision_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("taken") << true;
        QTest::newRow("not taken") << false;
    }
    void readingsWithinTheirPrecision()
    {
        QFETCH(bool, goOn);
        ScriptedPrompter prompter;
        TSWizard w;
        QSignalSpy spy(&w, &TSWizard::recordReady);
        setValidFields(w);
        // 49.9 Hz passes the added-mass page (see pageChecks) but lies only 0.10 Hz below fs.
        w.setField(QStringLiteral("fo"), 49.9);
        w.show();
        QVERIFY(goTo(w, Results));
        auto* doubt = w.page(Results)->findChild<QLabel*>(QStringLiteral("resultsDoubt"));
        QVERIFY(doubt);
        QVERIFY(doubt->isVisible());
        QVERIFY2(doubt->text().contains(QStringLiteral("f₀ (49.90 Hz) lies only 0.10 Hz below fₛ "
                                                       "(50.00 Hz)")),
                 qPrintable(doubt->text()));
        QVERIFY(doubt->text().contains(QStringLiteral("Use a larger added mass")));

        // The queued button answers the question that Finish asks. Yes emits and closes; No emits
        // nothing and keeps the wizard open.
        prompter.queueButton(goOn ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(press(w, QWizard::FinishButton));
        QCOMPARE(prompter.titles(), QStringList{"Readings within their precision"});
        QCOMPARE(spy.count(), goOn ? 1 : 0);
        QCOMPARE(w.isVisible(), !goOn);
    }

    // Going back and returning builds the record afresh; a failed record
    // check keeps the user on the results page and hands nothing out.
    void validationErrorThenFix()
    {
        ScriptedPrompter prompter;
        TSWizard w;
        QSignalSpy spy(&w, &TSWizard::recordReady);
        setValidFields(w);
        // A resonance above f3, which no page checks: f3 is read above it.
        w.setField(QStringLiteral("fs"), 150.0);
        // √(120·187.5) = √22500 = 150, and fo 120 keeps (150/120)² − 1 = 0.5625 as in the standard
        // sweep, so only f3 is out of order.
        w.setField(QStringLiteral("f1"), 120.0);
        w.setField(QStringLiteral("f2"), 187.5);
        w.setField(QStringLiteral("fo"), 120.0);
        w.setField(QStringLiteral("f3"), 100.0);
        w.show();
        QVERIFY(goTo(w, Results));
        QTest::keyClicks(w.page(Results)->findChild<QTextEdit*>(), QStringLiteral("kept"));

        // The record check runs on Finish and reports with a Critical icon; nothing is emitted and
        // the page stays.
        QVERIFY(press(w, QWizard::FinishButton));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("Validation error"));
        QCOMPARE(prompter.shown.at(0).text,
                 QStringLiteral("f3 must be > fs (it is above resonance)"));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w.currentId(), int(Results));
        QVERIFY(w.isVisible());

        // Back lands on Physical. Its three readings are typed again, and Next builds the results
        // afresh.
        QVERIFY(press(w, QWizard::BackButton));
        type(boxFor(w, Physical, QStringLiteral("Dᵈ  – piston diameter:")), "100");
        type(boxFor(w, Physical, QStringLiteral("V at Zmin – voltage at impedance min:")), "0.44");
        type(boxFor(w, Physical, QStringLiteral("f₃  – freq. at Zmin + 3 dB:")), "2000");
        QVERIFY(press(w, QWizard::NextButton));
        // π·(0.1 m / 2)² = 78.54 cm²
        QCOMPARE(resultValue(w, QStringLiteral("Piston area"))->text(), QStringLiteral("78.54"));
        QVERIFY(press(w, QWizard::FinishButton));
        // The prompt count stays at 1: the second Finish goes through without a message, and the
        // notes typed earlier survive the trip back.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(spy.count(), 1);
        const DriverRecord r = emitted(spy);
        COMPARE_NEAR(r.Zmin, 7, 1e-9, 0);
        COMPARE_NEAR(r.Dd, 0.1, 1e-12, 0);
        QCOMPARE(r.notes, QStringLiteral("kept"));
    }

    // At the wizard's smallest size the live figures and their names are
    // shown whole: no text is cut off and none lies under another.
    void freeAirLiveFiguresAreNotCutOff()
    {
        TSWizard w;
        setValidFields(w);
        w.setField(QStringLiteral("vmeas"), 1.0);
        w.setField(QStringLiteral("rs"), 50.0);
        // Shown at its minimum size. After the live texts change, the size must still be the
        // minimum, so the labels must fit without the window growing.
        w.resize(w.minimumSize());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(goTo(w, FreeAir));
        type(boxFor(w, FreeAir, QStringLiteral("V at peak (driver voltage at fₛ):")), "0.5");
        type(boxFor(w, FreeAir, QStringLiteral("f₂  – upper side:")), "70");
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), w.minimumSize());

        QGroupBox* live = nullptr;
        for (QGroupBox* g : w.page(FreeAir)->findChildren<QGroupBox*>()) {
            if (g->title() == QLatin1String("Live calculation"))
                live = g;
        }
        QVERIFY(live);
        const QList<QLabel*> labels = live->findChildren<QLabel*>();
        // The live group must hold exactly four labels.
        QCOMPARE(labels.size(), 4);
        for (QLabel* l : labels) {
            QVERIFY2(live->contentsRect().contains(l->geometry()), qPrintable(l->text()));
            // Wrapped labels need the height their width asks for; unwrapped ones need their full
            // hint width. Every pair is then checked for overlap.
            if (l->wordWrap())
                QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
            else
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
            for (QLabel* other : labels) {
                if (other != l)
                    QVERIFY2(!l->geometry().intersects(other->geometry()),
                             qPrintable(l->text() + QStringLiteral(" / ") + other->text()));
            }
        }
    }

    // Copper's resistance rises by α = 0.00393 per kelvin from 20 °C, so a
    // coil reads 1 / (1 + 5·α) = 0.9807 of its 25 °C value at 20 °C.
    void temperatureNoteStatesCoppersRatio()
    {
        TSWizard w;
        QLabel* note = labelContaining(w.page(DCResistance), QStringLiteral("20 °C reads ~"));
        QVERIFY(note);
        const QRegularExpression number(QStringLiteral("20 °C reads ~([0-9.]+)×"));
        const QRegularExpressionMatch m = number.match(note->text());
        QVERIFY2(m.hasMatch(), qPrintable(note->text()));
        const double alpha = 0.00393;
        // 1/(1 + 0.01965) ≈ 0.9807. The 0.005 margin lets the note round it, e.g. to 0.98.
        COMPARE_NEAR(m.captured(1).toDouble(), 1 / (1 + 5 * alpha), 0, 0.005);
    }

    // The results page names the button the user has to press.
    void resultsPageNamesTheFinishButton()
    {
        TSWizard w;
        const QString finish = w.buttonText(QWizard::FinishButton);
        QCOMPARE(finish, QStringLiteral("Continue to Entry"));
        QVERIFY2(w.page(Results)->subTitle().contains(finish),
                 qPrintable(w.page(Results)->subTitle()));
        // The subtitle must not name the standard Finish button, which this wizard relabels.
        QVERIFY(!w.page(Results)->subTitle().contains(QLatin1String("Finish")));
    }

    // Leaves the wizard the way how names: the Cancel button, Escape pressed
    // in the field that has the focus, or closing the window.
    static void leave(TSWizard& w, const QString& how)
    {
        if (how == QLatin1String("cancel")) {
            QVERIFY(press(w, QWizard::CancelButton));
        } else if (how == QLatin1String("escape")) {
            QWidget* focus = QApplication::focusWidget();
            // Escape goes to the focused widget when it is inside the wizard, as a user's key
            // would; otherwise it goes to the wizard itself.
            QTest::keyClick(focus && w.isAncestorOf(focus) ? focus : &w, Qt::Key_Escape);
        } else {
            w.close();
        }
    }

    // Before anything is entered, leaving closes at once.
    void leavingBeforeAnythingEnteredAsksNothing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("how");
        for (const char* how : {"cancel", "escape", "close"}) {
            // Only Intro and Identity, since passing Identity needs make and model.
            QTest::addRow("intro, %s", how) << int(Intro) << how;
            QTest::addRow("identity, %s", how) << int(Identity) << how;
        }
    }
    void leavingBeforeAnythingEnteredAsksNothing()
    {
        QFETCH(int, page);
        QFETCH(QString, how);
        ScriptedPrompter prompter;
        TSWizard w;
        QSignalSpy spy(&w, &TSWizard::recordReady);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(goTo(w, page));
        leave(w, how);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // With no entries, leaving rejects the dialog and asks no question.
        QVERIFY(!w.isVisible());
        QVERIFY(prompter.shown.isEmpty());
    }

    // Once anything is entered (a name, the date, the set-up, a reading, the
    // notes), Cancel, Escape and closing the window ask first; No keeps the
    // wizard and everything in it, Yes drops it.
    void leavingAfterAnEntryAsks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        const int no = QMessageBox::No;
        const int yes = QMessageBox::Yes;
        for (const char* how : {"cancel", "escape", "close"}) {
            for (const char* entry : {"make", "reading", "results"}) {
                // Every way of leaving is combined with each of three entries and answered both No
                // and Yes. Four more entry kinds run with Escape and No only, 22 rows in all.
                QTest::addRow("%s, %s, no", entry, how) << entry << how << no;
                QTest::addRow("%s, %s, yes", entry, how) << entry << how << yes;
            }
        }
        for (const char* entry : {"measured by", "date", "set-up", "notes"})
            QTest::addRow("%s, escape, no", entry) << entry << "escape" << no;
    }
    void leavingAfterAnEntryAsks()
    {
        QFETCH(QString, entry);
        QFETCH(QString, how);
        QFETCH(int, answer);
        ScriptedPrompter prompter;
        prompter.queueButton(QMessageBox::StandardButton(answer));
        TSWizard w;
        QSignalSpy spy(&w, &TSWizard::recordReady);
        // Entries typed on the identity page start from a fresh wizard. The others set make and
        // model so Next can pass Identity, and results and notes seed a full sweep.
        const bool typedOnIdentity = entry == QLatin1String("make") ||
                                     entry == QLatin1String("measured by") ||
                                     entry == QLatin1String("date");
        if (entry == QLatin1String("results") || entry == QLatin1String("notes")) {
            setValidFields(w);
        } else if (!typedOnIdentity) {
            w.setField(QStringLiteral("make"), QStringLiteral("Make"));
            w.setField(QStringLiteral("model"), QStringLiteral("W8"));
        }
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int page = Identity;
        QString kept; // a field that must survive No, and what it holds
        QVariant keptValue;
        if (entry == QLatin1String("make")) {
            QVERIFY(goTo(w, Identity));
            type(fieldFor(w.page(Identity), QStringLiteral("Manufacturer / Make *:")),
                 QStringLiteral("Make"));
            kept = QStringLiteral("make");
            keptValue = QStringLiteral("Make");
        } else if (entry == QLatin1String("measured by")) {
            QVERIFY(goTo(w, Identity));
            type(fieldFor(w.page(Identity), QStringLiteral("Measured by:")),
                 QStringLiteral("Tester"));
            kept = QStringLiteral("measuredBy");
            keptValue = QStringLiteral("Tester");
        } else if (entry == QLatin1String("date")) {
            QVERIFY(goTo(w, Identity));
            QWidget* date = fieldFor(w.page(Identity), QStringLiteral("Date measured:"));
            date->setFocus();
            // Down on the focused date edit changes the date so it differs from today. The new
            // value is read back to check that it survives No.
            QTest::keyClick(date, Qt::Key_Down);
            kept = QStringLiteral("dateMeasured");
            keptValue = w.field(kept);
            QVERIFY(keptValue.toDate() != QDate::currentDate());
        } else if (entry == QLatin1String("set-up")) {
            page = Setup;
            // Next needs Rₑ on its way; only the set-up may differ then.
            w.setField(QStringLiteral("Re"), 6.0);
            QVERIFY(goTo(w, Setup));
            w.setField(QStringLiteral("Re"), 0.0);
            type(boxFor(w, Setup, QStringLiteral("Series resistor R_s:")), QStringLiteral("28"));
            kept = QStringLiteral("rs");
            keptValue = 28.0;
        } else if (entry == QLatin1String("reading")) {
            page = DCResistance;
            QVERIFY(goTo(w, DCResistance));
            type(boxFor(w, DCResistance, QStringLiteral("Rₑ  (DC resistance):")),
                 QStringLiteral("6.2"));
            kept = QStringLiteral("Re");
            keptValue = 6.2;
        } else {
            page = Results;
            QVERIFY(goTo(w, Results));
            kept = QStringLiteral("Re");
            keptValue = 6.0;
            if (entry == QLatin1String("notes")) {
                // Only the notes differ from a fresh wizard.
                for (const char* name : {"make", "model", "Re", "fs", "Vpeak", "f1", "f2",
                                         "deltaM_g", "fo", "Dd_mm", "Zmin", "f3"})
                    w.setField(QLatin1String(name), TSWizard().field(QLatin1String(name)));
                // V and Rs take the set-up boxes' starting values, 1 V and 50 Ω.
                w.setField(QStringLiteral("vmeas"), 1.0);
                w.setField(QStringLiteral("rs"), 50.0);
                auto* notes = w.page(Results)->findChild<QTextEdit*>();
                notes->setFocus();
                QTest::keyClicks(notes, QStringLiteral("kept"));
                // The notes row has no field to compare; visibility and page are still checked.
                kept.clear();
            }
        }

        leave(w, how);

        // Exactly one question, whichever way the user leaves.
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Cancel measurement")});
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Question);
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Discard the readings entered so far?"));
        QCOMPARE(spy.count(), 0);
        // No keeps the wizard open on the same page with the entry intact; Yes rejects the dialog
        // and hides it.
        if (answer == QMessageBox::No) {
            QVERIFY(w.isVisible());
            QCOMPARE(w.currentId(), page);
            if (!kept.isEmpty())
                QCOMPARE(w.field(kept), keptValue);
        } else {
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
    }

    // The question's preselected answer keeps the readings.
    void enterOnTheCancelQuestionKeepsTheReadings()
    {
        struct EnterKey : ScriptedPrompter {
            QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) override
            {
                // Answers the question with its own default button, as Enter would, or with Yes
                // when it has none.
                queueButton(defaultButton == QMessageBox::NoButton ? QMessageBox::Yes
                                                                   : defaultButton);
                return ScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton);
            }
        } prompter;
        TSWizard w;
        setValidFields(w);
        w.show();
        QVERIFY(goTo(w, FreeAir));
        QVERIFY(press(w, QWizard::CancelButton));
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Cancel measurement")});
        // The wizard staying open shows that the default answer keeps the readings.
        QVERIFY(w.isVisible());
    }
};

CORVANE_TEST_MAIN(TestTSWizard)
#include "tst_tswizard.moc"
