// The PORT tab: its controls, its single and dual arrangement, the insertion
// sliders and the port calculator that fills its read-outs and sketch.
#include "EnclosureWidget.h"

#include "DiagramPainter.h"
#include "DiagramView.h"
#include "EnclosureFactories.h"
#include "PortCalculator.h"
#include "SpinBoxes.h"
#include "Theme.h"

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

QFormLayout* portForm(QWidget* on)
{
    auto* form = new QFormLayout(on);
    form->setLabelAlignment(Qt::AlignRight);
    form->setSpacing(2);
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

QComboBox* shapeCombo(const char* name)
{
    auto* combo = named(new QComboBox, name);
    combo->addItems({QStringLiteral("Round"), QStringLiteral("Rectangular")});
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

const QString flareTip =
    QStringLiteral("Flared ends reduce turbulence. Length is measured from the\nmidpoint of the "
                   "flare radius on each flared end.");

QComboBox* flareCombo(const char* name)
{
    auto* combo = named(new QComboBox, name);
    combo->addItems({QStringLiteral("Straight"), QStringLiteral("One end flared"),
                     QStringLiteral("Both ends flared")});
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setToolTip(flareTip);
    return combo;
}

QComboBox* wallsCombo(const char* name)
{
    auto* combo = named(new QComboBox, name);
    combo->addItems({QStringLiteral("0 – free-standing"), QStringLiteral("1 – 1 wall"),
                     QStringLiteral("2 – 2 walls (edge)"), QStringLiteral("3 – 3 walls (corner)")});
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

WheelWhenFocusedIntSpinBox* portCountSpin(const char* name)
{
    auto* spin = named(new WheelWhenFocusedIntSpinBox, name);
    spin->setRange(int(FieldRanges::portCount.min), int(FieldRanges::portCount.max));
    spin->setValue(1);
    spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spin->setFixedWidth(55);
    return spin;
}

const QString bracingTip = QStringLiteral(
    "Optional extra surface area (e.g. bracing obstructing the port).\nAdded to the computed "
    "inner surface area.");

NoScrollSpinBox* bracingSpin(const char* name)
{
    auto* spin = named(makeSpin(FieldRanges::extraArea, 1, 10, QStringLiteral(" cm²")), name);
    spin->setSpecialValueText(QStringLiteral("–"));
    spin->setValue(0);
    spin->setToolTip(bracingTip);
    return spin;
}

QWidget* bracingRow(NoScrollSpinBox* spin)
{
    auto* row = new QWidget;
    QFormLayout* form = portForm(row);
    form->setContentsMargins(0, 4, 0, 0);
    form->addRow(makeFormCaption(QStringLiteral("Bracing surf. area:")), spin);
    return row;
}

QSlider* insertSlider(const char* name)
{
    auto* slider = named(new QSlider(Qt::Horizontal), name);
    slider->setRange(0, 100);
    slider->setValue(0);
    slider->setToolTip(QStringLiteral("Insertion depth as % of computed port length"));
    return slider;
}

QLabel* percentLabel(const char* name)
{
    auto* label = named(new QLabel(QStringLiteral("0%")), name);
    label->setFixedWidth(32);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QWidget* sliderRow(QSlider* slider, QLabel* percent)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(slider, 1);
    layout->addWidget(percent);
    return row;
}

QWidget* sizeRow(WheelWhenFocusedSpinBox* width, WheelWhenFocusedSpinBox* height)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The caption names both sides; between the fields only the sign.
    layout->addWidget(width);
    layout->addWidget(new QLabel(QStringLiteral("×")));
    layout->addWidget(height);
    layout->addStretch(1);
    return row;
}

QGridLayout* readoutGrid()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

const QString portLengthStyle = QStringLiteral(
    "color:%accentLt%; font-family:'IBM Plex Mono',monospace;font-size:11pt; font-weight:500;");

QFrame* verticalSeparator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(
        Theme::expand(QStringLiteral("color:%border%; background:%border%; max-width:1px;")));
    return line;
}

void setTexts(const PortTexts& t, QLabel* area, QLabel* surface, QLabel* airVolume,
              QLabel* boxVolume, QLabel* length, QLabel* perPort, QLabel* harmonic)
{
    area->setText(t.area);
    surface->setText(t.surface);
    airVolume->setText(t.airVolume);
    boxVolume->setText(t.boxVolume);
    length->setText(t.length);
    perPort->setText(t.perPort);
    harmonic->setText(t.harmonic);
}

} // namespace

QWidget* EnclosureWidget::buildPortPanel()
{
    portPanel = named(new QWidget, "portPanel");
    auto* panelLayout = new QVBoxLayout(portPanel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setSpacing(4);

    portHeading = named(new QLabel, "portHeading");
    portHeading->setStyleSheet(QStringLiteral(
        "font-family:'IBM Plex Sans',sans-serif; font-weight:700;font-size:8pt; color:#6B7280; "
        "letter-spacing:2px; padding:0 0 2px 0;"));
    portHeading->hide();
    panelLayout->addWidget(portHeading);

    portCommonBox = named(new QWidget, "portCommonBox");
    portCommonBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QFormLayout* common = portForm(portCommonBox);
    // Captions keep the object name the application sheet styles them by;
    // the member they are is told by a property, as in the results grid.
    portFbLabel = makeFormCaption(QStringLiteral("fb:"));
    portFbLabel->setProperty("member", QStringLiteral("portFbLabel"));
    portFbSpin =
        named(makeFocusSpin(FieldRanges::tuning, 1, 1, QStringLiteral(" Hz")), "portFbSpin");
    portFbSpin->setValue(35);
    common->addRow(portFbLabel, portFbSpin);
    portQlLabel = makeFormCaption(QStringLiteral("QL:"));
    portQlLabel->setProperty("member", QStringLiteral("portQlLabel"));
    portQlSpin = named(makeFocusSpin(FieldRanges::ql, 2, 0.1, QString()), "portQlSpin");
    portQlSpin->setValue(7);
    common->addRow(portQlLabel, portQlSpin);
    numPortsSpin = portCountSpin("numPortsSpin");
    common->addRow(makeFormCaption(QStringLiteral("# Ports:")), numPortsSpin);
    portShapeCombo = shapeCombo("portShapeCombo");
    common->addRow(makeFormCaption(QStringLiteral("Shape:")), wrapWithStretch(portShapeCombo));
    portFlareCombo = flareCombo("portFlareCombo");
    common->addRow(makeFormCaption(QStringLiteral("Flare:")), wrapWithStretch(portFlareCombo));

    roundPortBox = named(new QWidget, "roundPortBox");
    QFormLayout* round = portForm(roundPortBox);
    portDiameterSpin = named(makeFocusSpin(FieldRanges::portDiameter, 0, 5, QStringLiteral(" mm")),
                             "portDiameterSpin");
    portDiameterSpin->setValue(75);
    portDiameterSpin->setToolTip(QStringLiteral("Inner (bore) diameter of the port tube"));
    round->addRow(makeFormCaption(QStringLiteral("Inner Ø:")), portDiameterSpin);
    portWallThickSpin =
        named(makeFocusSpin(FieldRanges::wallThickness, 1, 1, QStringLiteral(" mm")),
              "portWallThickSpin");
    portWallThickSpin->setValue(3);
    portWallThickSpin->setToolTip(QStringLiteral("Wall thickness of the port tube"));
    round->addRow(makeFormCaption(QStringLiteral("Wall thickness:")), portWallThickSpin);
    portInsertSpin =
        named(makeSpin(FieldRanges::insertDepth, 0, 5, QStringLiteral(" mm")), "portInsertSpin");
    portInsertSpin->setValue(0);
    portInsertSpin->setToolTip(QStringLiteral(
        "How far the port tube protrudes into the box interior.\nAffects the end correction (a "
        "fully inserted port behaves\nas flanged on both ends, shortening the required "
        "length)\nand the volume displaced inside the enclosure."));
    round->addRow(makeFormCaption(QStringLiteral("Extends into box:")), portInsertSpin);
    portInsertSlider = insertSlider("portInsertSlider");
    portInsertPctLabel = percentLabel("portInsertPctLabel");
    round->addRow(makeFormCaption(QString()), sliderRow(portInsertSlider, portInsertPctLabel));

    rectPortBox = named(new QWidget, "rectPortBox");
    QFormLayout* rect = portForm(rectPortBox);
    portWidthSpin =
        named(makeFocusSpin(FieldRanges::portSide, 0, 1, QStringLiteral(" mm")), "portWidthSpin");
    portWidthSpin->setValue(100);
    portHeightSpin =
        named(makeFocusSpin(FieldRanges::portSide, 0, 1, QStringLiteral(" mm")), "portHeightSpin");
    portHeightSpin->setValue(50);
    rect->addRow(makeFormCaption(QStringLiteral("W × H:")), sizeRow(portWidthSpin, portHeightSpin));
    portWallsCombo = wallsCombo("portWallsCombo");
    portWallsCombo->setToolTip(QStringLiteral(
        "Number of enclosure walls the inner end of the port shares.\nEnd corrections: "
        "0→0.732·De, 1→0.8216·De, 2→0.8730·De, 3→0.8860·De"));
    rect->addRow(makeFormCaption(QStringLiteral("Port walls:")), wrapWithStretch(portWallsCombo));
    rectPortBox->hide();

    portShapeBox = named(new QWidget, "portShapeBox");
    auto* shapes = new QVBoxLayout(portShapeBox);
    shapes->setContentsMargins(0, 0, 0, 0);
    shapes->setSpacing(0);
    shapes->addWidget(roundPortBox);
    shapes->addWidget(rectPortBox);

    diagramView = named(new DiagramView, "diagramView");

    portBracingBox = named(new QWidget, "portBracingBox");
    auto* bracing = new QVBoxLayout(portBracingBox);
    bracing->setContentsMargins(0, 0, 0, 0);
    bracing->setSpacing(0);
    portBracingSpin = bracingSpin("portBracingSpin");
    bracing->addWidget(bracingRow(portBracingSpin));

    QGridLayout* grid = readoutGrid();
    int row = 0;
    addValueRow(grid, row, QStringLiteral("Port area (each):"), portAreaValue);
    addValueRow(grid, row, QStringLiteral("Inner surface area:"), portSurfaceValue);
    addValueRow(grid, row, QStringLiteral("Port vol. (air):"), portAirVolValue);
    portBoxVolCaption = addValueRow(grid, row, QStringLiteral("Vol. in box:"), portBoxVolValue);
    addValueRow(grid, row, QStringLiteral("Port length:"), portLengthValue);
    portLengthValue->setStyleSheet(Theme::expand(portLengthStyle));
    portPerPortCaption = makeFormCaption(QStringLiteral("(per port):"));
    portPerPortCaption->setProperty("member", QStringLiteral("portPerPortCaption"));
    portPerPortValue = named(new QLabel(QStringLiteral("–")), "portPerPortValue");
    // In the font of the read-outs around it; only its colour sets it back.
    portPerPortValue->setStyleSheet(Theme::expand(
        QStringLiteral("color:%muted%; font-family:'IBM Plex Mono',monospace; font-size:9.5pt;")));
    grid->addWidget(portPerPortCaption, row, 0, Qt::AlignRight);
    grid->addWidget(portPerPortValue, row, 1, Qt::AlignLeft);
    ++row;
    addValueRow(grid, row, QStringLiteral("2nd harmonic:"), portHarmonicValue);
    portHarmonicValue->setToolTip(
        QStringLiteral("2nd pipe harmonic of the port tube (open–open resonance):\nf₂H = c / "
                       "Lp_eff  (= 2 × first pipe resonance)\nAbove this frequency the port may "
                       "produce pipe coloration."));
    portAreaValue->setObjectName(QStringLiteral("portAreaValue"));
    portSurfaceValue->setObjectName(QStringLiteral("portSurfaceValue"));
    portAirVolValue->setObjectName(QStringLiteral("portAirVolValue"));
    portBoxVolValue->setObjectName(QStringLiteral("portBoxVolValue"));
    portLengthValue->setObjectName(QStringLiteral("portLengthValue"));
    portHarmonicValue->setObjectName(QStringLiteral("portHarmonicValue"));
    portReadoutBox = named(new QWidget, "portReadoutBox");
    portReadoutBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* readout = new QVBoxLayout(portReadoutBox);
    readout->setContentsMargins(0, 0, 0, 0);
    readout->addLayout(grid);
    readout->addStretch(1);

    portRow = named(new QWidget, "portRow");
    panelLayout->addWidget(portRow);
    frontPortSection = buildFrontPortSection();
    panelLayout->addStretch(1);
    rebuildPortLayout(false);

    for (QDoubleSpinBox* spin :
         std::initializer_list<QDoubleSpinBox*>{portDiameterSpin, portWallThickSpin, portInsertSpin,
                                                portWidthSpin, portHeightSpin, portBracingSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &EnclosureWidget::onParamChanged);
    connect(portFbSpin, &QDoubleSpinBox::valueChanged, this, [this] { onTwinChanged(portFbSpin); });
    connect(portQlSpin, &QDoubleSpinBox::valueChanged, this, [this] { onTwinChanged(portQlSpin); });
    connect(portInsertSlider, &QSlider::valueChanged, this,
            [this](int v) { onInsertSliderMoved(false, v); });
    connect(portInsertSpin, &QDoubleSpinBox::valueChanged, this,
            [this] { syncInsertSliderFromSpin(false); });
    connect(portShapeCombo, &QComboBox::currentIndexChanged, this,
            &EnclosureWidget::onPortShapeChanged);
    connect(portWallsCombo, &QComboBox::currentIndexChanged, this,
            &EnclosureWidget::onParamChanged);
    connect(portFlareCombo, &QComboBox::currentIndexChanged, this, [this] { onParamChanged(); });
    connect(numPortsSpin, &QSpinBox::valueChanged, this, [this] { onParamChanged(); });
    connect(frontPortFbSpin, &QDoubleSpinBox::valueChanged, this,
            [this] { onTwinChanged(frontPortFbSpin); });
    connect(frontPortQlSpin, &QDoubleSpinBox::valueChanged, this,
            [this] { onTwinChanged(frontPortQlSpin); });
    for (QDoubleSpinBox* spin : std::initializer_list<QDoubleSpinBox*>{
             frontPortDiameterSpin, frontPortWallThickSpin, frontPortWidthSpin, frontPortHeightSpin,
             frontPortBracingSpin, frontPortInsertSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &EnclosureWidget::onParamChanged);
    connect(frontPortInsertSlider, &QSlider::valueChanged, this,
            [this](int v) { onInsertSliderMoved(true, v); });
    connect(frontPortInsertSpin, &QDoubleSpinBox::valueChanged, this,
            [this] { syncInsertSliderFromSpin(true); });
    connect(frontPortShapeCombo, &QComboBox::currentIndexChanged, this,
            &EnclosureWidget::onFrontPortShapeChanged);
    connect(frontPortWallsCombo, &QComboBox::currentIndexChanged, this,
            &EnclosureWidget::onParamChanged);
    connect(frontNumPortsSpin, &QSpinBox::valueChanged, this, [this] { onParamChanged(); });
    connect(frontPortFlareCombo, &QComboBox::currentIndexChanged, this,
            [this] { onParamChanged(); });
    return portPanel;
}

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
    auto* readoutBox = new QWidget;
    readoutBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* readout = new QVBoxLayout(readoutBox);
    readout->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = readoutGrid();
    int row = 0;
    addValueRow(grid, row, QStringLiteral("Port area (each):"), frontPortAreaValue);
    addValueRow(grid, row, QStringLiteral("Inner surface area:"), frontPortSurfaceValue);
    addValueRow(grid, row, QStringLiteral("Port vol. (air):"), frontPortAirVolValue);
    frontPortBoxVolCaption =
        addValueRow(grid, row, QStringLiteral("Vol. in box:"), frontPortBoxVolValue);
    addValueRow(grid, row, QStringLiteral("Port length:"), frontPortLengthValue);
    frontPortLengthValue->setStyleSheet(Theme::expand(portLengthStyle));
    addValueRow(grid, row, QStringLiteral("(per port):"), frontPortPerPortValue);
    addValueRow(grid, row, QStringLiteral("2nd harmonic:"), frontPortHarmonicValue);
    frontPortAreaValue->setObjectName(QStringLiteral("frontPortAreaValue"));
    frontPortSurfaceValue->setObjectName(QStringLiteral("frontPortSurfaceValue"));
    frontPortAirVolValue->setObjectName(QStringLiteral("frontPortAirVolValue"));
    frontPortBoxVolValue->setObjectName(QStringLiteral("frontPortBoxVolValue"));
    frontPortLengthValue->setObjectName(QStringLiteral("frontPortLengthValue"));
    frontPortPerPortValue->setObjectName(QStringLiteral("frontPortPerPortValue"));
    frontPortHarmonicValue->setObjectName(QStringLiteral("frontPortHarmonicValue"));
    readout->addLayout(grid);
    readout->addStretch(1);
    layout->addWidget(readoutBox);

    auto* commonBox = new QWidget;
    commonBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QFormLayout* common = portForm(commonBox);
    frontPortFbSpin =
        named(makeFocusSpin(FieldRanges::tuning, 1, 1, QStringLiteral(" Hz")), "frontPortFbSpin");
    frontPortFbSpin->setValue(60);
    common->addRow(makeFormCaption(QStringLiteral("Front fb:")), frontPortFbSpin);
    frontPortQlSpin = named(makeFocusSpin(FieldRanges::ql, 2, 0.1, QString()), "frontPortQlSpin");
    frontPortQlSpin->setValue(7);
    common->addRow(makeFormCaption(QStringLiteral("Front QL:")), frontPortQlSpin);
    frontNumPortsSpin = portCountSpin("frontNumPortsSpin");
    common->addRow(makeFormCaption(QStringLiteral("# Ports:")), frontNumPortsSpin);
    frontPortShapeCombo = shapeCombo("frontPortShapeCombo");
    common->addRow(makeFormCaption(QStringLiteral("Shape:")), wrapWithStretch(frontPortShapeCombo));
    frontPortFlareCombo = flareCombo("frontPortFlareCombo");
    common->addRow(makeFormCaption(QStringLiteral("Flare:")), wrapWithStretch(frontPortFlareCombo));
    layout->addWidget(commonBox);

    auto* sizes = new QWidget;
    auto* sizesLayout = new QVBoxLayout(sizes);
    sizesLayout->setContentsMargins(0, 0, 0, 0);
    sizesLayout->setSpacing(0);
    frontRoundPortBox = named(new QWidget, "frontRoundPortBox");
    QFormLayout* round = portForm(frontRoundPortBox);
    frontPortDiameterSpin =
        named(makeFocusSpin(FieldRanges::portDiameter, 0, 5, QStringLiteral(" mm")),
              "frontPortDiameterSpin");
    frontPortDiameterSpin->setValue(75);
    round->addRow(makeFormCaption(QStringLiteral("Inner Ø:")), frontPortDiameterSpin);
    frontPortWallThickSpin =
        named(makeFocusSpin(FieldRanges::wallThickness, 1, 1, QStringLiteral(" mm")),
              "frontPortWallThickSpin");
    frontPortWallThickSpin->setValue(3);
    frontPortWallThickSpin->setToolTip(QStringLiteral("Wall thickness of the front port tube"));
    round->addRow(makeFormCaption(QStringLiteral("Wall thickness:")), frontPortWallThickSpin);
    frontPortInsertSpin = named(makeSpin(FieldRanges::insertDepth, 0, 5, QStringLiteral(" mm")),
                                "frontPortInsertSpin");
    frontPortInsertSpin->setValue(0);
    frontPortInsertSpin->setToolTip(
        QStringLiteral("How far the port tube protrudes into the box interior.\nUsed to calculate "
                       "volume displaced inside the enclosure."));
    round->addRow(makeFormCaption(QStringLiteral("Extends into box:")), frontPortInsertSpin);
    frontPortInsertSlider = insertSlider("frontPortInsertSlider");
    frontPortInsertPctLabel = percentLabel("frontPortInsertPctLabel");
    round->addRow(makeFormCaption(QString()),
                  sliderRow(frontPortInsertSlider, frontPortInsertPctLabel));
    sizesLayout->addWidget(frontRoundPortBox);

    frontRectPortBox = named(new QWidget, "frontRectPortBox");
    QFormLayout* rect = portForm(frontRectPortBox);
    frontPortWidthSpin = named(makeFocusSpin(FieldRanges::portSide, 0, 1, QStringLiteral(" mm")),
                               "frontPortWidthSpin");
    frontPortWidthSpin->setValue(100);
    frontPortHeightSpin = named(makeFocusSpin(FieldRanges::portSide, 0, 1, QStringLiteral(" mm")),
                                "frontPortHeightSpin");
    frontPortHeightSpin->setValue(50);
    rect->addRow(makeFormCaption(QStringLiteral("W × H:")),
                 sizeRow(frontPortWidthSpin, frontPortHeightSpin));
    frontPortWallsCombo = wallsCombo("frontPortWallsCombo");
    rect->addRow(makeFormCaption(QStringLiteral("Port walls:")),
                 wrapWithStretch(frontPortWallsCombo));
    frontRectPortBox->hide();
    sizesLayout->addWidget(frontRectPortBox);
    frontPortBracingSpin = bracingSpin("frontPortBracingSpin");
    sizesLayout->addWidget(bracingRow(frontPortBracingSpin));
    sizesLayout->addStretch(1);
    layout->addWidget(sizes);

    layout->addStretch(1);
    section->hide();
    return section;
}

void EnclosureWidget::rebuildPortLayout(bool dual)
{
    if (!portRow)
        return;
    QWidget* const parts[] = {portCommonBox,  portShapeBox,   diagramView,
                              portBracingBox, portReadoutBox, frontPortSection};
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
            delete item;
        }
        delete old;
    }

    auto* row = new QHBoxLayout(portRow);
    row->setContentsMargins(0, 0, 0, 0);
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

void EnclosureWidget::syncInsertSliderFromSpin(bool front)
{
    NoScrollSpinBox* spin = front ? frontPortInsertSpin : portInsertSpin;
    QSlider* slider = front ? frontPortInsertSlider : portInsertSlider;
    QLabel* percent = front ? frontPortInsertPctLabel : portInsertPctLabel;
    // The edit that emitted the value has already run and may have limited
    // the depth to a shorter tube, so the field's value, not the emitted one.
    const int pct = insertPercent(spin->value(), spin->maximum());
    {
        const QSignalBlocker blocker(slider);
        slider->setValue(pct);
    }
    percent->setText(QStringLiteral("%1%").arg(pct));
}

void EnclosureWidget::onInsertSliderMoved(bool front, int value)
{
    NoScrollSpinBox* spin = front ? frontPortInsertSpin : portInsertSpin;
    QLabel* percent = front ? frontPortInsertPctLabel : portInsertPctLabel;
    {
        const QSignalBlocker blocker(spin);
        spin->setValue(value / 100.0 * spin->maximum());
    }
    percent->setText(QStringLiteral("%1%").arg(value));
    onParamChanged();
}

void EnclosureWidget::clearPortResults()
{
    for (QLabel* label : {portLengthValue, portPerPortValue, portAreaValue, portSurfaceValue,
                          portAirVolValue, portBoxVolValue})
        label->setText(QStringLiteral("–"));
    portPerPortValue->hide();
    portPerPortCaption->hide();
    diagramView->setPaintFunction({});
}

void EnclosureWidget::updatePortLength()
{
    if (!portLengthValue)
        return;
    BoxModel* m = currentModel();
    if (!m) {
        clearPortResults();
        return;
    }

    const BoxModel snapshot = *m;
    const bool bandpass = snapshot.isBandpass();
    if (bandpass)
        diagramView->setPaintFunction([snapshot](DiagramPainter& p) { p.drawBandpass(snapshot); });
    else
        diagramView->setPaintFunction([snapshot](DiagramPainter& p) { p.drawPort(snapshot); });

    // Sizes one group, limits its depth field to the tube's length and says
    // what its read-outs show. A port that does not fit limits only the shown
    // depth: the design keeps the depth the user gave it, which counts again
    // once the tuning lets the tube fit.
    struct Sized {
        PortFigures figures;
        PortGroup group;
    };
    const auto size = [](double volumeL, double fb, PortGroup g, NoScrollSpinBox* depthSpin,
                         QSlider* slider, QLabel* percent, double& storedDepth) {
        PortFigures f = computePortFigures(volumeL, fb, g);
        const InsertionLimit limit = insertionLimit(f, g.insertDepth_mm);
        if (limit.shownDepth_mm != g.insertDepth_mm) {
            g.insertDepth_mm = limit.shownDepth_mm;
            f.boxVolume_L = computePortFigures(volumeL, fb, g).boxVolume_L;
        }
        {
            const QSignalBlocker spinBlocker(depthSpin);
            const QSignalBlocker sliderBlocker(slider);
            depthSpin->setMaximum(limit.maximum_mm);
            depthSpin->setValue(limit.shownDepth_mm);
            slider->setValue(limit.percent);
        }
        percent->setText(QStringLiteral("%1%").arg(limit.percent));
        if (!f.tooLarge)
            storedDepth = depthSpin->value();
        return Sized{f, g};
    };

    const PortTuning tuning = mainPortTuning(snapshot);
    if (!tuning.ported || tuning.volumeL <= 0 || tuning.fbHz <= 0) {
        clearPortResults();
        setTexts(blankPortTexts(), frontPortAreaValue, frontPortSurfaceValue, frontPortAirVolValue,
                 frontPortBoxVolValue, frontPortLengthValue, frontPortPerPortValue,
                 frontPortHarmonicValue);
        return;
    }

    const bool bp4 = snapshot.encType == EncType::Bandpass4;
    const Sized main = size(tuning.volumeL, tuning.fbHz, tunedPortGroup(snapshot), portInsertSpin,
                            portInsertSlider, portInsertPctLabel,
                            bp4 ? m->frontPort.insertDepth_mm : m->port.insertDepth_mm);
    if (bp4)
        m->port.insertDepth_mm = m->frontPort.insertDepth_mm;
    const PortTexts texts = mainPortTexts(main.figures, main.group);
    setTexts(texts, portAreaValue, portSurfaceValue, portAirVolValue, portBoxVolValue,
             portLengthValue, portPerPortValue, portHarmonicValue);
    portBoxVolValue->setVisible(texts.boxVolumeShown);
    portBoxVolCaption->setVisible(texts.boxVolumeShown);
    portPerPortValue->setVisible(texts.perPortShown);
    portPerPortCaption->setVisible(texts.perPortShown);

    if (snapshot.encType == EncType::Bandpass6 && snapshot.volumeFront_L > 0 &&
        snapshot.fbFront > 0) {
        const Sized front = size(snapshot.volumeFront_L, snapshot.fbFront, frontPortGroup(snapshot),
                                 frontPortInsertSpin, frontPortInsertSlider,
                                 frontPortInsertPctLabel, m->frontPort.insertDepth_mm);
        const PortTexts frontTexts = frontPortTexts(front.figures, front.group);
        setTexts(frontTexts, frontPortAreaValue, frontPortSurfaceValue, frontPortAirVolValue,
                 frontPortBoxVolValue, frontPortLengthValue, frontPortPerPortValue,
                 frontPortHarmonicValue);
        frontPortBoxVolValue->setVisible(frontTexts.boxVolumeShown);
        frontPortBoxVolCaption->setVisible(frontTexts.boxVolumeShown);
    } else {
        setTexts(blankPortTexts(), frontPortAreaValue, frontPortSurfaceValue, frontPortAirVolValue,
                 frontPortBoxVolValue, frontPortLengthValue, frontPortPerPortValue,
                 frontPortHarmonicValue);
    }
}
