/*
 * Supplies test doubles for the application's dialogs. A watchdog fails the running test and
 * closes any modal window left open. ScriptedPrompter, while it exists, replaces the current
 * Prompter and answers messages, file pickers, text and color inputs, dialogs, menus and progress
 * from queues the test fills beforehand. Each call first records what was asked, then takes the
 * first queued answer; an empty queue gives a cancel-like default, or a recorded failure where no
 * default fits. ScriptedProgress writes into the prompter's progresses list by index, so that list
 * must outlive it.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Fails the running test when a modal dialog stays open, then closes it, so
// a forgotten real dialog can never hang the suite.
class ModalWatchdog : public QObject {
public:
    // The watchdog polls every 100 ms and belongs to its parent, the application in
    // prepareApplication.
    explicit ModalWatchdog(QObject* parent) : QObject(parent)
    {
        auto* timer = new QTimer(this);
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, this, &ModalWatchdog::check);
        timer->start();
    }

private:
    void check()
    {
        // With no modal window the watch resets; a newly seen one starts the clock. The same one
        // still modal after 2000 ms fails the test, so a forgotten dialog fails after about 2 to
        // 2.1 seconds.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            seen = nullptr;
            return;
        }
        if (modal != seen) {
            seen = modal;
            openFor.start();
            return;
        }
        if (openFor.elapsed() < 2000)
            return;
        const QString title = modal->windowTitle();
        QTest::qFail(qPrintable(QStringLiteral("modal dialog left open: \"%1\"").arg(title)),
                     __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // If the window stays modal after being closed, it counts as newly seen and gets another 2
        // seconds.
        seen = nullptr;
    }

    // QPointer becomes null when the widget is deleted, so a dead dialog never compares equal to a
    // live one.
    QPointer<QWidget> seen;
    QElapsedTimer openFor;
};

// Records its steps in the prompter's list and cancels where the script says.
class ScriptedProgress : public Progress {
public:
    // index is the last entry of the list, so the prompter must append the entry just before
    // constructing this.
    ScriptedProgress(QList<ScriptedPrompter::ProgressShown>& list, int cancelAt)
        : list(list), index(list.size() - 1), cancelAt(cancelAt)
    {
    }
    ~ScriptedProgress() override { list[index].closed = true; }

    bool advance(qint64 done) override
    {
        ScriptedPrompter::ProgressShown& shown = list[index];
        shown.steps.append(done);
        // With cancelAt 3, the first two steps return true and the third and every later one
        // return false; 0 never cancels.
        if (cancelAt > 0 && shown.steps.size() >= cancelAt)
            shown.cancelled = true;
        return !shown.cancelled;
    }

private:
    QList<ScriptedPrompter::ProgressShown>& list;
    qsizetype index;
    int cancelAt;
};

} // namespace

namespace TestSupport {

void prepareApplication(QApplication& app)
{
    prepareCoreApplication(app);
    new ModalWatchdog(&app);
}

} // namespace TestSupport

// The replaced prompter is kept so that the destructor can restore it.
ScriptedPrompter::ScriptedPrompter() : previous(Prompter::current())
{
    Prompter::setCurrent(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Nested prompters hand the dialogs back to the one they replaced.
    Prompter::setCurrent(previous);
}

QStringList ScriptedPrompter::titles() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.title;
    return out;
}

QMessageBox::StandardButton ScriptedPrompter::message(QWidget*, QMessageBox::Icon icon,
                                                      const QString& title, const QString& text,
                                                      QMessageBox::StandardButtons choices,
                                                      QMessageBox::StandardButton)
{
    shown.append({icon, title, text});
    // Scripted buttons are returned in order, whatever choices the message offers.
    if (!buttons.isEmpty())
        return buttons.takeFirst();
    // A notice offering only OK needs no script.
    if (choices == QMessageBox::Ok)
        return QMessageBox::Ok;
    QTest::qFail(qPrintable(QStringLiteral("unscripted question \"%1\": %2").arg(title, text)),
                 __FILE__, __LINE__);
    // An unscripted question fails the test and is answered with Cancel when offered, otherwise
    // No.
    return choices.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
}

QString ScriptedPrompter::openFileName(QWidget*, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    fileRequests.append({false, caption, dir, filter});
    // An empty queue gives an empty name, as a cancelled picker would.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedPrompter::saveFileName(QWidget*, const QString& caption, const QString& dir,
                                       const QString& filter)
{
    fileRequests.append({true, caption, dir, filter});
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedPrompter::text(QWidget*, const QString&, const QString& label,
                               const QString& initial, int maxLength, bool* ok)
{
    textLabels.append(label);
    textMaxLengths.append(maxLength);
    // Unscripted input behaves as cancelled: ok is false and the initial text comes back.
    if (texts.isEmpty()) {
        if (ok)
            *ok = false;
        return initial;
    }
    const auto answer = texts.takeFirst();
    if (ok)
        *ok = answer.second;
    // The answer is cut to the field's limit: "abcdef" with maxLength 3 gives "abc".
    return answer.first.left(maxLength);
}

QColor ScriptedPrompter::color(QWidget*, const QColor&, const QString&)
{
    return colors.isEmpty() ? QColor() : colors.takeFirst();
}

int ScriptedPrompter::exec(QDialog* dialog)
{
    ++dialogsRun;
    if (dialogs.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted dialog \"%1\"")
                                    .arg(dialog ? dialog->windowTitle() : QString())),
                     __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    // The handler gets the dialog and returns its result, which is also set on the dialog so
    // result() agrees afterwards.
    const int result = dialogs.takeFirst()(dialog);
    if (dialog)
        dialog->setResult(result);
    return result;
}

QAction* ScriptedPrompter::menu(QMenu* menu, const QPoint&)
{
    // The menu's name and entry texts are recorded before choosing, so they can be checked even
    // when the choice is unscripted.
    MenuShown seen{menu->objectName(), {}};
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions)
        seen.texts << a->text();
    menus.append(seen);
    if (menuChoices.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted menu \"%1\"").arg(seen.name)), __FILE__,
                     __LINE__);
        return nullptr;
    }
    const QString start = menuChoices.takeFirst();
    // An empty choice dismisses the menu without picking anything.
    if (start.isEmpty())
        return nullptr;
    for (QAction* a : actions) {
        // The first enabled entry that is not a separator and starts with the prefix wins: "Del"
        // picks "Delete" over a later "Delete all".
        if (!a->isSeparator() && a->isEnabled() && a->text().startsWith(start)) {
            // As a real menu does, the choice is triggered before it is returned.
            a->trigger();
            return a;
        }
    }
    QTest::qFail(
        qPrintable(QStringLiteral("menu \"%1\" has no entry \"%2\"").arg(seen.name, start)),
        __FILE__, __LINE__);
    return nullptr;
}

std::unique_ptr<Progress> ScriptedPrompter::progress(QWidget*, const QString& title,
                                                     const QString& label, qint64 total)
{
    // The entry is appended first because ScriptedProgress binds to the list's last index.
    progresses.append({title, label, total, {}, false, false});
    const int cancelAt = progressCancels.isEmpty() ? 0 : progressCancels.takeFirst();
    return std::make_unique<ScriptedProgress>(progresses, cancelAt);
}
