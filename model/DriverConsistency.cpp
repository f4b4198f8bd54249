#include "DriverConsistency.h"

#include "BoxModel.h"
#include "PhysicalConstants.h"

#include <QStringList>

#include <cmath>

namespace {

using Physics::pi;

bool differs(double stored, double derived)
{
    return std::fabs(derived - stored) > DriverConsistency::tolerance * stored;
}

} // namespace

bool DriverConsistency::qesDisagrees() const
{
    return qesChecked && differs(qesStored, qesFromMotor);
}

bool DriverConsistency::vasDisagrees() const
{
    return vasChecked && differs(vasStored_L, vasFromMass_L);
}

DriverConsistency checkDriverConsistency(const BoxModel& m)
{
    DriverConsistency c;
    const double ws = 2 * pi * m.fs;
    const double Mms = 1e-3 * m.mms_g;
    const bool mass = m.fs > 0 && Mms > 0;
    if (mass && m.Re > 0 && m.BL > 0 && m.Qes > 0) {
        c.qesStored = m.Qes;
        c.qesFromMotor = ws * Mms * m.Re / (m.BL * m.BL);
        c.qesChecked = std::isfinite(c.qesFromMotor);
    }
    const double Sd = 1e-4 * m.Sd_cm2;
    if (mass && Sd > 0 && m.Vas_L > 0) {
        const double Cms = 1 / (ws * ws * Mms);
        // The record's air, not the design's: a stored Vas does not follow
        // the speed of sound.
        const double c0 = Physics::soundSpeed;
        c.vasStored_L = m.Vas_L;
        c.vasFromMass_L = 1e3 * Physics::airDensity * c0 * c0 * Sd * Sd * Cms;
        c.vasChecked = std::isfinite(c.vasFromMass_L);
    }
    return c;
}

QString driverConsistencyNote(const DriverConsistency& c)
{
    QStringList parts;
    if (c.qesDisagrees())
        parts << QStringLiteral("Qes %1 as stored, %2 from Re, BL, Mms and fs")
                     .arg(c.qesStored, 0, 'f', 3)
                     .arg(c.qesFromMotor, 0, 'f', 3);
    if (c.vasDisagrees())
        parts << QStringLiteral("Vas %1 L as stored, %2 L from Mms, fs and Sd")
                     .arg(c.vasStored_L, 0, 'f', 1)
                     .arg(c.vasFromMass_L, 0, 'f', 1);
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("Driver values disagree: %1. The results, the alignments and the "
                          "sealed and open-baffle SPL curves use the stored Qts, Qes and Vas; "
                          "the impedance, excursion and port curves and the vented and bandpass "
                          "SPL curves use Re, BL, Mms, Sd, fs and Qms.")
        .arg(parts.join(QStringLiteral("; ")));
}
