#pragma once

#include "AirConditions.h"
#include "PlotRanges.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;

// The dialog's handle on one plot-range row; the widgets belong to the dialog.
struct PlotRangeRow {
    QCheckBox* fixed = nullptr;
    QDoubleSpinBox* minSpin = nullptr;
    QDoubleSpinBox* maxSpin = nullptr;
};

// Theme, air conditions and fixed plot ranges in one form. The theme radios
// switch the program live; everything else is only read back by the caller
// once the dialog was accepted.
class AdvancedSettingsDialog : public QDialog {
    Q_OBJECT

public:
    AdvancedSettingsDialog(const AirConditions& air, const PlotRanges& ranges,
                           QWidget* parent = nullptr);

    // The three air values as shown (bounded and rounded by their fields).
    AirConditions airConditions() const;
    // A pair is set exactly when its row is fixed, as entered.
    PlotRanges plotRanges() const;

public slots:
    // Stops once on a value a field brought into its range or gave back,
    // naming it; refuses a fixed plot range whose minimum is not below its
    // maximum.
    void accept() override;

protected:
    // A field's note on what it did with the value typed, shown at the foot
    // of the dialog: a dialog has no status bar of its own.
    bool event(QEvent* event) override;

private:
    void showFieldNote(const QString& note);
    void updateSpeedOfSound();
    void resetToDefaults();

    QButtonGroup* themeGroup = nullptr;
    QDoubleSpinBox* temperatureSpin = nullptr;
    QDoubleSpinBox* humiditySpin = nullptr;
    QDoubleSpinBox* pressureSpin = nullptr;
    QLabel* speedLabel = nullptr;
    QLabel* fieldNote = nullptr;
    PlotRangeRow rows[4];
};
