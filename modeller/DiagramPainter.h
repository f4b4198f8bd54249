#pragma once

#include "BoxModel.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class QPainterPath;

// One paint of the box and port sketch: the painter, the drawing area, a few
// primitives in the theme's colours and the two sketches.
class DiagramPainter {
public:
    DiagramPainter(QPainter* painter, const QRectF& rect);

    void setOutlinePen();
    void drawHatchedRect(const QRectF& r);
    void drawOutlinePath(const QPainterPath& path);
    // align: 0 left, 1 centre, 2 right of position; the text shows upper-cased.
    void drawLabel(QPointF position, const QString& text, int align);
    void drawArrowHead(QPointF tip, QPointF from, const QColor& color);
    void drawAirflowArrow(QPointF from, QPointF to);
    void drawDimension(QPointF first, QPointF second, const QString& text);

    // A cross-section of the two chambers of a bandpass design.
    void drawBandpass(const BoxModel& m);
    // A side view of the main port tube of a vented design.
    void drawPort(const BoxModel& m);

    QPainter* painter;
    QRectF rect;
};

// The sketches' label texts, before drawLabel upper-cases them.
QString diagramRearLabel(const BoxModel& m);  // "REAR 40 L · Ø 75 mm ×2"
QString diagramFrontLabel(const BoxModel& m); // "FRONT 30 L · 100 × 50 mm"
QString diagramPortLabel(const BoxModel& m);  // "Ø 75 mm · ×2"
