/*
 * Runs a stack of scenes and drives each frame. Replacing, pushing or popping alters the stack at
 * once but leaves the stage as it is; the next mainLoop() applies the change, steps the scheduler
 * and through it the actions, draws the running scene and drains the frame pool. A transition is
 * itself a scene on the stack and gives its place to its in scene when it finishes. The same state
 * holds the design space, which maps frame pixels to the units scenes are laid out in and is
 * recomputed when the frame, design size or policy changes.
 */
#include "engine/core/SceneRunner.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/SceneTransition.h"
#include "engine/render/PictureSets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct SceneRunner::State {
    State()
    {
        scheduler = new Scheduler();
        actionManager = new ActionManager();
        // The action manager is stepped through the scheduler, so time scale and order apply to it.
        ActionManager* am = actionManager;
        scheduler->scheduleFunction([am](float dt) { am->update(dt); }, am);
    }
    ~State()
    {
        for (Scene* scene : stack) scene->release();
        scheduler->unscheduleAll();
        // The scheduled function captured the manager as a raw pointer, so it is taken out before
        // the manager is released.
        scheduler->unscheduleFunction(actionManager);
        actionManager->removeAllActions();
        actionManager->release();
        scheduler->release();
    }

    Scheduler* scheduler;         // strong
    ActionManager* actionManager; // strong
    TouchDispatcher touchDispatcher;
    KeyDispatcher keypadDispatcher;
    Accelerometer accelerometer;

    std::vector<Scene*> stack; // strong; the back is the scene that runs (or will, next frame)
    RefPtr<Scene> running;
    RefPtr<Scene> pending;     // applied at the start of the next frame
    bool pendingEnd = false;
    bool changeAsked = false;  // a replace, push or pop waits for the next frame
    bool ended = false;

    bool animating = true;
    double interval = 1.0 / 60;
    bool displayStats = false;
    unsigned frames = 0;
    FrameObserver* observer = nullptr; // not owned: the host clears it before it goes
    bool windowChanged = true;

    Size frame{320, 480};
    Size design{320, 480};
    bool designSet = false;
    ResolutionPolicy policy = ResolutionPolicy::NoBorder;
    // setDesignFollowsFrame; `followPending`: the running scene was laid for another shape.
    bool follow = false, followPending = false;
    float followWidth = 320, minAspect = 0, maxAspect = 0;
    // Frame pixels per design unit. With `origin` (the game area's corner, in frame pixels) and
    // `win` (the window size in design units) it is derived by recomputeDesign().
    float scaleX = 1, scaleY = 1;
    Vec2 origin;
    Size win{320, 480};

    Renderer* renderer = nullptr;
    std::function<void()> glDefaults;
};

SceneRunner::SceneRunner() : m_state(std::make_unique<State>()) {}

SceneRunner* SceneRunner::instance()
{
    // Never destroyed: nodes released during static destruction may still reach it.
    static SceneRunner* instance = new SceneRunner();
    return instance;
}

void SceneRunner::resetForTests()
{
    SceneRunner* runner = instance();
    // end() leaves its references in the pool, so the pool is drained here while the old scheduler
    // and action manager still exist; the second drain takes what the old state's destruction
    // handed over.
    runner->end();
    FramePool::current().drain();
    // The new state goes in first: whatever the old one frees on its way out finds working services.
    std::unique_ptr<State> old = std::move(runner->m_state);
    runner->m_state = std::make_unique<State>();
    old.reset();
    FramePool::current().drain();
}

// --- scenes ---

void SceneRunner::runWithScene(Scene* scene)
{
    State& s = *m_state;
    if (!scene) return;
    if (s.running || !s.stack.empty()) {
        log("SceneRunner::runWithScene: a scene is running already; use replaceScene");
        return;
    }
    s.ended = false;
    scene->retain();
    s.stack.push_back(scene);
    s.pending = scene;
    // Applied now rather than at the next frame, so the scene has entered when this returns.
    // `changeAsked` stays unset, so a replace or push asked from its onEnter() is accepted and
    // waits for the next frame.
    applyPendingScene();
}

// Claims the one scene change allowed per frame, or returns true when it is taken. mainLoop()
// clears the claim at the start of the next frame.
bool SceneRunner::refuseSecondChange(const char* what)
{
    if (!m_state->changeAsked) {
        m_state->changeAsked = true;
        return false;
    }
    log("SceneRunner::%s: a scene change already waits for the next frame; refused", what);
    return true;
}

// Returns false in both cases so that callers can pass it straight on. A scene that is in the
// stack or running is still in use and keeps its actions.
bool SceneRunner::dropRefusedScene(Scene* scene)
{
    if (!isSceneInStack(scene) && scene != getRunningScene()) scene->cleanup();
    return false;
}

// Covers replace, push and pop; the hand-over made by transitionFinished() does not count as a
// waiting change.
bool SceneRunner::isSceneChangePending() const { return m_state->changeAsked; }

bool SceneRunner::replaceScene(Scene* scene)
{
    State& s = *m_state;
    if (!scene) return false;
    // A refused scene was built for nothing; its actions (which hold it) must not keep it alive.
    if (refuseSecondChange("replaceScene")) return dropRefusedScene(scene);
    s.ended = false;
    s.pendingEnd = false;
    // Retained before the old top is released, so replacing a scene with itself cannot destroy it.
    scene->retain();
    if (s.stack.empty()) s.stack.push_back(scene);
    else {
        // This gives up the stack's reference; a scene that is on the stage is still held by
        // `running` until the change is applied.
        s.stack.back()->release();
        s.stack.back() = scene;
    }
    s.pending = scene;
    return true;
}

bool SceneRunner::pushScene(Scene* scene)
{
    State& s = *m_state;
    if (!scene) return false;
    if (refuseSecondChange("pushScene")) return dropRefusedScene(scene);
    s.ended = false;
    s.pendingEnd = false;
    scene->retain();
    s.stack.push_back(scene);
    s.pending = scene;
    return true;
}

bool SceneRunner::popScene()
{
    State& s = *m_state;
    if (refuseSecondChange("popScene")) return false;
    // Popping the last scene asks for the end of the run. The scene stays in the stack and on the
    // stage until the next frame calls end().
    if (s.stack.size() <= 1) {
        s.pendingEnd = true;
        return true;
    }
    s.stack.back()->release();
    s.stack.pop_back();
    s.pending = s.stack.back();
    return true;
}

void SceneRunner::transitionFinished(SceneTransition* transition)
{
    State& s = *m_state;
    // Only the transition on top of the stack may hand over; a replaced one just ends.
    if (s.stack.empty() || s.stack.back() != transition) return;
    Scene* in = transition->getInScene();
    in->retain();
    // The in scene takes the transition's slot with a reference of its own, so the stack's size
    // does not change.
    s.stack.back() = in;
    s.pending = in;
    transition->release(); // the stack's reference; `running` still holds it
}

namespace {

struct DesignSpace {
    Size size;
    ResolutionPolicy policy;
};

// Picks the design space for a frame: the width is fixed and the height follows the frame's aspect
// (height / width) within the bounds; past them the nearest bound is used, with bars. With width
// 320 and bounds 1.5 to 2, a 640x1136 frame (1.775) gives 320x568 without bars, and a 640x1400
// frame (2.19) gives 320x640 at scale 2 with 60 pixels of bar above and below.
DesignSpace followedDesign(Size frame, float width, float minAspect, float maxAspect)
{
    // No usable frame: fall back to a 2:3 space. Written as a negation so that NaN sizes land here
    // too.
    if (!(frame.width > 0 && frame.height > 0)) return {Size(width, width * 1.5f), ResolutionPolicy::NoBorder};
    const float aspect = frame.height / frame.width;
    // (A shape at a bound, 3:4 say, may miss it in the last bit.)
    if (aspect >= minAspect * 0.9999f && aspect <= maxAspect * 1.0001f)
        return {Size(width, width * aspect), ResolutionPolicy::NoBorder};
    return {Size(width, width * std::clamp(aspect, minAspect, maxAspect)), ResolutionPolicy::ShowAll};
}

// The sizes come out of float divisions and products, so they are compared to a thousandth of a
// unit, not exactly.
bool sameSize(Size a, Size b) { return std::abs(a.width - b.width) < 1e-3f && std::abs(a.height - b.height) < 1e-3f; }

} // namespace

// Puts the pending scene on the stage: leaves the old one or gives it to a transition, then enters
// the new one. A pending scene that is running already is dropped without any calls.
void SceneRunner::applyPendingScene()
{
    State& s = *m_state;
    // Taken out before any scene is called, so a change asked from an onExit() or onEnter() below
    // sets a fresh `pending` that survives for the next frame.
    RefPtr<Scene> next = std::move(s.pending);
    s.pending.reset();
    if (!next || next == s.running.get()) return;

    RefPtr<Scene> old = s.running;
    auto* nextTransition = dynamic_cast<SceneTransition*>(next.get());
    auto* oldTransition = dynamic_cast<SceneTransition*>(old.get());

    if (old) {
        // Told before its onExit() below: the in scene is on the stage already and must still be
        // running at the end of this method, where it is not entered a second time.
        if (oldTransition && oldTransition->getInScene() == next.get()) oldTransition->handOverInScene();
        // A transition that replaces another transition is given no out scene here; the old one is
        // exited like a plain scene.
        if (nextTransition && !oldTransition) {
            // The old scene stays on the stage until the transition ends; the transition exits it.
            nextTransition->setOutScene(old.get());
        } else {
            old->onExitTransitionDidStart();
            old->onExit();
            // A scene still in the stack, under a pushed one, can be shown again by popScene(), so
            // it is exited but not cleaned up.
            if (!isSceneInStack(old.get())) old->cleanup();
        }
    }

    s.running = next;
    // A scene laid for another shape (one under a pushed scene when the frame changed) is shown
    // whole, with bars, in the design space it was laid for.
    if (s.follow && !nextTransition && !sameSize(next->getContentSize(), s.design)) {
        s.design = next->getContentSize();
        s.policy = ResolutionPolicy::ShowAll;
        // Marks that the frame's own shape is still owed; layOutNewScene() takes it up.
        s.followPending = true;
        recomputeDesign();
    }
    if (!next->isRunning()) {
        next->onEnter();
        // For a transition the call is left out; its in scene gets it from the other branch once
        // the hand-over is applied.
        if (!nextTransition) next->onEnterTransitionDidFinish();
    } else {
        next->onEnterTransitionDidFinish(); // the in scene of a finished transition
    }
}

Scene* SceneRunner::getRunningScene() const { return m_state->running.get(); }
size_t SceneRunner::getSceneStackSize() const { return m_state->stack.size(); }
bool SceneRunner::hasEnded() const { return m_state->ended; }

bool SceneRunner::isSceneInStack(const Scene* scene) const
{
    const auto& stack = m_state->stack;
    return std::find(stack.begin(), stack.end(), scene) != stack.end();
}

// Leaves the stage and empties the stack. The state is cleared into locals before any scene is
// called, so exit callbacks find no running scene and an empty stack.
void SceneRunner::end()
{
    State& s = *m_state;
    s.pending.reset();
    s.pendingEnd = false;
    s.changeAsked = false;
    std::vector<Scene*> stack;
    stack.swap(s.stack);
    RefPtr<Scene> running = std::move(s.running);
    s.running.reset();
    if (running && running->isRunning()) {
        running->onExitTransitionDidStart();
        running->onExit();
    }
    if (running) running->cleanup();
    for (Scene* scene : stack)
        if (scene != running.get()) scene->cleanup();
    // Released through the pool: end() may be called from a callback of the scene it ends.
    if (running) {
        running->keepUntilFrameEnd();
    }
    for (Scene* scene : stack) scene->releaseAtFrameEnd();
    // A transition cut off half-way could otherwise leave touches and keys disabled for the next
    // run.
    s.touchDispatcher.setDispatchEvents(true);
    s.keypadDispatcher.setDispatchEvents(true);
    s.ended = true;
}

// --- frame ---

void SceneRunner::mainLoop(float dt)
{
    State& s = *m_state;
    if (s.animating) {
        if (s.observer) s.observer->frameWillUpdate();
        // Cleared before the waiting change is applied, so scenes entering or leaving now can ask
        // for another, which waits one more frame.
        s.changeAsked = false;
        if (s.pendingEnd) end();
        if (s.pending) applyPendingScene();
        // Stepped before the visit, so what is drawn shows this step's results. A scene change
        // asked from here is applied in the next frame.
        s.scheduler->update(dt);
        if (s.observer) s.observer->frameWillVisit();
        // Counts as changed unless a renderer says otherwise, so a frame without a scene or
        // renderer reports true.
        s.windowChanged = true;
        // A reference for the length of the visit, in case something called from it clears
        // `running`.
        if (RefPtr<Scene> scene = s.running) {
            if (s.renderer) s.renderer->beginFrame();
            scene->visit(s.renderer, AffineTransform::identity());
            if (s.renderer) {
                // Drawn after the scene, so the bars cover whatever it drew outside the game area.
                drawBars(*s.renderer);
                s.windowChanged = s.renderer->endFrame();
            }
        }
        if (s.observer) s.observer->frameDidVisit();
        ++s.frames;
    }
    // Drained while animation is stopped too; otherwise objects handed to the pool would pile up
    // until it starts again.
    FramePool::current().drain();
}

void SceneRunner::stopAnimation() { m_state->animating = false; }
void SceneRunner::startAnimation() { m_state->animating = true; }
bool SceneRunner::isAnimating() const { return m_state->animating; }
void SceneRunner::setAnimationInterval(double seconds)
{
    if (seconds > 0) m_state->interval = seconds;
}
double SceneRunner::getAnimationInterval() const { return m_state->interval; }
void SceneRunner::setDisplayStats(bool on) { m_state->displayStats = on; }
bool SceneRunner::isDisplayStats() const { return m_state->displayStats; }
unsigned SceneRunner::getTotalFrames() const { return m_state->frames; }
bool SceneRunner::isWindowChanged() const { return m_state->windowChanged; }
void SceneRunner::setFrameObserver(FrameObserver* observer) { m_state->observer = observer; }

// --- design space ---


void SceneRunner::setFrameSize(Size pixels)
{
    State& s = *m_state;
    s.frame = pixels;
    if (s.follow) {
        const DesignSpace d = followedDesign(pixels, s.followWidth, s.minAspect, s.maxAspect);
        // The new space is taken at once when no scene is running or the shape is unchanged.
        // Otherwise the design size stays: a scene laid for 320x480 in a frame resized to 640x1136
        // is shown at scale 2 with 88 pixels of bar above and below.
        if (!s.running || sameSize(d.size, s.design)) {
            s.design = d.size;
            s.policy = d.policy;
            s.followPending = false;
        } else {
            // The running scene is laid out for its design space: shown whole, with bars.
            s.policy = ResolutionPolicy::ShowAll;
            s.followPending = true;
        }
    }
    recomputeDesign();
}

void SceneRunner::setDesignFollowsFrame(float width, float minAspect, float maxAspect)
{
    if (!(width > 0 && minAspect > 0 && maxAspect >= minAspect)) return;
    State& s = *m_state;
    s.follow = true;
    s.followWidth = width;
    s.minAspect = minAspect;
    s.maxAspect = maxAspect;
    s.designSet = true;
    const DesignSpace d = followedDesign(s.frame, width, minAspect, maxAspect);
    s.design = d.size;
    s.policy = d.policy;
    s.followPending = false;
    recomputeDesign();
}

// Takes up the design space that a resize or a differently shaped scene put off. Call it before
// laying out a new scene, since the window size may change here; with nothing put off it does
// nothing.
void SceneRunner::layOutNewScene()
{
    State& s = *m_state;
    if (!s.follow || !s.followPending) return;
    const DesignSpace d = followedDesign(s.frame, s.followWidth, s.minAspect, s.maxAspect);
    s.design = d.size;
    s.policy = d.policy;
    s.followPending = false;
    recomputeDesign();
}

Size SceneRunner::getFrameSize() const { return m_state->frame; }

void SceneRunner::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) return;
    // A size set by hand ends the following of the frame, so later resizes keep this design and
    // policy.
    m_state->follow = m_state->followPending = false;
    m_state->design = Size(width, height);
    m_state->designSet = true;
    m_state->policy = policy;
    recomputeDesign();
}

// Derives scale, origin and window size from the frame, design and policy, so it has to run after
// a change to any of them.
void SceneRunner::recomputeDesign()
{
    State& s = *m_state;
    const Size frame = s.frame;
    // Without a design size or a usable frame one unit is one pixel. The scale of 1 also keeps the
    // divisions in convertToGL() valid.
    if (!s.designSet || frame.width <= 0 || frame.height <= 0) {
        s.scaleX = s.scaleY = 1;
        s.origin = Vec2();
        s.win = s.designSet ? s.design : frame;
        PictureSets::shared().setScreenPixelsPerUnit(1);
        return;
    }
    const float rx = frame.width / s.design.width, ry = frame.height / s.design.height;
    switch (s.policy) {
    // The larger ratio fills the frame and the design is cropped on one axis. Design 320x480 in a
    // 640x1136 frame: the ratios are 2 and 2.37, so the window is about 270x480 units. The origin
    // stays at zero, so the loss is at the right or top edge.
    case ResolutionPolicy::NoBorder: {
        const float scale = std::max(rx, ry);
        s.scaleX = s.scaleY = scale;
        s.origin = Vec2();
        s.win = Size(frame.width / scale, frame.height / scale);
        break;
    }
    // The smaller ratio fits the whole design in and centres it. The same 640x1136 frame gives
    // scale 2, a 640x960 game area and an origin of (0, 88).
    case ResolutionPolicy::ShowAll: {
        const float scale = std::min(rx, ry);
        s.scaleX = s.scaleY = scale;
        s.origin = Vec2((frame.width - s.design.width * scale) * 0.5f, (frame.height - s.design.height * scale) * 0.5f);
        s.win = s.design;
        break;
    }
    // Each axis gets its own ratio, so the design fills the frame but is stretched when the shapes
    // differ.
    case ResolutionPolicy::ExactFit:
        s.scaleX = rx;
        s.scaleY = ry;
        s.origin = Vec2();
        s.win = s.design;
        break;
    }
    // The pictures loaded from now on follow the new density (a resize, a new surface).
    PictureSets::shared().setScreenPixelsPerUnit(std::max(s.scaleX, s.scaleY));
}

Size SceneRunner::getWinSize() const { return m_state->win; }
// With ShowAll this is the game area without its bars, so it can be smaller than the frame.
Size SceneRunner::getWinSizeInPixels() const
{
    return Size(m_state->win.width * m_state->scaleX, m_state->win.height * m_state->scaleY);
}
float SceneRunner::getScaleX() const { return m_state->scaleX; }
float SceneRunner::getScaleY() const { return m_state->scaleY; }
Vec2 SceneRunner::getViewportOrigin() const { return m_state->origin; }

bool SceneRunner::isInGameArea(Vec2 viewPoint) const
{
    const State& s = *m_state;
    // The other policies leave no bars, so the whole view belongs to the game.
    if (s.policy != ResolutionPolicy::ShowAll) return true;
    // Half a unit of slack: a finger on the game's very edge is on the game.
    constexpr float kSlack = 0.5f;
    const Vec2 p = convertToGL(viewPoint);
    return p.x >= -kSlack && p.y >= -kSlack && p.x <= s.win.width + kSlack && p.y <= s.win.height + kSlack;
}

void SceneRunner::drawBars(Renderer& renderer) const
{
    const State& s = *m_state;
    if (s.policy != ResolutionPolicy::ShowAll || !(s.scaleX > 0) || !(s.scaleY > 0)) return;
    // The whole window in design units, and the game inside it from (0, 0) to the window size.
    const float left = -s.origin.x / s.scaleX, bottom = -s.origin.y / s.scaleY;
    const float right = left + s.frame.width / s.scaleX, top = bottom + s.frame.height / s.scaleY;
    const float w = s.win.width, h = s.win.height;
    // The side bars take the full height and the other two just the game's width, so they do not
    // overlap. With scale 2 and origin (0, 88) in a 640x1136 frame, bottom is -44 and top 524: two
    // bars 44 units high, while the side bars have no width and are skipped.
    const Rect bars[] = {
        {left, bottom, -left, top - bottom},   // left
        {w, bottom, right - w, top - bottom},  // right
        {0, bottom, w, -bottom},               // bottom
        {0, h, w, top - h},                    // top
    };
    for (const Rect& bar : bars)
        if (bar.size.width > 0 && bar.size.height > 0)
            renderer.drawSolidRect(AffineTransform::identity(), bar, kBarColour, BlendFunc::kDisable);
}

// View points are in frame pixels with y down, so y is flipped before the origin and scale are
// taken off. In a 1136-pixel-high frame with scale 2 and origin (0, 88), (320, 88) becomes (160,
// 480), the top edge of a 480-unit game.
Vec2 SceneRunner::convertToGL(Vec2 viewPoint) const
{
    const State& s = *m_state;
    return Vec2((viewPoint.x - s.origin.x) / s.scaleX, (s.frame.height - viewPoint.y - s.origin.y) / s.scaleY);
}

// The inverse of convertToGL(): with the same numbers (160, 480) goes back to (320, 88).
Vec2 SceneRunner::convertToUI(Vec2 glPoint) const
{
    const State& s = *m_state;
    return Vec2(glPoint.x * s.scaleX + s.origin.x, s.frame.height - (glPoint.y * s.scaleY + s.origin.y));
}

// --- services ---

Scheduler* SceneRunner::getScheduler() const { return m_state ? m_state->scheduler : nullptr; }
// The state is absent for a moment in resetForTests(), between moving the old one out and storing
// the new one; a call made while the new one is being built gets null.
ActionManager* SceneRunner::getActionManager() const { return m_state ? m_state->actionManager : nullptr; }
TouchDispatcher* SceneRunner::getTouchDispatcher() const { return &m_state->touchDispatcher; }
KeyDispatcher* SceneRunner::getKeyDispatcher() const { return &m_state->keypadDispatcher; }
Accelerometer* SceneRunner::getAccelerometer() const { return &m_state->accelerometer; }

void SceneRunner::setRenderer(Renderer* renderer) { m_state->renderer = renderer; }
Renderer* SceneRunner::getRenderer() const { return m_state->renderer; }

void SceneRunner::setGLDefaultValues()
{
    if (m_state->glDefaults) m_state->glDefaults();
}

void SceneRunner::setGLDefaultsHandler(std::function<void()> handler) { m_state->glDefaults = std::move(handler); }

// The transition itself is the running scene until its in scene is applied, so its type answers
// the question.
bool SceneRunner::isInTransition() const
{
    return dynamic_cast<SceneTransition*>(m_state->running.get()) != nullptr;
}

} // namespace engine
