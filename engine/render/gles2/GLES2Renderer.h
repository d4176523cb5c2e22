// The GL ES 2.0 renderer: quads batched into one draw call per run of one texture, one blend
// function and one shader; orthographic projection per view; cached GL state.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <map>
#include <vector>

namespace engine {

class GLES2Renderer : public Renderer {
public:
    // Needs a current GL context; makes its shaders and buffers at once.
    GLES2Renderer();
    ~GLES2Renderer() override;

    void drawQuads(Texture* texture, const Quad* quads, size_t count, BlendFunc blend) override;
    void drawSolidRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba premultiplied,
                       BlendFunc blend) override;
    void flush() override;
    unsigned getDrawCallCount() const override { return m_stats.drawCalls; }
    FrameStats getFrameStats() const override { return m_stats; }
    void setFillCounting(bool on) override { m_countFill = on; }
    void setCapture(FrameCapture* capture) override { m_capture = capture; }
    void replay(const FrameCapture& capture) override;
    void beginFrame() override;
    bool endFrame() override;
    void setDamageTracking(bool on) override;
    void setWindowBufferAge(int age) override { m_bufferAge = age; }
    void invalidateWindow() override { m_lastView = RenderView{}; }
    void setDamageChecking(bool on) override { m_checking = on; }
    std::optional<DamageMismatch> takeDamageMismatch() override;
    bool wantsNodeNames() const override { return m_checking && m_recording; }
    void setNodeName(std::string name) override;

    void pushView(const RenderView& view) override;
    void popView() override;
    RenderView getView() const override { return m_view; }
    bool drawsWindow() const override { return m_viewStack.empty(); }
    void clear(const RgbaF& premultiplied) override;
    bool drawnInView(Rect* changed) const override;
    void setClearColor(const RgbaF& color) override { m_clearColor = color; }
    void contextRecreated() override;

    // The view beginFrame() uses: the current context's window framebuffer, the scene runner's scale
    // and viewport origin (one pixel per unit before a design resolution is set).
    static RenderView windowView();
    // GL defaults the scene runner restores after a new context: blending on, depth test off.
    static void setGLDefaults();

    // Most quads in one draw call (16-bit indices).
    static constexpr size_t kMaxQuadsPerBatch = 16384;

private:
    enum Program { kTextured, kColored, kProgramCount };

    void createGLObjects();
    void forgetStateCache();
    void destroyGLObjects();
    void applyView();
    void useProgram(Program program);
    void bindTexture(unsigned name);
    void setBlend(BlendFunc blend);
    void countFill(const Quad* quads, size_t count, BlendFunc blend);
    void setProjection(Program program, const Rect& world);
    void drawVertices(Program program, unsigned texture, BlendFunc blend, const Vertex* vertices, size_t count);
    void countFill(const Quad* quads, size_t count, BlendFunc blend, const Rect& clip);

    // --- the tracked window frame ---
    void recordQuads(Texture* texture, const Quad* quads, size_t count, BlendFunc blend);
    void clearFramebuffer(const RgbaF& premultiplied);
    void setScissor(const PixelRect* rect);
    // Draws the recorded frame inside `rects` (each cleared first); fills the frame's counts.
    void drawRecorded(const std::vector<PixelRect>& rects);
    void drawRun(size_t run, const PixelRect& rect, bool whole, std::vector<Quad>& scratch);
    PixelRect pixelBox(const Quad& quad) const;
    Rect worldRect(const PixelRect& rect) const;
    // `drawn`: the frame drew into the window (else it holds what the last check left there).
    void checkFrame(bool drawn);

    // Batch being built.
    std::vector<Vertex> m_vertices;
    RefPtr<Texture> m_batchTexture;
    Program m_batchProgram = kTextured;
    BlendFunc m_batchBlend = BlendFunc::kPremultiplied;

    // GL objects (of context generation m_generation).
    unsigned m_generation = 0;
    unsigned m_programs[kProgramCount] = {};
    int m_projectionLocation[kProgramCount] = {};
    unsigned m_projectionSerial[kProgramCount] = {};
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;

    // Cached GL state.
    int m_currentProgram = -1;
    int m_blendEnabled = -1;
    BlendFunc m_blend{~0u, ~0u};

    RenderView m_view;
    unsigned m_viewSerial = 1;
    std::vector<RenderView> m_viewStack;
    // What was drawn into each view of the stack (the current one last), in its world units.
    struct Drawn {
        bool any = false, all = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Drawn m_drawn;
    std::vector<Drawn> m_drawnStack;
    void noteDrawn(const Quad* quads, size_t count);
    RgbaF m_clearColor{0, 0, 0, 1};
    FrameStats m_stats;
    bool m_countFill = false;
    FrameCapture* m_capture = nullptr; // not owned; set by a frame report for one frame

    // A run of recorded window quads with one texture, blend function and shader.
    struct Run {
        RefPtr<Texture> texture;   // holds it until the frame is drawn
        Program program;
        BlendFunc blend;
        size_t first, count;         // in m_frameQuads
    };
    bool m_tracking = false;
    bool m_recording = false;        // between beginFrame and endFrame, with tracking on
    bool m_checking = false;
    int m_bufferAge = 0;
    std::vector<Run> m_runs;
    std::vector<Quad> m_frameQuads;
    std::vector<PixelRect> m_frameBoxes;
    std::vector<uint32_t> m_frameNodes;   // index into m_nodeNames, while checking
    std::vector<std::string> m_nodeNames;
    RgbaF m_frameClear;
    FrameDamage m_damage;
    // What the last presented frame was drawn with; any change redraws the whole window.
    RenderView m_lastView;
    unsigned m_lastGeneration = 0;
    RgbaF m_lastClear{-1, -1, -1, -1};
    std::optional<DamageMismatch> m_mismatch;
    std::vector<uint8_t> m_checkedPixels; // the window as the last check's full repaint left it
    // Texture serial → the content version the last presented frame drew (this frame's, while
    // it is compared): a texture drawn into since damages only what changed in it.
    std::map<uint64_t, uint64_t> m_lastVersions, m_frameVersions;
    PixelRect mappedChange(const Quad& quad, const Rect& uv, const Texture& texture) const;
};

} // namespace engine
