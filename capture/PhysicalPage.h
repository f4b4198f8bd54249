#pragma once

#include <QWizardPage>

class NoScrollSpinBox;
class QLabel;

// Piston diameter, and the impedance minimum with its +3 dB point from the
// free-air sweep.
class PhysicalPage : public QWizardPage {
    Q_OBJECT

public:
    explicit PhysicalPage(QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

public slots:
    void updateVoltageHints();

private:
    NoScrollSpinBox* diameterBox;
    NoScrollSpinBox* zminVoltageBox;
    NoScrollSpinBox* f3Box;
    QLabel* zminHint;
    QLabel* f3Hint;
};
