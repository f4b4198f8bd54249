#include "TypedNumber.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Only ASCII digits count, so digits of other scripts end the body and fall into the tail.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSign(QChar c, const QLocale& locale)
{
    // U+2212 is the minus a pasted text from a document often holds.
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(0x2212) ||
           QString(c) == locale.negativeSign() || QString(c) == locale.positiveSign();
}

// A plus of any kind sets no minus, though isSign accepts it.
bool isMinus(QChar c, const QLocale& locale)
{
    return c == QLatin1Char('-') || c == QChar(0x2212) || QString(c) == locale.negativeSign();
}

bool allDigits(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), isDigit);
}

// Groups that read as thousands: a first of one to three digits that does
// not start with 0, then threes.
bool thousands(const QStringList& groups)
{
    // A single group is no thousands pattern: "1234" splits into one part.
    if (groups.size() < 2)
        return false;
    const QString& first = groups.first();
    // Rejects "0,123" (leading zero) and "1234,567" (first group of four).
    if (first.isEmpty() || first.size() > 3 || first.startsWith(QLatin1Char('0')))
        return false;
    // {"12","345","678"} passes; {"12","34"} fails on the second group's size.
    return std::all_of(groups.cbegin() + 1, groups.cend(),
                       [](const QString& g) { return g.size() == 3 && allDigits(g); }) &&
           allDigits(first);
}

} // namespace

TypedNumber TypedNumber::read(const QString& text, const QString& unit, const QLocale& locale)
{
    TypedNumber t;
    // Trimming makes s differ from text when spaces surround it, which later rules out plain.
    const QString s = text.trimmed();
    // The unit alone, like nothing at all, gives Empty with no value.
    if (s.isEmpty() || (!unit.isEmpty() && s == unit))
        return t;

    // A decimal point longer than one character falls back to '.'.
    const QChar point =
        locale.decimalPoint().size() == 1 ? locale.decimalPoint().at(0) : QLatin1Char('.');
    // The locale's thousands separator, and whichever of the two usual
    // decimal separators the locale does not use: both stand between digits.
    const QChar other = point == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // A group separator longer than one character falls back to the other decimal separator.
    const QChar group = locale.groupSeparator().size() == 1 ? locale.groupSeparator().at(0) : other;
    const auto isGroup = [&](QChar c) { return c == other || c == group; };

    qsizetype i = 0;
    bool negative = false;
    bool signTyped = false;
    // Only one leading sign is taken; a second one stops the body and lands in the tail.
    if (i < s.size() && isSign(s.at(i), locale)) {
        negative = isMinus(s.at(i), locale);
        signTyped = true;
        ++i;
    }
    const qsizetype bodyStart = i;
    while (i < s.size() && (isDigit(s.at(i)) || s.at(i) == point || isGroup(s.at(i))))
        ++i;
    const QString body = s.mid(bodyStart, i - bodyStart);
    bool exponentTyped = false;
    QString exponent;
    // An e counts as an exponent only when it is followed by the end, a digit or a sign, so "5eV"
    // keeps "eV" as its tail while "2e" is an exponent still being typed.
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E')) &&
        (i + 1 == s.size() || isDigit(s.at(i + 1)) || isSign(s.at(i + 1), locale))) {
        exponentTyped = true;
        ++i;
        // A plus in the exponent is dropped; only a minus is kept.
        if (i < s.size() && isSign(s.at(i), locale)) {
            if (isMinus(s.at(i), locale))
                exponent += QLatin1Char('-');
            ++i;
        }
        const qsizetype digitsStart = i;
        while (i < s.size() && isDigit(s.at(i)))
            ++i;
        exponent += s.mid(digitsStart, i - digitsStart);
    }
    t.number = s.left(i).trimmed();
    const QString tail = s.mid(i).trimmed();
    const bool hasDigit = std::any_of(body.cbegin(), body.cend(), isDigit);

    // Only the body is checked for digits: "-" and "," give Partial, while "-x" gives Invalid.
    if (!hasDigit) {
        if (!tail.isEmpty()) {
            t.kind = Kind::Invalid;
        } else {
            // A sign or a separator on its own begins a number.
            t.kind = Kind::Partial;
        }
        return t;
    }

    // The whole and fractional digits, the separators resolved.
    QString whole;
    QString fraction;
    bool open = false; // a separator with nothing after it yet
    const qsizetype points = body.count(point);
    qsizetype groups = 0;
    for (QChar c : body)
        groups += isGroup(c) ? 1 : 0;
    // Both group characters become ',' before splitting, so "1.234,567" splits into three parts.
    const auto splitGroups = [&](const QString& part) {
        QString copy = part;
        for (QChar& c : copy) {
            if (isGroup(c))
                c = QLatin1Char(',');
        }
        return copy.split(QLatin1Char(','));
    };

    // "12.5" splits into whole 12 and fraction 5; "12." leaves the fraction open, which gives
    // Partial.
    if (groups == 0 && points <= 1) {
        const qsizetype at = body.indexOf(point);
        whole = at < 0 ? body : body.left(at);
        fraction = at < 0 ? QString() : body.mid(at + 1);
        open = at >= 0 && fraction.isEmpty();
    } else if (groups == 0) {
        // The decimal separator repeated: the other usual thousands groups.
        const QStringList parts = body.split(point);
        // English "1.234.567" gives whole 1234567 with groupTaken "."; "1.2.3" is Unreadable;
        // "1.234." ends in an empty part and gives Partial.
        if (!thousands(parts)) {
            t.kind = parts.last().isEmpty() ? Kind::Partial : Kind::Unreadable;
            return t;
        }
        whole = parts.join(QString());
        t.groupTaken = QString(point);
    } else if (points == 0) {
        const QStringList parts = splitGroups(body);
        if (groups == 1) {
            whole = parts.at(0);
            const QString after = parts.at(1);
            if (after.isEmpty()) {
                open = true;
            } else if (after.size() == 3 && thousands(parts)) {
                t.kind = Kind::Ambiguous;
                t.value = (negative ? -1 : 1) * (whole + after).toDouble();
                t.fraction = (negative ? -1 : 1) * (whole + QLatin1Char('.') + after).toDouble();
                return t;
            } else {
                // "5,6" in English reads as 5.6, recording "," as separatorTaken.
                fraction = after;
                t.separatorTaken = QString(body.at(whole.size()));
            }
        } else if (thousands(parts)) {
            // "1,234,567" gives 1234567; "1,2,3" is Unreadable, and a trailing empty group gives
            // Partial.
            whole = parts.join(QString());
        } else {
            t.kind = parts.last().isEmpty() ? Kind::Partial : Kind::Unreadable;
            return t;
        }
    } else {
        const qsizetype at = body.lastIndexOf(point);
        qsizetype lastGroup = -1;
        qsizetype firstGroup = -1;
        for (qsizetype k = 0; k < body.size(); ++k) {
            if (isGroup(body.at(k))) {
                lastGroup = k;
                if (firstGroup < 0)
                    firstGroup = k;
            }
        }
        // The point comes after every group, and the part before it reads as thousands.
        if (points == 1 && lastGroup < at && thousands(splitGroups(body.left(at)))) {
            // 1,234.5 in the locale's own writing.
            whole = splitGroups(body.left(at)).join(QString());
            fraction = body.mid(at + 1);
            open = fraction.isEmpty();
        } else if (groups == 1 && firstGroup > at &&
                   thousands(body.left(firstGroup).split(point))) {
            // 1.234,5 where the locale writes 1,234.5: the other writing.
            whole = body.left(firstGroup).split(point).join(QString());
            fraction = body.mid(firstGroup + 1);
            open = fraction.isEmpty();
            t.separatorTaken = QString(body.at(firstGroup));
        } else {
            t.kind = Kind::Unreadable;
            return t;
        }
    }

    // An empty whole becomes "0", so ".5" is parsed as "0.5".
    QString c = QStringLiteral("%1%2").arg(negative ? QStringLiteral("-") : QString(),
                                           whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty())
        c += QLatin1Char('.') + fraction;
    // An exponent of "" or "-" is left off: "2e" gives value 2 as Partial.
    const bool exponentOpen =
        exponentTyped && (exponent.isEmpty() || exponent == QLatin1String("-"));
    if (exponentTyped && !exponentOpen)
        c += QLatin1Char('e') + exponent;
    bool ok = false;
    const double v = c.toDouble(&ok);
    // Overflow such as "1e999" gives Unreadable rather than an infinite value.
    if (!ok || !std::isfinite(v)) {
        t.kind = Kind::Unreadable;
        return t;
    }
    t.value = v;
    t.kind = open || exponentOpen ? Kind::Partial : Kind::Number;
    // A sign counts as plain only when it is the locale's own negative sign, so a typed plus or
    // U+2212 makes the text not plain.
    t.plain = t.kind == Kind::Number && groups == 0 && points <= 1 && !exponentTyped &&
              (!signTyped || (negative && s.at(0) == locale.negativeSign().at(0))) &&
              tail.isEmpty() && s == text && t.separatorTaken.isEmpty() && t.groupTaken.isEmpty();

    if (!tail.isEmpty()) {
        if (!unit.isEmpty() && tail.compare(unit, Qt::CaseInsensitive) == 0) {
            // The field's own unit: it stands after the number anyway.
        } else if (!unit.isEmpty() && unit.startsWith(tail, Qt::CaseInsensitive)) {
            t.kind = Kind::Partial;
        } else if (!isDigit(tail.at(0)) && !isSign(tail.at(0), locale) && tail.at(0) != point &&
                   !isGroup(tail.at(0)) && tail.size() <= 16) {
            t.kind = Kind::OtherUnit;
            t.unit = tail;
        } else {
            // A tail such as "6" in "5 6" is Invalid, and the value is cleared.
            t.kind = Kind::Invalid;
            t.value.reset();
        }
    }
    return t;
}
