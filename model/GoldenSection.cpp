/*
 * Narrows a bracket on r by the golden ratio, one evaluation per step, and returns its midpoint.
 */
#include "GoldenSection.h"

namespace {
constexpr double phi = 0.6180339887498949; // (√5 − 1)/2
}

double goldenSectionMinimum(const std::function<double(double)>& r, double a, double b,
                            int* evaluations, int steps)
{
    int calls = 0;
    auto eval = [&](double t) {
        ++calls;
        return r(t);
    };
    double c = b - phi * (b - a), e = a + phi * (b - a);
    double rc = eval(c), re = eval(e);
    for (int i = 0; i < steps; ++i) {
        // The kept inner point falls where the next step needs it; with 26 steps [0, 1] shrinks to
        // about 3.7e-6 wide, in 28 calls.
        if (rc < re) {
            b = e;
            e = c;
            re = rc;
            c = b - phi * (b - a);
            rc = eval(c);
        } else {
            a = c;
            c = e;
            rc = re;
            e = a + phi * (b - a);
            re = eval(e);
        }
    }
    if (evaluations)
        *evaluations = calls;
    return (a + b) / 2;
}
