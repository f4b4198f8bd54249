#pragma once

#include "Prompter.h"
#include "TestEnvironment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <functional>
#include <memory>

class QApplication;

namespace TestSupport {

// After QApplication exists: the names settings are stored under and the
// modal watchdog.
void prepareApplication(QApplication& app);

} // namespace TestSupport

// Answers the program's dialogs from a script and records what was asked.
// Installed as the current prompter for its lifetime. A message box with only
// an OK button is answered OK when nothing is queued; any other unscripted
// prompt fails the running test and is answered as cancelled.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    struct FileRequest {
        bool save;
        QString caption;
        QString dir;
        QString filter;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void queueButton(QMessageBox::StandardButton button) { buttons.append(button); }
    void queueFileName(const QString& path) { fileNames.append(path); }
    void queueText(const QString& text, bool ok = true) { texts.append({text, ok}); }
    void queueColor(const QColor& color) { colors.append(color); }
    // The handler sees the dialog (not yet shown) and returns its result code.
    void queueDialog(std::function<int(QDialog*)> handler) { dialogs.append(std::move(handler)); }
    // The next menu is answered with its first action whose text starts with
    // start; an empty start closes it without a choice.
    void queueMenuChoice(const QString& start) { menuChoices.append(start); }
    // The next progress is cancelled at its stepth advance (1 is the first).
    // Without one queued, a progress runs to its end: it asks nothing.
    void queueProgressCancel(int step) { progressCancels.append(step); }

    QList<Shown> shown;
    QList<FileRequest> fileRequests;
    QStringList textLabels;
    // The longest text each text field asked for would take.
    QList<int> textMaxLengths;
    int dialogsRun = 0;
    // Object name and action texts of every menu popped up, in order.
    struct MenuShown {
        QString name;
        QStringList texts;
    };
    QList<MenuShown> menus;
    // Every progress made, with each value it was advanced to.
    struct ProgressShown {
        QString title;
        QString label;
        qint64 total = 0;
        QList<qint64> steps;
        bool cancelled = false;
        bool closed = false; // the task let it go
    };
    QList<ProgressShown> progresses;

    // Titles of every message box shown, in order.
    QStringList titles() const;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    // A queued text is typed into a field of maxLength, which keeps its start.
    QString text(QWidget* parent, const QString& title, const QString& label,
                 const QString& initial, int maxLength, bool* ok) override;
    QColor color(QWidget* parent, const QColor& initial, const QString& title) override;
    int exec(QDialog* dialog) override;
    QAction* menu(QMenu* menu, const QPoint& at) override;
    std::unique_ptr<Progress> progress(QWidget* parent, const QString& title, const QString& label,
                                       qint64 total) override;

private:
    QList<QMessageBox::StandardButton> buttons;
    QStringList fileNames;
    QList<QPair<QString, bool>> texts;
    QList<QColor> colors;
    QList<std::function<int(QDialog*)>> dialogs;
    QStringList menuChoices;
    QList<int> progressCancels;
    Prompter* previous = nullptr;
};

// Answers each question as the Enter key would: with the button the box
// preselects, or, when it names none, with its first button (Yes or Ok).
class EnterKeyPrompter : public ScriptedPrompter {
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        queueButton(defaultButton != QMessageBox::NoButton ? defaultButton : firstOf(buttons));
        return ScriptedPrompter::message(parent, icon, title, text, buttons, defaultButton);
    }

private:
    static QMessageBox::StandardButton firstOf(QMessageBox::StandardButtons buttons)
    {
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes})
            if (buttons.testFlag(b))
                return b;
        return QMessageBox::NoButton;
    }
};

// The main of a suite with widgets.
#define CORVANE_TEST_MAIN(TestObject)                                                              \
    CORVANE_TEST_MAIN_OF(QApplication, TestSupport::prepareApplication, TestObject)
