#include "LibraryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <utility>

LibraryFile::LibraryFile(QString path) : libraryPath(std::move(path)) {}

QString LibraryFile::refusedBeforeOpening() const
{
    // A path that does not exist passes this check.
    if (const FileStat there = statOf(libraryPath); there.exists && !there.regular)
        return QStringLiteral("%1 is %2, not a file; it was not opened. The program runs without "
                              "a driver library. Put the library file back at that path, or "
                              "move what is there aside to start a new library, then start the "
                              "program again.")
            .arg(libraryPath, there.kind);
    // SQLite names its journals after the file as it resolves links.
    const QFileInfo info(libraryPath);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // Both the path as given and the resolved path are checked. If the file does not exist yet,
    // its resolved name is empty, so the resolved folder plus the file name is used instead.
    QStringList bases{libraryPath};
    if (const QString real = info.canonicalFilePath(); !real.isEmpty())
        bases << real;
    else if (!folder.isEmpty())
        bases << folder + QLatin1Char('/') + info.fileName();
    for (const QString& base : bases) {
        for (const char* suffix : sqliteJournalSuffixes) {
            const QString journal = base + QLatin1String(suffix);
            if (const FileStat there = statOf(journal); there.exists && !there.regular)
                return QStringLiteral("%1, where SQLite keeps a journal of the driver library %2, "
                                      "is %3, not a file; the library was not opened. The "
                                      "program runs without a driver library. Move what is "
                                      "there aside, then start the program again.")
                    .arg(journal, libraryPath, there.kind);
        }
    }
    return QString();
}

void LibraryFile::opened(sqlite3* connection, bool writeAheadJournal, int waitMs)
{
    db = connection;
    wal = writeAheadJournal;
    lockWaitMs = waitMs;
    // -1 makes the first note after opening count no outside commit.
    notedVersion = -1;
    walName.clear();
    shmName.clear();
    walFile = shmFile = FileStat();
    // Journal names are taken only in WAL mode. Otherwise walFile and shmFile stay non-existent,
    // and journalChange skips them.
    if (const char* name = db ? sqlite3_db_filename(db, "main") : nullptr; name && wal) {
        walName = QFile::decodeName(sqlite3_filename_wal(name));
        shmName = QFile::decodeName(name) + QLatin1String(sqliteJournalSuffixes[1]);
        walFile = statOf(walName);
        shmFile = statOf(shmName);
    }
    opening = statOf(libraryPath);
    notedFile = opening;
    note();
}

void LibraryFile::closing()
{
    db = nullptr;
}

qint64 LibraryFile::dataVersion() const
{
    sqlite3_stmt* statement = nullptr;
    qint64 version = -1;
    if (db && sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

bool LibraryFile::emptyJournal()
{
    // Nothing to empty counts as empty.
    if (!db || !wal)
        return true;
    // A reader elsewhere would hold the checkpoint for the whole lock wait,
    // with the window frozen; the next look tries again instead.
    sqlite3_busy_timeout(db, 0);
    const int rc =
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db, lockWaitMs);
    return rc == SQLITE_OK;
}

void LibraryFile::note()
{
    const qint64 version = dataVersion();
    // data_version moves when other connections commit, so each move between notes counts one
    // outside change.
    if (notedVersion >= 0 && version != notedVersion)
        ++outside;
    notedVersion = version;
    // lookAt trusts a size or time change as a foreign write only when this truncation succeeded.
    journalEmpty = emptyJournal();
    // The file opened stays the one noted: another file put at the path
    // meanwhile is for the next look to find.
    if (const FileStat now = statOf(libraryPath); now.sameFile(opening))
        notedFile = now;
}

void LibraryFile::committed()
{
    if (db)
        note();
}

// The checks run from coarse to fine: gone, not a file, another file, journal swapped, new
// commits, then a stamp changed without any commit.
std::optional<LibraryFile::Change> LibraryFile::lookAt()
{
    using Kind = Change::Kind;
    if (!db)
        return std::nullopt;
    const FileStat now = statOf(libraryPath);
    if (!now.exists)
        return Change{Kind::Moved, QStringLiteral("was removed"), false};
    if (!now.regular)
        return Change{Kind::Moved,
                      QStringLiteral("was replaced by %1, which is not a file,").arg(now.kind),
                      true};
    if (!now.sameFile(opening))
        return Change{Kind::Moved, QStringLiteral("was replaced by another file"), true};
    // Asked before anything reads through the journal or copies it.
    if (std::optional<Change> journal = journalChange())
        return journal;
    // The stat is taken first: a commit landing after it shows in the count.
    const qint64 version = dataVersion();
    // A commit made through SQLite explains whatever the stat shows, so it is taken in and not
    // reported.
    if (version != notedVersion) {
        note();
        return std::nullopt;
    }
    // Example: a noted size of 8192 and a current size of 4096 give the cut-short message.
    if (journalEmpty && !now.sameStamp(notedFile)) {
        const QString from = QString::number(notedFile.size);
        const QString to = QString::number(now.size);
        QString found;
        if (now.size == 0)
            found = QStringLiteral("was emptied");
        else if (now.size < notedFile.size)
            found = QStringLiteral("was cut short, or a smaller file was copied over it (its size "
                                   "went from %1 to %2 bytes),")
                        .arg(from, to);
        else
            found =
                QStringLiteral("was changed by something other than SQLite, as a file copied over "
                               "it or a tool writing into it would (%1),")
                    .arg(now.size == notedFile.size
                             ? QStringLiteral("its size stayed %1 bytes and its times changed")
                                   .arg(to)
                             : QStringLiteral("its size went from %1 to %2 bytes").arg(from, to));
        return Change{Kind::Written, found, false};
    }
    // A reader elsewhere kept the journal from being emptied: its copying
    // explains whatever the file shows since; the look tries again.
    if (!journalEmpty)
        note();
    return std::nullopt;
}

void LibraryFile::takeInOutsideCommits()
{
    if (!db)
        return;
    // Commits alone leave the file as it was: they go to the journal.
    const FileStat now = statOf(libraryPath);
    // Outside commits are taken in only while the file, its identity and its journals are all as
    // noted.
    if (!now.sameStamp(notedFile) || !now.sameFile(opening) || journalChange())
        return;
    if (dataVersion() != notedVersion)
        note();
}

std::optional<LibraryFile::Change> LibraryFile::journalChange() const
{
    // SQLite goes on with the journal files it opened, while other programs
    // keep their commits in the ones now at their names.
    for (const auto& [name, opened] :
         {std::pair{&walName, &walFile}, std::pair{&shmName, &shmFile}}) {
        // Journal files that were absent when the library was opened are not watched.
        if (!opened->exists)
            continue;
        const FileStat there = statOf(*name);
        if (!there.sameFile(*opened))
            return Change{
                Change::Kind::JournalLost,
                QStringLiteral("had its journal file %1 %2")
                    .arg(name->section(QLatin1Char('/'), -1),
                         there.exists ? QStringLiteral("replaced") : QStringLiteral("removed")),
                false};
    }
    return std::nullopt;
}

void LibraryFile::closeWithoutCopying()
{
    // Tells SQLite not to checkpoint the journal into the library when the connection closes.
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool LibraryFile::journalHoldsFrames() const
{
    const FileStat there = statOf(walName);
    // True only while the WAL file noted at opening still stands at its name and is not empty.
    return walFile.exists && there.sameFile(walFile) && there.size > 0;
}

QList<QPair<quint64, quint64>> LibraryFile::filesInUse() const
{
    QList<QPair<quint64, quint64>> files;
    if (!db)
        return files;
    // A closed library gives an empty list. An open one gives three pairs in the order library,
    // WAL, SHM, with zeros for any file that did not exist.
    for (const FileStat* file : {&opening, &walFile, &shmFile})
        files.append(file->exists ? qMakePair(file->device, file->inode)
                                  : qMakePair(quint64(0), quint64(0)));
    return files;
}
