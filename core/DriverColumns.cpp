#include "DriverColumns.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

template <class T> const T& valueOf(const DriverRecord& r, T DriverRecord::*member)
{
    return r.*member;
}

const QString& valueOf(const DriverRecord& r, DriverColumn::RequiredText text)
{
    return r.*text.member;
}

} // namespace

bool sameStoredValue(double a, double b)
{
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

DriverColumnSet changedColumns(const DriverRecord& a, const DriverRecord& b)
{
    DriverColumnSet changed;
    for (int i = 0; i < driverColumnCount; ++i) {
        const bool same = std::visit(
            [&](auto member) { return sameStoredValue(valueOf(a, member), valueOf(b, member)); },
            driverColumns[i].member);
        changed.set(i, !same);
    }
    return changed;
}

DriverColumnSet driverColumnsNamed(std::initializer_list<std::string_view> names)
{
    DriverColumnSet set;
    for (std::string_view name : names) {
        const int at = driverColumnNamed(name);
        Q_ASSERT(at >= 0);
        if (at >= 0)
            set.set(at);
    }
    return set;
}

double unsetNumber(double DriverRecord::*member)
{
    return member == &DriverRecord::r_series ? 50.0 : 0.0;
}

void clearNonNumbers(DriverRecord& r)
{
    for (const DriverColumn& column : driverColumns) {
        if (const auto* number = std::get_if<double DriverRecord::*>(&column.member)) {
            if (!std::isfinite(r.**number))
                r.** number = unsetNumber(*number);
        }
    }
}
