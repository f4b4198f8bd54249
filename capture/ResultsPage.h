#pragma once

#include "DriverRecord.h"

#include <QWizardPage>

class QLabel;
class QTextEdit;

// Turns every wizard field into a driver record, derives its Thiele/Small
// parameters and shows them; the record is checked before the wizard may
// finish.
class ResultsPage : public QWizardPage {
    Q_OBJECT

public:
    explicit ResultsPage(QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;

    void displayResults(const DriverRecord& r);

    // The record as last built, with the notes once the user finished.
    const DriverRecord& builtRecord() const { return record; }

private:
    QTextEdit* notesEdit;
    QLabel* qtsValue;
    QLabel* qmsValue;
    QLabel* qesValue;
    QLabel* fsValue;
    QLabel* mmsValue;
    QLabel* blValue;
    QLabel* cmsValue;
    QLabel* rmsValue;
    QLabel* vasValue;
    QLabel* sdValue;
    QLabel* leValue;
    QLabel* reValue;
    QLabel* verifyValue;
    DriverRecord record;
};
