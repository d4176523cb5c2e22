// A renderer that draws nothing and remembers what it was asked to draw (tests).
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

// Keeps solid rectangles in full but only totals for quads, so a test can check a rectangle's
// place and colour but not a quad's.
struct RecordingRenderer : engine::Renderer {
    struct SolidRect {
        engine::AffineTransform nodeToWorld;
        engine::Rect rect;
        engine::Rgba color;
        engine::BlendFunc blend;
    };

    void drawQuads(engine::Texture*, const engine::Quad*, size_t count, engine::BlendFunc) override
    {
        // One call may carry many quads: a batch of 5 adds 5 here and 1 to drawCalls.
        quadCount += count;
        ++drawCalls;
    }
    void drawSolidRect(const engine::AffineTransform& nodeToWorld, const engine::Rect& rect,
                       engine::Rgba premultiplied, engine::BlendFunc blend) override
    {
        solidRects.push_back({nodeToWorld, rect, premultiplied, blend});
        ++drawCalls;
    }
    void flush() override { ++flushes; }
    unsigned getDrawCallCount() const override { return drawCalls; }
    // Clears the per-frame records, so tests read them after a frame and before the next; frames
    // and flushes keep counting across frames.
    void beginFrame() override
    {
        ++frames;
        drawCalls = 0;
        solidRects.clear();
        quadCount = 0;
    }

    std::vector<SolidRect> solidRects; // since the last beginFrame
    size_t quadCount = 0;
    unsigned drawCalls = 0, frames = 0, flushes = 0;
};
