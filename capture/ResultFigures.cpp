/*
 * Turns a record's twelve figures into fixed-decimal texts, scaling each SI value into its shown
 * unit before rounding.
 */
#include "ResultFigures.h"

#include "DriverRecord.h"

namespace ResultFigures {

std::array<QString, count> texts(const DriverRecord& r)
{
    struct Figure {
        double value;
        int decimals;
    };
    // Scaling, for example: a Vas of 0.0123 (m³, times 1000) shows as 12.300 L, and an Le of
    // 0.00052 (times 1000) shows as 0.5200 mH.
    const Figure figures[count] = {
        {r.Re, 3},  {r.fs, 2},         {r.Qms, 3},        {r.Qes, 3},
        {r.Qts, 3}, {r.mms * 1000, 3}, {r.Cms * 1000, 3}, {r.Rms, 4},
        {r.BL, 3},  {r.Sd * 10000, 2}, {r.Vas * 1000, 3}, {r.Le * 1000, 4},
    };
    std::array<QString, count> shown;
    for (int i = 0; i < count; ++i)
        shown[i] = QString::number(figures[i].value, 'f', figures[i].decimals);
    return shown;
}

} // namespace ResultFigures
