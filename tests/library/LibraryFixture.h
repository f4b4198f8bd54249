#pragma once

#include "DriverDatabase.h"
#include "DriverRecord.h"
#include "DriverRecords.h"
#include "OtherProgram.h"
#include "TestSupport.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

// A driver library in a temporary file, opened for one test.
class LibraryFixture {
public:
    LibraryFixture() : db(dir.path() + QStringLiteral("/drivers.db")) { opened = db.open(); }

    // Stores the records in order; their ids are written back.
    bool store(QList<DriverRecord>& records)
    {
        for (DriverRecord& r : records) {
            if (!db.saveDriver(r))
                return false;
        }
        return true;
    }

    // Runs one statement in a sqlite3 shell of its own, as another program
    // would; used to plant triggers that refuse writes. Empty when it ran,
    // else what the shell said.
    QString execElsewhere(const QString& sql) { return TestSupport::sqliteSession(db.path(), sql); }

    // make, model pairs of every stored driver with its id, in id order.
    QStringList rows()
    {
        QStringList out;
        QList<DriverRecord> all = db.allDrivers();
        std::sort(all.begin(), all.end(),
                  [](const DriverRecord& a, const DriverRecord& b) { return a.id < b.id; });
        for (const DriverRecord& r : all)
            out << QStringLiteral("%1:%2 %3").arg(QString::number(r.id), r.make, r.model);
        return out;
    }

    QTemporaryDir dir;
    DriverDatabase db;
    bool opened = false;
};
