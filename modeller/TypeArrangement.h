#pragma once

#include <QString>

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
    bool dualPortLayout = false;
    bool besselShown = false;
    bool butterworthShown = false;
    bool b4Shown = false;
    bool bp4FlatShown = false;
    bool bp6FlatShown = false;
    bool portTabsEnabled = false; // the PORT parameter tab and the PORT V plot
    QString fcCaption;
    QString qtcCaption;
    bool qtcShown = true;
};

// Types outside the five are arranged as the nearest one.
TypeArrangement arrangementFor(int encType);

// The type combo lists sealed, vented, fourth-order, sixth-order bandpass
// and infinite baffle; the model numbers them 0, 1, 3, 4, 2.
int encTypeForComboIndex(int index);
int comboIndexForEncType(int encType);
