/*
 * Binds page widgets to BoxModel members through member pointers, with one widget pointer and its
 * matching member pointer set per binding. readFields, writeFields and clearFields each pick the
 * widget kind by testing real, then whole, and otherwise treat the binding as a choice. Reading
 * keeps any member whose value the widget still shows, and clearing skips bindings made with
 * kept().
 */
#include "FieldBinding.h"

#include "EnclosureFactories.h"
#include "SpinBoxes.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <algorithm>

FieldBinding FieldBinding::of(QDoubleSpinBox* spin, double BoxModel::*member, double cleared)
{
    // The cleared value is held as a double for every kind of field; the int overloads widen it
    // here and clearFields narrows it back.
    FieldBinding b;
    b.real = spin;
    b.realMember = member;
    b.cleared = cleared;
    return b;
}

FieldBinding FieldBinding::of(QSpinBox* spin, int BoxModel::*member, int cleared)
{
    FieldBinding b;
    b.whole = spin;
    b.wholeMember = member;
    b.cleared = cleared;
    return b;
}

FieldBinding FieldBinding::of(QComboBox* combo, int BoxModel::*member, int scale, int cleared)
{
    FieldBinding b;
    // For a choice, cleared is the index to show, not a member value: clearFields passes it on
    // without multiplying it by scale.
    b.choice = combo;
    b.wholeMember = member;
    b.scale = scale;
    b.cleared = cleared;
    return b;
}

FieldBinding FieldBinding::kept() const
{
    FieldBinding b = *this;
    b.clears = false;
    return b;
}

namespace {

int shownIndex(const QComboBox* choice, int member, int scale)
{
    // Integer division, then clamped to the list: with scale 10 and three entries, a member of 25
    // shows index 2, and so does one of 70.
    return std::clamp(member / scale, 0, choice->count() - 1);
}

int shownIndex(const FieldBinding& f, int member)
{
    return shownIndex(f.choice, member, f.scale);
}

} // namespace

void readField(const QDoubleSpinBox* spin, double& member)
{
    if (spin->value() != shownValue(spin, member))
        member = spin->value();
}

void readField(const QSpinBox* spin, int& member)
{
    // A member outside the range counts as unchanged while the field shows its nearest end: a
    // member of 20 in a 1–8 field shows 8 and stays 20 until the user picks another value.
    if (spin->value() != std::clamp(member, spin->minimum(), spin->maximum()))
        member = spin->value();
}

void readField(const QComboBox* choice, int& member, int scale)
{
    if (choice->currentIndex() != shownIndex(choice, member, scale))
        member = choice->currentIndex() * scale;
}

void readFields(const QList<FieldBinding>& fields, BoxModel& m)
{
    for (const FieldBinding& f : fields) {
        if (f.real)
            readField(f.real, m.*f.realMember);
        else if (f.whole)
            readField(f.whole, m.*f.wholeMember);
        else
            readField(f.choice, m.*f.wholeMember, f.scale);
    }
}

void writeFields(const QList<FieldBinding>& fields, const BoxModel& m)
{
    for (const FieldBinding& f : fields) {
        if (f.real)
            setBlocked(f.real, m.*f.realMember);
        else if (f.whole)
            setBlocked(f.whole, m.*f.wholeMember); // the field's range clamps it
        else
            setBlocked(f.choice, shownIndex(f, m.*f.wholeMember));
    }
}

void clearFields(const QList<FieldBinding>& fields)
{
    for (const FieldBinding& f : fields) {
        if (!f.clears)
            continue;
        if (f.real)
            setBlocked(f.real, f.cleared);
        else if (f.whole)
            setBlocked(f.whole, int(f.cleared));
        else
            setBlocked(f.choice, int(f.cleared));
    }
}
