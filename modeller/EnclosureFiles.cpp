// Model and project files, the PDF report, and the question before designs
// that were never saved are replaced or thrown away.
#include "EnclosureWidget.h"

#include "DriverDatabase.h"
#include "DriverValues.h"
#include "EnclosureFactories.h"
#include "FieldRanges.h"
#include "FileFolders.h"
#include "ModelFiles.h"
#include "ModelNaming.h"
#include "PdfReport.h"
#include "ProjectFiles.h"
#include "Prompter.h"
#include "SafeFiles.h"
#include "SpinBoxes.h"
#include "SystemResults.h"
#include "Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include <cmath>

namespace {

const QString modelFilter = QStringLiteral("Corvane Model (*.corvm)");
const QString projectFilter = QStringLiteral("Corvane Project (*.corvp)");

QString bulletLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += QStringLiteral("\n• ") + line;
    return text;
}

} // namespace

bool EnclosureWidget::settleLoadedDesigns(QList<BoxModel>& loaded, const FileLoadResult& result,
                                          const QString& path)
{
    QStringList unbound;
    QStringList unread;
    QStringList differing;
    QStringList brought;
    const bool library = db && db->isOpen();
    for (int i = 0; i < loaded.size(); ++i) {
        BoxModel& m = loaded[i];
        const QString design =
            QStringLiteral("design %1 \"%2\"").arg(QString::number(i + 1), m.name);
        // Into the fields first: what the design holds from here on is what
        // it is compared with its driver by, and what a save writes.
        const QStringList changed = result.changedOnReading.value(i) + bringIntoFieldRanges(m);
        if (!changed.isEmpty())
            brought << design + QStringLiteral(": ") + changed.join(QStringLiteral(", "));
        if (library && m.driverId >= 0) {
            bool read = false;
            const DriverRecord r = db->getDriver(m.driverId, &read);
            if (!read) {
                // What the page read of the driver before says nothing of
                // what this design holds: the first good read compares them.
                takenDrivers.remove(m.driverId);
                unread << design;
            } else if (driverBinding(m, r) != DriverBinding::Kept) {
                m.driverId = -1;
                unbound << design;
            } else {
                takenDrivers.insert(m.driverId, r);
                if (const QString differs = differingDesignLine(i, m, r); !differs.isEmpty())
                    differing << differs;
            }
        }
    }
    const QString file = QFileInfo(path).fileName();
    // What became of the file's values is told before what they are
    // compared with, so that every later message speaks of the values kept.
    const bool repeated = !result.repeatedFields.isEmpty();
    if (!result.unreadFields.isEmpty() || !result.missingFields.isEmpty() || repeated ||
        !unbound.isEmpty() || !brought.isEmpty()) {
        QString text =
            QStringLiteral("Some designs in \"%1\" could not be taken as they were saved:")
                .arg(file);
        if (!result.unreadFields.isEmpty())
            text += QStringLiteral("\n\nValues of the wrong kind, read as their defaults:") +
                    bulletLines(result.unreadFields);
        if (!result.missingFields.isEmpty())
            text += QStringLiteral("\n\nValues missing, read as their defaults:") +
                    bulletLines(result.missingFields);
        if (repeated)
            text += QStringLiteral("\n\nKeys given more than once, the last value kept:") +
                    bulletLines(result.repeatedFields);
        if (!brought.isEmpty())
            text += QStringLiteral("\n\nValues outside the fields' ranges, brought into them:") +
                    bulletLines(brought);
        if (!unbound.isEmpty())
            text += QStringLiteral("\n\nDriver not in this library, kept as a manual entry with "
                                   "its own values:") +
                    bulletLines(unbound);
        Prompter::current()->warning(this, QStringLiteral("Designs changed on loading"), text);
    }
    if (!unread.isEmpty())
        tellLibraryUnreadable(
            QStringLiteral("These designs in \"%1\" keep their library driver and their own "
                           "values, unchecked:")
                .arg(file) +
            bulletLines(unread));
    warnDriversChanged(QStringLiteral("These designs in \"%1\" hold other values than the "
                                      "library drivers they took them from: a driver was edited "
                                      "after its design took it, or a value was typed over on "
                                      "this page. They keep their own values:")
                           .arg(file),
                       differing);
    // A file that gave a key twice is not what a save would write.
    return !brought.isEmpty() || !unbound.isEmpty() || repeated;
}

void EnclosureWidget::showFileSuccess(const QString& text)
{
    fileStatusSuccess = true;
    fileStatusLabel->setStyleSheet(fileSuccessStyle());
    fileStatusLabel->setText(text);
}

void EnclosureWidget::onSaveModel()
{
    const BoxModel* m = currentModel();
    if (!m) {
        Prompter::current()->information(this, QStringLiteral("No model selected"),
                                         QStringLiteral("Select a model from the list first."));
        return;
    }
    const QString proposed = sanitizeFileName(m->name) + QStringLiteral(".corvm");
    const QString path = FileFolders::saveFileName(
        this, FileKind::Model, QStringLiteral("Save Model"), proposed, modelFilter);
    if (path.isEmpty())
        return;
    QString error;
    if (!writeModelFile(path, *m, &error)) {
        Prompter::current()->critical(this, QStringLiteral("Save error"), error);
        return;
    }
    showFileSuccess(QStringLiteral("Saved: ") + QFileInfo(path).fileName());
}

bool EnclosureWidget::openDesignFile(const QString& caption, const QString& filter,
                                     FileLoadResult (*reader)(const QByteArray&),
                                     FileLoadResult* result, QString* chosen)
{
    const QString path = FileFolders::openFileName(
        this, filter == projectFilter ? FileKind::Project : FileKind::Model, caption, filter);
    if (path.isEmpty())
        return false;
    if (const QString special = notARegularFile(path); !special.isEmpty()) {
        Prompter::current()->critical(this, QStringLiteral("Load error"), special);
        return false;
    }
    const auto refuse = [&](const QString& why) {
        Prompter::current()->critical(
            this, QStringLiteral("Load error"),
            QStringLiteral("\"%1\" cannot be loaded.\n%2").arg(QFileInfo(path).fileName(), why));
        return false;
    };
    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, &bytes, &error))
        return refuse(error);
    *result = reader(bytes);
    if (!result->ok)
        return refuse(result->error);
    if (chosen)
        *chosen = path;
    return true;
}

void EnclosureWidget::onLoadModel()
{
    // Asked before the file, so a full page never costs a choice of file.
    if (!roomForDesign())
        return;
    FileLoadResult result;
    QString path;
    if (!openDesignFile(QStringLiteral("Load Model"), modelFilter, readModelFile, &result, &path))
        return;
    if (result.models.isEmpty()) {
        Prompter::current()->critical(this, QStringLiteral("Load error"),
                                      QStringLiteral("The file holds no model."));
        return;
    }
    warnIfNewerFormat(this, result);
    // The designs on the page are checked against what they took first: the
    // loaded design's reading of its driver would otherwise stand for theirs,
    // and a design bound to a row another driver now holds would pass.
    noticeLibraryChanges();
    settleLoadedDesigns(result.models, result, path);

    BoxModel m = result.models.first();
    m.color = nextModelColor();
    insertDesign(designList.size(), m);
    showFileSuccess(QStringLiteral("Loaded: ") + m.name);
}

bool EnclosureWidget::saveProject()
{
    const QList<BoxModel>& models = designList.designs();
    if (models.isEmpty()) {
        Prompter::current()->information(
            this, QStringLiteral("No models"),
            QStringLiteral("Add at least one model before saving a project."));
        return false;
    }
    const QString proposed = defaultProjectBaseName(models, db) + QStringLiteral(".corvp");
    const QString path = FileFolders::saveFileName(
        this, FileKind::Project, QStringLiteral("Save Project"), proposed, projectFilter);
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeProjectFile(path, models, &error)) {
        Prompter::current()->critical(this, QStringLiteral("Save error"), error);
        return false;
    }
    designList.setModified(false);
    showFileSuccess(QStringLiteral("Project saved: ") + QFileInfo(path).fileName());
    return true;
}

void EnclosureWidget::onSaveProject()
{
    saveProject();
}

bool EnclosureWidget::saveProjectBeforeClose()
{
    return saveProject();
}

bool EnclosureWidget::mayReplaceDesigns()
{
    if (!hasUnsavedDesigns())
        return true;
    const auto answer = Prompter::current()->message(
        this, QMessageBox::Warning, QStringLiteral("Unsaved designs"),
        QStringLiteral("The designs on the page have changed since the project was last "
                       "saved.\nSave them as a project before they are replaced?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return saveProject();
    return answer == QMessageBox::Discard;
}

void EnclosureWidget::onLoadProject()
{
    FileLoadResult result;
    QString path;
    if (!openDesignFile(QStringLiteral("Load Project"), projectFilter, readProjectFile, &result,
                        &path))
        return;
    // Asked only once the file is known to be good, so a bad file never costs
    // a question or the designs on the page.
    if (!mayReplaceDesigns())
        return;
    warnIfNewerFormat(this, result);
    const bool changed = settleLoadedDesigns(result.models, result, path);

    QList<BoxModel>& loaded = result.models;
    QList<SystemFigures> figures;
    // A design without a colour takes one no other design of the file holds,
    // as a new design on the page does.
    for (int i = 0; i < loaded.size(); ++i) {
        if (!loaded[i].color.isValid())
            loaded[i].color = nextModelColor(loaded);
        figures.append(systemFigures(loaded[i]));
    }
    designList.replaceAll(loaded, figures);
    // Designs changed on loading differ from the file: closing asks first.
    designList.setModified(changed);
    showFileSuccess(QStringLiteral("Project loaded: ") + QFileInfo(path).fileName());
}

void EnclosureWidget::onExportPdf()
{
    const QList<BoxModel>& models = designList.designs();
    if (models.isEmpty()) {
        Prompter::current()->information(
            this, QStringLiteral("No models"),
            QStringLiteral("Add at least one model before exporting a PDF report."));
        return;
    }
    ReportOptions options;
    options.baseName = defaultProjectBaseName(models, db);
    options.nameFor = [this](const QList<BoxModel>& chosen) {
        return defaultProjectBaseName(chosen, db);
    };
    // "Selected models" starts with the designs the page shows; a hidden one
    // is one click away, and "All models" takes it too.
    for (int i = 0; i < models.size(); ++i) {
        if (models.at(i).visible)
            options.modelIndices.append(i);
    }
    options.appliedPowerW = splPowerSpin ? splPowerSpin->value() : 1.0;
    options.perDriver = splPerDriverRadio && splPerDriverRadio->isChecked();
    exportPdfReport(this, models, options);
}
