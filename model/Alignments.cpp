#include "Alignments.h"

#include "BandpassPassband.h"
#include "FoldedDriver.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr double besselQtc = 0.5774;
constexpr double butterworthQtc = 0.7071;
constexpr double bandpassQtc = 0.70710678;
constexpr double invalidRipple = 1e9;

QString fixed3(double value)
{
    return QString::number(value, 'f', 3);
}

Alignment refused(const QString& title, const QString& message)
{
    Alignment a;
    a.title = title;
    a.message = message;
    return a;
}

// A value the volume field cannot hold: the message, or empty when it fits.
QString volumeProblem(double volumeL)
{
    if (!(volumeL <= alignVolumeMaxL))
        return QStringLiteral("This alignment needs a box of more than %1 L, beyond what the "
                              "volume field takes. Nothing was changed.")
            .arg(alignVolumeMaxL);
    if (volumeL < alignVolumeMinL)
        return QStringLiteral("This alignment needs a box of less than %1 L, below what the "
                              "volume field takes. Nothing was changed.")
            .arg(alignVolumeMinL);
    return QString();
}

QString tuningProblem(double fHz)
{
    if (!(fHz <= alignTuningMaxHz))
        return QStringLiteral("This alignment needs a tuning of more than %1 Hz, beyond what the "
                              "tuning fields take. Nothing was changed.")
            .arg(alignTuningMaxHz);
    if (fHz < alignTuningMinHz)
        return QStringLiteral("This alignment needs a tuning of less than %1 Hz, below what the "
                              "tuning fields take. Nothing was changed.")
            .arg(alignTuningMinHz);
    return QString();
}

// Refuses a finished alignment whose values lie outside the page's fields.
Alignment checked(Alignment a, std::initializer_list<double> volumes,
                  std::initializer_list<double> tunings)
{
    QString problem;
    for (double v : volumes)
        if (problem.isEmpty())
            problem = volumeProblem(v);
    for (double f : tunings)
        if (problem.isEmpty())
            problem = tuningProblem(f);
    if (!problem.isEmpty())
        return refused(a.title, problem);
    a.ok = true;
    return a;
}

double totalVas(const BoxModel& m)
{
    return m.numDrivers * m.Vas_L;
}

Alignment sealedFor(const BoxModel& m, double q, const QString& title)
{
    const FoldedMass w = foldedMass(m);
    if (!(w.Qts > 0 && w.Qts < q))
        return refused(title, QStringLiteral("Requires Qts < %1 (current Qts = %2).")
                                  .arg(QString::number(q, 'g'), fixed3(w.Qts)));
    // Closed box: Qtc = Qts·√(1 + Vt/Vb) solved for Vb.
    const double d = q / w.Qts;
    Alignment a;
    a.title = title;
    a.volumeL = totalVas(m) / (d * d - 1);
    return checked(a, {a.volumeL}, {});
}

// The flat bandpass start: both chambers the sealed volume for Qtc 0.7071,
// centred on that box's resonance Fc.
struct BandpassStart {
    bool ok = false;
    double V = 0;
    double Fc = 0;
};

BandpassStart bandpassStart(const BoxModel& m)
{
    BandpassStart s;
    const FoldedMass w = foldedMass(m);
    if (!(w.fs > 0 && m.Vas_L > 0 && w.Qts > 0 && w.Qts < bandpassQtc))
        return s;
    const double d = bandpassQtc / w.Qts;
    s.V = totalVas(m) / (d * d - 1);
    s.Fc = w.fs * d;
    s.ok = true;
    return s;
}

QString bandpassRefusal(const QString& order, double qts)
{
    return QStringLiteral(
               "Maximally-flat %1 needs valid driver fs/Vas and Qts < 0.707 (current Qts = %2).")
        .arg(order, fixed3(qts));
}

double rippleOf(const BoxModel& trial)
{
    const BandpassPassband p = analyzeBandpassPassband(trial);
    return p.valid ? p.rippleDb : invalidRipple;
}

// The driver values the bandpass circuit is solved from, as the page names them.
struct DriverValue {
    const char* name;
    double BoxModel::*member;
};
constexpr DriverValue solvedDriverValues[] = {
    {"fs", &BoxModel::fs},     {"Qms", &BoxModel::Qms}, {"Re", &BoxModel::Re},
    {"Mms", &BoxModel::mms_g}, {"BL", &BoxModel::BL},   {"Sd", &BoxModel::Sd_cm2},
};

// The names of the solved driver values m lacks, "Qms" or "Qms, BL and Sd";
// empty when it has them all.
QString missingDriverValues(const BoxModel& m)
{
    QStringList missing;
    for (const DriverValue& v : solvedDriverValues)
        if (!(m.*v.member > 0))
            missing << QLatin1String(v.name);
    if (missing.size() < 2)
        return missing.join(QString());
    const QString last = missing.takeLast();
    return QStringLiteral("%1 and %2").arg(missing.join(QStringLiteral(", ")), last);
}

QString unsolvableRefusal(const QString& order, const QString& missing)
{
    return QStringLiteral("Maximally-flat %1 cannot solve the box without the driver's %2. "
                          "Nothing was changed.")
        .arg(order, missing);
}

// A search none of whose trials had a whole passband within the search range.
QString noBandRefusal(const QString& order)
{
    return QStringLiteral("Maximally-flat %1 found no tuning whose passband lies within %2 Hz to "
                          "%3 kHz for this driver. Nothing was changed.")
        .arg(order)
        .arg(searchBottomHz)
        .arg(searchTopHz / 1000);
}

// What both flat searches start from: the Qtc 0.707 volume for both chambers
// and a trial design of the order, with a leakage QL of 7 wherever the design
// names none. Refused when the driver cannot take it or no field could hold
// the box, before any search runs.
struct FlatStart {
    bool ok = false;
    Alignment alignment;
    BoxModel trial;
    double Fc = 0;
    QString order;
};

FlatStart flatStart(const BoxModel& m, EncType encType, const QString& title, const QString& order)
{
    FlatStart f;
    const BandpassStart s = bandpassStart(m);
    if (!s.ok) {
        f.alignment = refused(title, bandpassRefusal(order, foldedMass(m).Qts));
        return f;
    }
    const QString volume = volumeProblem(s.V);
    if (!volume.isEmpty()) {
        f.alignment = refused(title, volume);
        return f;
    }
    f.alignment.title = title;
    f.alignment.volumeL = f.alignment.volumeFront_L = s.V;
    // The trial keeps the added mass, which its analysis folds in as the
    // box was sized for it.
    f.trial = m;
    f.trial.encType = encType;
    f.trial.volumeL = s.V;
    f.trial.volumeFront_L = s.V;
    if (encType == EncType::Bandpass6 && !(f.trial.QL > 0))
        f.trial.QL = 7;
    if (!(f.trial.QLFront > 0))
        f.trial.QLFront = 7;
    // Every trial would score as unsolvable, and the search end at its range's end.
    const QString missing = missingDriverValues(f.trial);
    if (!missing.isEmpty()) {
        f.alignment = refused(title, unsolvableRefusal(order, missing));
        return f;
    }
    f.Fc = s.Fc;
    f.order = order;
    f.ok = true;
    return f;
}

// The alignment a search found, or a refusal when the ripple it ended on is
// no passband's: no trial gave one, and the search merely stopped.
Alignment found(const FlatStart& f, double ripple, std::initializer_list<double> volumes,
                std::initializer_list<double> tunings)
{
    if (!(ripple < invalidRipple))
        return refused(f.alignment.title, noBandRefusal(f.order));
    return checked(f.alignment, volumes, tunings);
}

} // namespace

Alignment alignBessel(const BoxModel& m)
{
    return sealedFor(m, besselQtc, QStringLiteral("Bessel alignment"));
}

Alignment alignButterworth(const BoxModel& m)
{
    return sealedFor(m, butterworthQtc, QStringLiteral("Butterworth alignment"));
}

Alignment alignB4(const BoxModel& m)
{
    const QString title = QStringLiteral("B4 vented alignment");
    const FoldedMass w = foldedMass(m);
    if (!(w.Qts > 0 && w.Qts <= 0.6 && m.Vas_L > 0 && w.fs > 0))
        return refused(title,
                       QStringLiteral("B4 alignment requires Qts in approximately 0.2–0.5 range."));
    // Fits of the fourth-order Butterworth vented box, Vb ≈ 15·Qts^2.87·Vas and
    // fb ≈ 0.42·fs·Qts^−0.9, normalised so that Qts 0.4 gives Vb = Vas, fb = fs.
    const double b = 0.4 / w.Qts;
    Alignment a;
    a.title = title;
    a.volumeL = totalVas(m) / std::pow(b, 2.87);
    a.fb = w.fs * std::pow(b, 0.9);
    return checked(a, {a.volumeL}, {a.fb});
}

Alignment alignBP4Flat(const BoxModel& m)
{
    FlatStart f = flatStart(m, EncType::Bandpass4, QStringLiteral("BP4 flat alignment"),
                            QStringLiteral("BP4"));
    if (!f.ok)
        return f.alignment;
    Alignment& a = f.alignment;
    a.fbFront = goldenSectionMinimum(
        [&f](double t) {
            BoxModel copy = f.trial;
            copy.fbFront = t;
            return rippleOf(copy);
        },
        0.55 * f.Fc, 1.3 * f.Fc);
    BoxModel tuned = f.trial;
    tuned.fbFront = a.fbFront;
    return found(f, rippleOf(tuned), {a.volumeL, a.volumeFront_L}, {a.fbFront});
}

double bp6RippleFor(const BoxModel& trial, double fb, double fbFront)
{
    BoxModel copy = trial;
    copy.fb = fb;
    copy.fbFront = fbFront;
    return rippleOf(copy);
}

// The lowest point of r on [lo, hi]: the best of a grid of points, then a
// golden-section search within a grid step either side of it, kept only
// when it is lower. Where r has several valleys the grid picks the deepest.
struct LineMinimum {
    double x = 0;
    double value = 0;
};
LineMinimum gridThenGolden(const std::function<double(double)>& r, double lo, double hi, int points,
                           int steps)
{
    LineMinimum best{lo, r(lo)};
    const double step = (hi - lo) / (points - 1);
    for (int i = 1; i < points; ++i) {
        const double x = i == points - 1 ? hi : lo + i * step;
        const double v = r(x);
        if (v < best.value)
            best = {x, v};
    }
    const double x = goldenSectionMinimum(r, std::max(lo, best.x - step),
                                          std::min(hi, best.x + step), nullptr, steps);
    const double v = r(x);
    if (v < best.value)
        best = {x, v};
    return best;
}

// The sixth-order search: points per grid and golden-section steps of the
// search along each tuning.
constexpr int bp6GridPoints = 7;
constexpr int bp6GoldenSteps = 10;

Alignment alignBP6Flat(const BoxModel& m)
{
    FlatStart f = flatStart(m, EncType::Bandpass6, QStringLiteral("BP6 flat alignment"),
                            QStringLiteral("BP6"));
    if (!f.ok)
        return f.alignment;
    Alignment& a = f.alignment;
    const BoxModel& trial = f.trial;

    // The tunings' range: the rear one from 0.4·Fc to 1.05·Fc, the front one
    // from 0.85·Fc to 1.7·Fc, the rear one never above the front one. The
    // ripple lies in a narrow valley across both tunings, along which a
    // search of one tuning at a time stalls far from its lowest point. So
    // for each rear tuning tried, the flattest front tuning is searched, and
    // the rear tuning is searched on that: the search follows the valley.
    const double Fc = f.Fc;
    const double frontLo = 0.85 * Fc, frontHi = 1.7 * Fc;
    const auto bestFront = [&](double rear) {
        return gridThenGolden([&](double t) { return bp6RippleFor(trial, rear, t); },
                              std::max(frontLo, rear), frontHi, bp6GridPoints, bp6GoldenSteps);
    };
    // Every rear tuning the search returns was tried: its front tuning is
    // kept rather than searched again.
    std::map<double, double> fronts;
    const LineMinimum rear = gridThenGolden(
        [&](double fbRear) {
            const LineMinimum front = bestFront(fbRear);
            fronts[fbRear] = front.x;
            return front.value;
        },
        0.4 * Fc, 1.05 * Fc, bp6GridPoints, bp6GoldenSteps);
    a.fb = rear.x;
    a.fbFront = fronts.at(rear.x);
    // The value is the ripple of the pair returned.
    return found(f, rear.value, {a.volumeL, a.volumeFront_L}, {a.fb, a.fbFront});
}

namespace {

// Three significant digits at every size: plain digits from a thousandth
// up ("0.00235", "1.86", "235", "4060"), and a power of ten where plain
// digits would be a row of zeros ("2.35e-4", "2.00e-9", "4.71e9").
QString threeDigits(double value)
{
    // Rounded once, to three digits, so that 999.7 reads 1000 and 4058 4060.
    const QString scientific = QString::number(value, 'e', 2);
    const int e = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
    if (e < -3 || e > 5)
        return scientific.left(scientific.indexOf(QLatin1Char('e')) + 1) + QString::number(e);
    return QString::number(scientific.toDouble(), 'f', std::max(0, 2 - e));
}

} // namespace

ClosedBoxHint closedBoxHint(const BoxModel& m)
{
    ClosedBoxHint h;
    const double qts = foldedMass(m).Qts;
    if (!(m.encType == EncType::Sealed && qts > 0 && qts < 0.707 && m.Vas_L > 0))
        return h;
    const double d = 0.707 / qts;
    const double volume = totalVas(m) / (d * d - 1);
    // A Qts or Vas out of all proportion leaves no box to name.
    if (!(std::isfinite(volume) && volume > 0))
        return h;
    h.shown = true;
    h.text = QStringLiteral("Closed Qtc 0.707: %1 L").arg(threeDigits(volume));
    return h;
}
