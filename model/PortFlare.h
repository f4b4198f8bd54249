#pragma once

// What the flare of a port group (0 straight, 1 one end flared, 2 both ends
// flared; any other value straight) does to the port.

// Factor of the air-velocity loss term of the port branch in air of
// 1.2 kg/m³: ½·ρ·ξ with the loss coefficient ξ 1, 0.6 and 0.2.
double portFlareLossFactor(int flare);
// The same in the air of the current speed of sound: the pressure lost to
// the flow, ½·ρ·ξ·v², grows with the air's density.
double portFlowLoss(int flare);

// Peak air velocity in m/s above which the port is taken to chuff.
double portVelocityLimit(int flare);
