#pragma once

#include "DriverRecord.h"

#include <bitset>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>

// One column of the drivers table and the DriverRecord member it holds.
struct DriverColumn {
    // A text column that is NOT NULL: a null text is stored as an empty one.
    struct RequiredText {
        QString DriverRecord::*member;
    };
    using Member = std::variant<RequiredText, QString DriverRecord::*, QDate DriverRecord::*,
                                int DriverRecord::*, bool DriverRecord::*, qint64 DriverRecord::*,
                                double DriverRecord::*>;

    const char* name;
    const char* definition; // its SQL type, constraint and default
    bool addedLater;        // files from before it get it appended
    Member member;
};

// Every member of DriverRecord but its id, as a column of the table, in the
// order a new file has them. This one list creates, migrates, inserts,
// updates and reads the table, and DriverRecord compares through it, so a
// member cannot be stored under one name and read under another, nor be
// left out of one of them. The record tests stop compiling when a member is
// added to DriverRecord: give it a line here.
inline constexpr DriverColumn driverColumns[] = {
    {"make", "TEXT NOT NULL", false, DriverColumn::RequiredText{&DriverRecord::make}},
    {"model", "TEXT NOT NULL", false, DriverColumn::RequiredText{&DriverRecord::model}},
    {"date_measured", "TEXT", false, &DriverRecord::date_measured},
    {"v_meas", "REAL DEFAULT 1.0", true, &DriverRecord::v_meas},
    {"r_series", "REAL DEFAULT 50.0", true, &DriverRecord::r_series},
    {"voltage_mode", "INTEGER DEFAULT 0", true, &DriverRecord::voltage_mode},
    {"measured_by", "TEXT", false, &DriverRecord::measured_by},
    {"notes", "TEXT", false, &DriverRecord::notes},
    {"Re", "REAL", false, &DriverRecord::Re},
    {"fs", "REAL", false, &DriverRecord::fs},
    {"Zmax", "REAL", false, &DriverRecord::Zmax},
    {"f1", "REAL", false, &DriverRecord::f1},
    {"f2", "REAL", false, &DriverRecord::f2},
    {"delta_m", "REAL", false, &DriverRecord::delta_m},
    {"fo", "REAL", false, &DriverRecord::fo},
    {"Dd", "REAL", false, &DriverRecord::Dd},
    {"Zmin", "REAL", false, &DriverRecord::Zmin},
    {"f3", "REAL", false, &DriverRecord::f3},
    {"Z12", "REAL", false, &DriverRecord::Z12},
    {"fs_verify", "REAL", false, &DriverRecord::fs_verify},
    {"R0", "REAL", false, &DriverRecord::R0},
    {"Qms", "REAL", false, &DriverRecord::Qms},
    {"Qes", "REAL", false, &DriverRecord::Qes},
    {"Qts", "REAL", false, &DriverRecord::Qts},
    {"mms", "REAL", false, &DriverRecord::mms},
    {"Rms", "REAL", false, &DriverRecord::Rms},
    {"BL", "REAL", false, &DriverRecord::BL},
    {"Cms", "REAL", false, &DriverRecord::Cms},
    {"Sd", "REAL", false, &DriverRecord::Sd},
    {"Vas", "REAL", false, &DriverRecord::Vas},
    {"Le", "REAL", false, &DriverRecord::Le},
    {"Znom", "REAL DEFAULT 0", true, &DriverRecord::Znom},
    {"fLe", "REAL DEFAULT 0", true, &DriverRecord::fLe},
    {"KLe", "REAL DEFAULT 0", true, &DriverRecord::KLe},
    {"Xmax", "REAL DEFAULT 0", true, &DriverRecord::Xmax},
    {"Xlim", "REAL DEFAULT 0", true, &DriverRecord::Xlim},
    {"Pe", "REAL DEFAULT 0", true, &DriverRecord::Pe},
    {"Hg", "REAL DEFAULT 0", true, &DriverRecord::Hg},
    {"Vd", "REAL DEFAULT 0", true, &DriverRecord::Vd},
    {"is_dvc", "INTEGER DEFAULT 0", true, &DriverRecord::is_dvc},
    {"dvc_wiring", "INTEGER DEFAULT 0", true, &DriverRecord::dvc_wiring},
    {"field_origins", "INTEGER DEFAULT 0", true, &DriverRecord::field_origins},
    {"user_entered_fields", "INTEGER DEFAULT 0", true, &DriverRecord::user_entered_fields},
    {"spl", "REAL DEFAULT 0", true, &DriverRecord::spl},
};
inline constexpr int driverColumnCount = int(std::size(driverColumns));

// Columns by their place in driverColumns: the ones a save writes.
using DriverColumnSet = std::bitset<driverColumnCount>;

// The one equality of stored values, which every comparison of records goes
// through: numbers bit for bit (a NaN equals itself, 0 and −0 differ), so
// that no value can differ from itself and a check of what was read can
// always succeed; texts by their characters, a null text equal to an empty
// one, as the table stores them alike; dates by day, all invalid ones alike.
bool sameStoredValue(double a, double b);
template <class T> bool sameStoredValue(const T& a, const T& b)
{
    return a == b;
}

// The columns whose members differ between a and b, by sameStoredValue.
DriverColumnSet changedColumns(const DriverRecord& a, const DriverRecord& b);

// What a number column that holds no number reads as: 0, "not set"; but
// the series resistor reads as its 50 Ω, never as a short circuit.
double unsetNumber(double DriverRecord::*member);
// Sets every number of r that is not finite to unsetNumber: a value that is
// not a number is kept as not set, never as a field's limit or a NaN that
// no save can store.
void clearNonNumbers(DriverRecord& r);

// The place of the column of name in driverColumns; -1 for none.
constexpr int driverColumnNamed(std::string_view name)
{
    for (int i = 0; i < driverColumnCount; ++i) {
        if (name == driverColumns[i].name)
            return i;
    }
    return -1;
}

// The place in driverColumns of the column that holds member; -1 for none.
template <class T> int driverColumnOf(T DriverRecord::*member)
{
    for (int i = 0; i < driverColumnCount; ++i) {
        const auto& m = driverColumns[i].member;
        if (const auto* plain = std::get_if<T DriverRecord::*>(&m); plain && *plain == member)
            return i;
        if constexpr (std::is_same_v<T, QString>) {
            if (const auto* text = std::get_if<DriverColumn::RequiredText>(&m);
                text && text->member == member)
                return i;
        }
    }
    return -1;
}

// The columns of the names, each of which must be one.
DriverColumnSet driverColumnsNamed(std::initializer_list<std::string_view> names);

// The columns as a message names them ("fs, Qts, date"), in the table's
// order; the two value-colour sets are one name.
QString driverColumnLabels(const DriverColumnSet& columns);
