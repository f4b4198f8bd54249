#pragma once

#include <QString>

// One text per system figure, shared by the results grid, the model list and
// the report, so that a figure reads the same wherever it is shown. A figure
// that is not available (not above 0, or not a number) reads figureDash().

QString figureDash();                            // "–"
QString alphaText(double alpha);                 // "1.235"
QString frequencyText(double hz);                // fc and f₋₃: "45.68"
QString qtcText(double qtc);                     // "0.800"
QString rippleText(double dB);                   // "0.36 dB"
QString bandText(double fLowHz, double fHighHz); // "45.2 – 120.8", a dash unless both
QString efficiencyText(double eta0);             // η₀ in per cent: "0.327"
QString levelText(double dB);                    // "87.17"
