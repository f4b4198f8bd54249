#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>

#include <memory>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

// The progress of a long task as the user follows it: a dialog with a Cancel
// button that appears only once the task has run for about half a second.
// It closes when the object goes.
class Progress {
public:
    virtual ~Progress() = default;
    // done of the total the progress was made for; lets the window repaint.
    // False once the user has cancelled. Cheap enough to call every few
    // hundred rows.
    virtual bool advance(qint64 done) = 0;
};

// Every modal question, message, file dialog and custom dialog of the program
// goes through the current prompter, so tests can answer them without a
// modal event loop. The default prompter shows the real dialogs.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box; returns the button that closed it.
    virtual QMessageBox::StandardButton
    message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    // File dialogs; an empty result means the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;

    // A one-line text question whose field takes at most maxLength
    // characters; *ok tells whether the user accepted.
    virtual QString text(QWidget* parent, const QString& title, const QString& label,
                         const QString& initial, int maxLength, bool* ok) = 0;

    // A colour choice; an invalid colour means the user cancelled.
    virtual QColor color(QWidget* parent, const QColor& initial, const QString& title) = 0;

    // Runs a dialog the program built itself modally; returns its result code.
    virtual int exec(QDialog* dialog) = 0;

    // Pops up a menu at a global position; returns the chosen action, already
    // triggered, or nullptr when the menu was closed without a choice.
    virtual QAction* menu(QMenu* menu, const QPoint& at) = 0;

    // The progress of a task of total steps (rows, bytes: any unit), over
    // parent, window-modal once it shows.
    virtual std::unique_ptr<Progress> progress(QWidget* parent, const QString& title,
                                               const QString& label, qint64 total) = 0;

    // Shorthands for message().
    QMessageBox::StandardButton information(QWidget* parent, const QString& title,
                                            const QString& text);
    QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text);
    QMessageBox::StandardButton critical(QWidget* parent, const QString& title,
                                         const QString& text);
    QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The prompter in use; the real dialogs unless a test installed its own.
    static Prompter* current();
    // Installs p (not owned); nullptr goes back to the real dialogs.
    static void setCurrent(Prompter* p);
};

// Shows the real Qt dialogs.
class DialogPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString text(QWidget* parent, const QString& title, const QString& label,
                 const QString& initial, int maxLength, bool* ok) override;
    QColor color(QWidget* parent, const QColor& initial, const QString& title) override;
    int exec(QDialog* dialog) override;
    QAction* menu(QMenu* menu, const QPoint& at) override;
    std::unique_ptr<Progress> progress(QWidget* parent, const QString& title, const QString& label,
                                       qint64 total) override;
};
