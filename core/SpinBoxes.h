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
