/*
 * Checks the application's colour theme from end to end. It covers the colour each getter returns
 * in light and dark mode, token expansion in style-sheet text, storing the mode in settings, and
 * the live switch that rewrites each widget's own style sheet from old-mode colours to new-mode
 * colours. The tables at the top restate the designed palette apart from the theme, and filled()
 * turns token text into expected strings, so each test compares the theme against this second
 * copy. Tree and StyleChangeCounter supply widget hierarchies and restyle counts, and parseSheet
 * splits the theme's application style sheet into sections and rules for structural checks. Theme
 * is a singleton whose mode carries over between test functions, so most tests first call switchTo
 * to set the mode they start from.
 */
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The palette as designed, slot by slot, in the lower-case form a style
// sheet receives.
struct PaletteEntry {
    // The placeholder as written in sheet text, percent signs included, so a token never matches
    // inside a longer one such as %text2%.
    const char* token;
    const char* light;
    const char* dark;
};

// The slots in the order paletteColors() must return them. filled() replaces tokens in this order.
// Where two slots share a colour in one mode, the rewrite tests expect the earlier entry to
// decide; dark %border% and %grid% are both #262c36.
const PaletteEntry palette[] = {
    {"%page%", "#f4efe3", "#0e1116"},     {"%panel%", "#fbf8ee", "#161a21"},
    {"%sunken%", "#ece5d2", "#14181f"},   {"%inputFocus%", "#ffffff", "#1e2530"},
    {"%input%", "#fffdf6", "#1a1f28"},    {"%statusbar%", "#e8e0cb", "#0a0c10"},
    {"%border2%", "#a89e83", "#3a4150"},  {"%border%", "#cfc6ae", "#262c36"},
    {"%grid%", "#e1d9c2", "#262c36"},     {"%text2%", "#433d33", "#bab3a4"},
    {"%text%", "#1f1b14", "#e8e1d3"},     {"%muted%", "#4f493d", "#a4a095"},
    {"%disabled%", "#b5ac95", "#5a5a5a"}, {"%unit%", "#524b41", "#a6a197"},
    {"%onAccent%", "#fbf8ee", "#0e1116"}, {"%accentHov%", "#a25905", "#f59e0b"},
    {"%accentLt%", "#8c3f06", "#f5c887"}, {"%accentPr%", "#7c3d08", "#cb5e0a"},
    {"%accent%", "#a14a08", "#d97706"},   {"%error%", "#b91c1c", "#fca5a5"},
    {"%warn%", "#a14a08", "#fdba74"},
};

// Pairs a row name with a pointer to a Theme member function and its expected colour in each mode,
// so getters() can call any getter through one code path.
struct Getter {
    const char* name;
    QColor (Theme::*get)() const;
    const char* light;
    const char* dark;
};

// Besides the palette slots, this lists derived colours, some of which repeat a slot colour; light
// plotBg, for one, equals light %input%.
const Getter getterTable[] = {
    {"pageBg", &Theme::pageBg, "#f4efe3", "#0e1116"},
    {"panelBg", &Theme::panelBg, "#fbf8ee", "#161a21"},
    {"sunkenBg", &Theme::sunkenBg, "#ece5d2", "#14181f"},
    {"inputBgFocus", &Theme::inputBgFocus, "#ffffff", "#1e2530"},
    {"inputBg", &Theme::inputBg, "#fffdf6", "#1a1f28"},
    {"statusbarBg", &Theme::statusbarBg, "#e8e0cb", "#0a0c10"},
    {"borderStrong", &Theme::borderStrong, "#a89e83", "#3a4150"},
    {"border", &Theme::border, "#cfc6ae", "#262c36"},
    {"grid", &Theme::grid, "#e1d9c2", "#262c36"},
    {"textSecondary", &Theme::textSecondary, "#433d33", "#bab3a4"},
    {"textPrimary", &Theme::textPrimary, "#1f1b14", "#e8e1d3"},
    {"textMuted", &Theme::textMuted, "#4f493d", "#a4a095"},
    {"textDisabled", &Theme::textDisabled, "#b5ac95", "#5a5a5a"},
    {"textUnit", &Theme::textUnit, "#524b41", "#a6a197"},
    {"textOnAccent", &Theme::textOnAccent, "#fbf8ee", "#0e1116"},
    {"accentHover", &Theme::accentHover, "#a25905", "#f59e0b"},
    {"accentLight", &Theme::accentLight, "#8c3f06", "#f5c887"},
    {"accentPressed", &Theme::accentPressed, "#7c3d08", "#cb5e0a"},
    {"accent", &Theme::accent, "#a14a08", "#d97706"},
    {"error", &Theme::error, "#b91c1c", "#fca5a5"},
    {"warn", &Theme::warn, "#a14a08", "#fdba74"},
    {"plotBg", &Theme::plotBg, "#fffdf6", "#14181f"},
    {"sidebarBg", &Theme::sidebarBg, "#e8e0cb", "#0a0c10"},
    {"plotText", &Theme::plotText, "#1f1b14", "#e8e1d3"},
    {"plotTickText", &Theme::plotTickText, "#4f483e", "#aba69b"},
    {"plotHint", &Theme::plotHint, "#595343", "#9d9a91"},
    {"plotLegendBg", &Theme::plotLegendBg, "#fbf8ee", "#1a1f28"},
    {"successText", &Theme::successText, "#137237", "#86efac"},
    {"calculatedText", &Theme::calculatedText, "#166897", "#4aa3d8"},
    {"typedText", &Theme::typedText, "#2a712d", "#66bb6a"},
};

// Expected series colours by index. seriesLight[i] and seriesDark[i] are the same series, which
// paletteAndSeriesOrder holds to within 25 degrees of hue.
const char* const seriesLight[] = {"#b45309", "#2080f4", "#209500", "#ea0075",
                                   "#009580", "#404a75", "#f44a4a", "#8a8a0b",
                                   "#8a35b5", "#802a40", "#0095bf", "#8a754a"};
const char* const seriesDark[] = {"#f59e0b", "#2a80ff", "#2a9f20", "#ff3560", "#20bf95", "#cacaf4",
                                  "#f46a35", "#caca95", "#b56adf", "#ffaaaa", "#40bfdf", "#8a8a00"};

// Order in which the data functions generate rows: light first, then dark.
const Theme::Mode modes[] = {Theme::Light, Theme::Dark};

// The lower-case word used in row names, matching the value the tests expect in the stored
// setting.
const char* modeName(Theme::Mode mode)
{
    return mode == Theme::Light ? "light" : "dark";
}

// The opposite mode, which most tests switch to from their starting mode.
Theme::Mode other(Theme::Mode mode)
{
    return mode == Theme::Light ? Theme::Dark : Theme::Light;
}

// The text with every lower-case token written out in the given mode,
// worked out from the palette above rather than by the theme.
QString filled(const QString& text, Theme::Mode mode)
{
    // Each entry's token is replaced everywhere, in palette order. Replacements are plain hex
    // colours with no percent sign, so one replacement cannot form another token. Example:
    // filled("color:%accent%;", Light) gives "color:#a14a08;".
    QString out = text;
    for (const PaletteEntry& entry : palette)
        out.replace(QLatin1String(entry.token),
                    QLatin1String(mode == Theme::Light ? entry.light : entry.dark));
    return out;
}

// Builds one "color:TOKEN; " declaration per palette slot, in palette order, leaving out the named
// tokens, so filled() of the result covers many slots at once. Callers leave out slots whose
// colour an earlier slot shares in the mode involved.
QString tokensExcept(std::initializer_list<const char*> left)
{
    QString text;
    for (const PaletteEntry& entry : palette) {
        bool skip = false;
        // Compares string contents with qstrcmp, because the list holds separate literals, not the
        // table's own pointers.
        for (const char* l : left)
            skip = skip || qstrcmp(l, entry.token) == 0;
        if (!skip)
            text += QStringLiteral("color:%1; ").arg(QLatin1String(entry.token));
    }
    return text;
}

// Every mode change in this file goes through the singleton, so the mode, the stored setting and
// the live rewrite are shared state across tests.
void switchTo(Theme::Mode mode)
{
    Theme::instance()->setMode(mode);
}

// A window with a nested child, and a dialog that is both a window of its
// own and a child of the first window.
struct Tree {
    // Owns the window. The other three widgets are Qt children of it and are deleted with it when
    // the Tree goes out of scope.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* child = nullptr;
    QLabel* grandchild = nullptr;
    QDialog* dialog = nullptr;

    Tree()
    {
        window->setObjectName(QStringLiteral("window"));
        child = new QWidget(window.get());
        child->setObjectName(QStringLiteral("child"));
        grandchild = new QLabel(child);
        grandchild->setObjectName(QStringLiteral("grandchild"));
        // A QDialog given a parent is still a top-level window of its own, while findChild also
        // finds it among the window's descendants.
        dialog = new QDialog(window.get());
        dialog->setObjectName(QStringLiteral("dialog"));
    }

    // Maps a row's role string to a widget. findChild searches the whole subtree by object name
    // and returns null for an unknown role, which rewrite() checks.
    QWidget* byRole(const QString& role) const
    {
        if (role == QLatin1String("window"))
            return window.get();
        return window->findChild<QWidget*>(role);
    }
};

// Counts the style changes a widget receives.
class StyleChangeCounter : public QObject {
public:
    // Counting starts at installation, so restyles from polishing done before the counter exists
    // are not included.
    explicit StyleChangeCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // Returning false lets the event still reach the widget; it is only counted, not consumed.
        return false;
    }
};

// One rule of a style sheet: the section it stands in, its selector list
// and its declarations in order.
struct Rule {
    // Text of the most recent comment before the rule, trimmed, or empty if no comment came first.
    QString section;
    // Text before the opening brace with whitespace collapsed by simplified(); it is compared
    // verbatim with expected selector lists.
    QString selectors;
    // Name and value pairs in written order, both trimmed. A name that appears twice keeps both
    // pairs.
    QList<QPair<QString, QString>> declarations;

    // Returns the value of the first declaration with this name, or a null QString when the rule
    // has none.
    QString value(const QString& property) const
    {
        for (const auto& d : declarations)
            if (d.first == property)
                return d.second;
        return QString();
    }
};

QList<Rule> parseSheet(const QString& sheet, QStringList* sections)
{
    QList<Rule> rules;
    QString section;
    QString pending;
    qsizetype i = 0;
    while (i < sheet.size()) {
        // A comment opens a new section; its text names every following rule until the next
        // comment.
        if (sheet.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sheet.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            section = sheet.mid(i + 2, end - i - 2).trimmed();
            sections->append(section);
            i = end + 2;
        } else if (sheet[i] == QLatin1Char('{')) {
            const qsizetype end = sheet.indexOf(QLatin1Char('}'), i);
            if (end < 0)
                break;
            Rule rule;
            rule.section = section;
            rule.selectors = pending.simplified();
            // A trailing semicolon leaves an empty last part; it has no colon and is skipped
            // below.
            const QStringList parts = sheet.mid(i + 1, end - i - 1).split(QLatin1Char(';'));
            for (const QString& part : parts) {
                const qsizetype colon = part.indexOf(QLatin1Char(':'));
                // colon > 0 drops parts with no colon and parts that begin with one. The split is
                // at the first colon, so a value may itself contain colons.
                if (colon > 0)
                    rule.declarations.append(
                        {part.left(colon).trimmed(), part.mid(colon + 1).trimmed()});
            }
            rules.append(rule);
            // Selector text starts afresh after each rule.
            pending.clear();
            i = end + 1;
        } else {
            pending += sheet[i];
            ++i;
        }
    }
    return rules;
}

} // namespace

// Each checked behaviour pairs a _data function that builds rows with the test that reads them.
// The singleton's mode carries over between functions, and cleanup clears the application sheet
// after each one.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void getters_data();
    void getters();
    void paletteAndSeriesOrder_data();
    void paletteAndSeriesOrder();
    void expand_data();
    void expand();
    void saveStoresMode_data();
    void saveStoresMode();

    void setModeToCurrentChangesNothing_data();
    void setModeToCurrentChangesNothing();
    void listenerSeesNewMode_data();
    void listenerSeesNewMode();
    void rewrite_data();
    void rewrite();
    void untouchedSheetIsNotSetAgain_data();
    void untouchedSheetIsNotSetAgain();
    void widgetsMadeOrDeletedByListener_data();
    void widgetsMadeOrDeletedByListener();
    void roundTrip_data();
    void roundTrip();

    void applicationSheetHasNoTokensLeft_data();
    void applicationSheetHasNoTokensLeft();
    void applicationSheetSections();
    void applicationSheetRules_data();
    void applicationSheetRules();
    void tableHeadersKeepTheirCase_data();
    void tableHeadersKeepTheirCase();
    void applicationSheetTakesEffect_data();
    void applicationSheetTakesEffect();
    void applyTo();
};

void TestTheme::initTestCase()
{
    // The stored mode is read on first use, in any letter case.
    TestSupport::clearSettings();
    // Must run before anything calls Theme::instance(). The upper-case value is written first, and
    // the comparison below is the first use, when the stored mode is read.
    QSettings().setValue(QStringLiteral("ui/themeMode"), QStringLiteral("LIGHT"));
    QCOMPARE(Theme::instance()->mode(), Theme::Light);
}

void TestTheme::cleanup()
{
    // Runs after every test function and each data row, so an application sheet installed by one
    // row cannot restyle widgets in the next.
    qApp->setStyleSheet(QString());
}

void TestTheme::getters_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // One row per mode per getter. The row carries the table index, and getters() looks the
    // pointer up again from it.
    for (Theme::Mode mode : modes)
        for (int i = 0; i < int(std::size(getterTable)); ++i)
            QTest::addRow("%s %s", modeName(mode), getterTable[i].name)
                << mode << i
                << QString::fromLatin1(mode == Theme::Light ? getterTable[i].light
                                                            : getterTable[i].dark);
}

void TestTheme::getters()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QVERIFY(index >= 0 && index < int(std::size(getterTable)));
    const Getter& getter = getterTable[index];
    switchTo(mode);
    // Calls the member function through the pointer on the singleton, after the switch above.
    const QColor color = (Theme::instance()->*getter.get)();
    QVERIFY(color.isValid());
    // name(HexRgb) gives lower-case "#rrggbb", the tables' spelling; alpha is not compared.
    QCOMPARE(color.name(QColor::HexRgb), expected);
}

void TestTheme::paletteAndSeriesOrder_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    for (Theme::Mode mode : modes)
        QTest::newRow(modeName(mode)) << mode;
}

void TestTheme::paletteAndSeriesOrder()
{
    QFETCH(Theme::Mode, mode);
    switchTo(mode);
    // The slots must come back in the same order as palette, index for index, not merely as the
    // same set.
    const QList<QColor> slotColors = Theme::instance()->paletteColors();
    QCOMPARE(slotColors.size(), qsizetype(std::size(palette)));
    for (qsizetype i = 0; i < slotColors.size(); ++i)
        QCOMPARE(slotColors[i].name(QColor::HexRgb),
                 QLatin1String(mode == Theme::Light ? palette[i].light : palette[i].dark));
    const QList<QColor> series = Theme::instance()->seriesColors();
    QCOMPARE(series.size(), qsizetype(std::size(seriesLight)));
    // A design keeps its look across a switch: each place is one family of
    // hue in both modes.
    const QList<QColor> other =
        Theme::seriesColors(mode == Theme::Light ? Theme::Dark : Theme::Light);
    for (qsizetype i = 0; i < series.size(); ++i) {
        // Measures the hue distance around the circle. For hues 350 and 5, abs gives 345, and
        // min(345, 15) = 15, which is within the limit. The failing index is printed.
        const int apart = std::abs(series[i].hslHue() - other[i].hslHue()) % 360;
        QVERIFY2(std::min(apart, 360 - apart) <= 25, qPrintable(QString::number(i)));
    }
    for (qsizetype i = 0; i < series.size(); ++i)
        QCOMPARE(series[i].name(QColor::HexRgb),
                 QLatin1String(mode == Theme::Light ? seriesLight[i] : seriesDark[i]));
}

void TestTheme::expand_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    for (Theme::Mode mode : modes) {
        const char* m = modeName(mode);
        // One row per token, each expanding on its own.
        for (const PaletteEntry& entry : palette)
            QTest::addRow("%s %s", m, entry.token)
                << mode << QStringLiteral("color:%1;").arg(QLatin1String(entry.token))
                << QStringLiteral("color:%1;")
                       .arg(QLatin1String(mode == Theme::Light ? entry.light : entry.dark));
        // A realistic label sheet: only the token changes, and the other declarations pass through
        // untouched.
        QTest::addRow("%s label sheet", m)
            << mode << QStringLiteral("font-weight:bold; color:%accent%; font-size:10pt;")
            << QStringLiteral("font-weight:bold; color:%1; font-size:10pt;")
                   .arg(mode == Theme::Light ? "#a14a08" : "#d97706");
        // Every occurrence of a token is replaced, not just the first.
        QTest::addRow("%s token twice", m)
            << mode << QStringLiteral("color:%border%; background:%border%; max-height:1px;")
            << QStringLiteral("color:%1; background:%1; max-height:1px;")
                   .arg(mode == Theme::Light ? "#cfc6ae" : "#262c36");
        QTest::addRow("%s accent family", m)
            << mode << QStringLiteral("a:%accent%; b:%accentHov%; c:%accentLt%; d:%accentPr%;")
            << (mode == Theme::Light
                    ? QStringLiteral("a:#a14a08; b:#a25905; c:#8c3f06; d:#7c3d08;")
                    : QStringLiteral("a:#d97706; b:#f59e0b; c:#f5c887; d:#cb5e0a;"));
        // Tokens that share a prefix, written back to back, must each expand to their own slot's
        // colour.
        QTest::addRow("%s shared prefixes", m)
            << mode << QStringLiteral("%text%%text2% %input%%inputFocus% %border%%border2%")
            << (mode == Theme::Light
                    ? QStringLiteral("#1f1b14#433d33 #fffdf6#ffffff #cfc6ae#a89e83")
                    : QStringLiteral("#e8e1d3#bab3a4 #1a1f28#1e2530 #262c36#3a4150"));
        // Matching is exact and case-sensitive. Unknown names, other letter cases, Qt %1 markers,
        // percentages and a bare %% are left as written.
        QTest::addRow("%s no tokens", m)
            << mode << QStringLiteral("%TEXT_PRIMARY% %Accent% %ACCENT% %success% %1 100% %%")
            << QStringLiteral("%TEXT_PRIMARY% %Accent% %ACCENT% %success% %1 100% %%");
        // An empty input comes back empty.
        QTest::addRow("%s empty", m) << mode << QString() << QString();
    }
}

void TestTheme::expand()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    switchTo(mode);
    // expand is static but follows the singleton's current mode, so the expected value depends on
    // the switch above.
    QCOMPARE(Theme::expand(input), expected);
}

void TestTheme::saveStoresMode_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("stored");
    QTest::newRow("light") << Theme::Light << "light";
    QTest::newRow("dark") << Theme::Dark << "dark";
}

void TestTheme::saveStoresMode()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, stored);

    // Switching away first makes the next call a real change; a call with the current mode stores
    // nothing, as setModeToCurrentChangesNothing shows.
    switchTo(other(mode));
    switchTo(mode);
    QCOMPARE(QSettings().value(QStringLiteral("ui/themeMode")).toString(), stored);

    // Once the key is removed, save() alone must write the current mode back.
    TestSupport::clearSettings();
    Theme::instance()->save();
    QCOMPARE(QSettings().value(QStringLiteral("ui/themeMode")).toString(), stored);
}

void TestTheme::setModeToCurrentChangesNothing_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    for (Theme::Mode mode : modes)
        QTest::newRow(modeName(mode)) << mode;
}

void TestTheme::setModeToCurrentChangesNothing()
{
    QFETCH(Theme::Mode, mode);
    switchTo(mode);
    Tree tree;
    const QString sheet = QStringLiteral("color:#d97706; background:#b45309;");
    tree.child->setStyleSheet(sheet);
    const QString appSheet = QStringLiteral("QLabel { margin: 1px; }");
    qApp->setStyleSheet(appSheet);
    // Settings are cleared after the setup switch, so any write by setMode would show as a present
    // key.
    TestSupport::clearSettings();
    QSignalSpy spy(Theme::instance(), &Theme::themeChanged);

    Theme::instance()->setMode(mode);

    QCOMPARE(spy.count(), 0);
    QCOMPARE(Theme::instance()->mode(), mode);
    QVERIFY(!QSettings().contains(QStringLiteral("ui/themeMode")));
    QCOMPARE(tree.child->styleSheet(), sheet);
    QCOMPARE(qApp->styleSheet(), appSheet);
}

void TestTheme::listenerSeesNewMode_data()
{
    QTest::addColumn<Theme::Mode>("to");
    QTest::addColumn<QString>("stored");
    QTest::newRow("to light") << Theme::Light << "light";
    QTest::newRow("to dark") << Theme::Dark << "dark";
}

void TestTheme::listenerSeesNewMode()
{
    QFETCH(Theme::Mode, to);
    QFETCH(QString, stored);
    const Theme::Mode from = other(to);
    switchTo(from);
    Tree tree;
    // A sheet in the old mode's colours, as a widget built before the switch would carry it.
    const QString before = filled(QStringLiteral("color:%text%;"), from);
    tree.child->setStyleSheet(before);

    int calls = 0;
    QString seenStored;
    Theme::Mode seenMode = from;
    QString seenAccent;
    QString seenSheet;
    // Records, from inside the signal, the stored setting, the mode and a getter result, to check
    // that each already reflects the new mode when listeners run.
    const auto connection = connect(Theme::instance(), &Theme::themeChanged, this, [&] {
        ++calls;
        seenStored = QSettings().value(QStringLiteral("ui/themeMode")).toString();
        seenMode = Theme::instance()->mode();
        seenAccent = Theme::instance()->accent().name(QColor::HexRgb);
        seenSheet = tree.child->styleSheet();
    });
    switchTo(to);
    // Disconnected before the checks, because the lambda captures locals by reference and must not
    // run after this function returns.
    disconnect(connection);

    QCOMPARE(calls, 1);
    QCOMPARE(seenStored, stored);
    QCOMPARE(seenMode, to);
    // Inside the signal, the getter already returns the new mode's accent.
    QCOMPARE(seenAccent, filled(QStringLiteral("%accent%"), to));
    // Listeners run before the widgets' own sheets are rewritten.
    QCOMPARE(seenSheet, before);
    QCOMPARE(tree.child->styleSheet(), filled(QStringLiteral("color:%text%;"), to));
}

void TestTheme::rewrite_data()
{
    QTest::addColumn<Theme::Mode>("from");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("byListener");
    QTest::addColumn<QString>("expected");

    const Theme::Mode D = Theme::Dark;
    const Theme::Mode L = Theme::Light;

    // Every slot whose old colour is its own gets exactly the colour the new
    // mode gives it.
    const QString toLight = tokensExcept({"%grid%", "%onAccent%"});
    const QString toDark = tokensExcept({"%onAccent%", "%warn%"});
    QTest::newRow("dark to light, expanded sheet")
        << D << "child" << filled(toLight, D) << QString() << filled(toLight, L);
    QTest::newRow("light to dark, expanded sheet")
        << L << "child" << filled(toDark, L) << QString() << filled(toDark, D);

    // Colours that are old colours of another slot once written must not be
    // rewritten again, wherever the widget sits; the dialog is reached both
    // as a window and as a child.
    const QString chained = QStringLiteral("color:%accentHov%; border-color:%accentPr%;");
    // Covers every role, so the top window, nested children and the parented dialog are all
    // checked.
    for (const char* role : {"window", "child", "grandchild", "dialog"}) {
        QTest::addRow("dark to light, %s", role)
            << D << role << filled(chained, D) << QString() << filled(chained, L);
        QTest::addRow("light to dark, %s", role)
            << L << role << filled(chained, L) << QString() << filled(chained, D);
    }

    // A listener that rebuilt its sheet in the new colours keeps it.
    const QString accents =
        QStringLiteral("color:%accent%; background:%accentHov%; border:1px solid %accentPr%;");
    // The listener sets the sheet already in the new colours, and the pass after the signal must
    // leave it exactly as set.
    QTest::newRow("dark to light, listener's sheet")
        << D << "child" << filled(accents, D) << filled(accents, L) << filled(accents, L);
    QTest::newRow("light to dark, listener's sheet")
        << L << "child" << filled(accents, L) << filled(accents, D) << filled(accents, D);
    QTest::newRow("dark to light, listener's sheet on the dialog")
        << D << "dialog" << filled(accents, D) << filled(accents, L) << filled(accents, L);

    // Where two slots share an old colour, the earlier slot decides.
    QTest::newRow("dark border and grid") << D << "child"
                                          << "color:#262c36;" << QString() << "color:#cfc6ae;";
    QTest::newRow("dark page and on-accent") << D << "child"
                                             << "color:#0e1116;" << QString() << "color:#f4efe3;";
    QTest::newRow("light panel and on-accent") << L << "child"
                                               << "color:#fbf8ee;" << QString() << "color:#161a21;";
    // Light %accent% and %warn% are both #a14a08. %accent% comes first, so the result is #d97706,
    // not warn's #fdba74.
    QTest::newRow("light accent and warning") << L << "child"
                                              << "color:#a14a08;" << QString() << "color:#d97706;";

    // Literal palette colours follow in any letter case.
    QTest::newRow("dark to light, upper-case literal")
        << D << "child"
        << "color:#F59E0B;" << QString() << "color:#a25905;";
    QTest::newRow("light to dark, mixed-case literal")
        << L << "grandchild"
        << "color:#7C3d08;" << QString() << "color:#cb5e0a;";

    // Anything that is no palette colour stays as written.
    for (Theme::Mode mode : modes) {
        const char* m = modeName(mode);
        QTest::addRow("%s, fixed colour", m) << mode << "child"
                                             << "color:#27ae60;" << QString() << "color:#27ae60;";
        // These colours appear in neither palette column, so the rewrite leaves them as written.
        QTest::addRow("%s, series and plot colours", m)
            << mode << "child"
            << "color:#0f766e; background:#5eead4; border-color:#4a4f58;" << QString()
            << "color:#0f766e; background:#5eead4; border-color:#4a4f58;";
        QTest::addRow("%s, fixed and palette colour", m)
            << mode << "child" << filled(QStringLiteral("color:#27ae60; background:%page%;"), mode)
            << QString()
            << filled(QStringLiteral("color:#27ae60; background:%page%;"), other(mode));
        // "#ResultValue" and "#b4" in the selectors are object names, not colours. They must
        // survive while the declared palette colour changes.
        QTest::addRow("%s, object-name selector", m)
            << mode << "window"
            << filled(QStringLiteral(
                          "QLabel#ResultValue { color: %accent%; } QLabel#b4 { color: #27ae60; }"),
                      mode)
            << QString()
            << filled(QStringLiteral(
                          "QLabel#ResultValue { color: %accent%; } QLabel#b4 { color: #27ae60; }"),
                      other(mode));
        // No trailing semicolon: a colour that ends the text is still found and rewritten.
        QTest::addRow("%s, colour at the very end", m)
            << mode << "child" << filled(QStringLiteral("color:%text%"), mode) << QString()
            << filled(QStringLiteral("color:%text%"), other(mode));
    }
}

void TestTheme::rewrite()
{
    QFETCH(Theme::Mode, from);
    QFETCH(QString, role);
    QFETCH(QString, before);
    QFETCH(QString, byListener);
    QFETCH(QString, expected);

    switchTo(from);
    Tree tree;
    QWidget* widget = tree.byRole(role);
    QVERIFY(widget);
    widget->setStyleSheet(before);
    // A second themed widget beside the target checks that setting or rewriting one sheet does not
    // stop the pass from reaching the others.
    QString siblingSheet = filled(QStringLiteral("color:%muted%;"), from);
    // For the grandchild role, the sibling is the child, its parent, so target and sibling are
    // never the same widget.
    QWidget* sibling = role == QLatin1String("grandchild") ? tree.child : tree.grandchild;
    sibling->setStyleSheet(siblingSheet);

    // An empty byListener means the listener does nothing, and the pass alone decides the result.
    const auto connection = connect(Theme::instance(), &Theme::themeChanged, this, [&] {
        if (!byListener.isEmpty())
            widget->setStyleSheet(byListener);
    });
    switchTo(other(from));
    disconnect(connection);

    QCOMPARE(widget->styleSheet(), expected);
    QCOMPARE(sibling->styleSheet(), filled(QStringLiteral("color:%muted%;"), other(from)));
}

void TestTheme::untouchedSheetIsNotSetAgain_data()
{
    QTest::addColumn<Theme::Mode>("from");
    for (Theme::Mode mode : modes)
        QTest::newRow(modeName(mode)) << mode;
}

void TestTheme::untouchedSheetIsNotSetAgain()
{
    QFETCH(Theme::Mode, from);
    switchTo(from);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLabel(QStringLiteral("plain"));
    auto* fixed = new QLabel(QStringLiteral("fixed"));
    auto* themed = new QLabel(QStringLiteral("themed"));
    layout->addWidget(plain);
    layout->addWidget(fixed);
    layout->addWidget(themed);
    fixed->setStyleSheet(QStringLiteral("color:#27ae60;"));
    themed->setStyleSheet(filled(QStringLiteral("color:%accent%;"), from));
    qApp->setStyleSheet(Theme::instance()->styleSheet());
    // Showing the window and waiting for exposure polishes the labels before the counters exist,
    // so the counts cover only the switch.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    StyleChangeCounter plainCount(plain);
    StyleChangeCounter fixedCount(fixed);
    StyleChangeCounter themedCount(themed);
    switchTo(other(from));

    // The application sheet restyles every widget once; only a rewritten
    // sheet restyles its widget again.
    QCOMPARE(fixed->styleSheet(), QStringLiteral("color:#27ae60;"));
    // plainCount is the baseline: a label with no sheet of its own can only be restyled by the
    // application sheet.
    QCOMPARE(fixedCount.count, plainCount.count);
    QVERIFY(themedCount.count > plainCount.count);
}

void TestTheme::widgetsMadeOrDeletedByListener_data()
{
    QTest::addColumn<Theme::Mode>("from");
    for (Theme::Mode mode : modes)
        QTest::newRow(modeName(mode)) << mode;
}

void TestTheme::widgetsMadeOrDeletedByListener()
{
    QFETCH(Theme::Mode, from);
    const Theme::Mode to = other(from);
    switchTo(from);
    Tree tree;
    const QString sheet = QStringLiteral("color:%accent%; background:%accentHov%;");
    tree.child->setStyleSheet(filled(sheet, from));
    tree.grandchild->setStyleSheet(filled(sheet, from));
    // QPointer turns null if the label is deleted, so QVERIFY(made) shows that the new label
    // survived the pass after the signal.
    QPointer<QLabel> made;

    // A listener that rebuilds its content drops old widgets and adds new
    // ones already in the new colours.
    const auto connection = connect(Theme::instance(), &Theme::themeChanged, this, [&] {
        // Deletes a themed widget during the signal. The test passes only if the rewrite after the
        // signal does not reach the deleted label.
        delete tree.grandchild;
        tree.grandchild = nullptr;
        made = new QLabel(tree.child);
        made->setStyleSheet(filled(sheet, to));
    });
    switchTo(to);
    disconnect(connection);

    QVERIFY(made);
    QCOMPARE(made->styleSheet(), filled(sheet, to));
    // The child, which the listener left alone, is still rewritten by the pass.
    QCOMPARE(tree.child->styleSheet(), filled(sheet, to));
}

void TestTheme::roundTrip_data()
{
    QTest::addColumn<Theme::Mode>("start");
    QTest::addColumn<QString>("sheet");

    for (Theme::Mode mode : modes) {
        const char* m = modeName(mode);
        for (const PaletteEntry& entry : palette) {
            // The light grid colour and the dark warning colour become, in
            // the other mode, a colour an earlier slot also has; a rewrite of
            // colour texts cannot tell them apart on the way back.
            if ((mode == Theme::Light && qstrcmp(entry.token, "%grid%") == 0) ||
                (mode == Theme::Dark && qstrcmp(entry.token, "%warn%") == 0))
                continue;
            QTest::addRow("%s %s", m, entry.token)
                << mode
                << filled(QStringLiteral("color:%1;").arg(QLatin1String(entry.token)), mode);
        }
        // A colour outside the palette never changes, so it comes back as written.
        QTest::addRow("%s fixed colour", m) << mode << "color:#27ae60;";
        QTest::addRow("%s whole sheet", m)
            << mode
            << filled(mode == Theme::Light ? tokensExcept({"%grid%"}) : tokensExcept({"%warn%"}),
                      mode);
    }
}

void TestTheme::roundTrip()
{
    QFETCH(Theme::Mode, start);
    QFETCH(QString, sheet);
    switchTo(start);
    Tree tree;
    // The same sheet goes on all four widgets, so each position in the tree must come back
    // unchanged.
    for (QWidget* w : {tree.window.get(), tree.child, static_cast<QWidget*>(tree.grandchild),
                       static_cast<QWidget*>(tree.dialog)})
        w->setStyleSheet(sheet);

    // Away and back: each colour must map to the new mode and then to exactly the colour it
    // started as.
    switchTo(other(start));
    switchTo(start);

    for (QWidget* w : {tree.window.get(), tree.child, static_cast<QWidget*>(tree.grandchild),
                       static_cast<QWidget*>(tree.dialog)})
        QCOMPARE(w->styleSheet(), sheet);
}

void TestTheme::applicationSheetHasNoTokensLeft_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    for (Theme::Mode mode : modes)
        QTest::newRow(modeName(mode)) << mode;
}

void TestTheme::applicationSheetHasNoTokensLeft()
{
    QFETCH(Theme::Mode, mode);
    switchTo(mode);
    const QString sheet = Theme::instance()->styleSheet();
    // The sheet must be non-empty in both modes.
    QVERIFY(!sheet.isEmpty());
    // No percent sign at all: an unexpanded token would keep its percent signs. The sheet is
    // printed on failure.
    QVERIFY2(!sheet.contains(QLatin1Char('%')), qPrintable(sheet));

    // Every slot with an application token shows up; the three without one
    // (grid, error, warning) have no place in it.
    for (const PaletteEntry& entry : palette) {
        const QString name = QLatin1String(mode == Theme::Light ? entry.light : entry.dark);
        const QString token = QLatin1String(entry.token);
        const bool untokened = token == QLatin1String("%grid%") ||
                               token == QLatin1String("%error%") ||
                               token == QLatin1String("%warn%");
        if (!untokened)
            QVERIFY2(sheet.contains(name), entry.token);
    }
    // Only colours unique to these slots can be checked for absence. Light %warn% equals light
    // %accent% and dark %grid% equals dark %border%, and those colours do appear, so light checks
    // the grid colour and dark checks the warning colour.
    QVERIFY(!sheet.contains(QLatin1String(mode == Theme::Light ? "#e1d9c2" : "#fdba74")));
    QVERIFY(!sheet.contains(QLatin1String(mode == Theme::Light ? "#b91c1c" : "#fca5a5")));
}

void TestTheme::applicationSheetSections()
{
    QStringList sections;
    // No switch is made here, so the sheet is the one for whichever mode the singleton is in. Only
    // structure is checked.
    const QList<Rule> rules = parseSheet(Theme::instance()->styleSheet(), &sections);

    const QStringList expected = {
        QStringLiteral("Surfaces"),
        QStringLiteral("Group boxes — hairline panels with serif titles"),
        QStringLiteral("Inputs — flat with amber underline on focus"),
        QStringLiteral("Buttons — outline default, filled amber for primary"),
        QStringLiteral("Tabs"),
        QStringLiteral("Splitter handles"),
        QStringLiteral("List widgets"),
        QStringLiteral("Scrollbars"),
        QStringLiteral("Tree / list views (file dialog, model trees, etc.)"),
        QStringLiteral("Tables"),
        QStringLiteral("Wizard / status bar / menus"),
        QStringLiteral("Named structural panels (live theme switching)"),
        QStringLiteral("Check and radio indicators, framed so an unchecked one shows"),
        QStringLiteral("Result-readout typographic display"),
    };
    // Titles must match exactly and in order, dashes included.
    QCOMPARE(sections, expected);

    // the list widgets' rules frame the row of a list of check boxes
    // that the keyboard is on, which nothing selects
    const QList<int> rulesPerSection = {3, 3, 8, 9, 5, 4, 6, 5, 6, 3, 9, 9, 7, 4};
    QList<int> counted(expected.size(), 0);
    for (const Rule& rule : rules) {
        const qsizetype at = expected.indexOf(rule.section);
        // A rule whose section is not in the list fails, and its selectors are printed.
        QVERIFY2(at >= 0, qPrintable(rule.selectors));
        ++counted[at];
    }
    QCOMPARE(counted, rulesPerSection);

    // Section by section the rules keep their order: first and last of each.
    QCOMPARE(rules.first().selectors, QStringLiteral("QWidget"));
    QCOMPARE(rules.last().selectors, QStringLiteral("QLabel#FormCaption"));
    // A section's first rule sits at the sum of the counts before it. Example: ruleAt(2, true) is
    // 3 + 3 = 6, plus 8 - 1, giving rules[13]; ruleAt(10, true) is 52 + 9 - 1 = 60.
    const auto ruleAt = [&](int section, bool last) {
        int index = 0;
        for (int s = 0; s < section; ++s)
            index += rulesPerSection[s];
        return rules[index + (last ? rulesPerSection[section] - 1 : 0)].selectors;
    };
    QCOMPARE(
        ruleAt(2, false),
        QStringLiteral("QDoubleSpinBox, QSpinBox, QLineEdit, QDateEdit, QTextEdit, QComboBox"));
    QCOMPARE(ruleAt(2, true), QStringLiteral("QComboBox QAbstractItemView"));
    QCOMPARE(ruleAt(3, true), QStringLiteral("QPushButton:default:disabled"));
    QCOMPARE(ruleAt(10, true), QStringLiteral("QToolTip"));
    QCOMPARE(
        ruleAt(11, true),
        QStringLiteral(
            "QSplitter#encPageSplitter::handle:hover, QSplitter#encPlotSplitter::handle:hover"));
}

void TestTheme::applicationSheetRules_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    QTest::addColumn<QString>("selectors");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    struct Row {
        const char* selectors;
        const char* property;
        const char* value; // lower-case tokens stand for the mode's colours
    };
    // Each row names one rule by its exact selector text, plus one property. An empty value
    // expects the property to be absent or empty, since value() then returns a null string that
    // compares equal to "".
    const Row rows[] = {
        {"QWidget", "font-family",
         "\"IBM Plex Sans\", \"Helvetica Neue\", \"Liberation Sans\", sans-serif"},
        {"QWidget", "color", "%text%"},
        {"QWidget", "background", "transparent"},
        {"QDialogButtonBox", "dialogbuttonbox-buttons-have-icons", "0"},
        {"QProgressBar", "color", "%text%"},
        {"QProgressBar", "selection-background-color", "%accent%"},
        {"QProgressBar", "selection-color", "%onAccent%"},
        {"QMainWindow, QDialog", "background", "%page%"},
        {"QStackedWidget > QWidget, QSplitter, QScrollArea, QScrollArea > QWidget > QWidget",
         "background", "%page%"},
        {"QGroupBox", "font-family", "\"IBM Plex Serif\", \"Liberation Serif\", serif"},
        {"QGroupBox", "border", "1px solid %border%"},
        {"QGroupBox", "padding", "14px 10px 10px 10px"},
        {"QGroupBox::title", "color", "%accent%"},
        {"QGroupBox::title", "background", "%page%"},
        {"QGroupBox QLabel, QFormLayout QLabel", "color", "%text2%"},
        {"QDoubleSpinBox, QSpinBox, QLineEdit, QDateEdit, QTextEdit, QComboBox", "border-bottom",
         "1px solid %border2%"},
        {"QDoubleSpinBox, QSpinBox, QLineEdit, QDateEdit, QTextEdit, QComboBox", "background",
         "%input%"},
        {"QDoubleSpinBox, QSpinBox, QLineEdit, QDateEdit, QTextEdit, QComboBox", "font-family",
         "\"IBM Plex Mono\", \"JetBrains Mono\", \"Fira Mono\", monospace"},
        {"QDoubleSpinBox::up-button, QDoubleSpinBox::down-button, QSpinBox::up-button, "
         "QSpinBox::down-button",
         "width", "0"},
        {"QDoubleSpinBox:focus, QSpinBox:focus, QLineEdit:focus, QDateEdit:focus, "
         "QTextEdit:focus, QComboBox:focus",
         "border-bottom", "2px solid %accent%"},
        {"QDoubleSpinBox:focus, QSpinBox:focus, QLineEdit:focus, QDateEdit:focus, "
         "QTextEdit:focus, QComboBox:focus",
         "background", "%inputFocus%"},
        {"QDoubleSpinBox:disabled, QSpinBox:disabled, QLineEdit:disabled, QComboBox:disabled",
         "color", "%disabled%"},
        {"QDoubleSpinBox:read-only, QSpinBox:read-only, QLineEdit:read-only", "color", "%muted%"},
        {"QDoubleSpinBox:read-only, QSpinBox:read-only, QLineEdit:read-only", "background",
         "%sunken%"},
        {"QComboBox::down-arrow", "border-top", "5px solid %muted%"},
        {"QComboBox QAbstractItemView", "border", "1px solid %border2%"},
        {"QPushButton", "padding", "6px 18px"},
        {"QPushButton:hover", "color", "%accentLt%"},
        {"QPushButton:pressed", "color", "%onAccent%"},
        {"QPushButton:disabled", "border-color", "%border%"},
        {"QPushButton:default", "background", "%accent%"},
        {"QPushButton:default:hover", "background", "%accentHov%"},
        {"QPushButton:default:pressed", "border-color", "%accentPr%"},
        {"QPushButton:default:disabled", "background", "transparent"},
        {"QPushButton:default:disabled", "color", "%disabled%"},
        {"QTabWidget::pane", "top", "-1px"},
        {"QTabBar::tab", "min-width", "70px"},
        {"QTabBar::tab:selected", "border-bottom", "2px solid %accent%"},
        {"QSplitter::handle:hover", "background", "%accent%"},
        {"QSplitter#encPageSplitter::handle, QSplitter#encPlotSplitter::handle", "background",
         "%border%"},
        {"QSplitter#encPageSplitter::handle:hover, QSplitter#encPlotSplitter::handle:hover",
         "background", "%accent%"},
        {"QListWidget", "background", "%sunken%"},
        {"QListWidget::item:selected", "border-left", "2px solid %accent%"},
        {"QListWidget::item:selected", "color", "%accentLt%"},
        {"QScrollBar::handle:vertical, QScrollBar::handle:horizontal", "background", "%muted%"},
        {"QScrollBar::add-page, QScrollBar::sub-page", "background", "transparent"},
        {"QTreeView, QListView, QColumnView", "alternate-background-color", "%panel%"},
        {"QTreeView::branch:selected", "background", "%accent%"},
        {"QTableWidget, QTableView", "gridline-color", "%border%"},
        {"QHeaderView::section", "color", "%accent%"},
        {"QHeaderView::section", "letter-spacing", "1px"},
        // Header texts carry units (mH, Hz) and names; they keep their case,
        // while tabs and group titles are set in capitals.
        {"QHeaderView::section", "text-transform", ""},
        {"QTabBar::tab", "text-transform", "uppercase"},
        {"QGroupBox::title", "text-transform", "uppercase"},
        {"QWizard QLabel", "color", "%text%"},
        {"QStatusBar", "background", "%statusbar%"},
        {"QMenuBar", "background", "%statusbar%"},
        {"QMenu::item:selected", "background", "%input%"},
        {"QToolTip", "border", "1px solid %accent%"},
        {"QWidget#encChambersPanel", "border-top", "1px solid %border%"},
        {"QTabWidget#encPlotTabs::pane, QTabWidget#encParamTabs::pane", "background", "%page%"},
        {"QTableView#driverTable", "border-radius", "4px"},
        // A colour here would paint over the list's origin colours; the
        // table's own colour is the cells' default.
        {"QTableView#driverTable::item", "color", ""},
        {"QTableView#driverTable::item:selected", "background", "%accentHov%"},
        {"QTableView#driverTable::item:selected", "color", "%onAccent%"},
        {"QLabel#ResultValue", "color", "%accentLt%"},
        {"QLabel#ResultValue", "font-size", "16pt"},
        {"QLabel#ResultLabel", "letter-spacing", "1.5px"},
        {"QLabel#ResultUnit", "color", "%unit%"},
        {"QLabel#ResultUnit", "font-style", "italic"},
        {"QLabel#FormCaption", "color", "%muted%"},
    };
    // Every row is checked in both modes, with its tokens filled for that mode.
    for (Theme::Mode mode : modes)
        for (const Row& row : rows)
            QTest::addRow("%s %s / %s", modeName(mode), row.selectors, row.property)
                << mode << QString::fromUtf8(row.selectors) << QString::fromUtf8(row.property)
                << filled(QString::fromUtf8(row.value), mode);
}

void TestTheme::applicationSheetRules()
{
    QFETCH(Theme::Mode, mode);
    QFETCH(QString, selectors);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    switchTo(mode);
    QStringList sections;
    const QList<Rule> rules = parseSheet(Theme::instance()->styleSheet(), &sections);
    int found = 0;
    for (const Rule& rule : rules) {
        if (rule.selectors != selectors)
            continue;
        ++found;
        QCOMPARE(rule.value(property), expected);
    }
    // The selector list must name exactly one rule, so a second rule with the same selectors also
    // fails.
    QCOMPARE(found, 1);
}

void TestTheme::tableHeadersKeepTheirCase_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    for (Theme::Mode mode : modes)
        QTest::newRow(modeName(mode)) << mode;
}

// Two headers that differ only in letter case must look different: "mH" is
// a millihenry, "MH" a megahenry. Tab labels are capitals either way.
void TestTheme::tableHeadersKeepTheirCase()
{
    QFETCH(Theme::Mode, mode);
    switchTo(mode);
    // Installs the sheet on the application, so the widgets built below are styled with it.
    Theme::instance()->applyTo(qApp);

    // Renders a one-column table and grabs only its header, so two images differ only in how the
    // header text is drawn.
    const auto headerImage = [](const QString& text) {
        QTableWidget table(1, 1);
        table.setHorizontalHeaderLabels({text});
        table.resize(300, 120);
        table.show();
        QHeaderView* header = table.horizontalHeader();
        header->resizeSection(0, 200);
        return header->grab().toImage();
    };
    // The images must differ: with the header's text-transform empty, "mH" and "MH" are drawn as
    // written.
    QCOMPARE(headerImage(QStringLiteral("Lₑ (mH)")) == headerImage(QStringLiteral("Lₑ (MH)")),
             false);

    const auto tabImage = [](const QString& text) {
        QTabBar bar;
        bar.addTab(text);
        bar.show();
        return bar.grab().toImage();
    };
    // Equal images show that the tab rule's upper-case transform draws both labels the same.
    QCOMPARE(tabImage(QStringLiteral("Tab")) == tabImage(QStringLiteral("TAB")), true);

    // Result captions name quantities: capitals would turn η₀ into "H₀", α into "A".
    const auto captionImage = [](const QString& text) {
        QLabel label(text);
        // The object name selects the QLabel#ResultLabel rule.
        label.setObjectName(QStringLiteral("ResultLabel"));
        label.resize(120, 30);
        label.show();
        return label.grab().toImage();
    };
    QCOMPARE(captionImage(QStringLiteral("η₀:")) == captionImage(QStringLiteral("Η₀:")), false);
    QCOMPARE(captionImage(QStringLiteral("fb_f:")) == captionImage(QStringLiteral("FB_F:")), false);
    // Removes the sheet before the next row installs it again.
    qApp->setStyleSheet(QString());
}

void TestTheme::applicationSheetTakesEffect_data()
{
    QTest::addColumn<Theme::Mode>("mode");
    for (Theme::Mode mode : modes)
        QTest::newRow(modeName(mode)) << mode;
}

void TestTheme::applicationSheetTakesEffect()
{
    QFETCH(Theme::Mode, mode);
    // Starts in the other mode, so switchTo(mode) below is a real change that installs the new
    // mode's sheet.
    switchTo(other(mode));
    // Qt reports a sheet it cannot parse as a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("style ?sheet|unknown property"),
                                            QRegularExpression::CaseInsensitiveOption));
    // From here until the test ends, a matching warning fails the test, including warnings raised
    // while styling the widgets below.
    Theme::instance()->applyTo(qApp);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* value = new QLabel(QStringLiteral("1.0"));
    value->setObjectName(QStringLiteral("ResultValue"));
    auto* caption = new QLabel(QStringLiteral("caption"));
    caption->setObjectName(QStringLiteral("FormCaption"));
    auto* button = new QPushButton(QStringLiteral("OK"));
    auto* table = new QTableWidget(2, 2);
    table->setObjectName(QStringLiteral("driverTable"));
    auto* group = new QGroupBox(QStringLiteral("Group"));
    new QLabel(QStringLiteral("in group"), group);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QLineEdit, QStringLiteral("Tab"));
    tabs->addTab(new QSpinBox, QStringLiteral("Other"));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* ok = new QPushButton(QStringLiteral("Default"));
    ok->setDefault(true);
    // One window holds widgets that many rules select, including the named ones, so parsing and
    // applying the sheet touches them all.
    for (QWidget* w :
         std::initializer_list<QWidget*>{value, caption, button, table, group, tabs, combo, list,
                                         ok, new QDoubleSpinBox, new QStatusBar})
        layout->addWidget(w);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The live switch re-installs the sheet of the new mode.
    switchTo(mode);
    // Grabbing renders the window, so the widgets are polished with the new sheet before their
    // palettes are read.
    QVERIFY(!window.grab().isNull());
    QCOMPARE(qApp->styleSheet(), Theme::instance()->styleSheet());
    // The label's text colour comes from the QLabel#ResultValue rule, %accentLt% in the new mode.
    QCOMPARE(value->palette().color(QPalette::WindowText).name(QColor::HexRgb),
             filled(QStringLiteral("%accentLt%"), mode));
    QCOMPARE(caption->palette().color(QPalette::WindowText).name(QColor::HexRgb),
             filled(QStringLiteral("%muted%"), mode));
    // The push button's text colour must be the mode's %text%.
    QCOMPARE(button->palette().color(QPalette::ButtonText).name(QColor::HexRgb),
             filled(QStringLiteral("%text%"), mode));
}

void TestTheme::applyTo()
{
    const QString marker = QStringLiteral("QLabel { margin: 1px; }");
    qApp->setStyleSheet(marker);
    // A null target leaves the application sheet as it was.
    Theme::instance()->applyTo(nullptr);
    QCOMPARE(qApp->styleSheet(), marker);
    // With qApp as the target, the theme's current sheet replaces the marker.
    Theme::instance()->applyTo(qApp);
    QCOMPARE(qApp->styleSheet(), Theme::instance()->styleSheet());
}

CORVANE_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
