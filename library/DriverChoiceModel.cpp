/*
 * A list model for choosing a driver. Row 0 is "(manual entry)" with id -1, and row r is
 * items[r-1], a slot of DriverSummaries whose row passes offered(). items stays sorted by
 * kept->before, which insertSlot's binary search relies on. The model follows the DriverSummaries
 * signals: reset, batches of read rows, an added row, a removed row and a changed row.
 */
#include "DriverChoiceModel.h"

#include "DriverSummaries.h"
#include "EnclosureUse.h"
#include "NumberText.h"

#include <algorithm>

DriverChoiceModel::DriverChoiceModel(DriverSummaries* summaries, QObject* parent)
    : QAbstractListModel(parent), kept(summaries)
{
    // The list is emptied only at wasReset, inside the reset, and is not refilled here.
    connect(kept, &DriverSummaries::aboutToReset, this, [this] { beginResetModel(); });
    connect(kept, &DriverSummaries::wasReset, this, [this] {
        items = {};
        endResetModel();
    });
    connect(kept, &DriverSummaries::rowsRead, this, &DriverChoiceModel::onRowsRead);
    connect(kept, &DriverSummaries::rowAdded, this, &DriverChoiceModel::insertSlot);
    connect(kept, &DriverSummaries::rowAboutToBeRemoved, this, &DriverChoiceModel::removeSlot);
    // A changed row is removed and inserted again, so it moves to its new place or drops out when
    // it is no longer offered.
    connect(kept, &DriverSummaries::rowChanged, this, [this](int slot) {
        removeSlot(slot);
        insertSlot(slot);
    });
    // Assumes libraryOrder is already in before order, since the items are taken as they come.
    for (int slot : kept->libraryOrder()) {
        if (offered(kept->row(slot)))
            items.push_back(slot);
    }
}

QString DriverChoiceModel::itemText(const QString& make, const QString& model, double fs,
                                    double Qts)
{
    // One substitution for all four, so a make or model holding "%3" is shown
    // as typed rather than swallowing a figure.
    return QStringLiteral("%1 %2  (fₛ=%3, Qts=%4)")
        .arg(make, model, NumberText::fixed(fs, 1), NumberText::fixed(Qts, 3));
}

// Builds a summary only to reuse isUsableForEnclosure; a row with a negative id is never offered.
bool DriverChoiceModel::offered(const LibraryRow& row) const
{
    DriverSummary s;
    s.make = row.make;
    s.model = row.model;
    s.fs = row.fs;
    s.Qts = row.Qts;
    s.Vas = row.Vas;
    return row.id >= 0 && isUsableForEnclosure(s);
}

int DriverChoiceModel::rowCount(const QModelIndex& parent) const
{
    // The extra row is the manual entry.
    return parent.isValid() ? 0 : int(items.size()) + 1;
}

QVariant DriverChoiceModel::data(const QModelIndex& index, int role) const
{
    // Rows run from 0 to items.size(), row 0 included.
    if (!index.isValid() || index.row() > int(items.size()))
        return QVariant();
    if (index.row() == 0) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QStringLiteral("(manual entry)");
        return role == IdRole ? QVariant(-1) : QVariant();
    }
    const LibraryRow& row = kept->row(items[size_t(index.row() - 1)]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return itemText(row.make, row.model, row.fs, row.Qts);
    case IdRole:
        return row.id;
    default:
        return QVariant();
    }
}

// A fast path for typed completion. Only a non-recursive starts-with search on the display text
// for a string is handled here; anything else goes to the base class.
QModelIndexList DriverChoiceModel::match(const QModelIndex& start, int role, const QVariant& value,
                                         int hits, Qt::MatchFlags flags) const
{
    const bool startsWith = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith;
    if (role != Qt::DisplayRole || !startsWith || flags.testFlag(Qt::MatchRecursive) ||
        value.userType() != QMetaType::QString)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString typed = value.toString();
    const Qt::CaseSensitivity cs =
        flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto matches = [&](int row) {
        if (row == 0)
            return data(index(0)).toString().startsWith(typed, cs);
        const LibraryRow& r = kept->row(items[size_t(row - 1)]);
        // While the typed text is no longer than the make, only the make is compared: "Ac" against
        // "Acme" needs no item text built.
        if (typed.size() <= r.make.size())
            return r.make.startsWith(typed, cs);
        return typed.startsWith(r.make, cs) &&
               itemText(r.make, r.model, r.fs, r.Qts).startsWith(typed, cs);
    };
    QModelIndexList found;
    const int rows = rowCount();
    const int from = std::max(start.row(), 0);
    // With wrap, rows are visited from start round to just before it: with five rows and a start
    // at 3, the order is 3, 4, 0, 1, 2. A negative hits means no limit.
    const int to = flags.testFlag(Qt::MatchWrap) ? from + rows : rows;
    for (int i = from; i < to && (hits < 0 || found.size() < hits); ++i) {
        const int row = i % rows;
        if (matches(row))
            found << index(row);
    }
    return found;
}

int DriverChoiceModel::idAt(int row) const
{
    // Row 0 and rows out of range give -1.
    if (row <= 0 || row > int(items.size()))
        return -1;
    return kept->row(items[size_t(row - 1)]).id;
}

int DriverChoiceModel::rowOf(int id) const
{
    // A negative id means manual entry, row 0; an id that is unknown or not offered gives -1.
    if (id < 0)
        return 0;
    const int slot = kept->slotOf(id);
    if (slot < 0)
        return -1;
    const auto at = std::find(items.begin(), items.end(), slot);
    return at != items.end() ? int(at - items.begin()) + 1 : -1;
}

DriverSummary DriverChoiceModel::summaryAt(int row) const
{
    DriverSummary s;
    // Row 0 and rows out of range give a default summary.
    if (row <= 0 || row > int(items.size()))
        return s;
    const LibraryRow& r = kept->row(items[size_t(row - 1)]);
    s.id = r.id;
    s.make = r.make;
    s.model = r.model;
    s.fs = r.fs;
    s.Qts = r.Qts;
    s.Vas = r.Vas;
    return s;
}

void DriverChoiceModel::onRowsRead(int first, int n)
{
    std::vector<int> fresh;
    for (int slot = first; slot < first + n; ++slot) {
        if (offered(kept->row(slot)))
            fresh.push_back(slot);
    }
    if (fresh.empty())
        return;
    const auto less = [this](int a, int b) { return kept->before(a, b); };
    std::sort(fresh.begin(), fresh.end(), less);
    // Read in pieces by row number, new rows mostly fall among the old: in
    // at the end, then to their places.
    const int at = int(items.size()) + 1;
    beginInsertRows(QModelIndex(), at, at + int(fresh.size()) - 1);
    items.insert(items.end(), fresh.begin(), fresh.end());
    endInsertRows();
    // The list was empty before, or the block sorts no earlier than the last old slot: already in
    // order, so no merge is needed.
    if (at == 1 || !less(fresh.front(), items[size_t(at - 2)]))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are remembered by slot before the merge and pointed to the slot's new row
    // after it; row 0 maps to itself.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> slotsBefore;
    for (const QModelIndex& index : before)
        slotsBefore.push_back(index.row() == 0 ? -1 : items[size_t(index.row() - 1)]);
    // Both halves are sorted, so a merge restores the order.
    std::inplace_merge(items.begin(), items.begin() + (at - 1), items.end(), less);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int slot = slotsBefore[size_t(i)];
        const auto found = slot < 0 ? items.end() : std::find(items.begin(), items.end(), slot);
        after << (slot < 0               ? index(0)
                  : found != items.end() ? index(int(found - items.begin()) + 1)
                                         : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DriverChoiceModel::insertSlot(int slot)
{
    if (!offered(kept->row(slot)))
        return;
    // upper_bound puts a new slot after any that sort equal to it.
    const auto at = std::upper_bound(items.begin(), items.end(), slot,
                                     [this](int a, int b) { return kept->before(a, b); });
    const int row = int(at - items.begin()) + 1;
    beginInsertRows(QModelIndex(), row, row);
    items.insert(at, slot);
    endInsertRows();
}

void DriverChoiceModel::removeSlot(int slot)
{
    const auto at = std::find(items.begin(), items.end(), slot);
    // A slot that was never offered is not in the list, so there is nothing to remove.
    if (at == items.end())
        return;
    const int row = int(at - items.begin()) + 1;
    beginRemoveRows(QModelIndex(), row, row);
    items.erase(at);
    endRemoveRows();
}
