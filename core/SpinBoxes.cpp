#include "SpinBoxes.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

bool holdsZero(QString text, const QString& prefix, const QString& suffix, const QLocale& locale)
{
    if (text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (text.endsWith(suffix))
        text.chop(suffix.size());
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    return ok && v == 0;
}

// Watches a box and its line edit. The box takes the focus (its line edit
// proxies to it) before the click reaches the line edit, which then places
// its cursor and drops any selection; so a click selects on release.
class SelectAllOnFocus : public QObject {
public:
    explicit SelectAllOnFocus(QAbstractSpinBox* box) : QObject(box), box(box)
    {
        box->installEventFilter(this);
        edit = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        if (edit)
            edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box && event->type() == QEvent::FocusIn) {
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
                selectOnRelease = true;
                break;
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason:
                selectOnRelease = false;
                box->selectAll();
                break;
            default:
                // Back from a menu, a popup or another window: the cursor
                // stays where the user left it.
                break;
            }
        } else if (watched == box && event->type() == QEvent::FocusOut) {
            selectOnRelease = false;
        } else if (watched == edit && event->type() == QEvent::MouseButtonRelease &&
                   selectOnRelease) {
            selectOnRelease = false;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                !edit->hasSelectedText())
                box->selectAll();
        }
        return false;
    }

private:
    QAbstractSpinBox* box;
    QLineEdit* edit = nullptr;
    bool selectOnRelease = false;
};

} // namespace

void selectAllOnFocus(QAbstractSpinBox* box)
{
    if (box)
        new SelectAllOnFocus(box);
}

NoScrollSpinBox::NoScrollSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    selectAllOnFocus(this);
    // A typed zero shows as the "not set" mark once interpreted; what it was
    // is known only from the text it replaced.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showsMark(text))
            zeroTyped = holdsZero(text, prefix(), suffix(), locale());
    });
}

bool NoScrollSpinBox::showsMark(const QString& text) const
{
    return !specialValueText().isEmpty() && text == specialValueText();
}

QValidator::State NoScrollSpinBox::validate(QString& input, int& pos) const
{
    // The line edit's own validator takes the mark; the box's interpretation
    // must too, or a text fixed up to it would not be taken.
    return showsMark(input) ? QValidator::Acceptable : QDoubleSpinBox::validate(input, pos);
}

void NoScrollSpinBox::fixup(QString& input) const
{
    QDoubleSpinBox::fixup(input);
    int pos = 0;
    if (!specialValueText().isEmpty() && validate(input, pos) != QValidator::Acceptable)
        input = specialValueText();
}

double NoScrollSpinBox::valueFromText(const QString& text) const
{
    return showsMark(text) ? minimum() : QDoubleSpinBox::valueFromText(text);
}

bool NoScrollSpinBox::takes(QString& text) const
{
    int pos = 0;
    if (validate(text, pos) == QValidator::Acceptable)
        return true;
    fixup(text);
    return validate(text, pos) == QValidator::Acceptable;
}

std::optional<double> NoScrollSpinBox::reading() const
{
    if (zeroTyped)
        return 0.0;
    QString text = lineEdit()->displayText();
    if (!takes(text) || showsMark(text))
        return std::nullopt;
    return valueFromText(text);
}

std::optional<double> NoScrollSpinBox::takeReading()
{
    QString text = lineEdit()->displayText();
    if (takes(text))
        interpretText();
    return reading();
}

NoScrollIntSpinBox::NoScrollIntSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    selectAllOnFocus(this);
}

WheelWhenFocusedSpinBox::WheelWhenFocusedSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    selectAllOnFocus(this);
}

WheelWhenFocusedIntSpinBox::WheelWhenFocusedIntSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    selectAllOnFocus(this);
}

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

UnsetSpinBox::UnsetSpinBox(double least, double max, QWidget* parent)
    : NoScrollSpinBox(parent), m_least(least)
{
    setRange(0, max);
    setSpecialValueText(QStringLiteral("–"));
    setValue(0);
}

void UnsetSpinBox::stepBy(int steps)
{
    const double v = value();
    if (steps > 0 && v < m_least)
        setValue(m_least);
    else if (steps < 0 && v + steps * singleStep() < m_least)
        setValue(v > m_least ? m_least : 0);
    else
        NoScrollSpinBox::stepBy(steps);
}

QValidator::State UnsetSpinBox::validate(QString& input, int& pos) const
{
    const QValidator::State state = NoScrollSpinBox::validate(input, pos);
    if (state != QValidator::Acceptable || input == specialValueText())
        return state;
    const double v = valueFromText(input);
    return v > 0 && v < m_least ? QValidator::Intermediate : state;
}

void UnsetSpinBox::fixup(QString& input) const
{
    const double v = valueFromText(input);
    if (v > 0 && v < m_least)
        input = prefix() + textFromValue(m_least) + suffix();
    else
        NoScrollSpinBox::fixup(input);
}

double shownValue(const QDoubleSpinBox* box, double v)
{
    const double rounded = QString::number(v, 'f', box->decimals()).toDouble();
    return std::clamp(rounded, box->minimum(), box->maximum());
}
