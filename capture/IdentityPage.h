#pragma once

#include <QWizardPage>

class QDateEdit;
class QLineEdit;

// Who made the driver, which model it is, and who measured it when.
class IdentityPage : public QWizardPage {
    Q_OBJECT

public:
    explicit IdentityPage(QWidget* parent = nullptr);

private:
    QLineEdit* makeEdit;
    QLineEdit* modelEdit;
    QLineEdit* measuredByEdit;
    QDateEdit* dateEdit;
};
