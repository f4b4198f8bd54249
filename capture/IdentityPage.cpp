/*
 * Builds the identification page: make, model, a date that defaults to today, and the measurer's
 * name, each registered as a wizard field. The trailing star in "make*" and "model*" makes QWizard
 * treat those two as mandatory, so Next stays disabled while either line edit is empty.
 */
#include "IdentityPage.h"

#include "DateField.h"
#include "Theme.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

IdentityPage::IdentityPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Driver Identification"));
    setSubTitle(QStringLiteral("Enter the driver's identity information."));

    makeEdit = new QLineEdit;
    modelEdit = new QLineEdit;
    measuredByEdit = new QLineEdit;
    // DateField, so Tab leaves the date for the next field instead of stepping through its parts.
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
    // The property and change signal are named, so the field holds the QDate from the date
    // property.
    registerField(QStringLiteral("dateMeasured"), dateEdit, "date", SIGNAL(dateChanged(QDate)));
}
