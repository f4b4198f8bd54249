#pragma once

#include "DriverRecord.h"

#include <QString>

#include <optional>

// The driver list's range filter: eight optional bounds, inclusive at both
// ends. Vas bounds are in litres, the others in the record's units.
struct FilterBounds {
    std::optional<double> fsMin, fsMax;
    std::optional<double> QtsMin, QtsMax;
    std::optional<double> VasMin, VasMax;
    std::optional<double> ReMin, ReMax;

    // How many of the eight bounds are set.
    int count() const;
    bool any() const { return count() > 0; }

    // Whether the record lies inside every set bound.
    bool accepts(const DriverRecord& record) const;
    // The same for the four values it bounds, Vas in m³ as stored.
    bool accepts(double fs, double Qts, double Vas, double Re) const;
    // A bound whose minimum is above its maximum, which no driver passes:
    // the name of the first (fs, Qts, Vas, Rₑ), empty when there is none.
    QString inverted() const;

    bool operator==(const FilterBounds& other) const;
    bool operator!=(const FilterBounds& other) const { return !(*this == other); }
};
