// The GL context the JNI library draws with.
#include "hosts/android/jni/Surface.h"

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/gles2/HeadlessGLContext.h"

#include <EGL/egl.h>

#include <memory>

namespace android_host {

namespace {

// The context some other code (the Java renderer's GL thread) made current; the engine only
// draws into its window framebuffer, which the other code presents.
class CurrentEGLContext : public engine::GLContext {
public:
    bool makeCurrent() override { return eglGetCurrentContext() != EGL_NO_CONTEXT; }
    void swapBuffers() override {}
    engine::Size getFramebufferSize() const override { return m_size; }
    unsigned getWindowFramebuffer() const override { return 0; }
    void setSize(int width, int height)
    {
        m_size = engine::Size(static_cast<float>(width), static_cast<float>(height));
    }

private:
    engine::Size m_size;
};

// Live for the rest of the process once made (the session draws with them to the end).
struct SurfaceState {
    std::unique_ptr<engine::HeadlessGLContext> ownContext;
    std::unique_ptr<CurrentEGLContext> foreignContext;
};

SurfaceState& state()
{
    static SurfaceState* s = new SurfaceState(); // never destroyed: the JVM may exit at any time
    return *s;
}

} // namespace

bool prepareSurface(int width, int height)
{
    SurfaceState& s = state();
    engine::GLContext* context = nullptr;
    if (s.ownContext) {
        context = s.ownContext.get();
    } else if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        if (!s.foreignContext) s.foreignContext = std::make_unique<CurrentEGLContext>();
        s.foreignContext->setSize(width, height);
        context = s.foreignContext.get();
    } else {
        s.ownContext = engine::HeadlessGLContext::create(width, height);
        if (!s.ownContext) return false;
        context = s.ownContext.get();
    }
    if (engine::GLContext::getCurrent() != context) engine::GLContext::setCurrent(context);
    return true;
}

void resizeSurface(int width, int height)
{
    // A headless context of our own keeps the size it was made with: it only stands in for a
    // device's surface in tests.
    if (SurfaceState& s = state(); s.foreignContext && width > 0 && height > 0) s.foreignContext->setSize(width, height);
}

void dropSurface()
{
    SurfaceState& s = state();
    engine::GLContext::setCurrent(nullptr);
    s.ownContext.reset(); // unbinds and destroys it
}

} // namespace android_host
