// The GL ES 2.0 context the engine draws with, and the "window" framebuffer it presents.
// Hosts provide one (an SDL window, an EGL surfaceless context with an offscreen framebuffer) and
// make it current with setCurrent(); the engine never creates one itself.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Image;

class GLContext {
public:
    virtual ~GLContext();

    // Makes this context current on the calling thread.
    virtual bool makeCurrent() = 0;
    // Shows what was drawn into the window framebuffer (a no-op for offscreen windows).
    virtual void swapBuffers() = 0;
    // Size of the window framebuffer in pixels.
    virtual Size getFramebufferSize() const = 0;
    // GL name of the framebuffer that stands for the window (0 for a real window).
    virtual unsigned getWindowFramebuffer() const = 0;
    // Binds the window framebuffer.
    void bindWindowFramebuffer() const;

    // Reads the window framebuffer back: RGBA, rows top-down, width × height of the framebuffer.
    // Null if there is nothing to read.
    Image* readWindowPixels() const;

    // The context the engine draws with; not owned (the host keeps it alive while it is set).
    static void setCurrent(GLContext* context);
    static GLContext* getCurrent();
};

// Counts GL contexts: bumped whenever a new context takes over (setCurrent with another context
// than the current one, recoverGLContext). GL objects remember the generation they were made in and are not deleted
// through a later context, where their names may belong to something else.
unsigned glContextGeneration();
void bumpGLContextGeneration();

} // namespace engine
