#pragma once

#include "BoxModel.h"
#include "SystemResults.h"

#include <QString>

// The texts of the results grid. The figures come from the model; only the
// damping note's colour comes from the theme.

// A rich-text note for a total Q outside 0.5 … 1.1 ("overdamped",
// "underdamped"), in the theme's muted colour; empty otherwise.
QString dampingNote(double qtc);

// The six texts of the results grid for a design and its figures, "–" for a
// figure that is not available.
struct ResultTexts {
    QString alpha;
    QString fc;
    QString qtc; // the ripple for a bandpass
    QString f3;  // the band for a bandpass
    QString eta0;
    QString spl;
    QString splUnit; // "dB", and none beside a note in place of a level
};
ResultTexts resultTexts(const BoxModel& m, const SystemFigures& figures);

// "Voice coil: SVC", "Voice coil: DVC – Series" or "… Parallel" for a design;
// "Voice coil: –" for none, on the empty page.
QString voiceCoilText(const BoxModel* m);
