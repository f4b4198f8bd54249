#pragma once

#include "BoxModel.h"
#include "DriverRecord.h"

#include <QStringList>

// What a design takes from a library driver: its Thiele/Small and
// large-signal values, in the design's units (m³ to L, kg to g, m² to cm²).
// A design file names its driver by id alone, so these values are what ties
// a design to the driver it took them from.

void takeDriverValues(BoxModel& m, const DriverRecord& r);

// Whether two reads of a driver differ in a value a design takes from it,
// by the one equality of stored values (sameStoredValue).
bool takenValuesChanged(const DriverRecord& before, const DriverRecord& now);

// The taken values in which m differs from r, one text each, such as
// "Vas 50.434 L in the design, 60 L in the library"; empty when m holds what
// r gives.
QStringList driverValueDifferences(const BoxModel& m, const DriverRecord& r);

// "design 2 "name" (Acme W2): Vas 50.434 L in the design, 60 L in the
// library; …" for the design at index row, when it differs from r; empty
// when it does not.
QString differingDesignLine(int row, const BoxModel& m, const DriverRecord& r);

// What becomes of a design bound to a library driver once the driver is read
// as now. taken is the driver as the design took it, when the page read it
// then, under the name this program last gave it: another driver has another
// name than taken, by the check of every action on a driver
// (DriverDatabase's lookUpSeen). A design file names its driver by id alone:
// then another driver has other values than the design, whose automatic name
// names another driver.
enum class DriverBinding {
    Kept,    // still the design's driver, whatever its values
    Gone,    // the id names no driver
    Another, // the id now names another driver than the design took
};
DriverBinding driverBinding(const BoxModel& m, const DriverRecord& now,
                            const DriverRecord* taken = nullptr);
