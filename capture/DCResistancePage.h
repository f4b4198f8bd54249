#pragma once

#include <QWizardPage>

class NoScrollSpinBox;

// The voice-coil resistance, read with an ohmmeter before the sweep.
class DCResistancePage : public QWizardPage {
    Q_OBJECT

public:
    explicit DCResistancePage(QWidget* parent = nullptr);

    bool validatePage() override;

private:
    NoScrollSpinBox* reBox;
};
