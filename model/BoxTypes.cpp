/*
 * Holds one static table with a row per enclosure type and answers lookups against it: by enum
 * value, by file word, by place in the type choice, and whether the type's single port is its
 * front group. All four functions read the same table, so any change to a row changes all of them
 * together.
 */
#include "BoxTypes.h"

#include <algorithm>

const std::array<BoxTypeInfo, 5>& boxTypes()
{
    // clang-format off
    static const std::array<BoxTypeInfo, 5> types = {{
        // type                     word         name                    choice                place tag       boxed  ported bandpass main port tunes front port tunes
        {EncType::Sealed,          "sealed",    "Sealed",               "Sealed",              0,    "sealed", true,  false, false, Chamber::None, Chamber::None},
        {EncType::Vented,          "vented",    "Vented",               "Vented (Ported)",     1,    "vented", true,  true,  false, Chamber::Box,  Chamber::None},
        {EncType::InfiniteBaffle,  "ib",        "Infinite Baffle",      "Infinite Baffle",     4,    "IB",     false, false, false, Chamber::None, Chamber::None},
        {EncType::Bandpass4,       "bandpass4", "Bandpass (4th order)", "Bandpass 4th-order",  2,    "BP4",    true,  true,  true,  Chamber::None, Chamber::Front},
        {EncType::Bandpass6,       "bandpass6", "Bandpass (6th order)", "Bandpass 6th-order",  3,    "BP6",    true,  true,  true,  Chamber::Box,  Chamber::Front},
    }};
    // clang-format on
    return types;
}

const BoxTypeInfo& boxType(EncType type)
{
    const int i = int(type);
    // The rows are in EncType order, so the enum value is the row index. A value outside the table
    // falls back to row 0, the sealed row.
    return i >= 0 && i < int(boxTypes().size()) ? boxTypes()[i] : boxTypes()[0];
}

const BoxTypeInfo* boxTypeForFileWord(const QString& word)
{
    // The comparison is exact and case-sensitive. The returned pointer points into the static
    // table and stays valid for the whole run.
    for (const BoxTypeInfo& t : boxTypes()) {
        if (word == QLatin1String(t.fileWord))
            return &t;
    }
    return nullptr;
}

bool onePortIsFront(EncType type)
{
    const BoxTypeInfo& t = boxType(type);
    // In the table only the fourth-order bandpass row has no main tuning and a front tuning. The
    // sixth-order bandpass has both tunings, so it gives false.
    return t.mainPortTunes == Chamber::None && t.frontPortTunes != Chamber::None;
}

EncType boxTypeAtChoicePlace(int place)
{
    const int last = int(boxTypes().size()) - 1;
    // Clamping to 0…4 gives, for example, place 7 the infinite baffle (place 4) and place −1
    // sealed. Every place from 0 to 4 appears in one row.
    place = std::clamp(place, 0, last);
    for (const BoxTypeInfo& t : boxTypes()) {
        if (t.choicePlace == place)
            return t.type;
    }
    return EncType::Sealed;
}
