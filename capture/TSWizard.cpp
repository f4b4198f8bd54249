#include "TSWizard.h"

#include "AddedMassPage.h"
#include "DCResistancePage.h"
#include "FreeAirPage.h"
#include "IdentityPage.h"
#include "IntroPage.h"
#include "MeasurementSetupPage.h"
#include "PhysicalPage.h"
#include "ResultsPage.h"

TSWizard::TSWizard(QWidget* parent) : QWizard(parent)
{
    setWindowTitle(QStringLiteral("Corvane – T/S Parameter Wizard"));
    setWizardStyle(QWizard::ModernStyle);
    setMinimumSize(720, 620);

    addPage(new IntroPage);
    addPage(new IdentityPage);
    addPage(new DCResistancePage);
    addPage(new MeasurementSetupPage);
    addPage(new FreeAirPage);
    addPage(new AddedMassPage);
    addPage(new PhysicalPage);
    resultsPage = new ResultsPage;
    addPage(resultsPage);

    setButtonText(QWizard::FinishButton, QStringLiteral("Continue to Entry"));

    connect(this, &QDialog::accepted, this, &TSWizard::onAccepted);
}

void TSWizard::onAccepted()
{
    const DriverRecord record = resultsPage->builtRecord();
    emit recordReady(record);
}
