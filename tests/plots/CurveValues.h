#pragma once

#include <QPointF>
#include <QVector>

#include <algorithm>
#include <cmath>

// Reading back what a plot computed.
namespace CurveValues {

// The value of a curve at a frequency it was sampled at; NaN when the curve
// has no point there.
inline double valueAt(const QVector<QPointF>& curve, double f)
{
    for (const QPointF& p : curve)
        if (std::fabs(p.x() - f) <= 1e-9 * f)
            return p.y();
    return std::nan("");
}

inline double curveMaximum(const QVector<QPointF>& curve)
{
    double best = -1e300;
    for (const QPointF& p : curve)
        best = std::max(best, p.y());
    return best;
}

} // namespace CurveValues
