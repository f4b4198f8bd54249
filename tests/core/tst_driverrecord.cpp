/*
 * Qt Test cases for DriverRecord and the free helpers declared with it. The fixtures are a
 * lumped-model driver that produces bench readings, a fixed reference woofer with hand-worked
 * figures, and a record with every member set off its default. Readings go through validate() and
 * then computeDerived(); the tests check the order of the error messages, the inversion of the
 * model, which outputs each failed step leaves alone, and the Le rounding. Other cases cover
 * copying, QVariant and queued-signal transport, the column table used by changedColumns(),
 * stored-value equality, non-number cleanup and the precision warnings.
 */
#include "DriverColumns.h"
#include "DriverRecord.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <cmath>
#include <complex>
#include <limits>
#include <type_traits>

namespace {

// Shared by the model and by the hand-worked expected values, so both sides of each comparison use
// the same π.
constexpr double pi = 3.141592653589793;

// A driver as the lumped model sees it, without voice-coil inductance:
// Z(f) = Re + BL² / (Rms + jωmms + 1/(jωCms)).
struct PhysicalDriver {
    // SI units as the rows give them: Dd in metres and deltaM in kilograms, as the reference
    // woofer's 0.2 for 200 mm and 0.010 for 10 g show.
    double Re, mms, Cms, Rms, BL, Dd, deltaM;

    // For the 8-inch row (mms 0.025, Cms 0.0008): √(2e-5) ≈ 0.004472, so fs ≈ 1/0.0281 ≈ 35.6 Hz.
    double fs() const { return 1 / (2 * pi * std::sqrt(mms * Cms)); }
    // The added mass lowers resonance, so fo < fs whenever deltaM > 0; in the 8-inch row 0.037 kg
    // gives fo ≈ 29.3 Hz.
    double fo() const { return 1 / (2 * pi * std::sqrt((mms + deltaM) * Cms)); }
    double impedance(double f) const
    {
        const double w = 2 * pi * f;
        // Mechanical impedance; its reactance vanishes where ω·mms = 1/(ω·Cms), that is at fs.
        const std::complex<double> zm(Rms, w * mms - 1 / (w * Cms));
        return std::abs(Re + BL * BL / zm);
    }
    // At fs, zm is the real Rms, so |Z| peaks at Re + BL²/Rms; for the 8-inch row that is 6.2 +
    // 64/1.5 ≈ 48.87 Ω.
    double zmax() const { return impedance(fs()); }

    // Where |Z| crosses level between lo and hi, |Z| falling from lo's side
    // toward hi's side or the reverse; found by bisection on the model itself.
    double crossing(double level, double lo, double hi) const
    {
        // Records which side of the level lo starts on, so one loop serves both the rising
        // crossing below fs and the falling one above it.
        const bool risingAtLo = impedance(lo) < level;
        // 200 halvings shrink the bracket far below double resolution, so the result is the
        // crossing to within rounding.
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            // Moves lo when mid lies on lo's side of the level and hi otherwise, which keeps the
            // crossing between them.
            if ((impedance(mid) < level) == risingAtLo)
                lo = mid;
            else
                hi = mid;
        }
        return 0.5 * (lo + hi);
    }

    // The readings a bench would give for this driver.
    DriverRecord readings() const
    {
        DriverRecord r;
        r.Re = Re;
        r.fs = fs();
        r.Zmax = zmax();
        // f1 and f2 are where |Z| equals the geometric mean of Re and Zmax; the searches bracket
        // them within a factor of 20 below and above fs.
        const double z12 = std::sqrt(Re * r.Zmax);
        r.f1 = crossing(z12, r.fs / 20, r.fs);
        r.f2 = crossing(z12, r.fs, r.fs * 20);
        r.delta_m = deltaM;
        r.fo = fo();
        r.Dd = Dd;
        // Zmin and f3 only have to pass validation (Zmin > 0, f3 > fs); the inversion test
        // compares no value derived from them.
        r.Zmin = Re * 1.1;
        r.f3 = r.fs * 40;
        return r;
    }
};

// The reference 8-inch woofer (Dd 200 mm) as measured: Re 6 Ω, Zmax 60 Ω
// between f1 40 Hz and f2 62.5 Hz around fs 50 Hz, fo 40 Hz with 10 g added,
// Zmin 7 Ω at f3 2000 Hz.
DriverRecord referenceWoofer()
{
    // The figures are chosen to give round results: f1·f2 = 2500 = fs², Zmax/Re = 10, fs/fo = 1.25
    // and Z12 = √360.
    DriverRecord r;
    r.Re = 6;
    r.Zmax = 60;
    r.f1 = 40;
    r.f2 = 62.5;
    r.fs = 50;
    r.delta_m = 0.010;
    r.fo = 40;
    r.Dd = 0.2;
    r.Zmin = 7;
    r.f3 = 2000;
    return r;
}

// Sets each member away from its default, so a member that a copy, a comparison or a transport
// drops makes the round trip unequal; the strings carry a non-ASCII letter, a quote, a newline and
// a comma.
DriverRecord everyMemberSet()
{
    DriverRecord r;
    r.id = 42;
    r.make = QStringLiteral("Make ä");
    r.model = QStringLiteral("Model 8\"");
    r.date_measured = QDate(2024, 2, 29);
    r.measured_by = QStringLiteral("bench");
    r.notes = QStringLiteral("line one\nline two, with comma");
    double next = 1.25;
    // 34 doubles receive 1.25, 1.75, … up to 17.75 for spl, so no two are equal and v_meas and
    // r_series differ from their defaults of 1 and 50.
    for (double* d :
         {&r.v_meas, &r.r_series, &r.Re,   &r.fs,  &r.Zmax,      &r.f1,  &r.f2,  &r.delta_m, &r.fo,
          &r.Dd,     &r.Zmin,     &r.f3,   &r.Z12, &r.fs_verify, &r.R0,  &r.Qms, &r.Qes,     &r.Qts,
          &r.mms,    &r.Rms,      &r.BL,   &r.Cms, &r.Sd,        &r.Vas, &r.Le,  &r.Znom,    &r.fLe,
          &r.KLe,    &r.Xmax,     &r.Xlim, &r.Pe,  &r.Hg,        &r.Vd,  &r.spl}) {
        *d = next;
        next += 0.5;
    }
    // The integer and bool members likewise get values other than the 0, false and empty defaults.
    r.voltage_mode = 1;
    r.is_dvc = true;
    r.dvc_wiring = 1;
    r.field_origins = FieldBit::Derived;
    r.user_entered_fields = FieldBit::Re | FieldBit::spl;
    return r;
}

// Carries a record by value through a signal; the queued connection below must copy it through
// Qt's meta-type system.
class Sender : public QObject {
    Q_OBJECT
signals:
    void sent(DriverRecord record);
};

class Receiver : public QObject {
    Q_OBJECT
public:
    // Every record delivered to take(), in order of arrival.
    QList<DriverRecord> got;
public slots:
    void take(DriverRecord record) { got.append(record); }
};

} // namespace

class TestDriverRecord : public QObject {
    Q_OBJECT

private slots:
    // A default record has no database row (id −1), a 1 V measuring voltage and a 50 Ω series
    // resistor, and all its readings at zero, so it is not valid.
    void defaults()
    {
        const DriverRecord r;
        QCOMPARE(r.id, -1);
        QVERIFY(r.date_measured.isNull());
        QCOMPARE(r.v_meas, 1.0);
        QCOMPARE(r.r_series, 50.0);
        QCOMPARE(r.voltage_mode, 0);
        QCOMPARE(r.Re, 0.0);
        QCOMPARE(r.Vas, 0.0);
        QCOMPARE(r.field_origins, qint64(0));
        QVERIFY(!r.isValid());
    }

    // The rows fix the rule: make and model must both be non-empty and fs must be above 0. Any
    // positive fs passes, and a make of spaces alone counts as given.
    void isValid_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<double>("fs");
        QTest::addColumn<bool>("valid");
        QTest::newRow("named with fs") << "M"
                                       << "X" << 30.0 << true;
        QTest::newRow("fs zero") << "M"
                                 << "X" << 0.0 << false;
        QTest::newRow("fs tiny") << "M"
                                 << "X" << 0.001 << true;
        QTest::newRow("no make") << ""
                                 << "X" << 30.0 << false;
        QTest::newRow("no model") << "M"
                                  << "" << 30.0 << false;
        QTest::newRow("blank make counts") << "   "
                                           << "X" << 30.0 << true;
    }
    void isValid()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(double, fs);
        QFETCH(bool, valid);
        DriverRecord r;
        r.make = make;
        r.model = model;
        r.fs = fs;
        QCOMPARE(r.isValid(), valid);
    }

    // Changing strings in the copy must leave the original equal to a freshly built
    // everyMemberSet().
    void copiesAreIndependent()
    {
        DriverRecord a = everyMemberSet();
        DriverRecord b = a;
        b.make = QStringLiteral("other");
        b.notes.append('!');
        QCOMPARE(a.make, QStringLiteral("Make ä"));
        QCOMPARE(a, everyMemberSet());
    }

    // Readings computed from a chosen physical driver must give that driver
    // back: the derivation inverts the lumped impedance model.
    void derivationInvertsTheLumpedModel_data()
    {
        QTest::addColumn<double>("Re");
        QTest::addColumn<double>("mms");
        QTest::addColumn<double>("Cms");
        QTest::addColumn<double>("Rms");
        QTest::addColumn<double>("BL");
        QTest::addColumn<double>("Dd");
        QTest::addColumn<double>("deltaM");
        QTest::newRow("8 inch woofer") << 6.2 << 0.025 << 0.0008 << 1.5 << 8.0 << 0.17 << 0.012;
        QTest::newRow("15 inch, low Q") << 5.4 << 0.140 << 0.00025 << 3.2 << 19.0 << 0.33 << 0.05;
        QTest::newRow("small full range")
            << 7.0 << 0.0035 << 0.0012 << 0.55 << 3.4 << 0.065 << 0.003;
        QTest::newRow("high Qms") << 3.3 << 0.060 << 0.0004 << 0.4 << 11.0 << 0.25 << 0.02;
    }
    // Each row builds a driver, turns it into readings and derives the parameters back; the only
    // error is the bisection's, hence the tight tolerance.
    void derivationInvertsTheLumpedModel()
    {
        QFETCH(double, Re);
        QFETCH(double, mms);
        QFETCH(double, Cms);
        QFETCH(double, Rms);
        QFETCH(double, BL);
        QFETCH(double, Dd);
        QFETCH(double, deltaM);
        const PhysicalDriver d{Re, mms, Cms, Rms, BL, Dd, deltaM};
        DriverRecord r = d.readings();
        QString error;
        // computeDerived() is only called on readings that pass validate(); a failure prints the
        // message validate() wrote.
        QVERIFY2(r.validate(&error), qPrintable(error));
        r.computeDerived();

        const double ws = 2 * pi * d.fs();
        const double Sd = pi * Dd * Dd / 4;
        const double tol = 1e-9;
        COMPARE_NEAR(r.mms, mms, tol, 0);
        COMPARE_NEAR(r.Cms, Cms, tol, 0);
        COMPARE_NEAR(r.Rms, Rms, tol, 0);
        COMPARE_NEAR(r.BL, BL, tol, 0);
        COMPARE_NEAR(r.Sd, Sd, tol, 0);
        // Qms = ωs·mms/Rms, Qes = ωs·mms·Re/BL², Vas = ρc²·Sd²·Cms
        COMPARE_NEAR(r.Qms, ws * mms / Rms, tol, 0);
        COMPARE_NEAR(r.Qes, ws * mms * Re / (BL * BL), tol, 0);
        const double qms = ws * mms / Rms, qes = ws * mms * Re / (BL * BL);
        COMPARE_NEAR(r.Qts, qms * qes / (qms + qes), tol, 0);
        // Vas uses air density 1.2 kg/m³ and speed of sound 344 m/s, the same constants the
        // reference woofer test uses.
        COMPARE_NEAR(r.Vas, 1.2 * 344 * 344 * Sd * Sd * Cms, tol, 0);
        // Zmax/Re, since the model's Zmax is Re + BL²/Rms.
        COMPARE_NEAR(r.R0, 1 + BL * BL / (Rms * Re), tol, 0);
        // The crossings lie symmetric about fs on a log scale in this model, so the check
        // frequency recovers fs.
        COMPARE_NEAR(r.fs_verify, d.fs(), tol, 0);
    }

    void referenceWooferDerives()
    {
        DriverRecord r = referenceWoofer();
        QString error;
        QVERIFY(r.validate(&error));
        r.computeDerived();
        // Qms = fs·√R0/(f2 − f1) = 50·√10/22.5 ≈ 7.03; then Qes = Qms/(R0 − 1) = Qms/9 and Qts =
        // Qms/10.
        const double qms = std::sqrt(10.0) * 50 / 22.5;
        // mms = Δm/((fs/fo)² − 1) = 0.01/0.5625 ≈ 0.0178 kg; then Rms = ωs·mms/Qms ≈ 0.79 and Cms
        // = 1/(ωs²·mms) ≈ 0.57e-3.
        const double mms = 0.01 / (1.25 * 1.25 - 1);
        const double rms = 2 * pi * 50 * mms / qms;
        const double cms = 1 / ((100 * pi) * (100 * pi) * mms);
        // Sd = π·0.2²/4 = π/100 m²; BL² = Rms·Re·(R0 − 1) = 54·Rms, so BL ≈ 6.55.
        const double sd = pi / 100;
        COMPARE_NEAR(r.Z12, std::sqrt(360.0), 1e-12, 0);
        COMPARE_NEAR(r.fs_verify, 50, 1e-12, 0);
        COMPARE_NEAR(r.R0, 10, 1e-12, 0);
        COMPARE_NEAR(r.Qms, qms, 1e-12, 0);
        COMPARE_NEAR(r.Qes, qms / 9, 1e-12, 0);
        COMPARE_NEAR(r.Qts, qms / 10, 1e-12, 0);
        COMPARE_NEAR(r.mms, mms, 1e-12, 0);
        // Loose checks against the rounded figures, beside the exact ones, catch an error shared
        // by the formulas above.
        COMPARE_NEAR(r.mms, 0.0178, 0.01, 0);
        COMPARE_NEAR(r.Rms, rms, 1e-12, 0);
        COMPARE_NEAR(r.Rms, 0.79, 0.01, 0);
        COMPARE_NEAR(r.BL, std::sqrt(54 * rms), 1e-12, 0);
        COMPARE_NEAR(r.BL, 6.55, 0.01, 0);
        COMPARE_NEAR(r.Cms, cms, 1e-12, 0);
        COMPARE_NEAR(r.Cms, 0.57e-3, 0.01, 0);
        COMPARE_NEAR(r.Sd, sd, 1e-12, 0);
        COMPARE_NEAR(r.Vas, cms * 1.2 * 344 * 344 * sd * sd, 1e-12, 0);
        COMPARE_NEAR(r.Vas, 0.0799, 0.01, 0);
        // Re/(2π·2000) ≈ 0.477 mH, rounded to the nearest 0.05 mH as leRounding shows.
        COMPARE_NEAR(r.Le, 0.0005, 1e-12, 0);
    }

    // Each row breaks one reading of the reference woofer.
    void validationOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("Re") << "Re" << 0.0 << QString::fromUtf8("Re must be > 0 Ω");
        QTest::newRow("fs") << "fs" << 0.0 << QString::fromUtf8("fs must be > 0 Hz");
        QTest::newRow("Zmax=Re") << "Zmax" << 6.0 << "Zmax must be > Re";
        QTest::newRow("f1") << "f1" << 0.0 << "f1 must be > 0 Hz";
        QTest::newRow("f2") << "f2" << 0.0 << "f2 must be > 0 Hz";
        QTest::newRow("f1=f2") << "f1" << 62.5 << "f1 must be < f2";
        QTest::newRow("fs=f1") << "fs" << 40.0 << "fs must be between f1 and f2";
        QTest::newRow("fs=f2") << "fs" << 62.5 << "fs must be between f1 and f2";
        QTest::newRow("delta_m") << "delta_m" << 0.0
                                 << QString::fromUtf8("Added mass (Δm) must be > 0 g");
        QTest::newRow("fo") << "fo" << 0.0 << "fo must be > 0 Hz";
        QTest::newRow("fo=fs") << "fo" << 50.0 << "fo must be < fs (mass shifts resonance down)";
        QTest::newRow("Dd") << "Dd" << 0.0 << "Piston diameter Dd must be > 0 mm";
        QTest::newRow("Zmin") << "Zmin" << 0.0 << QString::fromUtf8("Zmin must be > 0 Ω");
        QTest::newRow("f3") << "f3" << 0.0 << "f3 must be > 0 Hz";
        QTest::newRow("f3=fs") << "f3" << 50.0 << "f3 must be > fs (it is above resonance)";
        QTest::newRow("Re and fs both 0")
            << "Re+fs" << 0.0 << QString::fromUtf8("Re must be > 0 Ω");
    }
    // Only the first failing check is reported: the row with Re and fs both 0 gets the Re message,
    // which shows that Re is checked before fs.
    void validationOrder()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, message);
        DriverRecord r = referenceWoofer();
        QMap<QString, double*> fields{{"Re", &r.Re}, {"fs", &r.fs}, {"Zmax", &r.Zmax},
                                      {"f1", &r.f1}, {"f2", &r.f2}, {"delta_m", &r.delta_m},
                                      {"fo", &r.fo}, {"Dd", &r.Dd}, {"Zmin", &r.Zmin},
                                      {"f3", &r.f3}};
        // The field map changes one member, so the two-field row is set by hand.
        if (field == "Re+fs") {
            r.Re = 0;
            r.fs = 0;
        } else {
            *fields.value(field) = value;
        }
        // A copy kept to show that a failing validate() leaves every member as it was.
        const DriverRecord before = r;
        // Prefilled so the comparison proves that the message replaces earlier text rather than
        // appending to it.
        QString error = QStringLiteral("old");
        QVERIFY(!r.validate(&error));
        QCOMPARE(error, message);
        QCOMPARE(r, before);
    }

    void passingValidationKeepsTheCallersText()
    {
        QString error = QStringLiteral("pre-filled");
        // On success the caller's string is not written.
        QVERIFY(referenceWoofer().validate(&error));
        QCOMPARE(error, QStringLiteral("pre-filled"));
    }

    // A step whose condition fails leaves its output as it was.
    void partialInput_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("Re zero") << "Re=0";
        QTest::newRow("fo not below fs") << "fo=fs";
        QTest::newRow("Dd zero") << "Dd=0";
    }
    void partialInput()
    {
        QFETCH(QString, change);
        DriverRecord r = referenceWoofer();
        const double sentinel = 123.0;
        // 123 marks an output that computeDerived() left alone, as opposed to one it wrote as 0.
        r.Qms = r.Qes = r.Le = r.mms = r.Rms = r.BL = r.Cms = r.Vas = sentinel;
        // A non-zero Sd lets the Dd row show that Sd is written as 0, not skipped.
        r.Sd = 0.02;
        if (change == "Re=0") {
            r.Re = 0;
            // With Re at 0, R0 and Z12 read 0 while Qms, Qes and Le keep the sentinel: the steps
            // that need Re did not run.
            r.computeDerived();
            QCOMPARE(r.R0, 0.0);
            QCOMPARE(r.Z12, 0.0);
            QCOMPARE(r.Qms, sentinel);
            QCOMPARE(r.Qes, sentinel);
            QCOMPARE(r.Le, sentinel);
        } else if (change == "fo=fs") {
            r.fo = r.fs;
            r.computeDerived();
            QCOMPARE(r.mms, sentinel);
            // A fresh record shows that Rms, BL, Cms and Vas, which rest on mms, also stay at
            // their default 0 when fo is not below fs.
            DriverRecord fresh = referenceWoofer();
            fresh.fo = fresh.fs;
            fresh.computeDerived();
            QCOMPARE(fresh.mms, 0.0);
            QCOMPARE(fresh.Rms, 0.0);
            QCOMPARE(fresh.BL, 0.0);
            QCOMPARE(fresh.Cms, 0.0);
            QCOMPARE(fresh.Vas, 0.0);
        } else if (change == "Dd=0") {
            r.Dd = 0;
            // Sd follows Dd even at 0, but Vas, which needs Sd, is not recomputed.
            r.computeDerived();
            QCOMPARE(r.Sd, 0.0);
            QCOMPARE(r.Vas, sentinel);
        }
    }

    void leRounding_data()
    {
        // Le rounds the estimate to the nearest 0.05 mH: 0.47 goes to 0.45, 0.48 to 0.50 and 0.02
        // to 0, and 1.2 stays.
        QTest::addColumn<double>("estimateH"); // Re / (2π·f3)
        QTest::addColumn<double>("le");
        QTest::newRow("0.47 mH") << 0.47e-3 << 0.45e-3;
        QTest::newRow("0.48 mH") << 0.48e-3 << 0.50e-3;
        QTest::newRow("0.02 mH") << 0.02e-3 << 0.0;
        QTest::newRow("reference woofer") << 6 / (2 * pi * 2000) << 0.5e-3;
        QTest::newRow("1.2 mH exact") << 1.2e-3 << 1.2e-3;
    }
    void leRounding()
    {
        QFETCH(double, estimateH);
        QFETCH(double, le);
        DriverRecord r;
        r.Re = 6;
        // f3 is worked back from the wanted estimate, since the estimate is Re/(2π·f3); 0.47 mH
        // gives f3 ≈ 2031.7 Hz.
        r.f3 = r.Re / (2 * pi * estimateH);
        r.computeDerived();
        COMPARE_NEAR(r.Le, le, 1e-9, 1e-15);
    }

    void dividerVoltageTable_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("expected");
        // The voltage across z from v through r: v·z/(r + z), so 5 Ω with 45 Ω gives 0.9; a sum of
        // 0 or less gives 0.
        QTest::newRow("short") << 1.0 << 50.0 << 0.0 << 0.0;
        QTest::newRow("equal") << 1.0 << 50.0 << 50.0 << 0.5;
        QTest::newRow("tenth") << 1.0 << 5.0 << 45.0 << 0.9;
        QTest::newRow("both zero") << 1.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative sum") << 1.0 << -10.0 << 5.0 << 0.0;
    }
    void dividerVoltageTable()
    {
        QFETCH(double, v);
        QFETCH(double, r);
        QFETCH(double, z);
        QFETCH(double, expected);
        COMPARE_NEAR(dividerVoltage(v, r, z), expected, 1e-12, 1e-15);
    }

    void fsDeviationTable_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("fsVerify");
        QTest::addColumn<double>("percent");
        // Percent deviation of fsVerify from fs: 51.5 against 50 is +3%, √1650 ≈ 40.620 against 40
        // is +1.5505%, and an fs of 0 or less gives 0.
        QTest::newRow("on resonance") << 50.0 << 50.0 << 0.0;
        QTest::newRow("1.5 Hz above 50 Hz") << 50.0 << 51.5 << 3.0;
        QTest::newRow("20 Hz below 100 Hz") << 100.0 << 80.0 << -20.0;
        QTest::newRow("√(30·55) against 40 Hz") << 40.0 << std::sqrt(1650.0) << 1.55048;
        QTest::newRow("no resonance") << 0.0 << 40.0 << 0.0;
        QTest::newRow("negative resonance") << -5.0 << 40.0 << 0.0;
    }
    void fsDeviationTable()
    {
        QFETCH(double, fs);
        QFETCH(double, fsVerify);
        QFETCH(double, percent);
        COMPARE_NEAR(fsDeviation(fs, fsVerify), percent, 1e-5, 1e-12);
    }

    void survivesVariantAndQueuedSignal()
    {
        const DriverRecord sent = everyMemberSet();
        const QVariant v = QVariant::fromValue(sent);
        // The type must be registered under its own name for QVariant and for queued delivery.
        QCOMPARE(QString(v.typeName()), QStringLiteral("DriverRecord"));
        QCOMPARE(v.value<DriverRecord>(), sent);

        Sender sender;
        Receiver receiver;
        connect(&sender, &Sender::sent, &receiver, &Receiver::take, Qt::QueuedConnection);
        emit sender.sent(sent);
        // A queued connection delivers nothing until the event loop runs; QTRY_COMPARE then spins
        // it until the record arrives.
        QVERIFY(receiver.got.isEmpty());
        QTRY_COMPARE(receiver.got.size(), 1);
        QCOMPARE(receiver.got.first(), sent);
    }

    // The database stores, reads and updates a record, and the record
    // compares itself, only through the column table. A member the table
    // does not name would be none of these, and a size check misses one
    // that fits into padding.
    void columnTableNamesEveryMember()
    {
        // The binding count must match the number of non-static data members exactly, or
        // compilation fails.
        DriverRecord r;
        // These bindings stop compiling when DriverRecord gains or loses a
        // member: give it a line in DriverColumns.h and a name here.
        auto& [id, make, model, date_measured, measured_by, notes, v_meas, r_series, voltage_mode,
               Re, fs, Zmax, f1, f2, delta_m, fo, Dd, Zmin, f3, Z12, fs_verify, R0, Qms, Qes, Qts,
               mms, Rms, BL, Cms, Sd, Vas, Le, Znom, fLe, KLe, Xmax, Xlim, Pe, Hg, Vd, spl, is_dvc,
               dvc_wiring, field_origins, user_entered_fields] = r;
        // Offsets are taken from the record's start, so two members that share an offset and a
        // size would give equal strings.
        const char* const base = reinterpret_cast<const char*>(&r);
        // Where each member lies in the record, as "offset+size".
        const auto places = [base](const auto&... member) {
            return QStringList{QStringLiteral("%1+%2")
                                   .arg(reinterpret_cast<const char*>(&member) - base)
                                   .arg(sizeof member)...};
        };
        // Every member but the id, the row's own number.
        QStringList members =
            places(make, model, date_measured, measured_by, notes, v_meas, r_series, voltage_mode,
                   Re, fs, Zmax, f1, f2, delta_m, fo, Dd, Zmin, f3, Z12, fs_verify, R0, Qms, Qes,
                   Qts, mms, Rms, BL, Cms, Sd, Vas, Le, Znom, fLe, KLe, Xmax, Xlim, Pe, Hg, Vd, spl,
                   is_dvc, dvc_wiring, field_origins, user_entered_fields);
        // Checks that places() tells members apart, so that a column pointing at id would show up
        // as a mismatch.
        QVERIFY(places(id) != places(make));

        QStringList listed;
        // Each column holds a member pointer, or a RequiredText that wraps one in .member; either
        // way it yields that member's offset and size.
        for (const DriverColumn& column : driverColumns)
            listed << std::visit(
                [&](auto m) {
                    if constexpr (std::is_same_v<decltype(m), DriverColumn::RequiredText>)
                        return places(r.*m.member);
                    else
                        return places(r.*m);
                },
                column.member);
        // Sorted because the table's order is not the record's; a duplicated or missing column
        // makes the lists differ.
        members.sort();
        listed.sort();
        QCOMPARE(listed, members);
    }

    // A record that differs in one member alone is told apart, and the
    // change is found in that member's column and no other.
    void aChangeIsFoundInItsColumnAlone_data()
    {
        QTest::addColumn<int>("column");
        // One row per column, named by the column's own name.
        for (int i = 0; i < driverColumnCount; ++i)
            QTest::newRow(driverColumns[i].name) << i;
    }
    void aChangeIsFoundInItsColumnAlone()
    {
        QFETCH(int, column);
        const DriverRecord a = everyMemberSet();
        DriverRecord b = a;
        std::visit(
            [&b](auto m) {
                using M = decltype(m);
                // Each kind of member gets the smallest change of its kind: a text gains "x", a
                // date moves one day, a bool flips, and a number gains 1.
                if constexpr (std::is_same_v<M, DriverColumn::RequiredText>)
                    b.*m.member += QStringLiteral("x");
                else if constexpr (std::is_same_v<M, QString DriverRecord::*>)
                    b.*m += QStringLiteral("x");
                else if constexpr (std::is_same_v<M, QDate DriverRecord::*>)
                    b.*m = (b.*m).addDays(1);
                else if constexpr (std::is_same_v<M, bool DriverRecord::*>)
                    b.*m = !(b.*m);
                else
                    b.*m += 1;
            },
            driverColumns[column].member);
        QVERIFY(a != b);
        DriverColumnSet expected;
        expected.set(column);
        // Compared as bit strings, so a failure shows which column bits differ.
        QCOMPARE(QString::fromStdString(changedColumns(a, b).to_string()),
                 QString::fromStdString(expected.to_string()));

        DriverRecord other = a;
        // The id is in no column: the records compare unequal, yet changedColumns() reports
        // nothing.
        other.id = a.id + 1;
        QVERIFY(a != other);
        QVERIFY(changedColumns(a, other).none());
    }

    // Stored values are equal when they are stored alike. A value that is no
    // number must equal itself, or a check of what was read against what is
    // stored could never succeed.
    void storedValuesCompareAsStored_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("same");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("equal") << 0.38 << 0.38 << true;
        // The next representable double above 0.38 still counts as a change.
        QTest::newRow("last digit apart") << 0.38 << std::nextafter(0.38, 1.0) << false;
        QTest::newRow("NaN and NaN") << nan << nan << true;
        QTest::newRow("NaN and 0") << nan << 0.0 << false;
        QTest::newRow("infinity and infinity") << inf << inf << true;
        // Unlike double's ==, NaN matches NaN and 0 does not match −0.
        QTest::newRow("0 and -0") << 0.0 << -0.0 << false;
    }
    void storedValuesCompareAsStored()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, same);
        QCOMPARE(sameStoredValue(a, b), same);
        DriverRecord x;
        x.Qms = a;
        DriverRecord y;
        y.Qms = b;
        // Record equality and changedColumns() follow sameStoredValue(): one changed column, or
        // none.
        QCOMPARE(x == y, same);
        QCOMPARE(changedColumns(x, y).count(), same ? 0u : 1u);
        // Holds even when Qms is NaN, as in the NaN rows.
        QCOMPARE(x == x, true);
    }

    // A number that is no finite number is kept as not set, as a NULL reads:
    // 0, or 50 Ω for the series resistor; every other member is left alone.
    void nonNumbersAreKeptAsNotSet()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        DriverRecord r = everyMemberSet();
        const DriverRecord before = r;
        r.Qms = nan;
        r.Vas = -std::numeric_limits<double>::infinity();
        r.r_series = nan;
        clearNonNumbers(r);
        COMPARE_NEAR(r.Qms, 0, 0, 0);
        COMPARE_NEAR(r.Vas, 0, 0, 0);
        COMPARE_NEAR(r.r_series, 50, 0, 0);
        // Restoring the three changed members and comparing with the copy shows that
        // clearNonNumbers() touched nothing else.
        r.Qms = before.Qms;
        r.Vas = before.Vas;
        r.r_series = before.r_series;
        QVERIFY(r == before);
    }

    // The figures are doubted where the difference they rest on is worth ten
    // margins of the readings or fewer (each reading half a step either way):
    // the resonance shift by the added mass in frequency steps, and Zmax
    // above Re in the steps of Re and of the voltage Zmax comes from.
    void precisionDoubt_data()
    {
        QTest::addColumn<double>("fo");
        QTest::addColumn<double>("frequencyStep");
        QTest::addColumn<double>("riseInMargins"); // Zmax − Re, in margins worked out here
        QTest::addColumn<QString>("doubt");        // a part of the text; empty: none
        const QString mass = QStringLiteral("Use a larger added mass");
        const QString peak = QStringLiteral("Sweep again for the impedance peak");
        QTest::newRow("a usable pair") << 25.0 << 0.01 << 1000.0 << QString();
        // fs is 30 Hz in every row; 0.10 Hz is ten steps of 0.01, the largest shift still doubted,
        // while 29.8 (twenty steps) and 28.9 (eleven steps of 0.1) pass.
        QTest::newRow("f0 29.9 against 30") << 29.9 << 0.01 << 1000.0
                                            << QStringLiteral("f₀ (29.90 Hz) lies only 0.10 Hz "
                                                              "below fₛ (30.00 Hz)");
        QTest::newRow("f0 29.99 against 30") << 29.99 << 0.01 << 1000.0 << mass;
        QTest::newRow("twenty steps") << 29.8 << 0.01 << 1000.0 << QString();
        QTest::newRow("ten coarse steps") << 29.0 << 0.1 << 1000.0 << mass;
        QTest::newRow("eleven coarse steps") << 28.9 << 0.1 << 1000.0 << QString();
        QTest::newRow("Zmax 8 margins above Re") << 25.0 << 0.01 << 8.0 << peak;
        QTest::newRow("Zmax 12 margins above Re") << 25.0 << 0.01 << 12.0 << QString();
        // A negative margin count selects the fixed Zmax of 6.001 Ω, only 0.001 Ω above Re.
        QTest::newRow("Zmax 6.001 against 6") << 25.0 << 0.01 << -1.0
                                              << QStringLiteral("Zmax (6.001 Ω) lies only 0.001 Ω "
                                                                "above Rₑ (6.000 Ω)");
    }
    void precisionDoubt()
    {
        QFETCH(double, fo);
        QFETCH(double, frequencyStep);
        QFETCH(double, riseInMargins);
        QFETCH(QString, doubt);
        DriverRecord r;
        r.fs = 30;
        r.fo = fo;
        r.Re = 6;
        r.v_meas = 1;
        r.r_series = 50;
        // The first step is the row's frequency step, then steps.resistance (0.001) and
        // steps.voltage (0.0001).
        const ReadingSteps steps{frequencyStep, 0.001, 0.0001};
        if (riseInMargins < 0) {
            r.Zmax = 6.001;
        } else {
            // Where Zmax − Re is the given number of margins: a margin is half
            // a step of Re plus how far Zmax moves for half a step of the
            // voltage read at the peak, here by the divider itself.
            const auto zmax = [&](double vp) { return r.r_series * vp / (r.v_meas - vp); };
            // A fixed-point search: the margin depends on the peak voltage vp, the target Zmax
            // depends on the margin, and vp is the divider voltage for that target, the inverse of
            // zmax().
            double vp = 0.2;
            for (int i = 0; i < 200; ++i) {
                const double margin =
                    steps.resistance / 2 + (zmax(vp + steps.voltage / 2) - zmax(vp));
                const double target = r.Re + riseInMargins * margin;
                vp = target * r.v_meas / (r.r_series + target);
            }
            r.Zmax = zmax(vp);
        }
        // Called with the global qualifier because this test slot has the same name.
        const QString told = ::precisionDoubt(r, steps);
        // An empty expectation means no warning text at all; otherwise the text need only contain
        // the given part.
        if (doubt.isEmpty())
            QCOMPARE(told, QString());
        else
            QVERIFY2(told.contains(doubt), qPrintable(told));
    }
};

// Supplies the test program's entry point for TestDriverRecord; the moc include that follows is
// needed because Sender, Receiver and the test class declare Q_OBJECT in this .cpp file.
CORVANE_CORE_TEST_MAIN(TestDriverRecord)
#include "tst_driverrecord.moc"
