#pragma once

#include <QWizardPage>

class NoScrollSpinBox;
class QButtonGroup;
class QRadioButton;

// The test circuit: series resistor, applied voltage and the voltage format
// the user's instrument reads in.
class MeasurementSetupPage : public QWizardPage {
    Q_OBJECT

public:
    explicit MeasurementSetupPage(QWidget* parent = nullptr);

    void cleanupPage() override;
    bool validatePage() override;

private:
    NoScrollSpinBox* voltageBox;
    NoScrollSpinBox* seriesBox;
    QRadioButton* rmsRadio;
    QRadioButton* peakToPeakRadio;
    QButtonGroup* formatGroup;
};
