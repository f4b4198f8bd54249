/*
 * Drives a QuickEntryWidget through its child widgets, found by objectName, the way a user would.
 * enter types into spin boxes, line edits and the notes editor and presses radio buttons, while
 * click scrolls a button into view and presses it. Tests read back label texts, hidden state, the
 * status line's text and style, and the DriverRecord carried by recordCalculated, which a
 * QSignalSpy captures. Each test builds its own shown page, the active one where focus and keys
 * matter. init puts the theme in light mode before every test, so the colours expected here hold.
 */
#include "QuickEntryWidget.h"
#include "SpinBoxes.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <memory>

namespace {

// Used to rebuild the expected derived figures by hand, the same way the widget's results are
// checked.
constexpr double pi = 3.141592653589793;

// The raw readings of the reference 8-inch woofer: Re 6 Ω, Zmax 60 Ω, f1
// 40 Hz, f2 62.5 Hz, fs 50 Hz, 10 g added giving fo 40 Hz, Dd 200 mm and f3
// 2000 Hz, typed in the form's own units. With Rs 60 Ω and 1 V applied, the
// driver reads 0.5 V at the peak (Z = Rs) and 0.1 V at the minimum (Z = Rs/9).
const QStringList referenceWoofer = {
    QStringLiteral("quickMake=  Acme Audio  "),
    QStringLiteral("quickModel= W8-100 "),
    QStringLiteral("quickMeasuredBy= bench team "),
    QStringLiteral("quickNotes= bench 2, 21 °C "),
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

// Returns null if the window is never exposed, and callers QVERIFY that. The unique_ptr owns the
// top-level page and destroys it when the test ends.
std::unique_ptr<QuickEntryWidget> makePage()
{
    auto page = std::make_unique<QuickEntryWidget>(nullptr);
    page->resize(1000, 900);
    page->show();
    // Waiting for exposure matters because key and mouse events sent to an unmapped window would
    // not reach its fields.
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

// The page as the user's active window, so that the focus and the keys
// reach it.
std::unique_ptr<QuickEntryWidget> makeActivePage()
{
    auto page = makePage();
    if (!page)
        return nullptr;
    // Activation is requested and then awaited; a window that never becomes active yields null,
    // just like an unexposed one.
    QApplication::setActiveWindow(page.get());
    if (!QTest::qWaitForWindowActive(page.get()))
        return nullptr;
    return page;
}

// The named field, scrolled into sight; null when there is none.
QDoubleSpinBox* shownField(QWidget* page, const QString& name)
{
    // The field is scrolled into view so that a later mouse click at its centre lands on it, not
    // on whatever the scroll area shows.
    auto* box = page->findChild<QDoubleSpinBox*>(name);
    if (box)
        page->findChild<QScrollArea*>()->ensureWidgetVisible(box);
    return box;
}

// Types text into the named field as a user would: select what is there,
// type over it, press Return.
bool typeInto(QWidget* page, const QString& name, const QString& text)
{
    // Lookup tries a spin box, then a line edit, then a text edit, and false means no child of
    // those kinds has the name. Ctrl+A selects the old text so the typed text replaces it instead
    // of being appended.
    if (auto* box = page->findChild<QDoubleSpinBox*>(name)) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        // Only spin boxes get Return, which makes them take the typed text; the notes editor would
        // take Return as a new line.
        QTest::keyClick(box, Qt::Key_Return);
        return true;
    }
    if (auto* edit = page->findChild<QLineEdit*>(name)) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        return true;
    }
    if (auto* notes = page->findChild<QTextEdit*>(name)) {
        QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(notes, text);
        return true;
    }
    return false;
}

// Entries are "objectName=text"; a radio button is named alone and pressed.
bool enter(QWidget* page, const QStringList& entries)
{
    // The first name that matches nothing makes the whole call return false, so a misspelt entry
    // fails the test instead of being skipped.
    for (const QString& entry : entries) {
        // The split is at the first '=', and the text after it is kept as typed, spaces included.
        // That is why the notes keep their padding while make, model and measured-by come back
        // trimmed.
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0) {
            auto* radio = page->findChild<QRadioButton*>(entry);
            if (!radio)
                return false;
            // Space activates a focused radio button, as a user would select it with the keyboard.
            QTest::keyClick(radio, Qt::Key_Space);
            continue;
        }
        if (!typeInto(page, entry.left(eq), entry.mid(eq + 1)))
            return false;
    }
    return true;
}

bool click(QWidget* page, const QString& name)
{
    // Returns false when either the button or the page's scroll area is missing. The scroll comes
    // first because the mouse click hits the button's visible centre.
    auto* button = page->findChild<QPushButton*>(name);
    auto* scroll = page->findChild<QScrollArea*>();
    if (!button || !scroll)
        return false;
    scroll->ensureWidgetVisible(button);
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QString labelText(QWidget* page, const char* name)
{
    // A missing label gives a marker that names it, so a QCOMPARE failure shows which label was
    // absent instead of dereferencing null.
    auto* label = page->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

bool hidden(QWidget* page, const char* name)
{
    // A missing widget counts as hidden. isHidden looks at the widget's own hidden flag, so a
    // label inside a hidden group still reads as not hidden.
    auto* widget = page->findChild<QWidget*>(QLatin1String(name));
    return !widget || widget->isHidden();
}

QString freeAirText(const QString& zmax, const QString& z12)
{
    // These builders produce the exact hint texts the page should show, with figures passed in as
    // already-formatted strings. The multi-argument arg fills %1 and %2 in a single pass.
    return QStringLiteral("Zmax = Rₛ · Vpeak / (V − Vpeak) = <b>%1 Ω</b>  →  Z₁ = Z₂ = √(Rₑ · "
                          "Zmax) = <b>%2 Ω</b>")
        .arg(zmax, z12);
}

QString freeAirTargetText(const QString& target, const QString& unit)
{
    return QStringLiteral("&#128269; <b>Target voltage at f₁ and f₂:</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>%1 %2</span>  — sweep either "
                          "side of the resonance peak and mark the two frequencies where your "
                          "meter reads this value.")
        .arg(target, unit);
}

QString zminText(const QString& zmin)
{
    return QStringLiteral("Computed Zmin = Rₛ · V / (V_applied − V) = <b>%1 Ω</b>").arg(zmin);
}

QString f3TargetText(const QString& target, const QString& unit, const QString& zmin,
                     const QString& zf3)
{
    // %3 and %4 are Zmin and Zf3 as the hint writes them, e.g. "6.818" and "9.642".
    return QStringLiteral("&#128269; <b>Target voltage for f₃ (3 dB above Zmin):</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>%1 %2</span>  — Z_f₃ = √2 × %3 "
                          "= %4 Ω.  Scan above the resonance peak until you first reach this "
                          "voltage.")
        .arg(target, unit, zmin, zf3);
}

} // namespace

class TestQuickEntryWidget : public QObject {
    Q_OBJECT

private slots:
    // The colours checked here are the light mode's; the contrast suite
    // checks both modes, and darkModeColours what differs.
    void init() { Theme::instance()->setMode(Theme::Light); }
    void darkModeColours();
    void fieldSetup_data();
    void fieldSetup();
    void freshPage();
    void liveHints_data();
    void liveHints();
    void calculateReferenceWoofer();
    void results_data();
    void results();
    void resonanceVerify_data();
    void resonanceVerify();
    void coilAndFormatChoices_data();
    void coilAndFormatChoices();
    void invalidEntry_data();
    void invalidEntry();
    void failedValidationKeepsResults();
    void clearForm_data();
    void clearForm();
    void clearFormResetsPage();
    void introNamesTheOneButton();
    void clickedDashTakesTheTypedNumber_data();
    void clickedDashTakesTheTypedNumber();
    void tabLeavesTheDate();
    void shownReadingIsCalculated_data();
    void shownReadingIsCalculated();
    void pastRangeStopsCalculateOnce_data();
    void pastRangeStopsCalculateOnce();
    void footNoteGoesOnceTheFieldHoldsAValue();
    void readingsWithinTheirPrecision_data();
    void readingsWithinTheirPrecision();
};

void TestQuickEntryWidget::fieldSetup_data()
{
    // fieldSetup_data: each row states one reading field's range, decimals, step, suffix, initial
    // value and shown text. Readings start at 0 and show "—" in place of a number. The series
    // resistor and applied voltage start filled, at 50.0 Ω and 1.000 V.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    const QString dash = QStringLiteral("—");
    QTest::newRow("series resistor")
        << "quickRSeries" << 1.0 << 1000.0 << 1 << 1.0 << " Ω" << 50.0 << "50.0 Ω";
    QTest::newRow("applied voltage")
        << "quickVApplied" << 0.01 << 50.0 << 3 << 0.1 << " V" << 1.0 << "1.000 V";
    QTest::newRow("Re") << "quickRe" << 0.0 << 200.0 << 3 << 0.01 << " Ω" << 0.0 << dash;
    QTest::newRow("fs") << "quickFs" << 0.0 << 2000.0 << 2 << 0.1 << " Hz" << 0.0 << dash;
    QTest::newRow("V at peak") << "quickVPeak" << 0.0 << 50.0 << 4 << 0.001 << " V" << 0.0 << dash;
    QTest::newRow("f1") << "quickF1" << 0.0 << 2000.0 << 2 << 0.1 << " Hz" << 0.0 << dash;
    QTest::newRow("f2") << "quickF2" << 0.0 << 2000.0 << 2 << 0.1 << " Hz" << 0.0 << dash;
    QTest::newRow("added mass") << "quickDeltaM" << 0.0 << 500.0 << 2 << 0.5 << " g" << 0.0 << dash;
    QTest::newRow("fo") << "quickFo" << 0.0 << 2000.0 << 2 << 0.1 << " Hz" << 0.0 << dash;
    QTest::newRow("Dd") << "quickDd" << 0.0 << 800.0 << 1 << 0.5 << " mm" << 0.0 << dash;
    QTest::newRow("V at Zmin") << "quickVZmin" << 0.0 << 50.0 << 4 << 0.001 << " V rms" << 0.0
                               << dash;
    // f3 has no decimals and steps by 100 Hz, so 2000 shows as "2000 Hz".
    QTest::newRow("f3") << "quickF3" << 0.0 << 100000.0 << 0 << 100.0 << " Hz" << 0.0 << dash;
}

void TestQuickEntryWidget::fieldSetup()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    QFETCH(double, step);
    QFETCH(QString, suffix);
    QFETCH(double, value);
    QFETCH(QString, shown);

    auto page = makePage();
    QVERIFY(page);
    auto* box = page->findChild<QDoubleSpinBox*>(name);
    QVERIFY(box);
    // The wheel must never change a reading while the user scrolls the page.
    QVERIFY(dynamic_cast<NoScrollSpinBox*>(box));
    // Range and step must match exactly, because the out-of-range notes tested later quote these
    // ends.
    COMPARE_NEAR(box->minimum(), minimum, 0, 1e-12);
    COMPARE_NEAR(box->maximum(), maximum, 0, 1e-12);
    QCOMPARE(box->decimals(), decimals);
    COMPARE_NEAR(box->singleStep(), step, 0, 1e-12);
    QCOMPARE(box->suffix(), suffix);
    COMPARE_NEAR(box->value(), value, 0, 1e-12);
    // text() includes the suffix, so "50.0 Ω" checks both the decimals and the suffix together.
    QCOMPARE(box->text(), shown);
}

void TestQuickEntryWidget::freshPage()
{
    auto page = makePage();
    QVERIFY(page);
    // Hints, the wiring row and the results stay hidden until readings or a calculation call for
    // them.
    for (const char* name : {"quickFreeAirZHint", "quickFreeAirTargetHint", "quickZminHint",
                             "quickF3TargetHint", "quickWiringRow", "quickResults"})
        QVERIFY2(hidden(page.get(), name), name);
    QCOMPARE(labelText(page.get(), "quickStatus"), QString());
    auto* calculate = page->findChild<QPushButton*>(QStringLiteral("quickCalculate"));
    QVERIFY(calculate);
    // "&&" is how a button label shows a literal "&" rather than marking a shortcut key.
    QCOMPARE(calculate->text(), QStringLiteral("  Calculate && Continue to Entry  "));
    auto* date = page->findChild<QDateEdit*>(QStringLiteral("quickDate"));
    QVERIFY(date);
    // The date starts at today and is written year-month-day.
    QCOMPARE(date->date(), QDate::currentDate());
    QCOMPARE(date->displayFormat(), QStringLiteral("yyyy-MM-dd"));
}

void TestQuickEntryWidget::liveHints_data()
{
    // liveHints_data: hints follow the fields as they are typed, with no Calculate. Entries apply
    // in order, so a name listed after base overrides base's value.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("freeAirShown");
    QTest::addColumn<QString>("freeAir");
    QTest::addColumn<QString>("freeAirTarget");
    QTest::addColumn<bool>("physicalShown");
    QTest::addColumn<QString>("zmin");
    QTest::addColumn<QString>("f3Target");
    QTest::addColumn<QString>("zminSuffix");

    // Figures by hand: Zmax = 50·0.5/0.5 = 50, Z12 = √300 = 17.321, target
    // √300/(50 + √300) = 0.2573; Zmin = 50·0.12/0.88 = 6.818, Zf3 = 9.642,
    // target 9.642/59.642 = 0.1617.
    const QStringList base = {"quickRe=6", "quickVApplied=1", "quickRSeries=50", "quickVPeak=0.5",
                              "quickVZmin=0.12"};
    const QString rms = QStringLiteral("V rms");
    const QString pp = QStringLiteral("V pp");
    // The figures appear in the existing comment above; the only thing that differs between the
    // first three rows is the meter unit.
    QTest::newRow("rms meter") << base << true << freeAirText("50.00", "17.321")
                               << freeAirTargetText("0.2573", rms) << true << zminText("6.818")
                               << f3TargetText("0.1617", rms, "6.818", "9.642") << " V rms";
    QTest::newRow("peak-to-peak meter")
        << base + QStringList{"quickPeakToPeak"} << true << freeAirText("50.00", "17.321")
        << freeAirTargetText("0.2573", pp) << true << zminText("6.818")
        << f3TargetText("0.1617", pp, "6.818", "9.642") << " V pp";
    QTest::newRow("back to rms") << base + QStringList{"quickPeakToPeak", "quickRms"} << true
                                 << freeAirText("50.00", "17.321")
                                 << freeAirTargetText("0.2573", rms) << true << zminText("6.818")
                                 << f3TargetText("0.1617", rms, "6.818", "9.642") << " V rms";
    // Zmax = 10·2/0.83 = 24.096, Z12 = √(3.2·24.096) = 8.781, target
    // 2.83·8.781/18.781 = 1.3232; Zmin = 10·0.9/1.93 = 4.663, Zf3 = 6.595,
    // target 2.83·6.595/16.595 = 1.1246.
    QTest::newRow("larger test voltage")
        << QStringList{"quickVApplied=2.83", "quickRSeries=10", "quickRe=3.2", "quickVPeak=2",
                       "quickVZmin=0.9"}
        << true << freeAirText("24.10", "8.781") << freeAirTargetText("1.3232", rms) << true
        << zminText("4.663") << f3TargetText("1.1246", rms, "4.663", "6.595") << " V rms";
    // A peak equal to V leaves V − Vpeak at zero, so the free-air hints hide while the Zmin hints
    // stay.
    QTest::newRow("peak raised to the applied voltage")
        << base + QStringList{"quickVPeak=1"} << false << QString() << QString() << true
        << zminText("6.818") << f3TargetText("0.1617", rms, "6.818", "9.642") << " V rms";
    QTest::newRow("Re cleared") << base + QStringList{"quickRe=0"} << false << QString()
                                << QString() << true << zminText("6.818")
                                << f3TargetText("0.1617", rms, "6.818", "9.642") << " V rms";
    // V 0.1 lies below both the 0.5 and 0.12 readings, so both hint pairs hide.
    QTest::newRow("applied voltage lowered under both readings")
        << base + QStringList{"quickVApplied=0.1"} << false << QString() << QString() << false
        << QString() << QString() << " V rms";
    QTest::newRow("Zmin reading at the applied voltage")
        << base + QStringList{"quickVZmin=1"} << true << freeAirText("50.00", "17.321")
        << freeAirTargetText("0.2573", rms) << false << QString() << QString() << " V rms";
    QTest::newRow("Zmin reading cleared, peak-to-peak")
        << base + QStringList{"quickVZmin=0", "quickPeakToPeak"} << true
        << freeAirText("50.00", "17.321") << freeAirTargetText("0.2573", pp) << false << QString()
        << QString() << " V pp";
}

// Both labels of a pair must share one visibility. Their texts are compared only when shown, so
// rows that hide a hint make no claim about what the hidden label holds.
void TestQuickEntryWidget::liveHints()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, freeAirShown);
    QFETCH(QString, freeAir);
    QFETCH(QString, freeAirTarget);
    QFETCH(bool, physicalShown);
    QFETCH(QString, zmin);
    QFETCH(QString, f3Target);
    QFETCH(QString, zminSuffix);

    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), entries));

    QCOMPARE(!hidden(page.get(), "quickFreeAirZHint"), freeAirShown);
    QCOMPARE(!hidden(page.get(), "quickFreeAirTargetHint"), freeAirShown);
    if (freeAirShown) {
        QCOMPARE(labelText(page.get(), "quickFreeAirZHint"), freeAir);
        QCOMPARE(labelText(page.get(), "quickFreeAirTargetHint"), freeAirTarget);
    }
    QCOMPARE(!hidden(page.get(), "quickZminHint"), physicalShown);
    QCOMPARE(!hidden(page.get(), "quickF3TargetHint"), physicalShown);
    if (physicalShown) {
        QCOMPARE(labelText(page.get(), "quickZminHint"), zmin);
        QCOMPARE(labelText(page.get(), "quickF3TargetHint"), f3Target);
    }
    // The V at Zmin field's suffix must follow the meter mode too, ending in " V pp" or " V rms".
    auto* vZmin = page->findChild<QDoubleSpinBox*>(QStringLiteral("quickVZmin"));
    QVERIFY(vZmin);
    QCOMPARE(vZmin->suffix(), zminSuffix);
}

void TestQuickEntryWidget::calculateReferenceWoofer()
{
    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));

    QCOMPARE(spy.count(), 1);
    const DriverRecord r = spy.at(0).at(0).value<DriverRecord>();

    QCOMPARE(r.id, -1);
    // Make, model and measured-by are compared trimmed, while the notes keep their leading and
    // trailing spaces.
    QCOMPARE(r.make, QStringLiteral("Acme Audio"));
    QCOMPARE(r.model, QStringLiteral("W8-100"));
    QCOMPARE(r.measured_by, QStringLiteral("bench team"));
    QCOMPARE(r.notes, QStringLiteral(" bench 2, 21 °C "));
    QCOMPARE(r.date_measured, QDate::currentDate());
    COMPARE_NEAR(r.v_meas, 1.0, 0, 1e-12);
    COMPARE_NEAR(r.r_series, 60.0, 0, 1e-12);
    QCOMPARE(r.voltage_mode, 0);
    QCOMPARE(r.is_dvc, false);
    QCOMPARE(r.dvc_wiring, 0);

    // Raw readings in SI units; Z from the divider, Z = Rs·v/(V − v).
    COMPARE_NEAR(r.Re, 6.0, 0, 1e-12);
    COMPARE_NEAR(r.fs, 50.0, 0, 1e-12);
    COMPARE_NEAR(r.Zmax, 60.0, 1e-12, 0);
    COMPARE_NEAR(r.f1, 40.0, 0, 1e-12);
    COMPARE_NEAR(r.f2, 62.5, 0, 1e-12);
    COMPARE_NEAR(r.delta_m, 0.010, 1e-12, 0);
    COMPARE_NEAR(r.fo, 40.0, 0, 1e-12);
    COMPARE_NEAR(r.Dd, 0.200, 1e-12, 0);
    COMPARE_NEAR(r.Zmin, 60.0 / 9, 1e-12, 0);
    COMPARE_NEAR(r.f3, 2000.0, 0, 1e-12);

    // Derived set from the delta-mass relations.
    const double Qms = std::sqrt(10.0) * 50 / 22.5; // √(Zmax/Re)·fs/(f2 − f1)
    // mms = Δm/((fs/fo)² − 1) = 0.010/(1.5625 − 1) ≈ 0.017778 kg.
    const double mms = 0.010 / ((50.0 / 40) * (50.0 / 40) - 1);
    const double Rms = 2 * pi * 50 * mms / Qms;
    // Cms is chosen so that mms and Cms resonate at the measured fs, a condition checked again
    // below.
    const double Cms = 1 / ((2 * pi * 50) * (2 * pi * 50) * mms);
    // Sd = π(Dd/2)² with a radius of 0.1 m, about 0.031416 m², which the results show as 314.16
    // cm².
    const double Sd = pi * 0.1 * 0.1;
    COMPARE_NEAR(r.Qms, Qms, 1e-9, 0);
    COMPARE_NEAR(r.Qes, Qms / 9, 1e-9, 0);
    COMPARE_NEAR(r.Qts, Qms / 10, 1e-9, 0);
    COMPARE_NEAR(r.mms, mms, 1e-9, 0);
    COMPARE_NEAR(r.Rms, Rms, 1e-9, 0);
    // BL² = (Zmax − Re)·Rms, and Zmax − Re = 60 − 6 = 54 Ω.
    COMPARE_NEAR(r.BL, std::sqrt(54 * Rms), 1e-9, 0);
    COMPARE_NEAR(r.Cms, Cms, 1e-9, 0);
    COMPARE_NEAR(r.Sd, Sd, 1e-9, 0);
    // Vas = ρc²·Cms·Sd², with ρ = 1.2 and c = 344.
    COMPARE_NEAR(r.Vas, Cms * 1.2 * 344 * 344 * Sd * Sd, 1e-9, 0);
    COMPARE_NEAR(r.Le, 0.0005, 1e-9, 0);
    // The derived mass and compliance resonate at the measured fs.
    COMPARE_NEAR(1 / (2 * pi * std::sqrt(r.mms * r.Cms)), 50.0, 1e-9, 0);

    QCOMPARE(r.field_origins, qint64(0x5FE));
    QCOMPARE(r.user_entered_fields, qint64(0));

    // After a successful calculation the results show and the status reads as done, in the light
    // theme's success colour.
    QVERIFY(!hidden(page.get(), "quickResults"));
    QCOMPARE(labelText(page.get(), "quickStatus"),
             QStringLiteral("Calculated — opening entry form for review."));
    auto* status = page->findChild<QLabel*>(QStringLiteral("quickStatus"));
    QVERIFY(status);
    QCOMPARE(status->styleSheet(), QStringLiteral("color:#137237;"));
}

void TestQuickEntryWidget::results_data()
{
    // results_data: result labels show display units while the record holds SI: mms in g, Cms in
    // mm/N, Sd in cm², Vas in litres and Le in mH. Each label has its own fixed number of
    // decimals.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    // The reference woofer by hand: Qms = √10·50/22.5 = 7.0273, Qes = Qms/9,
    // Qts = Qms/10, mms = 10 g/0.5625 = 17.778 g, Rms = 2π·50·mms/Qms =
    // 0.79477 kg/s, BL = √(54·Rms) = 6.5511 T·m, Cms = 1/((100π)²·mms) =
    // 0.56993 mm/N, Sd = π·10² cm², Vas = Cms·ρc²·Sd² = 79.877 L, Le 0.5 mH.
    QTest::newRow("Re") << "quickResultRe"
                        << "6.000";
    QTest::newRow("fs") << "quickResultFs"
                        << "50.00";
    QTest::newRow("Qms") << "quickResultQms"
                         << "7.027";
    QTest::newRow("Qes") << "quickResultQes"
                         << "0.781";
    QTest::newRow("Qts") << "quickResultQts"
                         << "0.703";
    QTest::newRow("mms in g") << "quickResultMms"
                              << "17.778";
    QTest::newRow("Cms in mm/N") << "quickResultCms"
                                 << "0.570";
    QTest::newRow("Rms") << "quickResultRms"
                         << "0.7948";
    QTest::newRow("BL") << "quickResultBL"
                        << "6.551";
    QTest::newRow("Sd in cm²") << "quickResultSd"
                               << "314.16";
    QTest::newRow("Vas in litres") << "quickResultVas"
                                   << "79.877";
    QTest::newRow("Le in mH") << "quickResultLe"
                              << "0.5000";
    QTest::newRow("resonance verify")
        << "quickResultVerify"
        << "<span style='color:#137237'>50.00 Hz  (+0.00 % deviation)</span>";
}

void TestQuickEntryWidget::results()
{
    QFETCH(QString, label);
    QFETCH(QString, text);

    auto page = makePage();
    QVERIFY(page);
    // Before any calculation each result shows "–", an en dash, not the em dash that empty fields
    // show.
    QCOMPARE(labelText(page.get(), qPrintable(label)), QStringLiteral("–"));
    QVERIFY(enter(page.get(), referenceWoofer));
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(labelText(page.get(), qPrintable(label)), text);
}

void TestQuickEntryWidget::resonanceVerify_data()
{
    // resonanceVerify_data: the check compares √(f1·f2) against fs. 25.75·103 = 2652.25, whose
    // root is exactly 51.5, so ±3.00 % is shown in the page's red.
    QTest::addColumn<QString>("fs");
    QTest::addColumn<QString>("f1");
    QTest::addColumn<QString>("f2");
    QTest::addColumn<QString>("text");

    // √(f1·f2) = 51.5 and 48.5 exactly: ±3.00 % of 50 Hz is outside the limit.
    QTest::newRow("+3 %") << "50"
                          << "25.75"
                          << "103"
                          << "<span style='color:#b91c1c'>51.50 Hz  (+3.00 % deviation)</span>";
    QTest::newRow("-3 %") << "50"
                          << "24.25"
                          << "97"
                          << "<span style='color:#b91c1c'>48.50 Hz  (-3.00 % deviation)</span>";
    // √(25.75·102.9) = 51.475, √(24.25·97.1) = 48.525: ±2.95 %.
    QTest::newRow("just inside +3 %")
        << "50"
        << "25.75"
        << "102.9"
        << "<span style='color:#137237'>51.47 Hz  (+2.95 % deviation)</span>";
    QTest::newRow("just inside -3 %")
        << "50"
        << "24.25"
        << "97.1"
        << "<span style='color:#137237'>48.52 Hz  (-2.95 % deviation)</span>";
    // √(30·55) = 40.620, (40.620 − 40)/40 = +1.55 %.
    QTest::newRow("skewed side frequencies")
        << "40"
        << "30"
        << "55"
        << "<span style='color:#137237'>40.62 Hz  (+1.55 % deviation)</span>";
}

void TestQuickEntryWidget::resonanceVerify()
{
    QFETCH(QString, fs);
    QFETCH(QString, f1);
    QFETCH(QString, f2);
    QFETCH(QString, text);

    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    // fo is lowered to 30 so it stays below every fs in the rows. With fo 40 the skewed row, with
    // fs 40, would fail "fo must be < fs" and emit nothing.
    QVERIFY(enter(page.get(), {"quickFs=" + fs, "quickF1=" + f1, "quickF2=" + f2, "quickFo=30"}));
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(labelText(page.get(), "quickResultVerify"), text);
}

void TestQuickEntryWidget::coilAndFormatChoices_data()
{
    // coilAndFormatChoices_data: voltage_mode is 1 for peak-to-peak and dvc_wiring is 1 for
    // parallel. The wiring row only shows while the dual-coil button is pressed.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("voltageMode");
    QTest::addColumn<bool>("isDvc");
    QTest::addColumn<int>("wiring");
    QTest::addColumn<bool>("wiringRowShown");

    // No presses means the initial choices: rms, single coil and series wiring.
    QTest::newRow("defaults") << QStringList() << 0 << false << 0 << false;
    QTest::newRow("peak-to-peak") << QStringList{"quickPeakToPeak"} << 1 << false << 0 << false;
    QTest::newRow("dual coil in series") << QStringList{"quickDvc"} << 0 << true << 0 << true;
    QTest::newRow("dual coil in parallel")
        << QStringList{"quickDvc", "quickParallelWiring"} << 0 << true << 1 << true;
    // The wiring choice is kept as chosen even when the coil goes back to single.
    QTest::newRow("parallel, then single coil")
        << QStringList{"quickDvc", "quickParallelWiring", "quickSvc"} << 0 << false << 1 << false;
}

void TestQuickEntryWidget::coilAndFormatChoices()
{
    QFETCH(QStringList, presses);
    QFETCH(int, voltageMode);
    QFETCH(bool, isDvc);
    QFETCH(int, wiring);
    QFETCH(bool, wiringRowShown);

    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    QVERIFY(enter(page.get(), presses));
    QCOMPARE(!hidden(page.get(), "quickWiringRow"), wiringRowShown);

    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(spy.count(), 1);
    const DriverRecord r = spy.at(0).at(0).value<DriverRecord>();
    QCOMPARE(r.voltage_mode, voltageMode);
    QCOMPARE(r.is_dvc, isDvc);
    QCOMPARE(r.dvc_wiring, wiring);
}

void TestQuickEntryWidget::invalidEntry_data()
{
    // invalidEntry_data: each row breaks one rule on an otherwise valid reference set, and the
    // status must carry that rule's message. The empty form fails on Re first.
    QTest::addColumn<bool>("startFromExample");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty form") << false << QStringList() << "Re reading is missing";
    QTest::newRow("peak at the applied voltage")
        << true << QStringList{"quickVPeak=1"}
        << "V at peak must be greater than 0 and less than the applied voltage V.";
    // Zmax = 60·0.05/0.95 ≈ 3.16 Ω, below Re at 6 Ω.
    QTest::newRow("peak below Re") << true << QStringList{"quickVPeak=0.05"} << "Zmax must be > Re";
    // fs equal to f2 counts as outside: it must lie strictly between the side frequencies. The
    // same goes for fo equal to fs below.
    QTest::newRow("fs on f2") << true << QStringList{"quickFs=62.5"}
                              << "fs must be between f1 and f2";
    QTest::newRow("no added mass")
        << true << QStringList{"quickDeltaM=0"} << "Added mass (Δm) must be > 0 g";
    QTest::newRow("fo on fs") << true << QStringList{"quickFo=50"}
                              << "fo must be < fs (mass shifts resonance down)";
    QTest::newRow("no diameter") << true << QStringList{"quickDd=0"}
                                 << "Piston diameter Dd must be > 0 mm";
    QTest::newRow("Zmin reading at the applied voltage")
        << true << QStringList{"quickVZmin=1"}
        << "V at Zmin must be greater than 0 and less than the applied voltage V.";
    QTest::newRow("no f3") << true << QStringList{"quickF3=0"} << "f3 must be > 0 Hz";
}

void TestQuickEntryWidget::invalidEntry()
{
    QFETCH(bool, startFromExample);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);

    auto page = makePage();
    QVERIFY(page);
    if (startFromExample)
        QVERIFY(enter(page.get(), referenceWoofer));
    QVERIFY(enter(page.get(), entries));
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));

    QCOMPARE(spy.count(), 0);
    QCOMPARE(labelText(page.get(), "quickStatus"), QStringLiteral("Validation error: ") + message);
    auto* status = page->findChild<QLabel*>(QStringLiteral("quickStatus"));
    QVERIFY(status);
    // The style is built from the theme's error colour, so it follows whichever mode is set.
    QCOMPARE(status->styleSheet(), Theme::expand(QStringLiteral("color:%error%;")));
    QVERIFY(hidden(page.get(), "quickResults"));
}

void TestQuickEntryWidget::failedValidationKeepsResults()
{
    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(spy.count(), 1);

    // fo 50 equals fs, so this Calculate is refused while mms still shows 17.778 from the first
    // run.
    QVERIFY(enter(page.get(), {"quickFo=50"}));
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!hidden(page.get(), "quickResults"));
    QCOMPARE(labelText(page.get(), "quickResultMms"), QStringLiteral("17.778"));
    QVERIFY(labelText(page.get(), "quickStatus").startsWith(QStringLiteral("Validation error: ")));

    // 10 g / ((50/45)² − 1) = 42.632 g
    QVERIFY(enter(page.get(), {"quickFo=45"}));
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(labelText(page.get(), "quickResultMms"), QStringLiteral("42.632"));
    COMPARE_NEAR(spy.at(1).at(0).value<DriverRecord>().mms, 0.010 / (50.0 * 50 / (45 * 45) - 1),
                 1e-9, 0);
    QCOMPARE(labelText(page.get(), "quickStatus"),
             QStringLiteral("Calculated — opening entry form for review."));
}

void TestQuickEntryWidget::clearForm_data()
{
    // The fieldSetup rows serve again, so clearing must restore each field's initial value, suffix
    // and shown text.
    fieldSetup_data();
}

void TestQuickEntryWidget::clearForm()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(double, value);
    QFETCH(QString, shown);

    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    // Peak-to-peak is pressed first, so the V at Zmin suffix must go back from " V pp" to " V
    // rms".
    QVERIFY(enter(page.get(), {"quickPeakToPeak"}));
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QVERIFY(click(page.get(), QStringLiteral("quickClear")));

    auto* box = page->findChild<QDoubleSpinBox*>(name);
    QVERIFY(box);
    COMPARE_NEAR(box->value(), value, 0, 1e-12);
    QCOMPARE(box->suffix(), suffix);
    QCOMPARE(box->text(), shown);
}

void TestQuickEntryWidget::clearFormResetsPage()
{
    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    QVERIFY(enter(page.get(), {"quickPeakToPeak", "quickDvc", "quickParallelWiring"}));
    auto* date = page->findChild<QDateEdit*>(QStringLiteral("quickDate"));
    QVERIFY(date);
    // The date is moved off today so that a reset to the current date can be told apart.
    date->setDate(QDate(2020, 2, 29));
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!hidden(page.get(), "quickFreeAirZHint"));
    QVERIFY(!hidden(page.get(), "quickZminHint"));

    QVERIFY(click(page.get(), QStringLiteral("quickClear")));

    QCOMPARE(spy.count(), 1);
    for (const char* name : {"quickMake", "quickModel", "quickMeasuredBy"}) {
        auto* edit = page->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(edit, name);
        QVERIFY2(edit->text().isEmpty(), name);
    }
    auto* notes = page->findChild<QTextEdit*>(QStringLiteral("quickNotes"));
    QVERIFY(notes);
    QVERIFY(notes->toPlainText().isEmpty());
    QCOMPARE(date->date(), QDate::currentDate());
    // Each radio group must be back on its first choice: rms, single coil and series wiring.
    for (const char* name : {"quickRms", "quickSvc", "quickSeriesWiring"}) {
        auto* radio = page->findChild<QRadioButton*>(QLatin1String(name));
        QVERIFY2(radio && radio->isChecked(), name);
    }
    for (const char* name : {"quickFreeAirZHint", "quickFreeAirTargetHint", "quickZminHint",
                             "quickF3TargetHint", "quickWiringRow", "quickResults"})
        QVERIFY2(hidden(page.get(), name), name);
    QCOMPARE(labelText(page.get(), "quickStatus"), QString());

    // A cleared form is a new measurement: calculating it fails on the first reading.
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(labelText(page.get(), "quickStatus"),
             QStringLiteral("Validation error: Re reading is missing"));
}

// In the dark mode the page's red and green would not read on its panels:
// the target voltage is set in the theme's error colour, a good check in its
// success colour; a switch of the theme recolours what is shown.
void TestQuickEntryWidget::darkModeColours()
{
    auto page = makePage();
    // darkModeColours: the theme switches after the calculation, and the shown labels and status
    // must change colour without a new Calculate.
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QVERIFY(labelText(page.get(), "quickFreeAirTargetHint").contains(QLatin1String("#c0392b")));
    Theme::instance()->setMode(Theme::Dark);
    QVERIFY2(labelText(page.get(), "quickFreeAirTargetHint").contains(QLatin1String("#fca5a5")),
             qPrintable(labelText(page.get(), "quickFreeAirTargetHint")));
    QVERIFY(labelText(page.get(), "quickF3TargetHint").contains(QLatin1String("#fca5a5")));
    QVERIFY(labelText(page.get(), "quickResultVerify").contains(QLatin1String("#86efac")));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("quickStatus"))->styleSheet(),
             QStringLiteral("color:#86efac;"));
}

// The page has one button that calculates and opens the entry form; the
// introduction names it as it reads and promises no separate Save.
void TestQuickEntryWidget::introNamesTheOneButton()
{
    auto page = makePage();
    QVERIFY(page);
    auto* calculate = page->findChild<QPushButton*>(QStringLiteral("quickCalculate"));
    QVERIFY(calculate);
    // What the user reads on the button: padding trimmed and "&&" turned back into "&".
    const QString shown =
        calculate->text().trimmed().replace(QLatin1String("&&"), QLatin1String("&"));
    QLabel* intro = nullptr;
    // The intro is the label whose text starts with its first sentence, and if several match the
    // last one is taken.
    for (QLabel* l : page->findChildren<QLabel*>()) {
        if (l->text().startsWith(QLatin1String("Enter all values.")))
            intro = l;
    }
    QVERIFY(intro);
    QTextDocument doc;
    // The intro is HTML; its plain text is compared so that tags and entities do not split the
    // button's name.
    doc.setHtml(intro->text());
    const QString text = doc.toPlainText();
    QVERIFY2(text.contains(shown), qPrintable(text));
    // No button offers a Save, and the intro must not promise one.
    for (QPushButton* b : page->findChildren<QPushButton*>())
        QVERIFY(!b->text().contains(QLatin1String("Save")));
    QVERIFY2(!text.contains(QLatin1String("then Save")), qPrintable(text));
}

// An empty reading shows "—"; the first digit typed after a click into it
// must start the number, not land behind the dash.
void TestQuickEntryWidget::clickedDashTakesTheTypedNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    // clickedDashTakesTheTypedNumber_data: fields with and without decimals, including f3 with
    // none.
    QTest::newRow("Re") << "quickRe"
                        << "6.2" << 6.2;
    QTest::newRow("fs") << "quickFs"
                        << "41.5" << 41.5;
    QTest::newRow("added mass") << "quickDeltaM"
                                << "10" << 10.0;
    QTest::newRow("f3, no decimals") << "quickF3"
                                     << "2000" << 2000.0;
}

void TestQuickEntryWidget::clickedDashTakesTheTypedNumber()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(double, value);
    auto page = makeActivePage();
    QVERIFY(page);
    auto* box = shownField(page.get(), name);
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("—"));
    auto* edit = box->findChild<QLineEdit*>();
    // The click goes to the spin box's inner line edit at its centre, where a user would click,
    // and QTRY_VERIFY waits for focus to arrive.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    // If the dash were kept before the digits, the text would not parse and the value would not be
    // the typed number.
    COMPARE_NEAR(box->value(), value, 0, 1e-9);
}

// Tab leaves the date for "Measured by", so the name typed next lands
// there and reaches the record; Backtab goes back to the model.
void TestQuickEntryWidget::tabLeavesTheDate()
{
    auto page = makeActivePage();
    QVERIFY(page);
    auto* model = page->findChild<QLineEdit*>(QStringLiteral("quickModel"));
    auto* date = page->findChild<QDateEdit*>(QStringLiteral("quickDate"));
    auto* measuredBy = page->findChild<QLineEdit*>(QStringLiteral("quickMeasuredBy"));
    QVERIFY(model && date && measuredBy);
    model->setFocus();
    QTest::keyClicks(model, QStringLiteral("W8"));
    // Keys are sent to whichever widget holds focus at that moment, so each step follows focus
    // exactly as a keyboard user would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), measuredBy);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tester"));
    QCOMPARE(measuredBy->text(), QStringLiteral("Tester"));
    // The date must be unchanged: the Tabs only moved focus through it and never altered a part of
    // it.
    QCOMPARE(date->date(), QDate::currentDate());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), model);
}

CORVANE_TEST_MAIN(TestQuickEntryWidget)
#include "tst_quickentrywidget.moc"

// Calculate takes what a field shows: a reading typed and then cleared is
// missing, and said so; a zero is 0, refused by the record's check; a
// negative entry is out of the field's range, which is named, and leaves
// the field empty. The deleted number never comes back. Whether the focus
// left the field for the button or not.
void TestQuickEntryWidget::shownReadingIsCalculated_data()
{
    // shownReadingIsCalculated_data: 4 fields × 3 key sequences × 2 ways of pressing Calculate
    // gives 24 rows. A zero is within each field's range and is refused only by the record's
    // check, while −3 lies below the field's minimum of 0.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys"); // after "5.9" was typed and Ctrl+A pressed
    QTest::addColumn<bool>("clicked"); // the button clicked, else pressed with the focus kept
    QTest::addColumn<QString>("message");
    const struct {
        const char* name;
        const char* missing;
        const char* zero;
        const char* negative;
    } fields[] = {
        {"quickRe", "Validation error: Re reading is missing", "Validation error: Re must be > 0 Ω",
         "Rₑ – voice coil DC resistance takes up to 200.000 Ω: -3 is out of range, so it is left "
         "empty."},
        {"quickF2", "Validation error: f2 reading is missing",
         "Validation error: f2 must be > 0 Hz",
         "f₂ – upper side frequency (Z = Z₂) takes up to 2000.00 Hz: -3 is out of range, so it is "
         "left empty."},
        {"quickDeltaM", "Validation error: Added mass (Δm) reading is missing",
         "Validation error: Added mass (Δm) must be > 0 g",
         "Δm – added mass (plasticine) takes up to 500.00 g: -3 is out of range, so it is left "
         "empty."},
        {"quickFo", "Validation error: fo reading is missing",
         "Validation error: fo must be > 0 Hz",
         "f₀ – resonance with mass takes up to 2000.00 Hz: -3 is out of range, so it is left "
         "empty."},
    };
    for (const auto& f : fields) {
        const std::pair<const char*, const char*> cases[] = {
            {"Backspace", f.missing}, {"-3", f.negative}, {"0", f.zero}};
        for (const auto& [keys, message] : cases) {
            // With "clicked" the mouse moves focus to the button. With "focus kept",
            // QAbstractButton::click() presses it without taking focus, so the field has not yet
            // taken its text.
            for (const bool clicked : {true, false})
                QTest::addRow("%s, %s, %s", f.name, keys, clicked ? "clicked" : "focus kept")
                    << f.name << keys << clicked << QString::fromUtf8(message);
        }
    }
}

void TestQuickEntryWidget::shownReadingIsCalculated()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(bool, clicked);
    QFETCH(QString, message);
    auto page = makeActivePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    auto* box = shownField(page.get(), name);
    QVERIFY(box);
    box->setFocus(Qt::TabFocusReason);
    // A real number is typed first, so the test can show that the deleted 5.9 never comes back.
    QTest::keyClicks(box, QStringLiteral("5.9"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (keys == QLatin1String("Backspace"))
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, keys);
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    if (clicked) {
        QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    } else {
        page->findChild<QPushButton*>(QStringLiteral("quickCalculate"))->click();
        QVERIFY(box->hasFocus());
    }

    QCOMPARE(spy.count(), 0);
    QCOMPARE(labelText(page.get(), "quickStatus"), message);
    // In every row the field ends empty, showing "—" with value 0.
    QCOMPARE(box->text(), QStringLiteral("—"));
    QCOMPARE(box->value(), 0.0);
    // A field told of, missing or brought into range, is the one to mend.
    if (keys != QLatin1String("0"))
        QVERIFY(box->hasFocus());
}

// Digits past a field's range are typed as they are; on Enter, or as the
// focus leaves for the button, the field shows the nearest end of its range
// (a set-up field left empty its value), and Calculate stops once with the
// note that says so, in the page's status. The next Calculate takes what the
// field shows.
void TestQuickEntryWidget::pastRangeStopsCalculateOnce_data()
{
    // pastRangeStopsCalculateOnce_data: emitsAfter is true only where the shown value passes the
    // form's checks. f3 at 100000 Hz passes, and a cleared Rs keeps 60.0 Ω. fs at 2000 Hz falls
    // outside f1–f2 (40–62.5 Hz).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys"); // over the whole text
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("emitsAfter"); // the reference set with the field as shown
    QTest::addColumn<bool>("withReturn"); // Return in the field, else Calculate clicked from it

    const struct {
        const char* tag;
        const char* name;
        const char* keys;
        const char* shown;
        const char* note;
        bool emitsAfter;
    } rows[] = {
        {"fs 18000", "quickFs", "18000", "2000.00 Hz",
         "fₛ – free-air resonance takes up to 2000.00 Hz: 18000 is out of range, so it shows "
         "2000.00 Hz.",
         false},
        {"Re 250", "quickRe", "250", "200.000 Ω",
         "Rₑ – voice coil DC resistance takes up to 200.000 Ω: 250 is out of range, so it shows "
         "200.000 Ω.",
         false},
        {"f3 250000", "quickF3", "250000", "100000 Hz",
         "f₃ – frequency at Zmin + 3 dB takes up to 100000 Hz: 250000 is out of range, so it "
         "shows 100000 Hz.",
         true},
        {"Rs 0", "quickRSeries", "0", "1.0 Ω",
         "Series resistor R_s takes 1.0 to 1000.0 Ω: 0 is out of range, so it shows 1.0 Ω.", false},
        {"Rs cleared", "quickRSeries", "Backspace", "60.0 Ω",
         "Series resistor R_s cannot be left empty, so it keeps 60.0 Ω.", true},
        {"V 60", "quickVApplied", "60", "50.000 V",
         "Applied voltage V takes 0.010 to 50.000 V: 60 is out of range, so it shows 50.000 V.",
         false},
    };
    for (const auto& r : rows) {
        // Each row runs twice: once with Return pressed in the field, once with Calculate clicked
        // straight from it.
        for (const bool withReturn : {true, false})
            QTest::addRow("%s, %s", r.tag, withReturn ? "Return" : "clicked")
                << r.name << r.keys << QString::fromUtf8(r.shown) << QString::fromUtf8(r.note)
                << r.emitsAfter << withReturn;
    }
}

void TestQuickEntryWidget::pastRangeStopsCalculateOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    QFETCH(bool, emitsAfter);
    QFETCH(bool, withReturn);
    auto page = makeActivePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    auto* box = shownField(page.get(), name);
    QVERIFY(box);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (keys == QLatin1String("Backspace")) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box, keys);
        // Every digit stands until the field takes the text.
        QVERIFY2(box->text().startsWith(keys), qPrintable(box->text()));
    }
    if (withReturn)
        QTest::keyClick(box, Qt::Key_Return);
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));

    // First Calculate: the field now shows its clamped or kept value, nothing is emitted, the
    // status carries the note, and focus returns to the field.
    QCOMPARE(box->text(), shown);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(labelText(page.get(), "quickStatus"), note);
    QVERIFY(box->hasFocus());

    // Second Calculate: the note is not repeated, and the result depends only on whether the shown
    // value passes the form's checks.
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QCOMPARE(box->text(), shown);
    QCOMPARE(spy.count(), emitsAfter ? 1 : 0);
    QVERIFY(labelText(page.get(), "quickStatus") != note);
    if (emitsAfter) {
        // The pointer to member picks the record field for this row, f3 or r_series, and it must
        // equal the shown value exactly.
        COMPARE_NEAR(spy.at(0).at(0).value<DriverRecord>().*(name == QLatin1String("quickF3")
                                                                 ? &DriverRecord::f3
                                                                 : &DriverRecord::r_series),
                     box->value(), 0, 0);
    }
}

// The page's foot note that repeats a field's note goes once the field holds
// a value it takes, typed key by key.
void TestQuickEntryWidget::footNoteGoesOnceTheFieldHoldsAValue()
{
    auto page = makeActivePage();
    // footNoteGoesOnceTheFieldHoldsAValue: 18000 is clamped and noted by Calculate. Typing 30,
    // within 0–2000 Hz, key by key without Return, must clear the status at once.
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    auto* box = shownField(page.get(), QStringLiteral("quickFs"));
    QVERIFY(box);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("18000"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));
    QVERIFY(labelText(page.get(), "quickStatus").contains(QStringLiteral("18000 is out of range")));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("30"));
    QCOMPARE(labelText(page.get(), "quickStatus"), QString());
}

// Readings whose difference the figures rest on lies within their precision
// (an added mass that hardly moves the resonance, a peak hardly above Re)
// are said, with what to change, and go on to the entry form only when the
// user takes them so.
void TestQuickEntryWidget::readingsWithinTheirPrecision_data()
{
    // readingsWithinTheirPrecision_data: both rows pass the strict checks, fo below fs and Zmax
    // above Re. But the gaps of 0.10 Hz and 0.010 Ω are within the readings' precision, so the
    // page asks first. Each row runs with the answer taken and not taken.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("doubt"); // a part of the text
    QTest::addColumn<bool>("goOn");
    for (const bool goOn : {false, true}) {
        const char* answer = goOn ? "taken" : "not taken";
        QTest::addRow("fo 49.9 against fs 50, %s", answer)
            << QStringList{"quickFo=49.9"}
            << QStringLiteral("f₀ (49.90 Hz) lies only 0.10 Hz below fₛ (50.00 Hz)") << goOn;
        QTest::addRow("Re 59.99 against Zmax 60, %s", answer)
            << QStringList{"quickRe=59.99"}
            << QStringLiteral("Zmax (60.000 Ω) lies only 0.010 Ω above Rₑ (59.990 Ω)") << goOn;
    }
}

void TestQuickEntryWidget::readingsWithinTheirPrecision()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, doubt);
    QFETCH(bool, goOn);
    // The prompter is created before the page, so the page's question goes to it. queueButton sets
    // the answer, and shown records each prompt's title and text.
    ScriptedPrompter prompter;
    auto page = makePage();
    QVERIFY(page);
    QVERIFY(enter(page.get(), referenceWoofer));
    QVERIFY(enter(page.get(), entries));
    prompter.queueButton(goOn ? QMessageBox::Yes : QMessageBox::No);
    QSignalSpy spy(page.get(), &QuickEntryWidget::recordCalculated);
    QVERIFY(click(page.get(), QStringLiteral("quickCalculate")));

    // Exactly one prompt is expected. The record is emitted only on Yes, the results show either
    // way, and on No the status repeats the doubt.
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown.at(0).title, QStringLiteral("Readings within their precision"));
    QVERIFY2(prompter.shown.at(0).text.contains(doubt), qPrintable(prompter.shown.at(0).text));
    QCOMPARE(spy.count(), goOn ? 1 : 0);
    QVERIFY(!hidden(page.get(), "quickResults"));
    if (!goOn)
        QVERIFY(labelText(page.get(), "quickStatus").contains(doubt));
}
