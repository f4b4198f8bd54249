#include "QuickEntryWidget.h"

#include "HintColors.h"
#include "QuickEntryHints.h"
#include "SpinBoxes.h"
#include "Theme.h"

#include <QButtonGroup>
#include <QDateEdit>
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

namespace {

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

QLabel* makeFormLabel(const QString& text)
{
    auto* label = new QLabel(text);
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

void addQuickResultRow(QGridLayout* grid, int& row, const QString& symbol, const QString& name,
                       const QString& unit, QLabel*& valueLabel)
{
    auto* sym = new QLabel(QStringLiteral("<b>%1</b>").arg(symbol));
    sym->setStyleSheet(Theme::expand(QStringLiteral("color:%text2%;")));
    auto* nameLabel = new QLabel(name);
    nameLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%;")));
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

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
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
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("quickScroll"));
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

    // Driver identification
    auto* idGroup = new QGroupBox(QStringLiteral("Driver Identification"));
    QFormLayout* idForm = makeForm(idGroup, true);
    m_make = new QLineEdit;
    m_make->setObjectName(QStringLiteral("quickMake"));
    m_model = new QLineEdit;
    m_model->setObjectName(QStringLiteral("quickModel"));
    m_date = new QDateEdit(QDate::currentDate());
    m_date->setObjectName(QStringLiteral("quickDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_measuredBy = new QLineEdit;
    m_measuredBy->setObjectName(QStringLiteral("quickMeasuredBy"));
    idForm->addRow(makeFormLabel(QStringLiteral("Manufacturer / Make:")), m_make);
    idForm->addRow(makeFormLabel(QStringLiteral("Model:")), m_model);
    idForm->addRow(makeFormLabel(QStringLiteral("Date measured:")), m_date);
    idForm->addRow(makeFormLabel(QStringLiteral("Measured by:")), m_measuredBy);
    page->addWidget(idGroup);

    // Measurement set-up
    auto* setupGroup = new QGroupBox(
        QStringLiteral("Measurement Setup  (set once — do not change during measurements)"));
    QFormLayout* setupForm = makeForm(setupGroup, true);
    m_rSeries = new NoScrollSpinBox;
    m_rSeries->setObjectName(QStringLiteral("quickRSeries"));
    m_rSeries->setDecimals(1);
    m_rSeries->setRange(1, 1000);
    m_rSeries->setSingleStep(1);
    m_rSeries->setSuffix(QStringLiteral(" Ω"));
    m_rSeries->setValue(50);
    m_rSeries->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_vApplied = new NoScrollSpinBox;
    m_vApplied->setObjectName(QStringLiteral("quickVApplied"));
    m_vApplied->setDecimals(3);
    m_vApplied->setRange(0.01, 50);
    m_vApplied->setSingleStep(0.1);
    m_vApplied->setSuffix(QStringLiteral(" V"));
    m_vApplied->setValue(1);
    m_vApplied->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setupForm->addRow(makeFormLabel(QStringLiteral("Series resistor R_s:")), m_rSeries);
    setupForm->addRow(makeFormLabel(QStringLiteral("Applied voltage V:")), m_vApplied);

    auto* formatBox = new QVBoxLayout;
    // A style sheet rather than a colour in the text, so that a switch of
    // the theme recolours it too.
    auto* formatLabel = new QLabel(QStringLiteral("Voltage format on your instrument:"));
    formatLabel->setTextFormat(Qt::PlainText);
    formatLabel->setStyleSheet(
        Theme::expand(QStringLiteral("color:%text2%; font-weight:bold; background:transparent;")));
    const QString formatRadioStyle = Theme::expand(
        QStringLiteral("QRadioButton { color:%text2%; padding:4px 8px; border-radius:4px; }"
                       "QRadioButton:checked { background:%accent%; color:%onAccent%; "
                       "font-weight:bold; }"));
    m_rms = new QRadioButton(QStringLiteral("RMS  (true-RMS meter / oscilloscope rms mode)"));
    m_rms->setObjectName(QStringLiteral("quickRms"));
    m_rms->setStyleSheet(formatRadioStyle);
    m_rms->setChecked(true);
    m_peakToPeak = new QRadioButton(QStringLiteral("Peak-to-peak  (oscilloscope Vpp mode)"));
    m_peakToPeak->setObjectName(QStringLiteral("quickPeakToPeak"));
    m_peakToPeak->setStyleSheet(formatRadioStyle);
    m_voltageFormat = new QButtonGroup(this);
    m_voltageFormat->setExclusive(true);
    m_voltageFormat->addButton(m_rms, 0);
    m_voltageFormat->addButton(m_peakToPeak, 1);
    formatBox->addWidget(formatLabel);
    formatBox->addWidget(m_rms);
    formatBox->addWidget(m_peakToPeak);
    setupForm->addRow(formatBox);
    page->addWidget(setupGroup);

    // Voice coil
    auto* coilGroupBox = new QGroupBox(QStringLiteral("Voice Coil Configuration"));
    auto* coilBox = new QVBoxLayout(coilGroupBox);
    coilBox->setSpacing(6);
    const QString coilRadioStyle = Theme::expand(
        QStringLiteral("QRadioButton { color:%text2%; padding:3px 6px; border-radius:4px; }"
                       "QRadioButton:checked { background:%accent%; color:%onAccent%; "
                       "font-weight:bold; }"));
    m_svc = new QRadioButton(QStringLiteral("SVC – Single Voice Coil"));
    m_svc->setObjectName(QStringLiteral("quickSvc"));
    m_svc->setStyleSheet(coilRadioStyle);
    m_svc->setChecked(true);
    m_dvc = new QRadioButton(QStringLiteral("DVC – Dual Voice Coil"));
    m_dvc->setObjectName(QStringLiteral("quickDvc"));
    m_dvc->setStyleSheet(coilRadioStyle);
    m_coilGroup = new QButtonGroup(this);
    m_coilGroup->setExclusive(true);
    m_coilGroup->addButton(m_svc, 0);
    m_coilGroup->addButton(m_dvc, 1);

    m_wiringRow = new QWidget;
    m_wiringRow->setObjectName(QStringLiteral("quickWiringRow"));
    auto* wiringBox = new QHBoxLayout(m_wiringRow);
    wiringBox->setContentsMargins(18, 0, 0, 0);
    wiringBox->setSpacing(8);
    m_seriesWiring = new QRadioButton(QStringLiteral("Series wiring  (Reff = 2·Rₑ)"));
    m_seriesWiring->setObjectName(QStringLiteral("quickSeriesWiring"));
    m_seriesWiring->setStyleSheet(coilRadioStyle);
    m_seriesWiring->setChecked(true);
    m_parallelWiring = new QRadioButton(QStringLiteral("Parallel wiring  (Reff = Rₑ/2)"));
    m_parallelWiring->setObjectName(QStringLiteral("quickParallelWiring"));
    m_parallelWiring->setStyleSheet(coilRadioStyle);
    m_wiringGroup = new QButtonGroup(this);
    m_wiringGroup->setExclusive(true);
    m_wiringGroup->addButton(m_seriesWiring, 0);
    m_wiringGroup->addButton(m_parallelWiring, 1);
    wiringBox->addWidget(m_seriesWiring);
    wiringBox->addWidget(m_parallelWiring);
    wiringBox->addStretch();
    m_wiringRow->hide();
    coilBox->addWidget(m_svc);
    coilBox->addWidget(m_dvc);
    coilBox->addWidget(m_wiringRow);
    page->addWidget(coilGroupBox);

    // Step 1
    auto* step1 = new QGroupBox(QStringLiteral("Step 1 – DC Resistance"));
    QFormLayout* step1Form = makeForm(step1, false);
    m_Re = makeEntrySpinBox(200, 3, 0.01, QStringLiteral(" Ω"));
    m_Re->setObjectName(QStringLiteral("quickRe"));
    step1Form->addRow(makeFormLabel(QStringLiteral("Rₑ – voice coil DC resistance:")), m_Re);
    step1Form->addRow(
        makeNote(QStringLiteral("4-wire ohmmeter, range 0–20 Ω, accuracy ±0.1 Ω or better.")));
    page->addWidget(step1);

    // Step 2
    auto* step2 = new QGroupBox(QStringLiteral("Step 2 – Free-Air Impedance Curve"));
    QFormLayout* step2Form = makeForm(step2, true);
    m_fs = makeEntrySpinBox(2000, 2, 0.1, QStringLiteral(" Hz"));
    m_fs->setObjectName(QStringLiteral("quickFs"));
    m_vPeak = makeEntrySpinBox(50, 4, 0.001, QStringLiteral(" V"));
    m_vPeak->setObjectName(QStringLiteral("quickVPeak"));
    m_f1 = makeEntrySpinBox(2000, 2, 0.1, QStringLiteral(" Hz"));
    m_f1->setObjectName(QStringLiteral("quickF1"));
    m_f2 = makeEntrySpinBox(2000, 2, 0.1, QStringLiteral(" Hz"));
    m_f2->setObjectName(QStringLiteral("quickF2"));
    m_freeAirZHint = makeQuickHintLabel();
    m_freeAirZHint->setObjectName(QStringLiteral("quickFreeAirZHint"));
    m_freeAirTargetHint = makeQuickHintLabel();
    m_freeAirTargetHint->setObjectName(QStringLiteral("quickFreeAirTargetHint"));
    step2Form->addRow(makeFormLabel(QStringLiteral("fₛ  – free-air resonance:")), m_fs);
    step2Form->addRow(makeFormLabel(QStringLiteral("V at peak (voltage across driver at fₛ):")),
                      m_vPeak);
    step2Form->addRow(m_freeAirZHint);
    step2Form->addRow(m_freeAirTargetHint);
    step2Form->addRow(makeFormLabel(QStringLiteral("f₁  – lower side frequency (Z = Z₁):")), m_f1);
    step2Form->addRow(makeFormLabel(QStringLiteral("f₂  – upper side frequency (Z = Z₂):")), m_f2);
    step2Form->addRow(makeNote(QStringLiteral("Z₁ = Z₂ = √(Rₑ·Zmax).  Verify: √(f₁·f₂) ≈ fₛ.")));
    page->addWidget(step2);

    // Step 3
    auto* step3 = new QGroupBox(QStringLiteral("Step 3 – Delta Mass (Δm)"));
    QFormLayout* step3Form = makeForm(step3, true);
    m_deltaM = makeEntrySpinBox(500, 2, 0.5, QStringLiteral(" g"));
    m_deltaM->setObjectName(QStringLiteral("quickDeltaM"));
    m_fo = makeEntrySpinBox(2000, 2, 0.1, QStringLiteral(" Hz"));
    m_fo->setObjectName(QStringLiteral("quickFo"));
    step3Form->addRow(makeFormLabel(QStringLiteral("Δm  – added mass (plasticine):")), m_deltaM);
    step3Form->addRow(makeFormLabel(QStringLiteral("f₀  – resonance with mass:")), m_fo);
    step3Form->addRow(
        makeNote(QStringLiteral("Add ~70 % of expected mms to cone centre. f₀ must be < fₛ.")));
    page->addWidget(step3);

    // Step 4
    auto* step4 = new QGroupBox(QStringLiteral("Step 4 – Physical Dimensions && f₃"));
    QFormLayout* step4Form = makeForm(step4, true);
    m_Dd = makeEntrySpinBox(800, 1, 0.5, QStringLiteral(" mm"));
    m_Dd->setObjectName(QStringLiteral("quickDd"));
    m_vZmin = makeEntrySpinBox(50, 4, 0.001, QStringLiteral(" V rms"));
    m_vZmin->setObjectName(QStringLiteral("quickVZmin"));
    m_f3 = makeEntrySpinBox(100000, 0, 100, QStringLiteral(" Hz"));
    m_f3->setObjectName(QStringLiteral("quickF3"));
    m_zminHint = makeQuickHintLabel();
    m_zminHint->setObjectName(QStringLiteral("quickZminHint"));
    m_f3TargetHint = makeQuickHintLabel();
    m_f3TargetHint->setObjectName(QStringLiteral("quickF3TargetHint"));
    step4Form->addRow(makeFormLabel(QStringLiteral("Dᵈ  – piston diameter (mid-surround):")), m_Dd);
    step4Form->addRow(makeFormLabel(QStringLiteral("V at Zmin – voltage at impedance minimum:")),
                      m_vZmin);
    step4Form->addRow(m_zminHint);
    step4Form->addRow(m_f3TargetHint);
    step4Form->addRow(makeFormLabel(QStringLiteral("f₃  – frequency at Zmin + 3 dB:")), m_f3);
    step4Form->addRow(
        makeNote(QStringLiteral("Enter the voltage measured at the impedance minimum above fₛ.\n"
                                "Zmin and target voltage for f₃ are calculated automatically.")));
    page->addWidget(step4);

    // Notes
    auto* notesGroup = new QGroupBox(QStringLiteral("Measurement Notes"));
    auto* notesBox = new QVBoxLayout(notesGroup);
    m_notes = new QTextEdit;
    m_notes->setObjectName(QStringLiteral("quickNotes"));
    m_notes->setPlaceholderText(
        QStringLiteral("Setup details, driver condition, temperature, equipment used…"));
    m_notes->setFixedHeight(80);
    // Tab moves on to the buttons instead of being typed into the notes.
    m_notes->setTabChangesFocus(true);
    notesBox->addWidget(m_notes);
    page->addWidget(notesGroup);

    // Buttons and status
    auto* buttons = new QHBoxLayout;
    m_calculate = new QPushButton(QStringLiteral("  Calculate && Continue to Entry  "));
    m_calculate->setObjectName(QStringLiteral("quickCalculate"));
    m_calculate->setStyleSheet(
        Theme::expand(QStringLiteral("QPushButton{background:%accentHov%;color:%onAccent%;"
                                     "border-radius:4px;padding:8px 24px;font-weight:bold;}")));
    m_clear = new QPushButton(QStringLiteral("Clear"));
    m_clear->setObjectName(QStringLiteral("quickClear"));
    m_clear->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%border%;color:%text%;border-radius:4px;padding:8px 16px;}")));
    buttons->addWidget(m_calculate);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    page->addLayout(buttons);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("quickStatus"));
    m_status->setWordWrap(true);
    // Validation messages contain "<" and ">"; they must show as written.
    m_status->setTextFormat(Qt::PlainText);
    page->addWidget(m_status);

    buildResultsGroup();
    page->addWidget(m_results);
    page->addStretch();

    scroll->setWidget(content);

    // Connections
    for (NoScrollSpinBox* box : {m_vApplied, m_rSeries}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updateFreeAirHints);
        connect(box, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updatePhysicalHints);
    }
    connect(m_peakToPeak, &QRadioButton::toggled, this, &QuickEntryWidget::updateFreeAirHints);
    connect(m_peakToPeak, &QRadioButton::toggled, this, &QuickEntryWidget::updatePhysicalHints);
    connect(m_dvc, &QRadioButton::toggled, this,
            [this](bool checked) { m_wiringRow->setVisible(checked); });
    connect(m_Re, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updateFreeAirHints);
    connect(m_vPeak, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updateFreeAirHints);
    connect(m_vZmin, &QDoubleSpinBox::valueChanged, this, &QuickEntryWidget::updatePhysicalHints);
    connect(m_calculate, &QPushButton::clicked, this, &QuickEntryWidget::onCalculate);
    connect(m_clear, &QPushButton::clicked, this, &QuickEntryWidget::clearForm);
    // The hints, the verify figure and the status carry colours that are no
    // palette colours, which the theme's switch cannot rewrite.
    connect(Theme::instance(), &Theme::themeChanged, this, &QuickEntryWidget::applyThemeColors);
}

void QuickEntryWidget::applyThemeColors()
{
    updateFreeAirHints();
    updatePhysicalHints();
    if (!m_results->isHidden())
        showResults(m_record);
    if (m_calculated)
        m_status->setStyleSheet(QStringLiteral("color:%1;").arg(HintColors::good()));
}

void QuickEntryWidget::buildResultsGroup()
{
    m_results = new QGroupBox(QStringLiteral("Calculated Thiele/Small Parameters"));
    m_results->setObjectName(QStringLiteral("quickResults"));
    auto* grid = new QGridLayout(m_results);
    grid->setSpacing(4);
    grid->setColumnStretch(1, 2);

    const QString headerStyle = Theme::expand(QStringLiteral("color:%muted%;font-size:8pt;"));
    const QString headers[] = {QStringLiteral("Sym"), QStringLiteral("Parameter"),
                               QStringLiteral("Value"), QStringLiteral("Unit")};
    for (int column = 0; column < 4; ++column) {
        auto* header = new QLabel(QStringLiteral("<b>%1</b>").arg(headers[column]));
        header->setStyleSheet(headerStyle);
        grid->addWidget(header, 0, column);
    }

    int row = 1;
    addQuickResultRow(grid, row, QStringLiteral("Rₑ"), QStringLiteral("DC resistance"),
                      QStringLiteral("Ω"), m_resRe);
    addQuickResultRow(grid, row, QStringLiteral("fₛ"), QStringLiteral("Free-air resonance"),
                      QStringLiteral("Hz"), m_resFs);
    addQuickResultRow(grid, row, QStringLiteral("Qms"), QStringLiteral("Mechanical Q-factor"),
                      QStringLiteral("–"), m_resQms);
    addQuickResultRow(grid, row, QStringLiteral("Qes"), QStringLiteral("Electrical Q-factor"),
                      QStringLiteral("–"), m_resQes);
    addQuickResultRow(grid, row, QStringLiteral("Qts"), QStringLiteral("Total Q-factor"),
                      QStringLiteral("–"), m_resQts);
    addQuickResultRow(grid, row, QStringLiteral("mms"), QStringLiteral("Moving mass incl. air"),
                      QStringLiteral("g"), m_resMms);
    addQuickResultRow(grid, row, QStringLiteral("Cms"), QStringLiteral("Suspension compliance"),
                      QStringLiteral("mm/N"), m_resCms);
    addQuickResultRow(grid, row, QStringLiteral("Rms"), QStringLiteral("Mechanical resistance"),
                      QStringLiteral("kg/s"), m_resRms);
    addQuickResultRow(grid, row, QStringLiteral("BL"), QStringLiteral("Force factor"),
                      QStringLiteral("Tm"), m_resBL);
    addQuickResultRow(grid, row, QStringLiteral("Sᵈ"), QStringLiteral("Effective piston area"),
                      QStringLiteral("cm²"), m_resSd);
    addQuickResultRow(grid, row, QStringLiteral("Vas"), QStringLiteral("Equivalent air volume"),
                      QStringLiteral("litres"), m_resVas);
    addQuickResultRow(grid, row, QStringLiteral("Lₑ"), QStringLiteral("Voice-coil inductance"),
                      QStringLiteral("mH"), m_resLe);
    const QPair<QLabel*, const char*> names[] = {
        {m_resRe, "quickResultRe"},   {m_resFs, "quickResultFs"},   {m_resQms, "quickResultQms"},
        {m_resQes, "quickResultQes"}, {m_resQts, "quickResultQts"}, {m_resMms, "quickResultMms"},
        {m_resCms, "quickResultCms"}, {m_resRms, "quickResultRms"}, {m_resBL, "quickResultBL"},
        {m_resSd, "quickResultSd"},   {m_resVas, "quickResultVas"}, {m_resLe, "quickResultLe"},
    };
    for (const auto& [label, name] : names)
        label->setObjectName(QLatin1String(name));

    grid->addWidget(new QLabel(QStringLiteral("<b>√(f₁·f₂)</b>")), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Resonance verify")), row, 1);
    m_resVerify = new QLabel(QStringLiteral("–"));
    m_resVerify->setObjectName(QStringLiteral("quickResultVerify"));
    m_resVerify->setTextFormat(Qt::RichText);
    grid->addWidget(m_resVerify, row, 2, 1, 2);

    m_results->hide();
}

void QuickEntryWidget::updateFreeAirHints()
{
    const QuickEntryHints::FreeAir hint = QuickEntryHints::freeAir(
        m_Re->value(), m_vPeak->value(), m_vApplied->value(), m_rSeries->value());
    if (!hint.shown) {
        m_freeAirZHint->hide();
        m_freeAirTargetHint->hide();
        return;
    }
    const QString unit = QuickEntryHints::meterUnit(m_peakToPeak->isChecked());
    m_freeAirZHint->setText(QuickEntryHints::freeAirImpedanceText(hint));
    m_freeAirZHint->show();
    m_freeAirTargetHint->setText(
        QuickEntryHints::freeAirTargetText(hint, unit, HintColors::targetVoltage()));
    m_freeAirTargetHint->show();
}

void QuickEntryWidget::updatePhysicalHints()
{
    const QString unit = QuickEntryHints::meterUnit(m_peakToPeak->isChecked());
    // Setting a suffix rewrites the box's text, so doing it while the user types a
    // reading there would throw their cursor behind the suffix; only a change of
    // format may touch it.
    const QString suffix = QLatin1Char(' ') + unit;
    if (m_vZmin->suffix() != suffix)
        m_vZmin->setSuffix(suffix);
    const QuickEntryHints::Physical hint =
        QuickEntryHints::physical(m_vZmin->value(), m_vApplied->value(), m_rSeries->value());
    if (!hint.shown) {
        m_zminHint->hide();
        m_f3TargetHint->hide();
        return;
    }
    m_zminHint->setText(QuickEntryHints::physicalZminText(hint));
    m_zminHint->show();
    m_f3TargetHint->setText(
        QuickEntryHints::physicalTargetText(hint, unit, HintColors::targetVoltage()));
    m_f3TargetHint->show();
}

DriverRecord QuickEntryWidget::buildRecord() const
{
    DriverRecord r;
    r.id = -1;
    r.make = m_make->text().trimmed();
    r.model = m_model->text().trimmed();
    r.measured_by = m_measuredBy->text().trimmed();
    r.date_measured = m_date->date();
    r.notes = m_notes->toPlainText();
    r.v_meas = m_vApplied->value();
    r.r_series = m_rSeries->value();
    r.voltage_mode = m_peakToPeak->isChecked() ? 1 : 0;
    r.Re = m_Re->value();
    r.fs = m_fs->value();
    r.f1 = m_f1->value();
    r.f2 = m_f2->value();
    r.fo = m_fo->value();
    r.f3 = m_f3->value();
    r.Zmax = QuickEntryHints::impedanceFromVoltage(m_vPeak->value(), r.v_meas, r.r_series);
    r.delta_m = m_deltaM->value() / 1000; // g → kg
    r.Dd = m_Dd->value() / 1000;          // mm → m
    r.Zmin = QuickEntryHints::impedanceFromVoltage(m_vZmin->value(), r.v_meas, r.r_series);
    r.is_dvc = m_dvc->isChecked();
    r.dvc_wiring = m_parallelWiring->isChecked() ? 1 : 0;
    return r;
}

void QuickEntryWidget::onCalculate()
{
    m_status->clear();
    m_calculated = false;
    DriverRecord r = buildRecord();
    QString error;
    if (!r.validate(&error)) {
        m_status->setStyleSheet(Theme::expand(QStringLiteral("color:%error%;")));
        m_status->setText(QStringLiteral("Validation error: ") + error);
        return;
    }
    r.computeDerived();
    r.field_origins = FieldBit::Derived;
    m_record = r;
    showResults(m_record);
    m_status->setStyleSheet(QStringLiteral("color:%1;").arg(HintColors::good()));
    m_status->setText(QStringLiteral("Calculated — opening entry form for review."));
    m_calculated = true;
    emit recordCalculated(m_record);
}

void QuickEntryWidget::showResults(const DriverRecord& r)
{
    m_resRe->setText(fixed(r.Re, 3));
    m_resFs->setText(fixed(r.fs, 2));
    m_resQms->setText(fixed(r.Qms, 3));
    m_resQes->setText(fixed(r.Qes, 3));
    m_resQts->setText(fixed(r.Qts, 3));
    m_resMms->setText(fixed(r.mms * 1000, 3));
    m_resCms->setText(fixed(r.Cms * 1000, 3));
    m_resRms->setText(fixed(r.Rms, 4));
    m_resBL->setText(fixed(r.BL, 3));
    m_resSd->setText(fixed(r.Sd * 10000, 2));
    m_resVas->setText(fixed(r.Vas * 1000, 3));
    m_resLe->setText(fixed(r.Le * 1000, 4));
    m_resVerify->setText(
        QuickEntryHints::verifyText(r.fs, r.fs_verify, HintColors::good(), HintColors::bad()));
    m_results->show();
}

void QuickEntryWidget::clearForm()
{
    m_make->clear();
    m_model->clear();
    m_measuredBy->clear();
    m_date->setDate(QDate::currentDate());
    m_notes->clear();

    m_vApplied->setValue(1);
    m_rSeries->setValue(50);
    m_rms->setChecked(true);

    for (NoScrollSpinBox* box :
         {m_Re, m_fs, m_vPeak, m_f1, m_f2, m_deltaM, m_fo, m_Dd, m_vZmin, m_f3})
        box->setValue(0);

    m_results->hide();
    m_status->clear();
    m_calculated = false;
    m_freeAirZHint->hide();
    m_freeAirTargetHint->hide();
    m_zminHint->hide();
    m_f3TargetHint->hide();

    m_svc->setChecked(true);
    m_seriesWiring->setChecked(true);

    m_record = DriverRecord();
}
