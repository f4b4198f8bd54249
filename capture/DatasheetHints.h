#pragma once

#include "DatasheetInputs.h"

#include <optional>

// What each compute button of the datasheet form would apply, in the form
// unit of its box (g, mm/N, mm, cm², L, dB); empty when its inputs are
// missing. Every value comes from the typed inputs alone, never from another
// button's result.
struct DatasheetHints {
    std::optional<double> Qts;
    std::optional<double> Qms;
    std::optional<double> Qes;
    std::optional<double> mms;
    std::optional<double> Cms;
    std::optional<double> Rms;
    std::optional<double> Re;
    std::optional<double> BL;
    std::optional<double> Sd;
    std::optional<double> Dd;
    std::optional<double> Vas;
    std::optional<double> spl;
    std::optional<double> QesFromSpl;
    std::optional<double> VasFromSpl;
    std::optional<double> BLFromSpl;

    // Resistance of one coil of a dual-voice-coil driver, from the computed
    // Re only (Ω).
    std::optional<double> perCoilRe;
    // Peak volume displacement Sd·Xmax (cm³).
    std::optional<double> Vd;

    static DatasheetHints compute(const DatasheetInputs& in);

    // The efficiency a reference sensitivity stands for.
    static double efficiencyFromSpl(double spl);
};
