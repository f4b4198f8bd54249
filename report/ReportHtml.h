#pragma once

#include "BoxModel.h"
#include "ReportPlots.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// The report as HTML: the title, the legend, the places of the plots and
// the comparison tables of up to ten designs.

constexpr int maxReportModels = 10;

struct ReportOptions {
    QString baseName;        // proposed file name and title; may be empty
    QList<int> modelIndices; // checked at first in the choice list
    double appliedPowerW = 1.0;
    bool perDriver = false;
    // When set, names the report after the designs chosen for it, in
    // baseName's place: a choice of one from five is a report of one.
    std::function<QString(const QList<BoxModel>&)> nameFor;
};

// One row of a comparison table: the label cell and each model's cell, both
// HTML text; "&mdash;" where the row does not apply to the model.
struct ComparisonRow {
    QString label;
    std::function<QString(const BoxModel&)> value;
    bool wraps = false; // the values are names that may wrap between their words
};

// How the report fills its pages, decided once its parts are laid out.
struct ReportLayout {
    // Indices into reportPlots of the plots shown, in report order; a plot
    // with nothing to draw for the chosen designs is left out and said so.
    QList<int> plots = allReportPlots();
    // One or two plots share the first page with the title and the legend;
    // the others go two to a page.
    int plotsOnFirstPage = 2;
    // The results table starts a page, so that its notes stay with it.
    bool resultsOnNewPage = false;
    // Designs side by side in one table; more go into a second part below,
    // where ten would leave a column too narrow for its values.
    int designsPerTable = maxReportModels;
    // Rows of the comparison tables that start a page, so that none is cut
    // over two: the part of a table (counted over all tables, in report
    // order) and the row of it, 1 its first below the header. The part
    // goes on in a table of its own with the header again; row 1 takes the
    // part with its heading.
    QList<std::pair<int, int>> rowsOnNewPage;
};

QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen);
// The same with one or two plots on the first page; the two-argument form
// puts two there.
QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen,
                        int plotsOnFirstPage);
QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen,
                        const ReportLayout& layout);
// perDriver says how the report's SPL plot takes appliedPowerW, which the
// passband row reads.
QString buildComparativeTables(const QList<BoxModel>& chosen, double appliedPowerW,
                               bool perDriver = false);
QString buildComparativeTables(const QList<BoxModel>& chosen, double appliedPowerW, bool perDriver,
                               const ReportLayout& layout);
// The notes under the results table: what its small-signal figures are, and
// each model whose driver values disagree.
QString buildResultNotes(const QList<BoxModel>& models);
QString buildLegendTable(const QList<BoxModel>& models);
QString buildComparisonTable(const QString& title, const QList<ComparisonRow>& rows,
                             const QList<BoxModel>& models);
QString portSizeText(const BoxModel& model);
