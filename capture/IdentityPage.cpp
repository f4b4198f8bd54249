#include "IdentityPage.h"

#include "Theme.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Tab and Backtab leave the date for the next or previous field, as in the
// rest of the form; QDateEdit would step through its parts, and the name
// typed next would land in the date. The parts stay a click or an arrow key
// away.
class DateField : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const bool forward =
                    key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                QWidget::focusNextPrevChild(forward);
                return true;
            }
        }
        return QDateEdit::event(event);
    }
};

} // namespace

IdentityPage::IdentityPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Driver Identification"));
    setSubTitle(QStringLiteral("Enter the driver's identity information."));

    makeEdit = new QLineEdit;
    modelEdit = new QLineEdit;
    measuredByEdit = new QLineEdit;
    dateEdit = new DateField(QDate::currentDate());
    dateEdit->setCalendarPopup(true);
    dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));

    auto* form = new QFormLayout(this);
    form->setSpacing(10);
    form->setLabelAlignment(Qt::AlignRight);
    // Next stays unavailable until make and model are filled in; the star
    // and the note say which fields hold it back.
    form->addRow(QStringLiteral("Manufacturer / Make *:"), makeEdit);
    form->addRow(QStringLiteral("Model *:"), modelEdit);
    form->addRow(QStringLiteral("Date measured:"), dateEdit);
    form->addRow(QStringLiteral("Measured by:"), measuredByEdit);
    auto* required = new QLabel(QStringLiteral("* Required: Next becomes available once both "
                                               "are filled in."));
    required->setWordWrap(true);
    required->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%;")));
    form->addRow(required);

    registerField(QStringLiteral("make*"), makeEdit);
    registerField(QStringLiteral("model*"), modelEdit);
    registerField(QStringLiteral("measuredBy"), measuredByEdit);
    registerField(QStringLiteral("dateMeasured"), dateEdit, "date", SIGNAL(dateChanged(QDate)));
}
