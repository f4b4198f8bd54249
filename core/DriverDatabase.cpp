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
#include <sys/stat.h>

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
    return code == 5 /* SQLITE_BUSY */ || code == 6 /* SQLITE_LOCKED */;
}

// Why a write failed, in words: another program holding the library's
// write lock is said plainly, with what did not happen.
QString writeFailure(const QString& path, const QSqlError& e, const QString& nothingDone)
{
    if (!lockedElsewhere(e))
        return e.text();
    return QStringLiteral("Another program is using the driver library %1, so %2. Try again when "
                          "that program has finished with it, or close it.")
        .arg(path, nothingDone);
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

// The library file as SQLite holds it open. Every look at its bytes goes
// through SQLite's own descriptor: closing one of the program's own would
// drop every lock SQLite holds on the file, and another program could then
// take the file for unused and delete its journal.
sqlite3_file* libraryFile(const QSqlDatabase& connection)
{
    sqlite3* db = sqliteHandle(connection);
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return nullptr;
    return file;
}

qint64 sizeOf(sqlite3_file* file)
{
    sqlite3_int64 size = -1;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return -1;
    return qint64(size);
}

// Up to length bytes from offset, fewer where the file ends; empty when
// nothing could be read.
QByteArray readLibrary(sqlite3_file* file, qint64 offset, int length)
{
    const qint64 size = sizeOf(file);
    const qint64 available = std::min<qint64>(length, size - offset);
    if (available <= 0)
        return QByteArray();
    QByteArray bytes(int(available), Qt::Uninitialized);
    if (file->pMethods->xRead(file, bytes.data(), int(available), offset) != SQLITE_OK)
        return QByteArray();
    return bytes;
}

// A digest of every byte of the file, for telling a file whose times alone
// changed from one whose bytes were replaced. Not for telling files made
// to look alike apart, so a fast hash does.
bool digestLibrary(sqlite3_file* file, quint64* digest)
{
    const qint64 size = sizeOf(file);
    if (size < 0)
        return false;
    constexpr int piece = 1 << 20;
    QByteArray buffer(int(std::min<qint64>(piece, std::max<qint64>(size, 1))), Qt::Uninitialized);
    size_t hash = size_t(size);
    for (qint64 at = 0; at < size; at += piece) {
        const int length = int(std::min<qint64>(piece, size - at));
        if (file->pMethods->xRead(file, buffer.data(), length, at) != SQLITE_OK)
            return false;
        hash = qHashBits(buffer.constData(), size_t(length), hash);
    }
    *digest = quint64(hash);
    return true;
}

// A file cut short still says in its header how long it was. Read through
// the connection's file, when SQLite has one open.
QString cutShort(const QSqlDatabase& connection)
{
    sqlite3_file* file = libraryFile(connection);
    const QByteArray header = readLibrary(file, 0, 100);
    if (header.size() < 100)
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
    const qint64 size = sizeOf(file);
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
QString openFailure(const QSqlDatabase& connection, const QString& path, const QSqlError& e)
{
    const QString sqlite = e.text();
    switch (resultCode(e)) {
    case 26: // SQLITE_NOTADB
        return QStringLiteral("%1 is not a driver library: it is not an SQLite database (%2). It "
                              "may be another kind of file, or a library whose start was "
                              "overwritten. The file was not opened and was left as it was; the "
                              "program runs without a driver library. Restore the library from a "
                              "backup, or move the file aside to start a new library.")
            .arg(path, sqlite);
    case 11: // SQLITE_CORRUPT
        return QStringLiteral("%1 is damaged: SQLite cannot read it (%2).%3 The file was not "
                              "opened and was left as it was; the program runs without a driver "
                              "library. Restore the file from a backup, or move it aside to start "
                              "a new library.")
            .arg(path, sqlite, cutShort(connection));
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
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
            return openFailure(connection, path, list.lastError());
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
            return openFailure(connection, path, list.lastError());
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
            return openFailure(connection, path, info.lastError());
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
            return openFailure(connection, path, indexes.lastError());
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
    QString findings = lines.join(u'\n');
    if (const QString cut = cutShort(connection); !cut.isEmpty())
        findings += QStringLiteral("\n\n") + cut.trimmed();
    return QStringLiteral("%1 is damaged. SQLite's check of the file found:\n%2\n\nThe file was "
                          "not opened and was left exactly as it was; the program runs without a "
                          "driver library. Restore the file from a backup, or move it aside to "
                          "start a new library.")
        .arg(path, findings);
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
    countOpening();
    if (QSqlDatabase::contains(connectionName)) {
        // Replacing the registration would pull the connection from under
        // whoever holds it.
        error = QStringLiteral("The driver database is already open elsewhere in this program.");
        return false;
    }
    // Opening a named pipe waits for a writer that never comes, and a device
    // is no place for a library; told from stat, without opening it.
    if (const FileIdentity there = identify(dbPath); there.exists && !there.regular) {
        error = QStringLiteral("%1 is %2, not a file; it was not opened. The program runs without "
                               "a driver library. Put the library file back at that path, or "
                               "move what is there aside to start a new library, then start the "
                               "program again.")
                    .arg(dbPath, there.kind);
        return false;
    }
    // SQLite opens its journals beside the file as files, under the name it
    // resolves links to: a named pipe at the rollback journal's name would
    // hold the opening for ever, and at another a write would fail part way.
    {
        const QFileInfo info(dbPath);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        QStringList bases{dbPath};
        if (const QString real = info.canonicalFilePath(); !real.isEmpty())
            bases << real;
        else if (!folder.isEmpty())
            bases << folder + QLatin1Char('/') + info.fileName();
        for (const QString& base : bases) {
            for (const char* suffix : {"-journal", "-wal", "-shm"}) {
                const QString journal = base + QLatin1String(suffix);
                if (const FileIdentity there = identify(journal); there.exists && !there.regular) {
                    error = QStringLiteral(
                                "%1, where SQLite keeps a journal of the driver library %2, is "
                                "%3, not a file; the library was not opened. The program runs "
                                "without a driver library. Move what is there aside, then start "
                                "the program again.")
                                .arg(journal, dbPath, there.kind);
                    return false;
                }
            }
        }
    }

    connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    connection.setDatabaseName(dbPath);
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs));
    if (!connection.open()) {
        error = openFailure(connection, dbPath, connection.lastError());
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
            error = openFailure(connection, dbPath, probe.lastError());
    }
    if (!readable) {
        close();
        return false;
    }
    if (const QString damage = damageFound(connection, dbPath); !damage.isEmpty()) {
        error = damage;
        close();
        return false;
    }
    // Taken before the check, so a change another program makes to the
    // schema after it is checked again before the first write.
    checkedSchema = schemaVersion();
    // Nothing is written, not even the journal mode, until the file is
    // known to be a library of this program.
    if (const QString foreign = foreignContent(connection, dbPath); !foreign.isEmpty()) {
        error = foreign;
        close();
        return false;
    }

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
    noteFile();
    if (!schemaMade) {
        error += lockedElsewhere(schemaFailure)
                     ? QStringLiteral("\n\n") +
                           writeFailure(dbPath, schemaFailure,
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
        error = lockedElsewhere(readOnly)
                    ? QStringLiteral("%1 is in use by another program, which holds it locked "
                                     "(%2). Its drivers are shown, but nothing can be saved to "
                                     "it while that program holds it: close the other program "
                                     "before saving.")
                          .arg(dbPath, readOnly.text())
                    : QStringLiteral("%1 can be read but not changed (%2). Its drivers are "
                                     "shown, but nothing can be saved to it: make the file and "
                                     "its folder writable, then start the program again.")
                          .arg(dbPath, readOnly.text());
        return false;
    }
    return true;
}

void DriverDatabase::close()
{
    closeConnection();
    change.reset();
}

void DriverDatabase::closeConnection()
{
    // Without a name of our own there is nothing to release; a registration
    // under the fixed name then belongs to another instance.
    if (connection.connectionName().isEmpty())
        return;
    // SQLite's last connection copies the journal into the file as it
    // closes, and deletes the journal files at their names. Once they are
    // no longer the ones it has open, that would copy pages the journal
    // never held and delete other programs' commits: it closes without.
    if (sqlite3* handle = sqliteHandle(connection); handle && journalChange())
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    holdCopying(false);
    if (connection.isOpen())
        connection.close();
    const QString name = connection.connectionName();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    noted = NotedFile();
    checkedSchema = -1;
    walMode = false;
    copyingHeld = false;
}

bool DriverDatabase::FileIdentity::sameContentStamp(const FileIdentity& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified == other.modified && changed == other.changed;
}

DriverDatabase::FileIdentity DriverDatabase::identify(const QString& path)
{
    FileIdentity id;
    struct stat info {};
    // stat follows links, so a link to the library counts as the library.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return id;
    id.exists = true;
    id.regular = S_ISREG(info.st_mode);
    if (S_ISDIR(info.st_mode))
        id.kind = QStringLiteral("a folder");
    else if (S_ISFIFO(info.st_mode))
        id.kind = QStringLiteral("a named pipe");
    else if (S_ISSOCK(info.st_mode))
        id.kind = QStringLiteral("a socket");
    else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        id.kind = QStringLiteral("a device");
    else if (!id.regular)
        id.kind = QStringLiteral("a special file");
    id.device = quint64(info.st_dev);
    id.inode = quint64(info.st_ino);
    id.size = qint64(info.st_size);
    id.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    id.changed = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return id;
}

DriverDatabase::JournalMark DriverDatabase::journalMark() const
{
    JournalMark mark;
    // Only a connection in WAL mode has SQLite's shared index of the journal
    // mapped; asking another would make SQLite create one.
    sqlite3_file* file = walMode ? libraryFile(connection) : nullptr;
    if (!file || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return mark;
    void volatile* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || !region)
        return mark;
    // The index's header, as SQLite's file format describes it: two copies
    // of 48 bytes (the frame count at byte 16, the journal's salts at 32),
    // then the count of frames copied into the file at byte 96. A writer
    // changes the second copy first, so the two differ only mid-change.
    const auto* words = static_cast<const volatile quint32*>(region);
    for (int attempt = 0; attempt < 100; ++attempt) {
        quint32 first[12], second[12];
        for (int i = 0; i < 12; ++i) {
            first[i] = words[i];
            second[i] = words[12 + i];
        }
        if (std::equal(std::begin(first), std::end(first), std::begin(second))) {
            mark.known = true;
            mark.frames = first[4];
            mark.salt[0] = first[8];
            mark.salt[1] = first[9];
            mark.copied = words[24];
            return mark;
        }
    }
    return mark;
}

qint64 DriverDatabase::dataVersion() const
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

qint64 DriverDatabase::schemaVersion() const
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA schema_version")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

void DriverDatabase::noteFile()
{
    // Every commit, the program's own and other programs', is copied into
    // the file and the journal emptied, where no reader elsewhere keeps it:
    // a file put over this one then gets none of them. Then, until the next
    // look, the program holds SQLite's checkpoint lock, and only something
    // other than SQLite changes the file's bytes.
    if (walMode && journalMark().frames > 0)
        emptyJournal();
    else
        holdCopying(true);
    const FileIdentity now = identify(dbPath);
    // Just opened, SQLite has its journal files open at their names.
    if (!noted.file.exists && walMode) {
        sqlite3* handle = sqliteHandle(connection);
        const char* name = handle ? sqlite3_db_filename(handle, "main") : nullptr;
        noted.journalBase = name ? QFile::decodeName(name) : QString();
        if (!noted.journalBase.isEmpty()) {
            noted.wal = identify(noted.journalBase + QStringLiteral("-wal"));
            noted.shm = identify(noted.journalBase + QStringLiteral("-shm"));
        }
    }
    // The file opened stays the one noted: another file put at the path
    // meanwhile is for the next check to find.
    if (noted.file.exists &&
        (!now.exists || now.device != noted.file.device || now.inode != noted.file.inode))
        return;
    if (!noted.digested || !now.sameContentStamp(noted.file))
        noted.digested = digestLibrary(libraryFile(connection), &noted.digest);
    noted.file = now;
    noted.dataVersion = dataVersion();
    noted.journal = journalMark();
    noted.copyingHeld = copyingHeld;
}

void DriverDatabase::holdCopying(bool hold)
{
    sqlite3_file* file = walMode ? libraryFile(connection) : nullptr;
    if (!file || file->pMethods->iVersion < 2 || !file->pMethods->xShmLock) {
        copyingHeld = false;
        return;
    }
    if (hold == copyingHeld)
        return;
    // The checkpoint lock of the journal's index, as SQLite's file format
    // numbers its locks; held shared, it lets every connection commit and
    // none copy the journal into the file, the program's own included.
    constexpr int checkpointLock = 1;
    const int rc = file->pMethods->xShmLock(
        file, checkpointLock, 1, (hold ? SQLITE_SHM_LOCK : SQLITE_SHM_UNLOCK) | SQLITE_SHM_SHARED);
    copyingHeld = hold && rc == SQLITE_OK;
}

bool DriverDatabase::JournalMark::copiedSince(const JournalMark& then, const JournalMark& now,
                                              bool committedElsewhere)
{
    if (!then.known || !now.known)
        return committedElsewhere;
    // Within one generation of the journal the count of frames copied only
    // grows. A new generation starts once every frame of the last one was
    // copied, or when a checkpoint empties it, which may have copied some.
    return then.salt[0] != now.salt[0] || then.salt[1] != now.salt[1] || now.copied != then.copied;
}

std::optional<DriverDatabase::FoundChange> DriverDatabase::journalChange() const
{
    // A journal file removed or replaced beside the file: SQLite goes on
    // with the one it opened, while other programs keep their commits in
    // the one now at its name.
    for (const auto& [suffix, opened] :
         {std::pair{"-wal", &noted.wal}, std::pair{"-shm", &noted.shm}}) {
        if (!opened->exists)
            continue;
        const QString name = noted.journalBase + QLatin1String(suffix);
        const FileIdentity there = identify(name);
        if (!there.exists || there.device != opened->device || there.inode != opened->inode)
            return FoundChange{
                QStringLiteral("had its journal file %1 %2")
                    .arg(name.section(QLatin1Char('/'), -1),
                         there.exists ? QStringLiteral("replaced") : QStringLiteral("removed")),
                false, false, true};
    }
    return std::nullopt;
}

std::optional<DriverDatabase::FoundChange> DriverDatabase::changeFound()
{
    const FileIdentity now = identify(dbPath);
    if (!now.exists)
        return FoundChange{QStringLiteral("was removed"), true, false};
    if (!now.regular)
        return FoundChange{QStringLiteral("was replaced by %1, which is not a file,").arg(now.kind),
                           true, true};
    if (now.device != noted.file.device || now.inode != noted.file.inode)
        return FoundChange{QStringLiteral("was replaced by another file"), true, true};
    // Asked before anything reads through the journal or copies it.
    if (std::optional<FoundChange> journal = journalChange())
        return journal;
    if (now.size == 0)
        return FoundChange{QStringLiteral("was emptied"), false, false};
    sqlite3_file* file = libraryFile(connection);
    static const QByteArray magic("SQLite format 3", 16); // with its NUL
    if (const QByteArray header = readLibrary(file, 0, 100);
        header.size() < 100 || !header.startsWith(magic))
        return FoundChange{QStringLiteral("was overwritten and is no longer an SQLite database"),
                           false, false};

    const qint64 version = dataVersion();
    const bool committedElsewhere = version != noted.dataVersion;
    // A change of size or times that no checkpoint made is a touch, or bytes
    // put over the file; only the bytes tell which. While the program holds
    // SQLite's checkpoint lock, no other program copies its journal into the
    // file.
    const bool copiedElsewhere =
        !noted.copyingHeld &&
        JournalMark::copiedSince(noted.journal, journalMark(), committedElsewhere);
    if (!now.sameContentStamp(noted.file) && !copiedElsewhere) {
        quint64 digest = 0;
        if (!noted.digested || !digestLibrary(file, &digest) || digest != noted.digest)
            return FoundChange{
                cutShort(connection).isEmpty()
                    ? QStringLiteral(
                          "was overwritten with another library, as by a copy of a backup")
                    : QStringLiteral("was cut short"),
                false, false};
    }
    noteFile();
    return std::nullopt;
}

bool DriverDatabase::emptyJournal()
{
    if (!walMode)
        return true;
    holdCopying(false);
    QSqlQuery query(connection);
    // A reader elsewhere would hold the checkpoint for the whole lock wait,
    // with the window frozen; it is asked again at the next check instead.
    const int wait = query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next()
                         ? query.value(0).toInt()
                         : lockWaitMs;
    query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const bool emptied = query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) &&
                         query.next() && query.value(0).toInt() == 0;
    query.finish();
    query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait));
    holdCopying(true);
    return emptied;
}

bool DriverDatabase::letGoOfChangedFile()
{
    const FoundChange found = *change;
    const QString what =
        QStringLiteral("%1 %2 while the program had it open, so nothing was written to %3.")
            .arg(dbPath, found.found,
                 found.otherFile ? QStringLiteral("either file") : QStringLiteral("it"));
    const auto waiting = [&](const QString& why) {
        changeText = what + why;
        error = changeText;
        return false;
    };
    const QString stillInUse = QStringLiteral(
        " Another program is still using the library that was there, so the file now at that "
        "path was not opened: it would take that library's journal. Close the other program, or "
        "end what it is doing with the library; the file at the path is opened at the next "
        "refresh or save.");
    // The journal SQLite has open is no longer the one at its name, where
    // other programs now keep their commits: copying it into the file, as a
    // checkpoint or the connection's closing would, could write pages it
    // never held, and the closing would delete the journal at the name with
    // their commits in it. The connection lets go without copying, and the
    // library is opened anew with the journal files at their names.
    if (found.journalLost) {
        closeConnection();
        if (open())
            error = what + QStringLiteral(" The library was opened anew, with the journal files "
                                          "now beside it.");
        else
            error = what + QStringLiteral(" Opening it anew failed:\n\n") + error;
        return false;
    }
    // Bytes put over the opened file in place: the journal beside it holds
    // changes of the library that was there, and any copying of them would
    // write them into what is there now. SQLite copies them when its last
    // connection closes, so this one stays open, copies nothing and keeps
    // holding the checkpoint lock, which keeps any other from copying.
    if (!found.moved) {
        const JournalMark journal = journalMark();
        if (journal.known && journal.frames != journal.copied)
            return waiting(QStringLiteral(
                " The journal beside it still holds changes to the library that was there, "
                "which would be copied into the file now there, so that file was not opened and "
                "nothing can be saved. Close every program that uses the library, this one too, "
                "then put the file you want as the library at that path again and start the "
                "program."));
    }
    // The journal at the path belongs to the file that was opened, and
    // opening what is there now would take its pages. Every change in it is
    // copied into that file, which SQLite still has open, and the journal
    // emptied first; another program reading that library keeps it from
    // being emptied. And while another program has that file open at all,
    // its commits would still reach the journal at the path, and so the
    // file now there. Bytes changed in place are the same file to every
    // connection, whose index of the journal is then empty.
    if (!emptyJournal() || (found.moved && !onlyConnection()))
        return waiting(stillInUse);
    closeConnection();

    // An empty file, or none, is where a new library is started, as at
    // opening.
    const FileIdentity there = identify(dbPath);
    const bool startedAnew = !there.exists || (there.regular && there.size == 0);
    if (open())
        error = what + (startedAnew ? QStringLiteral(" A new, empty library was started there.")
                                    : QStringLiteral(" The file now at that path was opened as the "
                                                     "library."));
    else
        error = what + QStringLiteral(" Opening the file now at that path failed:\n\n") + error;
    return false;
}

bool DriverDatabase::onlyConnection() const
{
    // The test SQLite makes before it copies the journal at its closing: an
    // exclusive lock on the file, which any other connection's lock keeps
    // it from taking; then back to the shared lock the connection holds.
    sqlite3_file* file = libraryFile(connection);
    if (!file)
        return true;
    const bool alone = file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK;
    file->pMethods->xUnlock(file, SQLITE_LOCK_SHARED);
    return alone;
}

bool DriverDatabase::checkFile()
{
    if (change)
        return letGoOfChangedFile();
    if (!isOpen() || !noted.file.exists)
        return true;
    change = changeFound();
    if (!change) {
        countOutsideChanges();
        return true;
    }
    return letGoOfChangedFile();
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
    QList<QPair<quint64, quint64>> files;
    if (!isOpen() || !noted.file.exists)
        return files;
    for (const FileIdentity* file : {&noted.file, &noted.wal, &noted.shm})
        files.append(file->exists ? qMakePair(file->device, file->inode)
                                  : qMakePair(quint64(0), quint64(0)));
    return files;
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
        error = writeFailure(dbPath, query.lastError(), QStringLiteral("nothing was saved"));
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
        error = writeFailure(dbPath, begin.lastError(), nothingDone);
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
            error = lockedElsewhere(failure) ? writeFailure(dbPath, failure, nothingDone)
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
    // The commit reaches the file at once, as SQLite copies it there.
    holdCopying(false);
    QSqlQuery commit(connection);
    const bool committed = commit.exec(QStringLiteral("COMMIT"));
    if (!committed) {
        error = writeFailure(dbPath, commit.lastError(), nothingDone);
        QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
    }
    noteFile();
    return committed;
}

void DriverDatabase::rollbackWrite()
{
    QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
    noteFile();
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
            error = writeFailure(dbPath, query.lastError(), nothingDeleted);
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
        error = writeFailure(dbPath, query.lastError(), nothingDeleted);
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
        error = writeFailure(dbPath, query.lastError(), nothingDone);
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
                    error = writeFailure(dbPath, insert.lastError(), nothingStored);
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

// ---- Changes from outside, for kept summaries of the library

void DriverDatabase::countOpening()
{
    // Whatever is opened now may be another library than the one read.
    ++outside;
    outsideVersion = -1;
}

void DriverDatabase::countOutsideChanges()
{
    const qint64 version = dataVersion();
    if (outsideVersion >= 0 && version != outsideVersion)
        ++outside;
    outsideVersion = version;
}

quint64 DriverDatabase::outsideChanges() const
{
    return outside;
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
