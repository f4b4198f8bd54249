// The alignment buttons and the closed-box hint. The maths is in
// Alignments.cpp; these slots apply a result to the model and its controls.
#include "EnclosureWidget.h"

#include "Alignments.h"
#include "EnclosureFactories.h"
#include "PortGroupEditor.h"
#include "Prompter.h"
#include "SpinBoxes.h"

#include <QLabel>
#include <QSignalBlocker>

void EnclosureWidget::onAlignBessel()
{
    applyAlignment(alignBessel, AlignVolume);
}

void EnclosureWidget::onAlignB2()
{
    applyAlignment(alignButterworth, AlignVolume);
}

void EnclosureWidget::onAlignB4()
{
    applyAlignment(alignB4, AlignVolume | AlignTuning);
}

void EnclosureWidget::onAlignBP4Flat()
{
    applyAlignment(alignBP4Flat, AlignVolume | AlignFrontVolume | AlignFrontTuning);
}

void EnclosureWidget::onAlignBP6Flat()
{
    applyAlignment(alignBP6Flat, AlignVolume | AlignTuning | AlignFrontVolume | AlignFrontTuning);
}

void EnclosureWidget::applyAlignment(Alignment (*align)(const BoxModel&), int fields)
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    // The design's own driver values, not the added-mass working copy.
    const Alignment a = align(*m);
    if (!a.ok) {
        Prompter::current()->information(this, a.title, a.message);
        return;
    }
    // Each value goes into the model and every field that shows it, quietly:
    // the list's one notification below does the follow-ups.
    const bool bp4 = m->encType == EncType::Bandpass4;
    if (fields & AlignVolume) {
        m->volumeL = a.volumeL;
        setBlocked(boxVolSpin, a.volumeL);
    }
    if (fields & AlignTuning) {
        m->fb = a.fb;
        if (!bp4)
            setBlocked(portEditor->fbSpin(), a.fb);
        setBlocked(chamberFbSpin, a.fb);
        setBlocked(rearFbSpin, a.fb);
    }
    if (fields & AlignFrontVolume) {
        m->volumeFront_L = a.volumeFront_L;
        setBlocked(frontVolSpin, a.volumeFront_L);
    }
    if (fields & AlignFrontTuning) {
        m->fbFront = a.fbFront;
        if (bp4)
            setBlocked(portEditor->fbSpin(), a.fbFront);
        setBlocked(frontFbSpin, a.fbFront);
        setBlocked(frontPortEditor->fbSpin(), a.fbFront);
    }
    designList.changed(designList.current());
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
