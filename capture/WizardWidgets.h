#pragma once

#include "DriverRecord.h"

#include <QList>
#include <QString>

class NoScrollSpinBox;
class UnsetSpinBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QWidget;

// The widgets every wizard page is built from, so the pages look alike.
// Style sheets are expanded once with the colours of the current mode; the
// wizard is built anew for every launch.
namespace WizardWidgets {

// The decimals the readings are typed with: the results page judges the
// differences the figures rest on by one step of them.
constexpr int frequencyDecimals = 2;
constexpr int resistanceDecimals = 3;
constexpr int voltageDecimals = 4;
ReadingSteps readingSteps();

// A number box of the set-up; the page gives it its usual bench value.
NoScrollSpinBox* makeSpinBox(double min, double max, int decimals, double step,
                             const QString& suffix);
// A number box for a reading off the instruments: empty (0, shown as "—")
// until the user enters one, then at least least.
UnsetSpinBox* makeReadingBox(double least, double max, int decimals, double step,
                             const QString& suffix);
// An instruction panel.
QLabel* makeInfoLabel(const QString& text);
// A live figure, "–" until there is one.
QLabel* makeLiveValueLabel();
// A hint panel, hidden until it has something to say.
QLabel* makeHintLabel();
// Adds symbol, name, value and unit at row and moves row on; the value label,
// showing "–", comes back through valueLabel.
void addWizardResultRow(QGridLayout* grid, int& row, const QString& symbol, const QString& name,
                        const QString& unit, QLabel*& valueLabel);

// A page's reading boxes, each with the name the user knows it by.
struct ReadingBox {
    NoScrollSpinBox* box;
    QString name;
};
// On Next: takes what each box shows as its value; false after an "Input
// error" naming the first box still empty or at 0, or the first whose typed
// value the box had to bring into its range or give back, which then takes
// the focus; true when every one holds a reading.
bool readingsEntered(QWidget* page, const QList<ReadingBox>& boxes);

} // namespace WizardWidgets
