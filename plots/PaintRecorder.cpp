/*
 * Records painting as bytes instead of pixels. QPainter sends each state change and drawing
 * command to Engine, which appends a one-letter tag and the raw bytes of the values, so two
 * recordings can be compared byte for byte. PaintRecorder is the device a QPainter opens to reach
 * the engine. It reports a given size and resolution, so text and fonts are laid out as they would
 * be on a real device. Commands whose content is not captured append a counter that never repeats,
 * so their recordings never match.
 */
#include "PaintRecorder.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTextItem>

#include <atomic>
#include <type_traits>

class PaintRecorder::Engine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating commands the engine cannot do, so every
    // call arrives here as it was made.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QByteArray bytes;

    // Nothing is set up or flushed; the bytes simply accumulate for the engine's lifetime.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // The dirty flags are written first, so the same value changed under different flags records
    // differently. After them, only the fields QPainter marks as changed are appended.
    void updateState(const QPaintEngineState& s) override
    {
        const QPaintEngine::DirtyFlags dirty = s.state();
        add('S', int(dirty));
        if (dirty & DirtyPen)
            addPen(s.pen());
        if (dirty & DirtyBrush)
            addBrush(s.brush());
        if (dirty & DirtyBrushOrigin)
            add('O', s.brushOrigin());
        if (dirty & DirtyBackground)
            addBrush(s.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            add('M', int(s.backgroundMode()));
        if (dirty & DirtyFont)
            addFont(s.font());
        if (dirty & DirtyTransform)
            addTransform(s.transform());
        if (dirty & DirtyClipPath) {
            add('C', int(s.clipOperation()));
            addPath(s.clipPath());
        }
        if (dirty & DirtyClipRegion) {
            add('R', int(s.clipOperation()));
            // The region is recorded as its rectangles, in the order the region iterates them.
            for (const QRect& rect : s.clipRegion())
                add('r', rect);
        }
        if (dirty & DirtyHints)
            add('H', int(s.renderHints()));
        if (dirty & DirtyCompositionMode)
            add('X', int(s.compositionMode()));
        if (dirty & DirtyClipEnabled)
            add('E', s.isClipEnabled());
        if (dirty & DirtyOpacity)
            add('A', s.opacity());
    }

    // Each overload has its own tag, so integer and floating-point arrays whose bytes happen to
    // agree still record differently.
    void drawRects(const QRect* rects, int n) override { addArray('a', rects, n); }
    void drawRects(const QRectF* rects, int n) override { addArray('b', rects, n); }
    void drawLines(const QLine* lines, int n) override { addArray('c', lines, n); }
    void drawLines(const QLineF* lines, int n) override { addArray('d', lines, n); }
    void drawEllipse(const QRectF& r) override { add('e', r); }
    void drawEllipse(const QRect& r) override { add('f', r); }
    // The path's own fill-rule tag 'F' opens its record.
    void drawPath(const QPainterPath& path) override { addPath(path); }
    void drawPoints(const QPointF* points, int n) override { addArray('g', points, n); }
    void drawPoints(const QPoint* points, int n) override { addArray('h', points, n); }
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override
    {
        add('i', int(mode));
        addArray('j', points, n);
    }
    void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override
    {
        add('k', int(mode));
        addArray('l', points, n);
    }
    // The text is recorded as its string, font, flags and width rather than as glyphs, so equal
    // text drawn the same way compares equal.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        add('t', p);
        addFont(item.font());
        add('u', int(item.renderFlags()));
        add('v', item.width());
        addString(item.text());
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { uncomparable(); }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { uncomparable(); }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        uncomparable();
    }

private:
    // Appends the value's object bytes after the tag; the static_assert limits this to types whose
    // bytes are their whole state.
    template <typename T> void add(char tag, const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(tag);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // The count goes first, so two arrays in a row cannot shift their boundary and still give the
    // same bytes.
    template <typename T> void addArray(char tag, const T* values, int n)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        add(tag, n);
        bytes.append(reinterpret_cast<const char*>(values), qsizetype(sizeof(T)) * n);
    }
    // The string is recorded as its UTF-16 code units.
    void addString(const QString& s) { addArray('s', s.constData(), int(s.size())); }
    void addFont(const QFont& f) { addString(f.toString()); }
    void addPen(const QPen& pen)
    {
        add('P', pen.color().rgba64());
        add('w', pen.widthF());
        // Qt keeps the pen style, cap style and join style in separate bit ranges, so ORing them
        // keeps all three apart.
        add('p', int(pen.style()) | int(pen.capStyle()) | int(pen.joinStyle()));
        add('m', pen.miterLimit());
        add('k', pen.isCosmetic());
        // The dash pattern and offset only shape a custom dash; the built-in styles are already
        // fixed by the style value.
        if (pen.style() == Qt::CustomDashLine) {
            const QVector<qreal> dashes = pen.dashPattern();
            addArray('D', dashes.constData(), int(dashes.size()));
            add('o', pen.dashOffset());
        }
        addBrush(pen.brush());
    }
    void addBrush(const QBrush& brush)
    {
        const Qt::BrushStyle style = brush.style();
        add('B', int(style));
        add('c', brush.color().rgba64());
        // Only the style and colour are recorded, which cannot tell two textures or two gradients
        // apart, so these make the recording unique.
        if (style == Qt::TexturePattern || style == Qt::LinearGradientPattern ||
            style == Qt::RadialGradientPattern || style == Qt::ConicalGradientPattern)
            uncomparable();
        else if (!brush.transform().isIdentity())
            addTransform(brush.transform());
    }
    void addTransform(const QTransform& t)
    {
        const qreal m[9] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(),
                            t.m23(), t.m31(), t.m32(), t.m33()};
        // The nine matrix entries are written as one fixed-size array under a single tag.
        add('T', m);
    }
    void addPath(const QPainterPath& path)
    {
        add('F', int(path.fillRule()));
        add('n', path.elementCount());
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            add('x', e.x);
            add('y', e.y);
            add('z', int(e.type));
        }
    }
    // The counter is static and atomic, so it is shared by all engines and threads. Each call
    // appends a number never appended before, so no two recordings that contain one can ever be
    // equal.
    void uncomparable()
    {
        static std::atomic<quint64> count{0};
        add('!', ++count);
    }
};

PaintRecorder::PaintRecorder(const QSize& size, int dpiX, int dpiY)
    : size(size), dpiX(dpiX), dpiY(dpiY), engine(std::make_unique<Engine>())
{
}

PaintRecorder::~PaintRecorder() = default;

const QByteArray& PaintRecorder::recording() const
{
    return engine->bytes;
}

QPaintEngine* PaintRecorder::paintEngine() const
{
    return engine.get();
}

// Lets drawing code detect a recorder through the painter's engine.
bool PaintRecorder::isRecording(const QPainter& p)
{
    return dynamic_cast<const Engine*>(p.paintEngine()) != nullptr;
}

// The millimetre sizes follow from pixels and dpi at 25.4 mm per inch: 640 px at 96 dpi gives 640
// × 25.4 / 96 = 169.33, rounded to 169.
int PaintRecorder::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth:
        return size.width();
    case PdmHeight:
        return size.height();
    case PdmWidthMM:
        return qRound(size.width() * 25.4 / dpiX);
    case PdmHeightMM:
        return qRound(size.height() * 25.4 / dpiY);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return dpiY;
    // The ratio is fixed at 1; the scaled form returns Qt's fixed scale factor times that 1.
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    // Metrics not listed above report 0.
    default:
        return 0;
    }
}
