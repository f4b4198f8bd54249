#include "StoredLayouts.h"

#include <QDataStream>

namespace StoredLayouts {

namespace {

bool inRange(qint64 v)
{
    return v >= -maxPixels && v <= maxPixels;
}

// A QRect as QDataStream writes it: left, top, right, bottom.
bool readRect(QDataStream& in)
{
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    in >> left >> top >> right >> bottom;
    if (in.status() != QDataStream::Ok)
        return false;
    const qint64 width = qint64(right) - left + 1;
    const qint64 height = qint64(bottom) - top + 1;
    return inRange(left) && inRange(top) && inRange(right) && inRange(bottom) && width > 0 &&
           height > 0;
}

} // namespace

bool geometryFits(const QByteArray& state)
{
    // The layout of QWidget::saveGeometry: magic, version, frame and normal
    // rectangles, screen, two state bytes, from 2.0 the screen width, from
    // 3.0 the client rectangle.
    constexpr quint32 geometryMagic = 0x1D9D0CB;
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    in >> magic >> major >> minor;
    if (in.status() != QDataStream::Ok || magic != geometryMagic || major < 1 || major > 3)
        return false;
    if (!readRect(in) || !readRect(in))
        return false;
    qint32 screen = 0;
    quint8 maximized = 0, fullScreen = 0;
    in >> screen >> maximized >> fullScreen;
    if (major >= 2) {
        qint32 screenWidth = 0;
        in >> screenWidth;
        if (in.status() != QDataStream::Ok || !inRange(screenWidth))
            return false;
    }
    if (major >= 3 && !readRect(in))
        return false;
    return in.status() == QDataStream::Ok;
}

std::optional<QList<int>> splitterSizes(const QByteArray& state, Qt::Orientation orientation,
                                        int count)
{
    // The layout of QSplitter::saveState: marker, version, sizes, collapsible,
    // handle width, opaque resize, orientation.
    constexpr qint32 splitterMagic = 0xff;
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_5_0);
    qint32 marker = 0, version = 0;
    in >> marker >> version;
    if (in.status() != QDataStream::Ok || marker != splitterMagic || version < 0 || version > 1)
        return std::nullopt;
    // The list's count is read first: a damaged count must not size a
    // buffer before the state is known to be ours.
    quint32 stored = 0;
    in >> stored;
    if (in.status() != QDataStream::Ok || stored != quint32(count))
        return std::nullopt;
    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        qint32 size = 0;
        in >> size;
        if (size < 0 || size > maxPixels)
            return std::nullopt;
        sizes << size;
    }
    bool collapsible = false, opaque = false;
    qint32 handleWidth = 0, savedOrientation = 0;
    in >> collapsible >> handleWidth >> opaque >> savedOrientation;
    if (in.status() != QDataStream::Ok || savedOrientation != qint32(orientation))
        return std::nullopt;
    return sizes;
}

} // namespace StoredLayouts
