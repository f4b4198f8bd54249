#include "DriverColumns.h"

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

DriverColumnSet changedColumns(const DriverRecord& a, const DriverRecord& b)
{
    DriverColumnSet changed;
    for (int i = 0; i < driverColumnCount; ++i) {
        const bool same =
            std::visit([&](auto member) { return valueOf(a, member) == valueOf(b, member); },
                       driverColumns[i].member);
        changed.set(i, !same);
    }
    return changed;
}
