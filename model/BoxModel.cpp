#include "BoxModel.h"

#include <cmath>
#include <limits>

namespace {

constexpr double pi = 3.14159265358979323846;

} // namespace

bool BoxModel::hasVentedParams() const
{
    return fs > 0 && Qms > 0 && Re > 0 && mms_g > 0 && BL > 0 && Sd_cm2 > 0 && volumeL > 0 &&
           fb > 0 && QL > 0;
}

bool BoxModel::hasBandpass4Params() const
{
    return fs > 0 && Qms > 0 && Re > 0 && mms_g > 0 && BL > 0 && Sd_cm2 > 0 && volumeL > 0 &&
           volumeFront_L > 0 && fbFront > 0 && QLFront > 0;
}

bool BoxModel::hasBandpass6Params() const
{
    return hasBandpass4Params() && fb > 0 && QL > 0;
}

bool BoxModel::canSimulate() const
{
    switch (encType) {
    case EncType::Vented:
        return hasVentedParams();
    case EncType::Bandpass4:
        return hasBandpass4Params();
    case EncType::Bandpass6:
        return hasBandpass6Params();
    case EncType::InfiniteBaffle:
        return Re > 0 && BL > 0 && mms_g > 0 && Qms > 0 && fc > 0;
    default:
        return Re > 0 && BL > 0 && mms_g > 0 && Qms > 0 && fc > 0 && alpha > 0;
    }
}

bool BoxModel::hasPort(bool front) const
{
    if (encType == EncType::Bandpass6) {
        if (!hasBandpass6Params())
            return false;
        return onePortArea(front) > 0;
    }
    return front && hasBandpass4Params() && onePortArea(true) > 0;
}

double BoxModel::onePortArea(bool front) const
{
    const int shape = front ? portFrontShape : portShape;
    const double width = (front ? portFrontWidth_mm : portWidth_mm) / 1000;
    const double height = (front ? portFrontHeight_mm : portHeight_mm) / 1000;
    if (shape == 0)
        return pi * (width * 0.5) * (width * 0.5);
    return height * width;
}

double BoxModel::impedanceAt(double, double) const
{
    return Re;
}

double BoxModel::excursionAt(double, double) const
{
    return 0;
}

double BoxModel::smallSignalSplAt(const double&, double) const
{
    return std::numeric_limits<double>::quiet_NaN();
}

double BoxModel::referenceOutput() const
{
    return 0;
}

double BoxModel::hpfGainDb(double) const
{
    return 0;
}
