#include "Prompter.h"

#include "FileChooser.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>

namespace {
Prompter* installed = nullptr;

// A QProgressDialog, made and shown once the task has run for half a
// second: a short task costs no widgets at all.
class DialogProgress : public Progress {
public:
    DialogProgress(QWidget* parent, const QString& title, const QString& label, qint64 total)
        : parent(parent), title(title), label(label), total(std::max<qint64>(total, 1))
    {
        clock.start();
    }
    ~DialogProgress() override { delete dialog; }

    bool advance(qint64 done) override
    {
        // A value set after Cancel would show the dialog again.
        if (dialog && dialog->wasCanceled())
            return false;
        // Each update runs the event loop once; twenty a second keep the
        // window alive at no cost the task would notice.
        const qint64 now = clock.elapsed();
        if (now - lastUpdate < 50)
            return true;
        lastUpdate = now;
        if (!dialog && now >= 500)
            show();
        if (!dialog) {
            // Only painting: a click could start a second task inside this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        dialog->setValue(int(std::clamp<qint64>(done, 0, total) * steps / total));
        // The window-modal dialog keeps the user from the window, but its
        // own Cancel must be heard.
        QCoreApplication::processEvents();
        return !dialog->wasCanceled();
    }

private:
    void show()
    {
        // Owned here, but also a child of parent: the QPointer notices if
        // the parent goes first.
        dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, steps, parent);
        dialog->setWindowTitle(title);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->show();
    }

    static constexpr int steps = 1000;
    QWidget* parent;
    QString title;
    QString label;
    qint64 total;
    QElapsedTimer clock;
    qint64 lastUpdate = 0;
    QPointer<QProgressDialog> dialog;
};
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
    return FileChooser::choose(parent, QFileDialog::AcceptOpen, caption, dir, filter);
}

QString DialogPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter)
{
    return FileChooser::choose(parent, QFileDialog::AcceptSave, caption, dir, filter);
}

QString DialogPrompter::text(QWidget* parent, const QString& title, const QString& label,
                             const QString& initial, int maxLength, bool* ok)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    // The line edit exists once the mode is set; it cuts a longer initial text too.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMaxLength(maxLength);
    dialog.setTextValue(initial);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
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

std::unique_ptr<Progress> DialogPrompter::progress(QWidget* parent, const QString& title,
                                                   const QString& label, qint64 total)
{
    return std::make_unique<DialogProgress>(parent, title, label, total);
}
