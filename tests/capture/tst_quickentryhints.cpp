/*
 * Tests the QuickEntryHints functions against the voltage-divider relations. freeAir and physical
 * turn a meter reading into impedance figures and a target meter voltage, the *Text functions turn
 * those results into rich-text hints, and impedanceFromVoltage inverts the divider. fsDeviation,
 * verifyColor and verifyText judge a resonance check against fs. Every test is a data-driven pair:
 * rows whose inputs cannot give a positive impedance expect shown false and skip all other
 * figures. The remaining rows feed each target back through impedanceFromVoltage to confirm the
 * round trip.
 */
#include "DriverRecord.h"
#include "QuickEntryHints.h"
#include "TestSupport.h"

#include <QApplication>

#include <cmath>

using namespace QuickEntryHints;

// The hint figures against the voltage-divider relations: a meter across Z,
// fed from V through Rs, reads V·Z/(Rs + Z), so Z = Rs·v/(V − v); f1 and f2
// lie where |Z| = √(Re·Zmax), f3 where |Z| = √2·Zmin.
class TestQuickEntryHints : public QObject {
    Q_OBJECT

private slots:
    // Qt runs each body slot once for every row added by the _data slot of the same name, fetching
    // that row's columns with QFETCH.
    void freeAirHint_data();
    void freeAirHint();
    void physicalHint_data();
    void physicalHint();
    void hintTexts_data();
    void hintTexts();
    void impedanceFromVoltage_data();
    void impedanceFromVoltage();
    void verifyColour_data();
    void verifyColour();
    void verifyText_data();
    void verifyText();
};

void TestQuickEntryHints::freeAirHint_data()
{
    // The columns are Re, applied voltage, series resistor and peak reading, then the expected
    // outcome. Worked example for the first row: Zmax = 50·0.5/(1 − 0.5) = 50 Ω and Z12 = √(6·50)
    // = √300.
    QTest::addColumn<double>("Re");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("rs");
    QTest::addColumn<double>("vPeak");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("zmax");
    QTest::addColumn<double>("z12");

    // NaN fills the expected columns of refused rows; the body returns before it compares them,
    // and NaN would never compare equal anyway.
    const double nan = std::nan("");
    QTest::newRow("half the applied voltage")
        << 6.0 << 1.0 << 50.0 << 0.5 << true << 50.0 << std::sqrt(300.0);
    // Zmax = 10·2/(2.83 − 2) = 20/0.83 ≈ 24.10 Ω, so Z12 = √(3.2·24.10) ≈ 8.781 Ω.
    QTest::newRow("larger test voltage")
        << 3.2 << 2.83 << 10.0 << 2.0 << true << 20 / 0.83 << std::sqrt(3.2 * 20 / 0.83);
    // From here every row expects no hint: a peak at or above V makes V − Vpeak zero or negative,
    // and a zero peak, Re or Rs leaves Zmax or Z12 at zero.
    QTest::newRow("peak equals applied") << 6.0 << 1.0 << 50.0 << 1.0 << false << nan << nan;
    QTest::newRow("peak above applied") << 6.0 << 1.0 << 50.0 << 1.5 << false << nan << nan;
    QTest::newRow("no peak reading") << 6.0 << 1.0 << 50.0 << 0.0 << false << nan << nan;
    QTest::newRow("no Re") << 0.0 << 1.0 << 50.0 << 0.5 << false << nan << nan;
    QTest::newRow("no series resistor") << 6.0 << 1.0 << 0.0 << 0.5 << false << nan << nan;
}

void TestQuickEntryHints::freeAirHint()
{
    QFETCH(double, Re);
    QFETCH(double, v);
    QFETCH(double, rs);
    QFETCH(double, vPeak);
    QFETCH(bool, shown);
    QFETCH(double, zmax);
    QFETCH(double, z12);

    // The argument order is (Re, vPeak, v, rs), which is not the order of the columns.
    const FreeAir hint = freeAir(Re, vPeak, v, rs);
    QCOMPARE(hint.shown, shown);
    if (!shown)
        return;
    COMPARE_NEAR(hint.Zmax, zmax, 1e-12, 0);
    COMPARE_NEAR(hint.Z12, z12, 1e-12, 0);
    // The target is what the meter reads across Z12 in the divider: 1·17.321/(50 + 17.321) ≈
    // 0.2573 V for the first row.
    COMPARE_NEAR(hint.target, v * z12 / (rs + z12), 1e-12, 0);
    // The reading the meter is told to look for is the one that means Z12.
    COMPARE_NEAR(QuickEntryHints::impedanceFromVoltage(hint.target, v, rs), z12, 1e-9, 0);
}

void TestQuickEntryHints::physicalHint_data()
{
    // Zmin = Rs·vZmin/(V − vZmin): 50·0.12/0.88 = 6/0.88 ≈ 6.818 Ω, and 10·0.9/1.93 = 9/1.93 ≈
    // 4.663 Ω.
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("rs");
    QTest::addColumn<double>("vZmin");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("zmin");

    const double nan = std::nan("");
    QTest::newRow("small reading") << 1.0 << 50.0 << 0.12 << true << 6 / 0.88;
    QTest::newRow("larger test voltage") << 2.83 << 10.0 << 0.9 << true << 9 / 1.93;
    // A reading at or above V, a zero reading or a zero Rs each leave no usable Zmin, so these
    // rows expect no hint.
    QTest::newRow("reading equals applied") << 1.0 << 50.0 << 1.0 << false << nan;
    QTest::newRow("reading above applied") << 1.0 << 50.0 << 2.0 << false << nan;
    QTest::newRow("no reading") << 1.0 << 50.0 << 0.0 << false << nan;
    QTest::newRow("no series resistor") << 1.0 << 0.0 << 0.12 << false << nan;
}

void TestQuickEntryHints::physicalHint()
{
    QFETCH(double, v);
    QFETCH(double, rs);
    QFETCH(double, vZmin);
    QFETCH(bool, shown);
    QFETCH(double, zmin);

    // physical takes (reading at Zmin, applied voltage, series resistor).
    const Physical hint = physical(vZmin, v, rs);
    QCOMPARE(hint.shown, shown);
    if (!shown)
        return;
    // Worked example: √2 × 6.818 ≈ 9.642 Ω, whose divider reading is 9.642/59.642 ≈ 0.1617 V.
    const double zf3 = std::sqrt(2.0) * zmin; // 3 dB above the minimum
    COMPARE_NEAR(hint.Zmin, zmin, 1e-12, 0);
    COMPARE_NEAR(hint.Zf3, zf3, 1e-12, 0);
    COMPARE_NEAR(hint.target, v * zf3 / (rs + zf3), 1e-12, 0);
    COMPARE_NEAR(QuickEntryHints::impedanceFromVoltage(hint.target, v, rs), zf3, 1e-9, 0);
}

void TestQuickEntryHints::hintTexts_data()
{
    // Each text is compared whole, HTML entity, span style and double spaces included. Zmax is
    // shown with two decimals, Z12 and Zmin with three, and targets with four.
    QTest::addColumn<double>("Re");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("rs");
    QTest::addColumn<double>("vPeak");
    QTest::addColumn<double>("vZmin");
    QTest::addColumn<bool>("peakToPeak");
    QTest::addColumn<QString>("impedance");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("zmin");
    QTest::addColumn<QString>("f3Target");

    // Figures worked by hand from the divider relations.
    QTest::newRow("rms meter")
        << 6.0 << 1.0 << 50.0 << 0.5 << 0.12 << false
        << QStringLiteral("Zmax = Rₛ · Vpeak / (V − Vpeak) = <b>50.00 Ω</b>  →  Z₁ = Z₂ = √(Rₑ · "
                          "Zmax) = <b>17.321 Ω</b>")
        << QStringLiteral("&#128269; <b>Target voltage at f₁ and f₂:</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>0.2573 V rms</span>  — sweep "
                          "either side of the resonance peak and mark the two frequencies where "
                          "your meter reads this value.")
        << QStringLiteral("Computed Zmin = Rₛ · V / (V_applied − V) = <b>6.818 Ω</b>")
        << QStringLiteral("&#128269; <b>Target voltage for f₃ (3 dB above Zmin):</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>0.1617 V rms</span>  — Z_f₃ = √2 "
                          "× 6.818 = 9.642 Ω.  Scan above the resonance peak until you first "
                          "reach this voltage.");
    // The same readings as the rms row: only the unit after each target changes, while every
    // figure stays the same.
    QTest::newRow("peak-to-peak meter")
        << 6.0 << 1.0 << 50.0 << 0.5 << 0.12 << true
        << QStringLiteral("Zmax = Rₛ · Vpeak / (V − Vpeak) = <b>50.00 Ω</b>  →  Z₁ = Z₂ = √(Rₑ · "
                          "Zmax) = <b>17.321 Ω</b>")
        << QStringLiteral("&#128269; <b>Target voltage at f₁ and f₂:</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>0.2573 V pp</span>  — sweep "
                          "either side of the resonance peak and mark the two frequencies where "
                          "your meter reads this value.")
        << QStringLiteral("Computed Zmin = Rₛ · V / (V_applied − V) = <b>6.818 Ω</b>")
        << QStringLiteral("&#128269; <b>Target voltage for f₃ (3 dB above Zmin):</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>0.1617 V pp</span>  — Z_f₃ = √2 "
                          "× 6.818 = 9.642 Ω.  Scan above the resonance peak until you first "
                          "reach this voltage.");
    QTest::newRow("larger test voltage")
        << 3.2 << 2.83 << 10.0 << 2.0 << 0.9 << false
        << QStringLiteral("Zmax = Rₛ · Vpeak / (V − Vpeak) = <b>24.10 Ω</b>  →  Z₁ = Z₂ = √(Rₑ · "
                          "Zmax) = <b>8.781 Ω</b>")
        << QStringLiteral("&#128269; <b>Target voltage at f₁ and f₂:</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>1.3232 V rms</span>  — sweep "
                          "either side of the resonance peak and mark the two frequencies where "
                          "your meter reads this value.")
        << QStringLiteral("Computed Zmin = Rₛ · V / (V_applied − V) = <b>4.663 Ω</b>")
        << QStringLiteral("&#128269; <b>Target voltage for f₃ (3 dB above Zmin):</b>  <span "
                          "style='font-size:11pt;color:#c0392b;'>1.1246 V rms</span>  — Z_f₃ = √2 "
                          "× 4.663 = 6.595 Ω.  Scan above the resonance peak until you first "
                          "reach this voltage.");
}

void TestQuickEntryHints::hintTexts()
{
    QFETCH(double, Re);
    QFETCH(double, v);
    QFETCH(double, rs);
    QFETCH(double, vPeak);
    QFETCH(double, vZmin);
    QFETCH(bool, peakToPeak);
    QFETCH(QString, impedance);
    QFETCH(QString, target);
    QFETCH(QString, zmin);
    QFETCH(QString, f3Target);

    // meterUnit supplies the unit that both target texts end with, so each hint reads in the
    // meter's own mode.
    const QString unit = meterUnit(peakToPeak);
    QCOMPARE(unit, peakToPeak ? QStringLiteral("V pp") : QStringLiteral("V rms"));
    const FreeAir free = freeAir(Re, vPeak, v, rs);
    QCOMPARE(freeAirImpedanceText(free), impedance);
    QCOMPARE(freeAirTargetText(free, unit), target);
    const Physical phys = physical(vZmin, v, rs);
    QCOMPARE(physicalZminText(phys), zmin);
    QCOMPARE(physicalTargetText(phys, unit), f3Target);
}

void TestQuickEntryHints::impedanceFromVoltage_data()
{
    // impedanceFromVoltage_data: worked numbers: 0.5 V of 1 V across Rs 60 gives 60·0.5/0.5 = 60
    // Ω. 0.1 V gives 60·0.1/0.9 = 60/9. A reading at or above V, or a zero reading, gives 0 rather
    // than an infinite or negative impedance.
    QTest::addColumn<double>("vAcross");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("rs");
    QTest::addColumn<double>("z");

    QTest::newRow("half the voltage: Z equals Rs") << 0.5 << 1.0 << 60.0 << 60.0;
    QTest::newRow("a tenth: Z is Rs/9") << 0.1 << 1.0 << 60.0 << 60.0 / 9;
    QTest::newRow("reading equals applied") << 1.0 << 1.0 << 60.0 << 0.0;
    QTest::newRow("reading above applied") << 1.2 << 1.0 << 60.0 << 0.0;
    QTest::newRow("no reading") << 0.0 << 1.0 << 60.0 << 0.0;
}

void TestQuickEntryHints::impedanceFromVoltage()
{
    QFETCH(double, vAcross);
    QFETCH(double, v);
    QFETCH(double, rs);
    QFETCH(double, z);
    COMPARE_NEAR(QuickEntryHints::impedanceFromVoltage(vAcross, v, rs), z, 1e-12, 0);
}

void TestQuickEntryHints::verifyColour_data()
{
    // The deviation is (fsVerify − fs)·100/fs. 51.5 against 50 gives exactly +3, which is already
    // red, so only |deviation| below 3 is green.
    QTest::addColumn<double>("fs");
    QTest::addColumn<double>("fsVerify");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<QString>("colour");

    const QString green = QStringLiteral("#27ae60");
    const QString red = QStringLiteral("#e74c3c");
    QTest::newRow("exact") << 50.0 << 50.0 << 0.0 << green;
    QTest::newRow("just under +3 %") << 50.0 << 51.4995 << 2.999 << green;
    QTest::newRow("+3 %") << 50.0 << 51.5 << 3.0 << red;
    QTest::newRow("just under -3 %") << 50.0 << 48.5005 << -2.999 << green;
    QTest::newRow("-3 %") << 50.0 << 48.5 << -3.0 << red;
    QTest::newRow("far off") << 100.0 << 80.0 << -20.0 << red;
    // A zero fs gives deviation 0 and green instead of a division by zero.
    QTest::newRow("no resonance") << 0.0 << 40.0 << 0.0 << green;
}

void TestQuickEntryHints::verifyColour()
{
    QFETCH(double, fs);
    QFETCH(double, fsVerify);
    QFETCH(double, deviation);
    QFETCH(QString, colour);

    // fsDeviation must also reproduce the table's deviation, so the colour is judged on the same
    // number the text shows.
    const double dev = fsDeviation(fs, fsVerify);
    COMPARE_NEAR(dev, deviation, 1e-9, 1e-12);
    QCOMPARE(verifyColor(dev), colour);
}

void TestQuickEntryHints::verifyText_data()
{
    QTest::addColumn<double>("fs");
    QTest::addColumn<double>("fsVerify");
    QTest::addColumn<QString>("text");

    // Expected texts give fsVerify with two decimals and a sign that is always written, inside a
    // span in the verdict colour.
    QTest::newRow("on resonance")
        << 50.0 << 50.0
        << QStringLiteral("<span style='color:#27ae60'>50.00 Hz  (+0.00 % deviation)</span>");
    // (49.999 − 50)·100/50 = −0.002 %: it shows as the zero it rounds to,
    // never as "-0.00"; −0.006 % still shows its sign.
    QTest::newRow("a hair low")
        << 50.0 << 49.999
        << QStringLiteral("<span style='color:#27ae60'>50.00 Hz  (+0.00 % deviation)</span>");
    QTest::newRow("a hair high")
        << 50.0 << 50.001
        << QStringLiteral("<span style='color:#27ae60'>50.00 Hz  (+0.00 % deviation)</span>");
    // (49.997 − 50)·100/50 = −0.006 %, which rounds to −0.01 and so keeps its minus sign.
    QTest::newRow("just low enough to show")
        << 50.0 << 49.997
        << QStringLiteral("<span style='color:#27ae60'>50.00 Hz  (-0.01 % deviation)</span>");
    // fsVerify here is the geometric mean of side frequencies 30 and 55: √1650 ≈ 40.62, which is
    // +1.55 % against 40 Hz.
    QTest::newRow("above, within limit")
        << 40.0 << std::sqrt(30.0 * 55.0)
        << QStringLiteral("<span style='color:#27ae60'>40.62 Hz  (+1.55 % deviation)</span>");
    // 48.5 against 50 is exactly −3 %, which is outside the limit, so the span turns red.
    QTest::newRow("below")
        << 50.0 << 48.5
        << QStringLiteral("<span style='color:#e74c3c'>48.50 Hz  (-3.00 % deviation)</span>");
}

void TestQuickEntryHints::verifyText()
{
    QFETCH(double, fs);
    QFETCH(double, fsVerify);
    QFETCH(QString, text);
    QCOMPARE(QuickEntryHints::verifyText(fs, fsVerify), text);
}

CORVANE_TEST_MAIN(TestQuickEntryHints)
#include "tst_quickentryhints.moc"
