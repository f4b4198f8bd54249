#pragma once

#include "BoxModel.h"

#include <QList>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// A page field bound to one member of a design: the edit handler reads it
// into the design, showing a design writes the member into it without
// feeding back, and with no design it shows its cleared value. A field
// whose meaning depends on the box type (the tunings and their twins) is
// not bound; the page reads and writes it itself.
struct FieldBinding {
    QDoubleSpinBox* real = nullptr; // one of these three
    QSpinBox* whole = nullptr;
    QComboBox* choice = nullptr;
    double BoxModel::*realMember = nullptr;
    int BoxModel::*wholeMember = nullptr;
    int scale = 1;      // member = choice index × scale
    double cleared = 0; // what the field shows without a design
    bool clears = true; // false: the field keeps its value without a design

    static FieldBinding of(QDoubleSpinBox* spin, double BoxModel::*member, double cleared);
    static FieldBinding of(QSpinBox* spin, int BoxModel::*member, int cleared);
    static FieldBinding of(QComboBox* combo, int BoxModel::*member, int scale, int cleared);
    // A field that keeps what it shows when no design is shown.
    FieldBinding kept() const;
};

// Reads into m every field the user changed: a field that still shows what
// its member holds leaves the member as it is, so a value finer than the
// field's decimals (or beyond its range) survives an edit elsewhere.
void readFields(const QList<FieldBinding>& fields, BoxModel& m);
// The same for one field the page reads itself: a whole number its field
// keeps in range, a choice that shows the nearest entry to member / scale.
void readField(const QDoubleSpinBox* spin, double& member);
void readField(const QSpinBox* spin, int& member);
void readField(const QComboBox* choice, int& member, int scale = 1);
// Shows m in every field, with their signals blocked. A choice takes the
// nearest entry to a member outside it.
void writeFields(const QList<FieldBinding>& fields, const BoxModel& m);
// Shows every field's cleared value, with their signals blocked.
void clearFields(const QList<FieldBinding>& fields);
