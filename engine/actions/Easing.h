// Easing curves: plain functions from linear time t in [0, 1] to eased time, 0 at 0 and exactly
// 1 at 1. `rate` is the power of the curve (2 quadratic, 3 cubic; 1 is linear).
#pragma once

#include <functional>

namespace engine {

using EasingFunction = std::function<float(float)>;

namespace easing {

float linear(float t);
// Starts slowly: t^rate.
float in(float t, float rate);
// Ends slowly: t^(1/rate).
float out(float t, float rate);
// Slow at both ends, t^rate on each half mirrored about (0.5, 0.5).
float inOut(float t, float rate);

} // namespace easing
} // namespace engine
