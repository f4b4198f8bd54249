// The alignment buttons and the closed-box hint. The maths is in
// Alignments.cpp; these slots apply a result to the model and its controls.
#include "EnclosureWidget.h"

#include "Alignments.h"
#include "EnclosureFactories.h"
#include "FieldBinding.h"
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

void EnclosureWidget::applyAlignment(Alignment (*align)(const BoxModel&), int written)
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    // Sized for the driver the figures use, its added mass folded in.
    const Alignment a = align(*m);
    if (!a.ok) {
        Prompter::current()->information(this, a.title, a.message);
        return;
    }
    // The values go into the design, and every field that shows them is
    // written from it quietly: the list's one notification does the rest.
    if (written & AlignVolume)
        m->volumeL = a.volumeL;
    if (written & AlignTuning)
        m->fb = a.fb;
    if (written & AlignFrontVolume)
        m->volumeFront_L = a.volumeFront_L;
    if (written & AlignFrontTuning)
        m->fbFront = a.fbFront;
    writeFields(fields, *m);
    writeTuningFields(*m);
    designList.changed(designList.current());
}

void EnclosureWidget::updateClosedBoxHint()
{
    if (!closedBoxHint)
        return;
    const BoxModel* m = currentModel();
    const ClosedBoxHint hint = m ? ::closedBoxHint(*m) : ClosedBoxHint();
    if (hint.shown)
        closedBoxHint->setText(hint.text);
    closedBoxHint->setVisible(hint.shown);
}
