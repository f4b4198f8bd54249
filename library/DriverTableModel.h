#pragma once

#include "FilterBounds.h"

#include <QAbstractTableModel>
#include <QRegularExpression>
#include <QString>

#include <vector>

class DriverSummaries;
struct LibraryRow;

// The driver table's rows: the library's kept summaries narrowed by a
// search text and range filters and put in the order of one column. It
// reads nothing itself; a search, a filter or a sort works on the rows kept,
// and a change of the library changes only the rows it touched.
class DriverTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        MakeCol,
        ModelCol,
        DateCol,
        ByCol,
        FsCol,
        QtsCol,
        VasCol,
        BLCol,
        ReCol,
        ColumnCount
    };
    // The id of the row's driver, asked of any column.
    static constexpr int IdRole = Qt::UserRole;
    // What a number column orders by: the value in the column's unit.
    static constexpr int SortValueRole = Qt::UserRole + 1;

    // summaries is not owned and outlives the model.
    explicit DriverTableModel(DriverSummaries* summaries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Numbers by value, texts without regard to case; ties stay in the
    // library's order, either way.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Narrows the rows to drivers whose make, model or measured-by contains
    // text (trimmed; without regard to case, '%' and '_' matching any text
    // and any one character, as the library's search does) and that pass
    // bounds. A text that only adds to the last one looks only at the rows
    // shown.
    void setFilter(const QString& text, const FilterBounds& bounds);
    QString searchText() const { return search; }
    const FilterBounds& bounds() const { return limits; }

    int sortColumn() const { return column; }
    Qt::SortOrder sortOrder() const { return order; }

    // The driver shown in row, or -1; the row showing id, or -1.
    int idAt(int row) const;
    int rowOf(int id) const;
    const LibraryRow& rowAt(int row) const;

    // The shown number of a row in a number column, in its unit; and the
    // text a cell shows.
    static double shownNumber(const LibraryRow& row, int column);
    static QString cellText(const LibraryRow& row, int column);
    static int decimalsOf(int column);

private:
    bool accepts(const LibraryRow& row) const;
    bool matches(const QString& text) const;
    // How the current sort orders two rowSlots: its column, then the library's
    // order.
    bool less(int a, int b) const;
    void sortSlots(std::vector<int>& rowSlots) const;
    void onRowsRead(int first, int n);
    void insertSlot(int slot);
    void removeSlot(int slot);
    // Calls change, which reorders the rows shown (their number kept), and
    // keeps selections and the current cell on the drivers they were on.
    template <typename Change> void relayout(Change change);

    DriverSummaries* kept;
    // Every live slot in the current order, and those that pass the filter.
    std::vector<int> ordered;
    std::vector<int> shown;
    int column = MakeCol;
    Qt::SortOrder order = Qt::AscendingOrder;
    QString search;
    FilterBounds limits;
    bool wildcards = false;
    QRegularExpression pattern;
};
