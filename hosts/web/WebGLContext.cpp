// The engine's offscreen-window context, in the browser: a WebGL 1 context on the page's canvas,
// whose drawing buffer is the window (framebuffer 0). The play-script player and the live page
// both draw through it; what is drawn is what the page shows.
#include "engine/render/gles2/HeadlessGLContext.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cstdint>

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handleOf(void* p) { return EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(reinterpret_cast<intptr_t>(p)); }

} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int width, int height)
{
    std::unique_ptr<HeadlessGLContext> context(new HeadlessGLContext());
    if (!context->createFramebuffer(width, height)) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = true;
    attributes.antialias = false;
    attributes.premultipliedAlpha = true;
    // Screenshots (the page's and the script's) read the picture after the frame was shown.
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attributes);
    if (handle <= 0) {
        log("gl: the browser gives no WebGL context (%d)", int(handle));
        return nullptr;
    }
    context->m_context = reinterpret_cast<void*>(intptr_t(handle));
    if (!context->makeCurrent()) return nullptr;
    return context;
}

HeadlessGLContext::~HeadlessGLContext()
{
    if (m_context) emscripten_webgl_destroy_context(handleOf(m_context));
    m_display = nullptr; // EGL's, unused here
    m_colorBuffer = 0;
}

bool HeadlessGLContext::makeCurrent()
{
    return m_context && emscripten_webgl_make_context_current(handleOf(m_context)) == EMSCRIPTEN_RESULT_SUCCESS;
}

// The browser shows the frame when the page's code returns; the script player's frames wait for
// the GL work as the native player's do, so their timings mean the same.
void HeadlessGLContext::swapBuffers()
{
    if (m_finishOnSwap) glFinish();
}

Size HeadlessGLContext::getFramebufferSize() const
{
    return Size(float(m_width), float(m_height));
}

bool HeadlessGLContext::resize(int width, int height)
{
    return createFramebuffer(width, height);
}

bool HeadlessGLContext::createFramebuffer(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    if (emscripten_set_canvas_element_size(kCanvas, width, height) != EMSCRIPTEN_RESULT_SUCCESS) {
        log("gl: the page has no canvas");
        return false;
    }
    m_width = width;
    m_height = height;
    m_framebuffer = 0;
    return true;
}

} // namespace engine
