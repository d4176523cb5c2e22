// The engine as a host runs it: command-line options applied (writable directory, pinned clock,
// seeded generators), the GLES2 renderer on the host's context, the app started through its
// entries, and frames stepped one at a time. The host owns the GL context and the services.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/KeyDispatcher.h"
#include "hosts/common/AppEntryPoints.h"
#include "hosts/common/HostOptions.h"

#include <memory>
#include <string>

namespace clinic {
class PlatformServices;
}

namespace engine {
class GLES2Renderer;
}

namespace pocketclinic::host {

class HostServices;

class EngineSession {
public:
    // The clock a seeded run starts from (seconds since the epoch), plus the seed.
    static constexpr double kSeededEpoch = 1600000000.0;

    // Applies the options at once: the writable directory (when given), the clock and the
    // generators (with a seed). `services` must outlive the session. The data folder is locked for
    // the rest of the process; when another game holds it, one line says so and this session
    // plays without saving (savingOff()).
    EngineSession(const HostOptions& options, AppEntryPoints entry, HostServices& services);
    // The same with services that answer on their own (Android's go to the Java side): nothing of
    // theirs is pumped, and kiosk and --lang do not apply.
    EngineSession(const HostOptions& options, AppEntryPoints entry, clinic::PlatformServices& services);
    // Ends the running scenes and drops the caches and the renderer; the context must still be current.
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // With the host's GL context current: makes the renderer and starts the app on a surface of
    // width × height pixels. False, with `error` set, when nothing could be started.
    bool start(int widthPixels, int heightPixels, std::string* error);
    // One frame of `dt` seconds: what the services have due (album answers, dialogs), then the
    // scene runner's frame. A pinned clock advances by `dt`.
    void runFrame(float dt);
    // After the host destroyed its context and made a new one current: the app's native
    // initialisation runs again and rebuilds the GL state.
    void contextRecreated(int widthPixels, int heightPixels);
    // The window's drawable changed size. Ignored before start() (which brings the first size) and
    // for an empty drawable (a window folded away).
    void resize(int widthPixels, int heightPixels);

    // Input, in view pixels (origin top-left), each finger with its own id; a cancel when the
    // platform takes the touches away.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void touch(TouchPhase phase, int finger, engine::Vec2 viewPoint);
    // Back or Menu to every keypad delegate; whether one of them took it.
    bool key(engine::KeypadKey key);
    // One accelerometer sample in g (face up and still: 0, 0, -1).
    void accelerate(float x, float y, float z);

    // The app goes to the background (frame loop stopped, music paused) and comes back. Either
    // may come before start(): the last of them is kept and the app starts in that state. With
    // `contextMayGo`, what GL cannot make again (render textures' contents) is read back first,
    // for a platform that may destroy the context while the app is away.
    void enterBackground(bool contextMayGo);
    void enterForeground();
    bool started() const { return m_started; }

    // With strict assets: prints the files the game asked for that do not exist, and returns
    // false when there were any. Otherwise true.
    bool checkAssets() const;

    const AppEntryPoints& entry() const { return m_entry; }
    // The host's recording services, or null for services that answer on their own.
    HostServices* hostServices() { return m_hostServices; }
    long frames() const { return m_frames; }
    // The renderer, once start() made it; owned by the session.
    engine::GLES2Renderer* renderer() const { return m_renderer.get(); }
    bool savingOff() const { return m_savingOff; }

private:
    EngineSession(const HostOptions& options, AppEntryPoints entry, HostServices* hostServices);
    void claimDataFolder();

    HostOptions m_options;
    AppEntryPoints m_entry;
    HostServices* m_hostServices; // not owned; outlives the session (null: nothing to pump)
    std::unique_ptr<engine::GLES2Renderer> m_renderer;
    bool m_pinnedClock = false;
    double m_clock = 0; // the pinned clock, seconds
    long m_frames = 0;
    bool m_savingOff = false;
    bool m_started = false;
};

} // namespace pocketclinic::host
