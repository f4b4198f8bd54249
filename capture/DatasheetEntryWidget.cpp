#include "DatasheetEntryWidget.h"

#include "DatasheetHints.h"
#include "DatasheetIntegrity.h"
#include "DatasheetLimits.h"
#include "DateField.h"
#include "DriverDatabase.h"
#include "Prompter.h"
#include "SpinBoxes.h"
#include "Theme.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

const char* const computeButtonStyle =
    "QPushButton{  padding:2px 8px; font-size:9pt; font-weight:bold;  background:#6b2a40; "
    "color:white;  border:none; border-radius:3px;}QPushButton:hover  { background:#8b3a50; "
    "}QPushButton:pressed{ background:#4a1a2e; }QPushButton:disabled{  background:transparent; "
    "color:%disabled%;  border:1px dashed %border2%; font-weight:normal;}";

// A blue dark enough for white text, at rest and under the pointer.
const char* const splButtonStyle =
    "QPushButton{  padding:2px 8px; font-size:9pt; font-weight:bold;  background:#2b7da0; "
    "color:white;  border:none; border-radius:3px;}QPushButton:hover  { background:#236f91; "
    "}QPushButton:pressed{ background:#1f6a8a; }QPushButton:disabled{  background:transparent; "
    "color:%disabled%;  border:1px dashed %border2%; font-weight:normal;}";

const char* const radioStyle =
    "QRadioButton { color:%text2%; padding:3px 6px; border-radius:4px; }QRadioButton:checked { "
    "background:%accent%; color:%onAccent%; font-weight:bold; }";

// Blue for calculated, green for typed values, in the shades the theme
// makes readable on the input fields of the current mode.
QString calculatedStyle()
{
    return QStringLiteral("QDoubleSpinBox { color:%1; }")
        .arg(Theme::instance()->calculatedText().name(QColor::HexRgb));
}

QString typedStyle()
{
    return QStringLiteral("QDoubleSpinBox { color:%1; }")
        .arg(Theme::instance()->typedText().name(QColor::HexRgb));
}

QString splHintStyle()
{
    return QStringLiteral("color:%1; font-size:8.5pt; font-style:italic;")
        .arg(Theme::instance()->calculatedText().name(QColor::HexRgb));
}

QString vdPrompt()
{
    return QStringLiteral("<i style='color:%1;'>Enter Sᵈ (or Dᵈ) and Xmax to compute Vd</i>")
        .arg(Theme::instance()->textMuted().name(QColor::HexRgb));
}

// The report's own colours where they read on the results panel (light),
// the theme's where they do not (dark).
DatasheetIntegrity::ReportColors reportColors()
{
    const Theme* theme = Theme::instance();
    DatasheetIntegrity::ReportColors colors;
    if (theme->mode() != Theme::Light) {
        colors.header = theme->border().name(QColor::HexRgb);
        colors.fail = theme->error().name(QColor::HexRgb);
    }
    colors.pass = theme->successText().name(QColor::HexRgb);
    colors.missing = theme->textMuted().name(QColor::HexRgb);
    return colors;
}

QString dash()
{
    return QStringLiteral("—");
}

// What a box shows for v, in its unit: v as the box holds it, except that a
// value above 0 too fine for its decimals shows as their least unit, not as
// the dash of an empty field.
double shownFor(const QDoubleSpinBox* box, double v, const FieldLimit& limit)
{
    const double shown = shownValue(box, v);
    return shown == 0 && v > 0 ? limit.least() : shown;
}

// The piston area Vd is worked out over (m²): the area, else the diameter's.
double displacementArea(const DriverRecord& r)
{
    return PistonGeometry::fromForm(r.Dd, r.Sd, 0).Sd;
}

NoScrollSpinBox* makeEntrySpinBox(const FieldLimit& limit, double step, const QString& suffix)
{
    auto* box = new NoScrollSpinBox;
    box->setRange(0, limit.maximum);
    box->setDecimals(limit.decimals);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    box->setSizePolicy(QSizePolicy());
    box->setSpecialValueText(dash());
    return box;
}

QLabel* makeFormLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(Theme::expand(QStringLiteral("color:%text2%; background:transparent;")));
    return label;
}

QPushButton* makeComputeButton(const char* style)
{
    auto* button = new QPushButton(dash());
    button->setEnabled(false);
    button->setMinimumWidth(80);
    button->setStyleSheet(Theme::expand(QString::fromUtf8(style)));
    return button;
}

QLabel* makeHintLabel(const QString& text, const QString& style)
{
    auto* hint = new QLabel(text);
    hint->setStyleSheet(style);
    return hint;
}

// Both compute rows: the SPL button and its hint only when asked for.
QWidget* buildComputeRow(QDoubleSpinBox* box, QPushButton*& button, QLabel*& hint,
                         const QString& formula, QPushButton** splButton, QLabel** splHint,
                         const QString& splText)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(box);
    button = makeComputeButton(computeButtonStyle);
    layout->addWidget(button);
    hint = makeHintLabel(formula, Theme::expand(QStringLiteral(
                                      "color:%muted%; font-size:8.5pt; font-style:italic;")));
    layout->addWidget(hint);
    if (splButton) {
        *splButton = makeComputeButton(splButtonStyle);
        layout->addWidget(*splButton);
        *splHint = makeHintLabel(splText, splHintStyle());
        layout->addWidget(*splHint);
    }
    layout->addStretch();
    return row;
}

QLabel* makeNote(const QString& text, bool wordWrap)
{
    auto* note = new QLabel(text);
    if (wordWrap)
        note->setWordWrap(true);
    note->setStyleSheet(
        Theme::expand(QStringLiteral("color:%muted%; font-size:8pt; font-style:italic;")));
    return note;
}

QFormLayout* makeFormLayout(QGroupBox* group)
{
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setSpacing(8);
    return form;
}

// Adds a labelled row whose label leads keyboard and screen-reader users to
// the number box even when the box sits inside a compute row.
void addFormRow(QFormLayout* form, const QString& text, QWidget* field, QWidget* buddy = nullptr)
{
    QLabel* label = makeFormLabel(text);
    label->setBuddy(buddy ? buddy : field);
    form->addRow(label, field);
}

// Shows what a button would apply and enables it only when that differs
// from the box by more than half a unit of the compared decimal.
void setComputeButton(QPushButton* button, double computed, double current, int decimals,
                      const QString& text)
{
    button->setProperty("cv", computed);
    button->setText(text);
    button->setEnabled(std::fabs(computed - current) > 0.5 * std::pow(10.0, -decimals));
}

void clearComputeButton(QPushButton* button)
{
    button->setText(dash());
    button->setEnabled(false);
}

} // namespace

using W = DatasheetEntryWidget;

// Every number box of the form in page order; rows with a bit have their
// origin tracked, the others are coloured as typed whenever they hold a value.
const DatasheetEntryWidget::NumberRow DatasheetEntryWidget::numberRows[] = {
    {Electrical, "Rₑ – DC resistance:", &W::reBox, &DriverRecord::Re, "ReBox", DatasheetLimits::Re,
     0.01, " Ω", FieldBit::Re, true, "= BL²·Qes / (2π·fₛ·mms)", &W::reButton, &W::reHint,
     "ReButton"},
    {Electrical, "Lₑ – voice-coil inductance:", &W::leBox, &DriverRecord::Le, "LeBox",
     DatasheetLimits::Le, 0.01, " mH", 0, true},
    {Resonance, "fₛ  – free-air resonance:", &W::fsBox, &DriverRecord::fs, "fsBox",
     DatasheetLimits::fs, 0.1, " Hz", 0, true},
    {Resonance, "Qms – mechanical Q-factor:", &W::qmsBox, &DriverRecord::Qms, "QmsBox",
     DatasheetLimits::Qms, 0.01, "", FieldBit::Qms, true, "= Qts·Qes / (Qes−Qts)", &W::qmsButton,
     &W::qmsHint, "QmsButton"},
    {Resonance, "Qes – electrical Q-factor:", &W::qesBox, &DriverRecord::Qes, "QesBox",
     DatasheetLimits::Qes, 0.01, "", FieldBit::Qes, true, "= Qts·Qms / (Qms−Qts)", &W::qesButton,
     &W::qesHint, "QesButton", "← from SPL+fs+Vas", &W::qesFromSplButton, &W::qesFromSplHint,
     "QesFromSplButton"},
    {Resonance, "Qts – total Q-factor:", &W::qtsBox, &DriverRecord::Qts, "QtsBox",
     DatasheetLimits::Qts, 0.01, "", FieldBit::Qts, true, "= Qms·Qes / (Qms+Qes)", &W::qtsButton,
     &W::qtsHint, "QtsButton"},
    {Mechanical, "mms – moving mass (incl. air):", &W::mmsBox, &DriverRecord::mms, "mmsBox",
     DatasheetLimits::mms, 0.1, " g", FieldBit::mms, true, "= 1 / (4π²·fs²·Cms)", &W::mmsButton,
     &W::mmsHint, "mmsButton"},
    {Mechanical, "Cms – suspension compliance:", &W::cmsBox, &DriverRecord::Cms, "CmsBox",
     DatasheetLimits::Cms, 0.1, " mm/N", FieldBit::Cms, true, "= 1 / (4π²·fs²·mms)", &W::cmsButton,
     &W::cmsHint, "CmsButton"},
    {Mechanical, "Rms – mechanical resistance:", &W::rmsBox, &DriverRecord::Rms, "RmsBox",
     DatasheetLimits::Rms, 0.0001, " kg/s", FieldBit::Rms, true, "= 2π·fs·mms / Qms", &W::rmsButton,
     &W::rmsHint, "RmsButton"},
    {ForceFactor, "BL – force factor:", &W::blBox, &DriverRecord::BL, "BLBox", DatasheetLimits::BL,
     0.01, " Tm", FieldBit::BL, true, "= √(2π·fs·mms·Re / Qes)", &W::blButton, &W::blHint,
     "BLButton", "← from SPL+Re+mms+Sd", &W::blFromSplButton, &W::blFromSplHint, "BLFromSplButton"},
    {Geometry, "Dᵈ – effective piston diameter:", &W::ddBox, &DriverRecord::Dd, "DdBox",
     DatasheetLimits::Dd, 0.5, " mm", FieldBit::Dd, true, "= 2·√(Sd/π)", &W::ddButton, &W::ddHint,
     "DdButton"},
    {Geometry, "Sᵈ – effective piston area:", &W::sdBox, &DriverRecord::Sd, "SdBox",
     DatasheetLimits::Sd, 0.5, " cm²", FieldBit::Sd, true, "= π·(Dd/2)²", &W::sdButton, &W::sdHint,
     "SdButton"},
    {Geometry, "Vas – equivalent air volume:", &W::vasBox, &DriverRecord::Vas, "VasBox",
     DatasheetLimits::Vas, 0.001, " L", FieldBit::Vas, true, "= Cms·ρ·c²·Sd²", &W::vasButton,
     &W::vasHint, "VasButton", "← from SPL+fs+Qes", &W::vasFromSplButton, &W::vasFromSplHint,
     "VasFromSplButton"},
    {Sensitivity, "SPL – reference sensitivity:", &W::splBox, &DriverRecord::spl, "splBox",
     DatasheetLimits::spl, 0.1, " dB", FieldBit::spl, true,
     "= %1 + 10·log₁₀(4π²·fₛ³·Vas / (c³·Qes))", &W::splButton, &W::splHint, "splButton"},
    {Linear, "Znom – nominal impedance:", &W::znomBox, &DriverRecord::Znom, "ZnomBox",
     DatasheetLimits::Znom, 0.5, " Ω", 0, false},
    {Linear, "fLe  – Le measurement frequency:", &W::fLeBox, &DriverRecord::fLe, "fLeBox",
     DatasheetLimits::fLe, 10, " Hz", 0, false},
    {Linear, "KLe  – semi-inductance coeff.:", &W::kleBox, &DriverRecord::KLe, "KLeBox",
     DatasheetLimits::KLe, 0.0001, " H·s^(1-n)", 0, false},
    {LargeSignal, "Xmax – peak linear excursion:", &W::xmaxBox, &DriverRecord::Xmax, "XmaxBox",
     DatasheetLimits::Xmax, 0.1, " mm", 0, true},
    {LargeSignal, "Xlim – mechanical travel limit:", &W::xlimBox, &DriverRecord::Xlim, "XlimBox",
     DatasheetLimits::Xlim, 0.1, " mm", 0, true},
    {LargeSignal, "Pₑ   – rated continuous power:", &W::peBox, &DriverRecord::Pe, "PeBox",
     DatasheetLimits::Pe, 1, " W", 0, false},
    {LargeSignal, "Hg   – magnetic gap height:", &W::hgBox, &DriverRecord::Hg, "HgBox",
     DatasheetLimits::Hg, 0.1, " mm", 0, false},
};

DatasheetEntryWidget::DatasheetEntryWidget(DriverDatabase* database, QWidget* parent)
    : QWidget(parent), db(database)
{
    setupUi();
}

void DatasheetEntryWidget::setupUi()
{
    auto* inner = new QWidget;
    auto* content = new QVBoxLayout(inner);
    content->setSpacing(10);
    content->setContentsMargins(16, 16, 16, 16);

    scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    auto* pageLayout = new QHBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);

    titleLabel = new QLabel(QStringLiteral("New Entry – T/S Parameters from Datasheet"));
    titleLabel->setObjectName(QStringLiteral("datasheetTitle"));
    titleLabel->setStyleSheet(
        Theme::expand(QStringLiteral("font-size:14pt; font-weight:bold; color:%text2%;")));
    content->addWidget(titleLabel);

    auto* intro = new QLabel(QStringLiteral(
        "Enter Thiele/Small parameters as listed in the manufacturer datasheet. Where a value can "
        "be cross-computed from other fields, a button appears inline — click it to apply the "
        "calculated value. Use <b>Integrity Check</b> to verify all values are self-consistent "
        "before saving."));
    intro->setWordWrap(true);
    intro->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%; margin-bottom:4px;")));
    content->addWidget(intro);

    buildIdentityGroup(content);
    addNumberGroup(content, Electrical, QStringLiteral("Electrical Parameters"));
    buildCoilGroup(content);
    addNumberGroup(content, Resonance, QStringLiteral("Resonance && Q-factors"));
    addNumberGroup(content, Mechanical, QStringLiteral("Mechanical Parameters"));
    addNumberGroup(content, ForceFactor, QStringLiteral("Force Factor"));
    QFormLayout* geoForm =
        addNumberGroup(content, Geometry, QStringLiteral("Geometry && Equivalent Volume"));
    geoForm->addRow(
        makeNote(QStringLiteral(
                     "Enter either Dᵈ or Sᵈ — click the button beside the other to compute it, or "
                     "leave it empty and it is computed when you save."),
                 false));
    QFormLayout* splForm = addNumberGroup(content, Sensitivity, QStringLiteral("Sensitivity"));
    splForm->addRow(makeNote(
        QStringLiteral("1W / 1m  (half-space, ρ=1.2 kg/m³, c=344 m/s). Enter from datasheet or "
                       "click the button beside the box to compute. Blue buttons on Qes, Vas and "
                       "BL derive those values from this SPL."),
        true));
    addNumberGroup(content, Linear, QStringLiteral("Additional Linear Parameters"));
    QFormLayout* lsForm =
        addNumberGroup(content, LargeSignal, QStringLiteral("Large Signal Parameters"));
    addDisplacementRow(lsForm);
    buildNotesGroup(content);
    buildButtons(content);
    content->addStretch();

    connectSignals();
}

void DatasheetEntryWidget::addDisplacementRow(QFormLayout* form)
{
    vdLabel = new QLabel(vdPrompt());
    vdLabel->setObjectName(QStringLiteral("VdLabel"));
    vdLabel->setWordWrap(true);
    vdLabel->setTextFormat(Qt::RichText);
    vdLabel->setStyleSheet(
        Theme::expand(QStringLiteral("color:%muted%; font-size:8.5pt; font-style:italic;")));
    form->addRow(makeFormLabel(QStringLiteral("Vd  – peak volume displacement (auto):")), vdLabel);
}

void DatasheetEntryWidget::buildIdentityGroup(QVBoxLayout* content)
{
    auto* idGroup = new QGroupBox(QStringLiteral("Driver Identification"));
    auto* idForm = makeFormLayout(idGroup);
    makeEdit = new QLineEdit;
    makeEdit->setObjectName(QStringLiteral("makeEdit"));
    modelEdit = new QLineEdit;
    modelEdit->setObjectName(QStringLiteral("modelEdit"));
    dateEdit = new DateField(QDate::currentDate());
    dateEdit->setObjectName(QStringLiteral("dateEdit"));
    dateEdit->setCalendarPopup(true);
    dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    sourceEdit = new QLineEdit;
    sourceEdit->setObjectName(QStringLiteral("sourceEdit"));
    sourceEdit->setPlaceholderText(
        QStringLiteral("e.g. manufacturer datasheet rev 1.2, or your name"));
    addFormRow(idForm, QStringLiteral("Manufacturer / Make:"), makeEdit);
    addFormRow(idForm, QStringLiteral("Model:"), modelEdit);
    addFormRow(idForm, QStringLiteral("Date entered:"), dateEdit);
    addFormRow(idForm, QStringLiteral("Source:"), sourceEdit);
    content->addWidget(idGroup);
}

QFormLayout* DatasheetEntryWidget::addNumberGroup(QVBoxLayout* content, NumberGroup group,
                                                  const QString& title)
{
    auto* box = new QGroupBox(title);
    auto* form = makeFormLayout(box);
    for (const NumberRow& row : numberRows) {
        if (row.group == group)
            addNumberRow(form, row);
    }
    content->addWidget(box);
    return form;
}

void DatasheetEntryWidget::addNumberRow(QFormLayout* form, const NumberRow& row)
{
    NoScrollSpinBox* box = makeEntrySpinBox(row.limit, row.step, QString::fromUtf8(row.suffix));
    box->setObjectName(QLatin1String(row.objectName));
    this->*row.box = box;
    const QString label = QString::fromUtf8(row.label);
    if (!row.button) {
        addFormRow(form, label, box);
        return;
    }
    // The sensitivity's formula shows the constant its button computes with.
    QString formula = QString::fromUtf8(row.formula);
    if (formula.contains(QLatin1String("%1")))
        formula = formula.arg(DatasheetAir::K, 0, 'f', 3);
    QWidget* computeRow = buildComputeRow(box, this->*row.button, this->*row.hint, formula,
                                          row.splButton ? &(this->*row.splButton) : nullptr,
                                          row.splButton ? &(this->*row.splHint) : nullptr,
                                          QString::fromUtf8(row.splText));
    (this->*row.button)->setObjectName(QLatin1String(row.buttonName));
    if (row.splButton)
        (this->*row.splButton)->setObjectName(QLatin1String(row.splButtonName));
    addFormRow(form, label, computeRow, box);
}

void DatasheetEntryWidget::buildCoilGroup(QVBoxLayout* content)
{
    auto* vcGroup = new QGroupBox(QStringLiteral("Voice Coil Configuration"));
    auto* vcLayout = new QHBoxLayout(vcGroup);
    vcLayout->setSpacing(6);
    const QString radioSheet = Theme::expand(QString::fromUtf8(radioStyle));
    svcRadio = new QRadioButton(QStringLiteral("SVC – Single Voice Coil"));
    dvcRadio = new QRadioButton(QStringLiteral("DVC – Dual Voice Coil"));
    seriesRadio = new QRadioButton(QStringLiteral("Series   (Reff = 2·Rvc)"));
    parallelRadio = new QRadioButton(QStringLiteral("Parallel  (Reff = Rvc/2)"));
    const std::pair<QRadioButton*, const char*> radios[] = {
        {svcRadio, "svcRadio"},
        {dvcRadio, "dvcRadio"},
        {seriesRadio, "seriesRadio"},
        {parallelRadio, "parallelRadio"},
    };
    for (const auto& [radio, name] : radios) {
        radio->setObjectName(QLatin1String(name));
        radio->setStyleSheet(radioSheet);
    }
    auto* coilGroup = new QButtonGroup(this);
    coilGroup->setExclusive(true);
    coilGroup->addButton(svcRadio, 0);
    coilGroup->addButton(dvcRadio, 1);
    auto* wiringGroup = new QButtonGroup(this);
    wiringGroup->setExclusive(true);
    wiringGroup->addButton(seriesRadio, 0);
    wiringGroup->addButton(parallelRadio, 1);
    svcRadio->setChecked(true);
    seriesRadio->setChecked(true);
    wiringRow = new QWidget;
    wiringRow->setObjectName(QStringLiteral("wiringRow"));
    auto* wiringLayout = new QHBoxLayout(wiringRow);
    wiringLayout->setContentsMargins(18, 0, 0, 0);
    wiringLayout->setSpacing(4);
    auto* wiringRadios = new QHBoxLayout;
    wiringRadios->setSpacing(8);
    wiringRadios->addWidget(seriesRadio);
    wiringRadios->addWidget(parallelRadio);
    wiringRadios->addStretch();
    wiringLayout->addLayout(wiringRadios);
    perCoilLabel = new QLabel(QStringLiteral("Per-coil Rvc: —"));
    perCoilLabel->setObjectName(QStringLiteral("perCoilLabel"));
    perCoilLabel->setTextFormat(Qt::PlainText);
    perCoilLabel->setStyleSheet(
        Theme::expand(QStringLiteral("color:%muted%; font-size:9pt; padding-left:4px;")));
    wiringLayout->addWidget(perCoilLabel);
    wiringRow->setVisible(false);
    vcLayout->addWidget(svcRadio);
    vcLayout->addWidget(dvcRadio);
    vcLayout->addWidget(wiringRow);
    content->addWidget(vcGroup);
}

void DatasheetEntryWidget::buildNotesGroup(QVBoxLayout* content)
{
    auto* notesGroup = new QGroupBox(QStringLiteral("Notes"));
    auto* notesLayout = new QHBoxLayout(notesGroup);
    notesEdit = new QTextEdit;
    notesEdit->setObjectName(QStringLiteral("notesEdit"));
    notesEdit->setAcceptRichText(false);
    notesEdit->setPlaceholderText(
        QStringLiteral("Datasheet URL, revision, date of issue, any known anomalies…"));
    notesEdit->setFixedHeight(80);
    // Tab moves on instead of being typed into the notes, so the keyboard
    // can leave the field.
    notesEdit->setTabChangesFocus(true);
    // A text edit expands by default and would take the page's spare height.
    notesEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    notesLayout->addWidget(notesEdit);
    content->addWidget(notesGroup);
}

void DatasheetEntryWidget::buildButtons(QVBoxLayout* content)
{
    auto* buttons = new QHBoxLayout;
    integrityButton = new QPushButton(QStringLiteral("  Integrity Check  "));
    integrityButton->setObjectName(QStringLiteral("integrityButton"));
    integrityButton->setStyleSheet(
        Theme::expand(QStringLiteral("QPushButton{background:%accentLt%;color:%onAccent%;"
                                     "border-radius:4px;padding:8px 24px;font-weight:bold;}")));
    saveButton = new QPushButton(QStringLiteral("  Save to Database  "));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    // A green dark enough for white text.
    saveButton->setStyleSheet(QStringLiteral("QPushButton{background:#1e864a;color:white;border-"
                                             "radius:4px;padding:8px 24px;font-weight:bold;}"));
    saveAsNewButton = new QPushButton(QStringLiteral("  Save as New  "));
    saveAsNewButton->setObjectName(QStringLiteral("saveAsNewButton"));
    saveAsNewButton->setStyleSheet(QStringLiteral("QPushButton{background:#1a7db5;color:white;"
                                                  "border-radius:4px;padding:8px 24px;font-"
                                                  "weight:bold;}"));
    saveAsNewButton->setVisible(false);
    clearButton = new QPushButton(QStringLiteral("Clear"));
    clearButton->setObjectName(QStringLiteral("clearButton"));
    clearButton->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%border%;color:%text%;border-radius:4px;padding:8px 16px;}")));
    buttons->addWidget(integrityButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(saveAsNewButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    content->addLayout(buttons);

    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setWordWrap(true);
    // The status repeats the make and model as typed; never render them as markup.
    statusLabel->setTextFormat(Qt::PlainText);
    content->addWidget(statusLabel);

    resultsGroup = new QGroupBox(QStringLiteral("Integrity Check Results"));
    resultsGroup->setObjectName(QStringLiteral("resultsGroup"));
    auto* resultsLayout = new QHBoxLayout(resultsGroup);
    resultsLabel = new QLabel;
    resultsLabel->setObjectName(QStringLiteral("resultsLabel"));
    resultsLabel->setWordWrap(true);
    resultsLabel->setTextFormat(Qt::RichText);
    resultsLabel->setStyleSheet(QStringLiteral("font-size:9.5pt; padding:4px;"));
    resultsLayout->addWidget(resultsLabel);
    resultsGroup->setVisible(false);
    content->addWidget(resultsGroup);
}

void DatasheetEntryWidget::connectSignals()
{
    // Compute buttons write their box and mark it calculated; a box the user
    // types into updates the buttons and forgets that it was calculated.
    for (const NumberRow& row : numberRows) {
        QDoubleSpinBox* box = this->*row.box;
        const qint64 bit = row.bit;
        for (QPushButton* DatasheetEntryWidget::*member : {row.button, row.splButton}) {
            if (!member)
                continue;
            QPushButton* button = this->*member;
            connect(button, &QPushButton::clicked, this,
                    [this, button, box, bit] { applyComputedValue(button, box, bit); });
        }
    }
    for (const NumberRow& row : numberRows) {
        QDoubleSpinBox* box = this->*row.box;
        const qint64 bit = row.bit;
        if (row.updatesHints)
            connect(box, &QDoubleSpinBox::valueChanged, this, &DatasheetEntryWidget::updateHints);
        if (bit)
            connect(box, &QDoubleSpinBox::valueChanged, this,
                    [this, box, bit] { trackUserEdit(box, bit); });
        if (!row.updatesHints && !bit)
            connect(box, &QDoubleSpinBox::valueChanged, this,
                    &DatasheetEntryWidget::updateOriginColors);
    }
    connect(dvcRadio, &QRadioButton::toggled, this, [this](bool checked) {
        wiringRow->setVisible(checked);
        updateHints();
    });
    connect(parallelRadio, &QRadioButton::toggled, this, &DatasheetEntryWidget::updateHints);
    connect(integrityButton, &QPushButton::clicked, this, &DatasheetEntryWidget::onIntegrityCheck);
    connect(saveButton, &QPushButton::clicked, this, &DatasheetEntryWidget::onSave);
    connect(saveAsNewButton, &QPushButton::clicked, this, &DatasheetEntryWidget::onSaveAsNew);
    connect(clearButton, &QPushButton::clicked, this, &DatasheetEntryWidget::clearForm);
    // The value colours, the status, the Vd prompt and the check's table are
    // in colours that are no palette colours, which a switch cannot rewrite.
    connect(Theme::instance(), &Theme::themeChanged, this, &DatasheetEntryWidget::applyThemeColors);
}

void DatasheetEntryWidget::clearForm()
{
    makeEdit->clear();
    modelEdit->clear();
    sourceEdit->clear();
    dateEdit->setDate(QDate::currentDate());
    notesEdit->clear();

    for (const NumberRow& row : numberRows)
        (this->*row.box)->setValue(0);
    for (const NumberRow& row : numberRows) {
        for (QPushButton* DatasheetEntryWidget::*button : {row.button, row.splButton}) {
            if (button)
                clearComputeButton(this->*button);
        }
    }

    calcMask = 0;
    userMask = 0;
    updateOriginColors();

    svcRadio->setChecked(true);
    seriesRadio->setChecked(true);
    vdLabel->setText(vdPrompt());
    resultsGroup->setVisible(false);
    statusLabel->clear();
    savedTone = NoSave;

    editId = -1;
    baseRecord = DriverRecord();
    values = baseRecord;
    rememberShownTexts();
    saveAsNewButton->setVisible(false);
    showTitle();
    // A page opened anew starts at its top, wherever the last one was left.
    scroll->verticalScrollBar()->setValue(0);
}

void DatasheetEntryWidget::showTitle()
{
    titleLabel->setText(editId >= 0 ? QStringLiteral("Edit Driver – T/S Parameters from Datasheet")
                                    : QStringLiteral("New Entry – T/S Parameters from Datasheet"));
}

void DatasheetEntryWidget::loadRecord(const DriverRecord& given)
{
    // A value that is not a number is shown and kept as not set: a number
    // box would show its limit for it, and a save would store that limit.
    DriverRecord record = given;
    clearNonNumbers(record);
    clearForm();
    editId = record.id;
    showTitle();
    baseRecord = record;
    values = record;
    calcMask = record.field_origins;
    userMask = record.user_entered_fields;

    applyingComputed = true;
    makeEdit->setText(record.make);
    modelEdit->setText(record.model);
    sourceEdit->setText(record.measured_by);
    if (record.date_measured.isValid())
        dateEdit->setDate(record.date_measured);
    notesEdit->setPlainText(record.notes);

    for (const NumberRow& row : numberRows) {
        QDoubleSpinBox* box = this->*row.box;
        box->setValue(shownFor(box, record.*row.member * row.limit.shownPerStored, row.limit));
    }

    if (record.is_dvc)
        dvcRadio->setChecked(true);
    else
        svcRadio->setChecked(true);
    if (record.dvc_wiring == 1)
        parallelRadio->setChecked(true);
    else
        seriesRadio->setChecked(true);
    applyingComputed = false;
    rememberShownTexts();

    saveAsNewButton->setVisible(record.id >= 0);
    updateOriginColors();
    updateHints();
}

void DatasheetEntryWidget::rememberShownTexts()
{
    shownTexts = {makeEdit->text(), modelEdit->text(), sourceEdit->text(), notesEdit->toPlainText(),
                  dateEdit->date()};
}

const DatasheetEntryWidget::NumberRow&
DatasheetEntryWidget::rowOf(QDoubleSpinBox* DatasheetEntryWidget::*box)
{
    for (const NumberRow& row : numberRows) {
        if (row.box == box)
            return row;
    }
    Q_UNREACHABLE();
}

bool DatasheetEntryWidget::edited(const NumberRow& row) const
{
    const QDoubleSpinBox* box = this->*row.box;
    return box->value() != shownFor(box, values.*row.member * row.limit.shownPerStored, row.limit);
}

double DatasheetEntryWidget::formValue(const NumberRow& row) const
{
    return edited(row) ? (this->*row.box)->value() : values.*row.member * row.limit.shownPerStored;
}

DatasheetInputs DatasheetEntryWidget::inputsFromForm() const
{
    const auto value = [this](QDoubleSpinBox* DatasheetEntryWidget::*box) {
        return formValue(rowOf(box));
    };
    DatasheetInputs in;
    in.Re = value(&W::reBox);
    in.fs = value(&W::fsBox);
    in.Qms = value(&W::qmsBox);
    in.Qes = value(&W::qesBox);
    in.Qts = value(&W::qtsBox);
    in.mms = value(&W::mmsBox);
    in.Cms = value(&W::cmsBox);
    in.Rms = value(&W::rmsBox);
    in.BL = value(&W::blBox);
    in.Dd = value(&W::ddBox);
    in.Sd = value(&W::sdBox);
    in.Vas = value(&W::vasBox);
    in.spl = value(&W::splBox);
    in.Xmax = value(&W::xmaxBox);
    in.dvc = dvcRadio->isChecked();
    in.parallel = parallelRadio->isChecked();
    return in;
}

void DatasheetEntryWidget::numbersInto(DriverRecord& r) const
{
    for (const NumberRow& row : numberRows) {
        if (edited(row))
            r.*row.member = (this->*row.box)->value() / row.limit.shownPerStored;
    }
    // A diameter or area that changed fills in the other when it is empty;
    // Vd follows the area and Xmax once either changed. A driver stored with
    // only one of them, or with a Vd of its own, keeps them as they are.
    if (!sameStoredValue(r.Dd, baseRecord.Dd) || !sameStoredValue(r.Sd, baseRecord.Sd)) {
        const PistonGeometry piston = PistonGeometry::fromForm(r.Dd, r.Sd, 0);
        r.Dd = piston.Dd;
        r.Sd = piston.Sd;
    }
    if (!sameStoredValue(displacementArea(r), displacementArea(baseRecord)) ||
        !sameStoredValue(r.Xmax, baseRecord.Xmax))
        r.Vd = PistonGeometry::fromForm(r.Dd, r.Sd, r.Xmax).Vd;
}

DriverRecord DatasheetEntryWidget::recordFromForm() const
{
    // Everything the user left alone stays as it was read, the measurement
    // set-up and readings the form has no fields for included.
    DriverRecord r = values;
    r.id = editId;
    const auto text = [](const QString& now, const QString& shown, const QString& stored) {
        return now == shown ? stored : now.trimmed();
    };
    r.make = text(makeEdit->text(), shownTexts.make, values.make);
    r.model = text(modelEdit->text(), shownTexts.model, values.model);
    r.measured_by = text(sourceEdit->text(), shownTexts.source, values.measured_by);
    // A stored date the field cannot show (none, not a date, before the
    // field's first day) is kept while the field shows what it showed.
    const QDate date = dateEdit->date();
    r.date_measured = date == shownTexts.date && editId >= 0 ? values.date_measured : date;
    const QString notes = notesEdit->toPlainText();
    r.notes = notes == shownTexts.notes ? values.notes : notes;

    numbersInto(r);

    r.is_dvc = dvcRadio->isChecked();
    if (parallelRadio->isChecked() != (values.dvc_wiring == 1))
        r.dvc_wiring = parallelRadio->isChecked() ? 1 : 0;
    r.field_origins = calcMask;
    r.user_entered_fields = userMask;
    return r;
}

QString DatasheetEntryWidget::savedStyle() const
{
    const Theme* theme = Theme::instance();
    const QColor color = savedTone == SavedAsNew ? theme->calculatedText() : theme->successText();
    return QStringLiteral("color:%1; font-weight:bold;").arg(color.name(QColor::HexRgb));
}

void DatasheetEntryWidget::applyThemeColors()
{
    updateOriginColors();
    // The Vd label's prompt is rebuilt there.
    updateHints();
    for (QLabel* hint : {qesFromSplHint, blFromSplHint, vasFromSplHint})
        hint->setStyleSheet(splHintStyle());
    if (savedTone != NoSave)
        statusLabel->setStyleSheet(savedStyle());
    if (!resultsGroup->isHidden())
        resultsLabel->setText(DatasheetIntegrity::report(lastChecks, reportColors()));
}

void DatasheetEntryWidget::setStatus(const QString& styleSheet, const QString& text)
{
    statusLabel->setStyleSheet(styleSheet);
    statusLabel->setText(text);
    bringIntoView(statusLabel);
}

void DatasheetEntryWidget::bringIntoView(QWidget* w)
{
    // A text or group that just appeared or grew has its place once the
    // scroll area has sized the form to it; it does so on a layout request.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(scroll, &request);
    scroll->ensureWidgetVisible(w, 0, 16);
}

void DatasheetEntryWidget::saveRecord(bool asNew)
{
    DriverRecord record = recordFromForm();
    if (record.make.trimmed().isEmpty() || record.model.trimmed().isEmpty()) {
        savedTone = NoSave;
        setStatus(Theme::expand(QStringLiteral("color:%error%;")),
                  QStringLiteral("Manufacturer and Model are required."));
        return;
    }
    if (!(record.fs > 0)) {
        savedTone = NoSave;
        setStatus(Theme::expand(QStringLiteral("color:%error%;")),
                  QStringLiteral("fₛ must be > 0."));
        return;
    }
    if (!offerComputedValues())
        return;
    // What was taken is in the form now.
    record = recordFromForm();
    if (asNew)
        record.id = -1;

    const auto failed = [this] {
        const QString reason = db ? db->lastError() : QStringLiteral("no driver database");
        Prompter::current()->critical(this, QStringLiteral("Database error"),
                                      QStringLiteral("Could not save:\n") + reason);
    };
    if (!db)
        return failed();
    // The row as it was just before this save wrote over it, when it did.
    std::optional<DriverRecord> overwritten;
    if (record.id < 0) {
        if (!db->saveDriver(record))
            return failed();
    } else {
        // Another window of the program, or another program, may have saved
        // this driver since it was loaded here; its changes are not undone
        // without the user's word.
        DriverRecord asRead = baseRecord;
        for (;;) {
            DriverRecord current;
            // Only what the user changed, with what follows from it, is
            // written: a column left alone keeps its stored bytes, also one
            // the page cannot show as stored, and one changed elsewhere.
            const DriverDatabase::CheckedSave result = db->saveDriverIfUnchanged(
                record, asRead, changedColumns(baseRecord, record), &current);
            if (result == DriverDatabase::CheckedSave::Saved) {
                overwritten = asRead;
                break;
            }
            if (result == DriverDatabase::CheckedSave::Failed)
                return failed();
            // The driver was deleted, or its number now holds another (an
            // import that replaced the library, say): the one read here is
            // gone, and the other is never overwritten.
            if (result == DriverDatabase::CheckedSave::Gone) {
                if (!askAboutReplacement(asRead, current))
                    return;
                asNew = true;
                record.id = -1;
                if (!db->saveDriver(record))
                    return failed();
                break;
            }
            const ChangedElsewhere choice = askAboutChange(record, changedColumns(asRead, current));
            if (choice == ChangedElsewhere::Reload) {
                loadRecord(current);
                savedTone = NoSave;
                setStatus(Theme::expand(QStringLiteral("color:%muted%;")),
                          QStringLiteral("Reloaded %1 %2 as stored; your changes were not saved.")
                              .arg(current.make, current.model));
                return;
            }
            if (choice == ChangedElsewhere::KeepEditing)
                return;
            // Overwrite what is stored now, but only that: a change made
            // while the user decided is asked about again.
            asRead = current;
        }
    }

    // The row as stored now is what the next save checks against.
    bool read = false;
    const DriverRecord stored = db->getDriver(record.id, &read);
    const DriverRecord now = read && stored.id == record.id ? stored : record;
    // After an Overwrite the row also holds what was changed elsewhere and
    // not here; the form shows it, so that the next save does not take the
    // older values for edits.
    if (now != record)
        loadRecord(now);
    baseRecord = now;
    values = baseRecord;
    rememberShownTexts();
    editId = record.id;
    showTitle();
    const QString id = QString::number(record.id);
    savedTone = asNew ? SavedAsNew : Saved;
    setStatus(savedStyle(), (asNew ? QStringLiteral("Saved as new: %1 %2  (id=%3)")
                                   : QStringLiteral("Saved: %1 %2  (id=%3)"))
                                .arg(record.make, record.model, id));
    // Told first: the receivers of driverSaved read the library again, and
    // a driver renamed here is still the one its designs took.
    if (overwritten)
        emit driverEdited(*overwritten, now);
    emit driverSaved(record.id);
}

DatasheetEntryWidget::ChangedElsewhere
DatasheetEntryWidget::askAboutChange(const DriverRecord& record, const DriverColumnSet& differing)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Driver changed elsewhere"));
    // Names are shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    // What differs tells an edit from another driver of the same make and
    // model put under the number, which an Overwrite would merge into.
    box.setText(QStringLiteral("%1 %2 was changed in the library after it was opened here, "
                               "perhaps in another window of the program. These values differ "
                               "from the ones opened here: %3.")
                    .arg(record.make, record.model, driverColumnLabels(differing)));
    box.setInformativeText(
        QStringLiteral("Reload shows the driver as it is stored now and drops your changes. "
                       "Overwrite stores your changes in place of the other ones."));
    QPushButton* reload = box.addButton(QStringLiteral("Reload"), QMessageBox::ResetRole);
    reload->setObjectName(QStringLiteral("reloadButton"));
    QPushButton* overwrite =
        box.addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole);
    overwrite->setObjectName(QStringLiteral("overwriteButton"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter or a hasty click must not overwrite anything.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    Prompter::current()->exec(&box);
    if (box.clickedButton() == reload)
        return ChangedElsewhere::Reload;
    if (box.clickedButton() == overwrite)
        return ChangedElsewhere::Overwrite;
    return ChangedElsewhere::KeepEditing;
}

bool DatasheetEntryWidget::askAboutReplacement(const DriverRecord& asRead,
                                               const DriverRecord& current)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Driver deleted elsewhere"));
    box.setTextFormat(Qt::PlainText);
    // One substitution pass, so a name can never be read as a placeholder.
    const QString gone = QStringLiteral("%1 %2 is no longer in the library as it was opened "
                                        "here: it was deleted, replaced or renamed, perhaps in "
                                        "another window of the program.")
                             .arg(asRead.make, asRead.model);
    if (current.id < 0) {
        box.setText(gone + QStringLiteral(" No driver has its number now."));
        box.setInformativeText(QStringLiteral("Save as New stores your driver as a new one."));
    } else {
        box.setText(
            gone +
            QStringLiteral(" Its number now belongs to %1 %2.").arg(current.make, current.model));
        box.setInformativeText(
            QStringLiteral("Save as New stores your driver as a new one and leaves %1 %2 as it "
                           "is.")
                .arg(current.make, current.model));
    }
    QPushButton* asNew = box.addButton(QStringLiteral("Save as New"), QMessageBox::AcceptRole);
    asNew->setObjectName(QStringLiteral("saveAsNewChoice"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    Prompter::current()->exec(&box);
    return box.clickedButton() == asNew;
}

void DatasheetEntryWidget::onSave()
{
    saveRecord(false);
}

void DatasheetEntryWidget::onSaveAsNew()
{
    saveRecord(true);
}

void DatasheetEntryWidget::updateHints()
{
    const DatasheetInputs in = inputsFromForm();
    const DatasheetHints h = DatasheetHints::compute(in);

    struct Row {
        const std::optional<double>& value;
        QPushButton* button;
        const char* format;
        int textDecimals;
        int testDecimals;
        double compared; // unrounded, so agreeing values offer nothing
    };
    const Row rows[] = {
        {h.Qts, qtsButton, "%1", 4, 3, in.Qts},
        {h.Qms, qmsButton, "%1", 4, 3, in.Qms},
        {h.Qes, qesButton, "%1", 4, 3, in.Qes},
        {h.mms, mmsButton, "%1 g", 3, 3, in.mms},
        {h.Cms, cmsButton, "%1 mm/N", 4, 3, in.Cms},
        {h.Rms, rmsButton, "%1 kg/s", 5, 4, in.Rms},
        {h.Re, reButton, "%1 Ω", 3, 3, in.Re},
        {h.BL, blButton, "%1 Tm", 3, 3, in.BL},
        {h.Sd, sdButton, "%1 cm²", 2, 2, in.Sd},
        {h.Dd, ddButton, "%1 mm", 1, 1, in.Dd},
        {h.Vas, vasButton, "%1 L", 3, 3, in.Vas},
        {h.spl, splButton, "%1 dB", 1, 1, in.spl},
        {h.QesFromSpl, qesFromSplButton, "%1", 3, 3, in.Qes},
        {h.VasFromSpl, vasFromSplButton, "%1 L", 3, 3, in.Vas},
        {h.BLFromSpl, blFromSplButton, "%1 Tm", 3, 3, in.BL},
    };
    for (const Row& row : rows) {
        if (row.value)
            setComputeButton(
                row.button, *row.value, row.compared, row.testDecimals,
                QString::fromUtf8(row.format).arg(*row.value, 0, 'f', row.textDecimals));
        else
            clearComputeButton(row.button);
    }

    if (h.perCoilRe)
        perCoilLabel->setText(QStringLiteral("Per-coil Rvc: %1 Ω").arg(*h.perCoilRe, 0, 'f', 3));
    else
        perCoilLabel->setText(QStringLiteral("Per-coil Rvc: —"));

    // What a save stores: Sᵈ × Xmax, or a Vd kept as it was stored.
    DriverRecord r = values;
    numbersInto(r);
    const QString saved = QString::number(r.Vd, 'f', 2);
    const QString product = h.Vd ? QString::number(*h.Vd, 'f', 2) : QString();
    QString text;
    if (h.Vd && product == saved)
        text = QStringLiteral("Sᵈ × Xmax = <b>%1 cm³</b>").arg(product);
    else if (r.Vd > 0)
        text = QStringLiteral("<b>%1 cm³</b> as stored").arg(saved);
    else if (h.Vd)
        text = QStringLiteral("None stored");
    else
        text = vdPrompt();
    if (h.Vd && product != saved)
        text += QStringLiteral("; Sᵈ × Xmax gives %1 cm³").arg(product);
    vdLabel->setText(text);
}

bool DatasheetEntryWidget::offerComputedValues()
{
    struct Offer {
        QDoubleSpinBox* box;
        qint64 bit;
        double value;
        QString text;
    };
    // A stored driver whose numbers were left as they were is saved as it
    // was read: only a new entry or typed numbers are gone through.
    bool typed = editId < 0 || calcMask != baseRecord.field_origins ||
                 userMask != baseRecord.user_entered_fields;
    for (const NumberRow& row : numberRows)
        typed = typed || edited(row);
    if (!typed)
        return true;
    QList<Offer> offers;
    QStringList names;
    for (const NumberRow& row : numberRows) {
        // A save fills in the diameter or the area from the other itself.
        if (!row.bit || !row.button || row.box == &W::ddBox || row.box == &W::sdBox ||
            formValue(row) > 0)
            continue;
        // The button of the row's own relation, else the one from the
        // sensitivity: a button is enabled only when it has a value to give.
        QPushButton* button = this->*row.button;
        if (!button->isEnabled() && row.splButton)
            button = this->*row.splButton;
        if (!button->isEnabled())
            continue;
        const QString name = QString::fromUtf8(row.label).section(QStringLiteral(" – "), 0, 0);
        names << name.trimmed();
        offers.append({this->*row.box, row.bit, button->property("cv").toDouble(),
                       name.trimmed() + QLatin1Char(' ') + button->text()});
    }
    if (offers.isEmpty())
        return true;
    QStringList shown;
    for (const Offer& o : offers)
        shown << o.text;
    const QString which = names.size() == 1
                              ? names.first()
                              : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                                    QStringLiteral(" and ") + names.last();
    const bool one = names.size() == 1;
    const QMessageBox::StandardButton answer = Prompter::current()->question(
        this, QStringLiteral("Values left empty"),
        QStringLiteral("%1 %2 empty, but %3 from the values typed: %4.\n\nYes stores %5, "
                       "marked as calculated; No saves the driver without %5.")
            .arg(which, one ? QStringLiteral("is") : QStringLiteral("are"),
                 one ? QStringLiteral("follows") : QStringLiteral("follow"),
                 shown.join(QStringLiteral(", ")),
                 one ? QStringLiteral("it") : QStringLiteral("them")),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        for (const Offer& o : offers)
            applyValue(o.box, o.bit, o.value);
    return true;
}

void DatasheetEntryWidget::applyComputedValue(QPushButton* button, QDoubleSpinBox* box, qint64 bit)
{
    applyValue(box, bit, button->property("cv").toDouble());
}

void DatasheetEntryWidget::applyValue(QDoubleSpinBox* box, qint64 bit, double value)
{
    applyingComputed = true;
    box->setValue(value);
    applyingComputed = false;
    // The value as the box took it, rounded and kept in range, is the one
    // applied, also where the box showed that already.
    for (const NumberRow& row : numberRows) {
        if (this->*row.box == box)
            values.*row.member = box->value() / row.limit.shownPerStored;
    }
    calcMask |= bit;
    userMask &= ~bit;
    updateOriginColors();
}

void DatasheetEntryWidget::trackUserEdit(QDoubleSpinBox* box, qint64 bit)
{
    if (applyingComputed)
        return;
    calcMask &= ~bit;
    if (box->value() > 0)
        userMask |= bit;
    else
        userMask &= ~bit;
    updateOriginColors();
}

void DatasheetEntryWidget::updateOriginColors()
{
    // Runs on every keystroke: each sheet is made once, and a box is
    // restyled only when its sheet changes, since setting one repolishes it.
    const QString calculated = calculatedStyle();
    const QString typed = typedStyle();
    for (const NumberRow& row : numberRows) {
        QDoubleSpinBox* box = this->*row.box;
        const QString sheet = row.bit ? ((calcMask & row.bit)   ? calculated
                                         : (userMask & row.bit) ? typed
                                                                : QString())
                                      : (box->value() > 0 ? typed : QString());
        if (box->styleSheet() != sheet)
            box->setStyleSheet(sheet);
    }
}

void DatasheetEntryWidget::onIntegrityCheck()
{
    lastChecks = DatasheetIntegrity::checks(inputsFromForm());
    resultsLabel->setText(DatasheetIntegrity::report(lastChecks, reportColors()));
    resultsGroup->setVisible(true);
    bringIntoView(resultsGroup);
}
