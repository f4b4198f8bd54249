#include "EnclosureFixture.h"

#include "PlotBase.h"

using namespace EnclosureFixture;

namespace {

// fs 30 Hz, Vas 50 L, Qts as given; Qes and Qms chosen so Qts = Qms·Qes/(Qms+Qes).
BoxModel sealedDesign(double qts, int drivers = 1, double vasL = 50)
{
    BoxModel m;
    m.name = QStringLiteral("design");
    m.fs = 30;
    m.Vas_L = vasL;
    m.Qms = 5;
    m.Qes = qts * 5 / (5 - qts);
    m.Qts = qts;
    m.Re = 6;
    m.mms_g = 40;
    m.BL = 8;
    m.Sd_cm2 = 220;
    m.numDrivers = drivers;
    return m;
}

void click(const QWidget& page, const char* button)
{
    QTest::mouseClick(child<QPushButton>(page, button), Qt::LeftButton);
}

} // namespace

class TestEnclosureAlign : public QObject {
    Q_OBJECT

private slots:
    // Vb = Vt / ((q/Qts)² − 1), so that Qtc = Qts·√(1 + Vt/Vb) is the target.
    void bessel_data()
    {
        QTest::addColumn<int>("drivers");
        QTest::addColumn<double>("litres");
        QTest::newRow("one driver") << 1 << 50 / (std::pow(0.5774 / 0.4, 2) - 1);
        QTest::newRow("two drivers") << 2 << 100 / (std::pow(0.5774 / 0.4, 2) - 1);
    }
    void bessel()
    {
        QFETCH(int, drivers);
        QFETCH(double, litres);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = sealedDesign(0.4, drivers);
        m.autoName = true;
        QVERIFY(loadModel(page, prompter, m));
        click(page, "alignBesselButton");
        COMPARE_NEAR(current(page).volumeL, litres, 1e-9, 0);
        QCOMPARE(spin(page, "boxVolSpin")->value(), std::round(litres * 100) / 100);
        QVERIFY(member(page, "qtcValue")->text().startsWith(QStringLiteral("0.577")));
        QVERIFY(prompter.shown.isEmpty());
        // The whole edit chain ran: the name carries the new volume.
        QCOMPARE(current(page).name,
                 QStringLiteral("Driver / %1 L / sealed").arg(litres, 0, 'f', 0));
        QVERIFY(page.hasUnsavedDesigns());
    }

    void butterworthRefusedForHighQts()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, sealedDesign(0.75)));
        const double before = current(page).volumeL;
        click(page, "alignB2Button");
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Butterworth alignment"));
        QCOMPARE(prompter.shown[0].text,
                 QStringLiteral("Requires Qts < 0.7071 (current Qts = 0.750)."));
        QCOMPARE(current(page).volumeL, before);
        QCOMPARE(spin(page, "boxVolSpin")->value(), before);
    }

    // A Qts just under the target asks for a box no field can hold: refused,
    // nothing changed, rather than shown clamped and written back later.
    void volumeBeyondTheFieldRefused()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, sealedDesign(0.577)));
        const double before = current(page).volumeL;
        click(page, "alignBesselButton");
        QCOMPARE(prompter.titles(), QStringList{"Bessel alignment"});
        QCOMPARE(current(page).volumeL, before);
        spin(page, "fsSpin")->setValue(31); // an unrelated edit
        QCOMPARE(current(page).volumeL, before);
    }

    // The hint uses 0.707, the alignment 0.7071.
    void closedBoxHint()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, sealedDesign(0.4)));
        QLabel* hint = child<QLabel>(page, "closedBoxHint");
        QVERIFY(!hint->isHidden());
        QCOMPARE(hint->text(), QStringLiteral("Closed Qtc 0.707: %1 L")
                                   .arg(50 / (std::pow(0.707 / 0.4, 2) - 1), 0, 'f', 1));
        // A 1 L driver, so the box fits the volume field.
        QVERIFY(loadModel(page, prompter, sealedDesign(0.707, 1, 1)));
        QVERIFY(hint->isHidden());
        click(page, "alignB2Button");
        QVERIFY(prompter.shown.isEmpty());
        COMPARE_NEAR(current(page).volumeL, 1 / (std::pow(0.7071 / 0.707, 2) - 1), 1e-9, 0);
        combo(page, "encTypeCombo")->setCurrentIndex(1);
        QVERIFY(hint->isHidden());
    }

    // With a mass on the cone the figures fold it in, and so do the hint and
    // the alignment: Qts·√1.25 = 0.4472 for 10 g on 40 g, the box for Qtc
    // 0.7071 is Vt/((0.7071/0.4472)² − 1), and the page shows 0.707 in it.
    void alignedForTheAddedMass()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = sealedDesign(0.4);
        m.addedMass_g = 10;
        QVERIFY(loadModel(page, prompter, m));
        const double qts = 0.4 * std::sqrt(1.25);
        QCOMPARE(child<QLabel>(page, "closedBoxHint")->text(),
                 QStringLiteral("Closed Qtc 0.707: %1 L")
                     .arg(50 / (std::pow(0.707 / qts, 2) - 1), 0, 'f', 1));
        click(page, "alignB2Button");
        QVERIFY(prompter.shown.isEmpty());
        COMPARE_NEAR(current(page).volumeL, 50 / (std::pow(0.7071 / qts, 2) - 1), 1e-9, 0);
        QVERIFY2(member(page, "qtcValue")->text().startsWith(QStringLiteral("0.707")),
                 qPrintable(member(page, "qtcValue")->text()));
    }

    // B4 vented: Vb = Vt·(Qts/0.4)^2.87, fb = fs·(0.4/Qts)^0.9; the port and
    // the name follow at once.
    void b4FollowUps()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = sealedDesign(0.3);
        m.encType = EncType::Vented;
        m.autoName = true;
        QVERIFY(loadModel(page, prompter, m));
        const QString lengthBefore = child<QLabel>(page, "portLengthValue")->text();
        click(page, "alignB4Button");
        const double fb = 30 * std::pow(4.0 / 3.0, 0.9);
        const double vb = 50 * std::pow(0.3 / 0.4, 2.87);
        COMPARE_NEAR(current(page).fb, fb, 1e-9, 0);
        COMPARE_NEAR(current(page).volumeL, vb, 1e-9, 0);
        QCOMPARE(spin(page, "portFbSpin")->value(), std::round(fb * 10) / 10);
        QCOMPARE(spin(page, "chamberFbSpin")->value(), std::round(fb * 10) / 10);
        QVERIFY(child<QLabel>(page, "portLengthValue")->text() != lengthBefore);
        QCOMPARE(current(page).name, QStringLiteral("Driver / %1 L / vented").arg(vb, 0, 'f', 0));
    }

    void flatBandpassWritesItsFields_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("button");
        QTest::newRow("fourth order") << EncType::Bandpass4 << "alignBP4FlatButton";
        QTest::newRow("sixth order") << EncType::Bandpass6 << "alignBP6FlatButton";
    }
    void flatBandpassWritesItsFields()
    {
        QFETCH(EncType, encType);
        QFETCH(QString, button);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = sealedDesign(0.35);
        m.encType = encType;
        m.QLFront = 3; // the search assumes 7, the design keeps its own
        QVERIFY(loadModel(page, prompter, m));
        QTest::mouseClick(page.findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(prompter.shown.isEmpty());
        const BoxModel after = current(page);
        // V = Vt/(d² − 1) with d = 0.70710678/Qts, both chambers alike.
        const double v = 50 / (std::pow(0.70710678 / 0.35, 2) - 1);
        COMPARE_NEAR(after.volumeL, v, 1e-9, 0);
        COMPARE_NEAR(after.volumeFront_L, v, 1e-9, 0);
        QCOMPARE(after.QLFront, 3.0);
        QCOMPARE(spin(page, "frontFbSpin")->value(), std::round(after.fbFront * 10) / 10);
        QCOMPARE(spin(page, "frontPortFbSpin")->value(), std::round(after.fbFront * 10) / 10);
        if (encType == EncType::Bandpass6) {
            QCOMPARE(spin(page, "rearFbSpin")->value(), std::round(after.fb * 10) / 10);
            QCOMPARE(spin(page, "portFbSpin")->value(), std::round(after.fb * 10) / 10);
        } else {
            QCOMPARE(spin(page, "portFbSpin")->value(), std::round(after.fbFront * 10) / 10);
        }
        spin(page, "frontQlSpin")->setValue(7);
        QVERIFY(member(page, "qtcValue")->text().endsWith(QStringLiteral(" dB")));
    }

    // A driver stored without Qms leaves the bandpass circuit unsolvable: the
    // flat alignments say so and leave the design as it was, rather than
    // apply the end of a search that found nothing.
    void flatBandpassRefusesAnUnsolvableDesign_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("fourth order") << EncType::Bandpass4 << "alignBP4FlatButton"
                                      << "BP4 flat alignment";
        QTest::newRow("sixth order") << EncType::Bandpass6 << "alignBP6FlatButton"
                                     << "BP6 flat alignment";
    }
    void flatBandpassRefusesAnUnsolvableDesign()
    {
        QFETCH(EncType, encType);
        QFETCH(QString, button);
        QFETCH(QString, title);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = sealedDesign(0.38, 1, 60);
        m.fs = 28;
        m.Qes = 0.406;
        m.Qms = 0;
        m.encType = encType;
        QVERIFY(loadModel(page, prompter, m));
        const BoxModel before = current(page);
        const double frontFb = spin(page, "frontFbSpin")->value();
        const bool unsaved = page.hasUnsavedDesigns();
        QTest::mouseClick(page.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, title);
        QVERIFY2(prompter.shown[0].text.contains(QStringLiteral("without the driver's Qms")),
                 qPrintable(prompter.shown[0].text));
        const BoxModel after = current(page);
        QCOMPARE(after.volumeL, before.volumeL);
        QCOMPARE(after.volumeFront_L, before.volumeFront_L);
        QCOMPARE(after.fb, before.fb);
        QCOMPARE(after.fbFront, before.fbFront);
        QCOMPARE(spin(page, "frontFbSpin")->value(), frontFb);
        QCOMPARE(page.hasUnsavedDesigns(), unsaved);
    }
};

CORVANE_TEST_MAIN(TestEnclosureAlign)
#include "tst_enclosurealign.moc"
