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

    // Cancel, Escape and closing the window: once a reading has been
    // entered, asks before dropping it.
    void reject() override;

signals:
    void recordReady(DriverRecord record);

private slots:
    void onAccepted();

private:
    bool readingsEntered() const;

    ResultsPage* resultsPage;
    // The readings' fields as the pages start them.
    QVariantMap initialReadings;
};
