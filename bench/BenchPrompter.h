#pragma once

#include "Prompter.h"

#include <QColor>
#include <QDialog>
#include <QPushButton>

// Answers a page's questions without showing anything: the given path to
// either file dialog, Yes wherever Yes is offered, a click on the button
// named choice in a dialog that has it. Critical messages are counted, so a
// benchmark can tell a failed run from a slow one. Progress is the user's
// own (which shows nothing under half a second), or with silentProgress
// none at all, to tell what it costs.
class BenchPrompter : public Prompter {
public:
    QString path;
    const char* choice = nullptr;
    int errors = 0;
    bool silentProgress = false;

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString&,
                                        const QString&, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        if (icon == QMessageBox::Critical)
            ++errors;
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return path;
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return path;
    }
    QString text(QWidget*, const QString&, const QString&, const QString& initial, int,
                 bool* ok) override
    {
        if (ok)
            *ok = false;
        return initial;
    }
    QColor color(QWidget*, const QColor&, const QString&) override { return QColor(); }
    int exec(QDialog* dialog) override
    {
        if (choice) {
            if (auto* button = dialog->findChild<QPushButton*>(QLatin1String(choice)))
                button->click();
        }
        return QDialog::Accepted;
    }
    QAction* menu(QMenu*, const QPoint&) override { return nullptr; }
    std::unique_ptr<Progress> progress(QWidget* parent, const QString& title, const QString& label,
                                       qint64 total) override
    {
        if (!silentProgress)
            return DialogPrompter().progress(parent, title, label, total);
        struct Silent : Progress {
            bool advance(qint64) override { return true; }
        };
        return std::make_unique<Silent>();
    }
};
