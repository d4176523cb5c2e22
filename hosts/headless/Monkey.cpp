// The monkey: events, their record, and the checks after each one.
#include "hosts/headless/Monkey.h"

#include "engine/base/Ref.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/SceneTransition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Control.h"
#include "engine/ui/MenuItem.h"
#include "game/draw/DrawUndoHistory.h"
#include "game/scenekit/SceneRegistry.h"
#include "hosts/common/Jolt.h"
#include "hosts/headless/HeadlessSession.h"
#include "hosts/headless/NodeQuery.h"
#include "hosts/headless/ScriptPlayer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <ctime>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define POCKET_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define POCKET_MONKEY_SANITIZED 1
#endif
#endif
#ifdef POCKET_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace pocketclinic::host {

namespace {

// What a crash prints first: seed, event and scene, written by the event loop before each event
// so that a signal handler or the sanitizer's death callback only has to write it out.
char s_crashNote[512] = "";
std::FILE* s_crashRecord = nullptr;

void writeCrashNote()
{
    if (s_crashRecord) std::fflush(s_crashRecord);
    size_t n = std::strlen(s_crashNote);
    if (n && ::write(2, s_crashNote, n) < 0) return;
}

#ifndef POCKET_MONKEY_SANITIZED
void onFatalSignal(int sig)
{
    writeCrashNote();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

void installCrashNote()
{
#ifdef POCKET_MONKEY_SANITIZED
    // The sanitizers handle the fatal signals and print their report; this runs after it.
    __sanitizer_set_death_callback(&writeCrashNote);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, &onFatalSignal);
#endif
}

// Objects a settled scene may hold over its earlier level without a fault: the actions of an
// animation under way, a doodle and its texture.
constexpr long kObjectsInFlight = 8;

std::string formatSeconds(long frames)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(frames) / 60.0);
    return text;
}

std::string formatPoint(float x, float y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g %g", static_cast<double>(x), static_cast<double>(y));
    return text;
}

std::string fingerSuffix(int finger)
{
    return finger == 1 ? std::string() : " finger " + std::to_string(finger);
}

// Live engine objects that should come back to the same level when a scene is visited again:
// everything but the picture caches, which legitimately grow as new pictures are seen, and the
// studio's undo history, which fills up to its cap as the doodle grows.
long liveLevel()
{
    // A picture still decoding on a worker holds its pixels as an object until it is uploaded.
    engine::TextureCache::instance()->finishLoading();
    long live = engine::Ref::liveObjects();
    if (live < 0) return -1;
    return live - static_cast<long>(engine::TextureCache::instance()->getTextureCount()) -
           static_cast<long>(engine::SpriteFrameCache::instance()->getSpriteFrameCount()) -
           clinic::studio::DrawUndoHistory::heldObjects();
}

} // namespace

// Catches a frame that never returns (a freeze): the event loop marks each frame's start, the
// thread aborts with the crash note when one runs past the hard limit.
struct Monkey::Watchdog {
    explicit Watchdog(double hardSeconds) : limit(hardSeconds), thread([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    void frameStarted() { start.store(now(), std::memory_order_relaxed); }
    void frameEnded() { start.store(0, std::memory_order_relaxed); }

    static double now()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop; })) {
            double began = start.load(std::memory_order_relaxed);
            if (began > 0 && now() - began > limit) {
                std::fprintf(stderr, "monkey: FINDING: a frame has run for more than %g s (frozen)\n", limit);
                writeCrashNote();
                std::abort();
            }
        }
    }

    double limit;
    std::atomic<double> start{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread; // last: starts when the rest is ready
};

Monkey::Monkey(HeadlessSession& session, MonkeyOptions options)
    : m_session(session), m_options(std::move(options)), m_random(m_options.seed)
{
    if (!m_options.recordFile.empty()) {
        m_record = std::fopen(m_options.recordFile.c_str(), "w");
        if (!m_record) std::fprintf(stderr, "monkey: cannot write %s\n", m_options.recordFile.c_str());
    }
    if (m_record) {
        std::fprintf(m_record,
                     "# Monkey events, seed %u. Replay:\n"
                     "#   pocket-clinic --headless --seed %u --size %dx%d --script THIS_FILE\n",
                     m_options.seed, m_options.seed, m_options.width, m_options.height);
        std::fflush(m_record);
    }
    s_crashRecord = m_record;
    installCrashNote();
    m_watchdog = std::make_unique<Watchdog>(std::max(30.0, 6 * m_options.watchdogSeconds));
}

Monkey::~Monkey()
{
    m_watchdog.reset();
    s_crashRecord = nullptr;
    s_crashNote[0] = 0;
    if (m_record) std::fclose(m_record);
}

void Monkey::record(const std::string& line)
{
    if (m_record) std::fprintf(m_record, "%s\n", line.c_str());
}

void Monkey::updateCrashNote()
{
    std::snprintf(s_crashNote, sizeof s_crashNote, "monkey: died at seed %u event %ld in %s%s%s\n", m_options.seed,
                  m_report.events, m_scene.empty() ? "no scene" : m_scene.c_str(),
                  m_options.recordFile.empty() ? "" : "; events so far in ", m_options.recordFile.c_str());
}

void Monkey::finding(const std::string& what)
{
    char head[128];
    std::snprintf(head, sizeof head, "seed %u event %ld (%s): ", m_options.seed, m_report.events,
                  m_scene.empty() ? "no scene" : m_scene.c_str());
    std::string line = head + what;
    std::fprintf(stderr, "monkey: FINDING: %s\n", line.c_str());
    m_report.findings.push_back(line);
    record("# FINDING: " + what);
    if (m_record) std::fflush(m_record);
}

std::string Monkey::sceneName() const
{
    engine::Scene* scene = engine::SceneRunner::instance()->getRunningScene();
    if (!scene) return "";
    if (dynamic_cast<engine::SceneTransition*>(scene)) return "(transition)";
    // The game's own scenes are the registered ids; anything else is a scene it should not show.
    return clinic::kit::findScene(scene->getName()) ? scene->getName() : "";
}

// --- low-level moves --------------------------------------------------------------------------

// CPU time of the game's thread: a frame that runs away in the game's code counts, a machine
// busy with other work does not (wall time made the check fail on loaded test machines; the
// freeze watchdog above still judges wall time, with a generous limit).
static double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Monkey::frame()
{
    const double began = threadCpuSeconds();
    m_watchdog->frameStarted();
    m_session.runFrame();
    m_watchdog->frameEnded();
    const double took = threadCpuSeconds() - began;
    ++m_report.frames;
    if (took > m_options.watchdogSeconds) {
        char text[96];
        std::snprintf(text, sizeof text, "a frame took %.2f s (watchdog %g s)", took, m_options.watchdogSeconds);
        finding(text);
    }

    // A scene has settled when a new game scene runs and no transition is under way: its live
    // objects must come back to where they were before. Scenes are told apart by class and by
    // the classes of their nodes (the patient, the complaint and a doodle change what a scene
    // holds). The first two visits set the level: between them the game makes what it keeps for
    // good (its shared service, the first doodle). Later visits may find a few more objects in
    // flight (the actions of an animation that is running, a doodle's texture); more than that
    // over the level is growth, a finding. Small rises do not move the level, so a slow leak
    // still shows once it has added up.
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    std::string name = sceneName();
    if (name.empty() || name == "(transition)" || runner->isInTransition() || name == m_settledScene) return;
    m_settledScene = name;
    long level = liveLevel();
    if (level < 0) return;
    for (const Finger& f : m_fingers) level -= f.down ? 1 : 0; // a finger down is a live touch
    std::vector<engine::Node*> nodes = nodesTopmostFirst(runner->getRunningScene());
    size_t shape = 0;
    for (engine::Node* node : nodes) shape = shape * 31 + std::hash<std::string>{}(unqualifiedClassName(*node));
    char key[160];
    std::snprintf(key, sizeof key, "%s/%zu/%04zx", name.c_str(), nodes.size(), shape & 0xffff);
    SceneLevel& seen = m_levels[key];
    if (++seen.visits <= 2) {
        seen.level = std::max(seen.level, level);
        return;
    }
    ++m_report.objectChecks;
    if (level <= seen.level + kObjectsInFlight) return;
    finding(std::string("live engine objects at ") + key + " rose to " + std::to_string(level) + " from " +
            std::to_string(seen.level));
    seen.level = level;
}

void Monkey::frames(long count)
{
    for (long i = 0; i < count; ++i) frame();
}

void Monkey::tap(float x, float y, int finger)
{
    if (m_fingers[finger - 1].down) release(finger);
    record("tap " + formatPoint(x, y) + fingerSuffix(finger));
    m_session.touchBegan(finger, x, y);
    frame();
    m_session.touchEnded(finger, x, y);
    frame();
}

void Monkey::press(float x, float y, int finger)
{
    if (m_fingers[finger - 1].down) release(finger);
    record("press " + formatPoint(x, y) + fingerSuffix(finger));
    m_fingers[finger - 1] = {true, x, y};
    m_session.touchBegan(finger, x, y);
    frame();
}

// A glide of `count` frames, one move a frame, as the player's `move` makes it.
void Monkey::moveTo(float x, float y, long count, int finger)
{
    Finger& f = m_fingers[finger - 1];
    if (!f.down) return;
    count = std::max(1L, count);
    record("move " + formatPoint(x, y) + " " + formatSeconds(count) + fingerSuffix(finger));
    float fromX = f.x, fromY = f.y;
    for (long i = 1; i <= count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        f.x = fromX + (x - fromX) * t;
        f.y = fromY + (y - fromY) * t;
        m_session.touchMoved(finger, f.x, f.y);
        frame();
    }
}

void Monkey::release(int finger)
{
    Finger& f = m_fingers[finger - 1];
    if (!f.down) return;
    record("release" + fingerSuffix(finger));
    f.down = false;
    m_session.touchEnded(finger, f.x, f.y);
    frame();
}

void Monkey::releaseAll()
{
    for (int finger = 1; finger <= 5; ++finger) release(finger);
}

void Monkey::wait(long count)
{
    if (count <= 0) return;
    record("wait " + formatSeconds(count));
    frames(count);
}

void Monkey::shake()
{
    record("shake");
    for (const AccelSample& s : kJoltSamples) {
        m_session.accelerate(s.x, s.y, s.z);
        frame();
    }
    m_session.accelerate(kRestSample.x, kRestSample.y, kRestSample.z);
    frame();
}

void Monkey::keyBack()
{
    record("key back");
    m_session.keyBack();
    frame();
}

void Monkey::keyMenu()
{
    record("key menu");
    m_session.keyMenu();
    frame();
}

void Monkey::background()
{
    record("background");
    m_session.enterBackground();
    m_inBackground = true;
    frame();
}

void Monkey::foreground()
{
    record("foreground");
    m_session.enterForeground();
    m_inBackground = false;
    frame();
}

void Monkey::loseContext()
{
    record("lose-context");
    if (!m_session.loseContext()) {
        finding("no GL context could be made again");
        return;
    }
    frame();
}

void Monkey::setSetting(const std::string& key, int value)
{
    record("set setting " + key + " " + std::to_string(value));
    m_session.writeSetting(key, value);
}

// --- what to touch ----------------------------------------------------------------------------

std::vector<Monkey::Target> Monkey::targets()
{
    std::vector<Target> out;
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    engine::Size win = runner->getWinSize();
    std::uniform_real_distribution<float> inside(0.2f, 0.8f);
    for (engine::Node* node : nodesTopmostFirst(runner->getRunningScene())) {
        if (!node->isVisibleInTree() || dynamic_cast<engine::Scene*>(node)) continue;
        const engine::Size& size = node->getContentSize();
        if (size.width < 1 || size.height < 1 || dynamic_cast<engine::Layer*>(node)) continue;
        float weight = 0;
        if (dynamic_cast<engine::MenuItem*>(node) || dynamic_cast<engine::Control*>(node)) weight = 6;
        else if (dynamic_cast<engine::TouchHandler*>(node)) weight = 5;
        else if (dynamic_cast<engine::Sprite*>(node)) weight = node->getTag() != -1 ? 3 : 1;
        if (weight == 0) continue;
        engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(size.width * inside(m_random), size.height * inside(m_random)));
        float x = std::round(p.x), y = std::round(p.y);
        if (x < 0 || y < 0 || x > win.width || y > win.height) continue;
        out.push_back({node, x, y, weight});
    }
    return out;
}

bool Monkey::pickTarget(const std::vector<Target>& targets, float* x, float* y)
{
    if (targets.empty()) return false;
    std::vector<float> weights;
    for (const Target& t : targets) weights.push_back(t.weight);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    const Target& t = targets[pick(m_random)];
    *x = t.x;
    *y = t.y;
    return true;
}

void Monkey::pickAnywhere(float* x, float* y)
{
    engine::Size win = engine::SceneRunner::instance()->getWinSize();
    *x = std::round(std::uniform_real_distribution<float>(0, win.width)(m_random));
    *y = std::round(std::uniform_real_distribution<float>(0, win.height)(m_random));
}

// --- events -----------------------------------------------------------------------------------

void Monkey::tapSomething()
{
    float x = 0, y = 0;
    if (m_random() % 8 == 0 || !pickTarget(targets(), &x, &y)) pickAnywhere(&x, &y);
    tap(x, y, 1);
}

void Monkey::dragSomething()
{
    std::vector<Target> all = targets();
    float x = 0, y = 0, toX = 0, toY = 0;
    if (m_random() % 8 == 0 || !pickTarget(all, &x, &y)) pickAnywhere(&x, &y);
    // Mostly onto another node (a tool onto the patient); sprites of any kind are fair targets.
    for (Target& t : all) t.weight = std::max(t.weight, 2.0f);
    if (m_random() % 5 == 0 || !pickTarget(all, &toX, &toY)) pickAnywhere(&toX, &toY);
    press(x, y, 1);
    int legs = 1 + static_cast<int>(m_random() % 3);
    for (int i = 0; i < legs; ++i) {
        float legX = toX, legY = toY;
        if (i + 1 < legs) pickAnywhere(&legX, &legY);
        moveTo(legX, legY, 3 + static_cast<long>(m_random() % 20), 1);
    }
    wait(static_cast<long>(m_random() % 4 == 0 ? m_random() % 30 : 0));
    release(1);
}

void Monkey::holdSomething()
{
    float x = 0, y = 0;
    if (!pickTarget(targets(), &x, &y)) pickAnywhere(&x, &y);
    press(x, y, 1);
    wait(1 + static_cast<long>(m_random() % 45));
    release(1);
}

// Several fingers at once: two taps overlapping, a two-finger glide, one finger holding while
// another taps, or a hand of three to five fingers.
void Monkey::gesture()
{
    std::vector<Target> all = targets();
    auto point = [&](float* x, float* y) {
        if (m_random() % 6 == 0 || !pickTarget(all, x, y)) pickAnywhere(x, y);
    };
    float x = 0, y = 0;
    switch (m_random() % 5) {
    case 4: // two fingers that press, glide and let go in the same frames
        dragTogether(all);
        break;
    case 0: { // two fingers down, released in either order
        point(&x, &y);
        press(x, y, 1);
        point(&x, &y);
        press(x, y, 2);
        if (m_random() % 2) {
            release(2);
            release(1);
        } else {
            release(1);
            release(2);
        }
        break;
    }
    case 1: { // two fingers glide together, a frame each in turn
        float toX1 = 0, toY1 = 0, toX2 = 0, toY2 = 0;
        point(&x, &y);
        press(x, y, 1);
        point(&x, &y);
        press(x, y, 2);
        point(&toX1, &toY1);
        point(&toX2, &toY2);
        int steps = 3 + static_cast<int>(m_random() % 12);
        float x1 = m_fingers[0].x, y1 = m_fingers[0].y, x2 = m_fingers[1].x, y2 = m_fingers[1].y;
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            moveTo(std::round(x1 + (toX1 - x1) * t), std::round(y1 + (toY1 - y1) * t), 1, 1);
            moveTo(std::round(x2 + (toX2 - x2) * t), std::round(y2 + (toY2 - y2) * t), 1, 2);
        }
        release(static_cast<int>(1 + m_random() % 2));
        releaseAll();
        break;
    }
    case 2: { // one finger holds, another taps
        point(&x, &y);
        press(x, y, 1);
        int taps = 1 + static_cast<int>(m_random() % 3);
        for (int i = 0; i < taps; ++i) {
            point(&x, &y);
            tap(x, y, 2);
        }
        release(1);
        break;
    }
    default: { // a hand
        int fingers = 3 + static_cast<int>(m_random() % 3);
        for (int f = 1; f <= fingers; ++f) {
            point(&x, &y);
            press(x, y, f);
        }
        while (std::any_of(std::begin(m_fingers), std::end(m_fingers), [](const Finger& f) { return f.down; }))
            release(static_cast<int>(1 + m_random() % 5));
        break;
    }
    }
}

// Two drags of the same length started together (`drag ... &`): both fingers go down, glide and
// come up between the same frames, so the game handles both releases before the next frame.
// Each frame is followed by each finger's next step, finger 1 first, as the player does it.
void Monkey::dragTogether(std::vector<Target>& all)
{
    releaseAll();
    struct Step {
        enum Kind { Began, Moved, Hold, Ended } kind;
        float x, y;
    };
    long glide = 2 + static_cast<long>(m_random() % 20), hold = static_cast<long>(m_random() % 3 == 0 ? m_random() % 20 : 0);
    std::vector<Step> steps[2];
    for (int f = 0; f < 2; ++f) {
        float x = 0, y = 0, toX = 0, toY = 0;
        if (m_random() % 6 == 0 || !pickTarget(all, &x, &y)) pickAnywhere(&x, &y);
        toX = x, toY = y;
        if (m_random() % 2) pickAnywhere(&toX, &toY); // else a tap held for the glide's time
        record("drag " + formatPoint(x, y) + " " + formatPoint(toX, toY) + " " + formatSeconds(glide) + " " +
               formatSeconds(hold) + fingerSuffix(f + 1) + " &");
        steps[f].push_back({Step::Began, x, y});
        for (long i = 1; i <= glide; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(glide);
            steps[f].push_back({Step::Moved, x + (toX - x) * t, y + (toY - y) * t});
        }
        steps[f].resize(steps[f].size() + static_cast<size_t>(hold), {Step::Hold, 0, 0});
        steps[f].push_back({Step::Ended, 0, 0});
    }
    auto deliver = [&](int finger, const Step& step) {
        Finger& f = m_fingers[finger - 1];
        switch (step.kind) {
        case Step::Began:
            f = {true, step.x, step.y};
            m_session.touchBegan(finger, f.x, f.y);
            break;
        case Step::Moved:
            f.x = step.x;
            f.y = step.y;
            m_session.touchMoved(finger, f.x, f.y);
            break;
        case Step::Hold: break;
        case Step::Ended:
            f.down = false;
            m_session.touchEnded(finger, f.x, f.y);
            break;
        }
    };
    deliver(1, steps[0][0]);
    deliver(2, steps[1][0]);
    long frames = static_cast<long>(steps[0].size()); // the last step, then a frame that sees it
    record("wait " + formatSeconds(frames));
    for (long i = 1; i <= frames; ++i) {
        frame();
        for (int f = 0; f < 2; ++f)
            if (static_cast<size_t>(i) < steps[f].size()) deliver(f + 1, steps[f][static_cast<size_t>(i)]);
    }
}

// The app leaves; touches and keys may still arrive before it is back (a phone does deliver them).
void Monkey::backgroundTrip()
{
    background();
    int inputs = static_cast<int>(m_random() % 5);
    for (int i = 0; i < inputs; ++i) {
        switch (m_random() % 5) {
        case 0: keyBack(); break;
        case 1: wait(1 + static_cast<long>(m_random() % 30)); break;
        default: tapSomething(); break;
        }
    }
    if (m_random() % 3 == 0) loseContext();
    foreground();
}

// One step of a walkthrough from where the game is: its commands up to and including the next
// input, run as this monkey's own moves so that the record repeats them.
bool Monkey::guidedStep()
{
    std::string scene = m_scene;
    bool onTrack = m_guide >= 0 && m_guideScene == scene && m_guideNext < m_options.guides[m_guide].commands.size();
    if (!onTrack) {
        // Join a walkthrough just after it waited for this scene; the current one first.
        std::vector<std::pair<int, size_t>> entries;
        engine::Scene* running = engine::SceneRunner::instance()->getRunningScene();
        for (size_t g = 0; g < m_options.guides.size(); ++g) {
            const auto& commands = m_options.guides[g].commands;
            for (size_t i = 0; i < commands.size(); ++i)
                if (commands[i].kind == CommandKind::WaitScene && sceneIs(running, commands[i].name))
                    entries.push_back({static_cast<int>(g), i + 1});
        }
        if (entries.empty()) return false;
        auto own = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.first == m_guide; });
        auto chosen = own != entries.end() && m_random() % 4 != 0 ? *own : entries[m_random() % entries.size()];
        m_guide = chosen.first;
        m_guideNext = chosen.second;
        m_guideScene = scene;
        m_guideHolding = false;
    }
    if (!m_guideHolding) releaseAll();

    const auto& commands = m_options.guides[m_guide].commands;
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    auto locate = [&](const Place& place, float* x, float* y, NodeLocation* node) {
        if (!place.isNode()) {
            *x = place.x;
            *y = place.y;
            return true;
        }
        std::optional<NodeLocation> found = findPlace(runner->getRunningScene(), place);
        // The walkthroughs name one patient's pictures ("character_3_hanzhu.png"); the game may
        // have another patient.
        size_t digit = place.picture.find("character_");
        if (digit != std::string::npos) digit += 10;
        for (char patient = '1'; (!found || !found->visible) && patient <= '4' && digit < place.picture.size() &&
                                 std::isdigit(static_cast<unsigned char>(place.picture[digit]));
             ++patient) {
            Place other = place;
            other.picture[digit] = patient;
            found = findPlace(runner->getRunningScene(), other);
        }
        if (!found || !found->visible) return false;
        *x = found->x;
        *y = found->y;
        if (node) *node = *found;
        return true;
    };
    while (m_guideNext < commands.size()) {
        const Command& c = commands[m_guideNext++];
        float x = 0, y = 0;
        switch (c.kind) {
        case CommandKind::Wait:
            wait(framesFor(c.seconds));
            continue;
        case CommandKind::WaitScene: {
            long limit = framesFor(c.seconds), ran = 0;
            auto there = [&] { return sceneIs(runner->getRunningScene(), c.name); };
            while (!there() && ran < limit) {
                frame();
                ++ran;
            }
            if (ran) record("wait " + formatSeconds(ran));
            if (!there()) { // the game went elsewhere: join again from where it is
                m_guide = -1;
                return true;
            }
            m_guideScene = sceneName(); // a walkthrough may name the scene by its class
            continue;
        }
        case CommandKind::Tap:
        case CommandKind::Press:
            if (!locate(c.place, &x, &y, nullptr)) {
                ++m_report.skipped;
                return true;
            }
            if (c.kind == CommandKind::Tap) {
                tap(std::round(x), std::round(y), 1);
            } else {
                press(std::round(x), std::round(y), 1);
                m_guideHolding = true;
            }
            return true;
        case CommandKind::Move:
            if (!m_fingers[0].down || !locate(c.place, &x, &y, nullptr)) {
                ++m_report.skipped;
                continue;
            }
            moveTo(std::round(x), std::round(y), framesFor(c.seconds), 1);
            continue;
        case CommandKind::Release:
            m_guideHolding = false;
            release(1);
            return true;
        case CommandKind::Drag: {
            NodeLocation from, to;
            float toX = 0, toY = 0;
            if (!locate(c.place, &x, &y, &from) || !locate(c.to, &toX, &toY, &to)) {
                ++m_report.skipped;
                return true;
            }
            if (c.place.isNode() && c.to.isNode()) {
                toX = x + (toX - from.anchorX);
                toY = y + (toY - from.anchorY);
            }
            press(std::round(x), std::round(y), 1);
            moveTo(std::round(toX), std::round(toY), framesFor(c.seconds), 1);
            wait(framesFor(c.hold));
            release(1);
            return true;
        }
        case CommandKind::Shake:
            shake();
            return true;
        case CommandKind::KeyBack:
            keyBack();
            return true;
        case CommandKind::KeyMenu:
            keyMenu();
            return true;
        case CommandKind::Accel:
        {
            char text[96];
            std::snprintf(text, sizeof text, "accel %g %g %g", double(c.x), double(c.y), double(c.z));
            record(text);
        }
            m_session.accelerate(c.x, c.y, c.z);
            frame();
            return true;
        default: // expectations, shots, settings: not the monkey's business
            continue;
        }
    }
    m_guide = -1;
    return true;
}

void Monkey::randomEvent()
{
    // Weights of the event kinds, in the order of the cases below.
    static constexpr int kWeights[] = {34, 14, 5, 8, 3, 1, 3, 3, 1, 7};
    std::discrete_distribution<int> kind(std::begin(kWeights), std::end(kWeights));
    switch (kind(m_random)) {
    case 0: tapSomething(); break;
    case 1: dragSomething(); break;
    case 2: holdSomething(); break;
    case 3: gesture(); break;
    case 4: keyBack(); break;
    case 5: keyMenu(); break;
    case 6: shake(); break;
    case 7: backgroundTrip(); break;
    case 8: loseContext(); break;
    default: wait(m_random() % 4 == 0 ? 30 + m_random() % 90 : 1 + m_random() % 20); break;
    }
}

void Monkey::checkAfterEvent()
{
    std::string name = sceneName();
    if (name.empty()) {
        engine::Scene* scene = engine::SceneRunner::instance()->getRunningScene();
        finding(scene ? "the running scene is not a game scene (it is " + sceneLabel(scene) + ")"
                      : "no scene is running");
    }
}

bool Monkey::run(long events)
{
    if (m_report.events == 0 && m_options.pickGamesStarted) {
        // The first four games bring the complaints in order, later ones at random: seeds start
        // at each of those points.
        setSetting("Doctor_Game_Start_Times", static_cast<int>(m_options.seed % 6));
    }
    for (long i = 0; i < events; ++i) {
        ++m_report.events;
        m_scene = sceneName();
        updateCrashNote();
        record("# event " + std::to_string(m_report.events) + " " + m_scene);
        ++m_report.eventsPerScene[m_scene.empty() ? "(none)" : m_scene];

        if (m_scene == m_settledScene) ++m_sameSceneEvents;
        // A game that cannot be left (a button that never came, a step that cannot be done) holds
        // the monkey, walkthroughs and all: said once a stay.
        if (m_scene != m_stayScene) {
            m_stayScene = m_scene;
            m_stayEvents = 0;
        }
        if (++m_stayEvents == m_options.stuckEvents)
            finding("stuck in one scene for " + std::to_string(m_stayEvents) + " events in a row");
        // Mostly random; a walkthrough step a tenth of the time, its press-move-release runs
        // whole, and a burst of steps when the monkey has been stuck in one scene for long.
        if (m_sameSceneEvents > 60 && m_guidedBurst == 0) m_guidedBurst = 12;
        bool guided = m_guideHolding || m_guidedBurst > 0 || m_random() % 10 == 0;
        if (m_guidedBurst > 0) --m_guidedBurst;
        if (!guided || !guidedStep()) randomEvent();
        if (m_inBackground) foreground();
        std::string after = sceneName();
        if (after != m_scene) m_sameSceneEvents = 0;

        checkAfterEvent();
        if (m_record && m_report.events % 64 == 0) std::fflush(m_record);
        if (engine::SceneRunner::instance()->hasEnded()) break;
    }
    releaseAll();
    if (m_record) std::fflush(m_record);
    return m_report.findings.empty();
}

std::string Monkey::summary() const
{
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "monkey: seed %u: %ld events, %ld frames, %ld walkthrough steps skipped\n",
                  m_options.seed, m_report.events, m_report.frames, m_report.skipped);
    out += line;
    out += "monkey: events per scene:";
    std::string scenes;
    for (const auto& [scene, count] : m_report.eventsPerScene) {
        out += " " + scene + " " + std::to_string(count) + ";";
        scenes += (scenes.empty() ? "" : ",") + scene + ":" + std::to_string(count);
    }
    out += "\n";
    if (engine::Ref::liveObjects() < 0)
        out += "monkey: live objects are not counted in this build\n";
    else
        out += "monkey: live objects compared at " + std::to_string(m_report.objectChecks) + " returns to a scene\n";
    std::snprintf(line, sizeof line, "monkey: %zu findings\n", m_report.findings.size());
    out += line;
    std::snprintf(line, sizeof line, "monkey-summary seed=%u events=%ld frames=%ld findings=%zu object-checks=%ld scenes=",
                  m_options.seed, m_report.events, m_report.frames, m_report.findings.size(), m_report.objectChecks);
    out += line + scenes + "\n";
    return out;
}

} // namespace pocketclinic::host
