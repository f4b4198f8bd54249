#include "SafeFiles.h"

#include "FileStat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

QString registeredLibrary;
std::function<QList<QPair<quint64, quint64>>()> libraryFilesInUse;

// The library itself, then its journals, as SQLite names them beside it.
QStringList libraryNames(const QString& library)
{
    QStringList names{library};
    for (const char* suffix : sqliteJournalSuffixes)
        names << library + QLatin1String(suffix);
    return names;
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
    FileStat folder;
    QString name;
};

bool placeOf(const QString& path, Place* place)
{
    const QFileInfo info(path);
    place->name = info.fileName();
    place->folder = statOf(info.absolutePath());
    return !place->name.isEmpty() && place->folder.exists;
}

// Why a write or a flush failed. Qt's own text of a failed flush is often
// "Unknown error" while the system's says what happened ("No space left on
// device"); errno still holds it right after the call.
QString writeError(const QFileDevice& file, int systemError)
{
    const QString qt = file.errorString();
    if (systemError != 0 && (qt.isEmpty() || qt == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(systemError));
    return qt;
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
    errno = 0;
    bool written = file.flush();
    QString why = writeError(file, errno);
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
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            setReason(reason, writeError(file, errno));
            file.cancelWriting();
            return false;
        }
        done += qsizetype(n);
    }
    return commitWhenWritten(file, reason);
}

QString notARegularFile(const QString& path)
{
    // A link to a file counts as the file.
    const FileStat there = statOf(path);
    if (!there.exists || there.regular)
        return QString(); // missing or unreadable: opening it says so
    return QStringLiteral("\"%1\" is %2, not a file; it was not opened.")
        .arg(QFileInfo(path).fileName(), there.kind);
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

    const FileStat chosen = statOf(path);
    const bool exists = chosen.exists;
    Place target;
    const bool placed = placeOf(madeAt(path), &target);
    QString matched;
    bool journal = false;
    for (const QString& library : libraries) {
        const QStringList names = libraryNames(library);
        for (const QString& name : names) {
            Place place;
            const bool sameFile = chosen.sameFile(statOf(name));
            const bool sameName = placed && placeOf(name, &place) &&
                                  place.folder.sameFile(target.folder) && place.name == target.name;
            if (matched.isEmpty() && (sameFile || sameName)) {
                matched = QFileInfo(name).fileName();
                journal = name != library;
            }
        }
    }
    // The files the connection has open count wherever they now are: moved
    // away under the program, the library is still the one it writes to.
    if (matched.isEmpty() && exists && libraryFilesInUse) {
        const QList<QPair<quint64, quint64>> inUse = libraryFilesInUse();
        for (int i = 0; i < inUse.size() && i < 3 && matched.isEmpty(); ++i) {
            if (inUse[i].second != 0 && chosen.device == inUse[i].first &&
                chosen.inode == inUse[i].second) {
                matched = QFileInfo(libraryNames(registeredLibrary).at(i)).fileName();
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
