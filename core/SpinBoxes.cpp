#include "SpinBoxes.h"

#include "NoteWithdrawnEvent.h"
#include "TypedNumber.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHideEvent>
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
    // The window's note goes once the field shows a value it takes as it is,
    // whoever put it there: the line edit tells of what is typed, the box
    // of a value set (it writes that into the line edit silently).
    const auto shown = [this](const QString& text) {
        if (m_standing.isEmpty())
            return;
        QString copy = text;
        int pos = 0;
        if (validate(copy, pos) == QValidator::Acceptable)
            withdrawNote();
    };
    QObject::connect(this->lineEdit(), &QLineEdit::textChanged, this, shown);
    QObject::connect(this, &Base::textChanged, this,
                     [this, shown] { shown(this->lineEdit()->displayText()); });
}

template <typename Base> bool RangedSpinBox<Base>::showsMarkText(const QString& text) const
{
    return !this->specialValueText().isEmpty() && text == this->specialValueText();
}

template <typename Base> int RangedSpinBox<Base>::fieldDecimals() const
{
    if constexpr (std::is_same_v<Base, QDoubleSpinBox>)
        return this->decimals();
    return 0;
}

template <typename Base> double RangedSpinBox<Base>::rounded(double v) const
{
    // As QDoubleSpinBox rounds a value it is given. A value above the mark
    // that rounds onto it was typed as a value, not as "not set": it stays
    // below the least value, and is told so.
    const double r = QString::number(v, 'f', fieldDecimals()).toDouble();
    return leastShown() && v > this->minimum() && r <= this->minimum() ? v : r;
}

template <typename Base> bool RangedSpinBox<Base>::holds(double v) const
{
    const double min = this->minimum();
    const std::optional<double> least = leastShown();
    return v >= min && v <= double(this->maximum()) && !(least && v > min && v < *least);
}

template <typename Base> double RangedSpinBox<Base>::nearestHeld(double v) const
{
    const double min = this->minimum();
    const std::optional<double> least = leastShown();
    if (least && v > min && v < *least)
        return *least;
    return std::clamp(v, min, double(this->maximum()));
}

template <typename Base> QString RangedSpinBox<Base>::textFor(double v) const
{
    return this->prefix() + this->textFromValue(decltype(this->value())(v)) + this->suffix();
}

template <typename Base>
TypedNumber RangedSpinBox<Base>::typed(const QString& text, QString* cleaned, int* pos) const
{
    QString s = text;
    int at = pos ? *pos : 0;
    const auto cut = [&s, &at](qsizetype from, qsizetype n) {
        s.remove(from, n);
        if (at > from)
            at -= int(std::min<qsizetype>(n, at - from));
    };
    const QString& prefix = this->prefix();
    const QString& suffix = this->suffix();
    const QString& mark = this->specialValueText();
    if (!prefix.isEmpty() && s.startsWith(prefix))
        cut(0, prefix.size());
    if (!suffix.isEmpty() && s.endsWith(suffix))
        cut(s.size() - suffix.size(), suffix.size());
    // Digits typed after the mark or after the unit (a second click puts
    // the cursor there) belong to the number.
    bool moved = false;
    for (qsizetype k; !mark.isEmpty() && (k = s.indexOf(mark)) >= 0; moved = true)
        cut(k, mark.size());
    for (qsizetype k; !suffix.trimmed().isEmpty() && (k = s.indexOf(suffix)) >= 0; moved = true)
        cut(k, suffix.size());
    if (cleaned)
        *cleaned = moved ? prefix + s + suffix : text;
    if (pos && moved)
        *pos = at + int(prefix.size());
    TypedNumber t = TypedNumber::read(s, suffix.trimmed(), this->locale());
    // A field of whole numbers takes no fraction of three digits: "2,000"
    // there is two thousand.
    if (t.kind == TypedNumber::Kind::Ambiguous && fieldDecimals() == 0) {
        t.kind = TypedNumber::Kind::Number;
        for (QChar c : t.number) {
            if (c == QLatin1Char('.') || c == QLatin1Char(','))
                t.groupTaken = QString(c);
        }
    }
    return t;
}

template <typename Base>
std::optional<double> RangedSpinBox<Base>::typedValue(const QString& text) const
{
    if (showsMarkText(text))
        return std::nullopt;
    const TypedNumber t = typed(text);
    if (!t.value || (t.kind != TypedNumber::Kind::Number && t.kind != TypedNumber::Kind::Partial))
        return std::nullopt;
    return rounded(*t.value);
}

template <typename Base>
QValidator::State RangedSpinBox<Base>::validate(QString& input, int& pos) const
{
    if (showsMarkText(input))
        return QValidator::Acceptable;
    const TypedNumber t = typed(input, &input, &pos);
    switch (t.kind) {
    case TypedNumber::Kind::Invalid:
        return QValidator::Invalid;
    case TypedNumber::Kind::Number: {
        // As the field writes a number it holds: taken as it is typed. The
        // rest is read when the field takes it (fixup).
        if (!t.plain || !holds(*t.value) || rounded(*t.value) != *t.value)
            return QValidator::Intermediate;
        QString copy = input;
        int at = pos;
        return Base::validate(copy, at) == QValidator::Acceptable ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
    }
    default:
        // A number part typed, one to be read or told on Enter, or nothing.
        return QValidator::Intermediate;
    }
}

template <typename Base> void RangedSpinBox<Base>::fixup(QString& input) const
{
    if (const std::optional<double> v = typedValue(input))
        input = textFor(nearestHeld(*v));
    // Anything else stays as it is, so the field keeps its value.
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
QString RangedSpinBox<Base>::noteFor(const QString& before, const QString& shown) const
{
    const bool leftEmpty = showsMarkText(shown);
    const TypedNumber t = typed(before);
    QString name = fieldName(this);
    if (name.isEmpty())
        name = QStringLiteral("The field");
    const QString outcome =
        leftEmpty ? QStringLiteral("it is left empty") : QStringLiteral("it shows %1").arg(shown);
    const QString unit = this->suffix().trimmed();
    QLocale locale = this->locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString quoted = before;
    if (!this->prefix().isEmpty() && quoted.startsWith(this->prefix()))
        quoted.remove(0, this->prefix().size());
    if (!this->suffix().isEmpty() && quoted.endsWith(this->suffix()))
        quoted.chop(this->suffix().size());
    quoted = quoted.trimmed();

    switch (t.kind) {
    case TypedNumber::Kind::Number:
    case TypedNumber::Kind::Partial: {
        if (!t.value)
            break;
        const double v = rounded(*t.value);
        if (!holds(v)) {
            const QString top = this->textFromValue(this->maximum()) + this->suffix();
            const std::optional<double> least = leastShown();
            const QString range =
                least
                    ? QStringLiteral("%1%2 to %3")
                          .arg(this->prefix(), this->textFromValue(decltype(this->value())(*least)),
                               this->prefix() + top)
                    : QStringLiteral("up to %1").arg(this->prefix() + top);
            return QStringLiteral("%1 takes %2: %3 is out of range, so %4.")
                .arg(name, range, t.number,
                     leftEmpty ? QStringLiteral("it is left empty")
                               : QStringLiteral("it shows %1").arg(shown));
        }
        QStringList how;
        if (!t.separatorTaken.isEmpty())
            how << QStringLiteral("\"%1\" read as the decimal separator").arg(t.separatorTaken);
        if (!t.groupTaken.isEmpty())
            how << QStringLiteral("\"%1\" read as a thousands separator").arg(t.groupTaken);
        if (v != *t.value) {
            const int d = fieldDecimals();
            how << (d == 0 ? QStringLiteral("rounded to a whole number")
                           : QStringLiteral("rounded to %1 decimal%2")
                                 .arg(d)
                                 .arg(d == 1 ? QString() : QStringLiteral("s")));
        }
        if (how.isEmpty())
            return QString();
        return QStringLiteral("%1: %2 is read as %3 (%4).")
            .arg(name, t.number,
                 leftEmpty ? textFor(this->minimum()) + QStringLiteral(", so it is left empty")
                           : shown,
                 how.join(QStringLiteral(", ")));
    }
    case TypedNumber::Kind::Ambiguous:
        return QStringLiteral("%1: %2 could be %3 or %4, so %5. Type it without a thousands "
                              "separator.")
            .arg(name, t.number, locale.toString(*t.value, 'f', QLocale::FloatingPointShortest),
                 locale.toString(t.fraction, 'f', QLocale::FloatingPointShortest), outcome);
    case TypedNumber::Kind::OtherUnit:
        if (unit.isEmpty())
            return QStringLiteral("%1 takes a number without a unit: %2 is not read, so %3.")
                .arg(name, quoted, outcome);
        return QStringLiteral("%1 is in %2: %3 is not read, so %4.")
            .arg(name, unit, quoted, outcome);
    case TypedNumber::Kind::Empty:
        // Clearing a field that has a mark for "not set" is what the user meant.
        return leftEmpty
                   ? QString()
                   : QStringLiteral("%1 cannot be left empty, so it keeps %2.").arg(name, shown);
    default:
        break;
    }
    return QStringLiteral("%1: %2 is not a number, so %3.").arg(name, quoted, outcome);
}

template <typename Base>
void RangedSpinBox<Base>::tellCorrection(const std::optional<QString>& before)
{
    const QString shown = this->lineEdit()->displayText();
    if (!before || *before == shown)
        return;
    const QString note = noteFor(*before, shown);
    if (note.isEmpty())
        return;
    m_correction = note;
    m_standing = note;
    QStatusTipEvent tip(note);
    QCoreApplication::sendEvent(this, &tip);
}

template <typename Base> void RangedSpinBox<Base>::withdrawNote()
{
    if (m_standing.isEmpty())
        return;
    NoteWithdrawnEvent withdrawn(std::exchange(m_standing, QString()));
    QCoreApplication::sendEvent(this, &withdrawn);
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

template <typename Base> void RangedSpinBox<Base>::hideEvent(QHideEvent* event)
{
    Base::hideEvent(event);
    // The user has moved on from the page the field stands on.
    if (!event->spontaneous())
        withdrawNote();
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
            zeroTyped = typedValue(text) == std::optional<double>(0.0);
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
        typedValue(shown) != std::optional<double>(0.0))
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

double shownValue(const QDoubleSpinBox* box, double v)
{
    const double rounded = QString::number(v, 'f', box->decimals()).toDouble();
    return std::clamp(rounded, box->minimum(), box->maximum());
}
