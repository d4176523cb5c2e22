// The few calls a host makes into what it runs: the game's entries, or the engine demo's.
#pragma once

namespace pocketclinic::host {

struct AppEntryPoints {
    // The drawing surface exists (pixels) and its GL context is current. The first call starts
    // the app; a later call follows a re-created context: GL state is rebuilt, the scene goes on.
    void (*nativeInit)(int widthPixels, int heightPixels);
    // The app goes to the background (frame loop stopped, music paused), and comes back.
    void (*enterBackground)();
    void (*enterForeground)();
    // The album's answer to a save: non-zero when the picture was saved.
    void (*pictureDidSave)(int saved);
};

// The game, through its application delegate.
AppEntryPoints gameEntryPoints();
// The engine demo scene (a menu, a button, a draggable sprite, a label).
AppEntryPoints demoEntryPoints();

} // namespace pocketclinic::host
