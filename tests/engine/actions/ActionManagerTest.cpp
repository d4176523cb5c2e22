// Running, stopping, pausing and resuming actions per node, on and off the stage.
#include "engine/actions/ActionManager.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"

#include "support/ActionStage.h"

namespace {

using actiontest::Recorder;
using engine::MoveBy;
using engine::MoveTo;
using engine::RefPtr;
using engine::Vec2;

class ActionManaging : public actiontest::ActionStage {};

TEST_F(ActionManaging, ActionsOnANodeOffTheStageWaitUntilItEnters)
{
    RefPtr<Recorder> n = engine::make<Recorder>("n", &log);
    n->runAction(engine::make<MoveBy>(1, engine::Vec2{100, 0}));
    frames({0.5f, 0.5f});
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 1u);

    scene->addChild(n.get());
    frame(0.25f);
    EXPECT_EQ(n->getPosition(), Vec2(25, 0));

    // Off the stage without cleanup: frozen where it was, and going on when back.
    n->removeFromParentAndCleanup(false);
    frames({1.0f, 1.0f});
    EXPECT_EQ(n->getPosition(), Vec2(25, 0));
    scene->addChild(n.get());
    frame(0.25f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));

    // With cleanup: gone for good.
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    scene->addChild(n.get());
    frame(1.0f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
}

TEST_F(ActionManaging, PauseFreezesExactlyWhereItWas)
{
    auto* n = addRecorder("n");
    auto* other = addRecorder("other");
    n->setOpacity(0);
    n->runAction(engine::make<MoveTo>(1, engine::Vec2{100, 0}));
    n->runAction(engine::make<engine::FadeTo>(1, 200));
    other->runAction(engine::make<MoveBy>(1, engine::Vec2{10, 0}));
    frame(0.25f);
    n->pauseSchedulerAndActions();
    frames({1.0f, 0.016f, 1.0f});
    EXPECT_EQ(n->getPosition(), Vec2(25, 0));
    EXPECT_EQ(n->getOpacity(), 50);
    EXPECT_EQ(other->getPosition(), Vec2(10, 0)); // other nodes go on

    n->resumeSchedulerAndActions();
    frame(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(75, 0));
    EXPECT_EQ(n->getOpacity(), 150);
    frame(0.25f); // the remaining quarter, no more
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// The pause belongs to the node's running actions: pausing a node that runs nothing does not
// hold back an action started later (a tool pausing an effect before it has begun).
TEST_F(ActionManaging, PausingANodeWithoutActionsHoldsNothingBack)
{
    auto* n = addRecorder("n");
    n->pauseSchedulerAndActions();
    n->runAction(engine::make<MoveBy>(1, engine::Vec2{100, 0}));
    frame(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));

    // Once it has actions, a pause holds new ones too.
    n->pauseSchedulerAndActions();
    n->runAction(engine::make<MoveBy>(1, engine::Vec2{0, 100}));
    frame(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
}

TEST_F(ActionManaging, StopByActionByTagAndAll)
{
    auto* n = addRecorder("n");
    MoveBy* slide = engine::make<MoveBy>(1, engine::Vec2{100, 0});
    MoveBy* rise = engine::make<MoveBy>(1, engine::Vec2{0, 100});
    engine::FadeTo* fade = engine::make<engine::FadeTo>(1, 0);
    rise->setTag(7);
    fade->setTag(7);
    n->runAction(slide);
    n->runAction(rise);
    n->runAction(fade);
    EXPECT_EQ(n->getActionByTag(7), rise);
    EXPECT_EQ(n->getActionByTag(8), nullptr);

    n->stopActionByTag(7); // the first with the tag
    EXPECT_EQ(n->getActionByTag(7), fade);
    n->stopAction(slide);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frame(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->getOpacity(), 128);

    n->stopAllActions();
    frame(0.5f);
    EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionManaging, FinishedActionsAreReleasedAndCanRunAgain)
{
    auto* n = addRecorder("n");
    RefPtr<MoveBy> move = engine::make<MoveBy>(0.5f, engine::Vec2{10, 0});
    n->runAction(move.get());
    n->runAction(move.get()); // already running: not added twice
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frame(1.0f);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_EQ(move->getReferenceCount(), 1u);

    n->runAction(move.get()); // from where the node is now
    frame(0.25f);
    EXPECT_EQ(n->getPosition(), Vec2(15, 0));
    EXPECT_EQ(move->getTarget(), n);
}

// A node released without cleanup takes its actions with it: nothing is left stepping a dead node.
TEST_F(ActionManaging, NodeDestroyedWithRunningActions)
{
    Recorder* n = engine::make<Recorder>("n", &log);
    n->retain();
    scene->addChild(n);
    RefPtr<engine::Action> loop =
        engine::make<engine::RepeatForever>(engine::make<engine::Sequence>(engine::make<MoveBy>(0.1f, engine::Vec2{1, 0}), engine::make<MoveBy>(0.1f, engine::Vec2{-1, 0})));
    n->runAction(loop.get());
    frame(0.05f);
    n->removeFromParentAndCleanup(false);
    n->release(); // destroyed here
    EXPECT_EQ(loop->getTarget(), nullptr);
    frames({0.1f, 0.1f});
    EXPECT_EQ(loop->getReferenceCount(), 1u);
}

TEST_F(ActionManaging, ManagerOnItsOwn)
{
    RefPtr<engine::ActionManager> manager(new engine::ActionManager());
    manager->release();
    RefPtr<Recorder> n = engine::make<Recorder>("n", &log);
    manager->addAction(engine::make<MoveBy>(1, engine::Vec2{100, 0}), n.get(), true);
    manager->update(0.5f);
    EXPECT_TRUE(manager->isTargetPaused(n.get()));
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    manager->resumeTarget(n.get());
    manager->update(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
    manager->addAction(nullptr, n.get(), false);
    manager->addAction(engine::make<MoveBy>(1, engine::Vec2{1, 0}), nullptr, false);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(n.get()), 1u);
    manager->removeAllActions();
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(n.get()), 0u);
    EXPECT_FALSE(manager->isTargetPaused(n.get()));
}

} // namespace
