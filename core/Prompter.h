#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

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

    // A one-line text question; *ok tells whether the user accepted.
    virtual QString text(QWidget* parent, const QString& title, const QString& label,
                         const QString& initial, bool* ok) = 0;

    // A colour choice; an invalid colour means the user cancelled.
    virtual QColor color(QWidget* parent, const QColor& initial, const QString& title) = 0;

    // Runs a dialog the program built itself modally; returns its result code.
    virtual int exec(QDialog* dialog) = 0;

    // Pops up a menu at a global position; returns the chosen action, already
    // triggered, or nullptr when the menu was closed without a choice.
    virtual QAction* menu(QMenu* menu, const QPoint& at) = 0;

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
                 const QString& initial, bool* ok) override;
    QColor color(QWidget* parent, const QColor& initial, const QString& title) override;
    int exec(QDialog* dialog) override;
    QAction* menu(QMenu* menu, const QPoint& at) override;
};
