#pragma once

#include "DriverRecord.h"

#include <QVariantMap>
#include <QWizard>

class ResultsPage;

// The guided delta-mass measurement: eight pages from the set-up to the
// derived parameters. Built anew for every launch and run modally; hands out
// one record when the user finishes, nothing when they cancel.
class TSWizard : public QWizard {
    Q_OBJECT

public:
    explicit TSWizard(QWidget* parent = nullptr);

    // Cancel, Escape and closing the window: once anything has been entered
    // (a name, the set-up, a reading, the notes), asks before dropping it;
    // No is the preselected answer.
    void reject() override;

signals:
    void recordReady(DriverRecord record);

protected:
    // A field's note (a value brought into its range) is shown at the foot
    // of the page, the wizard's status line.
    bool event(QEvent* event) override;

private slots:
    void onAccepted();

private:
    bool anythingEntered() const;
    void showFieldNote(const QString& note);

    ResultsPage* resultsPage;
    // The fields the user fills in, as the pages start them.
    QVariantMap initialFields;
};
