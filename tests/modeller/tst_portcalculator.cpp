#include "BoxModel.h"
#include "ModelFixtures.h"
#include "PortCalculator.h"
#include "TestSupport.h"

#include <QApplication>

#include <cmath>
#include <limits>

using namespace ModelFixtures;

Q_DECLARE_METATYPE(PortGroup)

namespace {

const QString dash = QStringLiteral("\u2013");

PortGroup roundTube(double diameter_mm, int count = 1, double insert_mm = 0)
{
    PortGroup g;
    g.shape = 0;
    g.width_mm = diameter_mm;
    g.count = count;
    g.insertDepth_mm = insert_mm;
    g.wallThick_mm = 3;
    return g;
}

PortGroup slot(double width_mm, double height_mm, int walls)
{
    PortGroup g;
    g.shape = 1;
    g.width_mm = width_mm;
    g.height_mm = height_mm;
    g.walls = walls;
    return g;
}

// The tuning a chamber of volumeL litres reaches with N tubes of area Sp and
// acoustic length Leff: fb = c/(2π)·√(N·Sp / (Vb·Leff)).
double helmholtzTuning(double volumeL, int N, double Sp, double Leff)
{
    const double c = speedOfSound;
    return c / (2 * pi) * std::sqrt(N * Sp / (volumeL * 1e-3 * Leff));
}

} // namespace

class TestPortCalculator : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void mainTexts_data();
    void mainTexts();
    void whyAPortCannotBeBuilt_data();
    void whyAPortCannotBeBuilt();
    void frontTexts();
    void blankTexts();
    void wallsClamped_data();
    void wallsClamped();
    void airMustFitTheChamber_data();
    void airMustFitTheChamber();
    void unsizable_data();
    void unsizable();
    void insertion_data();
    void insertion();
    void insertPercentRounding_data();
    void insertPercentRounding();
    void anyShapeButZeroIsRectangular();
    void tuningByType_data();
    void tuningByType();
    void speedOfSoundScalesLength();
};

void TestPortCalculator::workedExamples_data()
{
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fb");
    QTest::addColumn<PortGroup>("group");
    QTest::addColumn<double>("area_cm2");
    QTest::addColumn<double>("Leff_mm");
    QTest::addColumn<double>("endCorrection_mm");
    QTest::addColumn<double>("length_mm");
    QTest::addColumn<double>("airVolume_L");
    QTest::addColumn<double>("surface_cm2");
    QTest::addColumn<double>("boxVolume_L");
    QTest::addColumn<bool>("tooSmall");

    // 50 L at 35 Hz, c = 344 m/s, one Ø 75 mm tube flush with the baffle:
    // Sp = π·0.0375² = 44.18 cm²; Leff = Sp·c² / ((2π·35)²·0.05)
    // = 0.0044179·118336 / (48361·0.05) = 216.2 mm; ends 0.732·75 = 54.9 mm;
    // 161.3 mm of tube, 0.713 L of air, π·75 mm·161.3 mm = 380.1 cm².
    QTest::newRow("Ø 75 flush") << 50.0 << 35.0 << roundTube(75) << 44.18 << 216.2 << 54.9 << 161.3
                                << 0.713 << 380.1 << 0.0 << false;
    // 50 mm into the box: 50/(216.2 − 54.9) = 31 % of the way from 0.732·D
    // to 0.8216·D, ends 54.9 + 0.31·6.72 = 57.0 mm, tube 159.2 mm; outside
    // Ø 81 mm over 50 mm: π·0.0405²·0.05 = 0.258 L in the box.
    QTest::newRow("Ø 75, 50 mm inside") << 50.0 << 35.0 << roundTube(75, 1, 50) << 44.18 << 216.2
                                        << 57.0 << 159.2 << 0.703 << 375.2 << 0.258 << false;
    // 100 × 50 mm against one wall: Sp = 50 cm², De = 2·√(Sp/π) = 79.79 mm,
    // Leff = 244.7 mm, ends 0.8216·79.79 = 65.6 mm, tube 179.1 mm; the
    // perimeter 0.3 m gives 537.4 cm².
    QTest::newRow("100 × 50, one wall") << 50.0 << 35.0 << slot(100, 50, 1) << 50.0 << 244.7 << 65.6
                                        << 179.1 << 0.896 << 537.4 << 0.0 << false;
    // 500 L at 60 Hz: Leff = 0.0044179·118336 / (142122·0.5) = 7.36 mm,
    // far below the 54.9 mm of end correction: the bore is too small.
    QTest::newRow("500 L at 60 Hz") << 500.0 << 60.0 << roundTube(75) << 44.18 << 7.36 << 54.9
                                    << 7.36 - 54.9 << 0.0 << 0.0 << 0.0 << true;
    // Two tubes: twice the area, twice Leff = 432.4 mm, the same ends per
    // tube, 377.5 mm each; 2·44.18 cm²·377.5 mm = 3.336 L of air in both, and
    // π·75 mm·377.5 mm = 889.5 cm² inside each.
    QTest::newRow("two Ø 75") << 50.0 << 35.0 << roundTube(75, 2) << 44.18 << 432.4 << 54.9 << 377.5
                              << 3.336 << 889.5 << 0.0 << false;
}

void TestPortCalculator::workedExamples()
{
    QFETCH(double, volumeL);
    QFETCH(double, fb);
    QFETCH(PortGroup, group);
    QFETCH(double, area_cm2);
    QFETCH(double, Leff_mm);
    QFETCH(double, endCorrection_mm);
    QFETCH(double, length_mm);
    QFETCH(double, airVolume_L);
    QFETCH(double, surface_cm2);
    QFETCH(double, boxVolume_L);
    QFETCH(bool, tooSmall);

    const PortFigures f = computePortFigures(volumeL, fb, group);
    QVERIFY(f.computed);
    QCOMPARE(f.tooSmall, tooSmall);
    QVERIFY(!f.tooLarge);
    COMPARE_NEAR(1e4 * f.area_m2, area_cm2, 1e-3, 0);
    COMPARE_NEAR(1e3 * f.effectiveLength_m, Leff_mm, 2e-3, 0);
    // The length found tunes the chamber back to fb.
    COMPARE_NEAR(helmholtzTuning(volumeL, std::max(1, group.count), f.area_m2, f.effectiveLength_m),
                 fb, 1e-12, 0);
    COMPARE_NEAR(1e3 * f.endCorrection_m, endCorrection_mm, 0, 0.1);
    COMPARE_NEAR(f.length_mm, length_mm, 0, 0.15);
    COMPARE_NEAR(f.airVolume_L, airVolume_L, 0, 2e-3);
    COMPARE_NEAR(f.surface_cm2, surface_cm2, 0, 0.3);
    COMPARE_NEAR(f.boxVolume_L, boxVolume_L, 0, 1e-3);
    // Open–open pipe: the second resonance is c/Leff (≈ 1.59 kHz for 216 mm);
    // a tube that cannot be built has none.
    COMPARE_NEAR(f.harmonicHz, tooSmall ? 0.0 : speedOfSound / (Leff_mm / 1000), 2e-3, 0);
}

void TestPortCalculator::mainTexts_data()
{
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fb");
    QTest::addColumn<PortGroup>("group");
    QTest::addColumn<QStringList>("texts"); // area, surface, air, box, length, per port, 2nd
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<bool>("perPortShown");

    QTest::newRow("Ø 75 flush") << 50.0 << 35.0 << roundTube(75)
                                << QStringList{"44.2 cm²",      "380.1 cm²", "0.713 L",  "0 L",
                                               "<b>161 mm</b>", dash,        "1591.1 Hz"}
                                << true << false;
    QTest::newRow("Ø 75, 50 mm inside")
        << 50.0 << 35.0 << roundTube(75, 1, 50)
        << QStringList{"44.2 cm²",      "375.2 cm²", "0.703 L",  "0.258 L",
                       "<b>159 mm</b>", dash,        "1591.1 Hz"}
        << true << false;
    PortGroup braced = slot(100, 50, 1);
    braced.extraSurfArea_cm2 = 25;
    QTest::newRow("100 × 50 with bracing")
        << 50.0 << 35.0 << braced
        << QStringList{"50.0 cm²", "562.4 cm² (+25.0)", "0.896 L", dash, "<b>179 mm</b>",
                       dash,       "1405.8 Hz"}
        << false << false;
    QTest::newRow("two Ø 75") << 50.0 << 35.0 << roundTube(75, 2)
                              << QStringList{"44.2 cm²",      "889.5 cm²",   "3.336 L", "0 L",
                                             "<b>378 mm</b>", "378 mm each", "795.5 Hz"}
                              << true << true;
    // A tube that does not fit shows no insertion, so none of it is in the box.
    QTest::newRow("500 L at 60 Hz")
        << 500.0 << 60.0 << roundTube(75, 2, 50)
        << QStringList{"44.2 cm²",
                       dash,
                       dash,
                       "0 L",
                       "<span style='color:%error%;'>Port too small for fb</span>",
                       dash,
                       dash}
        << true << false;
    // 150 L at 25 Hz through Ø 15 mm: Leff = 1.767 cm²·c² / ((2π·25)²·0.15)
    // = 5.65 mm against 0.732·15 = 10.98 mm of ends; c/Leff would be 61 kHz.
    QTest::newRow("150 L at 25 Hz, Ø 15")
        << 150.0 << 25.0 << roundTube(15)
        << QStringList{"1.8 cm²",
                       dash,
                       dash,
                       "0 L",
                       "<span style='color:%error%;'>Port too small for fb</span>",
                       dash,
                       dash}
        << true << false;
    // Three Ø 75 mm tubes that tune 5 L to 35 Hz hold 85 L of air.
    QTest::newRow("5 L at 35 Hz, three Ø 75")
        << 5.0 << 35.0 << roundTube(75, 3)
        << QStringList{"44.2 cm²",
                       dash,
                       dash,
                       "0 L",
                       "<span style='color:%error%;'>Dimensions too large</span>",
                       dash,
                       dash}
        << true << false;
}

// Why a port cannot be built, worked out here: Helmholtz gives the acoustic
// length Leff = N·Sp·c²/(ω²·Vb), and the tube is Leff less 0.732·D of end
// correction for a flush round tube. Leff grows with D² and the correction
// with D, so a tube shorter than nothing wants a wider bore; a tube whose air
// would fill the box is too large for it.
void TestPortCalculator::whyAPortCannotBeBuilt_data()
{
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fb");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("verdict"); // "fits", "too small" or "too large"
    // Leff = π·0.025²·c² / ((2π·120)²·0.2) = 2.0 mm against 36.6 mm of ends.
    QTest::newRow("200 L at 120 Hz, Ø 50") << 200.0 << 120.0 << 50.0 << 1 << "too small";
    QTest::newRow("150 L at 25 Hz, Ø 15") << 150.0 << 25.0 << 15.0 << 1 << "too small";
    // The same box and tuning through a wider bore: Leff = 62.8 mm, ends 36.6 mm.
    QTest::newRow("150 L at 25 Hz, Ø 50") << 150.0 << 25.0 << 50.0 << 1 << "fits";
    QTest::newRow("500 L at 60 Hz, Ø 75") << 500.0 << 60.0 << 75.0 << 1 << "too small";
    QTest::newRow("5 L at 35 Hz, three Ø 75") << 5.0 << 35.0 << 75.0 << 3 << "too large";
}

void TestPortCalculator::whyAPortCannotBeBuilt()
{
    QFETCH(double, volumeL);
    QFETCH(double, fb);
    QFETCH(double, diameter);
    QFETCH(int, count);
    QFETCH(QString, verdict);

    const double c = speedOfSound;
    const double D = diameter / 1000;
    const double Sp = pi * D * D / 4;
    const double w = 2 * pi * fb;
    const double Leff = count * Sp * c * c / (w * w * volumeL * 1e-3);
    const double Lp = Leff - 0.732 * D;
    const bool small = Lp <= 0;
    const bool large = !small && count * Sp * Lp * 1000 >= volumeL;
    QCOMPARE(small   ? QStringLiteral("too small")
             : large ? QStringLiteral("too large")
                     : "fits",
             verdict);

    const PortGroup g = roundTube(diameter, count);
    const PortFigures f = computePortFigures(volumeL, fb, g);
    COMPARE_NEAR(f.effectiveLength_m, Leff, 1e-9, 0);
    COMPARE_NEAR(f.length_mm, 1000 * Lp, 1e-9, 1e-9);
    QCOMPARE(f.tooSmall, small);
    QCOMPARE(f.tooLarge, large);
    QCOMPARE(f.buildable(), !small && !large);
    const QString expected =
        small   ? QStringLiteral("<span style='color:%error%;'>Port too small for fb</span>")
        : large ? QStringLiteral("<span style='color:%error%;'>Dimensions too large</span>")
                : QStringLiteral("<b>%1 mm</b>").arg(1000 * Lp, 0, 'f', 0);
    // Both groups word it alike.
    QCOMPARE(mainPortTexts(f, g).length, expected);
    QCOMPARE(frontPortTexts(f, g).length, expected);
    QCOMPARE(insertionLimit(f, 10).maximum_mm, f.buildable() ? 1000 * Lp : 0.0);
}

void TestPortCalculator::mainTexts()
{
    QFETCH(double, volumeL);
    QFETCH(double, fb);
    QFETCH(PortGroup, group);
    QFETCH(QStringList, texts);
    QFETCH(bool, boxShown);
    QFETCH(bool, perPortShown);

    const PortTexts t = mainPortTexts(computePortFigures(volumeL, fb, group), group);
    QCOMPARE(
        (QStringList{t.area, t.surface, t.airVolume, t.boxVolume, t.length, t.perPort, t.harmonic}),
        texts);
    QCOMPARE(t.boxVolumeShown, boxShown);
    QCOMPARE(t.perPortShown, perPortShown);
}

void TestPortCalculator::frontTexts()
{
    // The front group names a port that does not fit as the main group does
    // and keeps its per-port row in view.
    const PortGroup two = roundTube(75, 2);
    const PortTexts big = frontPortTexts(computePortFigures(500, 60, two), two);
    QCOMPARE(big.length, mainPortTexts(computePortFigures(500, 60, two), two).length);
    QCOMPARE(big.length,
             QStringLiteral("<span style='color:%error%;'>Port too small for fb</span>"));
    QCOMPARE(big.perPort, dash);
    QVERIFY(big.perPortShown);
    QCOMPARE(big.airVolume, dash);
    QCOMPARE(big.surface, dash);
    QCOMPARE(big.area, QStringLiteral("44.2 cm²"));
    QCOMPARE(big.harmonic, dash);

    const PortTexts fits = frontPortTexts(computePortFigures(50, 35, two), two);
    QCOMPARE(fits.length, QStringLiteral("<b>378 mm</b>"));
    QCOMPARE(fits.perPort, QStringLiteral("378 mm each"));
    QVERIFY(fits.perPortShown);

    const PortGroup one = slot(100, 50, 0);
    const PortTexts single = frontPortTexts(computePortFigures(50, 35, one), one);
    QCOMPARE(single.perPort, dash);
    QVERIFY(single.perPortShown);
    QCOMPARE(single.boxVolume, dash);
    QVERIFY(!single.boxVolumeShown);
}

void TestPortCalculator::blankTexts()
{
    const PortTexts t = blankPortTexts();
    for (const QString& text :
         {t.area, t.surface, t.airVolume, t.boxVolume, t.length, t.perPort, t.harmonic})
        QCOMPARE(text, dash);
    QVERIFY(!t.perPortShown);
}

void TestPortCalculator::wallsClamped_data()
{
    QTest::addColumn<int>("walls");
    QTest::addColumn<double>("factor");
    QTest::newRow("below range") << -1 << 0.732;
    QTest::newRow("free") << 0 << 0.732;
    QTest::newRow("one wall") << 1 << 0.8216;
    QTest::newRow("edge") << 2 << 0.873;
    QTest::newRow("corner") << 3 << 0.886;
    QTest::newRow("above range") << 7 << 0.886;
}

void TestPortCalculator::wallsClamped()
{
    QFETCH(int, walls);
    QFETCH(double, factor);
    const PortFigures f = computePortFigures(50, 35, slot(100, 50, walls));
    const double De = 2 * std::sqrt(0.005 / pi);
    COMPARE_NEAR(f.endCorrection_m, factor * De, 1e-12, 0);
    // Walls do not enter a round tube.
    PortGroup round = roundTube(75);
    round.walls = walls;
    COMPARE_NEAR(computePortFigures(50, 35, round).endCorrection_m, 0.732 * 0.075, 1e-12, 0);
}

void TestPortCalculator::unsizable_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fb");
    QTest::addColumn<PortGroup>("group");
    QTest::addColumn<bool>("computed");
    QTest::newRow("no volume") << 0.0 << 35.0 << roundTube(75) << false;
    QTest::newRow("no tuning") << 50.0 << 0.0 << roundTube(75) << false;
    QTest::newRow("NaN tuning") << 50.0 << nan << roundTube(75) << false;
    QTest::newRow("negative volume") << -5.0 << 35.0 << roundTube(75) << false;
    QTest::newRow("no bore") << 50.0 << 35.0 << roundTube(0) << true;
    QTest::newRow("NaN bore") << 50.0 << 35.0 << roundTube(nan) << true;
    QTest::newRow("flat slot") << 50.0 << 35.0 << slot(100, 0, 0) << true;
}

void TestPortCalculator::unsizable()
{
    QFETCH(double, volumeL);
    QFETCH(double, fb);
    QFETCH(PortGroup, group);
    QFETCH(bool, computed);

    const PortFigures f = computePortFigures(volumeL, fb, group);
    QCOMPARE(f.computed, computed);
    QCOMPARE(f.harmonicHz, 0.0);
    const InsertionLimit l = insertionLimit(f, 40);
    QCOMPARE(l.maximum_mm, 0.0);
    QCOMPARE(l.shownDepth_mm, 0.0);
    QCOMPARE(l.percent, 0);
    // Nothing that is not a number reaches a label.
    const PortTexts t = mainPortTexts(f, group);
    for (const QString& text :
         {t.area, t.surface, t.airVolume, t.boxVolume, t.length, t.perPort, t.harmonic})
        QVERIFY2(!text.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(text));
    if (!computed) {
        QCOMPARE(t.length, dash);
        QCOMPARE(t.area, dash);
    } else {
        // No bore is too small a bore for any tuning.
        QVERIFY(f.tooSmall);
        QVERIFY(!f.buildable());
    }
}

void TestPortCalculator::airMustFitTheChamber_data()
{
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fb");
    QTest::addColumn<PortGroup>("group");
    QTest::addColumn<bool>("fits"); // what the rows are chosen to show

    // One Ø 75 mm tube in 5 L holds the chamber's 5 L of air at 47.2 Hz:
    // Lp = 5 L / 44.18 cm² = 1.132 m, Leff = 1.187 m.
    QTest::newRow("5 L at 50 Hz") << 5.0 << 50.0 << roundTube(75) << true;
    QTest::newRow("5 L at 45 Hz") << 5.0 << 45.0 << roundTube(75) << false;
    // 3·44.18 cm²·6.43 m = 85 L of air for a 5 L box.
    QTest::newRow("5 L at 35 Hz, three Ø 75") << 5.0 << 35.0 << roundTube(75, 3) << false;
    QTest::newRow("5 L at 35 Hz, 100 × 50 in a corner") << 5.0 << 35.0 << slot(100, 50, 3) << false;
    QTest::newRow("50 L at 35 Hz, three Ø 75") << 50.0 << 35.0 << roundTube(75, 3) << true;
}

// A tube whose air would not leave any of its chamber cannot be built, as one
// too short to reach its tuning cannot: the length is named too large, and
// there is no air volume, insertion or pipe harmonic to show. The air is
// worked out here from Helmholtz, Leff = N·Sp·c²/(ω²·Vb), less the ends.
void TestPortCalculator::airMustFitTheChamber()
{
    QFETCH(double, volumeL);
    QFETCH(double, fb);
    QFETCH(PortGroup, group);
    QFETCH(bool, fits);

    const double c = speedOfSound;
    const double w = 2 * pi * fb;
    const double Sp = group.rectangular() ? group.width_mm * group.height_mm * 1e-6
                                          : pi * std::pow(group.width_mm / 2000, 2);
    const double D = group.rectangular() ? 2 * std::sqrt(Sp / pi) : group.width_mm / 1000;
    const double ends = D * (group.rectangular() ? 0.886 : 0.732);
    const double Leff = group.count * Sp * c * c / (w * w * volumeL * 1e-3);
    const double airL = group.count * Sp * (Leff - ends) * 1e3;
    QCOMPARE(airL < volumeL, fits);

    const PortFigures f = computePortFigures(volumeL, fb, group);
    QCOMPARE(f.tooLarge, !fits);
    QVERIFY(!f.tooSmall);
    COMPARE_NEAR(f.effectiveLength_m, Leff, 1e-9, 0);
    const PortTexts t = mainPortTexts(f, group);
    const PortTexts front = frontPortTexts(f, group);
    if (fits) {
        COMPARE_NEAR(f.airVolume_L, airL, 1e-9, 0);
        COMPARE_NEAR(f.harmonicHz, c / Leff, 1e-9, 0);
        QVERIFY(insertionLimit(f, 40).maximum_mm > 0);
        QCOMPARE(t.length, QStringLiteral("<b>%1 mm</b>").arg(f.length_mm, 0, 'f', 0));
        return;
    }
    QCOMPARE(f.harmonicHz, 0.0);
    QCOMPARE(insertionLimit(f, 40).maximum_mm, 0.0);
    QCOMPARE(t.length, QStringLiteral("<span style='color:%error%;'>Dimensions too large</span>"));
    QCOMPARE(front.length, t.length);
    for (const PortTexts& each : {t, front}) {
        QCOMPARE(each.airVolume, dash);
        QCOMPARE(each.harmonic, dash);
        QCOMPARE(each.perPort, dash);
    }
}

void TestPortCalculator::insertion_data()
{
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fb");
    QTest::addColumn<double>("depth");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("percent");

    // The Ø 75 mm tube of 50 L at 35 Hz: 161.3 mm flush; with the insertion
    // the end correction moves as far as 0.8216·D = 61.6 mm.
    QTest::newRow("none") << 50.0 << 35.0 << 0.0 << 161.3 << 0.0 << 0;
    QTest::newRow("within") << 50.0 << 35.0 << 50.0 << 159.2 << 50.0 << 31;
    // Reaching past the inner end: the whole correction, 216.2 − 61.6 mm.
    QTest::newRow("beyond") << 50.0 << 35.0 << 400.0 << 154.6 << 154.6 << 100;
    QTest::newRow("too small a bore") << 500.0 << 60.0 << 50.0 << 0.0 << 0.0 << 0;
}

void TestPortCalculator::insertion()
{
    QFETCH(double, volumeL);
    QFETCH(double, fb);
    QFETCH(double, depth);
    QFETCH(double, maximum);
    QFETCH(double, shown);
    QFETCH(int, percent);

    const PortFigures f = computePortFigures(volumeL, fb, roundTube(75, 1, depth));
    const InsertionLimit l = insertionLimit(f, depth);
    COMPARE_NEAR(l.maximum_mm, maximum, 0, 0.1);
    COMPARE_NEAR(l.shownDepth_mm, shown, 0, 0.1);
    QCOMPARE(l.percent, percent);
    // The box holds only the part of the tube the field shows.
    COMPARE_NEAR(f.boxVolume_L, pi * std::pow(0.0405, 2) * (l.shownDepth_mm / 1000) * 1000, 1e-9,
                 1e-12);
}

void TestPortCalculator::insertPercentRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("percent");
    QTest::newRow("half up") << 0.5 << 100.0 << 1;
    QTest::newRow("two and a half") << 2.5 << 100.0 << 3;
    QTest::newRow("just below half") << 0.49 << 100.0 << 0;
    QTest::newRow("full") << 161.3 << 161.3 << 100;
    QTest::newRow("no maximum") << 10.0 << 0.0 << 0;
    QTest::newRow("negative maximum") << 10.0 << -5.0 << 0;
    QTest::newRow("NaN value") << std::numeric_limits<double>::quiet_NaN() << 100.0 << 0;
}

void TestPortCalculator::insertPercentRounding()
{
    QFETCH(double, value);
    QFETCH(double, maximum);
    QFETCH(int, percent);
    QCOMPARE(insertPercent(value, maximum), percent);
}

void TestPortCalculator::anyShapeButZeroIsRectangular()
{
    PortGroup g;
    QVERIFY(!g.rectangular());
    for (int shape : {1, 5, -1}) {
        g.shape = shape;
        QVERIFY2(g.rectangular(), qPrintable(QString::number(shape)));
    }
}

void TestPortCalculator::tuningByType_data()
{
    QTest::addColumn<EncType>("encType");
    QTest::addColumn<bool>("ported");
    QTest::addColumn<double>("volumeL");
    QTest::addColumn<double>("fbHz");
    // The design below: box 50 L at 35 Hz, front chamber 20 L at 80 Hz.
    QTest::newRow("vented") << EncType::Vented << true << 50.0 << 35.0;
    QTest::newRow("sixth-order bandpass, rear") << EncType::Bandpass6 << true << 50.0 << 35.0;
    QTest::newRow("fourth-order bandpass, front") << EncType::Bandpass4 << true << 20.0 << 80.0;
    QTest::newRow("sealed") << EncType::Sealed << false << 0.0 << 0.0;
    QTest::newRow("infinite baffle") << EncType::InfiniteBaffle << false << 0.0 << 0.0;
    QTest::newRow("unknown type") << EncType(7) << false << 0.0 << 0.0;
}

void TestPortCalculator::tuningByType()
{
    QFETCH(EncType, encType);
    QFETCH(bool, ported);
    QFETCH(double, volumeL);
    QFETCH(double, fbHz);
    BoxModel m;
    m.encType = encType;
    m.volumeL = 50;
    m.fb = 35;
    m.volumeFront_L = 20;
    m.fbFront = 80;
    const PortTuning t = mainPortTuning(m);
    QCOMPARE(t.ported, ported);
    QCOMPARE(t.volumeL, volumeL);
    QCOMPARE(t.fbHz, fbHz);
}

void TestPortCalculator::speedOfSoundScalesLength()
{
    SpeedOfSoundGuard guard;
    const double at344 = computePortFigures(50, 35, roundTube(75)).effectiveLength_m;
    speedOfSound = 300;
    // Leff ∝ c².
    COMPARE_NEAR(computePortFigures(50, 35, roundTube(75)).effectiveLength_m,
                 at344 * std::pow(300.0 / 344.0, 2), 1e-12, 0);
}

CORVANE_TEST_MAIN(TestPortCalculator)
#include "tst_portcalculator.moc"
