#pragma once

#include "NominalDrive.h"
#include "PlotInputs.h"
#include "PlotScale.h"

#include <QPointF>
#include <QString>
#include <QVector>
#include <Qt>

// One port curve of the port air-velocity plot.
struct PortCurve {
    enum Kind { VentedPort = 0, FrontPort = 1, RearPort = 2 };

    int modelIndex = -1;
    int portKind = VentedPort;
    QString suffix; // appended to the model's name: "", " (front)" or " (rear)"
    Qt::PenStyle penStyle = Qt::SolidLine;
    double power = 0;       // W, total nominal power, before the filter
    NominalDrive drive;     // the model's amplifier voltage per watt
    QVector<QPointF> curve; // (frequency, m/s peak)
};

// The peak air velocity in the ports of vented and bandpass models, driven
// with the amplifier voltage of the nominal power (nominalDrive) passed
// through the model's subsonic filter.
class PortVelocityCurves {
public:
    static constexpr int scanPoints = 81;
    static constexpr int curvePoints = 501;

    bool drawable = false;
    PlotScale::Axis axis;
    QVector<PortCurve> curves; // in model order, front before rear

    static PortVelocityCurves compute(const PlotInputs& in);

    // One model's part (see computeCurves): its curves and the top they ask
    // of the automatic range.
    struct DesignCurves {
        QVector<PortCurve> curves; // their modelIndex set by combine
        double top = 1;            // m/s
    };
    static DesignCurves designCurves(const BoxModel& model, const PlotDrive& drive);
    static PortVelocityCurves combine(const DesignParts<DesignCurves>& parts,
                                      const std::optional<PlotScale::Range>& fixedRange);

    // The curves the models have, without their points.
    static QVector<PortCurve> curveList(const PlotInputs& in);
    // m/s peak in one port of the curve's kind at f for the total nominal
    // power P.
    static double velocityAt(const BoxModel& model, const NominalDrive& drive, int portKind,
                             double P, double f);
    // The same, taking the drive itself.
    static double velocityAt(const BoxModel& model, int portKind, double P, double f);
    // The velocities of every curve of curves[first, last), which are one
    // model's, at f: a bandpass design's front and rear port come from one
    // solve of its circuit.
    static void velocitiesAt(const BoxModel& model, const QVector<PortCurve>& curves, int first,
                             int last, double f, double* velocities);
    // The end of the run of curves of curves[first]'s model.
    static int modelCurvesEnd(const QVector<PortCurve>& curves, int first);
    // The distinct velocity limits of the ports of one model's curves, in
    // curve order, that lie within the axis.
    static QVector<double> limits(const QList<BoxModel>& models, const QVector<PortCurve>& curves,
                                  int modelIndex, const PlotScale::Axis& axis);

private:
    // The curves of one model, without their points.
    static QVector<PortCurve> curvesOf(const BoxModel& model, int modelIndex,
                                       const PlotDrive& drive);
};
