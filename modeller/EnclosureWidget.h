#pragma once

#include "BoxModel.h"
#include "DesignList.h"
#include "DriverDatabase.h"
#include "DriverRecord.h"
#include "FieldBinding.h"
#include "PlotRanges.h"
#include "SystemResults.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <utility>

struct Alignment;
class DiagramView;
class DriverChoiceModel;
class DriverDatabase;
class DriverSummaries;
struct FileLoadResult;
class ExcursionPlot;
class GroupDelayPlot;
class MaxSplPlot;
class NoScrollIntSpinBox;
class NoScrollSpinBox;
class PortGroupEditor;
class PortVelocityPlot;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class ResponsePlot;
class VoltagePlot;
class WheelWhenFocusedSpinBox;

// The enclosure-modelling page: the designs the user compares side by side,
// each a BoxModel, and the one the panels show and edit. Six plots draw every
// visible design; the one being edited is highlighted.
//
// The designs live in a DesignList; every change goes through it, and the
// page follows each kind of change in one handler: a design's values (its
// name, hints, port, figures, row and the plots), the rows, the current one.
//
// Edits flow one way at a time. A control edit lands in onParamChanged, which
// reads the controls into the current design (the fields bound one to one
// through FieldBinding, the port sections through their PortGroupEditor,
// the tunings by type) and tells the list. Writing a design into the
// controls (loadModelToUi, clearControls) holds `updating` or blocks the
// signals of what it writes, so nothing feeds back.
//
// The implementation is split by concern: EnclosureWidget.cpp (the class,
// its list handlers and the model list), EnclosureLayout.cpp (the frame,
// plots, DRIVER and CHAMBERS tabs and the field bindings),
// EnclosurePortTab.cpp (the PORT tab's arrangement and the port calculator),
// EnclosurePanels.cpp (a design into the panels, the per-type arrangement,
// the type choice), EnclosureEditing.cpp (controls into the design, the
// tuning twins, the driver choice), EnclosureResults.cpp (figures, plots,
// drive power, ranges, speed of sound), EnclosureAlignments.cpp and
// EnclosureFiles.cpp. Every computation that needs no widget lives in
// model/ or in plain functions beside them.
class EnclosureWidget : public QWidget {
    Q_OBJECT

public:
    // db is not owned and may be null or closed; the page then offers only
    // manual entry. summaries, when given, are the library's rows kept for
    // every page (not owned, over the same db), and the choice shows them
    // as they are read; without, the page keeps its own and reads them now.
    explicit EnclosureWidget(DriverDatabase* db, QWidget* parent = nullptr,
                             DriverSummaries* summaries = nullptr);
    ~EnclosureWidget() override;

    // Brings the driver choice up to the library without emitting change
    // signals and reselects the current model's driver when still listed;
    // then tells of the designs' drivers changed since. Kept rows shared
    // with the program are read again only when another program changed the
    // library; a page with rows of its own reads them again.
    void refreshDriverList();
    // Appends a model for a stored driver with make, model and positive fs,
    // Qts and Vas, and makes it current; any other id adds nothing.
    void addModelForDriver(int driverId);
    // The same for the driver as read already, its id included.
    void addModelForDriver(const DriverRecord& record);
    // This program saved stored over the library row it had read as asRead:
    // a driver the designs took as asRead stays theirs under its new name,
    // and the next reading of the library tells them of its changed values.
    void noteDriverEdited(const DriverRecord& asRead, const DriverRecord& stored);
    // Makes c (m/s) the speed of sound of the whole modeller and refigures
    // every design; anything but a finite value above 0 is ignored.
    void setSpeedOfSound(double c);
    void setPlotRanges(const PlotRanges& r);
    const PlotRanges& plotRanges() const { return ranges; }

    // The designs in list order and the index of the one the panels show
    // (-1 for none), as stored: without any added mass folded in.
    const QList<BoxModel>& designs() const { return designList.designs(); }
    int currentDesign() const { return designList.current(); }

    // The sizes of the page's two splitters (models | plots and parameters;
    // plots | parameters), for the main window to keep across runs. A state
    // that does not restore leaves the sizes as they are and returns false.
    QByteArray splitterState() const;
    bool restoreSplitterState(const QByteArray& state);

    // Whether the page holds designs changed since the project was last saved
    // or loaded, which closing the window would throw away.
    bool hasUnsavedDesigns() const;
    // Runs the project save; true only when the project was written.
    bool saveProjectBeforeClose();

signals:
    void editDriverRequested(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onModelSelected(int row);
    void onAddModel();
    void onDuplicateModel();
    void onRemoveModel();
    void onRenameModel();
    void onDriverChanged(int index);
    void onResetToDriver();
    void onParamChanged();
    void onEncTypeChanged(int index);
    void onAlignBessel();
    void onAlignB2();
    void onAlignB4();
    void onAlignBP4Flat();
    void onAlignBP6Flat();
    void onViewDriverParams();
    void onSaveModel();
    void onLoadModel();
    void onSaveProject();
    void onLoadProject();
    void onExportPdf();

private:
    // Building (EnclosureLayout.cpp, EnclosurePortTab.cpp).
    void buildUi();
    QWidget* buildLeftPanel();
    void buildFilesGroup(QVBoxLayout* panel);
    void buildPlotArea();
    QWidget* buildPowerBar(QWidget* plot, NoScrollSpinBox*& spin, QRadioButton*& perDriver,
                           QRadioButton*& total, void (EnclosureWidget::*handler)(double));
    QWidget* buildDriverPanel();
    QWidget* buildChambersPanel();
    QWidget* buildPortPanel();
    QWidget* buildFrontPortSection();
    // The fields bound to one design member each (see FieldBinding).
    void bindFields();

    // The list of models (EnclosureWidget.cpp): what follows each change the
    // list of designs tells, and the rows that show it.
    void onDesignChanged(int row);
    void onDesignListChanged();
    void onCurrentDesignChanged(int row);
    // A new design goes in with its figures, as every edit leaves it; false,
    // told, when the page holds as many designs as a project file keeps.
    bool insertDesign(int row, const BoxModel& design);
    bool roomForDesign();
    void refreshModelList();
    // The text of one row of the model list, after an edit of its design.
    void refreshModelRow(int row);
    // The rows alone, in the current theme's colours.
    void fillModelRows();
    QColor nextModelColor() const;
    // The first series colour no design of models holds, in either mode.
    static QColor nextModelColor(const QList<BoxModel>& models);
    void chooseModelColor(const QPoint& pos);
    void syncModelOrderFromList();
    // The current model, or nullptr when none.
    BoxModel* currentModel();
    // Re-applies the page's fixed accent colours in the current mode.
    void applyModeColours();

    // Panels (EnclosurePanels.cpp).
    void loadModelToUi(int row);
    void clearControls();
    void applyArrangement(EncType encType);
    void applyAlignmentButtons(EncType encType);
    void applyResultCaptions(EncType encType);
    void writeTuningFields(const BoxModel& m, const QDoubleSpinBox* except = nullptr);
    void writePortTabValues(const BoxModel& m);
    void updatePortTabs();
    void enablePortTabs(bool enabled);
    void writeResultLabels(const BoxModel& m, const SystemFigures& s);
    void blankResultLabels();

    // Editing and driver choice (EnclosureEditing.cpp).
    // A design named after its driver and box follows them.
    void updateAutoName(BoxModel& m) const;
    void lockDriverParams();
    void unlockDriverParams();
    void setDriverParamsLocked(bool locked);
    void updateAddedMassHint();
    void onTwinChanged(QDoubleSpinBox* edited);
    void onSubsonicChanged(int index);
    // Tells of designs whose library driver now holds other values than it
    // did when last read, once per change: the designs keep what they took.
    // A design whose driver is gone, or whose id now names another driver,
    // is unbound and keeps its values.
    void noticeLibraryChanges();
    // The choice shows the current design's driver, or manual entry, and
    // says whether the library could be read; no change signal is emitted.
    void showChosenDriver();
    // Under intro the lines, one per design whose values differ from its
    // library driver, and what Reset does about them; then the designs in
    // unbound, which lost their driver. Nothing when both are empty.
    void warnDriversChanged(const QString& intro, const QStringList& lines,
                            const QStringList& unbound = {});
    // A read of the library failed: what that leaves undone, and why.
    void tellLibraryUnreadable(const QString& consequence);
    // The library driver read for an action on it, while its row still
    // holds the driver the page showed as seen; otherwise the user is told,
    // and the driver choice shows the library as it is.
    DriverLookup readChosenDriver(const SeenDriver& seen);
    // The library driver id as the page shows it: its item in the driver
    // choice, else as a design last took it.
    SeenDriver shownDriver(int id) const;

    // Results, plots and power (EnclosureResults.cpp).
    void computeResults(int row);
    void computeAllResults();
    void refreshPlots();
    void onPowerChanged(double watts);
    void setPerDriverMode(bool perDriver);

    // The PORT tab's arrangement and its port calculator (EnclosurePortTab.cpp).
    void rebuildPortLayout(bool dual);
    void clearPortResults();
    void updatePortLength();
    // After a field of either port section was edited.
    void onPortEdited();

    // Files (EnclosureFiles.cpp).
    bool saveProject();
    // Brings values into the fields' ranges and unbinds designs from a driver
    // of this library that is not theirs, then tells once what changed and
    // which values the file lacked, held in the wrong kind or gave twice; tells after
    // that of designs that keep a driver whose values (as brought into the
    // fields) are not its own, or one the library could not be read for.
    // True when a design now differs from the file.
    bool settleLoadedDesigns(QList<BoxModel>& loaded, const FileLoadResult& result,
                             const QString& path);
    // Asks for a file of the kind and reads it; false, after any message, when
    // there is nothing to load.
    bool openDesignFile(const QString& caption, const QString& filter,
                        FileLoadResult (*reader)(const QByteArray&), FileLoadResult* result,
                        QString* path = nullptr);
    // Before the page's designs are replaced: true when they were saved, the
    // user chose to discard them, or nothing was unsaved.
    bool mayReplaceDesigns();
    void showFileSuccess(const QString& text);

    // Alignments (EnclosureAlignments.cpp).
    void updateClosedBoxHint();
    enum AlignField {
        AlignVolume = 1,
        AlignTuning = 2,
        AlignFrontVolume = 4,
        AlignFrontTuning = 8
    };
    void applyAlignment(Alignment (*align)(const BoxModel&), int written);

    DriverDatabase* db = nullptr;
    DesignList designList;
    bool updating = false;
    bool tsLocked = true;
    QListWidget* modelList = nullptr;

    // driver choice
    QComboBox* driverCombo = nullptr;
    QLabel* driverLibraryNote = nullptr; // shown while the library cannot be read
    NoScrollIntSpinBox* numDriversSpin = nullptr;
    QPushButton* viewParamsButton = nullptr;
    QLabel* voiceCoilLabel = nullptr;
    // the first four Thiele/Small fields
    NoScrollSpinBox* fsSpin = nullptr;
    NoScrollSpinBox* vasSpin = nullptr;
    NoScrollSpinBox* qtsSpin = nullptr;
    NoScrollSpinBox* qesSpin = nullptr;
    // added mass
    NoScrollSpinBox* addedMassSpin = nullptr;
    QLabel* addedMassHint = nullptr;
    // subsonic filter
    QComboBox* subsonicCombo = nullptr;
    NoScrollSpinBox* subsonicFreqSpin = nullptr;
    // CHAMBERS tab
    QComboBox* encTypeCombo = nullptr;
    QLabel* boxVolLabel = nullptr;
    WheelWhenFocusedSpinBox* boxVolSpin = nullptr;
    QLabel* frontVolLabel = nullptr;
    WheelWhenFocusedSpinBox* frontVolSpin = nullptr;
    QLabel* frontFbLabel = nullptr;
    WheelWhenFocusedSpinBox* frontFbSpin = nullptr;
    QLabel* frontQlLabel = nullptr;
    WheelWhenFocusedSpinBox* frontQlSpin = nullptr;
    QLabel* chamberFbLabel = nullptr;
    QLabel* chamberQlLabel = nullptr;
    QLabel* rearFbLabel = nullptr;
    QLabel* rearQlLabel = nullptr;
    QLabel* infinityLabel = nullptr;
    QTabWidget* paramTabs = nullptr;
    // PORT tab: the main (or rear) port group's section and the front
    // section of a sixth-order bandpass
    QWidget* portPanel = nullptr;
    QLabel* portHeading = nullptr;
    QWidget* portRow = nullptr;
    QWidget* portShapeBox = nullptr;
    QWidget* portBracingBox = nullptr;
    DiagramView* diagramView = nullptr;
    PortGroupEditor* portEditor = nullptr;
    PortGroupEditor* frontPortEditor = nullptr;
    QWidget* frontPortSection = nullptr;
    // fields that mirror another field (twins)
    WheelWhenFocusedSpinBox* chamberFbSpin = nullptr;
    WheelWhenFocusedSpinBox* chamberQlSpin = nullptr;
    WheelWhenFocusedSpinBox* rearFbSpin = nullptr;
    WheelWhenFocusedSpinBox* rearQlSpin = nullptr;
    // the other five Thiele/Small fields
    NoScrollSpinBox* qmsSpin = nullptr;
    NoScrollSpinBox* reSpin = nullptr;
    NoScrollSpinBox* mmsSpin = nullptr;
    NoScrollSpinBox* blSpin = nullptr;
    NoScrollSpinBox* sdSpin = nullptr;
    // results grid
    QLabel* alphaValue = nullptr;
    QLabel* fcValue = nullptr;
    QLabel* qtcValue = nullptr;
    QLabel* f3Value = nullptr;
    QLabel* eta0Value = nullptr;
    QLabel* splValue = nullptr;
    QLabel* fcCaption = nullptr;
    QLabel* qtcCaption = nullptr;
    QLabel* splCaption = nullptr;
    QLabel* splUnit = nullptr;
    QLabel* smallSignalNote = nullptr; // what f₋₃, band and SPL are measured at
    QLabel* driverNote = nullptr;      // driver values that disagree; hidden otherwise
    // FILES group
    QLabel* fileStatusLabel = nullptr;
    QPushButton* exportPdfButton = nullptr;
    // plots
    QTabWidget* plotTabs = nullptr;
    ResponsePlot* responsePlot = nullptr;
    GroupDelayPlot* groupDelayPlot = nullptr;
    VoltagePlot* voltagePlot = nullptr;
    ExcursionPlot* excursionPlot = nullptr;
    PortVelocityPlot* portVelocityPlot = nullptr;
    MaxSplPlot* maxSplPlot = nullptr;
    // alignments
    QPushButton* alignBesselButton = nullptr;
    QPushButton* alignB2Button = nullptr;
    QPushButton* alignB4Button = nullptr;
    QPushButton* alignBP4FlatButton = nullptr;
    QPushButton* alignBP6FlatButton = nullptr;
    QLabel* closedBoxHint = nullptr;
    // APPLIED POWER bars
    NoScrollSpinBox* splPowerSpin = nullptr;
    NoScrollSpinBox* voltagePowerSpin = nullptr;
    NoScrollSpinBox* excursionPowerSpin = nullptr;
    NoScrollSpinBox* portVelocityPowerSpin = nullptr;
    // wiring
    QButtonGroup* wiringGroup = nullptr;
    QRadioButton* seriesRadio = nullptr;
    QRadioButton* parallelRadio = nullptr;
    QRadioButton* separateRadio = nullptr;
    // per-driver or total power, one pair per bar
    QRadioButton* splPerDriverRadio = nullptr;
    QRadioButton* voltagePerDriverRadio = nullptr;
    QRadioButton* excursionPerDriverRadio = nullptr;
    QRadioButton* portVelocityPerDriverRadio = nullptr;
    QRadioButton* splTotalRadio = nullptr;
    QRadioButton* voltageTotalRadio = nullptr;
    QRadioButton* excursionTotalRadio = nullptr;
    QRadioButton* portVelocityTotalRadio = nullptr;

    QList<FieldBinding> fields;
    // The library's kept rows and the choice over them; what each item shows
    // is as read: an action on the item checks that its row still holds that
    // driver.
    DriverSummaries* summaries = nullptr;
    DriverChoiceModel* choice = nullptr;
    // The choice's rows change under the combo box, which then moves its
    // current item by itself: no design takes that as a choice.
    bool choiceChanging = false;
    bool choiceWasQuiet = false;
    bool ownsSummaries = false;
    // Each library driver a design is bound to, as last read: a later read
    // that differs means the driver was edited since.
    QHash<int, DriverRecord> takenDrivers;
    // Drivers this program renamed since the last reading of the library:
    // their designs' automatic names follow.
    QSet<int> renamedHere;
    PlotRanges ranges;
    // The status line shows a success, in its mode's colour.
    bool fileStatusSuccess = false;
};
