#include "Contrast.h"
#include "PdfReport.h"
#include "ReportFixtures.h"
#include "ReportPlots.h"
#include "SystemResults.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <csignal>
#include <sys/resource.h>

using namespace ReportFixtures;

Q_DECLARE_METATYPE(BoxModel)

namespace {

// What a test does with the choice dialog: pick "Selected models" or not,
// uncheck some items, and accept.
struct Choice {
    bool selected = false;
    QList<int> uncheck;
};

std::function<int(QDialog*)> answer(const Choice& choice)
{
    return [choice](QDialog* dialog) {
        auto* selectedRadio = dialog->findChild<QRadioButton*>("selectedModelsRadio");
        auto* list = dialog->findChild<QListWidget*>("modelChoiceList");
        if (!selectedRadio || !list)
            return int(QDialog::Rejected);
        if (choice.selected)
            selectedRadio->click();
        for (int i : choice.uncheck)
            list->item(i)->setCheckState(Qt::Unchecked);
        return int(QDialog::Accepted);
    };
}

ReportOptions allChecked(int count, const QString& baseName = QStringLiteral("report"))
{
    ReportOptions options;
    options.baseName = baseName;
    for (int i = 0; i < count; ++i)
        options.modelIndices << i;
    return options;
}

// The texts of the choice list the export opens for models, which it then
// cancels.
QStringList listedChoices(const QList<BoxModel>& models)
{
    QStringList items;
    ScriptedPrompter prompter;
    prompter.queueDialog([&](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("modelChoiceList");
        for (int i = 0; list && i < list->count(); ++i)
            items << list->item(i)->text();
        return int(QDialog::Rejected);
    });
    exportPdfReport(nullptr, models, allChecked(int(models.size())));
    return items;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Page objects of a PDF, its page tree ("/Type /Pages") not counted.
int pageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Limits the size of any file this process writes, as a full disk would;
// writes past the limit fail with EFBIG instead of raising SIGXFSZ. Restores
// both when it leaves.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

// The report laid out as the export prints it, for a writer on a buffer.
struct LaidOutReport {
    QBuffer buffer;
    QPdfWriter writer{&buffer};
    QTextDocument document;

    explicit LaidOutReport(const QList<BoxModel>& models,
                           const ReportOptions& options = ReportOptions(), double pageHeight_mm = 0)
    {
        buffer.open(QIODevice::WriteOnly);
        setUpReportWriter(writer);
        // A4 unless told; the width stays.
        if (pageHeight_mm > 0)
            writer.setPageSize(QPageSize(QSizeF(210, pageHeight_mm), QPageSize::Millimeter));
        layOutReport(document, writer, models, options);
    }

    // Layout units to points on paper: the document prints scaled to the
    // writer's page width, whose pixels are 1/resolution inch.
    double toPoints(double units) const
    {
        const double scale = writer.width() / document.pageSize().width();
        return units * scale / writer.resolution() * 72;
    }

    int pageAt(double y) const { return int(y / document.pageSize().height()); }

    // The pages the first line of b starts on and its last line ends on.
    std::pair<int, int> pagesOf(const QTextBlock& b) const
    {
        const QTextLayout* layout = b.layout();
        if (!layout || layout->lineCount() == 0)
            return {-1, -1};
        // A cell's layout stands in its cell, in its table: the bounding
        // rectangle adds them, and starts at the layout's origin.
        const double y = document.documentLayout()->blockBoundingRect(b).top();
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        return {pageAt(y + layout->lineAt(0).y()), pageAt(y + last.y() + last.height() - 1)};
    }

    // The first block whose text is text, in the body or a table cell.
    QTextBlock block(const QString& text) const
    {
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
            // a label kept to one line holds no-break spaces
            if (b.text().replace(QChar::Nbsp, QLatin1Char(' ')) == text)
                return b;
        }
        return {};
    }

    // The top of a block in the document, a table cell's included.
    double top(const QTextBlock& b) const
    {
        const QTextLayout* layout = b.layout();
        return layout->position().y() + (layout->lineCount() ? layout->lineAt(0).y() : 0) +
               frameTop(b);
    }

    // The em of the text of block b as it prints: its line's ascent and
    // descent, less the font's own share of them above its em.
    double printedEm_pt(const QTextBlock& b) const
    {
        const QTextLine line = b.layout()->lineAt(0);
        QFont em100 = b.begin().fragment().charFormat().font();
        em100.setPixelSize(100);
        const QFontMetricsF metrics(em100);
        const double emShare = (metrics.ascent() + metrics.descent()) / 100;
        return toPoints(line.ascent() + line.descent()) / emShare;
    }

private:
    double frameTop(const QTextBlock& b) const
    {
        // A table cell's layout is placed within its table's frame.
        double y = 0;
        for (QTextFrame* f = document.frameAt(b.position()); f && f != document.rootFrame();
             f = f->parentFrame())
            y += document.documentLayout()->frameBoundingRect(f).top();
        return y;
    }
};

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT

private slots:
    // The report hands its plots the designs as stored, the page with their
    // added mass folded in: both must draw the same driver, pixel for pixel.
    void plotsDrawAnAddedMassAsThePageDoes()
    {
        BoxModel v = vented(60, 30);
        v.port.width_mm = 75;
        v.port.count = 2;
        BoxModel s = sealed(27.1);
        BoxModel b = bandpass4();
        QList<BoxModel> stored{v, s, b}, folded;
        for (BoxModel& m : stored) {
            m.addedMass_g = 20;
            folded.append(withAddedMass(m));
        }
        const LaidOutReport report(stored), page(folded);
        for (const ReportPlot& plot : reportPlots) {
            const QUrl url(QStringLiteral("plot://") + QLatin1String(plot.key));
            const QImage a = report.document.resource(QTextDocument::ImageResource, url)
                                 .value<QPixmap>()
                                 .toImage();
            const QImage e = page.document.resource(QTextDocument::ImageResource, url)
                                 .value<QPixmap>()
                                 .toImage();
            QVERIFY2(!a.isNull(), plot.key);
            QVERIFY2(a == e, plot.key);
        }
    }

    void noModelsIsToldAndAsksNothing()
    {
        ScriptedPrompter prompter;
        QVERIFY(!exportPdfReport(nullptr, {}, ReportOptions()));
        QCOMPARE(prompter.dialogsRun, 0);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        QCOMPARE(prompter.shown.at(0).text,
                 QStringLiteral("Add at least one model before exporting."));
    }

    void choiceDialogListsModelsAndEnablesListForSelected()
    {
        QList<BoxModel> models = threeDesigns();
        models[1].name.clear();
        ReportOptions options;
        options.modelIndices = {0, 2, 7}; // an index past the list checks nothing

        QString title;
        QString question;
        QStringList radios;
        QStringList items;
        QList<Qt::CheckState> states;
        bool checkable = true;
        bool allCheckedFirst = false;
        bool enabledFirst = true;
        bool enabledWhenSelected = false;
        bool enabledWhenAllAgain = true;
        ScriptedPrompter prompter;
        prompter.queueDialog([&](QDialog* dialog) {
            title = dialog->windowTitle();
            if (auto* label = dialog->findChild<QLabel*>())
                question = label->text();
            auto* all = dialog->findChild<QRadioButton*>("allModelsRadio");
            auto* selected = dialog->findChild<QRadioButton*>("selectedModelsRadio");
            auto* list = dialog->findChild<QListWidget*>("modelChoiceList");
            if (!all || !selected || !list)
                return int(QDialog::Accepted);
            radios << all->text() << selected->text();
            for (int i = 0; i < list->count(); ++i) {
                items << list->item(i)->text();
                states << list->item(i)->checkState();
                checkable = checkable && (list->item(i)->flags() & Qt::ItemIsUserCheckable);
            }
            allCheckedFirst = all->isChecked();
            enabledFirst = list->isEnabled();
            selected->click();
            enabledWhenSelected = list->isEnabled();
            all->click();
            enabledWhenAllAgain = list->isEnabled();
            return int(QDialog::Rejected);
        });

        QVERIFY(!exportPdfReport(nullptr, models, options));
        QCOMPARE(title, QStringLiteral("Export PDF Report"));
        QCOMPARE(question, QStringLiteral("Which models should be included in the report?"));
        QCOMPARE(radios, QStringList({"All models", "Selected models"}));
        QCOMPARE(items, QStringList({"Sealed 40 L", "Model 2", "Bandpass 4th"}));
        QCOMPARE(states, QList<Qt::CheckState>({Qt::Checked, Qt::Unchecked, Qt::Checked}));
        QVERIFY(checkable);
        QVERIFY(allCheckedFirst);
        QVERIFY(!enabledFirst);
        QVERIFY(enabledWhenSelected);
        QVERIFY(!enabledWhenAllAgain);
        // cancelled: nothing said, no file asked for
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // Which models go on depends on the radio and the checks; the limit is
    // checked before the file dialog, which the tests answer "cancelled".
    void choiceDecidesWhatGoesOn_data()
    {
        QTest::addColumn<int>("modelCount");
        QTest::addColumn<QList<int>>("preChecked");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QList<int>>("uncheck");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fileAsked");

        const QString limit11 = QStringLiteral(
            "This report compares up to 10 models. You selected 11 — please choose 10 or fewer.");
        const QList<int> all11 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("eleven, all models")
            << 11 << all11 << false << QList<int>() << limit11 << false;
        QTest::newRow("eleven, all models whatever is checked")
            << 11 << QList<int>{0} << false << QList<int>() << limit11 << false;
        QTest::newRow("eleven selected") << 11 << all11 << true << QList<int>() << limit11 << false;
        QTest::newRow("ten of eleven selected")
            << 11 << all11 << true << QList<int>{4} << QString() << true;
        QTest::newRow("ten, all models")
            << 10 << QList<int>() << false << QList<int>() << QString() << true;
        QTest::newRow("selected, none checked")
            << 3 << QList<int>{0, 1, 2} << true << QList<int>{0, 1, 2} << QString() << false;
        QTest::newRow("selected, none checked at first")
            << 3 << QList<int>() << true << QList<int>() << QString() << false;
    }

    void choiceDecidesWhatGoesOn()
    {
        QFETCH(int, modelCount);
        QFETCH(QList<int>, preChecked);
        QFETCH(bool, selected);
        QFETCH(QList<int>, uncheck);
        QFETCH(QString, message);
        QFETCH(bool, fileAsked);

        ReportOptions options;
        options.modelIndices = preChecked;
        ScriptedPrompter prompter;
        prompter.queueDialog(answer({selected, uncheck}));
        // After the limit the choice comes back as it was made; here it is
        // cancelled.
        bool selectedAgain = false;
        QList<int> checkedAgain;
        if (!message.isEmpty())
            prompter.queueDialog([&](QDialog* dialog) {
                selectedAgain =
                    dialog->findChild<QRadioButton*>("selectedModelsRadio")->isChecked();
                auto* list = dialog->findChild<QListWidget*>("modelChoiceList");
                for (int i = 0; i < list->count(); ++i) {
                    if (list->item(i)->checkState() == Qt::Checked)
                        checkedAgain << i;
                }
                return int(QDialog::Rejected);
            });
        QVERIFY(!exportPdfReport(nullptr, ventedSeries(modelCount), options));

        if (message.isEmpty()) {
            QCOMPARE(prompter.dialogsRun, 1);
            QVERIFY(prompter.shown.isEmpty());
        } else {
            QCOMPARE(prompter.dialogsRun, 2);
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Information);
            QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
            QCOMPARE(prompter.shown.at(0).text, message);
            QVERIFY(selectedAgain);
            QCOMPARE(checkedAgain.size(), modelCount); // the eleven chosen
        }
        QCOMPARE(prompter.fileRequests.size(), fileAsked ? 1 : 0);
    }

    // Refused for being more than ten, a choice is not lost: leaving one
    // model out of it is enough for the report to go on.
    void choiceRefusedForItsSizeIsKept()
    {
        ScriptedPrompter prompter;
        prompter.queueDialog(answer({false, {}}));  // all eleven
        prompter.queueDialog(answer({false, {4}})); // kept as chosen; one unchecked
        prompter.queueFileName(QString());          // then the file dialog, cancelled
        QVERIFY(!exportPdfReport(nullptr, ventedSeries(11), allChecked(11)));
        QCOMPARE(prompter.dialogsRun, 2);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.fileRequests.size(), 1);
    }

    // Designs that share a name are told apart in the choice list by their
    // place; a unique name stands alone.
    void choiceTellsDesignsOfOneNameApart()
    {
        const QList<BoxModel> models = {vented(60, 32, "Twin"), sealed(40), vented(60, 32, "Twin")};
        QCOMPARE(listedChoices(models),
                 QStringList({"Twin (model 1)", "Sealed 40 L", "Twin (model 3)"}));
    }

    // The report draws a design hidden on the page all the same; the list
    // says which those are.
    void choiceMarksHiddenDesigns()
    {
        QList<BoxModel> models = {vented(60, 32, "Twin"), sealed(40), vented(60, 32, "Twin")};
        models[1].visible = false;
        models[2].visible = false;
        QCOMPARE(listedChoices(models), QStringList({"Twin (model 1)", "Sealed 40 L (hidden)",
                                                     "Twin (model 3) (hidden)"}));
    }

    // The dialog opens wide enough for its names beside the scrollbar that
    // ten of them need, so no horizontal scrollbar shows; a name too long
    // for any page is shortened in its middle, whole in its tooltip. The
    // row the keyboard is on is framed in a colour that reads at 3:1 on the
    // list, in both themes.
    void choiceListOpensWithoutHorizontalScrollbar_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("dark") << int(Theme::Dark);
        QTest::newRow("light") << int(Theme::Light);
    }
    void choiceListOpensWithoutHorizontalScrollbar()
    {
        QFETCH(int, mode);
        const Theme::Mode before = Theme::instance()->mode();
        Theme::instance()->setMode(Theme::Mode(mode));
        Theme::instance()->applyTo(qApp);
        QList<BoxModel> models;
        for (int i = 0; i < 10; ++i)
            models << vented(40 + i, 32,
                             QStringLiteral("Vellmark S12-D / %1 L / Vented").arg(40 + i));
        // Markup in a name is its words, in the tip too: an image tag would
        // make the tip open the file it names.
        models[3].name = QString(500, QLatin1Char('W')) +
                         QStringLiteral("<img src=\"x.png\"><b>B</b>") +
                         QString(500, QLatin1Char('W'));
        models[5].name = models[4].name;
        models[6].visible = false;

        bool scrollbarShown = true;
        int overhang = 1;
        QString shortened, tooltip;
        double current = 0, other = 100;
        ScriptedPrompter prompter;
        prompter.queueDialog([&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>("modelChoiceList");
            dialog->findChild<QRadioButton*>("selectedModelsRadio")->click();
            dialog->show();
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                return int(QDialog::Rejected);
            scrollbarShown = list->horizontalScrollBar()->isVisible();
            overhang = list->horizontalScrollBar()->maximum();
            for (int i = 0; i < list->count(); ++i)
                overhang = std::max(overhang, list->visualRect(list->model()->index(i, 0)).right() -
                                                  list->viewport()->width() + 1);
            shortened = list->item(3)->text();
            tooltip = list->item(3)->toolTip();

            list->setFocus();
            list->setCurrentRow(1);
            const QImage image = list->viewport()->grab().toImage();
            const QColor background = Theme::instance()->sunkenBg();
            // the least contrast along the top edge of a row: its frame
            const auto edge = [&](int row) {
                const QRect r = list->visualRect(list->model()->index(row, 0));
                double least = 21;
                for (int x = r.left() + 2; x < r.right() - 2; ++x)
                    least =
                        std::min(least, Contrast::ratio(image.pixelColor(x, r.top()), background));
                return least;
            };
            current = edge(1);
            other = edge(2);
            dialog->hide();
            return int(QDialog::Rejected);
        });
        QVERIFY(!exportPdfReport(nullptr, models, allChecked(10)));
        qApp->setStyleSheet(QString());
        Theme::instance()->setMode(before);

        QVERIFY(!scrollbarShown);
        QCOMPARE(overhang, 0);
        QVERIFY2(shortened.size() < 100 && shortened.contains(QChar(0x2026)),
                 qPrintable(shortened));
        QVERIFY2(!tooltip.contains(QLatin1String("<img")) &&
                     !tooltip.contains(QLatin1String("<b>")),
                 qPrintable(tooltip));
        QCOMPARE(QTextDocumentFragment::fromHtml(tooltip).toPlainText(), models[3].name);
        QVERIFY2(current >= 3, qPrintable(QString::number(current)));
        QVERIFY2(other < 1.5, qPrintable(QString::number(other)));
    }

    void fileDialogProposesTheBaseNameAtHome_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("project name") << "3x_Acme_Beta"
                                      << "3x_Acme_Beta.pdf";
        QTest::newRow("no name") << ""
                                 << "enclosure.pdf";
    }

    void fileDialogProposesTheBaseNameAtHome()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, proposed);

        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        QVERIFY(!exportPdfReport(nullptr, threeDesigns(), allChecked(3, baseName)));

        QCOMPARE(prompter.fileRequests.size(), 1);
        const auto request = prompter.fileRequests.at(0);
        QVERIFY(request.save);
        QCOMPARE(request.caption, QStringLiteral("Export PDF"));
        QCOMPARE(request.dir, QDir::homePath() + "/" + proposed);
        QCOMPARE(request.filter, QStringLiteral("PDF Document (*.pdf)"));
        QVERIFY(prompter.shown.isEmpty()); // a cancelled file dialog says nothing
    }

    // Text prints at the size it names: 8 pt in the tables and the legend,
    // not the 5 pt of a document laid out for the screen and printed pixel
    // for pixel at 150 dpi.
    void tablesPrintAtTheirPointSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::newRow("row label") << "fs (Hz)" << 8.0;
        QTest::newRow("value") << "330.0" << 8.0;
        QTest::newRow("column header") << "Parameter" << 8.0;
        QTest::newRow("legend") << "Vented 60 L" << 8.0;
    }

    void tablesPrintAtTheirPointSize()
    {
        QFETCH(QString, text);
        QFETCH(double, points);

        const LaidOutReport report(threeDesigns());
        const QTextBlock block = report.block(text);
        QVERIFY2(block.isValid(), qPrintable(text));
        const double em = report.printedEm_pt(block);
        QVERIFY2(std::abs(em - points) < 0.05 * points, qPrintable(QString::number(em)));
    }

    // The title page carries the legend and plots; two plots to a page as
    // far as they fit; no plot alone on a page that another would fit
    // beside; headings with their plots; every plot the printable width.
    void pagesHoldWhatFits_data()
    {
        QTest::addColumn<int>("modelCount");
        QTest::addColumn<QList<int>>("plotPages");
        QTest::addColumn<int>("comparisonPage");
        QTest::newRow("one design") << 1 << QList<int>{0, 0, 1, 1, 2} << 2;
        QTest::newRow("three designs") << 3 << QList<int>{0, 0, 1, 1, 2} << 2;
        // the legend of ten leaves room for one plot under it
        QTest::newRow("ten designs") << 10 << QList<int>{0, 1, 1, 2, 2} << 3;
    }

    void pagesHoldWhatFits()
    {
        QFETCH(int, modelCount);
        QFETCH(QList<int>, plotPages);
        QFETCH(int, comparisonPage);

        const QList<BoxModel> models = modelCount == 3 ? threeDesigns() : ventedSeries(modelCount);
        const LaidOutReport report(models);
        const QTextDocument& doc = report.document;

        QList<int> pages;
        for (int i = 0; i < 5; ++i)
            pages << pageOfPlot(doc, i);
        QCOMPARE(pages, plotPages);

        const QStringList headings = {"SPL Response", "Group Delay", "Voltage Demand",
                                      "Cone Excursion", "Port Velocity"};
        for (int i = 0; i < 5; ++i) {
            const QTextBlock heading = report.block(headings.at(i));
            QVERIFY(heading.isValid());
            QCOMPARE(report.pageAt(report.top(heading)), plotPages.at(i));
            const QTextBlock image = heading.next();
            const double width = report.toPoints(image.layout()->lineAt(0).naturalTextWidth());
            const double printable = 170 / 25.4 * 72;
            QVERIFY2(width <= printable && width > 0.97 * printable,
                     qPrintable(QString::number(width)));
        }
        QCOMPARE(report.pageAt(report.top(report.block("Model Comparison"))), comparisonPage);
        // the legend stands on the title page
        QCOMPARE(report.pageAt(report.top(report.block(models.first().name))), 0);
        // a lone plot only where the one before it could not join it
        for (int i = 1; i < 5; ++i) {
            if (plotPages.count(plotPages.at(i)) == 1)
                QVERIFY(plotPages.count(plotPages.at(i - 1)) == 2 || i == 1);
        }
    }

    // A plot with nothing to draw for the chosen designs is left out, and
    // the report says why in its own words; the other plots close up.
    void plotWithNothingToShowIsLeftOut()
    {
        const LaidOutReport report({sealed(40)});
        const QTextDocument& doc = report.document;
        QList<int> pages;
        for (int i = 0; i < 5; ++i)
            pages << pageOfPlot(doc, i);
        QCOMPARE(pages, QList<int>({0, 0, 1, 1, -1}));
        QVERIFY(!report.block("Port Velocity").isValid());
        const QTextBlock said =
            report.block("Port Velocity is left out: none of these designs has a port.");
        QVERIFY(said.isValid());
        QCOMPARE(report.pageAt(report.top(said)), 0);
        QCOMPARE(report.pageAt(report.top(report.block("Model Comparison"))), 2);
        QCOMPARE(doc.pageCount(), 3);
        // with a port among the designs the plot is there
        const LaidOutReport ported({sealed(40), vented(60, 32)});
        QCOMPARE(pageOfPlot(ported.document, 4), 2);
        QVERIFY(!ported.block("Port Velocity is left out: none of these designs has a port.")
                     .isValid());
    }

    // The notes under the results table stand on its page, never alone on
    // one of their own, and no page is left empty.
    void resultNotesStayWithTheirTable_data()
    {
        QTest::addColumn<QList<BoxModel>>("models");
        QTest::newRow("one sealed") << QList<BoxModel>{sealed(40)};
        QTest::newRow("one vented") << ventedSeries(1);
        QTest::newRow("three designs") << threeDesigns();
        QTest::newRow("five vented") << ventedSeries(5);
        QList<BoxModel> mixed = ventedSeries(5);
        mixed << sealed(40) << infiniteBaffle() << bandpass4() << bandpass6() << sealed(30);
        QTest::newRow("ten of every type") << mixed;
    }
    void resultNotesStayWithTheirTable()
    {
        QFETCH(QList<BoxModel>, models);
        const LaidOutReport report(models);
        const QTextDocument& doc = report.document;
        const QTextBlock results = report.block("Results & Output");
        QVERIFY(results.isValid());
        const QTextBlock last = doc.lastBlock();
        QVERIFY(last.text().contains(QStringLiteral("Driver values disagree")));
        const double end = doc.documentLayout()->blockBoundingRect(last).bottom() - 1;
        QCOMPARE(report.pageAt(end), report.pageAt(report.top(results)));
        QCOMPARE(doc.pageCount(), report.pageAt(end) + 1);
    }

    // A note under the results is read whole: none is cut over two pages,
    // so no page holds a lone line of one, however far the results run.
    void resultNotesAreNeverCutOverAPage_data()
    {
        QTest::addColumn<QList<BoxModel>>("models");
        QTest::addColumn<bool>("perDriver");
        QTest::newRow("ten slot ports, per driver") << slotPortSeries(10) << true;
        QTest::newRow("ten slot ports, total") << slotPortSeries(10) << false;
        QList<BoxModel> mixed = slotPortSeries(5);
        mixed << sealed(40) << infiniteBaffle() << bandpass4() << bandpass6() << sealed(30);
        QTest::newRow("five slot ports and one of every type") << mixed << true;
        QTest::newRow("ten vented") << ventedSeries(10) << false;
    }
    void resultNotesAreNeverCutOverAPage()
    {
        QFETCH(QList<BoxModel>, models);
        QFETCH(bool, perDriver);
        ReportOptions options;
        options.appliedPowerW = 100;
        options.perDriver = perDriver;
        const LaidOutReport report(models, options);
        const QTextDocument& doc = report.document;
        int notes = 0;
        QVERIFY(doc.pageCount() > 1); // laid out to its end
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QTextLayout* layout = b.layout();
            if (QTextCursor(b).currentTable() || !layout || layout->lineCount() == 0)
                continue;
            const double y = layout->position().y();
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            QVERIFY2(report.pageAt(y + layout->lineAt(0).y()) ==
                         report.pageAt(y + last.y() + last.height() - 1),
                     qPrintable(b.text().left(60)));
            if (b.text().contains(QStringLiteral("Driver values disagree")))
                ++notes;
        }
        // every design's driver disagrees with itself
        QCOMPARE(notes, int(models.size()));
    }

    // A name of one unbroken word longer than a line wraps within the page,
    // in the title, the line of names and both legends, and leaves the
    // tables their width.
    void longNamesWrapWithinThePage_data()
    {
        QTest::addColumn<QList<BoxModel>>("models");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("times"); // it is printed
        const QString wide = QString(1000, QLatin1Char('W'));
        QList<BoxModel> three = threeDesigns();
        three[1].name = wide;
        // the line of names and both legends
        QTest::newRow("one of three") << three << QStringLiteral("report") << wide << 3;
        QList<BoxModel> ten = slotPortSeries(10);
        ten[9].name = QStringLiteral("M10-") + QString(996, QLatin1Char('m'));
        QTest::newRow("the last of ten slot ports")
            << ten << QStringLiteral("report") << ten[9].name << 3;
        QTest::newRow("in the title") << threeDesigns() << wide << wide << 1;
    }
    void longNamesWrapWithinThePage()
    {
        QFETCH(QList<BoxModel>, models);
        QFETCH(QString, title);
        QFETCH(QString, word);
        QFETCH(int, times);
        ReportOptions options;
        options.baseName = title;
        const LaidOutReport report(models, options);
        const QTextDocument& doc = report.document;
        const double textWidth = doc.pageSize().width() - 2 * doc.documentMargin();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            // a plot's image, laid out at the page's width
            if (b.text() == QString(QChar::ObjectReplacementCharacter))
                continue;
            const QTextLayout* layout = b.layout();
            for (int l = 0; layout && l < layout->lineCount(); ++l)
                QVERIFY2(layout->lineAt(l).naturalTextWidth() <= textWidth,
                         qPrintable(b.text().mid(layout->lineAt(l).textStart(), 40)));
        }
        // the legends' tables and the comparison's
        for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
            const double width = doc.documentLayout()->frameBoundingRect(frame).width();
            if (qobject_cast<QTextTable*>(frame))
                QVERIFY2(width <= doc.pageSize().width(), qPrintable(QString::number(width)));
        }
        // every letter of it is printed, only wrapped
        QString printed = doc.toPlainText();
        printed.remove(QChar(0x200B));
        QCOMPARE(int(printed.count(word)), times);
    }

    // However many designs share a table, no word or value is broken inside:
    // each value keeps to one line of its cell, a name or label wraps only
    // between its words, and the tables keep within the page's width while
    // using all of it.
    void wordsAndValuesNeverBreakInTheirCells_data()
    {
        QTest::addColumn<QList<BoxModel>>("models");
        QTest::addColumn<bool>("perDriver");
        QTest::newRow("ten vented, total") << ventedSeries(10) << false;
        QList<BoxModel> mixed = ventedSeries(5);
        mixed << sealed(40) << infiniteBaffle() << bandpass4() << bandpass6();
        BoxModel slot = vented(60, 32, QStringLiteral("Vented 60 L with a slot port"));
        slot.port.shape = 1;
        slot.port.width_mm = 250;
        slot.port.height_mm = 40;
        mixed << slot;
        QTest::newRow("ten of every type, per driver") << mixed << true;
        QList<BoxModel> bands;
        for (int i = 0; i < 10; ++i) {
            BoxModel b = i % 2 ? bandpass4() : bandpass6();
            b.frontPort.shape = 1;
            b.frontPort.width_mm = 888.8;
            b.frontPort.height_mm = 123.4;
            bands << b;
        }
        QTest::newRow("ten slot ports") << slotPortSeries(10) << true;
        QTest::newRow("ten bandpasses") << bands << true;
    }
    void wordsAndValuesNeverBreakInTheirCells()
    {
        QFETCH(QList<BoxModel>, models);
        QFETCH(bool, perDriver);
        QCOMPARE(models.size(), 10);
        ReportOptions options;
        options.appliedPowerW = 100;
        options.perDriver = perDriver;
        const LaidOutReport report(models, options);
        const QTextDocument& doc = report.document;
        const double pageWidth = doc.pageSize().width() - 2 * doc.documentMargin();
        int tables = 0, appliedPower = 0;
        QSet<QString> headers;
        for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table || table->cellAt(0, 0).firstCursorPosition().block().text() != "Parameter")
                continue;
            ++tables;
            const double width = doc.documentLayout()->frameBoundingRect(table).width();
            QVERIFY2(width <= doc.pageSize().width() && width > 0.97 * pageWidth,
                     qPrintable(QString::number(width)));
            for (int row = 0; row < table->rows(); ++row) {
                const QString label =
                    table->cellAt(row, 0).firstCursorPosition().block().text().replace(
                        QChar::Nbsp, QLatin1Char(' '));
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextBlock b = table->cellAt(row, column).firstCursorPosition().block();
                    const QTextLayout* layout = b.layout();
                    const QString text = b.text();
                    if (row == 0)
                        headers << text;
                    const QString where = QStringLiteral("%1 / column %2: \"%3\" on %4 lines")
                                              .arg(label)
                                              .arg(column)
                                              .arg(text)
                                              .arg(layout->lineCount());
                    // every line after the first starts after a space
                    for (int l = 1; l < layout->lineCount(); ++l) {
                        const int at = layout->lineAt(l).textStart();
                        QVERIFY2(at > 0 && text.at(at - 1).isSpace(), qPrintable(where));
                    }
                    if (column > 0 && label != QLatin1String("Type"))
                        QVERIFY2(layout->lineCount() == 1, qPrintable(where));
                    if (column > 0 && label.startsWith(QStringLiteral("Applied power"))) {
                        QCOMPARE(text, QStringLiteral("100.00"));
                        ++appliedPower;
                    }
                }
            }
        }
        QVERIFY(tables >= 3);
        QCOMPARE(appliedPower, 10);
        // every design has its column
        for (int i = 1; i <= 10; ++i)
            QVERIFY2(headers.contains(QStringLiteral("M%1").arg(i)),
                     qPrintable(QString::number(i)));
    }

    // A row of a table is read across: every line of every cell of it stands
    // on one page, so no label or value is cut from its row by a page's end
    // ("Front 2nd harmonic" on one page, its "(Hz)" on the next). Where the
    // pages end depends on the fonts, so the ten bandpasses, whose types and
    // labels wrap, are laid out on pages of many heights too.
    void tableRowsStayWholeOnAPage_data()
    {
        QTest::addColumn<QList<BoxModel>>("models");
        QTest::addColumn<bool>("perDriver");
        QTest::addColumn<double>("pageHeight_mm"); // 0: A4
        QTest::newRow("ten vented, total") << ventedSeries(10) << false << 0.0;
        QList<BoxModel> mixed = ventedSeries(5);
        mixed << sealed(40) << infiniteBaffle() << bandpass4() << bandpass6() << sealed(30);
        QTest::newRow("ten of every type, per driver") << mixed << true << 0.0;
        QTest::newRow("ten slot ports") << slotPortSeries(10) << true << 0.0;
        QList<BoxModel> bands;
        for (int i = 0; i < 10; ++i)
            bands << (i % 2 ? bandpass4() : bandpass6());
        QTest::newRow("ten bandpasses, total") << bands << false << 0.0;
        for (int h = 200; h <= 330; h += 5)
            QTest::newRow(qPrintable(QStringLiteral("ten bandpasses, pages of %1 mm").arg(h)))
                << bands << true << double(h);
    }
    void tableRowsStayWholeOnAPage()
    {
        QFETCH(QList<BoxModel>, models);
        QFETCH(bool, perDriver);
        QFETCH(double, pageHeight_mm);
        ReportOptions options;
        options.appliedPowerW = 100;
        options.perDriver = perDriver;
        const LaidOutReport report(models, options, pageHeight_mm);
        const QTextDocument& doc = report.document;
        QVERIFY(doc.pageCount() > 1);
        int rows = 0;
        QSet<int> printed; // the pages something is printed on
        for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table)
                continue;
            for (int row = 0; row < table->rows(); ++row) {
                QSet<int> pages;
                QString text;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                        const auto [first, last] = report.pagesOf(it.currentBlock());
                        if (first < 0)
                            continue;
                        pages << first << last;
                        text += it.currentBlock().text() + QLatin1Char('|');
                    }
                }
                QVERIFY2(pages.size() == 1, qPrintable(text.replace(QChar::Nbsp, u' ')));
                printed += pages;
                if (qEnvironmentVariableIsSet("ROWS"))
                    qWarning() << *pages.begin() << text.left(40);
                ++rows;
            }
        }
        QVERIFY(rows > 30);
        // and the notes under the results are still whole; an empty line
        // between two tables shows nothing to cut
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (QTextCursor(b).currentTable() || b.text().isEmpty())
                continue;
            const auto [first, last] = report.pagesOf(b);
            QVERIFY2(first == last, qPrintable(b.text().left(60)));
            printed << first;
        }
        // and no page is left empty by a row taken over
        for (int pg = 0; pg < doc.pageCount(); ++pg)
            if (!printed.contains(pg))
                qWarning() << "missing" << pg;
        QCOMPARE(printed.size(), doc.pageCount());
    }

    // One full export: an old file at the target is replaced by the report
    // as laid out, every page of it, and only the success is told.
    void exportWritesPdfOverOldFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("report.pdf");
        QVERIFY(writeFile(path, "an older report"));

        QList<BoxModel> models = threeDesigns();
        models[1].visible = false; // hidden models are reported too
        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        prompter.queueFileName(path);
        QVERIFY(exportPdfReport(nullptr, models, allChecked(3)));

        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Information);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        QCOMPARE(prompter.shown.at(0).text, QStringLiteral("Report exported to report.pdf"));

        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pageCount(pdf), LaidOutReport(models).document.pageCount());
        QVERIFY(pageCount(pdf) >= 4);
        // nothing left beside it
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }

    // The plots reach the file as they were painted: a lossy image filter
    // blurs their thin dotted and dashed lines below the contrast they were
    // painted at.
    void plotsAreStoredAsPainted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.pdf");
        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        prompter.queueFileName(path);
        QVERIFY(exportPdfReport(nullptr, threeDesigns(), allChecked(3)));
        const QByteArray pdf = readAll(path);
        static const QRegularExpression image(QStringLiteral("/Subtype\\s*/Image"));
        QVERIFY(QString::fromLatin1(pdf).count(image) >= int(std::size(reportPlots)));
        QVERIFY(!pdf.contains("/DCTDecode"));
    }

    // Even as root a file cannot be created below a regular file, so this
    // fails at the open, before anything is rendered.
    void unwritableTargetIsToldAsError()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath("notADirectory"), "x"));
        const QString path = dir.filePath("notADirectory/report.pdf");

        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        prompter.queueFileName(path);
        QVERIFY(!exportPdfReport(nullptr, threeDesigns(), allChecked(3)));

        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        const QStringList lines = prompter.shown.at(0).text.split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("Cannot open file for writing."));
        QVERIFY(!lines.at(1).isEmpty()); // the reason
        QCOMPARE(readAll(dir.filePath("notADirectory")), QByteArray("x"));
    }

    // A write that fails half way, as on a full disk: permissions cannot
    // stand in for it when the tests run as root, so the process's file-size
    // limit makes the report's writes fail once 64 KiB are written. The
    // old file is smaller and was written before the limit; the report goes
    // to a temporary file beside it, so the old file is never opened, and
    // it must not be replaced by the short one.
    void failedWriteLeavesOldFileIntact()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("report.pdf");
        const QByteArray old = "%PDF-1.4 the report exported last week";
        QVERIFY(writeFile(path, old));

        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        prompter.queueFileName(path);
        bool exported = true;
        {
            FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.active);
            exported = exportPdfReport(nullptr, threeDesigns(), allChecked(3));
        }
        QVERIFY(!exported);

        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        QVERIFY2(prompter.shown.at(0).text.startsWith("Cannot write the file:\n"),
                 qPrintable(prompter.shown.at(0).text));
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }
};

CORVANE_TEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
