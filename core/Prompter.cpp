#include "Prompter.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QProgressDialog>

#include <algorithm>

namespace {
Prompter* installed = nullptr;

// A QProgressDialog, which shows itself once the task has run for its
// minimum duration (or promises to run longer).
class DialogProgress : public Progress {
public:
    DialogProgress(QWidget* parent, const QString& title, const QString& label, qint64 total)
        : dialog(label, QStringLiteral("Cancel"), 0, steps, parent),
          total(std::max<qint64>(total, 1))
    {
        dialog.setWindowTitle(title);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(500);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        // The first value starts the dialog's clock.
        dialog.setValue(0);
        sinceUpdate.start();
    }

    bool advance(qint64 done) override
    {
        // Each update runs the event loop once; twenty a second keep the
        // window alive at no cost the task would notice. A value set after
        // Cancel would show the dialog again.
        if (dialog.wasCanceled() || sinceUpdate.elapsed() < 50)
            return !dialog.wasCanceled();
        sinceUpdate.start();
        const bool shown = dialog.isVisible();
        const int value = int(std::clamp<qint64>(done, 0, total) * steps / total);
        // Once shown, the modal dialog runs the loop in setValue (but not for
        // a value it already has) and keeps the user from the window.
        if (value != dialog.value())
            dialog.setValue(value);
        else if (shown)
            QCoreApplication::processEvents();
        // Before, only painting may happen, or a click could start a second
        // task inside this one.
        if (!shown)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !dialog.wasCanceled();
    }

private:
    static constexpr int steps = 1000;
    QProgressDialog dialog;
    qint64 total;
    QElapsedTimer sinceUpdate;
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

std::unique_ptr<Progress> DialogPrompter::progress(QWidget* parent, const QString& title,
                                                   const QString& label, qint64 total)
{
    return std::make_unique<DialogProgress>(parent, title, label, total);
}
