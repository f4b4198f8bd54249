/*
 * Edits the theme, the air conditions and four fixed plot Y-axis ranges. The theme radios change
 * the program's theme at once. The air fields update a speed-of-sound label whenever any of them
 * changes. Each range row has a Fixed checkbox that enables its min and max fields. The
 * `rangeRows` table is index-aligned with `StoredSettings::rangePairs`, so the constructor,
 * `plotRanges` and `accept` all reach the same `PlotRanges` members through member pointers.
 * Status-tip notes from the number fields are shown in a label at the foot of the dialog. `accept`
 * holds the dialog open on a pending field correction or an inverted fixed range.
 */
#include "AdvancedSettingsDialog.h"

#include "NoteWithdrawnEvent.h"
#include "Prompter.h"
#include "SpinBoxes.h"
#include "StoredSettings.h"
#include "Theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The object name lets style sheets pick out captions; word wrap lets long captions break to the
// dialog's width.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("FormCaption"));
    label->setWordWrap(true);
    return label;
}

// The dialog's number fields tell a value typed past their range, or a
// field left empty, rather than dropping digits or bringing back the old
// value without a word.
using NumberField = RangedSpinBox<QDoubleSpinBox>;

// `Theme::expand` fills in the `%error%` colour of the current theme, so the style has to be
// rebuilt when the theme changes.
QString fieldNoteStyle()
{
    return Theme::expand(QStringLiteral("color:%error%;"));
}

// Range and decimals are set here, before any value, so a later `setValue` is clamped and rounded
// by them.
QDoubleSpinBox* airSpin(double lo, double hi, double step, int decimals, const QString& suffix)
{
    auto* spin = new NumberField;
    spin->setRange(lo, hi);
    spin->setSingleStep(step);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
    spin->setFixedWidth(130);
    return spin;
}

// Builds one range row and adds it to the form. When the stored pair counts as fixed, the fields
// start at its values. Otherwise they start at the row's full span but are disabled; for example,
// the SPL row shows -40 and 140.
PlotRangeRow addPlotRangeRow(QFormLayout* form, const QString& label, const QString& unit,
                             double lo, double hi, int decimals, const std::optional<double>& min,
                             const std::optional<double>& max)
{
    PlotRangeRow row;
    row.fixed = new QCheckBox(QStringLiteral("Fixed"));
    row.minSpin = new NumberField;
    row.maxSpin = new NumberField;
    for (QDoubleSpinBox* spin : {row.minSpin, row.maxSpin}) {
        spin->setRange(lo, hi);
        spin->setDecimals(decimals);
        spin->setSuffix(QLatin1Char(' ') + unit);
        // 80 px cuts "200.0 mm" short at the program's font; never narrower.
        spin->ensurePolished();
        // The width is at least 80 px or the field's size hint, whichever is larger; the
        // constructor later widens every field to the widest of them.
        spin->setFixedWidth(std::max(80, spin->sizeHint().width()));
    }

    // `*min` and `*max` are dereferenced only when `isFixed` said yes.
    const bool fixed = PlotRanges::isFixed(min, max);
    row.fixed->setChecked(fixed);
    row.minSpin->setValue(fixed ? *min : lo);
    row.maxSpin->setValue(fixed ? *max : hi);
    row.minSpin->setEnabled(fixed);
    row.maxSpin->setEnabled(fixed);
    // The checkbox drives the fields' enabled state directly, so unchecking needs no slot in the
    // dialog.
    QObject::connect(row.fixed, &QAbstractButton::toggled, row.minSpin, &QWidget::setEnabled);
    QObject::connect(row.fixed, &QAbstractButton::toggled, row.maxSpin, &QWidget::setEnabled);

    auto* line = new QWidget;
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(row.fixed);
    h->addStretch(1);
    h->addWidget(new QLabel(QStringLiteral("Min:")));
    h->addWidget(row.minSpin);
    h->addWidget(new QLabel(QStringLiteral("Max:")));
    h->addWidget(row.maxSpin);
    form->addRow(label, line);
    return row;
}

// `lo` and `hi` bound the fields, and `decimals` sets their precision. `name` prefixes the object
// names: "spl" gives splFixed, splMin and splMax.
struct RangeRowSpec {
    const char* label;
    const char* unit;
    double lo, hi;
    int decimals;
    const char* name;
};

// Row order matches StoredSettings::rangePairs.
const RangeRowSpec rangeRows[4] = {
    {"SPL Response:", "dB", -40, 140, 0, "spl"},
    {"Group Delay:", "ms", 0, 500, 0, "gd"},
    {"Voltage:", "V", 0, 500, 0, "volt"},
    {"Excursion:", "mm", 0, 200, 1, "exc"},
};

} // namespace

AdvancedSettingsDialog::AdvancedSettingsDialog(const AirConditions& air, const PlotRanges& ranges,
                                               QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Advanced Settings"));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);

    auto* appearance = new QGroupBox(QStringLiteral("Appearance"));
    auto* appearanceForm = new QFormLayout(appearance);
    appearanceForm->setSpacing(8);
    auto* radios = new QWidget;
    auto* radioLayout = new QHBoxLayout(radios);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    radioLayout->setSpacing(16);
    auto* dark = new QRadioButton(QStringLiteral("Dark"));
    dark->setObjectName(QStringLiteral("themeDark"));
    auto* light = new QRadioButton(QStringLiteral("Light"));
    light->setObjectName(QStringLiteral("themeLight"));
    radioLayout->addWidget(dark);
    radioLayout->addWidget(light);
    radioLayout->addStretch(1);
    // Button id 0 is Dark and id 1 is Light; the lambda below relies on this numbering.
    themeGroup = new QButtonGroup(this);
    themeGroup->addButton(dark, 0);
    themeGroup->addButton(light, 1);
    (Theme::instance()->mode() == Theme::Light ? light : dark)->setChecked(true);
    appearanceForm->addRow(QStringLiteral("Theme:"), radios);
    appearanceForm->addRow(caption(QStringLiteral("The theme switches live across all pages.")));
    // `idClicked` fires only on a click, not on the `setChecked` above, so opening the dialog
    // never changes the theme. Nothing in this dialog undoes a change on Cancel.
    connect(themeGroup, &QButtonGroup::idClicked, this,
            [](int id) { Theme::instance()->setMode(id == 1 ? Theme::Light : Theme::Dark); });
    layout->addWidget(appearance);

    auto* airGroup = new QGroupBox(QStringLiteral("Air Conditions"));
    auto* airForm = new QFormLayout(airGroup);
    airForm->setSpacing(8);
    temperatureSpin = airSpin(AirConditions::minTemperatureC, AirConditions::maxTemperatureC, 0.5,
                              1, QStringLiteral(" °C"));
    temperatureSpin->setObjectName(QStringLiteral("temperatureSpin"));
    humiditySpin = airSpin(AirConditions::minHumidityPct, AirConditions::maxHumidityPct, 1, 0,
                           QStringLiteral(" %"));
    humiditySpin->setObjectName(QStringLiteral("humiditySpin"));
    pressureSpin = airSpin(AirConditions::minPressureHPa, AirConditions::maxPressureHPa, 1, 2,
                           QStringLiteral(" hPa"));
    pressureSpin->setObjectName(QStringLiteral("pressureSpin"));
    // Range and decimals first, so the value is bounded and rounded as shown.
    temperatureSpin->setValue(air.temperatureC);
    humiditySpin->setValue(air.humidityPct);
    pressureSpin->setValue(air.pressureHPa);
    speedLabel = new QLabel;
    speedLabel->setObjectName(QStringLiteral("ResultValue"));
    airForm->addRow(QStringLiteral("Temperature:"), temperatureSpin);
    airForm->addRow(QStringLiteral("Relative humidity:"), humiditySpin);
    airForm->addRow(QStringLiteral("Air pressure:"), pressureSpin);
    airForm->addRow(QStringLiteral("Speed of sound:"), speedLabel);
    // A change in any of the three fields recomputes the label from all three.
    for (QDoubleSpinBox* spin : {temperatureSpin, humiditySpin, pressureSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this,
                &AdvancedSettingsDialog::updateSpeedOfSound);
    // The values were set before these connections were made, so the label is filled once by hand.
    updateSpeedOfSound();
    layout->addWidget(airGroup);

    layout->addWidget(caption(
        QStringLiteral("Sets the level and reference efficiency (η₀) of every enclosure type "
                       "and the port tuning of vented and bandpass boxes.\n"
                       "Formula: ISO 9613-1 / Cramer (1993).")));

    auto* rangeGroup = new QGroupBox(QStringLiteral("Plot Y-axis Ranges"));
    auto* rangeForm = new QFormLayout(rangeGroup);
    rangeForm->setSpacing(6);
    // `i` picks both the row's display spec and the `PlotRanges` members it edits;
    // `ranges.*pair.min` reads the member that `pair.min` points to.
    for (int i = 0; i < 4; ++i) {
        const RangeRowSpec& spec = rangeRows[i];
        const StoredSettings::RangePair& pair = StoredSettings::rangePairs[i];
        rows[i] =
            addPlotRangeRow(rangeForm, QLatin1String(spec.label), QLatin1String(spec.unit), spec.lo,
                            spec.hi, spec.decimals, ranges.*pair.min, ranges.*pair.max);
        const QString name = QLatin1String(spec.name);
        rows[i].fixed->setObjectName(name + QStringLiteral("Fixed"));
        rows[i].minSpin->setObjectName(name + QStringLiteral("Min"));
        rows[i].maxSpin->setObjectName(name + QStringLiteral("Max"));
    }
    // One width for all eight, so the columns line up.
    int spinWidth = 0;
    // `maximumWidth` equals the fixed width set in `addPlotRangeRow`. If the excursion fields
    // needed 92 px and the rest 80 px, all eight become 92 px.
    for (const PlotRangeRow& row : rows)
        spinWidth = std::max({spinWidth, row.minSpin->maximumWidth(), row.maxSpin->maximumWidth()});
    for (const PlotRangeRow& row : rows) {
        row.minSpin->setFixedWidth(spinWidth);
        row.maxSpin->setFixedWidth(spinWidth);
    }
    layout->addWidget(rangeGroup);

    // Plain text, so a note containing `<` is shown literally. The label stays hidden until the
    // first note arrives.
    fieldNote = new QLabel;
    fieldNote->setObjectName(QStringLiteral("fieldNote"));
    fieldNote->setWordWrap(true);
    fieldNote->setTextFormat(Qt::PlainText);
    fieldNote->setStyleSheet(fieldNoteStyle());
    fieldNote->hide();
    layout->addWidget(fieldNote);
    // With `fieldNote` as the connection's context, the connection ends when the label is deleted.
    connect(Theme::instance(), &Theme::themeChanged, fieldNote,
            [this] { fieldNote->setStyleSheet(fieldNoteStyle()); });

    // In the reset role the button does not close the dialog; it only changes the fields.
    auto* reset = new QPushButton(QStringLiteral("Reset to defaults"));
    reset->setObjectName(QStringLiteral("resetButton"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(reset, QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &AdvancedSettingsDialog::resetToDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Reads the fields on every call, so it reflects edits made after construction;
// `updateSpeedOfSound` relies on this.
AirConditions AdvancedSettingsDialog::airConditions() const
{
    AirConditions air;
    air.temperatureC = temperatureSpin->value();
    air.humidityPct = humiditySpin->value();
    air.pressureHPa = pressureSpin->value();
    return air;
}

// A row that is not fixed leaves its pair as a default-constructed `PlotRanges` holds it.
PlotRanges AdvancedSettingsDialog::plotRanges() const
{
    PlotRanges ranges;
    for (int i = 0; i < 4; ++i) {
        if (!rows[i].fixed->isChecked())
            continue;
        const StoredSettings::RangePair& pair = StoredSettings::rangePairs[i];
        ranges.*pair.min = rows[i].minSpin->value();
        ranges.*pair.max = rows[i].maxSpin->value();
    }
    return ranges;
}

// A status tip that is a withdrawal hides the note only while the label still shows that same
// note, so a newer note stays. Every status tip is handled here and returns true without reaching
// `QDialog::event`.
bool AdvancedSettingsDialog::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString withdrawn = NoteWithdrawnEvent::noteOf(event);
        if (withdrawn.isEmpty())
            showFieldNote(static_cast<QStatusTipEvent*>(event)->tip());
        else if (fieldNote->text() == withdrawn)
            fieldNote->hide();
        return true;
    }
    return QDialog::event(event);
}

// Sets the text before showing the label, so it never appears empty.
void AdvancedSettingsDialog::showFieldNote(const QString& note)
{
    // Hovering a widget with a status tip of its own sends an empty one;
    // the note stays until a field has another.
    if (note.isEmpty())
        return;
    fieldNote->setText(note);
    fieldNote->show();
}

// Checks run in order: first any enabled number field holding a correction, then the fixed ranges.
// The first problem found stops the close and focuses the field concerned.
void AdvancedSettingsDialog::accept()
{
    // A value the field changed as it was left, by the click on OK or the
    // Enter that pressed it, would otherwise go unseen as the dialog closes.
    for (QDoubleSpinBox* spin : findChildren<QDoubleSpinBox*>()) {
        // `findChildren` yields every `QDoubleSpinBox`; only `NumberField`s carry corrections.
        // Disabled fields, the ones in rows that are not fixed, are skipped.
        auto* field = dynamic_cast<NumberField*>(spin);
        if (!field || !field->isEnabled() || field->correction().isEmpty())
            continue;
        showFieldNote(field->takeCorrection());
        field->setFocus();
        field->selectAll();
        return;
    }
    // A fixed range whose ends do not rise gives the plot no axis: the store
    // and the page would each fall back to automatic, so say it here.
    for (int i = 0; i < 4; ++i) {
        const PlotRangeRow& row = rows[i];
        // A minimum equal to the maximum is refused too: min 20 and max 20 fails the `<` test.
        if (!row.fixed->isChecked() || row.minSpin->value() < row.maxSpin->value())
            continue;
        // Drops the trailing colon: "SPL Response:" becomes "SPL Response".
        const QString label = QLatin1String(rangeRows[i].label).chopped(1);
        Prompter::current()->warning(
            this, QStringLiteral("Input error"),
            QStringLiteral("%1: the minimum (%2) must lie below the maximum (%3).")
                .arg(label, row.minSpin->text(), row.maxSpin->text()));
        row.minSpin->setFocus();
        row.minSpin->selectAll();
        return;
    }
    QDialog::accept();
}

// `airConditions` reads the current field values; the result is shown with two digits after the
// point.
void AdvancedSettingsDialog::updateSpeedOfSound()
{
    speedLabel->setText(QStringLiteral("%1 m/s").arg(airConditions().speedOfSound(), 0, 'f', 2));
}

// Each `setValue` emits `valueChanged`, so the speed label follows. The theme is left as it is.
void AdvancedSettingsDialog::resetToDefaults()
{
    temperatureSpin->setValue(AirConditions::defaultTemperatureC);
    humiditySpin->setValue(AirConditions::defaultHumidityPct);
    pressureSpin->setValue(AirConditions::defaultPressureHPa);
    // Unchecking disables the spin boxes; their values stay for a later re-check.
    for (const PlotRangeRow& row : rows)
        row.fixed->setChecked(false);
}
