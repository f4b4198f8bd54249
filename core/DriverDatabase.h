#pragma once

#include "DriverColumns.h"
#include "DriverRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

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

// A driver as a list, a view or a choice showed it: the row as it was read
// then (its id included), of which the shown columns are what the user saw.
// Its make and model always count, as they name it.
struct SeenDriver {
    DriverRecord record;
    DriverColumnSet shown;
};

// What the row of an id holds for an action on the driver the user saw under
// that id: a list, a view or a choice read earlier may show a driver that
// another window or program has since deleted, replaced, renamed or changed.
// The library may hold two drivers of one make and model (two samples), and
// an import that overwrites it may put either under an id.
struct DriverLookup {
    enum class Found {
        Same,     // the driver the user saw, with the values it was shown with
        Changed,  // that make and model with other values than shown: changed
                  // elsewhere, or another driver of that make and model
        Gone,     // no row has the id
        Replaced, // a driver of another make or model: replaced, or renamed
        Failed,   // the library could not be read (or, deleting, written)
    };
    Found found = Found::Failed;
    DriverRecord record;       // the row as stored now; a default record when none was read
    QString error;             // why, when Failed
    DriverColumnSet differing; // when Changed: the shown columns that differ
};

// The one check of what now, the row read under seen's id (a default record
// when none is), is to the driver seen there. Columns compare by
// sameStoredValue. Every action on a driver by its id goes through it, and so
// does the enclosure page's rule for whether a design still has its driver.
DriverLookup lookUpSeen(const DriverRecord& now, const SeenDriver& seen);

// The driver library: one SQLite file with the table `drivers`, one row per
// DriverRecord. One instance per run; the connection name is fixed, so only
// one instance can be open at a time. GUI thread only.
//
// Writes return false and leave a text in lastError(). Each checks the file
// first (checkFile()) and, inside its transaction, that the schema is still
// one opening accepts: a trigger or table another program added meanwhile
// is refused before anything is written. A read that fails (a closed
// database, a damaged file, no room for SQLite's temporary files, a change
// of the file still waiting to be dealt with) returns a default record, an
// empty list or 0 and says so: through its ok flag or its result, with the
// reason in lastError(). Callers that must not take a failed read for an
// empty library check it.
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
    // program's drivers table (a trigger too: the program makes none), or
    // one that SQLite's own check finds damaged, is not opened, and not
    // changed in any way; lastError() names the file, says what was found
    // and what to do. Neither is anything that is not a file (a named pipe,
    // a socket, a folder, a device), told from stat without opening it, nor
    // a file with such a thing where SQLite keeps its journals beside it.
    // Reads never go through an index: the program makes none, and SQLite's
    // check does not look into one another tool added.
    bool open();
    // Safe when never opened or already closed.
    void close();
    // How long a write waits for another program to let go of the library
    // before it gives up and says so; from the next open(). 5 s by default.
    void setLockWait(int milliseconds);
    bool isOpen() const;

    // Whether the file at path() is still the file open() opened, as the
    // program's own writes and other programs' commits through SQLite left
    // it: every write and every read for an action ask first, and a refresh
    // of what is shown should too. When it was removed, replaced by another
    // file or by anything that is not a file, or overwritten in place (a
    // backup copied over it, or anything that is not a database), nothing is
    // written to either file: the library is opened anew at path() and
    // lastError() says what was found and how the opening went. So it is
    // when the journal (-wal) or its index (-shm) beside the file was
    // removed or replaced: the connection lets go of them without copying
    // anything into the file, and the library is opened anew. While
    // another program still uses the library that was there, its journal is
    // not yet the new file's: nothing is opened, read or written, false is
    // returned with the reason each time, and the next call tries again. A
    // file overwritten in place while the journal still holds another
    // program's changes to the library that was there is never opened
    // while the program runs: copying them would write them into it.
    // True when the library is not open. The file is only ever looked at
    // through stat and through SQLite's own connection: a descriptor of the
    // program's own, once closed, would drop every lock SQLite holds on it.
    // Between its looks the program alone copies SQLite's journal into the
    // file, so any other change of its bytes is something put over it.
    bool checkFile();
    // Whether a change checkFile() found still waits to be dealt with, as
    // above; the same text is then told at every call.
    bool changePending() const;

    // The most recent failure; a later success does not clear it.
    QString lastError() const;
    QString path() const;
    // The files SQLite has open for the library, by device and file number
    // as noted at opening: the file, its write-ahead journal and the
    // journal's index, in that order, (0, 0) for one it has not. They stay
    // the library's wherever another program moves them, until the program
    // lets go of them. None while the library is not open.
    QList<QPair<quint64, quint64>> filesInUse() const;

    // Inserts when record.id < 0 (and sets record.id to the new row's id),
    // otherwise replaces every column of the row with that id.
    bool saveDriver(DriverRecord& record);
    // True also when no row has the id.
    bool deleteDriver(int id);
    // Deletes the row of seen's id only while it still holds the driver the
    // user saw (see readDriverForAction); the check and the delete are one
    // transaction. Same when the row was deleted; anything else deleted
    // nothing.
    DriverLookup deleteDriverIfSame(const SeenDriver& seen);
    // The same for a driver seen only as make and model.
    DriverLookup deleteDriverIfSame(int id, const QString& make, const QString& model);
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

    // How a save that checks for changes made elsewhere ended.
    enum class CheckedSave {
        Saved,
        Changed, // the stored row is no longer the one read; nothing written
        Gone,    // the row no longer holds the driver read (deleted, replaced or
                 // renamed: see readDriverForAction); nothing written
        Failed,  // lastError() says why; nothing written
    };
    // Writes the written columns of record into the row of record.id (>= 0)
    // and leaves every other column as it is, byte for byte; but only while
    // the row still holds exactly asRead, the row as it was read before
    // editing: another window of the program, or another program, may have
    // changed it since. The check and the write are one transaction, so no
    // change can slip in between. On Changed and Gone, *current (when given)
    // receives the row as stored now, a default record when none is.
    CheckedSave saveDriverIfUnchanged(const DriverRecord& record, const DriverRecord& asRead,
                                      const DriverColumnSet& written,
                                      DriverRecord* current = nullptr);

    // The row with that id, or a default record (id -1) when there is none.
    DriverRecord getDriver(int id, bool* ok = nullptr) const;
    // The row of seen's id read for an action on the driver the user saw
    // there: whether the row still holds it, by lookUpSeen. A driver renamed
    // elsewhere counts as replaced, since the user acts on the name shown; one
    // whose shown values differ from the row's counts as changed, as the user
    // acts on the driver those values showed. The file is checked first, as
    // for a write (checkFile()); a file changed under the program is Failed,
    // with what was found as the error.
    DriverLookup readDriverForAction(const SeenDriver& seen);
    // The same for a driver seen only as make and model: its values may have
    // changed, as an edit changes them.
    DriverLookup readDriverForAction(int id, const QString& make, const QString& model);
    // Newest measurement date first, undated last; ties by make, then model.
    QList<DriverRecord> allDrivers(bool* ok = nullptr) const;
    // The same drivers in the same order as allDrivers(), reading only what
    // a choice of drivers shows: a fraction of the cost for a big library.
    QList<DriverSummary> driverSummaries(bool* ok = nullptr) const;
    // Rows whose make, model or measured-by text contains text (SQL LIKE, so
    // '%' and '_' act as wildcards), newest date first.
    QList<DriverRecord> searchDrivers(const QString& text, bool* ok = nullptr) const;
    // The drivers of allDrivers(), or of searchDrivers(search) when search is
    // not empty, handed to take one at a time as they are read, so a big
    // library is never held whole. Only what the driver table shows and
    // filters by is read: id, make, model, date, measured by, fs, Qts, Vas,
    // BL, Re and both origin sets; the other members are not read and hold 0.
    // False when the reading failed, part way or before the first driver.
    bool readTableDrivers(const QString& search,
                          const std::function<void(const DriverRecord&)>& take) const;
    // The drivers of allDrivers(), every member read, handed to take one at
    // a time as they are read; a false answer from take stops the reading.
    // False when the reading failed (not when take stopped it). For an
    // action (an export): the file is checked first, as by checkFile().
    bool readAllDrivers(const std::function<bool(const DriverRecord&)>& take);
    int driverCount(bool* ok = nullptr) const;

    // How many times a look at the library (checkFile(), which every action and refresh runs) found
    // it changed other than by this connection's own writes: another program's commits, or another
    // file opened at the path. Kept summaries compare it to know when to read the library again.
    quint64 outsideChanges() const;

    // The columns readTableDrivers() reads, of at most limit drivers whose id is above afterId, in
    // id order: a big library read in pieces, each a quick lookup by row number, so that the window
    // is not held up while it is read. False when the reading failed.
    bool readTableDriversAfter(int afterId, int limit,
                               const std::function<void(const DriverRecord&)>& take) const;

private:
    // Every row, or with searching the rows matching text, in the order the
    // public reads give them.
    // take returns false to stop. False when the reading failed.
    bool selectDrivers(const QString& columns, bool searching, const QString& text,
                       const std::function<bool(const DriverRecord&)>& take) const;
    QList<DriverRecord> selectDrivers(bool searching, const QString& text, bool* ok) const;
    // Keeps why a read failed; false, for returning.
    bool readFailed(const QString& why) const;
    // Reads come from the file opened, and none while a change found of it
    // waits to be dealt with; false with the reason otherwise.
    bool mayRead() const;
    // False with the reason in error and, where SQLite gave one, *failure.
    bool createSchema(QSqlError* failure);
    // Binds the written columns, in the order of the column table, and for
    // an update the id after them.
    bool storeRecord(QSqlQuery& query, DriverRecord& record, const DriverColumnSet& written);
    // nothingDone: what did not happen when another program holds the lock.
    bool deleteAllRows(const QString& nothingDone);
    static void bindRecord(QSqlQuery& query, const DriverRecord& record,
                           const DriverColumnSet& written);
    static DriverRecord recordFromQuery(const QSqlQuery& query);

    // readDriverForAction without the check of the file, for the checks
    // made inside a write transaction.
    DriverLookup lookUpDriver(const SeenDriver& seen) const;

    // What stat tells of the file at a path, without opening it.
    struct FileIdentity {
        bool exists = false;
        bool regular = false;
        QString kind; // what it is when it is not a regular file, in words
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0; // ns
        qint64 changed = 0;  // ns; status change, which no tool sets back
        bool sameContentStamp(const FileIdentity& other) const;
    };
    static FileIdentity identify(const QString& path);
    // Where SQLite's write-ahead journal stands: its generation, how many
    // frames it holds and how many of them were copied into the file (read
    // from SQLite's shared index of it, through SQLite's handle).
    struct JournalMark {
        bool known = false;
        quint32 salt[2] = {0, 0};
        quint32 frames = 0;
        quint32 copied = 0;
        // Whether a checkpoint (SQLite's copying) may have copied frames into
        // the file between the two marks: with a write-ahead journal the
        // only way commits change the file's bytes. Asked only when the
        // program could not hold the checkpoint lock since then. Without
        // the marks (no write-ahead journal), commits of other connections
        // are what could have.
        static bool copiedSince(const JournalMark& then, const JournalMark& now,
                                bool committedElsewhere);
    };
    JournalMark journalMark() const;
    // What was noted of the file after opening, after each of the program's
    // own writes and after each check: its stat, a digest of its bytes (read
    // through SQLite's descriptor, and only when the stat changed), SQLite's
    // count of the commits of other connections, and the journal's mark.
    struct NotedFile {
        FileIdentity file;
        bool digested = false;
        quint64 digest = 0;
        qint64 dataVersion = -1;
        JournalMark journal;
        bool copyingHeld = false; // the checkpoint lock held since
        // The write-ahead journal and its index as SQLite opened them beside
        // the file, noted once at opening: SQLite keeps both open until the
        // connection closes, and no other connection may delete them while
        // this one holds the file.
        QString journalBase; // the file as SQLite names it, links resolved
        FileIdentity wal;
        FileIdentity shm;
    };
    void noteFile();
    qint64 dataVersion() const;
    qint64 schemaVersion() const;
    // A change of the file found by a check, kept until it is dealt with.
    struct FoundChange {
        QString found;          // "was removed", ...
        bool moved = false;     // the path no longer names the opened file
        bool otherFile = false; // and something else stands there
        // The file is the one opened, but a journal file SQLite has open
        // beside it is no longer the one at its name.
        bool journalLost = false;
    };
    // The change the file at the path shows since it was noted, if any;
    // when none, the file is noted again.
    std::optional<FoundChange> changeFound();
    // A journal file SQLite has open that is no longer the one at its
    // name, if any.
    std::optional<FoundChange> journalChange() const;
    // Lets go of the changed file and opens what is at the path, once the
    // journal beside it no longer belongs to the file that was opened.
    bool letGoOfChangedFile();
    // Copies every frame of the journal into the file SQLite has open and
    // empties it, without waiting for a reader elsewhere.
    bool emptyJournal();
    // Between its own looks at the file, the program alone copies the
    // journal into it: then only something other than SQLite changes the
    // file's bytes. Let go while the program copies, and at closing.
    void holdCopying(bool hold);
    // close() but for a change found, which stays to be dealt with.
    void closeConnection();
    // Whether no other connection, of this program or another, has the file
    // SQLite has open.
    bool onlyConnection() const;

    // Every write starts here: false, with the reason, when the library is
    // not open, its file is no longer the one opened, another program holds
    // the write lock, or the schema changed since it was last checked into
    // one opening would refuse. True inside a write transaction.
    bool beginWrite(const QString& nothingDone);
    // Ends the write transaction; the file is noted anew either way.
    bool commitWrite(const QString& nothingDone);
    void rollbackWrite();

    QString dbPath;
    NotedFile noted;
    std::optional<FoundChange> change;
    QString changeText; // what a change waiting to be dealt with is, in words
    // SQLite's count of schema changes when the schema was last found to be
    // one opening accepts.
    qint64 checkedSchema = -1;
    bool walMode = false;
    bool copyingHeld = false;
    QSqlDatabase connection;
    int lockWaitMs = 5000;
    // Reads are const but report their failures here too.
    mutable QString error;
    // Changes from outside this connection, and SQLite's count of other connections' commits
    // when checkFile() last looked (-1 before it did, since opening).
    quint64 outside = 0;
    qint64 outsideVersion = -1;
    void countOpening();
    void countOutsideChanges();
};
