#include "Theme.h"

#include <QApplication>
#include <QSettings>

namespace {

struct Slot {
    const char* token; // lower-case, for per-widget sheets
    const char* light;
    const char* dark;
};

// Slot order is the order of paletteColors, expand and the live switch.
const Slot slots_[] = {
    {"%page%", "#F4EFE3", "#0E1116"},     {"%panel%", "#FBF8EE", "#161A21"},
    {"%sunken%", "#ECE5D2", "#14181F"},   {"%inputFocus%", "#FFFFFF", "#1E2530"},
    {"%input%", "#FFFDF6", "#1A1F28"},    {"%statusbar%", "#E8E0CB", "#0A0C10"},
    {"%border2%", "#A89E83", "#3A4150"},  {"%border%", "#CFC6AE", "#262C36"},
    {"%grid%", "#E1D9C2", "#262C36"},     {"%text2%", "#5C5448", "#BAB3A4"},
    {"%text%", "#1F1B14", "#E8E1D3"},     {"%muted%", "#7C7460", "#8A8579"},
    {"%disabled%", "#B5AC95", "#5A5A5A"}, {"%unit%", "#8C8270", "#6E6960"},
    {"%onAccent%", "#FBF8EE", "#0E1116"}, {"%accentHov%", "#D97706", "#F59E0B"},
    {"%accentLt%", "#8C3F06", "#F5C887"}, {"%accentPr%", "#7C3D08", "#B45309"},
    {"%accent%", "#B45309", "#D97706"},   {"%error%", "#B91C1C", "#FCA5A5"},
    {"%warn%", "#B45309", "#FDBA74"},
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

const char* const seriesLight[] = {"#B45309", "#0F766E", "#BE185D", "#4D7C0F",
                                   "#0369A1", "#B91C1C", "#6D28D9", "#C2410C"};
const char* const seriesDark[] = {"#F59E0B", "#5EEAD4", "#F472B6", "#A3E635",
                                  "#7DD3FC", "#FCA5A5", "#C4B5FD", "#FDBA74"};

QColor pick(Theme::Mode mode, const char* light, const char* dark)
{
    return QColor::fromString(QLatin1String(mode == Theme::Light ? light : dark));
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
QColor Theme::plotTickText() const
{
    return pick(m_mode, "#7C7460", "#8A8579");
}
QColor Theme::plotHint() const
{
    return pick(m_mode, "#A89E83", "#4A4F58");
}
QColor Theme::plotLegendBg() const
{
    return pick(m_mode, "#FBF8EE", "#1A1F28");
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
    QList<QColor> colors;
    for (int i = 0; i < 8; ++i)
        colors.append(pick(m_mode, seriesLight[i], seriesDark[i]));
    return colors;
}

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

// The application style sheet template and the live switch are still to come:
// until then the application sheet is empty and setMode only switches colours.
QString Theme::styleSheet() const
{
    return QString();
}

void Theme::applyTo(QApplication* app) const
{
    if (app)
        app->setStyleSheet(styleSheet());
}

void Theme::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    save();
    emit themeChanged();
    applyTo(qobject_cast<QApplication*>(QCoreApplication::instance()));
}
