#include "DriverDatabase.h"

#include <QSqlQuery>

DriverDatabase::DriverDatabase(const QString& path) : dbPath(path) {}

DriverDatabase::~DriverDatabase()
{
    close();
}

bool DriverDatabase::open()
{
    return false;
}

void DriverDatabase::close() {}

bool DriverDatabase::isOpen() const
{
    return connection.isOpen();
}

QString DriverDatabase::lastError() const
{
    return error;
}

QString DriverDatabase::path() const
{
    return dbPath;
}

bool DriverDatabase::saveDriver(DriverRecord&)
{
    return false;
}

bool DriverDatabase::deleteDriver(int)
{
    return false;
}

bool DriverDatabase::clearAll()
{
    return false;
}

bool DriverDatabase::saveDriversAtomically(const QList<DriverRecord>&, bool, int* stored)
{
    if (stored)
        *stored = 0;
    return false;
}

DriverRecord DriverDatabase::getDriver(int) const
{
    return DriverRecord();
}

QList<DriverRecord> DriverDatabase::allDrivers() const
{
    return {};
}

QList<DriverRecord> DriverDatabase::searchDrivers(const QString&) const
{
    return {};
}

int DriverDatabase::driverCount() const
{
    return 0;
}

bool DriverDatabase::createSchema()
{
    return false;
}

bool DriverDatabase::storeRecord(QSqlQuery&, DriverRecord&)
{
    return false;
}

bool DriverDatabase::deleteAllRows()
{
    return false;
}

void DriverDatabase::bindRecord(QSqlQuery&, const DriverRecord&) {}

DriverRecord DriverDatabase::recordFromQuery(const QSqlQuery&)
{
    return DriverRecord();
}
