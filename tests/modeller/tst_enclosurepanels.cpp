/*
 * Drives an EnclosureWidget through Qt Test cases that check how the enclosure page arranges,
 * syncs and guards its fields and plots. Each case builds a fresh page and a ScriptedPrompter that
 * answers any message box or dialog with replies queued in advance. It then either loads a
 * BoxModel or presses + ADD, works spin boxes, combos and the model list by object name, and reads
 * back the page's current design. Data-driven cases pair a _data slot that declares columns and
 * rows with a body that QFETCHes them. The three cases that apply the theme to the application
 * clear the application style sheet at their end, so later cases start unstyled.
 */
#include "DriverValues.h"
#include "EnclosureFixture.h"
#include "ResponseCurves.h"

#include "Contrast.h"
#include "DriverDetailWidget.h"
#include "PlotBase.h"
#include "TextRecorder.h"
#include "Theme.h"

#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>

using namespace EnclosureFixture;

// Registers BoxModel with Qt's meta-type system so it can be a QTest data column, as
// plotsNameWhatTheDesignLacks_data uses it, and be read back with QFETCH.
Q_DECLARE_METATYPE(BoxModel)

namespace {

// Reads the widget's own hidden flag rather than isVisible, so the answer holds on a page that has
// never been shown. A widget that was not hidden itself counts as shown even while an ancestor is
// hidden.
bool shown(const QWidget& page, const char* name)
{
    return !child<QWidget>(page, name)->isHidden();
}

// Text of the named label, read whether or not the label is on screen.
QString text(const QWidget& page, const char* name)
{
    return child<QLabel>(page, name)->text();
}

// QTest::mouseClick presses at the button's centre by default, so the click lands on the button
// whatever its size.
void click(const QWidget& page, const char* button)
{
    QTest::mouseClick(child<QPushButton>(page, button), Qt::LeftButton);
}

// Presses + ADD. Later cases treat the result as a blank sealed design for a typed-in driver, with
// no driver values set.
void addModel(EnclosureWidget& page)
{
    click(page, "addModelButton");
}

// A design with every tuning apart, so a value shows where it came from.
BoxModel tunedModel(EncType encType)
{
    // Box 30 L and front 20 L; main tuning fb 35 Hz with QL 7, front tuning 60 Hz with QL 9. A
    // field reading 60 therefore shows the front chamber, and one reading 35 shows the main
    // tuning. autoName is off, so the name stays "tuned" through every edit.
    BoxModel m;
    m.name = QStringLiteral("tuned");
    m.autoName = false;
    m.encType = encType;
    m.volumeL = 30;
    m.volumeFront_L = 20;
    m.fb = 35;
    m.QL = 7;
    m.fbFront = 60;
    m.QLFront = 9;
    return m;
}

// Counts the labels under portRow that read exactly "REAR PORT"; each comparison adds as 0 or 1.
// In arrangement only the sixth-order design is expected to give 1.
int rearPortTitles(const QWidget& page)
{
    int n = 0;
    for (QLabel* label : child<QWidget>(page, "portRow")->findChildren<QLabel*>())
        n += label->text() == QLatin1String("REAR PORT");
    return n;
}

// Counts the vertical-line frames under portRow, the separators between that row's sections.
int separators(const QWidget& page)
{
    int n = 0;
    for (QFrame* frame : child<QWidget>(page, "portRow")->findChildren<QFrame*>())
        n += frame->frameShape() == QFrame::VLine;
    return n;
}

// Every text a plot paints at a plain size.
QStringList paintedTexts(QWidget* plot)
{
    // A fixed size keeps text placement independent of whatever size the plot had before.
    // Rendering into the recording device collects the strings drawn rather than pixels.
    plot->resize(900, 420);
    RecordingDevice device(plot->size());
    plot->render(&device);
    QStringList texts;
    for (const TextRecorder::Text& t : device.engine.texts)
        texts << t.text;
    return texts;
}

} // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies rows for the slot of the
// same name without that suffix, and the body runs once per row.
class TestEnclosurePanels : public QObject {
    Q_OBJECT

private slots:
    // One arrangement per enclosure type, whether the model was loaded with
    // it or switched to it.
    void arrangement_data()
    {
        // An empty caption means the matching spin box or heading is expected hidden. shownRows
        // lists which of the seven optional rows are visible, alignments lists the visible
        // alignment buttons, and portTabs says whether the port tabs are enabled.
        QTest::addColumn<int>("comboIndex");
        QTest::addColumn<bool>("viaLoad");
        QTest::addColumn<QString>("boxVolCaption"); // empty: hidden
        QTest::addColumn<QString>("frontVolCaption");
        QTest::addColumn<QStringList>("shownRows");
        QTest::addColumn<QString>("portFbCaption"); // empty: hidden
        QTest::addColumn<QString>("portHeading");
        QTest::addColumn<QStringList>("alignments");
        QTest::addColumn<bool>("portTabs");
        QTest::addColumn<QString>("fcCaption");
        QTest::addColumn<QString>("qtcCaption"); // empty: hidden
        // Every type appears twice: once loaded with tunedModel and once switched to through the
        // type combo after + ADD. The row names come out as, for example, "sealed loaded" and
        // "sealed switched".
        for (bool viaLoad : {false, true}) {
            const auto name = [viaLoad](const char* type) {
                return QByteArray(type) + (viaLoad ? " loaded" : " switched");
            };
            // Sealed: one box volume, no tuning rows and no port heading, the Bessel and B2
            // alignment buttons, port tabs disabled, and Fc and Qtc in the figures.
            QTest::newRow(name("sealed"))
                << 0 << viaLoad << "BOX VOL"
                << "" << QStringList{} << ""
                << "" << QStringList{"alignBesselButton", "alignB2Button"} << false << "Fc:"
                << "Qtc:";
            // Vented: its chamber fb and QL rows are shown, and the PORT tab's fb caption reads
            // "fb:". The B4 button is the only alignment shown.
            QTest::newRow(name("vented"))
                << 1 << viaLoad << "BOX VOL"
                << "" << QStringList{"chamberFbSpin", "chamberQlSpin"} << "fb:"
                << "" << QStringList{"alignB4Button"} << true << "fb:"
                << "Qtc:";
            // Fourth-order bandpass: the box volume is captioned as the sealed rear and the front
            // volume as ported. The PORT tab is headed FRONT PORT because it edits the front
            // tuning, and the figures show a ripple in place of Qtc.
            QTest::newRow(name("fourth-order bandpass"))
                << 2 << viaLoad << "REAR (sealed)"
                << "FRONT VOL (ported)" << QStringList{"frontFbSpin", "frontQlSpin"} << "Front fb:"
                << "FRONT PORT" << QStringList{"alignBP4FlatButton"} << true << "fb_f:"
                << "Ripple:";
            // Sixth-order bandpass: both chambers carry tuning rows. The main PORT section shows
            // the rear tuning ("Rear fb:") and has no heading of its own.
            QTest::newRow(name("sixth-order bandpass"))
                << 3 << viaLoad << "REAR"
                << "FRONT VOL"
                << QStringList{"frontFbSpin", "frontQlSpin", "rearFbSpin", "rearQlSpin"}
                << "Rear fb:"
                << "" << QStringList{"alignBP6FlatButton"} << true << "fb_f:"
                << "Ripple:";
            // The driver's own Q is the baffle's Qtc.
            QTest::newRow(name("infinite baffle")) << 4 << viaLoad << ""
                                                   << "" << QStringList{"infinityLabel"} << ""
                                                   << "" << QStringList{} << false << "Fc:"
                                                   << "Qtc:";
        }
    }
    // Checks the page for one row of arrangement_data: which fields, rows, buttons and tabs show,
    // their captions, and the label of the response plot's first marker.
    void arrangement()
    {
        QFETCH(int, comboIndex);
        QFETCH(bool, viaLoad);
        QFETCH(QString, boxVolCaption);
        QFETCH(QString, frontVolCaption);
        QFETCH(QStringList, shownRows);
        QFETCH(QString, portFbCaption);
        QFETCH(QString, portHeading);
        QFETCH(QStringList, alignments);
        QFETCH(bool, portTabs);
        QFETCH(QString, fcCaption);
        QFETCH(QString, qtcCaption);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        // Indexed by combo position, so this order must match the order of the type combo;
        // otherwise both the loaded type and the two comparisons below go wrong.
        const EncType types[] = {EncType::Sealed, EncType::Vented, EncType::Bandpass4,
                                 EncType::Bandpass6, EncType::InfiniteBaffle};
        if (viaLoad) {
            QVERIFY(loadModel(page, prompter, tunedModel(types[comboIndex])));
        } else {
            addModel(page);
            combo(page, "encTypeCombo")->setCurrentIndex(comboIndex);
        }
        // The design and the combo must agree whichever way the type was reached.
        QCOMPARE(current(page).encType, types[comboIndex]);
        QCOMPARE(combo(page, "encTypeCombo")->currentIndex(), comboIndex);

        QCOMPARE(shown(page, "boxVolSpin"), !boxVolCaption.isEmpty());
        if (!boxVolCaption.isEmpty())
            QCOMPARE(text(page, "boxVolLabel"), boxVolCaption);
        QCOMPARE(shown(page, "frontVolSpin"), !frontVolCaption.isEmpty());
        if (!frontVolCaption.isEmpty())
            QCOMPARE(text(page, "frontVolLabel"), frontVolCaption);
        // Every optional row is checked, shown or not; a failure names the row.
        for (const char* row : {"chamberFbSpin", "chamberQlSpin", "frontFbSpin", "frontQlSpin",
                                "rearFbSpin", "rearQlSpin", "infinityLabel"})
            QVERIFY2(shown(page, row) == shownRows.contains(QLatin1String(row)), row);
        QCOMPARE(shown(page, "portFbSpin"), !portFbCaption.isEmpty());
        QCOMPARE(shown(page, "portQlSpin"), !portFbCaption.isEmpty());
        if (!portFbCaption.isEmpty())
            QCOMPARE(member(page, "portFbLabel")->text(), portFbCaption);
        QCOMPARE(shown(page, "portHeading"), !portHeading.isEmpty());
        if (!portHeading.isEmpty())
            QCOMPARE(text(page, "portHeading"), portHeading);
        // Only the sixth-order design (combo index 3) has a second port section: the front port,
        // with the main one titled REAR PORT.
        const bool dual = comboIndex == 3;
        QCOMPARE(shown(page, "frontPortSection"), dual);
        // Flushes deferred deletions first, so labels removed from an earlier arrangement and only
        // queued for deletion are not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rearPortTitles(page), dual ? 1 : 0);
        for (const char* button : {"alignBesselButton", "alignB2Button", "alignB4Button",
                                   "alignBP4FlatButton", "alignBP6FlatButton"})
            QVERIFY2(shown(page, button) == alignments.contains(QLatin1String(button)), button);
        // The parameter tab at index 2 and the plot tab at index 4 are the port tabs. They are
        // enabled only for the types that have a port.
        QCOMPARE(child<QTabWidget>(page, "encParamTabs")->isTabEnabled(2), portTabs);
        QCOMPARE(child<QTabWidget>(page, "encPlotTabs")->isTabEnabled(4), portTabs);
        // Fc for sealed and infinite baffle, fb for vented, fb_f for both bandpasses.
        QCOMPARE(member(page, "fcCaption")->text(), fcCaption);
        QCOMPARE(!member(page, "qtcCaption")->isHidden(), !qtcCaption.isEmpty());
        QCOMPARE(!member(page, "qtcValue")->isHidden(), !qtcCaption.isEmpty());
        if (!qtcCaption.isEmpty())
            QCOMPARE(member(page, "qtcCaption")->text(), qtcCaption);
        // The response plot marks the tuning by the name the grid gives it.
        BoxModel tuned = current(page);
        // Both fb and fc are set to 50, so the marker reads 50.0 Hz whichever figure the type
        // uses. The expected label is the caption without its colon: "fb_f:" gives "fb_f = 50.0
        // Hz".
        tuned.fb = 50;
        SystemFigures figures;
        figures.fc = 50;
        const QVector<ResponseCurves::Marker> marks = ResponseCurves::markers(tuned, figures);
        QVERIFY(!marks.isEmpty());
        QCOMPARE(marks.first().label, fcCaption.chopped(1) + QStringLiteral(" = 50.0 Hz"));
    }

    // Disabled tabs never stay current.
    void tabFallback()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Vented)));
        auto* params = child<QTabWidget>(page, "encParamTabs");
        auto* plots = child<QTabWidget>(page, "encPlotTabs");
        // Makes the port tabs current on a vented design; the infinite baffle then disables them,
        // so both tab widgets must fall back to their first tab.
        params->setCurrentIndex(2);
        plots->setCurrentIndex(4);
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::InfiniteBaffle)));
        QCOMPARE(params->currentIndex(), 0);
        QCOMPARE(plots->currentIndex(), 0);

        // Moves to the first design in the list, then back to the second, with tabs current that
        // stay enabled for both types. Those choices must survive the switch.
        modelList(page)->setCurrentRow(0);
        params->setCurrentIndex(1);
        plots->setCurrentIndex(3);
        modelList(page)->setCurrentRow(1);
        QCOMPARE(params->currentIndex(), 1);
        QCOMPARE(plots->currentIndex(), 3);
    }

    // The PORT tab is rebuilt for each design; the previous arrangement's
    // pieces go, the parts that both share stay.
    void sixthOrderLoadedTwice()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        // Loading the same type twice: if the rebuild kept the first arrangement's pieces, a
        // second REAR PORT title or extra separators would appear.
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Bandpass6)));
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Bandpass6)));
        modelList(page)->setCurrentRow(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rearPortTitles(page), 1);
        QCOMPARE(separators(page), 2);
        // The diagram and the front port section are kept and placed back inside portRow, not made
        // afresh.
        QVERIFY(child<QWidget>(page, "portRow")->isAncestorOf(child<QWidget>(page, "diagramView")));
        QVERIFY(child<QWidget>(page, "portRow")
                    ->isAncestorOf(child<QWidget>(page, "frontPortSection")));

        // A vented design drops the REAR PORT title, keeps both separators, and hides the front
        // section rather than removing it.
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Vented)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rearPortTitles(page), 0);
        QCOMPARE(separators(page), 2);
        QVERIFY(child<QWidget>(page, "frontPortSection")->isHidden());
    }

    // A field shown on two tabs: edit either, the model and the other follow.
    void twins_data()
    {
        // edited is the spin box typed into, twin the other spin box that shows the same design
        // field, field the BoxModel member both write, and untouched a tuning the edit must leave
        // alone.
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("untouched");
        // Vented: the PORT tab and the CHAMBERS tab both show the main fb and QL.
        QTest::newRow("vented, PORT fb") << EncType::Vented << "portFbSpin" << 42.5 << "fb"
                                         << "chamberFbSpin"
                                         << "fbFront";
        QTest::newRow("vented, CHAMBERS fb") << EncType::Vented << "chamberFbSpin" << 42.5 << "fb"
                                             << "portFbSpin"
                                             << "fbFront";
        QTest::newRow("vented, PORT QL") << EncType::Vented << "portQlSpin" << 9.25 << "QL"
                                         << "chamberQlSpin"
                                         << "QLFront";
        QTest::newRow("vented, CHAMBERS QL") << EncType::Vented << "chamberQlSpin" << 9.25 << "QL"
                                             << "portQlSpin"
                                             << "QLFront";
        // Fourth-order bandpass: the PORT tab and the FRONT row both edit the front tuning, and
        // the main fb must stay as stored.
        QTest::newRow("BP4, PORT fb") << EncType::Bandpass4 << "portFbSpin" << 55.5 << "fbFront"
                                      << "frontFbSpin"
                                      << "fb";
        QTest::newRow("BP4, FRONT fb") << EncType::Bandpass4 << "frontFbSpin" << 55.5 << "fbFront"
                                       << "portFbSpin"
                                       << "fb";
        QTest::newRow("BP4, PORT QL") << EncType::Bandpass4 << "portQlSpin" << 3.75 << "QLFront"
                                      << "frontQlSpin"
                                      << "QL";
        QTest::newRow("BP4, FRONT QL") << EncType::Bandpass4 << "frontQlSpin" << 3.75 << "QLFront"
                                       << "portQlSpin"
                                       << "QL";
        // Sixth-order: the main PORT section pairs with the rear row and the main tuning, the
        // front port section with the front row and the front tuning.
        QTest::newRow("BP6, PORT fb") << EncType::Bandpass6 << "portFbSpin" << 30.5 << "fb"
                                      << "rearFbSpin"
                                      << "fbFront";
        QTest::newRow("BP6, REAR fb") << EncType::Bandpass6 << "rearFbSpin" << 30.5 << "fb"
                                      << "portFbSpin"
                                      << "fbFront";
        QTest::newRow("BP6, REAR QL") << EncType::Bandpass6 << "rearQlSpin" << 3.5 << "QL"
                                      << "portQlSpin"
                                      << "QLFront";
        QTest::newRow("BP6, FRONT PORT fb")
            << EncType::Bandpass6 << "frontPortFbSpin" << 70.5 << "fbFront"
            << "frontFbSpin"
            << "fb";
        QTest::newRow("BP6, FRONT fb") << EncType::Bandpass6 << "frontFbSpin" << 70.5 << "fbFront"
                                       << "frontPortFbSpin"
                                       << "fb";
        QTest::newRow("BP6, FRONT PORT QL")
            << EncType::Bandpass6 << "frontPortQlSpin" << 4.25 << "QLFront"
            << "frontQlSpin"
            << "QL";
    }
    void twins()
    {
        // Checks one row of twins_data: a value typed into one spin box reaches its design field
        // and the twin spin box, and leaves the untouched field as loaded.
        QFETCH(EncType, encType);
        QFETCH(QString, edited);
        QFETCH(double, value);
        QFETCH(QString, field);
        QFETCH(QString, twin);
        QFETCH(QString, untouched);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        const BoxModel before = tunedModel(encType);
        QVERIFY(loadModel(page, prompter, before));
        // Maps a field name to its member. Any name other than fb, QL or fbFront reads QLFront.
        const auto read = [](const BoxModel& m, const QString& f) {
            return f == QLatin1String("fb")        ? m.fb
                   : f == QLatin1String("QL")      ? m.QL
                   : f == QLatin1String("fbFront") ? m.fbFront
                                                   : m.QLFront;
        };
        // Spin boxes are found by object name. setValue fires the same change path as typing.
        page.findChild<QDoubleSpinBox*>(edited)->setValue(value);
        const BoxModel after = current(page);
        QCOMPARE(read(after, field), value);
        QCOMPARE(page.findChild<QDoubleSpinBox*>(twin)->value(), value);
        // The untouched field is compared with the design as built, so a write into the wrong
        // tuning fails here.
        QCOMPARE(read(after, untouched), read(before, untouched));
    }

    // Switching away from a fourth-order bandpass: the PORT tab's tuning
    // fields showed the front chamber; the next edit must not write that
    // into the box's own tuning.
    void typeSwitchShowsTheNewTypesTuning()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Bandpass4)));
        // On a fourth-order bandpass the PORT tab shows the front tuning, 60 Hz.
        QCOMPARE(spin(page, "portFbSpin")->value(), 60.0);
        combo(page, "encTypeCombo")->setCurrentIndex(1);
        // After the switch to vented, the tab shows the main tuning: 35 Hz and QL 7.
        QCOMPARE(spin(page, "portFbSpin")->value(), 35.0);
        QCOMPARE(spin(page, "portQlSpin")->value(), 7.0);
        // An unrelated edit writes the page back into the design. It must neither carry 60 into fb
        // nor touch fbFront.
        spin(page, "boxVolSpin")->setValue(31);
        QCOMPARE(current(page).fb, 35.0);
        QCOMPARE(current(page).QL, 7.0);
        QCOMPARE(current(page).fbFront, 60.0);
        QCOMPARE(current(page).volumeL, 31.0);
    }

    // A design's stored depth survives a design with a shorter tube shown before it.
    void depthSurvivesTheLastModelsShorterTube()
    {
        // The insert depth spin box's maximum follows the shown port's length, so the depth of 170
        // mm must be set only after the deeper design's own limit applies.
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel shortTube = tunedModel(EncType::Vented);
        shortTube.volumeL = 50;
        shortTube.fb = 35; // 161 mm
        BoxModel deep = shortTube;
        deep.fb = 25; // about 366 mm
        deep.port.insertDepth_mm = 170;
        QVERIFY(loadModel(page, prompter, shortTube));
        // Confirms the short tube really limits the field below the stored depth; otherwise the
        // case would test nothing.
        QVERIFY(spin(page, "portInsertSpin")->maximum() < 170);
        QVERIFY(loadModel(page, prompter, deep));
        // The stored depth survives in the design, and the field shows it.
        QCOMPARE(current(page).port.insertDepth_mm, 170.0);
        QCOMPARE(spin(page, "portInsertSpin")->value(), 170.0);
    }

    // A fourth-order bandpass is simulated with its front port group; the
    // PORT tab edits that group.
    void fourthOrderPortEditsReachTheSimulation()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = tunedModel(EncType::Bandpass4);
        m.port.width_mm = 50;      // a stale main group
        m.frontPort.width_mm = 90; // the port the design has
        m.frontPort.count = 2;
        QVERIFY(loadModel(page, prompter, m));
        // The PORT tab shows the front group: 90 mm and 2 ports, not the main group's 50 mm.
        QCOMPARE(spin(page, "portDiameterSpin")->value(), 90.0);
        QCOMPARE(child<QSpinBox>(page, "numPortsSpin")->value(), 2);
        // An edit of the diameter is expected in both groups, and the front port count stays at 2.
        spin(page, "portDiameterSpin")->setValue(100);
        QCOMPARE(current(page).frontPort.width_mm, 100.0);
        QCOMPARE(current(page).port.width_mm, 100.0);
        QCOMPARE(current(page).frontPort.count, 2);
    }

    // Shape 2 lies outside the combo's choices (0 round, 1 rectangular). It must show as
    // rectangular with its width, yet stay 2 in the design after an edit elsewhere.
    void storedShapeOutsideTheChoiceShowsClamped()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = tunedModel(EncType::Vented);
        m.port.shape = 2;
        m.port.width_mm = 120;
        QVERIFY(loadModel(page, prompter, m));
        QCOMPARE(combo(page, "portShapeCombo")->currentIndex(), 1);
        QVERIFY(shown(page, "rectPortBox"));
        QVERIFY(!shown(page, "roundPortBox"));
        QCOMPARE(spin(page, "portWidthSpin")->value(), 120.0);
        // An edit elsewhere keeps the shape as stored.
        spin(page, "boxVolSpin")->setValue(45);
        QCOMPARE(current(page).port.shape, 2);
        QCOMPARE(current(page).port.width_mm, 120.0);
    }

    // Each port label reads once and in the font of its neighbours: the size
    // row names width and height once, a rectangular port has no box-volume
    // row at all, and the per-port length is set like the other read-outs.
    void portLabelsReadOnce_data()
    {
        // shape is the port shape index (0 round, 1 rectangular). front picks the sixth-order
        // front port section rather than the main one.
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("front");
        QTest::newRow("vented, round") << EncType::Vented << 0 << false;
        QTest::newRow("vented, rectangular") << EncType::Vented << 1 << false;
        QTest::newRow("sixth order, front rectangular") << EncType::Bandpass6 << 1 << true;
        QTest::newRow("sixth order, front round") << EncType::Bandpass6 << 0 << true;
    }
    void portLabelsReadOnce()
    {
        // Checks one row of portLabelsReadOnce_data: the size row names width and height once, the
        // box-volume row shows only for a round port, and the per-port caption and fb caption take
        // the theme's caption font and colour.
        QFETCH(EncType, encType);
        QFETCH(int, shape);
        QFETCH(bool, front);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        // The page is shown at a fixed size because the checks below use isVisible, which needs
        // the page really on screen.
        page.resize(1280, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        BoxModel m = tunedModel(encType);
        // Full driver values, so the read-outs have numbers to show.
        m.fs = 30;
        m.Vas_L = 60;
        m.Qts = 0.35;
        m.Qes = 0.4;
        (front ? m.frontPort.shape : m.port.shape) = shape;
        (front ? m.frontPort.count : m.port.count) = 2;
        QVERIFY(loadModel(page, prompter, m));
        child<QTabWidget>(page, "encParamTabs")->setCurrentIndex(2);
        QCoreApplication::processEvents();

        QStringList sizeRow;
        for (QLabel* label : child<QWidget>(page, front ? "frontRectPortBox" : "rectPortBox")
                                 ->findChildren<QLabel*>())
            sizeRow << label->text();
        // Each filter keeps the labels containing that letter. The only one expected is the joint
        // "W × H:" caption, so no separate W or H label may exist.
        QCOMPARE(sizeRow.filter(QStringLiteral("W")), QStringList{"W × H:"});
        QCOMPARE(sizeRow.filter(QStringLiteral("H")), QStringList{"W × H:"});

        QWidget* readout = front ? child<QWidget>(page, "frontPortSection")
                                 : child<QWidget>(page, "portReadoutBox");
        QLabel* boxVolCaption = nullptr;
        for (QLabel* label : readout->findChildren<QLabel*>())
            if (label->text() == QLatin1String("Vol. in box:"))
                boxVolCaption = label;
        // The caption exists in both shapes; only its visibility changes.
        QVERIFY(boxVolCaption);
        QLabel* boxVol = child<QLabel>(page, front ? "frontPortBoxVolValue" : "portBoxVolValue");
        // A rectangular port shows neither the "Vol. in box:" caption nor its value.
        QCOMPARE(boxVolCaption->isVisible(), shape == 0);
        QCOMPARE(boxVol->isVisible(), shape == 0);

        QLabel* perPort = child<QLabel>(page, front ? "frontPortPerPortValue" : "portPerPortValue");
        QLabel* area = child<QLabel>(page, front ? "frontPortAreaValue" : "portAreaValue");
        QVERIFY(perPort->isVisible());
        // The per-port length must match its neighbouring read-out, the area, in size and family.
        QCOMPARE(perPort->font().pointSizeF(), area->font().pointSizeF());
        QCOMPARE(perPort->font().family(), area->font().family());
        // Its caption and the tuning captions are set like every caption.
        Theme::instance()->applyTo(qApp);
        QCoreApplication::processEvents();
        QLabel* harmonic = nullptr;
        for (QLabel* label : readout->findChildren<QLabel*>())
            if (label->text() == QLatin1String("2nd harmonic:"))
                harmonic = label;
        QVERIFY(harmonic);
        QLabel* perPortCaption = nullptr;
        for (QLabel* label : readout->findChildren<QLabel*>())
            if (label->text() == QLatin1String("(per port):"))
                perPortCaption = label;
        QVERIFY(perPortCaption);
        for (QLabel* caption : {perPortCaption, member(page, "portFbLabel")}) {
            QCOMPARE(caption->font().pointSizeF(), harmonic->font().pointSizeF());
            QCOMPARE(caption->palette().color(QPalette::WindowText),
                     harmonic->palette().color(QPalette::WindowText));
        }
        // Clears the application style sheet so later cases run unstyled.
        qApp->setStyleSheet(QString());
    }

    // On a 1366 × 768 screen (the page gets what the sidebar, title and
    // status bar leave) a sixth-order design shows both port lengths in the
    // PORT tab without scrolling.
    void bothPortLengthsAboveTheFold_data()
    {
        QTest::addColumn<QSize>("pageSize");
        // The page gets the screen less 210 px for the sidebar and 60 px for title and status bar:
        // 1156 × 708 and 1070 × 740.
        QTest::newRow("1366 x 768") << QSize(1366 - 210, 768 - 60);
        QTest::newRow("1280 x 800") << QSize(1280 - 210, 800 - 60);
    }
    void bothPortLengthsAboveTheFold()
    {
        // Checks one row of bothPortLengthsAboveTheFold_data: at that page size both port length
        // read-outs lie inside the PORT tab's scroll area viewport without scrolling.
        QFETCH(QSize, pageSize);
        // Styled as in use, since the theme's fonts and margins change how much fits.
        Theme::instance()->applyTo(qApp);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        page.resize(pageSize);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        BoxModel m = tunedModel(EncType::Bandpass6);
        QVERIFY(loadModel(page, prompter, m));
        child<QTabWidget>(page, "encParamTabs")->setCurrentIndex(2);
        QCoreApplication::processEvents();
        // The PORT tab's content is a scroll area; the lengths must fit its viewport without
        // scrolling.
        auto* area =
            qobject_cast<QScrollArea*>(child<QTabWidget>(page, "encParamTabs")->currentWidget());
        QVERIFY(area);
        const QRect view = area->viewport()->rect();
        for (const char* name : {"portLengthValue", "frontPortLengthValue"}) {
            QLabel* length = child<QLabel>(page, name);
            QVERIFY2(length->isVisible(), name);
            // The label's rectangle in viewport coordinates. It must lie wholly inside the
            // viewport; on failure the message gives its top, its bottom and the viewport's
            // height.
            const QRect at(length->mapTo(area->viewport(), QPoint(0, 0)), length->size());
            QVERIFY2(view.contains(at), qPrintable(QStringLiteral("%1 at %2,%3 in %4 px")
                                                       .arg(QLatin1String(name))
                                                       .arg(at.top())
                                                       .arg(at.bottom())
                                                       .arg(view.height())));
        }
        qApp->setStyleSheet(QString());
    }

    void autoNames_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("expected");
        // Without a library driver the name starts "Driver"; otherwise it starts with make and
        // model. Bandpass names give both volumes, 30+20 L, and the infinite baffle gives none.
        QTest::newRow("sealed, typed driver") << EncType::Sealed << ""
                                              << "Driver / 30 L / sealed";
        QTest::newRow("vented, typed driver") << EncType::Vented << ""
                                              << "Driver / 30 L / vented";
        QTest::newRow("BP4, library driver") << EncType::Bandpass4 << "Acme"
                                             << "Acme W8 / 30+20 L / BP4";
        QTest::newRow("BP6, library driver") << EncType::Bandpass6 << "Acme"
                                             << "Acme W8 / 30+20 L / BP6";
        QTest::newRow("infinite baffle") << EncType::InfiniteBaffle << ""
                                         << "Driver / IB";
        // A make containing %1 must come through verbatim and not be replaced by an argument.
        QTest::newRow("placeholder in make") << EncType::Sealed << "Ma%1ke"
                                             << "Ma%1ke W8 / 30 L / sealed";
    }
    void autoNames()
    {
        // Checks one row of autoNames_data: after an edit the design's name is regenerated as
        // expected, and after a rename a later edit keeps the typed name.
        QFETCH(EncType, encType);
        QFETCH(QString, make);
        QFETCH(QString, expected);
        Library lib;
        ScriptedPrompter prompter;
        // This page reads its drivers from the library's database.
        EnclosureWidget page(lib.db.get());
        BoxModel m = tunedModel(encType);
        m.autoName = true;
        if (!make.isEmpty()) {
            // The driver is stored in the library and bound to the design by its id.
            DriverRecord r = fullDriver(make, QStringLiteral("W8"));
            m.driverId = lib.add(r);
            // As the page saves a design bound to a driver: with its values.
            takeDriverValues(m, r);
            // The page lists the new driver only after a refresh.
            page.refreshDriverList();
        }
        QVERIFY(loadModel(page, prompter, m));
        // Names are regenerated by the next edit.
        spin(page, "boxVolSpin")->setValue(31);
        spin(page, "boxVolSpin")->setValue(30);
        QCOMPARE(current(page).name, expected);

        // The rename prompt is answered "Mine". After that the name must survive the next edit
        // instead of being regenerated.
        prompter.queueText(QStringLiteral("Mine"));
        QTest::mouseClick(child<QPushButton>(page, "renameModelButton"), Qt::LeftButton);
        spin(page, "boxVolSpin")->setValue(33);
        QCOMPARE(current(page).name, QStringLiteral("Mine"));
    }

    // A blank model for a typed-in driver holds no driver values: its fields
    // read "–", edits elsewhere leave them unset, and no figure or hint comes
    // up until the values it needs are typed in.
    void blankModelComputesNothingUntilEntered()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        addModel(page);
        // The nine driver value fields, each expected to show "–" while unset.
        const char* const fields[] = {"fsSpin", "vasSpin", "qtsSpin", "qesSpin", "qmsSpin",
                                      "reSpin", "mmsSpin", "blSpin",  "sdSpin"};
        for (const char* name : fields)
            QCOMPARE(spin(page, name)->text(), QStringLiteral("–"));

        // Edits to the box and the added mass must leave every driver value at 0, the unset mark.
        spin(page, "boxVolSpin")->setValue(50);
        spin(page, "addedMassSpin")->setValue(10);
        const BoxModel m = current(page);
        for (double v : {m.fs, m.Vas_L, m.Qts, m.Qes, m.Qms, m.Re, m.mms_g, m.BL, m.Sd_cm2})
            QCOMPARE(v, 0.0);
        // The list entry reads "–" for both figures it cannot compute.
        QCOMPARE(modelTexts(page), QStringList{"Driver / 50 L / sealed  [Fc=–, Qtc=–]"});
        for (const char* name : {"alphaValue", "fcValue", "qtcValue", "f3Value", "eta0Value"})
            QCOMPARE(shownText(member(page, name)), QStringLiteral("–"));
        QVERIFY(!shown(page, "closedBoxHint"));
        QVERIFY(!shown(page, "addedMassHint"));

        // A design typed in has no library record to warn of.
        QTest::mouseDClick(spin(page, "fsSpin")->findChild<QLineEdit*>(), Qt::LeftButton);
        QCOMPARE(prompter.titles(), QStringList());
        typeInto(spin(page, "qtsSpin"), QStringLiteral("0.4"));
        // The closed-box hint needs both Qts and Vas.
        QVERIFY(!shown(page, "closedBoxHint")); // needs Vas too
        typeInto(spin(page, "vasSpin"), QStringLiteral("50"));
        QVERIFY(shown(page, "closedBoxHint"));
        typeInto(spin(page, "fsSpin"), QStringLiteral("30"));
        // fc stays "–" while Qes is unset, even with fs, Qts and Vas known.
        QCOMPARE(shownText(member(page, "fcValue")), QStringLiteral("–")); // needs Qes
        typeInto(spin(page, "qesSpin"), QStringLiteral("0.45"));
        // Closed box: fc = fs·√(1 + Vas/Vb) with the added 10 g unknown to
        // the driver (no mms): fs itself.
        QCOMPARE(shownText(member(page, "fcValue")),
                 QString::number(30 * std::sqrt(1 + 50.0 / 50), 'f', 2));
        QVERIFY(!shown(page, "addedMassHint")); // needs mms
    }

    // A field that may be unset steps from "–" to its least value and back.
    // For a driver value that is one unit of its last decimal, so any value
    // the library holds can be typed.
    void unsetFieldSteps()
    {
        // Checks that an unset driver field steps up from "–" to its least value, on by its step,
        // and back down through that least value to unset, writing each value into the design.
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        addModel(page);
        QDoubleSpinBox* fs = spin(page, "fsSpin");
        // The fields start locked; the double click unlocks them, and needs no prompt for a
        // typed-in design.
        QTest::mouseDClick(fs->findChild<QLineEdit*>(), Qt::LeftButton);
        // One step up from unset gives the least value, one unit of the last decimal: 0.01 with
        // two decimals.
        fs->stepBy(1);
        QCOMPARE(fs->value(), 0.01); // 2 decimals
        QCOMPARE(current(page).fs, 0.01);
        // The next step is expected to reach 0.11, compared within 1e-9 so floating rounding does
        // not fail it.
        fs->stepBy(1);
        COMPARE_NEAR(fs->value(), 0.11, 1e-9, 0);
        // Two steps down pass 0.01 and reach unset, shown as "–" and stored as 0.
        fs->stepBy(-1);
        fs->stepBy(-1);
        QCOMPARE(fs->text(), QStringLiteral("–"));
        QCOMPARE(current(page).fs, 0.0);
        // Typed values below and above one step both go through unchanged.
        typeInto(fs, QStringLiteral("0.5"));
        QCOMPARE(current(page).fs, 0.5);
        typeInto(fs, QStringLiteral("42"));
        QCOMPARE(current(page).fs, 42.0);
    }

    // The Thiele/Small fields come up locked. A double click on one asks
    // first where the design holds a library driver's values, whose record
    // typing does not change; a design typed in, or whose driver the library
    // no longer holds, has no record to warn of and unlocks at once.
    void lock_data()
    {
        // library: bound to a driver the library holds; typed in: loaded with no driver; driver
        // deleted: bound, but the record has been removed and the list refreshed.
        QTest::addColumn<QString>("design"); // "library", "typed in" or "driver deleted"
        QTest::addColumn<bool>("asks");
        QTest::newRow("library driver") << "library" << true;
        QTest::newRow("typed in") << "typed in" << false;
        QTest::newRow("driver deleted") << "driver deleted" << false;
    }
    void lock()
    {
        // Checks one row of lock_data: the Thiele/Small fields come up read-only, a double click
        // unlocks them with or without a confirming prompt, and showing a model locks them again.
        QFETCH(QString, design);
        QFETCH(bool, asks);
        Library lib;
        // Qts 0.4 in the record and in the typed-in design, so every row starts from the same
        // value.
        DriverRecord r = fullDriver(QStringLiteral("Acme"), QStringLiteral("W8"));
        r.Qts = 0.4;
        const int id = lib.add(r);
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        if (design == QLatin1String("typed in")) {
            BoxModel m = tunedModel(EncType::Sealed);
            m.Qts = 0.4;
            QVERIFY(loadModel(page, prompter, m));
        } else {
            // Makes a design bound to the driver, carrying its values.
            page.addModelForDriver(id);
            if (design == QLatin1String("driver deleted")) {
                QVERIFY(lib.db->deleteDriver(id));
                page.refreshDriverList();
            }
        }
        QCOMPARE(current(page).Qts, 0.4);
        // Cleared so the titles checked below count only prompts raised by the double clicks.
        prompter.shown.clear();
        QDoubleSpinBox* qts = spin(page, "qtsSpin");
        QVERIFY(qts->isReadOnly());
        // Typing into a locked field changes neither the field nor the design.
        typeInto(qts, QStringLiteral("0.55"));
        QCOMPARE(current(page).Qts, 0.4);

        QLineEdit* edit = qts->findChild<QLineEdit*>();
        if (asks) {
            // Cancel keeps the field locked. Ok is then queued so the second double click, below,
            // unlocks it.
            prompter.queueButton(QMessageBox::Cancel);
            QTest::mouseDClick(edit, Qt::LeftButton);
            QCOMPARE(prompter.titles(), QStringList{"Edit T/S Parameters"});
            QCOMPARE(prompter.shown.first().text,
                     QStringLiteral("You are about to manually override the Thiele/Small "
                                    "parameters.\nThis will not update the driver database "
                                    "record.\n\nAllow editing?"));
            QVERIFY(qts->isReadOnly());
            prompter.queueButton(QMessageBox::Ok);
        }
        QTest::mouseDClick(edit, Qt::LeftButton);
        // A library design was asked twice, once per double click; the others were never asked.
        const QStringList asked =
            asks ? QStringList{"Edit T/S Parameters", "Edit T/S Parameters"} : QStringList();
        QCOMPARE(prompter.titles(), asked);
        QVERIFY(!qts->isReadOnly());
        // One unlock opens all the driver fields; sdSpin stands for the rest.
        QVERIFY(!spin(page, "sdSpin")->isReadOnly());
        typeInto(qts, QStringLiteral("0.55"));
        QCOMPARE(current(page).Qts, 0.55);

        // Showing a model locks them again.
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Vented)));
        QVERIFY(qts->isReadOnly());
    }

    void driverChoice()
    {
        Library lib;
        // The record's values convert on the page: Vas 0.05 reads 50 L, mms 0.02 reads 20 g and Sd
        // 0.03 reads 300 cm².
        DriverRecord a = fullDriver(QStringLiteral("Acme"), QStringLiteral("W8"));
        a.Vas = 0.05;
        a.mms = 0.02;
        a.Sd = 0.03;
        const int idA = lib.add(a);
        const int idB = lib.add(fullDriver(QStringLiteral("Bolt"), QStringLiteral("T6")));
        ScriptedPrompter prompter;
        EnclosureWidget page(lib.db.get());
        QComboBox* drivers = combo(page, "driverCombo");
        // Item 0 is manual entry, which later sets driverId to -1, so a library driver sits at a
        // later place.
        const int itemA = drivers->findText(QStringLiteral("Acme W8"), Qt::MatchStartsWith);
        QVERIFY(itemA > 0);

        // A driver chosen on an empty page makes a model for it.
        drivers->setCurrentIndex(itemA);
        QCOMPARE(modelList(page)->count(), 1);
        BoxModel m = current(page);
        QCOMPARE(m.driverId, idA);
        COMPARE_NEAR(m.Vas_L, 50, 1e-12, 0);
        COMPARE_NEAR(m.mms_g, 20, 1e-12, 0);
        COMPARE_NEAR(m.Sd_cm2, 300, 1e-12, 0);
        // A new design for a driver starts as a 40 L sealed box named after it, and its fields
        // come up locked.
        QCOMPARE(m.name, QStringLiteral("Acme W8 / 40 L / sealed"));
        QVERIFY(child<QPushButton>(page, "viewParamsButton")->isEnabled());
        QVERIFY(spin(page, "qtsSpin")->isReadOnly());

        // Overridden by hand, then a refresh: the choice stays, nothing is copied.
        prompter.queueButton(QMessageBox::Ok);
        QTest::mouseDClick(spin(page, "qtsSpin")->findChild<QLineEdit*>(), Qt::LeftButton);
        spin(page, "qtsSpin")->setValue(0.3);
        // A refresh of the driver list keeps the choice and copies nothing, so the hand-set 0.3
        // stays.
        page.refreshDriverList();
        QCOMPARE(drivers->currentIndex(), itemA);
        QCOMPARE(current(page).Qts, 0.3);

        // Reset copies the stored values again and locks.
        QTest::mouseClick(child<QPushButton>(page, "resetDriverButton"), Qt::LeftButton);
        COMPARE_NEAR(current(page).Qts, a.Qts, 1e-12, 0);
        QVERIFY(spin(page, "qtsSpin")->isReadOnly());

        // Manual entry keeps the values and has nothing to view.
        drivers->setCurrentIndex(0);
        QCOMPARE(current(page).driverId, -1);
        COMPARE_NEAR(current(page).Qts, a.Qts, 1e-12, 0);
        QVERIFY(!child<QPushButton>(page, "viewParamsButton")->isEnabled());

        // The parameters dialog: its edit closes it, then asks the owner.
        drivers->setCurrentIndex(drivers->findText(QStringLiteral("Bolt T6"), Qt::MatchStartsWith));
        // Records each editDriverRequested signal with its driver id.
        QSignalSpy edit(&page, &EnclosureWidget::editDriverRequested);
        int result = -1;
        bool useHidden = false;
        QString title;
        QSize opened, wanted, needed;
        bool scrolls = true;
        // The prompter hands over the parameters dialog. The callback records its title, sizes and
        // scrolling, clicks its Edit button, and returns the resulting result code as the dialog's
        // outcome.
        prompter.queueDialog([&](QDialog* dialog) {
            title = dialog->windowTitle();
            auto* detail = dialog->findChild<DriverDetailWidget*>();
            // Opened at the size the whole view needs, within the screen, and
            // all of it fits a 1366 × 768 screen without scrolling.
            dialog->show();
            QCoreApplication::processEvents();
            opened = dialog->size();
            needed = dialog->sizeHint();
            // Expected opening size: the size hint bounded to 90% of the screen's available area,
            // but no smaller than the dialog's minimum.
            wanted = needed.boundedTo(page.screen()->availableGeometry().size() * 0.9)
                         .expandedTo(dialog->minimumSize());
            // A vertical scroll bar with a maximum above 0 means some content lies outside the
            // view.
            scrolls = detail->findChild<QScrollArea*>()->verticalScrollBar()->maximum() > 0;
            QTest::mouseClick(detail->findChild<QPushButton*>(QStringLiteral("editButton")),
                              Qt::LeftButton);
            result = dialog->result();
            useHidden = detail->findChild<QPushButton*>(QStringLiteral("useButton"))->isHidden();
            return result;
        });
        QTest::mouseClick(child<QPushButton>(page, "viewParamsButton"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Bolt T6 — Driver Parameters"));
        QCOMPARE(opened, wanted);
        QVERIFY(!scrolls);
        // The size hint must fit 90% of a 1366 × 768 screen, 1229.4 × 691.2.
        QVERIFY2(needed.width() <= 1366 * 0.9 && needed.height() <= 768 * 0.9,
                 qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
        // Edit accepts the dialog, hides the Use button, and emits one request carrying Bolt's id.
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(useHidden);
        QCOMPARE(edit.count(), 1);
        QCOMPARE(edit.first().first().toInt(), idB);
    }

    void addedMassHint()
    {
        // Checks the added-mass hint: hidden without added mass, the shifted fs and mms with 10 g
        // added, hidden again at 0.
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = tunedModel(EncType::Sealed);
        // fs 30 Hz and mms 40 g. Adding 10 g gives 50 g, and fs scales by √(40/50), so it reads
        // 30/√1.25 ≈ 26.83 Hz.
        m.fs = 30;
        m.mms_g = 40;
        QVERIFY(loadModel(page, prompter, m));
        QLabel* hint = child<QLabel>(page, "addedMassHint");
        QVERIFY(hint->isHidden());
        spin(page, "addedMassSpin")->setValue(10);
        QVERIFY(!hint->isHidden());
        QCOMPARE(hint->text(), QStringLiteral("→ fₛ ≈ %1 Hz, mₘₛ ≈ 50.00 g")
                                   .arg(QString::number(30 / std::sqrt(1.25), 'f', 2)));
        spin(page, "addedMassSpin")->setValue(0);
        QVERIFY(hint->isHidden());
    }

    void subsonicChoice()
    {
        // Checks the subsonic choice: the combo's index sets hpfOrder and enables the frequency
        // field only while a filter is chosen.
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Sealed)));
        // Combo place 2 stands for a fourth-order filter; place 0 turns the filter off and
        // disables its frequency.
        combo(page, "subsonicCombo")->setCurrentIndex(2);
        QCOMPARE(current(page).hpfOrder, 4);
        QVERIFY(spin(page, "subsonicFreqSpin")->isEnabled());
        combo(page, "subsonicCombo")->setCurrentIndex(0);
        QCOMPARE(current(page).hpfOrder, 0);
        QVERIFY(!spin(page, "subsonicFreqSpin")->isEnabled());
    }

    void roundPortStillWritesItsHeight()
    {
        // Checks that a round port still stores a height typed into its height field, and that
        // switching it to rectangular keeps its width and hides the box-volume read-out.
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, tunedModel(EncType::Vented)));
        // The height field is written even while the port is round; the 75 mm diameter is expected
        // to stay as loaded.
        spin(page, "portHeightSpin")->setValue(66);
        QCOMPARE(current(page).port.height_mm, 66.0);
        QCOMPARE(current(page).port.width_mm, 75.0);
        combo(page, "portShapeCombo")->setCurrentIndex(1);
        QCOMPARE(current(page).port.shape, 1);
        // The slot starts as wide as the round port was.
        QCOMPARE(current(page).port.width_mm, 75.0);
        // The rectangular shape hides the box-volume read-out.
        QVERIFY(child<QLabel>(page, "portBoxVolValue")->isHidden());
    }

    // A port switched to the other shape and back keeps its own size: the
    // field the shape hides holds this design's width, never the one another
    // design left in it. In both sections of the PORT tab.
    void shapeSwitchKeepsTheDesignsOwnSize_data()
    {
        QTest::addColumn<EncType>("encType");
        // An empty section means the main PORT section; "front" means the sixth-order front port
        // section.
        QTest::addColumn<QString>("section"); // "" for the main section, "front"
        QTest::addColumn<double>("otherDiameter");
        QTest::newRow("front port, other design 75 mm") << EncType::Bandpass6 << "front" << 75.0;
        QTest::newRow("front port, other design 90 mm") << EncType::Bandpass6 << "front" << 90.0;
        QTest::newRow("vented port, other design 90 mm") << EncType::Vented << "" << 90.0;
    }
    void shapeSwitchKeepsTheDesignsOwnSize()
    {
        // Checks one row of shapeSwitchKeepsTheDesignsOwnSize_data: a port switched to
        // rectangular, widened, and switched back to round keeps its own width even after another
        // design has been shown in between.
        QFETCH(EncType, encType);
        QFETCH(QString, section);
        QFETCH(double, otherDiameter);
        const bool front = !section.isEmpty();
        // Prefixes an object name for the front section: "portShapeCombo" becomes
        // "frontPortShapeCombo". The main section uses the name as given.
        const auto name = [&](const char* base) {
            QString n = QLatin1String(base);
            return (front ? QStringLiteral("front") + n.at(0).toUpper() + n.mid(1) : n).toLatin1();
        };
        // Returns a copy of the port group the section edits.
        const auto group = [front](const BoxModel& m) { return front ? m.frontPort : m.port; };
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel first = tunedModel(encType);
        first.name = QStringLiteral("first");
        BoxModel other = tunedModel(encType);
        other.name = QStringLiteral("other");
        (front ? other.frontPort : other.port).width_mm = otherDiameter;
        QVERIFY(loadModel(page, prompter, first));
        QVERIFY(loadModel(page, prompter, other));
        QListWidget* list = modelList(page);

        // The first design's port made rectangular and 150 mm wide.
        list->setCurrentRow(0);
        combo(page, name("portShapeCombo"))->setCurrentIndex(1);
        typeInto(spin(page, name("portWidthSpin")), QStringLiteral("150"));
        QCOMPARE(group(current(page)).shape, 1);
        QCOMPARE(group(current(page)).width_mm, 150.0);
        // The other design shown, then the first again, set back to round.
        list->setCurrentRow(1);
        // Showing the other design fills the round field with its own diameter.
        QCOMPARE(spin(page, name("portDiameterSpin"))->value(), otherDiameter);
        list->setCurrentRow(0);
        combo(page, name("portShapeCombo"))->setCurrentIndex(0);

        QCOMPARE(group(current(page)).shape, 0);
        QCOMPARE(group(current(page)).width_mm, 150.0);
        // Back on round, the first design takes its own 150 mm, not the diameter the other design
        // left in the field.
        QCOMPARE(spin(page, name("portDiameterSpin"))->value(), 150.0);
        // The other design is untouched by all of this.
        QCOMPARE(group(page.designs().at(1)).width_mm, otherDiameter);
        // What the plots draw follows the design.
        const QList<BoxModel> drawn = child<PlotBase>(page, "responsePlot")->plottedModels();
        QCOMPARE(group(drawn.at(0)).width_mm, 150.0);
    }

    // A port's sizes are finer than its fields show: an edit of the box
    // leaves them as the design holds them, in the group the PORT tab shows
    // (a fourth-order bandpass's front group, loaded so or switched to) and
    // in the other; a new shape takes what its own field can show.
    void editsElsewhereKeepThePortsSizes_data()
    {
        QTest::addColumn<EncType>("loadedAs");
        // switchedTo is a place in the type combo; -1 means the design stays as loaded.
        QTest::addColumn<int>("switchedTo"); // a place of the type choice, -1: none
        QTest::newRow("vented") << EncType::Vented << -1;
        QTest::newRow("fourth-order bandpass") << EncType::Bandpass4 << -1;
        QTest::newRow("switched to fourth-order bandpass")
            << EncType::Vented << boxType(EncType::Bandpass4).choicePlace;
    }
    void editsElsewhereKeepThePortsSizes()
    {
        // Checks one row of editsElsewhereKeepThePortsSizes_data: a box edit leaves port sizes
        // finer than their fields exactly as stored, in both groups, and a switch to round takes
        // the round field's limit.
        QFETCH(EncType, loadedAs);
        QFETCH(int, switchedTo);
        // The type the page shows, which decides which group the PORT tab edits.
        const EncType shownAs = switchedTo < 0 ? loadedAs : boxTypeAtChoicePlace(switchedTo);
        const auto shownGroup = [shownAs](BoxModel& m) -> PortGroup& {
            return shownAs == EncType::Bandpass4 ? m.frontPort : m.port;
        };
        const auto otherGroup = [shownAs](BoxModel& m) -> PortGroup& {
            return shownAs == EncType::Bandpass4 ? m.port : m.frontPort;
        };
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = tunedModel(loadedAs);
        // Sizes finer than the fields can show: 612.4 mm appears as 612 in the width field.
        PortGroup& fine = shownGroup(m);
        fine.shape = 1;
        fine.width_mm = 612.4;
        fine.height_mm = 40.25;
        fine.wallThick_mm = 3.25;
        fine.insertDepth_mm = 12.345678;
        fine.extraSurfArea_cm2 = 12.345;
        // A distinct width in the other group, so a write into the wrong group would show.
        otherGroup(m).width_mm = 90;
        const PortGroup expected = fine;
        const PortGroup other = otherGroup(m);
        QVERIFY(loadModel(page, prompter, m));
        if (switchedTo >= 0)
            combo(page, "encTypeCombo")->setCurrentIndex(switchedTo);
        QCOMPARE(spin(page, "portWidthSpin")->value(), 612.0);
        // An edit of the box volume, not of any port field.
        typeInto(spin(page, "boxVolSpin"), QStringLiteral("55"));
        BoxModel edited = current(page);
        QCOMPARE(edited.volumeL, 55.0);
        const PortGroup kept = shownGroup(edited);
        QCOMPARE(kept.width_mm, expected.width_mm);
        QCOMPARE(kept.height_mm, expected.height_mm);
        QCOMPARE(kept.wallThick_mm, expected.wallThick_mm);
        QCOMPARE(kept.insertDepth_mm, expected.insertDepth_mm);
        QCOMPARE(kept.extraSurfArea_cm2, expected.extraSurfArea_cm2);
        // Beyond the five sizes, the whole shown group must equal the stored one, and the other
        // group too.
        QVERIFY(kept == expected);
        QVERIFY(otherGroup(edited) == other);

        // Round ports stop at 400 mm: the design takes the diameter shown.
        combo(page, "portShapeCombo")->setCurrentIndex(0);
        edited = current(page);
        QCOMPARE(shownGroup(edited).shape, 0);
        QCOMPARE(shownGroup(edited).width_mm, spin(page, "portDiameterSpin")->maximum());
    }

    // A port field is written into the design only when it no longer shows
    // what its stored value would show: an edit elsewhere keeps a shape, a
    // size, a wall or a flare the fields cannot show as stored, and an edit
    // of one port field writes that one alone.
    void portFieldsLeftAloneAreKept_data()
    {
        // Each row holds something the port fields cannot show as stored: shape 2, widths and
        // heights finer than the fields' decimals, or walls 7 and flare 6 beyond their choices.
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("walls");
        QTest::addColumn<int>("flare");
        QTest::newRow("rectangular stored as 2, fine width") << 2 << 212.456789 << 40.0 << 0 << 0;
        QTest::newRow("rectangular, fine sides") << 1 << 212.456789 << 40.123456 << 0 << 0;
        QTest::newRow("round, fine diameter") << 0 << 75.4321 << 40.0 << 0 << 0;
        QTest::newRow("walls beyond the choice") << 1 << 100.0 << 40.0 << 7 << 0;
        QTest::newRow("flare beyond the choice") << 0 << 75.0 << 40.0 << 0 << 6;
        QTest::newRow("all of them") << 2 << 212.456789 << 40.123456 << 7 << 6;
    }
    void portFieldsLeftAloneAreKept()
    {
        // Checks one row of portFieldsLeftAloneAreKept_data: an edit of the box keeps the whole
        // port group as loaded, and an edit of the port count changes the count alone.
        QFETCH(int, shape);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, walls);
        QFETCH(int, flare);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = tunedModel(EncType::Vented);
        m.port.shape = shape;
        m.port.width_mm = width;
        m.port.height_mm = height;
        m.port.walls = walls;
        m.port.flare = flare;
        QVERIFY(loadModel(page, prompter, m));
        // Loading keeps the stored shape and width as they are.
        const PortGroup loaded = current(page).port;
        QCOMPARE(loaded.shape, shape);
        QCOMPARE(loaded.width_mm, width);

        typeInto(spin(page, "boxVolSpin"), QStringLiteral("55"));
        QCOMPARE(current(page).volumeL, 55.0);
        // A box edit leaves the whole port group as loaded.
        QVERIFY(current(page).port == loaded);

        // Editing the count writes the count alone; every other stored value stays.
        child<QSpinBox>(page, "numPortsSpin")->setValue(3);
        PortGroup expected = loaded;
        expected.count = 3;
        QVERIFY(current(page).port == expected);
    }

    // Without a design nothing on the parameter tabs takes input, as a value
    // typed there would go nowhere; the voice coil reads as on a cleared page.
    void emptyPageTakesNoInput_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"fresh page", "last design removed"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void emptyPageTakesNoInput()
    {
        // Checks one row of emptyPageTakesNoInput_data: on a page with no design the inputs are
        // disabled and the voice coil reads "–", and adding a design enables them.
        QFETCH(QString, way);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        // Removal asks for confirmation, answered Yes, leaving the page empty again.
        if (way == QLatin1String("last design removed")) {
            click(page, "addModelButton");
            prompter.queueButton(QMessageBox::Yes);
            click(page, "removeModelButton");
        }
        const auto* tabs = child<QTabWidget>(page, "encParamTabs");
        // Inputs taken from across the parameter tabs.
        const QList<QWidget*> inputs = {spin(page, "addedMassSpin"), combo(page, "subsonicCombo"),
                                        spin(page, "boxVolSpin"),    combo(page, "encTypeCombo"),
                                        spin(page, "fsSpin"),        combo(page, "driverCombo")};
        for (QWidget* input : inputs)
            QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
        QCOMPARE(child<QLabel>(page, "voiceCoilLabel")->text(), QStringLiteral("Voice coil: –"));

        click(page, "addModelButton");
        QVERIFY(tabs->isEnabled());
        for (QWidget* input : inputs)
            QVERIFY2(input->isEnabled(), qPrintable(input->objectName()));
        // A blank design reads as a single voice coil.
        QCOMPARE(child<QLabel>(page, "voiceCoilLabel")->text(), QStringLiteral("Voice coil: SVC"));
    }

    // A button that takes no input looks it: each of the driver tab's buttons
    // paints in the theme's disabled colour on an empty page, whatever colour
    // its own sheet gives it when it works.
    void emptyPageButtonsLookDisabled_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("dark") << int(Theme::Dark);
        QTest::newRow("light") << int(Theme::Light);
    }
    void emptyPageButtonsLookDisabled()
    {
        QFETCH(int, mode);
        // The theme mode is restored after the case so later cases see the one they started with.
        const Theme::Mode before = Theme::instance()->mode();
        Theme::instance()->setMode(Theme::Mode(mode));
        Theme::instance()->applyTo(qApp);
        {
            ScriptedPrompter prompter;
            EnclosureWidget page(nullptr);
            page.resize(1200, 800);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            // The theme expands its %disabled% placeholder to the disabled colour used for
            // comparison.
            const QColor disabled(Theme::expand(QStringLiteral("%disabled%")));
            // How strongly the button's most striking pixel stands out from
            // what it sits on, and how strongly the disabled colour would:
            // anti-aliased text comes near its colour but never beyond it.
            const auto strongest = [&](QWidget* button, double* limit) {
                // Grabs the region of the page the button covers, so its background is the one it
                // really sits on.
                const QImage image =
                    page.grab(QRect(button->mapTo(&page, QPoint()), button->size())).toImage();
                const QColor ground = Contrast::backgroundIn(image, image.rect());
                // Starts at 1, so an image where nothing stands out gives 1.
                double most = 1;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        most = std::max(most, Contrast::ratio(QColor(image.pixel(x, y)), ground));
                *limit = Contrast::ratio(disabled, ground) * 1.02;
                return most;
            };
            double limit = 0;
            for (const char* name :
                 {"resetDriverButton", "viewParamsButton", "alignBesselButton", "alignB2Button"}) {
                auto* button = child<QPushButton>(page, name);
                QVERIFY2(!button->isEnabled(), name);
                const double shown = strongest(button, &limit);
                QVERIFY2(shown <= limit,
                         qPrintable(QStringLiteral("%1: %2:1 against the disabled colour's %3:1")
                                        .arg(QLatin1String(name))
                                        .arg(shown, 0, 'f', 2)
                                        .arg(limit, 0, 'f', 2)));
            }
            click(page, "addModelButton");
            // The view button is left out here: a blank design has no library driver, so it stays
            // disabled.
            for (const char* name : {"resetDriverButton", "alignBesselButton", "alignB2Button"}) {
                auto* button = child<QPushButton>(page, name);
                QVERIFY2(button->isEnabled(), name);
                // Once enabled, each button must stand out more strongly than the disabled colour
                // would.
                QVERIFY2(strongest(button, &limit) > limit, name);
            }
        }
        Theme::instance()->setMode(before);
        qApp->setStyleSheet(QString());
    }

    // A design that cannot be drawn yet: the plots name what it still lacks,
    // in the page's own names; with none on the page they ask for one.
    void plotsNameWhatTheDesignLacks_data()
    {
        // designs picks how the page is filled. response and groupDelay are the hints expected on
        // those two plots; an empty string means no hint.
        QTest::addColumn<int>("designs"); // 0: none; 1: added with + ADD; 2: loaded
        QTest::addColumn<BoxModel>("design");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("groupDelay");
        // Builds both expected hints from the list of what is lacking; an empty list gives no
        // hints.
        const auto row =
            [](const char* name, int designs, const BoxModel& m, const char* needs) {
                const QString lacks = QString::fromUtf8(needs);
                QTest::newRow(name)
                    << designs << m
                    << (lacks.isEmpty()
                            ? QString()
                            : QStringLiteral("Set %1 to see its frequency response.").arg(lacks))
                    << (lacks.isEmpty() ? QString()
                                        : QStringLiteral("Set %1 to see group delay.").arg(lacks));
            };
        QTest::newRow("no design")
            << 0 << BoxModel() << QStringLiteral("Add a model to see its frequency response.")
            << QStringLiteral("Add a model to see group delay.");
        // A blank design from + ADD lacks all four values a sealed response needs.
        row("manual entry", 1, BoxModel(), "fₛ, Qts, Qes, and Vas");
        BoxModel some;
        some.fs = 30;
        some.Qts = 0.4;
        some.autoName = false;
        some.name = QStringLiteral("Half");
        row("fs and Qts given", 2, some, "Qes and Vas");
        some.Qes = 0.45;
        row("only Vas missing", 2, some, "Vas");
        some.Vas_L = 60;
        row("complete sealed", 2, some, "");
        BoxModel vented = some;
        vented.encType = EncType::Vented;
        // Vented designs also need the motor values before they can be drawn.
        row("vented lacks its motor", 2, vented, "Qms, Rₑ, mms, BL, and Sd");
        BoxModel bandpass = vented;
        bandpass.encType = EncType::Bandpass4;
        bandpass.Qms = 5;
        bandpass.Re = 6;
        bandpass.mms_g = 40;
        bandpass.BL = 7;
        // With the motor given, only Sd is lacking.
        row("bandpass lacks Sd", 2, bandpass, "Sd");
    }
    void plotsNameWhatTheDesignLacks()
    {
        // Checks one row of plotsNameWhatTheDesignLacks_data: the response and group-delay plots
        // paint exactly the expected hint, or none.
        QFETCH(int, designs);
        QFETCH(BoxModel, design);
        QFETCH(QString, response);
        QFETCH(QString, groupDelay);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        if (designs == 1)
            click(page, "addModelButton");
        else if (designs == 2)
            QVERIFY(loadModel(page, prompter, design));
        const QStringList responseTexts = paintedTexts(child<PlotBase>(page, "responsePlot"));
        const QStringList delayTexts = paintedTexts(child<PlotBase>(page, "groupDelayPlot"));
        // Keeps only the hint texts, those starting "Set " or "Add a", so axis labels and other
        // drawn text are ignored.
        const auto hints = [](const QStringList& texts) {
            QStringList found;
            for (const QString& t : texts)
                if (t.startsWith(QLatin1String("Set ")) || t.startsWith(QLatin1String("Add a")))
                    found << t;
            return found;
        };
        QCOMPARE(hints(responseTexts), response.isEmpty() ? QStringList() : QStringList{response});
        QCOMPARE(hints(delayTexts), groupDelay.isEmpty() ? QStringList() : QStringList{groupDelay});
    }

    // With no design on the page every plot asks for one, as the SPL plot
    // does; once there is a design that cannot be drawn, each says what it
    // needs.
    void emptyPageAsksForADesign_data()
    {
        // empty is what the plot paints on a page with no design; lacking is what it paints once a
        // blank sealed design has been added.
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("lacking"); // a sealed design added with + ADD
        QTest::newRow("SPL") << "responsePlot"
                             << "Add a model to see its frequency response."
                             << "Set fₛ, Qts, Qes, and Vas to see its frequency response.";
        QTest::newRow("group delay") << "groupDelayPlot"
                                     << "Add a model to see group delay."
                                     << "Set fₛ, Qts, Qes, and Vas to see group delay.";
        QTest::newRow("power / Z") << "voltagePlot"
                                   << "Add a model to see voltage, current and impedance."
                                   << "Set Rₑ, BL, mms, and Qms to see voltage, current and "
                                      "impedance.";
        QTest::newRow("excursion") << "excursionPlot"
                                   << "Add a model to see cone excursion."
                                   << "Set Rₑ, BL, mms, Qms, and Fc to see cone excursion.";
        // A sealed design has no port, so the port velocity plot asks for another type rather than
        // for values.
        QTest::newRow("port velocity")
            << "portVelocityPlot"
            << "Add a model to see port velocity."
            << "Select a ported or bandpass enclosure to see port velocity.";
        QTest::newRow("max SPL") << "maxSplPlot"
                                 << "Add a model to see the SPL ceiling."
                                 << "Set the driver's Xmax (large-signal data) to see the SPL "
                                    "ceiling.";
    }
    void emptyPageAsksForADesign()
    {
        // Checks one row of emptyPageAsksForADesign_data: the named plot asks for a design on an
        // empty page, then names what a blank design lacks.
        QFETCH(QString, plot);
        QFETCH(QString, empty);
        QFETCH(QString, lacking);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        auto* widget = page.findChild<PlotBase*>(plot);
        QVERIFY(widget);
        QVERIFY(paintedTexts(widget).contains(empty));
        // An empty page must not ask for values before there is a design to set them in.
        for (const QString& t : paintedTexts(widget))
            QVERIFY2(!t.startsWith(QLatin1String("Set ")), qPrintable(t));

        click(page, "addModelButton");
        const QStringList texts = paintedTexts(widget);
        QVERIFY2(texts.contains(lacking), qPrintable(texts.join(QLatin1String(" | "))));
        // Once a design exists, the request to add one is gone.
        QVERIFY(!texts.contains(empty));
    }
};

CORVANE_TEST_MAIN(TestEnclosurePanels)
#include "tst_enclosurepanels.moc"
