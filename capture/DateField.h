#pragma once

#include <QDateEdit>

// A date field that Tab and Backtab leave for the next or previous field, as
// in the rest of a form; QDateEdit would step through its parts, and the text
// typed for the next field would land in the date. The parts stay a click or
// an arrow key away.
class DateField : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool event(QEvent* event) override;
};
