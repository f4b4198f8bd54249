#include "DriverDatabase.h"

#include "DriverColumns.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <variant>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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

// A file cut short still says in its header how long it was.
QString cutShort(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray header = file.read(100);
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
    if (expected == 0 || quint64(file.size()) >= expected)
        return QString();
    return QStringLiteral(" The file holds %1 bytes where its header counts %2: it was cut short, "
                          "as by a copy or a download that stopped part way.")
        .arg(QString::number(file.size()), QString::number(expected));
}

// Why a file could not be opened or read at opening, in words: the file,
// what was found and what to do.
QString openFailure(const QString& path, const QSqlError& e)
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
            .arg(path, sqlite, cutShort(path));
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
// Otherwise what was found, in words. Only reads.
QString foreignContent(const QSqlDatabase& connection, const QString& path)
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
               notOursAdvice;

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
               notOursAdvice;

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
               notOursAdvice;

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
               notOursAdvice;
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
    if (const QString cut = cutShort(path); !cut.isEmpty())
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
    if (QSqlDatabase::contains(connectionName)) {
        // Replacing the registration would pull the connection from under
        // whoever holds it.
        error = QStringLiteral("The driver database is already open elsewhere in this program.");
        return false;
    }

    connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    connection.setDatabaseName(dbPath);
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs));
    if (!connection.open()) {
        error = openFailure(dbPath, connection.lastError());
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
            error = openFailure(dbPath, probe.lastError());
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
    // Nothing is written, not even the journal mode, until the file is
    // known to be a library of this program.
    if (const QString foreign = foreignContent(connection, dbPath); !foreign.isEmpty()) {
        error = foreign;
        close();
        return false;
    }

    {
        QSqlQuery pragma(connection);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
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
    // Without a name of our own there is nothing to release; a registration
    // under the fixed name then belongs to another instance.
    if (connection.connectionName().isEmpty())
        return;
    if (connection.isOpen())
        connection.close();
    const QString name = connection.connectionName();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    opened = FileIdentity();
}

DriverDatabase::FileIdentity DriverDatabase::identify(const QString& path)
{
    FileIdentity id;
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return id;
    id.device = quint64(info.st_dev);
    id.inode = quint64(info.st_ino);
    id.size = qint64(info.st_size);
    id.modified = qint64(info.st_mtime) * 1000000000;
#ifdef Q_OS_LINUX
    id.modified += info.st_mtim.tv_nsec;
#endif
#else
    // Without a file number, the time the file was made stands for it.
    const QFileInfo info(path);
    if (!info.exists())
        return id;
    id.inode = quint64(info.birthTime().toMSecsSinceEpoch());
    id.size = info.size();
    id.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    id.exists = true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        id.header = file.read(100);
    return id;
}

qint64 DriverDatabase::dataVersion() const
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

void DriverDatabase::noteFile()
{
    opened = identify(dbPath);
    opened.dataVersion = dataVersion();
}

bool DriverDatabase::checkFile()
{
    if (!isOpen() || !opened.exists)
        return true;
    const FileIdentity now = identify(dbPath);
    const bool moved = !now.exists || now.device != opened.device || now.inode != opened.inode;
    static const QByteArray magic("SQLite format 3", 16); // with its NUL
    QString found;
    if (!now.exists) {
        found = QStringLiteral("was removed");
    } else if (moved) {
        found = QStringLiteral("was replaced by another file");
    } else if (now.size == 0) {
        found = QStringLiteral("was emptied");
    } else if (now.header.size() < 100 || !now.header.startsWith(magic)) {
        found = QStringLiteral("was overwritten and is no longer an SQLite database");
    } else {
        // Another program's writes change the file too, and are counted.
        const qint64 version = dataVersion();
        const bool changed = now.size != opened.size || now.modified != opened.modified ||
                             now.header != opened.header;
        if (!changed || version != opened.dataVersion) {
            opened = now;
            opened.dataVersion = version;
            return true;
        }
        found = QStringLiteral("was overwritten with another library, as by a copy of a backup");
    }

    // The journal belongs to the file that was opened. Closing leaves it at
    // the path when that file has moved, and opening would replay it onto
    // whatever is there now; every change in it already reached the file it
    // belongs to, so it is emptied first. A file changed in place is not
    // written: the closing finds nothing left to copy.
    if (moved)
        QSqlQuery(connection).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString what =
        QStringLiteral("%1 %2 while the program had it open, so nothing was written to %3.")
            .arg(dbPath, found,
                 moved && now.exists ? QStringLiteral("either file") : QStringLiteral("it"));
    close();
    if (open())
        error = what + (now.size > 0 ? QStringLiteral(" The file now at that path was opened as "
                                                      "the library.")
                                     : QStringLiteral(" A new, empty library was started there."));
    else
        error = what + QStringLiteral(" Opening the file now at that path failed:\n\n") + error;
    return false;
}

bool DriverDatabase::mayWrite()
{
    if (!isOpen()) {
        error = notOpen;
        return false;
    }
    return checkFile();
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

bool DriverDatabase::saveDriver(DriverRecord& record)
{
    if (!mayWrite())
        return false;
    const auto noted = qScopeGuard([this] { noteFile(); });
    DriverRecord stored = record;
    QSqlQuery query(connection);
    query.prepare(stored.id < 0 ? insertSql() : updateSql(everyColumn));
    if (!storeRecord(query, stored, everyColumn))
        return false;
    // An update that matched no row would otherwise report success for edits
    // that were never stored (the driver was deleted while it was open).
    if (record.id >= 0 && query.numRowsAffected() == 0) {
        error = driverGone;
        return false;
    }
    record.id = stored.id;
    return true;
}

DriverDatabase::CheckedSave DriverDatabase::saveDriverIfUnchanged(const DriverRecord& record,
                                                                  const DriverRecord& asRead,
                                                                  const DriverColumnSet& written,
                                                                  DriverRecord* current)
{
    if (!mayWrite())
        return CheckedSave::Failed;
    const auto noted = qScopeGuard([this] { noteFile(); });
    // The write lock comes first, so no other connection can change the row
    // between the check and the write.
    QSqlQuery lock(connection);
    if (!lock.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        error = writeFailure(dbPath, lock.lastError(), QStringLiteral("nothing was saved"));
        return CheckedSave::Failed;
    }
    const auto abandon = [this](CheckedSave result) {
        QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
        return result;
    };
    // Every column counts: the row must be exactly the one read.
    SeenDriver seen{asRead, DriverColumnSet().set()};
    seen.record.id = record.id;
    const DriverLookup lookup = readDriverForAction(seen);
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
    if (!lock.exec(QStringLiteral("COMMIT"))) {
        error = writeFailure(dbPath, lock.lastError(), QStringLiteral("nothing was saved"));
        return abandon(CheckedSave::Failed);
    }
    return CheckedSave::Saved;
}

bool DriverDatabase::deleteDriver(int id)
{
    if (!mayWrite())
        return false;
    const auto noted = qScopeGuard([this] { noteFile(); });
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("DELETE FROM drivers WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        error = writeFailure(dbPath, query.lastError(), QStringLiteral("nothing was deleted"));
        return false;
    }
    return true;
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
    if (!mayWrite())
        return failed({});
    const auto noted = qScopeGuard([this] { noteFile(); });
    // The write lock first, so the row cannot change between the check and
    // the delete.
    QSqlQuery lock(connection);
    if (!lock.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        error = writeFailure(dbPath, lock.lastError(), QStringLiteral("nothing was deleted"));
        return failed({});
    }
    const auto abandon = [this](const DriverLookup& lookup) {
        QSqlQuery(connection).exec(QStringLiteral("ROLLBACK"));
        return lookup;
    };
    const DriverLookup lookup = readDriverForAction(seen);
    if (lookup.found != DriverLookup::Found::Same)
        return abandon(lookup);
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("DELETE FROM drivers WHERE id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        error = writeFailure(dbPath, query.lastError(), QStringLiteral("nothing was deleted"));
        return abandon(failed(lookup));
    }
    // A delete that removed nothing did not succeed, whatever SQLite says.
    if (query.numRowsAffected() != 1) {
        error = QStringLiteral("The driver could not be deleted: the library removed %1 rows "
                               "for it, so nothing was deleted.")
                    .arg(query.numRowsAffected());
        return abandon(failed(lookup));
    }
    if (!lock.exec(QStringLiteral("COMMIT"))) {
        error = writeFailure(dbPath, lock.lastError(), QStringLiteral("nothing was deleted"));
        return abandon(failed(lookup));
    }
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
    if (!mayWrite())
        return false;
    const auto noted = qScopeGuard([this] { noteFile(); });
    if (!connection.transaction()) {
        error = writeFailure(dbPath, connection.lastError(), QStringLiteral("nothing was deleted"));
        return false;
    }
    if (!deleteAllRows(QStringLiteral("nothing was deleted"))) {
        connection.rollback();
        return false;
    }
    if (!connection.commit()) {
        error = writeFailure(dbPath, connection.lastError(), QStringLiteral("nothing was deleted"));
        connection.rollback();
        return false;
    }
    return true;
}

bool DriverDatabase::saveDriversAtomically(const QList<DriverRecord>& records, bool replaceAll,
                                           int* stored,
                                           const std::function<bool(qsizetype)>& keepGoing)
{
    if (stored)
        *stored = 0;
    if (!mayWrite())
        return false;
    const auto noted = qScopeGuard([this] { noteFile(); });
    const QString nothingStored = QStringLiteral("the library was left as it was");
    if (!connection.transaction()) {
        error = writeFailure(dbPath, connection.lastError(), nothingStored);
        return false;
    }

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

    if (ok && !connection.commit()) {
        error = writeFailure(dbPath, connection.lastError(), nothingStored);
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

DriverLookup DriverDatabase::readDriverForAction(const SeenDriver& seen) const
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

DriverLookup DriverDatabase::readDriverForAction(int id, const QString& make,
                                                 const QString& model) const
{
    return readDriverForAction(seenByName(id, make, model));
}

DriverRecord DriverDatabase::getDriver(int id, bool* ok) const
{
    if (!isOpen())
        return reporting(DriverRecord(), readFailed(notOpen), ok);
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE id=:id").arg(QLatin1String(readFrom)));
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

bool DriverDatabase::readAllDrivers(const std::function<bool(const DriverRecord&)>& take) const
{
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
    if (!isOpen())
        return readFailed(notOpen);
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!searching) {
        if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(columns, QLatin1String(readFrom), QLatin1String(libraryOrder))))
            return readFailed(query.lastError().text());
    } else {
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE make LIKE :p OR model LIKE :p OR "
                                     "measured_by LIKE :p ORDER BY date_measured DESC")
                          .arg(columns, QLatin1String(readFrom)));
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
    if (!isOpen())
        return reporting(QList<DriverSummary>(), readFailed(notOpen), ok);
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
    if (!isOpen())
        return reporting(0, readFailed(notOpen), ok);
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
