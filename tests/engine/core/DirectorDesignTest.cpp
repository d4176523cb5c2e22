// Design resolution: scale, window size in design units, and view ↔ GL point conversion.
#include "engine/core/Director.h"
#include "engine/core/Touch.h"

#include "support/DirectorFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

// Checks how a design size is fitted to a frame in pixels, and that points convert both ways
// between the view and design space. Each row of the table is one screen with its expected scale,
// window size and origin; the parameterised test sets the screen up on the director and compares
// the results, then converts known points. A separate test sends a touch through the same
// conversion on the fixture's own screen.
struct DesignCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Size win;
    Vec2 origin; // pixel offset of the design origin
};

// GoogleTest prints a parameter with this operator, so a failing row is reported by its name.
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

class DirectorDesign : public DirectorFixture, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(DirectorDesign, ScalesAndConverts)
{
    const DesignCase& c = GetParam();
    director()->setFrameSize(c.frame);
    director()->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    EXPECT_NEAR(director()->getScaleX(), c.scaleX, 1e-4);
    EXPECT_NEAR(director()->getScaleY(), c.scaleY, 1e-4);
    const Size win = director()->getWinSize();
    EXPECT_NEAR(win.width, c.win.width, 1e-3);
    EXPECT_NEAR(win.height, c.win.height, 1e-3);
    EXPECT_NEAR(director()->getViewportOrigin().x, c.origin.x, 1e-3);
    EXPECT_NEAR(director()->getViewportOrigin().y, c.origin.y, 1e-3);

    // The view's corners (origin top-left, y down) against design space (origin bottom-left).
    const Vec2 bottomLeftView(c.origin.x, c.frame.height - c.origin.y);
    const Vec2 gl = director()->convertToGL(bottomLeftView);
    EXPECT_NEAR(gl.x, 0, 1e-3);
    EXPECT_NEAR(gl.y, 0, 1e-3);
    // A round trip shows only that the two conversions undo each other; the absolute values are
    // pinned by the checks before and after it.
    const Vec2 topRight = director()->convertToGL(director()->convertToUI(Vec2(win.width, win.height)));
    EXPECT_NEAR(topRight.x, win.width, 1e-3);
    EXPECT_NEAR(topRight.y, win.height, 1e-3);
    const Vec2 ui = director()->convertToUI(Vec2(10, 20));
    // In the show-all row, x is 42.6667 + 10 * 2.13333 = 64 and y is 1024 - 20 * 2.13333 =
    // 981.333. The y term is subtracted because view y grows downwards.
    EXPECT_NEAR(ui.x, c.origin.x + 10 * c.scaleX, 1e-3);
    EXPECT_NEAR(ui.y, c.frame.height - c.origin.y - 20 * c.scaleY, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, DirectorDesign, ::testing::ValuesIn(kCases));

using DirectorTouch = DirectorFixture;

TEST_F(DirectorTouch, LocationsAreInDesignUnits)
{
    engine::Touch touch(0, Vec2(100, 900)); // 640 x 960 pixels, scale 2
    // x is 100 / 2 = 50, and y is measured from the bottom: (960 - 900) / 2 = 30.
    EXPECT_EQ(touch.getLocation(), Vec2(50, 30));
    touch.moveTo(Vec2(0, 0));
    EXPECT_EQ(touch.getLocation(), Vec2(0, 480));
    // A move turns the current point into the previous one and leaves the start alone; after a
    // single move the two are therefore equal.
    EXPECT_EQ(touch.getPreviousLocation(), Vec2(50, 30));
    EXPECT_EQ(touch.getStartLocation(), Vec2(50, 30));
}

} // namespace
