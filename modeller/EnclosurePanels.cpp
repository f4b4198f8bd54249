// Writing a model into the panels, clearing them, and arranging them for an
// enclosure type.
#include "EnclosureWidget.h"

#include "DriverChoiceModel.h"
#include "DriverSummaries.h"

#include "DiagramView.h"
#include "DriverConsistency.h"
#include "EnclosureFactories.h"
#include "FieldBinding.h"
#include "PortGroupEditor.h"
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

// Index of the PORT page in paramTabs; enablePortTabs disables this page and leaves it when no
// ported model is shown.
constexpr int portParamTab = 2;
// Index of the port velocity page in plotTabs; it is enabled and disabled together with the PORT
// page.
constexpr int portVelocityPlotTab = 4;

// Gives every listed widget the same visibility, so a caption and its field are always shown or
// hidden as a pair.
void setShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

} // namespace

// Fills every control from the design at row; a row outside designList clears the controls
// instead. With updating set, handlers such as onEncTypeChanged return at once, so writing the
// controls never writes back into the model being shown.
void EnclosureWidget::loadModelToUi(int row)
{
    if (row < 0 || row >= designList.size()) {
        clearControls();
        return;
    }
    lockDriverParams();
    {
        // Save and restore: onDriverChanged holds the guard around this call.
        const QScopedValueRollback<bool> guard(updating, true);
        const BoxModel& m = designList.at(row);

        writeFields(fields, m);
        // The field is usable only for an hpfOrder above 1: order 2 enables it, while 1 or 0
        // disables it.
        subsonicFreqSpin->setEnabled(m.hpfOrder > 1);
        updateAddedMassHint();

        // The combo index is the type's place in the choice list, the same index that
        // onEncTypeChanged maps back with boxTypeAtChoicePlace.
        setBlocked(encTypeCombo, boxType(m.encType).choicePlace);
        applyArrangement(m.encType);
        // The arrangement must be applied before the port row is rebuilt, because the dual layout
        // places the front section, whose visibility depends on the type.
        rebuildPortLayout(arrangementFor(m.encType).dualPortLayout);

        frontPortEditor->write(m.frontPort);

        // This runs after the arrangement, so both the shown and the hidden tuning fields carry
        // this model's values.
        writePortTabValues(m);

        {
            // Each radio is blocked so that the checks below do not run the wiring handlers. Any
            // wiring mode other than Parallel or Separate shows as series.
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
            // std::max turns any negative row into the first combo item. For example, a driver
            // that is not in the list gives -1, which becomes 0.
            const int item = choice->rowOf(m.driverId);
            driverCombo->setCurrentIndex(std::max(item, 0));
        }
        // Parameters can be viewed only when driverId is 0 or more.
        viewParamsButton->setEnabled(m.driverId >= 0);

        voiceCoilLabel->setText(voiceCoilText(&m));

        // The figures come from the same row as the model, so the labels match the design shown.
        writeResultLabels(m, designList.figuresAt(row));
    }
    // This runs after the guard has been restored to its earlier value.
    updateClosedBoxHint();
}

// Writes fb and QL into all ten tuning spins at once. It skips only the spin named in except;
// writePortTabValues passes no except.
void EnclosureWidget::writeTuningFields(const BoxModel& m, const QDoubleSpinBox* except)
{
    // Every field that shows a tuning; which of them the edit handler reads
    // depends on the type. The field being typed into keeps its text.
    const bool front = onePortIsFront(m.encType);
    const std::pair<QDoubleSpinBox*, double> shown[] = {
        {chamberFbSpin, m.fb},
        {chamberQlSpin, m.QL},
        {rearFbSpin, m.fb},
        {rearQlSpin, m.QL},
        {frontFbSpin, m.fbFront},
        {frontQlSpin, m.QLFront},
        {frontPortEditor->fbSpin(), m.fbFront},
        {frontPortEditor->qlSpin(), m.QLFront},
        {portEditor->fbSpin(), front ? m.fbFront : m.fb},
        {portEditor->qlSpin(), front ? m.QLFront : m.QL},
    };
    for (const auto& [spin, value] : shown) {
        if (spin != except)
            setBlocked(spin, value);
    }
}

// Tuning is written first and then the port group's dimensions, so the editor's sizes and tuning
// come from the same model.
void EnclosureWidget::writePortTabValues(const BoxModel& m)
{
    // The tab, the sketch and the simulation describe the same port.
    writeTuningFields(m);
    portEditor->write(tunedPortGroup(m));
}

// Resets the page to its no-design state under the same updating guard as loadModelToUi. The main
// and chamber tuning get 35 Hz and QL 7, and the front port gets 60 Hz and QL 7.
void EnclosureWidget::clearControls()
{
    lockDriverParams();
    {
        const QScopedValueRollback<bool> guard(updating, true);
        clearFields(fields);
        subsonicFreqSpin->setEnabled(false);
        addedMassHint->hide();
        setBlocked(encTypeCombo, 0);
        portEditor->writeTuning(35.0, 7.0);
        setBlocked(chamberFbSpin, 35.0);
        setBlocked(chamberQlSpin, 7.0);
        frontPortEditor->writeTuning(60.0, 7.0);

        boxVolLabel->show();
        boxVolSpin->show();

        // Disabling also moves either tab widget off a port page that was current.
        enablePortTabs(false);

        // The captions go back to their closed-box wording, and Qtc is shown again because an
        // earlier arrangement may have hidden it.
        fcCaption->setText(QStringLiteral("Fc:"));
        qtcCaption->setText(QStringLiteral("Qtc:"));
        qtcCaption->show();
        qtcValue->show();
        splCaption->setText(QStringLiteral("SPL:"));
        voiceCoilLabel->setText(voiceCoilText(nullptr));

        portEditor->clear();
        frontPortEditor->clear();

        {
            const QSignalBlocker blocker(seriesRadio);
            seriesRadio->setChecked(true);
        }
        // An empty paint function, the same one that clearPortResults sets.
        diagramView->setPaintFunction({});

        boxVolLabel->setText(QStringLiteral("BOX VOL"));
        portHeading->hide();
        frontPortSection->hide();
        portEditor->fbCaption()->setText(QStringLiteral("fb:"));
        portEditor->qlCaption()->setText(QStringLiteral("QL:"));
        setShown({portEditor->fbCaption(), portEditor->fbSpin(), portEditor->qlCaption(),
                  portEditor->qlSpin(), chamberFbLabel, chamberFbSpin, chamberQlLabel,
                  chamberQlSpin, rearFbLabel, rearFbSpin, rearQlLabel, rearQlSpin},
                 false);

        // The driver combo is set without signals while the guard is still held, so no driver
        // change reaches a model.
        blankResultLabels();
        const QSignalBlocker blocker(driverCombo);
        driverCombo->setCurrentIndex(0);
    }
}

// Sets every caption and visibility that depends on the type from one TypeArrangement. The
// alignment buttons and the result captions are left to their own methods.
void EnclosureWidget::applyArrangement(EncType encType)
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
    portEditor->fbCaption()->setText(a.portFbCaption);
    portEditor->qlCaption()->setText(a.portQlCaption);
    setShown({portEditor->fbCaption(), portEditor->fbSpin(), portEditor->qlCaption(),
              portEditor->qlSpin()},
             a.portTuningShown);
    portHeading->setText(a.portHeading);
    portHeading->setVisible(a.portHeadingShown);
}

void EnclosureWidget::applyAlignmentButtons(EncType encType)
{
    const TypeArrangement a = arrangementFor(encType);
    alignBesselButton->setVisible(a.besselShown);
    alignB2Button->setVisible(a.butterworthShown);
    alignB4Button->setVisible(a.b4Shown);
    alignBP4FlatButton->setVisible(a.bp4FlatShown);
    alignBP6FlatButton->setVisible(a.bp6FlatShown);
}

void EnclosureWidget::applyResultCaptions(EncType encType)
{
    const TypeArrangement a = arrangementFor(encType);
    fcCaption->setText(a.fcCaption);
    qtcCaption->setText(a.qtcCaption);
    qtcCaption->setVisible(a.qtcShown);
    qtcValue->setVisible(a.qtcShown);
    splCaption->setText(a.splCaption);
}

// With no current model the port pages are disabled.
void EnclosureWidget::updatePortTabs()
{
    const BoxModel* m = currentModel();
    enablePortTabs(m && arrangementFor(m->encType).portTabsEnabled);
}

// Only disabling moves the view. If paramTabs was on page 2 when disabled, it goes to page 0 and
// not to whichever page Qt picked. Enabling leaves the current page alone.
void EnclosureWidget::enablePortTabs(bool enabled)
{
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

// This returns while updating is set, because the loaders write the combo themselves. The type is
// stored before any arrangement is read from it.
void EnclosureWidget::onEncTypeChanged(int index)
{
    BoxModel* m = currentModel();
    if (updating || !m)
        return;
    m->encType = boxTypeAtChoicePlace(index);

    applyArrangement(m->encType);
    rebuildPortLayout(arrangementFor(m->encType).dualPortLayout);
    applyAlignmentButtons(m->encType);
    updatePortTabs();
    // Tuning and port fields mean another chamber for another type, and
    // hidden ones may lag behind what the shown ones wrote: show the model
    // as it is, so the next edit does not write an old value into it.
    writePortTabValues(*m);

    // Listeners of the list are notified only after the model and the controls agree.
    designList.changed(designList.current());
    applyResultCaptions(m->encType);
}

// All texts come from resultTexts. The driver note is hidden whenever the consistency check gives
// an empty text.
void EnclosureWidget::writeResultLabels(const BoxModel& m, const SystemFigures& s)
{
    const ResultTexts t = resultTexts(m, s);
    alphaValue->setText(t.alpha);
    fcValue->setText(t.fc);
    qtcValue->setText(t.qtc);
    f3Value->setText(t.f3);
    eta0Value->setText(t.eta0);
    splValue->setText(t.spl);
    splUnit->setText(t.splUnit);
    const QString note = driverConsistencyNote(checkDriverConsistency(m));
    driverNote->setText(note);
    driverNote->setVisible(!note.isEmpty());
}

// The unit goes back to dB because writeResultLabels may have set another one.
void EnclosureWidget::blankResultLabels()
{
    for (QLabel* label : {alphaValue, fcValue, qtcValue, f3Value, eta0Value, splValue})
        label->setText(QStringLiteral("–"));
    splUnit->setText(QStringLiteral("dB"));
    driverNote->clear();
    driverNote->hide();
}
