// The desktop window and its GL context, made by SDL and seen by the engine as its GLContext:
// OpenGL ES 2.0 where the driver offers it, else a desktop OpenGL 2.1 context (whose drivers
// accept the same GLSL ES 1.00 shaders).
#pragma once

#include "engine/render/GLContext.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace pocketclinic::host {

class SdlGLContext : public engine::GLContext {
public:
    // A resizable, high-DPI aware window of `width` × `height` screen points (shrunk, keeping its
    // shape, when the display is smaller) with its context made current. SDL's video subsystem
    // must be initialised. Null, with `error` set, when no context can be had.
    static std::unique_ptr<SdlGLContext> create(const char* title, int width, int height, std::string* error);
    ~SdlGLContext() override;
    SdlGLContext(const SdlGLContext&) = delete;
    SdlGLContext& operator=(const SdlGLContext&) = delete;

    bool makeCurrent() override;
    void swapBuffers() override;
    // The drawable's size in pixels (larger than the window's size in points on high-DPI screens).
    engine::Size getFramebufferSize() const override;
    unsigned getWindowFramebuffer() const override { return 0; }

    // How many swaps ago the back buffer was last drawn (EGL's buffer age, where SDL's context is
    // an EGL one that reports it); 0 when its contents are unknown.
    int bufferAge() const;

    SDL_Window* window() const { return m_window; }
    // Whether the context is OpenGL ES (false: the desktop fallback).
    bool isES() const { return m_es; }
    // Pixels per window point along x and y (1 without high-DPI scaling).
    float pixelsPerPointX() const;
    float pixelsPerPointY() const;

private:
    SdlGLContext() = default;

    SDL_Window* m_window = nullptr;   // owned
    SDL_GLContext m_context = nullptr; // owned
    bool m_es = true;
};

} // namespace pocketclinic::host
