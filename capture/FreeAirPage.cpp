/*
 * Builds the free-air step: four reading boxes for fs, the voltage at the peak, f₁ and f₂, beside
 * a sketch of the curve and a live panel. Any box change reruns updateLiveCalc. That method reads
 * the wizard fields Re, vmeas, rs and voltageMode, which this page does not register. It then asks
 * WizardCalc for Z₁ = Z₂, the target voltage hint and the √(f₁·f₂) check. validatePage needs all
 * four readings and lets WizardCalc::checkFreeAir refuse an inconsistent set with a warning.
 */
#include "FreeAirPage.h"

#include "HintColors.h"
#include "ImpedanceDiagram.h"
#include "Prompter.h"
#include "SpinBoxes.h"
#include "Theme.h"
#include "WizardCalc.h"
#include "WizardWidgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WizardWidgets;

FreeAirPage::FreeAirPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Step 3 – Free-Air Impedance Curve"));
    setSubTitle(QStringLiteral(
        "Run your sweep and read fₛ, Zmax, then locate f₁ and f₂ using the target voltage."));

    fsBox = makeReadingBox(1, 2000, frequencyDecimals, 0.1, QStringLiteral(" Hz"));
    peakVoltageBox = makeReadingBox(0.001, 50, voltageDecimals, 0.001, QStringLiteral(" V"));
    f1Box = makeReadingBox(1, 2000, frequencyDecimals, 0.1, QStringLiteral(" Hz"));
    f2Box = makeReadingBox(1, 2000, frequencyDecimals, 0.1, QStringLiteral(" Hz"));
    z12Label = makeLiveValueLabel();
    verifyLabel = makeLiveValueLabel();
    targetHint = makeHintLabel();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "≥ 1/24 oct. resolution. Keep the same voltage you configured in Step 2. Sweep the full "
        "range, identify the resonance peak, then read fₛ and Zmax. f₁ and f₂ are the <em>two "
        "frequencies on either side of the peak</em> where impedance = √(Rₑ · Zmax) — use the "
        "target voltage shown below.")));

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* diagram = new ImpedanceDiagram;
    diagram->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The sketch takes three parts of the row's width to the inputs' two.
    row->addWidget(diagram, 3);

    auto* live = new QGroupBox(QStringLiteral("Live calculation"));
    live->setStyleSheet(Theme::expand(QStringLiteral(
        "QGroupBox{font-weight:bold;font-size:9pt;border:1px solid #ccd;border-radius:4px;"
        "margin-top:14px;padding:8px 6px 4px 6px;}QGroupBox::title{subcontrol-origin:margin;"
        "left:8px;padding:0 4px;color:%accent%;}")));
    auto* liveForm = new QFormLayout(live);
    // The column is narrow at the wizard's usual size: each figure goes under
    // its name and wraps, so neither is cut off.
    liveForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    z12Label->setWordWrap(true);
    verifyLabel->setWordWrap(true);
    liveForm->setSpacing(3);
    liveForm->setContentsMargins(4, 2, 4, 2);
    liveForm->setLabelAlignment(Qt::AlignRight);
    liveForm->addRow(QStringLiteral("Z₁ = Z₂ = √(Rₑ·Zmax):"), z12Label);
    liveForm->addRow(QStringLiteral("√(f₁·f₂) verify:"), verifyLabel);

    auto* inputs = new QWidget;
    auto* form = new QFormLayout(inputs);
    form->setSpacing(6);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("fₛ  – resonance:"), fsBox);
    form->addRow(QStringLiteral("V at peak (driver voltage at fₛ):"), peakVoltageBox);
    // The live panel sits between the peak readings it is computed from and f₁/f₂, which the user
    // finds with its target voltage.
    form->addRow(live);
    form->addRow(QStringLiteral("f₁  – lower side:"), f1Box);
    form->addRow(QStringLiteral("f₂  – upper side:"), f2Box);
    row->addWidget(inputs, 2);
    layout->addLayout(row);

    layout->addWidget(targetHint);
    layout->addStretch();

    // Registered as wizard fields, so the readings can be reached through field() from any page of
    // the wizard.
    registerField(QStringLiteral("fs"), fsBox, "value", SIGNAL(valueChanged(double)));
    registerField(QStringLiteral("Vpeak"), peakVoltageBox, "value", SIGNAL(valueChanged(double)));
    registerField(QStringLiteral("f1"), f1Box, "value", SIGNAL(valueChanged(double)));
    registerField(QStringLiteral("f2"), f2Box, "value", SIGNAL(valueChanged(double)));

    // Every box triggers the update, though fs, f₁ and f₂ feed only the verify line and the peak
    // voltage only Z₁ = Z₂ and the hint.
    for (NoScrollSpinBox* box : {fsBox, peakVoltageBox, f1Box, f2Box})
        connect(box, &NoScrollSpinBox::valueChanged, this, &FreeAirPage::updateLiveCalc);
}

void FreeAirPage::updateLiveCalc()
{
    // Read afresh on each update, so values changed after going back to an earlier page show here.
    const double Re = field(QStringLiteral("Re")).toDouble();
    const double V = field(QStringLiteral("vmeas")).toDouble();
    const double Rs = field(QStringLiteral("rs")).toDouble();
    // voltageMode is 0 for RMS and 1 for peak-to-peak, as the setup page sets it; unitText turns
    // it into the unit for the hint.
    const QString unit = WizardCalc::unitText(field(QStringLiteral("voltageMode")).toInt());

    const WizardCalc::FreeAir z = WizardCalc::freeAir(Re, peakVoltageBox->value(), V, Rs);
    // When no result can be shown, the impedance reads "–" and the hint is hidden, so neither
    // keeps figures from earlier inputs.
    if (z.shown) {
        z12Label->setText(WizardCalc::freeAirImpedanceText(z));
        targetHint->setText(WizardCalc::freeAirTargetText(z, unit, HintColors::targetVoltage()));
        targetHint->show();
    } else {
        z12Label->setText(QStringLiteral("–"));
        targetHint->hide();
    }

    // The colours are asked for on each update, so the text follows a theme switch.
    const WizardCalc::VerifyLive v = WizardCalc::verifyLive(
        fsBox->value(), f1Box->value(), f2Box->value(), HintColors::good(), HintColors::doubtful());
    verifyLabel->setText(v.shown ? WizardCalc::verifyLiveText(v) : QStringLiteral("–"));
}

bool FreeAirPage::validatePage()
{
    // The consistency check runs only after readingsEntered accepts all four readings.
    if (!readingsEntered(this, {{fsBox, QStringLiteral("fₛ (resonance)")},
                                {peakVoltageBox, QStringLiteral("V at peak")},
                                {f1Box, QStringLiteral("f₁ (lower side)")},
                                {f2Box, QStringLiteral("f₂ (upper side)")}}))
        return false;
    const QString error = WizardCalc::checkFreeAir(
        field(QStringLiteral("Re")).toDouble(), field(QStringLiteral("vmeas")).toDouble(),
        field(QStringLiteral("rs")).toDouble(), peakVoltageBox->value(), f1Box->value(),
        f2Box->value(), fsBox->value());
    // An empty message accepts the page; any text is shown as a warning, and Next is refused.
    if (error.isEmpty())
        return true;
    Prompter::current()->warning(this, QStringLiteral("Input error"), error);
    return false;
}
