// Fullscreen for the desktop window, with and without a window manager, and the size the window
// really has.
//
// With a window manager, fullscreen is asked of it (SDL's desktop fullscreen). A bare X session
// (a kiosk, a test display) has none to ask: SDL then reports the display's size while the window
// stays as it was. There the window is moved and sized over the display by hand instead. Either
// way F11 returns to the window left: its place and size are kept when fullscreen starts.
#pragma once

#include <SDL.h>

namespace pocketclinic::host {

// The window's size in pixels as the display server has it (on X11 asked of the server, which
// answers after the requests before it); SDL's drawable size elsewhere.
void realWindowSize(SDL_Window* window, int* width, int* height);

class Fullscreen {
public:
    // `window` is not owned and outlives this object.
    explicit Fullscreen(SDL_Window* window) : m_window(window) {}

    void set(bool full);
    void toggle() { set(!m_full); }
    bool isFull() const { return m_full; }
    // Whether the last switch was done by hand (no window manager).
    bool byHand() const { return m_byHand; }

private:
    SDL_Window* m_window;
    bool m_full = false;
    bool m_byHand = false;
    SDL_Rect m_windowed{0, 0, 0, 0}; // the window left, in screen points
};

} // namespace pocketclinic::host
