#pragma once

#include "DatasheetInputs.h"
#include "DatasheetIntegrity.h"
#include "DatasheetLimits.h"
#include "DriverColumns.h"
#include "DriverRecord.h"

#include <QWidget>

class DriverDatabase;
class QDateEdit;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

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
    // Sent before driverSaved when a save wrote over a stored driver: its
    // row as it was before (asRead) and as it is now, perhaps renamed.
    void driverEdited(const DriverRecord& asRead, const DriverRecord& stored);

private slots:
    void onSave();
    void onSaveAsNew();
    void onIntegrityCheck();
    void updateHints();
    void updateOriginColors();

private:
    enum NumberGroup {
        Electrical,
        Resonance,
        Mechanical,
        ForceFactor,
        Geometry,
        Sensitivity,
        Linear,
        LargeSignal
    };
    // One number box of the form; a compute row when it has a formula, with
    // a second, SPL-based button when it has an SPL text.
    struct NumberRow {
        NumberGroup group;
        const char* label;
        QDoubleSpinBox* DatasheetEntryWidget::*box;
        double DriverRecord::*member; // the record's value, in its own unit
        const char* objectName;
        FieldLimit limit; // its largest value and decimals
        double step;
        const char* suffix;
        qint64 bit; // FieldBit whose origin is tracked; 0 for none
        // Typing here updates the compute buttons; a box that neither updates
        // them nor is tracked recolours the origins.
        bool updatesHints;
        const char* formula = nullptr;
        QPushButton* DatasheetEntryWidget::*button = nullptr;
        QLabel* DatasheetEntryWidget::*hint = nullptr;
        const char* buttonName = nullptr;
        const char* splText = nullptr;
        QPushButton* DatasheetEntryWidget::*splButton = nullptr;
        QLabel* DatasheetEntryWidget::*splHint = nullptr;
        const char* splButtonName = nullptr;
    };
    static const NumberRow numberRows[];

    void setupUi();
    void buildIdentityGroup(QVBoxLayout* content);
    QFormLayout* addNumberGroup(QVBoxLayout* content, NumberGroup group, const QString& title);
    void addNumberRow(QFormLayout* form, const NumberRow& row);
    // Vd is shown, not entered: Sd × Xmax, or what is missing for it.
    void addDisplacementRow(QFormLayout* form);
    void buildCoilGroup(QVBoxLayout* content);
    void buildNotesGroup(QVBoxLayout* content);
    void buildButtons(QVBoxLayout* content);
    void connectSignals();
    static const NumberRow& rowOf(QDoubleSpinBox* DatasheetEntryWidget::*box);
    // Whether the user changed what a box shows of its value.
    bool edited(const NumberRow& row) const;
    // The value a box stands for, in the box's unit: the record's own while
    // the box still shows it, else what the user put there.
    double formValue(const NumberRow& row) const;
    // The numbers of values with the user's edits, and what follows from
    // them; the rest of r is left alone.
    void numbersInto(DriverRecord& r) const;
    DriverRecord recordFromForm() const;
    DatasheetInputs inputsFromForm() const;
    // Takes the texts the fields show now as the ones left unedited.
    void rememberShownTexts();
    void saveRecord(bool asNew);
    // What the user chose when the driver being saved was changed in the
    // library after it was loaded here, in the differing columns.
    enum class ChangedElsewhere { Reload, Overwrite, KeepEditing };
    ChangedElsewhere askAboutChange(const DriverRecord& record, const DriverColumnSet& differing);
    // Asks, when the driver read as asRead is gone and its number now holds
    // current (a default record when none), whether to store the edit as a
    // new driver.
    bool askAboutReplacement(const DriverRecord& asRead, const DriverRecord& current);
    // The title names what the page does: a new entry, or the editing of a
    // stored driver.
    void showTitle();
    void setStatus(const QString& styleSheet, const QString& text);
    // Scrolls the form so that w shows: the status and the check's results
    // lie below the fold of a small window.
    void bringIntoView(QWidget* w);
    QString savedStyle() const;
    void applyThemeColors();
    void applyComputedValue(QPushButton* button, QDoubleSpinBox* box, qint64 bit);
    // Writes value into box as its compute button does: the box's rounded
    // value becomes the record's, marked calculated.
    void applyValue(QDoubleSpinBox* box, qint64 bit, double value);
    // Before a save of a new entry or of typed numbers: names the values
    // left empty that the compute buttons give from what the form holds, and
    // takes them when the user says so. False when the user cancelled the
    // save.
    bool offerComputedValues();
    void trackUserEdit(QDoubleSpinBox* box, qint64 bit);

    DriverDatabase* db = nullptr;
    int editId = -1;
    // The row as it was read, which a save checks the library against.
    DriverRecord baseRecord;
    // The values behind the form: the row as read, with what the compute
    // buttons applied. A field the user did not change keeps its value, so
    // one finer than the field's decimals, beyond its range, or without a
    // field at all (the measurement set-up and readings) is saved as it is.
    DriverRecord values;
    // What the text fields and the date showed when the record was loaded or
    // saved: one that shows it still keeps its value as stored, even where
    // the field shows it otherwise (a no-break space or a line separator in
    // the notes, a date the field cannot show).
    struct ShownTexts {
        QString make;
        QString model;
        QString source;
        QString notes;
        QDate date;
    } shownTexts;
    qint64 calcMask = 0;
    qint64 userMask = 0;
    // Set while the page itself writes values, so the typing handlers leave
    // the origin sets alone.
    bool applyingComputed = false;
    // What the status label last reported, so a switch of the theme can
    // recolour it; and the checks the results table last showed.
    enum SavedTone { NoSave, Saved, SavedAsNew } savedTone = NoSave;
    QList<IntegrityCheck> lastChecks;

    QScrollArea* scroll = nullptr;
    QLabel* titleLabel = nullptr;
    QLineEdit* makeEdit = nullptr;
    QLineEdit* modelEdit = nullptr;
    QDateEdit* dateEdit = nullptr;
    QLineEdit* sourceEdit = nullptr;

    QDoubleSpinBox* reBox = nullptr;
    QDoubleSpinBox* leBox = nullptr;
    QDoubleSpinBox* fsBox = nullptr;
    QDoubleSpinBox* qmsBox = nullptr;
    QDoubleSpinBox* qesBox = nullptr;
    QDoubleSpinBox* qtsBox = nullptr;
    QDoubleSpinBox* mmsBox = nullptr;
    QDoubleSpinBox* cmsBox = nullptr;
    QDoubleSpinBox* rmsBox = nullptr;
    QDoubleSpinBox* blBox = nullptr;
    QDoubleSpinBox* ddBox = nullptr;
    QDoubleSpinBox* sdBox = nullptr;
    QDoubleSpinBox* vasBox = nullptr;
    QDoubleSpinBox* splBox = nullptr;
    QDoubleSpinBox* znomBox = nullptr;
    QDoubleSpinBox* fLeBox = nullptr;
    QDoubleSpinBox* kleBox = nullptr;
    QDoubleSpinBox* xmaxBox = nullptr;
    QDoubleSpinBox* xlimBox = nullptr;
    QDoubleSpinBox* peBox = nullptr;
    QDoubleSpinBox* hgBox = nullptr;

    QPushButton* reButton = nullptr;
    QPushButton* qmsButton = nullptr;
    QPushButton* qesButton = nullptr;
    QPushButton* qesFromSplButton = nullptr;
    QPushButton* qtsButton = nullptr;
    QPushButton* mmsButton = nullptr;
    QPushButton* cmsButton = nullptr;
    QPushButton* rmsButton = nullptr;
    QPushButton* blButton = nullptr;
    QPushButton* blFromSplButton = nullptr;
    QPushButton* ddButton = nullptr;
    QPushButton* sdButton = nullptr;
    QPushButton* vasButton = nullptr;
    QPushButton* vasFromSplButton = nullptr;
    QPushButton* splButton = nullptr;
    QLabel* reHint = nullptr;
    QLabel* qmsHint = nullptr;
    QLabel* qesHint = nullptr;
    QLabel* qesFromSplHint = nullptr;
    QLabel* qtsHint = nullptr;
    QLabel* mmsHint = nullptr;
    QLabel* cmsHint = nullptr;
    QLabel* rmsHint = nullptr;
    QLabel* blHint = nullptr;
    QLabel* blFromSplHint = nullptr;
    QLabel* ddHint = nullptr;
    QLabel* sdHint = nullptr;
    QLabel* vasHint = nullptr;
    QLabel* vasFromSplHint = nullptr;
    QLabel* splHint = nullptr;

    QRadioButton* svcRadio = nullptr;
    QRadioButton* dvcRadio = nullptr;
    QRadioButton* seriesRadio = nullptr;
    QRadioButton* parallelRadio = nullptr;
    QWidget* wiringRow = nullptr;
    QLabel* perCoilLabel = nullptr;
    QLabel* vdLabel = nullptr;
    QTextEdit* notesEdit = nullptr;

    QPushButton* integrityButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveAsNewButton = nullptr;
    QPushButton* clearButton = nullptr;
    QLabel* statusLabel = nullptr;
    QGroupBox* resultsGroup = nullptr;
    QLabel* resultsLabel = nullptr;
};
