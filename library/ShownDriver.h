#pragma once

#include "DriverDatabase.h"

#include <QString>

#include <functional>

class QWidget;

// Where the user saw a driver before acting on it: what the messages of a
// driver no longer there name.
enum class DriverShownIn {
    List,   // the library's list
    Detail, // the library's view of one driver
    Choice, // the enclosure page's driver choice and its views
};

// The columns of a driver where shows: the list its table's columns and
// value colours, the view every value but the voice coil and the value
// colours, the choice what it reads of its items (make, model, fs, Qts and
// the Vas that makes a driver one it lists).
DriverColumnSet shownColumns(DriverShownIn where);
// record as where shows it: the driver an action from there is on.
SeenDriver seenIn(DriverShownIn where, const DriverRecord& record);
// An item of the enclosure page's driver choice as it shows it.
SeenDriver seenInChoice(const DriverSummary& summary);

// Reads the driver of seen's id for an action on it (see
// DriverDatabase::readDriverForAction), as seen in where. Anything but Same
// is told to the user over parent: "Driver not found" when the row no longer
// holds that driver, "Driver changed" when it holds other values than were
// shown, the library's reason when it could not be read. Before either of
// the first two, showLibrary (when given) shows the library as it is, which
// the message says the user finds.
DriverLookup readShownDriver(QWidget* parent, DriverDatabase& db, const SeenDriver& seen,
                             DriverShownIn where, const std::function<void()>& showLibrary = {});

// Tells what found means for an action on the driver seen as make and model
// in where, as readShownDriver does; a failure is told as a failed read.
// True, telling nothing, for Same.
bool tellShownDriverLookup(QWidget* parent, const DriverLookup& found, const QString& make,
                           const QString& model, DriverShownIn where,
                           const std::function<void()>& showLibrary = {});
