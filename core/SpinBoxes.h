#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

class QAbstractSpinBox;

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
// value it keeps comes back into view.
class NoScrollSpinBox : public QDoubleSpinBox {
public:
    explicit NoScrollSpinBox(QWidget* parent = nullptr);

    // The number the field shows: none while its text holds none the box
    // takes, or shows the "not set" mark. A zero the user typed stays a zero
    // after the box shows it as that mark.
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
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    double m_least;
};

class NoScrollIntSpinBox : public QSpinBox {
public:
    explicit NoScrollIntSpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Takes the wheel only while it has the keyboard focus.
class WheelWhenFocusedSpinBox : public QDoubleSpinBox {
public:
    explicit WheelWhenFocusedSpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class WheelWhenFocusedIntSpinBox : public QSpinBox {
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
