/*
 * Builds the wizard step that takes an added mass and the resonance it shifts to, and checks both
 * before the wizard moves on. The two spin boxes are registered as wizard fields so they can be
 * read by name. validatePage first requires both readings, then compares the shifted resonance
 * with the wizard's "fs" field through WizardCalc.
 */
#include "AddedMassPage.h"

#include "Prompter.h"
#include "SpinBoxes.h"
#include "WizardCalc.h"
#include "WizardWidgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WizardWidgets;

AddedMassPage::AddedMassPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Step 4 – Added Mass  (Δm)"));
    setSubTitle(QStringLiteral(
        "Attach mass to the cone, re-sweep at the same voltage, find the new resonance."));

    massBox = makeReadingBox(0.1, 500, 2, 0.5, QStringLiteral(" g"));
    foBox = makeReadingBox(1, 2000, frequencyDecimals, 0.1, QStringLiteral(" Hz"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "Weigh an accurate amount of plasticine (≈ 70 % of expected mms).<br>• Attach to the "
        "<b>centre of the cone / dust cap</b> — not the surround.<br>• Do <em>not</em> use "
        "magnets — they disturb the motor.<br>• Ensure the mass is fully stuck; no part must "
        "vibrate freely.<br>• <b>Keep the measurement voltage identical to Step 2.</b><br>Find "
        "the new, <em>lower</em> resonance peak (f₀ &lt; fₛ).")));
    auto* form = new QFormLayout;
    form->setSpacing(8);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Δm  – added mass:"), massBox);
    form->addRow(QStringLiteral("f₀  – shifted resonance:"), foBox);
    layout->addLayout(form);
    layout->addStretch();

    // field() looks up these registered names; the value property is read, and valueChanged keeps
    // the wizard's copy current.
    registerField(QStringLiteral("deltaM_g"), massBox, "value", SIGNAL(valueChanged(double)));
    registerField(QStringLiteral("fo"), foBox, "value", SIGNAL(valueChanged(double)));
}

bool AddedMassPage::validatePage()
{
    if (!readingsEntered(this, {{massBox, QStringLiteral("Δm (added mass)")},
                                {foBox, QStringLiteral("f₀ (shifted resonance)")}}))
        return false;
    // checkAddedMass returns an empty string when the pair is acceptable; any text is shown as a
    // warning, and the user stays on this page.
    const QString error =
        WizardCalc::checkAddedMass(foBox->value(), field(QStringLiteral("fs")).toDouble());
    if (error.isEmpty())
        return true;
    Prompter::current()->warning(this, QStringLiteral("Input error"), error);
    return false;
}
