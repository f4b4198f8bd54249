#pragma once

#include "DriverColumns.h"
#include "DriverRecord.h"
#include "LibraryFile.h"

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

    // Looks at the file (see LibraryFile): whether the file at path() is
    // still the file open() opened, as SQLite's commits, the program's own
    // and other programs', left it. Every write and every read for an
    // action look first, and so should a refresh of what is shown, the
    // window becoming active again, and closing. Another program's commits
    // are copied into the file and counted (outsideChanges()). When the file
    // was removed, replaced, or written over in place, or a journal file
    // beside it was, nothing is written to either file: the connection lets
    // go of it, copying the journal only into the file it belongs to, and
    // the library is opened anew at path(); lastError() says what was found
    // and how the opening went, and false is returned. While another
    // program still has the library that was there, the file now at the
    // path is not opened (it would take that library's journal): false with
    // the reason each time, and the next call tries again. True when the
    // library is not open.
    bool checkFile();
    // A look that tells nothing, for an idle program to make every second:
    // other programs' commits are copied into the file while nothing else
    // has changed it, so none waits in the journal when something is put
    // over the file later. What else changed is for checkFile() to find.
    void takeInOutsideCommits();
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
    // How many times the library was changed other than by this
    // connection's own writes: another program's commits found by a look
    // or a write, and each opening (another file may now be at the path).
    // Kept copies of what the library holds compare it to know when to read
    // it again.
    quint64 outsideChanges() const;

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

    qint64 schemaVersion() const;
    // A change of the file found by a look, kept until it is dealt with.
    std::optional<LibraryFile::Change> change;
    // Lets go of the changed file and opens what is at the path, once no
    // other program has the library that was there.
    bool letGoOfChangedFile();
    // close() but for a change found, which stays to be dealt with.
    void closeConnection();
    // Why a write failed, in the program's words, with what did not happen.
    QString writeFailure(const QSqlError& e, const QString& nothingDone) const;
    // The first of the library's files and its folder this program may not
    // write, in words ("the journal file …-wal"); empty when none is.
    QString unwritablePart() const;

    // Every write starts here: false, with the reason, when the library is
    // not open, its file is no longer the one opened, another program holds
    // the write lock, or the schema changed since it was last checked into
    // one opening would refuse. True inside a write transaction.
    bool beginWrite(const QString& nothingDone);
    // Ends the write transaction; the file is noted anew either way.
    bool commitWrite(const QString& nothingDone);
    void rollbackWrite();

    QString dbPath;
    LibraryFile file;
    quint64 openings = 0;
    QString changeText; // what a change waiting to be dealt with is, in words
    // SQLite's count of schema changes when the schema was last found to be
    // one opening accepts.
    qint64 checkedSchema = -1;
    bool walMode = false;
    QSqlDatabase connection;
    int lockWaitMs = 5000;
    // Reads are const but report their failures here too.
    mutable QString error;
};
