/*
 * Collects the piston diameter, the voltage read at the impedance minimum and f₃ as wizard fields
 * "Dd_mm", "Zmin" and "f3"; the field named "Zmin" holds the voltage box's value. The applied
 * voltage, series resistor and meter format come from fields registered on another page ("vmeas",
 * "rs", "voltageMode"). Entering the page and every change of the Zmin voltage rerun
 * updateVoltageHints, which derives Zmin and the f₃ target voltage through WizardCalc and shows or
 * hides both hints together. validatePage checks that all three readings are entered before it
 * checks the Zmin voltage against the applied voltage.
 */
#include "PhysicalPage.h"

#include "HintColors.h"
#include "Prompter.h"
#include "SpinBoxes.h"
#include "WizardCalc.h"
#include "WizardWidgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WizardWidgets;

PhysicalPage::PhysicalPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Step 5 – Physical Dimensions & f₃"));
    setSubTitle(QStringLiteral(
        "Measure the piston diameter and enter the voltage at Zmin from the original sweep."));

    diameterBox = makeReadingBox(10, 800, 1, 0.5, QStringLiteral(" mm"));
    zminVoltageBox = makeReadingBox(0.0001, 50, 4, 0.001, QStringLiteral(" V rms"));
    f3Box = makeReadingBox(100, 100000, 0, 100, QStringLiteral(" Hz"));
    zminHint = makeHintLabel();
    f3Hint = makeHintLabel();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addWidget(makeInfoLabel(
        QStringLiteral("<b>Piston diameter Dᵈ</b> — measure from mid-surround to mid-surround.")));
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "<b>Zmin voltage and f₃</b> — from the <em>original</em> (no added mass) sweep:<br>• "
        "<b>V at Zmin</b> — enter the voltage your meter shows at the impedance minimum "
        "<em>above</em> the resonance peak (the lowest point on the high-frequency side). Zmin "
        "is computed automatically.<br>• <b>f₃</b> — the frequency where impedance has risen "
        "3 dB above Zmin (Z_f₃ = √2 · Zmin). The target voltage is shown below as soon as you "
        "enter V at Zmin.")));
    auto* form = new QFormLayout;
    form->setSpacing(8);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Dᵈ  – piston diameter:"), diameterBox);
    form->addRow(QStringLiteral("V at Zmin – voltage at impedance min:"), zminVoltageBox);
    layout->addLayout(form);
    layout->addWidget(zminHint);
    layout->addWidget(f3Hint);
    // f₃ sits below the hints that tell the user where to look for it.
    auto* f3Form = new QFormLayout;
    f3Form->setSpacing(8);
    f3Form->setLabelAlignment(Qt::AlignRight);
    f3Form->addRow(QStringLiteral("f₃  – freq. at Zmin + 3 dB:"), f3Box);
    layout->addLayout(f3Form);
    layout->addStretch();

    // Later pages read these readings by the field names registered here, so a renamed field must
    // be renamed wherever it is read.
    registerField(QStringLiteral("Dd_mm"), diameterBox, "value", SIGNAL(valueChanged(double)));
    registerField(QStringLiteral("Zmin"), zminVoltageBox, "value", SIGNAL(valueChanged(double)));
    registerField(QStringLiteral("f3"), f3Box, "value", SIGNAL(valueChanged(double)));

    // Only the Zmin voltage feeds the hints on this page, so only its box is connected; the set-up
    // values are read again on each call.
    connect(zminVoltageBox, &NoScrollSpinBox::valueChanged, this,
            &PhysicalPage::updateVoltageHints);
}

void PhysicalPage::initializePage()
{
    // The set-up fields may have changed on an earlier page since the last visit, so the suffix
    // and hints are recomputed each time the page is entered, before anything is typed.
    updateVoltageHints();
}

void PhysicalPage::updateVoltageHints()
{
    const double V = field(QStringLiteral("vmeas")).toDouble();
    const double Rs = field(QStringLiteral("rs")).toDouble();
    const QString unit = WizardCalc::unitText(field(QStringLiteral("voltageMode")).toInt());

    // Setting the suffix rewrites the box's text, which would break into the
    // number the user is typing; touch it only when the format changed.
    const QString suffix = QStringLiteral(" ") + unit;
    if (zminVoltageBox->suffix() != suffix)
        zminVoltageBox->setSuffix(suffix);

    // The hint is computed from the live box value, so it follows each keystroke; when WizardCalc
    // marks it as not shown, both labels are hidden rather than left showing stale figures.
    const WizardCalc::Physical live = WizardCalc::physical(zminVoltageBox->value(), V, Rs);
    if (live.shown) {
        zminHint->setText(WizardCalc::physicalZminText(live));
        zminHint->show();
        f3Hint->setText(WizardCalc::physicalTargetText(live, unit, HintColors::targetVoltage()));
        f3Hint->show();
    } else {
        zminHint->hide();
        f3Hint->hide();
    }
}

bool PhysicalPage::validatePage()
{
    // Stops at the first missing reading, so the voltage check below only ever sees a Zmin voltage
    // that was actually entered.
    if (!readingsEntered(this, {{diameterBox, QStringLiteral("Dᵈ (piston diameter)")},
                                {zminVoltageBox, QStringLiteral("V at Zmin")},
                                {f3Box, QStringLiteral("f₃ (frequency at Zmin + 3 dB)")}}))
        return false;
    // The Zmin voltage is judged against the applied voltage "vmeas"; an empty string means the
    // reading is accepted.
    const QString error =
        WizardCalc::voltageReadingError(QStringLiteral("V at Zmin"), zminVoltageBox->value(),
                                        field(QStringLiteral("vmeas")).toDouble());
    if (error.isEmpty())
        return true;
    Prompter::current()->warning(this, QStringLiteral("Input error"), error);
    // Focus goes back to the rejected box so the user can correct it, and returning false keeps
    // the wizard on this page.
    zminVoltageBox->setFocus(Qt::OtherFocusReason);
    return false;
}
