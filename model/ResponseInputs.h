#pragma once

#include "BoxModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// The values a design's response is worked out from, by type, as the page
// names them ("fₛ", "Qts", "Vas", …): a value not above 0 leaves the design
// without a curve.
QStringList missingResponseInputs(const BoxModel& m);

// "Set fₛ, Qts, and Vas to see <purpose>." for what a design still lacks:
// the one at preferred (the highlighted one) when it lacks any, else the
// first that does; empty when none lacks any.
QString missingInputsHint(const QList<BoxModel>& designs, int preferred, const QString& purpose);
