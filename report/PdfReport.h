#pragma once

#include "BoxModel.h"
#include "ReportHtml.h"

#include <QList>

class QPagedPaintDevice;
class QPdfWriter;
class QTextDocument;
class QWidget;

// The PDF report comparing up to ten designs: five plots rendered off screen
// and three comparison tables, laid out as HTML and printed to A4.

// Asks which models to include and where to save, renders the plots and
// writes the PDF. Returns true when a PDF was written; every message and
// dialog goes through the prompter.
bool exportPdfReport(QWidget* parent, const QList<BoxModel>& models, const ReportOptions& options);

// A4, 20 mm margins, 150 dpi.
void setUpReportWriter(QPdfWriter& writer);
// Renders the plots and lays the report out in document, an empty one, in
// pages of printer, for which it is then printed.
void layOutReport(QTextDocument& document, QPagedPaintDevice& printer,
                  const QList<BoxModel>& chosen, const ReportOptions& options);
// The page, from 0, that the report laid out in document shows plot index
// (of the five, in report order) on; -1 when it has none.
int pageOfPlot(const QTextDocument& document, int index);
