#include "ModelRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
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

namespace {

// The style draws the text inside its rectangle less this margin each side.
int textMargin(const QStyle* style, const QWidget* widget)
{
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

} // namespace

int ModelRowDelegate::viewWidthToShow(const QAbstractItemView* view, const QString& text,
                                      const QSize& decoration)
{
    const QStyle* style = view->style();
    const QFontMetrics metrics = view->fontMetrics();
    QStyleOptionViewItem opt;
    opt.initFrom(view);
    opt.widget = view;
    opt.font = view->font();
    opt.fontMetrics = metrics;
    opt.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    opt.decorationSize = decoration;
    opt.decorationPosition = QStyleOptionViewItem::Left;
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const int textWidth = metrics.horizontalAdvance(text);
    opt.rect = QRect(0, 0, textWidth + 1000, 2 * metrics.height());
    // Wider than the row, the text is given all the room the row has.
    opt.text =
        QString(opt.rect.width() / std::max(1, metrics.averageCharWidth()) + 10, QLatin1Char('M'));
    // A sheet may give the current row a border of its own, and less room.
    int room = opt.rect.width();
    for (const bool selected : {false, true}) {
        opt.state.setFlag(QStyle::State_Selected, selected);
        room =
            std::min(room, style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).width() -
                               2 * textMargin(style, view));
    }
    const int viewport = opt.rect.width() - room + textWidth;
    const int scrollBar =
        style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    return viewport + 2 * view->frameWidth() + scrollBar;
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
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).width() -
                     2 * textMargin(style, widget);
    opt.text = fittedText(index.data(nameRole).toString(), opt.text, opt.fontMetrics, room);
    // Should the style measure a pixel differently, it cuts the end, never the name.
    opt.textElideMode = Qt::ElideRight;
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
