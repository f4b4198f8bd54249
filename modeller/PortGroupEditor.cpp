/*
 * Builds and drives the widgets of one port group, main or front as its Texts say: a common panel,
 * a round and a rectangular size panel of which one shows, a bracing row and a grid of read-outs.
 * Field edits come out as edited, with fbEdited and qlEdited for the tuning pair. read turns the
 * fields back into a PortGroup based on a stored one, and showSized computes its figures, limits
 * the insertion depth to the tube and fills the read-outs. write, writeTuning and clear set fields
 * with signals blocked. depthEdited, sliderMoved and showSized keep the depth field and its
 * percentage slider in step.
 */
#include "PortGroupEditor.h"

#include "EnclosureFactories.h"
#include "FieldBinding.h"
#include "FieldRanges.h"
#include "SpinBoxes.h"
#include "Theme.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The full range of the insertion-depth field, before the port calculator
// limits it to the tube's length.
constexpr double fullInsertRange_mm = 1000;

// Compact form shared by every panel: right-aligned captions, 2 px spacing and no margins; the
// bracing form later adds a 4 px top margin.
QFormLayout* portForm(QWidget* on)
{
    auto* form = new QFormLayout(on);
    form->setLabelAlignment(Qt::AlignRight);
    form->setSpacing(2);
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

// Both the main and the front editors give their flare combo this tip.
const QString flareTip =
    QStringLiteral("Flared ends reduce turbulence. Length is measured from the\nmidpoint of the "
                   "flare radius on each flared end.");
const QString bracingTip = QStringLiteral(
    "Optional extra surface area (e.g. bracing obstructing the port).\nAdded to the computed "
    "inner surface area.");
// %accentLt% is a theme placeholder that Theme::expand fills in when the style is applied.
const QString portLengthStyle = QStringLiteral(
    "color:%accentLt%; font-family:'IBM Plex Mono',monospace;font-size:11pt; font-weight:500;");

// The slider takes the row's spare width, and the percentage label keeps the fixed width set on
// it.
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

} // namespace

// The leading true marks the main section, which names its widgets without a prefix and gets the
// styled per-port row and the harmonic tooltip.
PortGroupEditor::Texts PortGroupEditor::mainTexts()
{
    return {
        true,
        QStringLiteral("fb:"),
        QStringLiteral("QL:"),
        QStringLiteral("Inner (bore) diameter of the port tube"),
        QStringLiteral("Wall thickness of the port tube"),
        QStringLiteral("How far the port tube protrudes into the box interior.\nAffects the end "
                       "correction (a fully inserted port behaves\nas flanged on both ends, "
                       "shortening the required length)\nand the volume displaced inside the "
                       "enclosure."),
        QStringLiteral("Number of enclosure walls the inner end of the port shares.\nEnd "
                       "corrections: 0→0.732·De, 1→0.8216·De, 2→0.8730·De, 3→0.8860·De")};
}

PortGroupEditor::Texts PortGroupEditor::frontTexts()
{
    // The front section has no diameter or walls tip, so those tooltips are set to these empty
    // strings.
    return {false,
            QStringLiteral("Front fb:"),
            QStringLiteral("Front QL:"),
            QString(),
            QStringLiteral("Wall thickness of the front port tube"),
            QStringLiteral("How far the port tube protrudes into the box interior.\nUsed to "
                           "calculate volume displaced inside the enclosure."),
            QString()};
}

PortGroupEditor::PortGroupEditor(const Texts& t, QObject* parent) : QObject(parent), texts(t)
{
    // build reads texts, so texts is set in the initialiser list before build runs.
    build();
}

void PortGroupEditor::build()
{
    connect(Theme::instance(), &Theme::themeChanged, this, [this] {
        // The connection is made before addValueRow creates length, hence the test; the stored,
        // unexpanded text is expanded again with the new theme's colours.
        if (length)
            length->setText(Theme::expand(lengthShown));
    });
    // The front section's fields are the main section's names, prefixed.
    const auto name = [this](const char* base) {
        QString n = QLatin1String(base);
        if (!texts.main)
            n = QStringLiteral("front") + n.at(0).toUpper() + n.mid(1);
        return n;
    };
    const auto make = [&name](auto* widget, const char* base) {
        widget->setObjectName(name(base));
        return widget;
    };

    common = new QWidget;
    if (texts.main)
        common->setObjectName(QStringLiteral("portCommonBox"));
    common->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QFormLayout* commonForm = portForm(common);
    fbLabel = makeFormCaption(texts.fbCaption);
    qlLabel = makeFormCaption(texts.qlCaption);
    if (texts.main) {
        // Captions keep the object name the application sheet styles them
        // by; the member they are is told by a property, as in the results
        // grid.
        fbLabel->setProperty("member", QStringLiteral("portFbLabel"));
        qlLabel->setProperty("member", QStringLiteral("portQlLabel"));
    }
    fb = make(makeFocusSpin(FieldRanges::tuning, 1, 1, QStringLiteral(" Hz")), "portFbSpin");
    // Starting tunings are 35 Hz for the main port and 60 Hz for the front one; QL starts at 7 for
    // both.
    fb->setValue(texts.main ? 35 : 60);
    commonForm->addRow(fbLabel, fb);
    ql = make(makeFocusSpin(FieldRanges::ql, 2, 0.1, QString()), "portQlSpin");
    ql->setValue(7);
    commonForm->addRow(qlLabel, ql);
    // The count is limited to the port-count range, 1 to 8.
    count = make(new WheelWhenFocusedIntSpinBox, "numPortsSpin");
    count->setRange(int(FieldRanges::portCount.min), int(FieldRanges::portCount.max));
    count->setValue(1);
    count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    count->setFixedWidth(55);
    commonForm->addRow(makeFormCaption(QStringLiteral("# Ports:")), count);
    // Index 0 is round and 1 is rectangular; showShape, write and read rely on that order.
    shape = make(new QComboBox, "portShapeCombo");
    shape->addItems({QStringLiteral("Round"), QStringLiteral("Rectangular")});
    shape->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    commonForm->addRow(makeFormCaption(QStringLiteral("Shape:")), wrapWithStretch(shape));
    // Three entries, indexes 0 to 2, matching the clamp in write.
    flare = make(new QComboBox, "portFlareCombo");
    flare->addItems({QStringLiteral("Straight"), QStringLiteral("One end flared"),
                     QStringLiteral("Both ends flared")});
    flare->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    flare->setToolTip(flareTip);
    commonForm->addRow(makeFormCaption(QStringLiteral("Flare:")), wrapWithStretch(flare));

    round = make(new QWidget, "roundPortBox");
    QFormLayout* roundForm = portForm(round);
    diameter = make(makeFocusSpin(FieldRanges::portDiameter, 0, 5, QStringLiteral(" mm")),
                    "portDiameterSpin");
    diameter->setValue(75);
    diameter->setToolTip(texts.diameterTip);
    roundForm->addRow(makeFormCaption(QStringLiteral("Inner Ø:")), diameter);
    wallThick = make(makeFocusSpin(FieldRanges::wallThickness, 1, 1, QStringLiteral(" mm")),
                     "portWallThickSpin");
    wallThick->setValue(3);
    wallThick->setToolTip(texts.wallThickTip);
    roundForm->addRow(makeFormCaption(QStringLiteral("Wall thickness:")), wallThick);
    // Its range starts as the full 0–1000 mm insertDepth range; showSized later narrows the
    // maximum to what the tube allows.
    depth = make(makeSpin(FieldRanges::insertDepth, 0, 5, QStringLiteral(" mm")), "portInsertSpin");
    depth->setValue(0);
    depth->setToolTip(texts.insertTip);
    roundForm->addRow(makeFormCaption(QStringLiteral("Extends into box:")), depth);
    // The slider works in whole percent of the depth field's current maximum.
    depthSlider = make(new QSlider(Qt::Horizontal), "portInsertSlider");
    depthSlider->setRange(0, 100);
    depthSlider->setValue(0);
    depthSlider->setToolTip(QStringLiteral("Insertion depth as % of computed port length"));
    depthPercent = make(new QLabel(QStringLiteral("0%")), "portInsertPctLabel");
    depthPercent->setFixedWidth(32);
    depthPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    roundForm->addRow(makeFormCaption(QString()), sliderRow(depthSlider, depthPercent));

    rect = make(new QWidget, "rectPortBox");
    QFormLayout* rectForm = portForm(rect);
    width =
        make(makeFocusSpin(FieldRanges::portSide, 0, 1, QStringLiteral(" mm")), "portWidthSpin");
    width->setValue(100);
    height =
        make(makeFocusSpin(FieldRanges::portSide, 0, 1, QStringLiteral(" mm")), "portHeightSpin");
    height->setValue(50);
    rectForm->addRow(makeFormCaption(QStringLiteral("W × H:")), sizeRow(width, height));
    // The index is the number of walls shared, 0 to 3, the same span that write clamps to.
    walls = make(new QComboBox, "portWallsCombo");
    walls->addItems({QStringLiteral("0 – free-standing"), QStringLiteral("1 – 1 wall"),
                     QStringLiteral("2 – 2 walls (edge)"), QStringLiteral("3 – 3 walls (corner)")});
    walls->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    walls->setToolTip(texts.wallsTip);
    rectForm->addRow(makeFormCaption(QStringLiteral("Port walls:")), wrapWithStretch(walls));
    // Round is the starting shape, so the rectangular panel starts hidden.
    rect->hide();

    bracingArea =
        make(makeSpin(FieldRanges::extraArea, 1, 10, QStringLiteral(" cm²")), "portBracingSpin");
    // At its minimum of 0 the field shows "–" instead of a number.
    bracingArea->setSpecialValueText(QStringLiteral("–"));
    bracingArea->setValue(0);
    bracingArea->setToolTip(bracingTip);
    bracing = new QWidget;
    QFormLayout* bracingForm = portForm(bracing);
    bracingForm->setContentsMargins(0, 4, 0, 0);
    bracingForm->addRow(makeFormCaption(QStringLiteral("Bracing surf. area:")), bracingArea);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    // addValueRow fills the label member passed to it and moves row on; length must exist before
    // its style sheet is set below.
    int row = 0;
    addValueRow(grid, row, QStringLiteral("Port area (each):"), area);
    addValueRow(grid, row, QStringLiteral("Inner surface area:"), surface);
    addValueRow(grid, row, QStringLiteral("Port vol. (air):"), airVolume);
    boxVolumeCaption = addValueRow(grid, row, QStringLiteral("Vol. in box:"), boxVolume);
    addValueRow(grid, row, QStringLiteral("Port length:"), length);
    length->setStyleSheet(Theme::expand(portLengthStyle));
    // The main section lays out the per-port row itself so its value gets its own muted style; the
    // front section uses the common read-out row.
    if (texts.main) {
        perPortCaption = makeFormCaption(QStringLiteral("(per port):"));
        perPortCaption->setProperty("member", QStringLiteral("portPerPortCaption"));
        perPort = new QLabel(QStringLiteral("–"));
        // In the font of the read-outs around it; only its colour sets it back.
        perPort->setStyleSheet(Theme::expand(QStringLiteral(
            "color:%muted%; font-family:'IBM Plex Mono',monospace; font-size:9.5pt;")));
        grid->addWidget(perPortCaption, row, 0, Qt::AlignRight);
        grid->addWidget(perPort, row, 1, Qt::AlignLeft);
        ++row;
    } else {
        perPortCaption = addValueRow(grid, row, QStringLiteral("(per port):"), perPort);
    }
    addValueRow(grid, row, QStringLiteral("2nd harmonic:"), harmonic);
    if (texts.main)
        harmonic->setToolTip(QStringLiteral(
            "2nd pipe harmonic of the port tube (open–open resonance):\nf₂H = c / "
            "Lp_eff  (= 2 × first pipe resonance)\nAbove this frequency the port may "
            "produce pipe coloration."));
    // Object names are set once every label exists; the front section's names get their "front"
    // prefix from name.
    for (auto [label, base] : {std::pair<QLabel*, const char*>{area, "portAreaValue"},
                               {surface, "portSurfaceValue"},
                               {airVolume, "portAirVolValue"},
                               {boxVolume, "portBoxVolValue"},
                               {length, "portLengthValue"},
                               {perPort, "portPerPortValue"},
                               {harmonic, "portHarmonicValue"}})
        label->setObjectName(name(base));
    readout = new QWidget;
    if (texts.main)
        readout->setObjectName(QStringLiteral("portReadoutBox"));
    readout->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* readoutLayout = new QVBoxLayout(readout);
    readoutLayout->setContentsMargins(0, 0, 0, 0);
    readoutLayout->addLayout(grid);
    readoutLayout->addStretch(1);

    // Size, wall-thickness and bracing edits share edited, while fb and QL have signals of their
    // own.
    for (QDoubleSpinBox* spin :
         std::initializer_list<QDoubleSpinBox*>{diameter, wallThick, width, height, bracingArea})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &PortGroupEditor::edited);
    connect(fb, &QDoubleSpinBox::valueChanged, this, &PortGroupEditor::fbEdited);
    connect(ql, &QDoubleSpinBox::valueChanged, this, &PortGroupEditor::qlEdited);
    connect(depthSlider, &QSlider::valueChanged, this, &PortGroupEditor::sliderMoved);
    connect(depth, &QDoubleSpinBox::valueChanged, this, &PortGroupEditor::depthEdited);
    // The panels swap before edited is emitted, so handlers see the panel that matches the new
    // shape.
    connect(shape, &QComboBox::currentIndexChanged, this, [this](int index) {
        showShape(index);
        emit edited();
    });
    connect(walls, &QComboBox::currentIndexChanged, this, &PortGroupEditor::edited);
    connect(flare, &QComboBox::currentIndexChanged, this, &PortGroupEditor::edited);
    connect(count, &QSpinBox::valueChanged, this, &PortGroupEditor::edited);
}

// Box volume is shown for round ports only, until showSized sets its visibility from the computed
// texts.
void PortGroupEditor::showShape(int index)
{
    round->setVisible(index == 0);
    rect->setVisible(index == 1);
    boxVolume->setVisible(index == 0);
    boxVolumeCaption->setVisible(index == 0);
}

void PortGroupEditor::depthEdited()
{
    emit edited();
    // The edit has run and may have limited the depth to a shorter tube, so
    // the slider follows the field's value, not the emitted one.
    const int pct = insertPercent(depth->value(), depth->maximum());
    setBlocked(depthSlider, pct);
    depthPercent->setText(QStringLiteral("%1%").arg(pct));
}

void PortGroupEditor::sliderMoved(int percent)
{
    // The depth is the slider's share of the field's current maximum: with a 200 mm maximum, 25 %
    // sets 50 mm. The depth is set blocked so depthEdited does not run, and edited is emitted
    // once, after both widgets show the new value.
    setBlocked(depth, percent / 100.0 * depth->maximum());
    depthPercent->setText(QStringLiteral("%1%").arg(percent));
    emit edited();
}

void PortGroupEditor::write(const PortGroup& g)
{
    // Stored values outside the combos' lists show their nearest entry: shape clamps to 0–1, walls
    // to 0–3 and flare to 0–2, and the group itself is left untouched.
    const int s = std::clamp(g.shape, 0, 1);
    setBlocked(shape, s);
    showShape(s);
    // Both size fields take the group's width, the hidden one too: a switch
    // of shape then starts from this group's size, never from a field another
    // design left behind.
    setBlocked(diameter, g.width_mm);
    setBlocked(width, g.width_mm);
    setBlocked(height, g.height_mm);
    setBlocked(walls, std::clamp(g.walls, 0, 3));
    // A count of 0 or less shows as 1.
    setBlocked(count, g.count > 0 ? g.count : 1);
    setBlocked(flare, std::clamp(g.flare, 0, 2));
    setBlocked(wallThick, g.wallThick_mm);
    {
        const QSignalBlocker blocker(depth);
        // The maximum returns to the full range first, since a maximum left by a shorter tube of
        // the previous design would clip the value being set.
        depth->setMaximum(fullInsertRange_mm);
        depth->setValue(g.insertDepth_mm);
    }
    setBlocked(bracingArea, g.extraSurfArea_cm2);
}

void PortGroupEditor::writeTuning(double fbHz, double QL)
{
    // The tuning pair is set apart from write, which takes no tuning; both are set without
    // signals.
    setBlocked(fb, fbHz);
    setBlocked(ql, QL);
}

PortGroup PortGroupEditor::read(const PortGroup& stored) const
{
    // Every field keeps the value its member holds until it shows another,
    // so an edit elsewhere neither rounds a size to its field's decimals nor
    // brings a shape or count the fields cannot show into their range.
    PortGroup g = stored;
    // The combos and the count are read first, so g.shape is known when the size field is chosen.
    readField(shape, g.shape);
    readField(flare, g.flare);
    readField(walls, g.walls);
    readField(count, g.count);
    // A shape the user picked takes what its size field shows.
    QDoubleSpinBox* size = shape->currentIndex() == 0 ? diameter : width;
    // After a shape change the width comes straight from the field now shown; otherwise it changes
    // only if that field shows something other than the stored width.
    if (g.shape != stored.shape)
        g.width_mm = size->value();
    else
        readField(size, g.width_mm);
    readField(height, g.height_mm);
    readField(wallThick, g.wallThick_mm);
    // With a maximum of 0 the field can show no depth, so the stored depth is kept.
    if (depth->maximum() > 0)
        readField(depth, g.insertDepth_mm);
    readField(bracingArea, g.extraSurfArea_cm2);
    return g;
}

PortFigures PortGroupEditor::showSized(double volumeL, double fbHz, PortGroup g)
{
    // The figures are computed with the depth as stored; if the limit moves the depth, only the
    // box volume is computed again with the limited depth, and the rest of f stays from the first
    // pass.
    PortFigures f = computePortFigures(volumeL, fbHz, g);
    const InsertionLimit limit = insertionLimit(f, g.insertDepth_mm);
    if (limit.shownDepth_mm != g.insertDepth_mm) {
        g.insertDepth_mm = limit.shownDepth_mm;
        f.boxVolume_L = computePortFigures(volumeL, fbHz, g).boxVolume_L;
    }
    {
        const QSignalBlocker depthBlocker(depth);
        const QSignalBlocker sliderBlocker(depthSlider);
        // The maximum is set before the value so the value is clipped only by the new limit. Both
        // widgets are blocked, so neither depthEdited nor sliderMoved emits an edit.
        depth->setMaximum(limit.maximum_mm);
        depth->setValue(limit.shownDepth_mm);
        depthSlider->setValue(limit.percent);
    }
    depthPercent->setText(QStringLiteral("%1%").arg(limit.percent));

    // The main and front sections format their read-outs with different text builders.
    const PortTexts t = texts.main ? mainPortTexts(f, g) : frontPortTexts(f, g);
    showTexts(t);
    boxVolume->setVisible(t.boxVolumeShown);
    boxVolumeCaption->setVisible(t.boxVolumeShown);
    // Only the main section toggles its per-port row here; the front section leaves that row's
    // visibility as it is.
    if (texts.main) {
        perPort->setVisible(t.perPortShown);
        perPortCaption->setVisible(t.perPortShown);
    }
    return f;
}

void PortGroupEditor::showTexts(const PortTexts& t)
{
    area->setText(t.area);
    surface->setText(t.surface);
    airVolume->setText(t.airVolume);
    boxVolume->setText(t.boxVolume);
    // The length text is kept unexpanded so a theme change can expand it again with the new
    // colours.
    lengthShown = t.length;
    length->setText(Theme::expand(t.length));
    perPort->setText(t.perPort);
    harmonic->setText(t.harmonic);
}

void PortGroupEditor::showBlank()
{
    showTexts(blankPortTexts());
    // Only the main section hides its per-port row; showSized shows it again when its texts say
    // so.
    if (texts.main) {
        perPort->hide();
        perPortCaption->hide();
    }
}

void PortGroupEditor::clear()
{
    // Resets the read-outs and the secondary fields to their starting values; shape, sizes, fb and
    // QL keep what they show.
    showBlank();
    setBlocked(walls, 0);
    setBlocked(count, 1);
    setBlocked(flare, 0);
    setBlocked(wallThick, 3.0);
    {
        // As in write, the maximum goes back to the full range before the depth is set to 0.
        const QSignalBlocker blocker(depth);
        depth->setMaximum(fullInsertRange_mm);
        depth->setValue(0);
    }
    setBlocked(depthSlider, 0);
    depthPercent->setText(QStringLiteral("0%"));
    setBlocked(bracingArea, 0.0);
}
