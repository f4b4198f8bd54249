/*
 * Maps where the user saw a driver to the columns an action on it is checked against, and tells
 * the user when the library no longer holds that driver. seenIn pairs a record with
 * shownColumns(where). readShownDriver hands that pair to DriverDatabase::readDriverForAction,
 * then passes the lookup to tellShownDriverLookup. That function takes its wording from the places
 * row for where. Only Same returns true. Failed shows a critical message. Changed, Gone and
 * Replaced first call showLibrary and then show a warning.
 */
#include "ShownDriver.h"

#include "Prompter.h"

namespace {

// What the messages say of each place a driver is shown in.
struct Place {
    DriverShownIn where;
    const char* foundIt;        // where the driver was found
    const char* readWhen;       // since when the place shows the library
    const char* nowShown;       // what the user finds after the message
    const char* unreadable;     // the title of a failed read
    const char* unreadableText; // its text; %1 is the library's reason
};

// There is one row per DriverShownIn value. List and Detail differ only in foundIt and readWhen.
constexpr Place places[] = {
    {DriverShownIn::List, "this list found it", "the list was read",
     "The list now shows the library as it is; select the driver again.", "Database error",
     "The driver could not be read from the library:\n%1"},
    {DriverShownIn::Detail, "this view found it", "the view was read",
     "The list now shows the library as it is; select the driver again.", "Database error",
     "The driver could not be read from the library:\n%1"},
    {DriverShownIn::Choice, "the enclosure page found it", "the page read the library",
     "The driver choice now shows the library as it is; choose the driver again.",
     "Cannot read the driver library",
     "The driver library could not be read, so nothing was changed; try again once it can be "
     "read.\n\n%1"},
};

const Place& placeOf(DriverShownIn where)
{
    for (const Place& p : places) {
        if (p.where == where)
            return p;
    }
    // A value with no row falls back to the List row's wording.
    return places[0];
}

} // namespace

DriverColumnSet shownColumns(DriverShownIn where)
{
    switch (where) {
    case DriverShownIn::List:
        // What DriverDatabase::readTableDrivers reads for the table.
        return driverColumnsNamed({"make", "model", "date_measured", "measured_by", "fs", "Qts",
                                   "Vas", "BL", "Re", "field_origins", "user_entered_fields"});
    case DriverShownIn::Detail:
        // set() turns on every column, and the mask then clears the four named ones.
        return DriverColumnSet().set() &
               ~driverColumnsNamed(
                   {"is_dvc", "dvc_wiring", "field_origins", "user_entered_fields"});
    // Choice leaves the switch, so the return below gives its five columns.
    case DriverShownIn::Choice:
        break;
    }
    return driverColumnsNamed({"make", "model", "fs", "Qts", "Vas"});
}

SeenDriver seenIn(DriverShownIn where, const DriverRecord& record)
{
    return {record, shownColumns(where)};
}

SeenDriver seenInChoice(const DriverSummary& summary)
{
    // Only make, model, fs, Qts and Vas are in shownColumns(Choice). The record's other fields
    // keep DriverRecord's defaults.
    DriverRecord r;
    r.id = summary.id;
    r.make = summary.make;
    r.model = summary.model;
    r.fs = summary.fs;
    r.Qts = summary.Qts;
    r.Vas = summary.Vas;
    return seenIn(DriverShownIn::Choice, r);
}

DriverLookup readShownDriver(QWidget* parent, DriverDatabase& db, const SeenDriver& seen,
                             DriverShownIn where, const std::function<void()>& showLibrary)
{
    // The lookup is returned whatever the message, so callers decide on found.found rather than on
    // the bool.
    const DriverLookup found = db.readDriverForAction(seen);
    tellShownDriverLookup(parent, found, seen.record.make, seen.record.model, where, showLibrary);
    return found;
}

bool tellShownDriverLookup(QWidget* parent, const DriverLookup& found, const QString& make,
                           const QString& model, DriverShownIn where,
                           const std::function<void()>& showLibrary)
{
    const Place& place = placeOf(where);
    switch (found.found) {
    case DriverLookup::Found::Same:
        return true;
    case DriverLookup::Found::Failed:
        // The library's reason fills %1 of the place's text.
        Prompter::current()->critical(parent, QString::fromUtf8(place.unreadable),
                                      QString::fromUtf8(place.unreadableText).arg(found.error));
        return false;
    case DriverLookup::Found::Changed:
    case DriverLookup::Found::Gone:
    case DriverLookup::Found::Replaced:
        break;
    }
    // Called before the warning, so the view behind the message already shows the library the
    // message sends the user to.
    if (showLibrary)
        showLibrary();
    // simplified() drops the space left by an empty make or model. When both are empty, the text
    // falls back to "The driver".
    const QString name = QStringLiteral("%1 %2").arg(make, model).simplified();
    const QString quoted =
        name.isEmpty() ? QStringLiteral("The driver") : QStringLiteral("\u201C%1\u201D").arg(name);
    // Two drivers may share a make and model: what differs tells the user
    // that the row holds another driver than the one acted on.
    if (found.found == DriverLookup::Found::Changed) {
        // All six values go in one arg call, so text inside a name or column label is never read
        // as a placeholder.
        Prompter::current()->warning(
            parent, QStringLiteral("Driver changed"),
            QStringLiteral("%1 (id=%2) is no longer as %3: another window or program changed its "
                           "%4, or put another driver of that make and model under its number, "
                           "since %5. Nothing was changed. %6")
                .arg(quoted, QString::number(found.record.id), QString::fromUtf8(place.foundIt),
                     driverColumnLabels(found.differing), QString::fromUtf8(place.readWhen),
                     QString::fromUtf8(place.nowShown)));
        return false;
    }
    // One substitution pass, so a name holding "%2" is shown as it is.
    Prompter::current()->warning(
        parent, QStringLiteral("Driver not found"),
        QStringLiteral("%1 is no longer where %2: another window or program deleted, replaced or "
                       "renamed it since %3 (an import that overwrites the library numbers its "
                       "drivers anew). Nothing was changed. %4")
            .arg(quoted, QString::fromUtf8(place.foundIt), QString::fromUtf8(place.readWhen),
                 QString::fromUtf8(place.nowShown)));
    return false;
}
