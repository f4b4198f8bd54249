#pragma once

#include "BoxModel.h"
#include "SystemResults.h"

#include <QColor>
#include <QString>

struct DriverSummary;

// Texts and colours the model list and the driver choice show for designs
// and drivers. Plain functions of their inputs.

// "[fb=35.0, F3=38.2]" and the like: the figures that tell one design from
// another at a glance, "–" where a figure is not available.
QString modelSummary(const BoxModel& m, const SystemFigures& figures);
// The model-list swatch of the design at index: its curve's colour as the
// plots draw it in the theme in force, faded towards grey when hidden.
QColor modelSwatchColor(const BoxModel& m, int index);
// "Make Model  (fₛ=28.4, Qts=0.400)".
QString driverItemText(const DriverSummary& r);
// The make and model part of a driver-choice text, or "Driver" when there
// is none.
QString driverNamePart(const QString& itemText);
// "Make Model / 40 L / sealed" from the driver part and the design, within
// the longest name a file keeps.
QString autoModelName(const QString& driverPart, const BoxModel& m);
// The driver part as autoModelName holds it: cut and ended with "…" when the
// whole name would be too long for a file.
QString autoNameDriverPart(const QString& driverPart, const BoxModel& m);
