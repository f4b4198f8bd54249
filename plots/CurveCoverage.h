#pragma once

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

// How much of the segment runs inside box (edges included), in pixels.
double lengthInside(const QRectF& box, const QLineF& segment);

// How much of a plot's curves runs inside a box, from a grid of cells laid
// over the plot once: each cell holds the length of curve inside it and, where
// few curves pass, the pieces themselves. A box adds up the cells it holds
// whole and measures the pieces of those it cuts, so its cost follows the
// box's size, not the number of curve segments; where many curves crowd a cut
// cell, its length is shared out by the part of the cell the box takes.
// Boxes within area only: what runs outside it is not counted.
class CurveCoverage {
public:
    // A cell's side in pixels, and how many pieces a cell keeps before it
    // keeps its length alone.
    static constexpr double cellSize = 8;
    static constexpr int piecesKept = 24;

    CurveCoverage() = default;
    CurveCoverage(const QRectF& area, const QList<QPolygonF>& lines);

    double lengthInside(const QRectF& box) const;
    bool isEmpty() const { return total == 0; }
    const QRectF& area() const { return bounds; }

private:
    struct Cell {
        double length = 0;
        // The extent of the pieces in it.
        double left = 0, top = 0, right = 0, bottom = 0;
        bool crowded = false;
        std::vector<QLineF> pieces;
    };

    void add(const QPointF& a, const QPointF& b);
    void addPiece(int column, int row, const QPointF& a, const QPointF& b);
    int columnOf(double x) const
    {
        return std::clamp(int(std::floor((x - bounds.left()) / cellSize)), 0, columns - 1);
    }
    int rowOf(double y) const
    {
        return std::clamp(int(std::floor((y - bounds.top()) / cellSize)), 0, rows - 1);
    }

    QRectF bounds;
    int columns = 0;
    int rows = 0;
    double total = 0;
    std::vector<Cell> cells;
};
