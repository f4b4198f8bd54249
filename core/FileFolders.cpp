/*
 * Keeps one start folder per kind of file in QSettings, under a key chosen by key(), and falls
 * back to the home folder when nothing usable is stored. openFileName and saveFileName get a path
 * from the current Prompter's dialog and pass it to chosen(). chosen() turns down any path that
 * partOfTheLibrary answers with a message, and shows that message under errorTitle(). Only a path
 * that gets past that check is given to remember(), so a refused choice leaves the kind's folder
 * as it was.
 */
#include "FileFolders.h"

#include "Prompter.h"
#include "SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// Pdf breaks out to the shared return so that every path ends in a return; any value outside the
// four cases also gets the pdf key.
QString key(FileKind kind)
{
    switch (kind) {
    case FileKind::Csv:
        return QStringLiteral("files/csvFolder");
    case FileKind::Model:
        return QStringLiteral("files/modelFolder");
    case FileKind::Project:
        return QStringLiteral("files/projectFolder");
    case FileKind::Pdf:
        break;
    }
    return QStringLiteral("files/pdfFolder");
}

// The title each chooser's own errors go under.
QString errorTitle(FileKind kind, FileUse use)
{
    // Csv titles depend on the direction of use. Model and Project break out and share the load or
    // save title. Pdf keeps one title whichever way it is used.
    switch (kind) {
    case FileKind::Csv:
        return use == FileUse::Read ? QStringLiteral("Import error")
                                    : QStringLiteral("Export error");
    case FileKind::Pdf:
        return QStringLiteral("PDF Export");
    case FileKind::Model:
    case FileKind::Project:
        break;
    }
    return use == FileUse::Read ? QStringLiteral("Load error") : QStringLiteral("Save error");
}

// The path the user chose, or none when it is the driver library: told here,
// before any caller opens or replaces it.
QString chosen(QWidget* parent, FileKind kind, FileUse use, const QString& path)
{
    // The check comes before remember, so a refused path never becomes the kind's start folder.
    if (const QString refused = partOfTheLibrary(path, use); !refused.isEmpty()) {
        Prompter::current()->critical(parent, errorTitle(kind, use), refused);
        return QString();
    }
    FileFolders::remember(kind, path);
    return path;
}

} // namespace

QString FileFolders::folder(FileKind kind)
{
    const QString stored = QSettings().value(key(kind)).toString();
    // A folder removed or unmounted since would open the dialog nowhere.
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return QDir::homePath();
}

void FileFolders::remember(FileKind kind, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    // Stores the folder and not the file: choosing /home/u/a.csv stores /home/u. A relative path
    // is resolved against the current directory.
    QSettings().setValue(key(kind), QFileInfo(chosenPath).absolutePath());
}

QString FileFolders::openFileName(QWidget* parent, FileKind kind, const QString& caption,
                                  const QString& filter)
{
    // A cancelled dialog gives an empty path, and remember ignores it.
    return chosen(parent, kind, FileUse::Read,
                  Prompter::current()->openFileName(parent, caption, folder(kind), filter));
}

QString FileFolders::saveFileName(QWidget* parent, FileKind kind, const QString& caption,
                                  const QString& fileName, const QString& filter)
{
    // The proposed name is joined to the kind's folder: folder /home/u and fileName x.pdf give
    // /home/u/x.pdf.
    const QString proposed = QDir(folder(kind)).filePath(fileName);
    return chosen(parent, kind, FileUse::Write,
                  Prompter::current()->saveFileName(parent, caption, proposed, filter));
}
