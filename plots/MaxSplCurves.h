#pragma once

#include "NominalDrive.h"
#include "PlotInputs.h"
#include "PlotScale.h"
#include "SystemResults.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

// The SPL ceiling of one model: the level at the highest power its cone
// excursion and port velocity allow, and the level at its thermal rating.
struct MaxSplCurve {
    int modelIndex = -1;
    QList<QPointF> limitCurve;   // (frequency, dB)
    QList<QPointF> thermalCurve; // (frequency, dB); empty without a rating
};

// The highest SPL at 1 m each model reaches before Xmax or its port
// velocity limit, and the level at its thermal power rating, each solved at
// that power as the SPL plot solves it.
class MaxSplCurves {
public:
    static constexpr int curvePoints = 201;
    // dB; quieter points are left out, and where a design's curves top out
    // less than 120 dB above it, those more than 120 dB below their top
    static constexpr double lowestLevel = -20;

    bool drawable = false;
    PlotScale::Axis axis;
    QVector<MaxSplCurve> curves; // in model order, models with a limit curve only
    // Models that take part but radiate nothing, their ports cancelling: no
    // curve, a note in the legend.
    QVector<int> portsCancel;

    static MaxSplCurves compute(const PlotInputs& in);

    // What limits a model at one frequency. The power is nominal, as
    // maxPowerAt gives it and as the 1 W level counts it: the amplifier
    // voltage √(P·R_nominal); where the rating limits, it is the rating the
    // coils are driven to at most.
    struct Reading {
        double level = 0; // dB; NaN when it cannot be given
        double power = 0; // W
        QString cause;    // "Xmax", "port" or "Pe"
    };

    // Everything of a model that does not depend on the frequency.
    struct Design {
        double reference = 0; // the small-signal reference output
        NominalDrive drive;   // what the nominal power refers to
        double thermal = 0;   // W, the rating of all drivers; 0 without one
        // W nominal, the drive that puts the rating into the coils as wired
        // (wiredPowerAsNominal); 0 without a rating
        double thermalDrive = 0;
        SystemFigures figures; // of the design, which its levels read
    };
    // Parallel to curves: what each was worked out from, kept for the hover
    // read-out, which would otherwise run a design's sweeps on every move.
    QVector<Design> designs;
    static bool takesPart(const BoxModel& model);

    // One model's part (see computeCurves): its curves, what they were
    // worked out from, and their extremes. The drive is not read: the
    // curves are at the limiting powers.
    struct DesignCurves {
        bool takesPart = false;
        bool portsCancel = false;
        Design design;
        MaxSplCurve curve; // its modelIndex set by combine
        double lowest = 1e9;
        double highest = -1e9;
    };
    static DesignCurves designCurves(const BoxModel& model, const PlotDrive& drive);
    static MaxSplCurves combine(const DesignParts<DesignCurves>& parts,
                                const std::optional<PlotScale::Range>& fixedRange);
    static Design design(const BoxModel& model);
    static Reading readingAt(const BoxModel& model, const Design& d, double f);
    // The level at f at the total nominal power P as the SPL plot shows it
    // at that power (port compression included) without the subsonic filter,
    // which the power limits do not count either; NaN when the small-signal
    // level cannot be given.
    static double levelAt(const BoxModel& model, const Design& d, double P, double f);
    // "Pe 150 W (thermal)" or "Pe 2×50 W (thermal)"
    static QString thermalLabel(const BoxModel& model);
    // "104.2 dB @ 150 W (Pe)"
    static QString readoutText(const Reading& r);
};
