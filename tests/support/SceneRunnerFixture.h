// A gtest fixture for anything that runs scenes: a fresh scene runner on a 640 × 960 pixel frame with a
// 320 × 480 NoBorder design space (scale 2), frames of exactly 1/60 s, and touches injected in
// design or view coordinates.
//
//     TEST_F(SceneRunnerFixture, ...) {
//         engine::Scene* scene = engine::make<engine::Scene>();
//         runScene(scene);          // entered at once
//         tap({160, 240});          // design units, origin bottom-left
//         advance(0.3f);            // 18 frames
//     }
//
// Touch helpers only dispatch: they run no frame. Everything is reset before and after each test
// (scene runner, scenes, services, notification observers, frame pool).
#pragma once

#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

namespace engine {
class SceneRunner;
class Scene;
} // namespace engine

class SceneRunnerFixture : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;

    engine::SceneRunner* runner() const;

    // Another screen: frame in pixels, design resolution with NoBorder.
    void setScreen(engine::Size framePixels, engine::Size design);

    // runWithScene; returns the scene.
    engine::Scene* runScene(engine::Scene* scene);

    // n frames of kFrameTime.
    void step(int frames = 1);
    // As many whole frames as `seconds` takes (rounded up, with a little tolerance: 0.3 s is 18).
    void advance(float seconds);

    // Touches in design coordinates (origin bottom-left); `id` tells fingers apart.
    void press(engine::Vec2 point, int id = 0);
    void move(engine::Vec2 point, int id = 0);
    void release(engine::Vec2 point, int id = 0);
    void cancel(engine::Vec2 point, int id = 0);
    void tap(engine::Vec2 point, int id = 0) { press(point, id); release(point, id); }
    // A press, `steps` moves along the straight line, and a release at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4, int id = 0);

    // Touches in view coordinates (window pixels, origin top-left), as hosts report them.
    void pressView(engine::Vec2 pixels, int id = 0);
    void moveView(engine::Vec2 pixels, int id = 0);
    void releaseView(engine::Vec2 pixels, int id = 0);
    void tapView(engine::Vec2 pixels, int id = 0) { pressView(pixels, id); releaseView(pixels, id); }

    // Design point → view point, through the scene runner.
    engine::Vec2 toView(engine::Vec2 design) const;
};
