// The scene runner: the running scene, the scene stack, the frame step, the design space.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class Accelerometer;
class KeyDispatcher;
class Notifications;
class Renderer;
class GLContext;
class Scene;
class Scheduler;
class TouchDispatcher;
class SceneTransition;

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

// Told where a frame's time goes, for frame reports: the host times the phases (the engine reads
// no clock of its own). Calls come from mainLoop, in order, for frames that run.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    // Before the scene switch and the scheduler.
    virtual void frameWillUpdate() {}
    // The scheduler and actions have run; drawing starts.
    virtual void frameWillVisit() {}
    // Everything is queued and flushed to GL (not necessarily done by the GPU).
    virtual void frameDidVisit() {}
};

class SceneRunner {
public:
    static SceneRunner* instance();

    // --- scenes ---
    // First scene, shown at once (onEnter and onEnterTransitionDidFinish before this returns).
    // Ignored while a scene runs.
    void runWithScene(Scene* scene);
    // One scene change a frame: replace, push and pop take effect at the start of the next frame,
    // and the first one asked for wins. A later one before that frame (two buttons lifted together,
    // input while frames are stopped in the background) is refused and logged, and returns false:
    // the scenes it would have stacked or dropped were all judged against a stack that is about
    // to change under them.
    //
    // Takes effect at the start of the next frame: the old scene gets onExit then cleanup, the
    // new one onEnter and onEnterTransitionDidFinish.
    bool replaceScene(Scene* scene);
    // Keeps the running scene (it gets onExit, not cleanup) and shows the new one; next frame.
    bool pushScene(Scene* scene);
    // Back to the scene below; the popped one is cleaned up. Popping the last scene ends the run.
    bool popScene();
    // Whether a replace, push or pop was asked for and waits for the next frame (nothing else can
    // be asked for until then).
    bool isSceneChangePending() const;
    Scene* getRunningScene() const;
    // Scenes under the running one, bottom first, then the running one.
    size_t getSceneStackSize() const;
    // Ends everything at once: scenes are exited, cleaned up and released (at the next pool drain,
    // so a scene may end the run from its own callback), caches untouched.
    void end();
    // Whether the run ended (end(), or popping the last scene); runWithScene starts a new one.
    bool hasEnded() const;
    // Whether the scene is on the scene stack (the running one or one pushed under it).
    bool isSceneInStack(const Scene* scene) const;

    // --- frame ---
    // Runs one frame of `dt` seconds: scene switch, scheduler (actions included), visit/draw,
    // frame pool drain. Does nothing but drain while stopped.
    void mainLoop(float dt);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const;
    void setDisplayStats(bool on);
    bool isDisplayStats() const;
    // Frames run so far.
    unsigned getTotalFrames() const;
    // Whether the last frame left something new in the window to present. False only when the
    // renderer tracks damage and found nothing changed: the host then skips the swap.
    bool isWindowChanged() const;
    // Not owned; the host that sets it clears it (null) before the observer goes.
    void setFrameObserver(FrameObserver* observer);

    // --- design space ---
    // The window's frame size in pixels (the GL view's size).
    void setFrameSize(Size pixels);
    Size getFrameSize() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // A design space that follows the frame's shape: `width` units wide and as high as the frame's
    // height ÷ width makes it (NoBorder: nothing cut, no bars), with that shape held within
    // [minAspect, maxAspect]; a frame outside the range shows the nearest shape letter-boxed
    // (ShowAll: a landscape window gets the portrait game centred between side bars).
    // When the frame changes shape while a scene runs, that scene keeps the design space it was
    // laid for, letter-boxed whole in the new frame; the next scene built (Scene::init calls
    // layOutNewScene) gets the new shape, and a scene coming back to the top (a pop) its own.
    void setDesignFollowsFrame(float width, float minAspect, float maxAspect);
    // A scene is being built: a design space waiting for the frame's new shape applies from now.
    void layOutNewScene();
    // Window size in design units (with NoBorder: the visible part of the design space).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    // NoBorder: one scale, the larger of frame ÷ design per axis; the design origin sits at the
    // frame's lower-left corner and the window is the frame in design units (the visible part).
    // ShowAll: the smaller scale, the design space centred with bars; window = design size.
    // ExactFit: each axis stretched on its own; window = design size.
    // Before a design resolution is set, one design unit is one pixel.
    //
    // Design units → pixels along each axis, and the pixel offset of the design origin.
    float getScaleX() const;
    float getScaleY() const;
    Vec2 getViewportOrigin() const;
    // View point (pixels, origin top-left) to GL point (design units, origin bottom-left), and back.
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToUI(Vec2 glPoint) const;
    // The game keeps to its laid-out area: a letter-boxed window (ShowAll) shows plain bars of
    // kBarColour around it, drawn over whatever the scene put there after every frame, and a touch
    // that begins in a bar reaches no handler. Whether a view point (pixels, origin top-left) lies
    // on the game; always true without bars.
    bool isInGameArea(Vec2 viewPoint) const;
    static constexpr Rgba kBarColour{0, 0, 0, 255};

    // --- services (owned by the scene runner, live as long as it) ---
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    TouchDispatcher* getTouchDispatcher() const;
    KeyDispatcher* getKeyDispatcher() const;
    Accelerometer* getAccelerometer() const;

    // --- drawing (null renderer: scenes are visited but nothing is drawn) ---
    // Not owned; the host keeps it alive while set.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const;
    // The scene runner's GL defaults (blending, depth off, clear colour); called after a new context.
    // The GL work is the render layer's: it installs it with setGLDefaultsHandler.
    void setGLDefaultValues();
    void setGLDefaultsHandler(std::function<void()> handler);

    // Whether a transition is running (touches and keys are off meanwhile).
    bool isInTransition() const;

    // Destroys the singleton's state (tests): scenes, services, settings back to defaults.
    static void resetForTests();

private:
    SceneRunner();
    friend class SceneTransition;
    // The transition's time is over: the in scene replaces it on the stack, next frame.
    void transitionFinished(SceneTransition* transition);
    void applyPendingScene();
    // Marks a replace/push/pop as asked for this frame; true (and logged) when one was already.
    // A scene refused by refuseSecondChange never runs: stops its actions and schedules (they
    // hold it, so it would never be freed) unless the stack still has it. Returns false.
    bool dropRefusedScene(Scene* scene);
    bool refuseSecondChange(const char* what);
    void recomputeDesign();
    void drawBars(Renderer& renderer) const;
    struct State;
    std::unique_ptr<State> m_state;
    friend struct SceneRunnerAccess;
};

} // namespace engine
