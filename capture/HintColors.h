#pragma once

#include <QString>

// The colours of the capture pages' hints and read-outs, for text set on a
// panel in the current mode: the pages' own colour where it reads at 4.5:1
// there, the theme's colour of the same meaning where it does not. Asked
// afresh each time, so text built after a mode switch follows it.
namespace HintColors {

// The target voltage to look for while sweeping.
QString targetVoltage();
// A check that came out well, badly, or doubtfully.
QString good();
QString bad();
QString doubtful();

} // namespace HintColors
