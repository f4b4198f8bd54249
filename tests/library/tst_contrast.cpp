#include "AdvancedSettingsDialog.h"
#include "CompareDialog.h"
#include "Contrast.h"
#include "DatasheetEntryWidget.h"
#include "DriverDatabase.h"
#include "DriverDetailWidget.h"
#include "DriverListWidget.h"
#include "EnclosureWidget.h"
#include "ImpedanceDiagram.h"
#include "MainWindow.h"
#include "QuickEntryWidget.h"
#include "TSWizard.h"
#include "TestSupport.h"
#include "TextRecorder.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPaintEngine>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWizard>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Contrast::backgroundIn;
using Contrast::minimumRatio;

double contrast(const QColor& a, const QColor& b)
{
    return Contrast::ratio(a, b);
}

QString describe(const QColor& fg, const QColor& bg)
{
    return QStringLiteral("%1 on %2 = %3")
        .arg(fg.name(), bg.name(), QString::number(contrast(fg, bg), 'f', 2));
}

const char* modeName(Theme::Mode mode)
{
    return mode == Theme::Light ? "light" : "dark";
}

// The colours a rich text names for its text and for backgrounds of its own.
QList<QColor> inlineColors(const QString& html, const QString& property)
{
    QList<QColor> colors;
    const QRegularExpression re(
        QStringLiteral("(?:^|[^-a-z])%1\\s*:\\s*(#[0-9a-fA-F]{3,6})").arg(property));
    for (auto it = re.globalMatch(html); it.hasNext();)
        colors << QColor(it.next().captured(1));
    return colors;
}

bool isRich(const QLabel* label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Every readable text of root as painted: a label's, a button's, a field's.
// The colour each is written in is the one its widget's style gives it, and
// each colour a rich text names; what lies behind it is read from the
// painted image, and a rich text's own backgrounds (a table's header row)
// are checked against its plain colour. Disabled controls are exempt, as
// WCAG has it; a checked or default button shows its on-accent colours,
// which the palette pairs cover.
QStringList auditPainted(QWidget* root, const QString& where)
{
    QStringList findings;
    root->ensurePolished();
    QCoreApplication::processEvents();
    const QImage image = root->grab().toImage();
    const QList<QScrollArea*> areas = root->findChildren<QScrollArea*>();
    const auto insideArea = [&](QWidget* w) {
        for (QScrollArea* area : areas) {
            if (area->widget() && area->widget()->isAncestorOf(w))
                return true;
        }
        return false;
    };

    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled() || insideArea(w))
            continue;
        QString text;
        const QColor plain = w->palette().color(w->foregroundRole());
        QList<QColor> colors{plain};
        QList<QColor> ownBackgrounds;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (isRich(label)) {
                colors += inlineColors(text, QStringLiteral("color"));
                ownBackgrounds = inlineColors(text, QStringLiteral("background"));
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->isCheckable() && button->isChecked())
                continue;
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
                continue;
            text = button->text();
        } else if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) {
            text = box->text();
            colors = {box->palette().color(QPalette::Text)};
        } else {
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        const QRect rect = QRect(w->mapTo(root, QPoint(0, 0)), w->size()) & image.rect();
        if (rect.isEmpty())
            continue;
        QList<QPair<QColor, QColor>> pairs;
        const QColor painted = backgroundIn(image, rect);
        for (const QColor& fg : colors)
            pairs.append({fg, painted});
        for (const QColor& bg : ownBackgrounds)
            pairs.append({plain, bg});
        for (const auto& [fg, bg] : pairs) {
            if (contrast(fg, bg) < minimumRatio)
                findings << QStringLiteral("%1: %2 \"%3\": %4")
                                .arg(where, QString::fromLatin1(w->metaObject()->className()),
                                     text.left(60), describe(fg, bg));
        }
    }
    for (QScrollArea* area : areas) {
        if (area->widget() && area->isVisibleTo(root) &&
            !insideArea(area)) // nested areas are reached through their own
            findings += auditPainted(area->widget(), where);
    }
    return findings;
}

// The rules of a style sheet: selector and declarations.
QList<QPair<QString, QHash<QString, QString>>> rules(const QString& sheet)
{
    QList<QPair<QString, QHash<QString, QString>>> out;
    const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^}]*)\\}"));
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QHash<QString, QString> declarations;
        for (const QString& d : m.captured(2).split(QLatin1Char(';'))) {
            const int colon = d.indexOf(QLatin1Char(':'));
            if (colon > 0)
                declarations.insert(d.left(colon).trimmed(), d.mid(colon + 1).trimmed());
        }
        out.append({m.captured(1).trimmed(), declarations});
    }
    return out;
}

// A push button's own sheet, state by state: the text colour of the state
// (or of the button at rest) on the fill of the state (or at rest). Hover
// and pressed colours never show in a still image, so they are read here.
QStringList auditButtonSheets(QWidget* root, const QString& where)
{
    QStringList findings;
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        QString base;
        QString baseColor;
        QString baseBackground;
        for (const auto& [selector, d] : rules(button->styleSheet())) {
            if (selector.contains(QLatin1String(":disabled")))
                continue;
            if (!selector.contains(QLatin1Char(':'))) {
                baseColor = d.value(QStringLiteral("color"));
                baseBackground = d.value(QStringLiteral("background"));
            }
            const QString color = d.value(QStringLiteral("color"), baseColor);
            const QString fill = d.value(QStringLiteral("background"), baseBackground);
            if (!QColor::isValidColorName(color) || !QColor::isValidColorName(fill) ||
                QColor::fromString(fill).alpha() < 255)
                continue; // transparent: what lies behind is read from the image
            if (contrast(QColor::fromString(color), QColor::fromString(fill)) < minimumRatio)
                findings << QStringLiteral("%1: button \"%2\" %3: %4")
                                .arg(where, button->text().trimmed(), selector,
                                     describe(QColor::fromString(color), QColor::fromString(fill)));
        }
    }
    return findings;
}

// The cells of a table with their own colours, and its header's text, on
// the table's background as painted.
QStringList auditTable(QTableView* table, const QString& where)
{
    QStringList findings;
    table->clearSelection();
    QCoreApplication::processEvents();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const QModelIndex item = table->model()->index(row, column);
            if (item.data().toString().isEmpty())
                continue;
            table->scrollTo(item);
            const QImage image = table->viewport()->grab().toImage();
            const QRect rect = table->visualRect(item) & image.rect();
            if (rect.isEmpty())
                continue;
            const QColor bg = backgroundIn(image, rect);
            const QBrush brush = item.data(Qt::ForegroundRole).value<QBrush>();
            const QColor fg = brush.style() == Qt::NoBrush ? table->palette().color(QPalette::Text)
                                                           : brush.color();
            if (contrast(fg, bg) < minimumRatio)
                findings << QStringLiteral("%1: cell %2,%3 \"%4\": %5")
                                .arg(where)
                                .arg(row)
                                .arg(column)
                                .arg(item.data().toString(), describe(fg, bg));
        }
    }
    return findings;
}

// The rectangle a widget covers in its window, as the window paints it.
QImage paintedArea(QWidget* w)
{
    QWidget* window = w->window();
    return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
}

// Every label's text as its pixels read on what lies behind them, taken from
// the window painted with the text and without it: the plain text, and in a
// rich text each part written in a colour of its own. Disabled labels are
// exempt, as WCAG has it.
QStringList auditLabelPixels(QWidget* root, const QString& where)
{
    QStringList findings;
    QCoreApplication::processEvents();
    const QRegularExpression named(QStringLiteral("color\\s*:\\s*#[0-9a-fA-F]{3,6}"));
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || !label->isEnabled() || label->visibleRegion().isEmpty())
            continue;
        const QString text = label->text();
        if (text.trimmed().isEmpty())
            continue;
        const QImage with = paintedArea(label);
        const auto withText = [&](const QString& shown) {
            label->setText(shown);
            const QImage image = paintedArea(label);
            label->setText(text);
            return image;
        };
        const QImage without = withText(QString());
        QList<QPair<QString, QImage>> parts;
        if (isRich(label)) {
            const QString plainOnly =
                QString(text).replace(named, QStringLiteral("color:transparent"));
            parts.append({QStringLiteral("its text"), withText(plainOnly)});
            if (named.match(text).hasMatch())
                parts.append({QStringLiteral("its coloured parts"),
                              withText(QStringLiteral("<span style='color:transparent'>") + text +
                                       QStringLiteral("</span>"))});
        } else {
            parts.append({QStringLiteral("its text"), with});
        }
        for (const auto& [part, image] : parts) {
            // A rich text with no such part, or a label hidden under another.
            if (image == without)
                continue;
            const double ratio = Contrast::paintedRatio(image, without);
            if (ratio < minimumRatio)
                findings << QStringLiteral("%1: label %2 \"%3\", %4: %5 as painted")
                                .arg(where, label->objectName(), text.left(60), part,
                                     QString::number(ratio, 'f', 2));
        }
    }
    return findings;
}

// Every button's icon on the button as painted: its strongest pixel, laid on
// the button's own background, at 3:1 or more.
QStringList auditIcons(QWidget* root, const QString& where)
{
    QStringList findings;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(root) || !button->isEnabled() || button->icon().isNull() ||
            button->visibleRegion().isEmpty())
            continue;
        const QImage painted = paintedArea(button);
        const QColor bg = backgroundIn(painted, painted.rect());
        QImage icon(button->iconSize(), QImage::Format_ARGB32_Premultiplied);
        icon.fill(bg);
        {
            QPainter p(&icon);
            const QIcon::State state = button->isChecked() ? QIcon::On : QIcon::Off;
            button->icon().paint(&p, icon.rect(), Qt::AlignCenter, QIcon::Normal, state);
        }
        QImage plain(icon.size(), icon.format());
        plain.fill(bg);
        const double ratio = Contrast::paintedRatio(icon, plain);
        if (ratio < Contrast::minimumIconRatio)
            findings << QStringLiteral("%1: icon of %2 \"%3\" on %4: %5")
                            .arg(where, button->objectName(), button->text(), bg.name(),
                                 QString::number(ratio, 'f', 2));
    }
    return findings;
}

// A colour laid on a background at coverage, as a painter blends the edge
// pixels of a stroke, 8 bits a channel.
QColor covering(const QColor& colour, const QColor& background, double coverage)
{
    const auto mix = [&](int c, int b) {
        return int(std::lround(coverage * c + (1 - coverage) * b));
    };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

// A desktop whose dialog buttons carry the style's standard icons.
class IconButtonsStyle : public QProxyStyle {
public:
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

DriverRecord sampleDriver(const QString& model)
{
    DriverRecord r;
    r.make = QStringLiteral("Acme");
    r.model = model;
    r.date_measured = QDate(2024, 3, 1);
    r.measured_by = QStringLiteral("bench");
    r.Re = 5.6;
    r.fs = 38.5;
    r.fs_verify = 40.0;
    r.Qms = 4.1;
    r.Qes = 0.42;
    r.Qts = 0.38;
    r.Vas = 0.042;
    r.BL = 7.2;
    r.mms = 0.021;
    r.Sd = 0.0215;
    r.Le = 0.0005;
    r.spl = 88;
    r.field_origins = FieldBit::Qts | FieldBit::Vas;
    r.user_entered_fields = FieldBit::Re | FieldBit::BL;
    return r;
}

// A page as the main window holds it: in the window's stack, with the
// window's page colour showing through.
std::unique_ptr<QMainWindow> inMainWindow(QWidget* page)
{
    auto host = std::make_unique<QMainWindow>();
    auto* stack = new QStackedWidget;
    stack->addWidget(page);
    host->setCentralWidget(stack);
    return host;
}

} // namespace

// Every text of the driver pages, in both themes, against what is behind it:
// at least 4.5:1 (WCAG AA for body text).
class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Theme::instance()->setMode(Theme::Dark);
        Theme::instance()->applyTo(qApp);
    }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    void ratio_data();
    void ratio();
    void palettePairs_data();
    void palettePairs();
    void pages_data();
    void pages();
    void impedanceSketch_data();
    void impedanceSketch();
    void paintedTexts_data();
    void paintedTexts();
    void progressText_data();
    void progressText();
    void smallTexts_data();
    void smallTexts();
    void dialogButtonIcons_data();
    void dialogButtonIcons();
    void controlMarks_data();
    void controlMarks();
    void placeholders_data();
    void placeholders();
    void fileStatusLine_data();
    void fileStatusLine();
    void focusRing_data();
    void focusRing();
    void focusOnThePages_data();
    void focusOnThePages();
};

// Hand-worked values: white has L = 1, black L = 0; #767676 has channels of
// 118/255 = 0.4627, linearised ((0.4627 + 0.055)/1.055)^2.4 = 0.1812.
void TestContrast::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor("#336699") << QColor("#336699") << 1.0;
    QTest::newRow("#767676 on white")
        << QColor("#767676") << QColor(Qt::white) << 1.05 / (0.1812 + 0.05);
    // Pure red: L = 0.2126; on white 1.05 / 0.2626.
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << 1.05 / 0.2626;
}

void TestContrast::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    COMPARE_NEAR(contrast(a, b), expected, 1e-3, 0);
}

// The palette's text colours on the surfaces the application style sheet
// and the pages set them on, and the on-accent text on every accent fill.
void TestContrast::palettePairs_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");

    using Getter = QColor (Theme::*)() const;
    struct Pair {
        const char* name;
        Getter text;
        Getter background;
    };
    const Pair pairs[] = {
        {"text on page", &Theme::textPrimary, &Theme::pageBg},
        {"text on panel", &Theme::textPrimary, &Theme::panelBg},
        {"text on sunken", &Theme::textPrimary, &Theme::sunkenBg},
        {"text on input", &Theme::textPrimary, &Theme::inputBg},
        {"text on focused input", &Theme::textPrimary, &Theme::inputBgFocus},
        {"text on menu bar", &Theme::textPrimary, &Theme::statusbarBg},
        {"text on border (clear buttons)", &Theme::textPrimary, &Theme::border},
        {"labels on panel", &Theme::textSecondary, &Theme::panelBg},
        {"labels on page", &Theme::textSecondary, &Theme::pageBg},
        {"labels on input (neutral buttons)", &Theme::textSecondary, &Theme::inputBg},
        {"labels on sidebar", &Theme::textSecondary, &Theme::sidebarBg},
        {"tabs and captions on page", &Theme::textMuted, &Theme::pageBg},
        {"captions on panel", &Theme::textMuted, &Theme::panelBg},
        {"read-only values on sunken", &Theme::textMuted, &Theme::sunkenBg},
        {"status bar", &Theme::textMuted, &Theme::statusbarBg},
        {"sidebar status", &Theme::textMuted, &Theme::sidebarBg},
        {"muted on input", &Theme::textMuted, &Theme::inputBg},
        {"units on page", &Theme::textUnit, &Theme::pageBg},
        {"units on panel", &Theme::textUnit, &Theme::panelBg},
        {"group titles on page", &Theme::accent, &Theme::pageBg},
        {"table headers on panel", &Theme::accent, &Theme::panelBg},
        {"accent on sunken (compare best, nav)", &Theme::accent, &Theme::sunkenBg},
        {"accent on focused input (filter)", &Theme::accent, &Theme::inputBgFocus},
        {"selected menu item", &Theme::accent, &Theme::inputBg},
        {"selected list item", &Theme::accentLight, &Theme::inputBg},
        {"result values on page", &Theme::accentLight, &Theme::pageBg},
        {"selection and default button", &Theme::textOnAccent, &Theme::accent},
        {"default button under the pointer", &Theme::textOnAccent, &Theme::accentHover},
        {"default button pressed", &Theme::textOnAccent, &Theme::accentPressed},
        {"on-accent on light accent (integrity)", &Theme::textOnAccent, &Theme::accentLight},
        {"on-accent on error (delete hover)", &Theme::textOnAccent, &Theme::error},
        {"errors on page", &Theme::error, &Theme::pageBg},
        {"errors on panel", &Theme::error, &Theme::panelBg},
        {"warnings on panel", &Theme::warn, &Theme::panelBg},
        {"plot tick labels on page", &Theme::plotTickText, &Theme::pageBg},
        {"plot legend text on plot", &Theme::plotTickText, &Theme::plotBg},
        {"plot hint and faint legend text on plot", &Theme::plotHint, &Theme::plotBg},
        {"outer axis labels on page", &Theme::plotHint, &Theme::pageBg},
        {"plot titles on page", &Theme::plotText, &Theme::pageBg},
        {"hover read-out title", &Theme::accentLight, &Theme::plotLegendBg},
    };
    const Getter surfaces[] = {&Theme::pageBg, &Theme::panelBg, &Theme::sunkenBg, &Theme::inputBg,
                               &Theme::inputBgFocus};
    const char* const surfaceNames[] = {"page", "panel", "sunken", "input", "focused input"};
    const Pair values[] = {
        {"success", &Theme::successText, nullptr},
        {"calculated", &Theme::calculatedText, nullptr},
        {"typed", &Theme::typedText, nullptr},
    };
    for (Theme::Mode mode : {Theme::Light, Theme::Dark}) {
        Theme::instance()->setMode(mode);
        const Theme* t = Theme::instance();
        for (const Pair& p : pairs)
            QTest::addRow("%s, %s", modeName(mode), p.name)
                << mode << (t->*p.text)() << (t->*p.background)();
        for (const Pair& v : values) {
            for (int i = 0; i < 5; ++i)
                QTest::addRow("%s, %s on %s", modeName(mode), v.name, surfaceNames[i])
                    << mode << (t->*v.text)() << (t->*surfaces[i])();
        }
    }
}

void TestContrast::palettePairs()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    Q_UNUSED(mode);
    QVERIFY2(contrast(text, background) >= minimumRatio, qPrintable(describe(text, background)));
}

// Each driver page and dialog with every part of it showing that holds
// text: hints, results, statuses, check tables, coloured values. "switched"
// builds the page in the other mode and switches live, as the Advanced
// Settings dialog does.
void TestContrast::pages_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("page");
    const char* const pages[] = {"quick",
                                 "datasheet",
                                 "list",
                                 "detail",
                                 "compare",
                                 "wizard",
                                 "filters",
                                 "datasheet saved as new",
                                 "enclosure, Sealed",
                                 "enclosure, Vented (Ported)",
                                 "enclosure, Bandpass 4th-order",
                                 "enclosure, Bandpass 6th-order",
                                 "enclosure, Infinite Baffle"};
    for (Theme::Mode mode : {Theme::Light, Theme::Dark}) {
        for (const char* page : pages) {
            QTest::addRow("%s, %s", modeName(mode), page) << mode << false << page;
            if (qstrcmp(page, "compare") != 0 && qstrcmp(page, "wizard") != 0)
                QTest::addRow("%s after a switch, %s", modeName(mode), page)
                    << mode << true << page;
        }
    }
}

void TestContrast::pages()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(bool, switched);
    QFETCH(QString, page);
    Theme* theme = Theme::instance();
    theme->setMode(switched ? (mode == Theme::Light ? Theme::Dark : Theme::Light) : mode);
    theme->applyTo(qApp);

    QTemporaryDir dir;
    DriverDatabase db(dir.filePath(QStringLiteral("drivers.db")));
    QVERIFY(db.open());
    QList<DriverRecord> stored = {sampleDriver(QStringLiteral("W8")),
                                  sampleDriver(QStringLiteral("T6"))};
    for (DriverRecord& r : stored)
        QVERIFY(db.saveDriver(r));

    ScriptedPrompter prompter;
    std::unique_ptr<QWidget> widget;
    QTableView* table = nullptr;
    // What the page shows once it is built and filled.
    std::function<void()> fill;
    if (page == QLatin1String("quick")) {
        auto* quick = new QuickEntryWidget(&db);
        widget.reset(quick);
        fill = [quick] {
            const QList<QPair<const char*, double>> values = {
                {"quickRSeries", 60}, {"quickRe", 6},      {"quickFs", 50},     {"quickVPeak", 0.5},
                {"quickF1", 40},      {"quickF2", 62.5},   {"quickDeltaM", 10}, {"quickFo", 40},
                {"quickDd", 200},     {"quickVZmin", 0.1}, {"quickF3", 2000}};
            for (const auto& [name, value] : values)
                quick->findChild<QDoubleSpinBox*>(QLatin1String(name))->setValue(value);
            quick->findChild<QLineEdit*>(QStringLiteral("quickMake"))->setText("Acme");
            quick->findChild<QLineEdit*>(QStringLiteral("quickModel"))->setText("W8");
            quick->findChild<QPushButton*>(QStringLiteral("quickCalculate"))->click();
        };
    } else if (page.startsWith(QLatin1String("datasheet"))) {
        auto* datasheet = new DatasheetEntryWidget(&db);
        widget.reset(datasheet);
        const bool asNew = page.endsWith(QLatin1String("as new"));
        fill = [datasheet, stored, asNew, &prompter] {
            datasheet->loadRecord(stored.first());
            // The values the buttons would compute stay empty.
            prompter.queueButton(QMessageBox::No);
            datasheet->findChild<QDoubleSpinBox*>(QStringLiteral("XmaxBox"))->setValue(5);
            datasheet->findChild<QDoubleSpinBox*>(QStringLiteral("splBox"))->setValue(0);
            datasheet->findChild<QPushButton*>(QStringLiteral("integrityButton"))->click();
            datasheet
                ->findChild<QPushButton*>(asNew ? QStringLiteral("saveAsNewButton")
                                                : QStringLiteral("saveButton"))
                ->click();
        };
    } else if (page == QLatin1String("list") || page == QLatin1String("filters")) {
        auto* list = new DriverListWidget(&db);
        widget.reset(list);
        table = list->findChild<QTableView*>(QStringLiteral("driverTable"));
        if (page == QLatin1String("filters"))
            fill = [list] {
                list->findChild<QPushButton*>(QStringLiteral("filterButton"))->click();
                list->findChild<QDoubleSpinBox*>(QStringLiteral("fsMinSpin"))->setValue(30);
            };
    } else if (page == QLatin1String("detail")) {
        auto* detail = new DriverDetailWidget;
        widget.reset(detail);
        detail->setDriver(stored.first());
        // Listened to, as in the main window.
        connect(detail, &DriverDetailWidget::useRequested, this, [] {});
    } else if (page == QLatin1String("compare")) {
        auto* dialog = new CompareDialog(stored);
        widget.reset(dialog);
        table = dialog->findChild<QTableWidget*>(QStringLiteral("compareTable"));
    } else if (page == QLatin1String("wizard")) {
        widget.reset(new TSWizard);
    } else if (page.startsWith(QLatin1String("enclosure, "))) {
        auto* enclosure = new EnclosureWidget(&db);
        widget.reset(enclosure);
        const QString type = page.section(QStringLiteral(", "), 1);
        fill = [enclosure, stored, type] {
            enclosure->addModelForDriver(stored.first());
            auto* types = enclosure->findChild<QComboBox*>(QStringLiteral("encTypeCombo"));
            types->setCurrentIndex(types->findText(type));
        };
    }
    QVERIFY(widget);
    // A page sits in the main window's stack, and shows the window's page
    // colour through; a dialog is a window of its own.
    QWidget* const shown = widget.get();
    if (!qobject_cast<QDialog*>(shown))
        widget = inMainWindow(widget.release());
    QWidget* window = widget.get();
    window->resize(1400, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (fill)
        fill();
    if (switched)
        theme->setMode(mode);
    QCOMPARE(theme->mode(), mode);

    QStringList findings;
    if (auto* wizard = qobject_cast<TSWizard*>(shown)) {
        // Every page in turn, with readings that show its hints.
        wizard->setField(QStringLiteral("make"), QStringLiteral("Acme"));
        wizard->setField(QStringLiteral("model"), QStringLiteral("W8"));
        const QList<QPair<const char*, QVariant>> fields = {
            {"Re", 6.0},        {"vmeas", 1.0},   {"rs", 60.0},  {"fs", 50.0},
            {"Vpeak", 0.5},     {"f1", 40.0},     {"f2", 70.0},  {"fo", 40.0},
            {"deltaM_g", 10.0}, {"Dd_mm", 200.0}, {"Zmin", 0.1}, {"f3", 2000.0}};
        for (int guard = 0; guard < 10; ++guard) {
            for (const auto& [name, value] : fields)
                wizard->setField(QLatin1String(name), value);
            findings +=
                auditPainted(wizard, QStringLiteral("wizard page %1").arg(wizard->currentId()));
            findings += auditButtonSheets(wizard, QStringLiteral("wizard"));
            if (wizard->currentId() == wizard->pageIds().last())
                break;
            wizard->next();
        }
        prompter.queueButton(QMessageBox::Yes);
        wizard->reject();
    } else if (page.startsWith(QLatin1String("enclosure, "))) {
        // Each tab of the design's values in turn: the port's headings show
        // on its tab alone.
        QTabWidget* tabs = nullptr;
        for (QTabWidget* t : window->findChildren<QTabWidget*>())
            if (t->objectName() != QLatin1String("encPlotTabs"))
                tabs = t;
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            findings += auditPainted(window, page + QStringLiteral(", ") + tabs->tabText(i));
        }
        findings += auditButtonSheets(window, page);
    } else {
        findings += auditPainted(window, page);
        findings += auditButtonSheets(window, page);
    }
    if (table) {
        findings += auditTable(table, page);
        // The header's text on the header, as painted.
        QHeaderView* header = table->horizontalHeader();
        const QImage image = table->grab().toImage();
        const QColor bg = backgroundIn(
            image, QRect(header->mapTo(table, QPoint(0, 0)), header->size()) & image.rect());
        const QColor fg = theme->accent();
        if (contrast(fg, bg) < minimumRatio)
            findings << QStringLiteral("%1: header: %2").arg(page, describe(fg, bg));
    }
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

void TestContrast::impedanceSketch_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::newRow("light") << Theme::Light;
    QTest::newRow("dark") << Theme::Dark;
}

// The sketch paints its own texts: each label's pen against the sketch as
// painted behind it.
void TestContrast::impedanceSketch()
{
    QFETCH(Theme::Mode, mode);
    Theme::instance()->setMode(mode);
    const QSize size(460, 180);
    ImpedanceDiagram diagram;
    diagram.resize(size);
    RecordingDevice device(size);
    diagram.render(&device);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    diagram.render(&image);

    QStringList findings;
    QCOMPARE(device.engine.texts.isEmpty(), false);
    for (const TextRecorder::Text& t : device.engine.texts) {
        const QColor bg = backgroundIn(image, t.box.adjusted(-2, -2, 2, 2) & image.rect());
        if (contrast(t.color, bg) < minimumRatio)
            findings << QStringLiteral("\"%1\": %2").arg(t.text, describe(t.color, bg));
    }
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    // Not the light sketch on a dark page.
    if (mode == Theme::Dark)
        QVERIFY(Contrast::luminance(image.pixelColor(2, 2)) < 0.05);
}

// The texts and icons as their pixels read, not by the colours asked for:
// every label at 4.5:1, every icon at 3:1, in both themes. The main window
// shows its sidebar and the enclosure page with a design on it.
void TestContrast::paintedTexts_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("page");
    for (Theme::Mode mode : {Theme::Light, Theme::Dark})
        for (const char* page :
             {"main window", "list", "detail", "compare", "quick", "datasheet", "filters"})
            QTest::addRow("%s, %s", modeName(mode), page) << mode << QString::fromLatin1(page);
}

void TestContrast::paintedTexts()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, page);
    Theme* theme = Theme::instance();
    theme->setMode(mode);
    theme->applyTo(qApp);

    QTemporaryDir dir;
    DriverDatabase db(dir.filePath(QStringLiteral("drivers.db")));
    QVERIFY(db.open());
    QList<DriverRecord> stored = {sampleDriver(QStringLiteral("W8")),
                                  sampleDriver(QStringLiteral("T6"))};
    for (DriverRecord& r : stored)
        QVERIFY(db.saveDriver(r));

    ScriptedPrompter prompter;
    std::unique_ptr<QWidget> window;
    if (page == QLatin1String("main window")) {
        // The window opens the library in the test's home, alone.
        db.close();
        DriverRecord r = stored.first();
        r.id = -1;
        {
            DriverDatabase library;
            QVERIFY(library.open());
            QVERIFY(library.saveDriver(r));
        }
        auto* main = new MainWindow;
        window.reset(main);
        auto* enclosure = main->findChild<EnclosureWidget*>();
        QVERIFY(enclosure);
        enclosure->refreshDriverList();
        enclosure->addModelForDriver(r.id);
        QVERIFY(!enclosure->designs().isEmpty());
    } else if (page == QLatin1String("compare")) {
        window.reset(new CompareDialog(stored));
    } else {
        QWidget* shown = nullptr;
        if (page == QLatin1String("list") || page == QLatin1String("filters"))
            shown = new DriverListWidget(&db);
        else if (page == QLatin1String("detail")) {
            auto* detail = new DriverDetailWidget;
            detail->setDriver(stored.first());
            connect(detail, &DriverDetailWidget::useRequested, this, [] {});
            shown = detail;
        } else if (page == QLatin1String("quick"))
            shown = new QuickEntryWidget(&db);
        else
            shown = new DatasheetEntryWidget(&db);
        window = inMainWindow(shown);
    }
    window->resize(1400, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (page == QLatin1String("filters"))
        window->findChild<QPushButton*>(QStringLiteral("filterButton"))->click();
    if (page == QLatin1String("list") || page == QLatin1String("filters")) {
        // A search typed: its clear button shows.
        auto* search = window->findChild<QLineEdit*>(QStringLiteral("searchEdit"));
        QVERIFY(search);
        search->setText(QStringLiteral("W"));
    }

    QStringList findings = auditLabelPixels(window.get(), page);
    findings += auditIcons(window.get(), page);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

// The percentage on the import's progress bar, as painted, over the filled
// part of the bar, the empty part, and half of each.
void TestContrast::progressText_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<int>("value"); // of 1000
    for (Theme::Mode mode : {Theme::Light, Theme::Dark})
        for (const int value : {1000, 0, 500})
            QTest::addRow("%s, %d %%", modeName(mode), value / 10) << mode << value;
}

void TestContrast::progressText()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(int, value);
    Theme::instance()->setMode(mode);
    Theme::instance()->applyTo(qApp);
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // As the prompter's progress shows it.
    QProgressDialog dialog(QStringLiteral("Importing drivers…"), QStringLiteral("Cancel"), 0, 1000,
                           &window);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setValue(value);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* bar = dialog.findChild<QProgressBar*>();
    QVERIFY(bar);
    QVERIFY(bar->isTextVisible());
    const QImage with = paintedArea(bar);
    bar->setTextVisible(false);
    const QImage without = paintedArea(bar);
    bar->setTextVisible(true);
    QVERIFY(with != without);
    const double ratio = Contrast::paintedRatio(with, without);
    QVERIFY2(ratio >= minimumRatio, qPrintable(QString::number(ratio, 'f', 2)));
}

// The colours of the small texts (captions, statuses and the list's legend
// at 8 to 8.5 pt, units, the plots' ticks and hints) on every surface they
// are set on, as the thin
// strokes of small glyphs paint them: at 84 % of the colour, the most of a
// pixel such a stroke was measured to cover in the list's legend word and
// the enclosure page's voice-coil line, they still read at 4.5:1; and the
// labels' colour reads more strongly than the captions' on each.
void TestContrast::smallTexts_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("labels");
    QTest::addColumn<QColor>("background");
    using Getter = QColor (Theme::*)() const;
    const std::pair<Getter, const char*> surfaces[] = {{&Theme::pageBg, "page"},
                                                       {&Theme::panelBg, "panel"},
                                                       {&Theme::sunkenBg, "sunken"},
                                                       {&Theme::inputBg, "input"},
                                                       {&Theme::inputBgFocus, "focused input"},
                                                       {&Theme::statusbarBg, "status bar"},
                                                       {&Theme::sidebarBg, "sidebar"}};
    for (Theme::Mode mode : {Theme::Light, Theme::Dark}) {
        Theme::instance()->setMode(mode);
        const Theme* t = Theme::instance();
        for (const auto& [surface, name] : surfaces) {
            QTest::addRow("%s, captions on %s", modeName(mode), name)
                << t->textMuted() << t->textSecondary() << (t->*surface)();
            QTest::addRow("%s, units on %s", modeName(mode), name)
                << t->textUnit() << t->textSecondary() << (t->*surface)();
        }
        // A plot's tick labels, legend rows and outer axis labels, the
        // stronger plot text as their labels.
        const std::pair<Getter, const char*> plotSurfaces[] = {
            {&Theme::plotBg, "plot"}, {&Theme::pageBg, "page"}, {&Theme::plotLegendBg, "read-out"}};
        for (const auto& [surface, name] : plotSurfaces) {
            QTest::addRow("%s, plot ticks on %s", modeName(mode), name)
                << t->plotTickText() << t->plotText() << (t->*surface)();
            QTest::addRow("%s, plot hints on %s", modeName(mode), name)
                << t->plotHint() << t->plotTickText() << (t->*surface)();
        }
    }
}

void TestContrast::smallTexts()
{
    QFETCH(QColor, text);
    QFETCH(QColor, labels);
    QFETCH(QColor, background);
    const QColor stroke = covering(text, background, 0.84);
    QVERIFY2(contrast(stroke, background) >= minimumRatio,
             qPrintable(describe(stroke, background) + QStringLiteral(" of ") + text.name()));
    QVERIFY2(contrast(labels, background) > contrast(text, background),
             qPrintable(describe(labels, background) + QStringLiteral(" vs ") +
                        describe(text, background)));
}

// The marks that show a control and its state are graphics: the ring of an
// unchecked radio button or check box reads at 3:1 on the surface it stands
// on and on its own fill, and a scroll bar's handle on its groove, as
// painted, in both themes.
void TestContrast::controlMarks_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("surface");
    for (Theme::Mode mode : {Theme::Light, Theme::Dark})
        for (const char* surface : {"%page%", "%panel%", "%sunken%"})
            QTest::addRow("%s, on %s", modeName(mode), surface)
                << mode << QString::fromLatin1(surface);
}

void TestContrast::controlMarks()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, surface);
    Theme* theme = Theme::instance();
    theme->setMode(mode);
    theme->applyTo(qApp);
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    host.setAttribute(Qt::WA_StyledBackground);
    host.setStyleSheet(
        Theme::expand(QStringLiteral("QWidget#host { background: %1; }").arg(surface)));
    auto* layout = new QVBoxLayout(&host);
    auto* radio = new QRadioButton(QStringLiteral("Peak-to-peak"));
    auto* check = new QCheckBox(QStringLiteral("Fixed"));
    auto* bar = new QScrollBar(Qt::Vertical);
    bar->setRange(0, 100);
    bar->setPageStep(20);
    bar->setFixedHeight(200);
    layout->addWidget(radio);
    layout->addWidget(check);
    layout->addWidget(bar);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QColor ground = QColor::fromString(Theme::expand(surface));
    const QColor fill = theme->inputBg();

    QStringList findings;
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(radio), static_cast<QAbstractButton*>(check)}) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect mark = button->style()->subElementRect(qobject_cast<QRadioButton*>(button)
                                                               ? QStyle::SE_RadioButtonIndicator
                                                               : QStyle::SE_CheckBoxIndicator,
                                                           &option, button);
        QVERIFY(!mark.isEmpty());
        const QImage image = button->grab(mark).toImage();
        double onGround = 1;
        double onFill = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                onGround = std::max(onGround, contrast(c, ground));
                onFill = std::max(onFill, contrast(c, fill));
            }
        for (const auto& [ratio, what] :
             {std::pair{onGround, "surface"}, std::pair{onFill, "fill"}})
            if (ratio < Contrast::minimumIconRatio)
                findings << QStringLiteral("%1's ring on its %2: %3:1")
                                .arg(button->text(), QLatin1String(what))
                                .arg(ratio, 0, 'f', 2);
    }
    const QImage barImage = bar->grab().toImage();
    const QColor handle = barImage.pixelColor(barImage.width() / 2, 4);
    const QColor groove = barImage.pixelColor(barImage.width() / 2, barImage.height() - 4);
    if (contrast(handle, groove) < Contrast::minimumIconRatio)
        findings
            << QStringLiteral("scroll bar handle on its groove: %1").arg(describe(handle, groove));
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

// Where the desktop gives dialog buttons icons, no button of the program's
// dialogs shows one that does not read on it: in both themes.
void TestContrast::dialogButtonIcons_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("dialog");
    for (Theme::Mode mode : {Theme::Light, Theme::Dark})
        for (const char* dialog : {"compare", "settings", "progress"})
            QTest::addRow("%s, %s", modeName(mode), dialog) << mode << QString::fromLatin1(dialog);
}

void TestContrast::dialogButtonIcons()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, dialog);
    // The program's own style again afterwards.
    const auto restore = qScopeGuard([] {
        QApplication::setStyle(QStringLiteral("Fusion"));
        Theme::instance()->applyTo(qApp);
    });
    QApplication::setStyle(new IconButtonsStyle);
    Theme::instance()->setMode(mode);
    Theme::instance()->applyTo(qApp);

    std::unique_ptr<QDialog> shown;
    if (dialog == QLatin1String("compare"))
        shown = std::make_unique<CompareDialog>(QList<DriverRecord>{
            sampleDriver(QStringLiteral("W8")), sampleDriver(QStringLiteral("T6"))});
    else if (dialog == QLatin1String("settings"))
        shown = std::make_unique<AdvancedSettingsDialog>(AirConditions(), PlotRanges());
    else
        shown = std::make_unique<QProgressDialog>(QStringLiteral("Importing drivers…"),
                                                  QStringLiteral("Cancel"), 0, 1000);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QList<QAbstractButton*> buttons = shown->findChildren<QAbstractButton*>();
    QVERIFY(!buttons.isEmpty());
    const QStringList findings = auditIcons(shown.get(), dialog);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

// The enclosure page's file status line under FILES, once a file was saved
// or loaded, in both themes and after a switch: by its colour on what is
// painted behind it, and by its pixels.
void TestContrast::fileStatusLine_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");
    for (Theme::Mode mode : {Theme::Light, Theme::Dark})
        for (const bool switched : {false, true}) {
            const char* when = switched ? " after a switch" : "";
            QTest::addRow("%s%s, model saved", modeName(mode), when)
                << mode << switched << "saveModelButton"
                << "Saved: design.corvm";
            QTest::addRow("%s%s, project loaded", modeName(mode), when)
                << mode << switched << "loadProjectButton"
                << "Project loaded: design.corvp";
        }
}

void TestContrast::fileStatusLine()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(bool, switched);
    QFETCH(QString, button);
    QFETCH(QString, status);
    Theme* theme = Theme::instance();
    theme->setMode(switched ? (mode == Theme::Light ? Theme::Dark : Theme::Light) : mode);
    theme->applyTo(qApp);
    QTemporaryDir dir;
    DriverDatabase db(dir.filePath(QStringLiteral("drivers.db")));
    QVERIFY(db.open());
    DriverRecord r = sampleDriver(QStringLiteral("W8"));
    QVERIFY(db.saveDriver(r));
    ScriptedPrompter prompter;
    auto* enclosure = new EnclosureWidget(&db);
    const std::unique_ptr<QMainWindow> host = inMainWindow(enclosure);
    host->resize(1400, 900);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    enclosure->addModelForDriver(r);
    if (button == QLatin1String("loadProjectButton")) {
        prompter.queueFileName(dir.filePath(QStringLiteral("design.corvp")));
        host->findChild<QPushButton*>(QStringLiteral("saveProjectButton"))->click();
    }
    prompter.queueFileName(dir.filePath(button == QLatin1String("saveModelButton")
                                            ? QStringLiteral("design.corvm")
                                            : QStringLiteral("design.corvp")));
    host->findChild<QPushButton*>(button)->click();
    if (switched)
        theme->setMode(mode);
    QCOMPARE(theme->mode(), mode);
    auto* line = host->findChild<QLabel*>(QStringLiteral("fileStatusLabel"));
    QVERIFY(line);
    QCOMPARE(line->text(), status);
    QVERIFY(line->isVisibleTo(host.get()) && !line->visibleRegion().isEmpty());
    QCoreApplication::processEvents();
    const QImage image = host->grab().toImage();
    const QColor fg = line->palette().color(line->foregroundRole());
    const QColor bg =
        backgroundIn(image, QRect(line->mapTo(host.get(), QPoint(0, 0)), line->size()));
    QVERIFY2(contrast(fg, bg) >= minimumRatio, qPrintable(describe(fg, bg)));
    // Its pixels, the rest of the window's labels with it.
    const QStringList findings = auditLabelPixels(line->parentWidget(), QStringLiteral("FILES"));
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

namespace {

// The button and the few pixels about it, where a ring around it lies.
constexpr int aroundButton = 4;
QImage paintedAround(QWidget* w)
{
    QWidget* window = w->window();
    return window
        ->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())
                   .adjusted(-aroundButton, -aroundButton, aroundButton, aroundButton))
        .toImage();
}

// How a button shows keyboard focus: the strongest change of any pixel about
// it from the button without focus to the button with it, as painted. Focus
// moves by Tab, as a keyboard user moves it.
double focusChange(QPushButton* button, QWidget* elsewhere)
{
    elsewhere->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage without = paintedAround(button);
    button->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage with = paintedAround(button);
    return Contrast::paintedRatio(with, without);
}

} // namespace

// A push button with keyboard focus differs from itself without by 3:1 (a
// focus indicator is a graphic), plain and default, on every surface a
// button stands on, in both themes, and its ring reads at 3:1 on the
// surface; the button keeps its size.
void TestContrast::focusRing_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<bool>("isDefault");
    for (Theme::Mode mode : {Theme::Light, Theme::Dark})
        for (const char* surface : {"%page%", "%panel%", "%sunken%"})
            for (const bool isDefault : {false, true})
                QTest::addRow("%s, %s on %s", modeName(mode), isDefault ? "default" : "plain",
                              surface)
                    << mode << QString::fromLatin1(surface) << isDefault;
}

void TestContrast::focusRing()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, surface);
    QFETCH(bool, isDefault);
    Theme* theme = Theme::instance();
    theme->setMode(mode);
    theme->applyTo(qApp);
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    host.setAttribute(Qt::WA_StyledBackground);
    host.setStyleSheet(
        Theme::expand(QStringLiteral("QWidget#host { background: %1; }").arg(surface)));
    auto* layout = new QVBoxLayout(&host);
    auto* button = new QPushButton(QStringLiteral("Refresh"));
    auto* other = new QLineEdit;
    button->setDefault(isDefault);
    layout->addWidget(button);
    layout->addWidget(other);
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    const QSize before = button->size();
    const double change = focusChange(button, other);
    QVERIFY(button->hasFocus());
    QVERIFY2(change >= Contrast::minimumIconRatio, qPrintable(QString::number(change, 'f', 2)));
    QCOMPARE(button->size(), before);
    // The ring, just outside the button, on the surface.
    const QImage focused = paintedAround(button);
    const QColor ring = focused.pixelColor(aroundButton - 3, focused.height() / 2);
    const QColor ground = QColor::fromString(Theme::expand(surface));
    QVERIFY2(contrast(ring, ground) >= Contrast::minimumIconRatio,
             qPrintable(describe(ring, ground)));
    // It goes with the focus.
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(paintedAround(button).pixelColor(aroundButton - 3, focused.height() / 2), ground);
}

// Every push button of the pages shows its focus at 3:1, the pages' own
// button sheets included.
void TestContrast::focusOnThePages_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("page");
    for (Theme::Mode mode : {Theme::Light, Theme::Dark})
        for (const char* page : {"datasheet", "list", "detail", "enclosure"})
            QTest::addRow("%s, %s", modeName(mode), page) << mode << QString::fromLatin1(page);
}

void TestContrast::focusOnThePages()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, page);
    Theme* theme = Theme::instance();
    theme->setMode(mode);
    theme->applyTo(qApp);
    QTemporaryDir dir;
    DriverDatabase db(dir.filePath(QStringLiteral("drivers.db")));
    QVERIFY(db.open());
    DriverRecord r = sampleDriver(QStringLiteral("W8"));
    QVERIFY(db.saveDriver(r));
    ScriptedPrompter prompter;
    QWidget* shown = nullptr;
    if (page == QLatin1String("datasheet")) {
        auto* datasheet = new DatasheetEntryWidget(&db);
        datasheet->loadRecord(r);
        shown = datasheet;
    } else if (page == QLatin1String("list")) {
        shown = new DriverListWidget(&db);
    } else if (page == QLatin1String("detail")) {
        auto* detail = new DriverDetailWidget;
        detail->setDriver(r);
        connect(detail, &DriverDetailWidget::useRequested, this, [] {});
        shown = detail;
    } else {
        auto* enclosure = new EnclosureWidget(&db);
        enclosure->addModelForDriver(r);
        shown = enclosure;
    }
    const std::unique_ptr<QMainWindow> host = inMainWindow(shown);
    host->resize(1400, 900);
    host->show();
    QApplication::setActiveWindow(host.get());
    QVERIFY(QTest::qWaitForWindowActive(host.get()));
    // Where the focus rests between the buttons: a field of the window's own.
    auto* elsewhere = new QLineEdit;
    host->statusBar()->addWidget(elsewhere);
    elsewhere->show();
    QStringList findings;
    int checked = 0;
    for (QPushButton* button : host->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || button->focusPolicy() == Qt::NoFocus ||
            button->visibleRegion().isEmpty())
            continue;
        ++checked;
        const double change = focusChange(button, elsewhere);
        if (change < Contrast::minimumIconRatio)
            findings << QStringLiteral("%1 \"%2\": %3")
                            .arg(button->objectName(), button->text().trimmed(),
                                 QString::number(change, 'f', 2));
    }
    QVERIFY(checked > 0);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

CORVANE_TEST_MAIN(TestContrast)
#include "tst_contrast.moc"

void TestContrast::placeholders_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("page");
    for (Theme::Mode mode : {Theme::Light, Theme::Dark}) {
        for (const char* page : {"datasheet", "quick", "list"}) {
            QTest::addRow("%s, %s", modeName(mode), page) << mode << false << page;
            QTest::addRow("%s after a switch, %s", modeName(mode), page) << mode << true << page;
        }
    }
}

// A field's placeholder reads at 4.5:1 on the field, resting or focused, in
// both modes and after a switch: by its colour, and by its darkest (or
// lightest) painted pixel against the field as painted.
void TestContrast::placeholders()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(bool, switched);
    QFETCH(QString, page);
    Theme* theme = Theme::instance();
    theme->setMode(switched ? (mode == Theme::Light ? Theme::Dark : Theme::Light) : mode);
    theme->applyTo(qApp);
    QTemporaryDir dir;
    DriverDatabase db(dir.filePath(QStringLiteral("drivers.db")));
    QVERIFY(db.open());

    QWidget* shown = nullptr;
    if (page == QLatin1String("datasheet"))
        shown = new DatasheetEntryWidget(&db);
    else if (page == QLatin1String("quick"))
        shown = new QuickEntryWidget(&db);
    else
        shown = new DriverListWidget(&db);
    const std::unique_ptr<QMainWindow> host = inMainWindow(shown);
    host->resize(1400, 900);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    if (switched)
        theme->setMode(mode);

    QList<QWidget*> fields;
    for (QLineEdit* line : host->findChildren<QLineEdit*>()) {
        if (!line->placeholderText().isEmpty())
            fields << line;
    }
    for (QTextEdit* text : host->findChildren<QTextEdit*>()) {
        if (!text->placeholderText().isEmpty())
            fields << text;
    }
    QVERIFY(!fields.isEmpty());
    QStringList findings;
    for (QWidget* field : fields) {
        const QColor placeholder = field->palette().color(QPalette::PlaceholderText);
        for (const QColor& bg : {theme->inputBg(), theme->inputBgFocus()}) {
            const double ratio = Theme::contrastRatio(placeholder, bg);
            if (ratio < minimumRatio)
                findings << QStringLiteral("%1 placeholder colour: %2 on %3 = %4")
                                .arg(field->objectName(), placeholder.name(QColor::HexArgb),
                                     bg.name(), QString::number(ratio, 'f', 2));
        }
        // Inside its frame: the field's own fill and the placeholder on it.
        const QImage image = field->grab().toImage();
        const QRect inside = image.rect().adjusted(3, 3, -3, -3);
        const QColor bg = backgroundIn(image, inside);
        double best = 1;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                best = std::max(best, contrast(QColor(image.pixel(x, y)), bg));
        if (best < minimumRatio)
            findings << QStringLiteral("%1 placeholder as painted: %2 at best on %3")
                            .arg(field->objectName(), QString::number(best, 'f', 2), bg.name());
    }
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}
