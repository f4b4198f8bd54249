#pragma once

#include "NominalDrive.h"
#include "PlotInputs.h"
#include "PlotScale.h"
#include "SystemResults.h"

#include <QPointF>
#include <QString>
#include <QVector>
#include <Qt>

#include <limits>

// The SPL at 1 m of every model against frequency at the drive power, with
// the subsonic filter applied; what the SPL response plot draws. The power is
// nominal: the level at P W is the 1 W level + 10·log10 P, and the port
// compression of ported designs is that of the amplifier voltage
// √(P·R_nominal).
class ResponseCurves {
public:
    static constexpr int rangePoints = 301;
    static constexpr int curvePoints = 501;
    static constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

    // Levels of one model at one frequency in dB; NaN where there is none.
    // For vented designs the parts are cone and port, for sixth-order
    // bandpass designs front and rear port.
    struct Levels {
        double main = noValue;
        double first = noValue;
        double second = noValue;
    };

    // How one model takes part, and its curves as (frequency, dB) points.
    struct ModelCurves {
        bool inRange = false;  // its values set the automatic range
        bool hasCurve = false; // it is drawn
        bool inLegend = false;
        bool inHover = false;
        double totalPower = 0; // W, nominal
        NominalDrive drive;
        double reference = 0;     // vented: the mass-controlled output, where the curve reads
                                  // η₀'s level; bandpass: the small-signal peak of the curve
                                  // as drawn, where the passband level is set
        bool portsCancel = false; // a bandpass design that radiates nothing: drawn are
                                  // its ports' curves alone
        SystemFigures figures;    // of the model, which its levels and markers read
        QVector<QPointF> main;
        QVector<QPointF> first;
        QVector<QPointF> second;
    };

    bool drawable = false;
    PlotScale::Axis axis;
    QVector<ModelCurves> models; // one per input model, in list order

    static ResponseCurves compute(const PlotInputs& in);

    // One model's part (see computeCurves): its curves and the extremes of
    // its range pass.
    struct DesignCurves {
        ModelCurves curves;
        double lowest = 1e9;
        double highest = -1e9;
    };
    static DesignCurves designCurves(const BoxModel& model, const PlotDrive& drive);
    static ResponseCurves combine(const DesignParts<DesignCurves>& parts,
                                  const std::optional<PlotScale::Range>& fixedRange);

    // The level of a model at f: a vented curve's normalised by reference
    // (see ModelCurves), a bandpass curve's the circuit's at the drive;
    // figures are the model's, P is its total nominal power, drive the
    // model's drive.
    static Levels levelsAt(const BoxModel& model, const SystemFigures& figures,
                           const NominalDrive& drive, double P, double reference, double f);
    // The same, working out the figures and the drive itself.
    static Levels levelsAt(const BoxModel& model, double P, double reference, double f);
    // The main level of levelsAt without the subsonic filter: what the box
    // gives at P, port compression included, as the limits of maxPowerAt
    // count the power.
    static double boxLevelAt(const BoxModel& model, const SystemFigures& figures,
                             const NominalDrive& drive, double P, double reference, double f);
    // The highest level of a model's curve at the total nominal power P, the
    // subsonic filter and port compression included, over the whole search,
    // 1 Hz to 20 kHz: the largest of the passband sweep's points, refined
    // between its neighbours. NaN where the model has no curve to peak: it
    // takes no part in the range, or its ports cancel.
    static double peakLevel(const BoxModel& model, double P);
    // The reference level of the ±3 dB lines: sensitivity plus the power.
    static double referenceLevel(const SystemFigures& figures, double P);
    // 10·log10(P), or 0 when there is no power.
    static double powerLevel(double P);

    // The vertical markers of the highlighted model: tuning, −3 dB point
    // and, for vented boxes, the second pipe resonance.
    struct Marker {
        double frequency = 0;
        QString label;
        int alpha = 255;
        double width = 1;
        Qt::PenStyle style = Qt::DashLine;
        double labelOffset = 0; // label top below the plot top, px
    };
    static QVector<Marker> markers(const BoxModel& model, const SystemFigures& figures);

    // The reference level of the highlighted model with its ±3 dB lines,
    // those that lie within the axis.
    enum class ReferenceKind { Plus3, Reference, Minus3 };
    struct ReferenceLine {
        ReferenceKind kind;
        double level = 0;
        QString label;
    };
    static QVector<ReferenceLine> referenceLines(const SystemFigures& figures, double P,
                                                 const PlotScale::Axis& axis);

private:
    // How a model at the total nominal power P takes part (see ModelCurves),
    // without its curves.
    static ModelCurves takingPart(const BoxModel& model, double P);
    // levelsAt behind a filter of gain G in dB and power gain G²: the
    // circuit is solved at the power that passes the filter, P·G², so the
    // port compresses at the drive it really gets.
    static Levels levelsWithGain(const BoxModel& model, const SystemFigures& figures,
                                 const NominalDrive& drive, double P, double reference, double f,
                                 double G, double powerGain);
};
