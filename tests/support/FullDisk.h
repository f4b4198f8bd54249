#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

// A real full file system: a small tmpfs mounted for the test, holding the
// files a test puts there before fill() takes the rest of its space. Writes
// beyond that fail with ENOSPC as on a full disk, which no fake device shows
// in the same way (a save renames a temporary file beside the target).
// Mounting needs root; without it the test is skipped, not faked.
class FullDisk {
public:
    FullDisk()
    {
        if (!holder.isValid()) {
            why = QStringLiteral("no temporary folder");
            return;
        }
        mountPoint = holder.filePath(QStringLiteral("disk"));
        QDir().mkpath(mountPoint);
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") !=
            0) {
            why = QStringLiteral("cannot mount a small tmpfs to fill (%1); run as root to test "
                                 "saving on a full disk")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
            mountPoint.clear();
        }
    }
    ~FullDisk()
    {
        if (!mountPoint.isEmpty())
            ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return !mountPoint.isEmpty(); }
    QString skipReason() const { return why; }
    QString filePath(const QString& name) const { return mountPoint + QLatin1Char('/') + name; }

    // Takes every free block, written unbuffered so that the last short
    // write is seen here. True once a write failed with ENOSPC.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(512, 'x');
        bool full = false;
        for (int i = 0; i < 100000 && !full; ++i) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n < 0)
                full = errno == ENOSPC;
            else if (n < block.size())
                full = true;
        }
        // A single byte may still fit in a partly used block.
        while (full && ::write(fd, "x", 1) == 1) {
        }
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir holder;
    QString mountPoint;
    QString why;
};

} // namespace TestSupport

// Mounts a full disk into the variable name, or skips the running test with the
// reason.
#define FULL_DISK_OR_SKIP(name)                                                                    \
    TestSupport::FullDisk name;                                                                    \
    if (!name.mounted())                                                                           \
    QSKIP(qPrintable(name.skipReason()))
