// The desktop frame loop: SDL events to engine input, one frame, swap, pace.
#include "hosts/desktop/DesktopHost.h"

#include "engine/render/gles2/GLES2Renderer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/platform/audio/sdl/SdlAudio.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "game/app/Languages.h"
#include "game/app/GameSound.h"
#include "game/scenekit/ParentalGate.h"
#include "hosts/common/EngineSession.h"
#include "hosts/common/FrameReport.h"
#include "hosts/common/Jolt.h"
#include "hosts/desktop/DesktopServices.h"
#include "hosts/desktop/Fullscreen.h"
#include "hosts/headless/NodeQuery.h"
#include "hosts/headless/PlayScript.h"
#include "hosts/desktop/MouseShake.h"
#include "hosts/desktop/SdlGLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <deque>

using namespace clinic;
using namespace clinic::kit;

namespace pocketclinic::host {

namespace {

// SIGINT or SIGTERM: the operator or the system asks the game to end; it does at once (a kiosk's
// exit question is for the child at the window, not for them).
volatile std::sig_atomic_t g_stopSignalled = 0;
void stopOnSignal(int) { g_stopSignalled = 1; }

class DesktopLoop {
public:
    DesktopLoop(const HostOptions& options, SdlGLContext& context, EngineSession& session, DesktopServices& services,
                Fullscreen& fullscreen)
        : m_options(options), m_context(context), m_session(session), m_services(services), m_fullscreen(fullscreen)
    {
        const engine::Size drawable = m_context.getFramebufferSize();
        m_laidOutWidth = int(drawable.width);
        m_laidOutHeight = int(drawable.height);
        for (const std::string& name : options.tracePlaces) {
            ParseError error;
            std::optional<Script> parsed = parseScript("expect visible " + name, "--trace-places", &error);
            if (parsed && parsed->commands.size() == 1) m_tracedPlaces.push_back(parsed->commands[0].place);
            else engine::log("--trace-places: %s", error.message.c_str());
        }
        // A kiosk's "leave" also asks for a grown-up.
        m_services.exitQuestion().setGuardsLeaving(options.kiosk);
    }

    void run()
    {
        const double frequency = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        while (!m_quit && !g_stopSignalled) {
            if (m_options.frames >= 0 && m_session.frames() >= m_options.frames) break;
            SDL_Event event;
            if (m_background && SDL_WaitEventTimeout(&event, 100)) handle(event);
            // The events' handlers are the coming frame's input time, the pacing sleep is not.
            if (m_report) m_report->betweenFramesStart();
            while (SDL_PollEvent(&event)) handle(event);
            if (m_quit) break;

            const Uint64 now = SDL_GetPerformanceCounter();
            float dt = m_options.seed ? 1.0f / 60 : float(std::clamp(double(now - last) / frequency, 0.0, 0.1));
            last = now;

            deliverSample();
            if (engine::Renderer* renderer = m_session.renderer()) renderer->setWindowBufferAge(m_context.bufferAge());
            m_session.runFrame(dt);
            tracePlaces();
            // A frame that changed nothing leaves the shown one up: no swap (pace() keeps time).
            const bool changed = engine::SceneRunner::instance()->isWindowChanged();
            if (m_report) {
                // The report's GPU time: until this frame's GL work is done, before the swap waits
                // for the display.
                glFinish();
                m_report->frameDone();
            }
            if (changed) {
                if (!m_options.selftestShot.empty()) m_lastShot.reset(m_context.readWindowPixels());
                m_context.swapBuffers();
            }

            if (m_services.quitRequested()) m_quit = true;
            pace(now, frequency);
        }
    }

    // Not owned; set for --stats, cleared before the report goes.
    void setFrameReport(FrameReport* report) { m_report = report; }

    // Writes the last frame read back for --selftest-shot; false when there is none or it fails.
    bool saveSelftestShot() const
    {
        if (m_options.selftestShot.empty()) return true;
        return m_lastShot && m_lastShot->saveToFile(m_options.selftestShot, false);
    }

private:
    // While the exit question shows, the keys are its own and the game gets none.
    static void answerByKey(ExitQuestion& question, SDL_Keycode key)
    {
        switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            question.onKey(ExitQuestion::Key::Back);
            break;
        case SDLK_LEFT:
        case SDLK_UP:
            question.onKey(ExitQuestion::Key::Previous);
            break;
        case SDLK_RIGHT:
        case SDLK_DOWN:
        case SDLK_TAB:
            question.onKey(ExitQuestion::Key::Next);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            question.onKey(ExitQuestion::Key::Confirm);
            break;
        default:
            break;
        }
    }

    void toggleFullscreen()
    {
        m_fullscreen.toggle();
        relayout();
    }

    // Lays the game out for the size the window really has, when that is not the size it has.
    void relayout()
    {
        const engine::Size drawable = m_context.getFramebufferSize();
        const int w = int(drawable.width), h = int(drawable.height);
        if (w == m_laidOutWidth && h == m_laidOutHeight) return;
        m_laidOutWidth = w;
        m_laidOutHeight = h;
        m_session.resize(w, h);
        engine::log("layout: %dx%d", w, h);
    }

    // --trace-places: where the named places are in the window's pixels, whenever that changes.
    void tracePlaces()
    {
        if (m_tracedPlaces.empty() || m_session.frames() % 10 != 0) return;
        engine::SceneRunner* runner = engine::SceneRunner::instance();
        std::string line;
        for (const Place& place : m_tracedPlaces) {
            std::optional<NodeLocation> found = findPlace(runner->getRunningScene(), place);
            if (!found || !found->visible) continue;
            const engine::Vec2 at = runner->convertToUI(engine::Vec2(found->x, found->y));
            char text[96];
            std::snprintf(text, sizeof text, "%s%s at %.0f,%.0f", line.empty() ? "" : "; ", place.describe().c_str(),
                          at.x, at.y);
            line += text;
        }
        if (line == m_lastTrace) return;
        m_lastTrace = line;
        engine::log("places: %s (window %dx%d)", line.c_str(), m_laidOutWidth, m_laidOutHeight);
    }

    // The digit a key types for the parental gate (number row or keypad), or -1 for any other key.
    static int gateDigit(SDL_Keycode key)
    {
        if (key >= SDLK_0 && key <= SDLK_9) return int(key - SDLK_0);
        if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return int(key - SDLK_KP_1) + 1;
        if (key == SDLK_KP_0) return 0;
        return -1;
    }

    static bool isModifier(SDL_Keycode key)
    {
        switch (key) {
        case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
        case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_NUMLOCKCLEAR: case SDLK_CAPSLOCK:
            return true;
        default:
            return false;
        }
    }

    // Whether two or more keys besides `pressed` (and the modifiers) are down: a hand flat on the
    // keyboard or mashing it. One key still held is a quick typist's overlap and counts as
    // nothing; a hand rolled along the number row types only runs, which no answer is.
    static bool handOnKeys(SDL_Scancode pressed)
    {
        int count = 0, held = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int code = 0; code < count; ++code) {
            if (!state[code] || code == pressed) continue;
            if (!isModifier(SDL_GetKeyFromScancode(SDL_Scancode(code)))) ++held;
        }
        return held >= 2;
    }

    // Window points to view pixels.
    engine::Vec2 toView(int x, int y) const
    {
        return engine::Vec2(float(x) * m_context.pixelsPerPointX(), float(y) * m_context.pixelsPerPointY());
    }

    void handle(const SDL_Event& event)
    {
        engine::SceneRunner* runner = engine::SceneRunner::instance();
        switch (event.type) {
        case SDL_QUIT:
            // A kiosk is left only through the exit question, the window's close button included.
            if (m_options.kiosk) m_services.exitQuestion().request();
            else m_quit = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F11) {
                toggleFullscreen();
                break;
            }
            if (event.key.keysym.sym == SDLK_m) {
                GameSound::setMuted(!GameSound::isMuted());
                break;
            }
            if (ExitQuestion* question = m_services.exitQuestion().question()) {
                answerByKey(*question, event.key.keysym.sym);
                break;
            }
            // The parental gate judges every key a grown-up types; Escape and Backspace still close
            // it as Back, and the keys the host keeps (F11, M) are handled above.
            if (ParentalGate* gate = ParentalGate::shown()) {
                const SDL_Keycode key = event.key.keysym.sym;
                if (key != SDLK_ESCAPE && key != SDLK_BACKSPACE && key != SDLK_AC_BACK && !isModifier(key)) {
                    gate->enterDigit(handOnKeys(event.key.keysym.scancode) ? -1 : gateDigit(key));
                    break;
                }
            }
            switch (event.key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_AC_BACK:
                m_session.key(engine::KeypadKey::Back);
                break;
            case SDLK_F1:
            case SDLK_MENU:
            case SDLK_APPLICATION:
                m_session.key(engine::KeypadKey::Menu);
                break;
            case SDLK_s:
                jolt();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_fingerDown) {
                m_fingerDown = true;
                m_finger = toView(event.button.x, event.button.y);
                runner->getTouchDispatcher()->touchBegan(m_finger);
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_fingerDown && (event.motion.state & SDL_BUTTON_LMASK)) {
                m_finger = toView(event.motion.x, event.motion.y);
                runner->getTouchDispatcher()->touchMoved(m_finger);
            }
            if (m_shake.feed(double(event.motion.timestamp) / 1000.0, float(event.motion.x),
                             (event.motion.state & SDL_BUTTON_RMASK) != 0))
                jolt();
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_fingerDown) {
                m_fingerDown = false;
                m_finger = toView(event.button.x, event.button.y);
                runner->getTouchDispatcher()->touchEnded(m_finger);
            }
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            toBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            toForeground();
            break;
        default:
            break;
        }
    }

    void handleWindow(const SDL_WindowEvent& event)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            relayout();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            relayout();
            // The system may have lost what the window showed: the next frame is drawn whole.
            if (engine::Renderer* renderer = m_session.renderer()) renderer->invalidateWindow();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            toBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            toForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger that cannot be followed any more is cancelled, not lifted.
            if (m_fingerDown) {
                m_fingerDown = false;
                engine::SceneRunner::instance()->getTouchDispatcher()->touchCancelled(m_finger);
            }
            break;
        default:
            break;
        }
    }

    void toBackground()
    {
        if (m_background) return;
        m_background = true;
        m_session.enterBackground(false);
    }

    void toForeground()
    {
        if (!m_background) return;
        m_background = false;
        m_session.enterForeground();
    }

    void jolt()
    {
        m_samples.clear();
        for (const AccelSample& s : kJoltSamples) m_samples.push_back(s);
    }

    // One sample a frame, as a phone's accelerometer streams them: the jolt's, or the device at rest.
    void deliverSample()
    {
        AccelSample s = kRestSample;
        if (!m_samples.empty()) {
            s = m_samples.front();
            m_samples.pop_front();
        }
        m_session.accelerate(s.x, s.y, s.z);
    }

    // Keeps to the scene runner's frame interval when the swap does not wait for the display.
    void pace(Uint64 frameStart, double frequency)
    {
        const double interval = engine::SceneRunner::instance()->getAnimationInterval();
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) / frequency;
        if (spent + 0.001 < interval) SDL_Delay(Uint32((interval - spent) * 1000));
    }

    const HostOptions& m_options;
    SdlGLContext& m_context;
    EngineSession& m_session;
    DesktopServices& m_services;
    Fullscreen& m_fullscreen;
    int m_laidOutWidth = 0, m_laidOutHeight = 0; // the size the game was last laid out for
    std::vector<Place> m_tracedPlaces;
    std::string m_lastTrace;
    MouseShake m_shake;
    std::deque<AccelSample> m_samples;
    engine::RefPtr<engine::Image> m_lastShot;
    engine::Vec2 m_finger;
    bool m_fingerDown = false;
    bool m_background = false;
    bool m_quit = false;
    FrameReport* m_report = nullptr;
};

// The window's icon, from the game's own icon picture; without it the window has none.
void setWindowIcon(SDL_Window* window)
{
    std::vector<uint8_t> png = engine::FilePaths::instance()->getFileData("icons/pocket-clinic-64.png");
    engine::RefPtr<engine::Image> image(engine::make<engine::Image>(1, 1));
    if (png.empty() || !image || !image->initWithPNGData(png.data(), png.size(), false)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->getData(), image->getWidth(), image->getHeight(),
                                                              32, image->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

} // namespace

int runDesktop(const HostOptions& options, AppEntryPoints entry)
{
    // The mouse is the finger; SDL's own mouse-to-touch events would be a second finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL would turn the signals into SDL_QUIT, which a kiosk answers with the exit question.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    g_stopSignalled = 0;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    // The class the .desktop file's StartupWMClass names, whatever the executable is called.
    // (Read from the environment by this SDL; a value the user set wins.)
    setenv("SDL_VIDEO_X11_WMCLASS", "pocket-clinic", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "pocket-clinic", 0);
    if (!options.assetsDir.empty()) engine::FilePaths::instance()->setSearchPaths({options.assetsDir});
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "pocket-clinic: no display (%s); --headless runs without one\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        std::string error;
        // The title in the player's language once the services can say which it is.
        std::unique_ptr<SdlGLContext> context = SdlGLContext::create("Pocket Clinic", options.width, options.height, &error);
        if (!context) {
            std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        engine::GLContext::setCurrent(context.get());
        setWindowIcon(context->window());
        Fullscreen fullscreen(context->window());
        if (options.fullscreen) fullscreen.set(true);
        engine::log("window: %s context, %s", context->isES() ? "OpenGL ES" : "desktop OpenGL",
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        engine::AudioEngine::install(std::make_unique<engine::SdlAudio>());
        {
            DesktopServices services(entry.pictureDidSave, context->window());
            EngineSession session(options, entry, services);
            SDL_SetWindowTitle(context->window(), clinic::Languages::curLanguages()->valueForString("Pocket Clinic"));
            engine::Size drawable = context->getFramebufferSize();
            if (!session.start(int(drawable.width), int(drawable.height), &error)) {
                std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
                status = 1;
            } else {
                if (engine::Renderer* renderer = session.renderer()) renderer->setDamageTracking(!options.fullFrames);
                DesktopLoop loop(options, *context, session, services, fullscreen);
                std::unique_ptr<FrameReport> report;
                if (!options.statsFile.empty()) {
                    report = std::make_unique<FrameReport>(options.statsFile, double(drawable.width) * drawable.height);
                    report->setReplays(options.statsReplay);
                    if (!report->open(&error)) {
                        std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
                        report.reset();
                        status = 1;
                    } else {
                        engine::SceneRunner::instance()->setFrameObserver(report.get());
                        loop.setFrameReport(report.get());
                    }
                }
                if (status == 0) loop.run();
                if (report) {
                    engine::SceneRunner::instance()->setFrameObserver(nullptr);
                    loop.setFrameReport(nullptr);
                    report->finish();
                }
                engine::log("quit after %ld frames", session.frames());
                if (!loop.saveSelftestShot()) {
                    std::fprintf(stderr, "pocket-clinic: cannot write %s\n", options.selftestShot.c_str());
                    status = 1;
                }
                if (!session.checkAssets()) status = 1;
            }
        }
        engine::AudioEngine::install(nullptr);
        engine::GLContext::setCurrent(nullptr);
    }
    SDL_Quit();
    return status;
}

} // namespace pocketclinic::host
