#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSaveFile>
#include <QString>

#include <functional>

// Guards for the user's files: a save replaces the old file only once every
// byte is known to be on disk, a file is opened for reading only when it is a
// regular file, and no file the user chooses is ever the driver library.

// A QSaveFile that refuses to replace what is not a regular file. Renaming
// the finished file over a named pipe, a device or a socket would put a
// plain file in its place; open() fails instead, before anything is
// written, with notARegularFile's message as its error string. The driver
// library and its journal files are refused the same way, with
// partOfTheLibrary's message. A link to a file is followed as QSaveFile
// follows it.
class SafeSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool open(OpenMode flags) override;
};

// Flushes what is still buffered, has the system write it out, and only then
// renames the temporary file over the old one. Qt's own commit renames even
// when its last flush failed (a full disk), which would leave an empty file
// where the old one was. A target that became a special file, or a link to
// the driver library, while it was being written is not replaced either. On failure the writing is
// cancelled, the old file stays as it was and *reason (when given) says why.
bool commitWhenWritten(QSaveFile& file, QString* reason);
// Writes bytes to an open QSaveFile, then commits as above.
bool writeAndCommit(QSaveFile& file, const QByteArray& bytes, QString* reason);

// Empty when path names a regular file (or a link to one); otherwise a message
// naming the file and what it is instead. A named pipe would block the
// window in open() until another program writes to it, and a device can be
// read without end.
QString notARegularFile(const QString& path);

// The driver library's file, named once by whoever opens the library (an
// empty path names none). SQLite alone may open it and its journal files:
// on Linux, closing any other descriptor of the file drops every POSIX lock
// the process holds on it, SQLite's included, and a file written over it or
// beside it under a journal's name destroys the library.
void setLibraryFile(const QString& path);

// The files the library's connection has open, as DriverDatabase::filesInUse
// gives them, asked at each look: another program may move the library (or
// its folder) away under the program, and the file at the old path is then
// another one. An empty function asks nothing.
void setLibraryFilesInUse(std::function<QList<QPair<quint64, quint64>>()> inUse);

// What the program was about to do with a file the user chose.
enum class FileUse { Read, Write };

// Empty unless path is the driver library or one of its journal files (-wal,
// -shm, -journal): the same file by device and file number, links followed
// (a symbolic or a hard link to it is it), or, for a file not there yet, the
// same folder and name. Otherwise a message naming the file and saying what
// it is. Looks at the file with stat() only; never opens it.
QString partOfTheLibrary(const QString& path, FileUse use);
