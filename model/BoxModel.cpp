/*
 * Answers a design's per-frequency questions (impedance, cone excursion, small-signal level,
 * reference output, filter gain and group delay) and checks whether its inputs suffice. Each query
 * branches on encType. Vented designs go to solveVented, bandpass designs to the iterated bandpass
 * solver, and every other type to a closed-form single resonance, ClosedFormDriver. Overloads
 * taking watts convert to a DriveVoltage through nominalDrive once and then call the voltage
 * overload. sameAcoustics compares every non-identity design field bit for bit, so two designs
 * kept as equal always compute alike.
 */
#include "BoxModel.h"

#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "ConeExcursion.h"
#include "DesignFields.h"
#include "FoldedDriver.h"
#include "GroupDelay.h"
#include "PhysicalConstants.h"
#include "SecondOrderHighPass.h"
#include "SubsonicFilter.h"
#include "SystemResults.h"
#include "VentedSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using Physics::pi;

// One driver on the system resonance, for the closed forms of sealed and
// infinite-baffle designs. In a sealed box Qmc = Qms·√(1 + α) and
// ωc = ωs·√(1 + α), so Rc is the driver's own Rms.
struct ClosedFormDriver {
    // m is the moving mass in kg (mms_g scaled by 1e-3), wc the system resonance in rad/s, and Rc
    // the mechanical resistance wc·m/Q.
    double m, wc, Rc;

    explicit ClosedFormDriver(const BoxModel& model)
        : ClosedFormDriver(model, closedFormFigures(model))
    {
    }
    ClosedFormDriver(const BoxModel& model, const SystemFigures& s)
        : ClosedFormDriver(model, s, foldedMass(model))
    {
    }
    // The figures fold any added mass in; so does the driver here.
    ClosedFormDriver(const BoxModel& model, const SystemFigures& s, const FoldedMass& w)
        : m(1e-3 * w.mms_g), wc(2 * pi * s.fc)
    {
        // With no box behind it, the infinite baffle keeps Qms. A sealed box raises Q with α; for
        // example, Qms 5 with α 3 gives Q 10, while Rc stays wc·m/Q as stated above.
        const double Q =
            model.encType == EncType::InfiniteBaffle ? w.Qms : w.Qms * std::sqrt(1 + s.alpha);
        Rc = wc * m / Q;
    }

    // Mass minus the stiffness ωc²·m.
    double X(double w) const { return w * m - wc * wc * m / w; }

    // |Re + BL² / (Rc + jX)|
    double impedance(const BoxModel& model, double w) const
    {
        // Only the magnitude is returned, so the sign convention of the reactive part does not
        // change the result.
        const double x = X(w);
        const double t = Rc * Rc + x * x;
        const double bl2 = model.BL * model.BL;
        const double re = model.Re + bl2 * Rc / t;
        const double im = bl2 * x / t;
        return std::sqrt(re * re + im * im);
    }
};

// The radiated volume velocity per volt of a ported design at 0 W.
std::complex<double> portedOutput(const BoxModel& m, double f)
{
    // Every ported type other than Vented is sent to the bandpass solver. At 0 W the drive is
    // zero, so the port targets are zero and only the box loss damps the ports.
    if (m.encType == EncType::Vented)
        return solveVented(m, f, 0).radiated();
    return solveBandpassIterated(m, f, 0).radiated();
}

} // namespace

bool BoxModel::hasVentedParams() const
{
    // Each test is written as x > 0, so a NaN input fails as well as a zero or negative one.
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
    // Sixth order adds the rear chamber's tuning and QL; volumeL is already required for fourth
    // order.
    return hasBandpass4Params() && fb > 0 && QL > 0;
}

bool BoxModel::hasBandpassParams() const
{
    return encType == EncType::Bandpass6 ? hasBandpass6Params() : hasBandpass4Params();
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
        // An infinite baffle has no box, so it needs no compliance ratio; only its resonance must
        // come out positive.
        return Re > 0 && BL > 0 && mms_g > 0 && Qms > 0 && closedFormFigures(*this).fc > 0;
    default: {
        if (!(Re > 0 && BL > 0 && mms_g > 0 && Qms > 0))
            return false;
        const SystemFigures s = closedFormFigures(*this);
        // Sealed and any remaining types need a finite box, seen as α > 0.
        return s.fc > 0 && s.alpha > 0;
    }
    }
}

bool BoxModel::isPorted() const
{
    return boxType(encType).ported;
}

bool BoxModel::isBandpass() const
{
    return boxType(encType).bandpass;
}

bool BoxModel::portsCancel() const
{
    // Only one frequency, fbFront, is solved, and with no drive; this keeps the check down to a
    // single solve.
    return encType == EncType::Bandpass6 && hasBandpass6Params() &&
           solveBandpassIterated(*this, fbFront, DriveVoltage{}).portsCancel();
}

bool BoxModel::hasPort(bool front) const
{
    const BoxTypeInfo& t = boxType(encType);
    // A port exists only on a bandpass type whose chamber on that side tunes something, and only
    // when the design can be solved and the port has a positive area.
    if (!t.bandpass || (front ? t.frontPortTunes : t.mainPortTunes) == Chamber::None)
        return false;
    return hasBandpassParams() && onePortArea(front) > 0;
}

double PortGroup::oneTubeArea() const
{
    const double width = width_mm / 1000, height = height_mm / 1000;
    // A round port takes width as its diameter: a width of 100 mm gives π·0.05² ≈ 0.00785 m².
    if (!rectangular())
        return pi * (width * 0.5) * (width * 0.5);
    return height * width;
}

double BoxModel::onePortArea(bool front) const
{
    return (front ? frontPort : port).oneTubeArea();
}

double BoxModel::impedanceAt(double f, double P) const
{
    // The closed forms do not depend on the drive; a ported design's drive
    // voltage sets its port losses.
    if (!isPorted() || !(P > 0))
        return impedanceAt(f, DriveVoltage{});
    return impedanceAt(f, nominalDrive(*this).voltage(P));
}

double BoxModel::impedanceAt(double f, DriveVoltage V) const
{
    const double N = numDrivers;
    switch (encType) {
    case EncType::Vented: {
        if (!hasVentedParams())
            return Re;
        const double Z = solveVented(*this, f, V).impedance;
        // The solver folds separate coils like parallel ones; each channel
        // sees one driver.
        return wiringMode == Wiring::Separate ? N * Z : Z;
    }
    case EncType::Bandpass4:
    case EncType::Bandpass6: {
        if (!hasBandpassParams())
            return Re;
        const double Z = solveBandpassIterated(*this, f, V).impedance;
        return wiringMode == Wiring::Separate ? N * Z : Z;
    }
    default:
        break;
    }
    if (!canSimulate())
        return N * Re;
    const double Z1 = ClosedFormDriver(*this).impedance(*this, 2 * pi * f);
    // One driver's Z1 gives what the amplifier sees. With Z1 = 4 Ω and N = 2, Parallel gives 2 Ω,
    // Series (the default) gives 8 Ω, and Separate gives 4 Ω per channel.
    switch (wiringMode) {
    case Wiring::Parallel:
        return Z1 / N;
    case Wiring::Separate:
        return Z1;
    default:
        return N * Z1;
    }
}

double BoxModel::excursionAt(double f, double P) const
{
    if (!(P > 0))
        return 0;
    return excursionAt(f, nominalDrive(*this).voltage(P));
}

double BoxModel::excursionAt(double f, DriveVoltage drive) const
{
    const double V = drive.volts;
    if (!(V > 0))
        return 0;
    const double w = 2 * pi * f;
    // Below this, the division by w in the displacement would blow up; 0 is returned instead.
    if (w < 1e-10)
        return 0;
    switch (encType) {
    case EncType::Vented: {
        const double S = FoldedDriver::of(*this).S;
        if (!hasVentedParams() || !(S > 0))
            return 0;
        return coneExcursionMm(solveVented(*this, f, drive).cone, V, f, S);
    }
    case EncType::Bandpass4:
    case EncType::Bandpass6: {
        const double S = FoldedDriver::of(*this).S;
        if (!hasBandpassParams() || !(S > 0))
            return 0;
        return coneExcursionMm(solveBandpassIterated(*this, f, drive).cone, V, f, S);
    }
    default:
        break;
    }
    if (!canSimulate())
        return 0;
    // The closed form needs the current, so the channel's impedance is taken at this same drive.
    const double Z = impedanceAt(f, drive);
    if (!(Z > 0))
        return 0;
    const ClosedFormDriver d(*this);
    const double x = d.X(w);
    const double Zm = std::sqrt(x * x + d.Rc * d.Rc);
    if (!(Zm > 0))
        return 0;
    // The current through each voice coil: V on one channel drives Z, the
    // impedance that channel sees; in series that current flows through
    // every coil, in parallel it divides among the N coils, and a separate
    // channel feeds one coil.
    double I = V / Z;
    if (wiringMode == Wiring::Parallel)
        I /= numDrivers;
    // I is RMS; the excursion is given as a peak value.
    const double excursion = std::sqrt(2.0) * I * BL / (w * Zm) * 1000;
    return std::isfinite(excursion) ? excursion : 0;
}

double BoxModel::smallSignalSplAt(const SystemFigures& s, double ref, double f) const
{
    const double refSpl_dB = s.refSpl_dB;
    // Where no level can be formed, the result is NaN rather than a number.
    const double none = std::numeric_limits<double>::quiet_NaN();
    switch (encType) {
    case EncType::Vented: {
        if (!hasVentedParams() || !hasReferenceLevel(s) || !(ref > 0))
            return none;
        const double o = ventedOutput(*this, f, 0);
        // The level is relative to ref: o equal to ref gives refSpl_dB, and o = ref/2 gives 6.02
        // dB less.
        return o > 0 ? refSpl_dB + 20 * std::log10(o / ref) : none;
    }
    case EncType::Bandpass4:
    case EncType::Bandpass6: {
        if (!hasBandpassParams() || !hasPassbandLevel(s) || !(ref > 0))
            return none;
        const double o = bandpassOutput(*this, f, 0);
        // Bandpass levels are anchored at bpSpl_dB, the passband level, rather than refSpl_dB.
        return o > 0 ? s.bpSpl_dB + 20 * std::log10(o / ref) : none;
    }
    default: {
        if (!(s.fc > 0) || !(s.Qtc > 0) || !hasReferenceLevel(s))
            return none;
        // The closed forms add the second-order high-pass level at fc and Qtc.
        return refSpl_dB + secondOrderLevelDb(s.fc, s.Qtc, f);
    }
    }
}

double BoxModel::referenceOutput() const
{
    switch (encType) {
    case EncType::Vented:
        return ventedPassbandOutput(*this);
    case EncType::Bandpass4:
    case EncType::Bandpass6:
        // The Drawn response is the default, so the reference includes the subsonic filter,
        // searched at the results grid's finer spacing.
        return hasBandpassParams() ? refinedBandpassPeak(*this, resultsPassbandSearch).peak : 0;
    default:
        return 0;
    }
}

double BoxModel::hpfMagnitude(double f) const
{
    return std::sqrt(hpfPowerGain(hpfOrder, hpfFreq, f));
}

double BoxModel::hpfGainDb(double f) const
{
    if (!hasSubsonicFilter() || !(f > 0))
        return 0;
    // The floor of 1e-12 keeps the logarithm finite, giving at most −240 dB.
    return 20 * std::log10(std::max(1e-12, std::abs(hpfResponse(hpfOrder, hpfFreq, f))));
}

double BoxModel::groupDelayMs(double f) const
{
    // Ported outputs have no closed form, so their delay is taken numerically from the solved
    // output. The filter precedes the box, so its delay adds on.
    if (isPorted())
        return numericalGroupDelayMs([this](double fi) { return portedOutput(*this, fi); }, f) +
               hpfGroupDelayMs(hpfOrder, hpfFreq, f);
    const SystemFigures s = closedFormFigures(*this);
    const double box = secondOrderGroupDelayMs(s.fc, s.Qtc, f);
    return box + hpfGroupDelayMs(hpfOrder, hpfFreq, f);
}

QString wiringName(int wiringMode)
{
    switch (wiringMode) {
    case Wiring::Parallel:
        return QStringLiteral("Parallel");
    case Wiring::Separate:
        return QStringLiteral("Separate");
    default:
        return QStringLiteral("Series");
    }
}

QString voiceCoilName(const BoxModel& m)
{
    if (!m.isDVC)
        return QStringLiteral("SVC");
    // A dvcWiring of 0 means series; any other value is reported as parallel.
    return m.dvcWiring == 0 ? QStringLiteral("DVC – Series") : QStringLiteral("DVC – Parallel");
}

bool PortGroup::operator==(const PortGroup& o) const
{
    return shape == o.shape && width_mm == o.width_mm && height_mm == o.height_mm &&
           walls == o.walls && count == o.count && wallThick_mm == o.wallThick_mm &&
           insertDepth_mm == o.insertDepth_mm && extraSurfArea_cm2 == o.extraSurfArea_cm2 &&
           flare == o.flare;
}

namespace {

// Exact equality, so a design kept by its inputs never stands in for one that
// would compute differently.
bool sameValue(double a, double b)
{
    // Comparing bits tells 0.0 from −0.0 and makes a NaN equal to the same NaN, both unlike ==.
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

template <typename T> bool sameValue(const T& a, const T& b)
{
    return a == b;
}

} // namespace

bool sameAcoustics(const BoxModel& a, const BoxModel& b)
{
    bool same = true;
    forEachDesignField(
        [&same](const char*, FieldRole role, const auto& x, const auto& y) {
            // Identity fields are skipped, so two designs differing only there count as
            // acoustically the same.
            if (role != FieldRole::Identity)
                same = same && sameValue(x, y);
        },
        a, b);
    return same;
}
