// The microscope: assembly and layout on 2:3 and 9:16, the count and the cells' grid drawn from the
// time-seeded generator, sliding the specimen within its bounds (a view whose width puts the start
// outside them), the next button, and missing pictures.
#include "game/scenekit/SHGestureHint.h"
#include "game/fixtures/SceneFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "game/clinic/WK_Microscope.h"
#include "game/clinic/WK_ShouBieZhaDiaoZhenScene.h"
#include "game/scenekit/SHBgLayer.h"
#include "game/scenekit/WK_SpriteClass.h"

#include <cstdlib>

using engine::Vec2;

namespace {

// Sideways reach from the start at x 160, about 17.78 units, so the specimen's x stays between
// roughly 142.22 and 177.78. The view's picture has no part in it, unlike the vertical bound.
constexpr float kReach = 320.0f / 18;

// A clock value (whole seconds) whose seed draws a count of 15 + remainder.
double clockForCount(int remainder)
{
    // Tries seeds from 1 upwards and returns the first whose opening std::rand() leaves the wanted
    // remainder by 5. This works because the scene seeds the generator from the clock and spends
    // its first draw on the count: remainder 4 gives a count of 19. An extra draw ahead of the
    // count in the scene would make the returned clock useless.
    for (unsigned t = 1; t < 100000; ++t) {
        std::srand(t);
        if (std::rand() % 5 == remainder) return t;
    }
    // A non-fatal failure, since a function that returns a value can't use the ASSERT macros. The
    // test is marked failed and carries on with clock 0.
    ADD_FAILURE() << "no seed for remainder " << remainder;
    return 0;
}

} // namespace

class WK_MicroscopeTest : public SceneFixture {
protected:
    // The fixed clock is set engine-wide, not per scene, so it is dropped here, ahead of the base
    // teardown, to keep it from reaching the next test.
    void TearDown() override
    {
        engine::setTimeSource({});
        SceneFixture::TearDown();
    }

    // The order matters: the director is restarted for the screen size first, then the clock is
    // fixed, and after that the scene is built, because building it already draws the count and
    // the grid from the clock. The defaults give a 2:3 screen and a repeatable seed.
    WK_Microscope* look(double clock = 1000, float w = 640, float h = 960)
    {
        restartDirector(w, h);
        engine::setFixedTime(clock);
        runScene(WK_Microscope::scene());
        return runningLayer<WK_Microscope>();
    }

    // A finger pressed at `from` and moved by each step in turn (design units), then lifted.
    void slide(Vec2 from, const std::vector<Vec2>& steps)
    {
        // Steps are relative and add up from the pressed point: from (100, 200), the steps (3, 4),
        // (3, 4), (-1, 2) send moves to (103, 204), (106, 208) and (105, 210), and the finger
        // lifts at that last point.
        Vec2 at = from;
        press(at);
        for (const Vec2& step : steps) move(at = at + step);
        release(at);
    }

    // Looks through the view's direct children and keeps their order. A child of another class
    // gives a null cast, which ends the condition before its picture is asked for. The view must
    // exist, so this can't be used where its picture is hidden.
    static std::vector<WK_SpriteClass*> sprites(WK_Microscope* scene, const char* picture)
    {
        std::vector<WK_SpriteClass*> found;
        for (engine::Node* child : scene->getView()->getChildren())
            if (auto* sprite = dynamic_cast<WK_SpriteClass*>(child); sprite && pictureOf(sprite) == picture)
                found.push_back(sprite);
        return found;
    }
};

TEST_F(WK_MicroscopeTest, SceneLayersAndPicturesAsBuilt)
{
    WK_Microscope* scene = look();
    ASSERT_NE(nullptr, scene);
    // The microscope layer is itself a child of the scene, so its parent's children show the whole
    // stack: background, this layer, the back, middle, front and top layers, and the hint last.
    const auto& children = scene->getParent()->getChildren();
    ASSERT_EQ(7u, children.size());
    auto* background = dynamic_cast<SHBgLayer*>(children[0]);
    ASSERT_NE(nullptr, background);
    EXPECT_EQ("xianwei_blackbg.png", pictureOf(background->getBackgroundSprite()));
    EXPECT_EQ(scene, children[1]);
    EXPECT_EQ(scene->getBackLayer(), children[2]);
    EXPECT_EQ(scene->getMiddleLayer(), children[3]);
    EXPECT_EQ(scene->getFrontLayer(), children[4]);
    EXPECT_EQ(scene->getTopLayer(), children[5]);
    // With equal z orders, the order of adding decides what is drawn above what, so the indices
    // checked above are the drawing order too. The loop stops before the hint at index 6.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(0, children[i]->getZOrder());
    EXPECT_TRUE(scene->isTouchEnabled());
    // Nothing is to be done but look: the hint taps the next button after the usual wait.
    SHGestureHint* hint = scene->getGestureHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(static_cast<engine::Node*>(hint), children[6]);
    EXPECT_EQ(hint->getKind(), SHGestureHint::Kind::Tap);
    EXPECT_EQ(hint->getFrom(), scene->getNextItem());

    struct Picture {
        engine::Sprite* node;
        engine::Layer* layer;
        const char* file;
        Vec2 at;
    };
    // Positions are in 320 x 480 design units: (160, 240) is the middle, and the microscope stands
    // at 0.8 of the width and 0.18 of the height, which is (256, 86.4).
    const Picture pictures[] = {
        {scene->getSpecimenBack(), scene->getBackLayer(), "xianwei_bg3.png", {160, 240}},
        {scene->getView(), scene->getMiddleLayer(), "xianwei_bg2.png", {160, 240}},
        {scene->getSpecimenFront(), scene->getFrontLayer(), "xianwei_bg1.png", {160, 240}},
        {scene->getMicroscope(), scene->getFrontLayer(), "tool_xianweijing.png", {256, 86.4f}},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.file);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(nullptr, picture.node);
        EXPECT_EQ(picture.file, pictureOf(picture.node));
        EXPECT_EQ(picture.layer, picture.node->getParent());
        EXPECT_NEAR(picture.at.x, picture.node->getPositionX(), 0.001f);
        EXPECT_NEAR(picture.at.y, picture.node->getPositionY(), 0.001f);
    }
    // Back layer: only the specimen back (the background already shows the black picture).
    EXPECT_EQ((std::vector<engine::Node*>{scene->getSpecimenBack()}), scene->getBackLayer()->getChildren());
    // The view node is fully transparent, while its cells and germs have an opacity of their own,
    // 255 when built. What is seen of the picture itself is the copy carried by the specimen
    // front.
    EXPECT_EQ(0, scene->getView()->getOpacity());
    // The specimen front carries a second view picture at its centre, seen.
    engine::Sprite* rim = findSprite(scene->getSpecimenFront(), "xianwei_bg2.png");
    ASSERT_NE(nullptr, rim);
    EXPECT_EQ(scene->getSpecimenFront(), rim->getParent());
    // In the specimen front's own space, not the layer's. As its centre is (200, 240), that
    // picture measures 400 x 480 units, wider than the 320 of the field.
    EXPECT_EQ(Vec2(200, 240), rim->getPosition());
    EXPECT_EQ(255, rim->getOpacity());

    engine::MenuItemImage* next = scene->getNextItem();
    ASSERT_NE(nullptr, next);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(WK_Microscope::kNextButtonTag, next->getTag());
    // Comes to (290, 410), below the strip, whose centre is at y 455.
    EXPECT_EQ(Vec2(320 - 30, 480 - 50 - 20), next->getPosition());
    engine::Sprite* strip = findSprite(scene->getTopLayer(), "ui_advert.png");
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(Vec2(160, 480 - 25), strip->getPosition());
}

TEST_F(WK_MicroscopeTest, LayersKeepTheFieldAtTheBottomAndTheStripAtTheTop)
{
    // Every layer is centred (x) at the fit scale; the top one touches the top, the others the bottom.
    const struct {
        float w, h;
        // The screen's width maps to 320 units. At 720 x 1280 a unit is 2.25 pixels and 568.89
        // units are visible, so the top layer rises by 88.89. At 768 x 1024 a unit is 2.4 pixels
        // and just 426.67 are visible, so layers shrink to 0.889 and move right by 17.78 to stay
        // centred. The shrunken layer then fills the height exactly, which is why topY is 0 there.
        float x, topY, scale;
    } screens[] = {
        {640, 960, 0, 0, 1},
        {720, 1280, 0, 320.0f * 1280 / 720 - 480, 1},
        {768, 1024, (320 - 320 * (426.6667f / 480)) / 2, 0, 426.6667f / 480},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(::testing::Message() << screen.w << " x " << screen.h);
        WK_Microscope* scene = look(1000, screen.w, screen.h);
        for (engine::Layer* layer :
             {scene->getBackLayer(), scene->getMiddleLayer(), scene->getFrontLayer(), scene->getTopLayer()}) {
            EXPECT_NEAR(screen.x, layer->getPositionX(), 0.01f);
            EXPECT_NEAR(layer == scene->getTopLayer() ? screen.topY : 0, layer->getPositionY(), 0.01f);
            EXPECT_NEAR(screen.scale, layer->getScale(), 0.0001f);
        }
    }
}

TEST_F(WK_MicroscopeTest, CountAndGridComeFromTheTimeSeededGenerator)
{
    for (int remainder : {0, 2, 4}) {
        const double clock = clockForCount(remainder);
        SCOPED_TRACE(::testing::Message() << "clock " << clock);
        // Repeats the opening steps of look() without running the scene, because on stage the
        // cells start to move and would leave their grid places.
        restartDirector(640, 960);
        engine::setFixedTime(clock);
        // Built but not run: the cells are where they were put.
        engine::RefPtr<engine::Scene> built(WK_Microscope::scene());
        WK_Microscope* scene = nullptr;
        for (engine::Node* child : built->getChildren())
            if (auto* layer = dynamic_cast<WK_Microscope*>(child)) scene = layer;
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(15 + remainder, scene->getCount());

        // The same draws: the count, then x and y of a cell and of a germ, by turn.
        std::srand(static_cast<unsigned>(clock));
        // Spends the draw that went to the count, so the next one is the first cell's x. Without
        // it each expected coordinate would be one draw off.
        std::rand();
        const auto& children = scene->getView()->getChildren();
        // Each count stands for a pair, so a count of 15 gives 30 children. The check is fatal
        // because the loop below relies on the pairing by even and odd index.
        ASSERT_EQ(size_t(2 * scene->getCount()), children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            // The two initialisers run from left to right, so x takes the earlier draw, as in the
            // scene. Drawing both inside one function call's arguments would leave the order open.
            const int rx = std::rand(), ry = std::rand();
            EXPECT_EQ(i % 2 == 0 ? "xianwei_xibao.png" : "xianwei_bingdu.png", pictureOf(children[i]));
            // The last digit of the draw picks one of ten columns across the view's 218 units: a
            // draw ending in 7 lands at 152.6, and the furthest column is 196.2, so no cell starts
            // at the far edge itself. Two cells may share a place.
            EXPECT_NEAR(218 * (rx % 10) * 0.1f, children[i]->getPositionX(), 0.001f);
            EXPECT_NEAR(218 * (ry % 10) * 0.1f, children[i]->getPositionY(), 0.001f);
            EXPECT_EQ(255, children[i]->getOpacity());
        }
        EXPECT_EQ(size_t(scene->getCount()), sprites(scene, "xianwei_xibao.png").size());
        EXPECT_EQ(size_t(scene->getCount()), sprites(scene, "xianwei_bingdu.png").size());
    }
}

TEST_F(WK_MicroscopeTest, CellsAndGermsLiveOnceOnTheStage)
{
    WK_Microscope* scene = look();
    step();
    // Lets the breathing get part of the way, so that the scale read below differs from its
    // resting 1.
    advance(0.35f);
    for (WK_SpriteClass* cell : sprites(scene, "xianwei_xibao.png")) {
        EXPECT_LT(cell->getScale(), 1.0f) << "breathing";
        EXPECT_GE(cell->numberOfRunningActions(), 1u) << "wandering";
    }
}

TEST_F(WK_MicroscopeTest, SpecimenSlidesWithTheFingerWithinItsBounds)
{
    // The start is (160, 240), x is held to 142.22–177.78 and y to 0.9–1.3 times the view's width
    // of 218, that is 196.2–283.4. In the last case the first step asks for 260 and stops at
    // 177.78, and the step back of 10 then gives 167.78. Were the overshoot remembered, the
    // specimen would still sit at the bound.
    const struct {
        const char* name;
        std::vector<Vec2> steps;
        Vec2 expected;
    } cases[] = {
        {"a small step", {{5, -7}}, {165, 233}},
        {"several steps add up", {{3, 4}, {3, 4}, {-1, 2}}, {165, 250}},
        {"far right", {{120, 0}}, {160 + kReach, 240}},
        {"far left in small steps", {{-10, 0}, {-10, 0}, {-10, 0}}, {160 - kReach, 240}},
        {"far up", {{0, 300}}, {160, 1.3f * 218}},
        {"far down", {{0, -300}}, {160, 0.9f * 218}},
        {"out and back: the bound holds, the way back counts from it", {{100, 0}, {-10, 0}}, {160 + kReach - 10, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, since the specimen stays where the last slide left it.
        WK_Microscope* scene = look();
        slide({100, 200}, c.steps);
        // Front and back are separate nodes on separate layers and must move as one, or the
        // specimen would come apart.
        for (engine::Sprite* specimen : {scene->getSpecimenFront(), scene->getSpecimenBack()}) {
            EXPECT_NEAR(c.expected.x, specimen->getPositionX(), 0.01f);
            EXPECT_NEAR(c.expected.y, specimen->getPositionY(), 0.01f);
        }
        // The view, its cells and the microscope stay where they are.
        EXPECT_EQ(Vec2(160, 240), scene->getView()->getPosition());
        EXPECT_EQ(Vec2(256, 86.4f), scene->getMicroscope()->getPosition());
    }
}

TEST_F(WK_MicroscopeTest, FingerIsTakenInTheFrontLayersSpace)
{
    // On a 3:4 screen the layers are scaled down: a finger step of 5 design units is 5.625 there.
    WK_Microscope* scene = look(1000, 768, 1024);
    // The scale is 0.889 here, so 5 / 0.889 = 5.625 and the specimen ends at 165.625, inside the
    // bound of 177.78. A longer slide would be clamped and hide the conversion.
    const float scale = scene->getFrontLayer()->getScale();
    slide({150, 200}, {{5, 0}});
    EXPECT_NEAR(160 + 5 / scale, scene->getSpecimenFront()->getPositionX(), 0.01f);
    EXPECT_NEAR(scene->getFrontLayer()->convertToNodeSpace({155, 200}).x, scene->getLastTouch().x, 0.01f);
}

TEST_F(WK_MicroscopeTest, WhenTheStartLiesOutsideTheBoundsTheFirstMoveSnapsToTheNearerOne)
{
    const struct {
        float view;
        float expectedY;
    } cases[] = {
        {100, 130},  // [90, 130]: 240 is above
        {300, 270},  // [270, 390]: 240 is below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.view);
        // Replaces the picture's size before look(), because the bounds come from the view that
        // the scene loads.
        setPictures({}, {{"xianwei_bg2.png", {c.view, c.view}}});
        WK_Microscope* scene = look();
        // A touch alone moves nothing.
        press({100, 100});
        EXPECT_EQ(Vec2(160, 240), scene->getSpecimenFront()->getPosition());
        // The move has no vertical part, yet y jumps to the bound, because the clamp works on the
        // resulting position and not on the step: 240 becomes 130 with a view of 100, and 270 with
        // a view of 300.
        move({101, 100});
        release({101, 100});
        EXPECT_NEAR(161, scene->getSpecimenFront()->getPositionX(), 0.01f);
        EXPECT_NEAR(c.expectedY, scene->getSpecimenFront()->getPositionY(), 0.01f);
        EXPECT_NEAR(c.expectedY, scene->getSpecimenBack()->getPositionY(), 0.01f);
    }
}

TEST_F(WK_MicroscopeTest, TheVerticalBoundFollowsTheViewsWidthNotItsHeight)
{
    setPictures({}, {{"xianwei_bg2.png", {200, 120}}});
    WK_Microscope* scene = look();
    // A width of 200 gives 0.9 x 200 = 180 and 1.3 x 200 = 260. The height of 120 would have given
    // 108 and 156, so the two can't be confused.
    const engine::Rect bounds = scene->getSpecimenBounds();
    EXPECT_NEAR(180, bounds.getMinY(), 0.01f);
    EXPECT_NEAR(260, bounds.getMaxY(), 0.01f);
    EXPECT_NEAR(160 - kReach, bounds.getMinX(), 0.01f);
    EXPECT_NEAR(160 + kReach, bounds.getMaxX(), 0.01f);
}

TEST_F(WK_MicroscopeTest, NextButtonLeadsToTheDripNeedleOnce)
{
    WK_Microscope* scene = look();
    // Forgets the sounds made while the scene was starting, so the list compared below holds the
    // button's alone.
    audio().clearCalls();
    tapNode(scene->getNextItem());
    // The button's touch does not slide the specimen.
    EXPECT_EQ(Vec2(160, 240), scene->getSpecimenFront()->getPosition());
    // A second request while the first is under way, made directly and without a sender. It must
    // neither play the sound again nor start another change of scene.
    scene->toNextScene(nullptr);
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<WK_ShouBieZhaDiaoZhenScene>());
}

TEST_F(WK_MicroscopeTest, MissingPicturesLeaveTheirNodesOut)
{
    const struct {
        std::vector<std::string> hidden;
        bool view;
    } cases[] = {
        {{"xianwei_bg2.png"}, false},
        {{"xianwei_bg1.png"}, true},
        {{"xianwei_bg3.png", "xianwei_bg1.png"}, true},
        {{"xianwei_xibao.png", "xianwei_bingdu.png", "tool_xianweijing.png", "next1.png", "ui_advert.png"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hidden.front());
        setPictures(c.hidden);
        WK_Microscope* scene = look();
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(c.view, scene->getView() != nullptr);
        // The first step stays within the bounds and the second runs far past them, so both paths
        // are taken with nodes absent. With no view there is no width for a vertical bound, which
        // is why y is not checked below.
        slide({100, 200}, {{10, 10}, {400, 400}});
        advance(0.5f);
        // Null in the case that hides xianwei_bg3.png. Otherwise the back must reach the right
        // bound even when the front or the view is absent.
        if (engine::Sprite* back = scene->getSpecimenBack()) {
            EXPECT_NEAR(160 + kReach, back->getPositionX(), 0.01f);
        }
    }
}
