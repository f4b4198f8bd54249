#include "Theme.h"

#include "FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

struct Slot {
    const char* token; // lower-case, for per-widget sheets
    const char* light;
    const char* dark;
};

// Slot order is the order of paletteColors, expand and the live switch.
// Every text colour reads at 4.5:1 or more on every surface it is set on
// (WCAG contrast), and so does the on-accent text on the accent fills. The
// colours of small text (muted captions and statuses at 8 to 8.5 pt, units)
// keep 4.5:1 where a thin stroke covers no pixel whole, at 84 % of its
// colour, and the labels stay a step stronger than them.
const Slot slots_[] = {
    {"%page%", "#F4EFE3", "#0E1116"},     {"%panel%", "#FBF8EE", "#161A21"},
    {"%sunken%", "#ECE5D2", "#14181F"},   {"%inputFocus%", "#FFFFFF", "#1E2530"},
    {"%input%", "#FFFDF6", "#1A1F28"},    {"%statusbar%", "#E8E0CB", "#0A0C10"},
    {"%border2%", "#A89E83", "#3A4150"},  {"%border%", "#CFC6AE", "#262C36"},
    {"%grid%", "#E1D9C2", "#262C36"},     {"%text2%", "#433D33", "#BAB3A4"},
    {"%text%", "#1F1B14", "#E8E1D3"},     {"%muted%", "#4F493D", "#A4A095"},
    {"%disabled%", "#B5AC95", "#5A5A5A"}, {"%unit%", "#524B41", "#A6A197"},
    {"%onAccent%", "#FBF8EE", "#0E1116"}, {"%accentHov%", "#A25905", "#F59E0B"},
    {"%accentLt%", "#8C3F06", "#F5C887"}, {"%accentPr%", "#7C3D08", "#CB5E0A"},
    {"%accent%", "#A14A08", "#D97706"},   {"%error%", "#B91C1C", "#FCA5A5"},
    {"%warn%", "#A14A08", "#FDBA74"},
};
constexpr int slotCount = sizeof(slots_) / sizeof(slots_[0]);

enum SlotIndex {
    PageBg,
    PanelBg,
    SunkenBg,
    InputBgFocus,
    InputBg,
    StatusbarBg,
    BorderStrong,
    Border,
    Grid,
    TextSecondary,
    TextPrimary,
    TextMuted,
    TextDisabled,
    TextUnit,
    TextOnAccent,
    AccentHover,
    AccentLight,
    AccentPressed,
    Accent,
    Error,
    Warn,
};

// Twelve design colours a mode, a page's worth of designs each told from
// the others: pairwise CIEDE2000 of 14 or more, opaque and as the
// translucent lines of the designs not highlighted land on the plot, every
// one at 3:1 or better there. Index i is the same family of hue in both
// modes, so a design keeps its look across a switch.
const char* const seriesLight[] = {"#B45309", "#2080F4", "#209500", "#EA0075",
                                   "#009580", "#404A75", "#F44A4A", "#8A8A0B",
                                   "#8A35B5", "#802A40", "#0095BF", "#8A754A"};
const char* const seriesDark[] = {"#F59E0B", "#2A80FF", "#2A9F20", "#FF3560", "#20BF95", "#CACAF4",
                                  "#F46A35", "#CACA95", "#B56ADF", "#FFAAAA", "#40BFDF", "#8A8A00"};
constexpr int seriesCount = sizeof(seriesLight) / sizeof(seriesLight[0]);
static_assert(seriesCount == sizeof(seriesDark) / sizeof(seriesDark[0]));

QColor pick(Theme::Mode mode, const char* light, const char* dark)
{
    return QColor::fromString(QLatin1String(mode == Theme::Light ? light : dark));
}

// Dialog buttons show no standard icons: the style's dark glyphs would not
// read on a dark theme's buttons. A progress bar's fill takes the accent and
// the text over it the on-accent colour, the rest of its text the primary
// one.
//
// Each section opens with a comment; rule order decides between rules of
// equal specificity, so keep it.
const char applicationTemplate[] = R"css(/* Surfaces */
QWidget {
    font-family: "IBM Plex Sans", "Helvetica Neue", "Liberation Sans", sans-serif;
    font-size: 10pt;
    color: %TEXT_PRIMARY%;
    background: transparent;
}
QMainWindow, QDialog {
    background: %PAGE_BG%;
}
QStackedWidget > QWidget, QSplitter, QScrollArea, QScrollArea > QWidget > QWidget {
    background: %PAGE_BG%;
}

/* Group boxes — hairline panels with serif titles */
QGroupBox {
    font-family: "IBM Plex Serif", "Liberation Serif", serif;
    font-size: 10.5pt;
    font-weight: 500;
    color: %TEXT_PRIMARY%;
    border: 1px solid %BORDER%;
    border-radius: 2px;
    margin-top: 18px;
    padding: 14px 10px 10px 10px;
    background: %PANEL_BG%;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 8px;
    color: %ACCENT%;
    letter-spacing: 1px;
    text-transform: uppercase;
    font-size: 8.5pt;
    font-family: "IBM Plex Sans", sans-serif;
    font-weight: 600;
    background: %PAGE_BG%;
}
QGroupBox QLabel, QFormLayout QLabel {
    color: %TEXT_SECONDARY%;
    background: transparent;
}

/* Inputs — flat with amber underline on focus */
QDoubleSpinBox, QSpinBox, QLineEdit, QDateEdit, QTextEdit, QComboBox {
    border: 1px solid %BORDER%;
    border-bottom: 1px solid %BORDER_STRONG%;
    border-radius: 0px;
    padding: 4px 8px;
    background: %INPUT_BG%;
    color: %TEXT_PRIMARY%;
    font-family: "IBM Plex Mono", "JetBrains Mono", "Fira Mono", monospace;
    font-size: 9.5pt;
    selection-background-color: %ACCENT%;
    selection-color: %TEXT_ON_ACCENT%;
}
QDoubleSpinBox::up-button, QDoubleSpinBox::down-button, QSpinBox::up-button, QSpinBox::down-button {
    width: 0;
    border: none;
}
QDoubleSpinBox:focus, QSpinBox:focus, QLineEdit:focus, QDateEdit:focus, QTextEdit:focus, QComboBox:focus {
    border: 1px solid %BORDER%;
    border-bottom: 2px solid %ACCENT%;
    background: %INPUT_BG_FOCUS%;
    outline: none;
}
QDoubleSpinBox:disabled, QSpinBox:disabled, QLineEdit:disabled, QComboBox:disabled {
    color: %TEXT_DISABLED%;
    background: %SUNKEN_BG%;
    border-bottom: 1px solid %BORDER%;
}
QDoubleSpinBox:read-only, QSpinBox:read-only, QLineEdit:read-only {
    color: %TEXT_MUTED%;
    background: %SUNKEN_BG%;
}
QComboBox::drop-down {
    border: none;
    width: 18px;
}
QComboBox::down-arrow {
    image: none;
    border-left: 4px solid transparent;
    border-right: 4px solid transparent;
    border-top: 5px solid %TEXT_MUTED%;
    margin-right: 6px;
}
QComboBox QAbstractItemView {
    background: %PANEL_BG%;
    color: %TEXT_PRIMARY%;
    border: 1px solid %BORDER_STRONG%;
    selection-background-color: %ACCENT%;
    selection-color: %TEXT_ON_ACCENT%;
    outline: none;
}

/* Buttons — outline default, filled amber for primary */
QDialogButtonBox {
    dialogbuttonbox-buttons-have-icons: 0;
}
QPushButton {
    background: transparent;
    color: %TEXT_PRIMARY%;
    border: 1px solid %BORDER_STRONG%;
    border-radius: 0px;
    padding: 6px 18px;
    font-family: "IBM Plex Sans", sans-serif;
    font-size: 9pt;
    font-weight: 500;
    letter-spacing: 0.5px;
}
QPushButton:hover {
    border-color: %ACCENT%;
    color: %ACCENT_LIGHT%;
}
QPushButton:pressed {
    background: %ACCENT%;
    color: %TEXT_ON_ACCENT%;
}
QPushButton:disabled {
    color: %TEXT_DISABLED%;
    border-color: %BORDER%;
}
QPushButton:default {
    background: %ACCENT%;
    color: %TEXT_ON_ACCENT%;
    border-color: %ACCENT%;
}
QPushButton:default:hover {
    background: %ACCENT_HOVER%;
    border-color: %ACCENT_HOVER%;
}
QPushButton:default:pressed {
    background: %ACCENT_PRESSED%;
    border-color: %ACCENT_PRESSED%;
}
QPushButton:default:disabled {
    background: transparent;
    color: %TEXT_DISABLED%;
    border-color: %BORDER%;
}

/* Tabs */
QTabWidget::pane {
    border: 1px solid %BORDER%;
    background: %PANEL_BG%;
    top: -1px;
}
QTabBar::tab {
    background: %PAGE_BG%;
    color: %TEXT_MUTED%;
    border: none;
    border-bottom: 1px solid %BORDER%;
    padding: 8px 18px;
    font-family: "IBM Plex Mono", monospace;
    font-size: 8.5pt;
    letter-spacing: 1.5px;
    text-transform: uppercase;
    min-width: 70px;
}
QTabBar::tab:hover {
    color: %TEXT_PRIMARY%;
}
QTabBar::tab:selected {
    color: %TEXT_PRIMARY%;
    background: %PANEL_BG%;
    border-bottom: 2px solid %ACCENT%;
}
QTabBar::tab:disabled {
    color: %TEXT_DISABLED%;
    background: %SUNKEN_BG%;
}

/* Splitter handles */
QSplitter::handle {
    background: %PAGE_BG%;
    border: 0;
}
QSplitter::handle:horizontal {
    width: 2px;
}
QSplitter::handle:vertical {
    height: 2px;
}
QSplitter::handle:hover {
    background: %ACCENT%;
}

/* List widgets */
QListWidget {
    background: %SUNKEN_BG%;
    border: 1px solid %BORDER%;
    color: %TEXT_PRIMARY%;
    font-family: "IBM Plex Mono", monospace;
    font-size: 9pt;
    padding: 4px;
    outline: 0;
}
QListWidget::item {
    padding: 6px 8px;
    border: none;
}
QListWidget::item:hover {
    background: %INPUT_BG%;
}
QListWidget::item:selected {
    background: %INPUT_BG%;
    color: %ACCENT_LIGHT%;
    border-left: 2px solid %ACCENT%;
}
QListWidget#modelChoiceList::item {
    border: 1px solid transparent;
}
QListWidget#modelChoiceList::item:focus {
    border: 1px solid %ACCENT%;
}

/* Scrollbars */
QScrollBar:vertical, QScrollBar:horizontal {
    background: %PAGE_BG%;
    border: none;
    width: 8px;
    height: 8px;
}
QScrollBar::handle:vertical, QScrollBar::handle:horizontal {
    background: %TEXT_MUTED%;
    border-radius: 0;
    min-height: 28px;
    min-width: 28px;
}
QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover {
    background: %ACCENT%;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: transparent;
}

/* Tree / list views (file dialog, model trees, etc.) */
QTreeView, QListView, QColumnView {
    background: %SUNKEN_BG%;
    alternate-background-color: %PANEL_BG%;
    color: %TEXT_PRIMARY%;
    border: 1px solid %BORDER%;
    outline: 0;
    selection-background-color: %ACCENT%;
    selection-color: %TEXT_ON_ACCENT%;
}
QTreeView::item, QListView::item, QColumnView::item {
    padding: 4px 6px;
    border: none;
}
QTreeView::item:hover, QListView::item:hover, QColumnView::item:hover {
    background: %INPUT_BG%;
}
QTreeView::item:selected, QListView::item:selected, QColumnView::item:selected {
    background: %ACCENT%;
    color: %TEXT_ON_ACCENT%;
}
QTreeView::branch {
    background: %SUNKEN_BG%;
}
QTreeView::branch:selected {
    background: %ACCENT%;
}

/* Tables */
QTableWidget, QTableView {
    background: %SUNKEN_BG%;
    gridline-color: %BORDER%;
    alternate-background-color: %PANEL_BG%;
    border: 1px solid %BORDER%;
    color: %TEXT_PRIMARY%;
    selection-background-color: %ACCENT%;
    selection-color: %TEXT_ON_ACCENT%;
}
QHeaderView::section {
    background: %PANEL_BG%;
    border: none;
    border-bottom: 1px solid %BORDER%;
    padding: 6px 10px;
    color: %ACCENT%;
    font-family: "IBM Plex Mono", monospace;
    font-size: 8.5pt;
    font-weight: 600;
    letter-spacing: 1px;
}
QTableCornerButton::section {
    background: %PANEL_BG%;
    border: none;
    border-bottom: 1px solid %BORDER%;
}

/* Wizard / status bar / menus */
QWizard QLabel {
    color: %TEXT_PRIMARY%;
}
QStatusBar {
    background: %STATUSBAR_BG%;
    color: %TEXT_MUTED%;
    font-family: "IBM Plex Mono", monospace;
    font-size: 8.5pt;
    border-top: 1px solid %BORDER%;
}
QProgressBar {
    background: %INPUT_BG%;
    color: %TEXT_PRIMARY%;
    selection-background-color: %ACCENT%;
    selection-color: %TEXT_ON_ACCENT%;
}
QMenuBar {
    background: %STATUSBAR_BG%;
    color: %TEXT_PRIMARY%;
    border-bottom: 1px solid %BORDER%;
}
QMenuBar::item {
    background: transparent;
    padding: 4px 12px;
}
QMenuBar::item:selected {
    background: %INPUT_BG%;
    color: %ACCENT%;
}
QMenu {
    background: %PANEL_BG%;
    color: %TEXT_PRIMARY%;
    border: 1px solid %BORDER_STRONG%;
}
QMenu::item:selected {
    background: %INPUT_BG%;
    color: %ACCENT%;
}
QToolTip {
    background: %INPUT_BG%;
    color: %TEXT_PRIMARY%;
    border: 1px solid %ACCENT%;
    padding: 4px 8px;
    font-family: "IBM Plex Mono", monospace;
    font-size: 9pt;
}

/* Named structural panels (live theme switching) */
QWidget#encLeftPanel {
    background: %PAGE_BG%;
}
QWidget#encChambersPanel {
    background: %PAGE_BG%;
    border-top: 1px solid %BORDER%;
}
QWidget#encParamPanel {
    background: %PAGE_BG%;
    border-top: 1px solid %BORDER%;
}
QTabWidget#encPlotTabs::pane, QTabWidget#encParamTabs::pane {
    border: none;
    background: %PAGE_BG%;
}
QTableView#driverTable {
    border: 1px solid %BORDER%;
    border-radius: 4px;
    background: %PANEL_BG%;
}
QTableView#driverTable::item {
    padding: 4px 8px;
    background: %PANEL_BG%;
}
QTableView#driverTable::item:selected {
    background: %ACCENT_HOVER%;
    color: %TEXT_ON_ACCENT%;
}
QSplitter#encPageSplitter::handle, QSplitter#encPlotSplitter::handle {
    background: %BORDER%;
}
QSplitter#encPageSplitter::handle:hover, QSplitter#encPlotSplitter::handle:hover {
    background: %ACCENT%;
}

/* Check and radio indicators, framed so an unchecked one shows */
QCheckBox::indicator, QRadioButton::indicator {
    width: 13px;
    height: 13px;
    border: 1px solid %TEXT_MUTED%;
    background: %INPUT_BG%;
}
QCheckBox::indicator { border-radius: 3px; }
QRadioButton::indicator { border-radius: 7px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: %ACCENT%; }
QCheckBox::indicator:checked { background: %ACCENT%; border-color: %ACCENT%; }
QRadioButton::indicator:checked {
    border-color: %ACCENT%;
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 %ACCENT%,
                                stop:0.45 %ACCENT%, stop:0.55 %INPUT_BG%, stop:1 %INPUT_BG%);
}
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: %BORDER%; }

/* Result-readout typographic display */
QLabel#ResultValue {
    color: %ACCENT_LIGHT%;
    font-family: "IBM Plex Mono", monospace;
    font-size: 16pt;
    font-weight: 300;
    letter-spacing: 0.5px;
    background: transparent;
}
QLabel#ResultLabel {
    color: %TEXT_MUTED%;
    font-family: "IBM Plex Sans", sans-serif;
    font-size: 8.5pt;
    font-weight: 500;
    letter-spacing: 1.5px;
    background: transparent;
}
QLabel#ResultUnit {
    color: %TEXT_UNIT%;
    font-family: "IBM Plex Serif", serif;
    font-size: 9pt;
    font-style: italic;
    background: transparent;
}
QLabel#FormCaption {
    color: %TEXT_MUTED%;
    font-family: "IBM Plex Sans", sans-serif;
    font-size: 9pt;
    background: transparent;
}
)css";

// A widget's own sheet as it stood before the mode switch.
struct OwnSheet {
    QPointer<QWidget> widget;
    QString sheet;
};

// Calls visit for every widget of every window once, even a window that is
// also a child of another, each after the widget it sits in.
template <typename Visit> void forEachWidgetOnce(Visit visit)
{
    QSet<QWidget*> seen;
    const auto note = [&](QWidget* widget) {
        if (seen.contains(widget))
            return;
        seen.insert(widget);
        visit(widget);
    };
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        note(window);
        const QList<QWidget*> children = window->findChildren<QWidget*>();
        for (QWidget* child : children)
            note(child);
    }
}

// The widgets with a sheet of their own, and their sheets.
QList<OwnSheet> ownSheets()
{
    QList<OwnSheet> sheets;
    forEachWidgetOnce([&sheets](QWidget* widget) {
        const QString sheet = widget->styleSheet();
        if (!sheet.isEmpty())
            sheets.append({widget, sheet});
    });
    return sheets;
}

// Every widget that a style sheet has styled.
QList<QPointer<QWidget>> styledWidgets()
{
    QList<QPointer<QWidget>> styled;
    forEachWidgetOnce([&styled](QWidget* widget) {
        if (widget->testAttribute(Qt::WA_StyleSheet))
            styled.append(widget);
    });
    return styled;
}

// Old colour name to new colour name, both lower-case #rrggbb. Where two
// slots share an old colour the earlier slot decides.
using ColorMap = QHash<QString, QString>;

ColorMap colorMap(const QList<QColor>& oldColors, const QList<QColor>& newColors)
{
    ColorMap map;
    for (qsizetype i = 0; i < oldColors.size() && i < newColors.size(); ++i) {
        const QString from = oldColors[i].name(QColor::HexRgb);
        const QString to = newColors[i].name(QColor::HexRgb);
        if (from != to && !map.contains(from))
            map.insert(from, to);
    }
    return map;
}

// One look-up per colour text, so a colour just written is never rewritten
// by a later slot. Letter case of the old text does not matter.
QString translateColors(const QString& sheet, const ColorMap& map)
{
    constexpr qsizetype nameLength = 7;
    QString out;
    out.reserve(sheet.size());
    qsizetype i = 0;
    while (i < sheet.size()) {
        if (sheet[i] == QLatin1Char('#') && sheet.size() - i >= nameLength) {
            const auto found = map.constFind(sheet.mid(i, nameLength).toLower());
            if (found != map.constEnd()) {
                out += *found;
                i += nameLength;
                continue;
            }
        }
        out += sheet[i];
        ++i;
    }
    return out;
}

} // namespace

Theme::Theme()
{
    load();
}

Theme* Theme::instance()
{
    static Theme theme;
    return &theme;
}

void Theme::load()
{
    QSettings settings;
    const QString text =
        settings.value(QStringLiteral("ui/themeMode"), QStringLiteral("dark")).toString();
    m_mode = text.compare(QLatin1String("light"), Qt::CaseInsensitive) == 0 ? Light : Dark;
}

void Theme::save() const
{
    QSettings settings;
    settings.setValue(QStringLiteral("ui/themeMode"),
                      m_mode == Light ? QStringLiteral("light") : QStringLiteral("dark"));
}

#define THEME_SLOT_GETTER(name, index)                                                             \
    QColor Theme::name() const                                                                     \
    {                                                                                              \
        return pick(m_mode, slots_[index].light, slots_[index].dark);                              \
    }
THEME_SLOT_GETTER(pageBg, PageBg)
THEME_SLOT_GETTER(panelBg, PanelBg)
THEME_SLOT_GETTER(sunkenBg, SunkenBg)
THEME_SLOT_GETTER(inputBgFocus, InputBgFocus)
THEME_SLOT_GETTER(inputBg, InputBg)
THEME_SLOT_GETTER(statusbarBg, StatusbarBg)
THEME_SLOT_GETTER(borderStrong, BorderStrong)
THEME_SLOT_GETTER(border, Border)
THEME_SLOT_GETTER(grid, Grid)
THEME_SLOT_GETTER(textSecondary, TextSecondary)
THEME_SLOT_GETTER(textPrimary, TextPrimary)
THEME_SLOT_GETTER(textMuted, TextMuted)
THEME_SLOT_GETTER(textDisabled, TextDisabled)
THEME_SLOT_GETTER(textUnit, TextUnit)
THEME_SLOT_GETTER(textOnAccent, TextOnAccent)
THEME_SLOT_GETTER(accentHover, AccentHover)
THEME_SLOT_GETTER(accentLight, AccentLight)
THEME_SLOT_GETTER(accentPressed, AccentPressed)
THEME_SLOT_GETTER(accent, Accent)
THEME_SLOT_GETTER(error, Error)
THEME_SLOT_GETTER(warn, Warn)
#undef THEME_SLOT_GETTER

QColor Theme::plotBg() const
{
    return pick(m_mode, "#FFFDF6", "#14181F");
}
QColor Theme::sidebarBg() const
{
    return pick(m_mode, "#E8E0CB", "#0A0C10");
}
QColor Theme::plotText() const
{
    return pick(m_mode, "#1F1B14", "#E8E1D3");
}
// Tick labels stand on the page, the hint and the legend on the plot: each
// text reads at 4.5:1 on both, the hint a step fainter than the ticks; as
// small text, where its thin strokes cover no pixel whole too.
QColor Theme::plotTickText() const
{
    return pick(m_mode, "#4F483E", "#ABA69B");
}
QColor Theme::plotHint() const
{
    return pick(m_mode, "#595343", "#9D9A91");
}
QColor Theme::plotLegendBg() const
{
    return pick(m_mode, "#FBF8EE", "#1A1F28");
}
QColor Theme::successText() const
{
    return pick(m_mode, "#137237", "#86EFAC");
}
QColor Theme::calculatedText() const
{
    return pick(m_mode, "#166897", "#4AA3D8");
}
QColor Theme::typedText() const
{
    return pick(m_mode, "#2A712D", "#66BB6A");
}

QList<QColor> Theme::paletteColors() const
{
    QList<QColor> colors;
    colors.reserve(slotCount);
    for (const Slot& slot : slots_)
        colors.append(pick(m_mode, slot.light, slot.dark));
    return colors;
}

QList<QColor> Theme::seriesColors() const
{
    return seriesColors(m_mode);
}

QList<QColor> Theme::seriesColors(Mode mode)
{
    QList<QColor> colors;
    colors.reserve(seriesCount);
    for (int i = 0; i < seriesCount; ++i)
        colors.append(pick(mode, seriesLight[i], seriesDark[i]));
    return colors;
}

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double luminance(double r, double g, double b)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

} // namespace

double Theme::contrastRatio(const QColor& color, const QColor& background)
{
    const double a = color.alphaF();
    const auto over = [a](double c, double bg) { return a * c + (1 - a) * bg; };
    const double lc =
        luminance(over(color.redF(), background.redF()), over(color.greenF(), background.greenF()),
                  over(color.blueF(), background.blueF()));
    const double lb = luminance(background.redF(), background.greenF(), background.blueF());
    return (std::max(lc, lb) + 0.05) / (std::min(lc, lb) + 0.05);
}

QColor Theme::readableOn(const QColor& color, const QColor& background, double minRatio)
{
    if (!color.isValid() || contrastRatio(color, background) >= minRatio)
        return color;
    QColor solid = color;
    solid.setAlpha(255);
    if (contrastRatio(solid, background) < minRatio) {
        // Black and white read best on a background lighter and darker than
        // the luminance sqrt(1.05 × 0.05) − 0.05, where both give the same
        // ratio.
        const double lb = luminance(background.redF(), background.greenF(), background.blueF());
        const float target = lb > std::sqrt(1.05 * 0.05) - 0.05 ? 0.0f : 1.0f;
        float h = 0, s = 0, l = 0, a = 1;
        solid.getHslF(&h, &s, &l, &a);
        // Judged as the painter gets it, in 8 bits a channel.
        const auto at = [&](float lightness) {
            return QColor::fromRgb(QColor::fromHslF(h, s, lightness).rgb());
        };
        // Each channel, and so the ratio, moves one way with the lightness:
        // halve the span between the last lightness that fails and the first
        // that reads.
        float fails = l, reads = target;
        for (int i = 0; i < 24; ++i) {
            const float mid = (fails + reads) / 2;
            (contrastRatio(at(mid), background) >= minRatio ? reads : fails) = mid;
        }
        solid = at(reads);
    }
    // A translucent colour keeps as much of its translucency as still reads.
    int fails = color.alpha() - 1, reads = 255;
    while (reads - fails > 1) {
        const int mid = (fails + reads) / 2;
        solid.setAlpha(mid);
        (contrastRatio(solid, background) >= minRatio ? reads : fails) = mid;
    }
    solid.setAlpha(reads);
    return solid;
}

namespace {

// A style sheet's text colour gives a field's placeholder that colour at half
// strength, which reads below 4.5:1 on the inputs, and Qt 6.4's style sheets
// have no property of their own for it. Every field that shows a placeholder
// shows it in the muted text colour instead, set when it is shown and again
// when the mode switches.
class PlaceholderColor : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::StyleChange)
            return false;
        if (!hasPlaceholder(watched))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QColor muted = Theme::instance()->textMuted();
        if (widget->palette().color(QPalette::PlaceholderText) != muted) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::PlaceholderText, muted);
            widget->setPalette(palette);
        }
        return false;
    }

private:
    static bool hasPlaceholder(QObject* object)
    {
        if (const auto* line = qobject_cast<QLineEdit*>(object))
            return !line->placeholderText().isEmpty();
        if (const auto* text = qobject_cast<QTextEdit*>(object))
            return !text->placeholderText().isEmpty();
        if (const auto* plain = qobject_cast<QPlainTextEdit*>(object))
            return !plain->placeholderText().isEmpty();
        return false;
    }
};

} // namespace

QString Theme::expand(const QString& styleSheet)
{
    const Theme* theme = instance();
    QString out = styleSheet;
    for (const Slot& slot : slots_) {
        const QString name = pick(theme->m_mode, slot.light, slot.dark).name(QColor::HexRgb);
        out.replace(QLatin1String(slot.token), name, Qt::CaseSensitive);
    }
    return out;
}

QString Theme::styleSheet() const
{
    static const struct {
        const char* token;
        int slot;
    } tokens[] = {
        {"%PAGE_BG%", PageBg},
        {"%PANEL_BG%", PanelBg},
        {"%SUNKEN_BG%", SunkenBg},
        {"%INPUT_BG_FOCUS%", InputBgFocus},
        {"%INPUT_BG%", InputBg},
        {"%STATUSBAR_BG%", StatusbarBg},
        {"%BORDER_STRONG%", BorderStrong},
        {"%BORDER%", Border},
        {"%TEXT_PRIMARY%", TextPrimary},
        {"%TEXT_SECONDARY%", TextSecondary},
        {"%TEXT_DISABLED%", TextDisabled},
        {"%TEXT_MUTED%", TextMuted},
        {"%TEXT_UNIT%", TextUnit},
        {"%TEXT_ON_ACCENT%", TextOnAccent},
        {"%ACCENT_PRESSED%", AccentPressed},
        {"%ACCENT_HOVER%", AccentHover},
        {"%ACCENT_LIGHT%", AccentLight},
        {"%ACCENT%", Accent},
    };
    QString sheet = QString::fromUtf8(applicationTemplate);
    for (const auto& token : tokens) {
        const Slot& slot = slots_[token.slot];
        sheet.replace(QLatin1String(token.token),
                      pick(m_mode, slot.light, slot.dark).name(QColor::HexRgb), Qt::CaseSensitive);
    }
    return sheet;
}

void Theme::applyTo(QApplication* app) const
{
    if (!app)
        return;
    const QString filterName = QStringLiteral("placeholderColor");
    if (!app->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly)) {
        auto* filter = new PlaceholderColor(app);
        filter->setObjectName(filterName);
        app->installEventFilter(filter);
    }
    // No sheet can draw focus on a button whose page restyles it: the ring
    // is drawn by the application, outside the button.
    if (!app->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
        new FocusRing(app);
    app->setStyleSheet(styleSheet());
}

void Theme::setMode(Mode mode)
{
    if (mode == m_mode)
        return;

    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Taken before the signal: a sheet a listener rewrites in the new colours
    // must not be translated a second time.
    const QList<OwnSheet> sheets = app ? ownSheets() : QList<OwnSheet>();

    const QList<QColor> oldColors = paletteColors();
    m_mode = mode;
    save();
    const QList<QColor> newColors = paletteColors();

    emit themeChanged();

    if (!app)
        return;

    // Qt restyles a styled widget once for every styled widget above it when
    // the application sheet changes, ten times over in a deep window. With
    // the style's cached rules dropped first, that walk finds nothing, and
    // each widget is restyled once below.
    const QList<QPointer<QWidget>> styled = styledWidgets();
    app->style()->unpolish(app);
    applyTo(app);

    const ColorMap map = colorMap(oldColors, newColors);
    for (const OwnSheet& own : sheets) {
        QWidget* widget = own.widget.data();
        if (!widget || widget->styleSheet() != own.sheet)
            continue;
        const QString rewritten = translateColors(own.sheet, map);
        if (rewritten != own.sheet)
            widget->setStyleSheet(rewritten);
    }

    QEvent styleChange(QEvent::StyleChange);
    for (const QPointer<QWidget>& widget : styled) {
        if (!widget)
            continue;
        widget->style()->polish(widget);
        QCoreApplication::sendEvent(widget, &styleChange);
    }
}
