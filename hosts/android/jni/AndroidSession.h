// The Android host's one game: the EngineSession the renderer's natives drive, made when the
// first surface comes with the paths the Java side gave. Rendering thread only.
#pragma once

#include "hosts/common/EngineSession.h"

#include <string>

namespace android_host {

// The session once the first surface started it, else null. It lives until the process ends
// (the JVM may exit at any moment, so nothing is torn down).
pocketclinic::host::EngineSession* session();

// The assets folder and the app's private folder, both ending with a slash. Taken until the
// session starts; afterwards the session keeps the folders it locked.
void setPaths(const std::string& resources, const std::string& writable);

// A surface exists, width × height pixels: the first starts the game, a later one (a re-created
// context) restores the GL state and the same game goes on.
void surfaceCreated(int width, int height);
// The surface changed size; before the game it is ignored (the first surface brings the size).
void surfaceChanged(int width, int height);

// The activity goes to the background (its GL context may go with it), or comes back. Before
// the game exists the last of them is kept, and the game starts in that state.
void enterBackground();
void enterForeground();

} // namespace android_host
