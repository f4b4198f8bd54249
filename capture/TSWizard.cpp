/*
 * Runs the guided measurement as a QWizard of eight pages, with the results page kept by pointer
 * so its record and notes can be reached. Right after the pages are added, it snapshots the
 * starting value of every user-filled field. Cancelling compares the fields against that snapshot,
 * and checks the notes, before asking whether to discard. Field notes reach the wizard as
 * status-tip events and are shown in, or withdrawn from, a label at the foot of the current page.
 * On accept, the results page's record is emitted as recordReady.
 */
#include "TSWizard.h"

#include "AddedMassPage.h"
#include "DCResistancePage.h"
#include "FreeAirPage.h"
#include "IdentityPage.h"
#include "IntroPage.h"
#include "MeasurementSetupPage.h"
#include "NoteWithdrawnEvent.h"
#include "PhysicalPage.h"
#include "Prompter.h"
#include "ResultsPage.h"
#include "Theme.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStatusTipEvent>

namespace {

// Every field the user fills in, page by page: the identity, the set-up and
// the readings off the instruments.
const char* const enteredFields[] = {
    "make",  "model", "measuredBy", "dateMeasured", "Re", "vmeas", "rs",   "voltageMode", "fs",
    "Vpeak", "f1",    "f2",         "deltaM_g",     "fo", "Dd_mm", "Zmin", "f3"};

} // namespace

TSWizard::TSWizard(QWidget* parent) : QWizard(parent)
{
    setWindowTitle(QStringLiteral("Corvane – T/S Parameter Wizard"));
    setWizardStyle(QWizard::ModernStyle);
    setMinimumSize(720, 620);

    // Pages are shown in the order they are added; only the results page is kept, for its record
    // and notes.
    addPage(new IntroPage);
    addPage(new IdentityPage);
    addPage(new DCResistancePage);
    addPage(new MeasurementSetupPage);
    addPage(new FreeAirPage);
    addPage(new AddedMassPage);
    addPage(new PhysicalPage);
    resultsPage = new ResultsPage;
    addPage(resultsPage);

    setButtonText(QWizard::FinishButton, QStringLiteral("Continue to Entry"));
    // Enter goes forward on every page: a dialog's buttons take Enter, and
    // the look of the default, once they have the focus, so after the last
    // field Tab would make Back the button Enter presses.
    for (const QWizard::WizardButton which : {QWizard::BackButton, QWizard::CancelButton}) {
        // qobject_cast yields null if a button is not a QPushButton, and that button is then left
        // as it is.
        if (auto* push = qobject_cast<QPushButton*>(button(which)))
            push->setAutoDefault(false);
    }

    // The snapshot is taken after every page has been added, so each field holds its starting
    // value; anythingEntered compares against it.
    for (const char* name : enteredFields)
        initialFields.insert(QLatin1String(name), field(QLatin1String(name)));

    connect(this, &QDialog::accepted, this, &TSWizard::onAccepted);
    // A note belongs to the page it was made on.
    connect(this, &QWizard::currentIdChanged, this, [this] {
        // Every page's note label shares this object name, so one search across the wizard hides
        // them all.
        for (QLabel* note : findChildren<QLabel*>(QStringLiteral("wizardFieldNote")))
            note->hide();
    });
}

// Status-tip events are taken over here as field notes and never reach QWizard's own handling.
bool TSWizard::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString withdrawn = NoteWithdrawnEvent::noteOf(event);
        auto* label = currentPage()
                          ? currentPage()->findChild<QLabel*>(QStringLiteral("wizardFieldNote"))
                          : nullptr;
        // An empty withdrawn text means a new tip, shown as the note. Otherwise the note is hidden
        // only if it still shows exactly that text, so withdrawing an older note does not clear a
        // newer one.
        if (withdrawn.isEmpty())
            showFieldNote(static_cast<QStatusTipEvent*>(event)->tip());
        else if (label && label->text() == withdrawn)
            label->hide();
        return true;
    }
    return QWizard::event(event);
}

// The note label is created on first use, at the end of the page's layout. An empty note with no
// label yet does nothing, and a page without a layout gets no note.
void TSWizard::showFieldNote(const QString& note)
{
    QWizardPage* page = currentPage();
    if (!page || !page->layout())
        return;
    auto* label = page->findChild<QLabel*>(QStringLiteral("wizardFieldNote"));
    if (!label) {
        if (note.isEmpty())
            return;
        label = new QLabel;
        label->setObjectName(QStringLiteral("wizardFieldNote"));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(Theme::expand(QStringLiteral("color:%error%;")));
        page->layout()->addWidget(label);
    }
    label->setText(note);
    label->setVisible(!note.isEmpty());
}

// Any field whose value differs from its snapshot counts, even if it was later set back to
// something else; the notes are checked last.
bool TSWizard::anythingEntered() const
{
    for (auto it = initialFields.cbegin(); it != initialFields.cend(); ++it) {
        if (field(it.key()) != it.value())
            return true;
    }
    return resultsPage->notesEntered();
}

void TSWizard::reject()
{
    // No is preselected, and anything but an explicit Yes leaves the wizard open; with nothing
    // entered it closes without asking.
    if (anythingEntered() &&
        Prompter::current()->question(this, QStringLiteral("Cancel measurement"),
                                      QStringLiteral("Discard the readings entered so far?"),
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) != QMessageBox::Yes)
        return;
    QWizard::reject();
}

void TSWizard::onAccepted()
{
    // The record is taken after validatePage has added the notes, and it is emitted only on
    // accept, never on cancel.
    const DriverRecord record = resultsPage->builtRecord();
    emit recordReady(record);
}
