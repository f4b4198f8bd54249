/*
 * Compares, names and cleans DriverRecord values through the driverColumns list, visiting each
 * column's member-pointer variant to reach a record's value. changedColumns marks the columns
 * whose values differ under sameStoredValue, driverColumnsNamed turns names into a column set,
 * driverColumnLabels turns a set into the words a message uses, and clearNonNumbers resets each
 * number that is not finite.
 */
#include "DriverColumns.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Together with the RequiredText overload, this lets one generic lambda in changedColumns reach
// every variant alternative: a plain member pointer directly, a required text through the member
// it wraps.
template <class T> const T& valueOf(const DriverRecord& r, T DriverRecord::*member)
{
    return r.*member;
}

const QString& valueOf(const DriverRecord& r, DriverColumn::RequiredText text)
{
    return r.*text.member;
}

// What a message calls a column, where its name would not do.
struct ColumnLabel {
    const char* column;
    const char* label;
};

// Matched by exact name in driverColumnLabels; a column not listed here is shown by its own name.
constexpr ColumnLabel columnLabels[] = {
    {"date_measured", "date"},
    {"measured_by", "measured by"},
    {"v_meas", "applied voltage"},
    {"r_series", "series resistor"},
    {"voltage_mode", "voltage format"},
    {"delta_m", "Δm"},
    {"fs_verify", "√f₁f₂"},
    {"spl", "SPL"},
    {"is_dvc", "voice coil"},
    {"dvc_wiring", "DVC wiring"},
    {"field_origins", "value colours"},
    {"user_entered_fields", "value colours"},
};

} // namespace

bool sameStoredValue(double a, double b)
{
    // memcpy reads each double's 64 bits as an integer without breaking aliasing rules.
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
        // An unknown name stops a debug build here and is skipped in a release build.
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
            double& value = r.*(*number);
            if (!std::isfinite(value))
                value = unsetNumber(*number);
        }
    }
}

QString driverColumnLabels(const DriverColumnSet& columns)
{
    QStringList labels;
    for (int i = 0; i < driverColumnCount; ++i) {
        if (!columns.test(i))
            continue;
        QString label = QString::fromLatin1(driverColumns[i].name);
        for (const ColumnLabel& l : columnLabels) {
            if (qstrcmp(l.column, driverColumns[i].name) == 0)
                label = QString::fromUtf8(l.label);
        }
        // Several columns may share one label, so each label appears once: field_origins and
        // user_entered_fields together give a single "value colours".
        if (!labels.contains(label))
            labels << label;
    }
    return labels.join(QStringLiteral(", "));
}
