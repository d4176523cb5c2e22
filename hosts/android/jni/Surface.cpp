// GL context and renderer for the JNI library.
#include "hosts/android/jni/Surface.h"

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/GLContext.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLES2Renderer.h"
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

// Live for the rest of the process once made (the renderer outlives any scene that draws).
struct SurfaceState {
    std::unique_ptr<engine::HeadlessGLContext> ownContext;
    std::unique_ptr<CurrentEGLContext> foreignContext;
    std::unique_ptr<engine::GLES2Renderer> renderer;
};

SurfaceState& state()
{
    static SurfaceState* s = new SurfaceState(); // never destroyed: the JVM may exit at any time
    return *s;
}

} // namespace

void prepareSurface(int width, int height)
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
        if (!s.ownContext) {
            engine::log("android host: no GL context; the game runs without drawing");
            return;
        }
        context = s.ownContext.get();
    }
    if (engine::GLContext::getCurrent() != context) engine::GLContext::setCurrent(context);

    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->setGLDefaultsHandler(&engine::GLES2Renderer::setGLDefaults);
    if (!s.renderer) {
        s.renderer = std::make_unique<engine::GLES2Renderer>();
        runner->setRenderer(s.renderer.get());
    }
    // Pictures decode on workers while a scene's fade runs (nativeRender uploads them). The
    // renderer draws every frame whole: the Java side's view swaps after each frame, whatever
    // its buffer then holds.
    engine::TextureCache::instance()->setLoadsAhead(true);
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
