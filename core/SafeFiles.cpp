#include "SafeFiles.h"

#include <QDir>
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

QString registeredLibrary;
std::function<QList<QPair<quint64, quint64>>()> libraryFilesInUse;

// The names SQLite keeps beside a database: the file, its write-ahead log,
// the log's shared index and the rollback journal.
constexpr const char* journalSuffixes[] = {"", "-wal", "-shm", "-journal"};

struct FileId {
    dev_t device = 0;
    ino_t node = 0;
    bool operator==(const FileId& o) const { return device == o.device && node == o.node; }
};

// stat follows links: a link to a file is that file.
bool idOf(const QString& path, FileId* id)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *id = {info.st_dev, info.st_ino};
    return true;
}

// Where a file written at path would be made: a link that leads nowhere yet
// is followed to the name it leads to.
QString madeAt(const QString& path)
{
    QString at = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            break;
        at = info.symLinkTarget();
    }
    return at;
}

// A folder and a name in it, the folder known by its device and file number
// so that any path to it counts.
struct Place {
    FileId folder;
    QString name;
};

bool placeOf(const QString& path, Place* place)
{
    const QFileInfo info(path);
    place->name = info.fileName();
    return !place->name.isEmpty() && idOf(info.absolutePath(), &place->folder);
}

} // namespace

bool SafeSaveFile::open(OpenMode flags)
{
    for (const QString& refused :
         {notARegularFile(fileName()), partOfTheLibrary(fileName(), FileUse::Write)}) {
        if (!refused.isEmpty()) {
            setErrorString(refused);
            return false;
        }
    }
    return QSaveFile::open(flags);
}

bool commitWhenWritten(QSaveFile& file, QString* reason)
{
    bool written = file.flush();
    QString why = file.errorString();
    // Saving can take long enough (a report) for the target to be replaced
    // meanwhile; the rename below would put a plain file in its place.
    for (const QString& refused :
         {notARegularFile(file.fileName()), partOfTheLibrary(file.fileName(), FileUse::Write)}) {
        if (written && !refused.isEmpty()) {
            written = false;
            why = refused;
        }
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

void setLibraryFile(const QString& path)
{
    registeredLibrary = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void setLibraryFilesInUse(std::function<QList<QPair<quint64, quint64>>()> inUse)
{
    libraryFilesInUse = std::move(inUse);
}

QString partOfTheLibrary(const QString& path, FileUse use)
{
    if (registeredLibrary.isEmpty() || path.isEmpty())
        return QString();
    // SQLite names the journals after the database as it finds it, a link
    // to the library resolved: both spellings count.
    QStringList libraries{registeredLibrary};
    if (const QString real = QFileInfo(registeredLibrary).canonicalFilePath();
        !real.isEmpty() && real != registeredLibrary)
        libraries << real;

    FileId chosen;
    const bool exists = idOf(path, &chosen);
    Place target;
    const bool placed = placeOf(madeAt(path), &target);
    QString matched;
    bool journal = false;
    for (const QString& library : libraries) {
        for (const char* suffix : journalSuffixes) {
            const QString name = library + QLatin1String(suffix);
            FileId id;
            Place place;
            const bool sameFile = exists && idOf(name, &id) && id == chosen;
            const bool sameName = placed && placeOf(name, &place) &&
                                  place.folder == target.folder && place.name == target.name;
            if (matched.isEmpty() && (sameFile || sameName)) {
                matched = QFileInfo(name).fileName();
                journal = *suffix != '\0';
            }
        }
    }
    // The files the connection has open count wherever they now are: moved
    // away under the program, the library is still the one it writes to.
    if (matched.isEmpty() && exists && libraryFilesInUse) {
        const QList<QPair<quint64, quint64>> inUse = libraryFilesInUse();
        for (int i = 0; i < inUse.size() && i < 3 && matched.isEmpty(); ++i) {
            if (inUse[i].second != 0 && quint64(chosen.device) == inUse[i].first &&
                quint64(chosen.node) == inUse[i].second) {
                matched =
                    QFileInfo(registeredLibrary).fileName() + QLatin1String(journalSuffixes[i]);
                journal = i > 0;
            }
        }
    }
    if (matched.isEmpty())
        return QString();

    const QString chosenName = QFileInfo(path).fileName();
    QString what = journal ? QStringLiteral("one of the driver library's journal files")
                           : QStringLiteral("the driver library");
    if (chosenName != matched)
        what += QStringLiteral(" (%1)").arg(matched);
    if (use == FileUse::Read)
        return QStringLiteral("\"%1\" is %2, not a file to read; it was not opened.")
            .arg(chosenName, what);
    return QStringLiteral("\"%1\" is %2, not a file to save to; %3")
        .arg(chosenName, what,
             exists ? QStringLiteral("it was not replaced.")
                    : QStringLiteral("nothing was written."));
}
