/*
 * Cross-checks a driver's stored Qes, Vas and Qts against the values its mechanical and motor data
 * imply, and computes its reference efficiency. checkDriverConsistency fills a DriverConsistency
 * with each stored and derived pair, but only where every input is above 0 and the result is
 * finite. The disagreement tests then compare those pairs, and driverConsistencyNote turns the
 * ones that disagree into one paragraph, ending with a type-specific sentence on which figures
 * read which values.
 */
#include "DriverConsistency.h"

#include "BoxModel.h"
#include "PhysicalConstants.h"
#include "SpeedOfSound.h"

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

bool DriverConsistency::qtsDisagrees() const
{
    // Qts above Qes counts as a disagreement even when Qms is missing and qtsFromQ was never
    // computed.
    return qtsAboveQes || (qtsChecked && differs(qtsStored, qtsFromQ));
}

DriverConsistency checkDriverConsistency(const BoxModel& m)
{
    DriverConsistency c;
    c.encType = m.encType;
    const double ws = 2 * pi * m.fs;
    const double Mms = 1e-3 * m.mms_g;
    // Mms converted from g to kg; the fs and Mms check gates both the Qes and the Vas derivations.
    const bool mass = m.fs > 0 && Mms > 0;
    if (m.Qes > 0)
        c.qesStored = m.Qes;
    if (mass && m.Re > 0 && m.BL > 0 && m.Qes > 0) {
        // For example, fs 30 Hz, Mms 50 g, Re 6 Ω and BL 10 T·m give 188.5 × 0.05 × 6 / 100 ≈
        // 0.565.
        c.qesFromMotor = ws * Mms * m.Re / (m.BL * m.BL);
        c.qesChecked = std::isfinite(c.qesFromMotor);
    }
    const double Sd = 1e-4 * m.Sd_cm2;
    if (mass && Sd > 0 && m.Vas_L > 0) {
        // The compliance is derived from fs and Mms, because none is stored.
        const double Cms = 1 / (ws * ws * Mms);
        // The record's air, not the design's: a stored Vas does not follow
        // the speed of sound.
        const double c0 = Physics::soundSpeed;
        c.vasStored_L = m.Vas_L;
        // Vas is converted from m³ to L by the factor 1e3.
        c.vasFromMass_L = 1e3 * Physics::airDensity * c0 * c0 * Sd * Sd * Cms;
        c.vasChecked = std::isfinite(c.vasFromMass_L);
    }
    // Vas is converted from L to m³ inside the formula. When any input is 0, eta0 stays 0, so
    // efficiencyImpossible stays false.
    if (m.fs > 0 && m.Vas_L > 0 && m.Qes > 0) {
        // Reference efficiency: η₀ = 4π²·fs³·Vas / (c³·Qes), as the figures
        // read it.
        const double e =
            4 * pi * pi * std::pow(m.fs, 3) * m.Vas_L * 1e-3 / (std::pow(speedOfSound, 3) * m.Qes);
        if (std::isfinite(e))
            c.eta0 = e;
    }
    if (m.Qts > 0 && m.Qes > 0) {
        c.qtsStored = m.Qts;
        // The electrical and mechanical losses add: 1/Qts = 1/Qes + 1/Qms,
        // so Qts lies below both.
        c.qtsAboveQes = m.Qts > m.Qes;
        if (m.Qms > 0) {
            c.qtsFromQ = m.Qms * m.Qes / (m.Qms + m.Qes);
            c.qtsChecked = std::isfinite(c.qtsFromQ);
        }
    }
    return c;
}

namespace {

QString qtsPart(const DriverConsistency& c)
{
    const QString stored = QString::number(c.qtsStored, 'f', 3);
    const QString qes = QString::number(c.qesStored, 'f', 3);
    // This branch is reached only through qtsAboveQes, when Qms was missing and no derived Qts
    // exists.
    if (!c.qtsChecked)
        return QStringLiteral("Qts %1 as stored is above Qes %2, which no driver can have")
            .arg(stored, qes);
    QString part = QStringLiteral("Qts %1 as stored, %2 from Qms and Qes")
                       .arg(stored, QString::number(c.qtsFromQ, 'f', 3));
    if (c.qtsAboveQes)
        part += QStringLiteral(" (a Qts above Qes %1 no driver can have)").arg(qes);
    return part;
}

// What the design's type reads, as the figures and curves compute it.
QString whoReadsWhat(EncType type)
{
    // Sealed designs, and any type not listed, take the default text.
    const QString name = QString::fromUtf8(boxType(type).name);
    switch (type) {
    case EncType::Vented:
        return QStringLiteral(
                   "In a %1 box the stored Qes and Vas set η₀, the reference SPL and the "
                   "level of the SPL curve, and Vas sets α; the shape of the curves, "
                   "f₋₃, the impedance, excursion and port curves follow Re, BL, Mms, "
                   "Sd, fs and Qms.")
            .arg(name);
    case EncType::InfiniteBaffle:
        return QStringLiteral("On an %1 the stored Qts sets Qtc, f₋₃ and the shape of the SPL and "
                              "group-delay curves, the stored Qes and Vas set η₀, the reference "
                              "SPL and the level of the SPL curve; the impedance and excursion "
                              "follow Re, BL, Mms, fs and Qms.")
            .arg(name);
    case EncType::Bandpass4:
    case EncType::Bandpass6:
        return QStringLiteral("In a %1 every figure and curve follows Re, BL, Mms, Sd, fs and Qms.")
            .arg(name);
    default:
        return QStringLiteral("In a %1 box the stored Qts, Qes and Vas set α, Fc, Qtc, f₋₃, η₀, "
                              "the reference SPL and the SPL and group-delay curves; the impedance "
                              "and excursion follow Re, BL, Mms, fs and Qms with the stored Vas.")
            .arg(name);
    }
}

} // namespace

QString driverConsistencyNote(const DriverConsistency& c)
{
    const QString efficiency =
        c.efficiencyImpossible()
            ? QStringLiteral(
                  "fs, Vas and Qes give a reference efficiency η₀ = 4π²·fs³·Vas/(c³·Qes) "
                  "of %1 %, which no driver can have: check fs, Vas (in L) and Qes.")
                  .arg(QString::number(100 * c.eta0, 'g', 4))
            : QString();
    QStringList parts;
    if (c.qesDisagrees())
        parts << QStringLiteral("Qes %1 as stored, %2 from Re, BL, Mms and fs")
                     .arg(c.qesStored, 0, 'f', 3)
                     .arg(c.qesFromMotor, 0, 'f', 3);
    if (c.vasDisagrees())
        parts << QStringLiteral("Vas %1 L as stored, %2 L from Mms, fs and Sd")
                     .arg(c.vasStored_L, 0, 'f', 1)
                     .arg(c.vasFromMass_L, 0, 'f', 1);
    if (c.qtsDisagrees())
        parts << qtsPart(c);
    // Without any disagreement, the note is only the efficiency sentence, or empty.
    if (parts.isEmpty())
        return efficiency;
    const QString disagree =
        QStringLiteral("Driver values disagree: %1. %2 The alignments size the box from the "
                       "stored fs, Qts and Vas.")
            .arg(parts.join(QStringLiteral("; ")), whoReadsWhat(c.encType));
    // The efficiency sentence, when present, comes before the disagreement text, separated by one
    // space.
    return efficiency.isEmpty() ? disagree : efficiency + QLatin1Char(' ') + disagree;
}
