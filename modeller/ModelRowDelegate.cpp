#include "ModelRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

QString ModelRowDelegate::fittedText(const QString& name, const QString& text,
                                     const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    if (name.isEmpty() || !text.startsWith(name))
        return metrics.elidedText(text, Qt::ElideRight, width);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (nameWidth > width)
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    return name + metrics.elidedText(text.mid(name.size()), Qt::ElideRight, width - nameWidth);
}

void ModelRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    // A list lays a row out as wide as its whole text; only what the
    // viewport shows of it counts.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        opt.rect.setRight(std::min(opt.rect.right(), view->viewport()->width() - 1));
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style draws the text inside its rectangle less a margin each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).width() - 2 * margin;
    opt.text = fittedText(index.data(nameRole).toString(), opt.text, opt.fontMetrics, room);
    // Should the style measure a pixel differently, it cuts the end, never the name.
    opt.textElideMode = Qt::ElideRight;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
