/*
 * Exercises WizardCalc's bench-measurement arithmetic, its text formatting and
 * WizardInputs::toRecord. A driver fed from voltage V through a series resistor Rs forms a voltage
 * divider, so each voltmeter reading across the driver maps back to an impedance. The local across
 * helper computes the forward direction, so back-computed impedances and target voltages can be
 * checked by a round trip. Live results carry a shown flag, and their other fields are compared
 * only when it is true. The validation checks return an empty string on success, or otherwise the
 * message of the first rule broken.
 */
#include "DriverRecord.h"
#include "TestSupport.h"
#include "WizardCalc.h"
#include "WizardInputs.h"

#include <QApplication>

#include <cmath>

namespace {

// Voltage divider, as a bench meter across the driver sees it.
double across(double v, double rSeries, double z)
{
    // Inverse of impedanceFromVoltage: with V = 2.2, Rs = 28 and Z = 60 it gives 2.2·60/88 = 1.5,
    // which is the reading used in the rows below.
    return v * z / (rSeries + z);
}

// Expected validation messages must match the returned text character for character, including the
// Unicode subscripts and the em dash; an empty QString stands for a passing check.
const QString peakMessage =
    QStringLiteral("V at peak must be greater than 0 and less than the applied voltage V.");
const QString orderMessage = QStringLiteral("f₁ must be less than f₂, both > 0.");
const QString betweenMessage = QStringLiteral("fₛ must lie between f₁ and f₂.");
const QString massMessage =
    QStringLiteral("f₀ must be lower than fₛ — the added mass shifts resonance downward.");

// Builds the Zmax error text from preformatted numbers; the rows pass Zmax with two decimals and
// Rₑ with three (7.47 and 8.000), which pins the number formats of the real message.
QString zmaxMessage(const QString& zmax, const QString& re)
{
    return QStringLiteral("Calculated Zmax (") + zmax +
           QStringLiteral(" Ω) must be greater than Rₑ (") + re +
           QStringLiteral(" Ω).\nCheck your peak voltage entry.");
}

} // namespace

// Each pair below follows the QtTest data-driven convention: the _data slot declares columns and
// rows, and the same-named slot fetches them by name, so a column's declared type must match its
// QFETCH type exactly.
class TestWizardCalc : public QObject {
    Q_OBJECT

private slots:
    void unitText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("unit");
        QTest::newRow("RMS") << 0 << "V rms";
        QTest::newRow("peak-to-peak") << 1 << "V pp";
        // Only mode 1 selects peak-to-peak; any other value, including 2, falls back to the RMS
        // label.
        QTest::newRow("anything else reads as RMS") << 2 << "V rms";
    }
    void unitText()
    {
        QFETCH(int, mode);
        QFETCH(QString, unit);
        QCOMPARE(WizardCalc::unitText(mode), unit);
    }

    void impedanceFromVoltage_data()
    {
        QTest::addColumn<double>("vAcross");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("rSeries");
        QTest::addColumn<double>("z");
        // Rows trace Z = Rs·Va/(V − Va): 28·1.5/0.7 = 60 and 28·0.44/1.76 = 7. A reading at or
        // above V, or a zero reading, has no usable impedance and must come back as 0.
        QTest::newRow("half the voltage: Z equals Rs") << 0.5 << 1.0 << 50.0 << 50.0;
        QTest::newRow("60 Ω peak behind 28 Ω") << 1.5 << 2.2 << 28.0 << 60.0;
        QTest::newRow("7 Ω minimum behind 28 Ω") << 0.44 << 2.2 << 28.0 << 7.0;
        QTest::newRow("reading equals the applied voltage") << 1.0 << 1.0 << 50.0 << 0.0;
        QTest::newRow("reading above the applied voltage") << 1.2 << 1.0 << 50.0 << 0.0;
        QTest::newRow("no reading") << 0.0 << 1.0 << 50.0 << 0.0;
    }
    void impedanceFromVoltage()
    {
        QFETCH(double, vAcross);
        QFETCH(double, v);
        QFETCH(double, rSeries);
        QFETCH(double, z);
        const double got = WizardCalc::impedanceFromVoltage(vAcross, v, rSeries);
        // The last argument is an absolute bound, given in m/s in the air tests, which lets the
        // rows expecting exactly 0 pass where a relative bound alone could not.
        COMPARE_NEAR(got, z, 1e-12, 1e-12);
        // Round trip: the computed impedance fed back through the divider must reproduce the
        // reading. This is skipped for zero results, which mark a rejected reading rather than a
        // real impedance.
        if (z > 0)
            COMPARE_NEAR(across(v, rSeries, got), vAcross, 1e-12, 0);
    }

    void freeAirLive_data()
    {
        QTest::addColumn<double>("Re");
        QTest::addColumn<double>("vPeak");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("rSeries");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("Zmax");
        QTest::addColumn<QString>("impedanceText");
        // With Re 6 and Zmax = 50·0.5/(1 − 0.5) = 50, Z₁=Z₂ = √300 = 17.321. The voltage mode
        // changes only the unit label, so the peak-to-peak row expects the same impedance text.
        QTest::newRow("6 Ω, 0.5 V of 1 V, RMS")
            << 6.0 << 0.5 << 1.0 << 50.0 << 0 << true << 50.0
            << QStringLiteral("Zmax = <b>50.00 Ω</b>  →  Z₁=Z₂ = <b>17.321 Ω</b>");
        QTest::newRow("same, peak-to-peak")
            << 6.0 << 0.5 << 1.0 << 50.0 << 1 << true << 50.0
            << QStringLiteral("Zmax = <b>50.00 Ω</b>  →  Z₁=Z₂ = <b>17.321 Ω</b>");
        QTest::newRow("60 Ω peak")
            << 6.0 << 1.5 << 2.2 << 28.0 << 0 << true << 60.0
            << QStringLiteral("Zmax = <b>60.00 Ω</b>  →  Z₁=Z₂ = <b>18.974 Ω</b>");
        // A result needs the peak strictly below the applied voltage and a nonzero Re; otherwise
        // shown is false and no text is compared.
        QTest::newRow("peak at the applied voltage")
            << 6.0 << 1.0 << 1.0 << 50.0 << 0 << false << 0.0 << QString();
        QTest::newRow("peak above the applied voltage")
            << 6.0 << 1.5 << 1.0 << 50.0 << 0 << false << 0.0 << QString();
        QTest::newRow("no Re") << 0.0 << 0.5 << 1.0 << 50.0 << 0 << false << 0.0 << QString();
    }
    void freeAirLive()
    {
        QFETCH(double, Re);
        QFETCH(double, vPeak);
        QFETCH(double, v);
        QFETCH(double, rSeries);
        QFETCH(int, mode);
        QFETCH(bool, shown);
        QFETCH(double, Zmax);
        QFETCH(QString, impedanceText);
        const WizardCalc::FreeAir live = WizardCalc::freeAir(Re, vPeak, v, rSeries);
        QCOMPARE(live.shown, shown);
        // Fields of a hidden result carry no meaning, so the comparisons stop here.
        if (!shown)
            return;
        COMPARE_NEAR(live.Zmax, Zmax, 1e-12, 0);
        // f₁ and f₂ lie where |Z| is the geometric mean of Re and Zmax.
        const double z12 = std::sqrt(Re * Zmax);
        COMPARE_NEAR(live.Z12, z12, 1e-12, 0);
        // The target is the meter reading the divider gives at Z₁₂; for the first row this is
        // 1·17.321/67.321 ≈ 0.2573 V.
        COMPARE_NEAR(live.target, across(v, rSeries, z12), 1e-12, 0);
        QCOMPARE(WizardCalc::freeAirImpedanceText(live), impedanceText);

        // The expected unit is spelled out here rather than taken from unitText, so a wrong label
        // from unitText also fails this comparison.
        const QString unit = mode == 1 ? QStringLiteral("V pp") : QStringLiteral("V rms");
        // The target appears with four decimals, while Zmax has two and Z₁₂ three in the impedance
        // text.
        const QString target = QString::number(across(v, rSeries, z12), 'f', 4);
        QCOMPARE(WizardCalc::freeAirTargetText(live, WizardCalc::unitText(mode)),
                 QStringLiteral("&#128269; <b>Target voltage to find f₁ and f₂:</b>  "
                                "<span style='font-size:12pt;color:#c0392b;'>") +
                     target + QStringLiteral(" ") + unit +
                     QStringLiteral("</span><br>Sweep either side of the resonance peak — mark "
                                    "the two frequencies where your voltmeter reads this value. "
                                    "These are f₁ (below fₛ) and f₂ (above fₛ)."));
    }

    void verifyLive_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("f1");
        QTest::addColumn<double>("f2");
        QTest::addColumn<QString>("text");
        // The deviation of √(f1·f2) from fs is shown at one decimal: 40·62.5 = 2500 and √2500 = 50
        // exactly, giving +0.0 %. The colour turns from green to orange once the deviation reaches
        // 5 % either way.
        QTest::newRow("geometric mean hits fs")
            << 50.0 << 40.0 << 62.5
            << QStringLiteral("<span style='color:#27ae60'>50.00 Hz  (+0.0 %)</span>");
        QTest::newRow("√(40·70) is 5.8 % high")
            << 50.0 << 40.0 << 70.0
            << QStringLiteral("<span style='color:#e67e22'>52.92 Hz  (+5.8 %)</span>");
        QTest::newRow("exactly 5 % high is orange")
            << 40.0 << 42.0 << 42.0
            << QStringLiteral("<span style='color:#e67e22'>42.00 Hz  (+5.0 %)</span>");
        QTest::newRow("exactly 5 % low is orange")
            << 40.0 << 38.0 << 38.0
            << QStringLiteral("<span style='color:#e67e22'>38.00 Hz  (-5.0 %)</span>");
        // √(41.99·41.99) = 41.99 is 4.975 % above 40. It prints as +5.0 but stays under the
        // threshold, so the colour is chosen from the unrounded value.
        QTest::newRow("just under 5 % stays green though it rounds to 5.0")
            << 40.0 << 41.99 << 41.99
            << QStringLiteral("<span style='color:#27ae60'>41.99 Hz  (+5.0 %)</span>");
        QTest::newRow("far below")
            << 60.0 << 50.0 << 50.0
            << QStringLiteral("<span style='color:#e67e22'>50.00 Hz  (-16.7 %)</span>");
        // (49.99 − 50)/50 = −0.02 %: zero at one decimal, not "-0.0".
        QTest::newRow("a hair low reads zero")
            << 50.0 << 49.99 << 49.99
            << QStringLiteral("<span style='color:#27ae60'>49.99 Hz  (+0.0 %)</span>");
    }
    void verifyLive()
    {
        QFETCH(double, fs);
        QFETCH(double, f1);
        QFETCH(double, f2);
        QFETCH(QString, text);
        const WizardCalc::VerifyLive live = WizardCalc::verifyLive(fs, f1, f2);
        QVERIFY(live.shown);
        // fv is the geometric mean of the two band-edge frequencies, the estimate of fs being
        // verified.
        COMPARE_NEAR(live.fv, std::sqrt(f1 * f2), 1e-12, 0);
        QCOMPARE(WizardCalc::verifyLiveText(live), text);
    }

    // A frequency not entered yet is 0: nothing to compare, nothing shown.
    void verifyLiveNeedsAllThree_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("f1");
        QTest::addColumn<double>("f2");
        // fs, f1 and f2 must all be positive; a zero in any one of them hides the result.
        QTest::newRow("no f1") << 50.0 << 0.0 << 62.5;
        QTest::newRow("no f2") << 50.0 << 40.0 << 0.0;
        QTest::newRow("no fs") << 0.0 << 40.0 << 62.5;
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0;
    }
    void verifyLiveNeedsAllThree()
    {
        QFETCH(double, fs);
        QFETCH(double, f1);
        QFETCH(double, f2);
        QVERIFY(!WizardCalc::verifyLive(fs, f1, f2).shown);
    }

    void physicalLive_data()
    {
        QTest::addColumn<double>("vZmin");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("rSeries");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("Zmin");
        // Zmin = Rs·V/(V_applied − V): 50·0.1/0.9 = 5.556 Ω, and 28·0.44/1.76 = 7 Ω. A reading at
        // or above the applied voltage gives no result.
        QTest::newRow("0.1 V of 1 V behind 50 Ω") << 0.1 << 1.0 << 50.0 << true << 5 / 0.9;
        QTest::newRow("7 Ω behind 28 Ω") << 0.44 << 2.2 << 28.0 << true << 7.0;
        QTest::newRow("reading at the applied voltage") << 1.0 << 1.0 << 50.0 << false << 0.0;
        QTest::newRow("reading above the applied voltage") << 2.0 << 1.0 << 50.0 << false << 0.0;
    }
    void physicalLive()
    {
        QFETCH(double, vZmin);
        QFETCH(double, v);
        QFETCH(double, rSeries);
        QFETCH(bool, shown);
        QFETCH(double, Zmin);
        const WizardCalc::Physical live = WizardCalc::physical(vZmin, v, rSeries);
        QCOMPARE(live.shown, shown);
        if (!shown)
            return;
        COMPARE_NEAR(live.Zmin, Zmin, 1e-12, 0);
        // +3 dB in impedance is a factor √2.
        const double zf3 = std::sqrt(2.0) * Zmin;
        // The f₃ target is the divider reading at √2·Zmin: 5.556·1.4142 = 7.857 Ω, read as
        // 1·7.857/57.857 ≈ 0.1358 V.
        COMPARE_NEAR(live.Zf3, zf3, 1e-12, 0);
        COMPARE_NEAR(live.target, across(v, rSeries, zf3), 1e-12, 0);

        // Fixed-point formatting with d decimals; Zmin and Z_f₃ appear with three, the target
        // voltage with four.
        const auto f = [](double x, int d) { return QString::number(x, 'f', d); };
        QCOMPARE(WizardCalc::physicalZminText(live),
                 QStringLiteral("Computed Zmin = Rₛ · V / (V_applied − V) = <b>") + f(Zmin, 3) +
                     QStringLiteral(" Ω</b>"));
        // The unit argument is placed right after the target value; this test passes a literal
        // label rather than one from unitText.
        QCOMPARE(WizardCalc::physicalTargetText(live, QStringLiteral("V pp")),
                 QStringLiteral("&#128269; <b>Target voltage for f₃ (3 dB above Zmin):</b>  "
                                "<span style='font-size:12pt;color:#c0392b;'>") +
                     f(across(v, rSeries, zf3), 4) +
                     QStringLiteral(" V pp</span><br>Z_f₃ = √2 × ") + f(Zmin, 3) +
                     QStringLiteral(" = ") + f(zf3, 3) +
                     QStringLiteral(" Ω.  Scan above fₛ — mark where your voltmeter first "
                                    "reaches this value."));
    }

    // Checks hard-coded figures rather than strings built with the same QString::number calls as
    // above, so a formatting slip shared by the code and the test still fails here.
    void physicalLiveFigures()
    {
        // 5/0.9 Ω, ×√2, and the divider reading of that behind 50 Ω from 1 V.
        const WizardCalc::Physical live = WizardCalc::physical(0.1, 1, 50);
        QVERIFY(WizardCalc::physicalZminText(live).contains(QStringLiteral("<b>5.556 Ω</b>")));
        const QString target = WizardCalc::physicalTargetText(live, QStringLiteral("V rms"));
        QVERIFY2(target.contains(QStringLiteral(">0.1358 V rms<")), qPrintable(target));
        QVERIFY2(target.contains(QStringLiteral("√2 × 5.556 = 7.857 Ω")), qPrintable(target));
    }

    void resultVerify_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("fsVerify");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("figures");
        // Deviation is shown with two decimals. Green is #15803D on a light theme and #86EFAC on a
        // dark one, and the caller's error colour replaces it once the deviation reaches 3 %
        // either way.
        QTest::newRow("on the dot, light") << 50.0 << 50.0 << true << "#15803D"
                                           << "50.00 Hz  (+0.00 %";
        QTest::newRow("on the dot, dark") << 50.0 << 50.0 << false << "#86EFAC"
                                          << "50.00 Hz  (+0.00 %";
        QTest::newRow("2.99 % is green") << 100.0 << 102.99 << true << "#15803D"
                                         << "102.99 Hz  (+2.99 %";
        QTest::newRow("exactly 3 % is an error") << 100.0 << 103.0 << true << "#b91c1c"
                                                 << "103.00 Hz  (+3.00 %";
        QTest::newRow("exactly 3 % low is an error") << 100.0 << 97.0 << false << "#b91c1c"
                                                     << "97.00 Hz  (-3.00 %";
        // With fs 0, meaning no resonance entered, the deviation comes out as zero, so the result
        // is green rather than an error.
        QTest::newRow("no resonance: green") << 0.0 << 50.0 << false << "#86EFAC"
                                             << "50.00 Hz  (+0.00 %";
        // −0.002 % shows as the zero it rounds to.
        QTest::newRow("a hair low reads zero") << 50.0 << 49.999 << true << "#15803D"
                                               << "50.00 Hz  (+0.00 %";
    }
    void resultVerify()
    {
        QFETCH(double, fs);
        QFETCH(double, fsVerify);
        QFETCH(bool, light);
        QFETCH(QString, color);
        QFETCH(QString, figures);
        // The colour picked from the deviation is handed back to resultVerifyText, which wraps the
        // figures in a span of that colour.
        const double d = fsDeviation(fs, fsVerify);
        const QString c = WizardCalc::resultVerifyColor(d, light, QStringLiteral("#b91c1c"));
        QCOMPARE(c, color);
        QCOMPARE(WizardCalc::resultVerifyText(fsVerify, d, c),
                 QStringLiteral("<span style='color:") + color + QStringLiteral("'>") + figures +
                     QStringLiteral(" deviation)</span>"));
    }

    void checkFreeAir_data()
    {
        QTest::addColumn<double>("Re");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("rSeries");
        QTest::addColumn<double>("vPeak");
        QTest::addColumn<double>("f1");
        QTest::addColumn<double>("f2");
        QTest::addColumn<double>("fs");
        QTest::addColumn<QString>("message");
        QTest::newRow("good sweep")
            << 6.0 << 1.0 << 50.0 << 0.5 << 40.0 << 62.5 << 50.0 << QString();
        QTest::newRow("peak at the applied voltage")
            << 6.0 << 1.0 << 50.0 << 1.0 << 40.0 << 62.5 << 50.0 << peakMessage;
        QTest::newRow("peak above the applied voltage")
            << 6.0 << 1.0 << 50.0 << 1.5 << 40.0 << 62.5 << 50.0 << peakMessage;
        QTest::newRow("no peak reading")
            << 6.0 << 1.0 << 50.0 << 0.0 << 40.0 << 62.5 << 50.0 << peakMessage;
        // Both the peak voltage and the frequency order are wrong here, yet the peak message comes
        // back, so that check runs before the frequency checks.
        QTest::newRow("peak voltage checked before frequencies")
            << 6.0 << 1.0 << 50.0 << 1.0 << 62.5 << 40.0 << 80.0 << peakMessage;
        // Zmax = 50·0.13/0.87 = 7.47 Ω, below Re 8. The next row shows that Zmax equal to Re also
        // fails, so Zmax must be strictly greater.
        QTest::newRow("Zmax 6.5/0.87 Ω below Re 8")
            << 8.0 << 1.0 << 50.0 << 0.13 << 40.0 << 62.5 << 50.0
            << zmaxMessage(QStringLiteral("7.47"), QStringLiteral("8.000"));
        QTest::newRow("Zmax equal to Re")
            << 50.0 << 1.0 << 50.0 << 0.5 << 40.0 << 62.5 << 50.0
            << zmaxMessage(QStringLiteral("50.00"), QStringLiteral("50.000"));
        // f1 must be strictly below f2, and fs strictly between them: an fs equal to either edge
        // fails, while 40.01, just above f1, passes.
        QTest::newRow("f1 equal to f2")
            << 6.0 << 1.0 << 50.0 << 0.5 << 50.0 << 50.0 << 50.0 << orderMessage;
        QTest::newRow("f1 above f2")
            << 6.0 << 1.0 << 50.0 << 0.5 << 62.5 << 40.0 << 50.0 << orderMessage;
        QTest::newRow("fs equal to f1")
            << 6.0 << 1.0 << 50.0 << 0.5 << 50.0 << 62.5 << 50.0 << betweenMessage;
        QTest::newRow("fs equal to f2")
            << 6.0 << 1.0 << 50.0 << 0.5 << 40.0 << 50.0 << 50.0 << betweenMessage;
        QTest::newRow("fs below f1")
            << 6.0 << 1.0 << 50.0 << 0.5 << 40.0 << 62.5 << 30.0 << betweenMessage;
        QTest::newRow("fs above f2")
            << 6.0 << 1.0 << 50.0 << 0.5 << 40.0 << 62.5 << 70.0 << betweenMessage;
        QTest::newRow("fs just inside")
            << 6.0 << 1.0 << 50.0 << 0.5 << 40.0 << 62.5 << 40.01 << QString();
    }
    void checkFreeAir()
    {
        QFETCH(double, Re);
        QFETCH(double, v);
        QFETCH(double, rSeries);
        QFETCH(double, vPeak);
        QFETCH(double, f1);
        QFETCH(double, f2);
        QFETCH(double, fs);
        QFETCH(QString, message);
        QCOMPARE(WizardCalc::checkFreeAir(Re, v, rSeries, vPeak, f1, f2, fs), message);
    }

    void checkAddedMass_data()
    {
        QTest::addColumn<double>("fo");
        QTest::addColumn<double>("fs");
        QTest::addColumn<QString>("message");
        // Added mass must pull the resonance strictly below fs; an equal or higher fo fails with
        // the same message.
        QTest::newRow("lower resonance") << 40.0 << 50.0 << QString();
        QTest::newRow("one step below fs") << 49.9 << 50.0 << QString();
        QTest::newRow("fo equal to fs") << 50.0 << 50.0 << massMessage;
        QTest::newRow("fo above fs") << 60.0 << 50.0 << massMessage;
    }
    void checkAddedMass()
    {
        QFETCH(double, fo);
        QFETCH(double, fs);
        QFETCH(QString, message);
        QCOMPARE(WizardCalc::checkAddedMass(fo, fs), message);
    }

    // toRecord converts bench units to SI and voltage readings to impedances. 0.5 g becomes 5e-4
    // kg and 100 mm becomes 0.1 m. Vpeak 1.5 V, read behind 28 Ω from 2.2 V, becomes Zmax 60 Ω.
    // The inputs' Zmin field holds a voltage reading, which becomes 7 Ω.
    void inputsBecomeSIRecord()
    {
        WizardInputs in;
        in.make = QStringLiteral("Make");
        in.model = QStringLiteral("W8");
        in.measuredBy = QStringLiteral("bench");
        in.dateMeasured = QDate(2024, 3, 1);
        in.vmeas = 2.2;
        in.rs = 28;
        in.voltageMode = 1;
        in.Re = 6;
        in.fs = 50;
        in.Vpeak = 1.5;
        in.f1 = 40;
        in.f2 = 62.5;
        in.deltaM_g = 0.5;
        in.fo = 40;
        in.Dd_mm = 100;
        in.Zmin = 0.44;
        in.f3 = 2000;

        const DriverRecord r = in.toRecord();
        // A new record carries id −1, and the fields the wizard does not gather (notes, Qts, Vas
        // and both bit masks) stay empty or zero.
        QCOMPARE(r.id, -1);
        QCOMPARE(r.make, QStringLiteral("Make"));
        QCOMPARE(r.model, QStringLiteral("W8"));
        QCOMPARE(r.measured_by, QStringLiteral("bench"));
        QCOMPARE(r.date_measured, QDate(2024, 3, 1));
        QCOMPARE(r.v_meas, 2.2);
        QCOMPARE(r.r_series, 28.0);
        QCOMPARE(r.voltage_mode, 1);
        QCOMPARE(r.Re, 6.0);
        QCOMPARE(r.fs, 50.0);
        COMPARE_NEAR(r.Zmax, 60, 1e-12, 0);
        QCOMPARE(r.f1, 40.0);
        QCOMPARE(r.f2, 62.5);
        COMPARE_NEAR(r.delta_m, 5e-4, 1e-12, 0);
        QCOMPARE(r.fo, 40.0);
        COMPARE_NEAR(r.Dd, 0.1, 1e-12, 0);
        COMPARE_NEAR(r.Zmin, 7, 1e-12, 0);
        QCOMPARE(r.f3, 2000.0);
        QVERIFY(r.notes.isEmpty());
        QCOMPARE(r.Qts, 0.0);
        QCOMPARE(r.Vas, 0.0);
        QCOMPARE(r.field_origins, qint64(0));
        QCOMPARE(r.user_entered_fields, qint64(0));
    }

    // Each reading is screened on its own: a voltage at or above vmeas zeroes only its own
    // impedance and leaves the other one computed.
    void unusableVoltagesBecomeZero_data()
    {
        QTest::addColumn<double>("vPeak");
        QTest::addColumn<double>("vZmin");
        QTest::addColumn<double>("Zmax");
        QTest::addColumn<double>("Zmin");
        QTest::newRow("both below V") << 0.5 << 0.1 << 50.0 << 5 / 0.9;
        // Vpeak equal to vmeas gives Zmax 0, while Zmin still comes out as 50·0.1/0.9 = 5.556 Ω.
        QTest::newRow("peak at V") << 1.0 << 0.1 << 0.0 << 5 / 0.9;
        QTest::newRow("minimum at V") << 0.5 << 1.0 << 50.0 << 0.0;
        QTest::newRow("minimum above V") << 0.5 << 3.0 << 50.0 << 0.0;
    }
    void unusableVoltagesBecomeZero()
    {
        QFETCH(double, vPeak);
        QFETCH(double, vZmin);
        QFETCH(double, Zmax);
        QFETCH(double, Zmin);
        WizardInputs in;
        in.vmeas = 1;
        in.rs = 50;
        in.Vpeak = vPeak;
        in.Zmin = vZmin;
        const DriverRecord r = in.toRecord();
        COMPARE_NEAR(r.Zmax, Zmax, 1e-12, 0);
        COMPARE_NEAR(r.Zmin, Zmin, 1e-12, 0);
    }
};

CORVANE_TEST_MAIN(TestWizardCalc)
#include "tst_wizardcalc.moc"
