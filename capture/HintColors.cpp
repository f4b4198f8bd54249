#include "HintColors.h"

#include "Theme.h"

namespace {

QString name(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

} // namespace

namespace HintColors {

QString targetVoltage()
{
    // #c0392b reads on the light panel but not on the dark one.
    const Theme* theme = Theme::instance();
    return theme->mode() == Theme::Light ? QStringLiteral("#c0392b") : name(theme->error());
}

QString good()
{
    return name(Theme::instance()->successText());
}

QString bad()
{
    return name(Theme::instance()->error());
}

QString doubtful()
{
    return name(Theme::instance()->warn());
}

} // namespace HintColors
