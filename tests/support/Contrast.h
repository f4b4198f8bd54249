#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

// Readability of text by WCAG 2 contrast, for tests that check colours by
// what a reader sees rather than by copied colour values.
namespace Contrast {

// WCAG 2 relative luminance: each sRGB channel c in 0..1 is linearised as
// c/12.92 up to 0.04045 and ((c + 0.055)/1.055)^2.4 above, then weighted
// 0.2126 R + 0.7152 G + 0.0722 B.
inline double luminance(const QColor& color)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter colour; 1 to 21.
inline double ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least ratio body text needs.
constexpr double minimumRatio = 4.5;

// The most frequent colour in a rectangle of an image: what a text sits on.
inline QColor backgroundIn(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

// How what was painted into with reads on the surface without shows, the
// same rectangle painted without it: the strongest contrast of any pixel of
// with against the same pixel of without; 1 where the two are alike. Thin
// and small glyphs land on few pixels whole, so this is what a reader sees
// of them, not the colour they were asked for.
inline double paintedRatio(const QImage& with, const QImage& without)
{
    double best = 1;
    const int w = std::min(with.width(), without.width());
    const int h = std::min(with.height(), without.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (a != b)
                best = std::max(best, ratio(QColor(a), QColor(b)));
        }
    return best;
}

// The least ratio an icon, or any other graphic that is no text, needs.
constexpr double minimumIconRatio = 3.0;

} // namespace Contrast
