#include "DriverDatabase.h"

#include "DriverColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <variant>

#include <sqlite3.h>
#include <unistd.h>

namespace {

const QString connectionName = QStringLiteral("corvane_conn");
const QString notOpen = QStringLiteral("The driver database is not open.");
const QString driverGone =
    QStringLiteral("The driver no longer exists in the database, so the changes were not saved.");

// Sets *ok (when given) and passes the result on.
template <class T> T reporting(T result, bool good, bool* ok)
{
    if (ok)
        *ok = good;
    return result;
}

// The table's columns come from the one list the record compares through.
using Column = DriverColumn;
using RequiredText = DriverColumn::RequiredText;
using Member = DriverColumn::Member;
constexpr const auto& columns = driverColumns;
constexpr int columnCount = driverColumnCount;
const DriverColumnSet everyColumn = DriverColumnSet().set();

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

QString createTableSql()
{
    QStringList parts{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const Column& c : columns)
        parts << QLatin1String(c.name) + QLatin1Char(' ') + QLatin1String(c.definition);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS drivers (%1)").arg(parts.join(u','));
}

// Values are bound by position, in the order of the column list. Made once:
// every save prepares one of these.
const QString& insertSql()
{
    static const QString sql = [] {
        QStringList names;
        for (const Column& c : columns)
            names << QLatin1String(c.name);
        const QStringList marks(columnCount, QStringLiteral("?"));
        return QStringLiteral("INSERT INTO drivers (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    return sql;
}

// Names only the columns written, so every other one keeps what it holds
// byte for byte. Values are bound by position, the id last.
QString updateSql(const DriverColumnSet& written)
{
    QStringList sets;
    for (int i = 0; i < columnCount; ++i) {
        if (written.test(i))
            sets << QLatin1String(columns[i].name) + QStringLiteral("=?");
    }
    return QStringLiteral("UPDATE drivers SET %1 WHERE id=?").arg(sets.join(QStringLiteral(", ")));
}

// Newest measurement first, undated last; ties by make, then model.
const char* const libraryOrder = "date_measured DESC, make, model";

// Where every read reads from. The program makes no index, but another tool
// may have added one, and SQLite's quick check at opening does not compare
// an index with its table: read through a damaged one, a list would repeat
// some drivers and leave others out without a word. The table itself is
// what the check covers; ids are still found by the row number.
const char* const readFrom = "drivers NOT INDEXED";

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

// SQLite stores NaN as NULL, which would read back as 0 (or 50 Ω), so such a
// record is refused instead of silently changed.
QString nanMember(const DriverRecord& record, const DriverColumnSet& written)
{
    for (int i = 0; i < columnCount; ++i) {
        const auto* real = std::get_if<double DriverRecord::*>(&columns[i].member);
        if (written.test(i) && real && std::isnan(record.**real))
            return QString::fromLatin1(columns[i].name);
    }
    return QString();
}

QString driverLabel(const DriverRecord& record)
{
    const QString label = (record.make + QLatin1Char(' ') + record.model).trimmed();
    return label.isEmpty() ? QStringLiteral("unnamed driver") : label;
}

// A number as stored. A NULL, and anything that is not a finite number (a
// text such as 'nan' or 'n/a' that another tool left in a REAL column, a
// blob, an infinity), reads as ifNull: the value is not set, so every page
// shows and keeps it as not set, and the cell itself is left as it is until
// that value is changed.
double storedNumber(const QVariant& value, double ifNull)
{
    bool ok = false;
    const double v = value.isNull() ? 0 : value.toDouble(&ok);
    return ok && std::isfinite(v) ? v : ifNull;
}

// A driver seen as no more than its name under id.
SeenDriver seenByName(int id, const QString& make, const QString& model)
{
    SeenDriver seen;
    seen.record.id = id;
    seen.record.make = make;
    seen.record.model = model;
    return seen;
}

// One value read from the database into its member.
void store(DriverRecord& r, const Member& member, const QVariant& value)
{
    std::visit(Overloaded{
                   [&](RequiredText m) { r.*m.member = value.toString(); },
                   [&](QString DriverRecord::*m) { r.*m = value.toString(); },
                   [&](QDate DriverRecord::*m) {
                       r.*m = QDate::fromString(value.toString(), Qt::ISODate);
                   },
                   [&](int DriverRecord::*m) { r.*m = value.toInt(); },
                   [&](bool DriverRecord::*m) { r.*m = value.toLongLong() != 0; },
                   [&](qint64 DriverRecord::*m) { r.*m = value.toLongLong(); },
                   [&](double DriverRecord::*m) { r.*m = storedNumber(value, unsetNumber(m)); },
               },
               member);
}

// Column positions of one result set, looked up once instead of per value.
// Names match as SQLite matches them, ignoring the case of ASCII letters
// only. A column the result lacks reads as NULL; that value is worked out
// once, in blank, so a row reads only the columns it has.
struct ColumnIndex {
    explicit ColumnIndex(const QSqlRecord& r)
    {
        QHash<QString, int> positions;
        for (int i = r.count() - 1; i >= 0; --i)
            positions.insert(asciiLower(r.fieldName(i)), i);
        auto find = [&positions](const char* column) {
            return positions.value(asciiLower(QString::fromLatin1(column)), -1);
        };
        id = find("id");
        blank.id = 0;
        for (int i = 0; i < columnCount; ++i) {
            const int at = find(columns[i].name);
            if (at >= 0)
                present.push_back({i, at});
            else
                store(blank, columns[i].member, QVariant());
        }
    }

    struct Present {
        int column; // in columns[]
        int at;     // in the result
    };
    int id;
    std::vector<Present> present;
    DriverRecord blank;
};

DriverRecord readRow(const QSqlQuery& query, const ColumnIndex& index)
{
    DriverRecord r = index.blank;
    if (index.id >= 0)
        r.id = query.value(index.id).toInt();
    for (const ColumnIndex::Present& p : index.present)
        store(r, columns[p.column].member, query.value(p.at));
    return r;
}

// SQLite's primary result code of a failure (Qt keeps it as text), without
// the extended part.
int resultCode(const QSqlError& e)
{
    bool number = false;
    const int code = e.nativeErrorCode().toInt(&number);
    return number ? code & 0xff : -1;
}

bool lockedElsewhere(const QSqlError& e)
{
    const int code = resultCode(e);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The handle of the connection's own SQLite database. Qt's SQLite driver
// links the system's SQLite, as this library does, so the handle is one
// this code may use.
sqlite3* sqliteHandle(const QSqlDatabase& connection)
{
    if (!connection.isOpen() || !connection.driver())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A file cut short still says in its header how long it was. Read only
// while the program has no connection to the file: closing a descriptor of
// its own would drop every lock SQLite holds on it.
QString cutShort(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QString();
    const QByteArray header = file.read(100);
    const qint64 size = file.size();
    file.close();
    static const QByteArray magic("SQLite format 3", 16); // with its NUL
    if (header.size() < 100 || !header.startsWith(magic))
        return QString();
    auto bigEndian = [&header](int at, int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint8(header.at(at + i));
        return v;
    };
    // Page size 1 stands for 65536.
    quint64 pageSize = bigEndian(16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    // The size in pages is the file's own only while the number after it
    // still matches the change counter; a tool that does not keep it leaves
    // it stale.
    if (bigEndian(92, 4) != bigEndian(24, 4))
        return QString();
    const quint64 expected = pageSize * bigEndian(28, 4);
    if (expected == 0 || quint64(size) >= expected)
        return QString();
    return QStringLiteral(" The file holds %1 bytes where its header counts %2: it was cut short, "
                          "as by a copy or a download that stopped part way.")
        .arg(QString::number(size), QString::number(expected));
}

// Qt's SQLite driver sizes a row by the columns its statement had when it
// was prepared. A column another program adds in between makes SQLite
// prepare the statement anew, with one more, which the driver then reads
// past. A read of every column therefore runs in a transaction whose first
// statement takes in any change of the schema: none can come after it.
class SchemaHeld {
public:
    explicit SchemaHeld(const QSqlDatabase& connection) : connection(connection)
    {
        sqlite3* db = sqliteHandle(connection);
        own = db && sqlite3_get_autocommit(db) != 0 &&
              QSqlQuery(connection).exec(QStringLiteral("BEGIN"));
        QSqlQuery(connection).exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    }
    ~SchemaHeld()
    {
        if (own)
            QSqlQuery(connection).exec(QStringLiteral("COMMIT"));
    }
    SchemaHeld(const SchemaHeld&) = delete;
    SchemaHeld& operator=(const SchemaHeld&) = delete;

private:
    const QSqlDatabase& connection;
    bool own = false;
};

// Why a file could not be opened or read at opening, in words: the file,
// what was found and what to do.
QString openFailure(const QString& path, const QSqlError& e)
{
    const QString sqlite = e.text();
    switch (resultCode(e)) {
    case SQLITE_NOTADB:
        return QStringLiteral("%1 is not a driver library: it is not an SQLite database (%2). It "
                              "may be another kind of file, or a library whose start was "
                              "overwritten. The file was not opened and was left as it was; the "
                              "program runs without a driver library. Restore the library from a "
                              "backup, or move the file aside to start a new library.")
            .arg(path, sqlite);
    case SQLITE_CORRUPT:
        return QStringLiteral("%1 is damaged: SQLite cannot read it (%2). The file was not "
                              "opened and was left as it was; the program runs without a driver "
                              "library. Restore the file from a backup, or move it aside to start "
                              "a new library.")
            .arg(path, sqlite);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("%1 is in use by another program, which holds it locked (%2). The "
                              "program runs without a driver library. Close the other program, "
                              "then start this one again.")
            .arg(path, sqlite);
    default:
        return QStringLiteral("%1 cannot be opened: %2. The program runs without a driver "
                              "library. Check that the file and its folder exist and may be read "
                              "and written and that the disk has room, then start the program "
                              "again.")
            .arg(path, sqlite);
    }
}

// What to do about a file that is not this program's library.
const QString notOursAdvice =
    QStringLiteral(" The file was left as it was; the program runs without a driver library. "
                   "Open the file with the program that made it, or move it aside to start a "
                   "new library here.");

// Empty when the file may be used as the library: it holds no table yet, or
// a drivers table with every column the program reads that the migration
// cannot add, and an id that is the table's row number (an INTEGER PRIMARY
// KEY): without that, a new driver gets no id and cannot be found again.
// Otherwise what was found, in words, and advice: what to do about it. Only
// reads.
QString foreignContent(const QSqlDatabase& connection, const QString& path,
                       const QString& advice = notOursAdvice)
{
    QStringList tables;
    bool hasDrivers = false;
    {
        QSqlQuery list(connection);
        if (!list.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                      "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")))
            return openFailure(path, list.lastError());
        while (list.next()) {
            const QString name = list.value(0).toString();
            tables << name;
            hasDrivers = hasDrivers || asciiLower(name) == QLatin1String("drivers");
        }
    }
    if (tables.isEmpty())
        return QString();
    const QString notOurs = QStringLiteral("%1 is not a Corvane driver library: ").arg(path);
    if (!hasDrivers)
        return notOurs +
               QStringLiteral("it holds the tables %1 of another program and no drivers table.")
                   .arg(tables.join(QStringLiteral(", "))) +
               advice;

    // The program makes no trigger; one another tool added runs with every
    // save, and may change or delete drivers that were never touched.
    QStringList triggers;
    {
        QSqlQuery list(connection);
        if (!list.exec(QStringLiteral(
                "SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name")))
            return openFailure(path, list.lastError());
        while (list.next())
            triggers << QStringLiteral("%1 (on %2)")
                            .arg(list.value(0).toString(), list.value(1).toString());
    }
    if (!triggers.isEmpty())
        return notOurs +
               QStringLiteral("it holds the trigger%1 %2 of another program, which could change "
                              "or delete drivers whenever one is saved.")
                   .arg(triggers.size() == 1 ? QString() : QStringLiteral("s"),
                        triggers.join(QStringLiteral(", "))) +
               advice;

    QStringList found;
    QSet<QString> present;
    QStringList keys; // the columns of the primary key
    bool idIsInteger = false;
    {
        QSqlQuery info(connection);
        if (!info.exec(QStringLiteral("PRAGMA table_info(drivers)")))
            return openFailure(path, info.lastError());
        while (info.next()) {
            const QString name = info.value(1).toString();
            found << name;
            present.insert(asciiLower(name));
            if (info.value(5).toInt() > 0) {
                keys << name;
                idIsInteger = asciiLower(info.value(2).toString()) == QLatin1String("integer");
            }
        }
    }
    QStringList missing;
    if (!present.contains(QStringLiteral("id")))
        missing << QStringLiteral("id");
    for (const Column& c : columns)
        if (!c.addedLater && !present.contains(asciiLower(QLatin1String(c.name))))
            missing << QLatin1String(c.name);
    if (!missing.isEmpty())
        return notOurs +
               QStringLiteral("its drivers table has the columns %1 and lacks %2.")
                   .arg(found.join(QStringLiteral(", ")), missing.join(QStringLiteral(", "))) +
               advice;

    // Only an INTEGER PRIMARY KEY of a table with row numbers stands for the
    // row number. Any other key (another type, DESC, WITHOUT ROWID) is kept
    // in an index of its own, which SQLite lists as the key's index.
    bool keyIndex = false;
    {
        QSqlQuery indexes(connection);
        if (!indexes.exec(QStringLiteral("PRAGMA index_list(drivers)")))
            return openFailure(path, indexes.lastError());
        while (indexes.next())
            keyIndex = keyIndex || indexes.value(3).toString() == QLatin1String("pk");
    }
    const bool idKey = keys.size() == 1 && asciiLower(keys.first()) == QLatin1String("id") &&
                       idIsInteger && !keyIndex;
    if (!idKey)
        return notOurs +
               QStringLiteral("the id of its drivers table is not the table's INTEGER PRIMARY "
                              "KEY, so drivers could not be told apart by their number.") +
               advice;
    return QString();
}

// Empty when SQLite's own check finds the file sound; otherwise what it found
// and where, in words. A damaged page reads as missing rows or as an error
// part way through a read, so such a file is not used at all: the check
// comes before anything is written. The quick check reads every page but
// skips comparing indexes with their tables, which this library has none of.
// Only reads.
QString damageFound(const QSqlDatabase& connection, const QString& path)
{
    QStringList found;
    {
        QSqlQuery check(connection);
        check.setForwardOnly(true);
        if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
            found << check.lastError().text();
        } else {
            while (check.next())
                found << check.value(0).toString();
            if (check.lastError().isValid())
                found << check.lastError().text();
        }
    }
    if (found == QStringList{QStringLiteral("ok")})
        return QString();

    // Pages are counted from 1; their place in the file helps whoever
    // restores or examines it.
    qint64 pageSize = 0;
    {
        QSqlQuery size(connection);
        if (size.exec(QStringLiteral("PRAGMA page_size")) && size.next())
            pageSize = size.value(0).toLongLong();
    }
    static const QRegularExpression pageNumber(QStringLiteral("\\bpage (\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    constexpr int shownAtMost = 6;
    QStringList lines;
    for (const QString& row : found) {
        // One row may hold several findings, a line each.
        for (QString line : row.split(u'\n')) {
            line = line.remove(QStringLiteral("*** in database main ***")).trimmed();
            if (line.isEmpty())
                continue;
            if (lines.size() == shownAtMost) {
                lines << QStringLiteral("• and more");
                break;
            }
            if (pageSize > 0) {
                QString placed;
                qsizetype from = 0;
                for (auto it = pageNumber.globalMatch(line); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    placed +=
                        line.mid(from, m.capturedEnd() - from) +
                        QStringLiteral(" (byte %1)")
                            .arg(QString::number((m.captured(1).toLongLong() - 1) * pageSize));
                    from = m.capturedEnd();
                }
                line = placed + line.mid(from);
            }
            lines << QStringLiteral("• ") + line;
        }
        if (lines.size() > shownAtMost)
            break;
    }
    const QString findings = lines.join(u'\n');
    return QStringLiteral("%1 is damaged. SQLite's check of the file found:\n%2\n\nThe file was "
                          "not opened and was left exactly as it was; the program runs without a "
                          "driver library. Restore the file from a backup, or move it aside to "
                          "start a new library.")
        .arg(path, findings);
}

// path, or the library's file in the per-user application-data folder,
// which is made if missing.
QString libraryPathOr(const QString& path)
{
    if (!path.isEmpty())
        return path;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/corvane_drivers.db");
}

} // namespace

DriverDatabase::DriverDatabase(const QString& path) : dbPath(libraryPathOr(path)), file(dbPath) {}

DriverDatabase::~DriverDatabase()
{
    close();
}

bool DriverDatabase::open()
{
    // Opening again starts from a fresh connection rather than stacking a
    // second registration on the fixed name.
    close();
    // Whatever is opened now may be another library than the one read.
    ++openings;
    if (QSqlDatabase::contains(connectionName)) {
        // Replacing the registration would pull the connection from under
        // whoever holds it.
        error = QStringLiteral("The driver database is already open elsewhere in this program.");
        return false;
    }
    // Opening a named pipe waits for a writer that never comes, and a device
    // is no place for a library; told from stat, without opening it.
    if (const QString refused = file.refusedBeforeOpening(); !refused.isEmpty()) {
        error = refused;
        return false;
    }
    // What a damaged file's header says of it is read once SQLite has let
    // go of the file.
    const auto refuse = [this](const QString& why) {
        close();
        error = why + cutShort(dbPath);
        return false;
    };

    connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    connection.setDatabaseName(dbPath);
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs));
    if (!connection.open())
        return refuse(openFailure(dbPath, connection.lastError()));

    // SQLite opens lazily: a file that is not a database, or one whose folder
    // does not let it keep its journal, only fails on the first read. Nothing
    // may be written to such a file, so it is treated as not opened.
    {
        QSqlQuery probe(connection);
        if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
            const QString why = openFailure(dbPath, probe.lastError());
            probe.finish();
            return refuse(why);
        }
    }
    if (const QString damage = damageFound(connection, dbPath); !damage.isEmpty())
        return refuse(damage);
    // Taken before the check, so a change another program makes to the
    // schema after it is checked again before the first write.
    checkedSchema = schemaVersion();
    // Nothing is written, not even the journal mode, until the file is
    // known to be a library of this program.
    if (const QString foreign = foreignContent(connection, dbPath); !foreign.isEmpty())
        return refuse(foreign);

    {
        QSqlQuery pragma(connection);
        walMode =
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && pragma.next() &&
            pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // Each commit reaches the file at once, so the journal never holds
        // changes that closing would copy into another file put in its place.
        pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=1"));
    }

    QSqlError schemaFailure;
    const bool schemaMade = createSchema(&schemaFailure);
    file.opened(sqliteHandle(connection), walMode, lockWaitMs);
    if (!schemaMade) {
        error += lockedElsewhere(schemaFailure)
                     ? QStringLiteral("\n\n") +
                           writeFailure(schemaFailure,
                                        QStringLiteral("the columns it lacks were not added and it "
                                                       "is used with the columns it has"))
                     : QStringLiteral("\n\n%1 is used with the columns it has, so drivers may not "
                                      "be saved to it. Check that the file may be written and that "
                                      "the disk has room, then start the program again.")
                           .arg(dbPath);
        return false;
    }

    // A read-only file opens and reads well; say so now rather than at the
    // first save. BEGIN alone does not find out (a write-ahead journal takes
    // its lock elsewhere), so one header value is written inside a
    // transaction that is rolled back: nothing reaches the file.
    QSqlError readOnly;
    {
        QSqlQuery check(connection);
        if (!check.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            readOnly = check.lastError();
        } else {
            if (!check.exec(QStringLiteral("PRAGMA user_version = 0")))
                readOnly = check.lastError();
            check.exec(QStringLiteral("ROLLBACK"));
        }
    }
    if (readOnly.isValid()) {
        error =
            lockedElsewhere(readOnly)
                ? QStringLiteral("%1 is in use by another program, which holds it locked "
                                 "(%2). Its drivers are shown, but nothing can be saved to "
                                 "it while that program holds it: close the other program "
                                 "before saving.")
                      .arg(dbPath, readOnly.text())
                : QStringLiteral("%1 can be read but not changed (%2). Its drivers are "
                                 "shown, but nothing can be saved to it: make %3 writable, "
                                 "then start the program again.")
                      .arg(dbPath, readOnly.databaseText(),
                           unwritablePart().isEmpty() ? QStringLiteral("the file and its folder")
                                                      : unwritablePart());
        return false;
    }
    return true;
}

void DriverDatabase::close()
{
    // A last look, so that closing copies the journal only into the file it
    // belongs to, and deletes only the journal files that are its own.
    if (isOpen() && !change)
        change = file.lookAt();
    if (change && isOpen()) {
        if (change->kind == LibraryFile::Change::Kind::Moved) {
            file.emptyJournal();
            if (file.journalChange())
                file.closeWithoutCopying();
        } else {
            file.closeWithoutCopying();
        }
    }
    closeConnection();
    change.reset();
}

void DriverDatabase::closeConnection()
{
    // Without a name of our own there is nothing to release; a registration
    // under the fixed name then belongs to another instance.
    if (connection.connectionName().isEmpty())
        return;
    file.closing();
    if (connection.isOpen())
        connection.close();
    const QString name = connection.connectionName();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    checkedSchema = -1;
    walMode = false;
}

qint64 DriverDatabase::schemaVersion() const
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA schema_version")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

bool DriverDatabase::letGoOfChangedFile()
{
    using Kind = LibraryFile::Change::Kind;
    const LibraryFile::Change found = *change;
    const QString what =
        QStringLiteral("%1 %2 while the program had it open, so nothing was written to %3.")
            .arg(dbPath, found.found,
                 found.otherFile ? QStringLiteral("either file") : QStringLiteral("it"));
    const auto waiting = [&](const QString& why) {
        changeText = what + why;
        error = changeText;
        return false;
    };
    const auto openAnew = [&](const QString& opened,
                              const QString& failed = QStringLiteral(
                                  " Opening the file now at that path failed:\n\n")) {
        const FileStat there = statOf(dbPath);
        const bool startedAnew = !there.exists || (there.regular && there.size == 0);
        if (open())
            error = what + (startedAnew ? QStringLiteral(" A new, empty library was started there.")
                                        : opened);
        else
            error = what + failed + error;
        return false;
    };
    const QString stillInUse = QStringLiteral(
        " Another program is still using the library that was there, so the file now at that "
        "path was not opened: it would take that library's journal. Close the other program, or "
        "end what it is doing with the library; the file at the path is opened at the next "
        "refresh or save.");

    switch (found.kind) {
    case Kind::JournalLost:
        // Other programs now keep their commits in the journal files at the
        // names; copying the one SQLite has open, as its closing would, could
        // write pages of another generation, and the closing would delete
        // theirs.
        file.closeWithoutCopying();
        closeConnection();
        return openAnew(QStringLiteral(" The library was opened anew, with the journal files now "
                                       "beside it."),
                        QStringLiteral(" Opening it anew failed:\n\n"));
    case Kind::Written:
        // The journal was empty, so nothing of it belongs in the file; what
        // is there now is opened as it is.
        file.closeWithoutCopying();
        closeConnection();
        return openAnew(QStringLiteral(" The file was opened anew as it now is."));
    case Kind::Moved:
        break;
    }
    // The journal at the path holds frames of the file SQLite has open,
    // wherever it now is: they are copied there before the connection lets
    // go. A reader of that library elsewhere keeps the journal from being
    // emptied.
    if (isOpen()) {
        if (!file.emptyJournal())
            return waiting(stillInUse);
        if (file.journalChange())
            file.closeWithoutCopying();
        closeConnection();
    }
    // SQLite keeps the journal files of a moved library at their names, and
    // the file now at the path would take them for its own: only once no
    // frame of that library is left in them.
    if (file.journalHoldsFrames())
        return waiting(stillInUse);
    return openAnew(QStringLiteral(" The file now at that path was opened as the library."));
}

bool DriverDatabase::checkFile()
{
    if (change)
        return letGoOfChangedFile();
    if (!isOpen())
        return true;
    change = file.lookAt();
    if (!change)
        return true;
    return letGoOfChangedFile();
}

void DriverDatabase::takeInOutsideCommits()
{
    if (isOpen() && !change)
        file.takeInOutsideCommits();
}

bool DriverDatabase::changePending() const
{
    return change.has_value();
}

void DriverDatabase::setLockWait(int milliseconds)
{
    lockWaitMs = std::max(milliseconds, 0);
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

QList<QPair<quint64, quint64>> DriverDatabase::filesInUse() const
{
    return file.filesInUse();
}

quint64 DriverDatabase::outsideChanges() const
{
    return file.outsideCommits() + openings;
}

QString DriverDatabase::unwritablePart() const
{
    const auto writable = [](const QString& path) {
        return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    };
    if (statOf(dbPath).exists && !writable(dbPath))
        return QStringLiteral("the file %1").arg(dbPath);
    for (const char* suffix : sqliteJournalSuffixes) {
        const QString journal = dbPath + QLatin1String(suffix);
        if (statOf(journal).exists && !writable(journal))
            return QStringLiteral("its journal file %1").arg(journal);
    }
    const QString folder = QFileInfo(dbPath).absolutePath();
    if (!writable(folder))
        return QStringLiteral("its folder %1").arg(folder);
    return QString();
}

QString DriverDatabase::writeFailure(const QSqlError& e, const QString& nothingDone) const
{
    const QString sqlite = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    switch (resultCode(e)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Another program is using the driver library %1, so %2. Try again "
                              "when that program has finished with it, or close it.")
            .arg(dbPath, nothingDone);
    case SQLITE_FULL:
        return QStringLiteral("The disk that holds the driver library %1 is full, so %2. Make "
                              "room on it, then try again.")
            .arg(dbPath, nothingDone);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: {
        const QString part = unwritablePart();
        return QStringLiteral("The driver library %1 cannot be written (%2), so %3. Make %4 "
                              "writable, then try again.")
            .arg(dbPath, sqlite, nothingDone,
                 part.isEmpty() ? QStringLiteral("the file and its folder") : part);
    }
    default:
        return QStringLiteral("The driver library %1 could not be written (%2), so %3. Check "
                              "that the disk is working and has room, then try again.")
            .arg(dbPath, sqlite, nothingDone);
    }
}

bool DriverDatabase::createSchema(QSqlError* failure)
{
    QSqlQuery create(connection);
    if (!create.exec(createTableSql())) {
        *failure = create.lastError();
        error = failure->text();
        return false;
    }

    QSet<QString> existing;
    {
        QSqlQuery info(connection);
        if (!info.exec(QStringLiteral("PRAGMA table_info(drivers)"))) {
            *failure = info.lastError();
            error = failure->text();
            return false;
        }
        while (info.next())
            existing.insert(asciiLower(info.value(1).toString()));
    }

    for (const Column& column : columns) {
        const QString name = QString::fromLatin1(column.name);
        if (!column.addedLater || existing.contains(asciiLower(name)))
            continue;
        QSqlQuery alter(connection);
        if (!alter.exec(QStringLiteral("ALTER TABLE drivers ADD COLUMN %1 %2")
                            .arg(name, QString::fromLatin1(column.definition)))) {
            *failure = alter.lastError();
            error = QStringLiteral("Schema migration failed (adding column '%1'): %2")
                        .arg(name, failure->text());
            return false;
        }
    }
    return true;
}

void DriverDatabase::bindRecord(QSqlQuery& query, const DriverRecord& record,
                                const DriverColumnSet& written)
{
    int position = 0;
    for (int i = 0; i < columnCount; ++i) {
        if (!written.test(i))
            continue;
        const QVariant value =
            std::visit(Overloaded{
                           // The NOT NULL columns would refuse a null text.
                           [&](RequiredText m) {
                               const QString& text = record.*m.member;
                               return QVariant(text.isNull() ? QStringLiteral("") : text);
                           },
                           [&](QString DriverRecord::*m) { return QVariant(record.*m); },
                           [&](QDate DriverRecord::*m) {
                               const QDate& date = record.*m;
                               return date.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                    : QVariant(date.toString(Qt::ISODate));
                           },
                           [&](int DriverRecord::*m) { return QVariant(record.*m); },
                           [&](bool DriverRecord::*m) { return QVariant(record.*m ? 1 : 0); },
                           [&](qint64 DriverRecord::*m) { return QVariant(record.*m); },
                           [&](double DriverRecord::*m) { return QVariant(record.*m); },
                       },
                       columns[i].member);
        query.bindValue(position++, value);
    }
}

bool DriverDatabase::storeRecord(QSqlQuery& query, DriverRecord& record,
                                 const DriverColumnSet& written)
{
    const QString nan = nanMember(record, written);
    if (!nan.isEmpty()) {
        error = QStringLiteral("The value of %1 is not a number.").arg(nan);
        return false;
    }
    const bool insert = record.id < 0;
    bindRecord(query, record, written);
    if (!insert)
        query.bindValue(int(written.count()), record.id);
    if (!query.exec()) {
        error = writeFailure(query.lastError(), QStringLiteral("nothing was saved"));
        return false;
    }
    if (insert)
        record.id = query.lastInsertId().toInt();
    return true;
}

bool DriverDatabase::beginWrite(const QString& nothingDone)
{
    if (!checkFile())
        return false;
    if (!isOpen()) {
        error = notOpen;
        return false;
    }
    // The write lock comes first, so nothing another program does can slip
    // in between the checks and the write.
    QSqlQuery begin(connection);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        error = writeFailure(begin.lastError(), nothingDone);
        return false;
    }
    // What opening refuses (a trigger that would run with this write,
    // tables of another program) another program may have added since:
    // SQLite counts every change of the schema.
    const qint64 schema = schemaVersion();
    if (schema < 0 || schema != checkedSchema) {
        const QString foreign =
            schema < 0
                ? QStringLiteral("%1 cannot be read, so %2.").arg(dbPath, nothingDone)
                : foreignContent(connection, dbPath,
                                 QStringLiteral(" Another program changed it so while this program "
                                                "had it open, so %1. Remove what that program "
                                                "added, or move the file aside and start this "
                                                "program again to begin a new library there.")
                                     .arg(nothingDone));
        if (!foreign.isEmpty()) {
            QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
            error = foreign;
            return false;
        }
        // What opening makes, the table and the columns of later versions,
        // another program may have dropped since: made again as opening
        // makes them, in this write's transaction.
        QSqlError failure;
        if (!createSchema(&failure)) {
            QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
            error = lockedElsewhere(failure) ? writeFailure(failure, nothingDone)
                                             : QStringLiteral("%1 lacks what another program "
                                                              "removed from it, which could not "
                                                              "be made again (%2), so %3.")
                                                   .arg(dbPath, failure.text(), nothingDone);
            return false;
        }
        checkedSchema = schemaVersion();
    }
    return true;
}

bool DriverDatabase::commitWrite(const QString& nothingDone)
{
    QSqlQuery commit(connection);
    const bool committed = commit.exec(QStringLiteral("COMMIT"));
    if (!committed) {
        error = writeFailure(commit.lastError(), nothingDone);
        QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
    }
    commit.finish();
    // No frame of the program's own waits in the journal.
    file.committed();
    return committed;
}

void DriverDatabase::rollbackWrite()
{
    QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
    file.committed();
}

bool DriverDatabase::saveDriver(DriverRecord& record)
{
    const QString nothingSaved = QStringLiteral("nothing was saved");
    if (!beginWrite(nothingSaved))
        return false;
    DriverRecord stored = record;
    {
        QSqlQuery query(connection);
        query.prepare(stored.id < 0 ? insertSql() : updateSql(everyColumn));
        if (!storeRecord(query, stored, everyColumn)) {
            rollbackWrite();
            return false;
        }
        // An update that matched no row would otherwise report success for
        // edits that were never stored (the driver was deleted while it was
        // open).
        if (record.id >= 0 && query.numRowsAffected() == 0) {
            error = driverGone;
            rollbackWrite();
            return false;
        }
    }
    if (!commitWrite(nothingSaved))
        return false;
    record.id = stored.id;
    return true;
}

DriverDatabase::CheckedSave DriverDatabase::saveDriverIfUnchanged(const DriverRecord& record,
                                                                  const DriverRecord& asRead,
                                                                  const DriverColumnSet& written,
                                                                  DriverRecord* current)
{
    // The check and the write are one transaction, so no other connection
    // can change the row in between.
    const QString nothingSaved = QStringLiteral("nothing was saved");
    if (!beginWrite(nothingSaved))
        return CheckedSave::Failed;
    const auto abandon = [this](CheckedSave result) {
        rollbackWrite();
        return result;
    };
    // Every column counts: the row must be exactly the one read.
    SeenDriver seen{asRead, DriverColumnSet().set()};
    seen.record.id = record.id;
    const DriverLookup lookup = lookUpDriver(seen);
    if (lookup.found == DriverLookup::Found::Failed)
        return abandon(CheckedSave::Failed);
    if (lookup.found != DriverLookup::Found::Same) {
        if (current)
            *current = lookup.record;
        return abandon(lookup.found == DriverLookup::Found::Changed ? CheckedSave::Changed
                                                                    : CheckedSave::Gone);
    }
    // Nothing to write is no failure: the row is as the user left it.
    if (written.any()) {
        DriverRecord update = record;
        QSqlQuery query(connection);
        query.prepare(updateSql(written));
        if (!storeRecord(query, update, written))
            return abandon(CheckedSave::Failed);
    }
    if (!commitWrite(nothingSaved))
        return CheckedSave::Failed;
    return CheckedSave::Saved;
}

bool DriverDatabase::deleteDriver(int id)
{
    const QString nothingDeleted = QStringLiteral("nothing was deleted");
    if (!beginWrite(nothingDeleted))
        return false;
    {
        QSqlQuery query(connection);
        query.prepare(QStringLiteral("DELETE FROM drivers WHERE id=:id"));
        query.bindValue(QStringLiteral(":id"), id);
        if (!query.exec()) {
            error = writeFailure(query.lastError(), nothingDeleted);
            rollbackWrite();
            return false;
        }
    }
    return commitWrite(nothingDeleted);
}

DriverLookup DriverDatabase::deleteDriverIfSame(int id, const QString& make, const QString& model)
{
    return deleteDriverIfSame(seenByName(id, make, model));
}

DriverLookup DriverDatabase::deleteDriverIfSame(const SeenDriver& seen)
{
    const int id = seen.record.id;
    const auto failed = [this](DriverLookup lookup) {
        lookup.found = DriverLookup::Found::Failed;
        lookup.error = error;
        return lookup;
    };
    // The check and the delete are one transaction, so the row cannot
    // change in between.
    const QString nothingDeleted = QStringLiteral("nothing was deleted");
    if (!beginWrite(nothingDeleted))
        return failed({});
    const auto abandon = [this](const DriverLookup& lookup) {
        rollbackWrite();
        return lookup;
    };
    const DriverLookup lookup = lookUpDriver(seen);
    if (lookup.found != DriverLookup::Found::Same)
        return abandon(lookup);
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("DELETE FROM drivers WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        error = writeFailure(query.lastError(), nothingDeleted);
        return abandon(failed(lookup));
    }
    // A delete that removed nothing did not succeed, whatever SQLite says.
    if (query.numRowsAffected() != 1) {
        error = QStringLiteral("The driver could not be deleted: the library removed %1 rows "
                               "for it, so nothing was deleted.")
                    .arg(query.numRowsAffected());
        return abandon(failed(lookup));
    }
    query.finish();
    if (!commitWrite(nothingDeleted))
        return failed(lookup);
    return lookup;
}

bool DriverDatabase::deleteAllRows(const QString& nothingDone)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("DELETE FROM drivers"))) {
        error = writeFailure(query.lastError(), nothingDone);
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
    const QString nothingDeleted = QStringLiteral("nothing was deleted");
    if (!beginWrite(nothingDeleted))
        return false;
    if (!deleteAllRows(nothingDeleted)) {
        rollbackWrite();
        return false;
    }
    return commitWrite(nothingDeleted);
}

bool DriverDatabase::saveDriversAtomically(const QList<DriverRecord>& records, bool replaceAll,
                                           int* stored,
                                           const std::function<bool(qsizetype)>& keepGoing)
{
    if (stored)
        *stored = 0;
    const QString nothingStored = QStringLiteral("the library was left as it was");
    if (!beginWrite(nothingStored))
        return false;

    bool ok = !replaceAll || deleteAllRows(nothingStored);
    if (ok) {
        QSqlQuery insert(connection);
        insert.prepare(insertSql());
        for (qsizetype i = 0; i < records.size(); ++i) {
            DriverRecord record = records.at(i);
            record.id = -1;
            if (!storeRecord(insert, record, everyColumn)) {
                // A lock held elsewhere is no fault of this driver.
                if (lockedElsewhere(insert.lastError()))
                    error = writeFailure(insert.lastError(), nothingStored);
                else
                    error = QStringLiteral("Driver %1 of %2 (%3) could not be stored: %4")
                                .arg(i + 1)
                                .arg(records.size())
                                .arg(driverLabel(records.at(i)), error);
                ok = false;
                break;
            }
            if (keepGoing && (i + 1) % 256 == 0 && !keepGoing(i + 1)) {
                error = QStringLiteral("Cancelled.");
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        rollbackWrite();
        return false;
    }
    if (!commitWrite(nothingStored))
        return false;
    if (stored)
        *stored = int(records.size());
    return true;
}

bool DriverDatabase::readFailed(const QString& why) const
{
    error = why;
    return false;
}

DriverLookup lookUpSeen(const DriverRecord& now, const SeenDriver& seen)
{
    static const DriverColumnSet name = driverColumnsNamed({"make", "model"});
    DriverLookup lookup;
    lookup.record = now;
    const DriverColumnSet changed = changedColumns(now, seen.record);
    if (now.id < 0 || now.id != seen.record.id) {
        lookup.found = DriverLookup::Found::Gone;
    } else if ((changed & name).any()) {
        lookup.found = DriverLookup::Found::Replaced;
    } else {
        lookup.differing = changed & seen.shown;
        lookup.found =
            lookup.differing.any() ? DriverLookup::Found::Changed : DriverLookup::Found::Same;
    }
    return lookup;
}

bool DriverDatabase::mayRead() const
{
    if (change)
        return readFailed(changeText);
    if (!isOpen())
        return readFailed(notOpen);
    return true;
}

DriverLookup DriverDatabase::readDriverForAction(const SeenDriver& seen)
{
    // The user acts on the library shown: read from a file removed or
    // replaced under the program, the driver would be one of a library
    // that is no longer there.
    if (!checkFile()) {
        DriverLookup failed;
        failed.error = error;
        return failed;
    }
    return lookUpDriver(seen);
}

DriverLookup DriverDatabase::readDriverForAction(int id, const QString& make, const QString& model)
{
    return readDriverForAction(seenByName(id, make, model));
}

DriverLookup DriverDatabase::lookUpDriver(const SeenDriver& seen) const
{
    bool read = false;
    const DriverRecord now = getDriver(seen.record.id, &read);
    if (!read) {
        DriverLookup failed;
        failed.record = now;
        failed.error = error;
        return failed;
    }
    return lookUpSeen(now, seen);
}

DriverRecord DriverDatabase::getDriver(int id, bool* ok) const
{
    if (!mayRead())
        return reporting(DriverRecord(), false, ok);
    const SchemaHeld schema(connection);
    QSqlQuery query(connection);
    if (!query.prepare(
            QStringLiteral("SELECT * FROM %1 WHERE id=:id").arg(QLatin1String(readFrom))))
        return reporting(DriverRecord(), readFailed(query.lastError().text()), ok);
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec())
        return reporting(DriverRecord(), readFailed(query.lastError().text()), ok);
    if (!query.next()) {
        // No row is an answer; a step that failed is not.
        const bool failed = query.lastError().isValid();
        return reporting(DriverRecord(), failed ? readFailed(query.lastError().text()) : true, ok);
    }
    return reporting(recordFromQuery(query), true, ok);
}

QList<DriverRecord> DriverDatabase::allDrivers(bool* ok) const
{
    return selectDrivers(false, QString(), ok);
}

bool DriverDatabase::readAllDrivers(const std::function<bool(const DriverRecord&)>& take)
{
    if (!checkFile())
        return false;
    return selectDrivers(QStringLiteral("*"), false, QString(), take);
}

bool DriverDatabase::readTableDrivers(const QString& search,
                                      const std::function<void(const DriverRecord&)>& take) const
{
    return selectDrivers(
        QStringLiteral("id, make, model, date_measured, measured_by, fs, Qts, Vas, BL, "
                       "Re, field_origins, user_entered_fields"),
        !search.isEmpty(), search, [&take](const DriverRecord& r) {
            take(r);
            return true;
        });
}

QList<DriverRecord> DriverDatabase::selectDrivers(bool searching, const QString& text,
                                                  bool* ok) const
{
    QList<DriverRecord> list;
    const bool read =
        selectDrivers(QStringLiteral("*"), searching, text, [&list](const DriverRecord& r) {
            list.append(r);
            return true;
        });
    // Part of a library is not the library: a failed read gives nothing.
    if (!read)
        list.clear();
    return reporting(list, read, ok);
}

bool DriverDatabase::selectDrivers(const QString& columns, bool searching, const QString& text,
                                   const std::function<bool(const DriverRecord&)>& take) const
{
    if (!mayRead())
        return false;
    const SchemaHeld schema(connection);
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!searching) {
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(columns, QLatin1String(readFrom), QLatin1String(libraryOrder))))
            return readFailed(query.lastError().text());
    } else {
        if (!query.prepare(
                QStringLiteral("SELECT %1 FROM %2 WHERE make LIKE :p OR model LIKE :p OR "
                               "measured_by LIKE :p ORDER BY date_measured DESC")
                    .arg(columns, QLatin1String(readFrom))))
            return readFailed(query.lastError().text());
        query.bindValue(QStringLiteral(":p"), QString(QLatin1Char('%') + text + QLatin1Char('%')));
        if (!query.exec())
            return readFailed(query.lastError().text());
    }
    const ColumnIndex index(query.record());
    while (query.next()) {
        if (!take(readRow(query, index)))
            return true;
    }
    // The end of the rows and a step that failed (a damaged page met part
    // way) both end the loop; only the second leaves an error.
    if (query.lastError().isValid())
        return readFailed(query.lastError().text());
    return true;
}

QList<DriverSummary> DriverDatabase::driverSummaries(bool* ok) const
{
    if (!mayRead())
        return reporting(QList<DriverSummary>(), false, ok);
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, make, model, fs, Qts, Vas FROM %1 ORDER BY %2")
                        .arg(QLatin1String(readFrom), QLatin1String(libraryOrder))))
        return reporting(QList<DriverSummary>(), readFailed(query.lastError().text()), ok);
    QList<DriverSummary> list;
    while (query.next()) {
        DriverSummary r;
        r.id = query.value(0).toInt();
        r.make = query.value(1).toString();
        r.model = query.value(2).toString();
        r.fs = storedNumber(query.value(3), 0);
        r.Qts = storedNumber(query.value(4), 0);
        r.Vas = storedNumber(query.value(5), 0);
        list.append(r);
    }
    if (query.lastError().isValid())
        return reporting(QList<DriverSummary>(), readFailed(query.lastError().text()), ok);
    return reporting(list, true, ok);
}

QList<DriverRecord> DriverDatabase::searchDrivers(const QString& text, bool* ok) const
{
    return selectDrivers(true, text, ok);
}

int DriverDatabase::driverCount(bool* ok) const
{
    if (!mayRead())
        return reporting(0, false, ok);
    QSqlQuery query(connection);
    // Counted through an index, the count would be that index's.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(readFrom))) ||
        !query.next())
        return reporting(0, readFailed(query.lastError().text()), ok);
    return reporting(query.value(0).toInt(), true, ok);
}

DriverRecord DriverDatabase::recordFromQuery(const QSqlQuery& query)
{
    return readRow(query, ColumnIndex(query.record()));
}

bool DriverDatabase::readTableDriversAfter(
    int afterId, int limit, const std::function<void(const DriverRecord&)>& take) const
{
    if (!mayRead())
        return false;
    const SchemaHeld schema(connection);
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.prepare(
            QStringLiteral("SELECT id, make, model, date_measured, measured_by, fs, Qts, "
                           "Vas, BL, Re, field_origins, user_entered_fields FROM %1 "
                           "WHERE id > :after ORDER BY id LIMIT :limit")
                .arg(QLatin1String(readFrom))))
        return readFailed(query.lastError().text());
    query.bindValue(QStringLiteral(":after"), afterId);
    query.bindValue(QStringLiteral(":limit"), limit);
    if (!query.exec())
        return readFailed(query.lastError().text());
    const ColumnIndex index(query.record());
    while (query.next())
        take(readRow(query, index));
    if (query.lastError().isValid())
        return readFailed(query.lastError().text());
    return true;
}
