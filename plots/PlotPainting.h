#pragma once

#include "CurveCoverage.h"

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <memory>

class QPainter;

// The least WCAG contrast a design's colour keeps on the plot it is drawn on:
// its curves, and the texts written in it; and how translucent the lines of
// a design stand back: its own curve when it is not highlighted, its parts
// (cone, port) when it is and when it is not.
namespace PlotColours {
constexpr double curveContrast = 3.0;
constexpr double textContrast = 4.5;
constexpr int backAlpha = 100;
constexpr int partAlpha = 160;
constexpr int backPartAlpha = 70;

// The place in the series of a colour that is a series colour of either
// mode, this mode's first; -1 for any other colour.
int seriesIndex(const QColor& stored);
// A design's colour as the plots draw it: its own, or the series colour of
// its place in the list when it has none. A series colour of the other mode
// is drawn as this mode's colour of the same place, any other colour darker
// or lighter where it would not read on the plot.
QColor designColour(const QColor& stored, int index);
// A line of colour at alpha, as translucent as still reads on the plot.
QColor lineColour(const QColor& colour, int alpha);
// The pen colour of a design's own curve (part false) or of one of its parts
// (cone, port, thermal limit), highlighted or not: the curves and the legend's
// samples of them take it from here, so that both land alike.
QColor curvePenColour(const QColor& colour, bool highlighted, bool part);
// A colour as it lands on the plot's background, opaque.
QColor onPlot(const QColor& colour);
// A text in colour as painted on the plot: opaque, reading at textContrast
// on its background, so that every pixel of the text reads as its colour.
QColor textColour(const QColor& colour);
// What a design's own curve looks like on the plot, highlighted or not:
// what a key to the plot shows for the design.
QColor curveAsDrawn(const QColor& stored, int index, bool highlighted);
} // namespace PlotColours

// One row of a plot legend.
struct LegendEntry {
    QColor color;
    QString name;
    Qt::PenStyle penStyle = Qt::SolidLine;
    bool active = false; // the row belongs to the highlighted model
    bool sub = false;    // an indented sub-curve row
};

// One line of the hover read-out.
struct HoverEntry {
    QColor color; // with its own alpha, for the dot and the text
    QString name;
    double y = 0; // pixel row of the curve at the hover frequency
    QString valueText;
};

// The legend in a top corner of the plot rectangle, laid out: its backing
// (empty when it has no rows) and where each row goes, with the text it
// shows: its entry's name, cut in the middle where it is longer than a
// column holds.
struct LegendLayout {
    struct Place {
        int row = -1; // entry index, -1 for the "+N more" row
        double left = 0;
        double top = 0;
        double height = 0;
        QString text;
    };
    QList<LegendEntry> entries;
    QList<Place> places;
    double columnWidth = 0;
    int more = 0; // designs left out, counted in the "+N more" row
    QRectF box;
};
LegendLayout layoutLegend(const QRectF& plotRect, const QList<LegendEntry>& entries,
                          bool alignRight);
// The same legend, rows and all, with its backing's top left corner at
// topLeft.
LegendLayout movedLegend(const LegendLayout& legend, const QPointF& topLeft);
// Where a legend's backing of this size may stand in the plot, as far from
// its edges as the top corner layoutLegend gives: the top corner on the
// preferred side, the other top corner, then the bottom corners in the same
// order.
QList<QRectF> legendPlaces(const QRectF& plotRect, const QSizeF& size, bool alignRight);
// How much of lines (polylines in pixels) runs inside box, in pixels,
// measured segment by segment.
double lengthInside(const QRectF& box, const QList<QPolygonF>& lines);
// The index of the place that covers the least of the curves, the first of
// those that cover alike; -1 when there is none.
int leastCovering(const QList<QRectF>& places, const CurveCoverage& curves);
// Whether a box that covers covered of the curves covers less than one that
// covers least: by more than the rounding of adding up pieces.
bool coversLess(double covered, double least);
// The index in legend.places of the row under pos, -1 for none.
int legendRowAt(const LegendLayout& legend, const QPointF& pos);
// The backing, then each row: a sample of the line as the curve is drawn,
// and the name.
void paintLegend(QPainter* painter, const LegendLayout& legend);

// The rectangles the legend and the labels already painted on a plot take,
// so that each further label goes where it covers none of them, and the
// curves its opaque backing would hide.
class LabelSpace {
public:
    explicit LabelSpace(const QRectF& plotRect) : plot(plotRect) {}
    void take(const QRectF& box);
    // The curves drawn under the labels, as the polylines they are stroked
    // along, laid on a grid over the plot.
    void avoid(std::shared_ptr<const CurveCoverage> lines) { curves = std::move(lines); }
    // Of the candidates that lie inside the plot and meet nothing taken, the
    // first that covers none of the curves, else the one that covers the
    // least of them, now taken; an empty rectangle when there is none, and
    // the label is left out (its line still shows where it stands).
    QRectF place(const QList<QRectF>& candidates);
    const QRectF& plotRect() const { return plot; }
    const QList<QRectF>& takenRects() const { return taken; }

private:
    QRectF plot;
    QList<QRectF> taken;
    std::shared_ptr<const CurveCoverage> curves;
};

// A label of a level line, its box top at top and size as given: at the
// side of the plot that align names (left or right), else moved along the
// line towards the other side until it covers nothing taken, nor a curve
// where it can keep off them all; empty when it finds no such place.
QRectF levelLabelBox(LabelSpace& space, const QSizeF& size, double top, Qt::Alignment align);

// Crosshair at x, a dot on every curve and a box with the frequency and one
// line per entry, inside the plot rectangle, its text readable on the box;
// nothing when x lies outside the plot rectangle.
void drawHoverReadout(QPainter* painter, const QRectF& plotRect, double x, double frequency,
                      const QList<HoverEntry>& entries);

// The box of a label beside a vertical marker line at x: its top at top,
// else lower (or higher) and on either side of the line, where it covers
// nothing taken; empty when there is no such place.
QRectF markerLabelBox(LabelSpace& space, const QRectF& plotRect, double x, double top,
                      const QString& text);
// The label in its box, on a backing, its text in textColor made readable
// on the plot.
void drawMarkerLabel(QPainter* painter, const QRectF& box, const QColor& textColor,
                     const QString& text);
// A level line's label: its size, and the label in its box as a marker's is,
// in a smaller font.
QSizeF levelLabelSize(const QString& text);
void drawLevelLabel(QPainter* painter, const QRectF& box, const QColor& textColor,
                    const QString& text);
