#pragma once

#include "BoxModel.h"
#include "BoxTypes.h"

#include <QString>
#include <QStringList>

// How the enclosure page arranges its panels for an enclosure type: which
// chamber and port rows it shows, their captions, the alignments it offers,
// whether the port tabs apply and how the results grid is captioned. One
// table, shared by loading a model and by switching its type.
struct TypeArrangement {
    bool boxVolShown = true;
    QString boxVolCaption;
    bool infinityShown = false;
    bool frontVolShown = false;
    QString frontVolCaption;
    bool frontTuningShown = false;   // FRONT fb, FRONT QL
    bool rearTuningShown = false;    // REAR fb, REAR QL
    bool chamberTuningShown = false; // the CHAMBERS tab's fb, QL
    bool portTuningShown = false;    // the PORT tab's fb, QL
    QString portFbCaption;
    QString portQlCaption;
    bool portHeadingShown = false;
    QString portHeading;
    bool dualPortLayout = false; // the rear and the front port's sections side by side
    bool besselShown = false;
    bool butterworthShown = false;
    bool b4Shown = false;
    bool bp4FlatShown = false;
    bool bp6FlatShown = false;
    bool portTabsEnabled = false; // the PORT parameter tab and the PORT V plot
    QString fcCaption;
    QString qtcCaption;
    bool qtcShown = true; // the Qtc row, a bandpass's ripple

    QString splCaption;
};

// A type outside the enumeration is arranged as sealed, as it behaves.
TypeArrangement arrangementFor(EncType encType);

// The type choice's entries in their order (see BoxTypeInfo::choicePlace).
QStringList typeChoiceTexts();
