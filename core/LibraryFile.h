#pragma once

#include "FileStat.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct sqlite3;

// The watch over the file the driver library lives in: which files SQLite
// opened for it, what changed under it since the last look, and how the
// connection lets go of a file that is no longer the library at its path.
//
// It talks to SQLite only through its public interface (PRAGMA data_version,
// sqlite3_wal_checkpoint_v2, sqlite3_db_config) and looks at the files only
// through stat: it holds no lock and opens no file. After every commit of
// the connection, and whenever a look finds other programs' commits, it
// copies the write-ahead journal into the file and empties it, without
// waiting for readers elsewhere; so the journal holds none of the
// connection's frames between actions, and a change of the file that no
// commit explains is something put over it.
class LibraryFile {
public:
    // What a look found.
    struct Change {
        enum class Kind {
            Moved,       // the path no longer names the file SQLite has open
            JournalLost, // a journal file SQLite has open is no longer the one at its name
            Written,     // the file's bytes or times changed with no commit to explain it
        };
        Kind kind = Kind::Written;
        QString found;          // "was removed", in words that follow the file's path
        bool otherFile = false; // Moved, and something else stands at the path
    };

    explicit LibraryFile(QString path);

    const QString& path() const { return libraryPath; }

    // Empty when the path and the names SQLite keeps its journals under
    // hold regular files or nothing; otherwise why the library is not opened.
    // A named pipe at any of them would hold the opening for ever.
    QString refusedBeforeOpening() const;

    // The connection has opened the library (its journal mode set): notes
    // the files SQLite opened for it. waitMs is the connection's lock wait,
    // put back after each checkpoint, which does not wait.
    void opened(sqlite3* connection, bool writeAheadJournal, int waitMs);
    // The connection is about to close: nothing more is asked of it. What
    // was noted of its journals stays, for journalsStillThere().
    void closing();
    bool watching() const { return db != nullptr; }

    // After a commit (or a rollback) of the connection: empties the journal
    // and notes the file as it now is.
    void committed();
    // Stat and SQLite's count of other connections' commits; an empty
    // result when what the file shows is explained by commits.
    std::optional<Change> lookAt();

    // The look an idle program makes often: when other connections
    // committed and nothing else changed the file or its journals, their
    // commits are copied into the file, so that none waits in the journal
    // when something is put over the file later. Anything else is left for
    // lookAt() to find and tell.
    void takeInOutsideCommits();
    // Copies every frame of the journal into the file SQLite has open, and
    // empties the journal; false when a reader elsewhere keeps it.
    bool emptyJournal();
    // The connection's closing copies nothing into the file and deletes no
    // journal file: for a file written over in place, or journals that are
    // no longer the ones at their names.
    void closeWithoutCopying();
    // Whether the journal at its name is still the one the connection had,
    // before it closed too, and holds frames: commits of another program
    // still using the library that was at the path, which the file now there
    // would take for its own.
    bool journalHoldsFrames() const;
    // A journal file the connection has open that is no longer the one at
    // its name, in the words of a Change.
    std::optional<Change> journalChange() const;

    // The file, its write-ahead journal and the journal's index as SQLite
    // opened them, by device and file number ((0, 0) for one it has not);
    // none while not watching.
    QList<QPair<quint64, quint64>> filesInUse() const;
    // How many times a look or a commit found other connections' commits.
    quint64 outsideCommits() const { return outside; }

private:
    // data_version first, so that a commit landing after it shows at the
    // next look; then the journal, then the stat.
    void note();
    qint64 dataVersion() const;

    QString libraryPath;
    sqlite3* db = nullptr;
    bool wal = false;
    int lockWaitMs = 0;

    FileStat opening;   // the file as opened
    FileStat notedFile; // the file as the last look or commit left it
    qint64 notedVersion = -1;
    bool journalEmpty = false; // the last look or commit emptied the journal
    QString walName;
    QString shmName;
    FileStat walFile;
    FileStat shmFile;
    quint64 outside = 0;
};
