/*
 * Exercises DriverDetailWidget only through its public calls (setDriver, clear, the Dialog
 * arrangement and its three request signals) and reads results back by looking up child labels,
 * group boxes, buttons and the scroll area by object name. Shared fixtures are two tables of label
 * names, a record with every field set, and lookups that turn a missing child into a readable
 * mismatch. The Theme singleton is state shared across tests: init puts it back to Dark before
 * each one, and several tests switch it to Light to check that colours follow. Each data-driven
 * test pairs a _data function of rows with a body that fetches one row and builds a fresh widget.
 */
#include "DriverDetailWidget.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>

namespace {

// The placeholder the widget is expected to show for any missing value, an en dash rather than a
// hyphen, so comparisons must use this exact character.
const QString dash = QStringLiteral("–");

// Object names of all 40 value labels: the eight text and set-up labels (make to voltage mode)
// followed by the 32 numeric figures of gridValues.
const char* const allValues[] = {
    "valueMake",     "valueModel",   "valueDate",        "valueMeasuredBy", "valueNotes",
    "valueVMeas",    "valueRSeries", "valueVoltageMode", "valueRe",         "valueFs",
    "valueZmax",     "valueF1",      "valueF2",          "valueDeltaM",     "valueFo",
    "valueDd",       "valueZmin",    "valueF3",          "valueZ12",        "valueR0",
    "valueFsVerify", "valueQms",     "valueQes",         "valueQts",        "valueMms",
    "valueCms",      "valueRms",     "valueBL",          "valueSd",         "valueVas",
    "valueSpl",      "valueLe",      "valueZnom",        "valueFLe",        "valueKLe",
    "valueXmax",     "valueXlim",    "valuePe",          "valueHg",         "valueVd",
};

// The 32 numeric figure labels alone, without the name, date, notes and set-up labels; these are
// the ones the dialog arrangement may hide one by one.
const char* const gridValues[] = {
    "valueRe",   "valueFs",   "valueZmax", "valueF1",   "valueF2",  "valueDeltaM",   "valueFo",
    "valueDd",   "valueZmin", "valueF3",   "valueZ12",  "valueR0",  "valueFsVerify", "valueQms",
    "valueQes",  "valueQts",  "valueMms",  "valueCms",  "valueRms", "valueBL",       "valueSd",
    "valueVas",  "valueSpl",  "valueLe",   "valueZnom", "valueFLe", "valueKLe",      "valueXmax",
    "valueXlim", "valuePe",   "valueHg",   "valueVd",
};

// A record in which every field is positive or non-empty, so no label falls back to the dash;
// Zmax, f1 and f2 are all set, so it counts as measured for the set-up group and the date caption.
DriverRecord fullySet()
{
    DriverRecord r;
    // Id 7 is what buttonsCarryTheShownId expects the request signals to carry.
    r.id = 7;
    r.make = QStringLiteral("Aldenmoor");
    // Holds markup on purpose: the view must show the tags literally, which namesAreNeverMarkup
    // and the model row of fullySetRecord check.
    r.model = QStringLiteral("<b>AM18</b>");
    r.date_measured = QDate(2024, 3, 5);
    r.measured_by = QStringLiteral("Jo");
    r.notes = QStringLiteral("Two-way, 100% tested");
    r.v_meas = 2.83;
    r.r_series = 100;
    r.voltage_mode = 1;
    r.Re = 6.123;
    r.fs = 41.5;
    r.Zmax = 45.678;
    r.f1 = 30.12;
    r.f2 = 57.3;
    r.delta_m = 0.01234;
    r.fo = 33.33;
    r.Dd = 0.17;
    r.Zmin = 6.9;
    r.f3 = 1234.4;
    r.Z12 = 16.72;
    r.fs_verify = 41.5;
    r.R0 = 7.46;
    r.Qms = 5.6;
    r.Qes = 0.41;
    r.Qts = 0.38;
    r.mms = 0.0213;
    r.Cms = 0.00071;
    r.Rms = 1.2346;
    r.BL = 7.25;
    r.Sd = 0.0215;
    r.Vas = 0.0452;
    r.spl = 87.6;
    r.Le = 0.00051;
    r.Znom = 8;
    r.fLe = 1000;
    r.KLe = 0.01234;
    r.Xmax = 6.5;
    r.Xlim = 12;
    r.Pe = 100;
    r.Hg = 6;
    r.Vd = 138;
    return r;
}

// Returns the named label's text, or a marker naming the label when no such child exists, so a
// wrong object name fails the comparison with a readable value instead of dereferencing null.
QString text(const QWidget& w, const char* name)
{
    const auto* label = w.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Returns null when no group box has that name; callers dereference the result directly, so every
// test using it depends on the widget creating a child named setupGroup.
QGroupBox* setupGroup(const QWidget& w)
{
    return w.findChild<QGroupBox*>(QStringLiteral("setupGroup"));
}

} // namespace

class TestDriverDetail : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function; because Theme is a singleton and some tests leave it in
    // Light mode, each test starts from Dark and the dark-mode colours in the data rows hold.
    void init() { Theme::instance()->setMode(Theme::Dark); }

    // Before any setDriver every label shows the dash, and clicking Use, Edit or Delete emits none
    // of the three request signals, since there is no driver id to send.
    void newWidgetShowsDashesAndStaysInert()
    {
        DriverDetailWidget w;
        for (const char* name : allValues)
            QCOMPARE(text(w, name), dash);
        QSignalSpy edit(&w, &DriverDetailWidget::editRequested);
        QSignalSpy del(&w, &DriverDetailWidget::deleteRequested);
        QSignalSpy use(&w, &DriverDetailWidget::useRequested);
        for (const char* button : {"useButton", "editButton", "deleteButton"})
            QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        QCOMPARE(edit.count() + del.count() + use.count(), 0);
    }

    // Expected text for each label of fullySet, one row per label. Worked conversions: delta_m
    // 0.01234 kg × 1000 = 12.34 g; Dd 0.17 m gives 170.0 mm; Sd 0.0215 m² × 10000 = 215.00 cm²;
    // Vas 0.0452 m³ × 1000 = 45.200 L; Le 0.00051 H gives 0.5100 mH; Cms 0.00071 m/N gives 0.710;
    // f3 1234.4 rounds to 1234; Zmax 45.678 rounds to 45.68 at two decimals.
    void fullySetRecord_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        const QList<QPair<const char*, const char*>> rows = {
            {"valueMake", "Aldenmoor"},
            {"valueModel", "<b>AM18</b>"},
            {"valueDate", "05 Mar 2024"},
            {"valueMeasuredBy", "Jo"},
            {"valueNotes", "Two-way, 100% tested"},
            {"valueVMeas", "2.830 V  (Peak-to-peak)"},
            {"valueRSeries", "100.0 Ω"},
            {"valueVoltageMode", "Peak-to-peak"},
            {"valueRe", "6.123"},
            {"valueFs", "41.50"},
            {"valueZmax", "45.68"},
            {"valueF1", "30.12"},
            {"valueF2", "57.30"},
            {"valueDeltaM", "12.34"}, // kg → g
            {"valueFo", "33.33"},
            {"valueDd", "170.0"}, // m → mm
            {"valueZmin", "6.900"},
            {"valueF3", "1234"}, // whole hertz
            {"valueZ12", "16.720"},
            {"valueR0", "7.460"},
            {"valueQms", "5.600"},
            {"valueQes", "0.410"},
            {"valueQts", "0.380"},
            {"valueMms", "21.300"}, // kg → g
            {"valueCms", "0.710"},  // m/N → mm/N
            {"valueRms", "1.2346"},
            {"valueBL", "7.250"},
            {"valueSd", "215.00"},  // m² → cm²
            {"valueVas", "45.200"}, // m³ → litres
            {"valueSpl", "87.6"},
            {"valueLe", "0.5100"}, // H → mH
            {"valueZnom", "8.0"},
            {"valueFLe", "1000.0"},
            {"valueKLe", "0.01234"},
            {"valueXmax", "6.50"},
            {"valueXlim", "12.00"},
            {"valuePe", "100.0"},
            {"valueHg", "6.00"},
            {"valueVd", "138.00"},
        };
        // The row is named after the label so a failure names it; the expected text is read as
        // UTF-8 because it holds Ω, while label names are plain ASCII.
        for (const auto& [label, shown] : rows)
            QTest::newRow(label) << QString::fromLatin1(label) << QString::fromUtf8(shown);
    }
    void fullySetRecord()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        DriverDetailWidget w;
        w.setDriver(fullySet());
        // text() takes a C string, hence the conversion back from the fetched QString.
        QCOMPARE(text(w, label.toLatin1().constData()), shown);
        // A measured record with a voltage set keeps the measurement set-up group visible.
        QVERIFY(!setupGroup(w)->isHidden());
    }

    // Name fields use plain text format, so the model "<b>AM18</b>" appears with its tags instead
    // of being rendered bold as Qt's automatic rich-text detection would do.
    void namesAreNeverMarkup()
    {
        DriverDetailWidget w;
        w.setDriver(fullySet());
        for (const char* name : {"valueMake", "valueModel", "valueMeasuredBy", "valueNotes"})
            QCOMPARE(w.findChild<QLabel*>(QLatin1String(name))->textFormat(), Qt::PlainText);
    }

    // Each of these three values must count as missing for a numeric figure: zero, any negative
    // value and NaN.
    void missingValuesShowDashes_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -4.0;
        QTest::newRow("not a number") << std::nan("");
    }
    // Sets all 32 numeric fields to one missing value and empties the text fields and the date,
    // then expects a dash in every label except Notes.
    void missingValuesShowDashes()
    {
        QFETCH(double, value);
        DriverRecord r = fullySet();
        for (double* d :
             {&r.Re,   &r.fs,  &r.Zmax, &r.f1,        &r.f2,   &r.delta_m, &r.fo,  &r.Dd,
              &r.Zmin, &r.f3,  &r.Z12,  &r.fs_verify, &r.R0,   &r.Qms,     &r.Qes, &r.Qts,
              &r.mms,  &r.Cms, &r.Rms,  &r.BL,        &r.Sd,   &r.Vas,     &r.spl, &r.Le,
              &r.Znom, &r.fLe, &r.KLe,  &r.Xmax,      &r.Xlim, &r.Pe,      &r.Hg,  &r.Vd})
            *d = value;
        r.make.clear();
        r.model.clear();
        r.measured_by.clear();
        r.notes.clear();
        r.date_measured = QDate();
        DriverDetailWidget w;
        w.setDriver(r);
        for (const char* name : gridValues)
            QCOMPARE(text(w, name), dash);
        for (const char* name : {"valueMake", "valueModel", "valueMeasuredBy", "valueDate"})
            QCOMPARE(text(w, name), dash);
        // Empty notes read "(none)" after setDriver, unlike clear(), which puts the dash there
        // (see themeSwitchRecoloursTheCheck).
        QCOMPARE(text(w, "valueNotes"), QStringLiteral("(none)"));
    }

    // The verify row shows fs_verify with two decimals, two spaces, then the signed deviation
    // (fs_verify − fs)/fs × 100 in a coloured span. Example: (51.45 − 50)/50 = +2.90 % stays
    // green, while exactly ±3.00 % takes the error colour, so green needs a deviation strictly
    // inside ±3 %. For 40 and 44, (44 − 40)/40 = +10.00 %.
    void resonanceCheck_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("fsVerify");
        QTest::addColumn<QString>("shown");
        // the theme's success colour, readable in the dark mode: #86EFAC
        const QString green = QStringLiteral("#86efac");
        // Builds the exact markup expected from the label, single quotes included, so any change
        // to the span format breaks every coloured row.
        auto span = [](const QString& colour, const char* body) {
            return QStringLiteral("<span style='color:%1'>%2</span>")
                .arg(colour, QString::fromUtf8(body));
        };
        // the theme's error colours: dark #FCA5A5, light #B91C1C
        QTest::newRow("no deviation") << 0 << 50.0 << 50.0 << span(green, "50.00  (+0.00 %)");
        // (49.999 − 50)/50 = −0.002 %, which shows as zero, not as "-0.00".
        QTest::newRow("a hair low") << 0 << 50.0 << 49.999 << span(green, "50.00  (+0.00 %)");
        QTest::newRow("-2.5 % is green") << 0 << 50.0 << 48.75 << span(green, "48.75  (-2.50 %)");
        QTest::newRow("+2.9 % is green") << 0 << 50.0 << 51.45 << span(green, "51.45  (+2.90 %)");
        QTest::newRow("+3 % is an error")
            << 0 << 50.0 << 51.5 << span(QStringLiteral("#fca5a5"), "51.50  (+3.00 %)");
        QTest::newRow("-3 % is an error")
            << 0 << 50.0 << 48.5 << span(QStringLiteral("#fca5a5"), "48.50  (-3.00 %)");
        QTest::newRow("error colour follows the mode")
            << 1 << 40.0 << 44.0 << span(QStringLiteral("#b91c1c"), "44.00  (+10.00 %)");
        QTest::newRow("success colour follows the mode")
            << 1 << 50.0 << 50.0 << span(QStringLiteral("#137237"), "50.00  (+0.00 %)");
        // A missing fs or a missing verify value shows the dash with no span and no percentage.
        QTest::newRow("no fs") << 0 << 0.0 << 50.0 << dash;
        QTest::newRow("no verify value") << 0 << 50.0 << 0.0 << dash;
    }
    void resonanceCheck()
    {
        QFETCH(int, mode);
        QFETCH(double, fs);
        QFETCH(double, fsVerify);
        QFETCH(QString, shown);
        // Mode 1 selects Light, anything else Dark, before the widget is built and filled.
        Theme::instance()->setMode(mode == 1 ? Theme::Light : Theme::Dark);
        // Only fs and fs_verify are set, so every other figure stays at the record's defaults.
        DriverRecord r;
        r.fs = fs;
        r.fs_verify = fsVerify;
        DriverDetailWidget w;
        w.setDriver(r);
        QCOMPARE(text(w, "valueFsVerify"), shown);
    }

    // Visibility rule borne out by these rows: the set-up group shows only for a measured record
    // (Zmax, f1 and f2 set) with a positive voltage or a positive series resistor; the three
    // labels are filled even while the group is hidden. Voltage mode 1 reads Peak-to-peak, 0 and
    // unknown values such as 7 read RMS, and a negative resistor shows the dash.
    void measurementSetup_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<double>("vMeas");
        QTest::addColumn<double>("rSeries");
        QTest::addColumn<int>("voltageMode");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("resistor");
        QTest::addColumn<QString>("format");
        // A datasheet or imported driver carries the record's default set-up,
        // which no measurement gave: it is not shown.
        QTest::newRow("datasheet driver, record defaults")
            << false << 1.0 << 50.0 << 0 << false << "1.000 V  (RMS)"
            << "50.0 Ω"
            << "RMS";
        QTest::newRow("datasheet driver, set-up typed")
            << false << 2.0 << 10.0 << 1 << false << "2.000 V  (Peak-to-peak)"
            << "10.0 Ω"
            << "Peak-to-peak";
        QTest::newRow("measured, record defaults")
            << true << 1.0 << 50.0 << 0 << true << "1.000 V  (RMS)"
            << "50.0 Ω"
            << "RMS";
        QTest::newRow("measured, both zero hides the group")
            << true << 0.0 << 0.0 << 0 << false << dash << dash << "RMS";
        QTest::newRow("measured, no voltage, resistor set")
            << true << 0.0 << 50.0 << 0 << true << dash << "50.0 Ω"
            << "RMS";
        QTest::newRow("measured, peak-to-peak")
            << true << 2.0 << 10.0 << 1 << true << "2.000 V  (Peak-to-peak)"
            << "10.0 Ω"
            << "Peak-to-peak";
        QTest::newRow("measured, unknown mode reads RMS")
            << true << 0.5 << -1.0 << 7 << true << "0.500 V  (RMS)" << dash << "RMS";
    }
    void measurementSetup()
    {
        QFETCH(bool, measured);
        QFETCH(double, vMeas);
        QFETCH(double, rSeries);
        QFETCH(int, voltageMode);
        QFETCH(bool, visible);
        QFETCH(QString, applied);
        QFETCH(QString, resistor);
        QFETCH(QString, format);
        DriverDetailWidget w;
        DriverRecord r;
        r.Re = 6;
        r.fs = 40;
        // Setting Zmax, f1 and f2 together is what makes the record count as measured; dateCaption
        // uses the same three fields.
        if (measured) {
            r.Zmax = 40;
            r.f1 = 31;
            r.f2 = 52;
        }
        r.v_meas = vMeas;
        r.r_series = rSeries;
        r.voltage_mode = voltageMode;
        w.setDriver(r);
        QCOMPARE(!setupGroup(w)->isHidden(), visible);
        QCOMPARE(text(w, "valueVMeas"), applied);
        QCOMPARE(text(w, "valueRSeries"), resistor);
        QCOMPARE(text(w, "valueVoltageMode"), format);

        // a later measured record with a voltage brings the group back
        w.setDriver(fullySet());
        // Visibility is worked out again on each setDriver, so a group hidden by one record does
        // not stay hidden for the next.
        QVERIFY(!setupGroup(w)->isHidden());
    }

    // The date is named for what it is: the day of the measurement for a
    // measured driver, the day it was added for one typed in or imported.
    void dateCaption_data()
    {
        QTest::addColumn<double>("Zmax");
        QTest::addColumn<double>("f1");
        QTest::addColumn<double>("f2");
        QTest::addColumn<QString>("caption");
        QTest::newRow("impedance sweep") << 40.0 << 31.0 << 52.0 << "Date measured:";
        QTest::newRow("datasheet") << 0.0 << 0.0 << 0.0 << "Date added:";
        QTest::newRow("peak impedance alone") << 40.0 << 0.0 << 0.0 << "Date added:";
        QTest::newRow("one side frequency missing") << 40.0 << 31.0 << 0.0 << "Date added:";
    }
    // The caption reads "Date measured:" only when Zmax, f1 and f2 are all positive; one missing
    // side frequency is enough for "Date added:". The date text itself does not change with the
    // caption.
    void dateCaption()
    {
        QFETCH(double, Zmax);
        QFETCH(double, f1);
        QFETCH(double, f2);
        QFETCH(QString, caption);
        DriverRecord r = fullySet();
        r.Zmax = Zmax;
        r.f1 = f1;
        r.f2 = f2;
        DriverDetailWidget w;
        w.setDriver(r);
        const auto* date = w.findChild<QLabel*>(QStringLiteral("valueDate"));
        // The caption is found through the form layout that holds the date label, so the test
        // depends on that label sitting directly in a QFormLayout of its parent widget.
        auto* form = qobject_cast<QFormLayout*>(date->parentWidget()->layout());
        QVERIFY(form);
        // labelForField takes a non-const widget pointer, hence the const_cast; the label is only
        // read.
        QCOMPARE(qobject_cast<QLabel*>(form->labelForField(const_cast<QLabel*>(date)))->text(),
                 caption);
        QCOMPARE(date->text(), QStringLiteral("05 Mar 2024"));
    }

    // In a dialog only the figures the driver has are shown, with the
    // sections that hold any; the page shows them all.
    void dialogShowsOnlyGivenFigures()
    {
        DriverRecord r;
        r.make = QStringLiteral("Acme");
        r.model = QStringLiteral("W8");
        r.fs = 30;
        r.Re = 6;
        r.Qts = 0.38;
        r.Vas = 0.05;
        r.Xmax = 6;
        // Both widgets get the same sparse record (five figures set), so any difference comes from
        // the arrangement alone.
        DriverDetailWidget dialog(nullptr, DriverDetailWidget::Arrangement::Dialog);
        DriverDetailWidget page;
        dialog.setDriver(r);
        page.setDriver(r);
        for (const char* name : gridValues) {
            auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
            // In the dialog a figure label is hidden exactly when it shows the dash; the page
            // keeps every label visible.
            QCOMPARE(!label->isHidden(), label->text() != dash);
            QVERIFY(!page.findChild<QLabel*>(QLatin1String(name))->isHidden());
        }
        const auto groupOf = [](const DriverDetailWidget& w, const char* name) {
            // A value label's parent widget is taken as its section, so hiding a section is
            // checked on that parent.
            return w.findChild<QLabel*>(QLatin1String(name))->parentWidget();
        };
        QVERIFY(groupOf(dialog, "valueKLe")->isHidden()); // no linear figure at all
        QVERIFY(!groupOf(dialog, "valueXmax")->isHidden());
        QVERIFY(!groupOf(page, "valueKLe")->isHidden());
        // The dialog offers Edit alone; the page all three.
        for (const char* button : {"useButton", "editButton", "deleteButton"}) {
            const bool edit = QLatin1String(button) == QLatin1String("editButton");
            // Only Edit is visible in the dialog, while all three buttons stay visible on the
            // page.
            QCOMPARE(dialog.findChild<QPushButton*>(QLatin1String(button))->isHidden(), !edit);
            QVERIFY(!page.findChild<QPushButton*>(QLatin1String(button))->isHidden());
        }

        // A later driver with more brings its rows back.
        dialog.setDriver(fullySet());
        // Hiding is recomputed per setDriver: a full record brings back every row the sparse one
        // hid.
        for (const char* name : gridValues)
            QVERIFY(!dialog.findChild<QLabel*>(QLatin1String(name))->isHidden());
        // Even with every row shown again, the dialog is expected to ask for less height than the
        // page.
        QVERIFY(dialog.sizeHint().height() < page.sizeHint().height());
    }

    // Shown at its own size the view needs no scrolling; a driver shown
    // starts at the top, where its buttons are, and a theme switch keeps the
    // place.
    void opensAtTheTopWithRoomForEverything()
    {
        DriverDetailWidget w;
        w.setDriver(fullySet());
        w.resize(w.sizeHint());
        w.show();
        // Waiting for exposure lets the layout settle, so the scroll range read next reflects the
        // full content.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* bar = w.findChild<QScrollArea*>()->verticalScrollBar();
        QCOMPARE(bar->maximum(), 0);

        w.resize(w.sizeHint().width(), 300);
        // Lets the resize take effect so the scroll range grows before it is read.
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        Theme::instance()->setMode(Theme::Light);
        QCOMPARE(bar->value(), bar->maximum());
        DriverRecord other = fullySet();
        other.id = 8;
        w.setDriver(other);
        QCOMPARE(bar->value(), 0);
        bar->setValue(bar->maximum());
        w.setDriver(other);
        QCOMPARE(bar->value(), 0);
    }

    void buttonsCarryTheShownId_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("use") << "useButton";
        QTest::newRow("edit") << "editButton";
        QTest::newRow("delete") << "deleteButton";
    }
    // The clicked button's signal fires once carrying the shown id, 7, and no other request signal
    // fires. An id of −1 fills the view but the click emits nothing, and neither does a click
    // after clear(). The button is found before any driver is set, so the same button object is
    // reused across records.
    void buttonsCarryTheShownId()
    {
        QFETCH(QString, button);
        DriverDetailWidget w;
        QSignalSpy edit(&w, &DriverDetailWidget::editRequested);
        QSignalSpy del(&w, &DriverDetailWidget::deleteRequested);
        QSignalSpy use(&w, &DriverDetailWidget::useRequested);
        // Picks the spy matching the row's button; any name other than use or edit maps to delete.
        QSignalSpy* wanted = button == QLatin1String("useButton")    ? &use
                             : button == QLatin1String("editButton") ? &edit
                                                                     : &del;
        auto* push = w.findChild<QPushButton*>(button);
        QVERIFY(push);

        w.setDriver(fullySet());
        QTest::mouseClick(push, Qt::LeftButton);
        QCOMPARE(wanted->count(), 1);
        QCOMPARE(wanted->first().first().toInt(), 7);
        QCOMPARE(edit.count() + del.count() + use.count(), 1);

        // an unsaved record fills the view but leaves the buttons inert
        DriverRecord unsaved = fullySet();
        unsaved.id = -1;
        w.setDriver(unsaved);
        QTest::mouseClick(push, Qt::LeftButton);
        QCOMPARE(wanted->count(), 1);

        w.setDriver(fullySet());
        w.clear();
        QTest::mouseClick(push, Qt::LeftButton);
        QCOMPARE(wanted->count(), 1);
    }

    // Shown for use, a driver the enclosure page cannot model is explained
    // rather than sent on; where nobody takes the request (the enclosure
    // page's own dialog) the button stays without effect.
    void useOfAnUnusableDriver_data()
    {
        QTest::addColumn<bool>("listened");
        QTest::newRow("in the main window") << true;
        QTest::newRow("in the enclosure page's dialog") << false;
    }
    // With fs set to 0 the driver cannot be modelled, and a Use click never emits useRequested.
    // When a receiver is connected, a prompt titled "Use for Enclosure" lists the reason ("fs must
    // be > 0"); with no receiver no prompt appears at all, so the response depends on whether the
    // signal is listened to.
    void useOfAnUnusableDriver()
    {
        QFETCH(bool, listened);
        DriverDetailWidget w;
        int requests = 0;
        if (listened)
            connect(&w, &DriverDetailWidget::useRequested, this, [&requests] { ++requests; });
        DriverRecord r = fullySet();
        r.fs = 0;
        w.setDriver(r);
        // The prompts raised by the click are read back from this prompter through titles() and
        // shown.
        ScriptedPrompter prompter;
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("useButton")), Qt::LeftButton);
        QCOMPARE(requests, 0);
        QCOMPARE(prompter.titles(),
                 listened ? QStringList{QStringLiteral("Use for Enclosure")} : QStringList{});
        if (listened)
            QVERIFY(prompter.shown.first().text.contains(QStringLiteral("• fs must be > 0\n")));
    }

    // A switch of the theme recolours the shown check, whose colour no
    // rewrite of style sheets reaches.
    void themeSwitchRecoloursTheCheck()
    {
        Theme::instance()->setMode(Theme::Dark);
        DriverRecord r = fullySet();
        r.fs = 50;
        r.fs_verify = 50;
        DriverDetailWidget w;
        w.setDriver(r);
        QVERIFY(text(w, "valueFsVerify").contains(QLatin1String("#86efac")));
        Theme::instance()->setMode(Theme::Light);
        QVERIFY(text(w, "valueFsVerify").contains(QLatin1String("#137237")));
        w.clear();
        Theme::instance()->setMode(Theme::Dark);
        QCOMPARE(text(w, "valueFsVerify"), dash);
        QCOMPARE(text(w, "valueNotes"), dash);
    }

    // clear() puts the dash into all 40 labels but leaves the set-up group's visibility as the
    // last record set it.
    void clearResetsEveryLabel()
    {
        DriverDetailWidget w;
        w.setDriver(fullySet());
        w.clear();
        for (const char* name : allValues)
            QCOMPARE(text(w, name), dash);
        // clear keeps the group as it was
        QVERIFY(!setupGroup(w)->isHidden());
    }
};

// The moc include below is needed because the Q_OBJECT class TestDriverDetail is declared in this
// .cpp file.
CORVANE_TEST_MAIN(TestDriverDetail)
#include "tst_driverdetail.moc"
