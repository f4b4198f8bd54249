#pragma once

#include "BoxModel.h"
#include "NominalDrive.h"
#include "PlotScale.h"

#include <QList>

#include <algorithm>
#include <optional>

// How a model takes part in a plot that drives it at the plot's power:
// admitted when it can be simulated, with its total nominal power and the
// drive of that power.
struct DrivenModel {
    bool admitted = false;
    double power = 0; // W, total nominal power, before the filter
    NominalDrive drive;
};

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

    DrivenModel driven(const BoxModel& model) const
    {
        if (!model.canSimulate())
            return {};
        return {true, totalPower(model), nominalDrive(model)};
    }
};
