#pragma once

#include "BoxModel.h"
#include "PlotScale.h"

#include <QList>

#include <algorithm>
#include <optional>

// What a plot computes its curves from: copies of the models, the drive
// power and the usable fixed Y range.
struct PlotInputs {
    QList<BoxModel> models;
    double power = 1;            // W
    bool powerPerDriver = false; // power is per driver, not for the whole box
    std::optional<PlotScale::Range> fixedRange;

    // The nominal power fed to the whole design (see PlotBase::totalPower).
    double totalPower(const BoxModel& model) const
    {
        return powerPerDriver ? power * std::max(1, model.numDrivers) : power;
    }
};
