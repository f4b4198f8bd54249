#pragma once

#include <functional>

// Golden-section search of r on [a, b]: two evaluations, then `steps`
// narrowing steps of one evaluation each (ties move the lower end); the
// midpoint of the final bracket. evaluations, when given, receives the number
// of calls.
double goldenSectionMinimum(const std::function<double(double)>& r, double a, double b,
                            int* evaluations = nullptr, int steps = 26);
