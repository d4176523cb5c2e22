// Sequence, spawn, repeat and repeat-forever: leftover time carried across steps and rounds,
// counts of rounds and calls, parts started when reached.
#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/RefPtr.h"

#include "support/ActionStage.h"

namespace {

using engine::Call;
using engine::Delay;
using engine::MoveBy;
using engine::Sequence;
using engine::Vec2;
using Strings = std::vector<std::string>;

// Runs composite actions on recorder nodes with hand-picked frame times and checks positions and
// the shared call log after each frame. Moves show how far a step has come, while calls log when a
// step was reached and how often. Most frame times are binary fractions such as 0.375, so that
// positions can be compared exactly. The action is started first and the frames are then fed in
// order, each adding its time to what has already run.
class Composite : public actiontest::ActionStage {
protected:
    engine::FiniteAction* call(actiontest::Recorder* r)
    {
        // The captured RefPtr keeps the recorder alive for as long as the callable exists.
        return Call::create([target = engine::RefPtr(r)] { target->called(); });
    }
};

TEST_F(Composite, SequenceCarriesLeftoverTimeIntoTheNextStep)
{
    auto* n = addRecorder("n");
    n->runAction(Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})}));
    frame(0.375f);
    EXPECT_EQ(n->getPosition(), Vec2(75, 0));
    frame(0.25f); // 0.125 s past the first step's end
    // 0.625 s in all: the first move is complete at x = 100, and the 0.125 s left over gives 0.125
    // / 0.5 * 100 = 25 in y. Were the leftover dropped, y would still be 0 here.
    EXPECT_EQ(n->getPosition(), Vec2(100, 25));
    frame(0.125f);
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    frame(1.0f);
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Composite, OneLongFrameRunsEveryStepInOrder)
{
    auto* n = addRecorder("n");
    auto* a = addRecorder("a");
    auto* b = addRecorder("b");
    auto* c = addRecorder("c");
    // Null-terminated form; every step's start values are read when it is reached.
    n->runAction(Sequence::create(call(a), MoveBy::create(0.1f, {10, 0}), call(b), engine::MoveTo::create(0.2f, {0, 5}),
                                  MoveBy::create(0.1f, {1, 1}), call(c), nullptr, call(a)));
    frame(1.0f);
    // "a" is logged once only: the null ends the argument list, so the second call(a) after it is
    // not part of the sequence.
    EXPECT_EQ(log, (Strings{"a:called", "b:called", "c:called"}));
    // The moves lead from (0, 0) to (10, 0), then to the absolute (0, 5), then by (1, 1) to (1,
    // 6). A last move that had read its start before the others ran would end at (1, 1).
    EXPECT_EQ(n->getPosition(), Vec2(1, 6));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Composite, CallbacksFireInTheFrameTheirTimeIsReached)
{
    auto* n = addRecorder("n");
    auto* a = addRecorder("a");
    auto* b = addRecorder("b");
    // The calls take no time, so they fall due at 0, 0.25 and 0.5 s; the first runs in the very
    // first frame, however short.
    n->runAction(Sequence::create({call(a), Delay::create(0.25f), call(b), Delay::create(0.25f), call(a)}));
    frame(0.016f);
    EXPECT_EQ(log, (Strings{"a:called"}));
    frame(0.1f);
    EXPECT_EQ(log.size(), 1u);
    frame(0.2f); // 0.316 s
    EXPECT_EQ(log, (Strings{"a:called", "b:called"}));
    frame(0.1f); // 0.416 s
    EXPECT_EQ(log.size(), 2u);
    frame(0.1f); // 0.516 s
    EXPECT_EQ(log, (Strings{"a:called", "b:called", "a:called"}));
}

TEST_F(Composite, NestedSequencesAndEasedSequences)
{
    auto* n = addRecorder("n");
    auto* inner = Sequence::create({MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {0, 10})});
    n->runAction(Sequence::create({inner, MoveBy::create(0.5f, {100, 0})}));
    frame(0.375f);
    // The inner sequence is 0.5 s long and is 0.125 s into its second move, which is half of it:
    // (10, 5).
    EXPECT_EQ(n->getPosition(), Vec2(10, 5));
    frame(0.25f); // 0.125 s into the outer second step
    // The outer move starts at 0.5 s from (10, 10) and has gone 0.125 / 0.5 * 100 = 25 further in
    // x.
    EXPECT_EQ(n->getPosition(), Vec2(35, 10));

    // An ease over a sequence bends the sequence's clock: at 0.5 s a rate-2 ease is at 0.25.
    auto* m = addRecorder("m");
    // The sequence is 1 s long, and the ease squares its progress: 0.5 becomes 0.25, so the
    // sequence stands at 0.25 s, half way through its first move, at x = 50.
    m->runAction(engine::EaseIn::create(Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})}), 2));
    frame(0.5f);
    EXPECT_EQ(m->getPosition(), Vec2(50, 0));
    frame(0.5f);
    EXPECT_EQ(m->getPosition(), Vec2(100, 100));
}

TEST_F(Composite, EmptyAndNullPartsAreHarmless)
{
    auto* n = addRecorder("n");
    n->runAction(Sequence::create(std::vector<engine::FiniteAction*>{}));
    // Nulls inside a braced list are skipped, unlike in the null-terminated form, where the first
    // null ends the list: the move after the leading null still runs.
    n->runAction(Sequence::create({nullptr, MoveBy::create(0.5f, {8, 0}), nullptr}));
    n->runAction(engine::Spawn::create(std::vector<engine::FiniteAction*>{}));
    // There is nothing to repeat, so create() gives null rather than an action, and callers have
    // to expect that.
    EXPECT_EQ(engine::Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(engine::RepeatForever::create(nullptr), nullptr);
    frame(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(8, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Composite, SpawnRunsPartsTogetherEachToItsOwnEnd)
{
    auto* n = addRecorder("n");
    auto* done = addRecorder("done");
    // Starting from 0 makes the fade's half-way value easy to check: 0.125 s of 0.25 s towards 200
    // is 100.
    n->setOpacity(0);
    n->runAction(Sequence::create({engine::Spawn::create({MoveBy::create(1, {100, 0}), MoveBy::create(0.5f, {0, 50}),
                                                          engine::FadeTo::create(0.25f, 200)}),
                                   call(done)}));
    frame(0.125f);
    // Both moves act on the same node and must add up, neither overwriting the other: 0.125 * 100
    // in x and 0.125 / 0.5 * 50 in y, each 12.5.
    EXPECT_EQ(n->getPosition(), Vec2(12.5f, 12.5f));
    EXPECT_EQ(n->getOpacity(), 100);
    frame(0.625f); // 0.75 s: the shorter parts are over
    EXPECT_EQ(n->getPosition(), Vec2(75, 50));
    EXPECT_EQ(n->getOpacity(), 200);
    // The spawn lasts as long as its longest part, 1 s, so the call after it must still wait
    // although two of the three parts are over.
    EXPECT_TRUE(log.empty());
    frame(0.25f);
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_EQ(log, (Strings{"done:called"}));
}

TEST_F(Composite, RepeatRestartsItsActionAndCarriesOvershoot)
{
    auto* n = addRecorder("n");
    n->runAction(engine::Repeat::create(MoveBy::create(0.25f, {10, 0}), 3));
    frame(0.125f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5);
    frame(0.25f); // round 1 done, round 2 half way
    // At 0.375 s one round has given 10 and the second, 0.125 s in, gives 5 more. Each round
    // begins where the last one ended.
    EXPECT_FLOAT_EQ(n->getPositionX(), 15);
    frame(1.0f);
    // 1.375 s is far past the 0.75 s that three rounds take; the surplus time must not start a
    // fourth.
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Composite, RepeatCounts)
{
    // frames and callsAfter run in parallel: callsAfter[i] is the total number of calls after
    // frames[i], so both need the same length.
    struct Case {
        unsigned times;
        float delay; // length of one round (a delay, then a call)
        std::vector<float> frames;
        std::vector<size_t> callsAfter;
    };
    // In the first row, 0.25 s covers two rounds of 0.125 s, the next 0.125 s a third, and the
    // first long frame stops at the limit of 4 calls. With zero times, nothing runs at all, not
    // even one round.
    const Case cases[] = {
        {4, 0.125f, {0.25f, 0.125f, 1.0f, 1.0f}, {2, 3, 4, 4}},
        {3, 0, {0.016f, 0.016f}, {3, 3}}, // 0 s rounds all run on the first frame
        {0, 0.125f, {1.0f}, {0}},
        {1, 0.5f, {0.1f, 0.016f, 1.0f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // All recorders write to the one log, so it is emptied for the counts of this case to
        // start at 0.
        log.clear();
        auto* n = addRecorder("n");
        auto* r = addRecorder("r");
        n->runAction(engine::Repeat::create(Sequence::create({Delay::create(c.delay), call(r)}), c.times));
        for (size_t i = 0; i < c.frames.size(); ++i) {
            frame(c.frames[i]);
            EXPECT_EQ(log.size(), c.callsAfter[i]) << c.times << " rounds of " << c.delay << " s, after frame " << i
                                                   << " (" << c.frames[i] << " s): expected " << c.callsAfter[i]
                                                   << " calls, actual " << log.size();
        }
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.times << " rounds of " << c.delay << " s";
    }
}

TEST_F(Composite, RepeatForeverKeepsItsPace)
{
    auto* n = addRecorder("n");
    auto* r = addRecorder("r");
    n->runAction(engine::RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {10, 0}), call(r)})));
    frame(0.375f);
    EXPECT_TRUE(log.empty());
    frame(0.375f); // 0.75 s: one round, and a quarter into the next
    EXPECT_EQ(log.size(), 1u);
    // 0.75 s is one full round, worth 10, and half of the next move, worth 5.
    EXPECT_FLOAT_EQ(n->getPositionX(), 15);
    frame(2.25f); // 3.0 s: a long frame runs the rounds it covers
    // 3.0 s holds six rounds of 0.5 s, so there are 6 calls in total, 5 of them from this one
    // frame, and x is 6 * 10 = 60.
    EXPECT_EQ(log.size(), 6u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(Composite, RepeatForeverOfAnInstantRunsOncePerFrame)
{
    auto* n = addRecorder("n");
    auto* r = addRecorder("r");
    n->runAction(engine::RepeatForever::create(Sequence::create({call(r)})));
    // A round of no length would fit into a frame without end, so one round per frame is the rule:
    // three frames give three calls, whether they last 1 s or 0 s.
    frames({0.016f, 1.0f, 0});
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Composite, ClonesAreFreshAndIndependent)
{
    auto* a = addRecorder("a");
    auto* b = addRecorder("b");
    // Held by a RefPtr because it is cloned after frames have run, when the pool no longer keeps
    // it.
    engine::RefPtr<Sequence> original = Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})});
    a->runAction(original.get());
    frame(0.75f);
    // The original is half way through its second move when it is cloned. The clone must begin at
    // its first step with no time elapsed, so after 0.25 s "b" has moved 5 in x and nothing in y.
    b->runAction(original->clone());
    frame(0.25f);
    EXPECT_EQ(a->getPosition(), Vec2(10, 10));
    EXPECT_EQ(b->getPosition(), Vec2(5, 0));
}

} // namespace
