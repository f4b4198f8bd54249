#include "DriverDatabase.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QVariant>

#include <cmath>
#include <iterator>

namespace {

const QString connectionName = QStringLiteral("corvane_conn");

const char* const createTableSql = "CREATE TABLE IF NOT EXISTS drivers ("
                                   "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                   "make TEXT NOT NULL,"
                                   "model TEXT NOT NULL,"
                                   "date_measured TEXT,"
                                   "v_meas REAL DEFAULT 1.0,"
                                   "r_series REAL DEFAULT 50.0,"
                                   "voltage_mode INTEGER DEFAULT 0,"
                                   "measured_by TEXT,"
                                   "notes TEXT,"
                                   "Re REAL,"
                                   "fs REAL,"
                                   "Zmax REAL,"
                                   "f1 REAL,"
                                   "f2 REAL,"
                                   "delta_m REAL,"
                                   "fo REAL,"
                                   "Dd REAL,"
                                   "Zmin REAL,"
                                   "f3 REAL,"
                                   "Z12 REAL,"
                                   "fs_verify REAL,"
                                   "R0 REAL,"
                                   "Qms REAL,"
                                   "Qes REAL,"
                                   "Qts REAL,"
                                   "mms REAL,"
                                   "Rms REAL,"
                                   "BL REAL,"
                                   "Cms REAL,"
                                   "Sd REAL,"
                                   "Vas REAL,"
                                   "Le REAL,"
                                   "Znom REAL DEFAULT 0,"
                                   "fLe REAL DEFAULT 0,"
                                   "KLe REAL DEFAULT 0,"
                                   "Xmax REAL DEFAULT 0,"
                                   "Xlim REAL DEFAULT 0,"
                                   "Pe REAL DEFAULT 0,"
                                   "Hg REAL DEFAULT 0,"
                                   "Vd REAL DEFAULT 0,"
                                   "is_dvc INTEGER DEFAULT 0,"
                                   "dvc_wiring INTEGER DEFAULT 0,"
                                   "field_origins INTEGER DEFAULT 0,"
                                   "user_entered_fields INTEGER DEFAULT 0,"
                                   "spl REAL DEFAULT 0)";

// Columns added over the years, in the order they were added. Older files
// get the missing ones appended.
struct AddedColumn {
    const char* name;
    const char* definition;
};
const AddedColumn addedColumns[] = {
    {"v_meas", "REAL    DEFAULT 1.0"},
    {"r_series", "REAL    DEFAULT 50.0"},
    {"voltage_mode", "INTEGER DEFAULT 0"},
    {"Znom", "REAL    DEFAULT 0"},
    {"fLe", "REAL    DEFAULT 0"},
    {"KLe", "REAL    DEFAULT 0"},
    {"Xmax", "REAL    DEFAULT 0"},
    {"Xlim", "REAL    DEFAULT 0"},
    {"Pe", "REAL    DEFAULT 0"},
    {"Hg", "REAL    DEFAULT 0"},
    {"Vd", "REAL    DEFAULT 0"},
    {"is_dvc", "INTEGER DEFAULT 0"},
    {"dvc_wiring", "INTEGER DEFAULT 0"},
    {"field_origins", "INTEGER DEFAULT 0"},
    {"user_entered_fields", "INTEGER DEFAULT 0"},
    {"spl", "REAL    DEFAULT 0"},
};

const char* const insertSql =
    "INSERT INTO drivers (make, model, date_measured, measured_by, notes, v_meas, r_series, "
    "voltage_mode, Re, fs, Zmax, f1, f2, delta_m, fo, Dd, Zmin, f3, Z12, fs_verify, R0, Qms, "
    "Qes, Qts, mms, Rms, BL, Cms, Sd, Vas, Le, Znom, fLe, KLe, Xmax, Xlim, Pe, Hg, Vd, is_dvc, "
    "dvc_wiring, field_origins, user_entered_fields, spl) "
    "VALUES (:make, :model, :date, :by, :notes, :vmeas, :rs, :vmode, :Re, :fs, :Zmax, :f1, :f2, "
    ":dm, :fo, :Dd, :Zmin, :f3, :Z12, :fsv, :R0, :Qms, :Qes, :Qts, :mms, :Rms, :BL, :Cms, :Sd, "
    ":Vas, :Le, :Znom, :fLe, :KLe, :Xmax, :Xlim, :Pe, :Hg, :Vd, :is_dvc, :dvc_wiring, "
    ":field_origins, :user_entered_fields, :spl)";

const char* const updateSql =
    "UPDATE drivers SET make=:make, model=:model, date_measured=:date, measured_by=:by, "
    "notes=:notes, v_meas=:vmeas, r_series=:rs, voltage_mode=:vmode, Re=:Re, fs=:fs, "
    "Zmax=:Zmax, f1=:f1, f2=:f2, delta_m=:dm, fo=:fo, Dd=:Dd, Zmin=:Zmin, f3=:f3, Z12=:Z12, "
    "fs_verify=:fsv, R0=:R0, Qms=:Qms, Qes=:Qes, Qts=:Qts, mms=:mms, Rms=:Rms, BL=:BL, "
    "Cms=:Cms, Sd=:Sd, Vas=:Vas, Le=:Le, Znom=:Znom, fLe=:fLe, KLe=:KLe, Xmax=:Xmax, "
    "Xlim=:Xlim, Pe=:Pe, Hg=:Hg, Vd=:Vd, is_dvc=:is_dvc, dvc_wiring=:dvc_wiring, "
    "field_origins=:field_origins, user_entered_fields=:user_entered_fields, spl=:spl "
    "WHERE id=:id";

// One table for the double members serves binding, the NaN check and reading,
// so a column cannot be bound under one name and read under another.
struct DoubleColumn {
    const char* column;
    const char* placeholder;
    double DriverRecord::*member;
};
const DoubleColumn doubleColumns[] = {
    {"v_meas", ":vmeas", &DriverRecord::v_meas},
    {"r_series", ":rs", &DriverRecord::r_series},
    {"Re", ":Re", &DriverRecord::Re},
    {"fs", ":fs", &DriverRecord::fs},
    {"Zmax", ":Zmax", &DriverRecord::Zmax},
    {"f1", ":f1", &DriverRecord::f1},
    {"f2", ":f2", &DriverRecord::f2},
    {"delta_m", ":dm", &DriverRecord::delta_m},
    {"fo", ":fo", &DriverRecord::fo},
    {"Dd", ":Dd", &DriverRecord::Dd},
    {"Zmin", ":Zmin", &DriverRecord::Zmin},
    {"f3", ":f3", &DriverRecord::f3},
    {"Z12", ":Z12", &DriverRecord::Z12},
    {"fs_verify", ":fsv", &DriverRecord::fs_verify},
    {"R0", ":R0", &DriverRecord::R0},
    {"Qms", ":Qms", &DriverRecord::Qms},
    {"Qes", ":Qes", &DriverRecord::Qes},
    {"Qts", ":Qts", &DriverRecord::Qts},
    {"mms", ":mms", &DriverRecord::mms},
    {"Rms", ":Rms", &DriverRecord::Rms},
    {"BL", ":BL", &DriverRecord::BL},
    {"Cms", ":Cms", &DriverRecord::Cms},
    {"Sd", ":Sd", &DriverRecord::Sd},
    {"Vas", ":Vas", &DriverRecord::Vas},
    {"Le", ":Le", &DriverRecord::Le},
    {"Znom", ":Znom", &DriverRecord::Znom},
    {"fLe", ":fLe", &DriverRecord::fLe},
    {"KLe", ":KLe", &DriverRecord::KLe},
    {"Xmax", ":Xmax", &DriverRecord::Xmax},
    {"Xlim", ":Xlim", &DriverRecord::Xlim},
    {"Pe", ":Pe", &DriverRecord::Pe},
    {"Hg", ":Hg", &DriverRecord::Hg},
    {"Vd", ":Vd", &DriverRecord::Vd},
    {"spl", ":spl", &DriverRecord::spl},
};

// SQLite folds only ASCII letters when it compares column names; a wider
// folding would take a column such as "\u212ALe" for KLe and skip adding it.
QString asciiLower(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lower;
}

// The NOT NULL columns would refuse a null text.
QString notNullText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// SQLite stores NaN as NULL, which would read back as 0 (or 50 Ω), so such a
// record is refused instead of silently changed.
QString nanMember(const DriverRecord& record)
{
    for (const DoubleColumn& c : doubleColumns) {
        if (std::isnan(record.*(c.member)))
            return QString::fromLatin1(c.column);
    }
    return QString();
}

QString driverLabel(const DriverRecord& record)
{
    const QString label = (record.make + QLatin1Char(' ') + record.model).trimmed();
    return label.isEmpty() ? QStringLiteral("unnamed driver") : label;
}

// Column positions of one result set, looked up once instead of per value.
// Names match as SQLite matches them, ignoring the case of ASCII letters only.
struct ColumnIndex {
    explicit ColumnIndex(const QSqlRecord& r)
    {
        for (int i = r.count() - 1; i >= 0; --i)
            positions.insert(asciiLower(r.fieldName(i)), i);
        id = find("id");
        make = find("make");
        model = find("model");
        date = find("date_measured");
        by = find("measured_by");
        notes = find("notes");
        vmode = find("voltage_mode");
        isDvc = find("is_dvc");
        dvcWiring = find("dvc_wiring");
        origins = find("field_origins");
        userEntered = find("user_entered_fields");
        int i = 0;
        for (const DoubleColumn& c : doubleColumns)
            doubles[i++] = find(c.column);
    }

    int find(const char* column) const
    {
        return positions.value(asciiLower(QString::fromLatin1(column)), -1);
    }

    QHash<QString, int> positions;
    int id, make, model, date, by, notes, vmode, isDvc, dvcWiring, origins, userEntered;
    int doubles[std::size(doubleColumns)];
};

QVariant cell(const QSqlQuery& query, int index)
{
    return index < 0 ? QVariant() : query.value(index);
}

DriverRecord readRow(const QSqlQuery& query, const ColumnIndex& columns)
{
    DriverRecord r;
    r.id = cell(query, columns.id).toInt();
    r.make = cell(query, columns.make).toString();
    r.model = cell(query, columns.model).toString();
    r.date_measured = QDate::fromString(cell(query, columns.date).toString(), Qt::ISODate);
    r.measured_by = cell(query, columns.by).toString();
    r.notes = cell(query, columns.notes).toString();
    r.voltage_mode = cell(query, columns.vmode).toInt();
    int i = 0;
    for (const DoubleColumn& c : doubleColumns) {
        const QVariant value = cell(query, columns.doubles[i++]);
        // Only a NULL written elsewhere gets here (rows kept from before the
        // column carry its default); the series resistor must not read as a
        // short circuit.
        if (c.member == &DriverRecord::r_series && value.isNull())
            r.r_series = 50.0;
        else
            r.*(c.member) = value.toDouble();
    }
    r.is_dvc = cell(query, columns.isDvc).toLongLong() != 0;
    r.dvc_wiring = cell(query, columns.dvcWiring).toInt();
    r.field_origins = cell(query, columns.origins).toLongLong();
    r.user_entered_fields = cell(query, columns.userEntered).toLongLong();
    return r;
}

QList<DriverRecord> readAll(QSqlQuery& query)
{
    QList<DriverRecord> list;
    const ColumnIndex columns(query.record());
    while (query.next())
        list.append(readRow(query, columns));
    return list;
}

} // namespace

DriverDatabase::DriverDatabase(const QString& path) : dbPath(path)
{
    if (dbPath.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dir);
        dbPath = dir + QStringLiteral("/corvane_drivers.db");
    }
}

DriverDatabase::~DriverDatabase()
{
    close();
}

bool DriverDatabase::open()
{
    // Opening again starts from a fresh connection rather than stacking a
    // second registration on the fixed name.
    close();
    if (QSqlDatabase::contains(connectionName)) {
        // Replacing the registration would pull the connection from under
        // whoever holds it.
        error = QStringLiteral("The driver database is already open elsewhere in this program.");
        return false;
    }

    connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    connection.setDatabaseName(dbPath);
    if (!connection.open()) {
        error = connection.lastError().text();
        close();
        return false;
    }

    // SQLite opens lazily: a file that is not a database, or one whose folder
    // does not let it keep its journal, only fails on the first read. Nothing
    // may be written to such a file, so it is treated as not opened.
    bool readable = false;
    {
        QSqlQuery probe(connection);
        readable = probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        if (!readable)
            error = probe.lastError().text();
    }
    if (!readable) {
        close();
        return false;
    }

    {
        QSqlQuery pragma(connection);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }

    if (!createSchema())
        return false;

    // A read-only file opens and reads well; say so now rather than at the
    // first save. BEGIN alone does not find out (a write-ahead journal takes
    // its lock elsewhere), so one header value is written inside a
    // transaction that is rolled back: nothing reaches the file.
    QString readOnly;
    {
        QSqlQuery check(connection);
        if (!check.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            readOnly = check.lastError().text();
        } else {
            if (!check.exec(QStringLiteral("PRAGMA user_version = 0")))
                readOnly = check.lastError().text();
            check.exec(QStringLiteral("ROLLBACK"));
        }
    }
    if (!readOnly.isEmpty()) {
        error = QStringLiteral("The driver database cannot be changed: %1").arg(readOnly);
        return false;
    }
    return true;
}

void DriverDatabase::close()
{
    // Without a name of our own there is nothing to release; a registration
    // under the fixed name then belongs to another instance.
    if (connection.connectionName().isEmpty())
        return;
    if (connection.isOpen())
        connection.close();
    const QString name = connection.connectionName();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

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

bool DriverDatabase::createSchema()
{
    QSqlQuery create(connection);
    if (!create.exec(QString::fromLatin1(createTableSql))) {
        error = create.lastError().text();
        return false;
    }

    QSet<QString> existing;
    {
        QSqlQuery info(connection);
        if (!info.exec(QStringLiteral("PRAGMA table_info(drivers)"))) {
            error = info.lastError().text();
            return false;
        }
        while (info.next())
            existing.insert(asciiLower(info.value(1).toString()));
    }

    for (const AddedColumn& column : addedColumns) {
        const QString name = QString::fromLatin1(column.name);
        if (existing.contains(asciiLower(name)))
            continue;
        QSqlQuery alter(connection);
        if (!alter.exec(QStringLiteral("ALTER TABLE drivers ADD COLUMN %1 %2")
                            .arg(name, QString::fromLatin1(column.definition)))) {
            error = QStringLiteral("Schema migration failed (adding column '%1'): %2")
                        .arg(name, alter.lastError().text());
            return false;
        }
    }
    return true;
}

void DriverDatabase::bindRecord(QSqlQuery& query, const DriverRecord& record)
{
    query.bindValue(QStringLiteral(":make"), notNullText(record.make));
    query.bindValue(QStringLiteral(":model"), notNullText(record.model));
    query.bindValue(QStringLiteral(":date"),
                    record.date_measured.isNull()
                        ? QVariant(QMetaType::fromType<QString>())
                        : QVariant(record.date_measured.toString(Qt::ISODate)));
    query.bindValue(QStringLiteral(":by"), record.measured_by);
    query.bindValue(QStringLiteral(":notes"), record.notes);
    query.bindValue(QStringLiteral(":vmode"), record.voltage_mode);
    for (const DoubleColumn& c : doubleColumns)
        query.bindValue(QString::fromLatin1(c.placeholder), record.*(c.member));
    query.bindValue(QStringLiteral(":is_dvc"), record.is_dvc ? 1 : 0);
    query.bindValue(QStringLiteral(":dvc_wiring"), record.dvc_wiring);
    query.bindValue(QStringLiteral(":field_origins"), record.field_origins);
    query.bindValue(QStringLiteral(":user_entered_fields"), record.user_entered_fields);
}

bool DriverDatabase::storeRecord(QSqlQuery& query, DriverRecord& record)
{
    const QString nan = nanMember(record);
    if (!nan.isEmpty()) {
        error = QStringLiteral("The value of %1 is not a number.").arg(nan);
        return false;
    }
    const bool insert = record.id < 0;
    if (!insert)
        query.bindValue(QStringLiteral(":id"), record.id);
    bindRecord(query, record);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    if (insert)
        record.id = query.lastInsertId().toInt();
    return true;
}

bool DriverDatabase::saveDriver(DriverRecord& record)
{
    if (!isOpen()) {
        error = QStringLiteral("The driver database is not open.");
        return false;
    }
    DriverRecord stored = record;
    QSqlQuery query(connection);
    query.prepare(QString::fromLatin1(stored.id < 0 ? insertSql : updateSql));
    if (!storeRecord(query, stored))
        return false;
    // An update that matched no row would otherwise report success for edits
    // that were never stored (the driver was deleted while it was open).
    if (record.id >= 0 && query.numRowsAffected() == 0) {
        error = QStringLiteral("The driver no longer exists in the database, so the changes "
                               "were not saved.");
        return false;
    }
    record.id = stored.id;
    return true;
}

bool DriverDatabase::deleteDriver(int id)
{
    if (!isOpen()) {
        error = QStringLiteral("The driver database is not open.");
        return false;
    }
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("DELETE FROM drivers WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

bool DriverDatabase::deleteAllRows()
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("DELETE FROM drivers"))) {
        error = query.lastError().text();
        return false;
    }
    // AUTOINCREMENT keeps its counter in sqlite_sequence, which exists only
    // once a row was ever inserted.
    if (query.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                  "name='sqlite_sequence'")) &&
        query.next()) {
        query.finish();
        if (!query.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name='drivers'"))) {
            error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool DriverDatabase::clearAll()
{
    if (!isOpen()) {
        error = QStringLiteral("The driver database is not open.");
        return false;
    }
    if (!connection.transaction()) {
        error = connection.lastError().text();
        return false;
    }
    if (!deleteAllRows()) {
        connection.rollback();
        return false;
    }
    if (!connection.commit()) {
        error = connection.lastError().text();
        connection.rollback();
        return false;
    }
    return true;
}

bool DriverDatabase::saveDriversAtomically(const QList<DriverRecord>& records, bool replaceAll,
                                           int* stored)
{
    if (stored)
        *stored = 0;
    if (!isOpen()) {
        error = QStringLiteral("The driver database is not open.");
        return false;
    }
    if (!connection.transaction()) {
        error = connection.lastError().text();
        return false;
    }

    bool ok = !replaceAll || deleteAllRows();
    if (ok) {
        QSqlQuery insert(connection);
        insert.prepare(QString::fromLatin1(insertSql));
        for (qsizetype i = 0; i < records.size(); ++i) {
            DriverRecord record = records.at(i);
            record.id = -1;
            if (!storeRecord(insert, record)) {
                error = QStringLiteral("Driver %1 of %2 (%3) could not be stored: %4")
                            .arg(i + 1)
                            .arg(records.size())
                            .arg(driverLabel(records.at(i)), error);
                ok = false;
                break;
            }
        }
    }

    if (ok && !connection.commit()) {
        error = connection.lastError().text();
        ok = false;
    }
    if (!ok) {
        connection.rollback();
        return false;
    }
    if (stored)
        *stored = int(records.size());
    return true;
}

DriverRecord DriverDatabase::getDriver(int id) const
{
    if (!isOpen())
        return DriverRecord();
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("SELECT * FROM drivers WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    query.exec();
    if (!query.next())
        return DriverRecord();
    return recordFromQuery(query);
}

QList<DriverRecord> DriverDatabase::allDrivers() const
{
    if (!isOpen())
        return {};
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT * FROM drivers ORDER BY date_measured DESC, make, model")))
        return {};
    return readAll(query);
}

QList<DriverSummary> DriverDatabase::driverSummaries() const
{
    if (!isOpen())
        return {};
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, make, model, fs, Qts, Vas FROM drivers ORDER BY "
                                   "date_measured DESC, make, model")))
        return {};
    QList<DriverSummary> list;
    while (query.next()) {
        DriverSummary r;
        r.id = query.value(0).toInt();
        r.make = query.value(1).toString();
        r.model = query.value(2).toString();
        r.fs = query.value(3).toDouble();
        r.Qts = query.value(4).toDouble();
        r.Vas = query.value(5).toDouble();
        list.append(r);
    }
    return list;
}

QList<DriverRecord> DriverDatabase::searchDrivers(const QString& text) const
{
    if (!isOpen())
        return {};
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT * FROM drivers WHERE make LIKE :p OR model LIKE :p OR "
                                 "measured_by LIKE :p ORDER BY date_measured DESC"));
    query.bindValue(QStringLiteral(":p"), QString(QLatin1Char('%') + text + QLatin1Char('%')));
    if (!query.exec())
        return {};
    return readAll(query);
}

int DriverDatabase::driverCount() const
{
    if (!isOpen())
        return 0;
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM drivers")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

DriverRecord DriverDatabase::recordFromQuery(const QSqlQuery& query)
{
    return readRow(query, ColumnIndex(query.record()));
}
