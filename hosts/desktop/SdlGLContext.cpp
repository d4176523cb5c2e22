// Window and context creation: ES 2.0 first, the desktop fallback second.
#include "hosts/desktop/SdlGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define POCKET_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POCKET_LSAN 1
#endif
#endif
#if POCKET_LSAN
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <string>

namespace pocketclinic::host {

namespace {

// Fits width × height into the display's usable area, keeping the shape.
void fitToDisplay(int* width, int* height)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leave room for the window's frame.
    double room = std::min(double(usable.w) * 0.95 / *width, double(usable.h) * 0.92 / *height);
    if (room >= 1) return;
    engine::log("window %dx%d does not fit the display; shown at %.0f%%", *width, *height, room * 100);
    *width = std::max(1, int(*width * room));
    *height = std::max(1, int(*height * room));
}

void requestES()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void requestDesktop()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

#if POCKET_LSAN
// SDL_Quit unloads the GL driver before the leak checker of sanitizer builds looks at the heap:
// what the driver kept would show as leaks from nameless code that no suppression can match.
// In those builds the driver stays mapped until the process ends.
void keepDriverMapped()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("/dri/") != std::string::npos ||
                name.find("libgallium") != std::string::npos || name.find("_mesa.so") != std::string::npos)
                dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void keepDriverMapped() {}
#endif

} // namespace

std::unique_ptr<SdlGLContext> SdlGLContext::create(const char* title, int width, int height, std::string* error)
{
    fitToDisplay(&width, &height);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::unique_ptr<SdlGLContext> context(new SdlGLContext());
    for (bool es : {true, false}) {
        es ? requestES() : requestDesktop();
        context->m_window =
            SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!context->m_window) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        context->m_context = SDL_GL_CreateContext(context->m_window);
        if (context->m_context) {
            context->m_es = es;
            break;
        }
        *error = std::string("no GL context: ") + SDL_GetError();
        SDL_DestroyWindow(context->m_window);
        context->m_window = nullptr;
        if (es) engine::log("no OpenGL ES 2.0 context (%s); trying desktop OpenGL", SDL_GetError());
    }
    if (!context->m_context) return nullptr;
    keepDriverMapped();
    SDL_GL_MakeCurrent(context->m_window, context->m_context);
    // Vertical sync where there is one; the host paces frames itself otherwise.
    SDL_GL_SetSwapInterval(1);
    return context;
}

SdlGLContext::~SdlGLContext()
{
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
}

bool SdlGLContext::makeCurrent()
{
    return SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

int SdlGLContext::bufferAge() const
{
    // SDL makes GLX or EGL contexts as the platform suits; only EGL's surfaces tell their age.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE || eglGetCurrentContext() == EGL_NO_CONTEXT) return 0;
    static const bool reportsAge = [display] {
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        return extensions && (std::strstr(extensions, "EGL_EXT_buffer_age") || std::strstr(extensions, "EGL_KHR_partial_update"));
    }();
    EGLint age = 0;
    if (!reportsAge || !eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &age)) return 0;
    return int(age);
}

void SdlGLContext::swapBuffers()
{
    SDL_GL_SwapWindow(m_window);
}

engine::Size SdlGLContext::getFramebufferSize() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return engine::Size(float(w), float(h));
}

float SdlGLContext::pixelsPerPointX() const
{
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    return w > 0 ? float(pw) / float(w) : 1.0f;
}

float SdlGLContext::pixelsPerPointY() const
{
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    return h > 0 ? float(ph) / float(h) : 1.0f;
}

} // namespace pocketclinic::host
