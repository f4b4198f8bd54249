#pragma once

#include "BoxModel.h"
#include "PlotRanges.h"

#include <QColor>
#include <QList>
#include <QWidget>

class DriverDatabase;
struct DriverRecord;
class QComboBox;
class QListWidget;

// The enclosure-modelling page: the designs the user compares side by side,
// each a BoxModel, and the one the panels show. It reads drivers from the
// library and takes the speed of sound and fixed plot ranges from its owner.
class EnclosureWidget : public QWidget {
    Q_OBJECT

public:
    // db is not owned and may be null or closed; the page then offers only
    // manual entry.
    explicit EnclosureWidget(DriverDatabase* db, QWidget* parent = nullptr);

    // Refills the driver choice from the library without emitting change
    // signals and reselects the current model's driver when still listed.
    void refreshDriverList();
    // Appends a model for a stored driver with make, model and positive fs,
    // Qts and Vas, and makes it current; any other id adds nothing.
    void addModelForDriver(int driverId);
    // Makes c (m/s) the speed of sound of the whole modeller; anything but a
    // finite value above 0 is ignored.
    void setSpeedOfSound(double c);
    void setPlotRanges(const PlotRanges& r);
    PlotRanges plotRanges() const { return ranges; }

    // Copies what a stored driver gives a model, converted to the model's
    // units (m³ to L, kg to g, m² to cm²); nothing else of the model changes.
    static void copyDriverValues(BoxModel& model, const DriverRecord& driver);

signals:
    void editDriverRequested(int id);

private:
    void buildUi();
    void refreshModelList();
    void updateAutoName(int row);
    // Shows model row in the panels without feeding back into it.
    void loadModelToUi(int row);
    QColor nextModelColor() const;

    DriverDatabase* db = nullptr;
    QList<BoxModel> models;
    int currentIndex = -1;
    QListWidget* modelList = nullptr;
    QComboBox* driverCombo = nullptr;
    QList<int> driverIds;
    PlotRanges ranges;
};
