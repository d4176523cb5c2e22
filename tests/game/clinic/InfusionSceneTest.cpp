// The infusion: assembly and layout by complaint, the slide-in, the drip loop, tissues that go back
// or are thrown away, wiping the nose and the sweat beads, the ice pack, the way on.
#include "game/fixtures/SceneFixture.h"
#include "game/scenekit/GestureHint.h"

#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/ResultScene.h"
#include "game/clinic/InfusionScene.h"

#include <cmath>

using namespace clinic;
using namespace clinic::kit;

using engine::Vec2;

namespace {
// Stand-in sizes: desk 320 × 160 (d), tissue box 80 wide (k), ice pack 80 × 40 (i), body 200 × 400,
// bottle 64 × 200, drop 8 × 12, tissue 16 × 16.
constexpr float d = 160, k = 80, i = 80;

::testing::AssertionResult near(Vec2 expected, Vec2 actual, float tolerance = 1e-3f)
{
    // The tolerance bounds the straight-line distance between the points, not each coordinate on
    // its own.
    if (distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got (" << actual.x
                                         << ", " << actual.y << ")";
}
} // namespace

// Each test builds the scene through infuse, then drives it only with touches and frames. Time
// moves only when frame is called, so positions and opacities in mid-action can be checked
// exactly.
class InfusionSceneTest : public SceneFixture {
protected:
    // The patient and complaint go into the shared GameState before InfusionScene::scene() runs,
    // because the scene is assembled from them: 2 and 1 give the picture character_2_shenti_1.png.
    // The runner is restarted first, so a test may call this several times. Fetch node pointers
    // anew after each call.
    InfusionScene* infuse(int patient, int complaint)
    {
        restartRunner(640, 960);
        GameState::getGameInstance()->m_character = patient;
        GameState::getGameInstance()->m_complaint = complaintFromNumber(complaint);
        runScene(InfusionScene::scene());
        return runningLayer<InfusionScene>();
    }
    // A finger from `from` to `to` in steps of at most 4 units (the tissue is 16 wide).
    void glide(Vec2 from, Vec2 to, int finger = 0)
    {
        // Sends only moves, so the caller presses before and releases after. A length of 40 gives
        // 10 steps of 4. With equal points the minimum of 1 still sends one move, at the target.
        const float length = distance(from, to);
        const int steps = std::max(1, int(std::ceil(length / 4)));
        for (int n = 1; n <= steps; ++n) move(from + (to - from) * (float(n) / steps), finger);
    }
};

TEST_F(InfusionSceneTest, ColdLayout)
{
    InfusionScene* scene = infuse(2, 1);
    ASSERT_NE(nullptr, scene);
    const auto& children = scene->getParent()->getChildren();
    // The size is asserted first because the checks below index up to children[7].
    ASSERT_EQ(8u, children.size());
    EXPECT_EQ(scene->getGestureHint(), children[7]); // over everything
    const engine::Node* layers[] = {scene->getBodyLayer(), scene->getPatientLayer(), scene->getToolLayer(),
                                    scene->getMenuLayer(), scene->getStripLayer()};
    // The body and patient layers share z 1, so their place in the child list is checked as well
    // as the z value.
    const int zs[] = {1, 1, 2, 3, 4};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(layers[n], children[2 + n]) << "layer " << n;
        EXPECT_EQ(zs[n], layers[n]->getZOrder()) << "layer " << n;
    }

    engine::Sprite* body = scene->getBody();
    ASSERT_NE(nullptr, body);
    EXPECT_EQ("character_2_shenti_1.png", pictureOf(body));
    EXPECT_EQ(2, body->getZOrder());
    // The 200-wide body is centred on the 320-wide screen: 160 - 100 = 60. Its lowest 50 units lie
    // below the screen.
    EXPECT_TRUE(near({60, -50}, worldBox(body).origin));
    EXPECT_EQ(&PatientFaceRig::infusionStyle(), &scene->getFaceRig()->getStyle());
    EXPECT_NE(nullptr, scene->getFaceRig()->m_nose);
    EXPECT_TRUE(scene->getSweatBeads().empty());

    engine::Sprite* bottle = scene->getDripBottle();
    ASSERT_NE(nullptr, bottle);
    // 32 and 100 are half the bottle's width and height, so a bottle placed by its centre touches
    // the left edge and leaves 50 units free above it.
    EXPECT_TRUE(near({32, 480 - 100 - 50}, bottle->getPosition()));
    ASSERT_NE(nullptr, scene->getDripLiquid());
    EXPECT_EQ(-1, scene->getDripLiquid()->getZOrder());
    EXPECT_TRUE(near({0, 0.814583f * 200}, scene->getDripLiquid()->getPosition()));
    EXPECT_EQ(-1, scene->getDripDrop()->getZOrder());
    // Anchored at its top centre, the drop grows downwards from the spout while its position stays
    // put.
    EXPECT_EQ(Vec2(0.5f, 1), scene->getDripDrop()->getAnchorPoint());

    EXPECT_TRUE(scene->getNextItem()->isVisible());
    engine::Sprite* mark = scene->getForeheadMark();
    ASSERT_NE(nullptr, mark);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(body, mark->getParent());
    // The place is a fraction of the body's size and differs by patient: here 0.5 × 200 = 100
    // across, while the ice pack ends at 0.48 × 200 = 96 on patient 1.
    EXPECT_TRUE(near({100, 0.81f * 400}, mark->getPosition()));
    // Both start off the right edge of the desk.
    EXPECT_TRUE(near({320 + 0.5f * k, 0.7f * d}, scene->getTissueBox()->getPosition()));
    // This comes to 320 + 88 + 48 = 456. The box covers 320 to 400 and the pack 416 to 496, so
    // both are wholly off the 320-wide desk with a gap of 16 between them.
    EXPECT_TRUE(near({320 + 1.1f * k + 0.6f * i, 0.7f * d}, scene->getIcePack()->getPosition()));
    EXPECT_EQ(scene->getDesk(), scene->getTissueBox()->getParent());
    EXPECT_EQ(InfusionScene::kTissueBoxTag, scene->getTissueBox()->getTag());
    EXPECT_EQ(InfusionScene::kIcePackTag, scene->getIcePack()->getTag());
}

TEST_F(InfusionSceneTest, ColdSlidesBoxAndIcePackInAndThePackCannotBeTakenMeanwhile)
{
    InfusionScene* scene = infuse(1, 1);
    frame(0.25f);
    // The slide-in takes 0.5 s, so this is its middle. The pack's current centre is read for the
    // tap, which must neither pick the pack up nor stop it from arriving.
    EXPECT_FALSE(scene->getIcePack()->isTouchEnabled());
    const Vec2 pack = worldCentre(scene->getIcePack());
    tap(pack);
    frame(0.25f);
    // At rest the box centre is at 120 and the pack centre at 200, so their edges meet at the
    // middle of the desk, 160.
    EXPECT_TRUE(near({0.5f * 320 - 0.5f * k, 0.7f * d}, scene->getTissueBox()->getPosition()));
    EXPECT_TRUE(near({0.5f * 320 + 0.5f * i, 0.7f * d}, scene->getIcePack()->getPosition()));
    EXPECT_TRUE(scene->getIcePack()->isTouchEnabled());
}

TEST_F(InfusionSceneTest, DiarrhoeaSlidesOnlyTheBoxInAndShowsFiveBeads)
{
    InfusionScene* scene = infuse(1, 4);
    EXPECT_EQ("character_1_shenti_4.png", pictureOf(scene->getBody()));
    // With this complaint the face has no nose node and the body no forehead mark, so code shared
    // by both complaints must expect null from either.
    EXPECT_EQ(nullptr, scene->getFaceRig()->m_nose);
    EXPECT_EQ(nullptr, scene->getForeheadMark());
    frame(0.5f);
    EXPECT_TRUE(near({0.45f * 320, 0.7f * d}, scene->getTissueBox()->getPosition()));
    // The pack exists here too, but stays parked at 456 with its touches off.
    EXPECT_TRUE(near({320 + 1.1f * k + 0.6f * i, 0.7f * d}, scene->getIcePack()->getPosition()));
    EXPECT_FALSE(scene->getIcePack()->isTouchEnabled());

    // Patient 1's beads, with brows 30 (left) and 28 (right) wide on a 200 × 400 body.
    const Vec2 beads[] = {{0.35625f * 200 + 15, 0.76f * 400}, {0.48f * 200, 0.7f * 400},
                          {0.525f * 200 + 14, 0.75f * 400}, {0.36f * 200, 0.6f * 400},
                          {0.6f * 200, 0.55f * 400}};
    ASSERT_EQ(5u, scene->getSweatBeads().size());
    for (int n = 0; n < 5; ++n) {
        engine::Sprite* bead = scene->getSweatBeads()[n].get();
        EXPECT_EQ("character_1_hanzhu.png", pictureOf(bead));
        EXPECT_EQ(scene->getBody(), bead->getParent());
        EXPECT_EQ(255, bead->getOpacity());
        // Beads 1 and 3 hang on the brows, so half a brow's width is added: 71.25 + 15 = 86.25 and
        // 105 + 14 = 119. The other three are plain fractions of the body's size.
        EXPECT_TRUE(near(beads[n], bead->getPosition(), 1e-3f)) << "bead " << n + 1;
    }
}

// One round is 0.5 s of growing, 0.4 s of falling, 0.2 s of fading and 2.0 s until the drop is
// back at the start: 3.1 s in all. The frames below stop at the end of each phase, so changing one
// duration shifts all later checks.
TEST_F(InfusionSceneTest, DripFallsEveryThreePointOneSeconds)
{
    InfusionScene* scene = infuse(3, 1);
    engine::Sprite* drop = scene->getDripDrop();
    const Vec2 spout(32, 0.595833f * 200);
    EXPECT_TRUE(near(spout, drop->getPosition()));
    EXPECT_FLOAT_EQ(0.5f, drop->getScale());
    frame(0.5f);
    EXPECT_FLOAT_EQ(1.0f, drop->getScale());
    frame(0.4f);
    EXPECT_TRUE(near(spout - Vec2(0, 24), drop->getPosition()));
    frame(0.2f);
    EXPECT_EQ(0, drop->getOpacity());
    frame(2.0f);
    // Position, scale and opacity must all be reset for the next round, or the drop would start it
    // displaced, full-sized or invisible.
    EXPECT_TRUE(near(spout, drop->getPosition()));
    EXPECT_FLOAT_EQ(0.5f, drop->getScale());
    EXPECT_EQ(255, drop->getOpacity());
}

TEST_F(InfusionSceneTest, TissueLiftedWithoutWipingGoesBackIntoTheBox)
{
    for (int complaint : {1, 4}) {
        SCOPED_TRACE(::testing::Message() << "complaint " << complaint);
        InfusionScene* scene = infuse(1, complaint);
        // The slide-in has to finish before the box's position is read, or the press would miss
        // it.
        frame(0.5f);
        const Vec2 box = worldCentre(scene->getTissueBox());
        press(box);
        DraggableSprite* tissue = scene->getTissue();
        ASSERT_NE(nullptr, tissue);
        EXPECT_EQ(InfusionScene::kTissueTag, tissue->getTag());
        EXPECT_EQ(scene->getDesk(), tissue->getParent());
        EXPECT_EQ(2, tissue->getZOrder());
        // The tissue and the box share the desk as parent, so their positions compare directly.
        EXPECT_EQ(scene->getTissueBox()->getPosition(), tissue->getPosition());
        EXPECT_TRUE(scene->isFreshDrag());
        glide(box, box + Vec2(0, 40));
        release(box + Vec2(0, 40));
        EXPECT_FALSE(tissue->isTouchEnabled());
        const Vec2 from = tissue->getPosition();
        // The tissue's target is not the box's own resting place: it is 112 against 120 for
        // complaint 1, and 160 against 144 for complaint 4.
        const Vec2 back = complaint == 1 ? Vec2(160 - 0.6f * k, 0.7f * d) : Vec2(160, 0.7f * d);
        // The way back takes 0.3 s at an even pace, so after 0.15 s the tissue is halfway there
        // and at about half of 255 opacity.
        frame(0.15f);
        EXPECT_NEAR(127, tissue->getOpacity(), 2);
        EXPECT_TRUE(near((from + back) * 0.5f, tissue->getPosition()));
        // The box gives no second tissue while one exists.
        press(box);
        EXPECT_EQ(tissue, scene->getTissue());
        release(box);
        frame(0.15f);
        // Only once the returning tissue is gone does getTissue give null, and only then does a
        // press on the box make a new one.
        EXPECT_EQ(nullptr, scene->getTissue());
        press(box);
        EXPECT_NE(nullptr, scene->getTissue());
        release(box);
    }
}

TEST_F(InfusionSceneTest, TissueWipesTheNoseWhichComesBackLater)
{
    InfusionScene* scene = infuse(1, 1);
    frame(0.5f);
    engine::Sprite* nose = scene->getFaceRig()->m_nose;
    const Vec2 box = worldCentre(scene->getTissueBox());
    const Vec2 onNose = worldAnchor(nose);
    press(box);
    DraggableSprite* tissue = scene->getTissue();
    glide(box, onNose);
    // Touching the nose ends the fresh state while the finger is still down. The release then
    // decides by it between going back to the box and being thrown away.
    EXPECT_FALSE(scene->isFreshDrag());
    release(onNose);
    // Used: thrown off the right edge.
    const Vec2 from = tissue->getPosition();
    // Halfway after 0.15 s, the tissue is bound for (368, 160), beyond the desk's 320. The pointer
    // must not be used after the next frame, when the tissue has been removed.
    frame(0.15f);
    EXPECT_TRUE(near((from + Vec2(320 + 0.6f * k, d)) * 0.5f, tissue->getPosition()));
    frame(0.35f);
    EXPECT_EQ(nullptr, scene->getTissue());
    EXPECT_EQ(0, nose->getOpacity());
    EXPECT_FLOAT_EQ(0, nose->getScaleX());

    // Gone, it cannot be wiped again; it comes back within 3 to 7 s with its loop.
    press(box);
    glide(box, onNose);
    release(onNose);
    bool back = false;
    // Another 0.5 s has already run since the first release, so the 25 steps that must not see the
    // nose end 3.0 s after it. All 75 steps reach 8.0 s, which covers the longest wait of 7 s.
    for (int tenth = 0; tenth < 75 && !back; ++tenth) {
        frame(0.1f);
        back = nose->getOpacity() == 255;
        if (tenth < 25) {
            EXPECT_FALSE(back) << "back after " << (tenth + 1) / 10.0 << " s";
        }
    }
    EXPECT_TRUE(back);
}

// The tissue follows the finger that took it: another finger's moves do not carry it and its lift
// does not send it away.
TEST_F(InfusionSceneTest, ATissueFollowsOnlyTheFingerThatTookIt)
{
    InfusionScene* scene = infuse(1, 1);
    frame(0.5f);
    const Vec2 box = worldCentre(scene->getTissueBox());
    press(box, 1);
    DraggableSprite* tissue = scene->getTissue();
    ASSERT_NE(nullptr, tissue);
    const Vec2 at = tissue->getPosition();
    press({20, 300}, 2);
    // The tissue reaches 8 units either way from its centre, so this point lies on it. Only the
    // finger's number keeps the tissue from following.
    move(box + Vec2(3, 3), 2);
    EXPECT_EQ(at, tissue->getPosition()) << "another finger carried the tissue";
    release(box + Vec2(3, 3), 2);
    EXPECT_TRUE(tissue->isTouchEnabled()) << "another finger's lift sent the tissue away";
    // 0.3 s is as long as the way back into the box, so a tissue wrongly sent off would be gone by
    // now.
    frame(0.3f);
    EXPECT_EQ(tissue, scene->getTissue());
    move(box + Vec2(0, 3), 1);
    EXPECT_TRUE(near(tissue->getParent()->convertToNodeSpace(box + Vec2(0, 3)), tissue->getPosition()));
    release(box + Vec2(0, 3), 1);
    EXPECT_FALSE(tissue->isTouchEnabled());
}

TEST_F(InfusionSceneTest, AFingerTooFastLeavesTheTissueBehind)
{
    InfusionScene* scene = infuse(1, 1);
    frame(0.5f);
    const Vec2 box = worldCentre(scene->getTissueBox());
    press(box);
    DraggableSprite* tissue = scene->getTissue();
    const Vec2 at = tissue->getPosition();
    // 30 units in one move lands outside the 16-wide tissue, which then neither follows nor is
    // dropped. This is why glide uses short steps.
    move(box + Vec2(30, 30));
    EXPECT_EQ(at, tissue->getPosition());
    move(box + Vec2(3, 3)); // back inside it: it follows again
    EXPECT_TRUE(near(tissue->getParent()->convertToNodeSpace(box + Vec2(3, 3)), tissue->getPosition()));
    release(box + Vec2(3, 3));
}

TEST_F(InfusionSceneTest, WipedBeadVanishesAndComesBack)
{
    InfusionScene* scene = infuse(1, 4);
    frame(0.5f);
    engine::Sprite* bead = scene->getSweatBeads()[3].get();
    const Vec2 box = worldCentre(scene->getTissueBox());
    press(box);
    glide(box, worldAnchor(bead));
    frame(0.25f);
    EXPECT_GT(bead->getOpacity(), 0);
    EXPECT_LT(bead->getOpacity(), 255);
    // Hit again while fading: the wipe starts over from where it is.
    move(worldAnchor(bead) + Vec2(1, 0));
    // 0.5 s is enough to finish the restarted wipe. The bead ends at a height scale of 0.1, not 0,
    // and is hidden by its opacity.
    frame(0.5f);
    EXPECT_EQ(0, bead->getOpacity());
    EXPECT_NEAR(0.1f, bead->getScaleY(), 1e-4);
    release(worldAnchor(bead));
    for (int tenth = 0; tenth < 35; ++tenth) frame(0.1f);
    EXPECT_EQ(255, bead->getOpacity());
    EXPECT_FLOAT_EQ(1, bead->getScaleX());
    EXPECT_EQ(255, scene->getSweatBeads()[0]->getOpacity());
}

TEST_F(InfusionSceneTest, IcePackReturnsWhenDroppedElsewhereAndStaysOnTheForehead)
{
    InfusionScene* scene = infuse(1, 1);
    frame(0.5f);
    DraggableSprite* pack = scene->getIcePack();
    const Vec2 grab = worldCentre(pack);
    press(grab);
    glide(grab, {60, 250});
    release({60, 250});
    EXPECT_FALSE(pack->isTouchEnabled());
    frame(0.3f);
    EXPECT_TRUE(near({160 + 0.5f * i, 0.7f * d}, pack->getPosition()));
    // The return ends after 0.3 s, but touches are switched on again only in a following frame,
    // hence this extra one.
    frame(1.0f / 60);
    EXPECT_TRUE(pack->isTouchEnabled());

    const Vec2 forehead = worldAnchor(scene->getForeheadMark());
    press(worldCentre(pack));
    glide(worldCentre(pack), forehead);
    // The pack is taken over while the finger still moves: it already hangs on the body with its
    // touches off before the release. From here its position is in the body's space.
    EXPECT_EQ(scene->getBody(), pack->getParent());
    EXPECT_FALSE(pack->isTouchEnabled());
    release(forehead);
    frame(0.2f);
    EXPECT_TRUE(near({0.48f * 200, 0.81f * 400}, pack->getPosition()));
    EXPECT_FLOAT_EQ(0.8f, pack->getScale());
    // A pack that has been laid down stays for good, so a tap must not pick it up again.
    tap(worldCentre(pack));
    frame(0.5f);
    EXPECT_TRUE(near({0.48f * 200, 0.81f * 400}, pack->getPosition()));
}

// Two fingers: a tissue that wipes the nose while the other hand holds the ice pack does not
// decide the pack's drop; held elsewhere it goes back to the desk and can be taken again.
TEST_F(InfusionSceneTest, ATissueWipeByAnotherFingerLeavesTheHeldIcePackItsOwnDrag)
{
    InfusionScene* scene = infuse(1, 1);
    frame(0.5f);
    DraggableSprite* pack = scene->getIcePack();
    const Vec2 grab = worldCentre(pack);
    press(grab, 1);
    glide(grab, {60, 250}, 1);
    const Vec2 box = worldCentre(scene->getTissueBox());
    const Vec2 onNose = worldAnchor(scene->getFaceRig()->m_nose);
    press(box, 2);
    ASSERT_NE(nullptr, scene->getTissue());
    glide(box, onNose, 2);
    EXPECT_FALSE(scene->isFreshDrag()) << "the tissue wiped nothing";
    release(onNose, 2);
    // Wiping and throwing the tissue must leave the pack's drag running, since its own release
    // still has to choose between forehead and desk.
    EXPECT_TRUE(pack->isMoving());
    release({60, 250}, 1);
    frame(0.3f);
    frame(1.0f / 60);
    EXPECT_EQ(scene->getDesk(), pack->getParent());
    EXPECT_TRUE(near({160 + 0.5f * i, 0.7f * d}, pack->getPosition())) << "the pack stayed in mid-air";
    EXPECT_TRUE(pack->isTouchEnabled());

    // The other way round: the pack laid on the forehead meanwhile does not make an unused
    // tissue a used one (that one goes back into the box, its touches off).
    const Vec2 forehead = worldAnchor(scene->getForeheadMark());
    // Gives the thrown tissue time to disappear, because the box hands out no new one before that.
    frame(0.5f);
    press(box, 2);
    DraggableSprite* tissue = scene->getTissue();
    ASSERT_NE(nullptr, tissue);
    press(worldCentre(pack), 1);
    glide(worldCentre(pack), forehead, 1);
    release(forehead, 1);
    EXPECT_TRUE(scene->isFreshDrag());
    release(box, 2);
    EXPECT_FALSE(tissue->isTouchEnabled()) << "the unused tissue was thrown away";
    frame(0.3f);
    EXPECT_EQ(scene->getBody(), pack->getParent());
    EXPECT_TRUE(near({0.48f * 200, 0.81f * 400}, pack->getPosition()));
}

TEST_F(InfusionSceneTest, EyesFollowTheIcePackWhileItIsDragged)
{
    InfusionScene* scene = infuse(1, 1);
    frame(0.5f);
    PatientFaceRig* rig = scene->getFaceRig();
    DraggableSprite* pack = scene->getIcePack();
    press(worldCentre(pack));
    glide(worldCentre(pack), {300, 60});
    const Vec2 right = worldAnchor(rig->m_eyeballLeft);
    // Both ends have the same height, so only the sideways direction of the look is tested, not
    // how far the eyeball travels.
    glide({300, 60}, {10, 60});
    EXPECT_LT(worldAnchor(rig->m_eyeballLeft).x, right.x);
    release({10, 60});
}

TEST_F(InfusionSceneTest, NextWorksAtOnce)
{
    InfusionScene* scene = infuse(4, 4);
    // Drops the sounds recorded during assembly, so the exact list below holds the tap's sound
    // alone. No frame runs before the tap, so the button must work during the slide-in.
    audio().clearCalls();
    tapNode(scene->getNextItem());
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<ResultScene>());
}

TEST_F(InfusionSceneTest, MissingPicturesLeaveTheirNodesOut)
{
    // The pictures are hidden before the scene is built, because each node is made or left out
    // during assembly.
    setPictures({"tool_diaozhenping.png", "tool_zhijin.png", "character_2_hanzhu.png"});
    InfusionScene* scene = infuse(2, 4);
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(nullptr, scene->getDripBottle());
    EXPECT_TRUE(scene->getSweatBeads().empty());
    frame(0.5f);
    tap(worldCentre(scene->getTissueBox()));
    // A tissue let go unused would still be on its way back right after the tap, so null here
    // shows that none was made.
    EXPECT_EQ(nullptr, scene->getTissue());
}
