#pragma once

#include "FigureTexts.h"
#include "PlotPainting.h"

// The legend row under a design whose ports cancel, which radiates nothing
// and so has no curve of its output: its note, without a line.
inline LegendEntry portsCancelRow(const QColor& color, bool active)
{
    return {color, portsCancelText(), Qt::NoPen, active, true};
}
