// The Android host's session: options from the Java side's paths, the surface, the lifecycle.
#include "hosts/android/jni/AndroidSession.h"

#include "engine/base/Log.h"
#include "hosts/android/jni/JavaServices.h"
#include "hosts/android/jni/Surface.h"

namespace android_host {

namespace {

using pocketclinic::host::EngineSession;
using pocketclinic::host::HostOptions;

struct HostState {
    std::string resources, writable;
    bool pausedEarly = false;         // a pause came before the game did
    EngineSession* session = nullptr; // never destroyed: the JVM may exit at any time
};

HostState& state()
{
    static HostState* s = new HostState(); // lives to the process's end, like the session
    return *s;
}

} // namespace

EngineSession* session()
{
    return state().session;
}

void setPaths(const std::string& resources, const std::string& writable)
{
    HostState& s = state();
    if (s.session) return;
    s.resources = resources;
    s.writable = writable;
}

void surfaceCreated(int width, int height)
{
    HostState& s = state();
    if (!prepareSurface(width, height)) {
        engine::log("android host: no GL context; the game waits for a surface");
        return;
    }
    if (s.session) {
        s.session->contextRecreated(width, height);
        return;
    }
    HostOptions options;
    options.width = width;
    options.height = height;
    options.assetsDir = s.resources;
    options.dataDir = s.writable;
    // Pictures decode on workers while a scene's fade runs. The renderer draws every frame whole:
    // the Java side's view swaps after each frame, whatever its buffer then holds.
    options.loadAhead = true;
    s.session = new EngineSession(options, pocketclinic::host::gameEntryPoints(), javaServices());
    if (s.pausedEarly) s.session->enterBackground(false);
    std::string error;
    if (!s.session->start(width, height, &error)) engine::log("android host: %s", error.c_str());
}

void surfaceChanged(int width, int height)
{
    resizeSurface(width, height);
    if (EngineSession* game = state().session) game->resize(width, height);
}

void enterBackground()
{
    HostState& s = state();
    if (s.session) s.session->enterBackground(true);
    else s.pausedEarly = true;
}

void enterForeground()
{
    HostState& s = state();
    if (s.session) s.session->enterForeground();
    else s.pausedEarly = false;
}

} // namespace android_host
