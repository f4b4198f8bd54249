/*
 * Checks that checkDriverConsistency compares a driver's stored Qes, Vas and Qts with the values
 * their own parameters give, and that driverConsistencyNote words the result. The local helpers
 * recompute those three values from textbook formulas, so each expectation comes from the test and
 * not from the code under test. The data rows start from an agreeing ten-inch woofer, move one
 * stored value by a chosen percentage or zero one input, and state which checks run and which
 * flag. Later slots cover the note in every air temperature, the per-box-type sentences on which
 * figures read the stored values, and the impossible-efficiency warning.
 */
#include "AirConditions.h"
#include "BoxModel.h"
#include "DriverConsistency.h"
#include "ModelFixtures.h"
#include "SystemResults.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>

using namespace ModelFixtures;

// Lets whole models travel as row data through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(BoxModel)

namespace {

// Qes = 2π·fs·Mms·Re / BL²
double qesOf(const BoxModel& m)
{
    // Mms is stored in grams, so 1e-3 turns it into kilograms before the SI formula is applied.
    return 2 * pi * m.fs * m.mms_g * 1e-3 * m.Re / (m.BL * m.BL);
}

// Vas = ρ·c²·Sd²·Cms with Cms = 1/((2π·fs)²·Mms), ρ = 1.2 kg/m³, c = 344 m/s
double vasOf(const BoxModel& m)
{
    // Cms comes from fs and Mms, Sd goes from cm² to m², and the m³ result is scaled by 1e3 to
    // litres. ρ and c are fixed literals rather than the global speedOfSound, so the expected Vas
    // stays the same when a test changes the air.
    const double ws = 2 * pi * m.fs;
    const double Cms = 1 / (ws * ws * m.mms_g * 1e-3);
    const double Sd = m.Sd_cm2 * 1e-4;
    return 1e3 * 1.2 * 344.0 * 344.0 * Sd * Sd * Cms;
}

// 1/Qts = 1/Qes + 1/Qms
double qtsOf(const BoxModel& m)
{
    // Product over sum is the reciprocal sum solved for Qts. For consistent() with Qms 4.5 and Qes
    // 0.38 it gives 1.71 / 4.88 = 0.3504.
    return m.Qms * m.Qes / (m.Qms + m.Qes);
}

// The stored Qes changed, Qts following it as the textbook relation has it.
BoxModel withQes(BoxModel m, double qes)
{
    m.Qes = qes;
    // Qts is recomputed so that moving Qes alone does not also trip the Qts check; every row built
    // with withQes expects qtsFlag false.
    m.Qts = qtsOf(m);
    return m;
}

// A driver whose nine values agree.
BoxModel consistent()
{
    // The rows take this model as agreeing in all three checks, which the "values agree" row
    // asserts.
    const Driver d = tenInchWoofer();
    return d.model(EncType::Vented);
}

} // namespace

class TestDriverConsistency : public QObject {
    Q_OBJECT

private slots:
    // vasOf and the η₀ formulas hard-code c = 344, so the global must start at that value or the
    // expected values would differ from the code's.
    void initTestCase() { QCOMPARE(double(speedOfSound), 344.0); }

    // Each of the three checks has a pair of columns: whether it ran, and whether it flagged a
    // difference beyond 5 %.
    void flagsBeyondFivePercent_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("qesChecked");
        QTest::addColumn<bool>("qesFlag");
        QTest::addColumn<bool>("vasChecked");
        QTest::addColumn<bool>("vasFlag");
        QTest::addColumn<bool>("qtsChecked");
        QTest::addColumn<bool>("qtsFlag");

        const BoxModel ok = consistent();
        QTest::newRow("values agree") << ok << true << false << true << false << true << false;
        // the motor gives 4 % more
        const BoxModel qes4 = withQes(ok, qesOf(ok) / 1.04);
        QTest::newRow("Qes 4 % apart") << qes4 << true << false << true << false << true << false;
        // The stored Qes is the motor's value divided by 1.04 in one row and by 1.06 in the other,
        // so the 5 % limit lies between them. Only the second row flags.
        const BoxModel qes6 = withQes(ok, qesOf(ok) / 1.06);
        QTest::newRow("Qes 6 % apart") << qes6 << true << true << true << false << true << false;
        // A datasheet that gives Qts 0.38 with a motor of Qes 0.53.
        BoxModel sheet = ok;
        // BL is solved from Qes = 2π·fs·Mms·Re/BL² so that the motor yields 0.53 while the stored
        // Qes stays 0.38. Only Qes flags, because Qts is checked against the stored Qms and Qes.
        sheet.BL = std::sqrt(2 * pi * sheet.fs * sheet.mms_g * 1e-3 * sheet.Re / 0.53);
        QTest::newRow("weak motor of the sheet")
            << sheet << true << true << true << false << true << false;
        BoxModel vas = ok;
        // A Vas 10 % below the value from Mms, fs and Sd flags Vas alone. The 4 % row below stays
        // quiet.
        vas.Vas_L = vasOf(ok) * 0.9;
        QTest::newRow("Vas 10 % low") << vas << true << false << true << true << true << false;
        BoxModel vas4 = ok;
        vas4.Vas_L = vasOf(ok) * 1.04;
        QTest::newRow("Vas 4 % high") << vas4 << true << false << true << false << true << false;
        // Starts from the 10 %-low Vas and stores a Qes 20 % above the motor's value. Qts follows
        // through withQes, so exactly two checks flag.
        BoxModel both = withQes(vas, qesOf(ok) * 1.2);
        QTest::newRow("both apart") << both << true << true << true << true << true << false;
        BoxModel qts4 = ok;
        qts4.Qts = qtsOf(ok) * 1.04;
        QTest::newRow("Qts 4 % high") << qts4 << true << false << true << false << true << false;
        BoxModel qts6 = ok;
        // Qts 6 % below the Qms–Qes value flags, while 4 % above (the row before) does not.
        qts6.Qts = qtsOf(ok) / 1.06;
        QTest::newRow("Qts 6 % low") << qts6 << true << false << true << false << true << true;
        // Qms 200 and Qes 0.38 give 0.379: 0.385 is within 5 % of it, yet
        // above Qes, which losses adding up never give.
        BoxModel aboveQes = ok;
        aboveQes.Qms = 200;
        aboveQes.Qts = 0.385;
        QTest::newRow("Qts above Qes, 1.5 % apart")
            << aboveQes << true << false << true << false << true << true;
        BoxModel aboveNoQms = aboveQes;
        // With Qms 0 the Qts check cannot run, yet the row still expects a flag. Only the stored
        // Qts exceeding the stored Qes can raise it.
        aboveNoQms.Qms = 0;
        QTest::newRow("Qts above Qes, no Qms")
            << aboveNoQms << true << false << true << false << false << true;
        BoxModel noQms = qts6;
        // Built from the 6 %-low Qts row. Without Qms that difference goes unchecked and
        // unflagged.
        noQms.Qms = 0;
        QTest::newRow("no Qms: Qts unchecked")
            << noQms << true << false << true << false << false << false;
        BoxModel noBl = qes6;
        // With BL 0 the motor formula cannot run, so the 6 % Qes offset of qes6 no longer flags.
        noBl.BL = 0;
        QTest::newRow("no BL: Qes unchecked")
            << noBl << false << false << true << false << true << false;
        BoxModel noSd = vas;
        // With Sd 0 the Vas check is skipped, hiding the 10 % offset.
        noSd.Sd_cm2 = 0;
        QTest::newRow("no Sd: Vas unchecked")
            << noSd << true << false << false << false << true << false;
        BoxModel noFs = both;
        // Both Qes and Vas use fs, so with fs 0 neither is checked, while the Qts check, which
        // needs only Qms and Qes, still runs.
        noFs.fs = 0;
        QTest::newRow("no fs: Qes and Vas unchecked")
            << noFs << false << false << false << false << true << false;
    }
    void flagsBeyondFivePercent()
    {
        QFETCH(BoxModel, model);
        QFETCH(bool, qesChecked);
        QFETCH(bool, qesFlag);
        QFETCH(bool, vasChecked);
        QFETCH(bool, vasFlag);
        QFETCH(bool, qtsChecked);
        QFETCH(bool, qtsFlag);
        // Kept so the end of the slot can confirm that checking and writing the note leave the
        // stored values untouched.
        const BoxModel before = model;
        const DriverConsistency c = checkDriverConsistency(model);
        QCOMPARE(c.qesChecked, qesChecked);
        QCOMPARE(c.qesDisagrees(), qesFlag);
        QCOMPARE(c.vasChecked, vasChecked);
        QCOMPARE(c.vasDisagrees(), vasFlag);
        QCOMPARE(c.qtsChecked, qtsChecked);
        QCOMPARE(c.qtsDisagrees(), qtsFlag);
        // disagrees() must be exactly the OR of the three flags.
        QCOMPARE(c.disagrees(), qesFlag || vasFlag || qtsFlag);
        if (qesChecked) {
            // The reported derived values must match this file's formulas, and the stored ones
            // must be copied unchanged.
            COMPARE_NEAR(c.qesFromMotor, qesOf(model), 1e-12, 0);
            QCOMPARE(c.qesStored, model.Qes);
        }
        if (vasChecked) {
            COMPARE_NEAR(c.vasFromMass_L, vasOf(model), 1e-12, 0);
            QCOMPARE(c.vasStored_L, model.Vas_L);
        }
        if (qtsChecked) {
            COMPARE_NEAR(c.qtsFromQ, qtsOf(model), 1e-12, 0);
            QCOMPARE(c.qtsStored, model.Qts);
        }
        const QString note = driverConsistencyNote(c);
        // The note is empty exactly when nothing flags.
        QCOMPARE(note.isEmpty(), !(qesFlag || vasFlag || qtsFlag));
        QCOMPARE(note.contains(QStringLiteral(" from Re, BL, Mms and fs")), qesFlag);
        QCOMPARE(note.contains(QStringLiteral(" from Mms, fs and Sd")), vasFlag);
        // The derived-Qts phrase needs the check to have run. In the above-Qes row without Qms the
        // note flags Qts but has no derived value to give.
        QCOMPARE(note.contains(QStringLiteral(" from Qms and Qes")), qtsFlag && qtsChecked);
        // Across all rows this wording appears exactly when the stored Qts exceeds the stored Qes.
        QCOMPARE(note.contains(QStringLiteral("no driver can have")), model.Qts > model.Qes);
        if (qesFlag) {
            QVERIFY(
                note.contains(QString::number(model.Qes, 'f', 3) + QStringLiteral(" as stored")));
            QVERIFY(note.contains(QString::number(qesOf(model), 'f', 3) +
                                  QStringLiteral(" from Re, BL, Mms and fs")));
        }
        if (vasFlag) {
            QVERIFY(note.contains(QString::number(model.Vas_L, 'f', 1) +
                                  QStringLiteral(" L as stored")));
            QVERIFY(note.contains(QString::number(vasOf(model), 'f', 1) +
                                  QStringLiteral(" L from Mms, fs and Sd")));
        }
        if (qtsFlag) {
            QVERIFY(note.contains(QStringLiteral("Qts ") + QString::number(model.Qts, 'f', 3) +
                                  QStringLiteral(" as stored")));
            if (qtsChecked)
                QVERIFY(note.contains(QString::number(qtsOf(model), 'f', 3) +
                                      QStringLiteral(" from Qms and Qes")));
        }
        // Nothing is changed.
        QCOMPARE(model.Qes, before.Qes);
        QCOMPARE(model.Vas_L, before.Vas_L);
        QCOMPARE(model.Qts, before.Qts);
    }

    // A stored Vas is in the record's air, 1.2 kg/m³ and 344 m/s: a driver
    // whose values agree there agrees in every air the page can be set to.
    // Read in the air of 0 °C it would be (331/344)² = 7 % off.
    void noNoteInAnyAir_data()
    {
        // Temperatures from −40 to 60 °C span the range the rows test.
        QTest::addColumn<double>("temperatureC");
        QTest::newRow("−40 °C") << -40.0;
        QTest::newRow("0 °C") << 0.0;
        QTest::newRow("20 °C") << 20.0;
        QTest::newRow("60 °C") << 60.0;
    }
    void noNoteInAnyAir()
    {
        QFETCH(double, temperatureC);
        // Held for the whole slot, around the change to the global speedOfSound below.
        SpeedOfSoundGuard guard;
        // The other two arguments stay fixed, so only the temperature varies from row to row.
        speedOfSound = speedOfSoundFromAir(temperatureC, 50, 1013.25);
        const BoxModel m = consistent();
        const DriverConsistency c = checkDriverConsistency(m);
        QVERIFY(c.vasChecked);
        // The derived Vas still equals the fixed-air vasOf, so a change of air cannot make an
        // agreeing driver disagree.
        COMPARE_NEAR(c.vasFromMass_L, vasOf(m), 1e-12, 0);
        QCOMPARE(driverConsistencyNote(c), QString());
    }

    // The note says which of the design's figures read the stored Qes and
    // Vas, in the page's type names; the figures are asked whether they do.
    void noteSaysWhatReadsWhat_data()
    {
        // The row gives the type's sentence, whether the reference level moves when only Qes
        // changes, and whether the impedance moves when only Vas changes.
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("levelReadsQes");
        QTest::addColumn<bool>("impedanceReadsVas");
        QTest::newRow("Sealed") << EncType::Sealed
                                << "In a Sealed box the stored Qts, Qes and Vas set α, Fc, Qtc, "
                                   "f₋₃, η₀, the reference SPL and the SPL and group-delay curves; "
                                   "the impedance and excursion follow Re, BL, Mms, fs and Qms "
                                   "with the stored Vas."
                                << true << true;
        QTest::newRow("Vented") << EncType::Vented
                                << "In a Vented box the stored Qes and Vas set η₀, the reference "
                                   "SPL and the level of the SPL curve, and Vas sets α; the shape "
                                   "of the curves, f₋₃, the impedance, excursion and port curves "
                                   "follow Re, BL, Mms, Sd, fs and Qms."
                                << true << false;
        QTest::newRow("Infinite Baffle")
            << EncType::InfiniteBaffle
            << "On an Infinite Baffle the stored Qts sets Qtc, f₋₃ and the shape of the SPL and "
               "group-delay curves, the stored Qes and Vas set η₀, the reference SPL and the "
               "level of the SPL curve; the impedance and excursion follow Re, BL, Mms, fs and Qms."
            << true << false;
        // The bandpass sentence is built from the type's display name, so it matches the page's
        // naming. Neither type reads the stored values.
        for (const EncType t : {EncType::Bandpass4, EncType::Bandpass6})
            QTest::newRow(boxType(t).name)
                << t
                << QStringLiteral("In a %1 every figure and curve follows Re, BL, Mms, Sd, fs "
                                  "and Qms.")
                       .arg(QString::fromUtf8(boxType(t).name))
                << false << false;
    }
    void noteSaysWhatReadsWhat()
    {
        QFETCH(EncType, encType);
        QFETCH(QString, sentence);
        QFETCH(bool, levelReadsQes);
        QFETCH(bool, impedanceReadsVas);

        BoxModel m = consistent();
        m.encType = encType;
        // Box sizes and tunings for both chambers are set in every row, so the one model serves
        // whichever type the row names.
        m.volumeL = 60;
        m.fb = 30;
        m.volumeFront_L = 30;
        m.fbFront = 60;
        // A datasheet's Qes of 0.30 for a driver whose motor gives 0.38.
        BoxModel sheet = m;
        // 0.30 against 0.38 is far beyond 5 %, so the note is never empty and carries the type
        // sentence.
        sheet.Qes = 0.30;
        const QString note = driverConsistencyNote(checkDriverConsistency(sheet));
        QVERIFY2(note.contains(sentence), qPrintable(note));
        QVERIFY(note.contains(QStringLiteral("The alignments size the box from the stored fs, Qts "
                                             "and Vas.")));
        QVERIFY(!note.contains(QStringLiteral("open-baffle")));

        // Bandpass designs report their level in bpSpl_dB, and the other types in refSpl_dB.
        const auto level = [](const BoxModel& d) {
            const SystemFigures s = systemFigures(d);
            return d.isBandpass() ? s.bpSpl_dB : s.refSpl_dB;
        };
        QVERIFY(level(m) > 0);
        // The level differs between sheet and m exactly when the row says the level reads Qes.
        QCOMPARE(level(sheet) != level(m), levelReadsQes);
        const double f = 2 * m.fs;
        // At 2·fs the impedance never depends on the stored Qes, whatever the type.
        QCOMPARE(sheet.impedanceAt(f, 1.0), m.impedanceAt(f, 1.0));
        BoxModel largerVas = m;
        largerVas.Vas_L *= 1.3;
        // Raising Vas by 30 % moves the impedance only where the row says the impedance reads Vas,
        // which is only Sealed.
        QCOMPARE(largerVas.impedanceAt(f, 1.0) != m.impedanceAt(f, 1.0), impedanceReadsVas);
    }

    // η₀ = 4π²·fs³·Vas / (c³·Qes) above 1 is an efficiency no driver has: a
    // Vas typed in mL, an fs typed ten times too large, a Qes far too
    // small. The note names the efficiency and the three values to check;
    // at 99 % it says nothing.
    void impossibleEfficiencyIsNamed_data()
    {
        // Each row pairs a model with whether η₀ exceeds 1.
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("impossible");
        const BoxModel m = consistent();
        const auto eta0 = [](const BoxModel& d) {
            // Vas_L × 1e-3 gives m³, and c is fixed at 344 as in the other helpers.
            return 4 * pi * pi * std::pow(d.fs, 3) * d.Vas_L * 1e-3 / (std::pow(344.0, 3) * d.Qes);
        };
        QTest::newRow("a 10-inch woofer, 0.5 %") << m << false;
        BoxModel millilitres = m;
        // η₀ is linear in Vas, so ×1000 takes about 0.5 % to about 500 %. fs × 10 multiplies η₀ by
        // 1000, and Qes 0.0015 instead of 0.38 multiplies it by about 253, to roughly 127 %.
        millilitres.Vas_L *= 1000;
        QTest::newRow("Vas typed in mL") << millilitres << true;
        BoxModel tenfold = m;
        tenfold.fs *= 10;
        QTest::newRow("fs ten times too large") << tenfold << true;
        QTest::newRow("Qes of 0.0015") << withQes(m, 0.0015) << true;
        BoxModel nearly = m;
        // Because η₀ is linear in Vas, this scaling makes η₀ exactly 0.99, and the next row makes
        // it 1.01; the limit of 1 lies between them.
        nearly.Vas_L *= 0.99 / eta0(m);
        QTest::newRow("99 %") << nearly << false;
        BoxModel just = m;
        just.Vas_L *= 1.01 / eta0(m);
        QTest::newRow("101 %") << just << true;
        BoxModel noQes = millilitres;
        // Qes 0 leaves nothing to divide by, so the row expects no warning even with the mL Vas.
        noQes.Qes = 0;
        QTest::newRow("no Qes: nothing to read") << noQes << false;
    }
    void impossibleEfficiencyIsNamed()
    {
        QFETCH(BoxModel, model);
        QFETCH(bool, impossible);
        const double eta0 = 4 * pi * pi * std::pow(model.fs, 3) * model.Vas_L * 1e-3 /
                            (std::pow(344.0, 3) * model.Qes);
        const DriverConsistency c = checkDriverConsistency(model);
        QCOMPARE(c.efficiencyImpossible(), impossible);
        // Skipped when Qes is 0, because the test's own formula would divide by zero.
        if (model.Qes > 0)
            COMPARE_NEAR(c.eta0, eta0, 1e-12, 0);
        const QString note = driverConsistencyNote(c);
        QCOMPARE(note.contains(QStringLiteral("which no driver can have: check fs, Vas (in L) "
                                              "and Qes.")),
                 impossible);
        if (impossible)
            QVERIFY2(
                note.startsWith(QStringLiteral("fs, Vas and Qes give a reference efficiency η₀ = "
                                               "4π²·fs³·Vas/(c³·Qes) of %1 %")
                                    .arg(QString::number(100 * eta0, 'g', 4))),
                qPrintable(note));
        // The values that agree otherwise say only this.
        QCOMPARE(note.contains(QStringLiteral("Driver values disagree")), c.disagrees());
    }

    // The weak motor of the sheet: both values are named.
    void noteNamesBothValues()
    {
        BoxModel m = consistent();
        // Same weak-motor BL as the data row, giving 0.53 against the stored 0.380.
        m.BL = std::sqrt(2 * pi * m.fs * m.mms_g * 1e-3 * m.Re / 0.53);
        const QString note = driverConsistencyNote(checkDriverConsistency(m));
        QVERIFY(
            note.contains(QStringLiteral("Qes 0.380 as stored, 0.530 from Re, BL, Mms and fs")));
        // A stored Qts of 0.300 against 4.5·0.38/(4.5 + 0.38) = 0.3504.
        m = consistent();
        // 0.300 against 0.3504 is about 14 % low. The trailing ". " in the expected text shows
        // that more text follows the first sentence.
        m.Qts = 0.30;
        const QString qts = driverConsistencyNote(checkDriverConsistency(m));
        QVERIFY2(qts.startsWith(QStringLiteral(
                     "Driver values disagree: Qts 0.300 as stored, 0.350 from Qms and Qes. ")),
                 qPrintable(qts));
    }
};

CORVANE_CORE_TEST_MAIN(TestDriverConsistency)
#include "tst_driverconsistency.moc"
