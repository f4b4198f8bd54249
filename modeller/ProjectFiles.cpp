/*
 * Turns design names into file names, builds a default project name from the drivers' makers, and
 * reads and writes the model, project and JSON files. Every write ends in writeFileBytes. The
 * model and project writers first turn the designs into bytes and pass them, with their reader, to
 * readBackProblem, so a file the reader would not read back as it is never reaches the disk.
 * Reading caps the size at maxFileBytes, checked both before and after the bytes are read.
 */
#include "ProjectFiles.h"

#include "DriverDatabase.h"
#include "Prompter.h"
#include "SafeFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// Every function here accepts a null error pointer, and the text is then dropped.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Only ASCII letters, digits and _-+. pass. Because the raw UTF-16 unit is tested, every non-ASCII
// letter and each surrogate half are dropped.
bool keptInFileName(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '-' || u == '+' || u == '.';
}

QString incompleteWriteError(const QString& reason)
{
    return QStringLiteral("The file could not be written completely: %1. The previous file was "
                          "left as it was.")
        .arg(reason);
}

// Fails when the target cannot be opened or when writeAndCommit gives a reason; both failures put
// a message-box text in *error.
bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes a temporary file beside the target and renames it over
    // the old one only on commit.
    SafeSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        setError(error, QStringLiteral("Cannot open file for writing.\n") + file.errorString());
        return false;
    }
    QString reason;
    if (!writeAndCommit(file, bytes, &reason)) {
        setError(error, incompleteWriteError(reason));
        return false;
    }
    return true;
}

bool writeDesignFile(const QString& path, const QJsonObject& root,
                     FileLoadResult (*reader)(const QByteArray&), QString* error)
{
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // The bytes are checked before any file is opened, so a refused design creates no temporary
    // file and leaves the old file as it was.
    if (const QString problem = readBackProblem(bytes, reader); !problem.isEmpty()) {
        setError(error, problem + QStringLiteral("\nNothing was written; the file that was there "
                                                 "is as it was."));
        return false;
    }
    return writeFileBytes(path, bytes, error);
}

} // namespace

QString sanitizeFileName(const QString& name)
{
    QString s = name;
    // " / " separates the parts of an automatic model name.
    s.replace(QStringLiteral(" / "), QStringLiteral("_"));
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Kept character by character rather than by expression, so that text that
    // is not valid UTF-16 (a lone surrogate) is dropped too.
    s.erase(std::remove_if(s.begin(), s.end(), [](QChar c) { return !keptInFileName(c); }),
            s.end());
    // Static, so each expression is compiled once and reused on every call.
    static const QRegularExpression runs(QStringLiteral("_+"));
    static const QRegularExpression edges(QStringLiteral("^_+|_+$"));
    // Example: "  Box / (A) " becomes "__Box_A_" after the removals, then "_Box_A_" once runs
    // collapse, and finally "Box_A" with the edges gone.
    s.replace(runs, QStringLiteral("_"));
    s.remove(edges);
    // A name with no kept character, such as one made only of punctuation, falls back to
    // "enclosure".
    return s.isEmpty() ? QStringLiteral("enclosure") : s;
}

QString defaultProjectBaseName(const QList<BoxModel>& models, DriverDatabase* db)
{
    QStringList makers;
    QSet<int> seen;
    // Without an open database no maker is looked up, so the name falls back to "enclosure"; seen
    // limits each driver to one lookup.
    const bool canRead = db && db->isOpen();
    for (const BoxModel& m : models) {
        // A negative driverId means no driver; such a model still counts in the number prefix.
        if (m.driverId < 0 || seen.contains(m.driverId) || !canRead)
            continue;
        seen.insert(m.driverId);
        const DriverRecord driver = db->getDriver(m.driverId);
        if (driver.make.isEmpty())
            continue;
        // The makers are joined by hyphens, so a maker's own become underscores.
        QString maker = sanitizeFileName(driver.make);
        maker.replace(QLatin1Char('-'), QLatin1Char('_'));
        // The test ignores case, so "ACME" and "Acme" give one entry, spelled as it was first met.
        if (!makers.contains(maker, Qt::CaseInsensitive))
            makers.append(maker);
    }
    std::sort(makers.begin(), makers.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (makers.isEmpty())
        return QStringLiteral("enclosure");
    // Example: three models whose drivers are made by Beta and alpha give "3x_alpha-Beta". The
    // count is of all models, not of makers.
    return QStringLiteral("%1x_%2").arg(QString::number(models.size()),
                                        makers.join(QLatin1Char('-')));
}

void warnIfNewerFormat(QWidget* parent, const FileLoadResult& result)
{
    if (result.version <= currentFileVersion)
        return;
    // versionText, when present, is shown instead of the bare number.
    Prompter::current()->warning(
        parent, QStringLiteral("Newer file format"),
        QStringLiteral("This file was saved by a newer Corvane (format v%1; this build reads "
                       "v%2). Unknown settings were ignored.")
            .arg(result.versionText.isEmpty() ? QString::number(result.version)
                                              : result.versionText)
            .arg(currentFileVersion));
}

bool writeJsonFile(const QString& path, const QJsonObject& root, QString* error)
{
    // Plain JSON, without the read-back check that the model and project writers make.
    return writeFileBytes(path, QJsonDocument(root).toJson(QJsonDocument::Indented), error);
}

bool writeModelFile(const QString& path, const BoxModel& design, QString* error)
{
    return writeDesignFile(path, modelFileToJson(design), readModelFile, error);
}

bool writeProjectFile(const QString& path, const QList<BoxModel>& designs, QString* error)
{
    return writeDesignFile(path, projectFileToJson(designs), readProjectFile, error);
}

bool readWholeFile(const QString& path, QByteArray* bytes, QString* error)
{
    // Built before the file is opened because both size checks use it; the limit is shown in whole
    // MiB, rounded down.
    const QString tooLarge = QStringLiteral("The file is larger than %1 MiB; it is not a Corvane "
                                            "file.")
                                 .arg(maxFileBytes / (1024 * 1024));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        setError(error, QStringLiteral("Cannot open file."));
        return false;
    }
    QByteArray read;
    if (file.isSequential()) {
        // A device or pipe has no size to check: read one byte past the limit.
        read = file.read(maxFileBytes + 1);
    } else if (file.size() > maxFileBytes) {
        setError(error, tooLarge);
        return false;
    } else {
        read = file.readAll();
    }
    // The file may have grown since its size was taken.
    if (read.size() > maxFileBytes) {
        setError(error, tooLarge);
        return false;
    }
    // With a null bytes pointer the call only tests that the file opens and fits within the limit.
    if (bytes)
        *bytes = read;
    return true;
}
