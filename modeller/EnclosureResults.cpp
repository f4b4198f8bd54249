// The designs' figures, what the six plots are fed, the drive power
// shared by the four power plots, the fixed plot ranges and the speed of sound.
#include "EnclosureWidget.h"

#include "ExcursionPlot.h"
#include "GroupDelayPlot.h"
#include "MaxSplPlot.h"
#include "PortVelocityPlot.h"
#include "ResponsePlot.h"
#include "SpinBoxes.h"
#include "SystemResults.h"
#include "VoltagePlot.h"

#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

void EnclosureWidget::computeResults(int row)
{
    if (row < 0 || row >= designList.size())
        return;
    designList.setFigures(row, systemFigures(designList.at(row)));
    // Written for incomplete inputs too: their figures read "–" rather than
    // the last design's.
    if (row == designList.current())
        writeResultLabels(designList.at(row), designList.figuresAt(row));
}

void EnclosureWidget::computeAllResults()
{
    for (int row = 0; row < designList.size(); ++row)
        computeResults(row);
}

void EnclosureWidget::refreshPlots()
{
    QList<BoxModel> shown;
    int highlight = -1;
    const QList<BoxModel>& models = designList.designs();
    for (int i = 0; i < models.size(); ++i) {
        if (!models[i].visible)
            continue;
        if (i == designList.current())
            highlight = shown.size();
        // Plots see the driver with its added mass, as the figures were computed.
        shown.append(withAddedMass(models[i]));
    }
    for (PlotBase* plot :
         std::initializer_list<PlotBase*>{responsePlot, groupDelayPlot, voltagePlot, excursionPlot,
                                          portVelocityPlot, maxSplPlot})
        plot->setModels(shown, highlight);
}

void EnclosureWidget::onPowerChanged(double watts)
{
    for (PlotBase* plot : std::initializer_list<PlotBase*>{voltagePlot, excursionPlot,
                                                           portVelocityPlot, responsePlot})
        plot->setPower(watts);
    // All four bars show the one power; blocked, so no other bar's handler
    // runs. The bar being typed in is left alone: written back while it is
    // typed, "5." would turn into "5.0" and the next digit land after it.
    for (NoScrollSpinBox* spin :
         {voltagePowerSpin, excursionPowerSpin, portVelocityPowerSpin, splPowerSpin}) {
        if (spin == sender())
            continue;
        const QSignalBlocker blocker(spin);
        spin->setValue(watts);
    }
}

void EnclosureWidget::setPerDriverMode(bool perDriver)
{
    const std::pair<QRadioButton*, QRadioButton*> bars[] = {
        {splPerDriverRadio, splTotalRadio},
        {voltagePerDriverRadio, voltageTotalRadio},
        {excursionPerDriverRadio, excursionTotalRadio},
        {portVelocityPerDriverRadio, portVelocityTotalRadio}};
    for (const auto& [perDriverRadio, totalRadio] : bars) {
        if (!perDriverRadio || !totalRadio)
            continue;
        const QSignalBlocker a(perDriverRadio);
        const QSignalBlocker b(totalRadio);
        (perDriver ? perDriverRadio : totalRadio)->setChecked(true);
    }
    for (PlotBase* plot : std::initializer_list<PlotBase*>{responsePlot, voltagePlot, excursionPlot,
                                                           portVelocityPlot})
        if (plot)
            plot->setPowerPerDriver(perDriver);
}

void EnclosureWidget::setPlotRanges(const PlotRanges& r)
{
    ranges = r;
    const auto apply = [](PlotBase* plot, const std::optional<double>& lo,
                          const std::optional<double>& hi) {
        if (PlotRanges::isFixed(lo, hi))
            plot->setYRange(*lo, *hi);
        else
            plot->clearYRange();
    };
    apply(responsePlot, ranges.splMin, ranges.splMax);
    apply(groupDelayPlot, ranges.gdMin, ranges.gdMax);
    apply(voltagePlot, ranges.voltMin, ranges.voltMax);
    apply(excursionPlot, ranges.excMin, ranges.excMax);
}

void EnclosureWidget::setSpeedOfSound(double c)
{
    // A NaN passes a plain "c <= 0" test; it must not reach the formulas.
    if (!std::isfinite(c) || c <= 0)
        return;
    speedOfSound = c;
    computeAllResults();
    updatePortLength();
    refreshPlots();
}
