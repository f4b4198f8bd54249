#pragma once

#include "DriverRecord.h"

#include <QWidget>

class QLabel;

// The read-only, sectioned view of one driver. It reads no database: all it
// shows comes from the record it is given.
class DriverDetailWidget : public QWidget {
    Q_OBJECT

public:
    explicit DriverDetailWidget(QWidget* parent = nullptr);

    void setDriver(const DriverRecord& record);
    // Forgets the shown driver; the buttons go inert.
    void clear();

signals:
    void editRequested(int id);
    void deleteRequested(int id);
    void useRequested(int id);

private:
    void setupUi();

    // identity
    QLabel* makeLabel = nullptr;
    QLabel* modelLabel = nullptr;
    QLabel* dateLabel = nullptr;
    QLabel* measuredByLabel = nullptr;
    QLabel* notesLabel = nullptr;
    // measurement set-up
    QLabel* vMeasLabel = nullptr;
    QLabel* rSeriesLabel = nullptr;
    QLabel* voltageModeLabel = nullptr;
    // raw measurements
    QLabel* ReLabel = nullptr;
    QLabel* fsLabel = nullptr;
    QLabel* ZmaxLabel = nullptr;
    QLabel* f1Label = nullptr;
    QLabel* f2Label = nullptr;
    QLabel* deltaMLabel = nullptr;
    QLabel* foLabel = nullptr;
    QLabel* DdLabel = nullptr;
    QLabel* ZminLabel = nullptr;
    QLabel* f3Label = nullptr;
    // Thiele/Small
    QLabel* Z12Label = nullptr;
    QLabel* R0Label = nullptr;
    QLabel* fsVerifyLabel = nullptr;
    QLabel* QmsLabel = nullptr;
    QLabel* QesLabel = nullptr;
    QLabel* QtsLabel = nullptr;
    QLabel* mmsLabel = nullptr;
    QLabel* CmsLabel = nullptr;
    QLabel* RmsLabel = nullptr;
    QLabel* BLLabel = nullptr;
    QLabel* SdLabel = nullptr;
    QLabel* VasLabel = nullptr;
    QLabel* splLabel = nullptr;
    QLabel* LeLabel = nullptr;
    // additional linear
    QLabel* ZnomLabel = nullptr;
    QLabel* fLeLabel = nullptr;
    QLabel* KLeLabel = nullptr;
    // large signal
    QLabel* XmaxLabel = nullptr;
    QLabel* XlimLabel = nullptr;
    QLabel* PeLabel = nullptr;
    QLabel* HgLabel = nullptr;
    QLabel* VdLabel = nullptr;

    int currentId = -1;
    // The driver shown, kept to be shown again in a new theme's colours.
    DriverRecord current;
    bool showing = false;
};
