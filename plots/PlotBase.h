#pragma once

#include "BoxModel.h"
#include "PlotInputs.h"
#include "PlotPainting.h"
#include "PlotScale.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QVector>
#include <QWidget>

#include <memory>
#include <optional>

class QPainter;

// The widget base of the enclosure plots: the models to draw, the highlighted
// one, the drive power, the hover frequency and an optional fixed Y range,
// and the frame every plot paints itself in (background, logarithmic
// frequency axis from 10 Hz to 1 kHz, grid, labels, titles, axis lines,
// empty state). Each plot computes its curves from the model copies and
// paints them; it keeps each design's curves while nothing they depend on
// changed (see CurvePlot).
class PlotBase : public QWidget {
    Q_OBJECT

public:
    PlotBase(int minimumHeight, double defaultPower, QWidget* parent);

    void setModels(const QList<BoxModel>& models, int activeIndex);
    void clearModels();
    void setYRange(double min, double max);
    void clearYRange();
    void setPower(double watts);
    void setPowerPerDriver(bool perDriver);

    // The nominal power fed to the whole design: power × drivers when power
    // is given per driver. The amplifier's voltage is that of this power into
    // the design's R_nominal (nominalDrive), the same at every frequency.
    double totalPower(const BoxModel& model) const;

    // What the plot was fed.
    const QList<BoxModel>& plottedModels() const { return models; }
    int highlightedIndex() const { return activeIndex; }
    double drivePower() const { return power; }
    bool isPowerPerDriver() const { return powerPerDriver; }
    std::optional<double> fixedYMin() const { return yMin; }
    std::optional<double> fixedYMax() const { return yMax; }
    double hoverFrequencyHz() const { return hoverFrequency; }

    // The rectangle the plot draws in, for the current widget size.
    QRectF plotRect() const;

    // Everything painted under the highlighted design is kept as an image
    // and reused while it would be painted the same; off, every paint draws
    // everything (for comparing the two).
    void setPaintLayerEnabled(bool enabled);
    // How many times that image was painted since the plot was made.
    quint64 paintLayersBuilt() const { return layersBuilt; }

    QSize sizeHint() const override;

protected:
    // Every plot paints in this order: the background, its axes, then the
    // empty-state hint when it has nothing to draw, else what lies under the
    // highlighted design (paintUnderHighlight: the other designs' curves and
    // whatever comes before them), then the highlighted design's curves and
    // what goes over them (paintHighlightAndOverlays: legend, markers, hover
    // read-out). The second part starts with antialiasing on and the label
    // font; it must not read the painter state the first part left.
    void paintEvent(QPaintEvent* event) final;
    virtual void paintAxes(QPainter& p, const QRectF& r) const = 0;
    virtual bool hasCurves() const = 0;
    virtual QString emptyStateHint() const = 0;
    virtual void paintUnderHighlight(QPainter& p, const QRectF& r) const = 0;
    virtual void paintHighlightAndOverlays(QPainter& p, const QRectF& r) const = 0;
    void changeEvent(QEvent* event) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A legend row's whole name as its tooltip, where the row shows it cut.
    bool event(QEvent* event) override;

    void setRightMargin(double margin);

    // Whether the highlighted index names a model of the list.
    bool hasHighlight() const;
    bool isHighlighted(int index) const { return hasHighlight() && index == activeIndex; }
    // Model indices in drawing order: the others in list order, then the
    // highlighted one on top.
    QVector<int> drawingOrder() const;
    // The model's plot colour, or a series colour when it has none, as it
    // is drawn: made to read on this plot's background.
    QColor modelColor(int index) const;
    // Every curve the plot draws, as the polyline it is stroked along.
    virtual QList<QPolygonF> drawnCurves(const QRectF& r) const = 0;
    // Those curves on a grid over r, for placing the legend and the labels
    // where they cover least; kept while the curves and r stay.
    std::shared_ptr<const CurveCoverage> curveCoverage(const QRectF& r) const;
    // The legend's rows: the plot's own, then each design it does not draw,
    // named, with why (leftOutNote).
    QList<LegendEntry> legendRows() const;
    virtual QList<LegendEntry> legendEntries() const = 0;
    // Why the plot does not draw design i, as the empty plot words it; empty
    // when it draws it. By default, the values it lacks for drawsDesign.
    virtual QString leftOutNote(int i) const;
    // Whether the plot takes design i in: by default, when it can be
    // simulated.
    virtual bool drawsDesign(int i) const { return models[i].canSimulate(); }
    // The legend where it covers the least of the curves: in a top corner,
    // the right one first when legendPrefersRight, else a bottom one; when
    // every corner would cover a curve, beside the plot area, which
    // plotRect narrows to leave it the room. The place is kept while the
    // curves, the legend and the widget's size stay.
    LegendLayout placedLegend() const;
    bool legendPrefersRight = true;

    // The fixed range when it can be used, else nothing (automatic range).
    std::optional<PlotScale::Range> fixedRange() const;
    // The power and its mode, as every model's curves read them.
    PlotDrive drive() const { return {power, powerPerDriver}; }

    // Curves computed at a stamp are current while none of the inputs they
    // depend on was set again and the speed of sound is unchanged; refreshes
    // the stamp when they are not. A plot that never uses the drive power
    // keeps its curves when only the power changes.
    struct CurveStamp {
        bool dependsOnPower = true;
        quint64 modelsSeen = 0;
        quint64 powerSeen = 0;
        quint64 rangeSeen = 0;
        double speedOfSound = 0;
        bool valid = false;
    };
    bool curvesCurrent(CurveStamp& stamp) const;

    // Frame painting, in the order a paintEvent uses it.
    void paintBackground(QPainter& p, const QRectF& r) const;
    QFont labelFont() const;
    void paintFrequencyGrid(QPainter& p, const QRectF& r) const;
    // The axis as painted along r's height: as many ticks as the label
    // font leaves room for.
    PlotScale::Axis shownAxis(const QRectF& r, const PlotScale::Axis& axis) const;
    // Horizontal grid lines and left-hand tick labels of a value axis.
    void paintValueGrid(QPainter& p, const QRectF& r, const PlotScale::Axis& axis) const;
    void paintFrequencyLabels(QPainter& p, const QRectF& r) const;
    void paintValueLabels(QPainter& p, const QRectF& r, const PlotScale::Axis& axis) const;
    // Grid lines and tick labels of the frequency axis and of one value axis,
    // in the label font.
    void paintGrid(QPainter& p, const QRectF& r, const PlotScale::Axis& axis) const;
    // A title rotated by −90° about centre, in a box as long as the plot is
    // high.
    void paintRotatedTitle(QPainter& p, const QRectF& r, const QPointF& centre,
                           const QString& title) const;
    void paintAxisTitles(QPainter& p, const QRectF& r, const QString& yTitle) const;
    void paintAxisLines(QPainter& p, const QRectF& r, bool rightEdge = false) const;
    // Grid, ticks, labels, titles and axis lines of a plot with one value axis.
    void paintFrame(QPainter& p, const QRectF& r, const PlotScale::Axis& axis,
                    const QString& yTitle) const;
    void paintEmptyState(QPainter& p, const QRectF& r, const QString& message) const;
    void paintHoverReadout(QPainter& p, const QRectF& r, const QList<HoverEntry>& entries) const;

    // The polyline through points (frequency, value) in value-axis terms;
    // values that cannot be drawn are skipped and their neighbours joined.
    // A curve's polyline is kept while the curve, r and the range stay, so a
    // repaint converts only the curves that changed.
    QPolygonF curvePolyline(const QRectF& r, const QVector<QPointF>& points, double vMin,
                            double vMax) const;
    // Strokes a curve as separate line pieces, dashes laid out along its
    // length: the painter rasters those many times faster than a joined
    // polyline of hundreds of points. Solid, dashed and dotted pens.
    static void strokeCurve(QPainter& p, const QPolygonF& curve, const QPen& pen);
    // A design's own curve: opaque and wide when highlighted, else thinner
    // and as translucent as lets it read on the plot.
    static QPen mainCurvePen(const QColor& color, bool highlighted);
    static QPen subCurvePen(const QColor& color, bool highlighted, Qt::PenStyle style);
    // Any other line in a design's colour: translucent at alpha, or as much
    // as still reads on the plot.
    static QColor lineColour(const QColor& color, int alpha);
    static QColor withAlpha(QColor color, int alpha);

    QList<BoxModel> models;
    int activeIndex = -1;
    double power;
    bool powerPerDriver = false;
    double hoverFrequency = -1;
    std::optional<double> yMin;
    std::optional<double> yMax;

private:
    static QPolygonF polylineOf(const QRectF& r, const QVector<QPointF>& points, double vMin,
                                double vMax);
    // Counts of the setter calls per kind of input, for the curve stamps.
    void inputsChanged(quint64& version);

    // Background, axes and everything under the highlighted design.
    void paintLayerContent(QPainter& p, const QRectF& r) const;
    // Draws the layer, painting it first when what it shows changed; false
    // when the painter's device cannot take an exact copy of it.
    bool drawPaintLayer(QPainter& p, const QRectF& r);
    // What the layer would show, recorded: the paint commands and the pixel
    // grid they would land on.
    QByteArray paintLayerKey(const QRectF& r, QImage::Format format, qreal dpr) const;

    // Where the legend was last placed, and for what: the curves' inputs,
    // the widget's size, margin and theme; and the plot rectangle that
    // leaves it.
    struct LegendPlace {
        quint64 models = 0, power = 0, range = 0;
        double speedOfSound = 0;
        QSize widget;
        double margin = 0;
        int mode = -1;
        bool valid = false;
        QRectF plot;
        LegendLayout legend;
    };
    const LegendPlace& legendPlacement() const;
    mutable LegendPlace legendPlace;
    // The coverage grid as last laid, and for what.
    struct CoverageKey {
        quint64 models = 0, power = 0, range = 0;
        double speedOfSound = 0;
        QRectF plot;
        QList<QPolygonF> lines;
    };
    mutable CoverageKey coverageKey;
    mutable std::shared_ptr<const CurveCoverage> coverage;
    // The legend as last painted, for its tooltips.
    mutable LegendLayout shownLegend;

    // The polylines of the curves last painted, by the curve's points (held,
    // so that their storage is not reused), with what they were laid for.
    struct KeptLine {
        QVector<QPointF> points;
        QRectF r;
        double vMin = 0, vMax = 0;
        QPolygonF line;
        quint64 paint = 0;
    };
    mutable QHash<const QPointF*, KeptLine> keptLines;
    mutable quint64 paintCount = 0;
    mutable qsizetype linesThisPaint = 0;

    bool layerEnabled = true;
    QImage layer;
    QByteArray layerKey;
    quint64 layersBuilt = 0;

    double rightMargin = PlotScale::defaultRightMargin;
    quint64 modelsVersion = 1;
    quint64 powerVersion = 1;
    quint64 rangeVersion = 1;
};
