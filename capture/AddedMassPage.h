#pragma once

#include <QWizardPage>

class NoScrollSpinBox;

// The second sweep with a known mass on the cone.
class AddedMassPage : public QWizardPage {
    Q_OBJECT

public:
    explicit AddedMassPage(QWidget* parent = nullptr);

    bool validatePage() override;

private:
    NoScrollSpinBox* massBox;
    NoScrollSpinBox* foBox;
};
