#pragma once

#include "BoxModel.h"
#include "ModelFiles.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class DriverDatabase;
class QWidget;

// File names and file access for model, project and report files.

// A file base name from a model name: only ASCII letters, digits and _-+.
// remain, runs of underscores collapse, edge underscores go; never empty
// ("enclosure").
QString sanitizeFileName(const QString& name);
// "%1x_%2": the number of models and their drivers' makers, cleaned, each
// once whatever its case, sorted; "enclosure" when no maker is known.
QString defaultProjectBaseName(const QList<BoxModel>& models, DriverDatabase* db);

// The "Newer file format" warning for a file above the version this build
// writes, through the prompter; nothing for older files.
void warnIfNewerFormat(QWidget* parent, const FileLoadResult& result);

// Writes root as indented JSON to path through a temporary file that replaces
// the old one only when every byte was written: a failed save leaves the old
// file as it was. On failure *error says why, in words for a message box.
bool writeJsonFile(const QString& path, const QJsonObject& root, QString* error);
// The page's model and project files, written as writeJsonFile does, but
// only when the readers would read them back as they are: a file the reader
// would refuse (more designs than a project holds, too large) or cut (a name
// too long) is not written, and *error says why.
bool writeModelFile(const QString& path, const BoxModel& design, QString* error);
bool writeProjectFile(const QString& path, const QList<BoxModel>& designs, QString* error);
// Reads a whole file of at most maxFileBytes; a larger file is refused before
// it is read. On failure *error says why.
bool readWholeFile(const QString& path, QByteArray* bytes, QString* error);
