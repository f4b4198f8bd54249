/*
 * Draws one of a fixed set of sidebar line icons by name onto a transparent high-density pixmap,
 * stroked in one colour. Shapes are outlines except small filled dots, drawn with the brush
 * briefly set. An unmatched name draws nothing and returns the cleared pixmap.
 */
#include "NavIcon.h"

#include "PhysicalConstants.h"

#include <QPainter>
#include <QPen>

#include <cmath>

QPixmap makeNavIcon(const QString& name, const QColor& color)
{
    // At a pixel ratio of 2, 36 device pixels make 18 logical units, the scale of every coordinate
    // below.
    QPixmap pixmap(36, 36);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QBrush(color), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    if (name == QLatin1String("box")) {
        p.drawRoundedRect(QRectF(3, 3, 12, 12), 1.5, 1.5, Qt::AbsoluteSize);
        p.drawEllipse(QPointF(9, 9.7), 3, 3);
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 9.7), 0.9, 0.9);
    } else if (name == QLatin1String("db")) {
        p.drawEllipse(QRectF(4, 2.5, 10, 4));
        p.drawLine(QPointF(4, 4.5), QPointF(4, 13.5));
        p.drawLine(QPointF(14, 4.5), QPointF(14, 13.5));
        // Lower halves of the ellipse: the bottom of the can and one band.
        p.drawArc(QRectF(4, 11.5, 10, 4), 180 * 16, 180 * 16);
        p.drawArc(QRectF(4, 7, 10, 4), 180 * 16, 180 * 16);
    } else if (name == QLatin1String("pencil")) {
        p.drawLine(QPointF(5, 13), QPointF(11.6, 6.4));
        p.drawLine(QPointF(7, 15), QPointF(13.6, 8.4));
        p.drawLine(QPointF(11.6, 6.4), QPointF(13.6, 8.4));
        p.drawLine(QPointF(5, 13), QPointF(4.2, 15.8));
        p.drawLine(QPointF(4.2, 15.8), QPointF(7, 15));
    } else if (name == QLatin1String("gear")) {
        p.drawEllipse(QPointF(9, 9), 3.6, 3.6);
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 9), 1.2, 1.2);
        p.setBrush(Qt::NoBrush);
        // Eight spokes at 45° steps run from radius 4.4, just outside the 3.6 rim, to 6.2; for k =
        // 2, a = π/2, giving (9, 13.4) to (9, 15.2).
        for (int k = 0; k < 8; ++k) {
            const double a = k * Physics::pi / 4;
            p.drawLine(QPointF(9 + 4.4 * std::cos(a), 9 + 4.4 * std::sin(a)),
                       QPointF(9 + 6.2 * std::cos(a), 9 + 6.2 * std::sin(a)));
        }
    } else if (name == QLatin1String("info")) {
        p.drawEllipse(QPointF(9, 9), 6.3, 6.3);
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 5.9), 0.9, 0.9);
        p.setBrush(Qt::NoBrush);
        // The pen is a copy, so the wider stem only applies once set on the painter again.
        pen.setWidthF(1.8);
        p.setPen(pen);
        p.drawLine(QPointF(9, 8.3), QPointF(9, 12.4));
    }
    return pixmap;
}
