#pragma once

#include <QWizardPage>

// What the method needs and how to prepare the driver; no inputs.
class IntroPage : public QWizardPage {
    Q_OBJECT

public:
    explicit IntroPage(QWidget* parent = nullptr);
};
