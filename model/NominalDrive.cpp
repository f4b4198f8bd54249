#include "NominalDrive.h"

#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "BoxModel.h"

#include <algorithm>
#include <cmath>

namespace {

// The frequency of the largest small-signal bandpass output: the peak of the
// sweep that sets the passband level, refined between its neighbours, since
// the impedance changes steeply there; 1 Hz when none is positive.
double passbandPeakFrequency(const BoxModel& m, bool& found)
{
    const auto out = [&m](double f) { return bandpassOutput(m, f, 0); };
    const PassbandPeak p = refinePassbandPeak(out, findPassbandPeak(out, 500, 400), 500, 400);
    found = p.peak > 0;
    return p.fPeak;
}

} // namespace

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

NominalDrive nominalDrive(const BoxModel& m)
{
    NominalDrive d;
    d.channels = m.wiringMode == Wiring::Separate ? std::max(1, m.numDrivers) : 1;
    d.resistance = wiredResistance(m);
    const bool bandpass = m.isBandpass();
    if (bandpass && m.canSimulate()) {
        bool found = false;
        const double fPeak = passbandPeakFrequency(m, found);
        // impedanceAt gives what one channel sees; at 0 W it needs no drive.
        const double Z = m.impedanceAt(fPeak, 0);
        if (found && Z > 0 && std::isfinite(Z))
            d.resistance = Z;
    }
    return d;
}
