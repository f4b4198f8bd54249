#include "DesignList.h"

#include <algorithm>

DesignList::DesignList(QObject* parent) : QObject(parent) {}

void DesignList::append(const BoxModel& design)
{
    insert(size(), design);
}

void DesignList::insert(int row, const BoxModel& design)
{
    row = std::clamp(row, 0, size());
    list.insert(row, design);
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

void DesignList::replaceAll(const QList<BoxModel>& designs)
{
    list = designs;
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
    reordered.reserve(list.size());
    for (int from : order)
        reordered.append(list[from]);
    list = reordered;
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

void DesignList::setModified(bool m)
{
    if (m == modified)
        return;
    modified = m;
    emit modifiedChanged(modified);
}
