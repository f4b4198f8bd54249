/*
 * Fills a FileStat from a single stat call on the path. For anything other than a regular file it
 * also records a phrase naming what was found. The size and the modification time are kept so that
 * later calls can compare them.
 */
#include "FileStat.h"

#include <QFile>

#include <sys/stat.h>

FileStat statOf(const QString& path)
{
    FileStat id;
    struct stat info {};
    // For an empty path or a failed stat, every field keeps its default, with exists false.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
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
    // Puts seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
    id.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return id;
}
