// The page's widget tree: the left panel, the plot area with its power bars,
// and the DRIVER and CHAMBERS tabs with the results grid. Built once; every
// control gets its value before it is connected, so building runs no handler.
#include "EnclosureWidget.h"

#include "DriverChoiceModel.h"
#include "DriverSummaries.h"

#include "EnclosureFactories.h"
#include "ExcursionPlot.h"
#include "FieldBinding.h"
#include "GroupDelayPlot.h"
#include "MaxSplPlot.h"
#include "ModelNaming.h"
#include "ModelRowDelegate.h"
#include "PortVelocityPlot.h"
#include "ResponsePlot.h"
#include "ResultTexts.h"
#include "SpinBoxes.h"
#include "StoredLayouts.h"
#include "SubsonicFilter.h"
#include "Theme.h"
#include "TypeArrangement.h"
#include "VoltagePlot.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QDataStream>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// A one-pixel rule drawn in the theme's border colour; the max-height keeps a vertical layout from
// stretching it into a band, and both colour and background are set so the line shows whichever
// one the frame paints with.
QFrame* horizontalLine()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(
        Theme::expand(QStringLiteral("color:%border%; background:%border%; max-height:1px;")));
    return line;
}

// Captions sit right-aligned against their fields, and the form has no margins of its own, so only
// the enclosing panel's margins set the inset; setSpacing sets both the gap between rows and the
// gap between caption and field.
QFormLayout* paramForm(int spacing)
{
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setSpacing(spacing);
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

// Keeps a long driver choice from laying out all its items again while
// nothing about their size changed. Restyling the window, as a theme switch
// does, tells the combo box of a font change and its hidden list of a style
// change once for every widget above them, and each time the list lays out
// every item again. A font change of the combo box that changes nothing is
// dropped; a restyled hidden list is laid out when it shows.
class ChoiceLayoutGuard : public QObject {
public:
    // Parented to the combo box, so it is destroyed with it and needs no owner of its own. The
    // view is taken once here, and both event filters go through the single eventFilter below.
    ChoiceLayoutGuard(QComboBox* combo) : QObject(combo), combo(combo), view(combo->view())
    {
        combo->installEventFilter(this);
        view->installEventFilter(this);
    }

protected:
    // Returning true swallows the event; every other path hands it on unchanged. Events on the
    // combo box other than a font change, and events on the list other than restyles and Show,
    // always pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The first font change is always passed on and its font remembered. A later one whose
        // font equals the remembered font is dropped. For example, five font changes with the same
        // font during one theme switch reach the combo box once, while a change to a different
        // font passes and becomes the new remembered font.
        if (watched == combo && event->type() == QEvent::FontChange) {
            if (laidOutFont && *laidOutFont == combo->font())
                return true;
            laidOutFont = combo->font();
        } else if (watched == view) {
            const bool restyled =
                event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
            // A restyle of the list while its popup is closed is swallowed and only recorded, so a
            // theme switch that sends it many style and font changes costs no layout passes. A
            // restyle while the popup is open still passes through at once.
            if (restyled && !view->isVisible()) {
                stale = true;
                return true;
            }
            // A single layout pass happens just before the popup shows, however many restyles were
            // swallowed before it. The Show event is then handed on as usual.
            if (event->type() == QEvent::Show && stale) {
                stale = false;
                view->doItemsLayout();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* combo;
    QAbstractItemView* view;
    // Empty until the combo box's first font change, which is why that first change can never be
    // dropped.
    std::optional<QFont> laidOutFont;
    // Set when a restyle was swallowed while the popup was closed; cleared again on the next Show.
    bool stale = false;
};

// How wide the left panel opens: enough for the model list to show an
// automatic name of a make and model of common length whole, the figures
// after it being cut first.
int initialLeftPanelWidth(QWidget* panel, const QListWidget* list)
{
    // A vented 100 L design gives the automatic name a typical set of figures after the make and
    // model, so the measured width covers a realistic row.
    BoxModel typical;
    typical.encType = EncType::Vented;
    typical.volumeL = 100;
    const QString name = autoModelName(QStringLiteral("Acme Audio RS225-8"), typical);
    // The sheets give the list its font and paddings when they polish it.
    panel->ensurePolished();
    // The list sits inside the panel layout's margins (8 px on each side, from buildLeftPanel), so
    // those margins are added to the width the list itself needs.
    const QMargins margins = panel->layout()->contentsMargins();
    const int needed = ModelRowDelegate::viewWidthToShow(list, name, QSize(14, 14)) +
                       margins.left() + margins.right();
    // For example, a measured 180 px opens at 200 and a measured 450 px opens at the panel's 400
    // px maximum. The lower bound stays at or below the upper one because buildLeftPanel sets that
    // maximum to 400.
    return std::clamp(needed, 200, panel->maximumWidth());
}

// A panel in a frameless scroll area that lets the panel's own background show.
QScrollArea* scrolled(QWidget* panel)
{
    // With widgetResizable the panel is stretched to fill the area, and scroll bars appear only
    // once the area is smaller than the panel's minimum size.
    auto* area = new QScrollArea;
    area->setWidget(panel);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// The stretch factors decide which side gains or loses space when the splitter is resized. For
// example, a 4:0 pair gives all extra height to the first widget, and a 0:1 pair gives all extra
// width to the second.
void configureSplitter(QSplitter* splitter, int stretch0, int stretch1, const QList<int>& sizes)
{
    splitter->setStretchFactor(0, stretch0);
    splitter->setStretchFactor(1, stretch1);
    // Neither side can be dragged down to nothing, so neither the plots nor a parameter panel can
    // vanish behind a handle.
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    // Its handle colours come from the application sheet, by object name: a
    // sheet of its own would restyle the whole page under it on a switch.
    splitter->setHandleWidth(1);
    // Sizes are applied last, after the stretch and collapse settings. Qt scales them in
    // proportion when their total differs from the splitter's actual size.
    splitter->setSizes(sizes);
}

} // namespace

// Each binding ties a control to one BoxModel member. The number in each binding equals the value
// that control is given while the panels are built (40 L box, 60 Hz front tuning, 7 for front QL,
// 1 driver, 20 Hz subsonic corner). The six tuning and QL twins on the chambers panel are not in
// this list; they report through onTwinChanged instead.
void EnclosureWidget::bindFields()
{
    using B = FieldBinding;
    fields = {
        B::of(fsSpin, &BoxModel::fs, 0),
        B::of(vasSpin, &BoxModel::Vas_L, 0),
        B::of(qtsSpin, &BoxModel::Qts, 0),
        B::of(qesSpin, &BoxModel::Qes, 0),
        B::of(qmsSpin, &BoxModel::Qms, 0),
        B::of(reSpin, &BoxModel::Re, 0),
        B::of(mmsSpin, &BoxModel::mms_g, 0),
        B::of(blSpin, &BoxModel::BL, 0),
        B::of(sdSpin, &BoxModel::Sd_cm2, 0),
        B::of(boxVolSpin, &BoxModel::volumeL, 40),
        B::of(frontVolSpin, &BoxModel::volumeFront_L, 40).kept(),
        B::of(frontFbSpin, &BoxModel::fbFront, 60).kept(),
        B::of(frontQlSpin, &BoxModel::QLFront, 7).kept(),
        B::of(numDriversSpin, &BoxModel::numDrivers, 1),
        B::of(addedMassSpin, &BoxModel::addedMass_g, 0),
        B::of(subsonicCombo, &BoxModel::hpfOrder, 2, 0), // off, 2nd, 4th order
        B::of(subsonicFreqSpin, &BoxModel::hpfFreq, 20),
    };
}

// Builds the whole page once, in a fixed order: the panels and plots first, then the bindings,
// then the tabs, splitters and page layout, and finally the model list's connections.
void EnclosureWidget::buildUi()
{
    QWidget* leftPanel = buildLeftPanel();
    buildPlotArea();

    // Parameter tabs: DRIVER, CHAMBERS and PORT, each panel in its own scroll area.
    QWidget* driverPanel = buildDriverPanel();
    QWidget* chambersPanel = buildChambersPanel();
    buildPortPanel();
    // The bindings read the control pointers that the three build calls above have just filled in,
    // so this call has to come after them.
    bindFields();

    paramTabs = new QTabWidget;
    paramTabs->setObjectName(QStringLiteral("encParamTabs"));
    // Control heights are applied before each panel goes into its scroll area. frontPortSection is
    // included even though it is not a tab of its own here.
    applyControlHeights(driverPanel);
    applyControlHeights(chambersPanel);
    applyControlHeights(portPanel);
    applyControlHeights(frontPortSection);
    paramTabs->addTab(scrolled(driverPanel), QStringLiteral("DRIVER"));
    paramTabs->addTab(scrolled(chambersPanel), QStringLiteral("CHAMBERS"));
    paramTabs->addTab(scrolled(portPanel), QStringLiteral("PORT"));
    // Keeps some of the parameter tabs visible even when the vertical splitter is dragged all the
    // way towards them.
    paramTabs->setMinimumHeight(160);

    // Plots above the parameter tabs. The 4:0 stretch sends any extra height to the plots, and the
    // initial split is 540 to 380.
    auto* inner = named(new QSplitter(Qt::Vertical), "encPlotSplitter");
    inner->addWidget(plotTabs);
    inner->addWidget(paramTabs);
    configureSplitter(inner, 4, 0, {540, 380});

    auto* outer = named(new QSplitter(Qt::Horizontal, this), "encPageSplitter");
    outer->addWidget(leftPanel);
    outer->addWidget(inner);
    // The left panel's stretch of 0 keeps it at its opening width when the window widens; all
    // extra width goes to the plots and tabs, which start at 900.
    configureSplitter(outer, 0, 1, {initialLeftPanelWidth(leftPanel, modelList), 900});

    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(outer);

    // Connected only after the list and all panels exist, so a row change can never reach a
    // handler before the controls it sets have been built.
    connect(modelList, &QListWidget::currentRowChanged, this, &EnclosureWidget::onModelSelected);
    // Events on the list's viewport are routed to this widget's eventFilter, which also receives
    // events from the Thiele/Small line edits watched in buildDriverPanel.
    modelList->viewport()->installEventFilter(this);
    modelList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the list, Qt reports the context-menu position in viewport
    // coordinates.
    connect(modelList, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { chooseModelColor(pos); });
}

// The panel's 150 to 400 px width limits bound both user dragging and the opening width computed
// by initialLeftPanelWidth.
QWidget* EnclosureWidget::buildLeftPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("encLeftPanel"));
    panel->setMinimumWidth(150);
    panel->setMaximumWidth(400);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(8);

    auto* title = new QLabel(QStringLiteral("MODELS"));
    title->setStyleSheet(Theme::expand(QStringLiteral(
        "font-family:'IBM Plex Sans',sans-serif;font-size:8.5pt; font-weight:600; "
        "color:%accent%;letter-spacing:2px; padding:2px 0 6px 0;border-bottom:1px solid "
        "%border%;")));
    layout->addWidget(title);

    modelList = named(new QListWidget, "modelList");
    // Rows are moved by dragging within the list itself, with a move as the default action, so a
    // drop never copies a row.
    modelList->setDragDropMode(QAbstractItemView::InternalMove);
    modelList->setDefaultDropAction(Qt::MoveAction);
    modelList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cut row keeps the design's name and cuts its figures first; the
    // tooltip has it all.
    modelList->setItemDelegate(new ModelRowDelegate(modelList));
    modelList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    modelList->setWordWrap(false);
    // The stretch of 1 gives the list all of the panel's spare height, pushing the buttons and the
    // files group towards the bottom.
    layout->addWidget(modelList, 1);

    auto* addButton = named(makeListButton(QStringLiteral("+ ADD"), true), "addModelButton");
    auto* removeButton =
        named(makeListButton(QStringLiteral("− REMOVE"), false), "removeModelButton");
    auto* duplicateButton =
        named(makeListButton(QStringLiteral("DUPLICATE"), false), "duplicateModelButton");
    auto* renameButton =
        named(makeListButton(QStringLiteral("RENAME"), false), "renameModelButton");
    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(4);
    firstRow->addWidget(addButton);
    firstRow->addWidget(removeButton);
    auto* secondRow = new QHBoxLayout;
    secondRow->setSpacing(4);
    secondRow->addWidget(duplicateButton);
    secondRow->addWidget(renameButton);
    layout->addLayout(firstRow);
    layout->addLayout(secondRow);
    connect(addButton, &QPushButton::clicked, this, &EnclosureWidget::onAddModel);
    connect(removeButton, &QPushButton::clicked, this, &EnclosureWidget::onRemoveModel);
    connect(duplicateButton, &QPushButton::clicked, this, &EnclosureWidget::onDuplicateModel);
    connect(renameButton, &QPushButton::clicked, this, &EnclosureWidget::onRenameModel);

    // A rule separates the model buttons from the FILES group that follows.
    layout->addWidget(horizontalLine());
    buildFilesGroup(layout);
    return panel;
}

// The parameter named panel is the left panel's layout; the title, buttons and status label are
// appended to it in order.
void EnclosureWidget::buildFilesGroup(QVBoxLayout* panel)
{
    auto* title = new QLabel(QStringLiteral("FILES"));
    title->setStyleSheet(Theme::expand(
        QStringLiteral("font-family:'IBM Plex Sans',sans-serif;font-size:8.5pt; font-weight:600; "
                       "color:%accent%;letter-spacing:2px; padding:2px 0 4px 0;")));
    panel->addWidget(title);

    auto* saveModel =
        named(makeFileButton(QStringLiteral("Save Model  ·  .corvm")), "saveModelButton");
    auto* loadModel =
        named(makeFileButton(QStringLiteral("Load Model  ·  .corvm")), "loadModelButton");
    auto* saveProject =
        named(makeFileButton(QStringLiteral("Save Project  ·  .corvp")), "saveProjectButton");
    auto* loadProject =
        named(makeFileButton(QStringLiteral("Load Project  ·  .corvp")), "loadProjectButton");
    // The only file button stored in a member; the other four remain local variables once
    // connected.
    exportPdfButton =
        named(makeFileButton(QStringLiteral("Export PDF  ·  .pdf")), "exportPdfButton");
    exportPdfButton->setToolTip(QStringLiteral("Export the current project as a PDF report"));
    panel->addWidget(saveModel);
    panel->addWidget(loadModel);
    panel->addWidget(horizontalLine());
    panel->addWidget(saveProject);
    panel->addWidget(loadProject);
    panel->addWidget(exportPdfButton);
    connect(saveModel, &QPushButton::clicked, this, &EnclosureWidget::onSaveModel);
    connect(loadModel, &QPushButton::clicked, this, &EnclosureWidget::onLoadModel);
    connect(saveProject, &QPushButton::clicked, this, &EnclosureWidget::onSaveProject);
    connect(loadProject, &QPushButton::clicked, this, &EnclosureWidget::onLoadProject);
    connect(exportPdfButton, &QPushButton::clicked, this, &EnclosureWidget::onExportPdf);

    // The stretch pushes the status label to the bottom of the panel, below all the file buttons.
    panel->addStretch(1);
    fileStatusLabel = named(new QLabel, "fileStatusLabel");
    fileStatusLabel->setWordWrap(true);
    // Names from files and drivers reach this line: it never renders markup.
    fileStatusLabel->setTextFormat(Qt::PlainText);
    fileStatusLabel->setStyleSheet(Theme::expand(
        QStringLiteral("color:%error%; font-family:'IBM Plex Mono',monospace; font-size:8pt;")));
    panel->addWidget(fileStatusLabel);
}

// Creates the six plots, wraps four of them in power bars, and places them all on the plot tabs.
// The bars fill the spin box and radio members through references, so those members are only
// usable after the four buildPowerBar calls.
void EnclosureWidget::buildPlotArea()
{
    responsePlot = named(new ResponsePlot, "responsePlot");
    groupDelayPlot = named(new GroupDelayPlot, "groupDelayPlot");
    voltagePlot = named(new VoltagePlot, "voltagePlot");
    excursionPlot = named(new ExcursionPlot, "excursionPlot");
    portVelocityPlot = named(new PortVelocityPlot, "portVelocityPlot");
    maxSplPlot = named(new MaxSplPlot, "maxSplPlot");

    QWidget* voltageBar = buildPowerBar(voltagePlot, voltagePowerSpin, voltagePerDriverRadio,
                                        voltageTotalRadio, &EnclosureWidget::onPowerChanged);
    QWidget* excursionBar =
        buildPowerBar(excursionPlot, excursionPowerSpin, excursionPerDriverRadio,
                      excursionTotalRadio, &EnclosureWidget::onPowerChanged);
    QWidget* portVelocityBar =
        buildPowerBar(portVelocityPlot, portVelocityPowerSpin, portVelocityPerDriverRadio,
                      portVelocityTotalRadio, &EnclosureWidget::onPowerChanged);
    QWidget* splBar = buildPowerBar(responsePlot, splPowerSpin, splPerDriverRadio, splTotalRadio,
                                    &EnclosureWidget::onPowerChanged);
    // These names can only be set now, since the members were null until buildPowerBar wrote them.
    voltagePowerSpin->setObjectName(QStringLiteral("voltagePowerSpin"));
    excursionPowerSpin->setObjectName(QStringLiteral("excursionPowerSpin"));
    portVelocityPowerSpin->setObjectName(QStringLiteral("portVelocityPowerSpin"));
    splPowerSpin->setObjectName(QStringLiteral("splPowerSpin"));
    voltagePerDriverRadio->setObjectName(QStringLiteral("voltagePerDriverRadio"));
    excursionPerDriverRadio->setObjectName(QStringLiteral("excursionPerDriverRadio"));
    portVelocityPerDriverRadio->setObjectName(QStringLiteral("portVelocityPerDriverRadio"));
    splPerDriverRadio->setObjectName(QStringLiteral("splPerDriverRadio"));
    voltageTotalRadio->setObjectName(QStringLiteral("voltageTotalRadio"));
    excursionTotalRadio->setObjectName(QStringLiteral("excursionTotalRadio"));
    portVelocityTotalRadio->setObjectName(QStringLiteral("portVelocityTotalRadio"));
    splTotalRadio->setObjectName(QStringLiteral("splTotalRadio"));

    const QList<PlotBase*> powerPlots = {voltagePlot, excursionPlot, portVelocityPlot,
                                         responsePlot};
    // All four power plots start from the voltage bar's spin value.
    for (PlotBase* plot : powerPlots)
        plot->setPower(voltagePowerSpin->value());
    // toggled fires on both check and uncheck, so clearing a per-driver radio calls
    // setPerDriverMode with false.
    for (QRadioButton* radio : {splPerDriverRadio, voltagePerDriverRadio, excursionPerDriverRadio,
                                portVelocityPerDriverRadio})
        connect(radio, &QRadioButton::toggled, this,
                [this](bool checked) { setPerDriverMode(checked); });
    // Each of the four plots starts in per-driver mode, set directly on the plot rather than
    // through a radio button's handler.
    for (PlotBase* plot :
         {static_cast<PlotBase*>(responsePlot), static_cast<PlotBase*>(voltagePlot),
          static_cast<PlotBase*>(excursionPlot), static_cast<PlotBase*>(portVelocityPlot)})
        plot->setPowerPerDriver(true);

    plotTabs = named(new QTabWidget, "encPlotTabs");
    plotTabs->addTab(splBar, QStringLiteral("SPL"));
    plotTabs->addTab(groupDelayPlot, QStringLiteral("GROUP DELAY"));
    plotTabs->addTab(voltageBar, QStringLiteral("POWER / Z"));
    plotTabs->addTab(excursionBar, QStringLiteral("EXCURSION"));
    plotTabs->addTab(portVelocityBar, QStringLiteral("PORT V"));
    plotTabs->addTab(maxSplPlot, QStringLiteral("MAX SPL"));
    // The index is positional: 4 is the PORT V tab, the fifth tab added above. Inserting a tab
    // before it would disable a different one.
    plotTabs->setTabEnabled(4, false);
}

// Fills spin, perDriver and total through their reference and pointer arguments, so the caller's
// members are set when this returns. The bar stacks a caption-and-controls row above the plot.
QWidget* EnclosureWidget::buildPowerBar(QWidget* plot, NoScrollSpinBox*& spin,
                                        QRadioButton*& perDriver, QRadioButton*& total,
                                        void (EnclosureWidget::*handler)(double))
{
    auto* bar = new QWidget;
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("APPLIED POWER"));
    caption->setStyleSheet(Theme::expand(
        QStringLiteral("color:%accent%; font-family:'IBM Plex Sans',sans-serif;font-weight:600; "
                       "font-size:8.5pt; letter-spacing:1.5px;padding-right:8px;")));
    row->addWidget(caption);
    spin = makePowerSpin();
    row->addWidget(spin);
    // Each spin reports to the handler given; all four calls in buildPlotArea pass onPowerChanged.
    connect(spin, &QDoubleSpinBox::valueChanged, this, handler);
    // Returns the per-driver radio and writes the total radio through the pointer.
    perDriver = addPowerModeRadios(this, row, &total);
    row->addStretch(1);

    layout->addLayout(row);
    // The plot is reparented into the bar and given all of the bar's spare height.
    layout->addWidget(plot, 1);
    return bar;
}

// Lays out, from left to right, a column of driver choice, wiring, added mass, subsonic and
// alignment controls, then two forms holding the nine Thiele/Small fields.
QWidget* EnclosureWidget::buildDriverPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("encParamPanel"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("DRIVER"));
    title->setStyleSheet(sectionTitleStyle());
    column->addWidget(title);

    driverCombo = named(new QComboBox, "driverCombo");
    // The combo box shows the shared choice model; the connections below keep its current item on
    // the design's driver while that model changes.
    driverCombo->setModel(choice);
    // The combo box moves its current item by itself as rows come and go;
    // the current design's driver is shown again after each change.
    const auto changing = [this] {
        if (choiceChanging)
            return;
        choiceChanging = true;
        choiceWasQuiet = driverCombo->blockSignals(true);
    };
    // showChosenDriver runs while signals are still blocked, so the index it sets cannot reach
    // onDriverChanged. The saved blocking state is restored only afterwards.
    const auto changed = [this] {
        if (!choiceChanging)
            return;
        choiceChanging = false;
        showChosenDriver();
        driverCombo->blockSignals(choiceWasQuiet);
    };
    connect(choice, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    connect(choice, &QAbstractItemModel::modelReset, this, changed);
    connect(choice, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(choice, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(choice, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(choice, &QAbstractItemModel::rowsInserted, this, changed);
    connect(choice, &QAbstractItemModel::layoutAboutToBeChanged, this, changing);
    connect(choice, &QAbstractItemModel::layoutChanged, this, changed);
    // After each readingEnded from the summaries, the design's driver is shown again.
    connect(summaries, &DriverSummaries::readingEnded, this, [this] { showChosenDriver(); });
    driverCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    driverCombo->setMinimumWidth(180);
    // A library can offer a hundred thousand drivers. Measuring every text
    // for the width, or every item for the popup, would stall the page; the
    // width is set by a typical name instead, and items are one line high.
    driverCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy, the combo box's width comes from 24 characters instead of from its items'
    // texts.
    driverCombo->setMinimumContentsLength(24);
    // The list takes the first item's size for every row instead of measuring each one.
    if (auto* list = qobject_cast<QListView*>(driverCombo->view()))
        list->setUniformItemSizes(true);
    // Owned by the combo box through its parent, so no pointer to it is kept.
    new ChoiceLayoutGuard(driverCombo);
    column->addWidget(driverCombo);
    driverLibraryNote = named(new QLabel(QStringLiteral("Cannot read the driver library: only "
                                                        "manual entry can be chosen.")),
                              "driverLibraryNote");
    driverLibraryNote->setTextFormat(Qt::PlainText);
    driverLibraryNote->setWordWrap(true);
    driverLibraryNote->setStyleSheet(driverNoteStyle());
    // The note starts hidden.
    driverLibraryNote->hide();
    column->addWidget(driverLibraryNote);

    auto* resetButton = named(new QPushButton(QStringLiteral("Reset")), "resetDriverButton");
    resetButton->setStyleSheet(Theme::expand(
        QStringLiteral(
            "QPushButton{background:transparent;color:%text2%;border:1px solid "
            "%border2%;border-radius:0px;padding:3px 10px;font-size:8pt;}QPushButton:hover{border-"
            "color:%accent%;color:%accentLt%;}") +
        disabledButtonRule()));
    column->addWidget(resetButton);

    viewParamsButton =
        named(new QPushButton(QStringLiteral("View Parameters…")), "viewParamsButton");
    viewParamsButton->setStyleSheet(Theme::expand(
        QStringLiteral("QPushButton{background:%accent%;color:%page%;border:1px solid "
                       "%accent%;border-radius:0px;padding:3px 10px;font-size:8pt;font-weight:600;}"
                       "QPushButton:hover{background:%accentHov%;border-color:%accentHov%;}") +
        disabledButtonRule()));
    // Starts disabled.
    viewParamsButton->setEnabled(false);
    column->addWidget(viewParamsButton);

    auto* driversRow = new QHBoxLayout;
    driversRow->setSpacing(4);
    driversRow->addWidget(makeFormCaption(QStringLiteral("# Drivers:")));
    numDriversSpin = named(new NoScrollIntSpinBox, "numDriversSpin");
    // The range comes from FieldRanges::driverCount, cast to int for the integer spin box.
    numDriversSpin->setRange(int(FieldRanges::driverCount.min), int(FieldRanges::driverCount.max));
    numDriversSpin->setValue(1);
    numDriversSpin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    numDriversSpin->setFixedWidth(55);
    driversRow->addWidget(numDriversSpin);
    seriesRadio = named(new QRadioButton(QStringLiteral("Series")), "seriesRadio");
    parallelRadio = named(new QRadioButton(QStringLiteral("Parallel")), "parallelRadio");
    separateRadio = named(new QRadioButton(QStringLiteral("Separate")), "separateRadio");
    // Button ids follow the list order: series 0, parallel 1, separate 2. Reordering the list
    // changes the ids.
    wiringGroup = new QButtonGroup(this);
    wiringGroup->setObjectName(QStringLiteral("wiringGroup"));
    int wiringId = 0;
    for (QRadioButton* radio : {seriesRadio, parallelRadio, separateRadio}) {
        radio->setStyleSheet(Theme::expand(
            QStringLiteral("color:%muted%; font-family:'IBM Plex Mono',monospace; font-size:8pt; "
                           "padding-left:4px;")));
        wiringGroup->addButton(radio, wiringId++);
        driversRow->addWidget(radio);
    }
    seriesRadio->setChecked(true);
    // idClicked fires only on a user's click, not on setChecked, so the default choice of series
    // above calls no handler.
    connect(wiringGroup, &QButtonGroup::idClicked, this, &EnclosureWidget::onParamChanged);
    driversRow->addStretch(1);
    column->addLayout(driversRow);

    // Starts with the text voiceCoilText gives for a null argument.
    voiceCoilLabel = named(new QLabel(voiceCoilText(nullptr)), "voiceCoilLabel");
    voiceCoilLabel->setStyleSheet(Theme::expand(
        QStringLiteral("color:%muted%; font-family:'IBM Plex Mono',monospace;font-size:8.5pt; "
                       "letter-spacing:1px;")));
    column->addWidget(voiceCoilLabel);

    // The same tooltip is set on both the caption and the spin box, so hovering either one shows
    // it.
    const QString massTip =
        QStringLiteral("Extra cone mass (e.g. felt ring, mass-loading test).\nShifts fₛ, Qts, Qes, "
                       "Qms; Vas / Cms / BL / Sd / Rₑ unchanged.");
    auto* massRow = new QHBoxLayout;
    massRow->setSpacing(4);
    QLabel* massCaption = makeFormCaption(QStringLiteral("Added mass:"));
    massCaption->setToolTip(massTip);
    massRow->addWidget(massCaption);
    // Two decimals in 0.5 g steps, starting at zero.
    addedMassSpin =
        named(makeSpin(FieldRanges::addedMass, 2, 0.5, QStringLiteral(" g")), "addedMassSpin");
    addedMassSpin->setValue(0);
    addedMassSpin->setFixedWidth(82);
    addedMassSpin->setToolTip(massTip);
    massRow->addWidget(addedMassSpin);
    massRow->addStretch(1);
    column->addLayout(massRow);

    addedMassHint = named(new QLabel, "addedMassHint");
    addedMassHint->setStyleSheet(addedMassHintStyle());
    addedMassHint->hide();
    column->addWidget(addedMassHint);

    const QString subsonicTip = QStringLiteral(
        "High-pass protection filter ahead of the amplifier.\nReduces excursion and port "
        "velocity below the corner;\nSPL, excursion, group delay and power plots reflect it.\n(Max "
        "SPL is unaffected — the physical ceiling stays the same.)");
    auto* subsonicRow = new QHBoxLayout;
    subsonicRow->setSpacing(4);
    QLabel* subsonicCaption = makeFormCaption(QStringLiteral("Subsonic:"));
    subsonicCaption->setToolTip(subsonicTip);
    subsonicRow->addWidget(subsonicCaption);
    subsonicCombo = named(new QComboBox, "subsonicCombo");
    // Items are added in the order of subsonicSlopeNames, so each item's index follows that order.
    for (const char* name : subsonicSlopeNames)
        subsonicCombo->addItem(QString::fromUtf8(name));
    subsonicCombo->setToolTip(subsonicTip);
    subsonicRow->addWidget(subsonicCombo);
    subsonicFreqSpin =
        named(makeSpin(FieldRanges::subsonicFreq, 1, 1, QStringLiteral(" Hz")), "subsonicFreqSpin");
    subsonicFreqSpin->setValue(20);
    subsonicFreqSpin->setFixedWidth(82);
    // Starts disabled while the combo box sits at its first item.
    subsonicFreqSpin->setEnabled(false);
    subsonicFreqSpin->setToolTip(QStringLiteral("Filter corner (−3 dB) frequency"));
    subsonicRow->addWidget(subsonicFreqSpin);
    subsonicRow->addStretch(1);
    column->addLayout(subsonicRow);

    closedBoxHint = named(new QLabel, "closedBoxHint");
    closedBoxHint->setStyleSheet(Theme::expand(
        QStringLiteral("color:%accentLt%; font-family:'IBM Plex Mono',monospace; font-size:8pt;")));
    closedBoxHint->setWordWrap(true);
    closedBoxHint->hide();
    column->addWidget(closedBoxHint);

    alignBesselButton = named(makeAlignButton(QStringLiteral("Bessel")), "alignBesselButton");
    alignB2Button = named(makeAlignButton(QStringLiteral("Butterworth")), "alignB2Button");
    alignB4Button = named(makeAlignButton(QStringLiteral("B4 vented")), "alignB4Button");
    alignBP4FlatButton = named(makeAlignButton(QStringLiteral("BP4 flat")), "alignBP4FlatButton");
    alignBP6FlatButton = named(makeAlignButton(QStringLiteral("BP6 flat")), "alignBP6FlatButton");
    for (QPushButton* button :
         {alignBesselButton, alignB2Button, alignB4Button, alignBP4FlatButton, alignBP6FlatButton})
        column->addWidget(button);
    // Of the five alignment buttons, only Bessel and Butterworth are visible at start.
    alignB4Button->hide();
    alignBP4FlatButton->hide();
    alignBP6FlatButton->hide();
    connect(alignBesselButton, &QPushButton::clicked, this, &EnclosureWidget::onAlignBessel);
    connect(alignB2Button, &QPushButton::clicked, this, &EnclosureWidget::onAlignB2);
    connect(alignB4Button, &QPushButton::clicked, this, &EnclosureWidget::onAlignB4);
    connect(alignBP4FlatButton, &QPushButton::clicked, this, &EnclosureWidget::onAlignBP4Flat);
    connect(alignBP6FlatButton, &QPushButton::clicked, this, &EnclosureWidget::onAlignBP6Flat);
    column->addStretch(1);

    // All of these connections are made after every control above has its starting value, so
    // building runs none of these handlers.
    connect(driverCombo, &QComboBox::currentIndexChanged, this, &EnclosureWidget::onDriverChanged);
    connect(resetButton, &QPushButton::clicked, this, &EnclosureWidget::onResetToDriver);
    connect(viewParamsButton, &QPushButton::clicked, this, &EnclosureWidget::onViewDriverParams);
    connect(numDriversSpin, &QSpinBox::valueChanged, this, [this] { onParamChanged(); });
    connect(addedMassSpin, &QDoubleSpinBox::valueChanged, this, &EnclosureWidget::onParamChanged);
    connect(subsonicCombo, &QComboBox::currentIndexChanged, this,
            &EnclosureWidget::onSubsonicChanged);
    connect(subsonicFreqSpin, &QDoubleSpinBox::valueChanged, this,
            &EnclosureWidget::onParamChanged);
    layout->addLayout(column);

    // The nine Thiele/Small fields; each inner line edit is watched for the
    // double-click that asks to unlock them. A value never entered shows as
    // not set and stays 0 in the design, which then computes nothing from it.
    struct TsField {
        // Points at the member field, so makeTsField can store the spin box it creates there.
        NoScrollSpinBox** member;
        const char* name;
        const char* caption;
        FieldLimit limit; // the library's, so every stored value shows as it is
        double step;
        const char* suffix;
    };
    // The first four fields go in the first form.
    const TsField first[] = {
        {&fsSpin, "fsSpin", "fₛ:", DatasheetLimits::fs, 0.1, " Hz"},
        {&vasSpin, "vasSpin", "Vas:", DatasheetLimits::Vas, 0.1, " L"},
        {&qtsSpin, "qtsSpin", "Qts:", DatasheetLimits::Qts, 0.01, ""},
        {&qesSpin, "qesSpin", "Qes:", DatasheetLimits::Qes, 0.01, ""},
    };
    // The remaining five go in the second form.
    const TsField second[] = {
        {&qmsSpin, "qmsSpin", "Qms:", DatasheetLimits::Qms, 0.1, ""},
        {&reSpin, "reSpin", "Rₑ:", DatasheetLimits::Re, 0.1, " Ω"},
        {&mmsSpin, "mmsSpin", "mms:", DatasheetLimits::mms, 0.1, " g"},
        {&blSpin, "blSpin", "BL:", DatasheetLimits::BL, 0.1, " Tm"},
        {&sdSpin, "sdSpin", "Sᵈ:", DatasheetLimits::Sd, 1, " cm²"},
    };
    // The spin box's range and decimals come from the library limit through shownRange, so a
    // stored value is neither rounded nor clamped when shown.
    const auto makeTsField = [](const TsField& f) {
        const FieldRange range = FieldRanges::shownRange(f.limit);
        auto* spin = named(new UnsetSpinBox(range.min, range.max), f.name);
        spin->setDecimals(f.limit.decimals);
        spin->setSingleStep(f.step);
        spin->setSuffix(QString::fromUtf8(f.suffix));
        spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        *f.member = spin;
        return spin;
    };
    // Only the spin box's inner line edit is watched; if no line edit is found, nothing is
    // installed.
    const auto watch = [this](NoScrollSpinBox* spin) {
        if (auto* edit = spin->findChild<QLineEdit*>())
            edit->installEventFilter(this);
    };

    // The first form builds all its rows first, then connects them, then watches them. The second
    // form does all three per field; either way, every one of the nine spin boxes ends up
    // connected and watched.
    QFormLayout* form1 = paramForm(3);
    for (const TsField& f : first)
        form1->addRow(makeFormCaption(QString::fromUtf8(f.caption)), makeTsField(f));
    for (const TsField& f : first)
        connect(*f.member, &QDoubleSpinBox::valueChanged, this, &EnclosureWidget::onParamChanged);
    for (const TsField& f : first)
        watch(*f.member);
    layout->addLayout(form1);

    QFormLayout* form2 = paramForm(3);
    for (const TsField& f : second) {
        NoScrollSpinBox* spin = makeTsField(f);
        form2->addRow(makeFormCaption(QString::fromUtf8(f.caption)), spin);
        watch(spin);
        connect(spin, &QDoubleSpinBox::valueChanged, this, &EnclosureWidget::onParamChanged);
    }
    layout->addLayout(form2);

    // Called only once all nine spin boxes exist.
    lockDriverParams();
    layout->addStretch(1);
    return panel;
}

// A form of chamber fields is laid out beside a results grid that has notes under it. At the start
// only the type and BOX VOL rows are visible.
QWidget* EnclosureWidget::buildChambersPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("encChambersPanel"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(12);

    QFormLayout* form = paramForm(3);
    encTypeCombo = named(new QComboBox, "encTypeCombo");
    encTypeCombo->addItems(typeChoiceTexts());
    form->addRow(makeFormCaption(QStringLiteral("Type:")), encTypeCombo);

    // Fields that show one model value on two tabs share their range and
    // decimals, so neither rounds or clamps what the other shows: every
    // tuning takes 1 … 1000 Hz at one decimal, every QL 0.5 … 50 at two.
    const auto caption = [](const char* text, const char* name, const QString& style) {
        auto* label = named(new QLabel(QString::fromUtf8(text)), name);
        label->setStyleSheet(style);
        return label;
    };
    const QString titleStyle = sectionTitleStyle();
    boxVolLabel = caption("BOX VOL", "boxVolLabel", titleStyle);
    boxVolSpin =
        named(makeFocusSpin(FieldRanges::volume, 2, 1, QStringLiteral(" L")), "boxVolSpin");
    // These starting values match the numbers in bindFields.
    boxVolSpin->setValue(40);
    form->addRow(boxVolLabel, boxVolSpin);
    chamberFbLabel = caption("fb", "chamberFbLabel", titleStyle);
    chamberFbSpin =
        named(makeFocusSpin(FieldRanges::tuning, 1, 1, QStringLiteral(" Hz")), "chamberFbSpin");
    chamberFbSpin->setValue(35);
    form->addRow(chamberFbLabel, chamberFbSpin);
    chamberQlLabel = caption("QL", "chamberQlLabel", titleStyle);
    chamberQlSpin = named(makeFocusSpin(FieldRanges::ql, 2, 0.1, QString()), "chamberQlSpin");
    chamberQlSpin->setValue(7);
    form->addRow(chamberQlLabel, chamberQlSpin);
    rearFbLabel = caption("REAR fb", "rearFbLabel", titleStyle);
    rearFbSpin =
        named(makeFocusSpin(FieldRanges::tuning, 1, 0.5, QStringLiteral(" Hz")), "rearFbSpin");
    rearFbSpin->setValue(35);
    form->addRow(rearFbLabel, rearFbSpin);
    rearQlLabel = caption("REAR QL", "rearQlLabel", titleStyle);
    rearQlSpin = named(makeFocusSpin(FieldRanges::ql, 2, 0.5, QString()), "rearQlSpin");
    rearQlSpin->setValue(7);
    form->addRow(rearQlLabel, rearQlSpin);
    frontVolLabel = caption("FRONT VOL", "frontVolLabel", frontCaptionStyle());
    frontVolSpin =
        named(makeFocusSpin(FieldRanges::volume, 2, 1, QStringLiteral(" L")), "frontVolSpin");
    frontVolSpin->setValue(40);
    form->addRow(frontVolLabel, frontVolSpin);
    frontFbLabel = caption("FRONT fb", "frontFbLabel", frontCaptionStyle());
    frontFbSpin =
        named(makeFocusSpin(FieldRanges::tuning, 1, 0.5, QStringLiteral(" Hz")), "frontFbSpin");
    frontFbSpin->setValue(60);
    form->addRow(frontFbLabel, frontFbSpin);
    frontQlLabel = caption("FRONT QL", "frontQlLabel", frontCaptionStyle());
    frontQlSpin = named(makeFocusSpin(FieldRanges::ql, 2, 0.5, QString()), "frontQlSpin");
    frontQlSpin->setValue(7);
    form->addRow(frontQlLabel, frontQlSpin);
    // The front and rear rows start hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{
             frontVolLabel, frontVolSpin, frontFbLabel, frontFbSpin, frontQlLabel, frontQlSpin,
             rearFbLabel, rearFbSpin, rearQlLabel, rearQlSpin})
        w->hide();

    // A large infinity sign spans a whole form row and starts hidden.
    infinityLabel = named(new QLabel(QStringLiteral("∞")), "infinityLabel");
    infinityLabel->setAlignment(Qt::AlignCenter);
    infinityLabel->setStyleSheet(Theme::expand(
        QStringLiteral("font-family:'IBM Plex Sans',sans-serif; font-weight:300;font-size:64pt; "
                       "color:%accent%; padding:4px 0 4px 0;")));
    form->addRow(infinityLabel);
    infinityLabel->hide();

    // The two volume fields report straight to onParamChanged.
    connect(boxVolSpin, &QDoubleSpinBox::valueChanged, this, &EnclosureWidget::onParamChanged);
    connect(frontVolSpin, &QDoubleSpinBox::valueChanged, this, &EnclosureWidget::onParamChanged);
    // Each twin passes itself to onTwinChanged, so one handler knows which of the six fields
    // changed.
    for (QDoubleSpinBox* twin : std::initializer_list<QDoubleSpinBox*>{
             chamberFbSpin, chamberQlSpin, frontFbSpin, frontQlSpin, rearFbSpin, rearQlSpin})
        connect(twin, &QDoubleSpinBox::valueChanged, this, [this, twin] { onTwinChanged(twin); });
    // The plain fb and QL rows are hidden as well, leaving only Type and BOX VOL visible.
    for (QWidget* w : std::initializer_list<QWidget*>{chamberFbLabel, chamberFbSpin, chamberQlLabel,
                                                      chamberQlSpin})
        w->hide();
    // The type combo box is connected last, after every row has its value and visibility.
    connect(encTypeCombo, &QComboBox::currentIndexChanged, this,
            &EnclosureWidget::onEncTypeChanged);
    layout->addLayout(form);

    auto* results = new QGridLayout;
    results->setHorizontalSpacing(10);
    results->setVerticalSpacing(4);
    results->setContentsMargins(2, 4, 2, 4);
    // The out-parameter for captions that are not kept; each row that does not keep its caption
    // overwrites it.
    QLabel* unkept = nullptr;
    addResultRow(results, 0, QStringLiteral("α:"), alphaValue, QString(), unkept,
                 QStringLiteral("Compliance ratio α = Vas / Vb — air-spring stiffness relative "
                                "to the driver suspension."));
    addResultRow(results, 1, QStringLiteral("Fc:"), fcValue, QStringLiteral("Hz"), fcCaption,
                 QStringLiteral("System resonance: Fc (sealed), fb (vented tuning) or fb_f "
                                "(bandpass front chamber)."));
    addResultRow(results, 2, QStringLiteral("Qtc:"), qtcValue, QString(), qtcCaption,
                 QStringLiteral("Total system Q at Fc. 0.707 = maximally flat (B2); below ≈0.5 "
                                "overdamped, above ≈1.1 underdamped/peaky. For bandpass this row "
                                "shows passband ripple instead."));
    addResultRow(results, 3, QStringLiteral("f₋₃:"), f3Value, QStringLiteral("Hz"), unkept,
                 QStringLiteral("Low-frequency −3 dB corner of the modelled response (for "
                                "bandpass the passband edges), at 1 W without port compression: "
                                "at high power the plotted curve's −3 dB points lie elsewhere."));
    addResultRow(results, 4, QStringLiteral("η₀:"), eta0Value, QStringLiteral("%"), unkept,
                 QStringLiteral("Reference efficiency — acoustic output per electrical watt."));
    addResultRow(results, 5, QStringLiteral("SPL:"), splValue, QStringLiteral("dB"), splCaption,
                 QStringLiteral("Reference sensitivity at 1 W / 1 m implied by η₀ (for bandpass "
                                "the passband level), at 1 W without port compression."));
    // A note stands in the level's place without its unit.
    splUnit = qobject_cast<QLabel*>(results->itemAtPosition(5, 2)->widget());
    // The style sheet keys on the grid's own object names, so the members are
    // named in a property that tests and tools can look up.
    const std::pair<QLabel*, const char*> members[] = {
        {alphaValue, "alphaValue"}, {fcValue, "fcValue"},       {qtcValue, "qtcValue"},
        {f3Value, "f3Value"},       {eta0Value, "eta0Value"},   {splValue, "splValue"},
        {fcCaption, "fcCaption"},   {qtcCaption, "qtcCaption"}, {splCaption, "splCaption"},
        {splUnit, "splUnit"}};
    // Each label receives its own name in the member property.
    for (const auto& [label, name] : members)
        label->setProperty("member", QLatin1String(name));
    // The notes stand under the grid, in its column.
    auto* resultsColumn = new QVBoxLayout;
    // Width the notes bring goes beside the grid, not between its columns.
    results->setColumnStretch(3, 1);
    resultsColumn->addLayout(results);
    // Two short lines rather than word wrap: the panel keeps its width.
    smallSignalNote = named(new QLabel(QStringLiteral("f₋₃, band and SPL: small signal,\n"
                                                      "1 W, no port compression.")),
                            "smallSignalNote");
    smallSignalNote->setStyleSheet(resultsNoteStyle());
    resultsColumn->addWidget(smallSignalNote);
    driverNote = named(new QLabel, "driverNote");
    driverNote->setTextFormat(Qt::PlainText);
    driverNote->setWordWrap(true);
    driverNote->setStyleSheet(driverNoteStyle());
    driverNote->hide();
    resultsColumn->addWidget(driverNote);
    resultsColumn->addStretch(1);
    layout->addLayout(resultsColumn);
    layout->addStretch(1);
    return panel;
}

namespace {

// Marks the page's own splitter state, so a foreign byte array is refused.
constexpr quint32 splitterStateMagic = 0x45'4E'43'53; // "ENCS"

} // namespace

// Writes the marker, then the page splitter's state, then the plot splitter's state;
// restoreSplitterState reads them back in that same order. The splitters are found by the names
// buildUi gives them, so this needs buildUi to have run.
QByteArray EnclosureWidget::splitterState() const
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << splitterStateMagic
        << findChild<QSplitter*>(QStringLiteral("encPageSplitter"))->saveState()
        << findChild<QSplitter*>(QStringLiteral("encPlotSplitter"))->saveState();
    return state;
}

// Either both splitters are resized or neither is. A short or corrupt array, a wrong marker, or a
// refused size list returns false before any splitter moves.
bool EnclosureWidget::restoreSplitterState(const QByteArray& state)
{
    QDataStream in(state);
    // Starting at zero means a failed read leaves a value that does not equal the marker.
    quint32 magic = 0;
    QByteArray page, plots;
    in >> magic >> page >> plots;
    if (in.status() != QDataStream::Ok || magic != splitterStateMagic)
        return false;
    auto* pageSplitter = findChild<QSplitter*>(QStringLiteral("encPageSplitter"));
    auto* plotSplitter = findChild<QSplitter*>(QStringLiteral("encPlotSplitter"));
    // Only the panel sizes are taken: a stored handle width or orientation
    // could blank the page or turn it sideways, and be saved back on close.
    const auto pageSizes =
        StoredLayouts::splitterSizes(page, pageSplitter->orientation(), pageSplitter->count());
    const auto plotSizes =
        StoredLayouts::splitterSizes(plots, plotSplitter->orientation(), plotSplitter->count());
    if (!pageSizes || !plotSizes)
        return false;
    // The sizes are applied only once both lists have been accepted.
    pageSplitter->setSizes(*pageSizes);
    plotSplitter->setSizes(*plotSizes);
    return true;
}
