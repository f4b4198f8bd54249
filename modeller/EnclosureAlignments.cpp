// The alignment buttons and the closed-box hint. The maths is in
// Alignments.cpp; these slots apply a result to the model and its controls.
#include "EnclosureWidget.h"

#include "Alignments.h"
#include "Prompter.h"
#include "SpinBoxes.h"

#include <QLabel>
#include <QSignalBlocker>

namespace {

void setBlocked(QDoubleSpinBox* spin, double value)
{
    if (!spin)
        return;
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

} // namespace

void EnclosureWidget::onAlignBessel()
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    const Alignment a = alignBessel(*m);
    if (!a.ok) {
        Prompter::current()->information(this, a.title, a.message);
        return;
    }
    m->volumeL = a.volumeL;
    setBlocked(boxVolSpin, a.volumeL);
    applyAlignmentFollowUps();
}

void EnclosureWidget::onAlignB2()
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    const Alignment a = alignButterworth(*m);
    if (!a.ok) {
        Prompter::current()->information(this, a.title, a.message);
        return;
    }
    m->volumeL = a.volumeL;
    setBlocked(boxVolSpin, a.volumeL);
    applyAlignmentFollowUps();
}

void EnclosureWidget::onAlignB4()
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    const Alignment a = alignB4(*m);
    if (!a.ok) {
        Prompter::current()->information(this, a.title, a.message);
        return;
    }
    m->volumeL = a.volumeL;
    m->fb = a.fb;
    setBlocked(boxVolSpin, a.volumeL);
    setBlocked(portFbSpin, a.fb);
    setBlocked(chamberFbSpin, a.fb);
    setBlocked(rearFbSpin, a.fb);
    applyAlignmentFollowUps();
}

void EnclosureWidget::onAlignBP4Flat()
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    const Alignment a = alignBP4Flat(*m);
    if (!a.ok) {
        Prompter::current()->information(this, a.title, a.message);
        return;
    }
    m->volumeL = a.volumeL;
    m->volumeFront_L = a.volumeFront_L;
    m->fbFront = a.fbFront;
    setBlocked(boxVolSpin, a.volumeL);
    setBlocked(frontVolSpin, a.volumeFront_L);
    setBlocked(frontFbSpin, a.fbFront);
    setBlocked(portFbSpin, a.fbFront);
    setBlocked(frontPortFbSpin, a.fbFront);
    applyAlignmentFollowUps();
}

void EnclosureWidget::onAlignBP6Flat()
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    const Alignment a = alignBP6Flat(*m);
    if (!a.ok) {
        Prompter::current()->information(this, a.title, a.message);
        return;
    }
    m->fb = a.fb;
    m->volumeL = a.volumeL;
    m->volumeFront_L = a.volumeFront_L;
    m->fbFront = a.fbFront;
    setBlocked(boxVolSpin, a.volumeL);
    setBlocked(frontVolSpin, a.volumeFront_L);
    setBlocked(rearFbSpin, a.fb);
    setBlocked(portFbSpin, a.fb);
    setBlocked(chamberFbSpin, a.fb);
    setBlocked(frontFbSpin, a.fbFront);
    setBlocked(frontPortFbSpin, a.fbFront);
    applyAlignmentFollowUps();
}

void EnclosureWidget::applyAlignmentFollowUps()
{
    // The same chain as an edit: the name shows the new volume, the hint and
    // the port calculator the new box and tuning.
    markModified();
    updateAutoName(currentIndex);
    updateClosedBoxHint();
    updatePortLength();
    computeResults(currentIndex);
    refreshModelList();
    refreshPlots();
}

void EnclosureWidget::updateClosedBoxHint()
{
    if (!closedBoxHint)
        return;
    const BoxModel* m = currentModel();
    const ClosedBoxHint hint =
        m ? ::closedBoxHint(m->encType, qtsSpin->value(), vasSpin->value(), m->numDrivers)
          : ClosedBoxHint();
    if (hint.shown)
        closedBoxHint->setText(hint.text);
    closedBoxHint->setVisible(hint.shown);
}
