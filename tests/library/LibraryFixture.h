#pragma once

#include "DriverDatabase.h"
#include "DriverRecord.h"
#include "TestSupport.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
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

    // Runs one statement on a second connection to the same file, the way
    // another program would; used to plant triggers that refuse writes.
    QString execElsewhere(const QString& sql)
    {
        QString error;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                           QStringLiteral("fixture_conn"));
            other.setDatabaseName(db.path());
            if (!other.open()) {
                error = other.lastError().text();
            } else {
                QSqlQuery query(other);
                if (!query.exec(sql))
                    error = query.lastError().text();
            }
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture_conn"));
        return error;
    }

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

inline DriverRecord namedDriver(const QString& make, const QString& model, double fs = 40)
{
    DriverRecord r;
    r.make = make;
    r.model = model;
    r.fs = fs;
    return r;
}
