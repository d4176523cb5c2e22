/*
 * Provides OpenGL ES 2.0 rendering without a window system: an offscreen framebuffer backed by one
 * colour renderbuffer plays the part of the window. Creation goes from the shared EGL display to a
 * context, makes it current and only then builds the framebuffer, since GL calls act on whatever
 * context the thread has current. Resizing depends on the same rule, so this context must be
 * current when it is called. Each object owns its context and GL names, while the display is never
 * terminated here.
 */
#include "engine/render/gles2/HeadlessGLContext.h"

#include "engine/base/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace engine {
namespace {

// One display for the process: eglTerminate would take every context of it down at once.
EGLDisplay surfacelessDisplay()
{
    // The lambda runs once, on the first call, and its result is kept even when it is
    // EGL_NO_DISPLAY: after a failure, later calls get the same answer without a retry.
    static EGLDisplay display = [] {
        EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) {
            auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                eglGetProcAddress("eglGetPlatformDisplayEXT"));
            if (getDisplay) d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        if (d == EGL_NO_DISPLAY) {
            log("headless GL: no surfaceless EGL display");
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) {
            log("headless GL: eglInitialize failed (0x%x)", eglGetError());
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int width, int height)
{
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("headless GL: no GL ES API");
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // The attribute list leaves out EGL_SURFACE_TYPE, whose default still asks for window support,
    // so a display may match nothing. count then stays 0 and the context is made without a config,
    // which needs EGL_KHR_no_config_context.
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("headless GL: eglCreateContext failed (0x%x)", eglGetError());
        return nullptr;
    }
    // From here the destructor does the clean-up: an early return below drops result, and with it
    // the context and the GL names made so far.
    std::unique_ptr<HeadlessGLContext> result(new HeadlessGLContext());
    result->m_display = display;
    result->m_context = context;
    if (!result->makeCurrent() || !result->createFramebuffer(width, height)) return nullptr;
    return result;
}

HeadlessGLContext::~HeadlessGLContext()
{
    if (!m_context) return;
    EGLDisplay display = m_display;
    // GL names can be deleted only through their own context; with another one current, these
    // calls would hit that context's objects of the same number.
    if (eglGetCurrentContext() == m_context) {
        if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
        if (m_colorBuffer) glDeleteRenderbuffers(1, &m_colorBuffer);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, m_context);
    // Frees the thread's hold on the driver state of the context.
    eglReleaseThread();
}

bool HeadlessGLContext::makeCurrent()
{
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        log("headless GL: eglMakeCurrent failed (0x%x)", eglGetError());
        return false;
    }
    return true;
}

Size HeadlessGLContext::getFramebufferSize() const { return Size(float(m_width), float(m_height)); }

bool HeadlessGLContext::resize(int width, int height)
{
    if (width == m_width && height == m_height) return true;
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_colorBuffer);
    m_framebuffer = m_colorBuffer = 0;
    return createFramebuffer(width, height);
}

bool HeadlessGLContext::createFramebuffer(int width, int height)
{
    if (width <= 0 || height <= 0) {
        log("headless GL: bad window size %d x %d", width, height);
        return false;
    }
    glGenRenderbuffers(1, &m_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    // RGBA8 (GL_OES_rgb8_rgba8), so the window can be read back without loss.
    glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8_OES */, width, height);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("headless GL: window framebuffer %d x %d incomplete", width, height);
        return false;
    }
    m_width = width;
    m_height = height;
    // Attaching a framebuffer does not change the viewport, so it has to follow each new size
    // here.
    glViewport(0, 0, width, height);
    // New renderbuffer storage has undefined contents, so the window starts as opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void HeadlessGLContext::swapBuffers()
{
    if (m_finishOnSwap) glFinish();
}

} // namespace engine
