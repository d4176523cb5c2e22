// Call actions (a callable; the node and any data are captures), and callbacks that change
// actions and the tree while the action manager is stepping.
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/ToggleVisibility.h"
#include "engine/base/RefPtr.h"

#include "support/ActionStage.h"

namespace {

using actiontest::Recorder;
using engine::Call;
using engine::Delay;
using engine::MoveBy;
using engine::RefPtr;
using engine::Sequence;
using engine::Vec2;
using Strings = std::vector<std::string>;

class Callbacks : public actiontest::ActionStage {
protected:
    engine::FiniteAction* call(Recorder* r)
    {
        return Call::create([target = RefPtr(r)] { target->called(); });
    }
};

TEST_F(Callbacks, CapturesCarryTheNodeAndTheData)
{
    auto* layer = addRecorder("layer");
    auto* sprite = addRecorder("sprite");
    const int data = 42;
    RefPtr<engine::FiniteAction> withData = Call::create(
        [layer, sprite, data] { layer->calledWithData(sprite, data); });
    sprite->runAction(Sequence::create(
        {Call::create([layer] { layer->called(); }), Call::create([layer, sprite] { layer->calledWithNode(sprite); }),
         withData.get(),
         // A clone calls the same callable; an empty callable does nothing.
         withData->clone(), Call::create({})}));
    frame(0.016f);
    EXPECT_EQ(log, (Strings{"layer:called", "layer:node=sprite", "layer:node=sprite,data=42",
                            "layer:node=sprite,data=42"}));
}

TEST_F(Callbacks, TargetStaysAliveWhileTheActionDoes)
{
    RefPtr<Recorder> target = Recorder::create("target", &log);
    auto* runner = addRecorder("runner");
    runner->runAction(Sequence::create({Delay::create(0.5f), call(target.get())}));
    Recorder* raw = target.get();
    target.reset(); // only the pending call holds it now
    frame(0.25f);
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    frame(0.25f);
    EXPECT_EQ(log, (Strings{"target:called"}));
}

TEST_F(Callbacks, InstantActions)
{
    auto* n = addRecorder("n");
    n->runAction(Sequence::create({engine::Hide::create(), engine::Place::create({3, 4})}));
    frame(0.016f);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(3, 4));
    n->runAction(Sequence::create({engine::Show::create(), Delay::create(0.1f), engine::ToggleVisibility::create()}));
    frame(0.016f);
    EXPECT_TRUE(n->isVisible());
    frame(0.1f);
    EXPECT_FALSE(n->isVisible());
}

// A call that stops its own sequence ends it there: later steps never run, whatever the frame time.
TEST_F(Callbacks, StoppingItsOwnSequenceEndsItAtOnce)
{
    auto* n = addRecorder("n");
    auto* after = addRecorder("after");
    n->hook = [n] { n->stopAllActions(); };
    n->runAction(Sequence::create({MoveBy::create(0.1f, {10, 0}), call(n), MoveBy::create(0.1f, {0, 10}), call(after)}));
    frame(0.05f); // drains the pool: from here the node's actions are all that hold the sequence
    frame(1.0f);
    EXPECT_EQ(log, (Strings{"n:called"}));
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// Stopped and started again inside its own step: the sequence begins afresh, not half-way.
TEST_F(Callbacks, RestartingItsOwnSequenceStartsItAfresh)
{
    auto* n = addRecorder("n");
    RefPtr<Sequence> sequence = Sequence::create({call(n), MoveBy::create(0.5f, {10, 0})});
    int restarts = 0;
    n->hook = [&] {
        if (restarts++ > 0) return;
        n->stopAction(sequence.get());
        n->runAction(sequence.get());
    };
    n->runAction(sequence.get());
    frame(0.25f);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0)); // restarted: its first step comes next frame
    frame(0.25f);
    EXPECT_EQ(log, (Strings{"n:called", "n:called"}));
    EXPECT_EQ(n->getPosition(), Vec2(5, 0));
    frame(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
}

// The usual chain: a sequence's last call starts the next action on the same node. The new action's
// time begins with the next frame, not with the frame that started it.
TEST_F(Callbacks, ChainedActionStartsWithTheNextFrame)
{
    auto* n = addRecorder("n");
    n->hook = [n] { n->runAction(MoveBy::create(0.5f, {0, 10})); };
    n->runAction(Sequence::create({MoveBy::create(0.5f, {10, 0}), call(n)}));
    frame(0.75f);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    frame(0.25f);
    EXPECT_EQ(n->getPosition(), Vec2(10, 5));
}

// One node's callback stops another's actions, or removes the other node, in the same frame.
TEST_F(Callbacks, ChangingOtherNodesMidFrame)
{
    auto* a = addRecorder("a");
    auto* b = addRecorder("b");
    auto* c = addRecorder("c");
    // Stepped in the order their nodes got a first action: a, then b and c.
    a->runAction(Sequence::create({Delay::create(0.25f), call(a)}));
    b->runAction(MoveBy::create(1, {100, 0}));
    c->runAction(engine::RepeatForever::create(Sequence::create({Delay::create(0.1f), call(c)})));
    a->hook = [&] {
        b->stopAllActions();
        c->removeFromParent(); // the scene held the only reference: c is gone
        b->runAction(MoveBy::create(1, {0, 100}));
    };
    frame(0.125f);
    EXPECT_EQ(log, (Strings{"c:called"}));
    log.clear();
    frame(0.125f);
    EXPECT_EQ(log, (Strings{"a:called"})); // c was gone before its second round came due
    EXPECT_EQ(b->getPosition(), Vec2(12.5f, 0)); // stopped before its step this frame
    EXPECT_EQ(b->numberOfRunningActions(), 1u);
    frame(0.5f); // the new move took its first step only now
    EXPECT_EQ(b->getPosition(), Vec2(12.5f, 50));
    EXPECT_EQ(scene->getChildrenCount(), 2u);
}

// RemoveSelf ends the node's actions with it (cleanup), the rest of its sequence included.
TEST_F(Callbacks, RemoveSelfEndsTheSequence)
{
    auto* n = addRecorder("n");
    auto* witness = addRecorder("witness");
    n->runAction(Sequence::create({Delay::create(0.1f), engine::RemoveSelf::create(), call(witness)}));
    frame(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// A callback that removes its own node (the last reference) in the middle of the walk, with
// more of that node's actions and other nodes' actions still to step.
TEST_F(Callbacks, NodeDestroyedByItsOwnCallback)
{
    auto* doomed = addRecorder("doomed");
    auto* other = addRecorder("other");
    doomed->hook = [doomed] { doomed->removeFromParentAndCleanup(true); };
    doomed->runAction(Sequence::create({Delay::create(0.25f), call(doomed), call(doomed)}));
    doomed->runAction(MoveBy::create(1, {10, 0}));
    other->runAction(MoveBy::create(1, {10, 0}));
    frame(0.125f); // drains the pool: from here the scene holds the only reference
    frame(0.375f);
    EXPECT_EQ(log, (Strings{"doomed:called"}));
    EXPECT_EQ(other->getPosition(), Vec2(5, 0));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

} // namespace
