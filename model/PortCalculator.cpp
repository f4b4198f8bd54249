#include "PortCalculator.h"

#include "PhysicalConstants.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Physics::pi;

// End correction of both ends of a tube, in equivalent diameters: free
// standing, then against one, two and three walls.
constexpr double rectangularEndFactor[4] = {0.732, 0.8216, 0.873, 0.886};
// A round tube flush with the baffle, and one reaching far into the box.
constexpr double flushEndFactor = 0.732;
constexpr double insertedEndFactor = 0.8216;

const QString dash = QStringLiteral("\u2013");
// The page's error colour, which the page fills in for its mode. One text
// for each reason a port cannot be built, whichever port it is.
const QString tooLargeRed =
    QStringLiteral("<span style='color:%error%;'>Dimensions too large</span>");
const QString tooSmallRed =
    QStringLiteral("<span style='color:%error%;'>Port too small for fb</span>");

int tubes(const PortGroup& g)
{
    return std::max(1, g.count);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The depth the insertion field shows once it is limited to the tube.
double shownDepth(const PortFigures& f, const PortGroup& g)
{
    return insertionLimit(f, g.insertDepth_mm).shownDepth_mm;
}

QString surfaceText(const PortFigures& f, const PortGroup& g)
{
    if (!f.buildable())
        return dash;
    QString text = QStringLiteral("%1 cm²").arg(fixed(f.surface_cm2, 1));
    if (g.extraSurfArea_cm2 > 0)
        text += QStringLiteral(" (+%1)").arg(fixed(g.extraSurfArea_cm2, 1));
    return text;
}

void writeBoxVolume(PortTexts& t, const PortFigures& f, const PortGroup& g)
{
    t.boxVolumeShown = !g.rectangular();
    if (g.rectangular())
        t.boxVolume = dash;
    else
        t.boxVolume = shownDepth(f, g) > 0 ? QStringLiteral("%1 L").arg(fixed(f.boxVolume_L, 3))
                                           : QStringLiteral("0 L");
}

QString harmonicText(const PortFigures& f)
{
    return f.harmonicHz > 0 ? QStringLiteral("%1 Hz").arg(fixed(f.harmonicHz, 1)) : dash;
}

QString lengthText(const PortFigures& f)
{
    if (f.tooSmall)
        return tooSmallRed;
    if (f.tooLarge)
        return tooLargeRed;
    return QStringLiteral("<b>%1 mm</b>").arg(fixed(f.length_mm, 0));
}

} // namespace

PortTuning mainPortTuning(const BoxModel& m)
{
    const BoxTypeInfo& t = boxType(m.encType);
    const Chamber c = t.mainPortTunes != Chamber::None ? t.mainPortTunes : t.frontPortTunes;
    if (c == Chamber::Box)
        return {true, m.volumeL, m.fb};
    if (c == Chamber::Front)
        return {true, m.volumeFront_L, m.fbFront};
    return {};
}

const PortGroup& tunedPortGroup(const BoxModel& m)
{
    return onePortIsFront(m.encType) ? m.frontPort : m.port;
}

PortGroup& tunedPortGroup(BoxModel& m)
{
    return const_cast<PortGroup&>(tunedPortGroup(std::as_const(m)));
}

PortFigures computePortFigures(double volumeL, double fbHz, const PortGroup& g)
{
    PortFigures f;
    if (!(volumeL > 0 && fbHz > 0))
        return f;
    f.computed = true;

    const double c = speedOfSound;
    const double N = tubes(g);
    double Sp = 0, D = 0, perimeter = 0;
    if (g.rectangular()) {
        const double w = g.width_mm / 1000, h = g.height_mm / 1000;
        Sp = w * h;
        D = 2 * std::sqrt(Sp / pi); // equivalent diameter
        perimeter = 2 * (w + h);
    } else {
        D = g.diameter_mm() / 1000;
        Sp = pi * (D / 2) * (D / 2);
        perimeter = pi * D;
    }
    if (!(Sp > 0 && std::isfinite(Sp) && std::isfinite(perimeter)))
        Sp = D = perimeter = 0; // no bore: a tube that never fits
    f.area_m2 = Sp;

    // Helmholtz: Leff = N·Sp·c² / (ω_b²·Vb).
    const double wb = 2 * pi * fbHz;
    const double Vb = volumeL * 0.001;
    const double Leff = N * Sp * c * c / (wb * wb * Vb);
    f.effectiveLength_m = Leff;

    if (g.rectangular()) {
        f.endCorrection_m = D * rectangularEndFactor[std::clamp(g.walls, 0, 3)];
    } else {
        // The inner end moves from a flanged towards an unflanged end as the
        // tube reaches into the box.
        const double l0 = flushEndFactor * D;
        const double room = Leff - l0;
        double r = room > 0 ? g.insertDepth_mm / 1000 / room : 0;
        r = r > 0 ? std::min(r, 1.0) : 0;
        f.endCorrection_m = l0 + (insertedEndFactor * D - l0) * r;
    }

    const double Lp = Leff - f.endCorrection_m;
    // A tube is cut only when it reaches its tuning and its air leaves some
    // of the chamber it tunes. Leff grows with the square of the bore and the
    // end corrections with the bore, so a tube shorter than nothing wants a
    // wider bore (or more of them).
    f.tooSmall = !(Lp > 0);
    f.tooLarge = !f.tooSmall && !(Sp * N * Lp * 1000 < volumeL);
    f.length_mm = 1000 * Lp;
    if (f.buildable()) {
        f.surface_cm2 = perimeter * Lp * 1e4 + g.extraSurfArea_cm2;
        f.airVolume_L = Sp * N * Lp * 1000;
    }
    if (!g.rectangular()) {
        const double depth = shownDepth(f, g);
        if (depth > 0) {
            const double rOut = g.wallThick_mm / 1000 + D / 2;
            f.boxVolume_L = pi * N * rOut * rOut * (depth / 1000) * 1000;
        }
    }
    // Open–open pipe: the second resonance is c / Leff, twice the first. A
    // tube that cannot be built has no pipe to resonate.
    f.harmonicHz = Leff > 0 && f.buildable() ? c / Leff : 0;
    return f;
}

InsertionLimit insertionLimit(const PortFigures& f, double depth_mm)
{
    InsertionLimit l;
    l.maximum_mm = f.computed && f.buildable() ? f.length_mm : 0;
    l.shownDepth_mm = std::min(depth_mm, l.maximum_mm);
    if (std::isnan(l.shownDepth_mm))
        l.shownDepth_mm = 0;
    l.percent = insertPercent(l.shownDepth_mm, l.maximum_mm);
    return l;
}

int insertPercent(double value, double maximum)
{
    if (!(maximum > 0))
        return 0;
    const double p = 100 * value / maximum;
    return std::isfinite(p) ? int(std::lround(p)) : 0;
}

PortTexts mainPortTexts(const PortFigures& f, const PortGroup& g)
{
    if (!f.computed)
        return blankPortTexts();
    PortTexts t;
    t.area = QStringLiteral("%1 cm²").arg(fixed(1e4 * f.area_m2, 1));
    t.surface = surfaceText(f, g);
    t.airVolume = !f.buildable() ? dash : QStringLiteral("%1 L").arg(fixed(f.airVolume_L, 3));
    writeBoxVolume(t, f, g);
    t.length = lengthText(f);
    if (!f.buildable()) {
        t.perPort = dash;
        t.perPortShown = false;
    } else {
        t.perPortShown = g.count > 1;
        t.perPort = t.perPortShown ? QStringLiteral("%1 mm each").arg(fixed(f.length_mm, 0)) : dash;
    }
    t.harmonic = harmonicText(f);
    return t;
}

PortTexts frontPortTexts(const PortFigures& f, const PortGroup& g)
{
    if (!f.computed)
        return blankPortTexts();
    PortTexts t;
    t.area = QStringLiteral("%1 cm²").arg(fixed(1e4 * f.area_m2, 1));
    t.airVolume = !f.buildable() ? dash : QStringLiteral("%1 L").arg(fixed(f.airVolume_L, 3));
    t.perPortShown = true;
    t.perPort = g.count > 1 && f.buildable()
                    ? QStringLiteral("%1 mm each").arg(fixed(f.length_mm, 0))
                    : dash;
    t.harmonic = harmonicText(f);
    t.surface = surfaceText(f, g);
    writeBoxVolume(t, f, g);
    t.length = lengthText(f);
    return t;
}

PortTexts blankPortTexts()
{
    PortTexts t;
    t.area = t.surface = t.airVolume = t.boxVolume = t.length = t.perPort = t.harmonic = dash;
    return t;
}
