// The splinter-removal scene played step by step with real touches and accelerometer samples, on
// pictures of known sizes: what the player sees after each step, and the edge cases of each step.
#include "game/clinic/SplinterScene.h"
#include "game/scenekit/GestureHint.h"

#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/SceneTransition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/clinic/ResultScene.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/PopLayer.h"

#include "game/app/GameState.h"
#include "game/fixtures/DragFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace clinic;
using namespace clinic::kit;

namespace {

using engine::Vec2;

// The stand-in pictures (see SceneFixture) put the desk (320 × 160) at the bottom and the finger
// (200 × 160) at the lower left above it, so every target is in reach on a 320 × 480 screen.
class SplinterSceneTest : public DragFixture {
protected:
    void SetUp() override
    {
        DragFixture::SetUp();
        if (IsSkipped()) return;
        addResource("particle_water.plist", "water.plist");
        addResource("particle_drop.png", "particle_drop.png");
        GameState::getGameInstance()->m_character = 1;
        GameState::getGameInstance()->m_complaint = Complaint::Splinter;
    }

    SplinterScene* build()
    {
        runScene(SplinterScene::scene());
        step();
        m_scene = runningLayer<SplinterScene>();
        EXPECT_NE(m_scene, nullptr);
        return m_scene;
    }

    engine::Vec2 sprayGrab() const { return world(s().getSpray(), {0.85f * 200, 0.75f * 120}); }
    // Inside each tool's target.
    engine::Vec2 onThorn() const { return worldCentre(s().getThorn()); }
    engine::Vec2 onSprayTarget() const { return world(s().getOverlay(1), {40, 0.7f * 80}); }
    engine::Vec2 onWound() const { return world(s().getOverlay(1), {40, 0.75f * 80}); }
    engine::Vec2 onPlasterTarget() const { return worldCentre(s().getOverlay(1)); }

    void shake()
    {
        runner()->getAccelerometer()->setAcceleration({0.2, 1.8, -1.0, 0});
        step();
        runner()->getAccelerometer()->setAcceleration({0, 0, -1.0, 0});
    }

    // Step 3: the spray over the finger, held, then released there.
    void spray(float seconds = 1.7f)
    {
        dragToolTo(s().getSpray(), sprayGrab(), onSprayTarget(), 6, false);
        advance(seconds);
        release(onSprayTarget());
        advance(0.6f);
    }
    std::vector<Vec2> dropPoints() const
    {
        std::vector<Vec2> points;
        for (const auto& drop : s().getDrops()) points.push_back(worldPosition(drop.get()));
        return points;
    }
    // A tissue pulled from the box and wiped to `to`, in small moves (the tissue follows a finger
    // that stays on it).
    void wipe(Vec2 to)
    {
        const Vec2 from(240, 155);
        press(from);
        const int steps = 40;
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
        release(to);
    }
    // One tissue pulled from the box and drawn through all three drops, then lifted.
    void wipeThroughAllDrops()
    {
        const std::vector<Vec2> drops = dropPoints();
        press({240, 155});
        Vec2 at(240, 155);
        for (const Vec2& drop : drops) {
            for (int i = 1; i <= 30; ++i) move(at + (drop - at) * (static_cast<float>(i) / 30));
            at = drop;
        }
        release(at);
    }
    // Step 4: all three drops wiped with one tissue.
    void wipeAll()
    {
        wipeThroughAllDrops();
        advance(1.0f);
    }
    // Step 5: the tweezers onto the wound and released there.
    void tweezers()
    {
        dragToolTo(s().getTweezers(), worldCentre(s().getTweezers()), onWound());
        advance(1.7f);
    }

    // A fresh scene with every step before `target` played as a player would.
    void walkToStep(SplinterStep target)
    {
        build();
        if (target >= SplinterStep::Shake) {
            dragToolTo(s().getPincers(), worldCentre(s().getPincers()), onThorn());
            step();
        }
        if (target >= SplinterStep::Spray) {
            shake();
            advance(1.1f);
        }
        if (target >= SplinterStep::Tissues) spray();
        if (target >= SplinterStep::Tweezers) wipeAll();
        if (target >= SplinterStep::Plaster) tweezers();
        EXPECT_EQ(s().getStep(), target) << "the walk did not reach its step";
    }

    // Finger `id` takes the tool at `grab` and holds it with its position on `target` (world).
    void holdToolAt(const engine::Node* tool, Vec2 grab, Vec2 target, int id)
    {
        const Vec2 to = grab + (target - worldPosition(tool));
        press(grab, id);
        for (int i = 1; i <= 6; ++i) move(grab + (to - grab) * (i / 6.0f), id);
    }

    SplinterScene& s() const { return *m_scene; }
    SplinterScene* m_scene = nullptr;
};

TEST_F(SplinterSceneTest, TheSceneIsAssembledInItsLayersAndStartsOnTheFirstStep)
{
    struct Screen {
        const char* name;
        engine::Size pixels, design;
        float topY;
    };
    for (const Screen& screen : {Screen{"2:3", {640, 960}, {320, 480}, 0},
                                 Screen{"9:16", {720, 1280}, {320, 568.889f}, 88.889f}}) {
        restartRunner(screen.pixels.width, screen.pixels.height);
        build();
        engine::Scene* scene = runner()->getRunningScene();
        ASSERT_EQ(scene->getChildrenCount(), 8u) << screen.name;
        EXPECT_NE(dynamic_cast<BackgroundLayer*>(scene->getChildren()[0]), nullptr) << screen.name;
        const std::vector<engine::Node*> expected = {&s(), s().getPatientLayer(), s().getToolLayer(), s().getMenuLayer(),
                                                     s().getStripLayer(), s().getHintLayer(), s().getGestureHint()};
        EXPECT_EQ(std::vector<engine::Node*>(scene->getChildren().begin() + 1, scene->getChildren().end()), expected)
            << screen.name;
        EXPECT_EQ(s().getHintLayer()->getZOrder(), 5);
        EXPECT_NEAR(s().getStripLayer()->getPositionY(), screen.topY, 0.01f) << screen.name;
        EXPECT_EQ(s().getPatientLayer()->getPosition(), Vec2(0, 0)) << screen.name;
        EXPECT_EQ(s().getToolLayer()->getPosition(), Vec2(0, 0)) << screen.name;
        EXPECT_EQ(s().getFinger()->getParent(), s().getPatientLayer());
        EXPECT_EQ(s().getPincers()->getParent(), s().getToolLayer());

        EXPECT_FALSE(s().getNextItem()->isVisible());
        EXPECT_EQ(s().getNextItem()->getPosition(), Vec2(290, 410));
        EXPECT_EQ(s().getPincers()->getPosition(), Vec2(0.23f * 320, 176));
        EXPECT_EQ(s().getPincers()->numberOfRunningActions(), 1u) << "the pincers do not pulse";
        EXPECT_EQ(s().getTweezers()->getPosition(), Vec2(480, 160)) << "the tweezers are not waiting off the screen";
        EXPECT_EQ(s().getFinger()->getPosition(), Vec2(200, 272));
        EXPECT_EQ(s().getOverlay(1)->getOpacity(), 160);
        EXPECT_EQ(s().getOverlay(5)->getOpacity(), 0);
        EXPECT_FALSE(s().getShakeArm()->isAccelerometerEnabled());
        EXPECT_EQ(s().getShakeArm()->getOpacity(), 0);
        EXPECT_FALSE(s().isTouchEnabled());
        EXPECT_EQ(s().getStep(), SplinterStep::Pincers);
        EXPECT_FALSE(s().isToolOverTarget() || s().isWoundCleaned());
    }
}

TEST_F(SplinterSceneTest, PincersReleasedAnywhereButOnTheSplinterGoBackAndPulseAgain)
{
    build();
    DraggableSprite* pincers = s().getPincers();
    const Vec2 home = pincers->getPosition();

    dragToolTo(pincers, worldCentre(pincers), {200, 330});
    EXPECT_EQ(pincers->getPosition(), home);
    EXPECT_EQ(pincers->numberOfRunningActions(), 1u);
    EXPECT_FALSE(s().isToolOverTarget());

    dragToolTo(pincers, worldCentre(pincers), onThorn(), 6, false);
    EXPECT_TRUE(s().isToolOverTarget());
    EXPECT_EQ(s().getPincersArm()->getOpacity(), 80) << "no preview of the pincers on the splinter";
    EXPECT_EQ(pincers->numberOfRunningActions(), 0u);
    move(onThorn() + Vec2(120, 60));
    EXPECT_FALSE(s().isToolOverTarget());
    EXPECT_EQ(s().getShakeArm()->getOpacity(), 0);
    release(onThorn() + Vec2(120, 60));
    EXPECT_EQ(pincers->getPosition(), home);
    EXPECT_EQ(pincers->numberOfRunningActions(), 1u);
    EXPECT_EQ(s().getHintLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(s().getStep(), SplinterStep::Pincers);
}

TEST_F(SplinterSceneTest, TheSprayBeforeThePincersReachedTheSplinterDoesNothing)
{
    build();
    DraggableSprite* spray = s().getSpray();
    const Vec2 home = spray->getPosition();
    dragToolTo(spray, sprayGrab(), onSprayTarget(), 6, false);
    advance(2);
    EXPECT_EQ(s().getWaterEffect(), nullptr);
    EXPECT_EQ(plays("shui.mp3"), 0);
    EXPECT_EQ(s().getOverlay(1)->getOpacity(), 160);
    EXPECT_EQ(s().getStep(), SplinterStep::Pincers);
    release(onSprayTarget());
    EXPECT_EQ(spray->getPosition(), home);
    EXPECT_EQ(spray->numberOfRunningActions(), 0u) << "the spray pulses before its turn";
    EXPECT_TRUE(s().getDrops().empty());
}

TEST_F(SplinterSceneTest, ReleasedOnTheSplinterThePincersWaitForAShakeBehindAModalHint)
{
    walkToStep(SplinterStep::Shake);
    EXPECT_EQ(s().getPincers(), nullptr);
    EXPECT_EQ(s().getToolLayer()->getChildByTag(SplinterScene::kPincersTag), nullptr);
    ASSERT_EQ(s().getHintLayer()->getChildrenCount(), 2u) << "the shake picture and the finger pull over it";
    auto* pop = dynamic_cast<clinic::kit::PopLayer*>(s().getHintLayer()->getChildren()[0]);
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->getIsSelfDismiss());
    ASSERT_EQ(pop->getChildrenCount(), 2u);
    EXPECT_EQ(pop->getChildren()[1]->getPosition(), Vec2(160, 240 + 0.8f * 60));
    EXPECT_EQ(s().getPincersArm()->getOpacity(), 255);
    EXPECT_TRUE(s().getShakeArm()->isAccelerometerEnabled());

    // The hint bobs, and blocks the tools.
    const Vec2 sprayAt = s().getSpray()->getPosition();
    dragToolTo(s().getSpray(), sprayGrab(), onSprayTarget());
    EXPECT_EQ(s().getSpray()->getPosition(), sprayAt);
    advance(0.25f);
    EXPECT_NEAR(pop->getChildren()[0]->getPositionY(), 240 + 15, 1);
    advance(2.0f);
    EXPECT_TRUE(s().getShakeArm()->isAccelerometerEnabled()) << "a still device pulled the splinter";

    shake();
    EXPECT_EQ(s().getHintLayer()->getChildrenCount(), 0u);
    EXPECT_FALSE(s().getShakeArm()->isAccelerometerEnabled());
    advance(0.5f);
    EXPECT_NEAR(s().getThorn()->getPositionX(), 84, 0.5f) << "the splinter left before the pause";
    advance(0.55f);
    EXPECT_EQ(s().getThorn()->getPosition(), Vec2(-160, 0.282f * 480));
    EXPECT_EQ(s().getSpray()->numberOfRunningActions(), 1u) << "the spray does not pulse";
}

// With two hands on the desk a tool acts only in its own step: the spray pours nothing while the
// pincers merely hover over the splinter, and the plaster does not stick while the tweezers are
// still cleaning the wound.
TEST_F(SplinterSceneTest, WithTwoHandsAToolActsOnlyInItsOwnStep)
{
    build();
    holdToolAt(s().getPincers(), worldCentre(s().getPincers()), onThorn(), 0);
    ASSERT_TRUE(s().isToolOverTarget());
    holdToolAt(s().getSpray(), sprayGrab(), onSprayTarget(), 1);
    advance(0.5f * SplinterScene::kPincersCloseAfter); // before the pincers close on the splinter
    release(onSprayTarget(), 1);
    EXPECT_EQ(s().getWaterEffect(), nullptr);
    EXPECT_EQ(plays("shui.mp3"), 0);
    EXPECT_EQ(s().getOverlay(1)->getOpacity(), 160);
    EXPECT_TRUE(s().getDrops().empty()) << "drops came with the splinter still in";
    EXPECT_EQ(s().getStep(), SplinterStep::Pincers);
    release(onThorn(), 0);
    EXPECT_EQ(s().getStep(), SplinterStep::Shake);

    restartRunner(320, 480);
    walkToStep(SplinterStep::Tweezers);
    const Vec2 tweezersGrab = worldCentre(s().getTweezers());
    const Vec2 tweezersFinger = tweezersGrab + (onWound() - worldPosition(s().getTweezers()));
    holdToolAt(s().getTweezers(), tweezersGrab, onWound(), 0);
    ASSERT_TRUE(s().isWoundCleaned());
    holdToolAt(s().getPlaster(), worldCentre(s().getPlaster()), onPlasterTarget(), 1);
    EXPECT_EQ(s().getPlasterPreview()->getOpacity(), 0);
    release(onPlasterTarget(), 1);
    EXPECT_EQ(s().getStuckPlaster(), nullptr) << "the plaster stuck while the tweezers were still at work";
    EXPECT_FALSE(s().getNextItem()->isVisible());
    release(tweezersFinger, 0);
    EXPECT_EQ(s().getStep(), SplinterStep::Plaster);
    dragToolTo(s().getPlaster(), worldCentre(s().getPlaster()), onPlasterTarget());
    EXPECT_NE(s().getStuckPlaster(), nullptr);
    EXPECT_EQ(s().getStep(), SplinterStep::Done);
}

// Past the shake without an accelerometer: a few seconds into the shake step a finger on the
// pincers that drags about 30 units any way but into the finger pulls it, as a shake would; not
// before, not from elsewhere, and only once.
TEST_F(SplinterSceneTest, AFingerPullsTheSplinterOutAnyWayButIntoTheFinger)
{
    const struct {
        const char* name;
        Vec2 drag;
        bool pulls;
    } cases[] = {
        {"back along the splinter (up and left)", Vec2(-0.94f, 0.34f) * 36, true},
        {"left", {-36, 0}, true},
        {"lower left", {-26, -26}, true},
        {"up", {0, 36}, true},
        {"sideways, down and left", Vec2(-0.34f, -0.94f) * 36, true},
        {"sideways, up and right", Vec2(0.34f, 0.94f) * 36, true},
        {"into the finger", Vec2(0.94f, -0.34f) * 60, false},
        {"too short", {-20, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartRunner(320, 480);
        walkToStep(SplinterStep::Shake);
        const Vec2 thorn = onThorn();
        advance(SplinterScene::kFingerPullAfter);
        ASSERT_TRUE(s().isFingerPullEnabled());
        drag(thorn + Vec2(0, 120), thorn + Vec2(0, 120) + c.drag, 6); // away from the pincers: nothing
        EXPECT_TRUE(s().getShakeArm()->isAccelerometerEnabled()) << "a drag away from the pincers pulled";
        drag(thorn, thorn + c.drag, 6);
        EXPECT_EQ(!s().getShakeArm()->isAccelerometerEnabled(), c.pulls);
    }
}

// A pull begun before it is allowed counts from the moment it is; a second finger is never
// followed; the splinter comes out once.
TEST_F(SplinterSceneTest, AFingerDownBeforeThePullIsAllowedCountsFromThenOn)
{
    walkToStep(SplinterStep::Shake);
    const Vec2 thorn = onThorn();
    const Vec2 out(-40, 0);
    press(thorn, 0);
    for (int i = 1; i <= 6; ++i) move(thorn + out * (i / 6.0f), 0);
    EXPECT_TRUE(s().getShakeArm()->isAccelerometerEnabled()) << "pulled before the pull was allowed";
    EXPECT_FALSE(s().isFingerPullEnabled());
    advance(SplinterScene::kFingerPullAfter);
    ASSERT_TRUE(s().isFingerPullEnabled());
    move(thorn + out + Vec2(-10, 0), 0);
    EXPECT_TRUE(s().getShakeArm()->isAccelerometerEnabled()) << "the way gone before counted";

    // A second finger lands while the first pulls; only the first is followed.
    press(thorn + Vec2(10, 0), 1);
    move(thorn + Vec2(-60, 0), 1);
    EXPECT_TRUE(s().getShakeArm()->isAccelerometerEnabled()) << "the second finger pulled";
    for (int i = 1; i <= 6; ++i) move(thorn + out + Vec2(-10, 0) + Vec2(0, 36) * (i / 6.0f), 0);
    release(thorn + out, 0);
    release(thorn + Vec2(-60, 0), 1);
    EXPECT_EQ(s().getHintLayer()->getChildrenCount(), 0u);
    EXPECT_FALSE(s().getShakeArm()->isAccelerometerEnabled());
    advance(1.05f);
    EXPECT_EQ(s().getThorn()->getPosition(), Vec2(-160, 0.282f * 480));
    EXPECT_EQ(s().getSpray()->numberOfRunningActions(), 1u) << "the spray does not pulse";
    s().pullThornByFinger();
    shake();
    advance(1.05f);
    EXPECT_EQ(s().getThorn()->getPosition(), Vec2(-160, 0.282f * 480)) << "pulled twice";
}

// Pincers held on the splinter close on it after a moment (not when they only pass over it), and
// the finger that holds them is the one the pull then follows, once the pull is allowed; a second
// finger is never followed.
TEST_F(SplinterSceneTest, PincersHeldOnTheSplinterCloseAndTheirFingerPullsItOut)
{
    build();
    DraggableSprite* pincers = s().getPincers();
    const Vec2 grab = worldCentre(pincers);
    const Vec2 finger = grab + (onThorn() - worldPosition(pincers));
    holdToolAt(pincers, grab, onThorn(), 0);
    advance(0.8f * SplinterScene::kPincersCloseAfter);
    move(finger + Vec2(120, 60), 0);
    move(finger, 0);
    advance(0.5f * SplinterScene::kPincersCloseAfter);
    EXPECT_EQ(s().getStep(), SplinterStep::Pincers) << "the time over the splinter before it left counted";
    advance(0.6f * SplinterScene::kPincersCloseAfter);
    ASSERT_EQ(s().getStep(), SplinterStep::Shake);
    EXPECT_FALSE(pincers->isVisible()) << "the pincers on the desk stayed with the arms on the splinter";
    EXPECT_EQ(s().getPincersArm()->getOpacity(), 255);

    const Vec2 out(-40, 0);
    for (int i = 1; i <= 6; ++i) move(finger + out * (i / 6.0f), 0);
    EXPECT_EQ(s().getStep(), SplinterStep::Shake) << "pulled before the pull was allowed";
    advance(SplinterScene::kFingerPullAfter);
    ASSERT_TRUE(s().isFingerPullEnabled());
    press(onThorn(), 1);
    move(onThorn() + Vec2(-60, 0), 1);
    release(onThorn() + Vec2(-60, 0), 1);
    EXPECT_EQ(s().getStep(), SplinterStep::Shake) << "the second finger pulled";
    // It counts from where the finger was when the pull came.
    for (int i = 1; i <= 6; ++i) move(finger + out + Vec2(0, 36) * (i / 6.0f), 0);
    EXPECT_EQ(s().getStep(), SplinterStep::Spray) << "the finger holding the pincers did not pull";
    EXPECT_FALSE(s().getShakeArm()->isAccelerometerEnabled());
    release(finger + out + Vec2(0, 36), 0);
    EXPECT_EQ(s().getPincers(), nullptr);
    advance(1.05f);
    EXPECT_EQ(s().getThorn()->getPosition(), Vec2(-160, 0.282f * 480));
}

// The shake step's hint: after the usual idle wait the hand drags from the splinter back along it,
// the way a finger pulls.
TEST_F(SplinterSceneTest, TheShakeStepsHintShowsTheFingerPullWithTheHand)
{
    walkToStep(SplinterStep::Shake);
    GestureHint* hint = s().getGestureHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getKind(), GestureHint::Kind::Drag);
    EXPECT_EQ(hint->getFrom(), s().getThorn());
    advance(GestureHint::kWaitSeconds + 0.5f);
    EXPECT_TRUE(hint->isShowing());
}

TEST_F(SplinterSceneTest, AShakeBeforeTheFingerPullIsOfferedLeavesNoPullBehind)
{
    walkToStep(SplinterStep::Shake);
    shake();
    advance(SplinterScene::kFingerPullAfter + 1);
    EXPECT_FALSE(s().isFingerPullEnabled());
    EXPECT_EQ(s().getHintLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(s().getThorn()->getPosition(), Vec2(-160, 0.282f * 480));
}

TEST_F(SplinterSceneTest, TheWaterFadesPauseOffTheFingerAndFinishOnlyAfterTheBottleIsReleased)
{
    walkToStep(SplinterStep::Spray);
    dragToolTo(s().getSpray(), sprayGrab(), onSprayTarget(), 6, false);
    ASSERT_NE(s().getWaterEffect(), nullptr);
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(s().getWaterEffect()), nullptr);
    EXPECT_EQ(s().getWaterEffect()->getParent(), s().getSpray());
    EXPECT_EQ(s().getWaterEffect()->getZOrder(), -1);
    EXPECT_EQ(s().getStep(), SplinterStep::Spray);
    EXPECT_EQ(s().getSpray()->getScale(), 1);

    advance(0.8f); // half way
    const int half = s().getOverlay(1)->getOpacity();
    EXPECT_NEAR(half, 80, 3);
    move(onSprayTarget() + Vec2(150, 0));
    advance(0.5f);
    EXPECT_EQ(s().getOverlay(1)->getOpacity(), half) << "the fades went on off the finger";
    move(onSprayTarget());
    advance(0.5f);
    EXPECT_EQ(s().getOverlay(1)->getOpacity(), half) << "coming back during the same drag resumed the fades";
    EXPECT_NEAR(s().getOverlay(6)->getOpacity(), 255 - half * 255 / 160, 2);

    release(onSprayTarget() + Vec2(150, 0)); // anywhere
    EXPECT_EQ(s().getWaterEffect(), nullptr);
    EXPECT_EQ(s().getWaterSound(), -1);
    // Caught again on its way out, the bottle pours nothing more.
    step(3);
    dragToolTo(s().getSpray(), sprayGrab(), onSprayTarget());
    EXPECT_EQ(s().getDrops().size(), 3u);
    advance(0.85f);
    EXPECT_EQ(s().getOverlay(1)->getOpacity(), 0);
    EXPECT_EQ(s().getOverlay(2)->getOpacity(), 0);
    EXPECT_EQ(s().getOverlay(3)->getOpacity(), 0);
    EXPECT_EQ(s().getOverlay(6)->getOpacity(), 255);
    EXPECT_EQ(s().getSpray(), nullptr) << "the bottle did not leave";
    ASSERT_EQ(s().getDrops().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s().getDrops()[i]->getTag(), 5000 + i);
        EXPECT_EQ(s().getDrops()[i]->getOpacity(), 255);
        EXPECT_EQ(s().getDrops()[i]->getParent(), s().getOverlay(6));
    }
    EXPECT_EQ(s().getTissueBox()->numberOfRunningActions(), 1u);
    EXPECT_TRUE(s().isTouchEnabled());
}

TEST_F(SplinterSceneTest, WhileTheWaterRunsItsSoundPlaysEveryThreeSecondsAndStopsOnRelease)
{
    walkToStep(SplinterStep::Spray);
    audio().clearCalls();
    dragToolTo(s().getSpray(), sprayGrab(), onSprayTarget(), 6, false);
    EXPECT_EQ(plays("shui.mp3"), 1);
    advance(2.9f);
    EXPECT_EQ(plays("shui.mp3"), 1);
    advance(0.2f);
    EXPECT_EQ(plays("shui.mp3"), 2);
    // Off the finger the water keeps running, and so does its sound.
    move(onSprayTarget() + Vec2(150, 0));
    advance(3.0f);
    EXPECT_EQ(plays("shui.mp3"), 3);

    const unsigned lastId = static_cast<unsigned>(s().getWaterSound());
    release(onSprayTarget() + Vec2(150, 0));
    EXPECT_NE(std::find(audio().calls().begin(), audio().calls().end(), "stopEffect " + std::to_string(lastId)),
              audio().calls().end())
        << "the last spray sound was not stopped";
    advance(7);
    EXPECT_EQ(plays("shui.mp3"), 3);
}

TEST_F(SplinterSceneTest, ATissueThatLeavesADropBringsNoToolsAndTheNextOneFinishesTheJob)
{
    walkToStep(SplinterStep::Tissues);
    const std::vector<Vec2> drops = dropPoints();
    ASSERT_EQ(drops.size(), 3u);

    wipe((drops[0] + drops[1]) * 0.5f);
    advance(0.6f);
    EXPECT_EQ(s().getDrops()[0]->getOpacity(), 0);
    EXPECT_EQ(s().getDrops()[1]->getOpacity(), 0);
    EXPECT_EQ(s().getDrops()[2]->getOpacity(), 255);
    EXPECT_EQ(s().getTissue(), nullptr);
    EXPECT_EQ(s().getToolLayer()->getChildByTag(SplinterScene::kTissueTag), nullptr) << "the used tissue stayed";
    EXPECT_EQ(s().getTweezers()->getPosition(), Vec2(480, 160)) << "tools came with a drop left";
    EXPECT_TRUE(s().isTouchEnabled());

    wipe(drops[2]);
    advance(0.35f);
    EXPECT_FALSE(s().isTouchEnabled());
    advance(0.5f);
    EXPECT_EQ(s().getTweezers()->getPosition(), Vec2(96, 160));
    EXPECT_EQ(s().getPlaster()->getPosition(), Vec2(192, 80));
    EXPECT_EQ(s().getTissueBox()->getPosition(), Vec2(-96, 80));
    EXPECT_EQ(s().getTweezers()->numberOfRunningActions(), 1u) << "the tweezers do not pulse on arrival";

    // A touch on where the box was pulls no tissue now.
    press({240, 155});
    EXPECT_EQ(s().getTissue(), nullptr);
    release({240, 155});
}

TEST_F(SplinterSceneTest, TweezersReleasedOnTheWoundBeforeTheirFadesEndLetThemFinish)
{
    walkToStep(SplinterStep::Tweezers);
    DraggableSprite* tweezers = s().getTweezers();
    dragToolTo(tweezers, worldCentre(tweezers), onWound(), 6, false);
    EXPECT_TRUE(s().isToolOverTarget() && s().isWoundCleaned());
    advance(0.4f);
    const int early = s().getOverlay(5)->getOpacity();
    EXPECT_NEAR(early, 64, 3);
    // Off the wound the cleaning stops; back on it goes on.
    move(onWound() + Vec2(160, 0));
    advance(0.5f);
    EXPECT_EQ(s().getOverlay(5)->getOpacity(), early);
    EXPECT_FALSE(s().isToolOverTarget());
    move(onWound());
    release(onWound());
    EXPECT_FALSE(tweezers->isTouchEnabled());
    advance(1.25f);
    EXPECT_EQ(s().getOverlay(5)->getOpacity(), 255);
    EXPECT_EQ(s().getOverlay(6)->getOpacity(), 0);
    EXPECT_EQ(tweezers->getPosition(), Vec2(416, 48));
    EXPECT_EQ(s().getPlaster()->numberOfRunningActions(), 1u) << "the plaster does not pulse";
}

TEST_F(SplinterSceneTest, ThePlasterSticksOnlyAfterTheTweezersAndOnlyOnce)
{
    walkToStep(SplinterStep::Tweezers);
    DraggableSprite* plaster = s().getPlaster();
    const Vec2 home = plaster->getPosition();

    dragToolTo(plaster, worldCentre(plaster), onPlasterTarget(), 6, false);
    EXPECT_EQ(s().getPlasterPreview()->getOpacity(), 0);
    EXPECT_FALSE(s().isToolOverTarget());
    release(onPlasterTarget());
    EXPECT_EQ(plaster->getPosition(), home);
    EXPECT_EQ(plaster->numberOfRunningActions(), 0u);
    EXPECT_EQ(s().getStuckPlaster(), nullptr);
    EXPECT_FALSE(s().getNextItem()->isVisible());

    tweezers();
    dragToolTo(plaster, worldCentre(plaster), onPlasterTarget(), 6, false);
    EXPECT_EQ(s().getPlasterPreview()->getOpacity(), 165);
    release(onPlasterTarget());
    ASSERT_NE(s().getStuckPlaster(), nullptr);
    EXPECT_EQ(s().getStuckPlaster()->getParent(), s().getFinger());
    EXPECT_EQ(s().getStuckPlaster()->getZOrder(), 5);
    EXPECT_EQ(s().getPlasterPreview()->getOpacity(), 0);
    EXPECT_TRUE(s().getNextItem()->isVisible());
    advance(0.6f);
    EXPECT_EQ(s().getStuckPlaster()->getOpacity(), 255);
    EXPECT_EQ(plaster->getOpacity(), 0);

    const size_t fingerParts = s().getFinger()->getChildrenCount();
    dragToolTo(plaster, onPlasterTarget(), onPlasterTarget() + Vec2(2, 2));
    EXPECT_EQ(s().getFinger()->getChildrenCount(), fingerParts) << "a second plaster was stuck on";
}

// The spray bottle is the right part of a wide, mostly clear picture: it is taken wherever the
// bottle is drawn, its body as well as its head, and not by the clear part beside it.
TEST_F(SplinterSceneTest, TheSprayBottleIsTakenByItsBodyAsWellAsItsHead)
{
    build();
    DraggableSprite* spray = s().getSpray();
    struct Case {
        const char* name;
        Vec2 fraction; // of the picture's size
        bool taken;
    };
    const Case cases[] = {
        {"nozzle", {0.98f, 0.98f}, true},   {"head", {0.8f, 0.75f}, true},  {"body", {0.8f, 0.25f}, true},
        {"foot", {0.7f, 0.03f}, true},      {"clear part", {0.3f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 grab = world(spray, {c.fraction.x * 200, c.fraction.y * 120});
        press(grab);
        EXPECT_EQ(spray->isMoving(), c.taken);
        release(grab);
        step();
    }
}

// However fast the finger goes, the tissue stays under it and wipes every drop on its way; it
// follows only the finger that took it.
TEST_F(SplinterSceneTest, ATissueFollowsItsFingerHoweverFastAndWipesAllOnTheWay)
{
    walkToStep(SplinterStep::Tissues);
    const std::vector<Vec2> drops = dropPoints();
    ASSERT_EQ(drops.size(), 3u);
    press({240, 155}, 1);
    DraggableSprite* tissue = s().getTissue();
    ASSERT_NE(tissue, nullptr);
    // A second finger elsewhere neither takes the tissue nor lets it go.
    press({40, 420}, 2);
    move({60, 400}, 2);
    release({60, 400}, 2);
    EXPECT_EQ(s().getTissue(), tissue) << "another finger's lift let the tissue go";
    // One jump onto the first drop, one across the other two and beyond them.
    move(drops[0], 1);
    EXPECT_LT(distance(worldPosition(tissue), drops[0]), 0.01f) << "the tissue stayed behind";
    const Vec2 beyond = drops[1] + (drops[2] - drops[1]) * 1.5f;
    move(drops[1], 1);
    move(beyond, 1);
    EXPECT_LT(distance(worldPosition(tissue), beyond), 0.01f);
    release(beyond, 1);
    advance(0.4f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s().getDrops()[i]->getOpacity(), 0) << "drop " << i << " was not wiped";
    advance(0.6f);
    EXPECT_EQ(s().getTweezers()->getPosition(), Vec2(96, 160)) << "the tools did not come";
}

// The tweezers held on the wound and lifted elsewhere have not cleaned it: the cleaning goes back
// to where it started (no picture is left half faded), the plaster still waits, and the next
// stroke that ends on the wound cleans it fully.
TEST_F(SplinterSceneTest, TweezersLiftedOffTheWoundUndoTheirCleaningAndLeaveNoFadeHalfWay)
{
    walkToStep(SplinterStep::Tweezers);
    DraggableSprite* held = s().getTweezers();
    const Vec2 home = held->getPosition();
    dragToolTo(held, worldCentre(held), onWound(), 6, false);
    advance(0.5f);
    const Vec2 finger = worldCentre(held) + (onWound() + Vec2(160, 0) - worldPosition(held));
    move(finger);
    release(finger);
    EXPECT_FALSE(s().isWoundCleaned()) << "lifted elsewhere, it counts as done";
    advance(1);
    EXPECT_EQ(s().getOverlay(5)->getOpacity(), 0);
    EXPECT_EQ(s().getOverlay(6)->getOpacity(), 255);
    EXPECT_EQ(s().getOverlay(5)->numberOfRunningActions(), 0u);
    EXPECT_EQ(s().getOverlay(6)->numberOfRunningActions(), 0u);
    EXPECT_EQ(held->getPosition(), home);
    EXPECT_EQ(held->numberOfRunningActions(), 1u) << "the tweezers do not beckon again";

    DraggableSprite* plaster = s().getPlaster();
    dragToolTo(plaster, worldCentre(plaster), onPlasterTarget());
    EXPECT_EQ(s().getStuckPlaster(), nullptr) << "the plaster stuck on an uncleaned wound";

    tweezers();
    EXPECT_EQ(s().getOverlay(5)->getOpacity(), 255);
    EXPECT_EQ(s().getOverlay(6)->getOpacity(), 0);
    EXPECT_TRUE(s().isWoundCleaned());
}

// The box tapped or held again while the tissue that wiped the last drop flies out: whatever the
// timing, no tissue stays behind, and the tweezers come once.
TEST_F(SplinterSceneTest, ASecondTissueTakenWhileTheLastOneFliesOutIsNeverLeftBehind)
{
    for (int heldFrames : {0, 1, 10, 30}) {
        SCOPED_TRACE(::testing::Message() << "second tissue held " << heldFrames << " frames");
        restartRunner(640, 960);
        walkToStep(SplinterStep::Tissues);
        wipeThroughAllDrops();
        step(3);
        press({240, 155}, 1);
        step(heldFrames);
        release({240, 155}, 1);
        advance(1.5f);
        EXPECT_EQ(countSprites(s().getToolLayer(), "tool_zhijin.png"), 0) << "a tissue stayed on the desk";
        EXPECT_EQ(s().getTissue(), nullptr);
        EXPECT_EQ(s().getTweezers()->getPosition(), Vec2(96, 160));
        EXPECT_EQ(s().getTweezers()->numberOfRunningActions(), 1u);
    }
}

// A tool tapped without being moved goes on beckoning with the one pulse it had.
TEST_F(SplinterSceneTest, TappingABeckoningToolAgainAndAgainKeepsOnePulse)
{
    struct Case {
        const char* name;
        SplinterStep at;
        std::function<DraggableSprite*()> tool;
        std::function<Vec2()> grab;
    };
    const Case cases[] = {
        {"pincers", SplinterStep::Pincers, [this] { return s().getPincers(); },
         [this] { return worldCentre(s().getPincers()); }},
        {"spray", SplinterStep::Spray, [this] { return s().getSpray(); }, [this] { return sprayGrab(); }},
        {"tweezers", SplinterStep::Tweezers, [this] { return s().getTweezers(); },
         [this] { return worldCentre(s().getTweezers()); }},
        {"plaster", SplinterStep::Plaster, [this] { return s().getPlaster(); },
         [this] { return worldCentre(s().getPlaster()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartRunner(640, 960);
        walkToStep(c.at);
        DraggableSprite* tool = c.tool();
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->numberOfRunningActions(), 1u) << "not beckoning";
        for (int n = 0; n < 3; ++n) {
            tap(c.grab(), n);
            step(5);
        }
        EXPECT_EQ(tool->numberOfRunningActions(), 1u);
    }
}

TEST_F(SplinterSceneTest, TheNextButtonLeadsToTheResultScene)
{
    walkToStep(SplinterStep::Plaster);
    DraggableSprite* plaster = s().getPlaster();
    dragToolTo(plaster, worldCentre(plaster), onPlasterTarget());
    advance(0.6f);
    audio().clearCalls();
    tap(worldCentre(s().getNextItem()));
    EXPECT_EQ(plays("main_button.wav"), 1);
    step();
    EXPECT_NE(dynamic_cast<engine::SceneTransition*>(runner()->getRunningScene()), nullptr) << "no fade";
    advance(0.35f);
    EXPECT_NE(runningLayer<ResultScene>(), nullptr);
}

TEST_F(SplinterSceneTest, MissingPicturesLeaveAPlayableSceneThatDoesNotCrash)
{
    engine::FilePaths::instance()->setSearchPaths({writableDir() + "nothing/"});
    build();
    EXPECT_EQ(s().getPincers(), nullptr);
    EXPECT_NE(s().getNextItem(), nullptr) << "a plain drawn button stands in";
    for (Vec2 p : {Vec2(70, 170), Vec2(160, 240), Vec2(240, 155), Vec2(290, 410)}) {
        dragToolTo(s().getFinger(), p, p + Vec2(-30, 40));
        step();
    }
    shake();
    s().beginShakeAction();
    s().startOrResumeShakeOutFlour(s().getShakeArm());
    s().afterPourOutWater();
    s().moveInTool(nullptr);
    s().beginToPasteAnimation();
    advance(2);
}

} // namespace
