#include "PdfReport.h"

#include "ExcursionPlot.h"
#include "FileFolders.h"
#include "GroupDelayPlot.h"
#include "PortVelocityPlot.h"
#include "Prompter.h"
#include "ReportPlots.h"
#include "ResponsePlot.h"
#include "SafeFiles.h"
#include "ToolTips.h"
#include "VoltagePlot.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

const QString exportTitle = QStringLiteral("PDF Export");

// Images of 2000 px, laid out at 1000 px and drawn at twice the density.
// Laid out at the 642 px they are shown at, their labels would print at their
// own point size, but the legend of ten ported designs would run off the
// plot; at 1000 px it has the room, and the labels print at about 5 pt.
constexpr QSize plotImageSize(2000, 1150);
constexpr qreal plotPixelRatio = 2;
constexpr int pdfResolution = 150; // dpi
constexpr double pageMargin_mm = 20;

// The choice list's text for each model: its name, or its place in the list
// without one; a name that several models share says which of them it is,
// and a model hidden on the page says so, since the report draws it all the
// same.
QStringList choiceTexts(const QList<BoxModel>& models)
{
    QStringList texts;
    for (int i = 0; i < models.size(); ++i) {
        const QString name = models.at(i).name;
        QString text = name;
        if (name.isEmpty())
            text = QStringLiteral("Model %1").arg(i + 1);
        else if (std::count_if(models.cbegin(), models.cend(),
                               [&](const BoxModel& m) { return m.name == name; }) > 1)
            text = QStringLiteral("%1 (model %2)").arg(name).arg(i + 1);
        if (!models.at(i).visible)
            text += QStringLiteral(" (hidden)");
        texts << text;
    }
    return texts;
}

// The widest a choice's text opens, in characters of the list's font; a
// longer one is shortened in its middle, and its tooltip gives it whole.
constexpr int choiceTextChars = 60;

// Fills list with one checkable item per text, each as wide as the list
// opens, so that it opens without a horizontal scrollbar however long the
// names.
void fillChoiceList(QListWidget* list, const QStringList& texts, const QList<int>& checked)
{
    // The style sheet's font, which the items are drawn in.
    list->ensurePolished();
    const QFontMetrics metrics(list->font());
    const int widest = metrics.averageCharWidth() * choiceTextChars;
    for (int i = 0; i < texts.size(); ++i) {
        const QString shown = metrics.elidedText(texts.at(i), Qt::ElideMiddle, widest);
        auto* item = new QListWidgetItem(shown, list);
        if (shown != texts.at(i))
            item->setToolTip(plainToolTip(texts.at(i)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Room for the widest item beside a vertical scrollbar, which ten
    // designs need.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);
    // The frame holds the style sheet's border and padding.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width());
}

// Asks which models go into the report; false when the dialog was cancelled.
// The dialog starts with "All models" as *all says and the items of checked
// checked, and leaves the answer in both; *chosen gets the indices of the
// chosen models in list order.
bool chooseModels(QWidget* parent, const QList<BoxModel>& models, bool* all, QList<int>* checked,
                  QList<int>* chosen)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Export PDF Report"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("Which models should be included in the report?"), &dialog));

    auto* allRadio = new QRadioButton(QStringLiteral("All models"), &dialog);
    allRadio->setObjectName(QStringLiteral("allModelsRadio"));
    auto* selectedRadio = new QRadioButton(QStringLiteral("Selected models"), &dialog);
    selectedRadio->setObjectName(QStringLiteral("selectedModelsRadio"));
    layout->addWidget(allRadio);
    layout->addWidget(selectedRadio);

    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("modelChoiceList"));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    fillChoiceList(list, choiceTexts(models), *checked);
    QObject::connect(selectedRadio, &QRadioButton::toggled, list, &QWidget::setEnabled);
    (*all ? allRadio : selectedRadio)->setChecked(true);
    list->setEnabled(!*all);
    layout->addWidget(list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (Prompter::current()->exec(&dialog) != QDialog::Accepted)
        return false;

    *all = allRadio->isChecked();
    checked->clear();
    chosen->clear();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            checked->append(i);
        if (*all || list->item(i)->checkState() == Qt::Checked)
            chosen->append(i);
    }
    return true;
}

// Passes every write on to the file and remembers one that fell short. A
// write that a full disk cuts short leaves no error on the file, and the
// PDF writer silently drops everything after a short write, so without this
// a cut-off report would be committed as if complete.
class ShortWriteGuard : public QIODevice {
public:
    explicit ShortWriteGuard(QIODevice* target) : target(target) { open(QIODevice::WriteOnly); }

    bool failed() const { return shortWrite; }
    // The writer only appends; a seek would be a write in the wrong place.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (target->write(data, len) == len)
            return len;
        shortWrite = true;
        return -1;
    }

private:
    QIODevice* target;
    bool shortWrite = false;
};

// One plot drawn off screen at the report's image size, in the theme in
// force; white shows only where a plot leaves its area unpainted. Without
// curves for the chosen designs there is no image.
template <typename Plot>
QPixmap plotImage(const QList<BoxModel>& chosen, const ReportOptions& options, bool usesPower)
{
    Plot plot;
    plot.setAttribute(Qt::WA_DontShowOnScreen);
    plot.resize(plotImageSize / plotPixelRatio);
    if (usesPower) {
        plot.setPower(options.appliedPowerW);
        plot.setPowerPerDriver(options.perDriver);
    }
    plot.setModels(chosen, -1);
    if (!plot.curves().drawable)
        return QPixmap();
    plot.ensurePolished();
    QPixmap pixmap(plotImageSize);
    pixmap.setDevicePixelRatio(plotPixelRatio);
    pixmap.fill(Qt::white);
    plot.render(&pixmap, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return pixmap;
}

// In the order of reportPlots; a null pixmap for a plot with nothing to draw.
QList<QPixmap> plotImages(const QList<BoxModel>& chosen, const ReportOptions& options)
{
    return {
        plotImage<ResponsePlot>(chosen, options, true),
        plotImage<GroupDelayPlot>(chosen, options, false), // group delay ignores the power
        plotImage<VoltagePlot>(chosen, options, true),
        plotImage<ExcursionPlot>(chosen, options, true),
        plotImage<PortVelocityPlot>(chosen, options, true),
    };
}

// What QTextDocument::print does for a document laid out on the writer's
// own pages, with the plots kept as painted: unless told otherwise, the PDF
// engine stores images as JPEG, which blurs thin dotted lines below the
// contrast they were painted at.
void printPages(const QTextDocument& document, QPdfWriter& writer)
{
    QPainter painter(&writer);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QSizeF page = document.pageSize();
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0 && !writer.newPage())
            return;
        painter.save();
        painter.translate(0, -i * page.height());
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // As print() has it: text without a colour of its own is black on
        // the paper, whatever the system palette says.
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

// Prints the report into file, which is open; false with *error when
// nothing was printed or a write failed or fell short.
bool printReport(QSaveFile& file, const QList<BoxModel>& chosen, const ReportOptions& options,
                 QString* error)
{
    ShortWriteGuard guard(&file);
    {
        QPdfWriter writer(&guard);
        setUpReportWriter(writer);
        QTextDocument document;
        layOutReport(document, writer, chosen, options);
        // Printing says nothing of failure; the device does.
        printPages(document, writer);
    }
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    if (guard.failed()) {
        *error = QStringLiteral("Only part of the report could be written; the disk may be full.");
        return false;
    }
    if (file.pos() == 0) {
        *error = QStringLiteral("Nothing was printed.");
        return false;
    }
    return true;
}

} // namespace

int pageOfPlot(const QTextDocument& document, int index)
{
    const QString name = QStringLiteral("plot://") + QLatin1String(reportPlots[index].key);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.toImageFormat().name() == name) {
                // An image that does not fit is moved on to the next page
                // and its block grows by the gap: its foot tells the page.
                const QRectF box = document.documentLayout()->blockBoundingRect(block);
                return int((box.bottom() - 1) / document.pageSize().height());
            }
        }
    }
    return -1;
}

void setUpReportWriter(QPdfWriter& writer)
{
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(pageMargin_mm, pageMargin_mm, pageMargin_mm, pageMargin_mm),
                          QPageLayout::Millimeter);
    writer.setResolution(pdfResolution);
}

namespace {

int pageOf(const QTextDocument& document, double y)
{
    return int(y / document.pageSize().height());
}

bool tableWiderThanPage(const QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (qobject_cast<QTextTable*>(frame) &&
            document.documentLayout()->frameBoundingRect(frame).width() >
                document.pageSize().width())
            return true;
    }
    return false;
}

// Whether the results table's heading stands on another page than the end
// of the notes below it.
bool resultsRunOnToAnotherPage(const QTextDocument& document)
{
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == QLatin1String("Results & Output"))
            return pageOf(document, layout->blockBoundingRect(block).top()) !=
                   pageOf(document, layout->blockBoundingRect(document.lastBlock()).bottom() - 1);
    }
    return false;
}

// Moves every paragraph of the body that would be cut over two pages onto
// the next page whole, so that no page holds a lone line of a note. One
// taller than a page is left to run on.
void keepParagraphsWhole(QTextDocument& document)
{
    const double textHeight = document.pageSize().height() - 2 * document.documentMargin();
    // Laid out to its end, so that every paragraph has its lines.
    document.documentLayout()->documentSize();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() < 2 || QTextCursor(block).currentTable())
            continue;
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        const double top = layout->position().y() + layout->lineAt(0).y();
        const double foot = layout->position().y() + last.y() + last.height();
        if (pageOf(document, top) == pageOf(document, foot - 1) || foot - top > textHeight)
            continue;
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).mergeBlockFormat(format);
        // The blocks below move with it; they are read where they now stand.
        document.documentLayout()->documentSize();
    }
}

// The top of the first line and the foot of the last line of every cell of
// row, in the document; the bounding rectangle of a block in a cell adds the
// cell's place in its table, and starts at the layout's origin.
std::pair<double, double> rowExtent(const QTextDocument& document, const QTextTable* table, int row)
{
    double top = std::numeric_limits<double>::max();
    double foot = std::numeric_limits<double>::lowest();
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column)
            continue;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            const QTextLayout* lines = block.layout();
            if (!block.isValid() || !lines || lines->lineCount() == 0)
                continue;
            const double y = document.documentLayout()->blockBoundingRect(block).top();
            const QTextLine last = lines->lineAt(lines->lineCount() - 1);
            top = std::min(top, y + lines->lineAt(0).y());
            foot = std::max(foot, y + last.y() + last.height());
        }
    }
    return {top, foot};
}

// The first row of a comparison table that Qt cuts over two pages, as the
// part of the table and its row that layout.rowsOnNewPage names; none when
// every row stands on one page. Qt breaks a row between the lines of its
// cells ("Front 2nd harmonic" at the foot of a page, "(Hz)" at the top of the
// next); a row taller than a page runs on, whatever is done.
std::optional<std::pair<int, int>> rowCutOverPages(const QTextDocument& document,
                                                   const ReportLayout& layout)
{
    const double textHeight = document.pageSize().height() - 2 * document.documentMargin();
    int part = 0;
    int piece = 0; // of the part, each a table of its own
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table ||
            table->cellAt(0, 0).firstCursorPosition().block().text() != QLatin1String("Parameter"))
            continue;
        QList<int> starts{1};
        for (const auto& [p, row] : layout.rowsOnNewPage) {
            if (p == part && row > 1)
                starts.append(row);
        }
        std::sort(starts.begin(), starts.end());
        const int start = starts.value(piece, 1);
        for (int row = 0; row < table->rows(); ++row) {
            const auto [top, foot] = rowExtent(document, table, row);
            if (top > foot || pageOf(document, top) == pageOf(document, foot - 1) ||
                foot - top > textHeight)
                continue;
            return std::make_pair(part, row == 0 ? 1 : start + row - 1);
        }
        if (++piece == starts.size()) {
            ++part;
            piece = 0;
        }
    }
    return std::nullopt;
}

} // namespace

void layOutReport(QTextDocument& document, QPagedPaintDevice& printer,
                  const QList<BoxModel>& chosen, const ReportOptions& options)
{
    const QList<QPixmap> images = plotImages(chosen, options);
    ReportLayout layout;
    layout.plots.clear();
    for (int i = 0; i < reportPlotCount; ++i) {
        if (images.at(i).isNull())
            continue;
        layout.plots.append(i);
        document.addResource(QTextDocument::ImageResource,
                             QUrl(QStringLiteral("plot://") + QLatin1String(reportPlots[i].key)),
                             images.at(i));
    }
    // Laid out for the printer itself, the text takes the printer's pixels
    // for its point sizes; laid out for the screen and printed pixel for
    // pixel, 8 pt would come out at about 5 pt at 150 dpi.
    document.documentLayout()->setPaintDevice(&printer);
    // Qt's default breaks a word anywhere once its column is too narrow for
    // it: "Rectangu" over "lar". Words stay whole; the columns make room.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    document.setPageSize(QSizeF(printer.width(), printer.height()));
    document.setHtml(buildReportHtml(options, chosen, layout));
    // A long legend leaves room for only one plot under it; the second would
    // leave its heading behind at the foot of the page.
    if (layout.plots.size() > 1 && pageOfPlot(document, layout.plots.at(1)) != 0) {
        layout.plotsOnFirstPage = 1;
        document.setHtml(buildReportHtml(options, chosen, layout));
    }
    // Columns too narrow for their values would push a table past the
    // page's edge: the designs go into two parts of a table instead.
    if (tableWiderThanPage(document)) {
        layout.designsPerTable = int(chosen.size() + 1) / 2;
        document.setHtml(buildReportHtml(options, chosen, layout));
    }
    // Notes alone at the top of a page would read as belonging to nothing.
    if (resultsRunOnToAnotherPage(document)) {
        layout.resultsOnNewPage = true;
        document.setHtml(buildReportHtml(options, chosen, layout));
    }
    // A row cut over two pages starts the next one, each in turn: every row
    // moved moves those below it. One that would not move is left.
    for (auto cut = rowCutOverPages(document, layout); cut && !layout.rowsOnNewPage.contains(*cut);
         cut = rowCutOverPages(document, layout)) {
        layout.rowsOnNewPage.append(*cut);
        document.setHtml(buildReportHtml(options, chosen, layout));
    }
    // Results longer than a page still run on: their notes then go over
    // whole, each on the page it ends on.
    keepParagraphsWhole(document);
}

bool exportPdfReport(QWidget* parent, const QList<BoxModel>& models, const ReportOptions& options)
{
    Prompter* prompter = Prompter::current();
    if (models.isEmpty()) {
        prompter->information(parent, exportTitle,
                              QStringLiteral("Add at least one model before exporting."));
        return false;
    }

    bool all = true;
    QList<int> checked = options.modelIndices;
    QList<BoxModel> chosen;
    for (;;) {
        QList<int> indices;
        if (!chooseModels(parent, models, &all, &checked, &indices) || indices.isEmpty())
            return false;
        // Exactly as stored, hidden models too: the driver rows show the
        // stored values, and every figure, solver and power limit folds the
        // added mass in itself, so the plots draw the driver the page draws.
        chosen.clear();
        for (int i : indices) {
            if (i >= 0 && i < models.size())
                chosen.append(models.at(i));
        }
        if (chosen.size() <= maxReportModels)
            break;
        prompter->information(parent, exportTitle,
                              QStringLiteral("This report compares up to %1 models. You selected "
                                             "%2 — please choose %1 or fewer.")
                                  .arg(maxReportModels)
                                  .arg(chosen.size()));
        // The choice comes back as it was made, each model of it checked, so
        // that leaving one out is one click.
        all = false;
        checked = indices;
    }

    ReportOptions report = options;
    if (options.nameFor)
        report.baseName = options.nameFor(chosen);
    const QString baseName =
        report.baseName.isEmpty() ? QStringLiteral("enclosure") : report.baseName;
    const QString path = FileFolders::saveFileName(
        parent, FileKind::Pdf, QStringLiteral("Export PDF"), baseName + QStringLiteral(".pdf"),
        QStringLiteral("PDF Document (*.pdf)"));
    if (path.isEmpty())
        return false;

    // The PDF goes to a temporary file beside the target, which replaces an
    // old report only once all of it was written; opened before the slow
    // rendering so that an unwritable place is told at once.
    SafeSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        prompter->critical(
            parent, exportTitle,
            QStringLiteral("Cannot open file for writing.\n%1").arg(file.errorString()));
        return false;
    }
    QString error;
    if (!printReport(file, chosen, report, &error) || !commitWhenWritten(file, &error)) {
        if (error.isEmpty())
            error = file.errorString();
        file.cancelWriting();
        prompter->critical(parent, exportTitle,
                           QStringLiteral("Cannot write the file:\n%1").arg(error));
        return false;
    }

    prompter->information(parent, exportTitle,
                          QStringLiteral("Report exported to ") + QFileInfo(path).fileName());
    return true;
}
