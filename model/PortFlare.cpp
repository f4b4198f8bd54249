/*
 * Maps a port group's flare code to its flow-loss factor and its chuffing velocity limit; codes
 * other than 1 and 2 take the straight port's values.
 */
#include "PortFlare.h"

#include "SpeedOfSound.h"

double portFlareLossFactor(int flare)
{
    switch (flare) {
    case 1:
        return 0.36;
    case 2:
        return 0.12;
    default:
        return 0.6;
    }
}

double portFlowLoss(int flare)
{
    return portFlareLossFactor(flare) * airDensity() / Physics::airDensity;
}

double portVelocityLimit(int flare)
{
    switch (flare) {
    case 1:
        return 22.0;
    case 2:
        return 28.0;
    default:
        return 17.0;
    }
}
