// The scheduler: interval callbacks (at most one call a frame, the elapsed time, delay and
// repeat), per-frame updates by priority, changes during the walk, pause and resume.
#include "engine/actions/MoveBy.h"
#include "engine/core/Scheduler.h"

#include "engine/base/RefPtr.h"

#include "support/ActionStage.h"


namespace {

using actiontest::Recorder;
using engine::RefPtr;
using engine::Scheduler;
using Strings = std::vector<std::string>;

// Records the elapsed times its callback receives.
struct Clock : engine::Ref {
    void tick(float elapsed) { calls.push_back(elapsed); }
    std::vector<float> calls;
};

class Scheduling : public actiontest::ActionStage {
protected:
    Scheduler* scheduler() const { return runner()->getScheduler(); }
};

TEST_F(Scheduling, IntervalCallbacksAtUnevenFrameTimes)
{
    constexpr float kNone = -1;
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<float> frames;
        std::vector<float> elapsedPerFrame; // the call's elapsed time, kNone for no call
    };
    const Case cases[] = {
        // One call however long the frame; the phase is kept, the missed calls are dropped.
        {"every 0.5 s", 0.5f, Scheduler::kRepeatForever, 0, {0.016f, 0.1f, 1.0f, 0.1f, 0.3f, 0.1f},
         {kNone, kNone, 1.116f, kNone, 0.4f, kNone}},
        {"every frame", 0, Scheduler::kRepeatForever, 0, {0.016f, 0.1f, 1.0f}, {0.016f, 0.1f, 1.0f}},
        {"after 1 s, then 2 more every 0.25 s", 0.25f, 2, 1.0f, {0.5f, 0.5f, 0.25f, 0.1f, 0.2f, 1.0f, 1.0f},
         {kNone, 1.0f, 0.25f, kNone, 0.3f, kNone, kNone}},
        // Three frames of 0.1 s add up to a hair less than 0.3 in floats; the call is still due.
        {"once after 0.3 s", 0, 0, 0.3f, {0.1f, 0.1f, 0.1f, 0.1f}, {kNone, kNone, 0.3f, kNone}},
    };
    for (const Case& c : cases) {
        RefPtr<Clock> clock(new Clock());
        clock->release();
        scheduler()->schedule(
            [c = clock.get()](float dt) { c->tick(dt); }, clock.get(), "tick", c.interval, c.repeat, c.delay, false);
        float time = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const size_t before = clock->calls.size();
            frame(c.frames[i]);
            time += c.frames[i];
            const size_t made = clock->calls.size() - before;
            const float expected = c.elapsedPerFrame[i];
            if (expected == kNone) {
                EXPECT_EQ(made, 0u) << c.name << ": frame " << i << " of " << c.frames[i] << " s (at " << time
                                    << " s): expected no call, actual " << made;
            } else {
                ASSERT_EQ(made, 1u) << c.name << ": frame " << i << " of " << c.frames[i] << " s (at " << time
                                    << " s): expected one call, actual " << made;
                EXPECT_NEAR(clock->calls.back(), expected, 1e-4f)
                    << c.name << ": frame " << i << " (at " << time << " s): elapsed expected " << expected
                    << ", actual " << clock->calls.back();
            }
        }
        scheduler()->unscheduleAllForTarget(clock.get());
    }
}

TEST_F(Scheduling, FinishedRepeatsUnscheduleThemselves)
{
    RefPtr<Clock> clock(new Clock());
    clock->release();
    scheduler()->schedule([c = clock.get()](float dt) { c->tick(dt); }, clock.get(), "tick", 0.1f, 1, 0, false);
    EXPECT_TRUE(scheduler()->isScheduled(clock.get(), "tick"));
    frames({0.1f, 0.1f, 0.1f});
    EXPECT_EQ(clock->calls.size(), 2u);
    EXPECT_FALSE(scheduler()->isScheduled(clock.get(), "tick"));
}

TEST_F(Scheduling, SchedulingAgainOnlyChangesTheInterval)
{
    RefPtr<Clock> clock(new Clock());
    clock->release();
    scheduler()->schedule([c = clock.get()](float dt) { c->tick(dt); }, clock.get(), "tick", 1.0f, false);
    bool secondCalled = false;
    scheduler()->schedule([&](float) { secondCalled = true; }, clock.get(), "tick", 0.25f, false);
    frame(1.0f); // the first wait was set by the first call; from then on every 0.25 s
    frames({0.25f, 0.25f});
    EXPECT_EQ(clock->calls, (std::vector<float>{1.0f, 0.25f, 0.25f}));
    EXPECT_FALSE(secondCalled) << "the callable first given stays";
    scheduler()->unscheduleAllForTarget(clock.get());
}

TEST_F(Scheduling, OrderFunctionsThenUpdatesByPriorityThenTimers)
{
    auto* late = addRecorder("late");
    auto* first = addRecorder("first");
    auto* second = addRecorder("second");
    auto* early = addRecorder("early");
    late->schedule("tick", [late](float dt) { late->tick(dt); });
    scheduler()->scheduleUpdateForTarget(late, 5, false);
    scheduler()->scheduleUpdateForTarget(first, 0, false);
    scheduler()->scheduleUpdateForTarget(second, 0, false);
    scheduler()->scheduleUpdateForTarget(early, -1, false);
    early->schedule("tick", [early](float dt) { early->tick(dt); });
    int key = 0;
    scheduler()->scheduleFunction([this](float) { log.push_back("function"); }, &key);
    frame(0.016f);
    EXPECT_EQ(log, (Strings{"function", "early:update", "first:update", "second:update", "late:update", "late:tick",
                            "early:tick"}));
    scheduler()->unscheduleFunction(&key);
}

TEST_F(Scheduling, ChangesDuringTheWalk)
{
    auto* a = addRecorder("a");
    auto* b = addRecorder("b");
    auto* c = addRecorder("c");
    auto* d = addRecorder("d");
    a->scheduleUpdate();
    b->scheduleUpdate();
    b->schedule("tick", [b](float dt) { b->tick(dt); });
    c->schedule("tick", [c](float dt) { c->tick(dt); });
    int calls = 0;
    a->hook = [&] {
        if (calls++ > 0) return;
        b->unscheduleUpdate();     // later in this walk: not called
        c->pauseSchedulerAndActions();
        a->unscheduleUpdate();     // itself: not again
        d->scheduleUpdate();       // new: from the next frame
        b->unschedule("tick");
        b->schedule("tick", [b](float dt) { b->tick(dt); }); // afresh: also from the next frame
    };
    frame(0.016f);
    EXPECT_EQ(log, (Strings{"a:update"}));
    log.clear();
    frame(0.016f);
    EXPECT_EQ(log, (Strings{"d:update", "b:tick"}));
}

// The entry of a callable that unschedules itself lives until the walk ends: the call finishes
// with its captures intact, and it is not called again.
TEST_F(Scheduling, CallableUnschedulingItselfFinishesItsCall)
{
    auto* n = addRecorder("n");
    std::vector<std::string> said;
    n->schedule("once", [n, &said, word = std::string(64, 'w')](float) {
        n->unschedule("once");
        said.push_back(word); // read after the unschedule: still the callable's own capture
    });
    frames({0.016f, 0.016f});
    EXPECT_EQ(said, (std::vector<std::string>{std::string(64, 'w')}));
    EXPECT_FALSE(scheduler()->isScheduled(n, "once"));
}

TEST_F(Scheduling, PauseFreezesTimersWhereTheyStood)
{
    auto* n = addRecorder("n");
    RefPtr<Clock> clock(new Clock());
    clock->release();
    scheduler()->schedule([c = clock.get()](float dt) { c->tick(dt); }, clock.get(), "tick", 1.0f, false);
    n->scheduleUpdate();
    frame(0.75f);
    scheduler()->pauseTarget(clock.get());
    n->pauseSchedulerAndActions();
    EXPECT_TRUE(scheduler()->isTargetPaused(clock.get()));
    log.clear();
    frames({1.0f, 1.0f, 0.016f, 1.0f});
    EXPECT_TRUE(clock->calls.empty());
    EXPECT_TRUE(log.empty());

    scheduler()->resumeTarget(clock.get());
    n->resumeSchedulerAndActions();
    frame(0.2f);
    EXPECT_TRUE(clock->calls.empty());
    frame(0.05f); // 1 s of running time since it was scheduled
    EXPECT_EQ(clock->calls, (std::vector<float>{1.0f}));
    EXPECT_EQ(log, (Strings{"n:update", "n:update"}));
    scheduler()->unscheduleAllForTarget(clock.get());
}

// The action manager is stepped by the scheduler: time scale reaches actions, and unscheduling
// every target leaves the engine's functions running.
TEST_F(Scheduling, ActionsRunInsideTheSchedulerStep)
{
    auto* n = addRecorder("n");
    n->scheduleUpdate();
    n->runAction(engine::make<engine::MoveBy>(1, engine::Vec2{100, 0}));
    scheduler()->setTimeScale(0.5f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    scheduler()->setTimeScale(1);
    scheduler()->unscheduleAll();
    log.clear();
    frame(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 75);
    EXPECT_TRUE(log.empty());
}

} // namespace
