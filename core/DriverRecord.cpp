#include "DriverRecord.h"

#include "DriverColumns.h"

#include "PhysicalConstants.h"

#include <QStringList>

#include <cmath>

namespace {
constexpr double rho = Physics::airDensity;
constexpr double c = Physics::soundSpeed;
constexpr double pi = Physics::pi;
constexpr double twoPi = 2 * pi;

const int metaTypeId = qRegisterMetaType<DriverRecord>("DriverRecord");
} // namespace

void registerDriverRecordMetaType()
{
    (void)metaTypeId;
    qRegisterMetaType<DriverRecord>("DriverRecord");
}

bool DriverRecord::isValid() const
{
    return !make.isEmpty() && !model.isEmpty() && fs > 0;
}

void DriverRecord::computeDerived()
{
    Z12 = std::sqrt(Re * Zmax);

    if (f1 > 0 && f2 > 0)
        fs_verify = std::sqrt(f1 * f2);

    if (Re > 0) {
        R0 = Zmax / Re;
        // Qms = √R0 · fs / (f2 − f1), f1/f2 taken where |Z| = √(Re·Zmax)
        if ((f2 - f1) > 0 && R0 > 0)
            Qms = std::sqrt(R0) * fs / (f2 - f1);
    } else {
        R0 = 0;
    }

    if (R0 > 1 && Qms > 0)
        Qes = Qms / (R0 - 1);

    if (Qms + Qes > 0)
        Qts = Qms * Qes / (Qms + Qes);

    // Added mass: (fs/fo)² − 1 = Δm / mms
    if (fo > 0 && fs > 0) {
        const double k = (fs / fo) * (fs / fo) - 1;
        if (k > 0)
            mms = delta_m / k;
    }

    if (Qms > 0 && mms > 0)
        Rms = twoPi * fs * mms / Qms;

    // Zmax − Re = BL² / Rms
    if (Zmax > Re && Rms > 0)
        BL = std::sqrt((Zmax - Re) * Rms);

    if (mms > 0 && fs > 0)
        Cms = 1 / ((twoPi * fs) * (twoPi * fs) * mms);

    Sd = pi * (Dd / 2) * (Dd / 2);

    // Vas = Cms · ρ · c² · Sd², in this evaluation order
    if (Cms > 0 && Sd > 0)
        Vas = ((((Cms * rho) * c) * c) * Sd) * Sd;

    // Le ≈ Re / (2π·f3), rounded to the nearest 0.05 mH (x counts 0.05 mH steps)
    if (f3 > 0 && Re > 0) {
        const double x = Re * 20000 / (twoPi * f3);
        Le = std::floor(x + 0.5) * 0.001 / 20;
    }
}

bool DriverRecord::validate(QString* error) const
{
    struct Check {
        bool fails;
        const char* message;
    };
    const Check checks[] = {
        {Re <= 0, "Re must be > 0 Ω"},
        {fs <= 0, "fs must be > 0 Hz"},
        {Re >= Zmax, "Zmax must be > Re"},
        {f1 <= 0, "f1 must be > 0 Hz"},
        {f2 <= 0, "f2 must be > 0 Hz"},
        {f1 >= f2, "f1 must be < f2"},
        {fs <= f1 || fs >= f2, "fs must be between f1 and f2"},
        {delta_m <= 0, "Added mass (Δm) must be > 0 g"},
        {fo <= 0, "fo must be > 0 Hz"},
        {fo >= fs, "fo must be < fs (mass shifts resonance down)"},
        {Dd <= 0, "Piston diameter Dd must be > 0 mm"},
        {Zmin <= 0, "Zmin must be > 0 Ω"},
        {f3 <= 0, "f3 must be > 0 Hz"},
        {fs >= f3, "f3 must be > fs (it is above resonance)"},
    };
    for (const Check& check : checks) {
        if (check.fails) {
            if (error)
                *error = QString::fromUtf8(check.message);
            return false;
        }
    }
    return true;
}

bool DriverRecord::operator==(const DriverRecord& o) const
{
    // Compared through the column table, so a member the table names is
    // compared as it is stored.
    return id == o.id && changedColumns(*this, o).none();
}

double dividerVoltage(double v, double rSeries, double z)
{
    if (rSeries + z <= 0)
        return 0;
    return z * v / (rSeries + z);
}

double fsDeviation(double fs, double fsVerify)
{
    if (fs <= 0)
        return 0;
    return (fsVerify - fs) * 100 / fs;
}

QString precisionDoubt(const DriverRecord& r, const ReadingSteps& steps)
{
    // Each reading is known to half a step either way, so a difference of
    // two to half a step each. Ten such margins or fewer leave what rests on
    // the difference uncertain by a tenth or more.
    constexpr double margins = 10;
    // Rounding of the readings themselves must not tip the comparison.
    constexpr double slack = 1 + 1e-9;
    QStringList doubts;
    const double shift = r.fs - r.fo;
    if (r.fs > 0 && r.fo > 0 && shift > 0 && shift <= margins * steps.frequency * slack) {
        doubts << QStringLiteral("f₀ (%1 Hz) lies only %2 Hz below fₛ (%3 Hz), within the "
                                 "readings' precision: Mms, Cms, Vas, Rms and BL rest on that "
                                 "difference. Use a larger added mass, one that lowers the "
                                 "resonance by a fifth or more.")
                      .arg(QString::number(r.fo, 'f', 2), QString::number(shift, 'f', 2),
                           QString::number(r.fs, 'f', 2));
    }
    const double rise = r.Zmax - r.Re;
    if (r.Re > 0 && rise > 0) {
        // Zmax = Rs·Vp / (V − Vp) moves by Rs·V / (V − Vp)² per volt at the peak.
        const double vPeak = dividerVoltage(r.v_meas, r.r_series, r.Zmax);
        const double perVolt =
            r.v_meas > vPeak ? r.r_series * r.v_meas / ((r.v_meas - vPeak) * (r.v_meas - vPeak))
                             : 0;
        const double margin = (steps.resistance + perVolt * steps.voltage) / 2;
        if (rise <= margins * margin * slack) {
            doubts << QStringLiteral("Zmax (%1 Ω) lies only %2 Ω above Rₑ (%3 Ω), within the "
                                     "readings' precision: Qms, Qes, Qts and BL rest on that "
                                     "difference. Sweep again for the impedance peak at fₛ and "
                                     "read V at peak where it is highest.")
                          .arg(QString::number(r.Zmax, 'f', 3), QString::number(rise, 'f', 3),
                               QString::number(r.Re, 'f', 3));
        }
    }
    return doubts.join(QLatin1Char('\n'));
}
