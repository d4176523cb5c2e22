/*
 * Gives each test a freshly reset director with a known screen, then drives it by hand. Frames run
 * only through step and advance, which call the main loop, while touch helpers go straight to the
 * touch dispatcher. Design-space touches pass through toView first, so they depend on the screen
 * set at that moment.
 */
#include "support/DirectorFixture.h"

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Notifications.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"

#include <cmath>

using engine::Vec2;

void DirectorFixture::SetUp()
{
    engine::Director::resetForTests();
    engine::Notifications::resetForTests();
    // Comes after the resets so the size lands on the director the test uses; 640/320 and 960/480
    // both give 2.
    setScreen({640, 960}, {320, 480});
}

void DirectorFixture::TearDown()
{
    engine::Director::resetForTests();
    engine::Notifications::resetForTests();
    // Drained last, so whatever the resets autorelease goes too.
    engine::AutoreleasePool::current().drain();
}

engine::Director* DirectorFixture::director() const { return engine::Director::getInstance(); }

void DirectorFixture::setScreen(engine::Size framePixels, engine::Size design)
{
    director()->setFrameSize(framePixels);
    director()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);
}

engine::Scene* DirectorFixture::runScene(engine::Scene* scene)
{
    director()->runWithScene(scene);
    return scene;
}

void DirectorFixture::step(int frames)
{
    for (int i = 0; i < frames; ++i) director()->mainLoop(kFrameTime);
}

void DirectorFixture::advance(float seconds)
{
    // Subtracting 0.001 frame keeps float error from adding a frame: a quotient of 18.000002 gives
    // 18, not 19.
    step(static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f)));
}

Vec2 DirectorFixture::toView(Vec2 design) const { return director()->convertToUI(design); }

void DirectorFixture::pressView(Vec2 p, int id) { director()->getTouchDispatcher()->touchesBegan({{id, p}}); }
void DirectorFixture::moveView(Vec2 p, int id) { director()->getTouchDispatcher()->touchesMoved({{id, p}}); }
void DirectorFixture::releaseView(Vec2 p, int id) { director()->getTouchDispatcher()->touchesEnded({{id, p}}); }

void DirectorFixture::press(Vec2 p, int id) { pressView(toView(p), id); }
void DirectorFixture::move(Vec2 p, int id) { moveView(toView(p), id); }
void DirectorFixture::release(Vec2 p, int id) { releaseView(toView(p), id); }
void DirectorFixture::cancel(Vec2 p, int id) { director()->getTouchDispatcher()->touchesCancelled({{id, toView(p)}}); }

void DirectorFixture::drag(Vec2 from, Vec2 to, int steps, int id)
{
    press(from, id);
    // The cast avoids integer division, which would hold the touch at `from` until the last step.
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps), id);
    release(to, id);
}
