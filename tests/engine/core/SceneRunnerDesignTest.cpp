// Design resolution: scale, window size in design units, and view ↔ GL point conversion.
#include "engine/core/SceneRunner.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"

#include "support/SceneRunnerFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

struct DesignCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Size win;
    Vec2 origin; // pixel offset of the design origin
};

std::ostream& operator<<(std::ostream& os, const DesignCase& c) { return os << c.name; }

const DesignCase kCases[] = {
    {"2:3 phone", {640, 960}, {320, 480}, ResolutionPolicy::NoBorder, 2, 2, {320, 480}, {0, 0}},
    {"9:16 phone, height from the aspect", {720, 1280}, {320, 320 * 1280.f / 720}, ResolutionPolicy::NoBorder,
     2.25f, 2.25f, {320, 568.889f}, {0, 0}},
    {"3:4 tablet, fixed 320x480 design: visible part", {768, 1024}, {320, 480}, ResolutionPolicy::NoBorder,
     2.4f, 2.4f, {320, 426.667f}, {0, 0}},
    {"wide frame: the height decides", {1000, 960}, {320, 480}, ResolutionPolicy::NoBorder, 3.125f, 3.125f,
     {320, 307.2f}, {0, 0}},
    {"show all: bars left and right", {768, 1024}, {320, 480}, ResolutionPolicy::ShowAll, 2.13333f, 2.13333f,
     {320, 480}, {42.6667f, 0}},
    {"exact fit: each axis on its own", {768, 1024}, {320, 480}, ResolutionPolicy::ExactFit, 2.4f, 2.13333f,
     {320, 480}, {0, 0}},
};

class SceneRunnerDesign : public SceneRunnerFixture, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(SceneRunnerDesign, ScalesAndConverts)
{
    const DesignCase& c = GetParam();
    runner()->setFrameSize(c.frame);
    runner()->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    EXPECT_NEAR(runner()->getScaleX(), c.scaleX, 1e-4);
    EXPECT_NEAR(runner()->getScaleY(), c.scaleY, 1e-4);
    const Size win = runner()->getWinSize();
    EXPECT_NEAR(win.width, c.win.width, 1e-3);
    EXPECT_NEAR(win.height, c.win.height, 1e-3);
    EXPECT_NEAR(runner()->getViewportOrigin().x, c.origin.x, 1e-3);
    EXPECT_NEAR(runner()->getViewportOrigin().y, c.origin.y, 1e-3);

    // The view's corners (origin top-left, y down) against design space (origin bottom-left).
    const Vec2 bottomLeftView(c.origin.x, c.frame.height - c.origin.y);
    const Vec2 gl = runner()->convertToGL(bottomLeftView);
    EXPECT_NEAR(gl.x, 0, 1e-3);
    EXPECT_NEAR(gl.y, 0, 1e-3);
    const Vec2 topRight = runner()->convertToGL(runner()->convertToUI(Vec2(win.width, win.height)));
    EXPECT_NEAR(topRight.x, win.width, 1e-3);
    EXPECT_NEAR(topRight.y, win.height, 1e-3);
    const Vec2 ui = runner()->convertToUI(Vec2(10, 20));
    EXPECT_NEAR(ui.x, c.origin.x + 10 * c.scaleX, 1e-3);
    EXPECT_NEAR(ui.y, c.frame.height - c.origin.y - 20 * c.scaleY, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneRunnerDesign, ::testing::ValuesIn(kCases));

using SceneRunnerTouch = SceneRunnerFixture;

TEST_F(SceneRunnerTouch, LocationsAreInDesignUnits)
{
    engine::Touch touch(0, Vec2(100, 900)); // 640 x 960 pixels, scale 2
    EXPECT_EQ(touch.getLocation(), Vec2(50, 30));
    touch.moveTo(Vec2(0, 0));
    EXPECT_EQ(touch.getLocation(), Vec2(0, 480));
    EXPECT_EQ(touch.getPreviousLocation(), Vec2(50, 30));
    EXPECT_EQ(touch.getStartLocation(), Vec2(50, 30));
}

using SceneRunnerDesignFollowsFrame = SceneRunnerFixture;



// A design space that follows the frame: 320 wide, as tall as the frame's shape from 3:4 to 21:9,
// letter-boxed beyond; what a window of each shape shows.
TEST_F(SceneRunnerDesignFollowsFrame, EveryShapeIsShownWholeAndOutsideTheRangeWithBars)
{
    struct Case {
        const char* name;
        Size frame;
        Size win;
        float scale;
        Vec2 origin;
    };
    const Case cases[] = {
        {"2:3", {640, 960}, {320, 480}, 2, {0, 0}},
        {"3:4, the widest laid edge to edge", {768, 1024}, {320, 426.667f}, 2.4f, {0, 0}},
        {"20:9", {1080, 2400}, {320, 711.111f}, 3.375f, {0, 0}},
        {"21:9, the tallest laid edge to edge", {1080, 2520}, {320, 746.667f}, 3.375f, {0, 0}},
        {"landscape: the 3:4 game between side bars", {1280, 720}, {320, 426.667f}, 1.6875f, {370, 0}},
        {"square", {1000, 1000}, {320, 426.667f}, 2.34375f, {125, 0}},
        {"taller than 21:9: bars above and below", {1000, 3000}, {320, 746.667f}, 3.125f, {0, 333.333f}},
    };
    for (const Case& c : cases) {
        runner()->setFrameSize(c.frame);
        runner()->setDesignFollowsFrame(320, 4.0f / 3, 21.0f / 9);
        EXPECT_NEAR(runner()->getWinSize().width, c.win.width, 1e-3) << c.name;
        EXPECT_NEAR(runner()->getWinSize().height, c.win.height, 1e-3) << c.name;
        EXPECT_NEAR(runner()->getScaleX(), c.scale, 1e-4) << c.name;
        EXPECT_NEAR(runner()->getScaleY(), c.scale, 1e-4) << c.name;
        EXPECT_NEAR(runner()->getViewportOrigin().x, c.origin.x, 1e-2) << c.name;
        EXPECT_NEAR(runner()->getViewportOrigin().y, c.origin.y, 1e-2) << c.name;
    }
}

// A resize while playing: the running scene stays as it was laid out, letter-boxed whole; the next
// scene built is laid for the new shape; a scene popped back to is shown in its own design space.
TEST_F(SceneRunnerDesignFollowsFrame, AResizeLetterBoxesTheRunningSceneAndLaysOutTheNext)
{
    runner()->setFrameSize({720, 1280});
    runner()->setDesignFollowsFrame(320, 4.0f / 3, 21.0f / 9);
    engine::Scene* first = engine::make<engine::Scene>();
    runner()->runWithScene(first);
    EXPECT_NEAR(runner()->getWinSize().height, 568.889f, 1e-3);

    runner()->setFrameSize({1080, 2400});
    EXPECT_NEAR(runner()->getWinSize().height, 568.889f, 1e-3);
    EXPECT_NEAR(runner()->getScaleY(), 3.375f, 1e-4);
    EXPECT_NEAR(runner()->getViewportOrigin().y, 240, 1e-2);
    // The window's centre is still the scene's centre.
    const Vec2 centre = runner()->convertToGL(Vec2(540, 1200));
    EXPECT_NEAR(centre.x, 160, 1e-3);
    EXPECT_NEAR(centre.y, 284.444f, 1e-3);

    engine::Scene* second = engine::make<engine::Scene>();
    EXPECT_NEAR(second->getContentSize().height, 711.111f, 1e-3);
    EXPECT_NEAR(runner()->getViewportOrigin().y, 0, 1e-3);
    runner()->pushScene(second);
    runner()->mainLoop(1.0f / 60);
    ASSERT_EQ(runner()->getRunningScene(), second);

    // Narrowed back to 9:16 with the pushed scene on top: it is shown whole between side bars.
    runner()->setFrameSize({720, 1280});
    EXPECT_NEAR(runner()->getWinSize().height, 711.111f, 1e-3);
    EXPECT_NEAR(runner()->getScaleX(), 1.8f, 1e-4);
    EXPECT_NEAR(runner()->getViewportOrigin().x, 72, 1e-2);

    // Popping brings back the first scene, laid for 9:16 and so edge to edge again.
    runner()->popScene();
    runner()->mainLoop(1.0f / 60);
    ASSERT_EQ(runner()->getRunningScene(), first);
    EXPECT_NEAR(runner()->getWinSize().height, 568.889f, 1e-3);
    EXPECT_NEAR(runner()->getScaleX(), 2.25f, 1e-4);
    EXPECT_NEAR(runner()->getViewportOrigin().x, 0, 1e-2);
    EXPECT_NEAR(runner()->getViewportOrigin().y, 0, 1e-2);

    // Turned to landscape: the next scene is the 3:4 game between bars.
    runner()->setFrameSize({1280, 720});
    engine::Scene* third = engine::make<engine::Scene>();
    EXPECT_NEAR(third->getContentSize().height, 426.667f, 1e-3);
    EXPECT_NEAR(runner()->getViewportOrigin().x, 370, 1e-2);
}

} // namespace
