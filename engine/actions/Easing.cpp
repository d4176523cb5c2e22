/*
 * Computes stateless power curves over linear progress.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {

float linear(float t) { return t; }

float in(float t, float rate) { return std::pow(t, rate); }

float out(float t, float rate) { return std::pow(t, 1 / rate); }

float inOut(float t, float rate)
{
    // Doubling gives each half its own unit range: at rate 2, 0.75 becomes 1.5 and yields 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

} // namespace engine::easing
