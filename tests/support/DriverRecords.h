#pragma once

#include "DriverRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// Drivers the library tests store and read back, told apart by their
// models.
namespace TestSupport {

// A driver with its names and fs, and nothing else.
inline DriverRecord named(const QString& make, const QString& model, double fs = 40)
{
    DriverRecord r;
    r.make = make;
    r.model = model;
    r.fs = fs;
    return r;
}

// count drivers of one make, their models M1, M2 and on.
inline QList<DriverRecord> numbered(int count, const QString& make)
{
    QList<DriverRecord> list;
    for (int i = 0; i < count; ++i)
        list.append(named(make, QStringLiteral("M%1").arg(i + 1)));
    return list;
}

// The models, in the list's order.
inline QStringList modelsOf(const QList<DriverRecord>& list)
{
    QStringList models;
    for (const DriverRecord& r : list)
        models.append(r.model);
    return models;
}

// The models sorted, where which drivers there are is checked and not
// their order.
inline QStringList sortedModelsOf(const QList<DriverRecord>& list)
{
    QStringList models = modelsOf(list);
    std::sort(models.begin(), models.end());
    return models;
}

} // namespace TestSupport
