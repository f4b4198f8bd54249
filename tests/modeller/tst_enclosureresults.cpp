#include "EnclosureFixture.h"

#include "DiagramView.h"
#include "PlotBase.h"
#include "SpeedOfSound.h"
#include "SystemResults.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace EnclosureFixture;

namespace {

constexpr double pi = 3.141592653589793;

QList<BoxModel> plotted(const QWidget& page)
{
    return child<PlotBase>(page, "responsePlot")->plottedModels();
}

// The fixture driver as a design's display units.
BoxModel designFor(int encType)
{
    const DriverRecord r = fullDriver();
    BoxModel m;
    m.autoName = false;
    m.name = QStringLiteral("design");
    EnclosureWidget::copyDriverValues(m, r);
    m.encType = encType;
    return m;
}

// Helmholtz: Leff = N·Sp·c² / ((2π·fb)²·Vb), in metres.
double effectiveLength(int tubes, double area_m2, double fb, double volumeL)
{
    const double c = 344.0;
    const double w = 2 * pi * fb;
    return tubes * area_m2 * c * c / (w * w * volumeL * 1e-3);
}

QString label(const QWidget& page, const char* name)
{
    return shownText(child<QLabel>(page, name));
}

const QList<const char*> powerSpins = {"splPowerSpin", "voltagePowerSpin", "excursionPowerSpin",
                                       "portVelocityPowerSpin"};
const QList<const char*> powerPlots = {"responsePlot", "voltagePlot", "excursionPlot",
                                       "portVelocityPlot"};

} // namespace

class TestEnclosureResults : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { speedOfSound = 344.0; }

    void figuresOfASealedDesign()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Sealed);
        m.volumeL = m.Vas_L; // α = 1
        QVERIFY(loadModel(page, prompter, m));
        const double qtc = m.Qts * std::sqrt(2.0);
        QCOMPARE(member(page, "alphaValue")->text(), QStringLiteral("1.000"));
        QCOMPARE(member(page, "fcValue")->text(), QString::number(30 * std::sqrt(2.0), 'f', 2));
        QVERIFY(member(page, "qtcValue")->text().startsWith(QString::number(qtc, 'f', 3)));
        // η₀ = 4π²·fs³·Vas / (c³·Qes), shown in percent.
        const double eta0 = 4 * pi * pi * 27000 * m.Vas_L * 1e-3 / (std::pow(344.0, 3) * 0.4);
        QCOMPARE(member(page, "eta0Value")->text(), QString::number(100 * eta0, 'f', 3));
        // Half space at 1 m: p² = ρ·c·η₀·1 W / (2π), p_ref = 20 µPa.
        const double p2 = 1.2 * 344.0 * eta0 / (2 * pi);
        QCOMPARE(member(page, "splValue")->text(),
                 QString::number(10 * std::log10(p2 / 4e-10), 'f', 2));
        // The model list reads each figure as the grid does.
        QVERIFY(modelTexts(page).first().contains(
            QStringLiteral("[Fc=%1, Qtc=%2]")
                .arg(member(page, "fcValue")->text(), QString::number(qtc, 'f', 3))));
    }

    // The grid's small-signal figures say what they are, in a note the user
    // sees and on the rows' tooltips.
    void smallSignalFiguresSaySo()
    {
        EnclosureWidget page(nullptr);
        const QLabel* note = child<QLabel>(page, "smallSignalNote");
        QVERIFY(!note->isHidden());
        QVERIFY(note->text().contains(QStringLiteral("1 W")));
        QVERIFY(note->text().contains(QStringLiteral("no port compression")));
        for (const char* name : {"f3Value", "splValue"})
            QVERIFY2(
                member(page, name)->toolTip().contains(QStringLiteral("without port compression")),
                name);
    }

    // A driver whose motor gives another Qes than the sheet's (Qes from
    // 2π·fs·Mms·Re / BL²) is flagged beside the results, with both values;
    // a consistent one, or the next design, clears the note.
    void disagreeingDriverIsFlagged()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        const QLabel* note = child<QLabel>(page, "driverNote");
        BoxModel m = designFor(EncType::Sealed);
        m.volumeL = 40;
        QVERIFY(loadModel(page, prompter, m));
        QVERIFY(note->isHidden());
        const double qes = 0.53;
        BoxModel weak = m;
        weak.name = QStringLiteral("weak motor");
        weak.BL = std::sqrt(2 * pi * weak.fs * weak.mms_g * 1e-3 * weak.Re / qes);
        QVERIFY(loadModel(page, prompter, weak));
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().contains(QStringLiteral("Qes 0.400 as stored, 0.530 from Re, BL, "
                                                      "Mms and fs")),
                 qPrintable(note->text()));
        // The stored value is what the results use: unchanged.
        QCOMPARE(page.designs().at(page.currentDesign()).Qes, 0.4);
        modelList(page)->setCurrentRow(0);
        QVERIFY(note->isHidden());
    }

    // A design without the inputs its type needs reads "–", never the last
    // design's figures.
    void incompleteInputsReadDashes()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, designFor(EncType::Sealed)));
        QVERIFY(member(page, "fcValue")->text() != QStringLiteral("–"));
        BoxModel incomplete = designFor(EncType::Sealed);
        incomplete.Qes = 0;
        QVERIFY(loadModel(page, prompter, incomplete));
        for (const char* name :
             {"alphaValue", "fcValue", "qtcValue", "f3Value", "eta0Value", "splValue"})
            QCOMPARE(member(page, name)->text(), QStringLiteral("–"));
        combo(page, "encTypeCombo")->setCurrentIndex(4);
        for (const char* name : {"fcValue", "f3Value", "eta0Value", "splValue"})
            QCOMPARE(member(page, name)->text(), QStringLiteral("–"));
    }

    // The plots draw the visible designs with any added mass folded in; the
    // designs themselves keep the driver's own values.
    void plotFeeding()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel loaded = designFor(EncType::Sealed);
        loaded.addedMass_g = 10; // on 40 g: k = √1.25
        QVERIFY(loadModel(page, prompter, loaded));
        QVERIFY(loadModel(page, prompter, designFor(EncType::Vented)));
        modelList(page)->setCurrentRow(0);
        const BoxModel drawn = plotted(page)[0];
        COMPARE_NEAR(drawn.mms_g, 50, 1e-12, 0);
        COMPARE_NEAR(drawn.fs, 30 / std::sqrt(1.25), 1e-12, 0);
        QCOMPARE(drawn.addedMass_g, 0.0);
        QCOMPARE(spin(page, "mmsSpin")->value(), 40.0);
        QCOMPARE(spin(page, "fsSpin")->value(), 30.0);
        for (const char* name : {"responsePlot", "groupDelayPlot", "voltagePlot", "excursionPlot",
                                 "portVelocityPlot", "maxSplPlot"}) {
            QCOMPARE(child<PlotBase>(page, name)->plottedModels().size(), 2);
            QCOMPARE(child<PlotBase>(page, name)->highlightedIndex(), 0);
        }

        // A hidden current design is drawn by no plot and highlights nothing.
        QListWidget* list = modelList(page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect rect = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 4, rect.center().y()));
        QCOMPARE(plotted(page).size(), 1);
        QCOMPARE(child<PlotBase>(page, "maxSplPlot")->highlightedIndex(), -1);
    }

    void onePowerForFourPlots()
    {
        EnclosureWidget page(nullptr);
        QList<QSignalSpy*> spies;
        for (const char* name : powerSpins)
            spies << new QSignalSpy(spin(page, name), &QDoubleSpinBox::valueChanged);
        spin(page, "excursionPowerSpin")->setValue(250);
        for (const char* name : powerSpins)
            QCOMPARE(spin(page, name)->value(), 250.0);
        for (const char* name : powerPlots)
            QCOMPARE(child<PlotBase>(page, name)->drivePower(), 250.0);
        QVERIFY(child<PlotBase>(page, "groupDelayPlot")->drivePower() != 250.0);
        // Only the edited spin spoke: the others were set quietly.
        for (int i = 0; i < spies.size(); ++i)
            QCOMPARE(spies[i]->count(), QByteArray(powerSpins[i]) == "excursionPowerSpin" ? 1 : 0);
        qDeleteAll(spies);
    }

    void totalInAnyBarSwitchesAll_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::newRow("SPL") << "spl";
        QTest::newRow("POWER / Z") << "voltage";
        QTest::newRow("EXCURSION") << "excursion";
        QTest::newRow("PORT V") << "portVelocity";
    }
    void totalInAnyBarSwitchesAll()
    {
        QFETCH(QString, bar);
        EnclosureWidget page(nullptr);
        // The PORT V bar is live only for ported designs.
        child<QTabWidget>(page, "encPlotTabs")->setTabEnabled(4, true);
        page.findChild<QRadioButton*>(bar + QStringLiteral("TotalRadio"))->click();
        for (const char* prefix : {"spl", "voltage", "excursion", "portVelocity"}) {
            const QByteArray p(prefix);
            QVERIFY(child<QRadioButton>(page, p + "TotalRadio")->isChecked());
            QVERIFY(!child<QRadioButton>(page, p + "PerDriverRadio")->isChecked());
        }
        for (const char* name : powerPlots)
            QVERIFY(!child<PlotBase>(page, name)->isPowerPerDriver());
        page.findChild<QRadioButton*>(bar + QStringLiteral("PerDriverRadio"))->click();
        for (const char* name : powerPlots)
            QVERIFY(child<PlotBase>(page, name)->isPowerPerDriver());
        QVERIFY(child<QRadioButton>(page, "splPerDriverRadio")->isChecked());
    }

    void plotRanges()
    {
        EnclosureWidget page(nullptr);
        PlotRanges half;
        half.splMin = 60;
        page.setPlotRanges(half);
        QVERIFY(!child<PlotBase>(page, "responsePlot")->fixedYMin());
        PlotRanges both;
        both.splMin = 60;
        both.splMax = 110;
        both.excMin = 0;
        both.excMax = 20;
        page.setPlotRanges(both);
        QCOMPARE(child<PlotBase>(page, "responsePlot")->fixedYMin(), std::optional<double>(60));
        QCOMPARE(child<PlotBase>(page, "responsePlot")->fixedYMax(), std::optional<double>(110));
        QCOMPARE(child<PlotBase>(page, "excursionPlot")->fixedYMax(), std::optional<double>(20));
        QVERIFY(!child<PlotBase>(page, "groupDelayPlot")->fixedYMin());
        QVERIFY(page.plotRanges() == both);
        page.setPlotRanges(PlotRanges());
        QVERIFY(!child<PlotBase>(page, "responsePlot")->fixedYMin());
    }

    void speedOfSoundRefiguresEveryDesign()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, designFor(EncType::Sealed)));
        QVERIFY(loadModel(page, prompter, designFor(EncType::Vented)));
        const double before = systemFigures(plotted(page)[0]).eta0;
        QVERIFY(before > 0);
        for (double ignored : {0.0, -5.0}) {
            page.setSpeedOfSound(ignored);
            QCOMPARE(double(speedOfSound), 344.0);
            QCOMPARE(systemFigures(plotted(page)[0]).eta0, before);
        }
        page.setSpeedOfSound(340);
        // η₀ ∝ 1/c³ at fixed Vas.
        COMPARE_NEAR(systemFigures(plotted(page)[0]).eta0, before * std::pow(344.0 / 340.0, 3),
                     1e-12, 0);
    }

    // The PORT tab's read-outs, worked by hand from the Helmholtz relation and
    // the end corrections (0.732·D flush, 0.8216·D fully inserted).
    void portCalculator()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 50;
        m.fb = 35;
        m.port.width_mm = 75;
        QVERIFY(loadModel(page, prompter, m));

        const double D = 0.075, Sp = pi * D * D / 4;
        const double leff = effectiveLength(1, Sp, 35, 50);
        const double lp = leff - 0.732 * D;
        QCOMPARE(label(page, "portAreaValue"), QStringLiteral("44.2 cm²"));
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("%1 mm").arg(lp * 1000, 0, 'f', 0));
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("161 mm"));
        QCOMPARE(label(page, "portAirVolValue"),
                 QStringLiteral("%1 L").arg(Sp * lp * 1000, 0, 'f', 3));
        QCOMPARE(label(page, "portSurfaceValue"),
                 QStringLiteral("%1 cm²").arg(pi * D * lp * 1e4, 0, 'f', 1));
        QCOMPARE(label(page, "portHarmonicValue"),
                 QStringLiteral("%1 Hz").arg(344 / leff, 0, 'f', 1));
        QCOMPARE(label(page, "portBoxVolValue"), QStringLiteral("0 L"));
        QVERIFY(child<QLabel>(page, "portPerPortValue")->isHidden());
        QVERIFY(child<DiagramView>(page, "diagramView")->hasPaintFunction());
        // Every design carries its own second harmonic, current or not.
        COMPARE_NEAR(systemFigures(current(page)).f2H, 344 / leff, 1e-9, 0);

        // 50 mm into the box with 3 mm walls: the correction moves towards 0.8216·D.
        spin(page, "portWallThickSpin")->setValue(3);
        spin(page, "portInsertSpin")->setValue(50);
        const double r = 0.05 / (leff - 0.732 * D);
        const double inserted = leff - (0.732 * D + (0.8216 - 0.732) * D * r);
        QCOMPARE(label(page, "portLengthValue"),
                 QStringLiteral("%1 mm").arg(inserted * 1000, 0, 'f', 0));
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("159 mm"));
        QCOMPARE(
            label(page, "portBoxVolValue"),
            QStringLiteral("%1 L").arg(pi * std::pow(0.003 + D / 2, 2) * 0.05 * 1000, 0, 'f', 3));

        // Two tubes double Leff; the end correction stays that of one tube.
        spin(page, "portInsertSpin")->setValue(0);
        child<QSpinBox>(page, "numPortsSpin")->setValue(2);
        const double two = effectiveLength(2, Sp, 35, 50) - 0.732 * D;
        QCOMPARE(label(page, "portLengthValue"),
                 QStringLiteral("%1 mm").arg(two * 1000, 0, 'f', 0));
        QCOMPARE(label(page, "portPerPortValue"),
                 QStringLiteral("%1 mm each").arg(two * 1000, 0, 'f', 0));
        QVERIFY(!child<QLabel>(page, "portPerPortValue")->isHidden());
        QCOMPARE(label(page, "portAirVolValue"),
                 QStringLiteral("%1 L").arg(2 * Sp * two * 1000, 0, 'f', 3));

        // A rectangular 100 × 50 mm tube against one wall: De·0.8216.
        child<QSpinBox>(page, "numPortsSpin")->setValue(1);
        combo(page, "portShapeCombo")->setCurrentIndex(1);
        combo(page, "portWallsCombo")->setCurrentIndex(1);
        const double De = 2 * std::sqrt(0.005 / pi);
        const double rect = effectiveLength(1, 0.005, 35, 50) - 0.8216 * De;
        QCOMPARE(label(page, "portLengthValue"),
                 QStringLiteral("%1 mm").arg(rect * 1000, 0, 'f', 0));
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("179 mm"));
        QVERIFY(child<QLabel>(page, "portBoxVolValue")->isHidden());
    }

    // A tube reaching further in has a smaller inner end correction, so it is
    // shorter: a depth equal to the tube's length leaves the tube shorter than
    // the depth, which is then limited to it. Every read-out of it says full.
    void depthAtTheTubesEndReadsFull()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 50;
        m.fb = 35;
        QVERIFY(loadModel(page, prompter, m));
        QDoubleSpinBox* depth = spin(page, "portInsertSpin");
        const double before = depth->maximum();
        depth->setValue(before);
        QVERIFY(depth->maximum() < before);
        QCOMPARE(depth->value(), depth->maximum());
        QCOMPARE(child<QSlider>(page, "portInsertSlider")->value(), 100);
        QCOMPARE(label(page, "portInsertPctLabel"), QStringLiteral("100%"));
    }

    // 500 L tuned to 60 Hz leaves a 75 mm tube no length at all. The depth
    // field shows 0 meanwhile, but the design keeps its depth for when the
    // tuning lets the tube fit again.
    void portThatDoesNotFit()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 50;
        m.fb = 35;
        m.port.insertDepth_mm = 50;
        QVERIFY(loadModel(page, prompter, m));
        spin(page, "boxVolSpin")->setValue(500);
        spin(page, "portFbSpin")->setValue(60);
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("Dimensions too large"));
        QCOMPARE(spin(page, "portInsertSpin")->value(), 0.0);
        QVERIFY(child<QLabel>(page, "portPerPortValue")->isHidden());
        QCOMPARE(label(page, "portSurfaceValue"), QStringLiteral("–"));
        QCOMPARE(current(page).port.insertDepth_mm, 50.0);

        // Another edit while it does not fit keeps the depth too.
        spin(page, "portDiameterSpin")->setValue(80);
        QCOMPARE(current(page).port.insertDepth_mm, 50.0);

        spin(page, "portFbSpin")->setValue(35);
        spin(page, "boxVolSpin")->setValue(50);
        QCOMPARE(spin(page, "portInsertSpin")->value(), 50.0);
        QCOMPARE(current(page).port.insertDepth_mm, 50.0);
    }

    void portInputsByType_data()
    {
        QTest::addColumn<int>("encType");
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("sketch");
        QTest::newRow("fourth-order bandpass: front chamber") << 3 << "161 mm" << true;
        QTest::newRow("sealed: no port") << 0 << "–" << false;
        QTest::newRow("infinite baffle: no port") << 2 << "–" << false;
    }
    void portInputsByType()
    {
        QFETCH(int, encType);
        QFETCH(QString, length);
        QFETCH(bool, sketch);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(encType);
        m.volumeL = 30;
        m.fb = 80;
        m.volumeFront_L = 50;
        m.fbFront = 35;
        m.frontPort.width_mm = 75;
        QVERIFY(loadModel(page, prompter, m));
        QCOMPARE(label(page, "portLengthValue"), length);
        QCOMPARE(child<DiagramView>(page, "diagramView")->hasPaintFunction(), sketch);
        if (!sketch) {
            for (const char* name :
                 {"portAreaValue", "portSurfaceValue", "portAirVolValue", "portBoxVolValue"})
                QCOMPARE(label(page, name), QStringLiteral("–"));
        }
    }

    void sixthOrderSizesBothPorts()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Bandpass6);
        m.volumeL = 50;
        m.fb = 35;
        m.volumeFront_L = 50;
        m.fbFront = 35;
        m.frontPort.count = 2;
        QVERIFY(loadModel(page, prompter, m));
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("161 mm"));
        const double D = 0.075, Sp = pi * D * D / 4;
        const double two = effectiveLength(2, Sp, 35, 50) - 0.732 * D;
        QCOMPARE(label(page, "frontPortLengthValue"),
                 QStringLiteral("%1 mm").arg(two * 1000, 0, 'f', 0));
        QCOMPARE(label(page, "frontPortPerPortValue"),
                 QStringLiteral("%1 mm each").arg(two * 1000, 0, 'f', 0));
    }
};

CORVANE_TEST_MAIN(TestEnclosureResults)
#include "tst_enclosureresults.moc"
