// Layout helpers on the screen shapes that matter (2:3, 9:16, 3:4, 20:9), the background layer,
// touch points in a node's space and the z-order helper.
#include "game/fixtures/SceneFixture.h"

#include "engine/actions/MoveBy.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/SceneLayout.h"

#include <algorithm>
#include <cmath>
#include <climits>

using namespace clinic::kit;

using engine::Vec2;

namespace {

using Pin = void (*)(engine::Node*, const engine::Size&);

struct Anchoring {
    const char* name;
    Pin pin;
};
// The order matters: index i picks the helper here and its expected position in ScreenCase.
const Anchoring kAnchorings[] = {
    {"Leftbottom", &SceneLayout::scaleLayerToLeftbottom}, {"Rightbottom", &SceneLayout::scaleLayerToRightbottom},
    {"LeftTop", &SceneLayout::scaleLayerToLeftTop},       {"RightTop", &SceneLayout::scaleLayerToRightTop},
    {"MiddleTop", &SceneLayout::scaleLayerToMiddleTop},   {"MiddleBottom", &SceneLayout::scaleLayerToMiddleBottom},
};

struct ScreenCase {
    // The screen size goes to useScreen; the other numbers are in window units, where each of
    // these screens is 320 wide: 720 x 1280 becomes 320 x 568.889.
    float width, height;
    // The smaller and the larger of window width / 320 and window height / 480. On 768 x 1024 the
    // window is 320 x 426.667, so fit is 426.667 / 480 = 0.888889 and fill is 1.
    float fit, fill;
    // Expected positions, in the order of kAnchorings.
    Vec2 positions[6];
};
const ScreenCase kScreens[] = {
    {640, 960, 1, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {720, 1280, 1, 1.185185f, {{0, 0}, {0, 0}, {0, 88.889f}, {0, 88.889f}, {0, 88.889f}, {0, 0}}},
    {768, 1024, 0.888889f, 1, {{0, 0}, {35.556f, 0}, {0, 0}, {35.556f, 0}, {17.778f, 0}, {17.778f, 0}}},
};

constexpr float kTolerance = 2e-3f;

} // namespace

class SceneLayoutTest : public SceneFixture {};

TEST_F(SceneLayoutTest, FitFillAndTheSixAnchoringsOnEachScreenShape)
{
    for (const ScreenCase& screen : kScreens) {
        useScreen(screen.width, screen.height);
        const engine::Size win = runner()->getWinSize();
        EXPECT_NEAR(screen.fit, SceneLayout::calculateFitScaleTimes(SceneLayout::kDesignFrame), kTolerance)
            << screen.width << " x " << screen.height;
        EXPECT_NEAR(screen.fill, SceneLayout::calculateFillScaleTimes(SceneLayout::kDesignFrame), kTolerance)
            << screen.width << " x " << screen.height;

        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(::testing::Message() << kAnchorings[i].name << " on " << screen.width << " x " << screen.height);
            engine::Scene* scene = engine::make<engine::Scene>();
            engine::Layer* layer = engine::make<engine::Layer>();
            scene->addChild(layer);
            kAnchorings[i].pin(layer, SceneLayout::kDesignFrame);
            // With the anchor at the lower-left corner, scaling leaves that corner in place, so
            // the position is also where the frame's own (0, 0) lands in the window.
            EXPECT_EQ(Vec2(0, 0), layer->getAnchorPoint());
            EXPECT_NEAR(screen.fit, layer->getScaleX(), kTolerance);
            EXPECT_NEAR(screen.fit, layer->getScaleY(), kTolerance);
            EXPECT_NEAR(screen.positions[i].x, layer->getPositionX(), kTolerance);
            EXPECT_NEAR(screen.positions[i].y, layer->getPositionY(), kTolerance);

            // The frame's content lands inside the window, against the named edges.
            const Vec2 low = layer->convertToWorldSpace({0, 0});
            const Vec2 high = layer->convertToWorldSpace({320, 480});
            EXPECT_NEAR(screen.positions[i].x, low.x, kTolerance);
            EXPECT_NEAR(screen.positions[i].y, low.y, kTolerance);
            EXPECT_LE(high.x, win.width + kTolerance);
            EXPECT_LE(high.y, win.height + kTolerance);
        }
    }
}

TEST_F(SceneLayoutTest, BackgroundIsCentredAndFillsTheWindow)
{
    struct Case {
        float width, height;
        float scale;
        // Size of the picture in the window after scaling: 320 x 480 times 1.185185 gives 379.26 x
        // 568.89. Rounded to two decimals, hence the looser 1e-2 below.
        engine::Size drawn;
    };
    const Case cases[] = {
        {640, 960, 1, {320, 480}},
        {720, 1280, 1.185185f, {379.26f, 568.89f}},
        {768, 1024, 1, {320, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        useScreen(c.width, c.height);
        const engine::Size win = runner()->getWinSize();
        BackgroundLayer* layer = engine::make<clinic::kit::BackgroundLayer>("pt_bg.png");
        ASSERT_NE(nullptr, layer);
        engine::Sprite* background = layer->getBackgroundSprite();
        ASSERT_NE(nullptr, background);
        EXPECT_EQ(layer, background->getParent());
        EXPECT_NEAR(c.scale, background->getScale(), kTolerance);
        const engine::Rect box = worldBox(background);
        EXPECT_NEAR(c.drawn.width, box.size.width, 1e-2);
        EXPECT_NEAR(c.drawn.height, box.size.height, 1e-2);
        EXPECT_NEAR(win.width * 0.5f, box.getMidX(), kTolerance);
        EXPECT_NEAR(win.height * 0.5f, box.getMidY(), kTolerance);
        // Covers the whole window: cut equally on the overflowing sides.
        EXPECT_LE(box.getMinX(), 0 + kTolerance);
        EXPECT_LE(box.getMinY(), 0 + kTolerance);
        EXPECT_GE(box.getMaxX(), win.width - kTolerance);
        EXPECT_GE(box.getMaxY(), win.height - kTolerance);
    }
    useScreen(720, 1280);
    const engine::Rect tall = worldBox(engine::make<clinic::kit::BackgroundLayer>("pt_bg.png")->getBackgroundSprite());
    // The picture is 379.26 wide in a window of 320, so half of the 59.26 too many lies left of
    // the window.
    EXPECT_NEAR(-29.63f, tall.getMinX(), 1e-2);
}

// Past 9:16 the picture keeps the 9:16 zoom (so nothing near its sides is cut further) and its
// top and bottom bands, mirrored, fill the rest of the window; the title's picture, whose top edge
// cuts through the sun, keeps that edge at the window's top and is extended at the bottom only.
// Up to 9:16 there are no bands.
TEST_F(SceneLayoutTest, BackgroundOfATallerWindowIsExtendedByMirroredBands)
{
    struct Case {
        const char* picture;
        float width, height;
        size_t bands;
        bool topAtWindowTop;
    };
    // 1080 x 2340 is a window of 320 x 693.333, so the 568.889 high picture leaves 124.444 for its
    // two bands; 1080 x 2400 is 711.111 high and leaves 142.222 below for the one. 720 x 1280 and
    // 1080 x 1920 are the same 9:16 window.
    const Case cases[] = {
        {"bg_zhaci.png", 720, 1280, 0, true},   {"bg_zhaci.png", 1080, 1920, 0, true},
        {"bg_zhaci.png", 1080, 2340, 2, false}, {"bg_zhaci.png", 1080, 2520, 2, false},
        {"pt_bg.png", 1080, 2400, 1, true},     {"pt_bg.png", 720, 1280, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.picture << " on " << c.width << " x " << c.height);
        useScreen(c.width, c.height);
        const engine::Size win = runner()->getWinSize();
        BackgroundLayer* layer = engine::make<clinic::kit::BackgroundLayer>(c.picture);
        ASSERT_NE(nullptr, layer);
        engine::Sprite* picture = layer->getBackgroundSprite();
        EXPECT_NEAR(1.185185f, picture->getScale(), kTolerance);
        EXPECT_EQ(c.topAtWindowTop, std::abs(worldBox(picture).getMaxY() - win.height) < kTolerance);
        ASSERT_EQ(c.bands + 1, layer->getChildrenCount());
        float low = win.height, high = 0;
        for (engine::Node* child : layer->getChildren()) {
            const engine::Rect box = worldBox(child);
            EXPECT_NEAR(win.width * 0.5f, box.getMidX(), kTolerance);
            low = std::min(low, box.getMinY());
            high = std::max(high, box.getMaxY());
            // Whatever is not the picture is taken to be a band; the cast is unchecked, so a child
            // of another type may not be added to the layer without changing this loop.
            if (child != picture) {
                EXPECT_TRUE(static_cast<engine::Sprite*>(child)->isFlipY());
            }
        }
        EXPECT_LE(low, kTolerance);
        EXPECT_GE(high, win.height - kTolerance);
    }
}

// The helpers for windows wider than 2:3: a strip stretched to the window's width, a next button
// against the window's right edge, a patient scaled to clear the top strip. Elsewhere they change
// nothing, to the bit.
TEST_F(SceneLayoutTest, WideWindowHelpersReachTheEdgesAndLeaveOtherShapesAlone)
{
    const float screens[][2] = {{640, 960}, {720, 1280}, {768, 1024}, {1536, 2048}, {1080, 2400}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(::testing::Message() << screen[0] << " x " << screen[1]);
        useScreen(screen[0], screen[1]);
        const engine::Size win = runner()->getWinSize();
        // 2:3 is 0.66667 and 3:4 is 0.75, so just the 768 x 1024 and 1536 x 2048 rows are wide;
        // the margin keeps rounding from making 640 x 960 wide.
        const bool wide = win.width / win.height > 320.0f / 480 + 1e-4f;

        engine::Layer* top = engine::make<engine::Layer>();
        SceneLayout::scaleLayerToLeftTop(top, SceneLayout::kDesignFrame);
        engine::Sprite* strip = engine::make<engine::Sprite>("ui_advert.png");
        ASSERT_NE(nullptr, strip);
        strip->setAnchorPoint({0, 1});
        strip->setPosition(0, 480);
        top->addChild(strip);
        // Called once the strip hangs in the pinned layer, whose scale counts: on 3:4 the strip's
        // 320 units cover 284.444 of the window, so it needs 1.125 times the width.
        SceneLayout::spanWindowWidth(strip);
        engine::Sprite* next = engine::make<engine::Sprite>("next1.png");
        ASSERT_NE(nullptr, next);
        // Puts the button's right edge at 320 in the frame, with its anchor at the centre. On 3:4
        // that is 284.444 in the window, 35.556 short, which takes a move of 40 in the layer's
        // units.
        const float nextX = 320 - next->getContentSize().width * 0.5f;
        next->setPosition(nextX, 412);
        top->addChild(next);
        SceneLayout::moveToWindowRight(next);
        const engine::Rect stripBox = worldBox(strip), nextBox = worldBox(next);
        EXPECT_NEAR(0, stripBox.getMinX(), kTolerance);
        EXPECT_NEAR(win.width, stripBox.getMaxX(), kTolerance);
        EXPECT_NEAR(win.width, nextBox.getMaxX(), kTolerance);

        engine::Layer* patient = engine::make<engine::Layer>();
        SceneLayout::scaleLayerToMiddleBottom(patient, SceneLayout::kDesignFrame);
        const float pinned = patient->getScale();
        SceneLayout::fitUnderTop(patient, SceneLayout::kPatientHairTop, strip->getContentSize().height);
        // The hair point sits on the frame's middle line, x = 160. It has to stay at the window's
        // middle, so a smaller scale must come with a new position.
        const Vec2 hair = patient->convertToWorldSpace({160, SceneLayout::kPatientHairTop});
        EXPECT_NEAR(win.width * 0.5f, hair.x, kTolerance);
        if (wide) {
            EXPECT_LE(hair.y, stripBox.getMinY() + kTolerance);
            EXPECT_LT(patient->getScale(), pinned);
        } else {
            EXPECT_EQ(1.0f, strip->getScaleX());
            EXPECT_EQ(0.0f, strip->getPositionX());
            EXPECT_EQ(nextX, next->getPositionX());
            EXPECT_EQ(pinned, patient->getScale());
        }
    }
}

TEST_F(SceneLayoutTest, MissingBackgroundPictureGivesNoLayer)
{
    hidePictures({"pt_bg.png"});
    // make gives null when the picture cannot be loaded, and a null name ends the same way, so
    // callers have to test the result.
    EXPECT_EQ(nullptr, engine::make<clinic::kit::BackgroundLayer>("pt_bg.png"));
    EXPECT_EQ(nullptr, engine::make<clinic::kit::BackgroundLayer>(nullptr));
}

TEST_F(SceneLayoutTest, TouchLocationInAScaledAndMovedNode)
{
    useScreen(768, 1024);
    engine::Layer* layer = engine::make<engine::Layer>();
    SceneLayout::scaleLayerToRightbottom(layer, SceneLayout::kDesignFrame);
    // Built backwards from the wanted result: the layer's offset 35.556 plus 100 * 0.888889 gives
    // x = 124.444, and 50 * 0.888889 gives y = 44.444. toView turns that window point into the one
    // a touch carries; the helper must come back to (100, 50).
    engine::Touch touch(0, toView({35.556f + 0.888889f * 100, 0.888889f * 50}));
    const Vec2 local = SceneLayout::getLocationByTouchesInNode({&touch}, layer);
    EXPECT_NEAR(100, local.x, 1e-2);
    EXPECT_NEAR(50, local.y, 1e-2);
}

TEST_F(SceneLayoutTest, ChangingZOrderReinsertsAndStopsActions)
{
    engine::Node* orphan = engine::make<engine::Node>();
    orphan->runAction(engine::make<engine::MoveBy>(1, engine::Vec2{10, 0}));
    // Counted around the call, so that a retain left without its release would show.
    const unsigned references = orphan->getReferenceCount();
    SceneLayout::changeZOrderForNode(orphan, 7);
    EXPECT_EQ(nullptr, orphan->getParent());
    EXPECT_EQ(0, orphan->getZOrder());
    EXPECT_EQ(references, orphan->getReferenceCount());

    engine::Scene* scene = engine::make<engine::Scene>();
    runScene(scene);
    engine::Node* parent = engine::make<engine::Node>();
    scene->addChild(parent);
    engine::Node* node = engine::make<engine::Node>();
    engine::Node* sibling = engine::make<engine::Node>();
    // At 5 the node comes after its sibling at 3; the change to 1 must put it first in the child
    // list, at once and not on the next frame.
    parent->addChild(node, 5, 42);
    parent->addChild(sibling, 3);
    node->runAction(engine::make<engine::MoveBy>(1, engine::Vec2{10, 0}));
    step();
    SceneLayout::changeZOrderForNode(node, 1);
    EXPECT_EQ(parent, node->getParent());
    EXPECT_EQ(1, node->getZOrder());
    EXPECT_EQ(42, node->getTag());
    EXPECT_EQ(node, parent->getChildren().front());
    EXPECT_EQ(0u, node->numberOfRunningActions());
    const float x = node->getPositionX();
    step(10);
    EXPECT_FLOAT_EQ(x, node->getPositionX());
}

TEST_F(SceneLayoutTest, IntegersAsDecimalText)
{
    // INT32_MIN has no positive counterpart in 32 bits, so a conversion that first negates its
    // value fails on that row.
    const std::pair<int32_t, const char*> cases[] = {{0, "0"}, {-1, "-1"}, {12345, "12345"},
                                                     {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(text, SceneLayout::convertIntToString(value));
}
