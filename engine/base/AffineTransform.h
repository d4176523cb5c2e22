// 2D affine transforms: [x' y'] = [x y] * [a b; c d] + [tx ty].
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, positive clockwise (y up), as node rotation is.
    static AffineTransform rotationDegrees(float degrees);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (for directions and sizes).
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The smallest axis-aligned rectangle holding the transformed rectangle.
    Rect apply(const Rect& r) const;

    // `this` first, then `then`: result.apply(p) == then.apply(this->apply(p)).
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform inverse() const;
    bool operator==(const AffineTransform&) const = default;
};

} // namespace engine
