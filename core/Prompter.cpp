#include "Prompter.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>

namespace {
Prompter* installed = nullptr;
} // namespace

Prompter* Prompter::current()
{
    static DialogPrompter real;
    return installed ? installed : &real;
}

void Prompter::setCurrent(Prompter* p)
{
    installed = p;
}

QMessageBox::StandardButton Prompter::information(QWidget* parent, const QString& title,
                                                  const QString& text)
{
    return message(parent, QMessageBox::Information, title, text);
}

QMessageBox::StandardButton Prompter::warning(QWidget* parent, const QString& title,
                                              const QString& text)
{
    return message(parent, QMessageBox::Warning, title, text);
}

QMessageBox::StandardButton Prompter::critical(QWidget* parent, const QString& title,
                                               const QString& text)
{
    return message(parent, QMessageBox::Critical, title, text);
}

QMessageBox::StandardButton Prompter::question(QWidget* parent, const QString& title,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return message(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton DialogPrompter::message(QWidget* parent, QMessageBox::Icon icon,
                                                    const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Messages carry names, paths and file contents: never let them render as markup.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString DialogPrompter::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DialogPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString DialogPrompter::text(QWidget* parent, const QString& title, const QString& label,
                             const QString& initial, bool* ok)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, ok);
}

QColor DialogPrompter::color(QWidget* parent, const QColor& initial, const QString& title)
{
    return QColorDialog::getColor(initial, parent, title);
}

int DialogPrompter::exec(QDialog* dialog)
{
    return dialog->exec();
}

QAction* DialogPrompter::menu(QMenu* menu, const QPoint& at)
{
    return menu->exec(at);
}
