#pragma once

#include <QWizardPage>

class NoScrollSpinBox;
class QLabel;

// The free-air sweep: fs, the voltage at the peak, and f₁/f₂ found with the
// target voltage this page works out.
class FreeAirPage : public QWizardPage {
    Q_OBJECT

public:
    explicit FreeAirPage(QWidget* parent = nullptr);

    bool validatePage() override;

public slots:
    void updateLiveCalc();

private:
    NoScrollSpinBox* fsBox;
    NoScrollSpinBox* peakVoltageBox;
    NoScrollSpinBox* f1Box;
    NoScrollSpinBox* f2Box;
    QLabel* z12Label;
    QLabel* verifyLabel;
    QLabel* targetHint;
};
