#include "VentedSolver.h"

#include "BoxModel.h"
#include "FoldedDriver.h"
#include "PhysicalConstants.h"
#include "PortFlare.h"
#include "PortIteration.h"

#include <algorithm>
#include <cmath>

namespace {

using cplx = std::complex<double>;

using Physics::pi;

// The circuit of one call: everything that does not depend on the port air
// velocity is worked out once. The box compliance is Zc = −j·zc.
class VentedCircuit {
public:
    VentedCircuit(const BoxModel& model, double f, double V)
        : Re(model.Re), w(2 * pi * f), k(model.portMassVelCoef),
          kappa(portFlowLoss(model.port.flare))
    {
        const FoldedDriver d = FoldedDriver::of(model);
        const double c = speedOfSound;
        S = d.S;
        R = d.R;
        B = d.B;
        const double Cab = 1e-3 * model.volumeL / (airDensity() * c * c);
        zc = 1 / (w * Cab);
        const double wb = 2 * pi * model.fb;
        const double Map = 1 / (wb * wb * Cab); // Helmholtz: the port mass tuning Cab to fb
        Mapw = Map * w;
        Rl = wb * Map / model.QL;
        const double Ap = std::max(1e-9, model.onePortArea(false));
        const double Apt = std::max(1, model.port.count) * Ap;
        // N equal ports in parallel: each carries 1/N of the flow at the
        // velocity v, so their loss together is κ·v/(N·Ap) = κ·v/Apt.
        kappaPerApt = kappa / Apt;
        Rm = d.Rm;
        Xm = w * d.M - d.K / w;
        // The target V·|port| / Apt, with |port| = zc·S·B·√den / |D′|, is
        // G·√den / |D′|.
        G = V > 0 ? V * zc * S * B / Apt : 0;
    }

    // The RMS velocity in each port that the drive pushes through it when
    // the port carries RMS velocity v; 0 for a degenerate circuit.
    double target(double v) const
    {
        if (G == 0)
            return 0;
        const Branches b = branches(v);
        const double D2 = b.Dr * b.Dr + b.Di * b.Di;
        if (!(D2 >= 1e-200 * b.den * b.den))
            return 0;
        return G * std::sqrt(b.den / D2);
    }

    VentedResponse solution(double v) const
    {
        VentedResponse r;
        const Branches b = branches(v);
        const double D2 = b.Dr * b.Dr + b.Di * b.Di;
        if (!(D2 >= 1e-200 * b.den * b.den)) {
            r.impedance = Re;
            return r;
        }
        // cone = S·B / D = S·B·den / D′
        const double u = S * B * b.den / D2;
        r.cone = cplx(u * b.Dr, -u * b.Di);
        // port = p / Zp = Zc·cone / (Zp + Zc), with Zc = −j·zc
        const double di = b.zi - zc;
        r.port = cplx(-zc * di / b.den, -zc * b.zr / b.den) * r.cone;
        // |Zin| = |R + B²/Zmt| = |D| / |Zmt| = |D′| / |Zmt′|
        r.impedance = std::sqrt(D2 / (b.Zmtr * b.Zmtr + b.Zmti * b.Zmti));
        return r;
    }

private:
    // The circuit for one port velocity, with Zmt and D scaled by
    // den = |Zp + Zc|² so that no division is needed: Zmt′ = den·Zmt,
    // D′ = den·D = R·Zmt′ + B²·den.
    struct Branches {
        double zr, zi; // port branch Zp
        double den;
        double Zmtr, Zmti;
        double Dr, Di;
    };

    Branches branches(double v) const
    {
        Branches b;
        const double av = std::fabs(v);
        // The loss grows with the velocity in each port; the mass may shrink
        // with it.
        b.zr = kappaPerApt * av + Rl;
        b.zi = (1 - k * av) * Mapw;
        // Zab = Zp·Zc / (Zp + Zc) = zc·(zr·zc − j·(zr² + zi·(zi − zc))) / den
        const double di = b.zi - zc;
        b.den = b.zr * b.zr + di * di;
        const double S2zc = S * S * zc;
        b.Zmtr = Rm * b.den + S2zc * b.zr * zc;
        b.Zmti = Xm * b.den - S2zc * (b.zr * b.zr + b.zi * di);
        b.Dr = R * b.Zmtr + B * B * b.den;
        b.Di = R * b.Zmti;
        return b;
    }

    double Re, w, k, kappa;
    double S = 0, R = 0, B = 0, Rm = 0, Xm = 0;
    double zc = 0, Mapw = 0, Rl = 0, kappaPerApt = 0, G = 0;
};

} // namespace

VentedResponse solveVented(const BoxModel& model, double f, DriveVoltage V)
{
    VentedResponse r;
    if (!model.hasVentedParams()) {
        r.impedance = model.Re;
        return r;
    }
    const VentedCircuit circuit(model, f, V.volts);
    double v = 0, next = 0;
    for (int i = 1;; ++i) {
        next = PortIteration::relaxed(v, circuit.target(v));
        if (std::fabs(next - v) <= PortIteration::tolerance(next) ||
            i == PortIteration::maxIterations)
            break;
        v = next;
    }
    r = circuit.solution(next);
    // The iteration runs on RMS velocities (the drive voltage is RMS); the
    // limits it is compared with are peak values.
    r.portVelocity = std::sqrt(2.0) * next;
    return r;
}

VentedResponse solveVented(const BoxModel& model, double f, double P)
{
    return solveVented(model, f, P > 0 ? nominalDrive(model).voltage(P) : DriveVoltage{});
}

double ventedOutput(const BoxModel& model, double f, double P)
{
    return 2 * pi * f * std::abs(solveVented(model, f, P).radiated());
}

double ventedPassbandOutput(const BoxModel& model)
{
    if (!model.hasVentedParams())
        return 0;
    // ω·|cone| with cone = S·B/(R·Zmt + B²) and Zmt → jωM as ω grows.
    const FoldedDriver d = FoldedDriver::of(model);
    const double o = d.S * d.B / (d.R * d.M);
    return std::isfinite(o) && o > 0 ? o : 0;
}
