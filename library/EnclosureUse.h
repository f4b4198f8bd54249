#pragma once

#include "DriverRecord.h"

#include <QStringList>

class QWidget;

// What a stored driver lacks before the enclosure page can model it: a make,
// a model, and fs, Qts and Vas above 0. Empty when it can be used.
QStringList enclosureUseProblems(const DriverRecord& record);

// Tells the user, in a warning, why record cannot be used for an enclosure
// and returns false; returns true and shows nothing when it can.
bool checkUsableForEnclosure(QWidget* parent, const DriverRecord& record);
