#pragma once

#include "BoxModel.h"
#include "ModelFixtures.h"

#include <QColor>
#include <QString>

#include <cmath>

// Designs built from textbook relations, with the figures the enclosure page
// would cache worked out here from the same relations.
namespace PlotFixtures {

using ModelFixtures::pi;
constexpr double pRef = 2e-5; // Pa, 0 dB SPL

// The model tests' driver, its designs named and coloured for drawing.
struct Driver : ModelFixtures::Driver {
    BoxModel model(EncType encType, const QString& name = QStringLiteral("test")) const
    {
        BoxModel m = ModelFixtures::Driver::model(encType, name);
        m.color = QColor(0x20, 0x60, 0xc0);
        return m;
    }
};

inline Driver lossFreeDriver(double qts, double fs = 30)
{
    Driver d;
    static_cast<ModelFixtures::Driver&>(d) = ModelFixtures::lossFreeDriver(qts, fs);
    return d;
}

// Reference efficiency η0 = 4π²·fs³·Vas / (c³·Qes) of n drivers.
inline double referenceEfficiency(const Driver& d, int n = 1)
{
    const double c = speedOfSound;
    return 4 * pi * pi * std::pow(d.fs, 3) * n * d.VasL() * 1e-3 / (c * c * c * d.Qes);
}

// The SPL at 1 m of the acoustic power η0 · 1 W radiated into half space:
// p² = ρc·η0 / (2π·r²).
inline double halfSpaceSensitivity(double eta0)
{
    const double c = speedOfSound;
    return 10 * std::log10(airDensity() * c * eta0 / (2 * pi * pRef * pRef));
}

// SPL of a pressure given as a peak value.
inline double splOfPeakPressure(double pPeak)
{
    return 20 * std::log10(pPeak / std::sqrt(2.0) / pRef);
}

// A closed box: α = Vas/Vb, fc = fs·√(1 + α), Qtc = Qts·√(1 + α).
inline BoxModel sealed(const Driver& d, double volumeL)
{
    BoxModel m = d.model(EncType::Sealed, QStringLiteral("sealed"));
    m.volumeL = volumeL;
    return m;
}

// A sealed box of the given system resonance, Q and sensitivity, for tests
// of the curve shape alone: at α = 1 the driver has fs = fc/√2 and
// Qts = Qtc/√2, and the drivers' Vas sets η₀ = 4π²·fs³·N·Vas / (c³·Qes) for
// the level.
inline BoxModel sealedShape(double fc, double Qtc, double refSpl, int numDrivers = 1)
{
    Driver d = lossFreeDriver(Qtc / std::sqrt(2.0), fc / std::sqrt(2.0));
    const double c = speedOfSound;
    const double eta0 = std::pow(10.0, (refSpl - halfSpaceSensitivity(1)) / 10);
    const double vas_m3 = eta0 * c * c * c * d.Qes / (4 * pi * pi * std::pow(d.fs, 3)) / numDrivers;
    d.Sd_cm2 = 1e4 * std::sqrt(vas_m3 / (airDensity() * c * c * d.Cms()));
    BoxModel m = d.model(EncType::Sealed, QStringLiteral("shape"));
    m.numDrivers = numDrivers;
    m.volumeL = numDrivers * m.Vas_L;
    return m;
}

inline BoxModel vented(const Driver& d, double volumeL, double fb, double QL = 7)
{
    BoxModel m = d.model(EncType::Vented, QStringLiteral("vented"));
    m.volumeL = volumeL;
    m.fb = fb;
    m.QL = QL;
    return m;
}

// A fourth-order bandpass: closed rear chamber, ported front chamber.
inline BoxModel bandpass4(const Driver& d, double rearL, double frontL, double fbFront)
{
    BoxModel m = d.model(EncType::Bandpass4, QStringLiteral("bandpass 4"));
    m.volumeL = rearL;
    m.volumeFront_L = frontL;
    m.fbFront = fbFront;
    return m;
}

inline BoxModel bandpass6(const Driver& d, double rearL, double fb, double frontL, double fbFront)
{
    BoxModel m = bandpass4(d, rearL, frontL, fbFront);
    m.name = QStringLiteral("bandpass 6");
    m.encType = EncType::Bandpass6;
    m.fb = fb;
    return m;
}

using ModelFixtures::SpeedOfSoundGuard;

} // namespace PlotFixtures
