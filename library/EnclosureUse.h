#pragma once

#include "DriverRecord.h"

#include <QStringList>

class QWidget;
struct DriverSummary;

// What a stored driver lacks before the enclosure page can model it: a make,
// a model, and fs, Qts and Vas above 0. Empty when it can be used. The one
// rule for the driver choice, the page's own checks and the library's
// "Use for Enclosure".
QStringList enclosureUseProblems(const QString& make, const QString& model, double fs, double Qts,
                                 double Vas);
QStringList enclosureUseProblems(const DriverRecord& record);

bool isUsableForEnclosure(const DriverRecord& record);
bool isUsableForEnclosure(const DriverSummary& summary);

// Tells the user, in a warning, why record cannot be used for an enclosure
// and returns false; returns true and shows nothing when it can.
bool checkUsableForEnclosure(QWidget* parent, const DriverRecord& record);
