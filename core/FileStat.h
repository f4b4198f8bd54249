#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// What stat tells of a path, links followed, without opening it: on Linux,
// closing any descriptor of the driver library drops every lock SQLite holds
// on it, so the library's files are only ever looked at this way.
struct FileStat {
    bool exists = false;
    bool regular = false;
    QString kind; // what it is when it is not a regular file, in words ("a named pipe")
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // ns

    // The same file, wherever it stands.
    bool sameFile(const FileStat& other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    // The same file with the same size and time of its last write: nothing
    // wrote to it. The status change time is left out: a hard link or a
    // change of its owner or mode sets it, and writes nothing.
    bool sameStamp(const FileStat& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified == other.modified;
    }
};

FileStat statOf(const QString& path);

// The names SQLite keeps beside a database, after its own name: the
// write-ahead journal, the journal's shared index, and the rollback journal.
inline constexpr std::array<const char*, 3> sqliteJournalSuffixes = {"-wal", "-shm", "-journal"};
