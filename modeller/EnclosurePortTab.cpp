// The PORT tab: its controls, its single and dual arrangement, the insertion
// sliders and the port calculator that fills its read-outs and sketch.
#include "EnclosureWidget.h"

#include "DiagramPainter.h"
#include "DiagramView.h"
#include "EnclosureFactories.h"
#include "PortCalculator.h"
#include "PortGroupEditor.h"
#include "SpinBoxes.h"
#include "Theme.h"
#include "TypeArrangement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Builds a fresh 1‑pixel themed line on each call. rebuildPortLayout deletes the old separators
// when it changes the arrangement.
QFrame* verticalSeparator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(
        Theme::expand(QStringLiteral("color:%border%; background:%border%; max-width:1px;")));
    return line;
}

} // namespace

// Builds the PORT panel and keeps the editor's parts in container widgets, so rebuildPortLayout
// can move them as units. portRow, frontPortEditor and frontPortSection must all exist before
// rebuildPortLayout(false) runs, since it uses every one of them.
QWidget* EnclosureWidget::buildPortPanel()
{
    portPanel = named(new QWidget, "portPanel");
    auto* panelLayout = new QVBoxLayout(portPanel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setSpacing(4);

    portHeading = named(new QLabel, "portHeading");
    portHeading->setStyleSheet(portHeadingStyle());
    portHeading->hide();
    panelLayout->addWidget(portHeading);

    portEditor = new PortGroupEditor(PortGroupEditor::mainTexts(), this);
    portShapeBox = named(new QWidget, "portShapeBox");
    auto* shapes = new QVBoxLayout(portShapeBox);
    shapes->setContentsMargins(0, 0, 0, 0);
    shapes->setSpacing(0);
    shapes->addWidget(portEditor->roundBox());
    shapes->addWidget(portEditor->rectBox());

    diagramView = named(new DiagramView, "diagramView");

    portBracingBox = named(new QWidget, "portBracingBox");
    auto* bracing = new QVBoxLayout(portBracingBox);
    bracing->setContentsMargins(0, 0, 0, 0);
    bracing->setSpacing(0);
    bracing->addWidget(portEditor->bracingRow());

    portRow = named(new QWidget, "portRow");
    panelLayout->addWidget(portRow);
    // The front editor must exist before buildFrontPortSection, which places its boxes.
    frontPortEditor = new PortGroupEditor(PortGroupEditor::frontTexts(), this);
    frontPortSection = buildFrontPortSection();
    panelLayout->addStretch(1);
    rebuildPortLayout(false);

    // Both editors feed the same handlers. The fb and QL edits pass along the spin that was
    // edited.
    connect(portEditor, &PortGroupEditor::edited, this, &EnclosureWidget::onPortEdited);
    connect(portEditor, &PortGroupEditor::fbEdited, this,
            [this] { onTwinChanged(portEditor->fbSpin()); });
    connect(portEditor, &PortGroupEditor::qlEdited, this,
            [this] { onTwinChanged(portEditor->qlSpin()); });
    connect(frontPortEditor, &PortGroupEditor::edited, this, &EnclosureWidget::onPortEdited);
    connect(frontPortEditor, &PortGroupEditor::fbEdited, this,
            [this] { onTwinChanged(frontPortEditor->fbSpin()); });
    connect(frontPortEditor, &PortGroupEditor::qlEdited, this,
            [this] { onTwinChanged(frontPortEditor->qlSpin()); });
    return portPanel;
}

// Stacks the front editor's read-outs, its common fields, and then its round, rect and bracing
// boxes. The section starts hidden, and only the dual arrangement shows it.
QWidget* EnclosureWidget::buildFrontPortSection()
{
    auto* section = named(new QWidget, "frontPortSection");
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* title = named(new QLabel(QStringLiteral("FRONT PORT")), "frontPortTitle");
    title->setStyleSheet(frontPortTitleStyle());
    layout->addWidget(title);
    // Read-outs first, as in the rear port's column beside it.
    layout->addWidget(frontPortEditor->readoutBox());
    layout->addWidget(frontPortEditor->commonBox());

    auto* sizes = new QWidget;
    auto* sizesLayout = new QVBoxLayout(sizes);
    sizesLayout->setContentsMargins(0, 0, 0, 0);
    sizesLayout->setSpacing(0);
    sizesLayout->addWidget(frontPortEditor->roundBox());
    sizesLayout->addWidget(frontPortEditor->rectBox());
    sizesLayout->addWidget(frontPortEditor->bracingRow());
    sizesLayout->addStretch(1);
    layout->addWidget(sizes);

    layout->addStretch(1);
    section->hide();
    return section;
}

// Places the shared parts in a single row or in the dual rear/diagram/front row. It does nothing
// until buildPortPanel has created portRow.
void EnclosureWidget::rebuildPortLayout(bool dual)
{
    if (!portRow)
        return;
    QWidget* const portCommonBox = portEditor->commonBox();
    QWidget* const portReadoutBox = portEditor->readoutBox();
    QWidget* const parts[] = {portCommonBox,  portShapeBox,   diagramView,
                              portBracingBox, portReadoutBox, frontPortSection};
    // The parts are detached first because they may sit inside the old column widget, and deleting
    // that column would otherwise delete them too.
    for (QWidget* part : parts)
        part->setParent(nullptr);
    if (QLayout* old = portRow->layout()) {
        // What is left are the previous arrangement's separators, column and
        // heading; the parts above were taken out first, so none of them goes.
        while (QLayoutItem* item = old->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide(); // gone from the screen now, from memory once idle
                w->deleteLater();
            }
            // Spacings and stretches have no widget, so only their layout item is deleted.
            delete item;
        }
        // A widget takes a new layout only once its old one is gone, so this must come before the
        // new QHBoxLayout.
        delete old;
    }

    auto* row = new QHBoxLayout(portRow);
    row->setContentsMargins(0, 0, 0, 0);
    // The single row is common fields | separator | column of shape, diagram and bracing |
    // separator | read-outs.
    if (!dual) {
        row->setSpacing(0);
        row->addWidget(portCommonBox);
        row->addWidget(verticalSeparator());
        row->addSpacing(6);
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(0);
        columnLayout->addWidget(portShapeBox);
        // These calls undo the dual sizing. setFixedWidth(240) had also set the minimum width, and
        // the minimum height was 220. Here they return to 0 by 120, with no width cap.
        diagramView->setMinimumSize(0, 120);
        diagramView->setMaximumWidth(QWIDGETSIZE_MAX);
        diagramView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        columnLayout->addWidget(diagramView);
        columnLayout->addWidget(portBracingBox);
        columnLayout->addStretch(1);
        row->addWidget(column);
        row->addSpacing(6);
        row->addWidget(verticalSeparator());
        row->addSpacing(6);
        row->addWidget(portReadoutBox);
        row->addStretch(1);
        // Kept by the page while unplaced, so it is owned and its fields keep
        // their values for the next sixth-order design.
        frontPortSection->setParent(this);
        frontPortSection->hide();
    } else {
        row->setSpacing(6);
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(6);
        auto* rearTitle = new QLabel(QStringLiteral("REAR PORT"));
        rearTitle->setObjectName(QStringLiteral("rearPortTitle"));
        rearTitle->setStyleSheet(rearPortTitleStyle());
        columnLayout->addWidget(rearTitle);
        // Two ports stacked their fields far below the fold: each column
        // opens with its read-outs, so both lengths show without scrolling.
        columnLayout->addWidget(portReadoutBox);
        columnLayout->addWidget(portCommonBox);
        columnLayout->addWidget(portShapeBox);
        columnLayout->addWidget(portBracingBox);
        columnLayout->addStretch(1);
        row->addWidget(column, 0, Qt::AlignTop);
        row->addWidget(verticalSeparator());
        diagramView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        diagramView->setFixedWidth(240);
        diagramView->setMinimumHeight(220);
        row->addWidget(diagramView, 0, Qt::AlignTop);
        row->addWidget(verticalSeparator());
        row->addWidget(frontPortSection, 0, Qt::AlignTop);
        frontPortSection->show();
    }
    // Taken out of their parents they were hidden; they belong to both arrangements.
    for (QWidget* part : std::initializer_list<QWidget*>{portCommonBox, portShapeBox, diagramView,
                                                         portBracingBox, portReadoutBox})
        part->show();
}

// Without a model, an edit only refreshes the read-outs, which then blank. With a model, it goes
// through onParamChanged.
void EnclosureWidget::onPortEdited()
{
    if (!currentModel()) {
        updatePortLength();
        return;
    }
    onParamChanged();
}

// Blanks only the main editor; callers blank the front editor themselves when needed.
void EnclosureWidget::clearPortResults()
{
    portEditor->showBlank();
    diagramView->setPaintFunction({});
}

// Returns before buildPortPanel has created portEditor.
void EnclosureWidget::updatePortLength()
{
    if (!portEditor)
        return;
    BoxModel* m = currentModel();
    if (!m) {
        clearPortResults();
        return;
    }

    // The lambdas hold a copy, so the sketch shows the model as it was at this call until
    // updatePortLength runs again.
    const BoxModel snapshot = *m;
    const bool bandpass = snapshot.isBandpass();
    if (bandpass)
        diagramView->setPaintFunction([snapshot](DiagramPainter& p) { p.drawBandpass(snapshot); });
    else
        diagramView->setPaintFunction([snapshot](DiagramPainter& p) { p.drawPort(snapshot); });

    const PortTuning tuning = mainPortTuning(snapshot);
    // The results stay blank for an unported tuning, or for a volume or fb of 0 or less. For
    // example, fb = 0 Hz blanks both editors.
    if (!tuning.ported || tuning.volumeL <= 0 || tuning.fbHz <= 0) {
        clearPortResults();
        frontPortEditor->showBlank();
        return;
    }

    portEditor->showSized(tuning.volumeL, tuning.fbHz, tunedPortGroup(snapshot));

    // The front editor is sized only for Bandpass6 with a front volume and an fbFront both above
    // zero.
    if (snapshot.encType == EncType::Bandpass6 && snapshot.volumeFront_L > 0 &&
        snapshot.fbFront > 0)
        frontPortEditor->showSized(snapshot.volumeFront_L, snapshot.fbFront, snapshot.frontPort);
    else
        frontPortEditor->showBlank();
}
