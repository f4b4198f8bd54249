#include "SpinBoxes.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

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

// A caption as the user reads it: without markup, colons or a trailing
// space; empty when it holds no letter (a lone dash between two fields).
QString captionText(QString name)
{
    if (Qt::mightBeRichText(name))
        name.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    name = name.simplified();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    name = name.trimmed();
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); })
               ? name
               : QString();
}

// The caption a form gives the field, or the row it stands in; empty when
// it stands in no captioned row. *own tells whether the caption is the
// field's own rather than its row's.
QString formCaption(const QWidget* box, bool* own)
{
    for (const QWidget* w = box; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        for (const QFormLayout* form : parent->findChildren<QFormLayout*>()) {
            const auto* label =
                qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(w)));
            if (!label)
                continue;
            *own = w == box;
            return captionText(label->text());
        }
    }
    return QString();
}

// The caption before the field in the row of widgets it stands in ("Added
// mass:" [field], "Min:" [field]), passing over other fields and a dash
// between two of them; empty when there is none.
QString rowCaption(const QWidget* box)
{
    const QWidget* parent = box->parentWidget();
    if (!parent)
        return QString();
    QList<const QBoxLayout*> rows;
    if (const auto* top = qobject_cast<const QBoxLayout*>(parent->layout()))
        rows.append(top);
    for (const QBoxLayout* row : parent->findChildren<QBoxLayout*>())
        rows.append(row);
    for (const QBoxLayout* row : rows) {
        if (row->direction() != QBoxLayout::LeftToRight &&
            row->direction() != QBoxLayout::RightToLeft)
            continue;
        const int at = row->indexOf(const_cast<QWidget*>(box));
        if (at < 0)
            continue;
        for (int i = at - 1; i >= 0; --i) {
            const auto* label = qobject_cast<const QLabel*>(row->itemAt(i)->widget());
            if (!label)
                continue;
            const QString name = captionText(label->text());
            if (!name.isEmpty())
                return name;
        }
        return QString();
    }
    return QString();
}

// What the user knows the field by: its accessible name when it has one,
// else the caption of its form row and of its place in that row ("SPL
// Response Min"); empty when nothing names it.
QString fieldName(const QWidget* box)
{
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    bool own = false;
    const QString row = formCaption(box, &own);
    if (own)
        return row;
    const QString inRow = rowCaption(box);
    if (row.isEmpty() || inRow.isEmpty())
        return row.isEmpty() ? inRow : row;
    return row + QLatin1Char(' ') + inRow;
}

} // namespace

template <typename Base> RangedSpinBox<Base>::RangedSpinBox(QWidget* parent) : Base(parent)
{
    // A note holds until the user types into the field again.
    QObject::connect(this->lineEdit(), &QLineEdit::textEdited, this,
                     [this] { m_correction.clear(); });
}

template <typename Base>
std::optional<double> RangedSpinBox<Base>::typedNumber(const QString& text) const
{
    QString s = text;
    if (!this->specialValueText().isEmpty() && s == this->specialValueText())
        return std::nullopt;
    if (!this->prefix().isEmpty() && s.startsWith(this->prefix()))
        s.remove(0, this->prefix().size());
    if (!this->suffix().isEmpty() && s.endsWith(this->suffix()))
        s.chop(this->suffix().size());
    s = s.trimmed();
    const QLocale l = this->locale();
    s.remove(l.groupSeparator());
    // Digits with a sign and a decimal point at most, and no more decimals
    // than the field shows: those it refuses as they are typed.
    int decimals = 0;
    if constexpr (std::is_same_v<Base, QDoubleSpinBox>)
        decimals = this->decimals();
    const QString point = l.decimalPoint();
    const qsizetype at = s.indexOf(point);
    const QString whole = at < 0 ? s : s.left(at);
    const QString fraction = at < 0 ? QString() : s.mid(at + point.size());
    if (at >= 0 && decimals == 0)
        return std::nullopt;
    if (fraction.size() > decimals)
        return std::nullopt;
    const QString sign = l.negativeSign();
    const QString plus = l.positiveSign();
    QString digits = whole;
    if (digits.startsWith(sign))
        digits.remove(0, sign.size());
    else if (digits.startsWith(plus))
        digits.remove(0, plus.size());
    const auto allDigits = [](const QString& part) {
        return std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
    };
    if (digits.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!allDigits(digits) || !allDigits(fraction))
        return std::nullopt;
    bool ok = false;
    const double v = l.toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

template <typename Base>
QValidator::State RangedSpinBox<Base>::validate(QString& input, int& pos) const
{
    const QValidator::State state = Base::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    // A number past the range can still be typed; the field brings it back
    // when it takes it.
    const std::optional<double> v = typedNumber(input);
    return v && (*v < this->minimum() || *v > this->maximum()) ? QValidator::Intermediate : state;
}

template <typename Base> void RangedSpinBox<Base>::fixup(QString& input) const
{
    const std::optional<double> v = typedNumber(input);
    if (v && (*v < this->minimum() || *v > this->maximum())) {
        const auto limit = *v < this->minimum() ? this->minimum() : this->maximum();
        input = this->prefix() + this->textFromValue(limit) + this->suffix();
        return;
    }
    Base::fixup(input);
}

template <typename Base> std::optional<QString> RangedSpinBox<Base>::untakenText() const
{
    QString text = this->lineEdit()->displayText();
    int pos = this->lineEdit()->cursorPosition();
    const QString shown = text;
    if (validate(text, pos) == QValidator::Acceptable)
        return std::nullopt;
    return shown;
}

template <typename Base> std::optional<double> RangedSpinBox<Base>::leastShown() const
{
    if (!this->specialValueText().isEmpty())
        return std::nullopt;
    return double(this->minimum());
}

template <typename Base>
void RangedSpinBox<Base>::tellCorrection(const std::optional<QString>& before)
{
    const QString shown = this->lineEdit()->displayText();
    if (!before || *before == shown)
        return;
    const bool leftEmpty = !this->specialValueText().isEmpty() && shown == this->specialValueText();
    const std::optional<double> typed = typedNumber(*before);
    QString name = fieldName(this);
    if (name.isEmpty())
        name = QStringLiteral("The field");
    QString note;
    if (typed) {
        const QString top = this->textFromValue(this->maximum()) + this->suffix();
        const std::optional<double> least = leastShown();
        const QString range =
            least ? QStringLiteral("%1%2 to %3")
                        .arg(this->prefix(), this->textFromValue(decltype(this->value())(*least)),
                             this->prefix() + top)
                  : QStringLiteral("up to %1").arg(this->prefix() + top);
        QString typedText = *before;
        if (!this->prefix().isEmpty() && typedText.startsWith(this->prefix()))
            typedText.remove(0, this->prefix().size());
        if (!this->suffix().isEmpty() && typedText.endsWith(this->suffix()))
            typedText.chop(this->suffix().size());
        note = QStringLiteral("%1 takes %2: %3 is out of range, so %4.")
                   .arg(name, range, typedText.trimmed(),
                        leftEmpty ? QStringLiteral("it is left empty")
                                  : QStringLiteral("it shows %1").arg(shown));
    } else if (!leftEmpty) {
        note = QStringLiteral("%1 cannot be left empty, so it keeps %2.").arg(name, shown);
    }
    // Clearing a field that has a mark for "not set" is what the user meant.
    if (note.isEmpty())
        return;
    m_correction = note;
    QStatusTipEvent tip(note);
    QCoreApplication::sendEvent(this, &tip);
}

template <typename Base> QString RangedSpinBox<Base>::takeCorrection()
{
    return std::exchange(m_correction, QString());
}

template <typename Base> void RangedSpinBox<Base>::interpretAndTell()
{
    const std::optional<QString> before = untakenText();
    this->interpretText();
    tellCorrection(before);
}

template <typename Base> void RangedSpinBox<Base>::stepBy(int steps)
{
    const std::optional<QString> before = untakenText();
    Base::stepBy(steps);
    tellCorrection(before);
}

template <typename Base> void RangedSpinBox<Base>::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Enter && event->key() != Qt::Key_Return) {
        Base::keyPressEvent(event);
        return;
    }
    const std::optional<QString> before = untakenText();
    Base::keyPressEvent(event);
    tellCorrection(before);
}

template <typename Base> void RangedSpinBox<Base>::focusOutEvent(QFocusEvent* event)
{
    const std::optional<QString> before = untakenText();
    Base::focusOutEvent(event);
    tellCorrection(before);
}

template class RangedSpinBox<QDoubleSpinBox>;
template class RangedSpinBox<QSpinBox>;

void selectAllOnFocus(QAbstractSpinBox* box)
{
    if (box)
        new SelectAllOnFocus(box);
}

NoScrollSpinBox::NoScrollSpinBox(QWidget* parent) : RangedSpinBox<QDoubleSpinBox>(parent)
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
    return showsMark(input) ? QValidator::Acceptable
                            : RangedSpinBox<QDoubleSpinBox>::validate(input, pos);
}

void NoScrollSpinBox::fixup(QString& input) const
{
    RangedSpinBox<QDoubleSpinBox>::fixup(input);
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
    const QString shown = lineEdit()->displayText();
    if (showsMark(shown))
        return zeroTyped ? std::optional<double>(0.0) : std::nullopt;
    QString text = shown;
    if (!takes(text))
        return std::nullopt;
    const double v = valueFromText(text);
    // A text the box takes at its minimum shows as the mark: only a zero
    // typed is a reading there.
    if (!specialValueText().isEmpty() && v == minimum() &&
        !holdsZero(shown, prefix(), suffix(), locale()))
        return std::nullopt;
    return v;
}

std::optional<double> NoScrollSpinBox::takeReading()
{
    QString text = lineEdit()->displayText();
    if (takes(text))
        interpretAndTell();
    return reading();
}

NoScrollIntSpinBox::NoScrollIntSpinBox(QWidget* parent) : RangedSpinBox<QSpinBox>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    selectAllOnFocus(this);
}

WheelWhenFocusedSpinBox::WheelWhenFocusedSpinBox(QWidget* parent)
    : RangedSpinBox<QDoubleSpinBox>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    selectAllOnFocus(this);
}

WheelWhenFocusedIntSpinBox::WheelWhenFocusedIntSpinBox(QWidget* parent)
    : RangedSpinBox<QSpinBox>(parent)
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
    // A step goes from what the text shows, brought into the range first.
    interpretAndTell();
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
