/*
 * Tests driver values against the list's range filter and reports on the filter itself. Each
 * accepts call runs every value through inside, where an unset bound lets anything pass. Vas is
 * first rounded to the litres the table shows. count, inverted and operator== walk the same eight
 * optional members.
 */
#include "FilterBounds.h"

#include <cmath>
#include <utility>

namespace {

bool inside(double value, const std::optional<double>& min, const std::optional<double>& max)
{
    // Both ends are inclusive, so a value equal to a bound passes. A NaN value makes neither
    // comparison true and so passes.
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
    // For example, 0.0123456 m³ is 12.3456 L, which times 100 is 1234.56, rounds to 1235, and
    // gives 12.35 L.
    return std::round(vasCubicMetres * 1000 * 100) / 100;
}

} // namespace

int FilterBounds::count() const
{
    int n = 0;
    // A bound added to the struct must be listed here, in inverted and in operator==.
    for (const auto* bound : {&fsMin, &fsMax, &QtsMin, &QtsMax, &VasMin, &VasMax, &ReMin, &ReMax})
        n += bound->has_value() ? 1 : 0;
    return n;
}

bool FilterBounds::accepts(const DriverRecord& r) const
{
    return accepts(r.fs, r.Qts, r.Vas, r.Re);
}

bool FilterBounds::accepts(double fs, double Qts, double Vas, double Re) const
{
    return inside(fs, fsMin, fsMax) && inside(Qts, QtsMin, QtsMax) &&
           inside(shownLitres(Vas), VasMin, VasMax) && inside(Re, ReMin, ReMax);
}

QString FilterBounds::inverted() const
{
    const std::pair<const char*,
                    std::pair<const std::optional<double>*, const std::optional<double>*>>
        pairs[] = {{"fs", {&fsMin, &fsMax}},
                   {"Qts", {&QtsMin, &QtsMax}},
                   {"Vas", {&VasMin, &VasMax}},
                   {"Rₑ", {&ReMin, &ReMax}}};
    for (const auto& [name, bounds] : pairs) {
        // Only a bound with both ends set can be inverted, and equal ends are not. Vas is compared
        // in litres, as stored in the bounds.
        if (*bounds.first && *bounds.second && **bounds.first > **bounds.second)
            return QString::fromUtf8(name);
    }
    return QString();
}

bool FilterBounds::operator==(const FilterBounds& o) const
{
    // An unset bound equals only an unset bound. A set bound compares by value.
    return fsMin == o.fsMin && fsMax == o.fsMax && QtsMin == o.QtsMin && QtsMax == o.QtsMax &&
           VasMin == o.VasMin && VasMax == o.VasMax && ReMin == o.ReMin && ReMax == o.ReMax;
}
