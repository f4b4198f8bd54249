/*
 * Turns the form's entries into SI values and fills the piston geometry from whichever of diameter
 * and area was typed.
 */
#include "DatasheetInputs.h"

#include <cmath>

using namespace DatasheetAir;

double DatasheetInputs::omega() const
{
    return 2 * pi * fs;
}

double DatasheetInputs::A() const
{
    if (S() > 0)
        return S();
    if (D() > 0)
        return pi * (D() / 2) * (D() / 2);
    return 0;
}

double DatasheetInputs::CmsVas() const
{
    const double a = A();
    if (V() > 0 && a > 0)
        return V() / (rhoC2 * a * a);
    return 0;
}

PistonGeometry PistonGeometry::fromForm(double D, double S, double XmaxMm)
{
    PistonGeometry g;
    if (D > 0) {
        g.Dd = D;
        g.Sd = S > 0 ? S : pi * (D / 2) * (D / 2);
    } else if (S > 0) {
        g.Sd = S;
        g.Dd = 2 * std::sqrt(S / pi);
    }
    const double x = XmaxMm / 1000;
    if (g.Sd > 0 && x > 0)
        g.Vd = g.Sd * x * 1e6;
    return g;
}
