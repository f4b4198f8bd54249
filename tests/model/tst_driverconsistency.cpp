#include "AirConditions.h"
#include "BoxModel.h"
#include "DriverConsistency.h"
#include "ModelFixtures.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>

using namespace ModelFixtures;

Q_DECLARE_METATYPE(BoxModel)

namespace {

// Qes = 2π·fs·Mms·Re / BL²
double qesOf(const BoxModel& m)
{
    return 2 * pi * m.fs * m.mms_g * 1e-3 * m.Re / (m.BL * m.BL);
}

// Vas = ρ·c²·Sd²·Cms with Cms = 1/((2π·fs)²·Mms), ρ = 1.2 kg/m³, c = 344 m/s
double vasOf(const BoxModel& m)
{
    const double ws = 2 * pi * m.fs;
    const double Cms = 1 / (ws * ws * m.mms_g * 1e-3);
    const double Sd = m.Sd_cm2 * 1e-4;
    return 1e3 * 1.2 * 344.0 * 344.0 * Sd * Sd * Cms;
}

// A driver whose nine values agree.
BoxModel consistent()
{
    const Driver d = tenInchWoofer();
    return d.model(EncType::Vented);
}

} // namespace

class TestDriverConsistency : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(double(speedOfSound), 344.0); }

    void flagsBeyondFivePercent_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("qesChecked");
        QTest::addColumn<bool>("qesFlag");
        QTest::addColumn<bool>("vasChecked");
        QTest::addColumn<bool>("vasFlag");

        const BoxModel ok = consistent();
        QTest::newRow("values agree") << ok << true << false << true << false;
        BoxModel qes4 = ok;
        qes4.Qes = qesOf(ok) / 1.04; // the motor gives 4 % more
        QTest::newRow("Qes 4 % apart") << qes4 << true << false << true << false;
        BoxModel qes6 = ok;
        qes6.Qes = qesOf(ok) / 1.06;
        QTest::newRow("Qes 6 % apart") << qes6 << true << true << true << false;
        // A datasheet that gives Qts 0.38 with a motor of Qes 0.53.
        BoxModel sheet = ok;
        sheet.BL = std::sqrt(2 * pi * sheet.fs * sheet.mms_g * 1e-3 * sheet.Re / 0.53);
        QTest::newRow("weak motor of the sheet") << sheet << true << true << true << false;
        BoxModel vas = ok;
        vas.Vas_L = vasOf(ok) * 0.9;
        QTest::newRow("Vas 10 % low") << vas << true << false << true << true;
        BoxModel vas4 = ok;
        vas4.Vas_L = vasOf(ok) * 1.04;
        QTest::newRow("Vas 4 % high") << vas4 << true << false << true << false;
        BoxModel both = vas;
        both.Qes = qesOf(ok) * 1.2;
        QTest::newRow("both apart") << both << true << true << true << true;
        BoxModel noBl = qes6;
        noBl.BL = 0;
        QTest::newRow("no BL: Qes unchecked") << noBl << false << false << true << false;
        BoxModel noSd = vas;
        noSd.Sd_cm2 = 0;
        QTest::newRow("no Sd: Vas unchecked") << noSd << true << false << false << false;
        BoxModel noFs = both;
        noFs.fs = 0;
        QTest::newRow("no fs: nothing checked") << noFs << false << false << false << false;
    }
    void flagsBeyondFivePercent()
    {
        QFETCH(BoxModel, model);
        QFETCH(bool, qesChecked);
        QFETCH(bool, qesFlag);
        QFETCH(bool, vasChecked);
        QFETCH(bool, vasFlag);
        const BoxModel before = model;
        const DriverConsistency c = checkDriverConsistency(model);
        QCOMPARE(c.qesChecked, qesChecked);
        QCOMPARE(c.qesDisagrees(), qesFlag);
        QCOMPARE(c.vasChecked, vasChecked);
        QCOMPARE(c.vasDisagrees(), vasFlag);
        QCOMPARE(c.disagrees(), qesFlag || vasFlag);
        if (qesChecked) {
            COMPARE_NEAR(c.qesFromMotor, qesOf(model), 1e-12, 0);
            QCOMPARE(c.qesStored, model.Qes);
        }
        if (vasChecked) {
            COMPARE_NEAR(c.vasFromMass_L, vasOf(model), 1e-12, 0);
            QCOMPARE(c.vasStored_L, model.Vas_L);
        }
        const QString note = driverConsistencyNote(c);
        QCOMPARE(note.isEmpty(), !(qesFlag || vasFlag));
        QCOMPARE(note.contains(QStringLiteral(" from Re, BL, Mms and fs")), qesFlag);
        QCOMPARE(note.contains(QStringLiteral(" from Mms, fs and Sd")), vasFlag);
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
        // Nothing is changed.
        QCOMPARE(model.Qes, before.Qes);
        QCOMPARE(model.Vas_L, before.Vas_L);
    }

    // A stored Vas is in the record's air, 1.2 kg/m³ and 344 m/s: a driver
    // whose values agree there agrees in every air the page can be set to.
    // Read in the air of 0 °C it would be (331/344)² = 7 % off.
    void noNoteInAnyAir_data()
    {
        QTest::addColumn<double>("temperatureC");
        QTest::newRow("−40 °C") << -40.0;
        QTest::newRow("0 °C") << 0.0;
        QTest::newRow("20 °C") << 20.0;
        QTest::newRow("60 °C") << 60.0;
    }
    void noNoteInAnyAir()
    {
        QFETCH(double, temperatureC);
        SpeedOfSoundGuard guard;
        speedOfSound = speedOfSoundFromAir(temperatureC, 50, 1013.25);
        const BoxModel m = consistent();
        const DriverConsistency c = checkDriverConsistency(m);
        QVERIFY(c.vasChecked);
        COMPARE_NEAR(c.vasFromMass_L, vasOf(m), 1e-12, 0);
        QCOMPARE(driverConsistencyNote(c), QString());
    }

    // The weak motor of the sheet: the note says which figures use which.
    void noteNamesTheFigures()
    {
        BoxModel m = consistent();
        m.BL = std::sqrt(2 * pi * m.fs * m.mms_g * 1e-3 * m.Re / 0.53);
        const QString note = driverConsistencyNote(checkDriverConsistency(m));
        QVERIFY(
            note.contains(QStringLiteral("Qes 0.380 as stored, 0.530 from Re, BL, Mms and fs")));
        QVERIFY(note.contains(QStringLiteral("use the stored Qts, Qes and Vas")));
        QVERIFY(note.contains(QStringLiteral("use Re, BL, Mms, Sd, fs and Qms")));
    }
};

CORVANE_CORE_TEST_MAIN(TestDriverConsistency)
#include "tst_driverconsistency.moc"
