#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

// Number fields that decide what the mouse wheel does. A wheel event they do
// not take is ignored, so it travels on and a surrounding scroll area scrolls.

// Never changes its value by the wheel.
class NoScrollSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class NoScrollIntSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Takes the wheel only while it has the keyboard focus.
class WheelWhenFocusedSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class WheelWhenFocusedIntSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
