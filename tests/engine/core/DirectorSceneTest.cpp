// Scene switching: the whole order of stage hooks for run, replace, push and pop, with and without
// a fade transition; when switches take effect; touches off during transitions; ending the run.
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/FadeTransition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include "support/DirectorFixture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::Scene;
using engine::FadeTransition;
using Log = std::vector<std::string>;

// Drives the director frame by frame through scene switches and compares the exact order of stage
// hooks with an expected list. Recording scenes append to this one log from every hook and from
// their destructors, and tests take the log away after each stage. A switch is requested first and
// carried out by a later frame, so most tests request, step and then look. Layers that count taps
// and Back presses show which scene gets input while a transition runs. The log is global because
// scenes may be destroyed after the code that made them has let go of them.
Log g_log;

// Logs "name:event" for every stage hook, each draw and its destruction.
class RecordingScene : public Scene {
public:
    // The pool holds the only reference at first, so a scene that nobody retains is destroyed at
    // the next drain, which the log shows as "dtor".
    static RecordingScene* create(std::string name)
    {
        auto* s = new RecordingScene(std::move(name));
        s->init();
        s->autorelease();
        return s;
    }
    ~RecordingScene() override { g_log.push_back(m_name + ":dtor"); }
    // Each hook logs before it calls the base class, so a scene's own entry comes ahead of
    // anything the base call sets off. The base calls must stay: the recorder only listens in on
    // the normal behaviour.
    void onEnter() override { g_log.push_back(m_name + ":enter"); Scene::onEnter(); }
    void onEnterTransitionDidFinish() override { g_log.push_back(m_name + ":enterDone"); Scene::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { g_log.push_back(m_name + ":exitStart"); Scene::onExitTransitionDidStart(); }
    void onExit() override { g_log.push_back(m_name + ":exit"); Scene::onExit(); }
    void cleanup() override { g_log.push_back(m_name + ":cleanup"); Scene::cleanup(); }
    // Counts the call and sends nothing to the renderer, so whatever the recording renderer holds
    // comes from other nodes, such as the fade's overlay.
    void draw(engine::Renderer&, const engine::AffineTransform&) override { ++draws; }
    int draws = 0;

private:
    explicit RecordingScene(std::string name) : m_name(std::move(name)) {}
    std::string m_name;
};

// Takes every touch, one by one, and counts them.
class TapCounter : public engine::Layer {
public:
    static TapCounter* create()
    {
        auto* l = new TapCounter();
        l->init();
        l->setTouchMode(engine::TouchMode::OneByOne);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // Returning true claims the touch.
    bool onTouchBegan(engine::Touch*, engine::Event*) override { ++taps; return true; }
    int taps = 0;
};

class DirectorScenes : public DirectorFixture {
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        // Cleared after the base set-up, so that entries left by an earlier test, late destructors
        // included, cannot show up in this one.
        g_log.clear();
    }
    Log take()
    {
        // Swapping hands over the entries and empties the log in one go, so each check sees only
        // what happened since the last take().
        Log out;
        out.swap(g_log);
        return out;
    }
};

TEST_F(DirectorScenes, RunEntersAtOnceAndReplaceWaitsForTheNextFrame)
{
    runScene(RecordingScene::create("A"));
    // The first scene has nothing to wait for: it enters during the call, with no frame stepped.
    EXPECT_EQ(take(), (Log{"A:enter", "A:enterDone"}));
    step();

    auto* b = RecordingScene::create("B");
    director()->replaceScene(b);
    // The replacement is only queued here; neither scene has seen a hook yet.
    EXPECT_EQ(take(), Log{});
    EXPECT_NE(director()->getRunningScene(), b);
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    step();
    // The renderer is a local, so the director must let go of it before the test returns.
    director()->setRenderer(nullptr);
    // The old scene leaves the stage and is cleaned up before the new one enters. It is destroyed
    // last, after the new scene is fully in, so code still running in the old scene during the
    // switch does not lose its object.
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone", "A:dtor"}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(b->draws, 1); // the new scene is drawn in the frame it starts
}

TEST_F(DirectorScenes, PushKeepsTheSceneBelowAndPopCleansUpTheTopOne)
{
    runScene(RecordingScene::create("A"));
    step();
    take();

    director()->pushScene(RecordingScene::create("B"));
    step();
    // There is no cleanup and no destructor for A: it is off the stage but stays whole on the
    // stack.
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "B:enter", "B:enterDone"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    director()->popScene();
    step();
    // The popped scene gets cleanup, and A, the same object as before, gets its enter hooks a
    // second time. Set-up done in onEnter therefore runs again on each return.
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:enterDone", "B:dtor"}));
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorScenes, OneSwitchAFrameTheFirstWins)
{
    runScene(RecordingScene::create("A"));
    step();
    take();
    EXPECT_FALSE(director()->isSceneChangePending());
    // The return value tells whether the change was accepted; once one is pending, replace, push
    // and pop are all refused until a frame has carried it out.
    EXPECT_TRUE(director()->replaceScene(RecordingScene::create("B")));
    EXPECT_TRUE(director()->isSceneChangePending());
    EXPECT_FALSE(director()->replaceScene(RecordingScene::create("C")));
    EXPECT_FALSE(director()->pushScene(RecordingScene::create("D")));
    EXPECT_FALSE(director()->popScene());
    step();
    // C and D never run: they are cleaned up when refused and go when the pool drains.
    EXPECT_EQ(take(), (Log{"C:cleanup", "D:cleanup", "A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone",
                           "A:dtor", "C:dtor", "D:dtor"}));
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_FALSE(director()->isSceneChangePending());

    // The next frame takes a change again; a push then a pop in one frame keeps the push.
    EXPECT_TRUE(director()->pushScene(RecordingScene::create("E")));
    EXPECT_FALSE(director()->popScene());
    step();
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit", "E:enter", "E:enterDone"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    // While frames are stopped (the app in the background) the first change still waits and wins.
    director()->stopAnimation();
    // Stopped frames must neither carry out the pop nor forget it, so the replace one step later
    // is still refused.
    EXPECT_TRUE(director()->popScene());
    step();
    EXPECT_FALSE(director()->replaceScene(RecordingScene::create("F")));
    step();
    director()->startAnimation();
    step();
    // F is destroyed ahead of E's exit: its cleanup came with the refusal and its destructor with
    // the drain of a stopped frame, while the pop waited for the restart.
    EXPECT_EQ(take(), (Log{"F:cleanup", "F:dtor", "E:exitStart", "E:exit", "E:cleanup", "B:enter", "B:enterDone",
                           "E:dtor"}));
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

// A scene built for a change that is refused may have started actions that hold it (a delayed
// call back into it): refusing it stops them, so it is freed rather than kept for good.
TEST_F(DirectorScenes, RefusedSceneWithActionsThatHoldItIsFreed)
{
    runScene(RecordingScene::create("A"));
    step();
    EXPECT_TRUE(director()->replaceScene(RecordingScene::create("B")));
    for (const char* name : {"C", "D"}) {
        RecordingScene* refused = RecordingScene::create(name);
        // This makes a ring: the scene holds its action, the action holds the callable, and the
        // callable holds the scene. The pool drain alone could never free it. The 60 s delay is
        // far longer than the steps below, so the action cannot end by itself and hide a leak.
        refused->runAction(engine::Sequence::create(
            {engine::Delay::create(60), engine::Call::create(
                [target = engine::RefPtr(refused)] { target->onExit(); })}));
        // D is wrapped in a transition, so the refusal has to reach the scene inside it as well,
        // and through push as well as replace.
        if (*name == 'C') EXPECT_FALSE(director()->replaceScene(refused));
        else EXPECT_FALSE(director()->pushScene(engine::FadeTransition::create(0.5f, refused)));
    }
    take();
    step();
    step();
    Log log = take();
    // Only the presence of the destructors is checked, since the accepted switch from A to B
    // writes its own entries to the same log.
    EXPECT_NE(std::find(log.begin(), log.end(), "C:dtor"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "D:dtor"), log.end());
}

TEST_F(DirectorScenes, PoppingTheLastSceneEndsTheRun)
{
    runScene(RecordingScene::create("A"));
    take();
    director()->popScene();
    // Like any other switch, the pop waits for a frame, so the run has not ended yet.
    EXPECT_FALSE(director()->hasEnded());
    step();
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "A:cleanup", "A:dtor"}));
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    step(); // frames without a scene are harmless
}

TEST_F(DirectorScenes, StoppedAnimationOnlyDrains)
{
    runScene(RecordingScene::create("A"));
    director()->replaceScene(RecordingScene::create("B"));
    take();
    director()->stopAnimation();
    const unsigned frames = director()->getTotalFrames();
    step(3);
    // The pending replace must not go ahead, and the frame counter must stand still, however many
    // steps are made while stopped.
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(director()->getTotalFrames(), frames);
    director()->startAnimation();
    step();
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
    // A's destructor as the last entry shows that the waiting replace was carried out in the first
    // frame after the restart.
    EXPECT_EQ(take().back(), "A:dtor");
}

TEST_F(DirectorScenes, FadeReplaceRunsTheWholeOrderAndSwapsAtTheEnd)
{
    auto* a = RecordingScene::create("A");
    runScene(a);
    step();
    take();
    auto* b = RecordingScene::create("B");
    director()->replaceScene(FadeTransition::create(0.3f, b));
    step();
    // The out scene has only been told that its exit begins and the in scene has entered without
    // "enterDone": both are on the stage for the length of the fade.
    EXPECT_EQ(take(), (Log{"A:exitStart", "B:enter"}));
    EXPECT_TRUE(director()->isInTransition());

    advance(0.3f);
    step(2);
    // The remaining hooks come at the end of the fade. A exits and is cleaned up before B hears
    // that its entry is done.
    EXPECT_EQ(take(), (Log{"A:exit", "A:cleanup", "B:enterDone", "A:dtor"}));
    EXPECT_FALSE(director()->isInTransition());
    // The transition was itself the running scene; now it has given its place to B, and the stack
    // has not grown.
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorScenes, FadeGoesThroughBlackShowingOutThenIn)
{
    auto* a = RecordingScene::create("A");
    runScene(a);
    auto* b = RecordingScene::create("B");
    auto* fade = FadeTransition::create(0.4f, b);
    director()->replaceScene(fade);
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    step();

    // Every frame: the overlay's opacity follows the elapsed time, and the scene drawn under it
    // is the out scene in the first half and the in scene in the second.
    int outFrames = 0, inFrames = 0;
    for (int frame = 0; frame < 23 && director()->getRunningScene() == fade; ++frame) {
        // The counters are read before the step, so the differences below tell which scene was
        // drawn in this one frame.
        const int drawsA = a->draws, drawsB = b->draws;
        step();
        const float t = fade->getElapsed() / fade->getDuration();
        // On the frame that finishes the fade the loop stops, before a further step could swap the
        // transition out and leave the pointer dangling.
        if (fade->isFinished()) break;
        ++(t < 0.5f ? outFrames : inFrames);
        // The cover rises from 0 to 1 over the first half and falls back over the second: at t =
        // 0.25 and at t = 0.75 it is 0.5, an opacity of about 127.5. The tolerance of 1 allows for
        // rounding to a whole number.
        const float cover = t < 0.5f ? 2 * t : 2 * (1 - t);
        EXPECT_NEAR(fade->getOverlay()->getOpacity(), cover * 255, 1.0) << "t=" << t;
        EXPECT_EQ(a->draws - drawsA, t < 0.5f ? 1 : 0) << "t=" << t;
        EXPECT_EQ(b->draws - drawsB, t < 0.5f ? 0 : 1) << "t=" << t;
        // The scenes draw nothing themselves, so the overlay is the only rectangle. The assertion
        // ends the test before index 0 of an empty list is read.
        ASSERT_EQ(renderer.solidRects.size(), 1u);
        EXPECT_EQ(renderer.solidRects[0].color.a, fade->getOverlay()->getOpacity());
        EXPECT_EQ(renderer.solidRects[0].color.r, 0); // black
    }
    // Guards against a loop that ended early and checked next to nothing: both halves must have
    // been seen for at least 10 frames.
    EXPECT_GE(outFrames, 10);
    EXPECT_GE(inFrames, 10);
    step(2);
    EXPECT_EQ(director()->getRunningScene(), b);
    director()->setRenderer(nullptr);
}

TEST_F(DirectorScenes, TouchesAreOffWhileATransitionRuns)
{
    auto* a = RecordingScene::create("A");
    // A is destroyed once the fade ends, yet its layer's count is read after that, so the test
    // needs a reference of its own. B is still running at the end, so a plain pointer is enough
    // for its layer.
    engine::RefPtr<TapCounter> aLayer(TapCounter::create()); // outlives its scene
    a->addChild(aLayer.get());
    runScene(a);
    auto* b = RecordingScene::create("B");
    auto* bLayer = TapCounter::create();
    b->addChild(bLayer);
    director()->replaceScene(FadeTransition::create(0.2f, b));
    step();
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    EXPECT_FALSE(touches->isDispatchEvents());
    tap({160, 240});
    // Neither scene may get the tap, although both are on the stage at this point.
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
        auto* l = new BackCounter();
        l->init();
        l->setKeypadEnabled(true);
        l->autorelease();
        return l;
    }
    void onBackKey() override { ++backs; }
    int backs = 0;
};

TEST_F(DirectorScenes, KeysAreOffWhileATransitionRuns)
{
    // During a fade both scenes are on the stage: one press must not reach both.
    for (bool push : {false, true}) {
        // Names the round in failure messages, since both rounds run the same lines.
        SCOPED_TRACE(push ? "push with a fade" : "replace with a fade");
        auto* a = RecordingScene::create("A");
        engine::RefPtr<BackCounter> aLayer(BackCounter::create()); // outlives its scene
        a->addChild(aLayer.get());
        runScene(a);
        step();
        auto* b = RecordingScene::create("B");
        engine::RefPtr<BackCounter> bLayer(BackCounter::create());
        b->addChild(bLayer.get());
        auto* fade = FadeTransition::create(0.2f, b);
        if (push) director()->pushScene(fade);
        else director()->replaceScene(fade);
        engine::KeyDispatcher* keys = director()->getKeyDispatcher();
        // No frame has passed since the request, so A is still the running scene and its layer
        // gets this press.
        keys->dispatchKeypad(engine::KeypadKey::Back); // before the switch: the old scene's own
        EXPECT_EQ(aLayer->backs, 1);
        for (int frame = 0; frame < 3; ++frame) {
            step();
            // False means that no layer got the press; the counts after the loop confirm it for
            // both scenes.
            EXPECT_FALSE(keys->dispatchKeypad(engine::KeypadKey::Back));
        }
        EXPECT_EQ(aLayer->backs, 1);
        EXPECT_EQ(bLayer->backs, 0);

        advance(0.2f);
        step(2);
        EXPECT_TRUE(keys->dispatchKeypad(engine::KeypadKey::Back));
        EXPECT_EQ(bLayer->backs, 1);
        // Also holds for the push, where A is still on the stack: a scene that has left the stage
        // gets no keys.
        EXPECT_EQ(aLayer->backs, 1);
        // Ends the run and drains, so the next round starts with an empty director and can run a
        // new first scene.
        director()->end();
        step();
    }
}

TEST_F(DirectorScenes, PushWithAFadeKeepsTheSceneBelowUncleaned)
{
    runScene(RecordingScene::create("A"));
    step();
    take();
    director()->pushScene(FadeTransition::create(0.2f, RecordingScene::create("B")));
    advance(0.2f);
    step(2);
    // A gets "exit" when the fade ends, but no cleanup and no destructor, unlike in a replace with
    // a fade.
    EXPECT_EQ(take(), (Log{"A:exitStart", "B:enter", "A:exit", "B:enterDone"}));
    // The stack holds A and B; the transition that brought B in does not stay on it.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    director()->popScene();
    step();
    EXPECT_EQ(take(), (Log{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:enterDone", "B:dtor"}));
}

TEST_F(DirectorScenes, ReplacingATransitionMidwayExitsBothOfItsScenes)
{
    runScene(RecordingScene::create("A"));
    director()->replaceScene(FadeTransition::create(1.0f, RecordingScene::create("B")));
    step(5);
    take();
    director()->replaceScene(RecordingScene::create("C"));
    step();
    // A had its "exitStart" when the fade began, so only "exit" is left for it. B had entered, so
    // it needs both exit hooks, though it never got "enterDone". Both are cleaned up before C
    // enters.
    EXPECT_EQ(take(), (Log{"A:exit", "B:exitStart", "B:exit", "A:cleanup", "B:cleanup", "C:enter",
                           "C:enterDone", "A:dtor", "B:dtor"}));
    // The fade turned touches and keys off and never reached its normal end, so leaving it midway
    // has to turn them on again, or C would get no input.
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_TRUE(director()->getKeyDispatcher()->isDispatchEvents());
    advance(1.0f); // the abandoned transition must not come back
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(take(), Log{});
}

// Ends the run from its own Back-key handler.
class EndingLayer : public engine::Layer {
public:
    static EndingLayer* create()
    {
        auto* l = new EndingLayer();
        l->init();
        l->setKeypadEnabled(true);
        l->autorelease();
        return l;
    }
    void onBackKey() override
    {
        // This runs inside the key dispatcher's own walk, on a layer of the very scene that is
        // being ended.
        Director::getInstance()->end();
        ++backs; // still alive: the scene goes at the next pool drain
    }
    int backs = 0;
};

TEST_F(DirectorScenes, EndFromACallbackOfTheRunningScene)
{
    auto* a = RecordingScene::create("A");
    auto* layer = EndingLayer::create();
    a->addChild(layer);
    runScene(a);
    step();
    take();
    director()->getKeyDispatcher()->dispatchKeypad(engine::KeypadKey::Back);
    EXPECT_EQ(layer->backs, 1);
    // end() takes the scene off the stage at once, within the call, without waiting for a frame as
    // a pop does. Only the destruction is left for the drain, which is why the layer can still be
    // read here.
    EXPECT_EQ(take(), (Log{"A:exitStart", "A:exit", "A:cleanup"}));
    // Checked before the step that destroys the layer: leaving the stage must already have removed
    // it from the dispatcher, even in the middle of a dispatch.
    EXPECT_FALSE(director()->getKeyDispatcher()->isRegistered(layer));
    step();
    EXPECT_EQ(take(), (Log{"A:dtor"}));
}

} // namespace
