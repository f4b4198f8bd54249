/*
 * Builds the wizard step that takes the voice coil's DC resistance in one spin box ranged 0.1 to
 * 200 Ω, and registers it as the wizard field "Re".
 */
#include "DCResistancePage.h"

#include "SpinBoxes.h"
#include "WizardWidgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WizardWidgets;

DCResistancePage::DCResistancePage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Step 1 – Voice Coil DC Resistance  (Rₑ)"));
    setSubTitle(QStringLiteral(
        "Measure Rₑ with a 4-wire ohmmeter or quality multimeter before the sweep."));

    reBox = makeReadingBox(0.1, 200, resistanceDecimals, 0.01, QStringLiteral(" Ω"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "Use a <b>low resistance range (0–20 Ω)</b>, accuracy better than ±0.1 Ω.<br>If using "
        "a 2-wire multimeter, do <em>not</em> use the supplied leads – their resistance is "
        "often too high. Apply offset correction.<br><b>Temperature:</b> a copper voice coil "
        "at 20 °C reads ~0.98× its 25 °C value.")));
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Rₑ  (DC resistance):"), reBox);
    layout->addLayout(form);
    layout->addStretch();

    // Registering under "Re" lets field("Re") return the box's value property, which is updated on
    // each valueChanged.
    registerField(QStringLiteral("Re"), reBox, "value", SIGNAL(valueChanged(double)));
}

bool DCResistancePage::validatePage()
{
    // The page passes once readingsEntered accepts the reading; unlike the added-mass step, no
    // further calculation is checked here.
    return readingsEntered(this, {{reBox, QStringLiteral("Rₑ (DC resistance)")}});
}
