#include "FileFolders.h"

#include "Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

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
    QSettings().setValue(key(kind), QFileInfo(chosenPath).absolutePath());
}

QString FileFolders::openFileName(QWidget* parent, FileKind kind, const QString& caption,
                                  const QString& filter)
{
    const QString path = Prompter::current()->openFileName(parent, caption, folder(kind), filter);
    remember(kind, path);
    return path;
}

QString FileFolders::saveFileName(QWidget* parent, FileKind kind, const QString& caption,
                                  const QString& fileName, const QString& filter)
{
    const QString proposed = QDir(folder(kind)).filePath(fileName);
    const QString path = Prompter::current()->saveFileName(parent, caption, proposed, filter);
    remember(kind, path);
    return path;
}
