#pragma once

#include "BoxModel.h"

#include <QList>
#include <QString>

#include <functional>

class DriverDatabase;
class QPagedPaintDevice;
class QPdfWriter;
class QTextDocument;
class QWidget;

// The PDF report comparing up to ten designs: five plots rendered off screen
// and three comparison tables, laid out as HTML and printed to A4.

constexpr int maxReportModels = 10;

struct ReportOptions {
    QString baseName;        // proposed file name and title; may be empty
    QList<int> modelIndices; // checked at first in the choice list
    double appliedPowerW = 1.0;
    bool perDriver = false;
};

// One row of a comparison table: the label cell and each model's cell, both
// HTML text; "&mdash;" where the row does not apply to the model.
struct ComparisonRow {
    QString label;
    std::function<QString(const BoxModel&)> value;
};

// Asks which models to include and where to save, renders the plots and
// writes the PDF. Returns true when a PDF was written; every message and
// dialog goes through the prompter. The database is not used.
bool exportPdfReport(QWidget* parent, const QList<BoxModel>& models, const ReportOptions& options,
                     DriverDatabase* database);

// A4, 20 mm margins, 150 dpi.
void setUpReportWriter(QPdfWriter& writer);
// Renders the plots and lays the report out in document, an empty one, in
// pages of printer, for which it is then printed.
void layOutReport(QTextDocument& document, QPagedPaintDevice& printer,
                  const QList<BoxModel>& chosen, const ReportOptions& options);
// The page, from 0, that the report laid out in document shows plot index
// (of the five, in report order) on; -1 when it has none.
int pageOfPlot(const QTextDocument& document, int index);

QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen);
// The same with one or two plots on the first page, under the title and the
// legend; the others go two to a page. The two-argument form puts two there.
QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen,
                        int plotsOnFirstPage);
// perDriver says how the report's SPL plot takes appliedPowerW, which the
// passband row reads.
QString buildComparativeTables(const QList<BoxModel>& chosen, DriverDatabase* database,
                               double appliedPowerW, bool perDriver = false);
// The notes under the results table: what its small-signal figures are, and
// each model whose driver values disagree.
QString buildResultNotes(const QList<BoxModel>& models);
QString buildLegendTable(const QList<BoxModel>& models);
QString buildComparisonTable(const QString& title, const QList<ComparisonRow>& rows,
                             const QList<BoxModel>& models);
QString portSizeText(const BoxModel& model);
