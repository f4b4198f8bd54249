/*
 * Builds the enclosure page's small widgets (spin boxes, buttons, labels, grid rows, a pair of
 * power-mode radios) and the style sheets that colour them. Sheets carry %name% tokens that
 * Theme::expand fills in when the widget is made. Accent colours come from modeColour for the
 * current light or dark mode, so a widget keeps the colours of the mode in force when it was
 * created. Grid helpers place their widgets in the caller's layout and hand pointers back through
 * reference parameters.
 */
#include "EnclosureFactories.h"

#include "SpinBoxes.h"
#include "Theme.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Range is set before the value, so setValue(0) is clamped into it. A range of 2..50 starts at 2,
// and one of -10..10 starts at 0.
template <typename Spin>
Spin* configuredSpin(double min, double max, int decimals, double step, const QString& suffix)
{
    auto* spin = new Spin;
    spin->setRange(min, max);
    spin->setDecimals(decimals);
    spin->setSingleStep(step);
    spin->setSuffix(suffix);
    spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spin->setValue(0); // brought into the range: the minimum when it is above 0
    return spin;
}

} // namespace

NoScrollSpinBox* makeSpin(double min, double max, int decimals, double step, const QString& suffix)
{
    return configuredSpin<NoScrollSpinBox>(min, max, decimals, step, suffix);
}

WheelWhenFocusedSpinBox* makeFocusSpin(double min, double max, int decimals, double step,
                                       const QString& suffix)
{
    return configuredSpin<WheelWhenFocusedSpinBox>(min, max, decimals, step, suffix);
}

NoScrollSpinBox* makePowerSpin()
{
    auto* spin = new NoScrollSpinBox;
    // Applied power from 0.1 W to 10 kW in steps of 1 W, shown to one decimal and starting at 100
    // W.
    spin->setRange(0.1, 10000);
    spin->setDecimals(1);
    spin->setSingleStep(1);
    spin->setValue(100);
    spin->setSuffix(QStringLiteral(" W"));
    spin->setFixedWidth(110);
    return spin;
}

QString modeColour(const char* dark, const char* light)
{
    // Any mode other than Light gets the dark variant. Both arguments are read as Latin-1
    // literals.
    return QLatin1String(Theme::instance()->mode() == Theme::Light ? light : dark);
}

QString disabledButtonRule()
{
    // Last in a sheet, so that it wins over the hover rule of the same weight.
    return QStringLiteral("QPushButton:disabled{background:transparent;color:%disabled%;"
                          "border-color:%border%;}");
}

QString alignButtonStyle()
{
    const QString lavender = modeColour("#C4B5FD", "#6D28D9");
    // The hex colour is parsed so that its channels can build the 8 % hover tint. For example,
    // #C4B5FD fills %2,%3,%4 with 196,181,253.
    const QColor tint(lavender);
    // The numbered args are filled only after the disabled rule is appended. That rule has no %N,
    // so it passes through unchanged, and expand then replaces the named tokens such as %grid% and
    // %disabled%.
    return Theme::expand(
        (QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid "
                        "%grid%;border-radius:0px;font-family:'IBM Plex Sans',sans-serif;font-size:"
                        "8pt;letter-spacing:0.5px;padding:0 8px;}QPushButton:hover{border-color:%1;"
                        "color:%text%;background:rgba(%2,%3,%4,0.08);}QPushButton:pressed{"
                        "background:%1;color:%page%;}") +
         disabledButtonRule())
            .arg(lavender)
            .arg(tint.red())
            .arg(tint.green())
            .arg(tint.blue()));
}

namespace {

QString withSky(const char* sheet)
{
    // %sky% is swapped in before Theme::expand runs, so expand never meets that token.
    return Theme::expand(QString::fromLatin1(sheet).replace(QLatin1String("%sky%"),
                                                            modeColour("#7DD3FC", "#0369A1")));
}

} // namespace

QString frontCaptionStyle()
{
    return withSky("font-family:'IBM Plex Sans',sans-serif; font-weight:600;font-size:8.5pt; "
                   "color:%sky%; letter-spacing:1.5px;");
}

QString addedMassHintStyle()
{
    return withSky("color:%sky%; font-family:'IBM Plex Mono',monospace; font-size:8pt;");
}

QString resultsNoteStyle()
{
    return Theme::expand(QStringLiteral("color:%muted%; font-size:8pt;"));
}

QString driverNoteStyle()
{
    return Theme::expand(QStringLiteral("color:%warn%; font-size:8pt;"));
}

QString frontPortTitleStyle()
{
    return withSky("font-family:'IBM Plex Sans',sans-serif; font-weight:700;font-size:8pt; "
                   "color:%sky%; letter-spacing:2px;padding:4px 0 2px 0;");
}

QString portHeadingStyle()
{
    // The one port of a fourth-order bandpass is its front port: the colour
    // of the front chamber's captions.
    return withSky("font-family:'IBM Plex Sans',sans-serif; font-weight:700;font-size:8pt; "
                   "color:%sky%; letter-spacing:2px; padding:0 0 2px 0;");
}

QString rearPortTitleStyle()
{
    // The sheet holds no %name% token, only %1, so it is not passed through Theme::expand.
    return QStringLiteral("font-family:'IBM Plex Sans',sans-serif; font-weight:700;font-size:8pt; "
                          "color:%1; letter-spacing:2px; padding:4px 0 2px 0;")
        .arg(modeColour("#94A3B8", "#475569"));
}

QString fileSuccessStyle()
{
    // The theme's success colour, which reads at 4.5:1 on every surface.
    return QStringLiteral("color:%1; font-family:'IBM Plex Mono',monospace; font-size:8pt;")
        .arg(Theme::instance()->successText().name(QColor::HexRgb));
}

QPushButton* makeAlignButton(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setFixedHeight(22);
    button->setStyleSheet(alignButtonStyle());
    return button;
}

QPushButton* makeFileButton(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:transparent;color:%text2%;border:1px solid "
        "%border%;border-radius:0px;padding:5px 10px;font-size:8pt;text-align:left;}"
        "QPushButton:hover{border-color:%accent%;color:%text%;}QPushButton:pressed{background:%"
        "input%;}")));
    return button;
}

QPushButton* makeListButton(const QString& text, bool accent)
{
    auto* button = new QPushButton(text);
    // The mode's own colours: pressed, the button is filled with its border's
    // colour, and its text reads on that fill.
    const QString border = accent ? QStringLiteral("%accent%") : QStringLiteral("%border2%");
    // Accent buttons use the accent colour as their border and its hover shade on hover. Plain
    // buttons use border2 and turn to accent on hover.
    const QString hover = accent ? QStringLiteral("%accentHov%") : QStringLiteral("%accent%");
    const QString pressedText = accent ? QStringLiteral("%onAccent%") : QStringLiteral("%text%");
    const QString sheet =
        QStringLiteral("QPushButton{background:transparent;color:%text%;border:1px solid "
                       "%1;border-radius:0px;padding:5px 10px;font-size:8pt;letter-spacing:0.5px;}"
                       "QPushButton:hover{border-color:%2;color:%accentLt%;}QPushButton:pressed{"
                       "background:%1;color:%3;}")
            .arg(border, hover, pressedText);
    button->setStyleSheet(Theme::expand(sheet));
    return button;
}

QWidget* wrapWithStretch(QWidget* w)
{
    auto* wrapper = new QWidget;
    auto* layout = new QHBoxLayout(wrapper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(w);
    // The trailing stretch takes the spare width, so the widget stays left-aligned at its size
    // hint.
    layout->addStretch(1);
    return wrapper;
}

QLabel* makeFormCaption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("FormCaption"));
    return label;
}

QLabel* makeValueLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(Theme::expand(
        QStringLiteral("color:%text%; font-family:'IBM Plex Mono',monospace;font-size:9.5pt;")));
    return label;
}

QLabel* addValueRow(QGridLayout* grid, int& row, const QString& caption, QLabel*& value)
{
    // The value label starts as an en dash until the caller writes a result.
    value = makeValueLabel(QStringLiteral("–"));
    QLabel* label = makeFormCaption(caption);
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(value, row, 1, Qt::AlignLeft);
    // Row is advanced after use, so successive calls stack captions and values down the grid.
    ++row;
    return label;
}

// Unlike addValueRow, this leaves row as it is and fills three columns: caption, value and unit.
void addResultRow(QGridLayout* grid, int row, const QString& caption, QLabel*& value,
                  const QString& unit, QLabel*& captionLabel, const QString& tooltip)
{
    captionLabel = new QLabel(caption);
    captionLabel->setObjectName(QStringLiteral("ResultLabel"));
    value = new QLabel(QStringLiteral("–"));
    // Rich text lets a result value carry markup.
    value->setTextFormat(Qt::RichText);
    value->setObjectName(QStringLiteral("ResultValue"));
    auto* unitLabel = new QLabel(unit);
    unitLabel->setObjectName(QStringLiteral("ResultUnit"));
    // An empty tooltip sets none. The unit label never gets one.
    if (!tooltip.isEmpty()) {
        captionLabel->setToolTip(tooltip);
        value->setToolTip(tooltip);
    }
    grid->addWidget(captionLabel, row, 0);
    grid->addWidget(value, row, 1);
    grid->addWidget(unitLabel, row, 2);
}

QRadioButton* addPowerModeRadios(QObject* groupParent, QHBoxLayout* row, QRadioButton** total)
{
    auto* perDriver = new QRadioButton(QStringLiteral("Per Driver"));
    auto* whole = new QRadioButton(QStringLiteral("Total"));
    perDriver->setChecked(true);
    // The group is exclusive by default, so checking one radio unchecks the other. Its checkedId
    // is 1 for per driver and 0 for total.
    auto* group = new QButtonGroup(groupParent);
    group->addButton(perDriver, 1);
    group->addButton(whole, 0);
    const QString sheet = Theme::expand(
        QStringLiteral("QRadioButton{color:%accent%; font-family:'IBM Plex Sans',sans-serif; "
                       "font-size:8pt; padding-left:8px;}"));
    perDriver->setStyleSheet(sheet);
    whole->setStyleSheet(sheet);
    row->addWidget(perDriver);
    row->addWidget(whole);
    // A null total is allowed when the caller needs only the returned radio.
    if (total)
        *total = whole;
    return perDriver;
}

void applyControlHeights(QWidget* root)
{
    // A null root does nothing.
    if (!root)
        return;
    // findChildren searches the whole subtree, nested widgets included. Only controls that exist
    // at the time of the call are sized, so it must run after the page's controls are built.
    for (QAbstractSpinBox* spin : root->findChildren<QAbstractSpinBox*>())
        spin->setFixedHeight(26);
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        combo->setFixedHeight(26);
}

QString sectionTitleStyle()
{
    return Theme::expand(QStringLiteral("font-family:'IBM Plex Sans',sans-serif; "
                                        "font-weight:600;font-size:8.5pt; color:%accent%; "
                                        "letter-spacing:1.5px;"));
}
