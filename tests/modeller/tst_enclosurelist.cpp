#include "Contrast.h"
#include "EnclosureFixture.h"
#include "TextRecorder.h"

#include "PlotBase.h"
#include "PlotPainting.h"
#include "ProjectFiles.h"
#include "Theme.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTextDocument>

using namespace EnclosureFixture;

namespace {

void click(const QWidget& page, const char* button)
{
    QTest::mouseClick(child<QPushButton>(page, button), Qt::LeftButton);
}

QList<BoxModel> plotted(const QWidget& page)
{
    return child<PlotBase>(page, "responsePlot")->plottedModels();
}

QColor swatchAt(QListWidget* list, int row, QIcon::Mode mode = QIcon::Normal)
{
    const QImage image = list->item(row)->icon().pixmap(QSize(14, 14), mode).toImage();
    return image.pixelColor(7, 7);
}

// The drop that ends a drag, as the page's filter on the list sees it. The
// application delivers drops only to the target of a real drag, so the
// filter is called as the application would call it.
void dropOn(EnclosureWidget& page, QListWidget* list)
{
    QMimeData data;
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QObject& filter = page;
    QVERIFY(!filter.eventFilter(list->viewport(), &drop)); // the list still gets the drop
    QCoreApplication::processEvents();
}

// The texts the list paints in each row, left to right; none for a row
// scrolled out of sight.
QList<QList<TextRecorder::Text>> paintedRows(QListWidget* list)
{
    RecordingDevice device(list->viewport()->size());
    list->viewport()->render(&device);
    QList<QList<TextRecorder::Text>> rows;
    for (int row = 0; row < list->count(); ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        QList<TextRecorder::Text> texts;
        for (const TextRecorder::Text& t : device.engine.texts)
            if (rect.contains(t.box.center()))
                texts << t;
        std::sort(texts.begin(), texts.end(),
                  [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        rows << texts;
    }
    return rows;
}

QString joined(const QList<TextRecorder::Text>& texts)
{
    QString text;
    for (const TextRecorder::Text& t : texts)
        text += t.text;
    return text;
}

} // namespace

class TestEnclosureList : public QObject {
    Q_OBJECT

private slots:
    void init() { Theme::instance()->setMode(Theme::Dark); }

    void newModelShowsNoFiguresYet()
    {
        EnclosureWidget page(nullptr);
        click(page, "addModelButton");
        QCOMPARE(modelTexts(page), QStringList{"Driver / 40 L / sealed  [Fc=–, Qtc=–]"});
        QCOMPARE(modelList(page)->currentRow(), 0);
        QVERIFY(page.hasUnsavedDesigns());
    }

    // The palette in order, a colour of its own for each of a page's twelve
    // designs, then a cycle by count; a freed colour is reused.
    void colours()
    {
        EnclosureWidget page(nullptr);
        const QList<QColor> palette = Theme::instance()->seriesColors();
        const int n = int(palette.size());
        QVERIFY(n >= 12);
        for (int i = 0; i <= n; ++i)
            click(page, "addModelButton");
        QList<BoxModel> models = plotted(page);
        for (int i = 0; i < n; ++i)
            QCOMPARE(models[i].color, palette[i]);
        QCOMPARE(models[n].color, palette[0]);

        modelList(page)->setCurrentRow(3);
        ScriptedPrompter prompter;
        prompter.queueButton(QMessageBox::Yes);
        click(page, "removeModelButton");
        click(page, "addModelButton");
        models = plotted(page);
        QCOMPARE(models.size(), n + 1);
        QCOMPARE(models.last().color, palette[3]);
    }

    // Designs coloured in one mode keep their colours taken in the other: a
    // new design and a duplicate take the next place of the series no design
    // holds in either mode, and so are drawn apart from every design.
    void coloursTakenInTheOtherMode_data()
    {
        QTest::addColumn<int>("madeIn");
        QTest::addColumn<int>("addedIn");
        QTest::newRow("dark, then light") << int(Theme::Dark) << int(Theme::Light);
        QTest::newRow("light, then dark") << int(Theme::Light) << int(Theme::Dark);
    }
    void coloursTakenInTheOtherMode()
    {
        QFETCH(int, madeIn);
        QFETCH(int, addedIn);
        Theme::instance()->setMode(Theme::Mode(madeIn));
        EnclosureWidget page(nullptr);
        for (int i = 0; i < 3; ++i)
            click(page, "addModelButton");
        modelList(page)->setCurrentRow(1);
        ScriptedPrompter prompter;
        prompter.queueButton(QMessageBox::Yes);
        click(page, "removeModelButton");
        Theme::instance()->setMode(Theme::Mode(addedIn));
        const QList<QColor> palette = Theme::instance()->seriesColors();

        modelList(page)->setCurrentRow(0);
        click(page, "duplicateModelButton");
        click(page, "addModelButton");
        click(page, "addModelButton");
        const QList<BoxModel> models = plotted(page);
        QCOMPARE(models.size(), 5);
        // Made: places 0 and 2 (1 freed); the duplicate after the first.
        QCOMPARE(models[1].color, palette[1]);
        QCOMPARE(models[3].color, palette[3]);
        QCOMPARE(models[4].color, palette[4]);
        QSet<QRgb> drawn;
        for (int i = 0; i < models.size(); ++i)
            drawn.insert(PlotColours::designColour(models[i].color, i).rgb());
        QCOMPARE(drawn.size(), models.size());
    }

    // The selected row's swatch stands out of the selection at 3:1 at least,
    // by a ring of pixels all round it, whatever the design's colour; in both
    // modes, shown or hidden.
    void selectedSwatchStandsOut_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("place"); // in the series; -1: the selection's own colour
        for (const Theme::Mode mode : {Theme::Dark, Theme::Light})
            for (const int place : {0, 1, -1})
                for (const bool hidden : {false, true})
                    QTest::addRow("%s, %s, %s", mode == Theme::Dark ? "dark" : "light",
                                  place < 0 ? "the accent" : place == 0 ? "first" : "second",
                                  hidden ? "hidden" : "shown")
                        << int(mode) << hidden << place;
    }
    void selectedSwatchStandsOut()
    {
        QFETCH(int, mode);
        QFETCH(bool, hidden);
        QFETCH(int, place);
        Theme::instance()->setMode(Theme::Mode(mode));
        Theme::instance()->applyTo(qApp);
        const auto sheet = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        EnclosureWidget page(nullptr);
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ScriptedPrompter prompter;
        for (int i = 0; i < 2; ++i)
            click(page, "addModelButton");
        QListWidget* list = modelList(page);
        const int row = std::max(place, 0);
        if (place < 0) {
            prompter.queueColor(Theme::instance()->accent());
            emit list->customContextMenuRequested(list->visualItemRect(list->item(row)).center());
        }
        if (hidden) {
            const QRect rect = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() + 2, rect.center().y()));
            QVERIFY(list->item(row)->font().italic());
        }
        list->setCurrentRow(row);
        QCoreApplication::processEvents();

        const QImage image = list->viewport()->grab().toImage();
        const QRect rect = list->visualItemRect(list->item(row));
        const QColor selection = Contrast::backgroundIn(image, rect);
        QVERIFY2(selection != Contrast::backgroundIn(image, list->visualItemRect(list->item(1 - row))),
                 "the row does not look selected");
        // The swatch is drawn at the row's left: its outline's pixels.
        int standing = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x < rect.left() + 24; ++x)
                if (Contrast::ratio(image.pixelColor(x, y), selection) >= 3)
                    ++standing;
        QVERIFY2(standing >= 24, qPrintable(QStringLiteral("%1 pixels at 3:1 on %2")
                                                 .arg(standing)
                                                 .arg(selection.name())));
    }

    void remove_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("last of three") << 3 << 2 << 1 << QStringList{"A", "B"};
        QTest::newRow("first of three") << 3 << 0 << 0 << QStringList{"B", "C"};
        QTest::newRow("the only one") << 1 << 0 << -1 << QStringList{};
    }
    void remove()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        QFETCH(int, current);
        QFETCH(QStringList, left);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        const QStringList names = {"A", "B", "C"};
        for (int i = 0; i < count; ++i) {
            click(page, "addModelButton");
            prompter.queueText(names[i]);
            click(page, "renameModelButton");
        }
        modelList(page)->setCurrentRow(removed);
        prompter.queueButton(QMessageBox::Yes);
        click(page, "removeModelButton");

        QStringList shown;
        for (const BoxModel& m : plotted(page))
            shown << m.name;
        QCOMPARE(shown, left);
        QCOMPARE(modelList(page)->currentRow(), current);
        auto* tabs = child<QTabWidget>(page, "encParamTabs");
        QCOMPARE(tabs->isEnabled(), !left.isEmpty());
        if (left.isEmpty()) {
            QCOMPARE(combo(page, "driverCombo")->currentIndex(), 0);
            QCOMPARE(combo(page, "encTypeCombo")->currentText(), QStringLiteral("Sealed"));
            QCOMPARE(child<QLabel>(page, "voiceCoilLabel")->text(),
                     QStringLiteral("Voice coil: –"));
            QCOMPARE(child<PlotBase>(page, "responsePlot")->highlightedIndex(), -1);
        } else {
            QCOMPARE(child<PlotBase>(page, "responsePlot")->highlightedIndex(), current);
        }
    }

    // Removing asks first, naming the design; only Yes removes it, and Enter
    // answers No.
    void removeAsksFirst_data()
    {
        QTest::addColumn<bool>("enterKey");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << false << int(QMessageBox::Yes) << QStringList{"A"};
        QTest::newRow("no") << false << int(QMessageBox::No)
                            << QStringList{"A", "Woofer <b>box</b>"};
        QTest::newRow("enter") << true << 0 << QStringList{"A", "Woofer <b>box</b>"};
    }
    void removeAsksFirst()
    {
        QFETCH(bool, enterKey);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        std::unique_ptr<ScriptedPrompter> prompter(enterKey ? new EnterKeyPrompter
                                                            : new ScriptedPrompter);
        EnclosureWidget page(nullptr);
        for (const char* name : {"A", "Woofer <b>box</b>"}) {
            click(page, "addModelButton");
            prompter->queueText(QString::fromUtf8(name));
            click(page, "renameModelButton");
        }
        if (!enterKey)
            prompter->queueButton(QMessageBox::StandardButton(answer));
        click(page, "removeModelButton");

        QCOMPARE(prompter->shown.size(), 1);
        QCOMPARE(prompter->shown[0].icon, QMessageBox::Question);
        QVERIFY2(prompter->shown[0].text.contains(QStringLiteral("Woofer <b>box</b>")),
                 qPrintable(prompter->shown[0].text));
        QStringList names;
        for (const BoxModel& m : page.designs())
            names << m.name;
        QCOMPARE(names, left);
        QCOMPARE(modelList(page)->count(), left.size());
    }

    void duplicate()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        click(page, "addModelButton");
        click(page, "duplicateModelButton");
        QCOMPARE(modelTexts(page), (QStringList{"Driver / 40 L / sealed  [Fc=–, Qtc=–]",
                                                "Driver / 40 L / sealed  [Fc=–, Qtc=–]"}));
        QCOMPARE(modelList(page)->currentRow(), 1);

        prompter.queueText(QStringLiteral("Test"));
        click(page, "renameModelButton");
        click(page, "duplicateModelButton");
        QList<BoxModel> models = plotted(page);
        QCOMPARE(models.size(), 3);
        QCOMPARE(models[1].name, QStringLiteral("Test"));
        QCOMPARE(models[2].name, QStringLiteral("Test (copy)"));
        QVERIFY(!models[2].autoName);
        QCOMPARE(modelList(page)->currentRow(), 2);
        // Each copy gets a colour of its own.
        QVERIFY(models[0].color != models[1].color && models[1].color != models[2].color);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("autoName");
        const QString generated = QStringLiteral("Driver / 40 L / sealed");
        QTest::newRow("new name") << "Woofer box" << true << "Woofer box" << false;
        QTest::newRow("trimmed") << "  Woofer box  " << true << "Woofer box" << false;
        QTest::newRow("blank keeps the name") << "   " << true << generated << true;
        QTest::newRow("cancelled") << "Other" << false << generated << true;
        QTest::newRow("markup kept as typed") << "<b>Box</b>" << true << "<b>Box</b>" << false;
    }
    void rename()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QFETCH(bool, autoName);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        click(page, "addModelButton");
        prompter.queueText(answer, accepted);
        click(page, "renameModelButton");
        QCOMPARE(prompter.textLabels, QStringList{"Name:"});
        QCOMPARE(plotted(page).first().name, name);
        QCOMPARE(plotted(page).first().autoName, autoName);
        QVERIFY(modelTexts(page).first().startsWith(name + QStringLiteral("  [")));
    }

    void colourChoice()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        click(page, "addModelButton");
        click(page, "addModelButton");
        QListWidget* list = modelList(page);
        const QPoint onFirst = list->visualItemRect(list->item(0)).center();

        prompter.queueColor(QColor());
        emit list->customContextMenuRequested(onFirst);
        const QColor before = plotted(page).first().color;
        QCOMPARE(before, Theme::instance()->seriesColors().first());

        prompter.queueColor(QColor(QStringLiteral("#123456")));
        emit list->customContextMenuRequested(onFirst);
        QCOMPARE(plotted(page).first().color, QColor(QStringLiteral("#123456")));
        QCOMPARE(list->currentRow(), 1);
        // as the plots draw it: lightened to read on the dark plot
        QCOMPARE(swatchAt(list, 0).rgb(), Theme::readableOn(QColor(QStringLiteral("#123456")),
                                                            Theme::instance()->plotBg(), 3.0)
                                              .rgb());

        // Below the last row nothing is asked.
        emit list->customContextMenuRequested(QPoint(5, list->viewport()->height() - 2));
        QCOMPARE(prompter.shown.size(), 0);
    }

    // A click on the swatch shows or hides the model without selecting it.
    void swatchClickTogglesVisibility()
    {
        EnclosureWidget page(nullptr);
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        click(page, "addModelButton");
        click(page, "addModelButton");
        QListWidget* list = modelList(page);
        QCOMPARE(list->currentRow(), 1);
        const QRect rect = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 21, rect.center().y()));

        QCOMPARE(list->currentRow(), 1);
        QListWidgetItem* item = list->item(0);
        QVERIFY(item->font().italic());
        // Set apart from a shown row; readable, as the contrast test checks.
        QVERIFY(item->foreground().color() != list->item(1)->foreground().color());
        QVERIFY(
            item->toolTip().contains(QStringLiteral("Hidden — click the swatch to show on plots")));
        int h, s, l, a;
        Theme::instance()->seriesColors().first().getHsl(&h, &s, &l, &a);
        QCOMPARE(swatchAt(list, 0).rgb(), QColor::fromHsl(h, s / 4, l / 2 + 30).rgb());
        // The plots draw only the visible model, and it stays highlighted.
        QCOMPARE(plotted(page).size(), 1);
        QCOMPARE(child<PlotBase>(page, "responsePlot")->highlightedIndex(), 0);

        // Beyond the swatch a click selects as usual.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 40, rect.center().y()));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(child<PlotBase>(page, "responsePlot")->highlightedIndex(), -1);

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 2, rect.center().y()));
        QVERIFY(!list->item(0)->font().italic());
        QCOMPARE(plotted(page).size(), 2);
    }

    // Every row, shown or hidden, selected or not, reads at 4.5:1 on what the
    // list paints behind it, after each switch of the mode; a shown row's
    // swatch is its curve's colour in the mode in force.
    void rowsReadableThroughThemeSwitches_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::newRow("dark") << QList<int>{Theme::Dark};
        QTest::newRow("dark to light") << QList<int>{Theme::Dark, Theme::Light};
        QTest::newRow("light to dark") << QList<int>{Theme::Light, Theme::Dark};
        QTest::newRow("there and back")
            << QList<int>{Theme::Dark, Theme::Light, Theme::Dark, Theme::Light};
    }
    void rowsReadableThroughThemeSwitches()
    {
        QFETCH(QList<int>, modes);
        Theme::instance()->setMode(Theme::Mode(modes.first()));
        Theme::instance()->applyTo(qApp);
        EnclosureWidget page(nullptr);
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 3; ++i)
            click(page, "addModelButton");
        QListWidget* list = modelList(page);
        const QRect swatch = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(swatch.left() + 2, swatch.center().y()));
        QVERIFY(list->item(2)->font().italic());
        list->setCurrentRow(1);

        for (int mode : modes) {
            Theme::instance()->setMode(Theme::Mode(mode));
            QCoreApplication::processEvents();
            const QImage image = list->viewport()->grab().toImage();
            // The colour each row's text is painted in, as the style gives it.
            RecordingDevice device(list->viewport()->size());
            list->viewport()->render(&device);
            // the selected row's too, untinted by the selection
            for (int row = 0; row < 2; ++row) {
                QCOMPARE(swatchAt(list, row).rgb(),
                         Theme::instance()->seriesColors().at(row).rgb());
                QCOMPARE(swatchAt(list, row, QIcon::Selected).rgb(),
                         Theme::instance()->seriesColors().at(row).rgb());
            }
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                const QRect rect = list->visualItemRect(item);
                const QColor bg = Contrast::backgroundIn(image, rect);
                QColor fg;
                for (const TextRecorder::Text& t : device.engine.texts)
                    if (rect.contains(t.box.center()))
                        fg = t.color;
                QVERIFY2(fg.isValid(), "no text painted in the row");
                QVERIFY2(Contrast::ratio(fg, bg) >= Contrast::minimumRatio,
                         qPrintable(QStringLiteral("mode %1 row %2: %3 on %4")
                                        .arg(mode)
                                        .arg(row)
                                        .arg(fg.name(), bg.name())));
            }
        }
        qApp->setStyleSheet(QString());
    }

    // A switch recolours the rows and leaves what is enabled as it was: the
    // parameter tabs of a page that never had a design, and of one whose
    // designs were all removed.
    void themeSwitchKeepsWhatIsEnabled_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("removeAll");
        QTest::newRow("as built") << 0 << false;
        QTest::newRow("one design") << 1 << false;
        QTest::newRow("all removed") << 2 << true;
    }
    void themeSwitchKeepsWhatIsEnabled()
    {
        QFETCH(int, added);
        QFETCH(bool, removeAll);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        for (int i = 0; i < added; ++i)
            click(page, "addModelButton");
        for (int i = 0; removeAll && i < added; ++i) {
            prompter.queueButton(QMessageBox::Yes);
            click(page, "removeModelButton");
        }
        const auto* tabs = child<QTabWidget>(page, "encParamTabs");
        const bool enabled = tabs->isEnabled();
        for (Theme::Mode mode : {Theme::Light, Theme::Dark}) {
            Theme::instance()->setMode(mode);
            QCOMPARE(tabs->isEnabled(), enabled);
        }
    }

    // At the page's first width, in either window size, with the program's
    // sheets or without, a long row is cut, but as painted it keeps the
    // design's name and loses the figures first: a typical automatic name
    // shows whole, each row begins with its name, a duplicate reads apart
    // from its original, and the tooltip keeps the whole text.
    void cutRowsKeepTheirNames_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("theme"); // -1: no sheet
        QTest::newRow("1280 x 800") << QSize(1280, 800) << -1;
        QTest::newRow("1366 x 768") << QSize(1366, 768) << -1;
        QTest::newRow("1280 x 800, dark") << QSize(1280, 800) << int(Theme::Dark);
        QTest::newRow("1366 x 768, light") << QSize(1366, 768) << int(Theme::Light);
    }
    void cutRowsKeepTheirNames()
    {
        QFETCH(QSize, window);
        QFETCH(int, theme);
        const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        if (theme >= 0) {
            Theme::instance()->setMode(Theme::Mode(theme));
            Theme::instance()->applyTo(qApp);
        }
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        page.resize(window);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        BoxModel m;
        m.name = QStringLiteral("Acme Audio RS225-8 / 100 L / vented");
        m.autoName = false;
        m.fs = 30;
        m.Vas_L = 60;
        m.Qts = 0.35;
        m.Qes = 0.4;
        QVERIFY(loadModel(page, prompter, m));
        click(page, "duplicateModelButton"); // "… / vented (copy)"
        // A name wider than any row: its start and its end both show.
        m.name = QStringLiteral("Hollin Audio Reference Woofer 10 inch / 40 L / sealed");
        QVERIFY(loadModel(page, prompter, m));
        click(page, "duplicateModelButton");
        QListWidget* list = modelList(page);
        QCOMPARE(list->count(), 4);
        list->setCurrentRow(0); // the current row has its own border in the sheets
        QCoreApplication::processEvents();

        const QList<QList<TextRecorder::Text>> rows = paintedRows(list);
        QStringList painted;
        for (int row = 0; row < list->count(); ++row) {
            // inside what the list shows of the row
            for (const TextRecorder::Text& t : rows[row])
                QVERIFY2(t.box.right() < list->viewport()->width(), qPrintable(t.text));
            const QString text = joined(rows[row]);
            const QString name = page.designs().at(row).name;
            const QString whole = list->item(row)->text();
            QVERIFY2(text != whole, qPrintable(text)); // the row is cut
            QTextDocument tip;
            tip.setHtml(list->item(row)->toolTip());
            // the tooltip lays its text out as words
            QVERIFY2(tip.toPlainText().startsWith(whole.simplified()),
                     qPrintable(tip.toPlainText()));
            const QString ellipsis = QStringLiteral("\u2026");
            if (text.startsWith(name)) {
                // The figures went first, all of them where no more fits.
                QVERIFY2(text == name ||
                             (whole.startsWith(text.chopped(1)) && text.endsWith(ellipsis)),
                         qPrintable(text));
            } else {
                // Only a name too wide for the row is cut, in its middle.
                const int cut = text.indexOf(ellipsis);
                QVERIFY2(cut >= 6, qPrintable(text));
                QVERIFY2(name.startsWith(text.left(cut)), qPrintable(text));
                QVERIFY2(name.endsWith(text.mid(cut + 1)) && text.size() - cut > 6,
                         qPrintable(text));
            }
            painted << text;
        }
        QVERIFY2(painted[0].startsWith(page.designs().at(0).name), qPrintable(painted[0]));
        QCOMPARE(QSet<QString>(painted.cbegin(), painted.cend()).size(), 4);
    }

    // More designs than the list shows: its scroll bar takes room, and the
    // current row has a border of its own. A typical automatic name still
    // shows whole in every row.
    void fullListKeepsTypicalNamesWhole_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << int(Theme::Dark);
        QTest::newRow("light") << int(Theme::Light);
    }
    void fullListKeepsTypicalNamesWhole()
    {
        QFETCH(int, theme);
        const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        Theme::instance()->setMode(Theme::Mode(theme));
        Theme::instance()->applyTo(qApp);
        Library lib;
        const int id = lib.add(fullDriver(QStringLiteral("Acme Audio"), QStringLiteral("RS225-8")));
        EnclosureWidget page(lib.db.get());
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int i = 0; i < 12; ++i) {
            page.addModelForDriver(id);
            combo(page, "encTypeCombo")->setCurrentIndex(boxType(EncType::Vented).choicePlace);
            typeInto(spin(page, "boxVolSpin"), QStringLiteral("100"));
        }
        QListWidget* list = modelList(page);
        list->scrollToItem(list->currentItem());
        QCoreApplication::processEvents();
        QVERIFY(list->verticalScrollBar()->isVisible());
        const QString name = page.designs().last().name;
        QCOMPARE(name, QStringLiteral("Acme Audio RS225-8 / 100 L / vented"));
        const QList<QList<TextRecorder::Text>> rows = paintedRows(list);
        int shown = 0;
        for (int row = 0; row < list->count(); ++row) {
            if (rows[row].isEmpty())
                continue; // scrolled out of sight
            ++shown;
            QVERIFY2(joined(rows[row]).startsWith(name), qPrintable(joined(rows[row])));
        }
        QVERIFY(!rows.last().isEmpty()); // the current row is among them
        QVERIFY(shown >= 5);
    }

    // After a drop the models follow the rows, and the current model stays
    // current at its new place.
    void reorderFollowsTheList_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("row 0 below row 2") << "" << QStringList{"B", "C", "A"};
        QTest::newRow("a row too few") << "count" << QStringList{"A", "B", "C"};
        QTest::newRow("an index outside") << "index" << QStringList{"A", "B", "C"};
    }
    void reorderFollowsTheList()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, expected);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        for (const char* name : {"A", "B", "C"}) {
            click(page, "addModelButton");
            prompter.queueText(QString::fromLatin1(name));
            click(page, "renameModelButton");
        }
        QListWidget* list = modelList(page);
        list->setCurrentRow(0);
        // As the list moves rows on an internal drop: the current row moves with them.
        QVERIFY(list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        QCOMPARE(list->currentRow(), 2);
        if (damage == QLatin1String("count"))
            delete list->takeItem(1);
        else if (damage == QLatin1String("index"))
            list->item(1)->setData(Qt::UserRole, 7);
        dropOn(page, list);

        QStringList order;
        for (const BoxModel& m : plotted(page))
            order << m.name;
        QCOMPARE(order, expected);
        if (damage.isEmpty()) {
            QCOMPARE(list->count(), 3);
            QVERIFY(list->item(2)->text().startsWith(QLatin1String("A  [")));
            QCOMPARE(list->item(2)->data(Qt::UserRole).toInt(), 2);
            QCOMPARE(list->currentRow(), 2);
            QCOMPARE(child<PlotBase>(page, "responsePlot")->highlightedIndex(), 2);
        }
    }

    void addForDriverConvertsUnits()
    {
        Library lib;
        DriverRecord r = driver(QStringLiteral("Acme"), QStringLiteral("W8"), 28.4, 0.4, 0.05);
        r.mms = 0.02;
        r.Sd = 0.02;
        const int id = lib.add(r);
        EnclosureWidget page(lib.db.get());
        page.addModelForDriver(id);
        QCOMPARE(spin(page, "vasSpin")->value(), 50.0);
        QCOMPARE(spin(page, "mmsSpin")->value(), 20.0);
        QCOMPARE(spin(page, "sdSpin")->value(), 200.0);
        const BoxModel m = plotted(page).first();
        COMPARE_NEAR(m.Vas_L, 50, 1e-12, 0);
        COMPARE_NEAR(m.mms_g, 20, 1e-12, 0);
        COMPARE_NEAR(m.Sd_cm2, 200, 1e-12, 0);
        QCOMPARE(m.driverId, id);

        const int noVas = lib.add(driver(QStringLiteral("Acme"), QStringLiteral("W9"), 30, 0.4, 0));
        page.addModelForDriver(noVas);
        QCOMPARE(plotted(page).size(), 1);
        lib.db->close();
        page.addModelForDriver(id);
        QCOMPARE(plotted(page).size(), 1);
    }

    // A page of as many designs as a project file keeps takes no other, by
    // any way a design comes in, and says why; it stays one that saves.
    void fullPageRefusesAnotherDesign_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"add", "duplicate", "load model", "use driver"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void fullPageRefusesAnotherDesign()
    {
        QFETCH(QString, way);
        QTemporaryDir dir;
        Library lib;
        const int id = lib.add(fullDriver());
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        const QString full = dir.filePath(QStringLiteral("full.corvp"));
        QString error;
        QVERIFY2(writeProjectFile(full, QList<BoxModel>(maxProjectModels), &error),
                 qPrintable(error));
        prompter.queueFileName(full);
        click(page, "loadProjectButton");
        QCOMPARE(page.designs().size(), maxProjectModels);
        const qsizetype asked = prompter.fileRequests.size();

        if (way == QLatin1String("add"))
            click(page, "addModelButton");
        else if (way == QLatin1String("duplicate"))
            click(page, "duplicateModelButton");
        else if (way == QLatin1String("load model"))
            click(page, "loadModelButton");
        else
            page.addModelForDriver(id);

        QCOMPARE(page.designs().size(), maxProjectModels);
        QCOMPARE(prompter.titles(), QStringList{"Too many models"});
        QCOMPARE(prompter.shown.last().text,
                 QStringLiteral("The page holds 1000 models, as many as a project file can "
                                "keep. Remove a model before adding another."));
        QCOMPARE(prompter.fileRequests.size(), asked); // no file chosen in vain
        QCOMPARE(page.currentDesign(), 0);

        const QString saved = dir.filePath(QStringLiteral("saved.corvp"));
        prompter.queueFileName(saved);
        click(page, "saveProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Too many models"});
        QByteArray bytes;
        QVERIFY2(readWholeFile(saved, &bytes, &error), qPrintable(error));
        const FileLoadResult back = readProjectFile(bytes);
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(back.models.size(), maxProjectModels);
    }

    // Every name the page gives or takes fits a file: the rename field takes
    // no more, a copy's suffix and a long driver's automatic name stay
    // within it, and the project saves and loads with its names and driver.
    void namesKeepWithinWhatAFileKeeps()
    {
        QTemporaryDir dir;
        Library lib;
        const QString longModel(300, QLatin1Char('M'));
        const int id = lib.add(fullDriver(QStringLiteral("Acme"), longModel));
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        click(page, "addModelButton");
        prompter.queueText(QString(1000, QLatin1Char('r')));
        click(page, "renameModelButton");
        QCOMPARE(prompter.textMaxLengths, QList<int>{maxModelNameLength});
        QCOMPARE(current(page).name, QString(maxModelNameLength, QLatin1Char('r')));

        click(page, "duplicateModelButton");
        const QString copy = current(page).name;
        QCOMPARE(copy.size(), maxModelNameLength);
        QVERIFY(copy.endsWith(QStringLiteral("r (copy)")));

        page.addModelForDriver(id);
        const QString automatic = current(page).name;
        QCOMPARE(automatic.size(), maxModelNameLength);
        QVERIFY2(automatic.startsWith(QStringLiteral("Acme MMM")), qPrintable(automatic));
        QVERIFY2(automatic.endsWith(QStringLiteral("M… / 40 L / sealed")), qPrintable(automatic));

        const QString path = dir.filePath(QStringLiteral("names.corvp"));
        prompter.queueFileName(path);
        click(page, "saveProjectButton");
        QCOMPARE(prompter.titles(), QStringList{});
        EnclosureWidget other(lib.db.get());
        prompter.queueFileName(path);
        click(other, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{}); // nothing cut, every driver kept
        QCOMPARE(other.designs().size(), 3);
        QCOMPARE(other.designs().at(1).name, copy);
        QCOMPARE(other.designs().at(2).name, automatic);
        QCOMPARE(other.designs().at(2).driverId, id);
    }
};

CORVANE_TEST_MAIN(TestEnclosureList)
#include "tst_enclosurelist.moc"
