#include "MaxPower.h"

#include "BandpassSolver.h"
#include "BoxModel.h"
#include "ConeExcursion.h"
#include "FoldedDriver.h"
#include "PhysicalConstants.h"
#include "PortFlare.h"
#include "VentedSolver.h"

#include <cmath>

namespace {

constexpr double lowest = 1e-4; // W
constexpr double highest = 20000;
constexpr int bisectionSteps = 20;

// Up to three limited quantities of one design that grow with the power: the
// cone excursion first, then the port velocities.
struct Limits {
    static constexpr int capacity = 3;
    int count = 0;
    double limit[capacity] = {};
    bool port[capacity] = {};

    void add(double value, bool isPort)
    {
        limit[count] = value;
        port[count] = isPort;
        ++count;
    }
};

// Each quantity's power is found by the same geometric bisection: 20000 W
// when its limit is not reached even there, 0 W when it is passed already at
// 10⁻⁴ W, otherwise 20 halvings of [10⁻⁴, 20000] on a log scale. One solve
// gives every quantity at a power, so the bisections run side by side; once
// their paths part, the quantities sent to the lower half all end below the
// midpoint and the others above it, and only the lower ones are followed.
// The lowest power and who reached it come out exactly as from separate
// bisections.
template <typename Evaluate> MaxPowerResult lowestLimit(const Limits& limits, Evaluate evaluate)
{
    double q[Limits::capacity];
    bool active[Limits::capacity];
    int activeCount = 0;

    evaluate(highest, q);
    for (int i = 0; i < limits.count; ++i) {
        active[i] = !(limits.limit[i] >= q[i]);
        activeCount += active[i];
    }
    if (activeCount == 0)
        return {highest, 0};

    evaluate(lowest, q);
    bool excursionAtZero = false, portAtZero = false;
    for (int i = 0; i < limits.count; ++i) {
        if (active[i] && limits.limit[i] < q[i]) {
            (limits.port[i] ? portAtZero : excursionAtZero) = true;
            active[i] = false;
            --activeCount;
        }
    }
    if (excursionAtZero)
        return {0, 0};
    if (portAtZero)
        return {0, 1};

    double lo = lowest, hi = highest;
    for (int step = 0; step < bisectionSteps; ++step) {
        const double mid = std::sqrt(lo * hi);
        evaluate(mid, q);
        bool below[Limits::capacity];
        int belowCount = 0;
        for (int i = 0; i < limits.count; ++i) {
            below[i] = active[i] && !(limits.limit[i] >= q[i]);
            belowCount += below[i];
        }
        if (belowCount == 0) {
            lo = mid;
        } else {
            hi = mid;
            for (int i = 0; i < limits.count; ++i)
                active[i] = below[i];
        }
    }
    // The excursion wins a tie.
    const bool excursionLimits = active[0] && !limits.port[0];
    return {std::sqrt(lo * hi), excursionLimits ? 0 : 1};
}

} // namespace

MaxPowerResult maxPowerAt(const BoxModel& model, double f)
{
    // A design that is not computable needs no drive.
    if (!(model.xmax_mm > 0) || !model.canSimulate())
        return {};
    return maxPowerAt(model, f, nominalDrive(model));
}

MaxPowerResult maxPowerAt(const BoxModel& model, double f, const NominalDrive& drive)
{
    const bool sixth = model.encType == EncType::Bandpass6;
    bool computable = false;
    switch (model.encType) {
    case EncType::Vented:
        computable = model.hasVentedParams();
        break;
    case EncType::Bandpass4:
        computable = model.hasBandpass4Params();
        break;
    case EncType::Bandpass6:
        computable = model.hasBandpass6Params();
        break;
    default:
        computable = model.canSimulate();
        break;
    }
    if (!computable || !(model.xmax_mm > 0))
        return {};

    Limits limits;
    limits.add(model.xmax_mm, false);
    const double S = FoldedDriver::of(model).S;
    // The excursion of a solved circuit as excursionAt gives it.
    const bool coneMoves = 2 * Physics::pi * f >= 1e-10 && S > 0;

    if (model.encType == EncType::Vented) {
        const bool ported = model.Re > 0 && model.onePortArea(false) > 0;
        if (ported)
            limits.add(portVelocityLimit(model.port.flare), true);
        return lowestLimit(limits, [&](double P, double* q) {
            const DriveVoltage V = drive.voltage(P);
            const VentedResponse r = solveVented(model, f, V);
            q[0] = coneMoves ? coneExcursionMm(r.cone, V.volts, f, S) : 0;
            q[1] = r.portVelocity;
        });
    }
    if (model.encType == EncType::Bandpass4 || sixth) {
        const bool front = model.hasPort(true), rear = model.hasPort(false);
        if (front)
            limits.add(portVelocityLimit(model.frontPort.flare), true);
        if (rear)
            limits.add(portVelocityLimit(model.port.flare), true);
        return lowestLimit(limits, [&](double P, double* q) {
            const DriveVoltage V = drive.voltage(P);
            const BandpassSolution r = solveBandpassIterated(model, f, V);
            int i = 0;
            q[i++] = coneMoves ? coneExcursionMm(r.cone, V.volts, f, S) : 0;
            if (front)
                q[i++] = r.frontPortVelocity;
            if (rear)
                q[i++] = r.rearPortVelocity;
        });
    }
    return lowestLimit(limits,
                       [&](double P, double* q) { q[0] = model.excursionAt(f, drive.voltage(P)); });
}
