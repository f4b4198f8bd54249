#pragma once

#include "DriverRecord.h"
#include "ResultFigures.h"

#include <QWidget>

#include <array>

class DriverDatabase;
class NoScrollSpinBox;
class QButtonGroup;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;

// The one-page measurement form: the raw readings of the delta-mass /
// constant-voltage method, live hints for the voltages to look for, and a
// Calculate button that hands the derived record on. Stores nothing itself.
class QuickEntryWidget : public QWidget {
    Q_OBJECT

public:
    // The database is taken like every other page's but never used: the
    // record is stored from the datasheet page.
    explicit QuickEntryWidget(DriverDatabase* db, QWidget* parent = nullptr);

    // Back to a new, empty measurement.
    void clearForm();

signals:
    void recordCalculated(DriverRecord record);

protected:
    bool event(QEvent* event) override;

private slots:
    void onCalculate();
    void updateFreeAirHints();
    void updatePhysicalHints();

private:
    void setupUi();
    void buildIdentityGroup(QVBoxLayout* page);
    void buildSetupGroup(QVBoxLayout* page);
    void buildCoilGroup(QVBoxLayout* page);
    void buildStepGroups(QVBoxLayout* page);
    // The readings and hints of one measuring step, in form order.
    void addStepReadings(QFormLayout* form, int step);
    void buildNotesGroup(QVBoxLayout* page);
    void buildButtons(QVBoxLayout* page);
    void buildResultsGroup();
    void connectSignals();
    // The set-up values and the readings.
    std::array<NoScrollSpinBox*, 12> numberBoxes() const;
    DriverRecord buildRecord() const;
    void showResults(const DriverRecord& r);
    void applyThemeColors();

    DriverRecord record;
    // The status reports a calculation, in the success colour.
    bool calculated = false;

    QLineEdit* makeEdit = nullptr;
    QLineEdit* modelEdit = nullptr;
    QDateEdit* dateEdit = nullptr;
    QLineEdit* measuredByEdit = nullptr;
    QTextEdit* notesEdit = nullptr;

    NoScrollSpinBox* rSeriesBox = nullptr;
    NoScrollSpinBox* vAppliedBox = nullptr;
    QButtonGroup* voltageFormatGroup = nullptr;
    QRadioButton* rmsRadio = nullptr;
    QRadioButton* peakToPeakRadio = nullptr;

    QButtonGroup* coilGroup = nullptr;
    QRadioButton* svcRadio = nullptr;
    QRadioButton* dvcRadio = nullptr;
    QWidget* wiringRow = nullptr;
    QButtonGroup* wiringGroup = nullptr;
    QRadioButton* seriesRadio = nullptr;
    QRadioButton* parallelRadio = nullptr;

    NoScrollSpinBox* reBox = nullptr;
    NoScrollSpinBox* fsBox = nullptr;
    NoScrollSpinBox* vPeakBox = nullptr;
    NoScrollSpinBox* f1Box = nullptr;
    NoScrollSpinBox* f2Box = nullptr;
    NoScrollSpinBox* deltaMBox = nullptr;
    NoScrollSpinBox* foBox = nullptr;
    NoScrollSpinBox* ddBox = nullptr;
    NoScrollSpinBox* vZminBox = nullptr;
    NoScrollSpinBox* f3Box = nullptr;

    QLabel* freeAirZHint = nullptr;
    QLabel* freeAirTargetHint = nullptr;
    QLabel* zminHint = nullptr;
    QLabel* f3TargetHint = nullptr;

    QPushButton* calculateButton = nullptr;
    QPushButton* clearButton = nullptr;
    QLabel* statusLabel = nullptr;

    QGroupBox* resultsGroup = nullptr;
    // The figures, in the order ResultFigures gives their texts.
    std::array<QLabel*, ResultFigures::count> resultValues{};
    QLabel* resultVerify = nullptr;
};
