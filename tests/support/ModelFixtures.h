#pragma once

#include "BoxModel.h"

#include <QString>
#include <QTest>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

// Drivers and designs built from textbook relations, and the small numeric
// tools the model and plot tests use to read curves.
namespace ModelFixtures {

constexpr double pi = 3.141592653589793;

// A driver given by its Thiele/Small set; BL follows from
// Qes = ωs·mms·Re / BL² and Vas from Vas = ρc²·Sd²·Cms with Cms = 1/(ωs²·mms):
// in the current air for box volumes, in the record's fixed air for the Vas
// a design stores.
struct Driver {
    double fs = 30;
    double Qes = 0.4;
    double Qms = 5;
    double Re = 6;
    double mms_g = 40;
    double Sd_cm2 = 220;

    double ws() const { return 2 * pi * fs; }
    double mms() const { return mms_g * 1e-3; }
    double Sd() const { return Sd_cm2 * 1e-4; }
    double BL() const { return std::sqrt(ws() * mms() * Re / Qes); }
    double Cms() const { return 1 / (ws() * ws() * mms()); }
    double Rms() const { return ws() * mms() / Qms; }
    double Qts() const { return Qes * Qms / (Qes + Qms); }
    double VasL() const
    {
        const double c = speedOfSound;
        return 1e3 * airDensity() * c * c * Sd() * Sd() * Cms();
    }
    // ρ = 1.2 kg/m³, c = 344 m/s, whatever speedOfSound holds.
    double recordVasL() const { return 1e3 * 1.2 * 344.0 * 344.0 * Sd() * Sd() * Cms(); }
    // Radiated volume acceleration per volt far above every resonance,
    // where only the moving mass counts: Sd·BL / (Re·mms).
    double massControlledOutput() const { return Sd() * BL() / (Re * mms()); }

    BoxModel model(EncType encType, const QString& name = QString()) const
    {
        BoxModel m;
        if (!name.isEmpty())
            m.name = name;
        m.encType = encType;
        m.fs = fs;
        m.Qes = Qes;
        m.Qms = Qms;
        m.Qts = Qts();
        m.Re = Re;
        m.mms_g = mms_g;
        m.BL = BL();
        m.Sd_cm2 = Sd_cm2;
        m.Vas_L = recordVasL();
        return m;
    }
};

// The driver of a sheet that gives Vas (in the record's air, 1.2 kg/m³ and
// 344 m/s) and Qts in place of mms and Qes: Cms = Vas/(ρ0·c0²·Sd²),
// mms = 1/(ωs²·Cms), Qes = Qts·Qms/(Qms − Qts).
inline Driver driverWithVas(double fs, double VasL, double Qts, double Qms, double Re,
                            double Sd_cm2)
{
    Driver d;
    d.fs = fs;
    d.Qms = Qms;
    d.Qes = Qts * Qms / (Qms - Qts);
    d.Re = Re;
    d.Sd_cm2 = Sd_cm2;
    const double Cms = VasL * 1e-3 / (1.2 * 344.0 * 344.0 * d.Sd() * d.Sd());
    d.mms_g = 1e3 / (d.ws() * d.ws() * Cms);
    return d;
}

// A 4-inch driver whose bandpass boxes peak high up: fs 70 Hz, Vas 5 L,
// Qts 0.40, Qms 3, Re 3.6 Ω, Sd 50 cm².
inline Driver fourInchDriver()
{
    return driverWithVas(70, 5, 0.40, 3, 3.6, 50);
}

// The 4-inch driver in a fourth-order bandpass of 0.6 L rear, 0.3 L front
// tuned to fbFront through a 50 mm port; with fbRear > 0 a sixth-order one
// whose rear chamber is tuned there through another 50 mm port.
inline BoxModel smallHighBandpass(double fbFront, double fbRear = 0)
{
    BoxModel m = fourInchDriver().model(fbRear > 0 ? EncType::Bandpass6 : EncType::Bandpass4);
    m.volumeL = 0.6;
    m.volumeFront_L = 0.3;
    m.fbFront = fbFront;
    m.frontPort.width_mm = 50;
    if (fbRear > 0) {
        m.fb = fbRear;
        m.port.width_mm = 50;
    }
    return m;
}

// A 12-inch driver (fs 25 Hz, Vas 100 L, Qts 0.55, Qms 6, Re 4 Ω, Sd 480 cm²)
// in a sixth-order bandpass: rear 25.49 L at 26.15 Hz through a 75 mm port,
// front 16.85 L at fbFront through a 90 mm port, QL 7 both. About 71 Hz the
// response dips below −3 dB between two humps.
inline BoxModel twelveInchSixthOrder(double fbFront)
{
    BoxModel m = driverWithVas(25, 100, 0.55, 6, 4, 480).model(EncType::Bandpass6);
    m.volumeL = 25.49;
    m.fb = 26.15;
    m.port.width_mm = 75;
    m.volumeFront_L = 16.85;
    m.fbFront = fbFront;
    m.frontPort.width_mm = 90;
    m.QL = 7;
    m.QLFront = 7;
    return m;
}

// A passband read off a curve out(f) by a search of the test's own: the
// highest of n log-spaced points from lo to hi Hz, refined on 1000 points
// across the two steps about it; the half-power crossings nearest that
// peak, walking the n points outward to the first below it and
// interpolating log-linearly in dB between that point and the one before
// it. An edge the curve does not cross stays at lo or hi. With gain, all of
// it is read off the curve out(f)·gain(f).
struct DenseBand {
    double peak = 0;
    double fPeak = 0;
    double fLow = 0;
    double fHigh = 0;
};
inline DenseBand denseBand(const std::function<double(double)>& out, double lo, double hi,
                           const std::function<double(double)>& gain = {}, int n = 20000)
{
    DenseBand b;
    const auto shaped = [&](double f) { return gain ? out(f) * gain(f) : out(f); };
    const double ratio = hi / lo;
    const auto at = [](const std::vector<double>& x, int i) { return x[std::size_t(i)]; };
    const std::size_t size = std::size_t(n);
    std::vector<double> f(size), w(size);
    int top = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = std::size_t(i);
        f[k] = lo * std::pow(ratio, double(i) / (n - 1));
        w[k] = shaped(f[k]);
        if (w[k] > at(w, top))
            top = i;
    }
    b.peak = at(w, top);
    b.fPeak = at(f, top);
    const double step = std::pow(ratio, 1.0 / (n - 1));
    for (int i = 0; i < 1000; ++i) {
        const double x = at(f, top) / step * std::pow(step * step, i / 999.0);
        const double o = shaped(x);
        if (o > b.peak) {
            b.peak = o;
            b.fPeak = x;
        }
    }
    const double T = b.peak / std::sqrt(2.0); // half power
    const auto crossing = [&](int below, int above) {
        const double p = 20 * std::log10(at(w, below) / T), q = 20 * std::log10(at(w, above) / T);
        return at(f, below) * std::pow(at(f, above) / at(f, below), p / (p - q));
    };
    int i = top;
    while (i > 0 && at(w, i - 1) >= T)
        --i;
    b.fLow = i > 0 ? crossing(i - 1, i) : lo;
    i = top;
    while (i < n - 1 && at(w, i + 1) >= T)
        ++i;
    b.fHigh = i < n - 1 ? crossing(i + 1, i) : hi;
    return b;
}

// |H| of the Butterworth high-pass of order n and corner fc at f:
// 1/√(1 + (fc/f)^(2n)).
inline double butterworthHighPass(int n, double fc, double f)
{
    return 1 / std::sqrt(1 + std::pow(fc / f, 2 * n));
}

// An ordinary 10-inch woofer whose values agree.
inline Driver tenInchWoofer()
{
    Driver d;
    d.fs = 28;
    d.Qes = 0.38;
    d.Qms = 4.5;
    d.Re = 5.8;
    d.mms_g = 55;
    d.Sd_cm2 = 330;
    return d;
}

// A sealed design of compliance ratio α = N·Vas/Vb; by Small's closed-box
// relations fc = fs·√(1 + α), Qtc = Qts·√(1 + α).
inline BoxModel sealedDesign(const Driver& d, double alpha, int numDrivers = 1,
                             int wiring = Wiring::Series)
{
    BoxModel m = d.model(EncType::Sealed);
    m.numDrivers = numDrivers;
    m.wiringMode = wiring;
    m.volumeL = numDrivers * d.VasL() / alpha;
    return m;
}

// The driver whose total Q is qts, with a mechanical Q so high that the
// suspension is loss-free for every practical purpose.
inline Driver lossFreeDriver(double qts, double fs = 30)
{
    Driver d;
    d.fs = fs;
    d.Qms = 1e7;
    d.Qes = qts * d.Qms / (d.Qms - qts);
    return d;
}

// The classic flat fourth-order bandpass: the lowpass-to-bandpass transform
// of a second-order prototype with damping 2·S, fractional bandwidth b.
// Front (vented) chamber Vf = (2·S·Qts)²·Vas; the rear chamber tunes the
// driver to fb = fs / (2·S·Qts·b), Vr = Vas / ((fb/fs)² − 1); the passband
// lies 40·log10(1/b) dB above the mass-controlled level. With 2·S ≥ √2 the
// output peaks at fb itself, where the loss-free front chamber blocks the
// cone and the amplifier sees the bare coil resistance.
struct FlatBandpass {
    double S = 0.7;
    double b = 1.0;
    double Qts = 0.35;
    double fs = 40;

    Driver driver() const { return lossFreeDriver(Qts, fs); }
    double fb() const { return fs / (2 * S * Qts * b); }
    // Tunes the design to fbHz through the driver's resonance.
    void tuneTo(double fbHz) { fs = fbHz * 2 * S * Qts * b; }
    BoxModel model() const
    {
        const Driver d = driver();
        BoxModel m = d.model(EncType::Bandpass4);
        m.volumeFront_L = std::pow(2 * S * Qts, 2) * d.VasL();
        m.fbFront = fb();
        m.QLFront = 1e7;
        m.volumeL = d.VasL() / (std::pow(fb() / fs, 2) - 1);
        return m;
    }
    // |H|² of the prototype at Ω, Ω = (x − 1/x)/b with x = f/fb.
    double prototypeGain2(double f) const
    {
        const double x = f / fb();
        const double W = (x - 1 / x) / b;
        const double k = 2 * S;
        return 1 / (std::pow(1 - W * W, 2) + k * k * W * W);
    }
    // The prototype's largest |H|²: 1/(k²·(1 − k²/4)) when k < √2.
    double peakGain2() const
    {
        const double k = 2 * S;
        return k < std::sqrt(2.0) ? 1 / (k * k * (1 - k * k / 4)) : 1.0;
    }
    // Where |H|² falls to half its peak: the positive root u = Ω² of
    // (1 − u)² + k²·u = 2 / peak, mapped to x − 1/x = ±b·Ω.
    void edges(double& fLow, double& fHigh) const
    {
        const double k = 2 * S;
        const double p = 2 - k * k;
        const double u = (p + std::sqrt(p * p - 4 * (1 - 2 / peakGain2()))) / 2;
        const double bw = b * std::sqrt(u);
        fHigh = fb() * (bw + std::sqrt(bw * bw + 4)) / 2;
        fLow = fb() * fb() / fHigh;
    }
};

// A bandpass design of one driver, no added mass, as a lumped circuit of
// the test's own, at small signal. The cone's force BL·i = BL·(V − BL·u)/Re
// drives its mechanical impedance Rms + jωMms + 1/(jωCms) and the pressures
// of both chambers on its area Sd: the front chamber, into which the cone
// flow U = Sd·u goes, and the rear, from which it comes. Each chamber is the
// compliance C = V/(ρc²), and a ported one has in parallel with it the port
// branch Rp + jωMp that tunes it: Mp = 1/(ωb²·C), Rp = ωb·Mp/QL. A port
// carries its chamber's pressure over its branch out of the box; the box
// radiates the sum of both ports' flows out of it.
struct LumpedBandpass {
    using cplx = std::complex<double>;

    struct Solution {
        cplx front; // m³/s per V out of the front port
        cplx rear;  // m³/s per V out of the rear port; 0 when sealed
        cplx input; // Ω
        double w = 0;
        // Radiated volume acceleration per volt, ω·|front + rear|.
        double output() const { return w * std::abs(front + rear); }
    };

    const BoxModel& m;

    Solution at(double f) const
    {
        const double w = 2 * pi * f;
        const cplx j(0, 1);
        const double rhoC2 = airDensity() * speedOfSound * speedOfSound;
        const double Mms = m.mms_g * 1e-3, Sd = m.Sd_cm2 * 1e-4;
        const double ws = 2 * pi * m.fs;
        const double Cms = 1 / (ws * ws * Mms), Rms = ws * Mms / m.Qms;
        const cplx Zm = Rms + j * w * Mms + 1.0 / (j * w * Cms);
        // A chamber's pressure per unit of the flow into it, and the share
        // of that flow its port carries out.
        struct Chamber {
            cplx Z, portShare;
        };
        const auto chamber = [&](double volumeL, double fb, double QL, bool ported) {
            const double C = volumeL * 1e-3 / rhoC2;
            const cplx Zc = 1.0 / (j * w * C);
            if (!ported)
                return Chamber{Zc, 0.0};
            const double wb = 2 * pi * fb, Mp = 1 / (wb * wb * C);
            const cplx Zp = wb * Mp / QL + j * w * Mp;
            const cplx Z = Zc * Zp / (Zc + Zp);
            return Chamber{Z, Z / Zp};
        };
        const Chamber front = chamber(m.volumeFront_L, m.fbFront, m.QLFront, true);
        const Chamber rear = chamber(m.volumeL, m.fb, m.QL, m.encType == EncType::Bandpass6);
        const cplx Zload = Zm + Sd * Sd * (front.Z + rear.Z);
        const cplx u = m.BL / m.Re / (Zload + m.BL * m.BL / m.Re); // per volt
        const cplx U = Sd * u;
        Solution s;
        s.w = w;
        s.front = U * front.portShare;
        // The rear chamber's pressure is −rear.Z·U: its port flow points in.
        s.rear = -U * rear.portShare;
        s.input = m.Re + m.BL * m.BL / (Zload);
        return s;
    }

    // dB SPL at 1 m for the volume acceleration per volt a driven with V
    // volts: p = ρ·a·V/(2π·r).
    static double levelDb(double a, double volts)
    {
        return 20 * std::log10(airDensity() * a * volts / (2 * pi) / 2e-5);
    }
};

// The maximum of a function that rises and then falls on [lo, hi], by
// golden-section search; returns its abscissa.
inline double argMax(const std::function<double(double)>& g, double lo, double hi)
{
    const double r = (std::sqrt(5.0) - 1) / 2;
    double a = lo, b = hi;
    double x1 = b - r * (b - a), x2 = a + r * (b - a);
    double g1 = g(x1), g2 = g(x2);
    for (int i = 0; i < 200 && b - a > 1e-12 * b; ++i) {
        if (g1 < g2) {
            a = x1;
            x1 = x2;
            g1 = g2;
            x2 = a + r * (b - a);
            g2 = g(x2);
        } else {
            b = x2;
            x2 = x1;
            g2 = g1;
            x1 = b - r * (b - a);
            g1 = g(x1);
        }
    }
    return (a + b) / 2;
}

inline double argMin(const std::function<double(double)>& g, double lo, double hi)
{
    return argMax([&](double x) { return -g(x); }, lo, hi);
}

inline double dB(double ratio)
{
    return 20 * std::log10(ratio);
}

// Restores the process-wide speed of sound when a test leaves.
struct SpeedOfSoundGuard {
    double saved = speedOfSound;
    ~SpeedOfSoundGuard() { speedOfSound = saved; }
};

// One row per box type, named as the report names it, for a table whose
// only column is the type.
inline void addRowPerBoxType()
{
    for (const BoxTypeInfo& t : boxTypes())
        QTest::newRow(t.name) << t.type;
}

} // namespace ModelFixtures
