#pragma once

#include "BoxModel.h"

#include <QList>
#include <QString>

#include <functional>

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
};

QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen);
// The same with one or two plots on the first page, under the title and the
// legend; the others go two to a page. The two-argument form puts two there.
QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen,
                        int plotsOnFirstPage);
// perDriver says how the report's SPL plot takes appliedPowerW, which the
// passband row reads.
QString buildComparativeTables(const QList<BoxModel>& chosen, double appliedPowerW,
                               bool perDriver = false);
// The notes under the results table: what its small-signal figures are, and
// each model whose driver values disagree.
QString buildResultNotes(const QList<BoxModel>& models);
QString buildLegendTable(const QList<BoxModel>& models);
QString buildComparisonTable(const QString& title, const QList<ComparisonRow>& rows,
                             const QList<BoxModel>& models);
QString portSizeText(const BoxModel& model);
