/*
 * Drives the main window's Advanced Settings dialog the way a user would, then checks what reaches
 * the settings store, the shared speedOfSound value, the theme and the enclosure page's plot
 * ranges. Most cases follow the same order: write any QSettings keys they need, build a Window,
 * queue a script on a ScriptedPrompter, and call openSettings so the queued script runs against
 * the dialog. Once that call returns, the case inspects the store and the window. init and cleanup
 * reset the theme, the store, the database and the speed around every case, so no case sees
 * another's leftovers. The helpers at the top find dialog children by object name, type into spin
 * boxes and press the dialog's standard buttons.
 */
#include "AirConditions.h"
#include "AppFixture.h"
#include "EnclosureWidget.h"
#include "MainWindow.h"
#include "SpeedOfSound.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>

#include <cmath>
#include <functional>
#include <memory>
#include <unistd.h>

// Registers PlotRanges with the meta-type system, which QTest::addColumn<PlotRanges> and
// QFETCH(PlotRanges, ...) need for the startUp rows.
Q_DECLARE_METATYPE(PlotRanges)

using namespace AppFixture;

namespace {

// Builds a PlotRanges from member-pointer/value pairs, applied in order, so a repeated member
// keeps the last value. Members not listed stay as a default-constructed PlotRanges leaves them.
// For example, ranges({{&R::gdMin, 2}, {&R::gdMax, 8}}) sets only the group-delay pair.
PlotRanges ranges(std::initializer_list<std::pair<std::optional<double> PlotRanges::*, double>> set)
{
    PlotRanges r;
    for (const auto& [member, value] : set)
        r.*member = value;
    return r;
}

// Formats all eight limits for a failure message, with "-" for an empty optional. A range with
// only splMin = 60 reads "spl 60..- gd -..- volt -..- exc -..-".
QString describe(const PlotRanges& r)
{
    const auto one = [](const std::optional<double>& v) {
        return v ? QString::number(*v) : QStringLiteral("-");
    };
    return QStringLiteral("spl %1..%2 gd %3..%4 volt %5..%6 exc %7..%8")
        .arg(one(r.splMin), one(r.splMax), one(r.gdMin), one(r.gdMax), one(r.voltMin),
             one(r.voltMax), one(r.excMin), one(r.excMax));
}

// The window's dialog, handed to a test function before it would be shown.
using DialogScript = std::function<int(QDialog*)>;

// Looks a child up by object name through the whole widget tree. It returns null when there is no
// such name or the object has another type.
template <typename T> T* child(QDialog* d, const char* name)
{
    return d->findChild<T*>(QLatin1String(name));
}

// Runs script against the Advanced Settings dialog, shown as a user sees it.
int runShown(QDialog* dialog, const DialogScript& script)
{
    // Waits until the dialog is exposed, so that simulated clicks and keys reach a mapped window.
    // If exposure never comes, the script is not run and the call reports Rejected.
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        return QDialog::Rejected;
    // The caller gets the script's own return value, so a script decides whether the dialog counts
    // as accepted.
    const int result = script(dialog);
    dialog->hide();
    return result;
}

// Replaces the whole text of a spin box, then tabs out so the field takes the typed text as its
// value. This is the same path a user's edit goes through.
void typeValue(QDialog* d, const char* name, const QString& text)
{
    auto* spin = child<QDoubleSpinBox>(d, name);
    // On failure QVERIFY2 returns only from this helper, so a missing field is recorded as a
    // failure while the calling script carries on.
    QVERIFY2(spin, name);
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Tab);
}

// Returns null when the dialog has no button box or the box has no such button.
QAbstractButton* standardButton(QDialog* d, QDialogButtonBox::StandardButton which)
{
    auto* box = d->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

// Reports the dialog's result after the click. If the dialog refuses the OK, the value is not
// Accepted, and callers use this to tell a refusal from an accepted OK.
int pressOk(QDialog* d)
{
    QTest::mouseClick(standardButton(d, QDialogButtonBox::Ok), Qt::LeftButton);
    return d->result();
}

int pressCancel(QDialog* d)
{
    QTest::mouseClick(standardButton(d, QDialogButtonBox::Cancel), Qt::LeftButton);
    return d->result();
}

// Owns one MainWindow. Destroying it, or calling w.reset(), tears the window down, and the tests
// use that followed by a fresh Window to stand for the next start of the program.
struct Window {
    std::unique_ptr<MainWindow> w;
    Window() : w(new MainWindow) {}
    MainWindow* operator->() const { return w.get(); }
    EnclosureWidget* enclosure() const { return page<EnclosureWidget>(*w); }
    void openSettings() const
    {
        // Calls the slot by name with a direct connection, so by the time openSettings returns,
        // the queued script has run and the dialog has closed. Every check written after
        // openSettings relies on this.
        QMetaObject::invokeMethod(w.get(), "showAdvancedSettings", Qt::DirectConnection);
    }
};

// What a row of the range group shows.
struct RowState {
    bool checked;
    // True only when both the Min and the Max spin boxes are enabled.
    bool enabled;
    double min;
    double max;
};

// Row widgets are named from the prefix, so "gd" looks for gdFixed, gdMin and gdMax. If any of the
// three is missing, the row reads as unchecked and disabled with NaN limits, and those limits
// match no expected number.
RowState rowState(QDialog* d, const QString& prefix)
{
    auto* fixed = d->findChild<QCheckBox*>(prefix + QStringLiteral("Fixed"));
    auto* min = d->findChild<QDoubleSpinBox*>(prefix + QStringLiteral("Min"));
    auto* max = d->findChild<QDoubleSpinBox*>(prefix + QStringLiteral("Max"));
    if (!fixed || !min || !max)
        return {false, false, NAN, NAN};
    return {fixed->isChecked(), min->isEnabled() && max->isEnabled(), min->value(), max->value()};
}

} // namespace

// QtTest runs each private slot as a test. init runs before each one and cleanup after it, and a
// slot ending in _data supplies the rows for the test of the same name.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Every case starts dark. The dialog tests expect the Dark radio button to be checked and
        // the theme spy to count from that mode.
        Theme::instance()->setMode(Theme::Dark);
        TestSupport::clearSettings();
        removeDatabase();
        // Seeds the shared speed with its initial value, so a speed left by an earlier case cannot
        // satisfy a later check.
        speedOfSound = SpeedOfSound::initial;
    }
    void cleanup()
    {
        // Put back even after a passing case, because themeSwitchesLive's "light, ok" row leaves
        // the theme light.
        Theme::instance()->setMode(Theme::Dark);
        removeDatabase();
    }

    // What the store holds at start-up, and what reaches the enclosure page:
    // air values bounded to the dialog's ranges, plot pairs only when
    // complete, finite and rising.
    void startUp_data()
    {
        // Each row gives the keys to store, the air values the start-up should settle on, and the
        // plot ranges the enclosure page should get.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("RH");
        QTest::addColumn<double>("P");
        QTest::addColumn<PlotRanges>("expected");

        using R = PlotRanges;
        // With nothing stored, the air falls back to 20 °C, 50 % and 1013.25 hPa, and no plot
        // range is fixed.
        QTest::newRow("empty store") << QVariantMap() << 20.0 << 50.0 << 1013.25 << R();
        QTest::newRow("air as stored") << QVariantMap{{"env/temperatureC", 25.0},
                                                      {"env/humidityPct", 40.0},
                                                      {"env/pressureHPa", 1000.0}}
                                       << 25.0 << 40.0 << 1000.0 << R();
        // Numbers stored as text are parsed: "-5.5" becomes -5.5 °C and "950" becomes 950 hPa,
        // while the missing humidity keeps its default of 50 %.
        QTest::newRow("stored as text")
            << QVariantMap{{"env/temperatureC", "-5.5"}, {"env/pressureHPa", "950"}} << -5.5 << 50.0
            << 950.0 << R();
        // A stored 0 hPa is raised to the lowest pressure the dialog takes, 800 hPa. It is not
        // swapped for the default.
        QTest::newRow("pressure 0")
            << QVariantMap{{"env/pressureHPa", 0.0}} << 20.0 << 50.0 << 800.0 << R();
        // Unparsable text, an empty string or "nan" falls back to the default value rather than to
        // a range end.
        QTest::newRow("pressure not a number")
            << QVariantMap{{"env/pressureHPa", "high"}} << 20.0 << 50.0 << 1013.25 << R();
        QTest::newRow("temperature not a number")
            << QVariantMap{{"env/temperatureC", "warm"}} << 20.0 << 50.0 << 1013.25 << R();
        QTest::newRow("humidity empty")
            << QVariantMap{{"env/humidityPct", ""}} << 20.0 << 50.0 << 1013.25 << R();
        QTest::newRow("all three text") << QVariantMap{{"env/temperatureC", "warm"},
                                                       {"env/humidityPct", "damp"},
                                                       {"env/pressureHPa", "low"}}
                                        << 20.0 << 50.0 << 1013.25 << R();
        QTest::newRow("temperature NaN")
            << QVariantMap{{"env/temperatureC", "nan"}} << 20.0 << 50.0 << 1013.25 << R();
        // Values past the dialog's limits are clamped to them: -300 °C, -5 % and -1 hPa become -40
        // °C, 0 % and 800 hPa.
        QTest::newRow("below every range") << QVariantMap{{"env/temperatureC", -300.0},
                                                          {"env/humidityPct", -5.0},
                                                          {"env/pressureHPa", -1.0}}
                                           << -40.0 << 0.0 << 800.0 << R();
        // Values above the limits clamp the same way: 1e6 °C, 250 % and 5000 hPa become 60 °C, 100
        // % and 1100 hPa.
        QTest::newRow("above every range") << QVariantMap{{"env/temperatureC", 1e6},
                                                          {"env/humidityPct", 250.0},
                                                          {"env/pressureHPa", 5000.0}}
                                           << 60.0 << 100.0 << 1100.0 << R();

        QTest::newRow("complete pairs")
            << QVariantMap{{"plot/splMin", 60.0}, {"plot/splMax", 110.0}, {"plot/gdMin", 0.0},
                           {"plot/gdMax", 40.0},  {"plot/voltMin", 1.0},  {"plot/voltMax", 30.0},
                           {"plot/excMin", 0.5},  {"plot/excMax", 12.5}}
            << 20.0 << 50.0 << 1013.25
            << ranges({{&R::splMin, 60},
                       {&R::splMax, 110},
                       {&R::gdMin, 0},
                       {&R::gdMax, 40},
                       {&R::voltMin, 1},
                       {&R::voltMax, 30},
                       {&R::excMin, 0.5},
                       {&R::excMax, 12.5}});
        // A complete pair stored as text is parsed and kept: "55" and "105.5" give 55 and 105.5.
        QTest::newRow("pair stored as text")
            << QVariantMap{{"plot/splMin", "55"}, {"plot/splMax", "105.5"}} << 20.0 << 50.0
            << 1013.25 << ranges({{&R::splMin, 55}, {&R::splMax, 105.5}});
        // A lone minimum or a lone maximum is dropped, so neither group delay nor excursion gets a
        // range.
        QTest::newRow("half pairs") << QVariantMap{{"plot/gdMin", 1.0}, {"plot/excMax", 9.0}}
                                    << 20.0 << 50.0 << 1013.25 << R();
        // One bad end drops its whole pair. "low" cannot be parsed, so the voltage pair goes, and
        // "inf" is not finite, so the SPL pair goes.
        QTest::newRow("garbage in a pair") << QVariantMap{{"plot/voltMin", "low"},
                                                          {"plot/voltMax", 20.0},
                                                          {"plot/splMin", 60.0},
                                                          {"plot/splMax", "inf"}}
                                           << 20.0 << 50.0 << 1013.25 << R();
        // SPL at 120..60 is falling and excursion at 5..5 is empty, so both pairs are dropped.
        // Only the rising group-delay pair, 2..8, survives.
        QTest::newRow("inverted and empty pairs")
            << QVariantMap{{"plot/splMin", 120.0}, {"plot/splMax", 60.0}, {"plot/excMin", 5.0},
                           {"plot/excMax", 5.0},   {"plot/gdMin", 2.0},   {"plot/gdMax", 8.0}}
            << 20.0 << 50.0 << 1013.25 << ranges({{&R::gdMin, 2}, {&R::gdMax, 8}});
    }
    void startUp()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(double, T);
        QFETCH(double, RH);
        QFETCH(double, P);
        QFETCH(PlotRanges, expected);
        {
            // The QSettings object is scoped so it is destroyed, and its writes flushed, before
            // the Window below reads the store.
            QSettings settings;
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        // A value the start-up must overwrite on every start.
        speedOfSound = 300.0;

        // Building the window runs the start-up that reads the store.
        Window w;
        // The speed must come from the bounded air values of the row, not from the 300 m/s seeded
        // above. For the "pressure 0" row that means the formula at 20 °C, 50 % and 800 hPa.
        COMPARE_NEAR(speedOfSound.value(), speedOfSoundFromAir(T, RH, P), 1e-12, 0);
        QVERIFY(std::isfinite(speedOfSound.value()));
        const PlotRanges got = w.enclosure()->plotRanges();
        // Compares all eight optionals at once. On failure, describe prints both sides.
        QVERIFY2(got == expected, qPrintable(describe(got) + " vs " + describe(expected)));
    }

    // An empty store: defaults, the formula's speed, dark, all rows automatic.
    void dialogFromEmptyStore()
    {
        // Created before the window, so it is already in place for anything the window puts up
        // while it is being built.
        ScriptedPrompter prompter;
        Window w;
        prompter.queueDialog([](QDialog* d) {
            return runShown(d, [](QDialog* d) {
                // QCOMPARE expands to a bare return on failure, and a bare return cannot compile
                // inside the int-returning script. The void lambda takes that return, and the
                // script still goes on to Cancel so the dialog closes.
                [&] {
                    QCOMPARE(d->windowTitle(), QStringLiteral("Advanced Settings"));
                    QCOMPARE(d->minimumWidth(), 420);
                    QCOMPARE(child<QDoubleSpinBox>(d, "temperatureSpin")->text(),
                             QStringLiteral("20.0 °C"));
                    QCOMPARE(child<QDoubleSpinBox>(d, "humiditySpin")->text(),
                             QStringLiteral("50 %"));
                    QCOMPARE(child<QDoubleSpinBox>(d, "pressureSpin")->text(),
                             QStringLiteral("1013.25 hPa"));
                    QCOMPARE(child<QLabel>(d, "ResultValue")->text(),
                             QStringLiteral("343.99 m/s")); // Cramer's formula
                    QVERIFY(child<QRadioButton>(d, "themeDark")->isChecked());
                    QVERIFY(!child<QRadioButton>(d, "themeLight")->isChecked());
                    // Each automatic row's prefix, its full range, and how its minimum field
                    // displays. Excursion shows one decimal ("0.0 mm"); the other rows show none.
                    const struct {
                        const char* prefix;
                        double lo, hi;
                        const char* minText;
                    } rows[] = {{"spl", -40, 140, "-40 dB"},
                                {"gd", 0, 500, "0 ms"},
                                {"volt", 0, 500, "0 V"},
                                {"exc", 0, 200, "0.0 mm"}};
                    for (const auto& row : rows) {
                        const RowState s = rowState(d, QLatin1String(row.prefix));
                        // An automatic row is unticked, both of its fields are disabled, and the
                        // fields sit at the ends of their range.
                        QVERIFY2(!s.checked && !s.enabled, row.prefix);
                        QCOMPARE(s.min, row.lo);
                        QCOMPARE(s.max, row.hi);
                        QCOMPARE(d->findChild<QDoubleSpinBox*>(QLatin1String(row.prefix) +
                                                               QStringLiteral("Min"))
                                     ->text(),
                                 QLatin1String(row.minText));
                    }
                    // Both captions share the object name "FormCaption". The checks depend on the
                    // order in which findChildren returns them.
                    const QList<QLabel*> captions =
                        d->findChildren<QLabel*>(QStringLiteral("FormCaption"));
                    QCOMPARE(captions.size(), 2);
                    QCOMPARE(captions[0]->text(),
                             QStringLiteral("The theme switches live across all pages."));
                    QCOMPARE(captions[1]->text(),
                             QStringLiteral("Sets the level and reference efficiency (η₀) "
                                            "of every enclosure type and the port tuning of "
                                            "vented and bandpass boxes.\n"
                                            "Formula: ISO 9613-1 / Cramer (1993)."));
                }();
                return pressCancel(d);
            });
        });
        w.openSettings();
        // Shows the queued script actually ran. Without this, the checks inside it could be
        // skipped without anyone noticing.
        QCOMPARE(prompter.dialogsRun, 1);
        // Cancel on an untouched dialog must leave the store exactly as empty as init left it,
        // with not even a theme key.
        QCOMPARE(QSettings().allKeys(), QStringList());
    }

    // The live label follows every field.
    void speedLabelFollowsFields()
    {
        ScriptedPrompter prompter;
        Window w;
        prompter.queueDialog([](QDialog* d) {
            return runShown(d, [](QDialog* d) {
                // Each typeValue commits on Tab, so the live label is recomputed after every
                // field, not only at OK.
                typeValue(d, "temperatureSpin", QStringLiteral("0"));
                typeValue(d, "humiditySpin", QStringLiteral("0"));
                // Dry air at 0 °C and 1013.25 hPa: Cramer's 331.45 m/s.
                [&] {
                    QCOMPARE(child<QLabel>(d, "ResultValue")->text(), QStringLiteral("331.45 m/s"));
                }();
                typeValue(d, "temperatureSpin", QStringLiteral("60"));
                typeValue(d, "humiditySpin", QStringLiteral("100"));
                typeValue(d, "pressureSpin", QStringLiteral("800"));
                [&] {
                    // The expected text comes from the same function with two decimals, so this
                    // row checks that the label follows the fields without hard-coding a speed for
                    // 60 °C, 100 % and 800 hPa.
                    QCOMPARE(
                        child<QLabel>(d, "ResultValue")->text(),
                        QStringLiteral("%1 m/s").arg(speedOfSoundFromAir(60, 100, 800), 0, 'f', 2));
                }();
                return pressCancel(d);
            });
        });
        w.openSettings();
        // Cancel keeps the speed that the start-up derived from the default air, even though the
        // label showed other values.
        QCOMPARE(speedOfSound.value(), speedOfSoundFromAir(20, 50, 1013.25));
    }

    // OK stores the air, applies the speed, reports it and fixes the ranges.
    void okStoresAndApplies()
    {
        ScriptedPrompter prompter;
        Window w;
        prompter.queueDialog([](QDialog* d) {
            return runShown(d, [](QDialog* d) {
                typeValue(d, "temperatureSpin", QStringLiteral("25"));
                typeValue(d, "humiditySpin", QStringLiteral("40"));
                typeValue(d, "pressureSpin", QStringLiteral("1000"));
                // Ticking Fixed enables the row's fields first; typing into a disabled spin box
                // would change nothing.
                QTest::mouseClick(child<QCheckBox>(d, "splFixed"), Qt::LeftButton);
                typeValue(d, "splMin", QStringLiteral("60"));
                typeValue(d, "splMax", QStringLiteral("110"));
                QTest::mouseClick(child<QCheckBox>(d, "excFixed"), Qt::LeftButton);
                typeValue(d, "excMin", QStringLiteral("0.5"));
                typeValue(d, "excMax", QStringLiteral("12.5"));
                return pressOk(d);
            });
        });
        w.openSettings();

        const double c = speedOfSoundFromAir(25, 40, 1000);
        // Checks the formula itself lands near 347 m/s for 25 °C, 40 % and 1000 hPa before the
        // applied value is compared with it.
        COMPARE_NEAR(c, 347.0, 0, 0.1); // Cramer's formula: about 347 m/s
        COMPARE_NEAR(speedOfSound.value(), c, 1e-12, 0);
        // The status text shows the speed with two decimals, temperature and pressure with one,
        // and humidity with none.
        QCOMPARE(
            w->statusBar()->currentMessage(),
            QStringLiteral("Speed of sound updated to %1 m/s  (T=25.0°C, RH=40%, P=1000.0 hPa)")
                .arg(c, 0, 'f', 2));
        QSettings settings;
        QCOMPARE(settings.value("env/temperatureC").toDouble(), 25.0);
        QCOMPARE(settings.value("env/humidityPct").toDouble(), 40.0);
        QCOMPARE(settings.value("env/pressureHPa").toDouble(), 1000.0);
        QCOMPARE(settings.value("plot/splMin").toDouble(), 60.0);
        QCOMPARE(settings.value("plot/splMax").toDouble(), 110.0);
        QCOMPARE(settings.value("plot/excMin").toDouble(), 0.5);
        QCOMPARE(settings.value("plot/excMax").toDouble(), 12.5);
        // Rows left automatic must write no keys.
        for (const char* key : {"plot/gdMin", "plot/gdMax", "plot/voltMin", "plot/voltMax"})
            QVERIFY2(!settings.contains(QLatin1String(key)), key);
        // OK writes the theme even when it was not changed.
        QCOMPARE(settings.value("ui/themeMode").toString(), QStringLiteral("dark"));

        using R = PlotRanges;
        const PlotRanges expected =
            ranges({{&R::splMin, 60}, {&R::splMax, 110}, {&R::excMin, 0.5}, {&R::excMax, 12.5}});
        QVERIFY2(w.enclosure()->plotRanges() == expected,
                 qPrintable(describe(w.enclosure()->plotRanges())));

        // The next start reads back what OK stored.
        speedOfSound = 300.0;
        // The first window is destroyed before the second is built, so the second reads only what
        // OK put in the store.
        w.w.reset();
        Window again;
        COMPARE_NEAR(speedOfSound.value(), c, 1e-12, 0);
        QVERIFY(again.enclosure()->plotRanges() == expected);
    }

    // A fixed pair whose minimum is not below its maximum is refused at OK,
    // named, with nothing stored or applied; the dialog stays open, and once
    // mended OK takes it.
    void invertedPairIsRefused_data()
    {
        // Each row ticks one range row, types an invalid pair, and gives the exact refusal text,
        // which names the row and its unit.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("message");
        QTest::newRow("SPL upside down")
            << "spl"
            << "120"
            << "60"
            << "SPL Response: the minimum (120 dB) must lie below the maximum (60 dB).";
        // Equal ends are refused too, because the minimum must lie strictly below the maximum.
        QTest::newRow("group delay equal")
            << "gd"
            << "5"
            << "5"
            << "Group Delay: the minimum (5 ms) must lie below the maximum (5 ms).";
        QTest::newRow("voltage upside down")
            << "volt"
            << "40"
            << "2"
            << "Voltage: the minimum (40 V) must lie below the maximum (2 V).";
        QTest::newRow("excursion upside down")
            << "exc"
            << "12.5"
            << "0.5"
            << "Excursion: the minimum (12.5 mm) must lie below the maximum (0.5 mm).";
    }
    void invertedPairIsRefused()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, message);
        // Kept as Latin-1 byte arrays because child and typeValue take a const char* name.
        const QByteArray fixedName = (prefix + "Fixed").toLatin1();
        const QByteArray minName = (prefix + "Min").toLatin1();
        const QByteArray maxName = (prefix + "Max").toLatin1();
        ScriptedPrompter prompter;
        Window w;
        bool stayedOpen = false;
        // Captures by reference. This is sound only because openSettings runs the script
        // synchronously, while these locals are still alive.
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                QTest::mouseClick(child<QCheckBox>(d, fixedName), Qt::LeftButton);
                typeValue(d, minName, min);
                typeValue(d, maxName, max);
                // Clicks OK directly rather than through pressOk, because this first OK is
                // expected to be refused and its result is checked just below.
                QTest::mouseClick(standardButton(d, QDialogButtonBox::Ok), Qt::LeftButton);
                // True only if the refused OK left the dialog both visible and not accepted.
                stayedOpen = d->isVisible() && d->result() != QDialog::Accepted;
                // Lowered below the maximum, the same OK is taken.
                typeValue(d, minName, QStringLiteral("0"));
                return pressOk(d);
            });
        });
        w.openSettings();
        QVERIFY(stayedOpen);
        // Exactly one message appears, and it is the refusal. The accepted second OK adds none.
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Input error")});
        QCOMPARE(prompter.shown.value(0).text, message);
        // The stored minimum is the mended 0 and the maximum is as typed, which shows that the
        // second OK stored the corrected pair.
        QCOMPARE(QSettings().value("plot/" + prefix + "Min").toDouble(), 0.0);
        QCOMPARE(QSettings().value("plot/" + prefix + "Max").toDouble(), max.toDouble());
    }

    // A value typed past a field's range, or a field left empty, is neither
    // cut as it is typed nor brought back without a word: the field shows
    // the end of its range (or its value again) and the dialog says so at
    // its foot, once, before OK or the Enter that pressed it closes it; the
    // next OK stores what the field shows.
    void fieldPastItsRangeIsToldInTheDialog_data()
    {
        // The field's object name, the keys typed into it, how the dialog is confirmed, the text
        // the field shows afterwards, the note at the dialog's foot, and the key and value the
        // later OK stores.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys"); // "" clears the field
        QTest::addColumn<QString>("how");  // "Enter" in the field, or a click on "OK"
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("stored");
        // 70 lies above the top of -40..60 °C, so the field shows its end, 60.0 °C, and OK later
        // stores 60.
        QTest::newRow("temperature 70, Enter")
            << "temperatureSpin"
            << "70"
            << "Enter"
            << "60.0 °C"
            << "Temperature takes -40.0 to 60.0 °C: 70 is out of range, so it shows 60.0 °C."
            << "env/temperatureC" << 60.0;
        QTest::newRow("humidity 150, OK")
            << "humiditySpin"
            << "150"
            << "OK"
            << "100 %"
            << "Relative humidity takes 0 to 100 %: 150 is out of range, so it shows 100 %."
            << "env/humidityPct" << 100.0;
        QTest::newRow("pressure 80, Enter")
            << "pressureSpin"
            << "80"
            << "Enter"
            << "800.00 hPa"
            << "Air pressure takes 800.00 to 1100.00 hPa: 80 is out of range, so it shows "
               "800.00 hPa."
            << "env/pressureHPa" << 800.0;
        // Clearing pressure restores its previous 1013.25 hPa rather than a range end.
        QTest::newRow("pressure cleared, OK")
            << "pressureSpin"
            << ""
            << "OK"
            << "1013.25 hPa"
            << "Air pressure cannot be left empty, so it keeps 1013.25 hPa."
            << "env/pressureHPa" << 1013.25;
        QTest::newRow("SPL maximum 200, Enter")
            << "splMax"
            << "200"
            << "Enter"
            << "140 dB"
            << "SPL Response Max takes -40 to 140 dB: 200 is out of range, so it shows 140 dB."
            << "plot/splMax" << 140.0;
        QTest::newRow("excursion minimum cleared, OK")
            << "excMin"
            << ""
            << "OK"
            << "0.0 mm"
            << "Excursion Min cannot be left empty, so it keeps 0.0 mm."
            << "plot/excMin" << 0.0;
    }
    void fieldPastItsRangeIsToldInTheDialog()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, how);
        QFETCH(QString, shown);
        QFETCH(QString, note);
        QFETCH(QString, key);
        QFETCH(double, stored);
        ScriptedPrompter prompter;
        Window w;
        bool stayedOpen = false;
        QString shownAfter;
        QString noteShown;
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                // Drops the three-letter "Min"/"Max"/"Spin" suffix to get the row prefix: "splMax"
                // gives "spl", whose Fixed box is ticked to enable the field. "temperatureSpin"
                // gives "temperature", which has no Fixed box, so nothing is clicked.
                const QString row = field.left(field.size() - 3);
                if (auto* fixed = d->findChild<QCheckBox*>(row + QStringLiteral("Fixed")))
                    QTest::mouseClick(fixed, Qt::LeftButton);
                auto* spin = d->findChild<QDoubleSpinBox*>(field);
                // Leaves without touching anything. The fetched expectations then fail the checks
                // after openSettings.
                if (!spin)
                    return int(QDialog::Rejected);
                spin->setFocus(Qt::TabFocusReason);
                // Focuses the field and selects all of its text, so the keys below replace the
                // value instead of adding to it.
                QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
                if (keys.isEmpty())
                    QTest::keyClick(spin, Qt::Key_Backspace);
                else
                    QTest::keyClicks(spin, keys);
                if (how == QLatin1String("Enter"))
                    QTest::keyClick(spin, Qt::Key_Return);
                else
                    QTest::mouseClick(standardButton(d, QDialogButtonBox::Ok), Qt::LeftButton);
                // The first Enter or OK must not close the dialog; the note has to be seen first.
                stayedOpen = d->isVisible() && d->result() != QDialog::Accepted;
                shownAfter = spin->text();
                const auto* label = d->findChild<QLabel*>(QStringLiteral("fieldNote"));
                // The note is read only when visible. A hidden or missing label leaves noteShown
                // empty, and the comparison then fails.
                if (label && label->isVisible())
                    noteShown = label->text();
                // A second OK stores whatever the field now shows, such as 800 for a typed 80.
                return pressOk(d);
            });
        });
        w.openSettings();
        QVERIFY(stayedOpen);
        QCOMPARE(shownAfter, shown);
        QCOMPARE(noteShown, note);
        // The note lives inside the dialog; no separate message may appear.
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(QSettings().value(key).toDouble(), stored);
    }

    // The dialog's note goes once its field holds a value it takes, typed
    // key by key; the dialog then closes with that value.
    void noteGoesOnceTheFieldHoldsAValue()
    {
        ScriptedPrompter prompter;
        Window w;
        // Both start at the value that fails, so the checks also fail if the script never gets
        // this far.
        bool toldFirst = false;
        bool shownAfter = true;
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                auto* spin = d->findChild<QDoubleSpinBox*>(QStringLiteral("pressureSpin"));
                const auto* label = d->findChild<QLabel*>(QStringLiteral("fieldNote"));
                if (!spin || !label)
                    return int(QDialog::Rejected);
                spin->setFocus(Qt::TabFocusReason);
                QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(spin, QStringLiteral("80"));
                // 80 hPa lies below 800, so Enter brings the note up.
                QTest::keyClick(spin, Qt::Key_Return);
                toldFirst = label->isVisible();
                QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
                // Typed key by key, "990" is in range once complete, and no Enter or OK is pressed
                // before the label is read.
                QTest::keyClicks(spin, QStringLiteral("990"));
                shownAfter = label->isVisible();
                return pressOk(d);
            });
        });
        w.openSettings();
        QVERIFY(toldFirst);
        QVERIFY(!shownAfter);
        QCOMPARE(QSettings().value(QStringLiteral("env/pressureHPa")).toDouble(), 990.0);
    }

    // Escape or Cancel after a refusal stores nothing.
    void refusedPairThenCancelStoresNothing()
    {
        ScriptedPrompter prompter;
        Window w;
        prompter.queueDialog([](QDialog* d) {
            return runShown(d, [](QDialog* d) {
                QTest::mouseClick(child<QCheckBox>(d, "splFixed"), Qt::LeftButton);
                typeValue(d, "splMin", QStringLiteral("120"));
                typeValue(d, "splMax", QStringLiteral("60"));
                // This OK is refused because 120 is not below 60. The Cancel that follows must
                // undo nothing and store nothing.
                QTest::mouseClick(standardButton(d, QDialogButtonBox::Ok), Qt::LeftButton);
                return pressCancel(d);
            });
        });
        w.openSettings();
        QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Input error")});
        QVERIFY(!QSettings().contains(QStringLiteral("plot/splMin")));
        // The enclosure page keeps the default, all-automatic ranges.
        QVERIFY(w.enclosure()->plotRanges() == PlotRanges());
    }

    // A stored value is shown bounded and rounded, and OK stores it so.
    void storedValuesShownAsTheFieldsAllow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("saved");
        // 55.4 % shows as "55 %" and is stored as 55. The field's rounding, not the store's value,
        // decides what OK writes.
        QTest::newRow("humidity rounded")
            << QStringLiteral("env/humidityPct") << QVariant(55.4) << QStringLiteral("humiditySpin")
            << QStringLiteral("55 %") << 55.0;
        QTest::newRow("temperature clamped")
            << QStringLiteral("env/temperatureC") << QVariant(75.0)
            << QStringLiteral("temperatureSpin") << QStringLiteral("60.0 °C") << 60.0;
        // A stored 0 hPa shows as the range's lowest value, 800.00 hPa, and OK writes back 800.
        QTest::newRow("pressure 0")
            << QStringLiteral("env/pressureHPa") << QVariant(0.0) << QStringLiteral("pressureSpin")
            << QStringLiteral("800.00 hPa") << 800.0;
    }
    void storedValuesShownAsTheFieldsAllow()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(double, saved);
        // The temporary QSettings is destroyed at the end of this statement, before the window
        // reads the key.
        QSettings().setValue(key, stored);
        ScriptedPrompter prompter;
        Window w;
        QString text;
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                // Read before OK, so it is the text the dialog opened with.
                text = d->findChild<QDoubleSpinBox*>(field)->text();
                return pressOk(d);
            });
        });
        w.openSettings();
        QCOMPARE(text, shown);
        QCOMPARE(QSettings().value(key).toDouble(), saved);
    }

    // The rows open from what the enclosure page uses; unchecking removes
    // both keys, and the next start leaves that plot automatic.
    void uncheckedRowRemovesItsKeys()
    {
        {
            QSettings settings;
            // Group delay and voltage are both stored as complete rising pairs, so both rows open
            // ticked.
            settings.setValue("plot/gdMin", 2.0);
            settings.setValue("plot/gdMax", 30.0);
            settings.setValue("plot/voltMin", 1.0);
            settings.setValue("plot/voltMax", 20.0);
        }
        ScriptedPrompter prompter;
        Window w;
        RowState before{};
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                before = rowState(d, QStringLiteral("gd"));
                // Unticks the group-delay row, which was ticked.
                QTest::mouseClick(child<QCheckBox>(d, "gdFixed"), Qt::LeftButton);
                // The row's fields are disabled as soon as the box is unticked, before OK.
                [&] { QVERIFY(!rowState(d, QStringLiteral("gd")).enabled); }();
                return pressOk(d);
            });
        });
        w.openSettings();
        QVERIFY(before.checked && before.enabled);
        QCOMPARE(before.min, 2.0);
        QCOMPARE(before.max, 30.0);
        QSettings settings;
        QVERIFY(!settings.contains("plot/gdMin"));
        QVERIFY(!settings.contains("plot/gdMax"));
        // The untouched voltage row keeps its keys.
        QCOMPARE(settings.value("plot/voltMax").toDouble(), 20.0);
        // OK applies the now automatic group delay to the page at once, not only on the next
        // start.
        QVERIFY(!w.enclosure()->plotRanges().gdMin && !w.enclosure()->plotRanges().gdMax);

        // A new start must read the group-delay pair as absent while still reading the voltage
        // pair.
        w.w.reset();
        Window again;
        QVERIFY(!again.enclosure()->plotRanges().gdMin);
        QCOMPARE(again.enclosure()->plotRanges().voltMax, std::optional<double>(20));
    }

    // A half-stored pair opens unchecked.
    void halfPairOpensUnchecked()
    {
        // Only the minimum is stored, which makes the pair incomplete.
        QSettings().setValue("plot/gdMin", 3.0);
        ScriptedPrompter prompter;
        Window w;
        RowState gd{};
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                gd = rowState(d, QStringLiteral("gd"));
                return pressCancel(d);
            });
        });
        w.openSettings();
        QVERIFY(!gd.checked && !gd.enabled);
        // The unticked row shows its full range, 0..500, not the stored 3.
        QCOMPARE(gd.min, 0.0);
        QCOMPARE(gd.max, 500.0);
    }

    // The theme changes at each radio click; Cancel, Escape or closing the
    // window switches back once when it changed, OK keeps it.
    void themeSwitchesLive_data()
    {
        // The radio buttons to click, how the dialog is closed, the themeChanged count expected
        // while it is open, the mode afterwards, and the stored "ui/themeMode" text, which is
        // empty when no key is written.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("liveSwitches");
        QTest::addColumn<int>("finalMode");
        QTest::addColumn<QString>("stored");
        QTest::newRow("light, cancel") << QStringList{"themeLight"} << QStringLiteral("cancel") << 1
                                       << int(Theme::Dark) << QStringLiteral("dark");
        QTest::newRow("light, escape") << QStringList{"themeLight"} << QStringLiteral("escape") << 1
                                       << int(Theme::Dark) << QStringLiteral("dark");
        QTest::newRow("light, close window") << QStringList{"themeLight"} << QStringLiteral("close")
                                             << 1 << int(Theme::Dark) << QStringLiteral("dark");
        // Light then dark returns to where it began, so the two live switches need no switch back.
        QTest::newRow("light, dark, cancel")
            << QStringList{"themeLight", "themeDark"} << QStringLiteral("cancel") << 2
            << int(Theme::Dark) << QStringLiteral("dark");
        // Clicking the already checked Dark button changes nothing, so no signal is emitted and no
        // theme key is written.
        QTest::newRow("dark again, cancel") << QStringList{"themeDark"} << QStringLiteral("cancel")
                                            << 0 << int(Theme::Dark) << QString();
        QTest::newRow("light, ok") << QStringList{"themeLight"} << QStringLiteral("ok") << 1
                                   << int(Theme::Light) << QStringLiteral("light");
    }
    void themeSwitchesLive()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, ending);
        QFETCH(int, liveSwitches);
        QFETCH(int, finalMode);
        QFETCH(QString, stored);
        TestSupport::clearSettings();
        ScriptedPrompter prompter;
        Window w;
        // Created after the window is built, so only switches made in the dialog are counted.
        QSignalSpy switches(Theme::instance(), &Theme::themeChanged);
        int seenLive = -1;
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                for (const QString& name : clicks)
                    QTest::mouseClick(d->findChild<QRadioButton*>(name), Qt::LeftButton);
                // Counted before the dialog closes, so any switch back made on closing is left
                // out.
                seenLive = switches.count();
                if (ending == QLatin1String("ok"))
                    return pressOk(d);
                if (ending == QLatin1String("escape"))
                    QTest::keyClick(d, Qt::Key_Escape);
                else if (ending == QLatin1String("close"))
                    d->close();
                else
                    return pressCancel(d);
                // Escape and closing the window leave the dialog's result for the caller, as
                // Cancel would.
                return d->result();
            });
        });
        w.openSettings();
        QCOMPARE(seenLive, liveSwitches);
        QCOMPARE(int(Theme::instance()->mode()), finalMode);
        // A switch back is expected only when an odd number of clicks left the theme light and the
        // dialog was not accepted. One click then cancel gives 1 + 1 = 2 signals; one click then
        // OK gives 1.
        const bool switchedBack = liveSwitches % 2 == 1 && ending != QLatin1String("ok");
        QCOMPARE(switches.count(), liveSwitches + (switchedBack ? 1 : 0));
        QCOMPARE(QSettings().value("ui/themeMode").toString(), stored);
        // For every non-OK ending, no air key is written and no speed message reaches the status
        // bar.
        if (ending != QLatin1String("ok")) {
            // Nothing but the theme is written or pushed on Cancel.
            QVERIFY(!QSettings().contains("env/temperatureC"));
            QCOMPARE(w->statusBar()->currentMessage().startsWith(QLatin1String("Speed")), false);
        }
    }

    // Reset puts the air back and makes every range automatic; the store
    // changes only on OK.
    void resetToDefaults_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("then cancel") << false;
        QTest::newRow("then ok") << true;
    }
    void resetToDefaults()
    {
        QFETCH(bool, accept);
        {
            QSettings settings;
            // Stored values that all differ from the defaults, so the effect of Reset can be seen.
            settings.setValue("env/temperatureC", 30.0);
            settings.setValue("env/humidityPct", 80.0);
            settings.setValue("env/pressureHPa", 950.0);
            settings.setValue("plot/splMin", 50.0);
            settings.setValue("plot/splMax", 100.0);
        }
        ScriptedPrompter prompter;
        Window w;
        // The speed derived at start-up from 30 °C, 80 % and 950 hPa, compared again below when
        // the dialog is cancelled.
        const double before = speedOfSound.value();
        QStringList shown;
        RowState spl{};
        prompter.queueDialog([&](QDialog* d) {
            return runShown(d, [&](QDialog* d) {
                QTest::mouseClick(child<QPushButton>(d, "resetButton"), Qt::LeftButton);
                for (const char* name : {"temperatureSpin", "humiditySpin", "pressureSpin"})
                    shown << child<QDoubleSpinBox>(d, name)->text();
                shown << child<QLabel>(d, "ResultValue")->text();
                spl = rowState(d, QStringLiteral("spl"));
                return accept ? pressOk(d) : pressCancel(d);
            });
        });
        w.openSettings();
        // Reset shows the default air, and the label is recomputed for it at once.
        QCOMPARE(shown, (QStringList{QStringLiteral("20.0 °C"), QStringLiteral("50 %"),
                                     QStringLiteral("1013.25 hPa"), QStringLiteral("343.99 m/s")}));
        // Unchecked and disabled, the values left as they were.
        QVERIFY(!spl.checked && !spl.enabled);
        // Reset unticks the SPL row but leaves its fields holding the stored 50 and 100.
        QCOMPARE(spl.min, 50.0);
        QCOMPARE(spl.max, 100.0);

        QSettings settings;
        // On OK the defaults are stored, the SPL keys are removed, and the default-air speed and
        // automatic ranges are applied.
        if (accept) {
            QCOMPARE(settings.value("env/temperatureC").toDouble(), 20.0);
            QCOMPARE(settings.value("env/pressureHPa").toDouble(), 1013.25);
            QVERIFY(!settings.contains("plot/splMin"));
            COMPARE_NEAR(speedOfSound.value(), speedOfSoundFromAir(20, 50, 1013.25), 1e-12, 0);
            QVERIFY(w.enclosure()->plotRanges() == PlotRanges());
        } else {
            // On Cancel the store, the speed and the page's SPL range stay as they were before
            // Reset.
            QCOMPARE(settings.value("env/temperatureC").toDouble(), 30.0);
            QCOMPARE(settings.value("env/pressureHPa").toDouble(), 950.0);
            QCOMPARE(settings.value("plot/splMin").toDouble(), 50.0);
            QCOMPARE(speedOfSound.value(), before);
            QCOMPARE(w.enclosure()->plotRanges().splMin, std::optional<double>(50));
        }
        // Reset does not touch the theme.
        QCOMPARE(int(Theme::instance()->mode()), int(Theme::Dark));
    }

    // The dialog is discarded once it has run.
    // A store that cannot keep what is set is told once a run, with its
    // path, at start-up: not again when the dialog's OK or the close write
    // to it. Permission bits bind only users other than root.
    void storeThatCannotKeepIsToldOnce_data()
    {
        // Each row names a way of blocking the settings file and the reason the start-up message
        // must give in parentheses.
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder at the file's place") << "folder"
                                                      << "a folder stands in its place";
        QTest::newRow("a file at the folder's place") << "file-for-folder"
                                                      << "its folder cannot be made";
        QTest::newRow("read-only file") << "read-only"
                                        << "the file is read-only";
        QTest::newRow("unreadable file") << "unreadable"
                                         << "the file cannot be read";
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "its folder is read-only";
    }
    void storeThatCannotKeepIsToldOnce()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        // The read-only and unreadable rows rely on permission bits, so they are skipped when
        // running as root.
        const bool needsUser = blocker.startsWith("read-only") || blocker == "unreadable";
        if (needsUser && ::geteuid() == 0)
            QSKIP("root writes and reads whatever the permission bits say");

        // The default QSettings file and its folder, which the blockers below act on.
        const QString path = QSettings().fileName();
        const QString folder = QFileInfo(path).absolutePath();
        QFile::remove(path);
        if (blocker == "folder") {
            // Makes a directory at the file's own path, so the file cannot be created there.
            QVERIFY(QDir().mkpath(path));
        } else if (blocker == "file-for-folder") {
            // Swaps the folder for a plain file of the same name, so the folder cannot be made.
            QVERIFY(QDir(folder).removeRecursively());
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            {
                // Writes a key first so the file exists before its permissions are narrowed.
                QSettings settings;
                settings.setValue(QStringLiteral("ui/themeMode"), QStringLiteral("light"));
            }
            const QString target = blocker == "read-only folder" ? folder : path;
            // "unreadable" leaves the file writable by its owner only; "read-only folder" leaves
            // the folder readable and enterable; "read-only" leaves the file readable only.
            const QFile::Permissions keep = blocker == "unreadable" ? QFile::WriteOwner
                                            : blocker == "read-only folder"
                                                ? QFile::ReadOwner | QFile::ExeOwner
                                                : QFile::ReadOwner;
            QVERIFY(QFile::setPermissions(target, keep));
        }
        // Runs even when a check below returns early. It gives back the permissions, removes
        // whichever blocker was made, and rebuilds the folder, so later cases find a working
        // store.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            if (QFileInfo(folder).isFile())
                QFile::remove(folder);
            QDir().mkpath(folder);
        });

        // Built before the window, so it catches the message raised during start-up.
        ScriptedPrompter prompter;
        {
            Window w;
            // The start-up raises exactly one message, with this title. The checks below require
            // it to name the path in native separators and give the reason.
            QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Settings cannot be kept")});
            QVERIFY2(prompter.shown.value(0).text.contains(QDir::toNativeSeparators(path)),
                     qPrintable(prompter.shown.value(0).text));
            QVERIFY2(prompter.shown.value(0).text.contains("(" + reason + ")"),
                     qPrintable(prompter.shown.value(0).text));
            // pressOk already matches the script's int(QDialog*) form, so it is passed as the
            // whole script.
            prompter.queueDialog([](QDialog* d) { return runShown(d, pressOk); });
            w.openSettings();
            // Closing the window writes to the store as well, and must not raise the message
            // again.
            QVERIFY(w->close());
        }
        // After OK and the close, there is still only the single start-up message.
        QCOMPARE(prompter.titles().size(), 1);
    }

    // A store that keeps what is set says nothing, and keeps it.
    void writableStoreSaysNothing()
    {
        ScriptedPrompter prompter;
        {
            Window w;
            prompter.queueDialog([](QDialog* d) {
                return runShown(d, [](QDialog* d) {
                    typeValue(d, "temperatureSpin", QStringLiteral("25"));
                    return pressOk(d);
                });
            });
            w.openSettings();
            QVERIFY(w->close());
        }
        // No message at all, whether at start-up, on OK or on close.
        QCOMPARE(prompter.titles(), QStringList());
        QCOMPARE(QSettings().value(QStringLiteral("env/temperatureC")).toDouble(), 25.0);
        // Closing the window writes ui/mainGeometry, which shows the close reached the store.
        QVERIFY(QSettings().contains(QStringLiteral("ui/mainGeometry")));
    }

    void dialogIsDeletedAfterwards()
    {
        ScriptedPrompter prompter;
        Window w;
        // A QPointer becomes null once the dialog object is deleted, so it can watch for the
        // deletion.
        QPointer<QDialog> dialog;
        prompter.queueDialog([&](QDialog* d) {
            dialog = d;
            // Returns without showing the dialog. Deletion must happen whatever the outcome.
            return int(QDialog::Rejected);
        });
        w.openSettings();
        QVERIFY(dialog);
        // Parented to the main window.
        QCOMPARE(dialog->parent(), w.w.get());
        // The deletion may come later through the event loop, so QTRY_VERIFY keeps processing
        // events until the pointer clears or its timeout passes.
        QTRY_VERIFY(dialog.isNull());
    }
};

// Entry point that runs the TestSettings cases.
CORVANE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
