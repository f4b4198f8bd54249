/*
 * Draws the PORT tab's sketches with a QPainter: label texts built from a design's port and volume
 * values, and primitives for outlines, hatched walls, upper-case labels, arrowheads, dashed
 * airflow arrows and dimension lines, in the theme's colours. drawBandpass and drawPort place
 * their shapes in the drawing rectangle at fixed pixel offsets and call those primitives. Most
 * primitives save and restore the painter around their work; setOutlinePen and drawArrowHead leave
 * their pen and brush set for the caller.
 */
#include "DiagramPainter.h"

#include "Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

const QColor airflowColor(0x4A, 0x90, 0xD9);

// Half-up rounding by truncation, written out without an int cast so that a
// value read unchecked from a file cannot overflow.
QString rounded(double value)
{
    // Adding 0.0 turns a negative zero into zero, so no "-0" is printed; 74.6 gives "75".
    return QString::number(std::trunc(value + 0.5) + 0.0, 'f', 0);
}

QString portSizeText(int shape, double width_mm, double height_mm)
{
    // Shape 0 is a round port shown by its diameter, held in width_mm; any other shape shows width
    // by height, such as "100 × 50 mm".
    if (shape != 0)
        return QStringLiteral("%1 × %2 mm").arg(rounded(width_mm), rounded(height_mm));
    return QStringLiteral("Ø %1 mm").arg(rounded(width_mm));
}

// The labels' face: the painter's font at 7.5 pt, spaced out a little.
QFont labelFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(7.5);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

QPointF unitVector(QPointF from, QPointF to, bool* ok)
{
    // ok is false, and the vector zero, when the points lie within 1e-6 of each other, so callers
    // skip a direction they cannot divide out.
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    *ok = length >= 1e-6;
    return *ok ? d / length : QPointF();
}

} // namespace

QString diagramRearLabel(const BoxModel& m)
{
    QString port;
    // A Bandpass4 design's rear chamber has no port and is labelled SEALED; a count above one
    // appends "×n".
    if (m.encType == EncType::Bandpass4) {
        port = QStringLiteral("SEALED");
    } else {
        port = portSizeText(m.port.shape, m.port.width_mm, m.port.height_mm);
        if (m.port.count > 1)
            port += QStringLiteral(" ×%1").arg(m.port.count);
    }
    return QStringLiteral("REAR %1 L · %2").arg(rounded(m.volumeL), port);
}

QString diagramFrontLabel(const BoxModel& m)
{
    QString port = portSizeText(m.frontPort.shape, m.frontPort.width_mm, m.frontPort.height_mm);
    if (m.frontPort.count > 1)
        port += QStringLiteral(" ×%1").arg(m.frontPort.count);
    return QStringLiteral("FRONT %1 L · %2").arg(rounded(m.volumeFront_L), port);
}

QString diagramPortLabel(const BoxModel& m)
{
    QString text = portSizeText(m.port.shape, m.port.width_mm, m.port.height_mm);
    if (m.port.count > 1)
        text += QStringLiteral(" · ×%1").arg(m.port.count);
    return text;
}

DiagramPainter::DiagramPainter(QPainter* painter, const QRectF& rect) : painter(painter), rect(rect)
{
}

void DiagramPainter::setOutlinePen()
{
    painter->setPen(QPen(QBrush(Theme::instance()->textPrimary()), 1.25, Qt::SolidLine,
                         Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
}

void DiagramPainter::drawHatchedRect(const QRectF& r)
{
    // The hatch fill and its thin border go first, then the outline pen draws the same rectangle
    // over them.
    painter->save();
    QColor hatch = Theme::instance()->textPrimary();
    hatch.setAlphaF(0.5);
    painter->setPen(QPen(QBrush(hatch), 0.6, Qt::SolidLine));
    painter->setBrush(QBrush(hatch, Qt::BDiagPattern));
    painter->drawRect(r);
    setOutlinePen();
    painter->drawRect(r);
    painter->restore();
}

void DiagramPainter::drawOutlinePath(const QPainterPath& path)
{
    painter->save();
    setOutlinePen();
    painter->drawPath(path);
    painter->restore();
}

void DiagramPainter::drawLabel(QPointF position, const QString& text, int align)
{
    painter->save();
    const QFont font = labelFont(painter->font());
    painter->setFont(font);
    painter->setPen(Theme::instance()->textSecondary());
    const QString shown = text.toUpper();
    // Measured on the upper-cased text that is drawn, with the device's metrics, so a 60 px label
    // centred at 100 starts at 70.
    const double advance = QFontMetricsF(font, painter->device()).horizontalAdvance(shown);
    if (align == 2)
        position.rx() -= advance;
    else if (align == 1)
        position.rx() -= advance / 2;
    painter->drawText(position, shown);
    painter->restore();
}

void DiagramPainter::drawArrowHead(QPointF tip, QPointF from, const QColor& color)
{
    bool ok = false;
    const QPointF u = unitVector(from, tip, &ok);
    if (!ok)
        return;
    // A solid triangle 7 px long and 8 px wide, its base set back from the tip along the direction
    // from from.
    const QPointF base = tip - 7 * u;
    const QPointF n = 4 * QPointF(-u.y(), u.x());
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->drawPolygon(QPolygonF{tip, base + n, base - n});
}

void DiagramPainter::drawAirflowArrow(QPointF from, QPointF to)
{
    // The flow reads at 3:1 on the sketch in either mode, and its dashes
    // lie on whole pixels: a thin line between two rows of pixels would be
    // painted at a fraction of its colour on each.
    const QColor color = Theme::readableOn(airflowColor, Theme::instance()->sunkenBg(), 3.0);
    from = QPointF(std::round(from.x()), std::round(from.y()));
    to = QPointF(std::round(to.x()), std::round(from.y()));
    painter->save();
    QPen pen(QBrush(color), 2, Qt::SolidLine, Qt::FlatCap);
    // In pen widths: dashes of 6 px, gaps of 4.
    pen.setDashPattern({3, 2});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(from, to);
    drawArrowHead(to, from, color);
    painter->restore();
}

void DiagramPainter::drawDimension(QPointF first, QPointF second, const QString& text)
{
    bool ok = false;
    const QPointF u = unitVector(first, second, &ok);
    if (!ok)
        return;
    painter->save();
    const QColor color = Theme::instance()->textSecondary();
    // n is 4 px across the line, so each end tick is 8 px long and square to the dimension in any
    // direction.
    const QPointF n = 4 * QPointF(-u.y(), u.x());
    painter->setPen(QPen(QBrush(color), 0.6, Qt::SolidLine));
    painter->drawLine(first - n, first + n);
    painter->drawLine(second - n, second + n);
    painter->setPen(QPen(QBrush(color), 0.8, Qt::SolidLine));
    painter->drawLine(first, second);
    // Both heads point outwards, towards the ticks.
    drawArrowHead(first, first + 8 * u, color);
    drawArrowHead(second, second - 8 * u, color);
    // A label is drawn in the same colour, font and spacing as a dimension.
    drawLabel(QPointF((first.x() + second.x()) / 2, std::max(first.y(), second.y()) + 14), text, 1);
    painter->restore();
}

void DiagramPainter::drawBandpass(const BoxModel& m)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // An 18 px margin each side leaves room for the 12 px ports and the arrows that end 14 px
    // outside the box; the 30 px below hold one or two label lines.
    const double L = x + 18, T = y + 6, W = w - 36, H = h - 30;
    const double xd = L + W / 2;
    const double yc = T + H / 2;
    const bool sealedRear = m.encType == EncType::Bandpass4;

    // The rear half, left of the partition at xd, is hatched as a sealed chamber, and no rear port
    // or arrow is drawn for it.
    if (sealedRear)
        drawHatchedRect(QRectF(L, T, W / 2, H));

    QPainterPath box;
    box.addRect(QRectF(L, T, W, H));
    box.moveTo(xd, T);
    box.lineTo(xd, T + H);
    drawOutlinePath(box);

    // The driver sits on the partition as a cone opening to the left, 36 px across at its mouth
    // and 22 px at the coil.
    QPainterPath driver(QPointF(xd - 12, yc - 18));
    driver.lineTo(xd, yc - 11);
    driver.lineTo(xd, yc + 11);
    driver.lineTo(xd - 12, yc + 18);
    drawOutlinePath(driver);

    if (!sealedRear) {
        QPainterPath rearPort;
        rearPort.addRect(QRectF(L - 12, yc - 7, 12, 14));
        drawOutlinePath(rearPort);
        drawAirflowArrow(QPointF(L + 28, yc), QPointF(L - 14, yc));
    }

    QPainterPath frontPort;
    frontPort.addRect(QRectF(L + W, yc - 7, 12, 14));
    drawOutlinePath(frontPort);
    drawAirflowArrow(QPointF(L + W - 28, yc), QPointF(L + W + 14, yc));

    // Each label centred under its chamber; where the two would run into
    // each other (a narrow sketch, long port texts) the rear one moves up a
    // line, and neither leaves the drawing area.
    const QString rear = diagramRearLabel(m);
    const QString front = diagramFrontLabel(m);
    const QFontMetricsF metrics(labelFont(painter->font()), painter->device());
    const double rearWidth = metrics.horizontalAdvance(rear.toUpper());
    const double frontWidth = metrics.horizontalAdvance(front.toUpper());
    // A label wider than the area keeps its left edge at x; with w = 300 and width 100 the centre
    // stays between x + 50 and x + 250.
    const auto within = [&](double centre, double width) {
        return std::clamp(centre, x + width / 2, std::max(x + width / 2, x + w - width / 2));
    };
    const double rearX = within((L + xd) / 2, rearWidth);
    const double frontX = within((L + W + xd) / 2, frontWidth);
    // Stacked when the rear label's right edge comes within 6 px of the front label's left edge.
    const bool stacked = rearX + rearWidth / 2 + 6 > frontX - frontWidth / 2;
    drawLabel(QPointF(rearX, y + h - (stacked ? 13 : 2)), rear, 1);
    drawLabel(QPointF(frontX, y + h - 2), front, 1);
}

void DiagramPainter::drawPort(const BoxModel& m)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // The tube runs from x0, at the right edge of the hatched wall drawn from x + 6 to x + 16, to
    // x1, 14 px from the right; its walls lie at 30% and 62% of the height.
    const double x0 = x + 16, x1 = x + w - 14;
    const double yU = y + 0.3 * h, yL = y + 0.62 * h;
    const double yM = (yU + yL) / 2;
    // flare 1 flares the tube's end at the hatched wall, 2 or more flares both ends, 0 draws
    // straight walls.
    const int flare = m.port.flare;

    drawHatchedRect(QRectF(x + 6, y + 4, 10, h - 28));

    // bend: −10 bends the upper wall's flares up, +10 the lower wall's down.
    const auto wall = [&](double yw, double bend) {
        QPainterPath path;
        if (flare >= 1) {
            path.moveTo(x0 - 16, yw + bend);
            path.cubicTo(QPointF(x0, yw + bend), QPointF(x0, yw), QPointF(x0 + 6, yw));
        } else {
            path.moveTo(x0, yw);
        }
        path.lineTo(flare >= 2 ? x1 - 16 : x1, yw);
        if (flare >= 2)
            path.cubicTo(QPointF(x1, yw), QPointF(x1, yw + bend), QPointF(x1 + 6, yw + bend));
        drawOutlinePath(path);
    };
    wall(yU, -10);
    wall(yL, 10);

    // The flow runs right to left along the tube's axis, towards the hatched wall.
    drawAirflowArrow(QPointF(x1 - 20, yM), QPointF(x0 + 14, yM));
    // The length dimension spans the tube from x0 to x1, 26 px below its lower wall.
    drawDimension(QPointF(x0, yL + 26), QPointF(x1, yL + 26), QStringLiteral("L"));
    drawLabel(QPointF(x + w / 2, y + 12), diagramPortLabel(m), 1);
}
