// The GL ES 2.0 renderer: quads batched into one draw call per run of one texture, one blend
// function and one shader; orthographic projection per view; cached GL state.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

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

    void pushView(const RenderView& view) override;
    void popView() override;
    RenderView getView() const override { return m_view; }
    void clear(const RgbaF& premultiplied) override;
    void setClearColor(const RgbaF& color) override { m_clearColor = color; }
    void contextRecreated() override;

    // The view beginFrame() uses: the current context's window framebuffer, the director's scale
    // and viewport origin (one pixel per unit before a design resolution is set).
    static RenderView windowView();
    // GL defaults the director restores after a new context: blending on, depth test off.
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
    void drawVertices(Program program, unsigned texture, BlendFunc blend, const std::vector<Vertex>& vertices);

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
    RgbaF m_clearColor{0, 0, 0, 1};
    FrameStats m_stats;
    bool m_countFill = false;
    FrameCapture* m_capture = nullptr; // not owned; set by a frame report for one frame
};

} // namespace engine
