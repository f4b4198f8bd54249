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

// Reads the driver of id for an action on it (see
// DriverDatabase::readDriverForAction), seen as make and model in where.
// Anything but Same is told to the user over parent: "Driver not found" when
// the row no longer holds that driver, the library's reason when it could not
// be read. Before "Driver not found", showLibrary (when given) shows the
// library as it is, which the message says the user finds.
DriverLookup readShownDriver(QWidget* parent, DriverDatabase& db, int id, const QString& make,
                             const QString& model, DriverShownIn where,
                             const std::function<void()>& showLibrary = {});

// Tells what found means for an action on the driver seen as make and model
// in where, as readShownDriver does; a failure is told as a failed read.
// True, telling nothing, for Same.
bool tellShownDriverLookup(QWidget* parent, const DriverLookup& found, const QString& make,
                           const QString& model, DriverShownIn where,
                           const std::function<void()>& showLibrary = {});
