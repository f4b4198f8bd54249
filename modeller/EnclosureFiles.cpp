// Model and project files, the PDF report, and the question before designs
// that were never saved are replaced or thrown away.
#include "EnclosureWidget.h"

#include "EnclosureFactories.h"
#include "FileFolders.h"
#include "ModelFiles.h"
#include "PdfReport.h"
#include "ProjectFiles.h"
#include "Prompter.h"
#include "SpinBoxes.h"
#include "Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

namespace {

const QString modelFilter = QStringLiteral("Corvane Model (*.corvm)");
const QString projectFilter = QStringLiteral("Corvane Project (*.corvp)");

} // namespace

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
    if (!writeJsonFile(path, modelFileToJson(*m), &error)) {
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
    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, &bytes, &error)) {
        Prompter::current()->critical(this, QStringLiteral("Load error"), error);
        return false;
    }
    *result = reader(bytes);
    if (!result->ok) {
        Prompter::current()->critical(this, QStringLiteral("Load error"), result->error);
        return false;
    }
    if (chosen)
        *chosen = path;
    return true;
}

void EnclosureWidget::onLoadModel()
{
    FileLoadResult result;
    if (!openDesignFile(QStringLiteral("Load Model"), modelFilter, readModelFile, &result))
        return;
    if (result.models.isEmpty()) {
        Prompter::current()->critical(this, QStringLiteral("Load error"),
                                      QStringLiteral("The file holds no model."));
        return;
    }
    warnIfNewerFormat(this, result);

    BoxModel m = result.models.first();
    m.color = nextModelColor();
    models.append(m);
    currentIndex = models.size() - 1;
    showNewCurrentModel();
    showFileSuccess(QStringLiteral("Loaded: ") + m.name);
}

bool EnclosureWidget::saveProject()
{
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
    if (!writeJsonFile(path, projectFileToJson(models), &error)) {
        Prompter::current()->critical(this, QStringLiteral("Save error"), error);
        return false;
    }
    modified = false;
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

    models = result.models;
    const QList<QColor> palette = Theme::instance()->seriesColors();
    for (int i = 0; i < models.size(); ++i) {
        if (!models[i].color.isValid())
            models[i].color =
                palette.isEmpty() ? QColor(QStringLiteral("#D97706")) : palette[i % palette.size()];
    }
    computeAllResults();
    currentIndex = models.isEmpty() ? -1 : 0;
    refreshModelList();
    if (currentIndex == 0)
        loadModelToUi(0);
    else
        clearControls();
    refreshPlots();
    modified = false;
    showFileSuccess(QStringLiteral("Project loaded: ") + QFileInfo(path).fileName());
}

void EnclosureWidget::onExportPdf()
{
    if (models.isEmpty()) {
        Prompter::current()->information(
            this, QStringLiteral("No models"),
            QStringLiteral("Add at least one model before exporting a PDF report."));
        return;
    }
    ReportOptions options;
    options.baseName = defaultProjectBaseName(models, db);
    for (int i = 0; i < models.size(); ++i)
        options.modelIndices.append(i);
    options.appliedPowerW = splPowerSpin ? splPowerSpin->value() : 1.0;
    options.perDriver = splPerDriverRadio && splPerDriverRadio->isChecked();
    exportPdfReport(this, models, options, db);
}
