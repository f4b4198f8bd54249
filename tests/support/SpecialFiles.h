#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace TestSupport {

// A real file that is not a regular one, where a test expects a file: a named
// pipe, a character device node (the always-full device's numbers, so a
// mistaken write would fail rather than vanish), a bound socket or a folder.
// The kind is named as the program's messages name it. Making a device node
// needs root; without it the test is skipped, not faked.
class SpecialFile {
public:
    SpecialFile(const QString& kind, const QString& path) : path(path)
    {
        const QByteArray name = QFile::encodeName(path);
        int made = -1;
        if (kind == QLatin1String("a named pipe")) {
            made = ::mkfifo(name.constData(), 0600);
        } else if (kind == QLatin1String("a device")) {
            made = ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7));
        } else if (kind == QLatin1String("a folder")) {
            made = QDir().mkdir(path) ? 0 : -1;
        } else if (kind == QLatin1String("a socket")) {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
            made = ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        if (made != 0) {
            why = QStringLiteral("cannot make %1 at %2 (%3)")
                      .arg(kind, path, QString::fromLocal8Bit(std::strerror(errno)));
            deniedDevice = kind == QLatin1String("a device") && errno == EPERM;
            return;
        }
        ::stat(name.constData(), &before);
    }
    ~SpecialFile()
    {
        if (socketFd >= 0)
            ::close(socketFd);
    }
    SpecialFile(const SpecialFile&) = delete;
    SpecialFile& operator=(const SpecialFile&) = delete;

    bool made() const { return why.isEmpty(); }
    // Only a device node may be refused, to a user who is not root.
    bool needsRoot() const { return deniedDevice; }
    const QString& failure() const { return why; }

    // Whether the path still holds the very file that was made: the same
    // kind, node and device numbers.
    bool unchanged() const
    {
        struct stat now {};
        if (::lstat(QFile::encodeName(path).constData(), &now) != 0)
            return false;
        return (now.st_mode & S_IFMT) == (before.st_mode & S_IFMT) && now.st_ino == before.st_ino &&
               now.st_rdev == before.st_rdev;
    }

private:
    QString path;
    QString why;
    bool deniedDevice = false;
    int socketFd = -1;
    struct stat before {};
};

} // namespace TestSupport

#define SPECIAL_FILE_OR_SKIP(name, kind, path)                                                     \
    TestSupport::SpecialFile name((kind), (path));                                                 \
    if (name.needsRoot())                                                                          \
        QSKIP("making a device node needs root");                                                  \
    QVERIFY2(name.made(), qPrintable(name.failure()))
