#pragma once

#include "BoxModel.h"
#include "JsonShape.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The format version the writers put into model and project files.
constexpr int currentFileVersion = 2;

// What a model or project file holds at most. The readers refuse or cut
// anything beyond, so that a hostile or damaged file cannot take unbounded
// time and memory; the page keeps its designs within them and the writers
// refuse to write what would not come back as it is.
constexpr int maxProjectModels = 1000;
constexpr int maxModelNameLength = 256;
// The longest design the writer writes (a name of characters it escapes
// each, every number at its longest) takes under 4 KB, so 1,000 of them
// under 4 MB: twice that is room to spare.
constexpr qint64 maxFileBytes = qint64(8) * 1024 * 1024;
// A file of designs nests three deep (the file, its list, a design) and a
// design holds about 50 values: more is not a file this program wrote.
constexpr int maxFileDepth = 8;
constexpr qint64 maxFileValues = qint64(maxProjectModels) * 256;
constexpr int maxObjectKeys = 1024;

// name as a file keeps it, with room left for suffix, which follows it
// whole: cut at the end, never between the two halves of a character.
QString fittedModelName(const QString& name, const QString& suffix = QString());

// What the model-file and project-file readers hand back: either ok with the
// models read, or not ok with a message, version 1 and no models.
struct FileLoadResult {
    bool ok = false;
    QString error;
    int version = 1; // 1 when the file names none
    QList<BoxModel> models;
    // One line per design with values of the wrong kind, which took their
    // defaults: its place in the file, its name and those keys.
    QStringList unreadFields;
    // The same for the keys a design of the file's format holds but this one
    // lacks, which took their defaults too. Keys added after the file's
    // format are not missing.
    QStringList missingFields;
    // The same for the keys a design gives more than once, each with the
    // value kept: the last, as the parser keeps it.
    QStringList repeatedFields;
    // One list per model, in file order: the values read but brought into
    // their ranges (a count below 1, an unknown box type, a name too long, a
    // large-signal value no driver has), one "key old → new" each.
    QList<QStringList> changedOnReading;
    // A version above this build's as the file writes it ("2.5", "1e+300");
    // empty otherwise.
    QString versionText;
};

// One model as the JSON object stored in both file kinds.
QJsonObject boxModelToJson(const BoxModel& m);
// A default record overwritten from the object; wrong kinds take defaults,
// counts, selectors and the large-signal values are brought into their
// ranges. *unread (when given) receives the keys that held a value of the
// wrong kind, *changed what was brought into range.
BoxModel boxModelFromJson(const QJsonObject& obj);
BoxModel boxModelFromJson(const QJsonObject& obj, QStringList* unread, QStringList* changed);

// Root objects of a model file (".corvm") and a project file (".corvp").
QJsonObject modelFileToJson(const BoxModel& m);
QJsonObject projectFileToJson(const QList<BoxModel>& models);

// Parse the bytes of a whole file.
FileLoadResult readModelFile(const QByteArray& bytes);
FileLoadResult readProjectFile(const QByteArray& bytes);

// Why the bytes of a file about to be written would not be read back by
// reader as they are: its refusal, or what it would cut, bring into range or
// take as a default, one "design N "name": …" line each; empty when the file
// reads back as written.
QString readBackProblem(const QByteArray& bytes, FileLoadResult (*reader)(const QByteArray&));

// The envelope check both readers share: on success root holds the file's
// top-level object and result.version its format version; otherwise
// result.error says why and false is returned.
// Keys the file gives more than once go to *repeats (when given); one of the
// envelope's own is refused.
bool parseFileRoot(const QByteArray& bytes, const char* expectedType, const char* payloadKey,
                   FileLoadResult& result, QJsonObject& root,
                   QList<JsonShape::Repeat>* repeats = nullptr);
