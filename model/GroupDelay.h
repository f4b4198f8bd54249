#pragma once

#include <complex>
#include <functional>

// Group delay −dφ/dω in ms of the transfer function H at f Hz, by a central
// difference of its phase over f ± e with e = max(0.002·f, 0.02 Hz). Where
// f − e is no frequency the lower phase counts as 0; where either value
// vanishes there is no phase to differ, and no delay: a quiet NaN.
double numericalGroupDelayMs(const std::function<std::complex<double>(double)>& H, double f);
