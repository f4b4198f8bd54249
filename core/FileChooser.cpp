#include "FileChooser.h"

#include <QCoreApplication>
#include <QFileInfo>

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    return icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("Folder");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

namespace FileChooser {

QString choose(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption,
               const QString& dir, const QString& filter)
{
    NameOnlyIconProvider provider; // outlives the dialog
    // The constructor makes the desktop's dialog unless told not to, and
    // that one lists the folder it is given at once, reading files.
    const bool nativeWas = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QFileDialog dialog(parent, caption);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeWas);
    // The folder only once the dialog names file types by name alone.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setIconProvider(&provider);
    dialog.setNameFilter(filter);
    if (const QFileInfo start(dir); dir.isEmpty() || start.isDir()) {
        dialog.setDirectory(dir);
    } else {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace FileChooser
