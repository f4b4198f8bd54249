#include "SafeFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("a special file");
}

} // namespace

bool SafeSaveFile::open(OpenMode flags)
{
    if (const QString special = notARegularFile(fileName()); !special.isEmpty()) {
        setErrorString(special);
        return false;
    }
    return QSaveFile::open(flags);
}

bool commitWhenWritten(QSaveFile& file, QString* reason)
{
    bool written = file.flush();
    QString why = file.errorString();
    // Saving can take long enough (a report) for the target to be replaced
    // meanwhile; the rename below would put a plain file in its place.
    if (const QString special = notARegularFile(file.fileName()); written && !special.isEmpty()) {
        written = false;
        why = special;
    }
    // A file system that reserves space late (delayed allocation, network
    // shares) reports a full disk only when the data is written out.
    if (written && file.handle() >= 0 && ::fsync(file.handle()) != 0 && errno != EINVAL) {
        written = false;
        why = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!written) {
        file.cancelWriting();
        setReason(reason, why);
        return false;
    }
    if (!file.commit()) {
        setReason(reason, file.errorString());
        return false;
    }
    return true;
}

bool writeAndCommit(QSaveFile& file, const QByteArray& bytes, QString* reason)
{
    // A write the system cuts short (at a file-size limit, on a full disk)
    // returns what it wrote without a reason; writing the rest brings out
    // the error.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            setReason(reason, file.errorString());
            file.cancelWriting();
            return false;
        }
        done += qsizetype(n);
    }
    return commitWhenWritten(file, reason);
}

QString notARegularFile(const QString& path)
{
    struct stat info {};
    // stat follows links, so a link to a file counts as the file.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString(); // missing or unreadable: opening it says so
    if (S_ISREG(info.st_mode))
        return QString();
    return QStringLiteral("\"%1\" is %2, not a file; it was not opened.")
        .arg(QFileInfo(path).fileName(), kindOf(info.st_mode));
}
