#pragma once

#include "RecordingPaintDevice.h"

#include <QColor>
#include <QFontMetricsF>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QTextItem>

// A paint engine that draws nothing and notes the pen each text is set in
// and where it goes: the colour a style gives a text, without rasterising.
class TextRecorder : public QPaintEngine {
public:
    struct Text {
        QString text;
        QColor color;
        QRect box;
    };
    TextRecorder() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QRectF box = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p);
        texts.append({item.text(), painter()->pen().color(),
                      painter()->transform().map(box).boundingRect().toAlignedRect()});
    }
    Type type() const override { return User; }
    QList<Text> texts;
};

using RecordingDevice = RecordingPaintDevice<TextRecorder>;
