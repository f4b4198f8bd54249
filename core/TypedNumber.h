#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// What a person typed into a number field, read as they would mean it: a
// sign, the locale's decimal separator, an exponent ("1e3", "5e-1"), the
// locale's thousands groups, the other usual decimal separator where it can
// only be one ("5,6" in English, "5.6" in German), and the field's own unit
// after the number. What could be meant two ways is not guessed: one
// separator before exactly three digits ("5,600") could be thousands or a
// fraction.
struct TypedNumber {
    enum class Kind {
        Empty,      // nothing, or the field's unit alone
        Partial,    // still being typed: a sign alone, a trailing separator or
                    // exponent, the field's unit part way; value holds what stands
        Number,     // value holds it
        Ambiguous,  // value is the thousands reading, fraction the other
        OtherUnit,  // a number with a unit that is not the field's (unit)
        Unreadable, // number characters that make no number ("1,2,3")
        Invalid     // characters no number has
    };
    Kind kind = Kind::Empty;
    // The number as typed, before any rounding.
    std::optional<double> value;
    double fraction = 0;
    // The number as it was typed, to quote back.
    QString number;
    QString unit;
    // The separator read as the decimal one where the locale's is another.
    QString separatorTaken;
    // The locale's decimal separator read as a thousands one ("1.234.567"
    // in English).
    QString groupTaken;
    // Written as a field writes numbers: digits, a minus and the locale's
    // decimal separator with digits after it, nothing else.
    bool plain = false;

    // text is what stands between the field's prefix and suffix; unit is the
    // field's own, without spaces.
    static TypedNumber read(const QString& text, const QString& unit, const QLocale& locale);
};
