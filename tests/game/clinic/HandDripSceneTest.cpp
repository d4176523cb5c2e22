// The drip needle on the hand: layout, the needle's box, the swab's dab and leave, the needle
// docking and being pushed in, the plaster picked up early and put on at its turn, the way on.
#include "game/fixtures/SceneFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/HandDripScene.h"
#include "game/clinic/InfusionScene.h"
#include "game/scenekit/BackgroundLayer.h"

using namespace clinic;
using namespace clinic::kit;

using engine::Vec2;

namespace {
// The desk as the real picture measures it, so that the needle's box reaches the hand.
constexpr float kDesk = 77;
// Turns fractions of the hand into positions in its own coordinates: (0.43, 0.379167) becomes
// (137.6, 75.83).
const engine::Size kHand{320, 200};

::testing::AssertionResult near(Vec2 expected, Vec2 actual, float tolerance = 1e-3f)
{
    if (distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got (" << actual.x
                                         << ", " << actual.y << ")";
}
} // namespace

class HandDripSceneTest : public SceneFixture {
protected:
    HandDripScene* treat(int patient = 2, std::vector<std::string> hidden = {})
    {
        // Picture sizes and hidden pictures are set before the scene is built, since the layout is
        // computed from them. The desk height gives the homes of the tools, for example 1.2 × 77 =
        // 92.4.
        setPictures(hidden, {{"tool_desk.png", {320, kDesk}}});
        restartRunner(640, 960);
        GameState::getGameInstance()->m_character = patient;
        GameState::getGameInstance()->m_complaint = Complaint::Cold;
        runScene(HandDripScene::scene());
        return runningLayer<HandDripScene>();
    }

    DraggableSprite* tool(HandDripScene* scene, int tag)
    {
        // Gives null both for a tag that has no tool left and for a node that is not a
        // DraggableSprite, so tests that may meet either check the result first.
        return dynamic_cast<DraggableSprite*>(scene->getToolByTag(tag));
    }

    // A point of the tool that is on screen and inside it: `fraction` of its box.
    static Vec2 grabPoint(const engine::Node* node, Vec2 fraction = {0.5f, 0.9f})
    {
        // The box is taken where the node is now, so this must be called before the drag begins.
        // The high default fraction matters for long tools: the 240-high needle hangs from y 92.4
        // down to -147.6, so its middle is below the screen, while 0.95 of its height is at y
        // 80.4.
        const engine::Rect box = worldBox(node);
        return {box.origin.x + fraction.x * box.size.width, box.origin.y + fraction.y * box.size.height};
    }

    // Presses the tool and moves the finger so that the tool's anchor goes to `corner` (world).
    Vec2 grabAndMoveAnchorTo(const engine::Node* node, Vec2 corner, Vec2 fraction = {0.5f, 0.9f})
    {
        // The finger travels by the same vector as the anchor has to, which keeps the offset of
        // the grab. The drag is left open, and the returned point is where the caller should
        // release it.
        const Vec2 grab = grabPoint(node, fraction);
        const Vec2 finger = grab + (corner - worldAnchor(node));
        press(grab);
        move(finger);
        return finger;
    }

    // The middle of the target mask, world.
    static Vec2 maskCentre(HandDripScene* scene) { return worldCentre(scene->getTargetMask()); }
};

TEST_F(HandDripSceneTest, SceneLayoutAndTools)
{
    HandDripScene* scene = treat(3);
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ("bg_shoubu.png",
              pictureOf(dynamic_cast<BackgroundLayer*>(scene->getParent()->getChildren()[0])->getBackgroundSprite()));
    EXPECT_EQ(1, scene->getDesk()->getZOrder());

    engine::Sprite* hand = scene->getHand();
    ASSERT_NE(nullptr, hand);
    EXPECT_EQ("character_3_shoubei.png", pictureOf(hand));
    EXPECT_EQ(scene->getToolLayer(), hand->getParent());
    EXPECT_EQ(2, hand->getZOrder());
    // The hand's lower left corner is at 1.2 × 77 = 92.4, a little above the top of the desk.
    EXPECT_TRUE(near({0, 1.2f * kDesk}, worldBox(hand).origin));
    EXPECT_EQ(0u, scene->getPatientLayer()->getChildrenCount());

    // The two stains share one position but lie at z 4 and z 1. They and the circle start at
    // opacity 0, so they exist from the beginning and are faded in or switched on later.
    const struct {
        engine::Node* node;
        const char* picture;
        int z;
        Vec2 at; // fractions of the hand
        uint8_t opacity;
    } parts[] = {
        {scene->getTargetMask(), "character_3_shoubei_mask.png", 3, {0.2953125f, 0.301042f}, 255},
        {scene->getStain1(), "zys_sb_1.png", 4, {0.2984375f, 0.234375f}, 0},
        {scene->getStain2(), "zys_sb_2.png", 1, {0.2984375f, 0.234375f}, 0},
        {scene->getTipCircle(), "tip_yuanquan.png", 10, {0.45625f, 0.33542f}, 0},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.picture);
        ASSERT_NE(nullptr, part.node);
        EXPECT_EQ(part.picture, pictureOf(part.node));
        EXPECT_EQ(hand, part.node->getParent());
        EXPECT_EQ(part.z, part.node->getZOrder());
        EXPECT_TRUE(near({part.at.x * kHand.width, part.at.y * kHand.height}, part.node->getPosition()));
        EXPECT_EQ(part.opacity, part.node->getOpacity());
    }

    // The homes work out as (105.6, 92.4) for 1001, (238, 53.9) for 1003 and (128, 92.4) for 1002.
    // Since 1001 is anchored at its top right corner and 1002 at its top left, both hang down from
    // their homes.
    const struct {
        int tag;
        const char* picture;
        int z;
        Vec2 anchor, home;
        bool touches;
    } tools[] = {
        {1001, "tool_niezi.png", 3, {1, 1}, {0.33f * 320, 1.2f * kDesk}, true}, // current: the beckoning turned them on
        {1003, "tool_chuangketie.png", 4, {0.5f, 0.5f}, {0.65f * 320 + 30, 0.7f * kDesk}, true},
        {1002, "tool_diaozhen.png", 5, {0, 1}, {0.4f * 320, 1.2f * kDesk}, true},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.picture);
        DraggableSprite* sprite = tool(scene, t.tag);
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(t.picture, pictureOf(sprite));
        EXPECT_EQ(t.z, sprite->getZOrder());
        EXPECT_EQ(t.anchor, sprite->getAnchorPoint());
        EXPECT_TRUE(near(t.home, sprite->getPosition()));
        EXPECT_EQ(t.touches, sprite->isTouchEnabled());
        EXPECT_NE(nullptr, sprite->getDelegate()) << "its drags reach nothing";
    }
    EXPECT_EQ(1001, scene->getCurrentTool());
    EXPECT_FALSE(scene->getNextItem()->isVisible());
    frame(0.2f);
    EXPECT_GT(tool(scene, 1001)->getScale(), 1.0f);
    // Beckoning must scale the current tool and leave the one whose turn comes later at its normal
    // size.
    EXPECT_FLOAT_EQ(1.0f, tool(scene, 1002)->getScale());
}

TEST_F(HandDripSceneTest, NeedleStaysInItsBox)
{
    // The needle is 70 × 240: its tip between x 0 and 250 and between y 77 (the desk) and 228.
    const struct {
        // The finger's way from the grab and where the tip must end. From home at (128, 92.4), a
        // move of (300, 0) would give x 428 but stops at 320 - 70 = 250, and (0, -60) would give
        // 32.4 but stops at the desk's 77. The row (-500, 500) limits both axes at once, and (40,
        // 50) is inside the box and passes unchanged.
        Vec2 by;
        Vec2 expected;
    } cases[] = {
        {{-300, 0}, {0, 1.2f * kDesk}},      {{300, 0}, {250, 1.2f * kDesk}}, {{0, -60}, {128, kDesk}},
        {{0, 300}, {128, 0.95f * 240}},      {{-500, 500}, {0, 228}},         {{40, 50}, {168, 142.4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "finger by (" << c.by.x << ", " << c.by.y << ")");
        HandDripScene* scene = treat();
        DraggableSprite* needle = tool(scene, 1002);
        const Vec2 grab = grabPoint(needle, {0.3f, 0.95f});
        press(grab);
        move(grab + c.by);
        // Checked while the finger is still down, because a drop may send the needle home and hide
        // where the limit held it.
        EXPECT_TRUE(near(c.expected, needle->getPosition()));
        release(grab + c.by);
    }
}

TEST_F(HandDripSceneTest, SwabHeldOnTheHandThenLiftedLeavesAndTheStainsFinish)
{
    HandDripScene* scene = treat();
    // The scene lets go of the swab once it has left, and the checks after that still read its
    // position and parent. This reference keeps the object alive for them.
    engine::RefPtr<DraggableSprite> held(tool(scene, 1001)); // read after the scene removed it
    DraggableSprite* swab = held.get();
    const Vec2 finger = grabAndMoveAnchorTo(swab, maskCentre(scene));
    EXPECT_FALSE(scene->isFreshDrag());
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
    // One second is run in small frames, as in play, and brings the stains to about 80, half of
    // their final 160.
    for (int i = 0; i < 60; ++i) frame(1.0f / 60);
    EXPECT_NEAR(80, scene->getStain1()->getOpacity(), 2);
    EXPECT_NEAR(80, scene->getStain2()->getOpacity(), 2);
    release(finger);

    // It leaves to the left in 0.5 s; then the needle beckons.
    const float y = swab->getPositionY();
    frame(0.25f);
    // Halfway through the leave the swab still counts as the current tool; the turn passes to 1002
    // when it has gone.
    EXPECT_EQ(1001, scene->getCurrentTool());
    frame(0.25f);
    // The anchor is on the swab's right edge, so at x = -width the whole picture is beyond the
    // left side of the screen.
    EXPECT_NEAR(-swab->getContentSize().width, swab->getPositionX(), 1e-3);
    EXPECT_NEAR(y, swab->getPositionY(), 1e-3);
    EXPECT_EQ(nullptr, swab->getParent());
    EXPECT_EQ(nullptr, scene->getToolByTag(1001));
    EXPECT_EQ(1002, scene->getCurrentTool());
    frame(0.2f);
    EXPECT_GT(tool(scene, 1002)->getScale(), 1.0f);
    // The stains run on to 160 in the second after the swab was lifted.
    frame(0.5f);
    // By now 0.25 + 0.25 + 0.2 + 0.5 = 1.2 s have passed since the release, so the stains must
    // have finished even though the swab is gone.
    EXPECT_EQ(160, scene->getStain1()->getOpacity());
    EXPECT_EQ(160, scene->getStain2()->getOpacity());
}

// Swab done, needle current.
class HandDripNeedleTest : public HandDripSceneTest {
protected:
    HandDripScene* toNeedle()
    {
        HandDripScene* scene = treat();
        const Vec2 finger = grabAndMoveAnchorTo(tool(scene, 1001), maskCentre(scene));
        // A short dab is enough: the swab need not be held until the stains are dark for the turn
        // to pass on.
        frame(0.1f);
        release(finger);
        // The leave takes 0.5 s; the frame after it gives the change of tool time to happen.
        frame(0.5f);
        frame(0.1f);
        // ASSERT macros need a function that returns void, so a failure here is recorded and the
        // calling test still goes on.
        EXPECT_EQ(1002, scene->getCurrentTool());
        return scene;
    }
    Vec2 needleGrab(HandDripScene* scene) { return grabPoint(tool(scene, 1002), {0.3f, 0.95f}); }
};

TEST_F(HandDripNeedleTest, DroppedJustOutsideTheMaskGoesHomeAndBeckonsAgain)
{
    HandDripScene* scene = toNeedle();
    DraggableSprite* needle = tool(scene, 1002);
    const engine::Rect mask = worldBox(scene->getTargetMask());
    // One unit below the mask's lower edge, to pair with the docking test, which enters half a
    // unit above that edge. Together they pin the border down.
    const Vec2 outside(mask.getMidX(), mask.getMinY() - 1);
    const Vec2 grab = needleGrab(scene);
    press(grab);
    EXPECT_EQ(255, scene->getTipCircle()->getOpacity());
    // The circle shown by the press stays on until the drop, and coming this close must not move
    // the needle onto the hand.
    move(grab + (outside - worldAnchor(needle)));
    EXPECT_EQ(scene->getToolLayer(), needle->getParent());
    release(grab + (outside - worldAnchor(needle)));
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
    // The way home takes 0.3 s, and beckoning starts again after it because 1002 is still the
    // current tool.
    frame(0.3f);
    EXPECT_TRUE(near({128, 1.2f * kDesk}, needle->getPosition()));
    frame(0.2f);
    EXPECT_GT(needle->getScale(), 1.0f);
}

TEST_F(HandDripNeedleTest, DocksTheMomentItsTipEntersAndIsPushedIn)
{
    HandDripScene* scene = toNeedle();
    DraggableSprite* needle = tool(scene, 1002);
    const engine::Rect mask = worldBox(scene->getTargetMask());
    // Barely inside the mask, so docking is proved to happen on entry and not at its centre.
    const Vec2 entry(mask.getMidX(), mask.getMinY() + 0.5f);
    const Vec2 grab = needleGrab(scene);
    press(grab);
    const Vec2 finger = grab + (entry - worldAnchor(needle));
    move(finger);
    // Docked on the hand where it was on screen; the drag is over.
    EXPECT_EQ(scene->getHand(), needle->getParent());
    EXPECT_EQ(1, needle->getZOrder());
    // The needle changes parent here, so its local position must be converted; otherwise it would
    // jump on screen by the hand's offset.
    EXPECT_TRUE(near(entry, worldAnchor(needle)));
    EXPECT_FALSE(needle->isTouchEnabled());
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
    // The plaster drops from 4 to 1 in the tool layer, which puts it under the hand at 2.
    EXPECT_EQ(1, tool(scene, 1003)->getZOrder());
    // The finger is still down and moves on, but the docked needle no longer takes touches and
    // must stay where it entered.
    move(finger + Vec2(100, 100));
    release(finger + Vec2(100, 100));
    EXPECT_TRUE(near(entry, worldAnchor(needle)));

    frame(0.5f);
    // The first leg ends at (159.68, 60.83). The needle remains the current tool until 1.5 s after
    // docking, when it reaches (137.6, 75.83) and the plaster's turn begins.
    EXPECT_TRUE(near({0.499f * kHand.width, 0.304167f * kHand.height}, needle->getPosition()));
    EXPECT_EQ(1002, scene->getCurrentTool());
    frame(0.5f);
    EXPECT_EQ(1002, scene->getCurrentTool());
    frame(0.5f);
    EXPECT_TRUE(near({0.43f * kHand.width, 0.379167f * kHand.height}, needle->getPosition()));
    EXPECT_EQ(1003, scene->getCurrentTool());
    EXPECT_EQ(1, tool(scene, 1003)->getZOrder());
    frame(0.2f);
    EXPECT_GT(tool(scene, 1003)->getScale(), 1.0f);
    EXPECT_FALSE(scene->getNextItem()->isVisible());
}

TEST_F(HandDripSceneTest, PlasterPickedUpEarlyIsAboveTheHandThenBackBelowAndStill)
{
    HandDripScene* scene = treat();
    DraggableSprite* plaster = tool(scene, 1003);
    // The plaster is carried to the very spot where it would dock in its turn, so staying in the
    // tool layer shows that the order of the tools is kept.
    const Vec2 finger = grabAndMoveAnchorTo(plaster, maskCentre(scene), {0.5f, 0.5f});
    EXPECT_EQ(4, plaster->getZOrder());
    EXPECT_EQ(scene->getToolLayer(), plaster->getParent()); // not its turn: nothing happens on the hand
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
    release(finger);
    frame(0.3f);
    EXPECT_TRUE(near({0.65f * 320 + 30, 0.7f * kDesk}, plaster->getPosition()));
    // The z-order is read one frame after the way home has ended, since the drop below the hand
    // follows the arrival.
    frame(1.0f / 60);
    EXPECT_EQ(1, plaster->getZOrder());
    frame(0.3f);
    // It lies still because 1001 is current; a tool put back out of turn must not start to beckon.
    EXPECT_FLOAT_EQ(1.0f, plaster->getScale());
    EXPECT_EQ(1001, scene->getCurrentTool());
}

TEST_F(HandDripNeedleTest, PlasterGoesOnAndOnlyThenTheNextButtonShows)
{
    HandDripScene* scene = toNeedle();
    DraggableSprite* needle = tool(scene, 1002);
    const Vec2 finger = grabAndMoveAnchorTo(needle, maskCentre(scene), {0.3f, 0.95f});
    release(finger);
    // These frames add up to 1.6 s, just over the 1.5 s the needle takes to be pushed in.
    frame(0.5f);
    frame(1.0f);
    frame(0.1f);
    ASSERT_EQ(1003, scene->getCurrentTool());

    DraggableSprite* plaster = tool(scene, 1003);
    const Vec2 at = maskCentre(scene);
    const Vec2 plasterFinger = grabAndMoveAnchorTo(plaster, at, {0.5f, 0.5f});
    EXPECT_EQ(scene->getHand(), plaster->getParent());
    // On the hand, z 5 puts the plaster above the mask at 3, the first stain at 4 and the needle
    // at 1.
    EXPECT_EQ(5, plaster->getZOrder());
    EXPECT_TRUE(near(at, worldAnchor(plaster)));
    release(plasterFinger);
    frame(0.3f);
    // At 0.3 s the plaster has its full turn of 15 degrees but is still on its way, so the button
    // must stay hidden. It arrives at (153.6, 67) after 0.5 s, and the button is checked one frame
    // later.
    EXPECT_FLOAT_EQ(15, plaster->getRotation());
    EXPECT_FALSE(scene->getNextItem()->isVisible());
    frame(0.2f);
    EXPECT_TRUE(near({0.48f * kHand.width, 0.335f * kHand.height}, plaster->getPosition()));
    frame(1.0f / 60);
    EXPECT_TRUE(scene->getNextItem()->isVisible());

    audio().clearCalls();
    tapNode(scene->getNextItem());
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<InfusionScene>());
}

TEST_F(HandDripSceneTest, MissingPicturesLeaveTheirNodesOut)
{
    // The mask is a child of the hand, so hiding the hand's picture takes the mask away as well,
    // and with it the place where tools dock.
    HandDripScene* scene = treat(1, {"character_1_shoubei.png"});
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(nullptr, scene->getHand());
    EXPECT_EQ(nullptr, scene->getTargetMask());
    // The tools still lie on the desk and can be moved; nothing docks.
    DraggableSprite* swab = tool(scene, 1001);
    ASSERT_NE(nullptr, swab);
    const Vec2 finger = grabAndMoveAnchorTo(swab, {150, 250});
    release(finger);
    frame(0.3f);
    EXPECT_TRUE(near({0.33f * 320, 1.2f * kDesk}, swab->getPosition()));

    scene = treat(1, {"tool_diaozhen.png", "zys_sb_1.png"});
    ASSERT_NE(nullptr, scene);
    // A tool without its picture keeps a node under its tag, which isStandIn() reports, while a
    // stain without its picture is null. Code that uses the stains has to allow for that.
    EXPECT_TRUE(scene->isStandIn(scene->getToolByTag(1002)));
    EXPECT_EQ(nullptr, scene->getStain1());
}
