// Fullscreen by the window manager where there is one, by hand where there is none.
#include "hosts/desktop/Fullscreen.h"

#include "engine/base/Log.h"

#include <SDL_syswm.h>
#ifdef POCKET_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace pocketclinic::host {

namespace {

#ifdef POCKET_X11
// Switches a window in and out of fullscreen, through the window manager or, on X11 without one,
// by removing the border and covering the display. Fullscreen::set() stores the windowed place and
// size and the way chosen before it changes anything, and leaving fullscreen relies on all three.
// realWindowSize() supplies the size both for that record and for the closing log line.
bool x11Of(SDL_Window* window, Display** display, Window* xwindow)
{
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the struct the caller was built with, and the
    // call fails unless it is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return true;
}

// An EWMH window manager names its check window on the root window; a bare X server has none.
bool hasWindowManager(Display* display)
{
    // True means look up only: if no client has ever created this atom, the answer is None and
    // there can be no such manager.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // Xlib returns Success for a missing property as well, with type None and count 0, so the type
    // and count must be checked too.
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}
#endif

// Whether fullscreen can be asked of a window manager.
bool managed(SDL_Window* window)
{
#ifdef POCKET_X11
    Display* display = nullptr;
    Window xwindow = 0;
    if (x11Of(window, &display, &xwindow)) return hasWindowManager(display);
#else
    (void)window;
#endif
    // Reached when the window is not an X11 one, or in builds without X11 support: SDL's own
    // fullscreen is then used.
    return true;
}

} // namespace

void realWindowSize(SDL_Window* window, int* width, int* height)
{
#ifdef POCKET_X11
    Display* display = nullptr;
    Window xwindow = 0;
    XWindowAttributes attributes;
    // Asks the X server itself, since SDL's record of the size can lag until it has handled the
    // window's events.
    if (x11Of(window, &display, &xwindow) && XGetWindowAttributes(display, xwindow, &attributes) &&
        attributes.width > 0 && attributes.height > 0) {
        *width = attributes.width;
        *height = attributes.height;
        return;
    }
#endif
    SDL_GL_GetDrawableSize(window, width, height);
}

void Fullscreen::set(bool full)
{
    // Also protects the saved geometry: a second set(true) would otherwise record the fullscreen
    // size as the windowed one.
    if (full == m_full) return;
    if (full) {
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        realWindowSize(m_window, &m_windowed.w, &m_windowed.h);
        m_byHand = !managed(m_window);
        if (!m_byHand) {
            if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                engine::log("fullscreen: %s", SDL_GetError());
                // m_full is still false here, so the next request tries to enter fullscreen again.
                return;
            }
        } else {
            SDL_Rect display;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &display) != 0) {
                engine::log("fullscreen: %s", SDL_GetError());
                return;
            }
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            // A display's origin need not be 0,0: for a second one with bounds 1920,0 1280x1024,
            // the window moves to 1920,0 and becomes 1280x1024.
            SDL_SetWindowPosition(m_window, display.x, display.y);
            SDL_SetWindowSize(m_window, display.w, display.h);
            SDL_RaiseWindow(m_window);
        }
        m_full = true;
    } else {
        if (!m_byHand && SDL_SetWindowFullscreen(m_window, 0) != 0) engine::log("fullscreen: %s", SDL_GetError());
        // Back to the window left, whoever made it fullscreen (a manager may not restore it).
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
        m_full = false;
    }
    int w = 0, h = 0;
    // The size is read back from the window, so the log shows what it has rather than what was
    // asked for.
    realWindowSize(m_window, &w, &h);
    engine::log("fullscreen: %s%s, window %dx%d", m_full ? "on" : "off", m_byHand ? " (no window manager)" : "", w, h);
}

} // namespace pocketclinic::host
