#include "SpinBoxes.h"

#include <QWheelEvent>

void NoScrollSpinBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void NoScrollIntSpinBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void WheelWhenFocusedSpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QAbstractSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void WheelWhenFocusedIntSpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QAbstractSpinBox::wheelEvent(event);
    else
        event->ignore();
}
