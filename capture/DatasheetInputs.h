#pragma once

#include "PhysicalConstants.h"

// The values of the datasheet form in the form's own units, as the boxes hold
// them; 0 stands for an empty field. The accessors give the SI values the
// cross-computations and the integrity check work with.
struct DatasheetInputs {
    double Re = 0; // Ω
    double fs = 0; // Hz
    double Qms = 0;
    double Qes = 0;
    double Qts = 0;
    double mms = 0;  // g
    double Cms = 0;  // mm/N
    double Rms = 0;  // kg/s
    double BL = 0;   // T·m
    double Dd = 0;   // mm
    double Sd = 0;   // cm²
    double Vas = 0;  // L
    double spl = 0;  // dB at 1 W / 1 m
    double Xmax = 0; // mm
    bool dvc = false;
    bool parallel = false;

    double omega() const;                    // rad/s
    double M() const { return mms / 1000; }  // kg
    double C() const { return Cms * 0.001; } // m/N
    double D() const { return Dd / 1000; }   // m
    double S() const { return Sd * 1e-4; }   // m²
    double V() const { return Vas * 0.001; } // m³
    // The piston area: the typed area, else the diameter's; 0 when neither.
    double A() const;
    // The compliance that Vas stands for over the piston area; 0 without both.
    double CmsVas() const;
};

// Fixed air of the datasheet maths; the user's air settings serve the
// enclosure modeller only, so a datasheet's numbers never depend on them.
namespace DatasheetAir {
constexpr double pi = Physics::pi;
constexpr double rho = Physics::airDensity;
constexpr double c = Physics::soundSpeed;
constexpr double rhoC2 = rho * c * c;
constexpr double c3 = c * c * c;
constexpr double twoPiC = 2 * pi * c;
constexpr double fourPi2 = 4 * pi * pi;
// 10·log₁₀(ρ·c / (2π·p₀²)), p₀ = 20 µPa: the level of 1 W radiated into half
// space, read at 1 m.
constexpr double K = 112.15499828933078;
} // namespace DatasheetAir

// Diameter, area and peak displacement as the record stores them.
struct PistonGeometry {
    double Dd = 0; // m
    double Sd = 0; // m²
    double Vd = 0; // cm³

    // From the diameter D (m), the typed area S (m²) and Xmax (mm): a typed
    // value is kept as typed, a missing one follows from the other.
    static PistonGeometry fromForm(double D, double S, double XmaxMm);
};
