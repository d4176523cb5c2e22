// Scene switching: the whole order of stage hooks for run, replace, push and pop, with and without
// a fade transition; when switches take effect; touches off during transitions; ending the run.
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/FadeTransition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include "support/SceneRunnerFixture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::SceneRunner;
using engine::Scene;
using engine::FadeTransition;
using Log = std::vector<std::string>;

// Drives the runner frame by frame and compares the exact order of stage hooks that each kind of
// scene switch produces. Scenes append their events to this log, and take() reads and empties it,
// so an expectation covers what happened since the log was last emptied. A switch is requested
// first and carried out by a later step(), and the destructor entries show when the old scene was
// really freed. Layers that count taps and Back presses show input being shut off during a fade
// and coming back after it.
Log g_log;

// Logs "name:event" for every stage hook, each draw and its destruction.
class RecordingScene : public Scene {
public:
    explicit RecordingScene(std::string name) : m_name(std::move(name)) {}

    // The log lives outside the fixture, so a scene freed after a test body has ended can still
    // write to it.
    ~RecordingScene() override { g_log.push_back(m_name + ":dtor"); }
    // Each hook logs before calling the base, so the scene's own entry comes ahead of anything the
    // base call sets off. The base call must stay, or the scene would not really enter.
    void onEnter() override { g_log.push_back(m_name + ":enter"); Scene::onEnter(); }
    void onEnterTransitionDidFinish() override { g_log.push_back(m_name + ":enterDone"); Scene::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { g_log.push_back(m_name + ":exitStart"); Scene::onExitTransitionDidStart(); }
    void onExit() override { g_log.push_back(m_name + ":exit"); Scene::onExit(); }
    void cleanup() override { g_log.push_back(m_name + ":cleanup"); Scene::cleanup(); }
    // Counts instead of drawing. The difference between two readings tells whether the scene was
    // drawn in a given frame.
    void draw(engine::Renderer&, const engine::AffineTransform&) override { ++draws; }
    int draws = 0;

private:
    std::string m_name;
};

// Takes every touch, one by one, and counts them.
class TapCounter : public engine::Layer {
public:
    static TapCounter* create()
    {
        TapCounter* l = engine::make<TapCounter>();
        l->setTouchMode(engine::TouchMode::OneByOne);
        l->setTouchEnabled(true);
        return l;
    }
    // Returning true claims the touch. The count goes up at the start of the touch, so one tap
    // counts once however it ends.
    bool onTouchBegan(engine::Touch*, engine::Event*) override { ++taps; return true; }
    int taps = 0;
};

class SceneRunnerScenes : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        // Drops entries left by scenes that were freed after the previous test's last take().
        g_log.clear();
    }
    Log take()
    {
        Log out;
        // Swapping hands over the entries and leaves the shared log empty in one go, so no event
        // is reported twice.
        out.swap(g_log);
        return out;
    }
};

TEST_F(SceneRunnerScenes, RunEntersAtOnceAndReplaceWaitsForTheNextFrame)
{
    runScene(engine::make<RecordingScene>("A"));
    EXPECT_EQ(take(), (Log{"A:enter", "A:enterDone"}));
    step();

    RecordingScene* b = engine::make<RecordingScene>("B");
    runner()->replaceScene(b);
    // The request alone triggers no hook on either scene; all of the work waits for step().
    EXPECT_EQ(take(), Log{});
    EXPECT_NE(runner()->getRunningScene(), b);
    RecordingRenderer renderer;
    runner()->setRenderer(&renderer);
    step();
    runner()->setRenderer(nullptr);
    // A is cleaned up before B enters but destroyed after B has started, so code running during
    // the switch can still use the old scene.
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone", "A:dtor"}));
    EXPECT_EQ(runner()->getRunningScene(), b);
    EXPECT_EQ(runner()->getSceneStackSize(), 1u);
    EXPECT_EQ(b->draws, 1); // the new scene is drawn in the frame it starts
}

TEST_F(SceneRunnerScenes, PushKeepsTheSceneBelowAndPopCleansUpTheTopOne)
{
    runScene(engine::make<RecordingScene>("A"));
    step();
    take();

    runner()->pushScene(engine::make<RecordingScene>("B"));
    step();
    // There is no A:cleanup here, unlike in a replace: A leaves the stage but stays on the stack
    // to be entered again by the pop.
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "B:enter", "B:enterDone"}));
    EXPECT_EQ(runner()->getSceneStackSize(), 2u);

    runner()->popScene();
    step();
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:enterDone", "B:dtor"}));
    EXPECT_EQ(runner()->getSceneStackSize(), 1u);
}

TEST_F(SceneRunnerScenes, OneSwitchAFrameTheFirstWins)
{
    runScene(engine::make<RecordingScene>("A"));
    step();
    take();
    EXPECT_FALSE(runner()->isSceneChangePending());
    EXPECT_TRUE(runner()->replaceScene(engine::make<RecordingScene>("B")));
    EXPECT_TRUE(runner()->isSceneChangePending());
    // A refused request returns false and leaves the pending one as it was, so B is still the
    // scene that comes next.
    EXPECT_FALSE(runner()->replaceScene(engine::make<RecordingScene>("C")));
    EXPECT_FALSE(runner()->pushScene(engine::make<RecordingScene>("D")));
    EXPECT_FALSE(runner()->popScene());
    step();
    // C and D never run: they are cleaned up when refused and go when the pool drains.
    EXPECT_EQ(take(), (Log{"C:cleanup", "D:cleanup", "A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone",
                           "A:dtor", "C:dtor", "D:dtor"}));
    EXPECT_EQ(runner()->getSceneStackSize(), 1u);
    EXPECT_FALSE(runner()->isSceneChangePending());

    // The next frame takes a change again; a push then a pop in one frame keeps the push.
    EXPECT_TRUE(runner()->pushScene(engine::make<RecordingScene>("E")));
    EXPECT_FALSE(runner()->popScene());
    step();
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit", "E:enter", "E:enterDone"}));
    EXPECT_EQ(runner()->getSceneStackSize(), 2u);

    // While frames are stopped (the app in the background) the first change still waits and wins.
    runner()->stopAnimation();
    EXPECT_TRUE(runner()->popScene());
    // With the animation stopped this frame leaves the pop pending, which is why the replace on
    // the next line is refused.
    step();
    EXPECT_FALSE(runner()->replaceScene(engine::make<RecordingScene>("F")));
    step();
    runner()->startAnimation();
    step();
    // F comes first because it is cleaned up at the refusal and freed by a drain that happens even
    // while stopped. E's exit follows only once frames run again.
    EXPECT_EQ(take(), (Log{"F:cleanup", "F:dtor", "E:exitStart", "E:exit", "E:cleanup", "B:enter", "B:enterDone",
                           "E:dtor"}));
    EXPECT_EQ(runner()->getSceneStackSize(), 1u);
}

// A scene built for a change that is refused may have started actions that hold it (a delayed
// call back into it): refusing it stops them, so it is freed rather than kept for good.
TEST_F(SceneRunnerScenes, RefusedSceneWithActionsThatHoldItIsFreed)
{
    runScene(engine::make<RecordingScene>("A"));
    step();
    EXPECT_TRUE(runner()->replaceScene(engine::make<RecordingScene>("B")));
    for (const char* name : {"C", "D"}) {
        RecordingScene* refused = engine::make<RecordingScene>(name);
        // The lambda's RefPtr keeps the scene alive for as long as the action exists. A delay of
        // 60 cannot run out in the two steps below, so the action will not let go by finishing.
        refused->runAction(engine::make<engine::Sequence>(
            engine::make<engine::Delay>(60), engine::make<engine::Call>(
                [target = engine::RefPtr(refused)] { target->onExit(); })));
        // D is wrapped in a fade, so the refusal has to reach the scene inside the transition and
        // not just the transition itself.
        if (*name == 'C') EXPECT_FALSE(runner()->replaceScene(refused));
        else EXPECT_FALSE(runner()->pushScene(engine::make<engine::FadeTransition>(0.5f, refused)));
    }
    take();
    step();
    step();
    Log log = take();
    // Looks for single entries instead of comparing the whole log, since the switch from A to B
    // writes its own entries in the same steps.
    EXPECT_NE(std::find(log.begin(), log.end(), "C:dtor"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "D:dtor"), log.end());
}

TEST_F(SceneRunnerScenes, PoppingTheLastSceneEndsTheRun)
{
    runScene(engine::make<RecordingScene>("A"));
    take();
    runner()->popScene();
    // The pop is only a request too, so the run has not ended until the next frame finds no scene
    // left on the stack.
    EXPECT_FALSE(runner()->hasEnded());
    step();
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "A:cleanup", "A:dtor"}));
    EXPECT_TRUE(runner()->hasEnded());
    EXPECT_EQ(runner()->getRunningScene(), nullptr);
    step(); // frames without a scene are harmless
}

TEST_F(SceneRunnerScenes, StoppedAnimationOnlyDrains)
{
    runScene(engine::make<RecordingScene>("A"));
    runner()->replaceScene(engine::make<RecordingScene>("B"));
    take();
    runner()->stopAnimation();
    const unsigned frames = runner()->getTotalFrames();
    step(3);
    // The replace requested above stays pending: stopped frames neither carry it out nor add to
    // the frame count.
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(runner()->getTotalFrames(), frames);
    runner()->startAnimation();
    step();
    EXPECT_EQ(runner()->getTotalFrames(), frames + 1);
    // One running frame is enough to carry out the waiting replace and free A, whose destructor
    // entry closes the log.
    EXPECT_EQ(take().back(), "A:dtor");
}

TEST_F(SceneRunnerScenes, FadeReplaceRunsTheWholeOrderAndSwapsAtTheEnd)
{
    RecordingScene* a = engine::make<RecordingScene>("A");
    runScene(a);
    step();
    take();
    RecordingScene* b = engine::make<RecordingScene>("B");
    runner()->replaceScene(engine::make<FadeTransition>(0.3f, b));
    step();
    // The fade starts by telling A that it is leaving and by entering B. A:exit and B:enterDone
    // are held back until the fade is over, so both scenes are on stage in between.
    EXPECT_EQ(take(), (Log{"A:exitStart", "B:enter"}));
    EXPECT_TRUE(runner()->isInTransition());

    advance(0.3f);
    step(2);
    // B:enter is not repeated, because B already entered when the fade began; at the end it only
    // learns that the transition is done.
    EXPECT_EQ(take(), (Log{"A:exit", "A:cleanup", "B:enterDone", "A:dtor"}));
    EXPECT_FALSE(runner()->isInTransition());
    EXPECT_EQ(runner()->getRunningScene(), b);
    // The fade took A's place on the stack and B then took the fade's, so no extra entry is left
    // behind.
    EXPECT_EQ(runner()->getSceneStackSize(), 1u);
}

TEST_F(SceneRunnerScenes, FadeGoesThroughBlackShowingOutThenIn)
{
    RecordingScene* a = engine::make<RecordingScene>("A");
    runScene(a);
    RecordingScene* b = engine::make<RecordingScene>("B");
    FadeTransition* fade = engine::make<FadeTransition>(0.4f, b);
    runner()->replaceScene(fade);
    RecordingRenderer renderer;
    runner()->setRenderer(&renderer);
    step();

    // Every frame: the overlay's opacity follows the elapsed time, and the scene drawn under it
    // is the out scene in the first half and the in scene in the second.
    int outFrames = 0, inFrames = 0;
    // The running scene is compared before each step, so no frame is measured once the runner has
    // handed over to B.
    for (int frame = 0; frame < 23 && runner()->getRunningScene() == fade; ++frame) {
        const int drawsA = a->draws, drawsB = b->draws;
        step();
        const float t = fade->getElapsed() / fade->getDuration();
        // The finishing frame is left out, as the half-by-half expectations below describe a fade
        // still in progress.
        if (fade->isFinished()) break;
        ++(t < 0.5f ? outFrames : inFrames);
        // The cover rises to full at the midpoint and falls again: t = 0.25 and t = 0.75 both give
        // 0.5, an opacity of about 127.5, and t = 0.5 gives 255. The change of scene is therefore
        // hidden behind solid black. The tolerance of 1 allows for rounding.
        const float cover = t < 0.5f ? 2 * t : 2 * (1 - t);
        EXPECT_NEAR(fade->getOverlay()->getOpacity(), cover * 255, 1.0) << "t=" << t;
        EXPECT_EQ(a->draws - drawsA, t < 0.5f ? 1 : 0) << "t=" << t;
        EXPECT_EQ(b->draws - drawsB, t < 0.5f ? 0 : 1) << "t=" << t;
        // This has to be an ASSERT, because the lines after it read element 0.
        ASSERT_EQ(renderer.solidRects.size(), 1u);
        EXPECT_EQ(renderer.solidRects[0].color.a, fade->getOverlay()->getOpacity());
        EXPECT_EQ(renderer.solidRects[0].color.r, 0); // black
    }
    // Without these minimums the test would pass even if the loop stopped early and never looked
    // at one of the halves.
    EXPECT_GE(outFrames, 10);
    EXPECT_GE(inFrames, 10);
    step(2);
    EXPECT_EQ(runner()->getRunningScene(), b);
    // The runner was given the address of a local renderer, so it must be detached before that
    // renderer goes out of scope.
    runner()->setRenderer(nullptr);
}

TEST_F(SceneRunnerScenes, TouchesAreOffWhileATransitionRuns)
{
    RecordingScene* a = engine::make<RecordingScene>("A");
    engine::RefPtr<TapCounter> aLayer(TapCounter::create()); // outlives its scene
    a->addChild(aLayer.get());
    runScene(a);
    RecordingScene* b = engine::make<RecordingScene>("B");
    auto* bLayer = TapCounter::create();
    b->addChild(bLayer);
    runner()->replaceScene(engine::make<FadeTransition>(0.2f, b));
    step();
    engine::TouchDispatcher* touches = runner()->getTouchDispatcher();
    EXPECT_FALSE(touches->isDispatchEvents());
    tap({160, 240});
    // Both layers take any touch they are offered, so a sum of zero shows that neither the leaving
    // nor the entering scene was reached.
    EXPECT_EQ(aLayer->taps + bLayer->taps, 0);

    advance(0.2f);
    step(2);
    EXPECT_TRUE(touches->isDispatchEvents());
    tap({160, 240});
    EXPECT_EQ(bLayer->taps, 1);
    EXPECT_EQ(aLayer->taps, 0);
}

// Counts the Back presses it gets.
class BackCounter : public engine::Layer {
public:
    static BackCounter* create()
    {
        BackCounter* l = engine::make<BackCounter>();
        l->setKeypadEnabled(true);
        return l;
    }
    void onBackKey() override { ++backs; }
    int backs = 0;
};

TEST_F(SceneRunnerScenes, KeysAreOffWhileATransitionRuns)
{
    // During a fade both scenes are on the stage: one press must not reach both.
    for (bool push : {false, true}) {
        SCOPED_TRACE(push ? "push with a fade" : "replace with a fade");
        RecordingScene* a = engine::make<RecordingScene>("A");
        engine::RefPtr<BackCounter> aLayer(BackCounter::create()); // outlives its scene
        a->addChild(aLayer.get());
        runScene(a);
        step();
        RecordingScene* b = engine::make<RecordingScene>("B");
        engine::RefPtr<BackCounter> bLayer(BackCounter::create());
        b->addChild(bLayer.get());
        FadeTransition* fade = engine::make<FadeTransition>(0.2f, b);
        if (push) runner()->pushScene(fade);
        else runner()->replaceScene(fade);
        engine::KeyDispatcher* keys = runner()->getKeyDispatcher();
        keys->dispatchKeypad(engine::KeypadKey::Back); // before the switch: the old scene's own
        EXPECT_EQ(aLayer->backs, 1);
        for (int frame = 0; frame < 3; ++frame) {
            step();
            // A false result means that no layer handled the key, which the unchanged counts below
            // confirm for both scenes.
            EXPECT_FALSE(keys->dispatchKeypad(engine::KeypadKey::Back));
        }
        EXPECT_EQ(aLayer->backs, 1);
        EXPECT_EQ(bLayer->backs, 0);

        advance(0.2f);
        step(2);
        EXPECT_TRUE(keys->dispatchKeypad(engine::KeypadKey::Back));
        EXPECT_EQ(bLayer->backs, 1);
        // Still the single press from before the switch. In the push case A is on the stack below
        // B but off the stage, so it gets no keys.
        EXPECT_EQ(aLayer->backs, 1);
        // Ends the run so that the second pass can start its own first scene; the step then drains
        // what was released.
        runner()->end();
        step();
    }
}

TEST_F(SceneRunnerScenes, PushWithAFadeKeepsTheSceneBelowUncleaned)
{
    runScene(engine::make<RecordingScene>("A"));
    step();
    take();
    runner()->pushScene(engine::make<FadeTransition>(0.2f, engine::make<RecordingScene>("B")));
    advance(0.2f);
    step(2);
    // The same order as a replace with a fade, but without A:cleanup and A:dtor, since A must be
    // able to return.
    EXPECT_EQ(take(), (Log{"A:exitStart", "B:enter", "A:exit", "B:enterDone"}));
    EXPECT_EQ(runner()->getSceneStackSize(), 2u);

    runner()->popScene();
    step();
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:enterDone", "B:dtor"}));
}

TEST_F(SceneRunnerScenes, ReplacingATransitionMidwayExitsBothOfItsScenes)
{
    runScene(engine::make<RecordingScene>("A"));
    runner()->replaceScene(engine::make<FadeTransition>(1.0f, engine::make<RecordingScene>("B")));
    step(5);
    // Drops A:exitStart and B:enter, which were logged when the fade began, so the next take()
    // shows only how it is broken off.
    take();
    runner()->replaceScene(engine::make<RecordingScene>("C"));
    step();
    // A was already told that it is leaving, so it gets only its exit. B had entered but was never
    // told enterDone, and still gets both exit hooks. Both are cleaned up, as neither stays on the
    // stack.
    EXPECT_EQ(take(), (Log{"A:exit", "B:exitStart", "B:exit", "A:cleanup", "B:cleanup", "C:enter",
                           "C:enterDone", "A:dtor", "B:dtor"}));
    // The fade had switched input off. Being replaced midway must switch it on again, or C would
    // never receive touches or keys.
    EXPECT_TRUE(runner()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_TRUE(runner()->getKeyDispatcher()->isDispatchEvents());
    advance(1.0f); // the abandoned transition must not come back
    EXPECT_EQ(runner()->getSceneStackSize(), 1u);
    EXPECT_EQ(take(), Log{});
}

// Ends the run from its own Back-key handler.
class EndingLayer : public engine::Layer {
public:
    static EndingLayer* create()
    {
        EndingLayer* l = engine::make<EndingLayer>();
        l->setKeypadEnabled(true);
        return l;
    }
    void onBackKey() override
    {
        SceneRunner::instance()->end();
        ++backs; // still alive: the scene goes at the next pool drain
    }
    int backs = 0;
};

TEST_F(SceneRunnerScenes, EndFromACallbackOfTheRunningScene)
{
    RecordingScene* a = engine::make<RecordingScene>("A");
    auto* layer = EndingLayer::create();
    a->addChild(layer);
    runScene(a);
    step();
    take();
    runner()->getKeyDispatcher()->dispatchKeypad(engine::KeypadKey::Back);
    EXPECT_EQ(layer->backs, 1);
    // Unlike a pop, end() acts at once: the exit hooks run inside the key dispatch, before any
    // step. The destructor entry is absent, so the layer can finish its handler.
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "A:cleanup"}));
    // The layer pointer is still valid here because nothing has been drained yet; after the step
    // below it must not be used.
    EXPECT_FALSE(runner()->getKeyDispatcher()->isRegistered(layer));
    step();
    EXPECT_EQ(take(), (Log{"A:dtor"}));
}

} // namespace
