// From the controls into the current model: the one edit handler, the small
// handlers in front of it, the lock of the Thiele/Small fields, automatic
// names, and the driver choice with its parameters dialog.
#include "EnclosureWidget.h"

#include "DriverChoiceModel.h"
#include "DriverSummaries.h"

#include "DriverDatabase.h"
#include "DriverDetailWidget.h"
#include "DriverValues.h"
#include "EnclosureFactories.h"
#include "EnclosureUse.h"
#include "FieldBinding.h"
#include "ModelNaming.h"
#include "PortGroupEditor.h"
#include "Prompter.h"
#include "ShownDriver.h"
#include "SpinBoxes.h"
#include "Theme.h"
#include "ToolTips.h"
#include "TypeArrangement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Opens big enough for all it shows, as far as the screen of the window it
// belongs to allows. Sized before it is shown, so that it is placed on that
// screen with the size it really has and stays inside it.
class FittedDialog : public QDialog {
public:
    using QDialog::QDialog;

    void setVisible(bool visible) override
    {
        if (visible && !fitted) {
            fitted = true;
            fit();
        }
        QDialog::setVisible(visible);
    }

private:
    void fit()
    {
        // Style sheets set fonts and paddings, and so the sizes, when they
        // polish the widgets. A layout inside a scroll area is no part of the
        // dialog's own and would still hold the sizes from before.
        ensurePolished();
        for (QWidget* w : findChildren<QWidget*>()) {
            if (QLayout* inner = w->layout())
                inner->activate();
        }
        if (layout())
            layout()->activate();
        const QWidget* anchor = parentWidget() ? parentWidget()->window() : this;
        QSize size = sizeHint().expandedTo(minimumSizeHint());
        if (const QScreen* screen = anchor->screen())
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        resize(size.expandedTo(minimumSize()));
    }

    bool fitted = false;
};

} // namespace

void EnclosureWidget::onParamChanged()
{
    BoxModel* current = currentModel();
    if (updating || !current)
        return;
    BoxModel& m = *current;
    const bool bandpass = m.isBandpass();
    const bool bp6 = m.encType == EncType::Bandpass6;

    readFields(fields, m);
    if (!bandpass) {
        readField(portEditor->fbSpin(), m.fb);
        readField(portEditor->qlSpin(), m.QL);
    }
    if (bp6) {
        readField(rearFbSpin, m.fb);
        readField(rearQlSpin, m.QL);
    }
    PortGroup& shown = tunedPortGroup(m);
    const PortGroup before = shown;
    shown = portEditor->read(before);
    m.wiringMode = wiringGroup->checkedId();
    if (bp6) {
        m.frontPort = frontPortEditor->read(m.frontPort);
    } else if (onePortIsFront(m.encType) && shown != before) {
        // The main group mirrors the one port, as files have always held
        // it; an edit elsewhere leaves both groups as they are.
        m.port = m.frontPort;
    }
    updateAddedMassHint();
    designList.changed(designList.current());
}

void EnclosureWidget::onTwinChanged(QDoubleSpinBox* edited)
{
    BoxModel* m = currentModel();
    if (updating || !m)
        return;
    // The edited field's value goes into the member it shows, and every
    // field showing a tuning is written from the design.
    const double v = edited->value();
    const bool front = onePortIsFront(m->encType);
    if (edited == portEditor->fbSpin())
        (front ? m->fbFront : m->fb) = v;
    else if (edited == portEditor->qlSpin())
        (front ? m->QLFront : m->QL) = v;
    else if (edited == chamberFbSpin || edited == rearFbSpin)
        m->fb = v;
    else if (edited == chamberQlSpin || edited == rearQlSpin)
        m->QL = v;
    else if (edited == frontFbSpin || edited == frontPortEditor->fbSpin())
        m->fbFront = v;
    else if (edited == frontQlSpin || edited == frontPortEditor->qlSpin())
        m->QLFront = v;
    writeTuningFields(*m, edited);
    onParamChanged();
}

void EnclosureWidget::onSubsonicChanged(int index)
{
    subsonicFreqSpin->setEnabled(index > 0);
    onParamChanged();
}

void EnclosureWidget::updateAddedMassHint()
{
    const BoxModel* m = currentModel();
    if (!m || !(m->addedMass_g > 0 && m->mms_g > 0 && m->fs > 0)) {
        addedMassHint->hide();
        return;
    }
    // The added mass lowers fs by √(m′/mms).
    const double total = m->mms_g + m->addedMass_g;
    const double fsLoaded = m->fs / std::sqrt(total / m->mms_g);
    addedMassHint->setText(
        QStringLiteral("→ fₛ ≈ %1 Hz, mₘₛ ≈ %2 g")
            .arg(QString::number(fsLoaded, 'f', 2), QString::number(total, 'f', 2)));
    addedMassHint->show();
}

void EnclosureWidget::lockDriverParams()
{
    setDriverParamsLocked(true);
}

void EnclosureWidget::unlockDriverParams()
{
    setDriverParamsLocked(false);
}

void EnclosureWidget::setDriverParamsLocked(bool locked)
{
    tsLocked = locked;
    const QString sheet = Theme::expand(
        locked ? QStringLiteral("QDoubleSpinBox{  background:%sunken%; color:%muted%;  border:1px "
                                "solid %border%; border-radius:0px;  font-family:'IBM Plex "
                                "Mono',monospace; padding:4px 8px;}")
               : QStringLiteral("QDoubleSpinBox{  background:%inputFocus%; color:%accentLt%;  "
                                "border:1px solid %border%; border-bottom:2px solid %accent%;  "
                                "border-radius:0px;  font-family:'IBM Plex Mono',monospace; "
                                "padding:4px 8px;}"));
    for (NoScrollSpinBox* spin :
         {fsSpin, vasSpin, qtsSpin, qesSpin, qmsSpin, reSpin, mmsSpin, blSpin, sdSpin}) {
        if (!spin)
            continue;
        spin->setReadOnly(locked);
        // Every model shown locks them again; setting the same sheet would
        // repolish all nine each time.
        if (spin->styleSheet() != sheet)
            spin->setStyleSheet(sheet);
    }
}

void EnclosureWidget::updateAutoName(BoxModel& m) const
{
    if (!m.autoName)
        return;
    QString driverPart = QStringLiteral("Driver");
    if (m.driverId >= 0) {
        const int item = choice->rowOf(m.driverId);
        if (item > 0)
            driverPart = driverNamePart(driverItemText(choice->summaryAt(item)));
    }
    m.name = autoModelName(driverPart, m);
}

void EnclosureWidget::refreshDriverList()
{
    // Rows kept for the whole program are told of its own saves and deletes:
    // they are read again only when another program changed the library (a
    // reading under way shows its rows as they come). A page alone reads.
    if (ownsSummaries)
        summaries->read();
    else if (!summaries->isReading())
        summaries->catchUp();
    showChosenDriver();
    noticeLibraryChanges();
}

void EnclosureWidget::showChosenDriver()
{
    if (!driverCombo || choiceChanging)
        return;
    {
        const QSignalBlocker blocker(driverCombo);
        const BoxModel* current = currentModel();
        const int item = choice->rowOf(current ? current->driverId : -1);
        // A design whose driver is no longer offered keeps it until it is
        // told of; the choice shows manual entry meanwhile.
        driverCombo->setCurrentIndex(std::max(item, 0));
    }
    // A library that cannot be read is not an empty one.
    const bool read = !summaries || !summaries->failed();
    driverLibraryNote->setVisible(!read);
    // Tool tips guess whether their text is markup; SQLite's reason is not.
    driverLibraryNote->setToolTip(read ? QString() : plainToolTip(summaries->error()));
}

void EnclosureWidget::noteDriverEdited(const DriverRecord& asRead, const DriverRecord& stored)
{
    const auto taken = takenDrivers.find(stored.id);
    if (taken == takenDrivers.end() || stored.id != asRead.id)
        return;
    // Only the driver the designs took, by the check of every action on a
    // driver: not one that another program put under its id before.
    if (lookUpSeen(asRead, SeenDriver{*taken, DriverColumnSet()}).found !=
        DriverLookup::Found::Same)
        return;
    if (lookUpSeen(stored, SeenDriver{*taken, DriverColumnSet()}).found ==
        DriverLookup::Found::Replaced)
        renamedHere.insert(stored.id);
    taken->make = stored.make;
    taken->model = stored.model;
}

void EnclosureWidget::noticeLibraryChanges()
{
    if (!db || !db->isOpen())
        return;
    QHash<int, DriverRecord> now;
    QSet<int> unread;
    QStringList lines;
    QStringList unbound;
    QList<int> renamed;
    for (int i = 0; i < designList.size(); ++i) {
        BoxModel& m = designList.design(i);
        if (m.driverId < 0)
            continue;
        const auto seen = takenDrivers.constFind(m.driverId);
        const DriverRecord* taken = seen != takenDrivers.cend() ? &*seen : nullptr;
        if (!now.contains(m.driverId) && !unread.contains(m.driverId)) {
            bool read = false;
            const DriverRecord r = db->getDriver(m.driverId, &read);
            if (read) {
                now.insert(m.driverId, r);
            } else {
                unread.insert(m.driverId);
                if (taken)
                    now.insert(m.driverId, *taken); // as it was last seen
            }
        }
        if (unread.contains(m.driverId))
            continue;
        const DriverRecord& r = now[m.driverId];
        if (driverBinding(m, r, taken) != DriverBinding::Kept) {
            unbound << QStringLiteral("design %1 \"%2\"").arg(QString::number(i + 1), m.name);
            m.driverId = -1;
            continue;
        }
        // A name made from the driver's names the driver as renamed here, so
        // the design still names its driver when it is saved.
        if (renamedHere.contains(m.driverId) && m.autoName) {
            const QString before = m.name;
            updateAutoName(m);
            if (m.name != before)
                renamed << i;
        }
        // A driver read before counts once it has changed; one that could
        // not be read when its design came is checked when it first is.
        if (taken && !takenValuesChanged(*taken, r))
            continue;
        if (const QString line = differingDesignLine(i, m, r); !line.isEmpty())
            lines << line;
    }
    takenDrivers = now;
    renamedHere.clear();
    for (int row : renamed)
        designList.changed(row);
    if (!unbound.isEmpty()) {
        designList.setModified(true);
        if (const BoxModel* current = currentModel(); current && current->driverId < 0) {
            const QSignalBlocker blocker(driverCombo);
            driverCombo->setCurrentIndex(0);
            viewParamsButton->setEnabled(false);
        }
    }
    warnDriversChanged(QStringLiteral("These designs hold other values than their library "
                                      "drivers, which were changed after the designs took them. "
                                      "They keep their own values:"),
                       lines, unbound);
}

void EnclosureWidget::warnDriversChanged(const QString& intro, const QStringList& lines,
                                         const QStringList& unbound)
{
    const QString bullet = QStringLiteral("\n• ");
    QStringList parts;
    if (!lines.isEmpty())
        parts << intro + bullet + lines.join(bullet) +
                     QStringLiteral("\n\nReset, on the DRIVER tab of the design shown, takes the "
                                    "library's values.");
    if (!unbound.isEmpty())
        parts << QStringLiteral("These designs' library drivers were deleted, or their ids now "
                                "name other drivers. They are kept as manual entries with their "
                                "own values:") +
                     bullet + unbound.join(bullet);
    if (parts.isEmpty())
        return;
    Prompter::current()->warning(this, QStringLiteral("Library drivers changed"),
                                 parts.join(QStringLiteral("\n\n")));
}

void EnclosureWidget::tellLibraryUnreadable(const QString& consequence)
{
    Prompter::current()->warning(this, QStringLiteral("Cannot read the driver library"),
                                 QStringLiteral("The driver library could not be read. %1\n\n%2")
                                     .arg(consequence, db ? db->lastError() : QString()));
}

DriverLookup EnclosureWidget::readChosenDriver(const SeenDriver& seen)
{
    const DriverLookup found = db->readDriverForAction(seen);
    if (found.found == DriverLookup::Found::Same)
        return found;
    // The design, if any, keeps its driver and values; so does the choice.
    {
        const BoxModel* m = currentModel();
        const QSignalBlocker blocker(driverCombo);
        driverCombo->setCurrentIndex(std::max(0, choice->rowOf(m ? m->driverId : -1)));
    }
    tellShownDriverLookup(this, found, seen.record.make, seen.record.model, DriverShownIn::Choice);
    // Told after the message, what the designs' drivers became; the row
    // found is what changed.
    if (found.found != DriverLookup::Found::Failed) {
        summaries->noteSaved(seen.record.id);
        refreshDriverList();
    }
    return found;
}

SeenDriver EnclosureWidget::shownDriver(int id) const
{
    if (const int item = choice->rowOf(id); item > 0)
        return seenInChoice(choice->summaryAt(item));
    const auto taken = takenDrivers.constFind(id);
    if (taken != takenDrivers.cend())
        return seenIn(DriverShownIn::Choice, *taken);
    // Nothing shown of it: only the id, which no driver passes for.
    DriverSummary none;
    none.id = id;
    return seenInChoice(none);
}

void EnclosureWidget::onDriverChanged(int index)
{
    if (updating || choiceChanging || index < 0 || index >= choice->rowCount())
        return;
    const int id = choice->idAt(index);
    DriverRecord r;
    if (id >= 0 && db) {
        const DriverLookup found = readChosenDriver(seenInChoice(choice->summaryAt(index)));
        if (found.found != DriverLookup::Found::Same)
            return;
        r = found.record;
    }
    if (designList.isEmpty() && id >= 0)
        onAddModel();
    const int row = designList.current();
    if (row < 0)
        return;
    BoxModel& m = designList.design(row);
    m.driverId = id;
    viewParamsButton->setEnabled(id >= 0);
    if (id >= 0)
        takenDrivers.insert(id, r);
    // Manual entry, or a driver the page cannot model, keeps the values the
    // design has: nothing is refigured.
    if (id < 0 || !db || !isUsableForEnclosure(r)) {
        designList.setModified(true);
        return;
    }

    const QScopedValueRollback<bool> guard(updating, true);
    takeDriverValues(m, r);
    updateAutoName(m);
    // The fields show the driver before the hints read them.
    loadModelToUi(row);
    designList.changed(row);
}

void EnclosureWidget::onResetToDriver()
{
    const BoxModel* m = currentModel();
    if (!m || m->driverId < 0)
        return;
    const int item = choice->rowOf(m->driverId);
    if (item <= 0)
        return;
    {
        const QSignalBlocker blocker(driverCombo);
        driverCombo->setCurrentIndex(item);
    }
    // A design that holds its driver's values already stays as it is, and
    // so does the project: the fields are only shown and locked again.
    if (db) {
        const DriverLookup found = readChosenDriver(seenInChoice(choice->summaryAt(item)));
        if (found.found != DriverLookup::Found::Same)
            return;
        const DriverRecord& r = found.record;
        BoxModel reset = *m;
        takeDriverValues(reset, r);
        updateAutoName(reset);
        if (isUsableForEnclosure(r) && sameAcoustics(reset, *m) && reset.name == m->name) {
            loadModelToUi(designList.current());
            return;
        }
    }
    onDriverChanged(item);
}

void EnclosureWidget::onViewDriverParams()
{
    const BoxModel* m = currentModel();
    if (!m || m->driverId < 0 || !db)
        return;
    const DriverLookup found = readChosenDriver(shownDriver(m->driverId));
    if (found.found != DriverLookup::Found::Same)
        return;
    const DriverRecord& record = found.record;

    FittedDialog dialog(this);
    dialog.setObjectName(QStringLiteral("driverParamsDialog"));
    dialog.setWindowTitle(
        QStringLiteral("%1 %2 — Driver Parameters").arg(record.make, record.model));
    dialog.setMinimumWidth(520);
    auto* detail = new DriverDetailWidget(&dialog, DriverDetailWidget::Arrangement::Dialog);
    detail->setDriver(record);
    connect(detail, &DriverDetailWidget::editRequested, this, [this, &dialog, &record](int id) {
        dialog.accept();
        // The dialog may have stayed open while the row changed.
        if (readChosenDriver(seenIn(DriverShownIn::Detail, record)).found ==
            DriverLookup::Found::Same)
            emit editDriverRequested(id);
    });
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%accent%;color:%page%;border:1px solid "
        "%accent%;border-radius:0px;padding:5px 18px;font-weight:600;}QPushButton:hover{"
        "background:%accentHov%;border-color:%accentHov%;}")));
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(detail, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    Prompter::current()->exec(&dialog);
}
