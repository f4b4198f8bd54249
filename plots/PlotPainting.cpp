#include "PlotPainting.h"

#include "PlotScale.h"
#include "Theme.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace {

QFont defaultFamilyFont(double pointSize, bool bold = false)
{
    QFont f(QGuiApplication::font().family());
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// Line and text of one legend row, by its kind.
struct RowStyle {
    double indent, lineLength, height, lineWidth;
    int lineAlpha; // -1: the colour's own
    QColor text;
    QFont font;
};

RowStyle rowStyle(const LegendEntry& e)
{
    const Theme* t = Theme::instance();
    if (e.sub && e.active)
        return {8, 16, 13, 1.6, 160, t->plotTickText(), defaultFamilyFont(7)};
    if (e.sub)
        return {8, 16, 13, 1.1, 90, t->plotHint(), defaultFamilyFont(7)};
    if (e.active)
        return {0, 20, 16, 2.5, -1, t->plotText(), defaultFamilyFont(8, true)};
    return {0, 20, 16, 1.5, 140, t->plotTickText(), defaultFamilyFont(8)};
}

} // namespace

void drawLegend(QPainter* painter, const QRectF& plotRect, const QList<LegendEntry>& entries,
                bool alignRight)
{
    if (entries.isEmpty())
        return;
    QList<RowStyle> styles;
    double widest = 0;
    for (const LegendEntry& e : entries) {
        styles.append(rowStyle(e));
        const double advance = QFontMetricsF(styles.last().font).horizontalAdvance(e.name);
        widest = std::max(widest, advance + (e.sub ? 28 : 24));
    }
    const double width = std::min(0.45 * plotRect.width(), widest);
    const double x0 = alignRight ? plotRect.right() - width - 6 : plotRect.left() + 8;
    double rowTop = plotRect.top() + 8;

    painter->save();
    painter->setBrush(Qt::NoBrush);
    for (int i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        const RowStyle& s = styles[i];
        const QColor line = s.lineAlpha < 0 ? e.color : withAlpha(e.color, s.lineAlpha);
        painter->setPen(QPen(line, s.lineWidth, e.penStyle));
        const double lineY = rowTop + 6;
        painter->drawLine(QPointF(x0 + s.indent, lineY),
                          QPointF(x0 + s.indent + s.lineLength, lineY));

        const double textWidth = width - s.indent - s.lineLength - 4;
        const QString text =
            QFontMetricsF(s.font).elidedText(e.name, Qt::ElideMiddle, std::max(0.0, textWidth));
        painter->setFont(s.font);
        painter->setPen(s.text);
        painter->drawText(QRectF(x0 + s.indent + s.lineLength + 4, rowTop, textWidth, s.height),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        rowTop += s.height;
    }
    painter->restore();
}

void drawHoverReadout(QPainter* painter, const QRectF& plotRect, double x, double frequency,
                      const QList<HoverEntry>& entries)
{
    if (!(x >= plotRect.left() && x <= plotRect.right()))
        return;
    const Theme* t = Theme::instance();
    painter->save();

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(withAlpha(t->accent(), 160), 1, Qt::DashLine));
    painter->drawLine(QPointF(x, plotRect.top()), QPointF(x, plotRect.bottom()));

    painter->setPen(QPen(t->pageBg(), 1));
    for (const HoverEntry& e : entries) {
        if (!(e.y >= plotRect.top() && e.y <= plotRect.bottom()))
            continue;
        painter->setBrush(e.color);
        painter->drawEllipse(QPointF(x, e.y), 4, 4);
    }

    QFont mono(QStringLiteral("IBM Plex Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(8);
    QFont monoBold = mono;
    monoBold.setBold(true);
    const QFontMetrics fm(mono);
    const QFontMetrics fmBold(monoBold);

    const QString title = PlotScale::hoverTitle(frequency);
    QStringList lines;
    int widest = fmBold.horizontalAdvance(title);
    for (const HoverEntry& e : entries) {
        lines.append(QStringLiteral("  %1: %2").arg(e.name, e.valueText));
        widest = std::max(widest, fm.horizontalAdvance(lines.last()));
    }
    const int boxWidth = widest + 16;
    const int lineStep = fm.height() + 2;
    const int boxHeight = (1 + int(entries.size())) * lineStep + 10;
    const int boxTop = int(plotRect.top()) + 8;
    const int boxLeft = PlotScale::readoutBoxLeft(x, boxWidth, plotRect.right());

    const QRect box(boxLeft, boxTop, boxWidth, boxHeight);
    painter->setPen(QPen(t->borderStrong(), 1));
    painter->setBrush(withAlpha(t->plotLegendBg(), 230));
    painter->drawRoundedRect(box, 1, 1);
    painter->setPen(Qt::NoPen);
    painter->fillRect(QRect(boxLeft, boxTop, 2, boxHeight), t->accent());

    int baseline = boxTop + 6 + fmBold.ascent();
    painter->setFont(monoBold);
    painter->setPen(t->accentLight());
    painter->drawText(QPoint(boxLeft + 10, baseline), title);
    painter->setFont(mono);
    for (int i = 0; i < lines.size(); ++i) {
        baseline += lineStep;
        painter->setPen(
            Theme::readableOn(entries[i].color, t->plotLegendBg(), PlotColours::textContrast));
        painter->drawText(QPoint(boxLeft + 10, baseline), lines[i]);
    }
    painter->restore();
}

void drawMarkerLabel(QPainter* painter, const QRectF& plotRect, double x, double top,
                     const QColor& textColor, const QString& text)
{
    const QFont font = defaultFamilyFont(8, true);
    const QFontMetricsF fm(font);
    const double width = fm.horizontalAdvance(text) + 8;
    const double height = fm.height() + 2;
    const double left = PlotScale::markerLabelLeft(x, width, plotRect.right());
    const QRectF box(left, top, width, height);

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(Theme::instance()->plotBg(), 215));
    painter->drawRoundedRect(box, 2, 2);
    painter->setFont(font);
    painter->setPen(
        Theme::readableOn(textColor, Theme::instance()->plotBg(), PlotColours::textContrast));
    painter->drawText(box, Qt::AlignCenter, text);
    painter->restore();
}
