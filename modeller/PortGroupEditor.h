#pragma once

#include "BoxModel.h"
#include "PortCalculator.h"

#include <QObject>
#include <QString>

class NoScrollSpinBox;
class QComboBox;
class QLabel;
class QSlider;
class QWidget;
class WheelWhenFocusedIntSpinBox;
class WheelWhenFocusedSpinBox;

// The fields and read-outs of one port group on the PORT tab: the tuning of
// the chamber it tunes (fb, QL), the count, shape and flare; the round tube's
// bore, wall and insertion depth with its slider; the rectangular tube's
// sides and shared walls; the bracing area; and the calculator's read-outs.
// It builds the parts, the page places them. It writes a group into its
// fields without feeding back, reads the fields into a group, and says when
// the user edited one.
class PortGroupEditor : public QObject {
    Q_OBJECT

public:
    // What tells the two sections apart. The main section is the older one:
    // its parts carry the names the page arranges them by, its tuning
    // captions change with the type, and its per-port row hides when there
    // is one port.
    struct Texts {
        bool main;
        QString fbCaption;
        QString qlCaption;
        QString diameterTip;
        QString wallThickTip;
        QString insertTip;
        QString wallsTip;
    };
    static Texts mainTexts();
    static Texts frontTexts();

    explicit PortGroupEditor(const Texts& texts, QObject* parent);

    // The parts, built once, in the order the page adds them.
    QWidget* commonBox() const { return common; }   // tuning, count, shape, flare
    QWidget* roundBox() const { return round; }     // bore, wall, insertion
    QWidget* rectBox() const { return rect; }       // sides, shared walls
    QWidget* bracingRow() const { return bracing; } // bracing area
    QWidget* readoutBox() const { return readout; } // the calculator's figures

    QLabel* fbCaption() const { return fbLabel; }
    QLabel* qlCaption() const { return qlLabel; }
    WheelWhenFocusedSpinBox* fbSpin() const { return fb; }
    WheelWhenFocusedSpinBox* qlSpin() const { return ql; }

    // Shows g in the fields; the insertion field takes its full range again
    // until the group is next sized.
    void write(const PortGroup& g);
    void writeTuning(double fbHz, double QL);
    // The fields over stored: a depth field limited to 0 stands for a port
    // that does not fit at the moment, so the stored depth is kept.
    PortGroup read(const PortGroup& stored) const;

    // Sizes g for a chamber of volumeL tuned to fbHz, limits the depth field
    // to the tube and shows the figures. The limit holds only for what the
    // field shows: the design keeps its depth, finer than the field or
    // beyond the tube, until the user sets another (the calculator limits
    // it to the tube in its turn).
    PortFigures showSized(double volumeL, double fbHz, PortGroup g);
    // Every read-out blank.
    void showBlank();
    // Walls, count, flare, wall thickness, insertion and bracing back at their
    // defaults and every read-out blank; the shape, sizes and tuning keep what
    // they show.
    void clear();

signals:
    // A field of the group was edited by the user.
    void edited();
    // The tuning fields, which mirror fields elsewhere on the page.
    void fbEdited();
    void qlEdited();

private:
    void build();
    void showShape(int shape);
    void showTexts(const PortTexts& t);
    void sliderMoved(int percent);
    void depthEdited();

    Texts texts;
    QWidget* common = nullptr;
    QWidget* round = nullptr;
    QWidget* rect = nullptr;
    QWidget* bracing = nullptr;
    QWidget* readout = nullptr;

    QLabel* fbLabel = nullptr;
    QLabel* qlLabel = nullptr;
    WheelWhenFocusedSpinBox* fb = nullptr;
    WheelWhenFocusedSpinBox* ql = nullptr;
    WheelWhenFocusedIntSpinBox* count = nullptr;
    QComboBox* shape = nullptr;
    QComboBox* flare = nullptr;
    WheelWhenFocusedSpinBox* diameter = nullptr;
    WheelWhenFocusedSpinBox* wallThick = nullptr;
    NoScrollSpinBox* depth = nullptr;
    QSlider* depthSlider = nullptr;
    QLabel* depthPercent = nullptr;
    WheelWhenFocusedSpinBox* width = nullptr;
    WheelWhenFocusedSpinBox* height = nullptr;
    QComboBox* walls = nullptr;
    NoScrollSpinBox* bracingArea = nullptr;

    QLabel* area = nullptr;
    QLabel* surface = nullptr;
    QLabel* airVolume = nullptr;
    QLabel* boxVolumeCaption = nullptr;
    QLabel* boxVolume = nullptr;
    QLabel* length = nullptr;
    // The length's text with its colour tokens, expanded again on a theme
    // switch.
    QString lengthShown;
    QLabel* perPortCaption = nullptr;
    QLabel* perPort = nullptr;
    QLabel* harmonic = nullptr;
};
