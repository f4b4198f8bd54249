#pragma once

// Values every formula shares. C++17 has no std::numbers, hence our own π.
namespace Physics {

constexpr double pi = 3.14159265358979323846;

// The fixed air of the datasheet maths and the record's own Vas, so that a
// datasheet's numbers never depend on the user's air settings; the
// modeller keeps this air's stiffness ρ·c² and follows speedOfSound.
constexpr double airDensity = 1.2; // kg/m³
constexpr double soundSpeed = 344; // m/s

} // namespace Physics
