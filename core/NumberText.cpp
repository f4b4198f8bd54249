#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Beyond this many decimals a value is written in exponent form.
constexpr int mostDecimals = 9;

} // namespace

int NumberText::decimalsFor(double v, int decimals)
{
    // At or above 10^(1 - decimals) the decimals show two digits; tested
    // first, since a list's width estimate asks this of every value.
    static constexpr double twoDigitsFrom[] = {10, 1, 0.1, 0.01, 0.001};
    if (decimals >= 0 && decimals < int(std::size(twoDigitsFrom)) &&
        std::abs(v) >= twoDigitsFrom[decimals])
        return decimals;
    if (v == 0 || !std::isfinite(v))
        return decimals;
    const int magnitude = int(std::floor(std::log10(std::abs(v))));
    return std::max(decimals, 1 - magnitude);
}

QString NumberText::fixed(double v, int decimals)
{
    const int shown = decimalsFor(v, decimals);
    return shown > mostDecimals ? QString::number(v, 'g', 2) : QString::number(v, 'f', shown);
}

QString NumberText::signedFixed(double v, int decimals)
{
    QString text = QString::number(v, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(),
                    [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        text.remove(0, 1);
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}
