#pragma once

#include "DriverRecord.h"
#include "ResultFigures.h"

#include <QWizardPage>

#include <array>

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
    // Whether the user has typed notes; they are no wizard field.
    bool notesEntered() const;

private:
    QTextEdit* notesEdit;
    // The figures, in the order ResultFigures gives their texts.
    std::array<QLabel*, ResultFigures::count> resultValues{};
    QLabel* verifyValue;
    // What the figures cannot carry, as the readings stand; empty when none.
    QLabel* doubtLabel;
    QString doubt;
    DriverRecord record;
};
