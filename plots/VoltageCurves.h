#pragma once

#include "PlotInputs.h"
#include "PlotScale.h"

#include <QPointF>
#include <QVector>

// The electrical side of every model at the drive power: RMS voltage, RMS
// current and the magnitude of the input impedance, the power first passed
// through the model's subsonic filter.
class VoltageCurves {
public:
    static constexpr int scanPoints = 61;
    static constexpr int curvePoints = 501;

    // One model at one frequency.
    struct Electrical {
        double Pf = 0; // W, the power left after the subsonic filter
        double Z = 0;  // Ω
        double V = 0;  // V RMS
        double I = 0;  // A RMS
    };

    struct ModelCurves {
        bool admitted = false;
        double power = 0; // W, before the filter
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

    // The power the plot drives a model with: the total power, or with
    // drivers on separate channels the share of one of them.
    static double drivePower(const PlotInputs& in, const BoxModel& model);
    static Electrical at(const BoxModel& model, double P, double f);
    // The voice-coil resistance the amplifier sees through the wiring.
    static double wiredResistance(const BoxModel& model);
};
