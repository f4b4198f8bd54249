#include "NominalDrive.h"

#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "BoxModel.h"

#include <algorithm>
#include <cmath>

DriveVoltage NominalDrive::voltage(double P) const
{
    if (!(P > 0) || !(resistance > 0))
        return {};
    return {std::sqrt(P / std::max(1, channels) * resistance)};
}

double wiredResistance(const BoxModel& m)
{
    const int N = std::max(1, m.numDrivers);
    switch (m.wiringMode) {
    case Wiring::Parallel:
        return m.Re / N;
    case Wiring::Separate:
        return m.Re;
    default:
        return m.Re * N;
    }
}

double wiredPowerAsNominal(const BoxModel& m, const NominalDrive& drive, double P)
{
    if (!(P > 0) || !(drive.resistance > 0))
        return 0;
    // Both resistances are one channel's, so the channels cancel.
    return P * wiredResistance(m) / drive.resistance;
}

NominalDrive nominalDrive(const BoxModel& m)
{
    NominalDrive d;
    d.channels = m.wiringMode == Wiring::Separate ? std::max(1, m.numDrivers) : 1;
    d.resistance = wiredResistance(m);
    const bool bandpass = m.isBandpass();
    if (bandpass && m.canSimulate()) {
        // The peak the results' passband level refers its 1 W to.
        const PassbandPeak p = bandpassDrivePeak(m, resultsPassbandSearch);
        // impedanceAt gives what one channel sees; at 0 W it needs no drive.
        const double Z = m.impedanceAt(p.fPeak, 0);
        if (p.peak > 0 && Z > 0 && std::isfinite(Z))
            d.resistance = Z;
    }
    return d;
}
