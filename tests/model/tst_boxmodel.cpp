/*
 * Qt Test cases pin down BoxModel's behaviour: its defaults, that copies share no state, the
 * parameter checks that decide whether each enclosure type can be simulated, port area and port
 * presence, the sameAcoustics comparison, and the process-wide speedOfSound setting. Most slots
 * are data-driven: a _data function adds named rows and the matching slot fetches one row per run.
 * Many rows start from completeDesign, which fills only driver fields and leaves box and port
 * fields at the defaults that defaults() asserts. SpeedOfSoundGuard puts the global speed of sound
 * back, so a test that changes it cannot skew the slots that run after it.
 */
#include "BoxModel.h"
#include "ModelFixtures.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Written out so the expected port areas below are exact closed forms rather than results of the
// code under test.
constexpr double pi = 3.141592653589793;
// A third kind of spoilt input beside zero and negative; the checks must reject it even though NaN
// fails every ordered comparison.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A complete ported design: an 8-inch woofer in 40 L at 35 Hz with a 75 mm
// port in front and back, as the page would hold it before any results.
BoxModel completeDesign(EncType encType)
{
    // Default-constructed, so box and port values are the defaults: 40 L at 35 Hz with QL 7, a 40
    // L front chamber at 60 Hz, and both ports round at 75 mm.
    BoxModel m;
    m.encType = encType;
    // Driver figures that agree with each other: 1/0.42 + 1/4.0 ≈ 2.381 + 0.25 = 2.631, and
    // 1/2.631 ≈ 0.38 = Qts.
    m.fs = 30;
    m.Vas_L = 60;
    m.Qts = 0.38;
    m.Qes = 0.42;
    m.Qms = 4.0;
    m.Re = 6.0;
    m.mms_g = 40;
    m.BL = 9.0;
    m.Sd_cm2 = 220;
    return m;
}

// Restores the process-wide speed of sound when a test leaves.
struct SpeedOfSoundGuard {
    // Captured when the guard is built, so it must be declared before the test writes the global.
    double saved = speedOfSound;
    // Runs on every exit, including the early return a failed QCOMPARE makes.
    ~SpeedOfSoundGuard() { speedOfSound = saved; }
};

} // namespace

using ModelEdit = std::function<void(BoxModel&)>;
// Lets a std::function be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(ModelEdit)

class TestBoxModel : public QObject {
    Q_OBJECT

private slots:
    // Every driver field starts at zero, which is why a fresh record fails each simulation check
    // further down.
    void defaults()
    {
        const BoxModel m;
        QVERIFY(m.name.isEmpty());
        QVERIFY(m.autoName);
        QCOMPARE(m.driverId, -1);
        for (double v : {m.fs, m.Vas_L, m.Qts, m.Qes, m.Qms, m.Re, m.mms_g, m.BL, m.Sd_cm2})
            QCOMPARE(v, 0.0);
        QCOMPARE(m.encType, EncType::Sealed);
        QCOMPARE(m.volumeL, 40.0);
        QCOMPARE(m.fb, 35.0);
        QCOMPARE(m.QL, 7.0);
        QCOMPARE(m.volumeFront_L, 40.0);
        QCOMPARE(m.fbFront, 60.0);
        QCOMPARE(m.QLFront, 7.0);
        QCOMPARE(m.frontPort.shape, 0);
        QCOMPARE(m.frontPort.width_mm, 75.0);
        QCOMPARE(m.frontPort.height_mm, 50.0);
        QCOMPARE(m.frontPort.walls, 0);
        QCOMPARE(m.frontPort.count, 1);
        QCOMPARE(m.frontPort.wallThick_mm, 3.0);
        QCOMPARE(m.frontPort.insertDepth_mm, 0.0);
        QCOMPARE(m.frontPort.extraSurfArea_cm2, 0.0);
        QCOMPARE(m.frontPort.flare, 0);
        QCOMPARE(m.port.shape, 0);
        QCOMPARE(m.port.width_mm, 75.0);
        QCOMPARE(m.port.height_mm, 50.0);
        QCOMPARE(m.port.walls, 0);
        QCOMPARE(m.port.count, 1);
        QCOMPARE(m.port.wallThick_mm, 3.0);
        QCOMPARE(m.port.insertDepth_mm, 0.0);
        QCOMPARE(m.port.extraSurfArea_cm2, 0.0);
        QCOMPARE(m.portMassVelCoef, 0.0);
        QCOMPARE(m.port.flare, 0);
        QCOMPARE(m.numDrivers, 1);
        // wiringMode is held as an int, so the enum is cast before comparing.
        QCOMPARE(m.wiringMode, int(Wiring::Series));
        QVERIFY(!m.isDVC);
        QCOMPARE(m.dvcWiring, 0);
        for (double v : {m.xmax_mm, m.xlim_mm, m.pe_W, m.addedMass_g})
            QCOMPARE(v, 0.0);
        QCOMPARE(m.hpfOrder, 0);
        QCOMPARE(m.hpfFreq, 20.0);
        QVERIFY(!m.color.isValid());
        QVERIFY(m.visible);
    }

    // Changes to the copy's string, colour, driver field and nested port struct must leave the
    // original untouched.
    void copiesAreIndependent()
    {
        BoxModel a = completeDesign(EncType::Vented);
        a.name = QStringLiteral("first");
        a.color = QColor(0x12, 0x34, 0x56);
        BoxModel b = a;
        b.name = QStringLiteral("second");
        b.fs = 99;
        b.port.width_mm = 1;
        b.color = Qt::red;
        QCOMPARE(a.name, QStringLiteral("first"));
        QCOMPARE(a.fs, 30.0);
        QCOMPARE(a.port.width_mm, 75.0);
        QCOMPARE(a.color, QColor(0x12, 0x34, 0x56));

        // The test also expects the moved-from name to be empty afterwards.
        BoxModel moved = std::move(b);
        QCOMPARE(moved.name, QStringLiteral("second"));
        QVERIFY(b.name.isEmpty());
    }

    // Besides the fixture's rows, an encType of 7 outside the named values must fail every check
    // too.
    void defaultRecordFailsEveryCheck_data()
    {
        QTest::addColumn<EncType>("encType");
        ModelFixtures::addRowPerBoxType();
        QTest::newRow("unknown 7") << EncType(7);
    }
    // The default ports are 75 mm wide and both tunings are non-zero, yet hasPort must be false on
    // both sides, as the driver fields are all zero.
    void defaultRecordFailsEveryCheck()
    {
        QFETCH(EncType, encType);
        BoxModel m;
        m.encType = encType;
        QVERIFY(!m.hasVentedParams());
        QVERIFY(!m.hasBandpass4Params());
        QVERIFY(!m.hasBandpass6Params());
        QVERIFY(!m.canSimulate());
        QVERIFY(!m.hasPort(true));
        QVERIFY(!m.hasPort(false));
    }

    // Each row spoils one input of a complete design and names which checks
    // must still pass afterwards.
    void checksNeedEveryInput_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("vented");
        QTest::addColumn<bool>("bandpass4");
        QTest::addColumn<bool>("bandpass6");
        // An empty member name leaves the complete design untouched, so all three checks pass.
        QTest::newRow("complete") << "" << 0.0 << true << true << true;
        // For each member, the checks that still pass once it is spoilt: no check reads Qts, Qes
        // or Vas_L, the fourth-order check ignores fb and QL, and only the vented check ignores
        // the front chamber.
        const struct {
            const char* member;
            bool vented, bp4, bp6;
        } rows[] = {
            {"fs", false, false, false},      {"Qms", false, false, false},
            {"Re", false, false, false},      {"mms_g", false, false, false},
            {"BL", false, false, false},      {"Sd_cm2", false, false, false},
            {"volumeL", false, false, false}, {"fb", false, true, false},
            {"QL", false, true, false},       {"volumeFront_L", true, false, false},
            {"fbFront", true, false, false},  {"QLFront", true, false, false},
            {"Qts", true, true, true},        {"Qes", true, true, true},
            {"Vas_L", true, true, true},
        };
        // Zero, −1 and NaN share one expectation, so a check must treat any non-positive or NaN
        // value the same way.
        for (const auto& r : rows) {
            QTest::addRow("%s zero", r.member) << r.member << 0.0 << r.vented << r.bp4 << r.bp6;
            QTest::addRow("%s negative", r.member)
                << r.member << -1.0 << r.vented << r.bp4 << r.bp6;
            QTest::addRow("%s NaN", r.member) << r.member << NaN << r.vented << r.bp4 << r.bp6;
        }
    }
    void checksNeedEveryInput()
    {
        QFETCH(QString, member);
        QFETCH(double, value);
        QFETCH(bool, vented);
        QFETCH(bool, bandpass4);
        QFETCH(bool, bandpass6);
        // Sealed on purpose: the three has…Params checks are called whatever the type is.
        BoxModel m = completeDesign(EncType::Sealed);
        // Keys must match the member strings used in the rows.
        QMap<QString, double*> members{{"fs", &m.fs},           {"Qms", &m.Qms},
                                       {"Re", &m.Re},           {"mms_g", &m.mms_g},
                                       {"BL", &m.BL},           {"Sd_cm2", &m.Sd_cm2},
                                       {"volumeL", &m.volumeL}, {"fb", &m.fb},
                                       {"QL", &m.QL},           {"volumeFront_L", &m.volumeFront_L},
                                       {"fbFront", &m.fbFront}, {"QLFront", &m.QLFront},
                                       {"Qts", &m.Qts},         {"Qes", &m.Qes},
                                       {"Vas_L", &m.Vas_L}};
        if (!member.isEmpty())
            *members.value(member) = value;
        QCOMPARE(m.hasVentedParams(), vented);
        QCOMPARE(m.hasBandpass4Params(), bandpass4);
        QCOMPARE(m.hasBandpass6Params(), bandpass6);

        // For each ported type, canSimulate must equal that type's own check, so spoiling a member
        // the type ignores still lets it simulate.
        for (EncType type : {EncType::Vented, EncType::Bandpass4, EncType::Bandpass6}) {
            m.encType = type;
            const bool expected = type == EncType::Vented      ? vented
                                  : type == EncType::Bandpass4 ? bandpass4
                                                               : bandpass6;
            QCOMPARE(m.canSimulate(), expected);
        }
    }

    // Only vented and bandpass designs are solved as circuits; a bandpass
    // check asks for the rear port only of a sixth-order design, as the
    // solver takes every other type as fourth order.
    void portedTypes_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<bool>("ported");
        QTest::addColumn<bool>("needsRearPort");
        QTest::newRow("sealed") << EncType::Sealed << false << false;
        QTest::newRow("vented") << EncType::Vented << true << false;
        QTest::newRow("infinite baffle") << EncType::InfiniteBaffle << false << false;
        QTest::newRow("bandpass 4") << EncType::Bandpass4 << true << false;
        QTest::newRow("bandpass 6") << EncType::Bandpass6 << true << true;
        // Out-of-range values, both above and below the named types, count as unported.
        QTest::newRow("unknown 7") << EncType(7) << false << false;
        QTest::newRow("unknown -1") << EncType(-1) << false << false;
    }
    void portedTypes()
    {
        QFETCH(EncType, encType);
        QFETCH(bool, ported);
        QFETCH(bool, needsRearPort);
        BoxModel m = completeDesign(encType);
        QCOMPARE(m.isPorted(), ported);
        // A complete design passes the bandpass check whatever its type, including sealed and
        // unknown.
        QVERIFY(m.hasBandpassParams());
        m.fb = 0;
        QCOMPARE(m.hasBandpassParams(), !needsRearPort);
    }

    // Sealed and infinite-baffle designs rest on the closed forms of their
    // figures, which need the driver and, but for the baffle, a box.
    void closedFormChecksNeedFigures_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("volumeL");
        QTest::addColumn<double>("Qes");
        QTest::addColumn<bool>("expected");
        QTest::newRow("sealed") << EncType::Sealed << 40.0 << 0.42 << true;
        QTest::newRow("sealed, no box") << EncType::Sealed << 0.0 << 0.42 << false;
        QTest::newRow("sealed, no Qes") << EncType::Sealed << 40.0 << 0.0 << false;
        QTest::newRow("sealed, NaN Qes") << EncType::Sealed << 40.0 << NaN << false;
        QTest::newRow("unknown type as sealed") << EncType(7) << 40.0 << 0.42 << true;
        QTest::newRow("unknown type, no box") << EncType(7) << 0.0 << 0.42 << false;
        QTest::newRow("negative type as sealed") << EncType(-1) << 40.0 << 0.42 << true;
        // The baffle needs no box volume but still needs Qes.
        QTest::newRow("baffle, no box") << EncType::InfiniteBaffle << 0.0 << 0.42 << true;
        QTest::newRow("baffle, no Qes") << EncType::InfiniteBaffle << 0.0 << 0.0 << false;
    }
    void closedFormChecksNeedFigures()
    {
        QFETCH(EncType, encType);
        QFETCH(double, volumeL);
        QFETCH(double, Qes);
        QFETCH(bool, expected);
        BoxModel m = completeDesign(encType);
        m.volumeL = volumeL;
        m.Qes = Qes;
        QCOMPARE(m.canSimulate(), expected);

        // Each of the driver values the closed form uses is required too.
        for (double BoxModel::*member :
             {&BoxModel::Re, &BoxModel::BL, &BoxModel::mms_g, &BoxModel::Qms, &BoxModel::fs}) {
            // Each copy keeps the row's volume and Qes, so only the one zeroed driver field
            // differs.
            BoxModel spoilt = m;
            spoilt.*member = 0;
            QVERIFY(!spoilt.canSimulate());
        }
    }

    // Areas are in m² from mm sizes. A round port uses width as its diameter: 75 mm gives a radius
    // of 0.0375 m and π·0.0375² ≈ 0.004418 m². A rectangle uses width × height: 200 × 30 mm gives
    // 0.006 m².
    void onePortArea_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("area");
        QTest::newRow("round 75 mm") << 0 << 75.0 << 50.0 << pi * 0.0375 * 0.0375;
        QTest::newRow("round ignores height") << 0 << 100.0 << 0.0 << pi * 0.05 * 0.05;
        QTest::newRow("rectangle") << 1 << 200.0 << 30.0 << 0.2 * 0.03;
        // Shape 1 and shape 5 both give the rectangular area.
        QTest::newRow("shape 5 is rectangular") << 5 << 200.0 << 30.0 << 0.2 * 0.03;
        QTest::newRow("round, no width") << 0 << 0.0 << 50.0 << 0.0;
        QTest::newRow("rectangle, no height") << 1 << 75.0 << 0.0 << 0.0;
    }
    void onePortArea()
    {
        QFETCH(int, shape);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, area);
        BoxModel m;
        m.frontPort.shape = shape;
        m.frontPort.width_mm = width;
        m.frontPort.height_mm = height;
        // true selects the front port; the main port is still the default 75 mm round one.
        COMPARE_NEAR(m.onePortArea(true), area, 1e-12, 1e-18);
        COMPARE_NEAR(m.onePortArea(false), pi * 0.0375 * 0.0375, 1e-12, 0);
        m.port.shape = shape;
        m.port.width_mm = width;
        m.port.height_mm = height;
        // Reset to the default so the front side again gives the 75 mm area. Its height is left as
        // the row set it, which a round port ignores.
        m.frontPort.shape = 0;
        m.frontPort.width_mm = 75;
        COMPARE_NEAR(m.onePortArea(false), area, 1e-12, 1e-18);
        COMPARE_NEAR(m.onePortArea(true), pi * 0.0375 * 0.0375, 1e-12, 0);
    }

    // A fourth-order design never has a rear port, even with a main port and fb. A sixth-order
    // design needs fb for either side. A port with zero width counts as missing.
    void hasPort_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<double>("frontWidth");
        QTest::addColumn<double>("mainWidth");
        QTest::addColumn<double>("fb");
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("rear");
        const EncType bp4 = EncType::Bandpass4, bp6 = EncType::Bandpass6;
        QTest::newRow("bp4") << bp4 << 75.0 << 75.0 << 35.0 << true << false;
        // The fourth-order front port does not depend on the main port or fb.
        QTest::newRow("bp4, no main port, no fb") << bp4 << 75.0 << 0.0 << 0.0 << true << false;
        QTest::newRow("bp4, no front port") << bp4 << 0.0 << 75.0 << 35.0 << false << false;
        QTest::newRow("bp6") << bp6 << 75.0 << 75.0 << 35.0 << true << true;
        QTest::newRow("bp6, no rear port") << bp6 << 75.0 << 0.0 << 35.0 << true << false;
        QTest::newRow("bp6, no front port") << bp6 << 0.0 << 75.0 << 35.0 << false << true;
        // With fb at zero, even two 75 mm ports count as absent.
        QTest::newRow("bp6 without fb") << bp6 << 75.0 << 75.0 << 0.0 << false << false;
    }
    void hasPort()
    {
        QFETCH(EncType, encType);
        QFETCH(double, frontWidth);
        QFETCH(double, mainWidth);
        QFETCH(double, fb);
        QFETCH(bool, front);
        QFETCH(bool, rear);
        BoxModel m = completeDesign(encType);
        m.frontPort.width_mm = frontWidth;
        m.port.width_mm = mainWidth;
        m.fb = fb;
        QCOMPARE(m.hasPort(true), front);
        QCOMPARE(m.hasPort(false), rear);
    }

    // Which members make two designs compute differently: all but how a
    // design is named, shown and tied to the library. Doubles are compared
    // bit for bit, so a NaN matches itself and −0 does not match 0.
    void sameAcoustics_data()
    {
        QTest::addColumn<ModelEdit>("edit");
        QTest::addColumn<bool>("onBoth");
        QTest::addColumn<bool>("same");
        // onBoth defaults to false, so most edits touch only b.
        const auto row = [](const char* name, ModelEdit edit, bool same, bool onBoth = false) {
            QTest::newRow(name) << edit << onBoth << same;
        };
        row(
            "name", [](BoxModel& m) { m.name = QStringLiteral("other"); }, true);
        row(
            "autoName", [](BoxModel& m) { m.autoName = false; }, true);
        row(
            "driverId", [](BoxModel& m) { m.driverId = 7; }, true);
        row(
            "colour", [](BoxModel& m) { m.color = Qt::red; }, true);
        row(
            "visible", [](BoxModel& m) { m.visible = false; }, true);
        // A one-ulp step above 28 must already count as a difference, showing no tolerance is
        // applied.
        row(
            "fs", [](BoxModel& m) { m.fs = std::nextafter(m.fs, 100.0); }, false);
        row(
            "type", [](BoxModel& m) { m.encType = EncType::Vented; }, false);
        row(
            "front chamber", [](BoxModel& m) { m.volumeFront_L = 41; }, false);
        row(
            "front port flare", [](BoxModel& m) { m.frontPort.flare = 1; }, false);
        row(
            "main port count", [](BoxModel& m) { m.port.count = 2; }, false);
        row(
            "port velocity loss", [](BoxModel& m) { m.portMassVelCoef = 0.01; }, false);
        row(
            "dual voice coil", [](BoxModel& m) { m.isDVC = true; }, false);
        row(
            "wiring", [](BoxModel& m) { m.wiringMode = Wiring::Parallel; }, false);
        row(
            "added mass", [](BoxModel& m) { m.addedMass_g = 10; }, false);
        row(
            "subsonic filter", [](BoxModel& m) { m.hpfOrder = 2; }, false);
        // The same NaN written into both records must still compare as the same.
        row(
            "NaN on both", [](BoxModel& m) { m.QL = std::nan(""); }, true, true);
        // −0 == 0 holds arithmetically, but the bits differ, so the records must count as
        // different.
        row(
            "−0 against 0", [](BoxModel& m) { m.pe_W = -0.0; }, false);
    }
    void sameAcoustics()
    {
        QFETCH(ModelEdit, edit);
        QFETCH(bool, onBoth);
        QFETCH(bool, same);
        BoxModel a;
        // A couple of non-default values, so the comparison is not only between untouched
        // defaults.
        a.fs = 28;
        a.Qts = 0.35;
        BoxModel b = a;
        // The untouched copy must compare as the same before any edit is applied.
        QVERIFY(::sameAcoustics(a, b));
        edit(b);
        if (onBoth)
            edit(a);
        // Checked in both orders, so the comparison must be symmetric.
        QCOMPARE(::sameAcoustics(a, b), same);
        QCOMPARE(::sameAcoustics(b, a), same);
    }

    void speedOfSoundTakesOnlyPositiveFiniteValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("taken");
        QTest::newRow("343") << 343.0 << true;
        QTest::newRow("tiny positive") << 1e-3 << true;
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("negative") << -343.0 << false;
        QTest::newRow("NaN") << NaN << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
    }
    void speedOfSoundTakesOnlyPositiveFiniteValues()
    {
        QFETCH(double, value);
        QFETCH(bool, taken);
        SpeedOfSoundGuard guard;
        // A known starting value makes a rejected assignment show up as the value staying at 350.
        speedOfSound = 350.0;
        // Plain assignment gives no signal: a rejected value just leaves the old one in place.
        speedOfSound = value;
        QCOMPARE(double(speedOfSound), taken ? value : 350.0);
        // set() repeats the attempt and reports through its return value whether the value was
        // taken.
        QCOMPARE(speedOfSound.set(value), taken);
    }

    // Holds only if no earlier slot leaves a changed value behind, which the guards ensure.
    void speedOfSoundStartsAt344()
    {
        QCOMPARE(speedOfSound.value(), 344.0);
        // The exposed initial constant must match the live starting value.
        QCOMPARE(SpeedOfSound::initial, 344.0);
    }
};

CORVANE_CORE_TEST_MAIN(TestBoxModel)
#include "tst_boxmodel.moc"
