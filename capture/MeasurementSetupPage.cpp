/*
 * Builds the setup step, which fixes the series resistor, the applied voltage and the instrument's
 * voltage format for the later readings. All three are published as the wizard fields rs, vmeas
 * and voltageMode, which FreeAirPage reads for its live figures and its check. The format lives
 * both in the radio buttons and in a hidden spin box. The toggled connection and cleanupPage keep
 * the two in step.
 */
#include "MeasurementSetupPage.h"

#include "SpinBoxes.h"
#include "WizardWidgets.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace WizardWidgets;

MeasurementSetupPage::MeasurementSetupPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Step 2 – Measurement Setup"));
    setSubTitle(QStringLiteral(
        "Set your test voltage and circuit — do not change these after measurements begin."));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "<b>Series resistor (R_s)</b><br>Place a resistor in series between your amplifier and "
        "the driver. Some procedures use <b>150 Ω</b>. This value is used to calculate the "
        "target voltage at your driver terminals for identifying f₁, f₂, and f₃.")));
    layout->addWidget(makeInfoLabel(QStringLiteral(
        "<b>Measurement voltage</b><br>Set your signal generator/amplifier to a fixed output "
        "voltage. For a mid-woofer aim for ~1 V rms <em>across the driver</em> at resonance. "
        "<b>Do not adjust this voltage between any of the measurement steps.</b>")));

    seriesBox = makeSpinBox(1, 1000, 1, 1, QStringLiteral(" Ω"));
    // The defaults, 50 Ω and 1 V, match the figures the info text suggests.
    seriesBox->setValue(50);
    voltageBox = makeSpinBox(0.01, 50, 3, 0.1, QStringLiteral(" V"));
    voltageBox->setValue(1);

    rmsRadio = new QRadioButton(
        QStringLiteral("RMS voltage  (e.g. true-RMS multimeter, RMS-capable oscilloscope)"));
    rmsRadio->setChecked(true);
    peakToPeakRadio =
        new QRadioButton(QStringLiteral("Peak-to-peak  (e.g. oscilloscope in Vpp mode)"));
    formatGroup = new QButtonGroup(this);
    formatGroup->setExclusive(true);
    // The ids match voltageMode's values: 0 for RMS, 1 for peak-to-peak.
    formatGroup->addButton(rmsRadio, 0);
    formatGroup->addButton(peakToPeakRadio, 1);

    // The format travels to the later pages as a field, which radio buttons
    // cannot be; a hidden number box carries it.
    auto* modeBox = new NoScrollSpinBox;
    // The range covers the two formats, and 0 agrees with the RMS button checked above.
    modeBox->setRange(0, 1);
    modeBox->setValue(0);
    modeBox->hide();

    auto* group = new QGroupBox(QStringLiteral("Test circuit configuration"));
    auto* form = new QFormLayout(group);
    form->setSpacing(8);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Series resistor R_s:"), seriesBox);
    form->addRow(QStringLiteral("Applied voltage V:"), voltageBox);
    auto* formats = new QVBoxLayout;
    formats->setSpacing(4);
    formats->addWidget(
        new QLabel(QStringLiteral("<b>Voltage format used on your instrument:</b>")));
    formats->addWidget(rmsRadio);
    formats->addWidget(peakToPeakRadio);
    form->addRow(formats);
    // Put in the form so it gets a parent; being hidden, it takes no room.
    form->addRow(modeBox);
    layout->addWidget(group);
    layout->addStretch();

    registerField(QStringLiteral("vmeas"), voltageBox, "value", SIGNAL(valueChanged(double)));
    registerField(QStringLiteral("rs"), seriesBox, "value", SIGNAL(valueChanged(double)));
    // Registered through valueChanged(double), so the field holds a double; FreeAirPage reads it
    // with toInt.
    registerField(QStringLiteral("voltageMode"), modeBox, "value", SIGNAL(valueChanged(double)));

    // Only the peak-to-peak button is watched: in the exclusive group it also toggles off when RMS
    // is picked, so this covers both directions.
    connect(peakToPeakRadio, &QRadioButton::toggled, this,
            [modeBox](bool checked) { modeBox->setValue(checked ? 1.0 : 0.0); });
}

void MeasurementSetupPage::cleanupPage()
{
    QWizardPage::cleanupPage();
    // Back resets the fields but not the radio buttons, which keep showing the
    // user's choice; the hidden format must go on saying the same, or a
    // peak-to-peak reading would be stored as RMS.
    setField(QStringLiteral("voltageMode"), peakToPeakRadio->isChecked() ? 1.0 : 0.0);
}

bool MeasurementSetupPage::validatePage()
{
    // Next is refused unless readingsEntered accepts both boxes; the labels name them in its
    // message.
    return readingsEntered(this, {{seriesBox, QStringLiteral("Series resistor R_s")},
                                  {voltageBox, QStringLiteral("Applied voltage V")}});
}
