#include "FieldRanges.h"

#include <algorithm>
#include <cmath>

namespace {

struct DoubleField {
    double BoxModel::*member;
    const char* key;
    FieldRange range;
    bool zeroUnset;
};

QString number(double v)
{
    return QString::number(v, 'g', 6);
}

void bring(double& v, const char* key, const FieldRange& range, bool zeroUnset,
           QStringList& changed)
{
    if (zeroUnset && v == 0)
        return;
    // Values from a file are finite; anything else is taken as the minimum.
    const double within = std::isfinite(v) ? std::clamp(v, range.min, range.max) : range.min;
    if (within == v)
        return;
    changed << QStringLiteral("%1 %2 → %3").arg(QLatin1String(key), number(v), number(within));
    v = within;
}

void bring(int& v, const char* key, const FieldRange& range, QStringList& changed)
{
    const int within = std::clamp(v, int(range.min), int(range.max));
    if (within == v)
        return;
    changed << QStringLiteral("%1 %2 → %3")
                   .arg(QLatin1String(key), QString::number(v), QString::number(within));
    v = within;
}

} // namespace

QStringList bringIntoFieldRanges(BoxModel& m)
{
    namespace R = FieldRanges;
    const DoubleField fields[] = {
        {&BoxModel::fs, "fs", R::fs, true},
        {&BoxModel::Vas_L, "Vas_L", R::vas, true},
        {&BoxModel::Qts, "Qts", R::qts, true},
        {&BoxModel::Qes, "Qes", R::qes, true},
        {&BoxModel::Qms, "Qms", R::qms, true},
        {&BoxModel::Re, "Re", R::re, true},
        {&BoxModel::mms_g, "mms_g", R::mms, true},
        {&BoxModel::BL, "BL", R::bl, true},
        {&BoxModel::Sd_cm2, "Sd_cm2", R::sd, true},
        {&BoxModel::volumeL, "volumeL", R::volume, false},
        {&BoxModel::fb, "fb", R::tuning, false},
        {&BoxModel::QL, "QL", R::ql, false},
        {&BoxModel::volumeFront_L, "volumeFront_L", R::volume, false},
        {&BoxModel::fbFront, "fbFront", R::tuning, false},
        {&BoxModel::QLFront, "QLFront", R::ql, false},
        {&BoxModel::portHeight_mm, "portHeight_mm", R::portSide, false},
        {&BoxModel::portFrontHeight_mm, "portFrontHeight_mm", R::portSide, false},
        {&BoxModel::portWallThick_mm, "portWallThick_mm", R::wallThickness, false},
        {&BoxModel::portFrontWallThick_mm, "portFrontWallThick_mm", R::wallThickness, false},
        {&BoxModel::portInsertDepth_mm, "portInsertDepth_mm", R::insertDepth, false},
        {&BoxModel::portFrontInsertDepth_mm, "portFrontInsertDepth_mm", R::insertDepth, false},
        {&BoxModel::portExtraSurfArea_cm2, "portExtraSurfArea_cm2", R::extraArea, false},
        {&BoxModel::portFrontExtraSurfArea_cm2, "portFrontExtraSurfArea_cm2", R::extraArea, false},
        {&BoxModel::addedMass_g, "addedMass_g", R::addedMass, false},
        {&BoxModel::hpfFreq, "hpfFreq", R::subsonicFreq, false},
    };
    QStringList changed;
    for (const DoubleField& f : fields)
        bring(m.*f.member, f.key, f.range, f.zeroUnset, changed);
    // A round port's width is its diameter, which has a field of its own.
    bring(m.portWidth_mm, "portWidth_mm", m.portShape == 0 ? R::portDiameter : R::portSide, false,
          changed);
    bring(m.portFrontWidth_mm, "portFrontWidth_mm",
          m.portFrontShape == 0 ? R::portDiameter : R::portSide, false, changed);
    bring(m.numPorts, "numPorts", R::portCount, changed);
    bring(m.numPortsFront, "numPortsFront", R::portCount, changed);
    bring(m.numDrivers, "numDrivers", R::driverCount, changed);
    return changed;
}
