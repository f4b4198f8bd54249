/*
 * Maps an enclosure type to its tuning caption by index; an index out of range falls back to the
 * first entry.
 */
#include "TuningName.h"

#include <array>

QString tuningName(EncType type)
{
    // In the order of EncType.
    static const std::array<const char*, 5> names = {"Fc", "fb", "Fc", "fb_f", "fb_f"};
    const int i = int(type);
    return QLatin1String(i >= 0 && i < int(names.size()) ? names[i] : names[0]);
}
