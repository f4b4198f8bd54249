/*
 * Measures how much of a set of polylines lies inside a query box, using a grid of square cells
 * laid over an area once. The constructor clips each segment to the area and splits it into one
 * piece per cell with add and addPiece. Each cell adds up its pieces' length and their joint
 * extent, and keeps the pieces themselves until more than piecesKept arrive; after that the cell
 * is crowded and keeps only its length and extent. The member lengthInside then visits just the
 * cells under the box, and the free lengthInside measures one segment exactly with clip.
 */
#include "CurveCoverage.h"

#include <algorithm>
#include <cmath>

namespace {

// Liang–Barsky: the part t0..t1 of a→b that lies inside the box; false when
// none of it does.
bool clip(const QRectF& box, const QPointF& a, const QPointF& b, double& t0, double& t1)
{
    // p and q pair up the left, right, top and bottom edges; q[k]/p[k] is the t where the line
    // crosses that edge, entering where p < 0 and leaving where p > 0. Example: box 0..10 square,
    // a=(-5,5), b=(5,5) gives dx=10, entering at t=-5/-10=0.5 and leaving at 15/10=1.5, which
    // stays capped at 1, so t0..t1 is 0.5..1.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    t0 = 0;
    t1 = 1;
    for (int k = 0; k < 4; ++k) {
        // A segment parallel to an edge crosses it nowhere, so it is either wholly outside that
        // edge or not limited by it.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // Strict, so a segment that only touches the box at one point counts as missing it; a
    // zero-length point inside still passes with 0..1.
    return t1 > t0;
}

// How much of an extent lo..hi the range from..to takes: a point counts whole
// when inside it.
double share(double lo, double hi, double from, double to)
{
    // A zero-width extent, as for a vertical run of pieces, is counted wholly in or wholly out.
    // Otherwise it is the overlapping fraction: lo=0, hi=8, from=2, to=6 gives (6-2)/8 = 0.5.
    if (hi <= lo)
        return lo >= from && lo <= to ? 1 : 0;
    return std::max(0.0, std::min(hi, to) - std::max(lo, from)) / (hi - lo);
}

} // namespace

double lengthInside(const QRectF& box, const QLineF& segment)
{
    const QPointF a = segment.p1(), b = segment.p2();
    // A cheap bounding test rejects most segments before clip does the division.
    if (std::max(a.x(), b.x()) < box.left() || std::min(a.x(), b.x()) > box.right() ||
        std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom())
        return 0;
    double t0, t1;
    if (!clip(box, a, b, t0, t1))
        return 0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // The clipped fraction times the full length: t from 0.5 to 1 on a 10 px segment gives 5.
    return (t1 - t0) * std::sqrt(dx * dx + dy * dy);
}

CurveCoverage::CurveCoverage(const QRectF& area, const QList<QPolygonF>& lines) : bounds(area)
{
    // With no positive width and height, columns and rows stay 0 and no cells exist; total stays
    // 0, so queries return before any cell is read.
    if (!(area.width() > 0) || !(area.height() > 0))
        return;
    // A partial last cell counts as a whole one: a width of 100 gives ceil(12.5) = 13 columns.
    columns = std::max(1, int(std::ceil(area.width() / cellSize)));
    rows = std::max(1, int(std::ceil(area.height() / cellSize)));
    cells.resize(std::size_t(columns) * std::size_t(rows));
    // Consecutive vertices make the segments, so a polyline of fewer than two points adds nothing.
    for (const QPolygonF& line : lines)
        for (qsizetype i = 0; i + 1 < line.size(); ++i)
            add(line[i], line[i + 1]);
}

void CurveCoverage::add(const QPointF& from, const QPointF& to)
{
    QPointF a = from, b = to;
    // Most segments lie inside the area, and most of those in one cell.
    const auto inside = [&](const QPointF& p) {
        return p.x() >= bounds.left() && p.x() <= bounds.right() && p.y() >= bounds.top() &&
               p.y() <= bounds.bottom();
    };
    // Clipping uses the original from and to, so the cut pieces lie on the same line; a segment
    // wholly outside the area is dropped.
    if (!inside(a) || !inside(b)) {
        double t0, t1;
        if (!clip(bounds, from, to, t0, t1))
            return;
        a = from + (to - from) * t0;
        b = from + (to - from) * t1;
    }
    // columnOf and rowOf clamp, so a point on the area's right or bottom edge falls in the last
    // column or row rather than past it.
    const int ca = columnOf(a.x()), cb = columnOf(b.x());
    const int ra = rowOf(a.y()), rb = rowOf(b.y());
    if (ca == cb && ra == rb) {
        addPiece(ca, ra, a, b);
        return;
    }
    // Every cell in the rectangle of cell indices is tried. clip skips those the segment misses,
    // so a diagonal across three columns and three rows tests nine cells and fills about five.
    for (int r = std::min(ra, rb); r <= std::max(ra, rb); ++r)
        for (int c = std::min(ca, cb); c <= std::max(ca, cb); ++c) {
            const QRectF cell(bounds.left() + c * cellSize, bounds.top() + r * cellSize, cellSize,
                              cellSize);
            double s0, s1;
            if (!clip(cell, a, b, s0, s1))
                continue;
            const QPointF p = a + (b - a) * s0, q = a + (b - a) * s1;
            // A piece on the line between two cells goes to one of them.
            const QPointF mid = (p + q) / 2;
            // Using the midpoint means a piece lying along a shared edge, such as x = 8 with
            // cellSize 8, goes to the cell floor() picks (column 1), so its length is stored once.
            if (columnOf(mid.x()) == c && rowOf(mid.y()) == r)
                addPiece(c, r, p, q);
        }
}

void CurveCoverage::addPiece(int column, int row, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    // Zero-length and NaN pieces are skipped, so they never widen a cell's extent or count as its
    // first piece.
    if (!(length > 0))
        return;
    Cell& cell = cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    const double l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    const double t = std::min(a.y(), b.y()), u = std::max(a.y(), b.y());
    // A length of 0 marks a cell with no piece yet, so its extent starts from this piece rather
    // than from the zero defaults.
    if (cell.length == 0) {
        cell.left = l;
        cell.right = r;
        cell.top = t;
        cell.bottom = u;
    } else {
        cell.left = std::min(cell.left, l);
        cell.right = std::max(cell.right, r);
        cell.top = std::min(cell.top, t);
        cell.bottom = std::max(cell.bottom, u);
    }
    // total matches the sum of every cell's length and is what isEmpty and the early return of
    // lengthInside test.
    cell.length += length;
    total += length;
    // A crowded cell still grows its length and extent, which is all the share estimate reads.
    if (cell.crowded)
        return;
    // The first piecesKept pieces are kept. The next one marks the cell crowded and frees all of
    // them; swapping with an empty vector releases the memory as well as the elements.
    if (int(cell.pieces.size()) < piecesKept) {
        cell.pieces.emplace_back(a, b);
        return;
    }
    cell.crowded = true;
    std::vector<QLineF>().swap(cell.pieces);
}

double CurveCoverage::lengthInside(const QRectF& box) const
{
    // Nothing to count when no length was recorded or the box misses the area.
    if (total == 0 || box.right() < bounds.left() || box.left() > bounds.right() ||
        box.bottom() < bounds.top() || box.top() > bounds.bottom())
        return 0;
    // Box edges are clamped to the grid, so a box reaching past the area visits only the cells
    // within it.
    const int c0 = columnOf(box.left()), c1 = columnOf(box.right());
    const int r0 = rowOf(box.top()), r1 = rowOf(box.bottom());
    double inside = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const Cell& cell = cells[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
            if (cell.length == 0)
                continue;
            // The test is against the pieces' extent, not the cell's square, so a box that cuts
            // the square but holds all of its curve takes the whole length without measuring any
            // piece.
            if (cell.left >= box.left() && cell.right <= box.right() && cell.top >= box.top() &&
                cell.bottom <= box.bottom()) {
                inside += cell.length;
            } else if (!cell.crowded) {
                for (const QLineF& piece : cell.pieces)
                    inside += ::lengthInside(box, piece);
            } else {
                // The length is taken as spread evenly over the extent. An extent of x 0..8 and y
                // 0..4, cut by a box holding x 0..4 and all of y, counts 0.5 × 1 of it.
                inside += cell.length * share(cell.left, cell.right, box.left(), box.right()) *
                          share(cell.top, cell.bottom, box.top(), box.bottom());
            }
        }
    // Each piece was stored in exactly one cell, so no length is counted twice.
    return inside;
}
