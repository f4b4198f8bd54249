#include "IdentityPage.h"

#include "DateField.h"

#include <QFormLayout>
#include <QLineEdit>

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
    form->addRow(QStringLiteral("Manufacturer / Make:"), makeEdit);
    form->addRow(QStringLiteral("Model:"), modelEdit);
    form->addRow(QStringLiteral("Date measured:"), dateEdit);
    form->addRow(QStringLiteral("Measured by:"), measuredByEdit);

    registerField(QStringLiteral("make*"), makeEdit);
    registerField(QStringLiteral("model*"), modelEdit);
    registerField(QStringLiteral("measuredBy"), measuredByEdit);
    registerField(QStringLiteral("dateMeasured"), dateEdit, "date", SIGNAL(dateChanged(QDate)));
}
