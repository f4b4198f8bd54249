#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>

// Names the record values in the two origin bit sets. A namespace keeps the
// enumerators, which are named after the members they stand for, from
// clashing with those members.
namespace FieldBit {
enum Bit : qint64 {
    Re = 0x1,
    Qts = 0x2,
    Qms = 0x4,
    Qes = 0x8,
    mms = 0x10,
    Cms = 0x20,
    Rms = 0x40,
    BL = 0x80,
    Sd = 0x100,
    Dd = 0x200,
    Vas = 0x400,
    spl = 0x800,
};
// The nine values the measurement derivation fills in.
constexpr qint64 Derived = Qts | Qms | Qes | mms | Cms | Rms | BL | Sd | Vas;
} // namespace FieldBit

// One loudspeaker driver. Members are named after their database columns and
// are SI (kg, m, m², m³, H) except the datasheet extras (mm, W, cm³, dB).
struct DriverRecord {
    int id = -1; // -1: not stored yet
    QString make;
    QString model;
    QDate date_measured;
    QString measured_by;
    QString notes;

    // measurement set-up
    double v_meas = 1.0;    // V, in the convention of voltage_mode
    double r_series = 50.0; // Ω
    int voltage_mode = 0;   // 0 RMS, 1 peak-to-peak

    // raw measurements
    double Re = 0;
    double fs = 0;
    double Zmax = 0;
    double f1 = 0;
    double f2 = 0;
    double delta_m = 0; // kg
    double fo = 0;
    double Dd = 0; // m
    double Zmin = 0;
    double f3 = 0;

    // derived
    double Z12 = 0;
    double fs_verify = 0;
    double R0 = 0;
    double Qms = 0;
    double Qes = 0;
    double Qts = 0;
    double mms = 0; // kg
    double Rms = 0; // kg/s
    double BL = 0;  // T·m
    double Cms = 0; // m/N
    double Sd = 0;  // m²
    double Vas = 0; // m³
    double Le = 0;  // H

    // datasheet extras
    double Znom = 0;
    double fLe = 0;
    double KLe = 0;
    double Xmax = 0; // mm
    double Xlim = 0; // mm
    double Pe = 0;   // W
    double Hg = 0;   // mm
    double Vd = 0;   // cm³
    double spl = 0;  // dB at 1 W / 1 m

    bool is_dvc = false;
    int dvc_wiring = 0; // 1 parallel, 0 series

    qint64 field_origins = 0;       // FieldBit set: calculated values
    qint64 user_entered_fields = 0; // FieldBit set: typed values

    // Usable as a driver: named and with a resonance.
    bool isValid() const;

    // Derives the Thiele/Small set from the raw readings; a step whose
    // inputs are unusable leaves its output as it was.
    void computeDerived();

    // Checks the raw readings; on the first failure writes its message to
    // *error and returns false. On success *error is left as it was.
    bool validate(QString* error) const;

    bool operator==(const DriverRecord& other) const;
    bool operator!=(const DriverRecord& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(DriverRecord)

// Registers DriverRecord with the meta-type system under its own name, so it
// can travel through queued connections. Safe to call more than once.
void registerDriverRecordMetaType();

// Voltage across z when v is applied to z in series with rSeries.
double dividerVoltage(double v, double rSeries, double z);

// How far fsVerify = √(f1·f2) lies from fs, in per cent; 0 without a
// resonance.
double fsDeviation(double fs, double fsVerify);

// One step of each reading as it was typed: the resolution of its field.
struct ReadingSteps {
    double frequency = 0.01;   // Hz: fs and fo
    double resistance = 0.001; // Ω: Re
    double voltage = 0.0001;   // V: the voltage read at the impedance peak
};

// What the figures derived from r cannot carry: the shift of the resonance
// by the added mass (fs − fo), or Zmax above Re, within a few steps of the
// readings, so that a step either way changes the figures resting on it by
// a tenth or more. Says which figures and what to change; empty when the
// readings carry them.
QString precisionDoubt(const DriverRecord& r, const ReadingSteps& steps);
