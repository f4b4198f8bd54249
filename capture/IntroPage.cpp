/*
 * Builds the wizard's opening page, which takes no input: a title, a subtitle and three info
 * labels on the method, the break-in and the mounting, stacked in order.
 */
#include "IntroPage.h"

#include "WizardWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

using WizardWidgets::makeInfoLabel;

IntroPage::IntroPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Corvane – Thiele/Small Measurement Wizard"));
    setSubTitle(QStringLiteral("Delta-mass method  |  Series-resistor constant-voltage technique"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "<b>Method overview</b><br>This wizard uses the delta-mass procedure: "
        "impedance is measured with a <b>series resistor</b> (typically 50 Ω) between the "
        "amplifier and the driver. You will need a frequency-swept signal source, a voltmeter "
        "or oscilloscope, and a small quantity of plasticine for the added-mass step.")));
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "<b>&#9888;  Break-in the driver first</b><br>Drive near <em>80 % of expected fₛ</em> "
        "with a sine wave. Slowly increase until the suspension reaches maximum displacement. "
        "Run for <b>~10 minutes</b>, then allow to cool to ambient temperature.")));
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "<b>Mounting</b><br>Hold the driver <b>firmly in free air, vertically</b>. Do not seal "
        "pole vents, do not rest it on a surface, and keep it away from walls.")));
    // The stretch keeps the labels at the top rather than spreading them over a tall page.
    layout->addStretch();
}
