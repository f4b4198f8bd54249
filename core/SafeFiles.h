#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Guards for the user's files: a save replaces the old file only once every
// byte is known to be on disk, and a file is opened for reading only when it
// is a regular file.

// A QSaveFile that refuses to replace what is not a regular file. Renaming
// the finished file over a named pipe, a device or a socket would put a
// plain file in its place; open() fails instead, before anything is
// written, with notARegularFile's message as its error string. A link to a
// file is followed as QSaveFile follows it.
class SafeSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool open(OpenMode flags) override;
};

// Flushes what is still buffered, has the system write it out, and only then
// renames the temporary file over the old one. Qt's own commit renames even
// when its last flush failed (a full disk), which would leave an empty file
// where the old one was. A target that became a special file while it was
// being written is not replaced either. On failure the writing is cancelled, the old file
// stays as it was and *reason (when given) says why.
bool commitWhenWritten(QSaveFile& file, QString* reason);
// Writes bytes to an open QSaveFile, then commits as above.
bool writeAndCommit(QSaveFile& file, const QByteArray& bytes, QString* reason);

// Empty when path names a regular file (or a link to one); otherwise a message
// naming the file and what it is instead. A named pipe would block the
// window in open() until another program writes to it, and a device can be
// read without end.
QString notARegularFile(const QString& path);
