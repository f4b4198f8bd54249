#include "BandpassSolver.h"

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

// One chamber: its compliance Zc = −j·zc and, when ported, the port branch
// Zp = (κ·|v|/Apt + Rl) + j·ω·M in parallel with it, Apt the area of all its
// ports: N equal ports in parallel lose κ·v/(N·Ap) at the velocity v in each.
struct Chamber {
    bool ported = false;
    bool radiates = false;
    double zc = 0;
    double Mw = 0; // port mass × ω
    double Rl = 0; // box loss in the port branch
    double kappaPerApt = 0;
    double Apt = 0; // all ports

    // The chamber at one port velocity: its load on the cone and what the
    // port flow needs later.
    struct State {
        double Zr = 0, Zi = 0; // load Z = Zp·Zc / (Zp + Zc)
        double zr = 0, di = 0; // Re Zp and Im (Zp + Zc)
        double den = 1;        // |Zp + Zc|²
    };

    Chamber(double volumeL, double fbHz, double QL, bool vented, double portArea, int ports,
            int flare, double w)
    {
        const double c = speedOfSound;
        const double C = 1e-3 * volumeL / (airDensity() * c * c);
        zc = 1 / (w * C);
        const double Ap = std::max(1e-9, portArea);
        Apt = std::max(1, ports) * Ap;
        ported = vented && fbHz > 0;
        if (!ported)
            return;
        const double wb = 2 * pi * fbHz;
        const double M = 1 / (wb * wb * C); // Helmholtz: the port mass that tunes C to fb
        Mw = M * w;
        Rl = wb * M / std::max(0.1, QL);
        kappaPerApt = portFlowLoss(flare) / Apt;
        radiates = volumeL > 0;
    }

    State at(double v) const
    {
        State s;
        if (!ported) {
            s.Zi = -zc;
            return s;
        }
        // Z = zc·(zr·zc − j·(zr² + zi·(zi − zc))) / |Zp + Zc|²
        s.zr = kappaPerApt * std::fabs(v) + Rl;
        s.di = Mw - zc;
        s.den = s.zr * s.zr + s.di * s.di;
        const double q = zc / s.den;
        s.Zr = q * s.zr * zc;
        s.Zi = -q * (s.zr * s.zr + Mw * s.di);
        return s;
    }

    // Port flow for a cone flow: cone·Z/Zp = cone·Zc / (Zp + Zc).
    cplx portFlow(const State& s, const cplx& cone) const
    {
        return cplx(-zc * s.di / s.den, -zc * s.zr / s.den) * cone;
    }
};

class BandpassCircuit {
public:
    BandpassCircuit(const BoxModel& model, double f, bool rearVented, double V)
        : Re(model.Re), w(2 * pi * f),
          rear(model.volumeL, model.fb, model.QL, rearVented, model.onePortArea(false),
               model.port.count, model.port.flare, w),
          front(model.volumeFront_L, model.fbFront, model.QLFront, true, model.onePortArea(true),
                model.frontPort.count, model.frontPort.flare, w)
    {
        const FoldedDriver d = FoldedDriver::of(model);
        S = d.S;
        R = d.R;
        B = d.B;
        Rm = d.Rm;
        Xm = w * d.M - d.K / w;
        // The target V·|port| / Apt of each chamber, with |port| =
        // S·B·zc / (|D|·√den), is G / √(|D|²·den).
        const double drive = V > 0 ? V * S * B : 0;
        Gr = rear.radiates ? drive * rear.zc / rear.Apt : 0;
        Gf = front.radiates ? drive * front.zc / front.Apt : 0;
    }

    BandpassResponse at(double vRear, double vFront) const
    {
        BandpassResponse r;
        const Loads l = loads(vRear, vFront);
        if (!(l.D2 >= 1e-200)) {
            r.impedance = Re;
            return r;
        }
        // cone = S·B / D, Zin = R + B²/Zmt = D / Zmt
        const double u = S * B / l.D2;
        r.cone = cplx(u * l.Dr, -u * l.Di);
        r.impedance = std::sqrt(l.D2 / l.Zmt2);
        if (rear.radiates)
            r.rearPort = rear.portFlow(l.rear, r.cone);
        if (front.radiates)
            r.frontPort = front.portFlow(l.front, r.cone);
        return r;
    }

    // The RMS velocities the drive pushes through one port of each chamber.
    void targets(double vRear, double vFront, double& tRear, double& tFront) const
    {
        tRear = tFront = 0;
        if (Gr == 0 && Gf == 0)
            return;
        const Loads l = loads(vRear, vFront);
        if (!(l.D2 >= 1e-200))
            return;
        tFront = Gf / std::sqrt(l.D2 * l.front.den);
        if (rear.ported)
            tRear = Gr / std::sqrt(l.D2 * l.rear.den);
    }

private:
    struct Loads {
        Chamber::State rear, front;
        double Dr, Di, D2, Zmt2;
    };

    Loads loads(double vRear, double vFront) const
    {
        Loads l;
        l.rear = rear.at(vRear);
        l.front = front.at(vFront);
        // The cone works into both chambers in series.
        const double S2 = S * S;
        const double Zmtr = Rm + S2 * (l.rear.Zr + l.front.Zr);
        const double Zmti = Xm + S2 * (l.rear.Zi + l.front.Zi);
        l.Zmt2 = Zmtr * Zmtr + Zmti * Zmti;
        // D = R·Zmt + B²
        l.Dr = R * Zmtr + B * B;
        l.Di = R * Zmti;
        l.D2 = l.Dr * l.Dr + l.Di * l.Di;
        return l;
    }

    double Re, w;
    Chamber rear, front;
    double S = 0, R = 0, B = 0, Rm = 0, Xm = 0, Gr = 0, Gf = 0;
};

} // namespace

BandpassResponse solveBandpass(const BoxModel& model, double f, bool rearVented, double vRear,
                               double vFront)
{
    return BandpassCircuit(model, f, rearVented, 0).at(vRear, vFront);
}

BandpassSolution solveBandpassIterated(const BoxModel& model, double f, DriveVoltage V)
{
    BandpassSolution s;
    if (!model.hasBandpassParams()) {
        s.impedance = model.Re;
        return s;
    }
    const bool sixth = model.encType == EncType::Bandpass6;
    const BandpassCircuit circuit(model, f, sixth, V.volts);
    double vR = 0, vF = 0, nextR = 0, nextF = 0;
    for (int i = 1;; ++i) {
        double tR = 0, tF = 0;
        circuit.targets(vR, vF, tR, tF);
        nextF = PortIteration::relaxed(vF, tF);
        bool converged = std::fabs(nextF - vF) <= PortIteration::tolerance(nextF);
        if (sixth) {
            nextR = PortIteration::relaxed(vR, tR);
            converged = converged && std::fabs(nextR - vR) <= PortIteration::tolerance(nextR);
        }
        if (converged || i == PortIteration::maxIterations)
            break;
        vR = nextR;
        vF = nextF;
    }
    const BandpassResponse r = circuit.at(nextR, nextF);

    s.cone = r.cone;
    s.rearPort = r.rearPort;
    s.frontPort = r.frontPort;
    s.impedance = r.impedance;
    // RMS iterates, reported as the peak values the limits are given in.
    s.rearPortVelocity = std::sqrt(2.0) * nextR;
    s.frontPortVelocity = std::sqrt(2.0) * nextF;
    return s;
}

BandpassSolution solveBandpassIterated(const BoxModel& model, double f, double P)
{
    // A design that cannot be solved needs no drive; nominalDrive would only
    // fall back to the wired resistance.
    const bool solvable = model.hasBandpassParams();
    return solveBandpassIterated(
        model, f, P > 0 && solvable ? nominalDrive(model).voltage(P) : DriveVoltage{});
}

double bandpassOutput(const BoxModel& model, double f, double P)
{
    return 2 * pi * f * std::abs(solveBandpassIterated(model, f, P).radiated());
}
