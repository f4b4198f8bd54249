#pragma once

#include "NominalDrive.h"
#include "PlotInputs.h"
#include "PlotScale.h"

#include <QPointF>
#include <QVector>

// The electrical side of every model at the drive: the amplifier's RMS
// voltage V = √(P·R_nominal) (per channel, the same at every frequency but
// for the model's subsonic filter), the RMS current I = V/|Z| and the
// magnitude of the input impedance at that drive.
class VoltageCurves {
public:
    static constexpr int scanPoints = 61;
    static constexpr int curvePoints = 501;

    // One model at one frequency.
    struct Electrical {
        double Pf = 0; // W, the total nominal power left after the subsonic filter
        double Z = 0;  // Ω, as one amplifier channel sees it
        double V = 0;  // V RMS on each channel
        double I = 0;  // A RMS from each channel
    };

    struct ModelCurves : DrivenModel {
        QVector<QPointF> voltage;
        QVector<QPointF> current;
        QVector<QPointF> impedance;
    };

    bool drawable = false;
    PlotScale::Axis voltage;
    PlotScale::Axis current;
    PlotScale::Axis impedance;
    QVector<ModelCurves> models; // one per input model, in list order

    static VoltageCurves compute(const PlotInputs& in);

    // One model's part (see computeCurves): its curves, not yet cut at the
    // axes, and the tops it asks of the automatic ranges.
    struct DesignCurves {
        ModelCurves curves;
        double voltageTop = 5;    // V
        double currentTop = 0.5;  // A
        double impedanceTop = 10; // Ω
    };
    static DesignCurves designCurves(const BoxModel& model, const PlotDrive& drive);
    static VoltageCurves combine(const DesignParts<DesignCurves>& parts,
                                 const std::optional<PlotScale::Range>& fixedRange);

    // The model at the total nominal power P, its drive taken once.
    static Electrical at(const BoxModel& model, const NominalDrive& drive, double P, double f);
    // The same, taking the drive itself.
    static Electrical at(const BoxModel& model, double P, double f);
};
