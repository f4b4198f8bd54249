#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

class QAbstractSpinBox;

struct TypedNumber;

// What every number field below does with what is typed. It reads a number
// as a person means it (see TypedNumber): a sign, a decimal separator and
// an exponent are typed as they come and read on Enter, on leaving the field
// or on a step; digits typed after its "not set" mark or after its unit go
// with the number, and a pasted unit that is the field's own is dropped.
// Whatever it then changes from what was typed it says, naming the field by
// the caption of its form row: a value past its range shows as the nearest
// end, extra decimals are rounded, the other separator read as the decimal
// one; what it cannot read (another unit, "5,600" that could be 5600 or
// 5.6, though in a field of whole numbers it is 5600) keeps the value or
// leaves the field empty. A field without a mark for
// "not set" that is left empty shows its value again, and tells that too.
// The note goes up to the window as a status tip: a main window shows it in
// its status bar. It is taken back (see NoteWithdrawnEvent) once the field
// shows a value it takes as it is, or is hidden.
template <typename Base> class RangedSpinBox : public Base {
public:
    explicit RangedSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

    // The note of the last correction the field made to what was typed,
    // until the user types into it again; empty when there is none.
    QString correction() const { return m_correction; }
    // The same, forgotten once asked for.
    QString takeCorrection();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Takes the text as Enter does and tells of a correction.
    void interpretAndTell();
    // The least value the field holds besides its "not set" mark; none when
    // the mark is its minimum and every value above it counts.
    virtual std::optional<double> leastShown() const;
    // What text reads as, once the mark, the field's own unit and text typed
    // after them are set apart. cleaned, when given, is text with them
    // moved where they belong, and pos moves with it.
    TypedNumber typed(const QString& text, QString* cleaned = nullptr, int* pos = nullptr) const;
    // The number text stands for, rounded to the field's decimals; none when
    // it stands for none.
    std::optional<double> typedValue(const QString& text) const;

private:
    bool showsMarkText(const QString& text) const;
    int fieldDecimals() const;
    double rounded(double v) const;
    bool holds(double v) const;
    double nearestHeld(double v) const;
    QString textFor(double v) const;
    // The text as it stands when it is one the field does not take as it is.
    std::optional<QString> untakenText() const;
    void tellCorrection(const std::optional<QString>& before);
    QString noteFor(const QString& before, const QString& shown) const;
    void withdrawNote();

    QString m_correction;
    // The note told and not taken back yet.
    QString m_standing;
};

extern template class RangedSpinBox<QDoubleSpinBox>;
extern template class RangedSpinBox<QSpinBox>;

// Number fields that decide what the mouse wheel does. A wheel event they do
// not take is ignored, so it travels on and a surrounding scroll area scrolls.
// All four take focus by tab and click only: with the base class's wheel
// focus a wheel turn would focus the box before it decides. All four select
// their whole text when they take the focus (see selectAllOnFocus).

// Never changes its value by the wheel.
//
// The field's value is what its text shows. A text that holds no number the
// box takes (cleared down to its suffix, or an entry it refuses) leaves a box
// with a mark for "not set" (its special value text) at that mark when it is
// interpreted, on Enter or on leaving the field, instead of bringing back the
// value it had before. A box without such a mark cannot be empty: there the
// value it keeps comes back into view, and the user is told.
class NoScrollSpinBox : public RangedSpinBox<QDoubleSpinBox> {
public:
    explicit NoScrollSpinBox(QWidget* parent = nullptr);

    // The number the field takes for what it shows: none while its text
    // holds none the box takes, or shows the "not set" mark; a number past
    // the range is the end of it the box brings it to. A zero the user typed
    // stays a zero after the box shows it as that mark.
    std::optional<double> reading() const;
    // Takes the text as the value, as Enter does, and returns the reading.
    std::optional<double> takeReading();

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool showsMark(const QString& text) const;
    // Whether text, fixed up as the box fixes it, is one the box can take.
    bool takes(QString& text) const;
    bool zeroTyped = false;
};

// A NoScrollSpinBox for a value that may not be known yet: 0 stands for
// "not set" and shows as "–"; any value it holds is at least `least`. Steps
// go from "not set" straight to `least` and back, and a typed value between
// the two is raised to `least`.
class UnsetSpinBox : public NoScrollSpinBox {
public:
    UnsetSpinBox(double least, double max, QWidget* parent = nullptr);

    double least() const { return m_least; }
    void stepBy(int steps) override;

protected:
    std::optional<double> leastShown() const override { return m_least; }

private:
    double m_least;
};

class NoScrollIntSpinBox : public RangedSpinBox<QSpinBox> {
public:
    explicit NoScrollIntSpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Takes the wheel only while it has the keyboard focus.
class WheelWhenFocusedSpinBox : public RangedSpinBox<QDoubleSpinBox> {
public:
    explicit WheelWhenFocusedSpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class WheelWhenFocusedIntSpinBox : public RangedSpinBox<QSpinBox> {
public:
    explicit WheelWhenFocusedIntSpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Makes box select its whole text whenever it takes the focus by the mouse,
// the keyboard or the program, so that typing replaces what it shows (a
// special value such as "—" included). A click selects when the button is
// released, unless the user dragged out a selection of their own; a click
// into a box that already has the focus places the cursor as usual.
void selectAllOnFocus(QAbstractSpinBox* box);

// What box holds once v is written into it: QDoubleSpinBox rounds to its
// decimals the way QString::number does, then keeps the value in its range.
// A field that still holds this for a value has not been changed by the user.
double shownValue(const QDoubleSpinBox* box, double v);
