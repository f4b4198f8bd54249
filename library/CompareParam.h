#pragma once

#include "DriverRecord.h"

#include <QList>
#include <QString>

#include <functional>

// One row of the driver comparison.
struct CompareParam {
    QString label;
    QString unit; // empty for none
    int decimals = 0;
    int better = 0; // -1 lowest is best, +1 highest is best, 0 no best
    std::function<double(const DriverRecord&)> value; // in the row's display unit

    // "label (unit)", or the label alone without a unit.
    QString header() const;
    // The value in fixed notation, or an empty text when it is not above 0.
    QString format(const DriverRecord& record) const;
};

// The seventeen rows, in display order.
QList<CompareParam> compareParams();

// The column of the row's best value among those above 0, the leftmost of
// equals; -1 when the row marks none.
int bestColumn(const CompareParam& param, const QList<DriverRecord>& drivers);

// The comparison as comma-separated lines, each ended by a line feed.
QString comparisonCsv(const QList<CompareParam>& params, const QList<DriverRecord>& drivers);
