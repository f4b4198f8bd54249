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
    return places[0];
}

} // namespace

DriverLookup readShownDriver(QWidget* parent, DriverDatabase& db, int id, const QString& make,
                             const QString& model, DriverShownIn where,
                             const std::function<void()>& showLibrary)
{
    const DriverLookup found = db.readDriverForAction(id, make, model);
    tellShownDriverLookup(parent, found, make, model, where, showLibrary);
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
        Prompter::current()->critical(parent, QString::fromUtf8(place.unreadable),
                                      QString::fromUtf8(place.unreadableText).arg(found.error));
        return false;
    case DriverLookup::Found::Gone:
    case DriverLookup::Found::Replaced:
        break;
    }
    if (showLibrary)
        showLibrary();
    const QString name = QStringLiteral("%1 %2").arg(make, model).simplified();
    // One substitution pass, so a name holding "%2" is shown as it is.
    Prompter::current()->warning(
        parent, QStringLiteral("Driver not found"),
        QStringLiteral("%1 is no longer where %2: another window or program deleted, replaced or "
                       "renamed it since %3 (an import that overwrites the library numbers its "
                       "drivers anew). Nothing was changed. %4")
            .arg(name.isEmpty() ? QStringLiteral("The driver")
                                : QStringLiteral("\u201C%1\u201D").arg(name),
                 QString::fromUtf8(place.foundIt), QString::fromUtf8(place.readWhen),
                 QString::fromUtf8(place.nowShown)));
    return false;
}
