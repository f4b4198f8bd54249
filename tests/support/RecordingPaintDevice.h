#pragma once

#include <QPaintDevice>
#include <QSize>

// A paint device of a given size at 96 dpi whose painting goes to Engine, a
// test's own QPaintEngine that records what is drawn (texts, lines) instead
// of rasterising it.
template <typename Engine> class RecordingPaintDevice : public QPaintDevice {
public:
    explicit RecordingPaintDevice(QSize size) : size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable Engine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize size;
};
