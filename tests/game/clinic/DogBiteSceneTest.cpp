// The dog-bite treatment played step by step with real touches on pictures of known sizes: what
// the player sees after each step, and the edge cases of each step.
#include "game/clinic/DogBiteScene.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/SceneTransition.h"
#include "engine/platform/FilePaths.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/ResultScene.h"
#include "game/fixtures/DragFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace clinic;
using namespace clinic::kit;

namespace {

using engine::Vec2;
using Scene = DogBiteScene;

// Stand-ins (SceneFixture): desk 320 × 160 (d = 160); the arm (300 × 340) hangs from the top right
// corner, its lower-left corner at (20, 140) on 2:3; the wound (110 × 90) at (101..211, 219..309);
// the mask (68 × 46) at (187..255, 304..350); the spray bottle 200 × 120 rests at (100, 160).
class DogBiteSceneTest : public DragFixture {
protected:
    void SetUp() override
    {
        DragFixture::SetUp();
        // A skip in the base's SetUp returns from that function alone, so it has to be asked for
        // here before the resources and the game state are touched.
        if (IsSkipped()) return;
        addResource("particle_water.plist", "water.plist");
        addResource("particle_drop.png", "particle_drop.png");
        // Set before build(), because the scene picks its pictures by character: with 2 the arm
        // carries the character_2_ files that the first test looks up.
        GameState::getGameInstance()->m_character = 2;
        GameState::getGameInstance()->m_complaint = Complaint::DogBite;
    }

    Scene& build()
    {
        // The layer is looked up after one frame, once the runner has taken the scene. A non-void
        // function cannot use ASSERT, hence the EXPECT. After a restart build() has to run again,
        // and node pointers from the earlier scene are stale.
        runScene(Scene::scene());
        step();
        m_scene = runningLayer<Scene>();
        EXPECT_NE(m_scene, nullptr);
        return *m_scene;
    }
    Scene& s() const { return *m_scene; }

    // Null when no tool has this tag, and also when the tool is not draggable: the tissue box is a
    // plain sprite and has to be asked for with getTissueBox().
    DraggableSprite* tool(int tag) const { return dynamic_cast<DraggableSprite*>(s().getToolByTag(tag)); }
    DraggableSprite* plunger() const
    {
        // The plunger is a child of the syringe, so it is null until the third set exists. The
        // lookup goes on working after the syringe has moved from the tool layer to the arm.
        engine::Node* syringe = s().getToolByTag(Scene::kSyringeTag);
        return syringe ? dynamic_cast<DraggableSprite*>(syringe->getChildByTag(Scene::kPlungerTag)) : nullptr;
    }
    // Points of the arm (fractions of its size), in the world.
    Vec2 onArm(Vec2 fraction) const
    {
        // Going through the arm's own transform keeps the point right on taller screens, where the
        // arm hangs higher. On 2:3, {0.5, 0.5} is (150, 170) in the arm and (170, 310) in the
        // world.
        const engine::Size arm = s().getArm()->getContentSize();
        return s().getArm()->convertToWorldSpace({fraction.x * arm.width, fraction.y * arm.height});
    }
    Vec2 onWound() const { return worldCentre(s().getWound()); }
    // The mask's centre is (221, 327) on 2:3, so this is (226, 330). Being off the centre, it
    // exposes a tool that jumps to the centre when it docks.
    Vec2 onMask() const { return worldCentre(s().getTargetMask()) + Vec2(5, 3); }
    // A point in the painted upper right part of the bottle; the clear left part takes no touch.
    // At rest the bottle spans x -100..100 and y 40..160, so the finger lands on (70, 130).
    Vec2 sprayGrab() const { return world(tool(Scene::kSprayTag), {170, 90}); }

    // Grabs `tool` at `grab` and moves it to `target` with the finger kept down; fingerAt(p) is
    // then where the finger must go to bring the tool's position to p (the grab offset kept).
    void hold(const engine::Node* tool, Vec2 grab, Vec2 target)
    {
        // Has to be read before the drag moves the tool. For the spray at rest, (70, 130) - (100,
        // 160) = (-30, -30); to put its corner on the wound's centre (156, 264) the finger then
        // goes to (126, 234).
        m_offset = grab - worldPosition(tool);
        dragToolTo(tool, grab, target, 6, false);
    }
    Vec2 fingerAt(Vec2 target) const { return target + m_offset; }

    // Spray held on the wound for `seconds`, then lifted there.
    void sprayTheWound(float seconds = 2.1f)
    {
        DraggableSprite* spray = tool(Scene::kSprayTag);
        hold(spray, sprayGrab(), onWound());
        // The wash takes 2 s of contact, so the default of 2.1 s completes it; a shorter time
        // leaves it to finish after the lift. The lift on the wound is what brings the beads and
        // makes the tissue box current.
        advance(seconds);
        release(fingerAt(onWound()));
    }
    // A tissue from the box, moved to `to` in small steps (it follows a finger that stays on it).
    void tissueTo(Vec2 to, bool lift = true)
    {
        const Vec2 from = worldCentre(s().getTissueBox());
        press(from);
        // Steps of about 4 points, and at least two of them: a way of 30 points is cut into 7
        // steps of 4.3. A single long move could jump over a bead without touching it.
        const int steps = std::max(2, static_cast<int>(distance(from, to) / 4));
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
        if (lift) release(to);
    }
    // Beads exist only after the spray has been lifted from the wound; before that the list is
    // empty and any index is out of range.
    Vec2 beadAt(int index) const { return worldPosition(s().getWaterBeads()[index].get()); }
    // Steps that are done before the one a test looks at.
    void firstSet()
    {
        // The waits follow the animations: 0.6 s for the beads to appear, then 1.1 s for the box
        // to leave (0.55 s) and the second set to slide in (0.51 s). Cut shorter, the new tools
        // would not take touches yet.
        sprayTheWound();
        advance(0.6f);
        tissueTo(beadAt(0));
        advance(1.1f);
    }
    void cleanAndBandage()
    {
        // Expects the second set at rest. The drop on the wound ends the cleaning and 0.6 s hands
        // over to the roll; the last 1.1 s cover the bandage's fade and the slide of the third
        // set.
        DraggableSprite* tweezers = tool(Scene::kCleanTweezersTag);
        dragToolTo(tweezers, worldCentre(tweezers), onWound());
        advance(0.6f);
        DraggableSprite* roll = tool(Scene::kBandageRollTag);
        dragToolTo(roll, worldCentre(roll), onWound());
        advance(1.1f);
    }
    void cleanTheWound()
    {
        // The cleaning alone, without the roll, for the case where another finger is already
        // holding the roll.
        DraggableSprite* tweezers = tool(Scene::kCleanTweezersTag);
        dragToolTo(tweezers, worldCentre(tweezers), onWound());
        advance(0.6f);
    }
    void thirdSetReady()
    {
        // Ends with the third set at rest and the swab tweezers current. Like the helpers it
        // calls, it needs a freshly built scene.
        firstSet();
        cleanAndBandage();
    }
    void injectionReady()
    {
        // Ends with the syringe current and back to a free hand; injection() can follow directly.
        thirdSetReady();
        antiseptic();
    }
    void antiseptic()
    {
        DraggableSprite* tweezers = tool(Scene::kSwabTweezersTag);
        hold(tweezers, worldCentre(tweezers), onMask());
        // The stains need 2 s of contact to reach their full strength. The 0.6 s after the lift
        // let the tweezers leave, and only then does the syringe become current.
        advance(2.1f);
        release(fingerAt(onMask()));
        advance(0.6f);
    }
    void injection()
    {
        DraggableSprite* syringe = tool(Scene::kSyringeTag);
        dragToolTo(syringe, worldCentre(syringe), onMask());
        // The syringe docks in 0.2 s and the needle is in about 1 s later; a tap on the plunger
        // before that does nothing. The 1.8 s after the tap cover the push, the needle coming out
        // and the syringe leaving, which makes the plaster current.
        advance(1.3f);
        tap(worldCentre(plunger()));
        advance(1.8f);
    }

    // Not owned: it points into the scene the runner is running and is replaced by the next
    // build().
    Scene* m_scene = nullptr;
    // Finger minus tool position for the latest hold(). There is one value for all tools, so
    // fingerAt() is right only for the tool held last.
    Vec2 m_offset;
};

TEST_F(DogBiteSceneTest, TheArmHangsFromTheTopRightCornerWithItsPicturesAndTheFirstSetOnTheDesk)
{
    struct Screen {
        const char* name;
        engine::Size pixels;
        // How much higher than on 2:3 the arm hangs in the world. At 9:16 the 320-wide design
        // space is 320 · 1280 / 720 = 568.889 high, which is 88.889 more than 480.
        float topY;
    };
    for (const Screen& screen : {Screen{"2:3", {640, 960}, 0}, Screen{"9:16", {720, 1280}, 88.889f}}) {
        restartRunner(screen.pixels.width, screen.pixels.height);
        build();
        engine::Sprite* arm = s().getArm();
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->getParent(), s().getPatientLayer());
        EXPECT_EQ(arm->getAnchorPoint(), Vec2(1, 1));
        // The position in the patient layer is the same on both screens; it is the layer that is
        // raised, which the world position below shows.
        EXPECT_EQ(arm->getPosition(), Vec2(320, 480));
        EXPECT_NEAR(worldPosition(arm).y, 480 + screen.topY, 0.01f) << screen.name;

        struct Picture {
            const char* file;
            int z;
            Vec2 at; // lower-left corner, arm space
            uint8_t opacity;
        };
        // Fractions of the arm's 300 × 340. The wound's corner is (81.3, 79.2) in the arm, and
        // with the arm's corner at (20, 140) that is (101.3, 219.2) in the world. Four of the
        // pictures are on the arm from the start but unseen, at opacity 0.
        const Picture pictures[] = {
            {"character_2_arm_mask.png", 6, {0.558f * 300, 0.483651f * 340}, 255},
            {"character_2_shangkou.png", 2, {0.27112f * 300, 0.23297f * 340}, 255},
            {"gouyao_shangkou_yy.png", 2, {0.27112f * 300, 0.23297f * 340}, 255},
            {"gouyao_shangkou.png", 3, {0.27112f * 300, 0.23297f * 340}, 0},
            {"character_2_bengdai.png", 4, {0.27112f * 300, 0.23297f * 340}, 0},
            {"zys_gb_3.png", 7, {0.50099f * 300, 0.44278f * 340}, 0},
            {"zys_gb_4.png", 3, {0.50099f * 300, 0.44278f * 340}, 0},
        };
        for (const Picture& p : pictures) {
            engine::Sprite* sprite = findSprite(arm, p.file);
            ASSERT_NE(sprite, nullptr) << p.file;
            EXPECT_EQ(sprite->getParent(), arm) << p.file;
            EXPECT_EQ(sprite->getZOrder(), p.z) << p.file;
            EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0)) << p.file;
            EXPECT_NEAR(sprite->getPositionX(), p.at.x, 0.01f) << p.file;
            EXPECT_NEAR(sprite->getPositionY(), p.at.y, 0.01f) << p.file;
            EXPECT_EQ(sprite->getOpacity(), p.opacity) << p.file;
        }
        // The bite marks come after the wound at the same z, so they are drawn over it.
        const auto& children = arm->getChildren();
        EXPECT_LT(std::find(children.begin(), children.end(), s().getWound()),
                  std::find(children.begin(), children.end(), findSprite(arm, "gouyao_shangkou_yy.png")));
        ASSERT_NE(s().getTipCircle(), nullptr);
        EXPECT_EQ(s().getTipCircle()->getParent(), arm);
        // (165, 127.5) in the arm is (185, 267.5) in the world on 2:3, a point on the wound. The
        // third set moves the circle to the mask.
        EXPECT_EQ(s().getTipCircle()->getPosition(), Vec2(0.55f * 300, 0.375f * 340));
        EXPECT_EQ(s().getTipCircle()->getOpacity(), 0);

        // First set: the tissue box (80 × 60) and the spray bottle; the spray beckons.
        EXPECT_EQ(s().getTissueBox()->getPosition(), Vec2(200, 112)) << screen.name;
        EXPECT_EQ(s().getTissueBox()->getTag(), Scene::kTissueBoxTag);
        // The box stays where it is and hands out tissues; the layer takes the touches for them,
        // so the layer's touches must be on during this set.
        EXPECT_EQ(dynamic_cast<DraggableSprite*>(s().getTissueBox()), nullptr) << "the box is draggable";
        DraggableSprite* spray = tool(Scene::kSprayTag);
        EXPECT_EQ(spray->getPosition(), Vec2(100, 160));
        EXPECT_EQ(spray->getAnchorPoint(), Vec2(1, 1));
        EXPECT_TRUE(spray->isTouchEnabled());
        // One running action on a resting tool is its beckoning pulse. The tests below count
        // actions the same way: 0 means still, more than 1 would mean pulses piling up.
        EXPECT_EQ(spray->numberOfRunningActions(), 1u) << "the spray does not beckon";
        EXPECT_EQ(s().getCurrentTool(), Scene::kSprayTag);
        EXPECT_EQ(s().getToolByTag(Scene::kCleanTweezersTag), nullptr) << "the second set is there too early";
        EXPECT_TRUE(s().isTouchEnabled()) << "the layer's touches are off for the tissue";
        EXPECT_FALSE(s().getNextItem()->isVisible());
        EXPECT_EQ(s().getDesk()->getZOrder(), 0);
    }
}

TEST_F(DogBiteSceneTest, HoweverItIsDraggedTheSprayBottlesCornerStaysInItsBox)
{
    build();
    DraggableSprite* spray = tool(Scene::kSprayTag);
    // w = 200, d = 160: x in [80, 200], y in [160, 432].
    struct Case {
        Vec2 finger;
        Vec2 expected;
    };
    const Case cases[] = {
        {{-300, -300}, {80, 160}}, {{600, 900}, {200, 432}}, {{-300, 900}, {80, 432}},
        {{600, -300}, {200, 160}}, {{90, 200}, {90, 200}},
    };
    for (const Case& c : cases) {
        // Grab and position are read anew in each pass. For {600, 900} the finger travels (500,
        // 740) from a bottle at (100, 160), and the box cuts the result to (200, 432).
        const Vec2 grab = sprayGrab();
        press(grab);
        // One move for the whole way: the box holds whatever the step.
        move(grab + (c.finger - worldPosition(spray)));
        EXPECT_EQ(spray->getPosition(), c.expected) << "finger towards " << c.finger.x << ", " << c.finger.y;
        release(grab + (c.finger - worldPosition(spray)));
        // None of the five end points lies on the wound, so the bottle flies home; the next grab
        // has to wait until it has landed.
        advance(0.35f);
    }
}

TEST_F(DogBiteSceneTest, OnScreensTallerThanTwoToThreeTheSprayBoxRisesWithTheArm)
{
    // 1080 × 2400: the design space is 320 × 711.1, the arm hangs 231.1 higher than on 2:3 while
    // the desk stays; a box capped at 0.9·480 would keep the bottle under the wound (219..309 + 231).
    useScreen(1080, 2400);
    build();
    DraggableSprite* spray = tool(Scene::kSprayTag);
    const Vec2 grab = sprayGrab();
    const Vec2 far = grab + (Vec2(600, 2000) - worldPosition(spray));
    press(grab);
    move(far);
    // 320 · 2400 / 1080 is 711.1, less 48 gives 663.1. On 2:3 the same rule gives 480 - 48 = 432,
    // the upper limit in the test above.
    EXPECT_NEAR(spray->getPosition().y, 320.0f * 2400 / 1080 - 48, 0.05f) << "48 below the window's top";
    release(far);
    advance(0.35f);

    // The wound is now at y 450..540, out of reach under a limit of 432. Beads appear only if the
    // bottle really got there.
    sprayTheWound();
    EXPECT_EQ(s().getWaterBeads().size(), 3u) << "the spray never reached the wound";
    EXPECT_EQ(s().getCurrentTool(), Scene::kTissueBoxTag);
}

TEST_F(DogBiteSceneTest, TheSprayOnAndOffTheWoundStartsAndStopsWaterAndSoundAndPausesTheWash)
{
    build();
    DraggableSprite* spray = tool(Scene::kSprayTag);
    engine::Sprite* wound = s().getWound();
    const Vec2 grab = sprayGrab();
    const Vec2 off = {150, 380};

    hold(spray, grab, onWound());
    engine::Node* water = s().getWaterEffect();
    ASSERT_NE(dynamic_cast<engine::ParticleSystem*>(water), nullptr);
    EXPECT_EQ(water->getParent(), spray);
    EXPECT_EQ(water->getZOrder(), -1);
    EXPECT_FLOAT_EQ(water->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(water->getRotation(), -5);
    // (198, 117) in the 200 × 120 picture, close to its upper right corner, which is also the
    // bottle's anchor and the point that is brought to the wound.
    EXPECT_EQ(water->getPosition(), Vec2(0.99f * 200, 0.975f * 120));
    EXPECT_EQ(plays("shui.mp3"), 1);
    EXPECT_FALSE(s().isFreshDrag());
    advance(1);
    // One of the 2 s has passed, so half of 255 is left; the tolerance absorbs the frames spent on
    // the drag.
    EXPECT_NEAR(wound->getOpacity(), 128, 4);

    // Off the wound: water and sound stop, the wash pauses.
    move(fingerAt(off));
    EXPECT_EQ(s().getWaterEffect(), nullptr);
    EXPECT_EQ(spray->getChildrenCount(), 0u);
    EXPECT_EQ(s().getSpraySound(), -1);
    // rfind with position 0 is a test for a prefix: the last audio call has to be a stop, whatever
    // sound id follows.
    EXPECT_EQ(audio().calls().back().rfind("stopEffect", 0), 0u) << audio().calls().back();
    const uint8_t paused = wound->getOpacity();
    // Longer than the 1 s left of the wash and than the 3 s between sounds, so either of them
    // still running would show.
    advance(3.5f);
    EXPECT_EQ(wound->getOpacity(), paused) << "the wash ran on with the spray off the wound";
    EXPECT_EQ(plays("shui.mp3"), 1) << "the sound repeats with the spray off the wound";

    // On again: a new effect, the sound again, every 3 s while it stays.
    audio().clearCalls();
    move(fingerAt(onWound()));
    EXPECT_NE(s().getWaterEffect(), nullptr);
    EXPECT_EQ(plays("shui.mp3"), 1);
    // The calls were cleared before the return to the wound, so the count is one at the touch and
    // one after 3 s. The same wait is ample for the second half of the wash.
    advance(3.05f);
    EXPECT_EQ(plays("shui.mp3"), 2);
    EXPECT_EQ(wound->getOpacity(), 0) << "the wash did not continue from where it was";

    // An effect that takes itself out of the tree: the scene forgets it and starts a new one.
    engine::Node* old = s().getWaterEffect();
    // The removal may free the effect, so old is not used again. The scene notices on the next
    // move over the wound, which is why the finger shifts by a point.
    old->removeFromParentAndCleanup(true);
    move(fingerAt(onWound() + Vec2(1, 1)));
    ASSERT_NE(s().getWaterEffect(), nullptr);
    EXPECT_EQ(s().getWaterEffect()->getParent(), spray);
}

TEST_F(DogBiteSceneTest, TheSprayLiftedOnTheWoundLeavesBeadsAndHandsOverToTheTissueBox)
{
    build();
    DraggableSprite* spray = tool(Scene::kSprayTag);
    // Half of the wash is enough: what counts for the hand-over is that the spray was lifted on
    // the wound, and the rest of the wash runs on by itself.
    sprayTheWound(1.0f);
    EXPECT_EQ(s().getWaterEffect(), nullptr);
    EXPECT_EQ(s().getSpraySound(), -1);
    EXPECT_FALSE(spray->isTouchEnabled());
    ASSERT_EQ(s().getWaterBeads().size(), 3u);
    const Vec2 at[] = {{0.46f, 0.35f}, {0.55f, 0.45f}, {0.5f, 0.33f}};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* bead = s().getWaterBeads()[i].get();
        EXPECT_EQ(bead->getTag(), 100 + i);
        EXPECT_EQ(bead->getParent(), s().getArm());
        EXPECT_EQ(bead->getZOrder(), 11);
        EXPECT_LT(distance(worldPosition(bead), onArm(at[i])), 0.01f) << i;
        EXPECT_EQ(bead->getOpacity(), 0);
    }
    EXPECT_EQ(s().getCurrentTool(), Scene::kTissueBoxTag);
    EXPECT_EQ(s().getTissueBox()->numberOfRunningActions(), 1u) << "the tissue box does not beckon";
    advance(0.55f);
    EXPECT_EQ(s().getWaterBeads()[1]->getOpacity(), 255);
    // With the 0.55 s before, 1.05 s have passed since the lift, enough for the second half of the
    // wash.
    advance(0.5f);
    EXPECT_EQ(s().getWound()->getOpacity(), 0) << "the wash does not finish after the spray is lifted";
    EXPECT_EQ(s().getToolByTag(Scene::kSprayTag), nullptr) << "the spray did not leave";
}

TEST_F(DogBiteSceneTest, TheSprayDroppedBeforeItReachedTheWoundGoesHomeAndBeckonsAgain)
{
    build();
    DraggableSprite* spray = tool(Scene::kSprayTag);
    // The clear left part of its picture does not take the bottle.
    drag(world(spray, {40, 60}), world(spray, {40, 60}) + Vec2(80, 200));
    EXPECT_EQ(spray->getPosition(), Vec2(100, 160));
    // Up the left side, clear of the wound.
    dragToolTo(spray, sprayGrab(), {90, 400});
    // The straight way from (100, 160) to (90, 400) passes the wound's lower edge, y = 219, at x
    // of about 97.5, left of the wound's 101. With no contact made, the lift sends the bottle
    // home.
    advance(0.35f);
    EXPECT_EQ(spray->getPosition(), Vec2(100, 160));
    EXPECT_EQ(spray->numberOfRunningActions(), 1u);
    EXPECT_TRUE(s().getWaterBeads().empty());
    EXPECT_EQ(s().getCurrentTool(), Scene::kSprayTag);
    EXPECT_EQ(plays("shui.mp3"), 0);
}

// The tissue follows the finger that took it: another finger's moves do not carry it and its lift
// does not let it go.
TEST_F(DogBiteSceneTest, ATissueFollowsOnlyTheFingerThatTookIt)
{
    build();
    sprayTheWound();
    advance(0.6f);
    const Vec2 box = worldCentre(s().getTissueBox());
    // The press is on the box and by finger 1; the layer creates the tissue at the box's own
    // position, and that finger alone may move it.
    press(box, 1);
    DraggableSprite* tissue = s().getTissue();
    ASSERT_NE(tissue, nullptr);
    // A second finger on the tissue itself, and one beside it.
    for (Vec2 other : {box, Vec2(40, 300)}) {
        press(other, 2);
        move(other + Vec2(2, 2), 2);
        EXPECT_EQ(worldPosition(tissue), worldPosition(s().getTissueBox())) << "another finger carried the tissue";
        release(other + Vec2(2, 2), 2);
        EXPECT_EQ(tissue->numberOfRunningActions(), 0u) << "another finger's lift let the tissue go";
    }
    move(box + Vec2(0, 3), 1);
    EXPECT_LT(distance(worldPosition(tissue), box + Vec2(0, 3)), 0.01f);
    release(box + Vec2(0, 3), 1);
    // The one action is the flight back; it was 0 while the finger was down.
    EXPECT_EQ(tissue->numberOfRunningActions(), 1u) << "the tissue does not go back into the box";
}

TEST_F(DogBiteSceneTest, ATissueLiftedWithoutWipingGoesBackIntoTheBoxWhichKeepsStill)
{
    build();
    sprayTheWound();
    advance(0.6f);
    engine::Sprite* box = s().getTissueBox();

    // A touch beside the box takes no tissue and ends nothing.
    tap({40, 300});
    step();
    EXPECT_EQ(s().getTissue(), nullptr);
    EXPECT_EQ(s().getToolByTag(Scene::kTissueBoxTag), box);

    // Thirty points up is y 142, far below the beads at about 250 and more, so nothing is wiped.
    tissueTo(worldCentre(box) + Vec2(0, 30), false);
    DraggableSprite* tissue = s().getTissue();
    ASSERT_NE(tissue, nullptr);
    EXPECT_EQ(tissue->getTag(), Scene::kTissueTag);
    EXPECT_EQ(tissue->getParent(), s().getToolLayer());
    EXPECT_EQ(tissue->getZOrder(), 5);
    EXPECT_EQ(box->numberOfRunningActions(), 0u) << "the box pulses while a tissue is out";
    release(worldCentre(box) + Vec2(0, 30));
    // Inside the flight home, which is over by 0.35 s: the tissue must still be there now and gone
    // after the next 0.2 s.
    advance(0.15f);
    EXPECT_NE(s().getTissue(), nullptr);
    // A finger on the tissue while it flies back does not stop it.
    tap(worldCentre(tissue));
    advance(0.2f);
    EXPECT_EQ(s().getTissue(), nullptr);
    // getTissue() alone would also be null if the scene had merely forgotten a sprite that stays
    // on the layer.
    EXPECT_EQ(s().getToolLayer()->getChildByTag(Scene::kTissueTag), nullptr) << "the tissue stayed";
    EXPECT_EQ(box->getParent(), s().getToolLayer()) << "the box left without a wipe";
    // Unlike a tool dropped off its target, the box does not beckon again once a tissue has been
    // taken from it.
    advance(2);
    EXPECT_EQ(box->numberOfRunningActions(), 0u) << "the box pulses again";
    EXPECT_FLOAT_EQ(s().getWaterBeads()[0]->getOpacity(), 255);
}

TEST_F(DogBiteSceneTest, WipingOneBeadFinishesTheFirstSetAndTheSecondSlidesIn)
{
    build();
    sprayTheWound();
    advance(0.6f);
    tissueTo(beadAt(0), false);
    engine::Sprite* bead = s().getWaterBeads()[0].get();
    // Touching a bead marks the drag as having done its work, so the lift ends the step and does
    // not send the tissue back.
    EXPECT_FALSE(s().isFreshDrag());
    advance(0.45f);
    EXPECT_LT(bead->getOpacity(), 40) << "the bead was not wiped";
    advance(0.1f);
    // It trickles on out of sight.
    EXPECT_FLOAT_EQ(bead->getScaleX(), 0);
    EXPECT_FLOAT_EQ(bead->getScaleY(), 0.1f);
    EXPECT_EQ(s().getWaterBeads()[1]->getOpacity(), 255) << "a bead the tissue never touched vanished";

    release(beadAt(0));
    // One wiped bead is enough. The lift clears the other two at once; no time is advanced between
    // the release and this check.
    for (const auto& each : s().getWaterBeads()) EXPECT_EQ(each->getOpacity(), 0);
    // No new tissue from a box on its way out.
    tap(worldCentre(s().getTissueBox()));
    advance(0.35f);
    EXPECT_EQ(s().getTissue(), nullptr);
    EXPECT_EQ(s().getToolLayer()->getChildByTag(Scene::kTissueTag), nullptr);
    advance(0.2f);
    EXPECT_EQ(s().getTissueBox(), nullptr) << "the box did not leave";
    // The later tools take their touches themselves, so the layer no longer listens.
    EXPECT_FALSE(s().isTouchEnabled()) << "the layer's touches stay on after the tissue step";

    DraggableSprite* tweezers = tool(Scene::kCleanTweezersTag);
    DraggableSprite* roll = tool(Scene::kBandageRollTag);
    ASSERT_NE(tweezers, nullptr);
    ASSERT_NE(roll, nullptr);
    // x above 394 is beyond the 320-wide window: the slide has only just begun. Touches stay off
    // until it ends, or a tool could be grabbed on its way in.
    EXPECT_GT(tweezers->getPositionX(), 144 + 250) << "the tweezers do not slide in from the right";
    EXPECT_FALSE(tweezers->isTouchEnabled() || roll->isTouchEnabled()) << "touches on before the slide";
    advance(0.51f);
    EXPECT_EQ(tweezers->getPosition(), Vec2(144, 192));
    EXPECT_EQ(roll->getPosition(), Vec2(224, 128));
    EXPECT_TRUE(tweezers->isTouchEnabled() && roll->isTouchEnabled());
    EXPECT_EQ(s().getCurrentTool(), Scene::kCleanTweezersTag);
    EXPECT_EQ(tweezers->numberOfRunningActions(), 1u);
    EXPECT_EQ(roll->numberOfRunningActions(), 0u);
}

TEST_F(DogBiteSceneTest, TheCleaningTweezersGoHomeAsOftenAsTheyAreDroppedThenCleanTheWound)
{
    build();
    firstSet();
    DraggableSprite* tweezers = tool(Scene::kCleanTweezersTag);
    const Vec2 home = tweezers->getPosition();
    for (int i = 0; i < 3; ++i) {
        // The drops are at x 60, 70 and 80, left of the wound's edge at 101. One action after each
        // of them shows that a new pulse replaces the old one.
        dragToolTo(tweezers, worldCentre(tweezers), {60 + 10.0f * i, 330});
        advance(0.35f);
        EXPECT_EQ(tweezers->getPosition(), home) << "drop " << i;
        EXPECT_EQ(tweezers->numberOfRunningActions(), 1u) << "drop " << i;
    }
    // The wound's box edge is not enough: the target is its inner part.
    engine::Sprite* cleaned = s().getCleanedWound();
    // (106, 224) on 2:3: inside the wound's box but outside the smaller area that counts as a hit.
    hold(tweezers, worldCentre(tweezers), worldBox(s().getWound()).origin + Vec2(5, 5));
    EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
    move(fingerAt(onWound()));
    advance(1);
    EXPECT_NEAR(cleaned->getOpacity(), 128, 4);
    move(fingerAt({60, 330}));
    advance(1);
    EXPECT_NEAR(cleaned->getOpacity(), 128, 4) << "the cleaning ran on off the wound";
    // The lift is off the wound, yet the step is done, because the cleaning had started during
    // this drag. The picture then finishes its fade without the tweezers.
    release(fingerAt({60, 330}));
    EXPECT_EQ(s().getCurrentTool(), Scene::kBandageRollTag);
    // The flag is cleared at the hand-over; it is shared by the tools, and left set it would speak
    // for a drag of the next one.
    EXPECT_FALSE(s().isEffectStarted());
    advance(1.05f);
    EXPECT_EQ(cleaned->getOpacity(), 255);
    EXPECT_EQ(s().getToolByTag(Scene::kCleanTweezersTag), nullptr) << "the tweezers did not leave";
}

TEST_F(DogBiteSceneTest, TheBandageRollPreviewsOverTheWoundAndFinishesOnlyWhenDroppedThere)
{
    build();
    firstSet();
    DraggableSprite* tweezers = tool(Scene::kCleanTweezersTag);
    DraggableSprite* roll = tool(Scene::kBandageRollTag);
    engine::Sprite* bandage = s().getBandage();

    // Not yet current: over the wound it shows nothing and goes home.
    dragToolTo(roll, worldCentre(roll), onWound());
    EXPECT_EQ(bandage->getOpacity(), 0);
    advance(0.35f);
    EXPECT_EQ(roll->getPosition(), Vec2(224, 128));

    dragToolTo(tweezers, worldCentre(tweezers), onWound());
    advance(0.6f);
    ASSERT_EQ(s().getCurrentTool(), Scene::kBandageRollTag);
    const Vec2 grab = worldCentre(roll);
    hold(roll, grab, onWound());
    EXPECT_EQ(bandage->getOpacity(), 100) << "no preview over the wound";
    // The roll is judged by where it is dropped, so passing over the wound must not count as done;
    // otherwise the drop elsewhere below would finish the step.
    EXPECT_TRUE(s().isFreshDrag()) << "the roll changes fresh drag";
    move(fingerAt({60, 380}));
    EXPECT_EQ(bandage->getOpacity(), 0);
    move(fingerAt(onWound()));
    move(fingerAt({60, 380}));
    release(fingerAt({60, 380}));
    advance(0.35f);
    EXPECT_EQ(roll->getPosition(), Vec2(224, 128));
    EXPECT_EQ(bandage->getOpacity(), 0) << "the preview stays after a drop elsewhere";
    EXPECT_EQ(roll->numberOfRunningActions(), 1u);

    dragToolTo(roll, worldCentre(roll), onWound());
    // The other tools take time to leave; the roll is gone with the drop, while the third set
    // waits for the bandage to finish its fade from 100 to 255.
    EXPECT_EQ(s().getToolByTag(Scene::kBandageRollTag), nullptr) << "the roll was not removed at once";
    EXPECT_EQ(s().getToolByTag(Scene::kSwabTweezersTag), nullptr) << "the third set came before the bandage";
    advance(0.25f);
    EXPECT_GT(bandage->getOpacity(), 100);
    EXPECT_LT(bandage->getOpacity(), 255);
    advance(0.3f);
    EXPECT_EQ(bandage->getOpacity(), 255);
    ASSERT_NE(s().getToolByTag(Scene::kSwabTweezersTag), nullptr);
    ASSERT_NE(s().getToolByTag(Scene::kSyringeTag), nullptr);
    ASSERT_NE(s().getToolByTag(Scene::kPlasterTag), nullptr);
}

TEST_F(DogBiteSceneTest, TheThirdSetSlidesInTheSyringePulsesSmallerAndThePlungerWaits)
{
    build();
    firstSet();
    cleanAndBandage();
    DraggableSprite* tweezers = tool(Scene::kSwabTweezersTag);
    DraggableSprite* syringe = tool(Scene::kSyringeTag);
    DraggableSprite* plaster = tool(Scene::kPlasterTag);
    EXPECT_EQ(tweezers->getPosition(), Vec2(112, 192));
    EXPECT_EQ(syringe->getPosition(), Vec2(176 + 28, 248));
    EXPECT_FLOAT_EQ(syringe->getRotation(), 45);
    EXPECT_EQ(plaster->getPosition(), Vec2(224 + 30, 112));
    EXPECT_FLOAT_EQ(plaster->getRotation(), 90);
    EXPECT_EQ(s().getCurrentTool(), Scene::kSwabTweezersTag);
    // (201.6, 187.1) in the arm is (221.6, 327.1) in the world on 2:3, the centre of the mask.
    EXPECT_EQ(s().getTipCircle()->getPosition(), Vec2(0.6719f * 300, 0.55041f * 340));
    EXPECT_EQ(s().getPlungerStart(), Vec2(14, 36));
    // With v = 120 these are 0.3 · v and 0.5 · v, the same two heights the arrow glides between.
    // The plunger travels 24 points.
    EXPECT_EQ(s().getPlungerEnd(), Vec2(14, 60));
    ASSERT_NE(plunger(), nullptr);
    EXPECT_EQ(plunger()->getPosition(), Vec2(14, 36));
    EXPECT_EQ(plunger()->getZOrder(), -1);

    // The plunger before the syringe is in: nothing.
    const Vec2 plungerAt = worldPosition(plunger());
    tap(worldCentre(plunger()));
    advance(1);
    EXPECT_EQ(worldPosition(plunger()), plungerAt);

    // Antiseptic: the tip circle shows while the tweezers are dragged towards the mask.
    const Vec2 grab = worldCentre(tweezers);
    // Set by hand because hold() presses and moves in one go, and the circle has to be looked at
    // between the two.
    m_offset = grab - worldPosition(tweezers);
    press(grab);
    EXPECT_EQ(s().getTipCircle()->getOpacity(), 255);
    move(fingerAt(onMask()));
    EXPECT_EQ(s().getTipCircle()->getOpacity(), 0);
    advance(2.05f);
    EXPECT_EQ(s().getStain1()->getOpacity(), 160);
    EXPECT_EQ(s().getStain2()->getOpacity(), 160);
    release(fingerAt(onMask()));
    advance(0.55f);
    ASSERT_EQ(s().getCurrentTool(), Scene::kSyringeTag);

    // The syringe pulses between 0.75 and 0.7, the other tools between 1.1 and 1.0.
    float low = 10, high = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        low = std::min(low, syringe->getScale());
        high = std::max(high, syringe->getScale());
    }
    EXPECT_NEAR(low, 0.7f, 0.005f);
    EXPECT_NEAR(high, 0.75f, 0.005f);
}

// A tool taken up before its turn and still held when it becomes the current one beckons only
// once it is back home: one pulse, however it got there.
TEST_F(DogBiteSceneTest, AToolHeldWhileItBecomesCurrentPulsesOnceWhenDropped)
{
    struct Case {
        const char* name;
        int held;
        std::function<void()> before;
        // With the held tool down (finger 2), the step that makes it the current one (finger 1).
        std::function<void()> handOver;
    };
    const Case cases[] = {
        {"bandage roll, as the cleaning tweezers finish", Scene::kBandageRollTag, [this] { firstSet(); },
         [this] { cleanTheWound(); }},
        {"syringe, taken as the antiseptic tweezers leave", Scene::kSyringeTag,
         [this] {
             // antiseptic() without its last wait: the syringe is not current yet when the second
             // finger takes it, and becomes so during the hand-over.
             thirdSetReady();
             DraggableSprite* tweezers = tool(Scene::kSwabTweezersTag);
             hold(tweezers, worldCentre(tweezers), onMask());
             advance(2.1f);
             release(fingerAt(onMask()));
         },
         [this] { advance(0.6f); }},
        // The dab by the other hand decides nothing for the syringe's drop.
        {"syringe, held through the whole antiseptic dab", Scene::kSyringeTag, [this] { thirdSetReady(); },
         [this] { antiseptic(); }},
        {"plaster, taken as the syringe leaves", Scene::kPlasterTag,
         [this] {
             // injection() without its last wait, so that the plaster is taken while the syringe
             // is still busy.
             injectionReady();
             DraggableSprite* syringe = tool(Scene::kSyringeTag);
             dragToolTo(syringe, worldCentre(syringe), onMask());
             advance(1.3f);
             tap(worldCentre(plunger()));
         },
         [this] { advance(1.8f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartRunner(640, 960);
        // The lambdas look tools up when they are called, so they work on the scene built here and
        // not on one from an earlier case.
        build();
        c.before();
        DraggableSprite* held = tool(c.held);
        ASSERT_NE(held, nullptr);
        const Vec2 home = held->getPosition();
        const Vec2 grab = worldCentre(held);
        press(grab, 2);
        move(grab + Vec2(4, 4), 2);
        c.handOver();
        // Without a real hand-over under the held finger the two pulse checks would prove nothing.
        ASSERT_EQ(s().getCurrentTool(), c.held);
        EXPECT_EQ(held->numberOfRunningActions(), 0u) << "it beckons in the hand";
        release(grab + Vec2(4, 4), 2);
        advance(0.35f);
        EXPECT_EQ(held->getPosition(), home);
        // Both the hand-over and the flight home are occasions to start the pulse; two actions
        // would mean that each of them did.
        EXPECT_EQ(held->numberOfRunningActions(), 1u) << "not one pulse";
    }
}

TEST_F(DogBiteSceneTest, TheInjectionDocksGoesInWaitsForThePlungerAndLeaves)
{
    build();
    firstSet();
    cleanAndBandage();
    antiseptic();
    DraggableSprite* syringe = tool(Scene::kSyringeTag);
    // The syringe leaves the tree before the end of the test; this reference keeps it alive for
    // the checks on its parent and position.
    engine::RefPtr<DraggableSprite> keep(syringe);
    // One move: it docks where that move brought it.
    dragToolTo(syringe, worldCentre(syringe), onMask(), 1);
    EXPECT_EQ(syringe->getParent(), s().getArm());
    EXPECT_EQ(syringe->getZOrder(), 5);
    // Docking changes the parent from the tool layer to the arm, so the position has to be
    // converted into the arm's space for the syringe to stay where it is on the screen.
    EXPECT_LT(distance(worldPosition(syringe), onMask()), 0.01f) << "the syringe jumped when it docked";
    advance(0.2f);
    // The dock point is (194.5, 182.0) in the arm, and the needle then goes in by about (22.4,
    // 19.5). The plaster uses the same dock point later.
    EXPECT_LT(distance(syringe->getPosition(), {0.64833f * 300, 0.535422f * 340}), 0.01f);
    EXPECT_EQ(s().getTipArrow(), nullptr);
    advance(1.05f);
    EXPECT_LT(distance(syringe->getPosition(), {0.72299f * 300, 0.592643f * 340}), 0.01f) << "the needle is not in";
    engine::Sprite* arrow = s().getTipArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getParent(), syringe);
    EXPECT_EQ(arrow->getAnchorPoint(), Vec2(0.5f, 1));
    // Once the needle is in, the plunger takes touches and the syringe does not; a tap must push
    // and not drag the syringe off the arm.
    EXPECT_TRUE(plunger()->isTouchEnabled());
    EXPECT_FALSE(syringe->isTouchEnabled());
    // The arrow glides from 0.3·v to 0.5·v beside the syringe, over and over.
    const float x = 28 + 0.6f * 24;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 90; ++i) {
        step();
        EXPECT_FLOAT_EQ(arrow->getPositionX(), x);
        lowest = std::min(lowest, arrow->getPositionY());
        highest = std::max(highest, arrow->getPositionY());
    }
    EXPECT_NEAR(lowest, 36, 1);
    EXPECT_NEAR(highest, 60, 1);

    DraggableSprite* push = plunger();
    tap(worldCentre(push));
    EXPECT_EQ(s().getTipArrow(), nullptr);
    // Locked by the tap itself, so a second tap during the push cannot start another one.
    EXPECT_FALSE(push->isTouchEnabled());
    advance(0.8f);
    EXPECT_LT(distance(push->getPosition(), {14, 60}), 0.01f);
    // The needle comes out in 0.4 s (to the dock point), then the syringe leaves.
    float nearest = 1e9f;
    // The syringe passes the dock point and goes straight on to leave, so the closest frame is
    // kept instead of guessing the moment.
    for (int i = 0; i < 30; ++i) {
        step();
        nearest = std::min(nearest, distance(syringe->getPosition(), {0.64833f * 300, 0.535422f * 340}));
    }
    EXPECT_LT(nearest, 0.01f) << "the needle did not come out";
    // The plaster's turn comes when the syringe is gone, not when the needle is out.
    EXPECT_EQ(s().getCurrentTool(), Scene::kSyringeTag);
    advance(0.45f);
    EXPECT_EQ(syringe->getParent(), nullptr) << "the syringe did not leave";
    EXPECT_FLOAT_EQ(syringe->getPositionX(), -28);
    EXPECT_EQ(s().getCurrentTool(), Scene::kPlasterTag);
}

TEST_F(DogBiteSceneTest, ThePlasterShowsTheNextButtonAfterItsSlideThenShrinksAndTheButtonLeads)
{
    build();
    firstSet();
    cleanAndBandage();
    antiseptic();
    injection();
    ASSERT_EQ(s().getCurrentTool(), Scene::kPlasterTag);
    DraggableSprite* plaster = tool(Scene::kPlasterTag);
    dragToolTo(plaster, worldCentre(plaster), onMask());
    EXPECT_EQ(plaster->getParent(), s().getArm());
    EXPECT_EQ(plaster->getZOrder(), 10);
    advance(0.15f);
    // 0.15 s is within the plaster's slide, 0.25 s is past it. The button waits for the slide but
    // not for the shrinking, which is over by 0.7 s.
    EXPECT_FALSE(s().getNextItem()->isVisible()) << "the next button shows before the plaster's slide ended";
    advance(0.1f);
    EXPECT_TRUE(s().getNextItem()->isVisible());
    // The pointer is cleared and the sprite removed; the next line would find a circle that was
    // forgotten but left on the arm.
    EXPECT_EQ(s().getTipCircle(), nullptr);
    EXPECT_EQ(findSprite(s().getArm(), "tip_yuanquan.png"), nullptr);
    advance(0.45f);
    EXPECT_FLOAT_EQ(plaster->getScale(), 0.5f);
    EXPECT_LT(distance(plaster->getPosition(), {0.64833f * 300, 0.535422f * 340}), 0.01f);

    audio().clearCalls();
    tap(worldCentre(s().getNextItem()));
    EXPECT_EQ(plays("main_button.wav"), 1);
    // The change of scene takes effect with the next frame, and the running scene is then the
    // fade; the result layer is looked for after it has ended.
    step();
    EXPECT_NE(dynamic_cast<engine::SceneTransition*>(runner()->getRunningScene()), nullptr) << "no fade";
    advance(0.35f);
    EXPECT_NE(runningLayer<ResultScene>(), nullptr);
}

TEST_F(DogBiteSceneTest, MissingPicturesLeaveAPlayableSceneThatDoesNotCrash)
{
    // No file is found under this path, so the scene is built without an arm or a tissue box, and
    // each step has to cope with null.
    engine::FilePaths::instance()->setSearchPaths({writableDir() + "nothing/"});
    build();
    EXPECT_EQ(s().getArm(), nullptr);
    EXPECT_EQ(s().getTissueBox(), nullptr);
    // Points where the tools, the wound and the arm would be, so the drags go through the same
    // touch code as in play.
    for (Vec2 p : {Vec2(70, 170), Vec2(160, 240), Vec2(200, 112), Vec2(290, 410)}) {
        drag(p, p + Vec2(-30, 40));
        step();
    }
    // With nothing to touch these steps are never reached by play, so they are called directly,
    // the last with a null sender; the 2 s then let whatever they started run out.
    s().createWaterBeadArray();
    s().createSecondToolSets();
    s().createThirdToolSets();
    s().actionToolAllEndCallBack(nullptr);
    advance(2);
}

} // namespace

// On a window wider than the frame (3:4) the sleeve still runs off the window's right edge, and a
// spray bottle taller than the desk stands wholly in the window on every shape.
TEST_F(DogBiteSceneTest, TheSleeveReachesTheRightEdgeAndTheBottleStandsInTheWindow)
{
    // With 190 points the bottle is taller than the 160 of the desk: hung by its top at y 160 it
    // would reach down to -30.
    setPictures({}, {{"tool_penshui.png", {200, 190}}});
    for (const engine::Size screen : {engine::Size{768, 1024}, engine::Size{640, 960}, engine::Size{1080, 2400}}) {
        SCOPED_TRACE(::testing::Message() << screen.width << " x " << screen.height);
        restartRunner(screen.width, screen.height);
        build();
        const engine::Sprite* arm = s().getArm();
        ASSERT_NE(arm, nullptr);
        // Measured through the arm's transform, since on 3:4 the window is wider than the frame
        // and the arm's own x says nothing about the window's edge.
        const float right = arm->convertToWorldSpace({arm->getContentSize().width, 0}).x;
        EXPECT_GE(right, runner()->getWinSize().width - 0.01f) << "the sleeve stops short of the edge";
        const DraggableSprite* spray = tool(Scene::kSprayTag);
        EXPECT_GE(spray->convertToWorldSpace({0, 0}).y, -0.01f) << "the bottle is cut at the bottom";
    }
}
