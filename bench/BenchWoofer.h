#pragma once

#include "BoxModel.h"

// The 12-inch woofer the model benchmarks design for: fs 28 Hz, Qes 0.38,
// Qms 4.5 (Qts 0.35), Re 5.8 Ω, mms 55 g, BL 11.5 T·m, Sd 330 cm², Vas 90 L.
// Each benchmark adds the box it needs.
inline BoxModel benchWoofer(EncType encType)
{
    BoxModel m;
    m.encType = encType;
    m.fs = 28;
    m.Qts = 0.35;
    m.Qes = 0.38;
    m.Qms = 4.5;
    m.Re = 5.8;
    m.mms_g = 55;
    m.BL = 11.5;
    m.Sd_cm2 = 330;
    m.Vas_L = 90;
    return m;
}
