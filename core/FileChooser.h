#pragma once

#include <QFileDialog>
#include <QFileIconProvider>
#include <QString>

class QWidget;

// Icons and types told from a file's name alone. The desktop's own dialog
// and Qt's default provider read a file's first bytes to find its type;
// closing that descriptor of the driver library would drop every lock
// SQLite holds on it, so that another program could take the library for
// unused and delete its journal.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// Qt's own file dialog, listing folders without opening any file it shows;
// the desktop's dialog reads files within this process. Empty when the user
// cancelled.
namespace FileChooser {
QString choose(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption,
               const QString& dir, const QString& filter);
} // namespace FileChooser
