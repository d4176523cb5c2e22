// A node's actions and schedules: frozen off the stage and while paused, stopped by cleanup.
#include "engine/base/RefPtr.h"
#include "engine/actions/Action.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"

#include "support/SceneRunnerFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::RefPtr;

// Counts its steps and never finishes.
class CountingAction : public engine::Action {
public:
    void step(float) override { ++steps; }
    bool isDone() const override { return false; }
    engine::Action* clone() const override { return engine::make<CountingAction>(); }
    int steps = 0;
};

class Ticker : public Node {
public:
    void update(float) override { ++updates; }
    void tick(float) { ++ticks; }
    int updates = 0, ticks = 0;
};

class NodeSchedule : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        scene = runScene(engine::make<engine::Scene>());
        node = engine::make<Ticker>();
        action = engine::make<CountingAction>();
    }
    // Runs an action, a per-frame update and an every-frame callback on the node.
    void startAll()
    {
        node->runAction(action.get());
        node->scheduleUpdate();
        node->schedule("tick", [n = node.get()](float dt) { n->tick(dt); });
    }
    int counts() const { return action->steps + node->updates + node->ticks; }

    engine::Scene* scene = nullptr;
    RefPtr<Ticker> node;
    RefPtr<CountingAction> action;
};

TEST_F(NodeSchedule, RunsOnlyWhileOnTheStage)
{
    startAll(); // off the stage: everything waits
    step(3);
    EXPECT_EQ(counts(), 0);

    scene->addChild(node.get());
    step(3);
    EXPECT_EQ(action->steps, 3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(node->ticks, 3);

    node->removeFromParentAndCleanup(false); // frozen, not stopped
    step(3);
    EXPECT_EQ(counts(), 9);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    scene->addChild(node.get());
    step(1);
    EXPECT_EQ(counts(), 12);
}

TEST_F(NodeSchedule, CleanupStopsActionsAndSchedulesOfTheWholeSubtree)
{
    RefPtr<Ticker> child(engine::make<Ticker>());
    RefPtr<CountingAction> childAction(engine::make<CountingAction>());
    scene->addChild(node.get());
    node->addChild(child.get());
    startAll();
    child->runAction(childAction.get());
    child->scheduleUpdate();
    step(2);
    EXPECT_EQ(childAction->steps, 2);

    node->removeFromParent(); // with cleanup
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    scene->addChild(node.get()); // back on stage: nothing restarts
    step(3);
    EXPECT_EQ(counts(), 6);
    EXPECT_EQ(childAction->steps, 2);
    EXPECT_EQ(child->updates, 2);
}

TEST_F(NodeSchedule, PauseFreezesAndResumeContinues)
{
    scene->addChild(node.get());
    startAll();
    step(1);
    node->pauseSchedulerAndActions();
    step(5);
    EXPECT_EQ(counts(), 3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->resumeSchedulerAndActions();
    step(1);
    EXPECT_EQ(counts(), 6);
}

TEST_F(NodeSchedule, ReleasedNodeLeavesNothingBehind)
{
    // A node dropped without cleanup must not leave the scheduler or action manager a dangling target.
    Ticker* loose = engine::make<Ticker>();
    scene->addChild(loose);
    loose->runAction(engine::make<CountingAction>());
    loose->scheduleUpdate();
    loose->schedule("tick", [loose](float dt) { loose->tick(dt); });
    step(1);
    loose->removeFromParentAndCleanup(false); // last reference gone: destroyed here
    step(3);                                  // would touch freed memory if anything was left
    SUCCEED();
}

} // namespace
