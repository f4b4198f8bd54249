#pragma once

#include "DriverDatabase.h"
#include "DriverRecord.h"
#include "OtherProgram.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace TestSupport {

// A library file on disk as the program leaves it after closing: every
// driver in the main file, no journal beside it. False when it could not be
// written.
inline bool writeLibrary(const QString& path, int drivers)
{
    bool stored = false;
    {
        DriverDatabase db(path);
        if (!db.open())
            return false;
        QList<DriverRecord> records;
        records.reserve(drivers);
        for (int i = 0; i < drivers; ++i) {
            DriverRecord r;
            r.make = QStringLiteral("Make %1").arg(i % 37);
            r.model = QStringLiteral("Model %1").arg(i);
            r.measured_by = QStringLiteral("Bench");
            r.notes = QStringLiteral("Driver number %1 of the damaged-library tests.").arg(i);
            r.date_measured = QDate(2020, 1, 1).addDays(i % 900);
            r.Re = 5.5 + (i % 40) * 0.1;
            r.fs = 20 + (i % 300) * 0.5;
            r.Qts = 0.2 + (i % 60) * 0.01;
            r.Vas = 0.01 + (i % 90) * 0.001;
            r.BL = 4 + (i % 50) * 0.2;
            records.append(r);
        }
        stored = db.saveDriversAtomically(records, true);
        db.close();
    }
    return stored && !QFileInfo::exists(path + QStringLiteral("-wal"));
}

enum class Damage {
    ZeroedPages,       // two pages of zeros, at about 40 % and 60 % of the file
    FlippedPageHeader, // every bit of one page's header inverted, mid-file
};

// Damages the file as a failing disk or a stray write would, in place, and
// returns the numbers of the pages hit (SQLite counts them from 1); empty
// when the file is too small or could not be changed.
inline QList<qint64> damageLibrary(const QString& path, Damage how)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return {};
    // The page size stands big-endian at offset 16 of the file header.
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return {};
    const qint64 pageSize = (quint8(header.at(16)) << 8) | quint8(header.at(17));
    const qint64 pages = file.size() / pageSize;
    if (pageSize < 512 || pages < 20)
        return {};
    QList<qint64> hit;
    if (how == Damage::ZeroedPages) {
        for (const double share : {0.4, 0.6}) {
            const qint64 index = qint64(double(pages) * share);
            if (!file.seek(index * pageSize) ||
                file.write(QByteArray(int(pageSize), '\0')) != pageSize)
                return {};
            hit << index + 1;
        }
    } else {
        // A b-tree page's header is its first 8 bytes (12 on an interior page).
        const qint64 index = pages / 2;
        if (!file.seek(index * pageSize))
            return {};
        QByteArray bytes = file.read(8);
        for (char& c : bytes)
            c = char(~c);
        if (!file.seek(index * pageSize) || file.write(bytes) != bytes.size())
            return {};
        hit << index + 1;
    }
    return file.flush() ? hit : QList<qint64>();
}

// Adds to the library an index of another tool, over the columns the
// library is listed and counted by, whose entries leave out the drivers with
// the given ids, as a damaged index would. Its pages are sound, so SQLite's
// quick check passes the file. False when it could not be made.
inline bool addIndexLeavingOut(const QString& path, const QList<int>& ids)
{
    // Made for the other rows only, then declared as an index of every row:
    // SQLite takes the declaration at its word.
    QStringList left;
    for (const int id : ids)
        left << QString::number(id);
    const QString columns = QStringLiteral("drivers (date_measured DESC, make, model)");
    const QString name = QStringLiteral("damaged_library_index");
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            made = q.exec(QStringLiteral("CREATE INDEX by_listing ON %1 WHERE id NOT IN (%2)")
                              .arg(columns, left.join(u','))) &&
                   q.exec(QStringLiteral("PRAGMA writable_schema = ON")) &&
                   q.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX "
                                         "by_listing ON %1' WHERE name = 'by_listing'")
                              .arg(columns)) &&
                   q.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return made;
}

// Cuts the file to share of its size, as a copy or download that stopped
// part way leaves it. False when it could not be cut.
inline bool cutLibrary(const QString& path, double share)
{
    QFile file(path);
    return file.resize(qint64(double(file.size()) * share));
}

// The file's SHA-256, taken by a program of its own: a descriptor of the
// test's own on a library the test has open would drop SQLite's locks on
// it as it closed.
inline QByteArray fileSha256(const QString& path)
{
    return sha256Elsewhere(path);
}

} // namespace TestSupport
