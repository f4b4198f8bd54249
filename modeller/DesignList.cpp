/*
 * Keeps the designs and their figures in two lists of equal length, changed together row by row,
 * with the current row and the modified flag beside them. Each change checks its row, edits the
 * lists, marks the project modified and emits listChanged or designChanged, then currentChanged
 * when another design became current. setFigures alone writes without a signal or a modified mark,
 * and replaceAll clears the mark.
 */
#include "DesignList.h"

#include <algorithm>

DesignList::DesignList(QObject* parent) : QObject(parent) {}

void DesignList::append(const BoxModel& design, const SystemFigures& figures)
{
    insert(size(), design, figures);
}

void DesignList::insert(int row, const BoxModel& design, const SystemFigures& figures)
{
    // Rows outside the list go to the nearest end: on a list of 3, row 7 appends as row 3 and row
    // −2 goes in at 0.
    row = std::clamp(row, 0, size());
    list.insert(row, design);
    figureList.insert(row, figures);
    currentRow = row;
    setModified(true);
    emit listChanged();
    emit currentChanged(currentRow);
}

void DesignList::remove(int row)
{
    if (row < 0 || row >= size())
        return;
    list.removeAt(row);
    figureList.removeAt(row);
    // Removing current row 3 of 4 makes row 2 current; removing current row 1 keeps index 1, now
    // the next design. A row removed above the current one only shifts the index, so no
    // currentChanged goes out.
    const bool wasCurrent = row == currentRow;
    if (wasCurrent)
        currentRow = isEmpty() ? -1 : std::min(row, size() - 1);
    else if (row < currentRow)
        --currentRow;
    setModified(true);
    emit listChanged();
    if (wasCurrent)
        emit currentChanged(currentRow);
}

void DesignList::replaceAll(const QList<BoxModel>& designs, const QList<SystemFigures>& figures)
{
    list = designs;
    // Figures that do not pair up row by row are dropped for default ones, one per design.
    figureList = figures.size() == list.size() ? figures : QList<SystemFigures>(list.size());
    currentRow = isEmpty() ? -1 : 0;
    setModified(false);
    emit listChanged();
    emit currentChanged(currentRow);
}

bool DesignList::reorder(const QList<int>& order)
{
    if (order.size() != list.size())
        return false;
    QList<bool> taken(list.size(), false);
    for (int from : order) {
        if (from < 0 || from >= size() || taken[from])
            return false;
        taken[from] = true;
    }
    QList<BoxModel> reordered;
    QList<SystemFigures> reorderedFigures;
    reordered.reserve(list.size());
    reorderedFigures.reserve(list.size());
    for (int from : order) {
        reordered.append(list[from]);
        reorderedFigures.append(figureList[from]);
    }
    list = reordered;
    figureList = reorderedFigures;
    // With order {2, 0, 1} the current row 0 becomes row 1; −1 stays −1, as every entry is a valid
    // row. The same design stays current, so only listChanged goes out.
    currentRow = int(order.indexOf(currentRow));
    setModified(true);
    emit listChanged();
    return true;
}

void DesignList::select(int row)
{
    makeCurrent(row >= 0 && row < size() ? row : -1);
}

void DesignList::makeCurrent(int row)
{
    if (row == currentRow)
        return;
    currentRow = row;
    emit currentChanged(currentRow);
}

void DesignList::setColor(int row, const QColor& color)
{
    if (row < 0 || row >= size())
        return;
    list[row].color = color;
    setModified(true);
    emit listChanged();
}

void DesignList::setVisible(int row, bool visible)
{
    if (row < 0 || row >= size())
        return;
    list[row].visible = visible;
    setModified(true);
    emit listChanged();
}

void DesignList::changed(int row)
{
    if (row < 0 || row >= size())
        return;
    setModified(true);
    emit designChanged(row);
}

void DesignList::edit(int row, const std::function<void(BoxModel&)>& change)
{
    if (row < 0 || row >= size())
        return;
    change(list[row]);
    changed(row);
}

void DesignList::setFigures(int row, const SystemFigures& figures)
{
    if (row >= 0 && row < size())
        figureList[row] = figures;
}

void DesignList::setModified(bool m)
{
    // Only a real change of the flag is signalled.
    if (m == modified)
        return;
    modified = m;
    emit modifiedChanged(modified);
}
