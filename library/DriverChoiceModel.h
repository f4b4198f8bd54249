#pragma once

#include "DriverDatabase.h"

#include <QAbstractListModel>

#include <vector>

class DriverSummaries;
struct LibraryRow;

// The enclosure page's driver choice over the library's kept rows: "(manual
// entry)" first, then every driver the page can model, in the library's
// order. It reads nothing itself and changes with the rows kept, so neither
// showing the page nor a save fills it again.
class DriverChoiceModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int IdRole = Qt::UserRole;

    // summaries is not owned and outlives the model.
    explicit DriverChoiceModel(DriverSummaries* summaries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // What typing on the choice searches with: a search for the start of an
    // item's text looks at each make first and writes an item's text only
    // where the make matches, so that a keystroke does not write a text for
    // every driver.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

    // The id of the item's driver, -1 for manual entry or none; the item of
    // id, -1 when it is not offered.
    int idAt(int row) const;
    int rowOf(int id) const;
    // What the item shows of its driver, as read; a default summary for
    // manual entry.
    DriverSummary summaryAt(int row) const;

    // How an item names a driver.
    static QString itemText(const QString& make, const QString& model, double fs, double Qts);

private:
    bool offered(const LibraryRow& row) const;
    void onRowsRead(int first, int n);
    void insertSlot(int slot);
    void removeSlot(int slot);

    DriverSummaries* kept;
    // The slots offered, in the library's order.
    std::vector<int> items;
};
