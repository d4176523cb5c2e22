// The arm blood draw: assembly per patient and screen, the swab, the needle docking the moment its
// tip reaches the mask, the tube whose target is the needle (not the mask), the blood rising frame
// by frame while drops fall, needle and tube leaving together, the plaster and the next button,
// a tool made current while held, and missing pictures.
#include "game/fixtures/SceneFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/ArmBloodDrawScene.h"
#include "game/scenekit/GestureHint.h"
#include "game/clinic/MicroscopeScene.h"
#include "game/scenekit/BackgroundLayer.h"

#include <algorithm>

using namespace clinic;
using namespace clinic::kit;

using engine::Vec2;
using Scene = ArmBloodDrawScene;

namespace {

// Stand-in sizes (see SceneFixture): arm A × B, desk d, needle n × m, tube u × v, blood U × T.
constexpr float A = 320, B = 400, D = 160, N = 60, M = 90, U = 24, T = 76;
// In scene units; it absorbs float rounding in the fractions and conversions but is far too small
// to hide a wrong position.
constexpr float kTolerance = 0.02f;

// Turns fractions of the arm picture into arm space, measured from the lower left corner.
// armPoint(0.47396, 0.62) is (0.47396 × 320, 0.62 × 400) = (151.67, 248).
Vec2 armPoint(float fx, float fy) { return {fx * A, fy * B}; }

// Matches a recorded call as one whole string, arguments and result included, wherever it stands
// in the list.
bool hasCall(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Each argument is evaluated once, into a local, so passing a call is fine. The do/while makes the
// macro a single statement that can stand after an `if`, and a failed check does not end the test.
#define EXPECT_VEC_NEAR(expected, actual)                                                                      \
    do {                                                                                                       \
        const Vec2 e_ = (expected), a_ = (actual);                                                             \
        EXPECT_NEAR(e_.x, a_.x, kTolerance) << "x of " #actual;                                                \
        EXPECT_NEAR(e_.y, a_.y, kTolerance) << "y of " #actual;                                                \
    } while (0)

} // namespace

// The step helpers build on each other: swabStep, then needleStep, then tubeStep, since a tool
// works only once the one before it has left or is in place. Each helper waits slightly longer
// than its animations, so the next tool is already current when it returns.
class ArmBloodDrawSceneTest : public SceneFixture {
protected:
    // The patient is stored before the scene is created because the arm and mask pictures are
    // chosen by that number. The result is null when the running layer is of another type, which
    // is why tests check it before going on.
    Scene* open(int patient = 1, float w = 640, float h = 960)
    {
        restartRunner(w, h);
        GameState::getGameInstance()->m_character = patient;
        GameState::getGameInstance()->m_complaint = Complaint::Diarrhoea;
        runScene(Scene::scene());
        return runningLayer<Scene>();
    }

    // Gives null for a tool that has already left the scene as well as for a node that is not
    // draggable, so fetch the pointer while the tool is still there.
    DraggableSprite* tool(Scene* scene, int tag) const
    {
        return dynamic_cast<DraggableSprite*>(scene->getToolByTag(tag));
    }

    // Presses the tool at its middle and moves the finger so that the tool's anchor goes to each
    // world point in turn; lifts the finger at the last one when `lift`.
    void dragAnchor(engine::Node* node, const std::vector<Vec2>& points, bool lift = true)
    {
        // The finger holds the middle while the scene judges the anchor, so the distance between
        // them is added to every point. For the 60 × 90 needle anchored at its top left the offset
        // is (30, −45): to bring its tip to (100, 200) the finger goes to (130, 155).
        const Vec2 grab = worldCentre(node);
        const Vec2 offset = grab - worldAnchor(node);
        press(grab);
        for (const Vec2& point : points) move(point + offset);
        // Reads the last point, so `points` must not be empty when the finger is lifted.
        if (lift) release(points.back() + offset);
    }

    // Needed because the drag helpers work in world points while the expected places are given on
    // the arm, which sits at a different height on a taller screen.
    Vec2 onArm(Scene* scene, Vec2 armSpace) const { return scene->getArm()->convertToWorldSpace(armSpace); }
    Vec2 maskCentre(Scene* scene) const { return worldCentre(scene->getTargetMask()); }

    // The steps, each played to its end.
    void swabStep(Scene* scene)
    {
        // The swab is held over the mask for the full 2 s the stains take to reach opacity 160.
        // Only then is it let go, and 0.55 s covers its way out, after which the needle is
        // current.
        dragAnchor(tool(scene, Scene::kSwabTag), {maskCentre(scene)}, false);
        advance(2.0f);
        release(maskCentre(scene));
        advance(0.55f);
    }
    // The needle docks during the drag itself, so the clock starts there: 0.5 s of sliding, 1 s of
    // pushing in, and 0.05 s to spare for the arrow and the tube's pulse to start.
    void needleStep(Scene* scene)
    {
        dragAnchor(tool(scene, Scene::kNeedleTag), {maskCentre(scene)});
        advance(1.55f);
    }
    // Drops the tube's anchor on the middle of the needle; the tube then fills for 2 s.
    void dropTubeOnNeedle(Scene* scene)
    {
        dragAnchor(tool(scene, Scene::kTubeTag), {worldCentre(scene->getToolByTag(Scene::kNeedleTag))});
    }
    void tubeStep(Scene* scene)
    {
        dropTubeOnNeedle(scene);
        // Adds up to 0.5 s for the tube's slide, 2 s of filling, 0.5 s for the needle to come out
        // and 0.5 s for both to leave, plus 0.05 s to spare.
        advance(3.55f);
    }
};

// Runs for all four patients because the arm and mask pictures carry the patient number, while
// places, z orders and tools must be the same for each.
TEST_F(ArmBloodDrawSceneTest, SceneLayersArmAndToolsAsBuilt)
{
    for (int patient = 1; patient <= 4; ++patient) {
        SCOPED_TRACE(::testing::Message() << "patient " << patient);
        Scene* scene = open(patient);
        ASSERT_NE(nullptr, scene);
        const auto& children = scene->getParent()->getChildren();
        ASSERT_EQ(7u, children.size());
        EXPECT_EQ(scene->getGestureHint(), children[6]); // over everything
        auto* background = dynamic_cast<BackgroundLayer*>(children[0]);
        ASSERT_NE(nullptr, background);
        EXPECT_EQ("bg_gebo_1.png", pictureOf(background->getBackgroundSprite()));
        EXPECT_EQ(scene, children[1]);
        EXPECT_EQ(scene->getPatientLayer(), children[2]);
        EXPECT_EQ(scene->getToolLayer(), children[3]);
        EXPECT_EQ(scene->getMenuLayer(), children[4]);
        EXPECT_EQ(scene->getStripLayer(), children[5]);
        // Background and scene share z 0, so only the order in which they were added keeps the
        // background behind. The list index and the z order are therefore both checked.
        const int layerZ[] = {0, 0, 1, 2, 3, 4, GestureHint::kZOrder};
        for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(layerZ[i], children[i]->getZOrder()) << i;

        engine::Sprite* arm = scene->getArm();
        ASSERT_NE(nullptr, arm);
        EXPECT_EQ("character_" + std::to_string(patient) + "_gb.png", pictureOf(arm));
        EXPECT_EQ(scene->getPatientLayer(), arm->getParent());
        EXPECT_EQ(Vec2(0, 1), arm->getAnchorPoint());
        // The scene is 320 units wide whatever the window, so 640 × 960 gives a height of 320 ×
        // 960 / 640 = 480. With its anchor at the top left, the arm hangs from the upper edge.
        EXPECT_EQ(Vec2(0, 480), arm->getPosition());
        EXPECT_EQ(scene->getPart(), arm);

        struct OnArm {
            engine::Sprite* node;
            std::string picture;
            int z;
            Vec2 at;
        };
        // Both stains lie on the same spot with the mask between them: z 4 is above the mask's 3
        // and z 1 below it.
        const OnArm onArm[] = {
            {scene->getTargetMask(), "character_" + std::to_string(patient) + "_gb_mask.png", 3,
             armPoint(0.27734375f, 0.59277344f)},
            {scene->getStain1(), "zys_gb_1.png", 4, armPoint(0.321615f, 0.54883f)},
            {scene->getStain2(), "zys_gb_2.png", 1, armPoint(0.321615f, 0.54883f)},
        };
        for (const OnArm& part : onArm) {
            SCOPED_TRACE(part.picture);
            ASSERT_NE(nullptr, part.node);
            EXPECT_EQ(part.picture, pictureOf(part.node));
            EXPECT_EQ(arm, part.node->getParent());
            EXPECT_EQ(part.z, part.node->getZOrder());
            EXPECT_EQ(Vec2(0, 0), part.node->getAnchorPoint());
            EXPECT_VEC_NEAR(part.at, part.node->getPosition());
        }
        // The stains are there from the start but fully transparent, so the swab has only to fade
        // them in. The mask stays opaque.
        EXPECT_EQ(0, scene->getStain1()->getOpacity());
        EXPECT_EQ(0, scene->getStain2()->getOpacity());
        EXPECT_EQ(255, scene->getTargetMask()->getOpacity());
        engine::Sprite* circle = scene->getTipCircle();
        ASSERT_NE(nullptr, circle);
        EXPECT_EQ(arm, circle->getParent());
        EXPECT_EQ(10, circle->getZOrder());
        EXPECT_VEC_NEAR(armPoint(0.4609375f, 0.634766f), circle->getPosition());
        EXPECT_EQ(0, circle->getOpacity());

        struct ToolRow {
            int tag;
            const char* picture;
            Vec2 anchor;
            Vec2 home;
            bool touches;
        };
        // Homes are measured from the lower left corner, mostly through the desk's height D. The
        // needle's is (0.6 × 320 − 60, 1.2 × 160) = (132, 192), where its top left corner, the
        // tip, must lie.
        const ToolRow tools[] = {
            {Scene::kSwabTag, "tool_niezi.png", {1, 1}, {0.35f * 320, 1.2f * D}, true},
            {Scene::kNeedleTag, "tool_zhentou.png", {0, 1}, {0.6f * 320 - N, 1.2f * D}, true},
            {Scene::kTubeTag, "tool_bloodping.png", {0, 1}, {0.55f * 320, D}, true},
            {Scene::kPlasterTag, "tool_chuangketie.png", {0.5f, 0.5f}, {0.75f * 320 + 30, 0.7f * D}, true},
        };
        // All tools have z 0, so their place in the child list alone decides which is on top.
        // Starting from the desk makes the first round check that the swab, too, is drawn over it.
        engine::Node* previous = scene->getDesk();
        for (const ToolRow& row : tools) {
            SCOPED_TRACE(row.picture);
            DraggableSprite* t = tool(scene, row.tag);
            ASSERT_NE(nullptr, t);
            EXPECT_EQ(row.picture, pictureOf(t));
            EXPECT_EQ(scene->getToolLayer(), t->getParent());
            EXPECT_EQ(0, t->getZOrder());
            EXPECT_EQ(row.anchor, t->getAnchorPoint());
            EXPECT_VEC_NEAR(row.home, t->getPosition());
            EXPECT_VEC_NEAR(row.home, scene->getToolHome(row.tag));
            EXPECT_EQ(row.touches, t->isTouchEnabled());
            EXPECT_NE(nullptr, t->getDelegate()) << "its drags reach nothing";
            // Built in table order after the desk: each is drawn over the one before.
            const auto& layer = scene->getToolLayer()->getChildren();
            EXPECT_LT(std::find(layer.begin(), layer.end(), previous), std::find(layer.begin(), layer.end(), t));
            previous = t;
        }
        // Only the current tool pulses, and the pulse is the one action it runs. The tests use the
        // action count to tell a beckoning tool from one that merely lies there.
        EXPECT_EQ(Scene::kSwabTag, scene->getCurrentTool());
        EXPECT_EQ(1u, tool(scene, Scene::kSwabTag)->numberOfRunningActions()) << "the swab beckons";
        EXPECT_EQ(0u, tool(scene, Scene::kNeedleTag)->numberOfRunningActions());
        ASSERT_NE(nullptr, scene->getNextItem());
        EXPECT_FALSE(scene->getNextItem()->isVisible());
    }
}

TEST_F(ArmBloodDrawSceneTest, OnATallScreenTheArmHangsFromTheTopAndTheToolsLieOnTheDesk)
{
    Scene* scene = open(3, 720, 1280);
    ASSERT_NE(nullptr, scene);
    // The width stays 320 units, so the height becomes 320 × 1280 / 720 = 568.9 instead of 480.
    // The arm moves up with the top edge, while the tools keep the same homes because those are
    // measured from the bottom.
    const float top = 320.0f * 1280 / 720;
    EXPECT_VEC_NEAR(Vec2(0, top), worldAnchor(scene->getArm()));
    EXPECT_VEC_NEAR(Vec2(0.35f * 320, 1.2f * D), worldAnchor(tool(scene, Scene::kSwabTag)));
    // The whole step still works there: the swab over the elbow starts the stains.
    dragAnchor(tool(scene, Scene::kSwabTag), {maskCentre(scene)}, false);
    advance(1.0f);
    // A second of swabbing gives about half of 160, so 60 is passed with room to spare and the
    // check does not depend on single frames.
    EXPECT_GT(scene->getStain2()->getOpacity(), 60);
    release(maskCentre(scene));
}

TEST_F(ArmBloodDrawSceneTest, SwabStainsTheElbowThenLeavesAndTheNeedleBeckons)
{
    Scene* scene = open();
    DraggableSprite* swab = tool(scene, Scene::kSwabTag);
    // On its way the tip circle shows where to go.
    dragAnchor(swab, {{40, 300}}, false);
    EXPECT_EQ(255, scene->getTipCircle()->getOpacity());
    // The finger is still down, so this continues the same drag. The offset is worked out afresh
    // from where the swab is now, and it puts the anchor, not the middle, on the mask.
    move(maskCentre(scene) + (worldCentre(swab) - worldAnchor(swab)));
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
    advance(1.0f);
    const uint8_t halfway = scene->getStain1()->getOpacity();
    // The stains take 2 s to reach 160, so 1 s gives 80; the margin of 3 allows for the time being
    // cut into frames.
    EXPECT_NEAR(80, halfway, 3);
    EXPECT_EQ(halfway, scene->getStain2()->getOpacity());

    // Once the swab has worked, letting go does not send it home: it takes no more touches and
    // leaves on its own in about half a second. At 0.45 s it is still the current tool, at 0.55 s
    // it is gone.
    release(worldCentre(swab));
    EXPECT_FALSE(swab->isTouchEnabled());
    advance(0.45f);
    EXPECT_EQ(Scene::kSwabTag, scene->getCurrentTool()) << "the needle waits until the swab has left";
    advance(0.1f);
    EXPECT_EQ(nullptr, scene->getToolByTag(Scene::kSwabTag));
    EXPECT_EQ(nullptr, scene->getToolLayer()->getChildByTag(Scene::kSwabTag));
    EXPECT_EQ(Scene::kNeedleTag, scene->getCurrentTool());
    EXPECT_EQ(1u, tool(scene, Scene::kNeedleTag)->numberOfRunningActions());
    advance(0.5f);
    // The stains have had 1 + 0.45 + 0.1 + 0.5 = 2.05 s by now. Reaching the full 160 shows that
    // their fade runs on after the swab is released and even after it is removed.
    EXPECT_EQ(160, scene->getStain1()->getOpacity());
    EXPECT_EQ(160, scene->getStain2()->getOpacity());
}

TEST_F(ArmBloodDrawSceneTest, NeedleDocksTheMomentItsTipReachesTheMaskSlidesAndIsPushedIn)
{
    Scene* scene = open();
    swabStep(scene);
    DraggableSprite* needle = tool(scene, Scene::kNeedleTag);
    const engine::Rect mask = worldBox(scene->getTargetMask());
    // Both points lie at half the mask's height, so only x decides. Two units on either side of
    // the left edge pin docking to the tip entering the box, not to the needle's middle or to the
    // finger being lifted.
    const Vec2 justOutside(mask.getMinX() - 2, mask.getMidY());
    const Vec2 justInside(mask.getMinX() + 2, mask.getMidY());
    dragAnchor(needle, {justOutside}, false);
    EXPECT_EQ(scene->getToolLayer(), needle->getParent());
    EXPECT_EQ(255, scene->getTipCircle()->getOpacity());
    move(justInside + (worldCentre(needle) - worldAnchor(needle)));
    ASSERT_EQ(scene->getArm(), needle->getParent());
    EXPECT_EQ(Scene::kNeedleOnArmZ, needle->getZOrder());
    EXPECT_EQ(Scene::kNeedleTag, needle->getTag());
    EXPECT_FALSE(needle->isTouchEnabled());
    EXPECT_FALSE(scene->isFreshDrag());
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
    // Docking gives the needle a new parent, so its position has to be converted into arm space at
    // that moment. Without that it would jump on screen before its slide begins.
    EXPECT_VEC_NEAR(justInside, worldAnchor(needle)); // it stays where it was on screen

    // The finger goes on; the needle does not follow, and lifting it sends nothing home.
    move({300, 100});
    release({300, 100});
    EXPECT_VEC_NEAR(justInside, worldAnchor(needle));
    advance(0.5f);
    // The slide to the place of the puncture takes 0.5 s and ends at (151.67, 246.09) on the arm.
    // The arrow must not exist yet, because it belongs to the end of the push.
    EXPECT_VEC_NEAR(armPoint(0.47396f, 0.6152344f), needle->getPosition());
    EXPECT_EQ(nullptr, scene->getTipArrow());
    advance(0.5f);
    // Halfway through the push: up and to the left.
    EXPECT_VEC_NEAR(armPoint((0.47396f + 0.41146f) / 2, (0.6152344f + 0.6875f) / 2), needle->getPosition());
    EXPECT_EQ(Scene::kNeedleTag, scene->getCurrentTool());
    // With this the clock stands at 1.52 s, just past 0.5 s of slide and 1 s of push. The needle
    // stays the current tool until the push is over, and only then do the arrow and the tube's
    // turn come.
    advance(0.52f);
    EXPECT_VEC_NEAR(armPoint(0.41146f, 0.6875f), needle->getPosition());

    // The tip arrow on the needle, invisible until the tube is dragged; the tube beckons.
    engine::Sprite* arrow = scene->getTipArrow();
    ASSERT_NE(nullptr, arrow);
    EXPECT_EQ("tip_jiantou.png", pictureOf(arrow));
    EXPECT_EQ(needle, arrow->getParent());
    EXPECT_EQ(Scene::kTipArrowZ, arrow->getZOrder());
    EXPECT_FLOAT_EQ(-35, arrow->getRotation());
    EXPECT_EQ(Vec2(0.5f, 1), arrow->getAnchorPoint());
    EXPECT_EQ(0, arrow->getOpacity());
    EXPECT_EQ(Scene::kTubeTag, scene->getCurrentTool());
    EXPECT_EQ(1u, tool(scene, Scene::kTubeTag)->numberOfRunningActions());
}

TEST_F(ArmBloodDrawSceneTest, TipArrowGlidesOverAndOverTowardsThePort)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    engine::Sprite* arrow = scene->getTipArrow();
    ASSERT_NE(nullptr, arrow);
    // Sampled just after each restart and halfway through a glide, over several glides.
    for (int glide = 0; glide < 3; ++glide) {
        SCOPED_TRACE(glide);
        const Vec2 from(0.8f * N, 0.1f * M), to(0.75f * N, 0.155f * M);
        advance(0.25f);
        EXPECT_NEAR((from.x + to.x) / 2, arrow->getPositionX(), 0.4f);
        EXPECT_NEAR((from.y + to.y) / 2, arrow->getPositionY(), 0.4f);
        advance(0.25f);
    }
    // Still a single action after several rounds: the glide repeats itself and does not pile up a
    // new action for every restart.
    EXPECT_EQ(1u, arrow->numberOfRunningActions());
}

TEST_F(ArmBloodDrawSceneTest, TubeTargetsTheNeedleNotTheMaskAndShowsTheArrowWhileDragged)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    DraggableSprite* tube = tool(scene, Scene::kTubeTag);
    engine::Sprite* arrow = scene->getTipArrow();
    ASSERT_NE(nullptr, arrow);

    // On the elbow, beside the needle (the mask's left end lies outside the needle's box).
    const engine::Sprite* mask = scene->getTargetMask();
    // With the mask 110 × 36 and anchored at its lower left, this is (99.75, 255.11) on the arm.
    // The needle's box begins at x = 131.67, so the point is on the mask but 32 units clear of the
    // needle.
    const Vec2 beside = onArm(scene, mask->getPosition() + Vec2(0.1f * 110, 0.5f * 36));
    dragAnchor(tube, {beside}, false);
    EXPECT_EQ(255, arrow->getOpacity());
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity()) << "the tube does not use the tip circle";
    // Releases the finger where it already is, worked out from the tube's own place, so the tube
    // does not move once more before it is dropped.
    release(beside + (worldCentre(tube) - worldAnchor(tube)));
    EXPECT_EQ(0, arrow->getOpacity());
    EXPECT_EQ(scene->getToolLayer(), tube->getParent());
    advance(0.32f);
    // A miss flies the tool home within 0.32 s. As the tube is the current tool, its pulse starts
    // again on arrival, and it must be one pulse only.
    EXPECT_VEC_NEAR(scene->getToolHome(Scene::kTubeTag), tube->getPosition());
    EXPECT_EQ(1u, tube->numberOfRunningActions()) << "it beckons again";

    // Anywhere else as well.
    dragAnchor(tube, {{300, 300}});
    EXPECT_EQ(0, arrow->getOpacity());
    advance(0.32f);

    // Onto the needle: it docks there, and the arrow goes for good.
    engine::Node* needle = scene->getToolByTag(Scene::kNeedleTag);
    const Vec2 onNeedle = worldCentre(needle);
    dragAnchor(tube, {onNeedle}, false);
    ASSERT_EQ(needle, tube->getParent());
    EXPECT_EQ(Scene::kTubeOnNeedleZ, tube->getZOrder());
    EXPECT_EQ(Scene::kTubeTag, tube->getTag());
    EXPECT_FALSE(tube->isTouchEnabled());
    EXPECT_EQ(nullptr, scene->getTipArrow());
    // Checks the needle's children as well as the getter, since a cleared pointer alone would not
    // prove that the sprite has left the scene.
    EXPECT_EQ(0, countSprites(needle, "tip_jiantou.png"));
    EXPECT_VEC_NEAR(onNeedle, worldAnchor(tube));
    release(onNeedle);
    advance(0.5f);
    // The tube is now a child of the needle, so its end position is in needle space: (0.71 × 60,
    // 0.155 × 90) = (42.6, 13.95), reached after a slide of 0.5 s.
    EXPECT_VEC_NEAR(Vec2(0.71f * N, 0.155f * M), tube->getPosition());
}

// The swab is still current, so the tube can be dragged but has no target: neither the circle nor
// the arrow shows, and being over the mask does not dock it. Back home it runs no action, unlike a
// current tool, which would pulse again.
TEST_F(ArmBloodDrawSceneTest, TubePickedUpBeforeTheNeedleIsInShowsNothingAndGoesHome)
{
    Scene* scene = open();
    DraggableSprite* tube = tool(scene, Scene::kTubeTag);
    dragAnchor(tube, {maskCentre(scene)}, false);
    EXPECT_EQ(nullptr, scene->getTipArrow());
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
    EXPECT_EQ(scene->getToolLayer(), tube->getParent());
    release(worldCentre(tube));
    advance(0.32f);
    EXPECT_VEC_NEAR(scene->getToolHome(Scene::kTubeTag), tube->getPosition());
    EXPECT_EQ(0u, tube->numberOfRunningActions()) << "it only lies on the desk";
    EXPECT_EQ(Scene::kSwabTag, scene->getCurrentTool());
}

TEST_F(ArmBloodDrawSceneTest, BloodRisesFrameByFrameWhileDropsFall)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    DraggableSprite* tube = tool(scene, Scene::kTubeTag);
    dropTubeOnNeedle(scene);
    // The tube has docked but is still sliding; the blood and the drop are created only when that
    // 0.5 s slide ends.
    EXPECT_EQ(nullptr, scene->getBloodFill());
    advance(0.5f);

    engine::Sprite* fill = scene->getBloodFill();
    engine::Sprite* drop = scene->getBloodDrop();
    ASSERT_NE(nullptr, fill);
    ASSERT_NE(nullptr, drop);
    EXPECT_EQ(tube, fill->getParent());
    EXPECT_EQ(Scene::kBloodZ, fill->getZOrder());
    EXPECT_EQ(Vec2(0, 0), fill->getAnchorPoint());
    EXPECT_EQ(Vec2(0, 0), fill->getPosition());
    EXPECT_EQ("tool_blood.png", pictureOf(fill));
    EXPECT_EQ("xuedi.png", pictureOf(drop));
    EXPECT_EQ(tube, drop->getParent());
    EXPECT_EQ(Scene::kBloodZ, drop->getZOrder());
    EXPECT_EQ(Vec2(0.5f, 1), drop->getAnchorPoint());

    // Frame i (1 to 10) shows the lowest base + i·step of the picture, from (i − 1) × 0.2 s on.
    const float base = 0.123f * T, step = 0.3846f * T / 10;
    // Each sample lies 0.05 s past a frame change, clear of the boundary. At 1.05 s five changes
    // of 0.2 s have passed, so frame 6 shows: 9.348 + 6 × 2.923 = 26.89 of the picture's 76 units.
    const struct {
        float after; // seconds since the fill started
        int frame;
    } samples[] = {{0.05f, 1}, {0.25f, 2}, {1.05f, 6}, {1.85f, 10}};
    float elapsed = 0;
    for (const auto& sample : samples) {
        SCOPED_TRACE(::testing::Message() << sample.after << " s");
        // advance() adds to the time already played, so only the difference from the previous
        // sample is passed on.
        advance(sample.after - elapsed);
        elapsed = sample.after;
        const float height = base + sample.frame * step;
        EXPECT_NEAR(height, fill->getContentSize().height, kTolerance);
        EXPECT_NEAR(U, fill->getContentSize().width, kTolerance);
        const engine::Rect rect = fill->getTextureRect();
        // Texture rows are counted from the top, so showing the lowest 26.89 units means starting
        // at row 76 − 26.89 = 49.11. If the origin stayed at 0, the top of the picture would
        // appear instead.
        EXPECT_NEAR(T - height, rect.origin.y, kTolerance) << "the lowest part of the picture";
        EXPECT_NEAR(0, rect.origin.x, kTolerance);
    }
    EXPECT_NEAR(0.5076f * T, base + 10 * step, 0.01f);
    // One drop sprite serves the whole filling: it is still the same node that was there at the
    // start.
    ASSERT_EQ(drop, scene->getBloodDrop());
}

// The drop starts at (5.28, 61.97) in the tube and travels 9 − 18.71 = −9.71 units, straight down.
// After 0.2 s it is half way, at y 57.11 and scale 0.5, and the same values must come back in each
// 0.4 s cycle.
TEST_F(ArmBloodDrawSceneTest, EachDropFormsUnderTheStopperAndFallsIn04Seconds)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    dropTubeOnNeedle(scene);
    // The tube's slide: the drop starts with the frame that ends it.
    advance(0.5f);
    engine::Sprite* drop = scene->getBloodDrop();
    ASSERT_NE(nullptr, drop);
    const Vec2 from(0.22f * U, 0.815385f * T);
    const float fall = 9 - 0.246154f * T;
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        advance(0.2f);
        EXPECT_NEAR(from.x, drop->getPositionX(), kTolerance);
        EXPECT_NEAR(from.y + fall / 2, drop->getPositionY(), 0.3f);
        EXPECT_NEAR(0.5f, drop->getScale(), 0.05f);
        advance(0.2f);
    }
}

TEST_F(ArmBloodDrawSceneTest, FullTubeLeavesWithTheNeedleAndThePlasterBeckons)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    DraggableSprite* tube = tool(scene, Scene::kTubeTag);
    DraggableSprite* needle = tool(scene, Scene::kNeedleTag);
    // The scene lets go of both tools during this test. These references keep the nodes alive so
    // that getParent() can still be asked at the end.
    engine::RefPtr<engine::Node> keepTube(tube), keepNeedle(needle);
    dropTubeOnNeedle(scene);
    // Slide and filling take 2.5 s; the extra 0.02 s makes sure that the step which ends the
    // filling has run.
    advance(0.5f + 2.0f + 0.02f);
    // Filled: the drop is gone, the blood stays at its last frame, the needle comes back out.
    EXPECT_EQ(nullptr, scene->getBloodDrop());
    ASSERT_NE(nullptr, scene->getBloodFill());
    EXPECT_NEAR(0.5076f * T, scene->getBloodFill()->getContentSize().height, 0.01f);
    EXPECT_EQ(0u, scene->getBloodFill()->numberOfRunningActions());
    // The tube stays current while it travels out with the needle, so the plaster does not beckon
    // until both have gone.
    EXPECT_EQ(Scene::kTubeTag, scene->getCurrentTool());
    // It slides back out in 0.5 s…
    advance(0.25f);
    // The samples come 0.02 s late because of the earlier margin. Over a 0.5 s slide of 20 units
    // in x and 28.9 in y that is about 0.8 and 1.2 units, which the wider tolerances of 1 and 1.5
    // cover.
    EXPECT_NEAR((0.47396f + 0.41146f) / 2 * A, needle->getPositionX(), 1.0f);
    EXPECT_NEAR((0.6152344f + 0.6875f) / 2 * B, needle->getPositionY(), 1.5f);
    // …and leaves to the left in 0.5 s with the tube on it.
    advance(0.5f);
    // The needle has been leaving for 0.27 s. It must have covered over 30 % of the way from x =
    // 151.67 to −60, where its whole width is past the left edge, so x has to be below 88.2. Its
    // height stays as it was.
    EXPECT_LT(needle->getPositionX(), 0.47396f * A - 0.3f * (0.47396f * A + N));
    EXPECT_NEAR(0.6152344f * B, needle->getPositionY(), kTolerance);
    EXPECT_EQ(scene->getArm(), needle->getParent());
    EXPECT_EQ(needle, tube->getParent());
    // Brings the time since the filling ended to 1.07 s, past the 0.5 s out and the 0.5 s away.
    // Removing the needle takes the tube along, and both must also be gone from the lookup by tag.
    advance(0.3f);
    EXPECT_EQ(nullptr, needle->getParent());
    EXPECT_EQ(nullptr, tube->getParent());
    EXPECT_EQ(nullptr, scene->getToolByTag(Scene::kNeedleTag));
    EXPECT_EQ(nullptr, scene->getToolByTag(Scene::kTubeTag)) << "the tube never comes back to the desk";
    EXPECT_EQ(nullptr, scene->getToolLayer()->getChildByTag(Scene::kTubeTag));
    EXPECT_EQ(nullptr, scene->getArm()->getChildByTag(Scene::kNeedleTag));
    EXPECT_EQ(nullptr, scene->getBloodFill());
    EXPECT_EQ(Scene::kPlasterTag, scene->getCurrentTool());
    EXPECT_EQ(1u, tool(scene, Scene::kPlasterTag)->numberOfRunningActions());
    EXPECT_EQ(0, scene->getTipCircle()->getOpacity());
}

// The plaster works as soon as it touches the mask, with the finger still down. It takes the tip
// circle off the arm altogether instead of hiding it, since no later tool needs it.
TEST_F(ArmBloodDrawSceneTest, PlasterRemovesTheTipCircleAtOnceAndTheNextButtonFollowsItsSlide)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    tubeStep(scene);
    DraggableSprite* plaster = tool(scene, Scene::kPlasterTag);
    dragAnchor(plaster, {maskCentre(scene)}, false);
    EXPECT_EQ(nullptr, scene->getTipCircle());
    EXPECT_EQ(0, countSprites(scene->getArm(), "tip_yuanquan.png"));
    EXPECT_EQ(scene->getArm(), plaster->getParent());
    EXPECT_EQ(Scene::kPlasterOnArmZ, plaster->getZOrder());
    EXPECT_FALSE(plaster->isTouchEnabled());
    release(maskCentre(scene));

    // The turn to 15 degrees is finished by 0.3 s, before the 0.5 s slide is. The next button
    // waits for the slide: hidden at 0.45 s, visible at 0.52 s.
    advance(0.3f);
    EXPECT_NEAR(15, plaster->getRotation(), 0.01f);
    EXPECT_FALSE(scene->getNextItem()->isVisible());
    advance(0.15f);
    EXPECT_FALSE(scene->getNextItem()->isVisible());
    advance(0.07f);
    EXPECT_VEC_NEAR(armPoint(0.47396f, 0.62f), plaster->getPosition());
    EXPECT_TRUE(scene->getNextItem()->isVisible());

    // The next button: the click, then the microscope through a 0.3 s fade.
    audio().clearCalls();
    tapNode(scene->getNextItem());
    EXPECT_TRUE(hasCall(audio().calls(), "playEffect main_button.wav -> 1"));
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<MicroscopeScene>());
}

// The button exists from the start and is merely invisible, so a tap on its place could reach it.
// After the length of a fade the very same scene must still be running.
TEST_F(ArmBloodDrawSceneTest, NextButtonCannotBePressedBeforeTheEnd)
{
    Scene* scene = open();
    ASSERT_NE(nullptr, scene->getNextItem());
    tapNode(scene->getNextItem());
    waitFade(0.3f);
    EXPECT_EQ(scene, runningLayer<Scene>());
    EXPECT_EQ(nullptr, runningLayer<MicroscopeScene>());
}

TEST_F(ArmBloodDrawSceneTest, AToolMadeCurrentWhileHeldBeckonsOnlyOnceItIsPutDown)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    dropTubeOnNeedle(scene);
    // 2.6 s after docking, the tube has slid and filled for 2.5 s and the needle has been coming
    // out for 0.1 s, so the plaster is not yet current when it is picked up.
    advance(2.6f);
    // The player picks up the plaster while the needle is on its way out.
    DraggableSprite* plaster = tool(scene, Scene::kPlasterTag);
    dragAnchor(plaster, {{250, 140}}, false);
    // At 3.6 s the needle and tube have left, which takes 3.5 s, so the plaster's turn comes while
    // the finger still holds it. Its pulse has to wait, or it would run during the drag and be
    // doubled on the return home.
    advance(1.0f);
    ASSERT_EQ(Scene::kPlasterTag, scene->getCurrentTool());
    EXPECT_EQ(0u, plaster->numberOfRunningActions()) << "no pulse while held";
    release({250, 140});
    advance(0.32f);
    EXPECT_VEC_NEAR(scene->getToolHome(Scene::kPlasterTag), plaster->getPosition());
    EXPECT_EQ(1u, plaster->numberOfRunningActions()) << "one pulse, not two";
}

// Whether a tool may work is decided while it moves, not when it is picked up. This drag began
// before the plaster's turn, yet reaching the mask docks it without the finger being lifted first.
TEST_F(ArmBloodDrawSceneTest, HeldToolThatBecomesCurrentWorksOnItsTarget)
{
    Scene* scene = open();
    swabStep(scene);
    needleStep(scene);
    dropTubeOnNeedle(scene);
    advance(2.6f);
    DraggableSprite* plaster = tool(scene, Scene::kPlasterTag);
    dragAnchor(plaster, {{250, 140}}, false);
    advance(1.0f);
    ASSERT_EQ(Scene::kPlasterTag, scene->getCurrentTool());
    move(maskCentre(scene) + (worldCentre(plaster) - worldAnchor(plaster)));
    EXPECT_EQ(scene->getArm(), plaster->getParent());
    advance(0.52f);
    EXPECT_TRUE(scene->getNextItem()->isVisible());
}

// Each picture belongs to a node that some step fades, moves or fills. The step has to end in its
// usual time without that node, because the helpers wait no longer than usual and the next tool
// would not be current.
TEST_F(ArmBloodDrawSceneTest, MissingPicturesLeaveTheirNodesOutAndTheStepsGoOn)
{
    for (const char* hidden : {"tool_blood.png", "xuedi.png", "tip_jiantou.png", "zys_gb_1.png", "tip_yuanquan.png"}) {
        SCOPED_TRACE(hidden);
        hidePictures({hidden});
        Scene* scene = open();
        ASSERT_NE(nullptr, scene);
        swabStep(scene);
        needleStep(scene);
        tubeStep(scene);
        EXPECT_EQ(Scene::kPlasterTag, scene->getCurrentTool()) << "the tube step ended";
        dragAnchor(tool(scene, Scene::kPlasterTag), {maskCentre(scene)});
        advance(0.52f);
        EXPECT_TRUE(scene->getNextItem()->isVisible());
    }
}

TEST_F(ArmBloodDrawSceneTest, WithoutTheArmOrTheNeedleNothingBreaks)
{
    hidePictures({"character_1_gb.png"});
    Scene* scene = open();
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(nullptr, scene->getArm());
    EXPECT_EQ(nullptr, scene->getTipCircle());
    DraggableSprite* swab = tool(scene, Scene::kSwabTag);
    // Mask and circle hang on the arm, so without it the swab has no target. It flies home from
    // wherever it is dropped and stays the current tool, leaving the scene waiting without a
    // crash.
    dragAnchor(swab, {{150, 330}});
    advance(0.32f);
    EXPECT_VEC_NEAR(scene->getToolHome(Scene::kSwabTag), swab->getPosition());
    EXPECT_EQ(Scene::kSwabTag, scene->getCurrentTool());

    // Without the needle's picture an unseen needle plays its step, and the tube, which nobody
    // could aim at it, plays its own: the plaster comes.
    hidePictures({"tool_zhentou.png"});
    scene = open();
    ASSERT_NE(nullptr, scene);
    ASSERT_TRUE(scene->isStandIn(scene->getToolByTag(Scene::kNeedleTag)));
    // This aims at the mask, so the arm has to be there again: the second hidePictures call names
    // only the needle's picture.
    swabStep(scene);
    // No touch happens in this time. Six seconds cover the needle's 1.5 s and the tube's 3.5 s one
    // after the other, so both steps must run and clear away their tools by themselves.
    advance(6);
    EXPECT_EQ(Scene::kPlasterTag, scene->getCurrentTool());
    EXPECT_EQ(nullptr, scene->getToolByTag(Scene::kNeedleTag));
    EXPECT_EQ(nullptr, scene->getToolByTag(Scene::kTubeTag));
    dragAnchor(tool(scene, Scene::kPlasterTag), {maskCentre(scene)});
    advance(0.52f);
    EXPECT_TRUE(scene->getNextItem()->isVisible());
}
