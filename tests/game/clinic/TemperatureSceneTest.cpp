// The temperature scene: assembly and layout per patient, the thermometer dragged over, off and
// into the mouth, the count from start to fever, the next button and the way on, missing pictures.
#include "game/fixtures/SceneFixture.h"

#include "engine/platform/TimeSource.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/clinic/HandDripScene.h"
#include "game/clinic/TemperatureScene.h"
#include "game/scenekit/GestureHint.h"
#include "game/scenekit/ImageLabelSprite.h"
#include "game/scenekit/BackgroundLayer.h"

#include <cstdlib>

using namespace clinic;
using namespace clinic::kit;

using engine::Vec2;

namespace {

// A clock value whose seed draws this start and fever (tenths of a degree).
double clockFor(int start, int fever)
{
    // Repeats the two draws the scene is expected to make: seed with the clock's whole seconds,
    // then the start, then the fever. The order of the draws matters. The start is 360 to 370, the
    // fever 380 to 400, which makes 11 × 21 = 231 pairs. The seed is searched for and not written
    // down because rand() gives different sequences on different platforms.
    for (unsigned t = 1; t < 2000000; ++t) {
        std::srand(t);
        const int s = 360 + std::rand() % 11;
        const int f = 380 + std::rand() % 21;
        if (s == start && f == fever) return t;
    }
    // ADD_FAILURE records the failure but does not leave the function, so a value must still be
    // returned.
    ADD_FAILURE() << "no seed for " << start << " / " << fever;
    return 0;
}

} // namespace

class TemperatureSceneTest : public SceneFixture {
protected:
    void TearDown() override
    {
        // Takes back the fixed time set by measure(), so that a stopped clock does not leak into
        // later tests.
        engine::setTimeSource({});
        SceneFixture::TearDown();
    }

    // Starts a fresh scene for one patient. The clock is fixed before the scene is built because
    // the start and the fever are drawn from it; the patient and the complaint must be in the game
    // state by then too. Tests call this again in loops to get an untouched scene, and layers from
    // the earlier call must not be used afterwards.
    TemperatureScene* measure(int patient, double clock = 1000, float w = 640, float h = 960)
    {
        restartRunner(w, h);
        engine::setFixedTime(clock);
        GameState::getGameInstance()->m_character = patient;
        GameState::getGameInstance()->m_complaint = Complaint::Cold;
        runScene(TemperatureScene::scene());
        return runningLayer<TemperatureScene>();
    }

    // The thermometer's measuring tip in the world.
    static Vec2 worldTip(const DraggableSprite* tool)
    {
        const engine::Size size = tool->getContentSize();
        // kTipX and kTipY are fractions of the unscaled picture. The conversion to world space
        // brings in the node's scale of 0.75 and its anchor, so neither may be applied here by
        // hand.
        return tool->convertToWorldSpace({TemperatureScene::kTipX * size.width, TemperatureScene::kTipY * size.height});
    }

    // Drags the thermometer, held at `grab` (fractions of its size; its middle unless told), so
    // that its tip goes to each world point in turn; the finger is lifted at the last one unless
    // `lift` is false.
    void dragThermometer(TemperatureScene* scene, const std::vector<Vec2>& tips, bool lift = true, Vec2 grab = {0.5f, 0.5f})
    {
        // The thermometer must exist, and `tips` must not be empty when the finger is lifted,
        // since the last entry is read.
        DraggableSprite* tool = scene->getThermometer();
        const engine::Size size = tool->getContentSize();
        const Vec2 at = tool->convertToWorldSpace({grab.x * size.width, grab.y * size.height});
        // The way from the tip to the finger, taken once before the press; it stays the same while
        // the node is only moved. With the finger at (180, 120) and the tip at (200, 60) it is
        // (-20, 60), so bringing the tip to (150, 150) takes the finger to (130, 210).
        const Vec2 offset = at - worldTip(tool);
        press(at);
        for (const Vec2& tip : tips) move(tip + offset);
        if (lift) release(tips.back() + offset);
    }

    // The mouth's world rectangle grown by a fifth on every side.
    static engine::Rect grownMouth(TemperatureScene* scene)
    {
        const engine::Rect m = worldBox(scene->getMouth());
        // A fifth on both sides makes 1 + 2 × 0.2 = 1.4 times the size. A mouth of 50 × 20 at
        // (100, 200) becomes 70 × 28 at (90, 196).
        return {m.origin.x - 0.2f * m.size.width, m.origin.y - 0.2f * m.size.height, 1.4f * m.size.width,
                1.4f * m.size.height};
    }
};

TEST_F(TemperatureSceneTest, SceneIsBackgroundLayerBodyToolsAndTop)
{
    TemperatureScene* scene = measure(1);
    ASSERT_NE(nullptr, scene);
    const auto& children = scene->getParent()->getChildren();
    ASSERT_EQ(6u, children.size());
    EXPECT_EQ(scene->getGestureHint(), children[5]); // over everything
    EXPECT_EQ(GestureHint::kZOrder, children[5]->getZOrder());
    EXPECT_EQ(scene->getBgLayer(), children[0]);
    EXPECT_EQ("bg_kanbing_end_start.png", pictureOf(scene->getBgLayer()->getBackgroundSprite()));
    EXPECT_EQ(scene, children[1]);
    EXPECT_EQ(scene->getBodyLayer(), children[2]);
    EXPECT_EQ(scene->getToolLayer(), children[3]);
    EXPECT_EQ(scene->getTopLayer(), children[4]);
    // The first five share z 0, so their layering rests on their order in the list. Only the hint
    // has a z order of its own.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, children[i]->getZOrder());

    engine::Sprite* body = scene->getBody();
    ASSERT_NE(nullptr, body);
    EXPECT_EQ("character_1_shenti_1.png", pictureOf(body));
    EXPECT_EQ(1, body->getZOrder());
    // The middle of the 320 × 480 screen, 40 lower.
    EXPECT_EQ(Vec2(160, 240 - 40), body->getPosition());
    EXPECT_EQ(&PatientFaceRig::temperatureStyle(), &scene->getFaceRig()->getStyle());
    EXPECT_NE(nullptr, scene->getFaceRig()->m_nose);

    DraggableSprite* tool = scene->getThermometer();
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ("tool_wenduji.png", pictureOf(tool));
    EXPECT_EQ(TemperatureScene::kThermometerTag, tool->getTag());
    EXPECT_EQ(Vec2(160, 96), tool->getPosition());
    EXPECT_EQ(Vec2(0, 1), tool->getAnchorPoint());
    EXPECT_FLOAT_EQ(0.75f, tool->getScale());

    ASSERT_NE(nullptr, scene->getNextItem());
    EXPECT_EQ(TemperatureScene::kNextButtonTag, scene->getNextItem()->getTag());
    // The next button exists from the start but hidden, whereas the number bar is not made until
    // measuring begins.
    EXPECT_FALSE(scene->getNextItem()->isVisible());
    EXPECT_EQ(nullptr, scene->getNumberBar());
}

TEST_F(TemperatureSceneTest, ThermometerInTheMouthPerPatient)
{
    // Where the thermometer's upper-left corner sits, as fractions of the mouth picture's size,
    // patient 1 first. A y above 1 lies over the picture's upper edge: for patient 4 it is half a
    // mouth height above it.
    const Vec2 fractions[] = {{0.64f, 0.9f}, {0.55f, 1.2f}, {0.62f, 1.1f}, {0.66f, 1.5f}};
    for (int patient = 1; patient <= 4; ++patient) {
        SCOPED_TRACE(::testing::Message() << "patient " << patient);
        TemperatureScene* scene = measure(patient);
        engine::Sprite* inMouth = scene->getThermometerInMouth();
        ASSERT_NE(nullptr, inMouth);
        EXPECT_EQ("tool_wenduji_1.png", pictureOf(inMouth));
        EXPECT_EQ(scene->getMouth(), inMouth->getParent());
        EXPECT_EQ(Vec2(0, 1), inMouth->getAnchorPoint());
        EXPECT_FLOAT_EQ(0.75f, inMouth->getScale());
        // Made with the scene but fully transparent; dragging the thermometer over the mouth and
        // dropping it there change just its opacity.
        EXPECT_EQ(0, inMouth->getOpacity());
        const engine::Size m = scene->getMouth()->getContentSize();
        EXPECT_NEAR(fractions[patient - 1].x * m.width, inMouth->getPositionX(), 1e-4);
        EXPECT_NEAR(fractions[patient - 1].y * m.height, inMouth->getPositionY(), 1e-4);
    }
}

TEST_F(TemperatureSceneTest, OverTheMouthAndOffAgainShowsThenHidesThePreview)
{
    TemperatureScene* scene = measure(2);
    const engine::Rect grown = grownMouth(scene);
    const Vec2 far(40, 60);
    // One unit inside the left edge of the grown rectangle; the mouth's own edge is a fifth of its
    // width further in.
    const Vec2 inside(grown.getMinX() + 1, grown.getMidY());
    dragThermometer(scene, {far}, false);
    EXPECT_EQ(0, scene->getThermometerInMouth()->getOpacity());
    EXPECT_FALSE(scene->isOverMouth());
    // The finger is still down on the thermometer's middle, so its world centre is where the
    // finger is. This offset lets the single moves below aim the tip as dragThermometer() does.
    const Vec2 offset = worldCentre(scene->getThermometer()) - worldTip(scene->getThermometer());
    move(inside + offset);
    EXPECT_EQ(TemperatureScene::kPreviewOpacity, scene->getThermometerInMouth()->getOpacity());
    EXPECT_TRUE(scene->isOverMouth());
    move(far + offset);
    EXPECT_EQ(0, scene->getThermometerInMouth()->getOpacity());
    EXPECT_FALSE(scene->isOverMouth());
    release(far + offset);
    // Lifted away from the mouth, the thermometer returns to its place on the table.
    EXPECT_EQ(Vec2(160, 96), scene->getThermometer()->getPosition());
    EXPECT_TRUE(scene->getThermometer()->isVisible());
}

TEST_F(TemperatureSceneTest, ReleasedJustOutsideTheGrownMouthGoesBackToTheTable)
{
    TemperatureScene* scene = measure(3);
    const engine::Rect grown = grownMouth(scene);
    // Just beyond each edge of the grown rectangle, and just inside it for contrast.
    const struct {
        Vec2 tip;
        bool measures;
    } cases[] = {
        {{grown.getMinX() - 0.5f, grown.getMidY()}, false}, {{grown.getMaxX() + 0.5f, grown.getMidY()}, false},
        {{grown.getMidX(), grown.getMinY() - 0.5f}, false}, {{grown.getMidX(), grown.getMaxY() + 0.5f}, false},
        {{grown.getMinX() + 0.5f, grown.getMinY() + 0.5f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tip at (" << c.tip.x << ", " << c.tip.y << ")");
        // A fresh scene for each case, so that none starts with the state the last one left. The
        // rectangle measured above still fits, as the patient and the window size are the same.
        scene = measure(3);
        dragThermometer(scene, {Vec2(150, 150), c.tip});
        EXPECT_EQ(c.measures, scene->isMeasuring());
        if (c.measures) {
            // On success the dragged thermometer is hidden and the one in the mouth turns fully
            // opaque, so just one of them is seen.
            EXPECT_FALSE(scene->getThermometer()->isVisible());
            EXPECT_EQ(255, scene->getThermometerInMouth()->getOpacity());
        } else {
            EXPECT_EQ(Vec2(160, 96), scene->getThermometer()->getPosition());
            EXPECT_TRUE(scene->getThermometer()->isVisible());
            EXPECT_EQ(0, scene->getThermometerInMouth()->getOpacity());
            EXPECT_EQ(nullptr, scene->getNumberBar());
        }
    }
}

// Wherever the child holds it (its middle, its top, its bottom end), the thermometer measures
// when its tip is in the mouth, and only then.
TEST_F(TemperatureSceneTest, TheTipMeasuresWhereverTheThermometerIsHeld)
{
    // Fractions of the thermometer's size counted from its lower-left corner, so a y of 0.85 is
    // near the top.
    const struct {
        const char* name;
        Vec2 grab;
    } grips[] = {{"middle", {0.5f, 0.5f}}, {"top", {0.3f, 0.85f}}, {"bottom", {0.7f, 0.1f}}};
    for (const auto& g : grips) {
        SCOPED_TRACE(g.name);
        TemperatureScene* scene = measure(1);
        const engine::Rect grown = grownMouth(scene);
        dragThermometer(scene, {Vec2(150, 150), Vec2(grown.getMidX(), grown.getMidY())}, true, g.grab);
        EXPECT_TRUE(scene->isMeasuring());
        // The corner the thermometer hangs by over the mouth, its tip just beside it: no reading.
        scene = measure(1);
        // The anchor is the upper-left corner. With the tip 0.5 beyond the right edge and the
        // corner, say, 10 to the left of the tip, the corner is 9.5 inside that edge. The check
        // that the distance exceeds 1 makes sure that the corner really is left of the edge, or
        // the case would prove nothing.
        const Vec2 cornerToTip = worldTip(scene->getThermometer()) - worldAnchor(scene->getThermometer());
        ASSERT_GT(cornerToTip.x, 1);
        dragThermometer(scene, {Vec2(150, 150), Vec2(grown.getMaxX() + 0.5f, grown.getMidY())}, true, g.grab);
        EXPECT_FALSE(scene->isMeasuring());
    }
}

TEST_F(TemperatureSceneTest, CountRunsFromStartToFeverATenthEveryTenthOfASecond)
{
    const struct {
        int start, fever;
        const char* first;
        // The readings are in tenths: 370 is shown as 37.0. The first text is already one step
        // past the start, because the label stays empty until the first tick. The cases hold the
        // shortest count, 10 ticks, the longest, 40, and one between.
        const char* last;
    } cases[] = {{370, 380, "37.1d", "38.0d"}, {360, 400, "36.1d", "40.0d"}, {365, 392, "36.6d", "39.2d"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.fever);
        TemperatureScene* scene = measure(4, clockFor(c.start, c.fever));
        // Confirms that the scene made the same draws as clockFor(); if not, the texts expected
        // below would be meaningless.
        ASSERT_EQ(c.start, scene->getReading());
        ASSERT_EQ(c.fever, scene->getFever());
        dragThermometer(scene, {worldCentre(scene->getMouth())});
        ASSERT_TRUE(scene->isMeasuring());

        // The bar's lower-left corner on the tool layer's origin, the label empty until the first tick.
        engine::Sprite* bar = scene->getNumberBar();
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ("tool_nubmerbar.png", pictureOf(bar));
        EXPECT_EQ(2, bar->getZOrder());
        EXPECT_EQ(Vec2(0, 0), bar->boundingBox().origin);
        ImageLabelSprite* label = scene->getLabel();
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(3, label->getZOrder());
        EXPECT_EQ(Vec2(70, 18), label->getPosition());
        EXPECT_TRUE(label->getGlyphs().empty());

        frame(0.1f);
        EXPECT_EQ(c.first, scene->getShownText());
        // One glyph for each character, the point and the closing d included: "37.1d" has five.
        ASSERT_EQ(5u, label->getGlyphs().size());
        EXPECT_EQ(-50, label->getGlyphs()[0]->getPositionX());
        int ticks = 1;
        // The limit of 100 ends the loop if the count gets stuck; the longest real count takes 40
        // ticks. The button is checked before each step, so it must stay hidden until the fever is
        // reached.
        while (scene->getReading() < c.fever && ticks < 100) {
            EXPECT_FALSE(scene->getNextItem()->isVisible());
            frame(0.1f);
            ++ticks;
        }
        // From 370 to 380 that is the one tick above and nine in the loop.
        EXPECT_EQ(c.fever - c.start, ticks);
        EXPECT_EQ(c.last, scene->getShownText());
        EXPECT_TRUE(scene->getNextItem()->isVisible());
        // The count has stopped.
        frame(0.1f);
        frame(0.1f);
        EXPECT_EQ(c.fever, scene->getReading());
        EXPECT_EQ(c.last, scene->getShownText());
    }
}

TEST_F(TemperatureSceneTest, StartAndFeverAlwaysInTheirRanges)
{
    // From zero to large clock values. The numbers drawn depend on the platform's rand(), so only
    // the limits are checked, and both ends are allowed.
    for (double clock : {0.0, 1.0, 59.0, 1718000000.0, 1718000001.0, 1718000123.0, 2000000000.0}) {
        SCOPED_TRACE(::testing::Message() << "clock " << clock);
        TemperatureScene* scene = measure(1, clock);
        EXPECT_GE(scene->getReading(), 360);
        EXPECT_LE(scene->getReading(), 370);
        EXPECT_GE(scene->getFever(), 380);
        EXPECT_LE(scene->getFever(), 400);
    }
}

TEST_F(TemperatureSceneTest, EyesFollowTheFingerAndTheThermometer)
{
    TemperatureScene* scene = measure(1);
    PatientFaceRig* rig = scene->getFaceRig();
    press({10, 10});
    // Read while the finger is still down, so that the eye is seen following it. The drag below
    // keeps the finger down for the same reason.
    const Vec2 downLeft = worldAnchor(rig->m_eyeballLeft);
    release({10, 10});
    dragThermometer(scene, {Vec2(300, 460)}, false);
    const Vec2 upRight = worldAnchor(rig->m_eyeballLeft);
    EXPECT_GT(upRight.x, downLeft.x);
    EXPECT_GT(upRight.y, downLeft.y);
}

TEST_F(TemperatureSceneTest, NextLeadsToTheDripNeedleOnce)
{
    TemperatureScene* scene = measure(1, clockFor(370, 380));
    dragThermometer(scene, {worldCentre(scene->getMouth())});
    // 370 to 380 is the shortest count there is: ten ticks of 0.1 s bring it to the fever and show
    // the button.
    for (int tick = 0; tick < 10; ++tick) frame(0.1f);
    ASSERT_TRUE(scene->getNextItem()->isVisible());
    audio().clearCalls();
    // A second press before the fade takes over does nothing, the click included.
    tapNode(scene->getNextItem());
    tapNode(scene->getNextItem());
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<HandDripScene>());
}

// The scene's gesture hint: the thermometer's way into the mouth while it waits, nothing while it
// measures, the next button once the count has stopped.
TEST_F(TemperatureSceneTest, TheHandShowsEachStepsGestureAfterTheWait)
{
    TemperatureScene* scene = measure(1, clockFor(370, 380));
    GestureHint* hint = scene->getGestureHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getKind(), GestureHint::Kind::Drag);
    EXPECT_EQ(hint->getFrom(), scene->getThermometer());
    // 8.5 s without a touch, more than the hint's wait, so the hand must be showing by now.
    for (int i = 0; i < 85; ++i) frame(0.1f);
    ASSERT_TRUE(hint->isShowing());
    dragThermometer(scene, {worldCentre(scene->getMouth())});
    EXPECT_FALSE(hint->isShowing());
    // Dropping the thermometer into the mouth hides the hand and also clears the gesture, so
    // nothing can pop up during the count.
    EXPECT_EQ(hint->getKind(), GestureHint::Kind::None);
    for (int tick = 0; tick < 10; ++tick) frame(0.1f);
    ASSERT_TRUE(scene->getNextItem()->isVisible());
    EXPECT_EQ(hint->getKind(), GestureHint::Kind::Tap);
    EXPECT_EQ(hint->getFrom(), scene->getNextItem());
    // The wait starts anew when the count ends. After 7.8 s the hand must still be away, and 0.3 s
    // later, at 8.1 s, it must be there.
    for (int i = 0; i < 78; ++i) frame(0.1f);
    EXPECT_FALSE(hint->isShowing());
    frame(0.3f);
    EXPECT_TRUE(hint->isShowing());
}

TEST_F(TemperatureSceneTest, HiddenNextCannotBePressed)
{
    TemperatureScene* scene = measure(1);
    // Taps the place where the hidden button lies. The same layer must still run after the time a
    // fade would take.
    tapNode(scene->getNextItem());
    waitFade(0.3f);
    EXPECT_EQ(scene, runningLayer<TemperatureScene>());
}

TEST_F(TemperatureSceneTest, OnATallScreenTheBodyAndToolsStayDownAndTheTopUp)
{
    TemperatureScene* scene = measure(1, 1000, 720, 1280);
    // The same places as on the 480 high screen, so body and thermometer are laid out from the
    // bottom edge.
    EXPECT_EQ(Vec2(160, 96), worldAnchor(scene->getThermometer()));
    EXPECT_EQ(Vec2(160, 200), worldAnchor(scene->getBody()));
    engine::Sprite* strip = findSprite(scene->getTopLayer(), "ui_advert.png");
    ASSERT_NE(nullptr, strip);
    EXPECT_NEAR(568.889f, worldBox(strip).getMaxY(), 1e-2);
    // The button's top edge is 50 below the top of the screen, and its right edge touches the
    // screen's at 320.
    EXPECT_NEAR(568.889f - 50, worldBox(scene->getNextItem()).getMaxY(), 1e-2);
    EXPECT_NEAR(320, worldBox(scene->getNextItem()).getMaxX(), 1e-3);
    dragThermometer(scene, {worldCentre(scene->getMouth())});
    ASSERT_NE(nullptr, scene->getNumberBar());
    EXPECT_EQ(Vec2(0, 0), worldBox(scene->getNumberBar()).origin);
}

TEST_F(TemperatureSceneTest, MissingPicturesLeaveTheirNodesOut)
{
    // The list names the pictures that are missing, and a later call replaces it: the thermometer
    // is back in the second half.
    setPictures({"tool_wenduji.png", "tool_nubmerbar.png"});
    TemperatureScene* scene = measure(1);
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(nullptr, scene->getThermometer());
    // The thermometer in the mouth has a picture of its own, so it does not depend on the one that
    // is missing.
    EXPECT_NE(nullptr, scene->getThermometerInMouth());
    // With no thermometer to drag, the measuring is started directly. The bar is left out, yet the
    // count must still run and fill the label with its five glyphs.
    scene->beginMeasuredTemperature();
    EXPECT_EQ(nullptr, scene->getNumberBar());
    frame(0.1f);
    EXPECT_EQ(5u, scene->getLabel()->getGlyphs().size());

    setPictures({"character_1_mouth_1.png"});
    scene = measure(1);
    ASSERT_NE(nullptr, scene);
    // This sprite is a child of the mouth, so without the mouth's picture it has nowhere to go. A
    // drag must then end harmlessly, with the thermometer back on the table.
    EXPECT_EQ(nullptr, scene->getThermometerInMouth());
    dragThermometer(scene, {Vec2(150, 300)});
    EXPECT_FALSE(scene->isMeasuring());
    EXPECT_EQ(Vec2(160, 96), scene->getThermometer()->getPosition());
}
