#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>

#include <memory>

class QPainter;

// A paint device that draws nothing and keeps every command painted on it,
// with the painter state each one is drawn in, as bytes: two recordings are
// equal when the commands would paint the same on the same kind of device.
// A command it cannot compare (pixmaps, images, gradients) makes the
// recording equal to no other.
class PaintRecorder : public QPaintDevice {
public:
    // Text is laid out as on a device of this size and resolution.
    PaintRecorder(const QSize& size, int dpiX, int dpiY);
    ~PaintRecorder() override;

    const QByteArray& recording() const;
    QPaintEngine* paintEngine() const override;

    // Whether p paints on a recorder.
    static bool isRecording(const QPainter& p);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize size;
    int dpiX, dpiY;
    std::unique_ptr<Engine> engine;
};
