#pragma once

#include "NominalDrive.h"
#include "PlotInputs.h"
#include "PlotScale.h"

#include <QPointF>
#include <QString>
#include <QVector>
#include <Qt>

// The peak excursion of one cone in mm for every model that can be
// simulated, driven with the amplifier voltage of the nominal power
// (nominalDrive) passed through the model's subsonic filter.
class ExcursionCurves {
public:
    static constexpr int scanPoints = 81;
    static constexpr int curvePoints = 501;

    struct ModelCurves : DrivenModel {
        QVector<QPointF> curve;
    };

    bool drawable = false;
    PlotScale::Axis axis;
    QVector<ModelCurves> models; // one per input model, in list order

    static ExcursionCurves compute(const PlotInputs& in);

    // One model's part (see computeCurves): its curve, not yet cut at the
    // axis, and the top it asks of the automatic range.
    struct DesignCurves {
        ModelCurves curves;
        double top = 1; // mm
    };
    static DesignCurves designCurves(const BoxModel& model, const PlotDrive& drive);
    static ExcursionCurves combine(const DesignParts<DesignCurves>& parts,
                                   const std::optional<PlotScale::Range>& fixedRange);

    // mm peak at f for the total nominal power P, filtered.
    static double excursionAt(const BoxModel& model, const NominalDrive& drive, double P, double f);
    // The same, taking the drive itself.
    static double excursionAt(const BoxModel& model, double P, double f);

    // The Xmax (dashed) and Xlim (dotted) lines of a model that fit the axis.
    struct Limit {
        double mm = 0;
        Qt::PenStyle style = Qt::DashLine;
    };
    static QVector<Limit> limitLines(const BoxModel& model, const PlotScale::Axis& axis);

    // "4.50 mm  (75% Xmax)  (50% Xlim)"
    static QString readoutText(double x, double xmax, double xlim);
};
