#pragma once

#include "DriverRecord.h"

#include <QWidget>

class DriverDatabase;
class NoScrollSpinBox;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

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

private slots:
    void onCalculate();
    void updateFreeAirHints();
    void updatePhysicalHints();

private:
    void setupUi();
    void buildResultsGroup();
    DriverRecord buildRecord() const;
    void showResults(const DriverRecord& record);
    void applyThemeColors();

    DriverRecord m_record;
    // The status reports a calculation, in the success colour.
    bool m_calculated = false;

    QLineEdit* m_make = nullptr;
    QLineEdit* m_model = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_measuredBy = nullptr;
    QTextEdit* m_notes = nullptr;

    NoScrollSpinBox* m_rSeries = nullptr;
    NoScrollSpinBox* m_vApplied = nullptr;
    QButtonGroup* m_voltageFormat = nullptr;
    QRadioButton* m_rms = nullptr;
    QRadioButton* m_peakToPeak = nullptr;

    QButtonGroup* m_coilGroup = nullptr;
    QRadioButton* m_svc = nullptr;
    QRadioButton* m_dvc = nullptr;
    QWidget* m_wiringRow = nullptr;
    QButtonGroup* m_wiringGroup = nullptr;
    QRadioButton* m_seriesWiring = nullptr;
    QRadioButton* m_parallelWiring = nullptr;

    NoScrollSpinBox* m_Re = nullptr;
    NoScrollSpinBox* m_fs = nullptr;
    NoScrollSpinBox* m_vPeak = nullptr;
    NoScrollSpinBox* m_f1 = nullptr;
    NoScrollSpinBox* m_f2 = nullptr;
    NoScrollSpinBox* m_deltaM = nullptr;
    NoScrollSpinBox* m_fo = nullptr;
    NoScrollSpinBox* m_Dd = nullptr;
    NoScrollSpinBox* m_vZmin = nullptr;
    NoScrollSpinBox* m_f3 = nullptr;

    QLabel* m_freeAirZHint = nullptr;
    QLabel* m_freeAirTargetHint = nullptr;
    QLabel* m_zminHint = nullptr;
    QLabel* m_f3TargetHint = nullptr;

    QPushButton* m_calculate = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_status = nullptr;

    QGroupBox* m_results = nullptr;
    QLabel* m_resRe = nullptr;
    QLabel* m_resFs = nullptr;
    QLabel* m_resQms = nullptr;
    QLabel* m_resQes = nullptr;
    QLabel* m_resQts = nullptr;
    QLabel* m_resMms = nullptr;
    QLabel* m_resCms = nullptr;
    QLabel* m_resRms = nullptr;
    QLabel* m_resBL = nullptr;
    QLabel* m_resSd = nullptr;
    QLabel* m_resVas = nullptr;
    QLabel* m_resLe = nullptr;
    QLabel* m_resVerify = nullptr;
};
