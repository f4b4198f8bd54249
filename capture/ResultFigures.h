#pragma once

#include <QString>

#include <array>

struct DriverRecord;

// The value column of the results grid that both measurement paths (the
// quick page and the wizard's results page) show, so both print a record
// alike. The names and units beside it stay with each page.
namespace ResultFigures {

// Rows in grid order: Re, fs, Qms, Qes, Qts, mms, Cms, Rms, BL, Sd, Vas, Le.
constexpr int count = 12;

// Fixed decimals per row; mms in g, Cms in mm/N, Sd in cm², Vas in L and Le
// in mH.
std::array<QString, count> texts(const DriverRecord& r);

} // namespace ResultFigures
