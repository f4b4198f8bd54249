/*
 * Derives the value each compute button of the datasheet form would apply, using only the typed
 * DatasheetInputs. compute reads the inputs once through their accessors. It then works through
 * the Q relation, resonance, Qes, area, Vas and efficiency formulas in turn, filling an optional
 * only when that formula's inputs are positive. No result feeds another, except perCoilRe, which
 * reuses the computed Re. The constants come from DatasheetAir, and efficiencyFromSpl inverts the
 * sensitivity formula that compute uses for spl.
 */
#include "DatasheetHints.h"

#include <cmath>

using namespace DatasheetAir;

double DatasheetHints::efficiencyFromSpl(double spl)
{
    // Inverts spl = K + 10·log10(η); for example, spl = K − 20 gives η = 10^−2 = 0.01.
    return std::pow(10.0, (spl - K) / 10);
}

DatasheetHints DatasheetHints::compute(const DatasheetInputs& in)
{
    DatasheetHints h;
    const double Re = in.Re;
    const double fs = in.fs;
    const double w = in.omega();
    const double Qms = in.Qms;
    const double Qes = in.Qes;
    const double Qts = in.Qts;
    const double M = in.M();
    const double C = in.C();
    const double BL = in.BL;
    const double D = in.D();
    const double S = in.S();
    const double V = in.V();
    const double A = in.A();
    const double CmsVas = in.CmsVas();
    const double SPL = in.spl;

    // 1/Qts = 1/Qms + 1/Qes, solved for each of the three.
    if (Qms > 0 && Qes > 0)
        h.Qts = Qms * Qes / (Qms + Qes);
    // The margin keeps the denominator away from zero and rejects Qts ≥ Qes; for example, Qes 0.5
    // and Qts 0.4 give Qms = 0.2/0.1 = 2.
    if (Qes > 0 && Qts > 0 && Qes - Qts > 1e-9) {
        const double q = Qes * Qts / (Qes - Qts);
        if (q > 0)
            h.Qms = q;
    }
    if (Qms > 0 && Qts > 0 && Qms - Qts > 1e-9) {
        const double q = Qms * Qts / (Qms - Qts);
        if (q > 0)
            h.Qes = q;
    }

    // Resonance: ω² = 1 / (mms·Cms).
    if (C > 0) {
        // A typed compliance takes priority; the Vas-derived CmsVas is used only when C is not
        // positive, and with C positive but fs zero no mms is given.
        if (fs > 0)
            h.mms = 1000 / (w * w * C);
    } else if (CmsVas > 0 && fs > 0) {
        h.mms = 1000 / (w * w * CmsVas);
    }
    if (M > 0 && fs > 0)
        h.Cms = 1000 / (w * w * M);
    else if (CmsVas > 0)
        h.Cms = CmsVas * 1000;

    // Qms = ω·mms / Rms.
    if (M > 0) {
        if (fs > 0 && Qms > 0)
            h.Rms = w * M / Qms;
    } else if (CmsVas > 0 && fs > 0 && Qms > 0) {
        // The inner term is mms from CmsVas, before the ×1000 that h.mms applies.
        h.Rms = w * (1 / (w * w * CmsVas)) / Qms;
    }

    // Qes = ω·mms·Re / BL².
    if (BL > 0 && fs > 0 && M > 0 && Qes > 0)
        h.Re = BL * BL * Qes / (w * M);
    if (Re > 0 && fs > 0 && M > 0 && Qes > 0) {
        const double radicand = w * M * Re / Qes;
        if (radicand > 0)
            h.BL = std::sqrt(radicand);
    }

    if (D > 0)
        h.Sd = pi * (D / 2) * (D / 2) * 1e4;
    if (S > 0)
        h.Dd = 2 * std::sqrt(S / pi) * 1000;

    // Vas = ρ·c²·Cms·Sd².
    if (C > 0 && A > 0)
        h.Vas = C * rhoC2 * A * A * 1000;

    // Reference efficiency, by the small-signal parameters or by the motor:
    // η = 4π²·fs³·Vas / (c³·Qes) = ρ·BL²·Sd² / (2π·c·mms²·Re).
    if (fs > 0 && V > 0 && Qes > 0) {
        // The motor relation below is tried only when fs, V or Qes is missing, so the small-signal
        // path wins whenever both could apply.
        const double eta = fourPi2 * fs * fs * fs * V / (c3 * Qes);
        if (eta > 0)
            h.spl = K + 10 * std::log10(eta);
    } else if (BL > 0 && Re > 0 && M > 0 && S > 0) {
        const double eta = rho * BL * BL * S * S / (twoPiC * M * M * Re);
        if (eta > 0)
            h.spl = K + 10 * std::log10(eta);
    }

    // The two efficiency relations solved for Qes, Vas and BL.
    if (SPL > 0) {
        const double etaT = efficiencyFromSpl(SPL);
        if (fs > 0 && V > 0)
            h.QesFromSpl = fourPi2 * fs * fs * fs * V / (c3 * etaT);
        if (fs > 0 && Qes > 0)
            h.VasFromSpl = etaT * c3 * Qes / (fourPi2 * fs * fs * fs) * 1000;
        if (Re > 0 && M > 0 && S > 0) {
            const double radicand = 2 * pi * etaT * c * M * M * Re / (rho * S * S);
            if (radicand > 0)
                h.BLFromSpl = std::sqrt(radicand);
        }
    }

    // Series: Reff = 2·Rvc; parallel: Reff = Rvc/2.
    if (h.Re && in.dvc)
        h.perCoilRe = in.parallel ? *h.Re * 2 : *h.Re * 0.5;

    // Xmax is divided by 1000 and the product A·x is scaled by 1e6 to give the cm³ the header
    // names.
    const double x = in.Xmax / 1000;
    if (A > 0 && x > 0)
        h.Vd = A * x * 1e6;
    return h;
}
