/*
 * Checks the label texts resultTexts builds from a design's type and its SystemFigures: six
 * strings for α, Fc, Qtc, f₋₃, η₀ and SPL, plus the SPL unit. computedTexts runs real designs
 * through systemFigures with speedOfSound set to 344 and compares the result with hand-worked
 * values. labelTexts feeds chosen figures to pin the rounding, which columns each enclosure type
 * fills, and where a dash replaces a value that is absent, zero or NaN. dampingNoteEdges pins the
 * Qtc range that gets no damping word and the styled note given otherwise.
 */
#include "BoxModel.h"
#include "ModelFixtures.h"
#include "ResultTexts.h"
#include "SystemResults.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace ModelFixtures;

// Registered so QTest columns and QFETCH can carry both types.
Q_DECLARE_METATYPE(BoxModel)
Q_DECLARE_METATYPE(SystemFigures)

namespace {

// En dash, shown in place of any figure that cannot be given.
const QString dash = QStringLiteral("\u2013");
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestResultTexts : public QObject {
    Q_OBJECT

private slots:
    void computedTexts_data();
    void computedTexts();
    void dampingNoteEdges_data();
    void dampingNoteEdges();
    void labelTexts_data();
    void labelTexts();
};

void TestResultTexts::computedTexts_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::addColumn<QStringList>("texts"); // α, Fc, Qtc, f₋₃, η₀, SPL

    // A closed box with α = 1 for a driver of Qts 0.5: Qtc = 0.5·√2,
    // fc = 30·√2 = 42.43 Hz, and a Q of 1/√2 puts f₋₃ on fc.
    const Driver half = lossFreeDriver(0.5, 30);
    BoxModel alphaOne = half.model(EncType::Sealed);
    // A box volume equal to Vas gives α = 1.
    alphaOne.volumeL = alphaOne.Vas_L;
    const SystemFigures computed = systemFigures(alphaOne);
    // η₀ and SPL are taken from systemFigures rather than worked by hand; η₀ is printed as a
    // percentage to three decimals.
    const QString eta0 = QString::number(100 * computed.eta0, 'f', 3);
    const QString spl = QString::number(computed.refSpl_dB, 'f', 2);
    QTest::newRow("sealed, α 1") << alphaOne
                                 << QStringList{"1.000", "42.43", "0.707", "42.43", eta0, spl};
    // In the same air the infinite baffle has the driver's own fs and Qts.
    BoxModel ib = alphaOne;
    ib.encType = EncType::InfiniteBaffle;
    // No box volume, and the α text is a dash.
    ib.volumeL = 0;
    QTest::newRow("infinite baffle")
        << ib << QStringList{dash, "30.00", "0.500" + dampingNote(0.5), "46.61", eta0, spl};

    // fc = 30·√2, Qtc = 0.37·√2 = 0.5233, f₋₃ = fc·√u with u² − (1/Q² − 2)·u − 1 = 0.
    // η₀ = 4π²·fs³·Vas / (c³·Qes) = 39.478·27000·0.05 / (344³·0.4) = 0.0032731;
    // 10·log10(0.0032731) + 10·log10(412.8 / (2π·4·10⁻¹⁰)) = −24.850 + 112.155.
    BoxModel efficiency;
    efficiency.encType = EncType::Sealed;
    efficiency.fs = 30;
    efficiency.Vas_L = 50;
    efficiency.Qes = 0.4;
    efficiency.Qts = 0.37;
    efficiency.volumeL = 50;
    QTest::newRow("η₀ and sensitivity at 344 m/s")
        << efficiency << QStringList{"1.000", "42.43", "0.523", "61.82", "0.327", "87.30"};

    BoxModel noQes = alphaOne;
    // With Qes at zero, every text is expected to be a dash.
    noQes.Qes = 0;
    BoxModel bp6 = Driver().model(EncType::Bandpass6);
    bp6.volumeL = 0;
    // Rows whose figures cannot be computed show a dash in all six texts.
    const QStringList none{dash, dash, dash, dash, dash, dash};
    QTest::newRow("sealed without Qes") << noQes << none;
    QTest::newRow("sixth-order bandpass without rear chamber") << bp6 << none;
    QTest::newRow("new design") << BoxModel() << none;
}

void TestResultTexts::computedTexts()
{
    QFETCH(BoxModel, design);
    QFETCH(QStringList, texts);
    SpeedOfSoundGuard guard;
    // The guard is held for the test while speedOfSound is 344, the value the hand-worked rows
    // assume.
    speedOfSound = 344;
    const ResultTexts t = resultTexts(design, systemFigures(design));
    QCOMPARE((QStringList{t.alpha, t.fc, t.qtc, t.f3, t.eta0, t.spl}), texts);
}

void TestResultTexts::dampingNoteEdges_data()
{
    QTest::addColumn<double>("qtc");
    QTest::addColumn<QString>("word");
    // 0.5 through 1.1 inclusive carry no word; 0.49 and 1.11, just outside, do.
    QTest::newRow("0.5") << 0.5 << QString();
    QTest::newRow("0.707") << 0.707 << QString();
    QTest::newRow("1.1") << 1.1 << QString();
    QTest::newRow("0.49") << 0.49 << QStringLiteral("overdamped");
    QTest::newRow("1.11") << 1.11 << QStringLiteral("underdamped");
    // Zero, negative and NaN values give no note at all.
    QTest::newRow("0") << 0.0 << QString();
    QTest::newRow("negative") << -1.0 << QString();
    QTest::newRow("NaN") << notANumber << QString();
}

void TestResultTexts::dampingNoteEdges()
{
    QFETCH(double, qtc);
    QFETCH(QString, word);
    const QString note = dampingNote(qtc);
    if (word.isEmpty()) {
        QCOMPARE(note, QString());
        return;
    }
    const QString muted = Theme::instance()->textMuted().name();
    // The muted colour's name must be lowercase #rrggbb, the form the note embeds.
    QVERIFY(QRegularExpression(QStringLiteral("^#[0-9a-f]{6}$")).match(muted).hasMatch());
    // Two spaces separate the note from the Qtc value it follows.
    QCOMPARE(note,
             QStringLiteral("  <span style='font-size:8pt;color:%1;'>%2</span>").arg(muted, word));
}

void TestResultTexts::labelTexts_data()
{
    QTest::addColumn<EncType>("encType");
    QTest::addColumn<SystemFigures>("figures");
    QTest::addColumn<QStringList>("texts"); // α, Fc, Qtc, f₋₃, η₀, SPL

    SystemFigures figures;
    figures.alpha = 1.2346;
    figures.fc = 45.678;
    figures.Qtc = 0.8;
    figures.f3 = 40.1;
    figures.eta0 = 0.0032731;
    figures.refSpl_dB = 87.17;
    figures.bpFLow = 45.24;
    figures.bpFHigh = 120.76;
    figures.bpRipple_dB = 0.364;
    figures.bpSpl_dB = 91.234;
    figures.bpPeakOutput = 0.05;

    // Rounding: α and Qtc to three decimals (1.2346 becomes 1.235), Fc and f₋₃ to two, η₀ as a
    // percentage to three (0.0032731 becomes 0.327), and SPL to two.
    QTest::newRow("sealed") << EncType::Sealed << figures
                            << QStringList{"1.235", "45.68", "0.800", "40.10", "0.327", "87.17"};
    // A vented box shows no Qtc.
    QTest::newRow("vented") << EncType::Vented << figures
                            << QStringList{"1.235", "45.68", dash, "40.10", "0.327", "87.17"};
    QTest::newRow("infinite baffle")
        << EncType::InfiniteBaffle << figures
        << QStringList{dash, "45.68", "0.800", "40.10", "0.327", "87.17"};
    // For a bandpass, the Qtc column holds the ripple with "dB", and the f₋₃ column the band from
    // bpFLow to bpFHigh to one decimal. η₀ is a dash, and SPL is the passband level bpSpl_dB
    // (91.234 becomes 91.23).
    const QStringList bandpass{dash, "45.68", "0.36 dB", QStringLiteral("45.2 \u2013 120.8"),
                               dash, "91.23"};
    QTest::newRow("fourth-order bandpass") << EncType::Bandpass4 << figures << bandpass;
    QTest::newRow("sixth-order bandpass") << EncType::Bandpass6 << figures << bandpass;

    SystemFigures noHighEdge = figures;
    // Without an upper edge or ripple, the ripple, band and η₀ columns are dashes.
    noHighEdge.bpFHigh = 0;
    noHighEdge.bpRipple_dB = 0;
    QTest::newRow("bandpass without its band")
        << EncType::Bandpass4 << noHighEdge
        << QStringList{dash, "45.68", dash, dash, dash, "91.23"};
    // A passband level however low, and none where the ports cancel.
    SystemFigures weak = figures;
    // A negative passband level is still printed, rounded to two decimals.
    weak.bpSpl_dB = -14.306;
    QTest::newRow("bandpass below 0 dB")
        << EncType::Bandpass6 << weak
        << QStringList{dash, "45.68", "0.36 dB", QStringLiteral("45.2 \u2013 120.8"),
                       dash, "-14.31"};
    SystemFigures cancelling;
    cancelling.fc = 60;
    cancelling.eta0 = figures.eta0;
    cancelling.refSpl_dB = figures.refSpl_dB;
    // Only these figures are set. The SPL column carries the note, and every other column except
    // Fc is a dash.
    cancelling.bpPortsCancel = true;
    QTest::newRow("ports cancelling")
        << EncType::Bandpass6 << cancelling
        << QStringList{dash, "60.00",
                       dash, dash,
                       dash, "<span style='font-size:9pt;'>no output: the ports cancel</span>"};
    SystemFigures noPeak = figures;
    // With zero peak output the SPL text is a dash, although bpSpl_dB is set.
    noPeak.bpPeakOutput = 0;
    QTest::newRow("bandpass without a peak")
        << EncType::Bandpass4 << noPeak
        << QStringList{dash, "45.68", "0.36 dB", QStringLiteral("45.2 \u2013 120.8"), dash, dash};
    SystemFigures untuned = figures;
    // Zero fc and f3 turn those columns into dashes, while α and η₀ remain.
    untuned.fc = 0;
    untuned.f3 = 0;
    QTest::newRow("vented without tuning")
        << EncType::Vented << untuned << QStringList{"1.235", dash, dash, dash, "0.327", "87.17"};
    SystemFigures underdamped = figures;
    underdamped.Qtc = 1.25;
    QTest::newRow("sealed, underdamped")
        << EncType::Sealed << underdamped
        << QStringList{"1.235", "45.68", "1.250" + dampingNote(1.25), "40.10", "0.327", "87.17"};
    const QStringList none{dash, dash, dash, dash, dash, dash};
    // Default figures give six dashes for every enclosure type.
    for (EncType type : {EncType::Sealed, EncType::Vented, EncType::InfiniteBaffle,
                         EncType::Bandpass4, EncType::Bandpass6})
        QTest::newRow(qPrintable(QStringLiteral("no figures, type %1").arg(int(type))))
            << type << SystemFigures() << none;
    SystemFigures nanFigures;
    // NaN in every figure also gives six dashes.
    nanFigures.alpha = nanFigures.fc = nanFigures.Qtc = nanFigures.f3 = notANumber;
    nanFigures.eta0 = nanFigures.refSpl_dB = notANumber;
    QTest::newRow("NaN figures") << EncType::Sealed << nanFigures << none;
}

void TestResultTexts::labelTexts()
{
    QFETCH(EncType, encType);
    QFETCH(SystemFigures, figures);
    QFETCH(QStringList, texts);
    BoxModel design;
    design.encType = encType;
    const ResultTexts t = resultTexts(design, figures);
    QCOMPARE((QStringList{t.alpha, t.fc, t.qtc, t.f3, t.eta0, t.spl}), texts);
    // A level has its unit beside it; the note in its place has none.
    QCOMPARE(t.splUnit,
             texts.last().contains(QStringLiteral("no output")) ? QString() : QStringLiteral("dB"));
}

CORVANE_TEST_MAIN(TestResultTexts)
#include "tst_resulttexts.moc"
