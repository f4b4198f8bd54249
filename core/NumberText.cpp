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
