// Colours: three and four bytes (0–255), four floats (0–1).
#pragma once

#include <cstdint>

namespace engine {

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb&) const = default;

    static constexpr Rgb white() { return {255, 255, 255}; }
    static constexpr Rgb black() { return {0, 0, 0}; }
};

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba&) const = default;
};

struct RgbaF {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr RgbaF() = default;
    constexpr RgbaF(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each byte is divided by 255: 0 gives 0, 51 gives about 0.2 and 255 gives exactly 1.
    constexpr explicit RgbaF(Rgba c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Just the three colour bytes are scaled; alpha is stored as given, without a clamp, so it has
    // to be in 0–1 already: passing 255 would store 255.
    constexpr RgbaF(Rgb c, float alpha) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(alpha) {}
    constexpr bool operator==(const RgbaF&) const = default;
};

} // namespace engine
