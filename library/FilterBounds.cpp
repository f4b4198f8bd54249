#include "FilterBounds.h"

#include <cmath>

namespace {

bool inside(double value, const std::optional<double>& min, const std::optional<double>& max)
{
    if (min && value < *min)
        return false;
    if (max && value > *max)
        return false;
    return true;
}

// Vas is compared as the table shows it, in litres to two decimals: the
// conversion from m³ would otherwise put a driver shown at the bound a hair
// outside it.
double shownLitres(double vasCubicMetres)
{
    return std::round(vasCubicMetres * 1000 * 100) / 100;
}

} // namespace

int FilterBounds::count() const
{
    int n = 0;
    for (const auto* bound : {&fsMin, &fsMax, &QtsMin, &QtsMax, &VasMin, &VasMax, &ReMin, &ReMax})
        n += bound->has_value() ? 1 : 0;
    return n;
}

bool FilterBounds::accepts(const DriverRecord& r) const
{
    return inside(r.fs, fsMin, fsMax) && inside(r.Qts, QtsMin, QtsMax) &&
           inside(shownLitres(r.Vas), VasMin, VasMax) && inside(r.Re, ReMin, ReMax);
}
