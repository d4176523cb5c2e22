/*
 * Puts the scene runner into a known state around each test and lets the test move time and
 * touches itself. step is the one place that runs frames, and advance converts seconds into a step
 * count. Touches in design units are converted by toView and then take the same path as view
 * touches, except cancel, which converts and dispatches directly.
 */
#include "support/SceneRunnerFixture.h"

#include "engine/base/Ref.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Notifications.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"

#include <cmath>

using engine::Vec2;

void SceneRunnerFixture::SetUp()
{
    engine::SceneRunner::resetForTests();
    engine::Notifications::resetForTests();
    setScreen({640, 960}, {320, 480});
}

void SceneRunnerFixture::TearDown()
{
    engine::SceneRunner::resetForTests();
    engine::Notifications::resetForTests();
    engine::FramePool::current().drain();
}

engine::SceneRunner* SceneRunnerFixture::runner() const { return engine::SceneRunner::instance(); }

void SceneRunnerFixture::setScreen(engine::Size framePixels, engine::Size design)
{
    runner()->setFrameSize(framePixels);
    runner()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
}

engine::Scene* SceneRunnerFixture::runScene(engine::Scene* scene)
{
    runner()->runWithScene(scene);
    // Handing back the argument lets a caller create, run and keep a scene in one expression.
    return scene;
}

void SceneRunnerFixture::step(int frames)
{
    for (int i = 0; i < frames; ++i) runner()->mainLoop(kFrameTime);
}

void SceneRunnerFixture::advance(float seconds)
{
    // Part frames round up: 0.31 s is 18.6 frames, less 0.001 is 18.599, so 19 run; 0 s runs none.
    step(static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f)));
}

Vec2 SceneRunnerFixture::toView(Vec2 design) const { return runner()->convertToUI(design); }

void SceneRunnerFixture::pressView(Vec2 p, int id) { runner()->getTouchDispatcher()->touchesBegan({{id, p}}); }
void SceneRunnerFixture::moveView(Vec2 p, int id) { runner()->getTouchDispatcher()->touchesMoved({{id, p}}); }
void SceneRunnerFixture::releaseView(Vec2 p, int id) { runner()->getTouchDispatcher()->touchesEnded({{id, p}}); }

void SceneRunnerFixture::press(Vec2 p, int id) { pressView(toView(p), id); }
void SceneRunnerFixture::move(Vec2 p, int id) { moveView(toView(p), id); }
void SceneRunnerFixture::release(Vec2 p, int id) { releaseView(toView(p), id); }
void SceneRunnerFixture::cancel(Vec2 p, int id) { runner()->getTouchDispatcher()->touchesCancelled({{id, toView(p)}}); }

// From (0, 0) to (100, 0) in 4 steps moves to x = 25, 50, 75 and 100, then releases at 100. With
// `steps` 0 the loop is skipped, leaving a press and a release.
void SceneRunnerFixture::drag(Vec2 from, Vec2 to, int steps, int id)
{
    press(from, id);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps), id);
    release(to, id);
}
