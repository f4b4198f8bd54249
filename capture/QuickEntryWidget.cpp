/*
 * Builds one scrolling form for a whole quick measurement: identity, set-up, coil configuration,
 * four measurement steps, notes, buttons and a hidden results grid. setupUi creates the groups
 * from top to bottom and calls connectSignals last, because the connections use boxes that the
 * builders create. Changes to the set-up, Rₑ, V-at-peak and V-at-Zmin boxes rerun the two hint
 * updaters. onCalculate refuses corrected values, missing readings and bad voltages, then builds
 * and validates a DriverRecord, computes its derived figures, shows them and, after an optional
 * precision question, emits recordCalculated. The last record and the calculated flag are kept so
 * that a theme change can redraw the results and the status.
 */
#include "QuickEntryWidget.h"

#include "DateField.h"
#include "HintColors.h"
#include "NoteWithdrawnEvent.h"
#include "Prompter.h"
#include "QuickEntryHints.h"
#include "ResultFigures.h"
#include "SpinBoxes.h"
#include "SweepTargets.h"
#include "Theme.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Readings run from 0 up to the maximum given. A QDoubleSpinBox shows its special value text when
// it sits at its minimum, so 0 stands for an empty reading and is shown as a dash.
NoScrollSpinBox* makeEntrySpinBox(double maximum, int decimals, double singleStep,
                                  const QString& suffix)
{
    auto* box = new NoScrollSpinBox;
    box->setDecimals(decimals);
    box->setRange(0, maximum);
    box->setSingleStep(singleStep);
    box->setSuffix(suffix);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty reading is 0 and shows as a dash rather than a number.
    box->setSpecialValueText(QStringLiteral("—"));
    return box;
}

// The set-up values start at their usual bench figures, not at a dash.
NoScrollSpinBox* makeSetupSpinBox(double minimum, double maximum, int decimals, double singleStep,
                                  const QString& suffix, double value)
{
    // Unlike the reading boxes, these have no special value text, so their minimum shows as a
    // number. The starting value here must match the one clearForm restores.
    auto* box = new NoScrollSpinBox;
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setSingleStep(singleStep);
    box->setSuffix(suffix);
    box->setValue(value);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// The checked choice of a pair stands out in the accent colour.
QString radioStyle(const QString& padding)
{
    // The padding is filled in by arg before Theme::expand sees the sheet; the %name% tokens are
    // the theme's own.
    return Theme::expand(
        QStringLiteral("QRadioButton { color:%text2%; padding:%1; border-radius:4px; }"
                       "QRadioButton:checked { background:%accent%; color:%onAccent%; "
                       "font-weight:bold; }")
            .arg(padding));
}

QRadioButton* makeRadio(const QString& text, const QString& objectName, const QString& style)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(objectName);
    radio->setStyleSheet(style);
    return radio;
}

// The first button has id 0, the second 1.
QButtonGroup* makeButtonGroup(QObject* parent, QRadioButton* first, QRadioButton* second)
{
    // Exclusive, so checking one button unchecks the other and each pair always has exactly one
    // choice.
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    group->addButton(first, 0);
    group->addButton(second, 1);
    return group;
}

QLabel* makeFormLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // Plain text, so a label is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(Theme::expand(QStringLiteral("color:%text2%; background:transparent;")));
    return label;
}

QLabel* makeQuickHintLabel()
{
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setStyleSheet(
        Theme::expand(QStringLiteral("QLabel{background:%panel%;border-left:4px solid "
                                     "%accentLt%;padding:6px 10px;border-radius:3px;"
                                     "color:%accent%;}")));
    // Hints start hidden and are shown only by the updaters, when they have figures to show.
    label->hide();
    return label;
}

QLabel* makeNote(const QString& text)
{
    QLabel* note = makeFormLabel(text);
    note->setStyleSheet(
        Theme::expand(QStringLiteral("color:%muted%; font-size:8pt; font-style:italic;")));
    return note;
}

// Each call fills one grid row and advances row, so consecutive calls stack the results. The new
// value label is handed back through valueLabel, which is how each resultValues entry gets set.
void addQuickResultRow(QGridLayout* grid, int& row, const QString& symbol, const QString& name,
                       const QString& unit, QLabel*& valueLabel)
{
    auto* sym = new QLabel(QStringLiteral("<b>%1</b>").arg(symbol));
    sym->setStyleSheet(Theme::expand(QStringLiteral("color:%text2%;")));
    auto* nameLabel = new QLabel(name);
    nameLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%;")));
    // A dash until showResults writes the figure.
    valueLabel = new QLabel(QStringLiteral("–"));
    valueLabel->setTextFormat(Qt::RichText);
    valueLabel->setStyleSheet(Theme::expand(
        QStringLiteral("font-weight:bold; font-size:10pt; color:%text2%; padding:2px 0;")));
    auto* unitLabel = new QLabel(unit);
    unitLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%unit%;")));
    grid->addWidget(sym, row, 0);
    grid->addWidget(nameLabel, row, 1);
    grid->addWidget(valueLabel, row, 2);
    grid->addWidget(unitLabel, row, 3);
    ++row;
}

QFormLayout* makeForm(QGroupBox* group, bool spaced)
{
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight);
    if (spaced)
        form->setSpacing(8);
    return form;
}

} // namespace

QuickEntryWidget::QuickEntryWidget(DriverDatabase* /*db*/, QWidget* parent) : QWidget(parent)
{
    setupUi();
}

void QuickEntryWidget::setupUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // onCalculate's refuse finds the scroll area again by this object name to bring a rejected box
    // into view.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("quickScroll"));
    // The content widget is resized to the viewport width, so wrapped hints and notes are laid out
    // to fit it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setSpacing(10);
    page->setContentsMargins(16, 16, 16, 16);

    auto* title = new QLabel(QStringLiteral("Quick Measurement – Thiele/Small Parameters"));
    title->setStyleSheet(
        Theme::expand(QStringLiteral("font-size:14pt; font-weight:bold; color:%text2%;")));
    page->addWidget(title);

    auto* intro = new QLabel(
        QStringLiteral("Enter all values. Voltage hints appear as you type. Click <b>Calculate "
                       "&amp; Continue to Entry</b> to compute the parameters and open them on the "
                       "entry form, where you save the driver."));
    intro->setWordWrap(true);
    intro->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%; margin-bottom:4px;")));
    page->addWidget(intro);

    buildIdentityGroup(page);
    buildSetupGroup(page);
    buildCoilGroup(page);
    buildStepGroups(page);
    buildNotesGroup(page);
    buildButtons(page);

    // Built after the buttons so that it sits below them, and hidden until a calculation succeeds.
    buildResultsGroup();
    page->addWidget(resultsGroup);
    page->addStretch();

    scroll->setWidget(content);
    // Has to run after every builder, because it connects to boxes and radios they create.
    connectSignals();
}

void QuickEntryWidget::buildIdentityGroup(QVBoxLayout* page)
{
    auto* idGroup = new QGroupBox(QStringLiteral("Driver Identification"));
    QFormLayout* idForm = makeForm(idGroup, true);
    makeEdit = new QLineEdit;
    makeEdit->setObjectName(QStringLiteral("quickMake"));
    modelEdit = new QLineEdit;
    modelEdit->setObjectName(QStringLiteral("quickModel"));
    // Starts at today and shows the date as year-month-day.
    dateEdit = new DateField(QDate::currentDate());
    dateEdit->setObjectName(QStringLiteral("quickDate"));
    dateEdit->setCalendarPopup(true);
    dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    measuredByEdit = new QLineEdit;
    measuredByEdit->setObjectName(QStringLiteral("quickMeasuredBy"));
    idForm->addRow(makeFormLabel(QStringLiteral("Manufacturer / Make:")), makeEdit);
    idForm->addRow(makeFormLabel(QStringLiteral("Model:")), modelEdit);
    idForm->addRow(makeFormLabel(QStringLiteral("Date measured:")), dateEdit);
    idForm->addRow(makeFormLabel(QStringLiteral("Measured by:")), measuredByEdit);
    page->addWidget(idGroup);
}

void QuickEntryWidget::buildSetupGroup(QVBoxLayout* page)
{
    auto* setupGroup = new QGroupBox(
        QStringLiteral("Measurement Setup  (set once — do not change during measurements)"));
    QFormLayout* setupForm = makeForm(setupGroup, true);
    // The minimum 1 Ω and 0.01 V keep both set-up values above zero; 50 Ω and 1 V are the starting
    // values that clearForm also restores.
    rSeriesBox = makeSetupSpinBox(1, 1000, 1, 1, QStringLiteral(" Ω"), 50);
    rSeriesBox->setObjectName(QStringLiteral("quickRSeries"));
    vAppliedBox = makeSetupSpinBox(0.01, 50, 3, 0.1, QStringLiteral(" V"), 1);
    vAppliedBox->setObjectName(QStringLiteral("quickVApplied"));
    setupForm->addRow(makeFormLabel(QStringLiteral("Series resistor R_s:")), rSeriesBox);
    setupForm->addRow(makeFormLabel(QStringLiteral("Applied voltage V:")), vAppliedBox);

    auto* formatBox = new QVBoxLayout;
    // A style sheet rather than a colour in the text, so that a switch of
    // the theme recolours it too.
    auto* formatLabel = new QLabel(QStringLiteral("Voltage format on your instrument:"));
    formatLabel->setTextFormat(Qt::PlainText);
    formatLabel->setStyleSheet(
        Theme::expand(QStringLiteral("color:%text2%; font-weight:bold; background:transparent;")));
    const QString formatRadioStyle = radioStyle(QStringLiteral("4px 8px"));
    rmsRadio = makeRadio(QStringLiteral("RMS  (true-RMS meter / oscilloscope rms mode)"),
                         QStringLiteral("quickRms"), formatRadioStyle);
    // RMS is the default; whether peakToPeakRadio is checked decides the meter unit in the hints
    // and voltage_mode in the record.
    rmsRadio->setChecked(true);
    peakToPeakRadio = makeRadio(QStringLiteral("Peak-to-peak  (oscilloscope Vpp mode)"),
                                QStringLiteral("quickPeakToPeak"), formatRadioStyle);
    // The group is parented to the widget so that it is deleted with it.
    voltageFormatGroup = makeButtonGroup(this, rmsRadio, peakToPeakRadio);
    formatBox->addWidget(formatLabel);
    formatBox->addWidget(rmsRadio);
    formatBox->addWidget(peakToPeakRadio);
    setupForm->addRow(formatBox);
    page->addWidget(setupGroup);
}

void QuickEntryWidget::buildCoilGroup(QVBoxLayout* page)
{
    auto* coilGroupBox = new QGroupBox(QStringLiteral("Voice Coil Configuration"));
    auto* coilBox = new QVBoxLayout(coilGroupBox);
    coilBox->setSpacing(6);
    const QString coilRadioStyle = radioStyle(QStringLiteral("3px 6px"));
    svcRadio = makeRadio(QStringLiteral("SVC – Single Voice Coil"), QStringLiteral("quickSvc"),
                         coilRadioStyle);
    svcRadio->setChecked(true);
    dvcRadio = makeRadio(QStringLiteral("DVC – Dual Voice Coil"), QStringLiteral("quickDvc"),
                         coilRadioStyle);
    // SVC is checked by default, and only the DVC choice shows the wiring row.
    coilGroup = makeButtonGroup(this, svcRadio, dvcRadio);

    wiringRow = new QWidget;
    wiringRow->setObjectName(QStringLiteral("quickWiringRow"));
    auto* wiringBox = new QHBoxLayout(wiringRow);
    wiringBox->setContentsMargins(18, 0, 0, 0);
    wiringBox->setSpacing(8);
    seriesRadio = makeRadio(QStringLiteral("Series wiring  (Reff = 2·Rₑ)"),
                            QStringLiteral("quickSeriesWiring"), coilRadioStyle);
    seriesRadio->setChecked(true);
    parallelRadio = makeRadio(QStringLiteral("Parallel wiring  (Reff = Rₑ/2)"),
                              QStringLiteral("quickParallelWiring"), coilRadioStyle);
    wiringGroup = makeButtonGroup(this, seriesRadio, parallelRadio);
    wiringBox->addWidget(seriesRadio);
    wiringBox->addWidget(parallelRadio);
    wiringBox->addStretch();
    // Hidden while SVC is chosen; the DVC radio's toggled signal shows and hides it.
    wiringRow->hide();
    coilBox->addWidget(svcRadio);
    coilBox->addWidget(dvcRadio);
    coilBox->addWidget(wiringRow);
    page->addWidget(coilGroupBox);
}

void QuickEntryWidget::buildStepGroups(QVBoxLayout* page)
{
    struct Step {
        const char* title;
        bool spaced;
        const char* note;
    };
    // QGroupBox reads a single & as a shortcut mark, so "&&" shows one ampersand in the step 4
    // title.
    const Step steps[] = {
        {"Step 1 – DC Resistance", false,
         "4-wire ohmmeter, range 0–20 Ω, accuracy ±0.1 Ω or better."},
        {"Step 2 – Free-Air Impedance Curve", true,
         "Z₁ = Z₂ = √(Rₑ·Zmax).  Verify: √(f₁·f₂) ≈ fₛ."},
        {"Step 3 – Delta Mass (Δm)", true,
         "Add ~70 % of expected mms to cone centre. f₀ must be < fₛ."},
        {"Step 4 – Physical Dimensions && f₃", true,
         "Enter the voltage measured at the impedance minimum above fₛ.\n"
         "Zmin and target voltage for f₃ are calculated automatically."},
    };
    // The step number i + 1 selects which rows of addStepReadings' table go into this group.
    for (int i = 0; i < int(std::size(steps)); ++i) {
        auto* group = new QGroupBox(QString::fromUtf8(steps[i].title));
        QFormLayout* form = makeForm(group, steps[i].spaced);
        addStepReadings(form, i + 1);
        form->addRow(makeNote(QString::fromUtf8(steps[i].note)));
        page->addWidget(group);
    }
}

void QuickEntryWidget::addStepReadings(QFormLayout* form, int step)
{
    // A row without a label holds the hint instead of a reading.
    struct StepRow {
        int step;
        const char* label;
        NoScrollSpinBox* QuickEntryWidget::*box;
        QLabel* QuickEntryWidget::*hint;
        const char* objectName;
        double maximum = 0;
        int decimals = 0;
        double singleStep = 0;
        const char* suffix = nullptr;
    };
    using W = QuickEntryWidget;
    // Each member appears in exactly one row, and the order within a step is the order on the
    // form, so the hints sit between the readings they follow from and the f₁, f₂ or f₃ box they
    // lead to.
    const StepRow rows[] = {
        {1, "Rₑ – voice coil DC resistance:", &W::reBox, nullptr, "quickRe", 200, 3, 0.01, " Ω"},
        {2, "fₛ  – free-air resonance:", &W::fsBox, nullptr, "quickFs", 2000, 2, 0.1, " Hz"},
        {2, "V at peak (voltage across driver at fₛ):", &W::vPeakBox, nullptr, "quickVPeak", 50, 4,
         0.001, " V"},
        {2, nullptr, nullptr, &W::freeAirZHint, "quickFreeAirZHint"},
        {2, nullptr, nullptr, &W::freeAirTargetHint, "quickFreeAirTargetHint"},
        {2, "f₁  – lower side frequency (Z = Z₁):", &W::f1Box, nullptr, "quickF1", 2000, 2, 0.1,
         " Hz"},
        {2, "f₂  – upper side frequency (Z = Z₂):", &W::f2Box, nullptr, "quickF2", 2000, 2, 0.1,
         " Hz"},
        {3, "Δm  – added mass (plasticine):", &W::deltaMBox, nullptr, "quickDeltaM", 500, 2, 0.5,
         " g"},
        {3, "f₀  – resonance with mass:", &W::foBox, nullptr, "quickFo", 2000, 2, 0.1, " Hz"},
        {4, "Dᵈ  – piston diameter (mid-surround):", &W::ddBox, nullptr, "quickDd", 800, 1, 0.5,
         " mm"},
        {4, "V at Zmin – voltage at impedance minimum:", &W::vZminBox, nullptr, "quickVZmin", 50, 4,
         0.001, " V rms"},
        {4, nullptr, nullptr, &W::zminHint, "quickZminHint"},
        {4, nullptr, nullptr, &W::f3TargetHint, "quickF3TargetHint"},
        {4, "f₃  – frequency at Zmin + 3 dB:", &W::f3Box, nullptr, "quickF3", 100000, 0, 100,
         " Hz"},
    };
    for (const StepRow& row : rows) {
        if (row.step != step)
            continue;
        if (!row.label) {
            QLabel* hint = makeQuickHintLabel();
            hint->setObjectName(QLatin1String(row.objectName));
            // Writes the new label into the member that the row points to, here a hint field.
            this->*row.hint = hint;
            form->addRow(hint);
            continue;
        }
        NoScrollSpinBox* box = makeEntrySpinBox(row.maximum, row.decimals, row.singleStep,
                                                QString::fromUtf8(row.suffix));
        box->setObjectName(QLatin1String(row.objectName));
        // Writes the box into its member. Every box has to be stored before connectSignals runs,
        // since it connects to them.
        this->*row.box = box;
        // The reading's name goes in as plain text through makeFormLabel.
        form->addRow(makeFormLabel(QString::fromUtf8(row.label)), box);
    }
}

void QuickEntryWidget::buildNotesGroup(QVBoxLayout* page)
{
    auto* notesGroup = new QGroupBox(QStringLiteral("Measurement Notes"));
    auto* notesBox = new QVBoxLayout(notesGroup);
    notesEdit = new QTextEdit;
    notesEdit->setObjectName(QStringLiteral("quickNotes"));
    notesEdit->setPlaceholderText(
        QStringLiteral("Setup details, driver condition, temperature, equipment used…"));
    notesEdit->setFixedHeight(80);
    // Tab moves on to the buttons instead of being typed into the notes.
    notesEdit->setTabChangesFocus(true);
    notesBox->addWidget(notesEdit);
    page->addWidget(notesGroup);
}

void QuickEntryWidget::buildButtons(QVBoxLayout* page)
{
    auto* buttons = new QHBoxLayout;
    // The doubled ampersand shows as one & instead of making a shortcut.
    calculateButton = new QPushButton(QStringLiteral("  Calculate && Continue to Entry  "));
    calculateButton->setObjectName(QStringLiteral("quickCalculate"));
    calculateButton->setStyleSheet(
        Theme::expand(QStringLiteral("QPushButton{background:%accentHov%;color:%onAccent%;"
                                     "border-radius:4px;padding:8px 24px;font-weight:bold;}")));
    clearButton = new QPushButton(QStringLiteral("Clear"));
    clearButton->setObjectName(QStringLiteral("quickClear"));
    clearButton->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%border%;color:%text%;border-radius:4px;padding:8px 16px;}")));
    buttons->addWidget(calculateButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    page->addLayout(buttons);

    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("quickStatus"));
    statusLabel->setWordWrap(true);
    // Validation messages contain "<" and ">"; they must show as written.
    statusLabel->setTextFormat(Qt::PlainText);
    page->addWidget(statusLabel);
}

void QuickEntryWidget::connectSignals()
{
    // Both set-up values enter both hints, so each box drives both updaters.
    for (NoScrollSpinBox* box : {vAppliedBox, rSeriesBox}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updateFreeAirHints);
        connect(box, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updatePhysicalHints);
    }
    // Because the format radios form an exclusive pair, checking RMS unchecks peak-to-peak and
    // fires this toggled signal too, so one radio's connections cover both choices.
    connect(peakToPeakRadio, &QRadioButton::toggled, this, &QuickEntryWidget::updateFreeAirHints);
    connect(peakToPeakRadio, &QRadioButton::toggled, this, &QuickEntryWidget::updatePhysicalHints);
    // The wiring row follows the DVC choice in both directions.
    connect(dvcRadio, &QRadioButton::toggled, this,
            [this](bool checked) { wiringRow->setVisible(checked); });
    connect(reBox, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updateFreeAirHints);
    connect(vPeakBox, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updateFreeAirHints);
    connect(vZminBox, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updatePhysicalHints);
    connect(calculateButton, &QPushButton::clicked, this, &QuickEntryWidget::onCalculate);
    connect(clearButton, &QPushButton::clicked, this, &QuickEntryWidget::clearForm);
    // The hints, the verify figure and the status carry colours that are no
    // palette colours, which the theme's switch cannot rewrite.
    connect(Theme::instance(), &Theme::themeChanged, this, &QuickEntryWidget::applyThemeColors);
}

// Rerunning the updaters rebuilds the hint texts with the current HintColors values.
void QuickEntryWidget::applyThemeColors()
{
    updateFreeAirHints();
    updatePhysicalHints();
    // isHidden reflects only an explicit hide, so the results are redrawn even while the whole
    // widget is not on screen, for example behind another tab.
    if (!resultsGroup->isHidden())
        showResults(record);
    // Only a success status is recoloured here; an error status keeps the colour it was given.
    if (calculated)
        statusLabel->setStyleSheet(QStringLiteral("color:%1;").arg(HintColors::good()));
}

void QuickEntryWidget::buildResultsGroup()
{
    resultsGroup = new QGroupBox(QStringLiteral("Calculated Thiele/Small Parameters"));
    resultsGroup->setObjectName(QStringLiteral("quickResults"));
    auto* grid = new QGridLayout(resultsGroup);
    grid->setSpacing(4);
    // The name column takes the spare width.
    grid->setColumnStretch(1, 2);

    const QString headerStyle = Theme::expand(QStringLiteral("color:%muted%;font-size:8pt;"));
    const QString headers[] = {QStringLiteral("Sym"), QStringLiteral("Parameter"),
                               QStringLiteral("Value"), QStringLiteral("Unit")};
    for (int column = 0; column < 4; ++column) {
        auto* header = new QLabel(QStringLiteral("<b>%1</b>").arg(headers[column]));
        header->setStyleSheet(headerStyle);
        grid->addWidget(header, 0, column);
    }

    struct ResultRow {
        const char* symbol;
        const char* name;
        const char* unit;
        const char* objectName;
    };
    // In the order of the figures' texts.
    const ResultRow rows[ResultFigures::count] = {
        {"Rₑ", "DC resistance", "Ω", "quickResultRe"},
        {"fₛ", "Free-air resonance", "Hz", "quickResultFs"},
        {"Qms", "Mechanical Q-factor", "–", "quickResultQms"},
        {"Qes", "Electrical Q-factor", "–", "quickResultQes"},
        {"Qts", "Total Q-factor", "–", "quickResultQts"},
        {"mms", "Moving mass incl. air", "g", "quickResultMms"},
        {"Cms", "Suspension compliance", "mm/N", "quickResultCms"},
        {"Rms", "Mechanical resistance", "kg/s", "quickResultRms"},
        {"BL", "Force factor", "Tm", "quickResultBL"},
        {"Sᵈ", "Effective piston area", "cm²", "quickResultSd"},
        {"Vas", "Equivalent air volume", "litres", "quickResultVas"},
        {"Lₑ", "Voice-coil inductance", "mH", "quickResultLe"},
    };
    // Row 0 holds the headers, so the figures start at row 1.
    int row = 1;
    for (int i = 0; i < ResultFigures::count; ++i) {
        addQuickResultRow(grid, row, QString::fromUtf8(rows[i].symbol),
                          QString::fromUtf8(rows[i].name), QString::fromUtf8(rows[i].unit),
                          resultValues[i]);
        resultValues[i]->setObjectName(QLatin1String(rows[i].objectName));
    }

    // After the loop, row points just past the last figure, so the verify line comes last.
    grid->addWidget(new QLabel(QStringLiteral("<b>√(f₁·f₂)</b>")), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Resonance verify")), row, 1);
    resultVerify = new QLabel(QStringLiteral("–"));
    resultVerify->setObjectName(QStringLiteral("quickResultVerify"));
    resultVerify->setTextFormat(Qt::RichText);
    // Spans the value and unit columns, because the verify text carries its own unit and
    // deviation.
    grid->addWidget(resultVerify, row, 2, 1, 2);

    resultsGroup->hide();
}

void QuickEntryWidget::updateFreeAirHints()
{
    // FreeAir is computed from Rₑ, the voltage at the peak, the applied voltage and the series
    // resistor. When it is not shown, both hints are hidden and no text is built.
    const QuickEntryHints::FreeAir hint = QuickEntryHints::freeAir(
        reBox->value(), vPeakBox->value(), vAppliedBox->value(), rSeriesBox->value());
    if (!hint.shown) {
        freeAirZHint->hide();
        freeAirTargetHint->hide();
        return;
    }
    // The unit is looked up only when there is something to show.
    const QString unit = QuickEntryHints::meterUnit(peakToPeakRadio->isChecked());
    freeAirZHint->setText(QuickEntryHints::freeAirImpedanceText(hint));
    freeAirZHint->show();
    freeAirTargetHint->setText(
        QuickEntryHints::freeAirTargetText(hint, unit, HintColors::targetVoltage()));
    freeAirTargetHint->show();
}

void QuickEntryWidget::updatePhysicalHints()
{
    const QString unit = QuickEntryHints::meterUnit(peakToPeakRadio->isChecked());
    // Setting a suffix rewrites the box's text, so doing it while the user types a
    // reading there would throw their cursor behind the suffix; only a change of
    // format may touch it.
    const QString suffix = QLatin1Char(' ') + unit;
    if (vZminBox->suffix() != suffix)
        vZminBox->setSuffix(suffix);
    // Zmin is derived from the V-at-Zmin reading, the applied voltage and the series resistor.
    const QuickEntryHints::Physical hint =
        QuickEntryHints::physical(vZminBox->value(), vAppliedBox->value(), rSeriesBox->value());
    if (!hint.shown) {
        zminHint->hide();
        f3TargetHint->hide();
        return;
    }
    zminHint->setText(QuickEntryHints::physicalZminText(hint));
    zminHint->show();
    f3TargetHint->setText(
        QuickEntryHints::physicalTargetText(hint, unit, HintColors::targetVoltage()));
    f3TargetHint->show();
}

// All twelve number boxes, set-up first and then the steps in form order. onCalculate and
// clearForm both go through this list, so a new box has to be added here.
std::array<NoScrollSpinBox*, 12> QuickEntryWidget::numberBoxes() const
{
    return {vAppliedBox, rSeriesBox, reBox, fsBox, vPeakBox, f1Box,
            f2Box,       deltaMBox,  foBox, ddBox, vZminBox, f3Box};
}

// Copies the form into a DriverRecord as it stands. The two read voltages are turned into
// impedances with the applied voltage and series resistor, and grams and millimetres are converted
// to SI units.
DriverRecord QuickEntryWidget::buildRecord() const
{
    DriverRecord r;
    r.id = -1;
    r.make = makeEdit->text().trimmed();
    r.model = modelEdit->text().trimmed();
    r.measured_by = measuredByEdit->text().trimmed();
    r.date_measured = dateEdit->date();
    r.notes = notesEdit->toPlainText();
    r.v_meas = vAppliedBox->value();
    r.r_series = rSeriesBox->value();
    // 1 for peak-to-peak, 0 for RMS.
    r.voltage_mode = peakToPeakRadio->isChecked() ? 1 : 0;
    r.Re = reBox->value();
    r.fs = fsBox->value();
    r.f1 = f1Box->value();
    r.f2 = f2Box->value();
    r.fo = foBox->value();
    r.f3 = f3Box->value();
    r.Zmax = QuickEntryHints::impedanceFromVoltage(vPeakBox->value(), r.v_meas, r.r_series);
    r.delta_m = deltaMBox->value() / 1000; // g → kg
    r.Dd = ddBox->value() / 1000;          // mm → m
    r.Zmin = QuickEntryHints::impedanceFromVoltage(vZminBox->value(), r.v_meas, r.r_series);
    r.is_dvc = dvcRadio->isChecked();
    // The wiring is stored as 1 for parallel and 0 for series even when SVC is chosen.
    r.dvc_wiring = parallelRadio->isChecked() ? 1 : 0;
    return r;
}

bool QuickEntryWidget::event(QEvent* event)
{
    // The foot note that repeats a field's note goes with it; the status
    // tip goes on up to the window.
    if (event->type() == QEvent::StatusTip) {
        const QString withdrawn = NoteWithdrawnEvent::noteOf(event);
        // The status is cleared only when it still shows the withdrawn note exactly, so a newer
        // message is left in place.
        if (!withdrawn.isEmpty() && statusLabel->text() == withdrawn)
            statusLabel->clear();
    }
    return QWidget::event(event);
}

void QuickEntryWidget::onCalculate()
{
    // The status and the flag are reset first, so a refused calculation never leaves an earlier
    // success on show.
    statusLabel->clear();
    calculated = false;
    // What the fields show is what is calculated, whether or not the focus
    // left the last one typed in.
    for (NoScrollSpinBox* box : numberBoxes())
        box->takeReading();
    // Shows the message in the error colour, scrolls the box into view and focuses it, so the user
    // lands on the field to fix.
    const auto refuse = [this](const QString& text, NoScrollSpinBox* box) {
        statusLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%error%;")));
        statusLabel->setText(text);
        if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("quickScroll")))
            scroll->ensureWidgetVisible(box);
        box->setFocus(Qt::OtherFocusReason);
    };
    // A value a field brought into its range, or gave back, is not what was
    // typed: the user sees it before it is calculated. Told once, it stands.
    for (NoScrollSpinBox* box : numberBoxes()) {
        if (!box->correction().isEmpty()) {
            refuse(box->takeCorrection(), box);
            return;
        }
    }
    // In the order of the form, by the names the record's checks use.
    const std::pair<NoScrollSpinBox*, const char*> named[] = {
        {reBox, "Re"},           {fsBox, "fs"},
        {vPeakBox, "V at peak"}, {f1Box, "f1"},
        {f2Box, "f2"},           {deltaMBox, "Added mass (Δm)"},
        {foBox, "fo"},           {ddBox, "Piston diameter Dd"},
        {vZminBox, "V at Zmin"}, {f3Box, "f3"},
    };
    QList<QuickEntryHints::NamedReading> readings;
    // reading() gives an empty optional for an empty field, which is what checkReadingsPresent
    // looks for.
    for (const auto& [box, name] : named)
        readings.append({QString::fromUtf8(name), box->reading()});
    int missing = -1;
    const QString absent = QuickEntryHints::checkReadingsPresent(readings, &missing);
    if (!absent.isEmpty()) {
        // checkReadingsPresent has set missing to a valid index whenever it returns a message, so
        // named[missing] is the box concerned.
        refuse(QStringLiteral("Validation error: ") + absent, named[missing].first);
        return;
    }
    // A voltage no impedance follows from is said as the wizard says it,
    // not as the impedance the record would check.
    for (const auto& [box, name] : {std::pair{vPeakBox, "V at peak"}, {vZminBox, "V at Zmin"}}) {
        const QString error = SweepTargets::voltageReadingError(QString::fromUtf8(name),
                                                                box->value(), vAppliedBox->value());
        if (!error.isEmpty()) {
            refuse(QStringLiteral("Validation error: ") + error, box);
            return;
        }
    }
    DriverRecord r = buildRecord();
    QString error;
    // The record's own checks report in the status only; no particular box is focused or scrolled
    // to.
    if (!r.validate(&error)) {
        statusLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%error%;")));
        statusLabel->setText(QStringLiteral("Validation error: ") + error);
        return;
    }
    // The derived figures are computed only after validation, and field_origins then marks the
    // record as derived.
    r.computeDerived();
    r.field_origins = FieldBit::Derived;
    // The record is stored and shown before the precision question, so the results stay visible
    // even if the user declines.
    record = r;
    showResults(record);
    // Figures the readings cannot carry are shown, and go on only when the
    // user takes them knowing it.
    const auto step = [](const NoScrollSpinBox* box) { return std::pow(10.0, -box->decimals()); };
    const QString doubt =
        precisionDoubt(record, {std::max(step(fsBox), step(foBox)), step(reBox), step(vPeakBox)});
    if (!doubt.isEmpty()) {
        statusLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%error%;")));
        statusLabel->setText(doubt);
        // No is the default; any answer but Yes returns with the warning left in the status and
        // calculated still false, so nothing is emitted.
        if (Prompter::current()->question(this, SweepTargets::precisionQuestionTitle(),
                                          SweepTargets::precisionQuestion(doubt),
                                          QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    statusLabel->setStyleSheet(QStringLiteral("color:%1;").arg(HintColors::good()));
    statusLabel->setText(QStringLiteral("Calculated — opening entry form for review."));
    calculated = true;
    // Emitted only after every check has passed and any precision doubt has been accepted.
    emit recordCalculated(record);
}

void QuickEntryWidget::showResults(const DriverRecord& r)
{
    // The texts come in the same order as resultValues, which buildResultsGroup laid out to match.
    const std::array<QString, ResultFigures::count> texts = ResultFigures::texts(r);
    for (int i = 0; i < ResultFigures::count; ++i)
        resultValues[i]->setText(texts[i]);
    resultVerify->setText(
        QuickEntryHints::verifyText(r.fs, r.fs_verify, HintColors::good(), HintColors::bad()));
    resultsGroup->show();
}

void QuickEntryWidget::clearForm()
{
    makeEdit->clear();
    modelEdit->clear();
    measuredByEdit->clear();
    dateEdit->setDate(QDate::currentDate());
    notesEdit->clear();

    // Restores the starting values given in buildSetupGroup. Setting them fires valueChanged and
    // so reruns the updaters, but the hints are hidden explicitly further down.
    vAppliedBox->setValue(1);
    rSeriesBox->setValue(50);
    rmsRadio->setChecked(true);

    for (NoScrollSpinBox* box : numberBoxes()) {
        // Putting a reading back to its minimum 0 shows the dash again, which makes the field
        // count as empty.
        if (box != vAppliedBox && box != rSeriesBox)
            box->setValue(0);
    }

    // Hiding the results means a later theme change will not redraw the cleared record.
    resultsGroup->hide();
    statusLabel->clear();
    calculated = false;
    freeAirZHint->hide();
    freeAirTargetHint->hide();
    zminHint->hide();
    f3TargetHint->hide();

    // Checking SVC unchecks DVC, whose toggled signal hides the wiring row again.
    svcRadio->setChecked(true);
    seriesRadio->setChecked(true);

    record = DriverRecord();
}
