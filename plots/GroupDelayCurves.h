#pragma once

#include "PlotInputs.h"
#include "PlotScale.h"

#include <QPointF>
#include <QVector>

// The group delay of every model's acoustic output, in ms, with the delay of
// its subsonic filter added; small signal, so the drive power plays no part.
class GroupDelayCurves {
public:
    static constexpr int rangePoints = 201;
    static constexpr int curvePoints = 501;

    struct ModelCurves {
        bool admitted = false;    // drawn, in the legend and the read-out
        bool portsCancel = false; // admitted, but radiating nothing, so without a delay
        QVector<QPointF> curve;   // (frequency, ms)
    };

    bool drawable = false;
    PlotScale::Axis axis;
    QVector<ModelCurves> models; // one per input model, in list order

    static GroupDelayCurves compute(const PlotInputs& in);

    // One model's part (see computeCurves): its curve, not yet cut at the
    // axis, and the top it asks of the automatic range. The drive is not
    // read.
    struct DesignCurves {
        ModelCurves curves;
        double top = 10; // ms
    };
    static DesignCurves designCurves(const BoxModel& model, const PlotDrive& drive);
    static GroupDelayCurves combine(const DesignParts<DesignCurves>& parts,
                                    const std::optional<PlotScale::Range>& fixedRange);

    static bool isAdmitted(const BoxModel& model);
};
