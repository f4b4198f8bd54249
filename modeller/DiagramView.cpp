/*
 * Paints the theme's sunken background and then, when one is set, the paint function with a
 * DiagramPainter for the area 10 px inside each edge. A theme change or a new function repaints
 * it.
 */
#include "DiagramView.h"

#include "DiagramPainter.h"
#include "Theme.h"

#include <QPainter>

#include <utility>

DiagramView::DiagramView(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(Theme::instance(), &Theme::themeChanged, this, [this] { update(); });
}

void DiagramView::setPaintFunction(PaintFunction fn)
{
    paint = std::move(fn);
    update();
}

void DiagramView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), Theme::instance()->sunkenBg());
    if (!paint)
        return;
    // The 10 px inset keeps the sketches' outer ports and arrows off the widget's edge.
    DiagramPainter dp(&p, QRectF(10, 10, width() - 20, height() - 20));
    paint(dp);
}
