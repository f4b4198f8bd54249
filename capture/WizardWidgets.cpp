/*
 * Builds the spin boxes and labels the wizard pages share, each styled once through Theme::expand
 * with the current mode's colours, and runs the Next check on a page's reading boxes.
 * readingsEntered gathers what every box holds, lets WizardCalc::checkReadingsEntered find the
 * first empty one, then lets a correction a box made at or before that place take over. It warns
 * through Prompter and moves the focus to the box named.
 */
#include "WizardWidgets.h"

#include "Prompter.h"
#include "SpinBoxes.h"
#include "Theme.h"
#include "WizardCalc.h"

#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace WizardWidgets {

ReadingSteps readingSteps()
{
    // One step of each decimal count, in the order frequency, resistance, voltage: 2, 3 and 4
    // decimals give 0.01 Hz, 0.001 Ω and 0.0001 V.
    return {std::pow(10.0, -frequencyDecimals), std::pow(10.0, -resistanceDecimals),
            std::pow(10.0, -voltageDecimals)};
}

NoScrollSpinBox* makeSpinBox(double min, double max, int decimals, double step,
                             const QString& suffix)
{
    auto* box = new NoScrollSpinBox;
    // Decimals first: the range is rounded to them, and a minimum such as
    // 0.0001 would otherwise collapse to 0.
    box->setDecimals(decimals);
    box->setRange(min, max);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    // A default QSizePolicy is Fixed both ways, so the box keeps its size hint instead of
    // stretching with the layout.
    box->setSizePolicy(QSizePolicy());
    return box;
}

UnsetSpinBox* makeReadingBox(double least, double max, int decimals, double step,
                             const QString& suffix)
{
    auto* box = new UnsetSpinBox(least, max);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    box->setSizePolicy(QSizePolicy());
    // The capture pages' mark for a field not filled in yet.
    box->setSpecialValueText(QStringLiteral("—"));
    return box;
}

QLabel* makeInfoLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setStyleSheet(
        Theme::expand(QStringLiteral("QLabel { background:%panel%; border-left:4px solid %accent%; "
                                     "padding:8px 12px; border-radius:3px; color:%text2%; }")));
    return label;
}

QLabel* makeLiveValueLabel()
{
    auto* label = new QLabel(QStringLiteral("–"));
    label->setStyleSheet(
        Theme::expand(QStringLiteral("font-weight:bold; color:%accent%; font-size:10pt;")));
    return label;
}

QLabel* makeHintLabel()
{
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setStyleSheet(Theme::expand(
        QStringLiteral("QLabel { background:%panel%; border-left:4px solid %accentLt%; "
                       "padding:6px 10px; border-radius:3px; color:%accent%; }")));
    label->hide();
    return label;
}

void addWizardResultRow(QGridLayout* grid, int& row, const QString& symbol, const QString& name,
                        const QString& unit, QLabel*& valueLabel)
{
    // Only valueLabel is handed back, so the page can fill it in later; the symbol, name and unit
    // labels are never changed after this.
    auto* symbolLabel = new QLabel(QStringLiteral("<b>") + symbol + QStringLiteral("</b>"));
    symbolLabel->setMinimumWidth(40);
    auto* nameLabel = new QLabel(name);
    nameLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%text2%;")));
    valueLabel = new QLabel(QStringLiteral("–"));
    valueLabel->setStyleSheet(
        Theme::expand(QStringLiteral("font-weight:bold; color:%text2%; font-size:10pt;")));
    auto* unitLabel = new QLabel(unit);
    unitLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%unit%;")));
    grid->addWidget(symbolLabel, row, 0);
    grid->addWidget(nameLabel, row, 1);
    grid->addWidget(valueLabel, row, 2);
    grid->addWidget(unitLabel, row, 3);
    // A caller that adds rows one after another passes the same int, so each call lands on the
    // next line of the grid.
    ++row;
}

bool readingsEntered(QWidget* page, const QList<ReadingBox>& boxes)
{
    QList<WizardCalc::Reading> readings;
    for (const ReadingBox& r : boxes)
        readings.append({r.name, r.box->takeReading(), r.box->suffix().trimmed()});
    // Stays -1 while no box is named, which bounds nothing in the loop below.
    int empty = -1;
    QString error = WizardCalc::checkReadingsEntered(readings, &empty);
    // A value the field brought into its range, or gave back, is not what
    // the user typed: they see it before it goes on. Told once, it is what
    // the next Next takes.
    for (int i = 0; i < boxes.size() && (empty < 0 || i <= empty); ++i) {
        // The search stops at the first empty box, so a correction further down does not outrank
        // it: with box 2 empty, a correction in boxes 0 to 2 wins, and one in box 3 waits for a
        // later Next.
        if (!boxes.at(i).box->correction().isEmpty()) {
            error = boxes.at(i).box->takeCorrection();
            empty = i;
            break;
        }
    }
    if (error.isEmpty())
        return true;
    Prompter::current()->warning(page, QStringLiteral("Input error"), error);
    // empty was set either by the check or by the correction loop above, and the box it names
    // takes the focus.
    boxes.at(empty).box->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace WizardWidgets
