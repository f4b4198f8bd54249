#include "Alignments.h"
#include "BandpassPassband.h"
#include "BoxModel.h"
#include "ModelFixtures.h"
#include "SystemResults.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

using namespace ModelFixtures;

Q_DECLARE_METATYPE(BoxModel)
Q_DECLARE_METATYPE(std::function<double(double)>)

namespace {

using Objective = std::function<double(double)>;
using Align = Alignment (*)(const BoxModel&);
const double notANumber = std::numeric_limits<double>::quiet_NaN();

BoxModel sealedDriver(double qts, double vasL, int numDrivers = 1, double fs = 30)
{
    BoxModel m;
    m.encType = EncType::Sealed;
    m.fs = fs;
    m.Qts = qts;
    m.Vas_L = vasL;
    m.numDrivers = numDrivers;
    return m;
}

// A consistent driver of total Q qts for the bandpass searches.
BoxModel bandpassDriver(EncType encType, double qts)
{
    Driver d;
    d.fs = 30;
    d.Qms = 5;
    d.Qes = qts * d.Qms / (d.Qms - qts);
    return d.model(encType);
}

// The flat start of both bandpass searches: the sealed box of Qtc 1/√2,
// V = Vt/((0.7071/Qts)² − 1), centred on its resonance Fc = fs·0.7071/Qts.
double flatVolume(const BoxModel& m)
{
    const double d = 0.70710678 / m.Qts;
    return m.numDrivers * m.Vas_L / (d * d - 1);
}

double flatFc(const BoxModel& m)
{
    return m.fs * 0.70710678 / m.Qts;
}

} // namespace

Q_DECLARE_METATYPE(Align)

class TestAlignments : public QObject {
    Q_OBJECT

private slots:
    void goldenSection_data();
    void goldenSection();
    void sealedVolumes_data();
    void sealedVolumes();
    void refusals_data();
    void refusals();
    void b4_data();
    void b4();
    void bp4Flat_data();
    void bp4Flat();
    void bp6Flat();
    void bp6Objective();
    void bp6FlatFindsTheBestTuning_data();
    void bp6FlatFindsTheBestTuning();
    void closedBoxHints_data();
    void closedBoxHints();
    void alignmentsKeepTheirBoxInAnyAir_data();
    void alignmentsKeepTheirBoxInAnyAir();
    void alignmentsFoldInTheAddedMass_data();
    void alignmentsFoldInTheAddedMass();
};

void TestAlignments::goldenSection_data()
{
    QTest::addColumn<Objective>("r");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    QTest::newRow("(t − 3)²") << Objective([](double t) { return (t - 3) * (t - 3); }) << 0.0
                              << 10.0 << 3.0 << 1e-4;
    // Every comparison a tie: the lower end moves each time. The last
    // bracket is 10·φ^26 = 3.7e-5 wide.
    QTest::newRow("constant") << Objective([](double) { return 1e9; }) << 0.0 << 10.0 << 10.0
                              << 1e-4;
    QTest::newRow("falling") << Objective([](double t) { return -t; }) << 2.0 << 4.0 << 4.0 << 1e-4;
    QTest::newRow("rising") << Objective([](double t) { return t; }) << 2.0 << 4.0 << 2.0 << 1e-4;
    QTest::newRow("|t − 7.25|") << Objective([](double t) { return std::fabs(t - 7.25); }) << 0.0
                                << 10.0 << 7.25 << 1e-4;
}

void TestAlignments::goldenSection()
{
    QFETCH(Objective, r);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, expected);
    QFETCH(double, tolerance);

    int calls = 0, outside = 0;
    int evaluations = -1;
    const double t = goldenSectionMinimum(
        [&](double x) {
            ++calls;
            if (!(x >= a && x <= b))
                ++outside;
            return r(x);
        },
        a, b, &evaluations);
    COMPARE_NEAR(t, expected, 0, tolerance);
    QCOMPARE(calls, 28);
    QCOMPARE(outside, 0);
    QCOMPARE(evaluations, 28);
    // The count is optional.
    QCOMPARE(goldenSectionMinimum(r, a, b), t);
}

void TestAlignments::sealedVolumes_data()
{
    QTest::addColumn<Align>("align");
    QTest::addColumn<double>("target");
    QTest::addColumn<BoxModel>("driver");
    QTest::addColumn<double>("volumeL");

    // Vb = Vt/((q/Qts)² − 1): 50/((0.5774/0.4)² − 1) = 50/1.08369 = 46.14 L.
    QTest::newRow("Bessel, one driver")
        << Align(alignBessel) << 0.5774 << sealedDriver(0.4, 50) << 46.14;
    QTest::newRow("Bessel, two drivers")
        << Align(alignBessel) << 0.5774 << sealedDriver(0.4, 50, 2) << 92.28;
    // 50/((0.7071/0.4)² − 1) = 50/2.12508 = 23.53 L.
    QTest::newRow("Butterworth") << Align(alignButterworth) << 0.7071 << sealedDriver(0.4, 50)
                                 << 23.53;
    // Just below the target the box grows large but still fits the field:
    // 2/((0.7071/0.707)² − 1) = 2/2.82906e-4 = 7069.5 L.
    QTest::newRow("Butterworth at Qts 0.707")
        << Align(alignButterworth) << 0.7071 << sealedDriver(0.707, 2) << 7069.5;
}

void TestAlignments::sealedVolumes()
{
    QFETCH(Align, align);
    QFETCH(double, target);
    QFETCH(BoxModel, driver);
    QFETCH(double, volumeL);

    const Alignment a = align(driver);
    QVERIFY2(a.ok, qPrintable(a.message));
    COMPARE_NEAR(a.volumeL, volumeL, 2e-4, 0);
    // Small's closed box: Qtc = Qts·√(1 + Vt/Vb) reaches the target.
    const double Vt = driver.numDrivers * driver.Vas_L;
    COMPARE_NEAR(driver.Qts * std::sqrt(1 + Vt / a.volumeL), target, 1e-9, 0);
    QCOMPARE(QString::number(driver.Qts * std::sqrt(1 + Vt / a.volumeL), 'f', 3),
             QString::number(target, 'f', 3));
}

// Results no field could hold are refused too, rather than shown clamped.
static void outOfRangeRows()
{
    const QString volumeHigh = QStringLiteral(
        "This alignment needs a box of more than 10000 L, beyond what the volume field takes. "
        "Nothing was changed.");
    const QString volumeLow = QStringLiteral(
        "This alignment needs a box of less than 1 L, below what the volume field takes. "
        "Nothing was changed.");
    const QString tuningHigh = QStringLiteral(
        "This alignment needs a tuning of more than 1000 Hz, beyond what the tuning fields take. "
        "Nothing was changed.");
    const QString tuningLow = QStringLiteral(
        "This alignment needs a tuning of less than 1 Hz, below what the tuning fields take. "
        "Nothing was changed.");

    // 50/((0.5774/0.5773)² − 1) = 50/3.465e-4 = 144 000 L.
    QTest::newRow("Bessel just below the target")
        << Align(alignBessel) << sealedDriver(0.5773, 50) << QStringLiteral("Bessel alignment")
        << volumeHigh;
    QTest::newRow("Butterworth, NaN Vas")
        << Align(alignButterworth) << sealedDriver(0.4, notANumber)
        << QStringLiteral("Butterworth alignment") << volumeHigh;
    // 0.5/2.125 = 0.24 L.
    QTest::newRow("Butterworth, tiny Vas") << Align(alignButterworth) << sealedDriver(0.4, 0.5)
                                           << QStringLiteral("Butterworth alignment") << volumeLow;
    QTest::newRow("Bessel, no drivers") << Align(alignBessel) << sealedDriver(0.4, 50, 0)
                                        << QStringLiteral("Bessel alignment") << volumeLow;
    // fb = 1200 Hz·(0.4/0.3)^0.9 = 1555 Hz.
    QTest::newRow("B4, tweeter") << Align(alignB4) << sealedDriver(0.3, 50, 1, 1200)
                                 << QStringLiteral("B4 vented alignment") << tuningHigh;
    QTest::newRow("B4, 1 Hz driver") << Align(alignB4) << sealedDriver(0.6, 50, 1, 1.2)
                                     << QStringLiteral("B4 vented alignment") << tuningLow;
    // Qts 0.707: V = Vas/((0.70710678/0.707)² − 1) = Vas/3.03e-4, over 3000·Vas.
    QTest::newRow("BP4 flat, Qts 0.707") << Align(alignBP4Flat) << sealedDriver(0.707, 50)
                                         << QStringLiteral("BP4 flat alignment") << volumeHigh;
    QTest::newRow("BP6 flat, Qts 0.707") << Align(alignBP6Flat) << sealedDriver(0.707, 50)
                                         << QStringLiteral("BP6 flat alignment") << volumeHigh;
    // 0.5 L/((0.70710678/0.3)² − 1) = 0.5/4.556 = 0.11 L.
    QTest::newRow("BP6 flat, tiny Vas") << Align(alignBP6Flat) << sealedDriver(0.3, 0.5)
                                        << QStringLiteral("BP6 flat alignment") << volumeLow;
}

// A flat bandpass search on a design its analysis cannot solve would find
// nothing and apply the end of its range: it is refused, naming what the
// driver lacks, and so is a search none of whose trials had a whole band.
static void unsolvableRows()
{
    // As a library stores a driver without Qms.
    BoxModel noQms;
    noQms.fs = 28;
    noQms.Vas_L = 60;
    noQms.Qts = 0.38;
    noQms.Qes = 0.406;
    noQms.Qms = 0;
    noQms.Re = 6;
    noQms.mms_g = 40;
    noQms.BL = 8;
    noQms.Sd_cm2 = 220;
    const auto without = [](const char* order, const char* missing) {
        return QStringLiteral("Maximally-flat %1 cannot solve the box without the driver's %2. "
                              "Nothing was changed.")
            .arg(QLatin1String(order), QString::fromUtf8(missing));
    };
    QTest::newRow("BP4 flat, no Qms")
        << Align(alignBP4Flat) << noQms << QStringLiteral("BP4 flat alignment")
        << without("BP4", "Qms");
    QTest::newRow("BP6 flat, no Qms")
        << Align(alignBP6Flat) << noQms << QStringLiteral("BP6 flat alignment")
        << without("BP6", "Qms");
    BoxModel bare = noQms;
    bare.Qms = 5;
    bare.BL = 0;
    bare.Sd_cm2 = 0;
    QTest::newRow("BP6 flat, no BL or Sd")
        << Align(alignBP6Flat) << bare << QStringLiteral("BP6 flat alignment")
        << without("BP6", "BL and Sd");
    bare.Re = 0;
    bare.mms_g = 0;
    QTest::newRow("BP4 flat, only fs and Qms")
        << Align(alignBP4Flat) << bare << QStringLiteral("BP4 flat alignment")
        << without("BP4", "Re, Mms, BL and Sd");

    // fs 20 kHz: Fc 47 kHz, and every trial's band runs past 20 kHz.
    BoxModel tweeter = bandpassDriver(EncType::Bandpass4, 0.3);
    tweeter.fs = 20000;
    tweeter.Vas_L = 20; // so that the box fits its field
    const auto noBand = [](const char* order) {
        return QStringLiteral("Maximally-flat %1 found no tuning whose passband lies within 1 Hz "
                              "to 20 kHz for this driver. Nothing was changed.")
            .arg(QLatin1String(order));
    };
    QTest::newRow("BP4 flat, tweeter")
        << Align(alignBP4Flat) << tweeter << QStringLiteral("BP4 flat alignment") << noBand("BP4");
    tweeter.encType = EncType::Bandpass6;
    QTest::newRow("BP6 flat, tweeter")
        << Align(alignBP6Flat) << tweeter << QStringLiteral("BP6 flat alignment") << noBand("BP6");
}

void TestAlignments::refusals_data()
{
    QTest::addColumn<Align>("align");
    QTest::addColumn<BoxModel>("driver");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    QTest::newRow("Butterworth, Qts 0.75")
        << Align(alignButterworth) << sealedDriver(0.75, 50)
        << QStringLiteral("Butterworth alignment")
        << QStringLiteral("Requires Qts < 0.7071 (current Qts = 0.750).");
    QTest::newRow("Butterworth, Qts on the target")
        << Align(alignButterworth) << sealedDriver(0.7071, 50)
        << QStringLiteral("Butterworth alignment")
        << QStringLiteral("Requires Qts < 0.7071 (current Qts = 0.707).");
    // 10 g on a 40 g cone: Qts 0.66·√1.25 = 0.738, the Qts the figures use.
    BoxModel loaded = sealedDriver(0.66, 50);
    loaded.mms_g = 40;
    loaded.addedMass_g = 10;
    QTest::newRow("Butterworth, Qts past the target with the mass")
        << Align(alignButterworth) << loaded << QStringLiteral("Butterworth alignment")
        << QStringLiteral("Requires Qts < 0.7071 (current Qts = 0.738).");
    QTest::newRow("Bessel, Qts 0.6")
        << Align(alignBessel) << sealedDriver(0.6, 50) << QStringLiteral("Bessel alignment")
        << QStringLiteral("Requires Qts < 0.5774 (current Qts = 0.600).");
    QTest::newRow("Bessel, no Qts")
        << Align(alignBessel) << sealedDriver(0, 50) << QStringLiteral("Bessel alignment")
        << QStringLiteral("Requires Qts < 0.5774 (current Qts = 0.000).");

    const QString b4 = QStringLiteral("B4 alignment requires Qts in approximately 0.2–0.5 range.");
    QTest::newRow("B4, Qts 0.61") << Align(alignB4) << sealedDriver(0.61, 50)
                                  << QStringLiteral("B4 vented alignment") << b4;
    QTest::newRow("B4, no fs") << Align(alignB4) << sealedDriver(0.4, 50, 1, 0)
                               << QStringLiteral("B4 vented alignment") << b4;
    QTest::newRow("B4, no Vas") << Align(alignB4) << sealedDriver(0.4, 0)
                                << QStringLiteral("B4 vented alignment") << b4;
    QTest::newRow("B4, NaN Qts") << Align(alignB4) << sealedDriver(notANumber, 50)
                                 << QStringLiteral("B4 vented alignment") << b4;

    QTest::newRow("BP4 flat, Qts 0.71")
        << Align(alignBP4Flat) << sealedDriver(0.71, 50) << QStringLiteral("BP4 flat alignment")
        << QStringLiteral("Maximally-flat BP4 needs valid driver fs/Vas and Qts < 0.707 "
                          "(current Qts = 0.710).");
    QTest::newRow("BP4 flat, no Vas")
        << Align(alignBP4Flat) << sealedDriver(0.4, 0) << QStringLiteral("BP4 flat alignment")
        << QStringLiteral("Maximally-flat BP4 needs valid driver fs/Vas and Qts < 0.707 "
                          "(current Qts = 0.400).");
    QTest::newRow("BP6 flat, no fs")
        << Align(alignBP6Flat) << sealedDriver(0.3, 50, 1, 0)
        << QStringLiteral("BP6 flat alignment")
        << QStringLiteral("Maximally-flat BP6 needs valid driver fs/Vas and Qts < 0.707 "
                          "(current Qts = 0.300).");
    outOfRangeRows();
    unsolvableRows();
}

void TestAlignments::refusals()
{
    QFETCH(Align, align);
    QFETCH(BoxModel, driver);
    QFETCH(QString, title);
    QFETCH(QString, message);

    const Alignment a = align(driver);
    QVERIFY(!a.ok);
    QCOMPARE(a.title, title);
    QCOMPARE(a.message, message);
}

void TestAlignments::b4_data()
{
    QTest::addColumn<double>("qts");
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fb");

    // Vb = Vt·(Qts/0.4)^2.87, fb = fs·(0.4/Qts)^0.9: the published fits
    // Vb ≈ 15·Qts^2.87·Vas and fb ≈ 0.42·fs·Qts^−0.9 put on Qts 0.4.
    QTest::newRow("Qts 0.4") << 0.4 << 50.0 << 30.0;
    // 0.75^2.87 = e^(2.87·ln 0.75) = e^−0.82565 = 0.43795;
    // (4/3)^0.9 = e^(0.9·0.28768) = e^0.25891 = 1.29552: above fs.
    QTest::newRow("Qts 0.3") << 0.3 << 50 * 0.43795 << 30 * 1.29552;
    // 1.25^2.87 = e^(2.87·0.22314) = e^0.64042 = 1.89728;
    // 0.8^0.9 = e^(0.9·−0.22314) = e^−0.20083 = 0.81805: below fs.
    QTest::newRow("Qts 0.5") << 0.5 << 50 * 1.89728 << 30 * 0.81805;
    // 1.5^2.87 = e^(2.87·0.40547) = e^1.16369 = 3.20171;
    // (2/3)^0.9 = e^(0.9·−0.40547) = e^−0.36492 = 0.69425.
    QTest::newRow("Qts 0.6") << 0.6 << 50 * 3.20171 << 30 * 0.69425;
}

void TestAlignments::b4()
{
    QFETCH(double, qts);
    QFETCH(double, volumeL);
    QFETCH(double, fb);
    const Alignment a = alignB4(sealedDriver(qts, 50));
    QVERIFY2(a.ok, qPrintable(a.message));
    QCOMPARE(a.title, QStringLiteral("B4 vented alignment"));
    COMPARE_NEAR(a.volumeL, volumeL, 1e-4, 0);
    COMPARE_NEAR(a.fb, fb, 1e-4, 0);
    // Two drivers need twice the box at the same tuning.
    const Alignment two = alignB4(sealedDriver(qts, 50, 2));
    COMPARE_NEAR(two.volumeL, 2 * a.volumeL, 1e-12, 0);
    QCOMPARE(two.fb, a.fb);
}

void TestAlignments::bp4Flat_data()
{
    QTest::addColumn<double>("qts");
    QTest::addColumn<double>("QLFront");
    QTest::newRow("Qts 0.25") << 0.25 << 7.0;
    QTest::newRow("Qts 0.35") << 0.35 << 7.0;
    QTest::newRow("Qts 0.45") << 0.45 << 7.0;
    // The search takes 7 for a chamber without loss Q.
    QTest::newRow("Qts 0.35, no QLFront") << 0.35 << 0.0;
}

void TestAlignments::bp4Flat()
{
    QFETCH(double, qts);
    QFETCH(double, QLFront);
    BoxModel m = bandpassDriver(EncType::Bandpass4, qts);
    m.QLFront = QLFront;
    m.volumeL = 80; // replaced by the alignment
    const Alignment a = alignBP4Flat(m);
    QVERIFY2(a.ok, qPrintable(a.message));
    QCOMPARE(a.title, QStringLiteral("BP4 flat alignment"));
    COMPARE_NEAR(a.volumeL, flatVolume(m), 1e-12, 0);
    QCOMPARE(a.volumeFront_L, a.volumeL);

    BoxModel result = m;
    result.volumeL = a.volumeL;
    result.volumeFront_L = a.volumeFront_L;
    result.fbFront = a.fbFront;
    if (!(result.QLFront > 0))
        result.QLFront = 7;
    const double Fc = flatFc(m);
    QVERIFY(a.fbFront > 0.55 * Fc && a.fbFront < 1.3 * Fc);

    const BandpassPassband found = analyzeBandpassPassband(result);
    QVERIFY(found.valid);
    for (double end : {0.55 * Fc, 1.3 * Fc}) {
        BoxModel atEnd = result;
        atEnd.fbFront = end;
        const BandpassPassband p = analyzeBandpassPassband(atEnd);
        QVERIFY2(found.rippleDb <= p.rippleDb,
                 qPrintable(QStringLiteral("%1 dB at the result, %2 dB at %3 Hz")
                                .arg(found.rippleDb)
                                .arg(p.rippleDb)
                                .arg(end)));
    }
    // Both chambers at the Qtc 0.707 volume fix the damping of the bandpass
    // prototype at S = 1/(2·√(0.5 − Qts²)), 0.76 … 0.92 here, above the
    // flattest S ≈ 0.57: the best tuning still leaves 1.3 … 1.7 dB of ripple
    // over the trimmed passband, against 2.2 … 2.6 dB at the bracket's ends.
    QVERIFY2(found.rippleDb < 2.0, qPrintable(QString::number(found.rippleDb)));
}

void TestAlignments::bp6Flat()
{
    const BoxModel m = bandpassDriver(EncType::Bandpass6, 0.35);
    const Alignment a = alignBP6Flat(m);
    QVERIFY2(a.ok, qPrintable(a.message));
    QCOMPARE(a.title, QStringLiteral("BP6 flat alignment"));
    COMPARE_NEAR(a.volumeL, flatVolume(m), 1e-12, 0);
    QCOMPARE(a.volumeFront_L, a.volumeL);
    const double Fc = flatFc(m);
    QVERIFY(a.fb >= 0.4 * Fc && a.fb <= 1.05 * Fc);
    QVERIFY(a.fbFront >= std::max(0.85 * Fc, a.fb) && a.fbFront <= 1.7 * Fc);

    BoxModel trial = m;
    trial.volumeL = a.volumeL;
    trial.volumeFront_L = a.volumeFront_L;
    const double ripple = bp6RippleFor(trial, a.fb, a.fbFront);
    // No worse than the ends of the last two searches, and flat within 1 dB.
    for (double fb : {0.4 * Fc, std::min(1.05 * Fc, a.fbFront)})
        QVERIFY(ripple <= bp6RippleFor(trial, fb, a.fbFront));
    for (double fbFront : {std::max(0.85 * Fc, a.fb), 1.7 * Fc})
        QVERIFY(ripple <= bp6RippleFor(trial, a.fb, fbFront));
    QVERIFY2(ripple < 1.0, qPrintable(QString::number(ripple)));
}

// The sixth-order search finds the flattest tuning of its whole range, as a
// dense grid of the test's own over the same range measures it: the rear
// tuning 0.4·Fc to 1.05·Fc, the front one 0.85·Fc to 1.7·Fc, never below
// the rear one. A 10-inch woofer (fs 28 Hz, Vas 76.9 L, Re 6.2 Ω, Sd 330 cm²,
// Qms 5) with QL 7, whose ripple has valleys that a search along one tuning
// at a time settles in. The result is flat within 1 dB, 1.2 dB for the
// heavily damped Qts 0.55.
void TestAlignments::bp6FlatFindsTheBestTuning_data()
{
    QTest::addColumn<double>("qts");
    QTest::addColumn<double>("goalDb"); // the flattest ripple it must reach
    QTest::newRow("Qts 0.45") << 0.45 << 1.0;
    QTest::newRow("Qts 0.55") << 0.55 << 1.2;
    QTest::newRow("Qts 0.35") << 0.35 << 1.0;
    QTest::newRow("Qts 0.25") << 0.25 << 1.0;
}

void TestAlignments::bp6FlatFindsTheBestTuning()
{
    QFETCH(double, qts);
    QFETCH(double, goalDb);
    Driver d;
    d.fs = 28;
    d.Re = 6.2;
    d.Sd_cm2 = 330;
    d.mms_g = 65;
    d.Qms = 5;
    d.Qes = qts * d.Qms / (d.Qms - qts);
    BoxModel m = d.model(EncType::Bandpass6);
    m.QL = 7;
    const Alignment a = alignBP6Flat(m);
    QVERIFY2(a.ok, qPrintable(a.message));
    BoxModel trial = m;
    trial.volumeL = a.volumeL;
    trial.volumeFront_L = a.volumeFront_L;
    const double found = bp6RippleFor(trial, a.fb, a.fbFront);

    const double Fc = flatFc(m);
    constexpr int n = 25;
    double best = 1e9, bestFb = 0, bestFront = 0;
    for (int i = 0; i < n; ++i) {
        const double fb = Fc * (0.4 + 0.65 * i / (n - 1));
        for (int j = 0; j < n; ++j) {
            const double fbFront = Fc * (0.85 + 0.85 * j / (n - 1));
            if (fb > fbFront)
                continue;
            const double r = bp6RippleFor(trial, fb, fbFront);
            if (r < best) {
                best = r;
                bestFb = fb;
                bestFront = fbFront;
            }
        }
    }
    QVERIFY2(found <= best + 0.01,
             qPrintable(QStringLiteral("%1 dB at fb %2 / %3 Hz; the grid has %4 dB at %5 / %6 Hz")
                            .arg(found)
                            .arg(a.fb)
                            .arg(a.fbFront)
                            .arg(best)
                            .arg(bestFb)
                            .arg(bestFront)));
    QVERIFY2(found <= goalDb, qPrintable(QString::number(found)));
}

void TestAlignments::bp6Objective()
{
    BoxModel trial = bandpassDriver(EncType::Bandpass6, 0.35);
    trial.volumeL = trial.volumeFront_L = 15;
    BoxModel tuned = trial;
    tuned.fb = 50;
    tuned.fbFront = 90;
    const BandpassPassband p = analyzeBandpassPassband(tuned);
    QVERIFY(p.valid);
    QCOMPARE(bp6RippleFor(trial, 50, 90), p.rippleDb);
    // A trial the analysis cannot take scores so badly that the search
    // moves away from it.
    QCOMPARE(bp6RippleFor(trial, 0, 90), 1e9);
    trial.Re = 0;
    QCOMPARE(bp6RippleFor(trial, 50, 90), 1e9);
}

void TestAlignments::closedBoxHints_data()
{
    QTest::addColumn<EncType>("encType");
    QTest::addColumn<double>("qts");
    QTest::addColumn<double>("vasL");
    QTest::addColumn<int>("numDrivers");
    QTest::addColumn<double>("addedMass"); // g, on a 40 g cone
    QTest::addColumn<QString>("text");     // empty: hidden

    // Vb = Vt/((0.707/Qts)² − 1): 50/2.12406 = 23.54 L, in three significant
    // digits whatever the size.
    QTest::newRow("sealed") << EncType::Sealed << 0.4 << 50.0 << 1 << 0.0
                            << QStringLiteral("Closed Qtc 0.707: 23.5 L");
    QTest::newRow("two drivers") << EncType::Sealed << 0.4 << 50.0 << 2 << 0.0
                                 << QStringLiteral("Closed Qtc 0.707: 47.1 L");
    QTest::newRow("Vas 0.005 L") << EncType::Sealed << 0.4 << 0.005 << 1 << 0.0
                                 << QStringLiteral("Closed Qtc 0.707: 0.00235 L");
    QTest::newRow("Vas 4 L") << EncType::Sealed << 0.4 << 4.0 << 1 << 0.0
                             << QStringLiteral("Closed Qtc 0.707: 1.88 L");
    QTest::newRow("Vas 500 L") << EncType::Sealed << 0.4 << 500.0 << 1 << 0.0
                               << QStringLiteral("Closed Qtc 0.707: 235 L");
    // 8620/2.12406 = 4058.3 L: three digits from a thousand litres up too.
    QTest::newRow("Vas 8620 L") << EncType::Sealed << 0.4 << 8620.0 << 1 << 0.0
                                << QStringLiteral("Closed Qtc 0.707: 4060 L");
    // 2123.2/2.12406 = 999.60 L rounds into the next thousand.
    QTest::newRow("Vas 2123.2 L") << EncType::Sealed << 0.4 << 2123.2 << 1 << 0.0
                                  << QStringLiteral("Closed Qtc 0.707: 1000 L");
    QTest::newRow("Vas 1e10 L") << EncType::Sealed << 0.4 << 1e10 << 1 << 0.0
                                << QStringLiteral("Closed Qtc 0.707: 4.71e9 L");
    // Below a thousandth of a litre plain digits would be a row of zeros:
    // 0.0005/2.12406 = 2.354e-4 L, 4.25e-9/2.12406 = 2.0009e-9 L.
    QTest::newRow("Vas 0.0005 L") << EncType::Sealed << 0.4 << 0.0005 << 1 << 0.0
                                  << QStringLiteral("Closed Qtc 0.707: 2.35e-4 L");
    QTest::newRow("Vas 4.25e-9 L") << EncType::Sealed << 0.4 << 4.25e-9 << 1 << 0.0
                                   << QStringLiteral("Closed Qtc 0.707: 2.00e-9 L");
    // 10 g on 40 g: Qts·√1.25 = 0.4472, 50/((0.707/0.4472)² − 1) = 33.35 L.
    QTest::newRow("added mass") << EncType::Sealed << 0.4 << 50.0 << 1 << 10.0
                                << QStringLiteral("Closed Qtc 0.707: 33.4 L");
    // Qts 0.66 is 0.738 with the mass: no box gives 0.707.
    QTest::newRow("added mass past 0.707")
        << EncType::Sealed << 0.66 << 50.0 << 1 << 10.0 << QString();
    // The hint uses 0.707 where the Butterworth alignment uses 0.7071.
    QTest::newRow("Qts 0.707") << EncType::Sealed << 0.707 << 2.0 << 1 << 0.0 << QString();
    QTest::newRow("no Qts") << EncType::Sealed << 0.0 << 50.0 << 1 << 0.0 << QString();
    QTest::newRow("no Vas") << EncType::Sealed << 0.4 << 0.0 << 1 << 0.0 << QString();
    QTest::newRow("NaN Qts") << EncType::Sealed << notANumber << 50.0 << 1 << 0.0 << QString();
    // Values out of all proportion name no box: none, or an infinite one.
    QTest::newRow("Qts 1e-200") << EncType::Sealed << 1e-200 << 50.0 << 1 << 0.0 << QString();
    QTest::newRow("Vas 1e308, two drivers")
        << EncType::Sealed << 0.4 << 1e308 << 2 << 0.0 << QString();
    QTest::newRow("vented") << EncType::Vented << 0.4 << 50.0 << 1 << 0.0 << QString();
    QTest::newRow("infinite baffle")
        << EncType::InfiniteBaffle << 0.4 << 50.0 << 1 << 0.0 << QString();
}

void TestAlignments::closedBoxHints()
{
    QFETCH(EncType, encType);
    QFETCH(double, qts);
    QFETCH(double, vasL);
    QFETCH(int, numDrivers);
    QFETCH(double, addedMass);
    QFETCH(QString, text);
    BoxModel m = sealedDriver(qts, vasL, numDrivers);
    m.encType = encType;
    m.mms_g = 40;
    m.addedMass_g = addedMass;
    const ClosedBoxHint h = closedBoxHint(m);
    QCOMPARE(h.shown, !text.isEmpty());
    if (h.shown)
        QCOMPARE(h.text, text);
}

CORVANE_CORE_TEST_MAIN(TestAlignments)
#include "tst_alignments.moc"

void TestAlignments::alignmentsKeepTheirBoxInAnyAir_data()
{
    QTest::addColumn<double>("c");
    QTest::newRow("20 °C") << 344.0;
    QTest::newRow("−40 °C") << 306.0;
    QTest::newRow("60 °C") << 367.0;
}

// At one pressure the air's stiffness ρ·c² = γ·p does not change with its
// temperature, so a stored Vas is the same compliance and the same box in
// any air: Small's closed box, Vb = Vt/((Qtc/Qts)² − 1) and
// fc = fs·√(1 + Vt/Vb), holds at every speed of sound, and so do the vented
// fit and the hint.
void TestAlignments::alignmentsKeepTheirBoxInAnyAir()
{
    QFETCH(double, c);
    const SpeedOfSoundGuard guard;
    BoxModel driver = sealedDriver(0.4, 50, 2);
    driver.Qes = 0.45;
    driver.Qms = 0.45 * 0.4 / (0.45 - 0.4);
    const double Vt = 100;

    speedOfSound = c;
    const struct {
        Align align;
        double target;
    } sealed[] = {{alignBessel, 0.5774}, {alignButterworth, 0.7071}};
    for (const auto& row : sealed) {
        const Alignment a = row.align(driver);
        QVERIFY2(a.ok, qPrintable(a.message));
        const double d = row.target / 0.4;
        COMPARE_NEAR(a.volumeL, Vt / (d * d - 1), 1e-12, 0);
        // The page's closed-form figures read the box the same way.
        BoxModel m = driver;
        m.volumeL = a.volumeL;
        COMPARE_NEAR(closedFormFigures(m).Qtc, row.target, 1e-9, 0);
        COMPARE_NEAR(closedFormFigures(m).fc, 30 * d, 1e-9, 0);
    }
    // A 40 L box: α = 100/40.
    BoxModel box = driver;
    box.volumeL = 40;
    COMPARE_NEAR(closedFormFigures(box).fc, 30 * std::sqrt(3.5), 1e-12, 0);
    COMPARE_NEAR(closedFormFigures(box).Qtc, 0.4 * std::sqrt(3.5), 1e-12, 0);
    // 100/((0.707/0.4)² − 1) = 47.08 L.
    QCOMPARE(closedBoxHint(driver).text, QStringLiteral("Closed Qtc 0.707: 47.1 L"));
    // The fit normalised to Vb = Vt, fb = fs at Qts 0.4.
    const Alignment b4 = alignB4(driver);
    QVERIFY2(b4.ok, qPrintable(b4.message));
    COMPARE_NEAR(b4.volumeL, Vt, 1e-12, 0);
    COMPARE_NEAR(b4.fb, 30, 1e-12, 0);
}

void TestAlignments::alignmentsFoldInTheAddedMass_data()
{
    QTest::addColumn<Align>("align");
    QTest::addColumn<EncType>("encType");
    QTest::addColumn<double>("qtc"); // the sealed target, 0 for the others
    QTest::newRow("Bessel") << Align(alignBessel) << EncType::Sealed << 0.5774;
    QTest::newRow("Butterworth") << Align(alignButterworth) << EncType::Sealed << 0.7071;
    QTest::newRow("B4") << Align(alignB4) << EncType::Vented << 0.0;
    QTest::newRow("BP4") << Align(alignBP4Flat) << EncType::Bandpass4 << 0.0;
    QTest::newRow("BP6") << Align(alignBP6Flat) << EncType::Bandpass6 << 0.0;
}

// The alignments size the box for the driver the figures use: a design with
// 10 g on its cone is aligned as the heavier driver of mms + m,
// fs·√(mms/(mms + m)) and Qms, Qes scaled by √((mms + m)/mms), built here
// from its own relations (BL and Cms, and so Vas, stay), and a sealed
// alignment gives its target Qtc as the page shows it.
void TestAlignments::alignmentsFoldInTheAddedMass()
{
    QFETCH(Align, align);
    QFETCH(EncType, encType);
    QFETCH(double, qtc);
    Driver d;
    d.fs = 30;
    d.Qms = 5;
    d.Qes = 0.35 * d.Qms / (d.Qms - 0.35);
    const double added = 10;
    const double k = std::sqrt((d.mms_g + added) / d.mms_g);
    Driver h = d;
    h.mms_g += added;
    h.fs /= k;
    h.Qms *= k;
    h.Qes *= k;
    BoxModel loaded = d.model(encType);
    loaded.addedMass_g = added;
    const BoxModel heavier = h.model(encType);
    COMPARE_NEAR(heavier.Vas_L, loaded.Vas_L, 1e-12, 0);
    const Alignment a = align(loaded);
    const Alignment b = align(heavier);
    QVERIFY2(a.ok && b.ok, qPrintable(a.message + b.message));
    COMPARE_NEAR(a.volumeL, b.volumeL, 1e-9, 0);
    COMPARE_NEAR(a.fb, b.fb, 1e-9, 1e-12);
    COMPARE_NEAR(a.volumeFront_L, b.volumeFront_L, 1e-9, 1e-12);
    COMPARE_NEAR(a.fbFront, b.fbFront, 1e-9, 1e-12);
    if (qtc > 0) {
        const double dq = qtc / (0.35 * k);
        COMPARE_NEAR(a.volumeL, loaded.Vas_L / (dq * dq - 1), 1e-12, 0);
        loaded.volumeL = a.volumeL;
        COMPARE_NEAR(systemFigures(loaded).Qtc, qtc, 1e-9, 0);
    }
}
