/*
 * Measures how different two colours look. lab() undoes the sRGB gamma, maps the channels to XYZ
 * scaled to the D65 white, and applies the L*a*b* cube-root curve. deltaE2000() compares two such
 * values by lightness, chroma and hue, each weighted by its own scale, plus a rotation term. The
 * QColor overload chains the two. Nothing is stored between calls.
 */
#pragma once

#include <QColor>

#include <cmath>

// How far apart two colours look: CIE L*a*b* under D65 and the CIEDE2000
// difference (Sharma, Wu and Dalal, 2005), for tests that check that colours
// can be told apart as a reader sees them.
namespace ColourDifference {

struct Lab {
    double L, a, b;
};

inline Lab lab(const QColor& color)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(color.redF()), g = linear(color.greenF()), b = linear(color.blueF());
    // sRGB to XYZ, each relative to the D65 white.
    const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) {
        // Below (6/29)³ a straight line replaces the cube root, so dark values stay finite and
        // smooth. Black gives f(0) = 16/116, so L = 116·16/116 − 16 = 0.
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    // White gives X, Y and Z of about 1, so L is about 100 and a and b are about 0.
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

inline double deltaE2000(const Lab& p, const Lab& q)
{
    constexpr double pi = 3.14159265358979323846;
    const auto rad = [](double deg) { return deg * pi / 180; };
    const auto deg = [](double r) { return r * 180 / pi; };
    const auto pow7 = [](double x) { return std::pow(x, 7); };
    const double Cbar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // G is 0.5 for grey pairs (Cbar 0) and tends to 0 once Cbar is well above 25, so a* is
    // stretched most for dull colours.
    const double G = 0.5 * (1 - std::sqrt(pow7(Cbar) / (pow7(Cbar) + pow7(25))));
    const double a1 = (1 + G) * p.a, a2 = (1 + G) * q.a;
    const double C1 = std::hypot(a1, p.b), C2 = std::hypot(a2, q.b);
    const auto hue = [&](double a, double b) {
        // An achromatic colour is given hue 0.
        if (a == 0 && b == 0)
            return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a1, p.b), h2 = hue(a2, q.b);
    const double dL = q.L - p.L, dC = C2 - C1;
    double dh = 0;
    // If either chroma is zero, the hue difference stays 0.
    if (C1 * C2 != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: h1 350 and h2 10 give −340, which becomes 20.
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(C1 * C2) * std::sin(rad(dh / 2));
    const double Lbar = (p.L + q.L) / 2, Cbarp = (C1 + C2) / 2;
    double hbar = h1 + h2;
    // The mean hue also wraps: 350 and 10 differ by more than 180 and sum to 360, so hbar is (360
    // − 360)/2 = 0. If either chroma is zero, hbar stays the plain sum.
    if (C1 * C2 != 0)
        hbar = std::abs(h1 - h2) <= 180
                   ? (h1 + h2) / 2
                   : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    const double T = 1 - 0.17 * std::cos(rad(hbar - 30)) + 0.24 * std::cos(rad(2 * hbar)) +
                     0.32 * std::cos(rad(3 * hbar + 6)) - 0.20 * std::cos(rad(4 * hbar - 63));
    // dTheta peaks at 30 for hbar 275 and fades away from it, so RT only turns the blue hues.
    const double dTheta = 30 * std::exp(-std::pow((hbar - 275) / 25, 2));
    const double RC = 2 * std::sqrt(pow7(Cbarp) / (pow7(Cbarp) + pow7(25)));
    const double SL = 1 + 0.015 * std::pow(Lbar - 50, 2) / std::sqrt(20 + std::pow(Lbar - 50, 2));
    const double SC = 1 + 0.045 * Cbarp;
    const double SH = 1 + 0.015 * Cbarp * T;
    const double RT = -std::sin(rad(2 * dTheta)) * RC;
    return std::sqrt(std::pow(dL / SL, 2) + std::pow(dC / SC, 2) + std::pow(dH / SH, 2) +
                     RT * (dC / SC) * (dH / SH));
}

inline double deltaE2000(const QColor& a, const QColor& b)
{
    return deltaE2000(lab(a), lab(b));
}

} // namespace ColourDifference
