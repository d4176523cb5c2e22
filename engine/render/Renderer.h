// What nodes draw through: batched textured quads and plain coloured quads, in world (design) space.
// The GLES2 implementation lives in engine/render/gles2/; a null renderer may stand in where
// nothing is drawn.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Texture2D;

// GL blend factors (GL_ONE, GL_ONE_MINUS_SRC_ALPHA, ...), source then destination.
struct BlendFunc {
    uint32_t src;
    uint32_t dst;
    constexpr bool operator==(const BlendFunc&) const = default;

    // Premultiplied "over": (ONE, ONE_MINUS_SRC_ALPHA).
    static const BlendFunc kPremultiplied;
    // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), for straight-alpha sources.
    static const BlendFunc kStraight;
    // Blending off: (ONE, ZERO).
    static const BlendFunc kDisable;
};

// One vertex: world position (design units), premultiplied colour, texture coordinates.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// Four vertices: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Queues quads already in world space. Consecutive quads with the same texture and blend
    // function are drawn in one call. `texture` may be null for untextured (colour-only) quads.
    virtual void drawQuads(Texture2D* texture, const Quad* quads, size_t count, BlendFunc blend) = 0;
    // A rectangle of the node's own space, filled with a premultiplied colour.
    virtual void drawSolidRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B premultiplied,
                               BlendFunc blend) = 0;
    // Sends what is queued to GL.
    virtual void flush() = 0;

    // Draw calls issued since the last beginFrame(); benchmarks read it.
    virtual unsigned getDrawCallCount() const = 0;
    virtual void beginFrame() = 0;
};

} // namespace engine
