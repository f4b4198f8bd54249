#pragma once

#include "DriverRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QSqlQuery;

// What a list to choose a driver from shows of each driver.
struct DriverSummary {
    int id = -1;
    QString make;
    QString model;
    double fs = 0;
    double Qts = 0;
    double Vas = 0; // m³
};

// The driver library: one SQLite file with the table `drivers`, one row per
// DriverRecord. One instance per run; the connection name is fixed, so only
// one instance can be open at a time. GUI thread only.
//
// Writes return false and leave a text in lastError(); reads never report a
// failure and return a default record, an empty list or 0 instead.
class DriverDatabase {
public:
    // An empty path means "corvane_drivers.db" in the per-user application-data
    // folder, which is created if missing. Opens nothing.
    explicit DriverDatabase(const QString& path = QString());
    ~DriverDatabase();

    DriverDatabase(const DriverDatabase&) = delete;
    DriverDatabase& operator=(const DriverDatabase&) = delete;

    // Opens the file and creates or migrates the table. When only the table
    // step fails the connection stays open (isOpen() is true) and the file is
    // used with the columns it has. A file holding anything but this
    // program's drivers table is not opened, and not changed in any way.
    bool open();
    // Safe when never opened or already closed.
    void close();
    bool isOpen() const;

    // The most recent failure; a later success does not clear it.
    QString lastError() const;
    QString path() const;

    // Inserts when record.id < 0 (and sets record.id to the new row's id),
    // otherwise replaces every column of the row with that id.
    bool saveDriver(DriverRecord& record);
    // True also when no row has the id.
    bool deleteDriver(int id);
    // Deletes every row and restarts the id counter at 1, in one transaction.
    bool clearAll();

    // Inserts every record as a new row (their ids are ignored), after
    // deleting every row first and restarting the id counter when replaceAll
    // is set, in one transaction: either all of it happens or none of it.
    // *stored (when given) receives the number of rows inserted, 0 on failure;
    // lastError() then names the first record that failed. keepGoing (when
    // given) is asked every few hundred records with the number inserted so
    // far; a false answer rolls everything back and returns false.
    bool saveDriversAtomically(const QList<DriverRecord>& records, bool replaceAll,
                               int* stored = nullptr,
                               const std::function<bool(qsizetype inserted)>& keepGoing = {});

    // The row with that id, or a default record (id -1) when there is none.
    DriverRecord getDriver(int id) const;
    // Newest measurement date first, undated last; ties by make, then model.
    QList<DriverRecord> allDrivers() const;
    // The same drivers in the same order as allDrivers(), reading only what
    // a choice of drivers shows: a fraction of the cost for a big library.
    QList<DriverSummary> driverSummaries() const;
    // Rows whose make, model or measured-by text contains text (SQL LIKE, so
    // '%' and '_' act as wildcards), newest date first.
    QList<DriverRecord> searchDrivers(const QString& text) const;
    // The drivers of allDrivers(), or of searchDrivers(search) when search is
    // not empty, handed to take one at a time as they are read, so a big
    // library is never held whole. Only what the driver table shows and
    // filters by is read: id, make, model, date, measured by, fs, Qts, Vas,
    // BL, Re and both origin sets; the other members are not read and hold 0.
    void readTableDrivers(const QString& search,
                          const std::function<void(const DriverRecord&)>& take) const;
    // The drivers of allDrivers(), every member read, handed to take one at
    // a time as they are read; a false answer from take stops the reading.
    void readAllDrivers(const std::function<bool(const DriverRecord&)>& take) const;
    int driverCount() const;

private:
    // Every row, or with searching the rows matching text, in the order the
    // public reads give them.
    // take returns false to stop.
    void selectDrivers(const QString& columns, bool searching, const QString& text,
                       const std::function<bool(const DriverRecord&)>& take) const;
    QList<DriverRecord> selectDrivers(bool searching, const QString& text) const;
    bool createSchema();
    bool storeRecord(QSqlQuery& query, DriverRecord& record);
    bool deleteAllRows();
    static void bindRecord(QSqlQuery& query, const DriverRecord& record);
    static DriverRecord recordFromQuery(const QSqlQuery& query);

    QString dbPath;
    QSqlDatabase connection;
    QString error;
};
