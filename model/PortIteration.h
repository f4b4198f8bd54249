#pragma once

// Shared rules of the damped fixed-point iterations that find the port air
// velocity belonging to a drive voltage: v′ = v + ½·(target − v), stopped when
// a step is within tolerance of its result or after a fixed number of steps.
namespace PortIteration {

constexpr int maxIterations = 24;
constexpr double relaxation = 0.5;

// Absolute below 1 m/s, relative above.
inline double tolerance(double v)
{
    return v < 1 ? 1e-4 : 1e-4 * v;
}

inline double relaxed(double v, double target)
{
    return v + relaxation * (target - v);
}

} // namespace PortIteration
