#pragma once

// What the flare of a port group (0 straight, 1 one end flared, 2 both ends
// flared; any other value straight) does to the port.

// Factor of the air-velocity loss term of the port branch.
double portFlareLossFactor(int flare);

// Peak air velocity in m/s above which the port is taken to chuff.
double portVelocityLimit(int flare);
