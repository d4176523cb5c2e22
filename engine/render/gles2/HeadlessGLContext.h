// An EGL surfaceless GL ES 2.0 context (Mesa's surfaceless platform, llvmpipe without a GPU) with
// an offscreen framebuffer of any pixel size standing for the window.
#pragma once

#include "engine/render/GLContext.h"

#include <memory>

namespace engine {

class HeadlessGLContext : public GLContext {
public:
    // A context with a width × height window framebuffer, made current. Null (and a log line)
    // when EGL or GL ES 2.0 is not available.
    static std::unique_ptr<HeadlessGLContext> create(int width, int height);
    ~HeadlessGLContext() override;

    bool makeCurrent() override;
    // Waits until the frame's GL work is done, as a window's swap does: otherwise the driver queues
    // frames and drops them, and timings and memory mean nothing. Off with setFinishOnSwap(false).
    void swapBuffers() override;
    void setFinishOnSwap(bool on) { m_finishOnSwap = on; }
    Size getFramebufferSize() const override;
    unsigned getWindowFramebuffer() const override { return m_framebuffer; }

    // Replaces the window framebuffer by one of the new size (contents are lost).
    bool resize(int width, int height);

private:
    HeadlessGLContext() = default;
    bool createFramebuffer(int width, int height);

    void* m_display = nullptr;   // EGLDisplay
    void* m_context = nullptr;   // EGLContext
    unsigned m_framebuffer = 0;
    unsigned m_colorBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_finishOnSwap = true;
};

} // namespace engine
