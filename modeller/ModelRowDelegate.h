#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class QFontMetrics;

// Paints a model-list row so that the design's name stays readable at any
// width: the figures after the name are cut first, from their end; only a
// name wider than the row is cut itself, in its middle, so that its driver
// and its end (the type, a copy's mark) both show. The row's text and
// tooltip keep everything.
class ModelRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The design's name, with which the row's text begins.
    static constexpr int nameRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    // What a row of text, beginning with name, shows in width pixels.
    static QString fittedText(const QString& name, const QString& text, const QFontMetrics& metrics,
                              int width);

    // How wide view must be, frame and a scroll bar included, for a row of
    // text with a decoration of the given size to show whole: the measure
    // paint cuts by. The view's font and style sheet must be in place.
    static int viewWidthToShow(const QAbstractItemView* view, const QString& text,
                               const QSize& decoration);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
