// One frame of the scheduler and the action manager for many nodes that each run a looping
// sequence of moves, turns and fades and have a per-frame update.
#include "engine/actions/ActionManager.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

class Ticking : public Node {
public:
    void update(float dt) override { m_time += dt; }

private:
    float m_time = 0;
};

Action* loop(int i)
{
    // Staggered lengths so the nodes are at different steps of their loops in any one frame.
    const float d = 0.25f + 0.01f * float(i % 50);
    return engine::make<RepeatForever>(engine::make<Sequence>(engine::make<MoveBy>(d, engine::Vec2{10, 0}), engine::make<RotateBy>(d, 90),
                                                   engine::make<FadeTo>(d, 100), engine::make<MoveBy>(d, engine::Vec2{-10, 0}),
                                                   engine::make<FadeTo>(d, 255)));
}

// A running scene with `count` nodes; `withActions` / `withUpdates` choose what each node has.
void populate(int count, bool withActions, bool withUpdates)
{
    SceneRunner::resetForTests();
    Scene* scene = engine::make<Scene>();
    SceneRunner::instance()->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Ticking* node = engine::make<Ticking>();
        scene->addChild(node);
        if (withActions) node->runAction(loop(i));
        if (withUpdates) node->scheduleUpdate();
    }
    FramePool::current().drain();
}

void runFrames(benchmark::State& state)
{
    Scheduler* scheduler = SceneRunner::instance()->getScheduler();
    for (auto _ : state) scheduler->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SceneRunner::resetForTests();
}

void BM_FrameActionsAndUpdates(benchmark::State& state)
{
    populate(int(state.range(0)), true, true);
    runFrames(state);
}
BENCHMARK(BM_FrameActionsAndUpdates)->Arg(1000)->Arg(10000);

void BM_FrameActionsOnly(benchmark::State& state)
{
    populate(int(state.range(0)), true, false);
    runFrames(state);
}
BENCHMARK(BM_FrameActionsOnly)->Arg(10000);

void BM_FrameUpdatesOnly(benchmark::State& state)
{
    populate(int(state.range(0)), false, true);
    runFrames(state);
}
BENCHMARK(BM_FrameUpdatesOnly)->Arg(10000);

// Starting and stopping: every node gets a fresh sequence each frame and loses it the next.
void BM_RunAndStopActions(benchmark::State& state)
{
    populate(int(state.range(0)), false, false);
    Scheduler* scheduler = SceneRunner::instance()->getScheduler();
    const auto& nodes = SceneRunner::instance()->getRunningScene()->getChildren();
    for (auto _ : state) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->stopAllActions();
            nodes[i]->runAction(loop(int(i)));
        }
        scheduler->update(1.0f / 60);
        FramePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SceneRunner::resetForTests();
}
BENCHMARK(BM_RunAndStopActions)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
