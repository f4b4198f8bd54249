// Writing a model into the panels, clearing them, and arranging them for an
// enclosure type. Nothing here writes back into a model.
#include "EnclosureWidget.h"

#include "DiagramView.h"
#include "DriverConsistency.h"
#include "EnclosureFactories.h"
#include "ResultTexts.h"
#include "SpinBoxes.h"
#include "TypeArrangement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int portParamTab = 2;
constexpr int portVelocityPlotTab = 4;
// The full range of the insertion-depth fields, before the port calculator
// limits them to the tube's length.
constexpr double fullInsertRange_mm = 1000;

void setShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

} // namespace

void EnclosureWidget::loadModelToUi(int row)
{
    if (row < 0 || row >= models.size()) {
        clearControls();
        return;
    }
    lockDriverParams();
    {
        // Save and restore: onDriverChanged holds the guard around this call.
        const QScopedValueRollback<bool> guard(updating, true);
        const BoxModel& m = models[row];

        fsSpin->setValue(m.fs);
        vasSpin->setValue(m.Vas_L);
        qtsSpin->setValue(m.Qts);
        qesSpin->setValue(m.Qes);
        boxVolSpin->setValue(m.volumeL);
        qmsSpin->setValue(m.Qms);
        reSpin->setValue(m.Re);
        mmsSpin->setValue(m.mms_g);
        blSpin->setValue(m.BL);
        sdSpin->setValue(m.Sd_cm2);

        setBlocked(addedMassSpin, m.addedMass_g);
        setBlocked(subsonicCombo, std::clamp(m.hpfOrder / 2, 0, 2));
        setBlocked(subsonicFreqSpin, m.hpfFreq);
        subsonicFreqSpin->setEnabled(m.hpfOrder > 1);
        updateAddedMassHint();

        setBlocked(encTypeCombo, comboIndexForEncType(m.encType));
        applyArrangement(m.encType);
        rebuildPortLayout(m.encType == EncType::Bandpass6);

        writeTuningFields(m);
        setBlocked(frontVolSpin, m.volumeFront_L);

        const int frontShape = std::clamp(m.frontPort.shape, 0, 1);
        setBlocked(frontPortShapeCombo, frontShape);
        frontRoundPortBox->setVisible(frontShape == 0);
        frontRectPortBox->setVisible(frontShape == 1);
        setBlocked(frontPortDiameterSpin, m.frontPort.width_mm);
        if (frontShape == 1)
            setBlocked(frontPortWidthSpin, m.frontPort.width_mm);
        setBlocked(frontPortHeightSpin, m.frontPort.height_mm);
        setBlocked(frontPortWallThickSpin, m.frontPort.wallThick_mm);
        setBlocked(frontPortWallsCombo, std::clamp(m.frontPort.walls, 0, 3));
        setBlocked(frontPortFlareCombo, std::clamp(m.frontPort.flare, 0, 2));
        setBlocked(frontNumPortsSpin, m.frontPort.count > 0 ? m.frontPort.count : 1);
        {
            const QSignalBlocker blocker(frontPortInsertSpin);
            frontPortInsertSpin->setMaximum(fullInsertRange_mm);
            frontPortInsertSpin->setValue(m.frontPort.insertDepth_mm);
        }
        setBlocked(frontPortBracingSpin, m.frontPort.extraSurfArea_cm2);

        writePortTabValues(m);

        setBlocked(numDriversSpin, m.numDrivers > 0 ? m.numDrivers : 1);
        {
            const QSignalBlocker series(seriesRadio);
            const QSignalBlocker parallel(parallelRadio);
            const QSignalBlocker separate(separateRadio);
            if (m.wiringMode == Wiring::Parallel)
                parallelRadio->setChecked(true);
            else if (m.wiringMode == Wiring::Separate)
                separateRadio->setChecked(true);
            else
                seriesRadio->setChecked(true);
        }

        updatePortTabs();
        applyResultCaptions(m.encType);
        applyAlignmentButtons(m.encType);
        updatePortLength();

        {
            const QSignalBlocker blocker(driverCombo);
            const int item = m.driverId >= 0 ? driverIds.indexOf(m.driverId) : 0;
            driverCombo->setCurrentIndex(std::max(item, 0));
        }
        viewParamsButton->setEnabled(m.driverId >= 0);

        if (!m.isDVC)
            voiceCoilLabel->setText(QStringLiteral("Voice coil: SVC"));
        else if (m.dvcWiring == 0)
            voiceCoilLabel->setText(QStringLiteral("Voice coil: DVC – Series"));
        else
            voiceCoilLabel->setText(QStringLiteral("Voice coil: DVC – Parallel"));

        writeResultLabels(m, figures.value(row));
    }
    updateClosedBoxHint();
}

void EnclosureWidget::writeTuningFields(const BoxModel& m)
{
    setBlocked(chamberFbSpin, m.fb);
    setBlocked(chamberQlSpin, m.QL);
    setBlocked(frontPortFbSpin, m.fbFront);
    setBlocked(frontPortQlSpin, m.QLFront);
    setBlocked(frontFbSpin, m.fbFront);
    setBlocked(frontQlSpin, m.QLFront);
    setBlocked(rearFbSpin, m.fb);
    setBlocked(rearQlSpin, m.QL);
}

void EnclosureWidget::writePortTabValues(const BoxModel& m)
{
    // A fourth-order bandpass has one port, its front group: the PORT tab
    // shows and edits that group, so the tab, the sketch and the simulation
    // describe the same port.
    const bool bp4 = m.encType == EncType::Bandpass4;
    setBlocked(portFbSpin, bp4 ? m.fbFront : m.fb);
    setBlocked(portQlSpin, bp4 ? m.QLFront : m.QL);

    const int shape = std::clamp(bp4 ? m.frontPort.shape : m.port.shape, 0, 1);
    const double width = bp4 ? m.frontPort.width_mm : m.port.width_mm;
    setBlocked(portShapeCombo, shape);
    roundPortBox->setVisible(shape == 0);
    rectPortBox->setVisible(shape == 1);
    if (shape == 0)
        setBlocked(portDiameterSpin, width);
    else
        setBlocked(portWidthSpin, width);
    setBlocked(portHeightSpin, bp4 ? m.frontPort.height_mm : m.port.height_mm);
    setBlocked(portWallsCombo, std::clamp(bp4 ? m.frontPort.walls : m.port.walls, 0, 3));
    const int count = bp4 ? m.frontPort.count : m.port.count;
    setBlocked(numPortsSpin, count > 0 ? count : 1);
    setBlocked(portFlareCombo, std::clamp(bp4 ? m.frontPort.flare : m.port.flare, 0, 2));
    setBlocked(portWallThickSpin, bp4 ? m.frontPort.wallThick_mm : m.port.wallThick_mm);
    {
        const QSignalBlocker blocker(portInsertSpin);
        portInsertSpin->setMaximum(fullInsertRange_mm);
        portInsertSpin->setValue(bp4 ? m.frontPort.insertDepth_mm : m.port.insertDepth_mm);
    }
    setBlocked(portBracingSpin, bp4 ? m.frontPort.extraSurfArea_cm2 : m.port.extraSurfArea_cm2);
    portBoxVolValue->setVisible(shape == 0);
    portBoxVolCaption->setVisible(shape == 0);
}

void EnclosureWidget::clearControls()
{
    lockDriverParams();
    {
        const QScopedValueRollback<bool> guard(updating, true);
        for (NoScrollSpinBox* spin :
             {fsSpin, vasSpin, qtsSpin, qesSpin, qmsSpin, reSpin, mmsSpin, blSpin, sdSpin})
            spin->setValue(0);
        boxVolSpin->setValue(40);

        setBlocked(addedMassSpin, 0.0);
        setBlocked(subsonicCombo, 0);
        setBlocked(subsonicFreqSpin, 20.0);
        subsonicFreqSpin->setEnabled(false);
        addedMassHint->hide();
        setBlocked(encTypeCombo, 0);
        setBlocked(portFbSpin, 35.0);
        setBlocked(portQlSpin, 7.0);
        setBlocked(chamberFbSpin, 35.0);
        setBlocked(chamberQlSpin, 7.0);
        setBlocked(frontPortFbSpin, 60.0);
        setBlocked(frontPortQlSpin, 7.0);

        boxVolLabel->show();
        boxVolSpin->show();

        const bool paramWasPort = paramTabs->currentIndex() == portParamTab;
        const bool plotWasPortV = plotTabs->currentIndex() == portVelocityPlotTab;
        paramTabs->setTabEnabled(portParamTab, false);
        plotTabs->setTabEnabled(portVelocityPlotTab, false);
        if (paramWasPort)
            paramTabs->setCurrentIndex(0);
        if (plotWasPortV)
            plotTabs->setCurrentIndex(0);

        fcCaption->setText(QStringLiteral("Fc:"));
        qtcCaption->setText(QStringLiteral("Qtc:"));
        qtcCaption->show();
        qtcValue->show();
        voiceCoilLabel->setText(QStringLiteral("Voice coil: –"));

        for (QLabel* label : {portLengthValue, portHarmonicValue, portAreaValue, portSurfaceValue,
                              portAirVolValue, portBoxVolValue})
            label->setText(QStringLiteral("–"));
        portPerPortValue->clear();
        portPerPortValue->hide();
        portPerPortCaption->hide();

        setBlocked(portWallsCombo, 0);
        setBlocked(numPortsSpin, 1);
        setBlocked(numDriversSpin, 1);
        {
            const QSignalBlocker blocker(seriesRadio);
            seriesRadio->setChecked(true);
        }
        setBlocked(portFlareCombo, 0);
        setBlocked(frontPortFlareCombo, 0);
        setBlocked(portWallThickSpin, 3.0);
        setBlocked(frontPortWallThickSpin, 3.0);
        {
            const QSignalBlocker blocker(portInsertSpin);
            portInsertSpin->setMaximum(fullInsertRange_mm);
            portInsertSpin->setValue(0);
        }
        setBlocked(portInsertSlider, 0);
        portInsertPctLabel->setText(QStringLiteral("0%"));
        setBlocked(portBracingSpin, 0.0);

        diagramView->setPaintFunction({});
        for (QLabel* label :
             {frontPortAreaValue, frontPortSurfaceValue, frontPortAirVolValue, frontPortBoxVolValue,
              frontPortLengthValue, frontPortPerPortValue, frontPortHarmonicValue})
            label->setText(QStringLiteral("–"));

        boxVolLabel->setText(QStringLiteral("BOX VOL"));
        portHeading->hide();
        frontPortSection->hide();
        portFbLabel->setText(QStringLiteral("fb:"));
        portQlLabel->setText(QStringLiteral("QL:"));
        setShown({portFbLabel, portFbSpin, portQlLabel, portQlSpin, chamberFbLabel, chamberFbSpin,
                  chamberQlLabel, chamberQlSpin, rearFbLabel, rearFbSpin, rearQlLabel, rearQlSpin},
                 false);

        blankResultLabels();
        const QSignalBlocker blocker(driverCombo);
        driverCombo->setCurrentIndex(0);
    }
}

void EnclosureWidget::applyArrangement(int encType)
{
    const TypeArrangement a = arrangementFor(encType);
    boxVolLabel->setText(a.boxVolCaption);
    setShown({boxVolLabel, boxVolSpin}, a.boxVolShown);
    infinityLabel->setVisible(a.infinityShown);
    frontVolLabel->setText(a.frontVolCaption);
    setShown({frontVolLabel, frontVolSpin}, a.frontVolShown);
    setShown({frontFbLabel, frontFbSpin, frontQlLabel, frontQlSpin}, a.frontTuningShown);
    setShown({rearFbLabel, rearFbSpin, rearQlLabel, rearQlSpin}, a.rearTuningShown);
    setShown({chamberFbLabel, chamberFbSpin, chamberQlLabel, chamberQlSpin}, a.chamberTuningShown);
    portFbLabel->setText(a.portFbCaption);
    portQlLabel->setText(a.portQlCaption);
    setShown({portFbLabel, portFbSpin, portQlLabel, portQlSpin}, a.portTuningShown);
    portHeading->setText(a.portHeading);
    portHeading->setVisible(a.portHeadingShown);
}

void EnclosureWidget::applyAlignmentButtons(int encType)
{
    const TypeArrangement a = arrangementFor(encType);
    alignBesselButton->setVisible(a.besselShown);
    alignB2Button->setVisible(a.butterworthShown);
    alignB4Button->setVisible(a.b4Shown);
    alignBP4FlatButton->setVisible(a.bp4FlatShown);
    alignBP6FlatButton->setVisible(a.bp6FlatShown);
}

void EnclosureWidget::applyResultCaptions(int encType)
{
    const TypeArrangement a = arrangementFor(encType);
    fcCaption->setText(a.fcCaption);
    qtcCaption->setText(a.qtcCaption);
    qtcCaption->setVisible(a.qtcShown);
    qtcValue->setVisible(a.qtcShown);
}

void EnclosureWidget::updatePortTabs()
{
    const BoxModel* m = currentModel();
    const bool enabled = m && arrangementFor(m->encType).portTabsEnabled;
    // Qt moves the current tab on when it is disabled: note it first.
    const bool paramWasPort = paramTabs->currentIndex() == portParamTab;
    const bool plotWasPortV = plotTabs->currentIndex() == portVelocityPlotTab;
    paramTabs->setTabEnabled(portParamTab, enabled);
    plotTabs->setTabEnabled(portVelocityPlotTab, enabled);
    if (!enabled) {
        if (paramWasPort)
            paramTabs->setCurrentIndex(0);
        if (plotWasPortV)
            plotTabs->setCurrentIndex(0);
    }
}

void EnclosureWidget::onEncTypeChanged(int index)
{
    BoxModel* m = currentModel();
    if (updating || !m)
        return;
    m->encType = encTypeForComboIndex(index);

    applyArrangement(m->encType);
    rebuildPortLayout(m->encType == EncType::Bandpass6);
    applyAlignmentButtons(m->encType);
    updatePortTabs();
    // Tuning and port fields mean another chamber for another type, and
    // hidden ones may lag behind what the shown ones wrote: show the model
    // as it is, so the next edit does not write an old value into it.
    writeTuningFields(*m);
    writePortTabValues(*m);

    followCurrentEdit();
    applyResultCaptions(m->encType);
}

void EnclosureWidget::writeResultLabels(const BoxModel& m, const SystemFigures& s)
{
    const ResultTexts t = resultTexts(m, s);
    alphaValue->setText(t.alpha);
    fcValue->setText(t.fc);
    qtcValue->setText(t.qtc);
    f3Value->setText(t.f3);
    eta0Value->setText(t.eta0);
    splValue->setText(t.spl);
    const QString note = driverConsistencyNote(checkDriverConsistency(m));
    driverNote->setText(note);
    driverNote->setVisible(!note.isEmpty());
}

void EnclosureWidget::blankResultLabels()
{
    for (QLabel* label : {alphaValue, fcValue, qtcValue, f3Value, eta0Value, splValue})
        label->setText(QStringLiteral("–"));
    driverNote->clear();
    driverNote->hide();
}
