/*
 * Serves the driver table from the rows DriverSummaries keeps, holding only slot numbers:
 * `ordered` lists every live slot in the current sort and `shown` the ones that pass the search
 * and range filter, in the same order, so that merges and binary searches can run on both. The
 * summaries' signals drive it: a reset empties both lists, each piece read is sorted and merged
 * in, and a saved, added or deleted driver is taken out of the lists and put back at its place.
 * Sorting, and merges that move rows already shown, go through relayout so selections stay on
 * their drivers. Ties in every sort fall back to the library's order.
 */
#include "DriverTableModel.h"

#include "DriverListWidget.h"
#include "DriverSummaries.h"
#include "NumberText.h"
#include "Theme.h"

#include <QBrush>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Text = DriverSummaries::Text;

// Indexed by column - FsCol, for fs, Qts, Vas, BL and Re in that order; Vas is counted in litres
// here, as shownNumber gives it.
constexpr int decimals[] = {1, 3, 2, 2, 2};

// A value not entered is stored as 0 (and a value that is not a number
// means nothing either): the list shows neither as a number, as it shows
// no date for a driver without one.
bool isUnknown(double v)
{
    // NaN needs its own test, because NaN == 0 is false.
    return v == 0 || std::isnan(v);
}

// The origin colours as brushes, made once for each theme mode: the cells
// ask for them on every paint.
struct OriginBrushes {
    QBrush calculated;
    QBrush typed;
};
const OriginBrushes& originBrushes()
{
    // Slot 0 serves light mode and slot 1 any other mode; each is filled the first time its mode
    // paints.
    static OriginBrushes byMode[2];
    static bool made[2] = {};
    const Theme* theme = Theme::instance();
    const int mode = theme->mode() == Theme::Light ? 0 : 1;
    if (!made[mode]) {
        byMode[mode] = {QBrush(theme->calculatedText()), QBrush(theme->typedText())};
        made[mode] = true;
    }
    return byMode[mode];
}

// A value that is there takes the colour of where it came from; fs is
// always typed.
QVariant foreground(const LibraryRow& row, int column)
{
    // Text and date columns take no colour; !(v > 0) turns away 0, negatives and NaN in one test,
    // since NaN compares false.
    if (column < DriverTableModel::FsCol || !(DriverTableModel::shownNumber(row, column) > 0))
        return QVariant();
    const OriginBrushes& brushes = originBrushes();
    if (column == DriverTableModel::FsCol)
        return brushes.typed;
    // Indexed like decimals; the 0 for fs is never read, as fs returned above.
    static constexpr qint64 bits[] = {0, FieldBit::Qts, FieldBit::Vas, FieldBit::BL, FieldBit::Re};
    const qint64 bit = bits[column - DriverTableModel::FsCol];
    // A value flagged both calculated and typed shows as calculated; one with neither flag keeps
    // the default colour.
    if (row.origins & bit)
        return brushes.calculated;
    if (row.typed & bit)
        return brushes.typed;
    return QVariant();
}

// The value a number column sorts a row by: NaN would break the sort's
// ordering, so it sorts first instead.
double numberKey(const LibraryRow& row, int column)
{
    const double v = DriverTableModel::shownNumber(row, column);
    // NaN becomes minus infinity, below every number: first when ascending, last when descending.
    // An unknown 0 sorts as 0.
    return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
}

Text textColumn(int column)
{
    // Every column that is neither make nor model maps to MeasuredBy; callers pass only text
    // columns.
    return column == DriverTableModel::MakeCol    ? Text::Make
           : column == DriverTableModel::ModelCol ? Text::Model
                                                  : Text::MeasuredBy;
}

// The library's LIKE: '%' any text, '_' any one character, everything else
// as typed, without regard to case.
QRegularExpression likePattern(const QString& text)
{
    // Runs of plain characters are escaped whole and each wildcard is translated, so "a%b_c"
    // becomes escape("a") + ".*" + escape("b") + "." + escape("c"). The expression is not anchored
    // and matches anywhere in the text, as contains does.
    QString expression;
    QString literal;
    const auto flush = [&] {
        expression += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
            flush();
            expression += c == QLatin1Char('%') ? QStringLiteral(".*") : QStringLiteral(".");
        } else {
            literal += c;
        }
    }
    flush();
    return QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

DriverTableModel::DriverTableModel(DriverSummaries* summaries, QObject* parent)
    : QAbstractTableModel(parent), kept(summaries)
{
    // The lists are emptied inside the reset, after aboutToReset, because every slot number they
    // hold is gone by then.
    connect(kept, &DriverSummaries::aboutToReset, this, [this] { beginResetModel(); });
    connect(kept, &DriverSummaries::wasReset, this, [this] {
        ordered = {};
        shown = {};
        endResetModel();
    });
    connect(kept, &DriverSummaries::rowsRead, this, &DriverTableModel::onRowsRead);
    connect(kept, &DriverSummaries::rowAdded, this, &DriverTableModel::insertSlot);
    connect(kept, &DriverSummaries::rowAboutToBeRemoved, this, &DriverTableModel::removeSlot);
    // A changed row may now sort elsewhere or fail the filter, so it is taken out and put back
    // where insertSlot finds its place.
    connect(kept, &DriverSummaries::rowChanged, this, [this](int slot) {
        removeSlot(slot);
        insertSlot(slot);
    });
    // Rows already kept show at once.
    if (kept->count() > 0) {
        ordered = kept->libraryOrder();
        // Sorted by the model's starting column, make ascending.
        sortSlots(ordered);
        for (int slot : ordered) {
            if (accepts(kept->row(slot)))
                shown.push_back(slot);
        }
    }
}

int DriverTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(shown.size());
}

int DriverTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

double DriverTableModel::shownNumber(const LibraryRow& row, int column)
{
    switch (column) {
    case FsCol:
        return row.fs;
    case QtsCol:
        return row.Qts;
    case VasCol:
        // Vas is kept in m³ and shown in litres: 0.05 m³ gives 50.
        return row.Vas * 1000;
    case BLCol:
        return row.BL;
    case ReCol:
        return row.Re;
    default:
        // Text and date columns give 0, which isUnknown reads as no value.
        return 0;
    }
}

int DriverTableModel::decimalsOf(int column)
{
    // Only for number columns: any other column falls outside the table.
    return decimals[column - FsCol];
}

QString DriverTableModel::cellText(const LibraryRow& row, int column)
{
    switch (column) {
    case MakeCol:
        return row.make;
    case ModelCol:
        return row.model;
    case DateCol:
        // Day 0 means no date and shows empty; a date shows as yyyy-MM-dd.
        return row.day != 0 ? row.date().toString(Qt::ISODate) : QString();
    case ByCol:
        return row.measuredBy;
    default: {
        // The column's decimals, or more for a small value, so that at
        // least two significant digits show (Vas 0.005 L reads "0.0050").
        const double v = shownNumber(row, column);
        return isUnknown(v) ? QString() : NumberText::fixed(v, decimalsOf(column));
    }
    }
}

QVariant DriverTableModel::data(const QModelIndex& index, int role) const
{
    // An index past the shown rows gives no data.
    if (!index.isValid() || index.row() >= int(shown.size()))
        return QVariant();
    const LibraryRow& row = kept->row(shown[size_t(index.row())]);
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(row, c);
    case Qt::TextAlignmentRole:
        return c >= FsCol ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::ForegroundRole:
        return foreground(row, c);
    case IdRole:
        return row.id;
    case SortValueRole:
        // Only number columns have a sort value; it is numberKey, so NaN ranks lowest.
        return c >= FsCol ? QVariant(numberKey(row, c)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant DriverTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return driverTableHeaders.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DriverTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

int DriverTableModel::idAt(int row) const
{
    // Bounds-checked, unlike rowAt, which needs a row inside the shown range.
    return row >= 0 && row < int(shown.size()) ? kept->row(shown[size_t(row)]).id : -1;
}

int DriverTableModel::rowOf(int id) const
{
    const int slot = kept->slotOf(id);
    if (slot < 0)
        return -1;
    // A linear search of the shown slots.
    const auto at = std::find(shown.begin(), shown.end(), slot);
    return at != shown.end() ? int(at - shown.begin()) : -1;
}

const LibraryRow& DriverTableModel::rowAt(int row) const
{
    return kept->row(shown[size_t(row)]);
}

bool DriverTableModel::matches(const QString& text) const
{
    // setFilter decides wildcards and builds pattern together, so pattern is current whenever
    // wildcards is set.
    if (wildcards)
        return pattern.match(text).hasMatch();
    return text.contains(search, Qt::CaseInsensitive);
}

bool DriverTableModel::accepts(const LibraryRow& row) const
{
    // A row passes the text test when any one of its three texts matches; an empty search passes
    // every row. The bounds see Vas in m³, as it is kept, and never look at BL.
    if (!search.isEmpty() && !matches(row.make) && !matches(row.model) && !matches(row.measuredBy))
        return false;
    return limits.accepts(row.fs, row.Qts, row.Vas, row.Re);
}

bool DriverTableModel::less(int a, int b) const
{
    const LibraryRow& x = kept->row(a);
    const LibraryRow& y = kept->row(b);
    const bool up = order == Qt::AscendingOrder;
    // Each branch returns only when the column's keys differ; equal keys fall to the library's
    // order, so two distinct slots always compare one way, as sortSlots orders them.
    if (column >= FsCol) {
        const double p = numberKey(x, column);
        const double q = numberKey(y, column);
        if (p != q)
            return up ? p < q : q < p;
    } else if (column == DateCol) {
        // Undated rows have day 0 and so come first when ascending.
        if (x.day != y.day)
            return up ? x.day < y.day : y.day < x.day;
    } else {
        const Text t = textColumn(column);
        if (const int c = DriverSummaries::compareText(DriverSummaries::textOf(x, t),
                                                       DriverSummaries::textOf(y, t));
            c != 0)
            return up ? c < 0 : c > 0;
    }
    return kept->before(a, b);
}

void DriverTableModel::sortSlots(std::vector<int>& rowSlots) const
{
    // From the library's order, stably, by a key read once for each row:
    // ties keep the library's order either way.
    std::vector<int> byLibrary;
    byLibrary.reserve(rowSlots.size());
    // When rowSlots holds every live slot, the library's order already lists them all and is
    // copied instead of sorted.
    if (rowSlots.size() == size_t(kept->count())) {
        byLibrary = kept->libraryOrder();
    } else {
        byLibrary = rowSlots;
        std::sort(byLibrary.begin(), byLibrary.end(),
                  [this](int a, int b) { return kept->before(a, b); });
    }
    const bool up = order == Qt::AscendingOrder;
    if (column >= FsCol || column == DateCol) {
        // Each key is read once and paired with its place in byLibrary; the stable sort keeps the
        // library's order on equal keys and the place maps back to the slot. A Julian day fits
        // exactly in a double.
        std::vector<std::pair<double, int>> keyed(byLibrary.size());
        for (size_t i = 0; i < byLibrary.size(); ++i) {
            const LibraryRow& row = kept->row(byLibrary[i]);
            keyed[i] = {column == DateCol ? double(row.day) : numberKey(row, column), int(i)};
        }
        std::stable_sort(keyed.begin(), keyed.end(), [up](const auto& a, const auto& b) {
            return up ? a.first < b.first : b.first < a.first;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            rowSlots[i] = byLibrary[size_t(keyed[i].second)];
        return;
    }
    // Ranks are indexed by slot and equal texts share a rank, so the stable sort keeps such rows
    // in the library's order.
    const std::vector<quint32>& rank = kept->ranks(textColumn(column));
    std::stable_sort(byLibrary.begin(), byLibrary.end(), [&](int a, int b) {
        return up ? rank[size_t(a)] < rank[size_t(b)] : rank[size_t(b)] < rank[size_t(a)];
    });
    rowSlots.swap(byLibrary);
}

template <typename Change> void DriverTableModel::relayout(Change change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row numbers move in change, so each persistent index is first turned into the slot it shows;
    // an index past the shown rows gets -1.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> slotsBefore;
    slotsBefore.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        slotsBefore.push_back(index.row() < int(shown.size()) ? shown[size_t(index.row())] : -1);
    change();
    // After change, each remembered slot is mapped to its new row in one pass over shown; a slot
    // no longer shown gets an invalid index.
    if (!before.isEmpty()) {
        QHash<int, int> rowOfSlot;
        for (int slot : slotsBefore)
            rowOfSlot.insert(slot, -1);
        for (size_t row = 0; row < shown.size(); ++row) {
            const auto found = rowOfSlot.find(shown[row]);
            if (found != rowOfSlot.end())
                *found = int(row);
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int row = rowOfSlot.value(slotsBefore[size_t(i)], -1);
            after << (row >= 0 ? index(row, before[i].column()) : QModelIndex());
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DriverTableModel::sort(int newColumn, Qt::SortOrder newOrder)
{
    if (newColumn < 0 || newColumn >= ColumnCount)
        return;
    relayout([&] {
        column = newColumn;
        order = newOrder;
        sortSlots(ordered);
        // When the filter passes every row, shown is just a copy of the sorted full list;
        // otherwise it is sorted on its own.
        if (shown.size() == ordered.size())
            shown = ordered;
        else
            sortSlots(shown);
    });
}

void DriverTableModel::setFilter(const QString& typed, const FilterBounds& bounds)
{
    const QString text = typed.trimmed();
    // The same text and bounds change nothing, and no reset is sent.
    if (text == search && bounds == limits)
        return;
    // Every row shown by a narrower search was shown by this one.
    const bool narrower = bounds == limits && text.contains(search, Qt::CaseInsensitive) &&
                          !search.contains(QLatin1Char('%')) && !search.contains(QLatin1Char('_'));
    // Rows can vanish anywhere in the list, so the whole model is reset.
    beginResetModel();
    search = text;
    limits = bounds;
    wildcards = search.contains(QLatin1Char('%')) || search.contains(QLatin1Char('_'));
    if (wildcards)
        pattern = likePattern(search);
    // Filtering a list that is already in order keeps shown in order without a sort.
    const std::vector<int>& from = narrower ? shown : ordered;
    std::vector<int> passing;
    passing.reserve(from.size());
    for (int slot : from) {
        if (accepts(kept->row(slot)))
            passing.push_back(slot);
    }
    shown.swap(passing);
    endResetModel();
}

void DriverTableModel::onRowsRead(int first, int n)
{
    // The piece's slots are consecutive; after being sorted with less they can be merged into
    // lists sorted the same way.
    std::vector<int> fresh(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        fresh[size_t(i)] = first + i;
    const auto byOrder = [this](int a, int b) { return less(a, b); };
    std::sort(fresh.begin(), fresh.end(), byOrder);
    std::vector<int> passing;
    for (int slot : fresh) {
        if (accepts(kept->row(slot)))
            passing.push_back(slot);
    }
    const auto mergeInto = [&](std::vector<int>& into, const std::vector<int>& added) {
        std::vector<int> merged;
        merged.reserve(into.size() + added.size());
        std::merge(into.begin(), into.end(), added.begin(), added.end(), std::back_inserter(merged),
                   byOrder);
        into.swap(merged);
    };
    mergeInto(ordered, fresh);
    if (passing.empty())
        return;
    // The new rows first come in at the end, then take their places.
    const int at = int(shown.size());
    beginInsertRows(QModelIndex(), at, at + int(passing.size()) - 1);
    shown.insert(shown.end(), passing.begin(), passing.end());
    endInsertRows();
    if (at == 0 || !less(passing.front(), shown[size_t(at - 1)]))
        return;
    relayout([&] {
        shown.resize(size_t(at));
        mergeInto(shown, passing);
    });
}

void DriverTableModel::insertSlot(int slot)
{
    const auto byOrder = [this](int a, int b) { return less(a, b); };
    // ordered takes every slot, shown only an accepted one; upper_bound keeps both in the current
    // order.
    ordered.insert(std::upper_bound(ordered.begin(), ordered.end(), slot, byOrder), slot);
    if (!accepts(kept->row(slot)))
        return;
    const auto at = std::upper_bound(shown.begin(), shown.end(), slot, byOrder);
    const int row = int(at - shown.begin());
    beginInsertRows(QModelIndex(), row, row);
    shown.insert(shown.begin() + row, slot);
    endInsertRows();
}

void DriverTableModel::removeSlot(int slot)
{
    // A slot in neither list is ignored; views hear of a removal only when the slot was shown.
    if (const auto at = std::find(ordered.begin(), ordered.end(), slot); at != ordered.end())
        ordered.erase(at);
    const auto at = std::find(shown.begin(), shown.end(), slot);
    if (at == shown.end())
        return;
    const int row = int(at - shown.begin());
    beginRemoveRows(QModelIndex(), row, row);
    shown.erase(shown.begin() + row);
    endRemoveRows();
}
