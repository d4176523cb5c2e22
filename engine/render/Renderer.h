// What nodes draw through: batched textured quads and plain coloured quads, in world (design) space.
// The GLES2 implementation lives in engine/render/gles2/; a null renderer may stand in where
// nothing is drawn.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Texture;

// GL blend factors (GL_ONE, GL_ONE_MINUS_SRC_ALPHA, ...), source then destination.
struct BlendFunc {
    uint32_t src;
    uint32_t dst;
    constexpr bool operator==(const BlendFunc&) const = default;

    // The GL factor values, for code that does not include GL headers.
    static constexpr uint32_t kZero = 0;                  // GL_ZERO
    static constexpr uint32_t kOne = 1;                   // GL_ONE
    static constexpr uint32_t kSrcAlpha = 0x0302;         // GL_SRC_ALPHA
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303; // GL_ONE_MINUS_SRC_ALPHA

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

// Where drawing lands: the world rectangle `world` (design units) fills the viewport (pixels,
// origin bottom-left) of the GL framebuffer `framebuffer`.
struct RenderView {
    unsigned framebuffer = 0;
    int x = 0, y = 0, width = 0, height = 0;
    Rect world;
};

// What one frame drew, since beginFrame(). Fill is in pixels of the views drawn into (the window
// and render textures), counted only while fill counting is on.
// With damage tracking, fill counts only what was drawn inside the frame's damage.
struct FrameStats {
    unsigned drawCalls = 0;
    unsigned long quads = 0;
    double blendedPixels = 0, opaquePixels = 0;
    // Window pixels that differ from the frame before (all of them without damage tracking).
    double damagedPixels = 0;
    // Whether the window was drawn: false for a frame that changed nothing (nothing to present).
    bool windowDrawn = true;
};

// A damage check found a partial frame unlike a full repaint: the first pixel that differs
// (window pixels, origin top-left) and what the frame drew topmost there.
struct DamageMismatch {
    int x = 0, y = 0;
    std::string node;
};

// One frame's GL work as the renderer issued it, for replaying it with nothing of the engine in
// between (the frame report compares the two). Texture and framebuffer names are only valid while
// the frame's textures live: replay right after capturing.
struct FrameCapture {
    struct Step {
        enum class Kind { View, Clear, Draw, Scissor } kind = Kind::Draw;
        RenderView view;                  // View; Scissor: x, y, width, height (width 0: off)
        RgbaF color;                    // Clear (premultiplied)
        unsigned texture = 0;             // Draw: 0 for colour-only quads
        bool textured = false;
        BlendFunc blend = {1, 0x0303};
        std::vector<Vertex> vertices;     // Draw: four a quad
    };
    std::vector<Step> steps;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Queues quads already in world space. Consecutive quads with the same texture and blend
    // function are drawn in one call. `texture` may be null for untextured (colour-only) quads.
    virtual void drawQuads(Texture* texture, const Quad* quads, size_t count, BlendFunc blend) = 0;
    // A rectangle of the node's own space, filled with a premultiplied colour.
    virtual void drawSolidRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba premultiplied,
                               BlendFunc blend) = 0;
    // Sends what is queued to GL.
    virtual void flush() = 0;

    // Draw calls issued since the last beginFrame(); benchmarks read it.
    virtual unsigned getDrawCallCount() const = 0;
    // The frame's counts so far; renderers that count nothing report their draw calls only.
    virtual FrameStats getFrameStats() const { return {getDrawCallCount()}; }
    // Counting each quad's pixels costs a little per quad; off unless a frame report asks for it.
    virtual void setFillCounting(bool on) { (void)on; }
    // While set, every view, clear and draw call is also appended to `capture` (not owned; null
    // stops). replay() issues a capture's GL calls again, as a bare loop would, and returns once
    // they are queued; the caller waits with glFinish to time them. Renderers without GL do nothing.
    virtual void setCapture(FrameCapture* capture) { (void)capture; }
    virtual void replay(const FrameCapture& capture) { (void)capture; }
    // Starts a frame on the window: resets the draw-call count, binds the window framebuffer with
    // the scene runner's design-to-pixel mapping (scale and viewport origin) and clears it to the
    // clear colour.
    virtual void beginFrame() = 0;
    // Ends the window frame begun by beginFrame(): sends what is queued to GL. True when the
    // window has a new frame to present; false when damage tracking found nothing changed and
    // nothing was drawn (the host then leaves the shown frame as it is: no swap).
    virtual bool endFrame()
    {
        flush();
        return true;
    }

    // --- damage tracking (renderers that cannot track draw every frame whole) ---
    // On: window quads are kept until endFrame(), compared with the frame before, and only the
    // pixels that differ are drawn again (scissored; quads wholly outside them are skipped). The
    // host turning it on agrees to present nothing when endFrame() returns false.
    virtual void setDamageTracking(bool on) { (void)on; }
    // How old the window buffer about to be drawn is, in presented frames: 1 when it holds the
    // last one (an offscreen framebuffer), 2 or more for swapped buffers whose age the platform
    // reports, 0 when its contents are unknown (every changed frame is then drawn whole). Set
    // before each frame.
    virtual void setWindowBufferAge(int age) { (void)age; }
    // The window's pixels may be gone (uncovered, restored): the next frame is drawn whole.
    virtual void invalidateWindow() {}
    // Checking: every tracked frame is read back, drawn again whole and compared; a difference
    // is kept for takeDamageMismatch(). Slow; for tests.
    virtual void setDamageChecking(bool on) { (void)on; }
    virtual std::optional<DamageMismatch> takeDamageMismatch() { return std::nullopt; }
    // While checking, nodes say who draws what follows (names a quad a mismatch lands on).
    virtual bool wantsNodeNames() const { return false; }
    virtual void setNodeName(std::string name) { (void)name; }

    // Render targets (render textures): flushes, then draws into `view` until popView(), which
    // flushes and returns to the view before. Views nest. The defaults (for renderers that draw
    // nothing) only keep the stack.
    virtual void pushView(const RenderView& view) { m_views.push_back(view); }
    virtual void popView()
    {
        if (!m_views.empty()) m_views.pop_back();
    }
    virtual RenderView getView() const { return m_views.empty() ? RenderView{} : m_views.back(); }
    // Whether what is drawn now lands in the window (no render texture's view is pushed).
    virtual bool drawsWindow() const { return m_views.empty(); }
    // What was drawn into the current view since it was pushed, in its texture coordinates (u, v
    // in [0, 1], v = 0 its bottom row): false when nothing was. Renderers that do not know say all.
    virtual bool drawnInView(Rect* changed) const
    {
        *changed = Rect(0, 0, 1, 1);
        return true;
    }
    // Flushes, then clears the whole bound framebuffer to a premultiplied colour.
    virtual void clear(const RgbaF& premultiplied) { (void)premultiplied; }
    // The colour beginFrame() clears the window to (black by default).
    virtual void setClearColor(const RgbaF& color) { (void)color; }
    // After a new GL context is current: forgets cached GL state and objects of the old one and
    // makes its shaders and buffers again.
    virtual void contextRecreated() {}

private:
    std::vector<RenderView> m_views;
};

} // namespace engine
