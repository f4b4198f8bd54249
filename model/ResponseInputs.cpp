/*
 * Lists, by enclosure type, the inputs a design's response needs that are not above 0, and turns
 * the first such list into a hint. Tables pair page names with BoxModel field pointers. addMissing
 * walks one table and appends the name of each field that fails. missingResponseInputs picks the
 * tables for the type, and missingInputsHint picks which design to report.
 */
#include "ResponseInputs.h"

#include <array>

namespace {

// A page name paired with the BoxModel double it names, read through the member pointer.
struct Input {
    const char* name;
    double BoxModel::*member;
};

// In the order the page's DRIVER, CHAMBERS and PORT tabs show them.
const std::array<Input, 5> closedBoxInputs = {{
    {"fₛ", &BoxModel::fs},
    {"Qts", &BoxModel::Qts},
    {"Qes", &BoxModel::Qes},
    {"Vas", &BoxModel::Vas_L},
    {"the box volume", &BoxModel::volumeL},
}};
// The inputs of the ported types' circuit: fₛ, Qms, Rₑ, mms, BL and Sd replace Qts, Qes and Vas.
const std::array<Input, 7> circuitInputs = {{
    {"fₛ", &BoxModel::fs},
    {"Qms", &BoxModel::Qms},
    {"Rₑ", &BoxModel::Re},
    {"mms", &BoxModel::mms_g},
    {"BL", &BoxModel::BL},
    {"Sd", &BoxModel::Sd_cm2},
    {"the box volume", &BoxModel::volumeL},
}};
const std::array<Input, 2> rearTuningInputs = {{
    {"fb", &BoxModel::fb},
    {"QL", &BoxModel::QL},
}};
const std::array<Input, 3> frontInputs = {{
    {"the front volume", &BoxModel::volumeFront_L},
    {"fb_f", &BoxModel::fbFront},
    {"QL_f", &BoxModel::QLFront},
}};

template <std::size_t N>
void addMissing(const BoxModel& m, const std::array<Input, N>& inputs, bool skipVolume,
                QStringList& out)
{
    for (const Input& in : inputs) {
        // Comparing member pointers skips the box-volume entry alone, whatever table it sits in.
        if (skipVolume && in.member == &BoxModel::volumeL)
            continue;
        // Written as !(x > 0) so that a NaN counts as missing, as 0 or a negative value does.
        if (!(m.*in.member > 0))
            out << QString::fromUtf8(in.name);
    }
}

} // namespace

QStringList missingResponseInputs(const BoxModel& m)
{
    QStringList out;
    switch (m.encType) {
    case EncType::Vented:
        addMissing(m, circuitInputs, false, out);
        addMissing(m, rearTuningInputs, false, out);
        break;
    case EncType::Bandpass4:
        addMissing(m, circuitInputs, false, out);
        addMissing(m, frontInputs, false, out);
        break;
    case EncType::Bandpass6:
        addMissing(m, circuitInputs, false, out);
        addMissing(m, frontInputs, false, out);
        addMissing(m, rearTuningInputs, false, out);
        break;
    default:
        // An infinite baffle has no box to give a volume of.
        addMissing(m, closedBoxInputs, m.encType == EncType::InfiniteBaffle, out);
        break;
    }
    return out;
}

QString missingInputsHint(const QList<BoxModel>& designs, int preferred, const QString& purpose)
{
    QStringList missing;
    if (preferred >= 0 && preferred < designs.size())
        missing = missingResponseInputs(designs.at(preferred));
    // The loop runs only while nothing has been found, so a preferred design that lacks inputs
    // wins; a preferred index out of range goes straight to the scan from the first design.
    for (qsizetype i = 0; i < designs.size() && missing.isEmpty(); ++i)
        missing = missingResponseInputs(designs.at(i));
    if (missing.isEmpty())
        return QString();
    // "Set fₛ to …", "Set fₛ and Qts to …", "Set fₛ, Qts, and Vas to …", as
    // the other plots word it.
    QString list = missing.takeLast();
    if (!missing.isEmpty())
        list = missing.join(QStringLiteral(", ")) +
               (missing.size() > 1 ? QStringLiteral(", and ") : QStringLiteral(" and ")) + list;
    return QStringLiteral("Set %1 to see %2.").arg(list, purpose);
}
