#pragma once

#include "FieldRanges.h"

#include <QComboBox>
#include <QLatin1String>
#include <QSignalBlocker>
#include <QString>

#include <type_traits>

class NoScrollSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QObject;
class QPushButton;
class QRadioButton;
class QWidget;
class WheelWhenFocusedSpinBox;

// The small widget makers every builder of the enclosure page shares. Each
// returns a widget without a parent for the caller's layout to adopt; style
// sheets with colour tokens are expanded once, when the widget is made.

NoScrollSpinBox* makeSpin(double min, double max, int decimals, double step, const QString& suffix);
WheelWhenFocusedSpinBox* makeFocusSpin(double min, double max, int decimals, double step,
                                       const QString& suffix);
// The same over one of the page's field ranges.
inline NoScrollSpinBox* makeSpin(const FieldRange& range, int decimals, double step,
                                 const QString& suffix)
{
    return makeSpin(range.min, range.max, decimals, step, suffix);
}
inline WheelWhenFocusedSpinBox* makeFocusSpin(const FieldRange& range, int decimals, double step,
                                              const QString& suffix)
{
    return makeFocusSpin(range.min, range.max, decimals, step, suffix);
}
NoScrollSpinBox* makePowerSpin();
QPushButton* makeAlignButton(const QString& text);
QPushButton* makeFileButton(const QString& text);
QPushButton* makeListButton(const QString& text, bool accent);
// Keeps a combo box at its natural width inside a form row.
QWidget* wrapWithStretch(QWidget* w);
QLabel* makeFormCaption(const QString& text);
QLabel* makeValueLabel(const QString& text);
// A caption and a "–" value on the next row of grid.
QLabel* addValueRow(QGridLayout* grid, int& row, const QString& caption, QLabel*& value);
void addResultRow(QGridLayout* grid, int row, const QString& caption, QLabel*& value,
                  const QString& unit, QLabel*& captionLabel, const QString& tooltip);
// "Per Driver" (returned, checked) and "Total" (in *total) in a button group
// of their own, owned by groupParent.
QRadioButton* addPowerModeRadios(QObject* groupParent, QHBoxLayout* row, QRadioButton** total);
// Every spin and combo box below root 26 px high.
void applyControlHeights(QWidget* root);
// The page's fixed accent colours (lavender alignments, sky-blue front
// chamber, …) read on the dark theme only; on the light one each has a
// darker twin of the same hue. Picked for the current mode.
QString modeColour(const char* dark, const char* light);
// A button whose own sheet colours it shows as disabled only with this rule
// at its end: Qt's application rule gives way to any widget's own colour.
QString disabledButtonRule();
QString alignButtonStyle();
QString frontCaptionStyle(); // FRONT VOL, FRONT fb, FRONT QL
QString addedMassHintStyle();
// The results grid's notes: the muted caption and the warning beside it.
QString resultsNoteStyle();
QString driverNoteStyle();
QString frontPortTitleStyle(); // FRONT PORT
QString rearPortTitleStyle();  // REAR PORT
QString portHeadingStyle();    // FRONT PORT over a fourth-order bandpass's one port
QString fileSuccessStyle();

// Gives a control its member name as object name, the name tests and tools
// find it by.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Sets a control's value (a combo box's index) with its signals blocked, so
// no handler runs: how the page writes a model into its fields. A null
// control is skipped.
template <typename W, typename V> void setBlocked(W* w, V value)
{
    if (!w)
        return;
    const QSignalBlocker blocker(w);
    if constexpr (std::is_base_of_v<QComboBox, W>)
        w->setCurrentIndex(value);
    else
        w->setValue(value);
}

// The style sheet of a section title ("DRIVER", "BOX VOL", …), expanded.
QString sectionTitleStyle();
