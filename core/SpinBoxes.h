#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

class QAbstractSpinBox;

// Number fields that decide what the mouse wheel does. A wheel event they do
// not take is ignored, so it travels on and a surrounding scroll area scrolls.
// All four take focus by tab and click only: with the base class's wheel
// focus a wheel turn would focus the box before it decides. All four select
// their whole text when they take the focus (see selectAllOnFocus).

// Never changes its value by the wheel.
class NoScrollSpinBox : public QDoubleSpinBox {
public:
    explicit NoScrollSpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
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
