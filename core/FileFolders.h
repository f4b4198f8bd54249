#pragma once

#include <QString>

class QWidget;

// The kinds of file the program reads and writes, each with its own folder.
enum class FileKind { Csv, Model, Project, Pdf };

// File dialogs that start in the folder last used for their kind of file,
// or in the home folder before any was used or once it is gone. The folder
// of each kind is kept in the settings (files/csvFolder, files/modelFolder,
// files/projectFolder, files/pdfFolder).
namespace FileFolders {

// The folder a dialog for kind starts in.
QString folder(FileKind kind);
// Notes the folder of a chosen path; an empty path changes nothing.
void remember(FileKind kind, const QString& chosenPath);

// The current prompter's dialogs, started in kind's folder; a chosen path
// becomes the kind's folder. fileName is the name proposed for saving. Every
// file the user chooses comes through here: a choice that is the driver
// library or one of its journal files (see partOfTheLibrary) is refused with
// a message under the title of the chooser's own errors, and none is
// returned, as when the dialog is cancelled.
QString openFileName(QWidget* parent, FileKind kind, const QString& caption, const QString& filter);
QString saveFileName(QWidget* parent, FileKind kind, const QString& caption,
                     const QString& fileName, const QString& filter);

} // namespace FileFolders
