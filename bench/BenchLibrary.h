#pragma once

#include "DriverRecord.h"

#include <QFile>
#include <QList>
#include <QString>

#include <malloc.h>

// Library sizes the speed goals are stated at.
#define CORVANE_LIBRARY_SIZES Arg(1000)->Arg(10000)->Arg(100000)

// A library of n drivers with every column the list shows filled in. Half
// of the makes contain "Alpha", so a search for it matches half the rows.
inline QList<DriverRecord> generatedLibrary(int n)
{
    QList<DriverRecord> records;
    records.reserve(n);
    for (int i = 0; i < n; ++i) {
        DriverRecord r;
        r.make = (i % 2 ? QStringLiteral("Beta Acoustics ") : QStringLiteral("Alpha Audio ")) +
                 QString::number(i % 97);
        r.model = QStringLiteral("W%1-%2").arg(i % 31).arg(i);
        r.date_measured = QDate(2015, 1, 1).addDays(i % 3000);
        r.measured_by = QStringLiteral("Bench %1").arg(i % 7);
        r.fs = 20 + (i % 500) * 0.37;
        r.Qts = 0.2 + (i % 100) * 0.01;
        r.Vas = 0.001 + (i % 300) * 0.0005;
        r.BL = 3 + (i % 80) * 0.2;
        r.Re = 3 + (i % 60) * 0.1;
        r.field_origins = i % 3 ? FieldBit::Derived : qint64(0);
        r.user_entered_fields = i % 5 ? qint64(FieldBit::Re) : qint64(0);
        records.append(r);
    }
    return records;
}

// Resident memory from /proc, in KiB: what the process holds now, and the
// most it held since the last resetPeakMemory().
inline qint64 procStatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}
inline qint64 residentKb()
{
    return procStatusKb("VmRSS");
}
inline qint64 peakResidentKb()
{
    return procStatusKb("VmHWM");
}
// Writing 5 to clear_refs restarts the peak at the current size; freed heap
// goes back first, so what was freed earlier does not hide a new peak.
inline bool resetPeakMemory()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
