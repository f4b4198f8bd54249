#pragma once

#include "BoxModel.h"
#include "SystemResults.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>

// The designs of the enclosure page, the one the panels show and whether any
// changed since the project was last saved or loaded. Every change goes
// through here, and the list says what changed, so the page follows each
// kind of change in one place.
class DesignList : public QObject {
    Q_OBJECT

public:
    explicit DesignList(QObject* parent = nullptr);

    const QList<BoxModel>& designs() const { return list; }
    int size() const { return int(list.size()); }
    bool isEmpty() const { return list.isEmpty(); }
    const BoxModel& at(int row) const { return list.at(row); }
    // The figures of the design at row as the page last worked them out;
    // every figure 0 until then.
    const SystemFigures& figuresAt(int row) const { return figureList.at(row); }
    // The row of the design the panels show, -1 for none.
    int current() const { return currentRow; }
    bool isModified() const { return modified; }

    // A new design goes in at row (clamped to the list) and becomes current.
    void append(const BoxModel& design, const SystemFigures& figures = {});
    void insert(int row, const BoxModel& design, const SystemFigures& figures = {});
    // The next design, or the last, becomes current when the current one goes.
    void remove(int row);
    // The designs of a file, the first one current; they are what was saved.
    // figures, when given, are theirs row by row.
    void replaceAll(const QList<BoxModel>& designs, const QList<SystemFigures>& figures = {});
    // order[newRow] is the old row of each design; the current design stays
    // current. Anything but a reordering of every row changes nothing.
    bool reorder(const QList<int>& order);
    // Anything outside the list selects none.
    void select(int row);

    // How a design is drawn: its row and the plots follow, nothing is refigured.
    void setColor(int row, const QColor& color);
    void setVisible(int row, bool visible);

    // A design to change in place. A change to what the user designed is
    // followed by changed(row); figures computed from it are written quietly.
    BoxModel& design(int row) { return list[row]; }
    void changed(int row);
    void edit(int row, const std::function<void(BoxModel&)>& change);
    // The figures worked out from the design at row, written quietly: the
    // page's results are their one writer.
    void setFigures(int row, const SystemFigures& figures);

    void setModified(bool modified);

signals:
    // The values of the design at row changed: its figures, row and the plots follow.
    void designChanged(int row);
    // Rows were added, removed, reordered or replaced, or one is drawn otherwise.
    void listChanged();
    // Another design, or none (-1), is the one the panels show.
    void currentChanged(int row);
    void modifiedChanged(bool modified);

private:
    void makeCurrent(int row);

    QList<BoxModel> list;
    QList<SystemFigures> figureList; // parallel to list
    int currentRow = -1;
    bool modified = false;
};
