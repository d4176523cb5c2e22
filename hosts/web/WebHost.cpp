#include "hosts/web/WebHost.h"

#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/GLRecovery.h"
#include "engine/render/GLContext.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "engine/scene/Scene.h"
#include "hosts/common/EngineSession.h"
#include "hosts/common/ExitQuestionPresenter.h"
#include "hosts/common/HostServices.h"
#include "hosts/common/MakerPage.h"
#include "hosts/headless/NodeQuery.h"
#include "hosts/headless/PlayScript.h"
#include "hosts/web/WebAudio.h"
#include "hosts/web/WebBridge.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>

namespace pocketclinic::host {
namespace {

// The page's forms of the platform services: the exit question is the game's drawn one (the page
// only leaves once it is answered), album saves and mail are the page's (hosts/web/site/main.js);
// the album's answer comes back through pocket_web_album_answer.
class WebServices : public HostServices {
public:
    using HostServices::HostServices;
    void albumAnswered(bool saved) { answerAlbum(saved); }
    ExitQuestionPresenter& exitQuestion() { return m_exitQuestion; }

protected:
    void onExitConfirm() override { m_exitQuestion.request(); }
    void onLoadingIndicator(bool shown) override { pocket_web_loading(shown ? 1 : 0); }
    // Only a configured maker's page is offered; the page opens in a new tab.
    bool offersMoreApps() const override { return HostServices::offersMoreApps() && !makerPage().empty(); }
    void onMoreApps() override
    {
        if (!makerPage().empty()) pocket_web_open_page(makerPage().c_str());
    }
    void onSaveToAlbum(const std::string& path) override { pocket_web_album(path.c_str()); }
    void onMail(const std::string& path) override { pocket_web_mail(path.c_str()); }
    void onPump() override
    {
        // After "leave" the question stays on screen behind whatever the page does to leave.
        if (m_exitQuestion.update() == ExitQuestion::Answer::Leave) pocket_web_leave();
    }

private:
    ExitQuestionPresenter m_exitQuestion;
};

// The running game. Lives from runWeb() to the end of the page (the browser never returns from it).
struct WebGame {
    HostOptions options;
    WebServices services;
    std::unique_ptr<engine::HeadlessGLContext> context;
    std::unique_ptr<EngineSession> session; // after the context: torn down while it is current
    double lastFrame = 0;
    bool background = false;
    bool contextLost = false; // between the canvas's webglcontextlost and webglcontextrestored

    WebGame(const HostOptions& o, AppEntryPoints entry)
        : options(o), services(entry.pictureDidSave), session(std::make_unique<EngineSession>(o, entry, services))
    {
        services.setMakerPage(configuredMakerPage());
    }
};

WebGame* g_game = nullptr; // set once by runWeb, never freed (the page ends with it)

void frame()
{
    if (!g_game || g_game->background || g_game->contextLost) return;
    const double now = emscripten_get_now() / 1000.0;
    // A long gap (a stall, a debugger) counts as one slow frame, as on a phone.
    double dt = g_game->lastFrame > 0 ? now - g_game->lastFrame : 1.0 / 60;
    if (dt > 0.1) dt = 0.1;
    if (dt < 0) dt = 0;
    g_game->lastFrame = now;
    g_game->session->runFrame(float(dt));
}

bool running() { return g_game && g_game->session; }
// Input reaches the game only while it is in the foreground and drawn (the page cancels fingers
// on leaving and on a lost context).
bool takingInput() { return running() && !g_game->background && !g_game->contextLost; }

} // namespace

int runWeb(const HostOptions& options, AppEntryPoints entry)
{
    g_game = new WebGame(options, entry);
    g_game->context = engine::HeadlessGLContext::create(options.width, options.height);
    if (!g_game->context) {
        std::fprintf(stderr, "pocket-clinic: no WebGL context\n");
        return 1;
    }
    engine::GLContext::setCurrent(g_game->context.get());
    engine::AudioEngine::install(std::make_unique<WebAudio>());
    std::string error;
    if (!g_game->session->start(options.width, options.height, &error)) {
        std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
        return 1;
    }
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

} // namespace pocketclinic::host

using pocketclinic::host::g_game;
using pocketclinic::host::running;
using pocketclinic::host::takingInput;

extern "C" {

// phase 0 began, 1 moved, 2 ended, 3 cancelled; (x, y) in canvas pixels from the top-left.
EMSCRIPTEN_KEEPALIVE void pocket_web_touch(int phase, int id, float x, float y)
{
    // A cancel always passes: it ends a finger that went down before the page was hidden.
    if (!running() || (phase != 3 && g_game->background)) return;
    using Phase = pocketclinic::host::EngineSession::TouchPhase;
    const Phase phases[] = {Phase::Began, Phase::Moved, Phase::Ended, Phase::Cancelled};
    g_game->session->touch(phases[phase >= 0 && phase < 3 ? phase : 3], id, engine::Vec2(x, y));
}

// 0 Back, 1 Menu, 2 Previous, 3 Next, 4 Confirm (the last three answer the exit question only).
EMSCRIPTEN_KEEPALIVE void pocket_web_key(int key)
{
    using pocketclinic::host::ExitQuestion;
    if (!takingInput()) return;
    if (ExitQuestion* question = g_game->services.exitQuestion().question()) {
        static const ExitQuestion::Key kKeys[] = {ExitQuestion::Key::Back, ExitQuestion::Key::Back,
                                                  ExitQuestion::Key::Previous, ExitQuestion::Key::Next,
                                                  ExitQuestion::Key::Confirm};
        if (key >= 0 && key <= 4 && key != 1) question->onKey(kKeys[key]);
        return;
    }
    if (key == 0 || key == 1) g_game->session->key(key == 0 ? engine::KeypadKey::Back : engine::KeypadKey::Menu);
}

// In g, the device's axes.
EMSCRIPTEN_KEEPALIVE void pocket_web_accel(float x, float y, float z)
{
    if (!takingInput()) return;
    g_game->session->accelerate(x, y, z);
}

EMSCRIPTEN_KEEPALIVE void pocket_web_visible(int visible)
{
    if (!running() || g_game->background == !visible) return;
    g_game->background = !visible;
    if (visible) {
        g_game->lastFrame = 0;
        g_game->session->enterForeground();
    } else {
        // A hidden page is where browsers most often take the GL context away, and a lost context
        // can no longer be read: the render textures (the doodle) are copied now.
        g_game->session->enterBackground(!g_game->contextLost);
    }
}

// 0: the canvas lost its WebGL context (frames stop); 1: the browser restored it. The restored
// context has none of the old GL objects: the session rebuilds shaders, every texture (pictures
// decoded again from their files) and the render textures (from their last preserved copy).
EMSCRIPTEN_KEEPALIVE void pocket_web_context(int restored)
{
    if (!running()) return;
    if (!restored) {
        g_game->contextLost = true;
        return;
    }
    if (!g_game->contextLost) return;
    engine::GLContext::setCurrent(nullptr);
    g_game->context.reset();
    g_game->context = engine::HeadlessGLContext::create(g_game->options.width, g_game->options.height);
    if (!g_game->context) {
        std::fprintf(stderr, "pocket-clinic: no WebGL context after a loss\n");
        return;
    }
    engine::GLContext::setCurrent(g_game->context.get());
    const engine::Size size = g_game->context->getFramebufferSize();
    g_game->session->contextRecreated(int(size.width), int(size.height));
    g_game->contextLost = false;
    g_game->lastFrame = 0;
}

EMSCRIPTEN_KEEPALIVE void pocket_web_resize(int width, int height)
{
    if (!running() || width <= 0 || height <= 0) return;
    if (g_game->context->resize(width, height)) {
        g_game->options.width = width;
        g_game->options.height = height;
        g_game->session->resize(width, height);
    }
}

// Writes the settings file now (the page copies it into the browser's storage).
EMSCRIPTEN_KEEPALIVE void pocket_web_flush() { engine::SettingsStore::instance()->flush(); }

EMSCRIPTEN_KEEPALIVE void pocket_web_album_answer(int saved)
{
    if (running()) g_game->services.albumAnswered(saved != 0);
}

EMSCRIPTEN_KEEPALIVE long pocket_web_frames() { return running() ? g_game->session->frames() : 0; }

// The game's clock in seconds (with a seed: the pinned clock, which moves by the frames' times).
EMSCRIPTEN_KEEPALIVE double pocket_web_clock() { return engine::currentTimeSeconds(); }

// For the browser test, which plays with real touches and needs to know where to put them.

// A place as a play script writes it ("@play1.png", "#101/0.5,0.9"): `out` gets its point and the
// node's anchor in canvas pixels from the top-left, then 1 when it is visible. 0 when not found.
EMSCRIPTEN_KEEPALIVE int pocket_web_locate(const char* place, float* out)
{
    if (!running() || !place) return 0;
    std::optional<pocketclinic::host::Script> script =
        pocketclinic::host::parseScript(std::string("tap ") + place, "locate", nullptr);
    if (!script || script->commands.size() != 1 || !script->commands[0].place.isNode()) return 0;
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    std::optional<pocketclinic::host::NodeLocation> found =
        pocketclinic::host::findPlace(runner->getRunningScene(), script->commands[0].place);
    if (!found) return 0;
    const engine::Vec2 point = runner->convertToUI(engine::Vec2(found->x, found->y));
    const engine::Vec2 anchor = runner->convertToUI(engine::Vec2(found->anchorX, found->anchorY));
    out[0] = point.x;
    out[1] = point.y;
    out[2] = anchor.x;
    out[3] = anchor.y;
    out[4] = found->visible ? 1 : 0;
    return 1;
}

// The running scene's id, then the class names of its children (a layer such as the exit
// question shows there), comma-separated (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* pocket_web_scene()
{
    static std::string names;
    names.clear();
    if (!running()) return "";
    engine::Scene* scene = engine::SceneRunner::instance()->getRunningScene();
    names = pocketclinic::host::sceneLabel(scene);
    for (const std::string& name : pocketclinic::host::childClassNames(scene)) names += "," + name;
    return names.c_str();
}

EMSCRIPTEN_KEEPALIVE int pocket_web_setting(const char* key)
{
    return key ? engine::SettingsStore::instance()->getIntegerForKey(key, 0) : 0;
}

} // extern "C"
