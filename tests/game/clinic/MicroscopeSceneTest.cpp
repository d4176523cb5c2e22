// The microscope: assembly and layout on 2:3 and 9:16, the count and the cells' grid drawn from the
// time-seeded generator, sliding the specimen within its bounds (a view whose width puts the start
// outside them), the next button, and missing pictures.
#include "game/scenekit/GestureHint.h"
#include "game/fixtures/SceneFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/platform/TimeSource.h"
#include "engine/render/Image.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/clinic/MicroscopeScene.h"
#include "game/clinic/HandDripScene.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/WanderingSprite.h"

#include <cmath>
#include <cstdlib>

using namespace clinic;
using namespace clinic::kit;

using engine::Vec2;

namespace {

constexpr float kReach = 320.0f / 18;

// A clock value (whole seconds) whose seed draws a count of 15 + remainder.
double clockForCount(int remainder)
{
    for (unsigned t = 1; t < 100000; ++t) {
        std::srand(t);
        if (std::rand() % 5 == remainder) return t;
    }
    ADD_FAILURE() << "no seed for remainder " << remainder;
    return 0;
}

} // namespace

class MicroscopeSceneTest : public SceneFixture {
protected:
    void TearDown() override
    {
        engine::setTimeSource({});
        SceneFixture::TearDown();
    }

    MicroscopeScene* look(double clock = 1000, float w = 640, float h = 960)
    {
        restartRunner(w, h);
        engine::setFixedTime(clock);
        runScene(MicroscopeScene::scene());
        return runningLayer<MicroscopeScene>();
    }

    // A finger pressed at `from` and moved by each step in turn (design units), then lifted.
    void slide(Vec2 from, const std::vector<Vec2>& steps)
    {
        Vec2 at = from;
        press(at);
        for (const Vec2& step : steps) move(at = at + step);
        release(at);
    }

    static std::vector<WanderingSprite*> sprites(MicroscopeScene* scene, const char* picture)
    {
        std::vector<WanderingSprite*> found;
        for (engine::Node* child : scene->getView()->getChildren())
            if (auto* sprite = dynamic_cast<WanderingSprite*>(child); sprite && pictureOf(sprite) == picture)
                found.push_back(sprite);
        return found;
    }
};

TEST_F(MicroscopeSceneTest, SceneLayersAndPicturesAsBuilt)
{
    MicroscopeScene* scene = look();
    ASSERT_NE(nullptr, scene);
    const auto& children = scene->getParent()->getChildren();
    ASSERT_EQ(7u, children.size());
    auto* background = dynamic_cast<BackgroundLayer*>(children[0]);
    ASSERT_NE(nullptr, background);
    EXPECT_EQ("xianwei_blackbg.png", pictureOf(background->getBackgroundSprite()));
    EXPECT_EQ(scene, children[1]);
    EXPECT_EQ(scene->getBackLayer(), children[2]);
    EXPECT_EQ(scene->getMiddleLayer(), children[3]);
    EXPECT_EQ(scene->getFrontLayer(), children[4]);
    EXPECT_EQ(scene->getTopLayer(), children[5]);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(0, children[i]->getZOrder());
    EXPECT_TRUE(scene->isTouchEnabled());
    // Nothing is to be done but look: the hint taps the next button after the usual wait.
    GestureHint* hint = scene->getGestureHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(static_cast<engine::Node*>(hint), children[6]);
    EXPECT_EQ(hint->getKind(), GestureHint::Kind::Tap);
    EXPECT_EQ(hint->getFrom(), scene->getNextItem());

    struct Picture {
        engine::Sprite* node;
        engine::Layer* layer;
        const char* file;
        Vec2 at;
    };
    const Picture pictures[] = {
        {scene->getSpecimenBack(), scene->getBackLayer(), "xianwei_bg3.png", {160, 240}},
        {scene->getView(), scene->getMiddleLayer(), "xianwei_bg2.png", {160, 240}},
        {scene->getSpecimenFront(), scene->getFrontLayer(), "xianwei_bg1.png", {160, 240}},
        {scene->getMicroscope(), scene->getFrontLayer(), "tool_xianweijing.png", {256, 86.4f}},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.file);
        ASSERT_NE(nullptr, picture.node);
        EXPECT_EQ(picture.file, pictureOf(picture.node));
        EXPECT_EQ(picture.layer, picture.node->getParent());
        EXPECT_NEAR(picture.at.x, picture.node->getPositionX(), 0.001f);
        EXPECT_NEAR(picture.at.y, picture.node->getPositionY(), 0.001f);
    }
    // Back layer: only the specimen back (the background already shows the black picture).
    EXPECT_EQ((std::vector<engine::Node*>{scene->getSpecimenBack()}), scene->getBackLayer()->getChildren());
    EXPECT_EQ(0, scene->getView()->getOpacity());
    // The specimen front carries a second view picture at its centre, seen.
    engine::Sprite* rim = findSprite(scene->getSpecimenFront(), "xianwei_bg2.png");
    ASSERT_NE(nullptr, rim);
    EXPECT_EQ(scene->getSpecimenFront(), rim->getParent());
    EXPECT_EQ(Vec2(200, 240), rim->getPosition());
    EXPECT_EQ(255, rim->getOpacity());

    engine::ImageMenuItem* next = scene->getNextItem();
    ASSERT_NE(nullptr, next);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(MicroscopeScene::kNextButtonTag, next->getTag());
    EXPECT_EQ(Vec2(320 - 30, 480 - 50 - 20), next->getPosition());
    engine::Sprite* strip = findSprite(scene->getTopLayer(), "ui_advert.png");
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(Vec2(160, 480 - 25), strip->getPosition());
}

TEST_F(MicroscopeSceneTest, LayersKeepTheFieldAtTheBottomAndTheStripAtTheTop)
{
    // Every layer is centred (x) at the fit scale; the top one touches the top, the others the bottom.
    const struct {
        float w, h;
        float x, topY, scale;
    } screens[] = {
        {640, 960, 0, 0, 1},
        {720, 1280, 0, 320.0f * 1280 / 720 - 480, 1},
        {768, 1024, (320 - 320 * (426.6667f / 480)) / 2, 0, 426.6667f / 480},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(::testing::Message() << screen.w << " x " << screen.h);
        MicroscopeScene* scene = look(1000, screen.w, screen.h);
        for (engine::Layer* layer :
             {scene->getBackLayer(), scene->getMiddleLayer(), scene->getFrontLayer(), scene->getTopLayer()}) {
            EXPECT_NEAR(screen.x, layer->getPositionX(), 0.01f);
            EXPECT_NEAR(layer == scene->getTopLayer() ? screen.topY : 0, layer->getPositionY(), 0.01f);
            EXPECT_NEAR(screen.scale, layer->getScale(), 0.0001f);
        }
    }
}

TEST_F(MicroscopeSceneTest, CountAndGridComeFromTheTimeSeededGenerator)
{
    for (int remainder : {0, 2, 4}) {
        const double clock = clockForCount(remainder);
        SCOPED_TRACE(::testing::Message() << "clock " << clock);
        restartRunner(640, 960);
        engine::setFixedTime(clock);
        // Built but not run: the cells are where they were put.
        engine::RefPtr<engine::Scene> built(MicroscopeScene::scene());
        MicroscopeScene* scene = nullptr;
        for (engine::Node* child : built->getChildren())
            if (auto* layer = dynamic_cast<MicroscopeScene*>(child)) scene = layer;
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(15 + remainder, scene->getCount());

        // The same draws: the count, then x and y of a cell and of a germ, by turn.
        std::srand(static_cast<unsigned>(clock));
        std::rand();
        const auto& children = scene->getView()->getChildren();
        ASSERT_EQ(size_t(2 * scene->getCount()), children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            const int rx = std::rand(), ry = std::rand();
            EXPECT_EQ(i % 2 == 0 ? "xianwei_xibao.png" : "xianwei_bingdu.png", pictureOf(children[i]));
            EXPECT_NEAR(218 * (rx % 10) * 0.1f, children[i]->getPositionX(), 0.001f);
            EXPECT_NEAR(218 * (ry % 10) * 0.1f, children[i]->getPositionY(), 0.001f);
            EXPECT_EQ(255, children[i]->getOpacity());
        }
        EXPECT_EQ(size_t(scene->getCount()), sprites(scene, "xianwei_xibao.png").size());
        EXPECT_EQ(size_t(scene->getCount()), sprites(scene, "xianwei_bingdu.png").size());
    }
}

TEST_F(MicroscopeSceneTest, CellsAndGermsLiveOnceOnTheStage)
{
    MicroscopeScene* scene = look();
    step();
    advance(0.35f);
    for (WanderingSprite* cell : sprites(scene, "xianwei_xibao.png")) {
        EXPECT_LT(cell->getScale(), 1.0f) << "breathing";
        EXPECT_GE(cell->numberOfRunningActions(), 1u) << "wandering";
    }
}

TEST_F(MicroscopeSceneTest, SpecimenSlidesWithTheFingerWithinItsBounds)
{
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
        MicroscopeScene* scene = look();
        slide({100, 200}, c.steps);
        for (engine::Sprite* specimen : {scene->getSpecimenFront(), scene->getSpecimenBack()}) {
            EXPECT_NEAR(c.expected.x, specimen->getPositionX(), 0.01f);
            EXPECT_NEAR(c.expected.y, specimen->getPositionY(), 0.01f);
        }
        // The view, its cells and the microscope stay where they are.
        EXPECT_EQ(Vec2(160, 240), scene->getView()->getPosition());
        EXPECT_EQ(Vec2(256, 86.4f), scene->getMicroscope()->getPosition());
    }
}

TEST_F(MicroscopeSceneTest, FingerIsTakenInTheFrontLayersSpace)
{
    // On a 3:4 screen the layers are scaled down: a finger step of 5 design units is 5.625 there.
    MicroscopeScene* scene = look(1000, 768, 1024);
    const float scale = scene->getFrontLayer()->getScale();
    slide({150, 200}, {{5, 0}});
    EXPECT_NEAR(160 + 5 / scale, scene->getSpecimenFront()->getPositionX(), 0.01f);
    EXPECT_NEAR(scene->getFrontLayer()->convertToNodeSpace({155, 200}).x, scene->getLastTouch().x, 0.01f);
}

// Two fingers: the one that landed first slides the specimen, step by step; the second neither
// moves it nor makes the first one's next step a jump; once the first lifts, a new finger takes it.
TEST_F(MicroscopeSceneTest, OnlyTheFingerThatTookTheSpecimenSlidesIt)
{
    MicroscopeScene* scene = look();
    auto x = [scene] { return scene->getSpecimenFront()->getPositionX(); };
    press({150, 240}, 0);
    press({300, 400}, 1);
    EXPECT_NEAR(160, x(), 0.01f) << "a landing moves nothing";
    move({154, 240}, 0);
    EXPECT_NEAR(164, x(), 0.01f) << "the first finger's step, not the distance to the second";
    move({290, 400}, 1);
    EXPECT_NEAR(164, x(), 0.01f) << "the second finger slides nothing";
    move({156, 240}, 0);
    EXPECT_NEAR(166, x(), 0.01f);
    release({156, 240}, 0);
    move({280, 400}, 1);
    EXPECT_NEAR(166, x(), 0.01f) << "nor after the first lifted";
    press({100, 240}, 2);
    move({97, 240}, 2);
    EXPECT_NEAR(163, x(), 0.01f) << "a finger landing while none slides takes it";
    release({280, 400}, 1);
    release({97, 240}, 2);
}

TEST_F(MicroscopeSceneTest, WhenTheStartLiesOutsideTheBoundsTheFirstMoveSnapsToTheNearerOne)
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
        setPictures({}, {{"xianwei_bg2.png", {c.view, c.view}}});
        MicroscopeScene* scene = look();
        // A touch alone moves nothing.
        press({100, 100});
        EXPECT_EQ(Vec2(160, 240), scene->getSpecimenFront()->getPosition());
        move({101, 100});
        release({101, 100});
        EXPECT_NEAR(161, scene->getSpecimenFront()->getPositionX(), 0.01f);
        EXPECT_NEAR(c.expectedY, scene->getSpecimenFront()->getPositionY(), 0.01f);
        EXPECT_NEAR(c.expectedY, scene->getSpecimenBack()->getPositionY(), 0.01f);
    }
}

TEST_F(MicroscopeSceneTest, TheVerticalBoundFollowsTheViewsWidthNotItsHeight)
{
    setPictures({}, {{"xianwei_bg2.png", {200, 120}}});
    MicroscopeScene* scene = look();
    const engine::Rect bounds = scene->getSpecimenBounds();
    EXPECT_NEAR(180, bounds.getMinY(), 0.01f);
    EXPECT_NEAR(260, bounds.getMaxY(), 0.01f);
    EXPECT_NEAR(160 - kReach, bounds.getMinX(), 0.01f);
    EXPECT_NEAR(160 + kReach, bounds.getMaxX(), 0.01f);
}

// Movers wholly behind the specimen front's opaque frame are not drawn. The hole's centre is the
// view's (109, 109) at the start; its radius 0.265 × 400 = 106; a 26-unit cell at scale 1 reaches
// 13·√2 ≈ 18.38 from its position, whatever its turn.
TEST_F(MicroscopeSceneTest, OnlyMoversWhollyBehindTheOpaqueFrameAreLeftUndrawn)
{
    const float reach = 13 * std::sqrt(2.0f), radius = MicroscopeScene::kHoleRadius * 400;
    const float offRight = 109 + radius + reach; // distance from the centre, along x
    const struct {
        const char* name;
        Vec2 at;       // in the view
        float scale;
        bool covered;
    } cases[] = {
        {"the view's corner", {0, 0}, 1, true},
        {"the middle of the hole", {109, 109}, 1, false},
        {"a hair inside the hole's reach", {offRight - 0.5f, 109}, 1, false},
        {"a hair beyond it", {offRight + 0.5f, 109}, 1, true},
        {"beyond it, but breathing larger", {offRight + 0.5f, 109}, 1.05f, false},
        {"beyond it along the diagonal", {109 + (radius + reach + 0.5f) / std::sqrt(2.0f), 109 + (radius + reach + 0.5f) / std::sqrt(2.0f)}, 1, true},
        {"past the front picture's own edge", {109, 109 + 240 - reach + 1}, 1, false},
    };
    MicroscopeScene* scene = look();
    ASSERT_NE(nullptr, scene);
    std::vector<WanderingSprite*> cells = sprites(scene, "xianwei_xibao.png");
    ASSERT_FALSE(cells.empty());
    WanderingSprite* cell = cells.front();
    cell->stopAllActions();
    cell->unscheduleAllCallbacks();
    for (const auto& c : cases) {
        cell->setPosition(c.at);
        cell->setScale(c.scale);
        cell->setRotation(45);
        EXPECT_EQ(c.covered, scene->isCovered(cell)) << c.name;
        step();
        EXPECT_EQ(c.covered ? 0 : 255, cell->getOpacity()) << c.name << ": drawn as judged, in the next frame";
    }

    // A front that is not wholly opaque, or not shown, covers nothing.
    cell->setPosition(Vec2(0, 0));
    scene->getSpecimenFront()->setOpacity(254);
    EXPECT_FALSE(scene->isCovered(cell));
    scene->getSpecimenFront()->setOpacity(255);
    scene->getSpecimenFront()->setVisible(false);
    EXPECT_FALSE(scene->isCovered(cell));
    step();
    EXPECT_EQ(255, cell->getOpacity());
    scene->getSpecimenFront()->setVisible(true);
    EXPECT_TRUE(scene->isCovered(cell));

    // The hole follows the specimen: slid right by its reach, the hole's right edge moves with it.
    cell->setPosition(Vec2(offRight + 0.5f, 109));
    slide({100, 200}, {{40, 0}});
    EXPECT_FALSE(scene->isCovered(cell));
}

// What the covering relies on: the real front picture is wholly opaque beyond kHoleRadius of its
// width from its centre, with a texel to spare for linear filtering, and has a hole inside it.
TEST_F(MicroscopeSceneTest, TheRealFrontPictureIsOpaqueBeyondTheHoleRadius)
{
    engine::RefPtr<engine::Image> front(engine::make<engine::Image>(std::string(POCKET_ASSETS_DIR) + "/xianwei_bg1.png"));
    ASSERT_NE(nullptr, front.get());
    const int w = front->getWidth(), h = front->getHeight();
    const float opaqueFrom = MicroscopeScene::kHoleRadius * float(w) - 1;
    int opaqueInside = 0, seeThrough = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x + 0.5f - 0.5f * float(w), y + 0.5f - 0.5f * float(h));
            const uint8_t alpha = front->getData()[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
            if (d < 0.2f * float(w)) seeThrough += alpha == 0;
            if (d >= opaqueFrom) {
                ++outside;
                opaqueInside += alpha == 255;
            }
        }
    EXPECT_EQ(outside, opaqueInside) << "texels beyond " << opaqueFrom << " of " << w << " that are not opaque";
    EXPECT_GT(seeThrough, 0) << "no hole";
}

TEST_F(MicroscopeSceneTest, NextButtonLeadsToTheDripNeedleOnce)
{
    MicroscopeScene* scene = look();
    audio().clearCalls();
    tapNode(scene->getNextItem());
    // The button's touch does not slide the specimen.
    EXPECT_EQ(Vec2(160, 240), scene->getSpecimenFront()->getPosition());
    scene->toNextScene(nullptr);
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<HandDripScene>());
}

TEST_F(MicroscopeSceneTest, MissingPicturesLeaveTheirNodesOut)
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
        MicroscopeScene* scene = look();
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(c.view, scene->getView() != nullptr);
        slide({100, 200}, {{10, 10}, {400, 400}});
        advance(0.5f);
        if (engine::Sprite* back = scene->getSpecimenBack()) {
            EXPECT_NEAR(160 + kReach, back->getPositionX(), 0.01f);
        }
    }
}
