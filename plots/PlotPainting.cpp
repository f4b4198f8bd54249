#include "PlotPainting.h"

#include "PlotScale.h"
#include "Theme.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    QColor text;
    QFont font;
};

RowStyle rowStyle(const LegendEntry& e)
{
    const Theme* t = Theme::instance();
    // The small rows' text is as strong as the main rows', or its thin
    // strokes would not reach 4.5:1.
    if (e.sub && e.active)
        return {8, 16, 13, 1.6, t->plotText(), defaultFamilyFont(7)};
    if (e.sub)
        return {8, 16, 13, 1.1, t->plotTickText(), defaultFamilyFont(7)};
    if (e.active)
        return {0, 20, 16, 2.5, t->plotText(), defaultFamilyFont(8, true)};
    return {0, 20, 16, 1.5, t->plotTickText(), defaultFamilyFont(8)};
}

// What a name may take of a row, in the font's average characters.
constexpr double maxNameCharacters = 36;

// The room a row's name has in a column.
double textWidth(const RowStyle& s, double columnWidth)
{
    return columnWidth - s.indent - s.lineLength - 4;
}

// A dashed or dotted sample as Qt's pattern of a line this wide, a dash four
// pen widths on and two off, a dot one on and two off, in squares of whole
// pixels, so that every pixel of it takes its colour whole; antialiased, a
// thin dot falls between pixels and fades.
void paintPattern(QPainter* painter, const QColor& colour, Qt::PenStyle style, double lineWidth,
                  double left, double middle, double length)
{
    const int width = std::max(1, int(std::lround(lineWidth)));
    const int on = style == Qt::DotLine ? width : 4 * width;
    const int off = 2 * width;
    const int top = int(std::floor(middle - width / 2.0 + 0.5));
    const int end = int(left + length);
    for (int x = int(left); x < end; x += on + off)
        painter->fillRect(QRect(x, top, std::min(on, end - x), width), colour);
}

} // namespace

namespace {

// A main row and the sub rows under it: a design's rows stay together.
struct LegendGroup {
    QList<int> rows;
    bool active = false;
};

QList<LegendGroup> legendGroups(const QList<LegendEntry>& entries)
{
    QList<LegendGroup> groups;
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries[i].sub || groups.isEmpty())
            groups.append({{}, false});
        groups.last().rows.append(i);
        groups.last().active = groups.last().active || entries[i].active;
    }
    return groups;
}

// Where each row of a legend goes: its column and top, in rows drawn.
struct LegendPlace {
    int row = -1; // entry index, -1 for the "+N more" row
    int column = 0;
    double top = 0;
};

// Lays the groups out top down in up to columns columns of height
// available; empty when they do not fit.
QList<LegendPlace> packLegend(const QList<QList<int>>& groups, const QList<RowStyle>& styles,
                              int columns, double available, bool moreRow)
{
    QList<LegendPlace> places;
    int column = 0;
    double top = 0;
    const auto place = [&](const QList<int>& rows, double height) {
        if (top + height > available) {
            ++column;
            top = 0;
        }
        if (column >= columns || height > available)
            return false;
        for (int r : rows) {
            places.append({r, column, top});
            top += r < 0 ? height : styles[r].height;
        }
        return true;
    };
    for (const QList<int>& rows : groups) {
        double height = 0;
        for (int r : rows)
            height += styles[r].height;
        if (!place(rows, height))
            return {};
    }
    if (moreRow && !place({-1}, 16))
        return {};
    return places;
}

} // namespace

LegendLayout layoutLegend(const QRectF& plotRect, const QList<LegendEntry>& entries,
                          bool alignRight)
{
    LegendLayout legend;
    if (entries.isEmpty())
        return legend;
    QList<RowStyle> styles;
    double widest = 0;
    for (const LegendEntry& e : entries) {
        styles.append(rowStyle(e));
        const RowStyle& s = styles.last();
        const QFontMetricsF fm(s.font);
        // A long name is cut to as much as tells designs apart; its whole
        // name is the row's tooltip.
        const double advance =
            std::min(fm.horizontalAdvance(e.name), maxNameCharacters * fm.averageCharWidth());
        widest = std::max(widest, advance + s.indent + s.lineLength + 4);
    }

    // The legend keeps inside the plot: 8 px below its top and above its
    // bottom. Rows that do not fit one column drop the other designs' sub
    // rows (the highlighted design's show what each line style means), then
    // take more columns, as many as keep a name readable in 70 % of the
    // width, and at last end in "+N more" for the designs left out, never
    // the highlighted one.
    const double available = plotRect.height() - 16;
    const double gap = 12;
    const double minimumColumn = 96;
    const QList<LegendGroup> groups = legendGroups(entries);
    QList<QList<int>> all, trimmed;
    for (const LegendGroup& g : groups) {
        all.append(g.rows);
        // A note without a line says what no line sample shows: it stays.
        QList<int> kept;
        for (int r : g.rows)
            if (g.active || kept.isEmpty() || entries[r].penStyle == Qt::NoPen)
                kept.append(r);
        trimmed.append(kept);
    }
    double columnWidth = std::min(0.45 * plotRect.width(), widest);
    int columns = 1;
    int more = 0;
    QList<LegendPlace> places = packLegend(all, styles, 1, available, false);
    if (places.isEmpty())
        places = packLegend(trimmed, styles, 1, available, false);
    for (int c = 2; places.isEmpty(); ++c) {
        const double width = std::min(columnWidth, (0.7 * plotRect.width() - (c - 1) * gap) / c);
        if (width < std::min(columnWidth, minimumColumn))
            break;
        places = packLegend(trimmed, styles, c, available, false);
        if (!places.isEmpty()) {
            columns = c;
            columnWidth = width;
        }
    }
    if (places.isEmpty()) {
        // Columns that fit the width, filled with the first designs and the
        // highlighted one.
        while (columns + 1 <= 8 &&
               std::min(columnWidth, (0.7 * plotRect.width() - columns * gap) / (columns + 1)) >=
                   std::min(columnWidth, minimumColumn))
            ++columns;
        if (columns > 1)
            columnWidth =
                std::min(columnWidth, (0.7 * plotRect.width() - (columns - 1) * gap) / columns);
        int active = -1;
        for (int g = 0; g < groups.size(); ++g)
            if (groups[g].active)
                active = g;
        const auto keptOf = [&](int shown) {
            QList<QList<int>> kept = trimmed.mid(0, shown);
            if (active >= shown) {
                if (!kept.isEmpty())
                    kept.removeLast();
                kept.append(trimmed[active]);
            }
            return kept;
        };
        // The most designs that fit: fewer never need more room, so a
        // bisection finds them without packing every count.
        int lo = 0, hi = int(trimmed.size()) - 1, shown = 0;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (packLegend(keptOf(mid), styles, columns, available, true).isEmpty()) {
                hi = mid - 1;
            } else {
                shown = mid;
                lo = mid + 1;
            }
        }
        const QList<QList<int>> kept = keptOf(shown);
        more = int(trimmed.size() - kept.size());
        places = packLegend(kept, styles, columns, available, true);
    }

    const double blockWidth = columns * columnWidth + (columns - 1) * gap;
    const double left = alignRight ? plotRect.right() - blockWidth - 6 : plotRect.left() + 8;
    const double top = plotRect.top() + 8;

    double height = 0;
    for (const LegendPlace& place : places) {
        const double rowHeight = place.row < 0 ? 16 : styles[place.row].height;
        height = std::max(height, place.top + rowHeight);
        QString text = QStringLiteral("+%1 more").arg(more);
        if (place.row >= 0) {
            const RowStyle& s = styles[place.row];
            text = QFontMetricsF(s.font).elidedText(entries[place.row].name, Qt::ElideMiddle,
                                                    std::max(0.0, textWidth(s, columnWidth)));
        }
        legend.places.append({place.row, left + place.column * (columnWidth + gap), top + place.top,
                              rowHeight, text});
    }
    legend.entries = entries;
    legend.columnWidth = columnWidth;
    legend.more = more;
    // The rows stand 4 px inside their backing, which keeps 4 px inside the
    // plot.
    legend.box = QRectF(left - 4, top - 4, blockWidth + 8, height + 8);
    return legend;
}

LegendLayout movedLegend(const LegendLayout& legend, const QPointF& topLeft)
{
    LegendLayout moved = legend;
    const QPointF by = topLeft - legend.box.topLeft();
    moved.box.translate(by);
    for (LegendLayout::Place& place : moved.places) {
        place.left += by.x();
        place.top += by.y();
    }
    return moved;
}

QList<QRectF> legendPlaces(const QRectF& plotRect, const QSizeF& size, bool alignRight)
{
    // The backing keeps 4 px inside the plot's top, left and bottom, and
    // 2 px inside its right edge, as layoutLegend puts it.
    const double left = plotRect.left() + 4;
    const double right = plotRect.right() - 2 - size.width();
    const double top = plotRect.top() + 4;
    const double bottom = std::max(top, plotRect.bottom() - 4 - size.height());
    const double first = alignRight ? right : left;
    const double second = alignRight ? left : right;
    QList<QRectF> places;
    for (const double y : {top, bottom})
        for (const double x : {first, second}) {
            const QRectF place(QPointF(x, y), size);
            if (!places.contains(place))
                places.append(place);
        }
    return places;
}

double lengthInside(const QRectF& box, const QList<QPolygonF>& lines)
{
    double total = 0;
    for (const QPolygonF& line : lines)
        for (qsizetype i = 0; i + 1 < line.size(); ++i)
            total += lengthInside(box, QLineF(line[i], line[i + 1]));
    return total;
}

bool coversLess(double covered, double least)
{
    return covered < least - 1e-9 * std::max(1.0, least);
}

int leastCovering(const QList<QRectF>& places, const CurveCoverage& curves)
{
    int best = -1;
    double least = 0;
    for (int i = 0; i < places.size(); ++i) {
        const double covered = curves.lengthInside(places[i]);
        if (best < 0 || coversLess(covered, least)) {
            best = i;
            least = covered;
        }
    }
    return best;
}

int legendRowAt(const LegendLayout& legend, const QPointF& pos)
{
    for (int i = 0; i < legend.places.size(); ++i) {
        const LegendLayout::Place& place = legend.places[i];
        if (QRectF(place.left, place.top, legend.columnWidth, place.height).contains(pos))
            return i;
    }
    return -1;
}

void paintLegend(QPainter* painter, const LegendLayout& legend)
{
    if (legend.places.isEmpty())
        return;
    const Theme* t = Theme::instance();
    painter->save();
    // Opaque, so that nothing passing under it shows between the rows and
    // each sample lands on the plot's own background, as its curve does.
    painter->setPen(QPen(t->grid(), 1));
    painter->setBrush(t->plotBg());
    painter->drawRoundedRect(legend.box, 2, 2);
    painter->setBrush(Qt::NoBrush);
    const double columnWidth = legend.columnWidth;
    for (const LegendLayout::Place& place : legend.places) {
        const double x0 = place.left;
        const double rowTop = place.top;
        if (place.row < 0) {
            const RowStyle s = rowStyle(LegendEntry{});
            painter->setFont(s.font);
            painter->setPen(s.text);
            painter->drawText(QRectF(x0, rowTop, columnWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                              place.text);
            continue;
        }
        const LegendEntry& e = legend.entries[place.row];
        const RowStyle s = rowStyle(e);
        // The curve's own pen colour, on the middle of a pixel row and
        // between whole pixels, so that the sample's pixels take its colour
        // whole, as the curve's do where it covers them.
        const QColor colour = PlotColours::curvePenColour(e.color, e.active, e.sub);
        const double lineY = std::floor(rowTop + 6) + 0.5;
        const double lineLeft = std::round(x0 + s.indent);
        if (e.penStyle == Qt::DotLine || e.penStyle == Qt::DashLine) {
            paintPattern(painter, colour, e.penStyle, s.lineWidth, lineLeft, lineY, s.lineLength);
        } else {
            painter->setPen(QPen(colour, s.lineWidth, e.penStyle, Qt::FlatCap));
            painter->drawLine(QPointF(lineLeft, lineY), QPointF(lineLeft + s.lineLength, lineY));
        }

        painter->setFont(s.font);
        painter->setPen(s.text);
        painter->drawText(
            QRectF(x0 + s.indent + s.lineLength + 4, rowTop, textWidth(s, columnWidth), s.height),
            Qt::AlignLeft | Qt::AlignVCenter, place.text);
    }
    painter->restore();
}

namespace {

// A design's name cut to width at its end, at a word's end where one fits,
// so that a volume or a model number is never cut inside ("40…40 L").
QString readoutName(const QFontMetrics& fm, const QString& name, int width)
{
    if (fm.horizontalAdvance(name) <= width)
        return name;
    const QString ellipsis = QStringLiteral("\u2026");
    const QString cut = fm.elidedText(name, Qt::ElideRight, width);
    QString kept = cut.endsWith(ellipsis) ? cut.chopped(1) : cut;
    if (kept.size() < name.size() && !name.at(kept.size()).isSpace()) {
        const qsizetype space = kept.lastIndexOf(QLatin1Char(' '));
        if (space > 0)
            kept.truncate(space);
    }
    // No separator left dangling before the ellipsis.
    while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == QLatin1Char('/')))
        kept.chop(1);
    return kept + ellipsis;
}

} // namespace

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

    // The box keeps inside the plot, 8 px from its top and bottom: lines
    // that do not fit one column take more, side by side; a name is cut,
    // at its end, only where its line does not fit, never the values; what still does not
    // fit ends in "+N more".
    const QString title = PlotScale::hoverTitle(frequency);
    const int lineStep = fm.height() + 2;
    const int gap = 2 * fm.averageCharWidth();
    const int n = int(entries.size());
    const int availableWidth = int(plotRect.width()) - 4 - 16;
    const int rowsFit = std::max(1, (int(plotRect.height()) - 16 - 10) / lineStep - 1);
    int widest = 0;
    for (const HoverEntry& e : entries)
        widest = std::max(
            widest, fm.horizontalAdvance(QStringLiteral("  %1: %2").arg(e.name, e.valueText)));
    int columns = std::max(1, (n + rowsFit - 1) / rowsFit);
    int columnWidth = widest;
    // A column keeps every value whole and room for a name's first letters.
    int minimumColumn = fm.horizontalAdvance(QLatin1Char('x')) * 24;
    for (const HoverEntry& e : entries)
        minimumColumn = std::max(
            minimumColumn, fm.horizontalAdvance(
                               QStringLiteral("  %1\u2026: %2").arg(e.name.left(8), e.valueText)));
    if (columns * columnWidth + (columns - 1) * gap > availableWidth) {
        const int fitting = std::max(1, (availableWidth + gap) / (minimumColumn + gap));
        columns = std::min(columns, fitting);
        columnWidth = std::min(widest, (availableWidth - (columns - 1) * gap) / columns);
    }
    const int shown = n <= columns * rowsFit ? n : columns * rowsFit - 1;
    const int rows = std::max(1, (shown + (shown < n ? 1 : 0) + columns - 1) / columns);
    const int usedColumns = n == 0 ? 1 : std::min(columns, (shown + (shown < n) + rows - 1) / rows);
    QStringList lines;
    for (int i = 0; i < shown; ++i) {
        const HoverEntry& e = entries[i];
        const QString value = QStringLiteral(": %1").arg(e.valueText);
        const QString whole = QStringLiteral("  %1%2").arg(e.name, value);
        // Measured whole, as it is painted: the widest line sets the column.
        if (fm.horizontalAdvance(whole) <= columnWidth) {
            lines.append(whole);
            continue;
        }
        const int nameWidth =
            columnWidth - fm.horizontalAdvance(QStringLiteral("  ")) - fm.horizontalAdvance(value);
        lines.append(QStringLiteral("  ") + readoutName(fm, e.name, std::max(0, nameWidth)) +
                     value);
    }
    if (shown < n)
        lines.append(QStringLiteral("  +%1 more").arg(n - shown));

    const int boxWidth = std::max(fmBold.horizontalAdvance(title),
                                  usedColumns * columnWidth + (usedColumns - 1) * gap) +
                         16;
    const int boxHeight = (1 + (n == 0 ? 0 : rows)) * lineStep + 10;
    const int boxTop = int(plotRect.top()) + 8;
    const int boxLeft = PlotScale::readoutBoxLeft(x, boxWidth, plotRect.left(), plotRect.right());

    const QRect box(boxLeft, boxTop, boxWidth, boxHeight);
    painter->setPen(QPen(t->borderStrong(), 1));
    painter->setBrush(withAlpha(t->plotLegendBg(), 230));
    painter->drawRoundedRect(box, 1, 1);
    painter->setPen(Qt::NoPen);
    painter->fillRect(QRect(boxLeft, boxTop, 2, boxHeight), t->accent());

    const int titleBaseline = boxTop + 6 + fmBold.ascent();
    painter->setFont(monoBold);
    painter->setPen(t->accentLight());
    painter->drawText(QPoint(boxLeft + 10, titleBaseline), title);
    painter->setFont(mono);
    for (int i = 0; i < lines.size(); ++i) {
        const QPoint at(boxLeft + 10 + (i / rows) * (columnWidth + gap),
                        titleBaseline + (1 + i % rows) * lineStep);
        painter->setPen(i < shown ? Theme::readableOn(entries[i].color, t->plotLegendBg(),
                                                      PlotColours::textContrast)
                                  : t->plotText());
        painter->drawText(at, lines[i]);
    }
    painter->restore();
}

QRectF markerLabelBox(LabelSpace& space, const QRectF& plotRect, double x, double top,
                      const QString& text)
{
    const QFontMetricsF fm(defaultFamilyFont(8, true));
    const double width = fm.horizontalAdvance(text) + 8;
    const double height = fm.height() + 2;
    const double preferred =
        PlotScale::markerLabelLeft(x, width, plotRect.left(), plotRect.right());
    const double other = preferred > x ? x - 4 - width : x + 4;
    // Its own row first, then the rows below it, then those above.
    QList<double> tops;
    const double step = height + 2;
    for (double y = top; y + height <= plotRect.bottom() - 2; y += step)
        tops.append(y);
    for (double y = top - step; y >= plotRect.top() + 2; y -= step)
        tops.append(y);
    QList<QRectF> candidates;
    for (double y : tops)
        for (double left : {preferred, other})
            candidates.append(QRectF(left, y, width, height));
    return space.place(candidates);
}

namespace {

// A label on a backing as opaque as the legend's, so that no curve passing
// under it shows between its letters.
void drawLabel(QPainter* painter, const QRectF& box, const QColor& textColor, const QString& text,
               const QFont& font, Qt::Alignment align)
{
    if (box.isEmpty())
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Theme::instance()->plotBg());
    painter->drawRect(box);
    painter->setFont(font);
    painter->setPen(PlotColours::textColour(textColor));
    painter->drawText(box, align, text);
    painter->restore();
}

} // namespace

void drawMarkerLabel(QPainter* painter, const QRectF& box, const QColor& textColor,
                     const QString& text)
{
    drawLabel(painter, box, textColor, text, defaultFamilyFont(8, true), Qt::AlignCenter);
}

void drawLevelLabel(QPainter* painter, const QRectF& box, const QColor& textColor,
                    const QString& text)
{
    drawLabel(painter, box, textColor, text, defaultFamilyFont(7, true), Qt::AlignCenter);
}

QSizeF levelLabelSize(const QString& text)
{
    return {QFontMetricsF(defaultFamilyFont(7, true)).horizontalAdvance(text) + 4, 12};
}

void LabelSpace::take(const QRectF& box)
{
    if (!box.isEmpty())
        taken.append(box);
}

QRectF LabelSpace::place(const QList<QRectF>& candidates)
{
    int best = -1;
    double least = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        const QRectF& c = candidates[i];
        const bool free = std::none_of(taken.cbegin(), taken.cend(),
                                       [&](const QRectF& t) { return t.intersects(c); });
        if (!free || !plot.contains(c))
            continue;
        const double covered = curves ? curves->lengthInside(c) : 0;
        if (best < 0 || coversLess(covered, least)) {
            best = i;
            least = covered;
        }
        if (covered == 0)
            break;
    }
    if (best < 0)
        return {};
    take(candidates[best]);
    return candidates[best];
}

QRectF levelLabelBox(LabelSpace& space, const QSizeF& size, double top, Qt::Alignment align)
{
    // From the plot's side, then past each rectangle in the label's way.
    const QRectF plot = space.plotRect();
    const bool right = align & Qt::AlignRight;
    QList<double> edges = {right ? plot.right() - 2 : plot.left() + 4};
    for (const QRectF& t : space.takenRects())
        if (t.top() < top + size.height() && t.bottom() > top)
            edges.append(right ? t.left() - 4 : t.right() + 4);
    std::sort(edges.begin(), edges.end());
    if (right)
        std::reverse(edges.begin(), edges.end());
    // Then step by step along the whole line, for a place clear of the
    // curves where the ones past the rectangles lie on them.
    const double first = edges.first();
    for (double step = 8; step < plot.width(); step += 8)
        edges.append(right ? first - step : first + step);
    QList<QRectF> candidates;
    for (double edge : edges)
        candidates.append(right ? QRectF(edge - size.width(), top, size.width(), size.height())
                                : QRectF(edge, top, size.width(), size.height()));
    return space.place(candidates);
}

namespace PlotColours {

int seriesIndex(const QColor& stored)
{
    if (!stored.isValid())
        return -1;
    const Theme::Mode mode = Theme::instance()->mode();
    for (const Theme::Mode m : {mode, mode == Theme::Light ? Theme::Dark : Theme::Light}) {
        const QList<QColor> series = Theme::seriesColors(m);
        for (qsizetype i = 0; i < series.size(); ++i)
            if (series[i].rgba() == stored.rgba())
                return int(i);
    }
    return -1;
}

QColor designColour(const QColor& stored, int index)
{
    const Theme* t = Theme::instance();
    const QList<QColor> ours = t->seriesColors();
    QColor c = stored;
    const int place = stored.isValid() ? seriesIndex(stored) : index % int(ours.size());
    if (place >= 0 && place < ours.size())
        c = ours[place];
    return Theme::readableOn(c, t->plotBg(), curveContrast);
}

QColor lineColour(const QColor& colour, int alpha)
{
    const QColor bg = Theme::instance()->plotBg();
    QColor c = Theme::readableOn(withAlpha(colour, alpha), bg, curveContrast);
    // Judged again as it lands, in 8 bits a channel.
    while (c.alpha() < 255 && Theme::contrastRatio(onPlot(c), bg) < curveContrast)
        c.setAlpha(c.alpha() + 1);
    return c;
}

QColor curvePenColour(const QColor& colour, bool highlighted, bool part)
{
    if (part)
        return lineColour(colour, highlighted ? partAlpha : backPartAlpha);
    return highlighted ? colour : lineColour(colour, backAlpha);
}

QColor onPlot(const QColor& colour)
{
    // Laid down by a painter, as the plot's own pixels are.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Theme::instance()->plotBg());
    QPainter p(&pixel);
    p.fillRect(QRect(0, 0, 1, 1), colour);
    p.end();
    return QColor::fromRgb(pixel.pixel(0, 0));
}

QColor textColour(const QColor& colour)
{
    const QColor bg = Theme::instance()->plotBg();
    // Judged again once opaque: the blend to 8 bits may take it just under.
    return Theme::readableOn(onPlot(Theme::readableOn(colour, bg, textContrast)), bg, textContrast);
}

QColor curveAsDrawn(const QColor& stored, int index, bool highlighted)
{
    return onPlot(curvePenColour(designColour(stored, index), highlighted, false));
}

} // namespace PlotColours
