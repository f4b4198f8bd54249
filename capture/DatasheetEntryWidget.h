#pragma once

#include "DatasheetInputs.h"
#include "DatasheetIntegrity.h"
#include "DriverRecord.h"

#include <QWidget>

class DriverDatabase;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The page on which a driver's parameters are typed from a datasheet, or a
// calculated or stored driver is reviewed, and then stored. Dependent values
// can be cross-computed inline, each value is coloured by where it came from,
// and an integrity check compares the values with one another.
class DatasheetEntryWidget : public QWidget {
    Q_OBJECT

public:
    explicit DatasheetEntryWidget(DriverDatabase* db, QWidget* parent = nullptr);

    // Resets the page to a new, empty entry.
    void clearForm();
    // Shows a record for review (id −1, stored as a new driver) or for
    // editing (stored back into its row).
    void loadRecord(const DriverRecord& record);

signals:
    void driverSaved(int id);

private slots:
    void onSave();
    void onSaveAsNew();
    void onIntegrityCheck();
    void updateHints();
    void updateOriginColors();

private:
    void setupUi();
    DriverRecord recordFromForm() const;
    DatasheetInputs inputsFromForm() const;
    void saveRecord(bool asNew);
    void setStatus(const QString& styleSheet, const QString& text);
    QString savedStyle() const;
    void applyThemeColors();
    void applyComputedValue(QPushButton* button, QDoubleSpinBox* box, qint64 bit);
    void trackUserEdit(QDoubleSpinBox* box, qint64 bit);
    void setOriginStyle(QWidget* box, qint64 bit);

    DriverDatabase* db = nullptr;
    int editId = -1;
    // Supplies the measurement set-up and readings the form has no fields for.
    DriverRecord baseRecord;
    qint64 calcMask = 0;
    qint64 userMask = 0;
    // Set while the page itself writes values, so the typing handlers leave
    // the origin sets alone.
    bool applyingComputed = false;
    // What the status label last reported, so a switch of the theme can
    // recolour it; and the checks the results table last showed.
    enum SavedTone { NoSave, Saved, SavedAsNew } savedTone = NoSave;
    QList<IntegrityCheck> lastChecks;

    QLineEdit* makeEdit = nullptr;
    QLineEdit* modelEdit = nullptr;
    QDateEdit* dateEdit = nullptr;
    QLineEdit* sourceEdit = nullptr;

    QDoubleSpinBox* ReBox = nullptr;
    QDoubleSpinBox* LeBox = nullptr;
    QDoubleSpinBox* fsBox = nullptr;
    QDoubleSpinBox* QmsBox = nullptr;
    QDoubleSpinBox* QesBox = nullptr;
    QDoubleSpinBox* QtsBox = nullptr;
    QDoubleSpinBox* mmsBox = nullptr;
    QDoubleSpinBox* CmsBox = nullptr;
    QDoubleSpinBox* RmsBox = nullptr;
    QDoubleSpinBox* BLBox = nullptr;
    QDoubleSpinBox* DdBox = nullptr;
    QDoubleSpinBox* SdBox = nullptr;
    QDoubleSpinBox* VasBox = nullptr;
    QDoubleSpinBox* splBox = nullptr;
    QDoubleSpinBox* ZnomBox = nullptr;
    QDoubleSpinBox* fLeBox = nullptr;
    QDoubleSpinBox* KLeBox = nullptr;
    QDoubleSpinBox* XmaxBox = nullptr;
    QDoubleSpinBox* XlimBox = nullptr;
    QDoubleSpinBox* PeBox = nullptr;
    QDoubleSpinBox* HgBox = nullptr;

    QPushButton* ReButton = nullptr;
    QPushButton* QmsButton = nullptr;
    QPushButton* QesButton = nullptr;
    QPushButton* QesFromSplButton = nullptr;
    QPushButton* QtsButton = nullptr;
    QPushButton* mmsButton = nullptr;
    QPushButton* CmsButton = nullptr;
    QPushButton* RmsButton = nullptr;
    QPushButton* BLButton = nullptr;
    QPushButton* BLFromSplButton = nullptr;
    QPushButton* DdButton = nullptr;
    QPushButton* SdButton = nullptr;
    QPushButton* VasButton = nullptr;
    QPushButton* VasFromSplButton = nullptr;
    QPushButton* splButton = nullptr;
    QLabel* ReHint = nullptr;
    QLabel* QmsHint = nullptr;
    QLabel* QesHint = nullptr;
    QLabel* QesFromSplHint = nullptr;
    QLabel* QtsHint = nullptr;
    QLabel* mmsHint = nullptr;
    QLabel* CmsHint = nullptr;
    QLabel* RmsHint = nullptr;
    QLabel* BLHint = nullptr;
    QLabel* BLFromSplHint = nullptr;
    QLabel* DdHint = nullptr;
    QLabel* SdHint = nullptr;
    QLabel* VasHint = nullptr;
    QLabel* VasFromSplHint = nullptr;
    QLabel* splHint = nullptr;

    QRadioButton* svcRadio = nullptr;
    QRadioButton* dvcRadio = nullptr;
    QRadioButton* seriesRadio = nullptr;
    QRadioButton* parallelRadio = nullptr;
    QWidget* wiringRow = nullptr;
    QLabel* perCoilLabel = nullptr;
    QLabel* VdLabel = nullptr;
    QTextEdit* notesEdit = nullptr;

    QPushButton* integrityButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveAsNewButton = nullptr;
    QPushButton* clearButton = nullptr;
    QLabel* statusLabel = nullptr;
    QGroupBox* resultsGroup = nullptr;
    QLabel* resultsLabel = nullptr;
};
