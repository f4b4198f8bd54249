/*
 * Builds the wizard's last page, a scrolled grid of the derived Thiele/Small figures with a
 * resonance check, a precision warning and a notes box. Each time the page is entered,
 * initializePage reads every wizard field into a WizardInputs, turns it into a record, derives the
 * parameters and fills the grid and warning. validatePage then copies the notes into that record,
 * validates it and, if a precision doubt exists, asks before letting the wizard finish.
 * builtRecord hands the result on; notesEntered lets the wizard tell whether anything was typed
 * here.
 */
#include "ResultsPage.h"

#include "Prompter.h"
#include "ResultFigures.h"
#include "SweepTargets.h"
#include "Theme.h"
#include "WizardCalc.h"
#include "WizardInputs.h"
#include "WizardWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

using WizardWidgets::addWizardResultRow;

namespace {

// The %border%, %panel% and %accent% tokens are left in place and go through Theme::expand before
// use, in both group boxes below.
const char* const groupStyle =
    "QGroupBox{font-weight:bold;border:1px solid %border%;border-radius:5px;margin-top:16px;"
    "padding:12px 6px 6px 6px;background:%panel%;}QGroupBox::title{subcontrol-origin:margin;"
    "left:10px;padding:0 6px;color:%accent%;}";

} // namespace

ResultsPage::ResultsPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(QStringLiteral("Thiele/Small Parameters – Results"));
    setSubTitle(
        QStringLiteral("Review the calculated parameters, add notes, then click Continue to Entry; "
                       "the driver is saved from the entry form."));
    // Marks the page as final, so the wizard offers its Finish button (relabelled Continue to
    // Entry by the wizard) here.
    setFinalPage(true);

    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    // The content sits in a resizable scroll area so the grid and notes stay reachable when the
    // window is small.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pageLayout->addWidget(scroll);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 4, 4);
    layout->setSpacing(6);

    auto* params = new QGroupBox(QStringLiteral("Calculated Parameters"));
    params->setStyleSheet(Theme::expand(QString::fromLatin1(groupStyle)));
    auto* grid = new QGridLayout(params);
    // The parameter name column gets twice the spare width of the value and unit columns; the
    // symbol column does not stretch.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(8);
    const QString headerStyle = Theme::expand(QStringLiteral("color:%muted%;font-size:8pt;"));
    const QString headers[] = {QStringLiteral("Sym"), QStringLiteral("Parameter"),
                               QStringLiteral("Value"), QStringLiteral("Unit")};
    for (int column = 0; column < 4; ++column) {
        auto* header = new QLabel(QStringLiteral("<b>") + headers[column] + QStringLiteral("</b>"));
        header->setStyleSheet(headerStyle);
        grid->addWidget(header, 0, column);
    }
    struct ResultRow {
        const char* symbol;
        const char* name;
        const char* unit;
    };
    // In the order of the figures' texts.
    const ResultRow rows[ResultFigures::count] = {
        {"Rₑ", "DC resistance", "Ω"},      {"fₛ", "Free-air resonance", "Hz"},
        {"Qms", "Mechanical Q", "–"},      {"Qes", "Electrical Q", "–"},
        {"Qts", "Total Q", "–"},           {"mms", "Moving mass (incl. air)", "g"},
        {"Cms", "Compliance", "mm/N"},     {"Rms", "Mech. resistance", "kg/s"},
        {"BL", "Force factor", "Tm"},      {"Sᵈ", "Piston area", "cm²"},
        {"Vas", "Equivalent volume", "L"}, {"Lₑ", "Voice-coil inductance", "mH"},
    };
    // Row 0 holds the headers, so the figures start at row 1; the verify row below goes at
    // whatever value row has after the loop.
    int row = 1;
    // Index i pairs rows[i] with resultValues[i], so text i from ResultFigures::texts lands beside
    // the name and unit of row i.
    for (int i = 0; i < ResultFigures::count; ++i)
        addWizardResultRow(grid, row, QString::fromUtf8(rows[i].symbol),
                           QString::fromUtf8(rows[i].name), QString::fromUtf8(rows[i].unit),
                           resultValues[i]);
    grid->addWidget(new QLabel(Theme::expand(QStringLiteral(
                        "<span style='color:%muted%;font-size:8pt;'><b>√(f₁·f₂)</b></span>"))),
                    row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Resonance verify")), row, 1);
    verifyValue = new QLabel;
    // Rich text, because resultVerifyText returns a coloured span.
    verifyValue->setTextFormat(Qt::RichText);
    // The verify text spans the value and unit columns, since it carries its own unit and the
    // deviation.
    grid->addWidget(verifyValue, row, 2, 1, 2);
    layout->addWidget(params);
    // Hidden until initializePage finds a doubt; plain text so the doubt is shown literally,
    // whatever characters it holds.
    doubtLabel = new QLabel;
    doubtLabel->setObjectName(QStringLiteral("resultsDoubt"));
    doubtLabel->setWordWrap(true);
    doubtLabel->setTextFormat(Qt::PlainText);
    doubtLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%error%;")));
    doubtLabel->hide();
    layout->addWidget(doubtLabel);

    auto* notes = new QGroupBox(QStringLiteral("Notes"));
    notes->setStyleSheet(Theme::expand(QString::fromLatin1(groupStyle)));
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(4, 2, 4, 4);
    notesEdit = new QTextEdit;
    notesEdit->setPlaceholderText(
        QStringLiteral("Measurement notes, setup details, condition of driver…"));
    notesEdit->setFixedHeight(64);
    // Tab moves on instead of being typed into the notes, so the keyboard
    // can leave the field.
    notesEdit->setTabChangesFocus(true);
    notesLayout->addWidget(notesEdit);
    layout->addWidget(notes);
    layout->addStretch();

    scroll->setWidget(content);
}

// Rebuilds the record from the current fields each time the page is entered, so readings changed
// on earlier pages are picked up; the notes box is not cleared.
void ResultsPage::initializePage()
{
    WizardInputs in;
    in.make = field(QStringLiteral("make")).toString();
    in.model = field(QStringLiteral("model")).toString();
    in.dateMeasured = field(QStringLiteral("dateMeasured")).toDate();
    in.measuredBy = field(QStringLiteral("measuredBy")).toString();
    in.vmeas = field(QStringLiteral("vmeas")).toDouble();
    in.rs = field(QStringLiteral("rs")).toDouble();
    in.voltageMode = field(QStringLiteral("voltageMode")).toDouble();
    in.Re = field(QStringLiteral("Re")).toDouble();
    in.fs = field(QStringLiteral("fs")).toDouble();
    in.Vpeak = field(QStringLiteral("Vpeak")).toDouble();
    in.f1 = field(QStringLiteral("f1")).toDouble();
    in.f2 = field(QStringLiteral("f2")).toDouble();
    in.deltaM_g = field(QStringLiteral("deltaM_g")).toDouble();
    in.fo = field(QStringLiteral("fo")).toDouble();
    in.Dd_mm = field(QStringLiteral("Dd_mm")).toDouble();
    in.Zmin = field(QStringLiteral("Zmin")).toDouble();
    in.f3 = field(QStringLiteral("f3")).toDouble();

    // computeDerived must run after toRecord has filled in the raw readings, since the derived
    // parameters are computed from them.
    record = in.toRecord();
    record.computeDerived();
    displayResults(record);
    // The doubt is kept in a member so that validatePage can ask about it without recomputing it.
    doubt = precisionDoubt(record, WizardWidgets::readingSteps());
    doubtLabel->setText(doubt);
    doubtLabel->setVisible(!doubt.isEmpty());
}

// Fills the value labels in grid order and colours the √(f₁·f₂) check by how far it lies from fs.
void ResultsPage::displayResults(const DriverRecord& r)
{
    const std::array<QString, ResultFigures::count> texts = ResultFigures::texts(r);
    for (int i = 0; i < ResultFigures::count; ++i)
        resultValues[i]->setText(texts[i]);

    // Within 3 % the text is green (a darker shade in light mode); otherwise it takes the theme's
    // error colour. For example, a deviation of 2.5 is green and −4 is in the error colour.
    const double d = fsDeviation(r.fs, r.fs_verify);
    const Theme* theme = Theme::instance();
    const QString color =
        WizardCalc::resultVerifyColor(d, theme->mode() == Theme::Light, theme->error().name());
    verifyValue->setText(WizardCalc::resultVerifyText(r.fs_verify, d, color));
}

// Runs when the user clicks Continue to Entry; returning false keeps the wizard on this page.
bool ResultsPage::validatePage()
{
    // Notes are not a wizard field, so they are copied in here, before validation, so that the
    // record later handed out by builtRecord carries them.
    record.notes = notesEdit->toPlainText();
    QString error;
    // A failed check shows its message and blocks finishing; the precision question is only
    // reached by a record that validates.
    if (!record.validate(&error)) {
        Prompter::current()->critical(this, QStringLiteral("Validation error"), error);
        return false;
    }
    // Figures the readings cannot carry are not taken on without a word.
    return doubt.isEmpty() ||
           Prompter::current()->question(
               this, SweepTargets::precisionQuestionTitle(), SweepTargets::precisionQuestion(doubt),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Used by the wizard's cancel check, since the notes sit outside the field snapshot it compares
// against.
bool ResultsPage::notesEntered() const
{
    return !notesEdit->toPlainText().isEmpty();
}
