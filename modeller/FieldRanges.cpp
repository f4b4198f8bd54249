/*
 * Clamps every value of a loaded design into its field's range and lists each change as "key old →
 * new". The driver and box doubles run through one table of member pointers, keys and ranges. Each
 * port group goes through bringPortGroup with its own file keys, and the driver count comes last,
 * so the list's entries follow that order.
 */
#include "FieldRanges.h"

#include <algorithm>
#include <cmath>

namespace {

struct DoubleField {
    double BoxModel::*member;
    const char* key;
    FieldRange range;
    // When set, a value of exactly 0 is left alone, since 0 marks a driver value that was not
    // entered.
    bool zeroUnset;
};

QString number(double v)
{
    // Six significant digits, so 0.4 reads "0.4" and 12345.678 reads "12345.7".
    return QString::number(v, 'g', 6);
}

void bring(double& v, const char* key, const FieldRange& range, bool zeroUnset,
           QStringList& changed)
{
    if (zeroUnset && v == 0)
        return;
    // Values from a file are finite; anything else is taken as the minimum.
    const double within = std::isfinite(v) ? std::clamp(v, range.min, range.max) : range.min;
    // An in-range value is its own clamp and adds no entry; a volume of 0.4 L becomes 1 and adds
    // "volumeL 0.4 → 1".
    if (within == v)
        return;
    changed << QStringLiteral("%1 %2 → %3").arg(QLatin1String(key), number(v), number(within));
    v = within;
}

void bring(int& v, const char* key, const FieldRange& range, QStringList& changed)
{
    // The range's ends are cut to int; a count of 0 in the port-count range becomes 1, listed as
    // "numPorts 0 → 1".
    const int within = std::clamp(v, int(range.min), int(range.max));
    if (within == v)
        return;
    changed << QStringLiteral("%1 %2 → %3")
                   .arg(QLatin1String(key), QString::number(v), QString::number(within));
    v = within;
}

// The file keys of a port group's values, for the list of what changed.
struct PortKeys {
    const char* width;
    const char* height;
    const char* wallThick;
    const char* insertDepth;
    const char* extraSurfArea;
    const char* count;
};

void bringPortGroup(PortGroup& g, const PortKeys& k, QStringList& changed)
{
    namespace R = FieldRanges;
    // A round port's width is its diameter, which has a field of its own.
    bring(g.width_mm, k.width, g.rectangular() ? R::portSide : R::portDiameter, false, changed);
    // The height always uses the side range, a round port's height included.
    bring(g.height_mm, k.height, R::portSide, false, changed);
    bring(g.wallThick_mm, k.wallThick, R::wallThickness, false, changed);
    bring(g.insertDepth_mm, k.insertDepth, R::insertDepth, false, changed);
    bring(g.extraSurfArea_cm2, k.extraSurfArea, R::extraArea, false, changed);
    // A count has no unset value, so a 0 is raised to the range's minimum.
    bring(g.count, k.count, R::portCount, changed);
}

} // namespace

QStringList bringIntoFieldRanges(BoxModel& m)
{
    namespace R = FieldRanges;
    // Only the nine driver values treat 0 as unset; a box volume, tuning or QL of 0 is raised to
    // its minimum.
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
        {&BoxModel::addedMass_g, "addedMass_g", R::addedMass, false},
        {&BoxModel::hpfFreq, "hpfFreq", R::subsonicFreq, false},
    };
    QStringList changed;
    for (const DoubleField& f : fields)
        bring(m.*f.member, f.key, f.range, f.zeroUnset, changed);
    bringPortGroup(m.port,
                   PortKeys{"portWidth_mm", "portHeight_mm", "portWallThick_mm",
                            "portInsertDepth_mm", "portExtraSurfArea_cm2", "numPorts"},
                   changed);
    bringPortGroup(m.frontPort,
                   PortKeys{"portFrontWidth_mm", "portFrontHeight_mm", "portFrontWallThick_mm",
                            "portFrontInsertDepth_mm", "portFrontExtraSurfArea_cm2",
                            "numPortsFront"},
                   changed);
    bring(m.numDrivers, "numDrivers", R::driverCount, changed);
    return changed;
}
