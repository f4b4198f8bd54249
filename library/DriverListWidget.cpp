#include "DriverListWidget.h"

#include "CompareDialog.h"
#include "DriverCsv.h"
#include "DriverDatabase.h"
#include "DriverSummaries.h"
#include "DriverTableModel.h"
#include "EnclosureUse.h"
#include "FileFolders.h"
#include "NumberText.h"
#include "Prompter.h"
#include "SafeFiles.h"
#include "ShownDriver.h"
#include "SpinBoxes.h"
#include "Theme.h"
#include "ToolTips.h"

#include <QAbstractItemDelegate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

const QStringList driverTableHeaders = {
    QStringLiteral("Make"),        QStringLiteral("Model"),   QStringLiteral("Date"),
    QStringLiteral("Measured By"), QStringLiteral("fₛ (Hz)"), QStringLiteral("Qts"),
    QStringLiteral("Vas (L)"),     QStringLiteral("BL (Tm)"), QStringLiteral("Rₑ (Ω)"),
};

namespace {

using Col = DriverTableModel::Column;
constexpr int ColumnCount = DriverTableModel::ColumnCount;

// How long the search waits after a keystroke before it narrows the list:
// a word typed at speed is searched for once.
constexpr int searchPauseMs = 200;

// A value not entered is stored as 0, and is shown as nothing.
bool isUnknown(double v)
{
    return v == 0 || std::isnan(v);
}

QString numberText(double v, int decimals)
{
    if (isUnknown(v))
        return QString();
    return NumberText::fixed(v, decimals);
}

// The row as the list shows it, which an action on it checks the library
// against: every member the row keeps, as it was read.
SeenDriver seenRow(const LibraryRow& d)
{
    return seenIn(DriverShownIn::List, d.record());
}

// The table, able to measure one cell the way its own sizing to contents
// measures every cell it looks at.
class DriverTable : public QTableView {
public:
    using QTableView::QTableView;

    int cellWidth(int row, int column) const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex index = model()->index(row, column);
        return itemDelegateForIndex(index)->sizeHint(option, index).width();
    }
};

class TextWidthEstimate {
public:
    explicit TextWidthEstimate(const QFont& font) : metrics(font) { latin.fill(-1); }

    qreal text(const QString& s)
    {
        qreal width = 0;
        for (const QChar c : s)
            width += advance(c);
        return width;
    }

    // A number as numberText(v, decimals) writes it, without writing it
    // for the common case: a hundred thousand texts would cost more than the
    // measuring.
    qreal number(double v, int decimals)
    {
        if (isUnknown(v))
            return 0;
        if (!std::isfinite(v) || NumberText::decimalsFor(v, decimals) != decimals)
            return text(numberText(v, decimals));
        static constexpr double scales[] = {1, 10, 100, 1000, 10000};
        const double scaled = std::round(std::abs(v) * scales[decimals]);
        if (scaled > 1e15)
            return text(QString::number(v, 'f', decimals));
        auto digits = quint64(scaled);
        qreal width = advance(QLatin1Char('.'));
        if (std::signbit(v))
            width += advance(QLatin1Char('-'));
        for (int place = 0; place <= decimals || digits > 0; ++place) {
            width += advance(QLatin1Char(char('0' + digits % 10)));
            digits /= 10;
        }
        return width;
    }

    // A date as the list writes it, without writing it.
    qreal date(qint64 julianDay)
    {
        int y = 0, m = 0, d = 0;
        QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
        if (y < 1000 || y > 9999)
            return text(QDate::fromJulianDay(julianDay).toString(Qt::ISODate));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d-%02d-%02d", y, m, d);
        qreal width = 0;
        for (const char* c = digits; *c; ++c)
            width += advance(QLatin1Char(*c));
        return width;
    }

private:
    qreal advance(QChar c)
    {
        if (c.unicode() < latin.size()) {
            qreal& known = latin[c.unicode()];
            if (known < 0)
                known = metrics.horizontalAdvance(c);
            return known;
        }
        const auto found = others.constFind(c.unicode());
        if (found != others.constEnd())
            return *found;
        return *others.insert(c.unicode(), metrics.horizontalAdvance(c));
    }

    QFontMetricsF metrics;
    std::array<qreal, 256> latin;
    QHash<char16_t, qreal> others;
};

const QString neutralButtonStyleTemplate = QStringLiteral(
    "QPushButton{background:%input%;color:%text2%;border:1px solid %border2%;border-radius:4px;"
    "padding:5px 14px;}QPushButton:hover{background:%inputFocus%;}QPushButton:checked{background:"
    "%inputFocus%;border-color:%accent%;color:%accent%;}QPushButton:disabled{background:"
    "transparent;color:%disabled%;border:1px solid %border%;}");

QString neutralButtonStyle()
{
    return Theme::expand(neutralButtonStyleTemplate);
}

struct OriginColors {
    QColor calculated;
    QColor userEntered;
};

// The theme's shades, readable on the table in either mode.
OriginColors originColors()
{
    const Theme* theme = Theme::instance();
    return {theme->calculatedText(), theme->typedText()};
}

QString plural(qsizetype n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

QDoubleSpinBox* makeFilterSpinBox(double maximum, int decimals, const QString& suffix)
{
    // A bound whose text is cleared reads as "any", as a cleared reading
    // does everywhere; "any" gives way to the first digit typed after a click.
    auto* spin = new NoScrollSpinBox;
    spin->setRange(0, maximum);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
    spin->setValue(0);
    spin->setSpecialValueText(QStringLiteral("any"));
    spin->setFixedWidth(86);
    spin->setKeyboardTracking(false);
    return spin;
}

// At most twelve lines of a list, then how many more there are.
template <typename T, typename Line> QString bulletList(const QList<T>& items, Line line)
{
    constexpr int listed = 12;
    QString list;
    for (qsizetype i = 0; i < items.size() && i < listed; ++i)
        list += line(items.at(i));
    if (items.size() > listed)
        list += QStringLiteral("…and %1 more.\n").arg(QString::number(items.size() - listed));
    return list;
}

// The rows of a file that are not imported, each with its reason.
QString skippedRowsText(const QList<CsvSkippedRow>& skipped)
{
    const qsizetype n = skipped.size();
    return QStringLiteral("%1 row%2 left out:\n\n%3")
        .arg(QString::number(n), plural(n), bulletList(skipped, [](const CsvSkippedRow& s) {
                 // A row whose quoted cells hold line breaks is named by all its lines.
                 if (s.lastLine > s.line)
                     return QStringLiteral("• lines %1–%2: %3\n")
                         .arg(QString::number(s.line), QString::number(s.lastLine), s.reason);
                 return QStringLiteral("• line %1: %2\n").arg(QString::number(s.line), s.reason);
             }));
}

// The header's names that were ignored, each with the known one it resembles;
// empty when there are none.
QString unknownColumnsText(const CsvImportResult& result)
{
    const qsizetype n = result.unknownColumns.size();
    if (n == 0)
        return QString();
    const QString list = bulletList(result.unknownColumns, [](const CsvUnknownColumn& c) {
        if (c.resembles.isEmpty())
            return QStringLiteral("• \"%1\"\n").arg(c.name);
        return QStringLiteral("• \"%1\", which resembles \"%2\"\n").arg(c.name, c.resembles);
    });
    return QStringLiteral("%1 column%2 of the header (line %3) not recognised and ignored:\n\n%4")
        .arg(QString::number(n), plural(n), QString::number(result.headerLine), list);
}

// A message box whose text holds markup of the program's own (counts only),
// which the plain-text message boxes would show as literal tags.
void showRichMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                     const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    Prompter::current()->exec(&box);
}

} // namespace

DriverListWidget::DriverListWidget(DriverDatabase* database, QWidget* parent, FirstFill firstFill,
                                   DriverSummaries* shared)
    : QWidget(parent), db(database), summaries(shared)
{
    if (!summaries)
        summaries = new DriverSummaries(db, this);
    model = new DriverTableModel(summaries, this);
    searchPause = new QTimer(this);
    searchPause->setSingleShot(true);
    searchPause->setInterval(searchPauseMs);
    connect(searchPause, &QTimer::timeout, this, &DriverListWidget::applyFilter);

    searchEdit = new QLineEdit;
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("Search make, model or measured by…"));
    searchEdit->setClearButtonEnabled(true);
    searchEdit->setMinimumWidth(280);

    auto makeButton = [](const QString& text, const char* name) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    refreshButton = makeButton(QStringLiteral("Refresh"), "refreshButton");
    useButton = makeButton(QStringLiteral("Use for Enclosure"), "useButton");
    editButton = makeButton(QStringLiteral("Edit"), "editButton");
    deleteButton = makeButton(QStringLiteral("Delete"), "deleteButton");
    compareButton = makeButton(QStringLiteral("Compare"), "compareButton");
    compareButton->setToolTip(
        QStringLiteral("Select 2–4 drivers (Ctrl+click) to compare side by side"));
    for (QPushButton* button : {useButton, editButton, deleteButton, compareButton})
        button->setEnabled(false);

    filterButton = makeButton(QStringLiteral("Filters ▾"), "filterButton");
    filterButton->setCheckable(true);
    importButton = makeButton(QStringLiteral("Import CSV"), "importButton");
    exportButton = makeButton(QStringLiteral("Export CSV"), "exportButton");

    countLabel = new QLabel;
    countLabel->setObjectName(QStringLiteral("countLabel"));
    legendLabel = new QLabel;
    legendLabel->setObjectName(QStringLiteral("legendLabel"));
    legendLabel->setToolTip(QStringLiteral("Coloured values: calculated = derived from other "
                                           "fields, user-entered = typed in by hand."));

    // Two rows: the search with the list's own controls and figures, then the
    // actions on drivers. In one row the buttons need more width than the page
    // has at the window's minimum size, and Qt then lays them over each other.
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchEdit);
    searchRow->addWidget(refreshButton);
    searchRow->addWidget(filterButton);
    searchRow->addStretch();
    searchRow->addWidget(legendLabel);
    searchRow->addSpacing(12);
    searchRow->addWidget(countLabel);
    auto* actionRow = new QHBoxLayout;
    for (QPushButton* button : {useButton, editButton, deleteButton, compareButton})
        actionRow->addWidget(button);
    actionRow->addStretch();
    actionRow->addWidget(importButton);
    actionRow->addWidget(exportButton);
    auto* toolbar = new QVBoxLayout;
    toolbar->setSpacing(6);
    toolbar->addLayout(searchRow);
    toolbar->addLayout(actionRow);

    filterPanel = new QWidget;
    filterPanel->setObjectName(QStringLiteral("filterPanel"));
    auto* filterLayout = new QHBoxLayout(filterPanel);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(6);
    addFilterRow(QStringLiteral("fs"), fsMinSpin, fsMaxSpin, 500, 1, QStringLiteral(" Hz"));
    addFilterRow(QStringLiteral("Qts"), qtsMinSpin, qtsMaxSpin, 3, 2, QString());
    addFilterRow(QStringLiteral("Vas"), vasMinSpin, vasMaxSpin, 2000, 1, QStringLiteral(" L"));
    addFilterRow(QStringLiteral("Rₑ"), reMinSpin, reMaxSpin, 64, 1, QStringLiteral(" Ω"));
    const std::pair<QDoubleSpinBox*, const char*> spinNames[] = {
        {fsMinSpin, "fsMinSpin"},   {fsMaxSpin, "fsMaxSpin"},   {qtsMinSpin, "qtsMinSpin"},
        {qtsMaxSpin, "qtsMaxSpin"}, {vasMinSpin, "vasMinSpin"}, {vasMaxSpin, "vasMaxSpin"},
        {reMinSpin, "reMinSpin"},   {reMaxSpin, "reMaxSpin"},
    };
    for (const auto& [spin, name] : spinNames)
        spin->setObjectName(QLatin1String(name));
    auto* clearButton = makeButton(QStringLiteral("Clear"), "clearFiltersButton");
    clearButton->setStyleSheet(neutralButtonStyle());
    connect(clearButton, &QPushButton::clicked, this, &DriverListWidget::clearFilters);
    filterLayout->addWidget(clearButton);
    filterLayout->addStretch();
    filterPanel->hide();
    connect(filterButton, &QPushButton::toggled, filterPanel, &QWidget::setVisible);
    connect(filterButton, &QPushButton::toggled, this, [this] { updateFilterButton(); });

    table = new DriverTable;
    table->setObjectName(QStringLiteral("driverTable"));
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    // Tab leaves the table for the buttons; the arrows move inside it.
    table->setTabKeyNavigation(false);
    table->setSortingEnabled(true);
    // A to Z by make, as the header's indicator shows, not its default order.
    table->sortByColumn(Col::MakeCol, Qt::AscendingOrder);
    // Every row is as high as the font makes it: the view need not ask each.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(Col::ByCol, QHeaderView::Stretch);
    header->setStretchLastSection(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Driver Database"));
    title->setStyleSheet(
        Theme::expand(QStringLiteral("font-size:14pt; font-weight:bold; color:%text2%;")));
    layout->addWidget(title);
    layout->addLayout(toolbar);
    layout->addWidget(filterPanel);
    layout->addWidget(table);

    connect(searchEdit, &QLineEdit::textChanged, this, &DriverListWidget::onSearch);
    // Enter searches at once.
    connect(searchEdit, &QLineEdit::returnPressed, this, &DriverListWidget::applyFilter);
    connect(table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { onRowDoubleClicked(index.row(), index.column()); });
    // Enter on the current row does what a double-click does.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), table, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            const QModelIndex current = table->currentIndex();
            if (current.isValid())
                onRowDoubleClicked(current.row(), current.column());
        });
    }
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DriverListWidget::onSelectionChanged);
    // A reset drops the selection without telling the selection's watchers.
    connect(model, &QAbstractItemModel::modelReset, this, &DriverListWidget::onSelectionChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &DriverListWidget::updateCount);
    connect(model, &QAbstractItemModel::rowsInserted, this, &DriverListWidget::updateCount);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DriverListWidget::updateCount);
    connect(summaries, &DriverSummaries::readingEnded, this, [this] {
        updateCount();
        sizeColumns();
    });
    connect(summaries, &DriverSummaries::rowsRead, this, &DriverListWidget::noteRowsRead);
    connect(summaries, &DriverSummaries::wasReset, this, [this] { widest = {}; });
    connect(refreshButton, &QPushButton::clicked, this, [this] {
        // Asked for: the whole library, read in pieces as at the start.
        tellFileChange();
        summaries->startReading();
    });
    connect(useButton, &QPushButton::clicked, this, &DriverListWidget::onUseClicked);
    connect(editButton, &QPushButton::clicked, this, &DriverListWidget::onEditClicked);
    connect(deleteButton, &QPushButton::clicked, this, &DriverListWidget::onDeleteClicked);
    connect(compareButton, &QPushButton::clicked, this, &DriverListWidget::onCompareClicked);
    connect(importButton, &QPushButton::clicked, this, &DriverListWidget::onImportCsv);
    connect(exportButton, &QPushButton::clicked, this, &DriverListWidget::onExportCsv);

    // Tab follows the page: the search and its controls, the filters when
    // shown, the table, then the actions on what the table selects.
    QWidget* chain[] = {searchEdit,   refreshButton, filterButton, fsMinSpin,   fsMaxSpin,
                        qtsMinSpin,   qtsMaxSpin,    vasMinSpin,   vasMaxSpin,  reMinSpin,
                        reMaxSpin,    clearButton,   table,        useButton,   editButton,
                        deleteButton, compareButton, importButton, exportButton};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    applyStyles();
    // The cells ask the theme for their colours whenever they are painted, so
    // a switch repaints them; the library is not read again.
    connect(Theme::instance(), &Theme::themeChanged, this, [this] {
        applyStyles();
        table->viewport()->update();
    });

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        searchEdit->setFocus(Qt::ShortcutFocusReason);
        searchEdit->selectAll();
    });

    if (summaries->hasRead()) {
        noteRowsRead(0, summaries->slotCount());
        sizeColumns();
    } else if (firstFill == FirstFill::Now) {
        refresh();
    }
    updateCount();
}

DriverListWidget::~DriverListWidget() = default;

void DriverListWidget::showEvent(QShowEvent* event)
{
    // Showing the page reads nothing, unless another program changed the
    // library since it was read.
    catchUp();
    QWidget::showEvent(event);
}

void DriverListWidget::catchUp()
{
    tellFileChange();
    if (!summaries->isReading())
        summaries->catchUp();
}

void DriverListWidget::tellFileChange()
{
    // A library file removed or replaced since it was opened is opened anew
    // at its path, and the user told so, before any of it is shown.
    if (db && !db->checkFile()) {
        if (!db->changePending() || db->lastError() != fileChangeTold)
            Prompter::current()->warning(this, QStringLiteral("Library file changed"),
                                         db->lastError());
        fileChangeTold = db->changePending() ? db->lastError() : QString();
    } else {
        fileChangeTold.clear();
    }
}

void DriverListWidget::addFilterRow(const QString& name, QDoubleSpinBox*& minSpin,
                                    QDoubleSpinBox*& maxSpin, double maximum, int decimals,
                                    const QString& suffix)
{
    auto* layout = static_cast<QHBoxLayout*>(filterPanel->layout());
    auto* label = new QLabel(name + QLatin1Char(':'));
    label->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%;")));
    minSpin = makeFilterSpinBox(maximum, decimals, suffix);
    auto* dash = new QLabel(QStringLiteral("–"));
    dash->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%;")));
    maxSpin = makeFilterSpinBox(maximum, decimals, suffix);
    for (QDoubleSpinBox* spin : {minSpin, maxSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &DriverListWidget::applyFilter);
    layout->addWidget(label);
    layout->addWidget(minSpin);
    layout->addWidget(dash);
    layout->addWidget(maxSpin);
    layout->addSpacing(10);
}

void DriverListWidget::refresh()
{
    tellFileChange();
    summaries->read();
}

void DriverListWidget::applyFilter()
{
    searchPause->stop();
    model->setFilter(searchEdit->text(), currentFilter());
    updateCount();
    updateFilterButton();
}

void DriverListWidget::updateCount()
{
    // A library that could not be read is not an empty one.
    const bool wasUnreadable = unreadable;
    unreadable = summaries->failed();
    if (unreadable) {
        const bool open = db && db->isOpen();
        countLabel->setText(open ? QStringLiteral("Cannot read the library")
                                 : QStringLiteral("No library open"));
        countLabel->setToolTip(
            plainToolTip(open ? summaries->error() : (db ? db->lastError() : QString())));
    } else {
        const int rows = model->rowCount();
        QString text = QStringLiteral("%1 driver%2").arg(QString::number(rows), plural(rows));
        const FilterBounds bounds = currentFilter();
        if (bounds.any())
            text += QStringLiteral("  (filtered)");
        // No driver can pass such a bound: an empty list would look like an
        // empty library.
        if (const QString inverted = bounds.inverted(); !inverted.isEmpty())
            text += QStringLiteral(" · the %1 bounds are inverted: its minimum is above its "
                                   "maximum")
                        .arg(inverted);
        if (summaries->isReading())
            text += QStringLiteral("  (reading…)");
        countLabel->setText(text);
        countLabel->setToolTip(QString());
    }
    // Restyled only when it changes.
    if (unreadable != wasUnreadable)
        applyCountStyle();
}

void DriverListWidget::applyCountStyle()
{
    countLabel->setStyleSheet(Theme::expand(unreadable ? QStringLiteral("color:%error%;")
                                                       : QStringLiteral("color:%muted%;")));
}

void DriverListWidget::noteRowsRead(int first, int n)
{
    // The few cells estimated widest of each column, kept as rows come in,
    // so that sizing the columns never walks the whole library at once.
    ensurePolished();
    TextWidthEstimate estimate(table->font());
    for (int column = 0; column < ColumnCount; ++column) {
        if (column == Col::ByCol)
            continue;
        auto& best = widest[size_t(column)];
        for (int slot = first; slot < first + n; ++slot) {
            const LibraryRow& d = summaries->row(slot);
            if (d.id < 0)
                continue;
            qreal w = 0;
            if (column >= Col::FsCol)
                w = estimate.number(DriverTableModel::shownNumber(d, column),
                                    DriverTableModel::decimalsOf(column));
            else if (column == Col::DateCol)
                w = d.day != 0 ? estimate.date(d.day) : 0;
            else
                w = estimate.text(DriverTableModel::cellText(d, column));
            if (best.size() < measuredCells || w > best.back().first) {
                best.push_back({w, d.id});
                std::sort(best.begin(), best.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
                if (best.size() > measuredCells)
                    best.pop_back();
            }
        }
    }
}

void DriverListWidget::sizeColumns()
{
    // As wide as the header and the widest cell, as sizing to contents makes
    // them; but only the few cells estimated widest are measured through the
    // style, which for every cell of a big library costs far more than
    // reading it. The stretching column takes what is left.
    auto* driverTable = static_cast<DriverTable*>(table);
    driverTable->ensurePolished();
    QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < ColumnCount; ++column) {
        if (column == Col::ByCol)
            continue;
        int width = header->sectionSizeHint(column);
        for (const auto& [estimated, id] : widest[size_t(column)]) {
            const int row = model->rowOf(id);
            if (row >= 0)
                width = std::max(width, driverTable->cellWidth(row, column));
        }
        header->resizeSection(
            column, std::clamp(width, header->minimumSectionSize(), header->maximumSectionSize()));
    }
}

void DriverListWidget::applyStyles()
{
    useButton->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%accent%;color:%onAccent%;border-radius:4px;padding:5px 14px;"
        "font-weight:bold;}QPushButton:hover{background:%accentHov%;}QPushButton:disabled{"
        "background:transparent;color:%disabled%;border:1px solid %border%;font-weight:normal;}")));
    deleteButton->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%input%;color:%text2%;border:1px solid %border2%;"
        "border-radius:4px;padding:5px 14px;}QPushButton:hover{background:%error%;color:%onAccent%;"
        "border-color:%error%;}QPushButton:disabled{background:transparent;color:%disabled%;"
        "border:1px solid %border%;}")));
    const QString neutral = neutralButtonStyle();
    for (QPushButton* button :
         {refreshButton, editButton, compareButton, importButton, exportButton})
        button->setStyleSheet(neutral);
    applyCountStyle();
    legendLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%; font-size:8pt;")));

    const OriginColors colors = originColors();
    legendLabel->setText(
        QStringLiteral("<span style='color:%1;'>●</span> calculated&nbsp;&nbsp;"
                       "<span style='color:%2;'>●</span> user-entered")
            .arg(colors.calculated.name(QColor::HexRgb), colors.userEntered.name(QColor::HexRgb)));

    const QString muted = Theme::expand(QStringLiteral("color:%muted%;"));
    for (QLabel* label : filterPanel->findChildren<QLabel*>())
        label->setStyleSheet(muted);
    for (QPushButton* button : filterPanel->findChildren<QPushButton*>())
        button->setStyleSheet(neutral);
    updateFilterButton();
}

int DriverListWidget::selectedDriverId() const
{
    const QItemSelectionModel* selection = table->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return -1;
    return model->idAt(rows.first().row());
}

QList<int> DriverListWidget::selectedDriverIds() const
{
    QList<int> ids;
    const QItemSelectionModel* selection = table->selectionModel();
    if (!selection)
        return ids;
    for (const QModelIndex& index : selection->selectedRows())
        ids.append(model->idAt(index.row()));
    return ids;
}

void DriverListWidget::onSearch(const QString&)
{
    searchPause->start();
}

void DriverListWidget::onRowDoubleClicked(int row, int)
{
    const int id = model->idAt(row);
    if (id < 0)
        return;
    if (readShownDriver(id))
        emit driverSelected(id);
}

void DriverListWidget::onSelectionChanged()
{
    const QItemSelectionModel* selection = table->selectionModel();
    const qsizetype rows = selection ? selection->selectedRows().size() : 0;
    const bool one = rows == 1;
    useButton->setEnabled(one);
    editButton->setEnabled(one);
    deleteButton->setEnabled(one);
    compareButton->setEnabled(rows >= 2 && rows <= 4);
}

bool DriverListWidget::readShownDriver(int id, DriverRecord* record, SeenDriver* seen)
{
    if (!db)
        return false;
    // Another window may have replaced the library since the list was read:
    // an import that overwrites it numbers the drivers from 1 again, so the
    // row's id can now hold another driver, or none, or another sample of
    // the same make and model.
    const int slot = summaries->slotOf(id);
    const SeenDriver row = slot >= 0 ? seenRow(summaries->row(slot)) : SeenDriver();
    // A driver not listed has no name the row could still hold.
    DriverLookup found;
    if (slot < 0)
        found.found = DriverLookup::Found::Gone;
    else
        found = db->readDriverForAction(row);
    if (!tellShownDriverLookup(this, found, row.record.make, row.record.model, DriverShownIn::List,
                               [this] { refresh(); }))
        return false;
    if (record)
        *record = found.record;
    if (seen)
        *seen = row;
    return true;
}

void DriverListWidget::onEditClicked()
{
    const int id = selectedDriverId();
    if (id >= 0 && readShownDriver(id))
        emit editRequested(id);
}

void DriverListWidget::onUseClicked()
{
    const int id = selectedDriverId();
    DriverRecord record;
    if (id < 0 || !readShownDriver(id, &record))
        return;
    // The enclosure page would ignore a driver it cannot model; say why.
    if (!checkUsableForEnclosure(this, record))
        return;
    emit useRequested(id);
}

void DriverListWidget::onDeleteClicked()
{
    const int id = selectedDriverId();
    DriverRecord record;
    SeenDriver seen;
    if (id < 0 || !readShownDriver(id, &record, &seen))
        return;
    const QString question = QStringLiteral("Delete  %1 %2  (id=%3)?  This cannot be undone.")
                                 .arg(record.make, record.model, QString::number(id));
    // Enter or a hasty click must not delete anything.
    if (Prompter::current()->question(this, QStringLiteral("Delete driver"), question,
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) != QMessageBox::Yes)
        return;
    // The row may have changed while the question was open.
    const DriverLookup deleted = db->deleteDriverIfSame(seen);
    if (deleted.found == DriverLookup::Found::Failed) {
        Prompter::current()->critical(this, QStringLiteral("Database error"), deleted.error);
        return;
    }
    if (tellShownDriverLookup(this, deleted, record.make, record.model, DriverShownIn::List,
                              [this] { refresh(); }))
        reportLibraryChange(id);
}

void DriverListWidget::reportLibraryChange(int id)
{
    // Only the rows touched change: the one deleted, or those an import
    // added; an import over the library reads it whole.
    if (id >= 0)
        summaries->noteDeleted(id);
    else if (replacedByImport)
        summaries->read();
    else
        summaries->noteAdded();
    emit deleteRequested(id);
}

void DriverListWidget::onCompareClicked()
{
    const QList<int> ids = selectedDriverIds();
    if (ids.size() < 2 || !db)
        return;
    QList<DriverRecord> drivers;
    for (int id : ids) {
        DriverRecord r;
        if (!readShownDriver(id, &r))
            return;
        if (r.isValid())
            drivers.append(r);
    }
    if (drivers.size() < 2)
        return;
    auto* dialog = new CompareDialog(drivers, this);
    Prompter::current()->exec(dialog);
    dialog->deleteLater();
}

FilterBounds DriverListWidget::currentFilter() const
{
    auto bound = [](const QDoubleSpinBox* spin) -> std::optional<double> {
        if (spin && spin->value() > 0)
            return spin->value();
        return std::nullopt;
    };
    FilterBounds b;
    b.fsMin = bound(fsMinSpin);
    b.fsMax = bound(fsMaxSpin);
    b.QtsMin = bound(qtsMinSpin);
    b.QtsMax = bound(qtsMaxSpin);
    b.VasMin = bound(vasMinSpin);
    b.VasMax = bound(vasMaxSpin);
    b.ReMin = bound(reMinSpin);
    b.ReMax = bound(reMaxSpin);
    return b;
}

void DriverListWidget::updateFilterButton()
{
    const int k = currentFilter().count();
    filterButton->setText(
        QStringLiteral("Filters%1 %2")
            .arg(k > 0 ? QStringLiteral(" · %1").arg(k) : QString(),
                 filterButton->isChecked() ? QStringLiteral("▴") : QStringLiteral("▾")));
    filterButton->setStyleSheet(
        k > 0 ? Theme::expand(QStringLiteral(
                    "QPushButton{background:%inputFocus%;color:%accent%;border:1px solid "
                    "%accent%;border-radius:4px;padding:5px 14px;font-weight:bold;}"
                    "QPushButton:hover{background:%inputFocus%;}"))
              : neutralButtonStyle());
}

void DriverListWidget::clearFilters()
{
    for (QDoubleSpinBox* spin : {fsMinSpin, fsMaxSpin, qtsMinSpin, qtsMaxSpin, vasMinSpin,
                                 vasMaxSpin, reMinSpin, reMaxSpin}) {
        const bool blocked = spin->blockSignals(true);
        spin->setValue(0);
        spin->blockSignals(blocked);
    }
    applyFilter();
}

void DriverListWidget::onExportCsv()
{
    Prompter* prompter = Prompter::current();
    const QString path = FileFolders::saveFileName(
        this, FileKind::Csv, QStringLiteral("Export to CSV"), QStringLiteral("drivers.csv"),
        QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;

    // QSaveFile writes beside the target and renames on commit, so a failed
    // export never leaves an existing file half-written.
    SafeSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        prompter->critical(
            this, QStringLiteral("Export error"),
            QStringLiteral("Cannot open file for writing.\n%1").arg(file.errorString()));
        return;
    }
    // Reading the library takes about as long as writing the file: one
    // progress, half for each. The file is checked before the count is
    // read, as for every read for an action: counted from a file changed
    // under the program, the export would tell what SQLite found in it
    // rather than what happened.
    bool counted = false;
    const qint64 total = db && db->checkFile() ? db->driverCount(&counted) : 0;
    QList<DriverRecord> drivers;
    QTextStream out(&file);
    bool read = counted;
    bool written = false;
    {
        const std::unique_ptr<Progress> progress =
            prompter->progress(this, QStringLiteral("Export to CSV"),
                               QStringLiteral("Writing the drivers…"), 2 * total);
        bool going = true;
        if (read) {
            drivers.reserve(total);
            read = db->readAllDrivers([&](const DriverRecord& r) {
                drivers.append(r);
                if (drivers.size() % 1024 == 0)
                    going = progress->advance(drivers.size());
                return going;
            });
        }
        written = read && going && writeDriversCsv(out, drivers, [&](qsizetype done) {
                      return progress->advance(total + done);
                  });
    }
    // Unread, the library would be exported as a header alone over the
    // user's previous export, which is often their backup.
    if (!read) {
        file.cancelWriting();
        prompter->critical(this, QStringLiteral("Export error"),
                           QStringLiteral("Cannot read the driver library, so nothing was "
                                          "exported and %1 was left as it was:\n%2")
                               .arg(path, db ? db->lastError() : QStringLiteral("No database.")));
        return;
    }
    // Cancelled: the file the export was to replace stays as it was.
    if (!written) {
        file.cancelWriting();
        return;
    }
    out.flush();
    QString reason = file.errorString();
    if (out.status() != QTextStream::Ok || !commitWhenWritten(file, &reason)) {
        file.cancelWriting();
        prompter->critical(this, QStringLiteral("Export error"),
                           QStringLiteral("Cannot write the file:\n%1").arg(reason));
        return;
    }
    // What the file holds, not what the library holds by now.
    prompter->information(
        this, QStringLiteral("Export complete"),
        QStringLiteral("Exported %1 drivers to:\n%2").arg(QString::number(drivers.size()), path));
}

void DriverListWidget::onImportCsv()
{
    Prompter* prompter = Prompter::current();
    // Asked before the file is chosen: there is nowhere to store it.
    if (!db || !db->isOpen()) {
        prompter->critical(
            this, QStringLiteral("Import error"),
            QStringLiteral("No driver library is open, so nothing can be imported."));
        return;
    }
    const QString path = FileFolders::openFileName(
        this, FileKind::Csv, QStringLiteral("Import CSV"), QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;

    if (const QString special = notARegularFile(path); !special.isEmpty()) {
        prompter->critical(this, QStringLiteral("Import error"), special);
        return;
    }
    // Not in text mode: that drops every carriage return, which would merge
    // all lines of a file that ends its lines with CR alone.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter->critical(this, QStringLiteral("Import error"),
                           QStringLiteral("Cannot open file for reading."));
        return;
    }
    // Read as it streams in: a big file is never held whole, nor as cells.
    QTextStream in(&file);
    CsvImportResult result;
    {
        const std::unique_ptr<Progress> progress = prompter->progress(
            this, QStringLiteral("Import CSV"), QStringLiteral("Reading the file…"), file.size());
        result = readDriversCsv(in, [&] { return progress->advance(file.pos()); });
    }
    file.close();
    if (result.cancelled)
        return;

    const QString columns = csvEncodingText(result) + unknownColumnsText(result);
    if (!result.ok) {
        QString text = result.error;
        if (!columns.isEmpty())
            text += QStringLiteral("\n\n") + columns;
        prompter->critical(this, QStringLiteral("Import error"), text);
        return;
    }
    const qsizetype found = result.drivers.size();
    const qsizetype leftOut = result.skipped.size();
    if (found == 0) {
        QString details = columns;
        if (leftOut > 0)
            details += (details.isEmpty() ? QString() : QStringLiteral("\n")) +
                       skippedRowsText(result.skipped);
        QString text = QStringLiteral("No valid driver rows found in the file.");
        if (!details.isEmpty())
            text += QStringLiteral("\n\n") + details;
        prompter->warning(this, QStringLiteral("Import"), text);
        return;
    }

    if (!columns.isEmpty() || !result.warnings.isEmpty() || leftOut > 0) {
        QString question;
        if (!columns.isEmpty())
            question += columns + QLatin1Char('\n');
        question += csvWarningsText(result.warnings);
        if (leftOut > 0)
            question += skippedRowsText(result.skipped) + QLatin1Char('\n');
        question += QStringLiteral("Import anyway?");
        if (prompter->message(this, QMessageBox::Warning, QStringLiteral("Import warnings"),
                              question, QMessageBox::Yes | QMessageBox::Cancel,
                              QMessageBox::Cancel) != QMessageBox::Yes)
            return;
    }

    // A count that cannot be read is not an empty library: the question and
    // the confirmation say so rather than "0 drivers".
    bool counted = false;
    const int existing = db->driverCount(&counted);
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Import CSV"));
    box.setTextFormat(Qt::RichText);
    box.setText(
        QStringLiteral("Found <b>%1 driver%2</b> in the file.<br><br>How should they be imported?")
            .arg(QString::number(found), plural(found)));
    box.setInformativeText(
        counted ? QStringLiteral("The database currently has <b>%1 driver%2</b>.")
                      .arg(QString::number(existing), plural(existing))
                : QStringLiteral("The number of drivers in the database cannot be read:<br>%1")
                      .arg(db->lastError().toHtmlEscaped()));
    QPushButton* add = box.addButton(QStringLiteral("Add to database"), QMessageBox::AcceptRole);
    add->setObjectName(QStringLiteral("addButton"));
    QPushButton* overwrite =
        box.addButton(QStringLiteral("Overwrite database"), QMessageBox::DestructiveRole);
    overwrite->setObjectName(QStringLiteral("overwriteButton"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(add);
    box.setEscapeButton(cancel);
    prompter->exec(&box);

    bool replace = false;
    if (box.clickedButton() == overwrite) {
        const QString all = counted
                                ? QStringLiteral("all %1 existing driver%2")
                                      .arg(QString::number(existing), plural(existing))
                                : QStringLiteral("every existing driver (how many cannot be read)");
        const QString confirm =
            QStringLiteral("This will permanently delete %1 and replace them with the %2 "
                           "imported driver%3.\n\nThis cannot be undone. Proceed?")
                .arg(all, QString::number(found), plural(found));
        if (prompter->message(this, QMessageBox::Warning, QStringLiteral("Confirm overwrite"),
                              confirm, QMessageBox::Yes | QMessageBox::Cancel,
                              QMessageBox::Cancel) != QMessageBox::Yes) {
            // After a question that named deleting everything, silence would
            // leave the user to guess.
            prompter->information(this, QStringLiteral("Import cancelled"),
                                  QStringLiteral("Nothing was imported: the library was left as "
                                                 "it was."));
            return;
        }
        replace = true;
    } else if (box.clickedButton() != add) {
        return;
    }

    // One transaction: the library takes every driver of the file or stays
    // exactly as it was, never a part of it.
    int stored = 0;
    bool cancelled = false;
    bool saved = false;
    {
        const std::unique_ptr<Progress> progress =
            prompter->progress(this, QStringLiteral("Import CSV"),
                               QStringLiteral("Storing the drivers…"), result.drivers.size());
        saved = db->saveDriversAtomically(result.drivers, replace, &stored, [&](qsizetype done) {
            cancelled = !progress->advance(done);
            return !cancelled;
        });
    }
    // The refill below reads the library again; the file's copy can go first.
    result.drivers = {};
    // Cancelled, the transaction was rolled back: the library is as it was.
    if (cancelled)
        return;
    if (!saved) {
        const QString reason = db->lastError();
        prompter->critical(this, QStringLiteral("Import error"),
                           QStringLiteral("The drivers could not be stored, so the database was "
                                          "left unchanged:\n%1")
                               .arg(reason));
        // The library may have been opened anew from another file.
        refresh();
        return;
    }

    replacedByImport = replace;
    reportLibraryChange(-1);
    QString summary = QStringLiteral("Imported <b>%1 driver%2</b> successfully.")
                          .arg(QString::number(stored), plural(stored));
    if (leftOut > 0)
        summary +=
            QStringLiteral("<br>%1 row%2 left out.").arg(QString::number(leftOut), plural(leftOut));
    showRichMessage(this, QMessageBox::Information, QStringLiteral("Import complete"), summary);
}
