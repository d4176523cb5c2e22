// The patient face rig: placement of the parts, eyeball starts, eye following (always 4 world
// units from the eye's centre, through world coordinates, so a mirrored body still looks the right
// way), the brow and nose loops, and the styles of the scenes that show it.
#include "game/fixtures/SceneFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameState.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/clinic/ExamRoomScene.h"

#include <cstdlib>

using namespace clinic;

using engine::Vec2;

namespace {

constexpr float kTol = 1e-3f;

// Stand-in sizes (SceneFixture): body 200 × 400, left eye 26 × 20, right eye 24 × 20, eyeball 8.
constexpr float kEyeball = 8;

::testing::AssertionResult near(Vec2 expected, Vec2 actual, float tolerance = kTol)
{
    // One limit on the distance covers both axes, and the failure text shows both points, which a
    // plain true or false would not.
    if (distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got (" << actual.x
                                         << ", " << actual.y << ")";
}

} // namespace

// Builds rigs in two ways. examine() opens the whole examination room, for tests that need its
// touch handling; bareRig() puts a rig of any style on a body in an empty scene, for tests that
// count random draws or compare styles. eyeCentre() and eyeballWorld() both answer in world
// coordinates, so the expected and the actual place can be compared even when the body is
// mirrored.
class PatientFaceRigTest : public SceneFixture {
protected:
    // The examination room for a patient and complaint; returns its layer.
    ExamRoomScene* examine(int patient, int complaint)
    {
        restartRunner(640, 960);
        // scene() takes no arguments, so patient and complaint have to be in the game state before
        // the room is made.
        GameState::getGameInstance()->m_character = patient;
        GameState::getGameInstance()->m_complaint = complaintFromNumber(complaint);
        runScene(ExamRoomScene::scene());
        return runningLayer<ExamRoomScene>();
    }
    // A rig of `style` on a bare body in a plain running scene (no other random draws).
    PatientFaceRig* bareRig(const PatientFaceRig::Style& style, int patient, int complaint)
    {
        // Does not restart the runner. A test that builds another rig calls restartRunner() itself
        // first.
        engine::Scene* scene = engine::make<engine::Scene>();
        engine::Layer* layer = engine::make<engine::Layer>();
        scene->addChild(layer);
        engine::Sprite* body = engine::make<engine::Sprite>("character_" + std::to_string(patient) + "_shenti_" +
                                                      std::to_string(complaint) + ".png");
        layer->addChild(body);
        // The body stands on the bottom edge, centred on the 320 units of width.
        body->setAnchorPoint({0.5f, 0});
        body->setPosition(160, 0);
        PatientFaceRig* rig = engine::make<PatientFaceRig>(style, patient, complaintFromNumber(complaint), body);
        m_rigs.emplace_back(rig); // held as a scene holds its rig
        rig->initCharacterExpression();
        runScene(scene);
        return rig;
    }
    // The rigs made by bareRig() are not added to the scene's nodes, so these references keep them
    // alive after it returns. They stay until the fixture goes, even across a restart within a
    // test.
    std::vector<engine::RefPtr<PatientFaceRig>> m_rigs;
    // The centre an eye's eyeball circles, in world coordinates: the middle of the eye, moved
    // towards the nose by `shift` (body units) where the style says so.
    static Vec2 eyeCentre(const PatientFaceRig* rig, const engine::Sprite* eye, float shift = 0)
    {
        // The eyes are anchored at their lower-left corner, so half the size leads to the middle.
        // Patient 1's left eye at (65.32, 259.584), 26 × 20, has its middle at (78.32, 269.584) on
        // the body.
        const engine::Size size = eye->getContentSize();
        // The nose lies to the right of the left eye and to the left of the right eye, hence the
        // opposite signs.
        const float towardsNose = eye == rig->m_eyeLeft ? shift : -shift;
        // Going through the body's own transform brings in its position and its mirroring; adding
        // offsets in world units would put the shift on the wrong side of a mirrored body.
        return rig->m_body->convertToWorldSpace(eye->getPosition() +
                                                 Vec2(size.width * 0.5f + towardsNose, size.height * 0.5f));
    }
    static Vec2 eyeballWorld(const engine::Sprite* eyeball) { return worldAnchor(eyeball); }
};

TEST_F(PatientFaceRigTest, PartsSitOnThePatientsSpots)
{
    ExamRoomScene* room = examine(1, 4);
    ASSERT_NE(nullptr, room);
    PatientFaceRig* rig = room->getFaceRig();
    ASSERT_NE(nullptr, rig->m_body);
    EXPECT_EQ(engine::Size(200, 400), rig->m_bodySize);
    // Patient 1 on a 200 × 400 body; brows 30 and 28 wide get half their width added.
    struct Part {
        const char* name;
        engine::Sprite* sprite;
        Vec2 anchor, position;
    };
    // The brows hang on the middle of their lower edge, so their x includes half the width: 71.25
    // + 15 = 86.25 on the left and 102.8 + 14 = 116.8 on the right. Eyes and mouth are placed by
    // their lower-left corner.
    const Part parts[] = {
        {"left brow", rig->m_browLeft, {0.5f, 0}, {86.25f, 290.8f}},
        {"right brow", rig->m_browRight, {0.5f, 0}, {116.8f, 292.08f}},
        {"left eye", rig->m_eyeLeft, {0, 0}, {65.32f, 259.584f}},
        {"right eye", rig->m_eyeRight, {0, 0}, {105.32f, 260.4f}},
        {"mouth", rig->m_mouth, {0, 0}, {71.56f, 216.68f}},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        ASSERT_NE(nullptr, part.sprite);
        // The positions are in body units, so they mean nothing under another parent.
        EXPECT_EQ(rig->m_body, part.sprite->getParent());
        EXPECT_EQ(part.anchor, part.sprite->getAnchorPoint());
        EXPECT_TRUE(near(part.position, part.sprite->getPosition()));
    }
    // An eyeball is a child of its eye, so its position is counted from the eye's lower-left
    // corner.
    EXPECT_EQ(rig->m_eyeLeft, rig->m_eyeballLeft->getParent());
    EXPECT_EQ(rig->m_eyeRight, rig->m_eyeballRight->getParent());
    EXPECT_EQ("character_1_brow_left_1.png", pictureOf(rig->m_browLeft));
    EXPECT_EQ("character_1_mouth_1.png", pictureOf(rig->m_mouth));
    // Complaint 4 shows no runny nose in the examination room.
    EXPECT_EQ(nullptr, rig->m_nose);
    // Eye references: lower-left corners raised by 0.1 of the eye's height.
    EXPECT_TRUE(near({65.32f, 261.584f}, rig->m_eyeLeftRef));
    // 0.1 of an eye 20 high is 2, so 260.4 becomes 262.4. The x stays as it is, because patient 1
    // has no shift towards the nose.
    EXPECT_TRUE(near({105.32f, 262.4f}, rig->m_eyeRightRef));
}

TEST_F(PatientFaceRigTest, EyeballsStartTurnedTowardsTheNose)
{
    // The middles of the eyes are at (13, 10) and (12, 10). Patient 1's eyeballs at x 18 and 8
    // therefore start 5 and 4 units towards the nose.
    struct Case {
        int patient;
        Vec2 left, right;
        bool rightShown;
    };
    // Left eye 26 × 20, right eye 24 × 20, eyeball 8.
    const Case cases[] = {
        {1, {18, 10}, {8, 10}, true},
        {2, {21.6f, 10}, {4.4f, 10}, true},
        {3, {20, 12}, {6, 12}, true},
        {4, {18.8f, 12}, {6, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "patient " << c.patient);
        // Opens a new room per patient, so no eyeball has been moved by a touch yet.
        PatientFaceRig* rig = examine(c.patient, 4)->getFaceRig();
        ASSERT_TRUE(rig->m_eyeballLeft && rig->m_eyeballRight);
        EXPECT_TRUE(near(c.left, rig->m_eyeballLeft->getPosition()));
        EXPECT_TRUE(near(c.right, rig->m_eyeballRight->getPosition()));
        // Patient 4's right eyeball is made and placed like the others but hidden, so code must
        // not take a non-null eyeball for a visible one.
        EXPECT_EQ(c.rightShown, rig->m_eyeballRight->isVisible());
    }
}

TEST_F(PatientFaceRigTest, EyeballSitsFourUnitsFromTheCentreHoweverFarTheFinger)
{
    ExamRoomScene* room = examine(1, 4);
    PatientFaceRig* rig = room->getFaceRig();
    // Taken once, before any touch: the eyes stay put and just the eyeballs move, so both centres
    // hold for the whole test.
    const Vec2 centreLeft = eyeCentre(rig, rig->m_eyeLeft);
    const Vec2 centreRight = eyeCentre(rig, rig->m_eyeRight);
    // One finger far off and one just outside the circle of 4 units. If the offset grew with the
    // distance, the two results would differ.
    for (float dx : {100.0f, 5.0f}) {
        SCOPED_TRACE(::testing::Message() << dx << " units right of the left eye");
        press(centreLeft + Vec2(dx, 0));
        EXPECT_TRUE(near(centreLeft + Vec2(4, 0), eyeballWorld(rig->m_eyeballLeft), 2e-3f));
        // The right eye looks at the same point from its own centre.
        EXPECT_NEAR(4, distance(centreRight, eyeballWorld(rig->m_eyeballRight)), 2e-3f);
        release(centreLeft + Vec2(dx, 0));
    }
    // Straight below, far away.
    press(centreLeft + Vec2(0, -200));
    EXPECT_TRUE(near(centreLeft + Vec2(0, -4), eyeballWorld(rig->m_eyeballLeft), 2e-3f));
    // Lifting the finger leaves the eyes where they are.
    const Vec2 before = rig->m_eyeballLeft->getPosition();
    // The finger lifts up and to the right, so an eye that answered the release would leave its
    // place straight below the centre.
    release(centreLeft + Vec2(300, 300));
    EXPECT_EQ(before, rig->m_eyeballLeft->getPosition());
}

TEST_F(PatientFaceRigTest, TargetOnTheCentreLeavesTheEyeballThere)
{
    ExamRoomScene* room = examine(3, 4);
    PatientFaceRig* rig = room->getFaceRig();
    const Vec2 centre = eyeCentre(rig, rig->m_eyeLeft);
    // Here the direction has zero length. The centre itself must come back, not the result of a
    // division by zero.
    EXPECT_EQ(centre, PatientFaceRig::calculateRoundPosition(centre, centre));
    // The point is given in the coordinates of the node passed along with it, so the world
    // position is first converted to the room's space.
    room->moveEyesToFollowTouch(room->convertToNodeSpace(centre), room);
    EXPECT_TRUE(near(centre, eyeballWorld(rig->m_eyeballLeft)));
}

TEST_F(PatientFaceRigTest, Patient4sRightEyeballStaysHiddenWhileFollowing)
{
    ExamRoomScene* room = examine(4, 1);
    PatientFaceRig* rig = room->getFaceRig();
    const Vec2 start = rig->m_eyeballLeft->getPosition();
    drag({40, 100}, {300, 400});
    // Shows that the drag reached the rig; without it the checks on the hidden eyeball would prove
    // nothing.
    EXPECT_NE(start, rig->m_eyeballLeft->getPosition());
    EXPECT_FALSE(rig->m_eyeballRight->isVisible());
    EXPECT_FALSE(rig->m_eyeballRight->isVisibleInTree());
}

TEST_F(PatientFaceRigTest, MirroredBodyLooksTheWayTheScreenSays)
{
    ExamRoomScene* room = examine(1, 2);
    PatientFaceRig* rig = room->getFaceRig();
    // Complaint 2 turns the body round by a horizontal scale of -1. The test stops here if that
    // changes, since the rest would then repeat the unmirrored case.
    ASSERT_FLOAT_EQ(-1, rig->m_body->getScaleX());
    for (engine::Sprite* eye : {rig->m_eyeLeft, rig->m_eyeRight}) {
        engine::Sprite* eyeball = eye == rig->m_eyeLeft ? rig->m_eyeballLeft : rig->m_eyeballRight;
        const Vec2 centre = eyeCentre(rig, eye);
        press(centre + Vec2(100, 0));
        // Seen from the body this is a move of 4 units to the left, so an offset worked out in
        // body units would send the eye the wrong way.
        EXPECT_TRUE(near(centre + Vec2(4, 0), eyeballWorld(eyeball), 2e-3f)) << "finger to the right";
        release(centre + Vec2(100, 0));
        press(centre + Vec2(-100, 0));
        EXPECT_TRUE(near(centre + Vec2(-4, 0), eyeballWorld(eyeball), 2e-3f)) << "finger to the left";
        release(centre + Vec2(-100, 0));
    }
}

TEST_F(PatientFaceRigTest, Patient2sEyesCircleCentresShiftedTowardsTheNose)
{
    // 0.45 of an eyeball 8 wide is 3.6 units.
    const float shift = 0.45f * kEyeball;
    PatientFaceRig* rig = examine(2, 4)->getFaceRig();
    // In numbers, 64.375 + 3.6 = 67.975 across and 254.6 + 2 = 256.6 up, where 2 is 0.1 of the
    // eye's height. The right eye has the shift subtracted: 102.8 - 3.6 = 99.2.
    EXPECT_TRUE(near({0.321875f * 200 + shift, 0.6365f * 400 + 2}, rig->m_eyeLeftRef));
    EXPECT_TRUE(near({0.514f * 200 - shift, 0.63854f * 400 + 2}, rig->m_eyeRightRef));
    // The expected centre has to include the same shift, or the eyeball would seem to sit 3.6
    // units off to the side.
    const Vec2 centre = eyeCentre(rig, rig->m_eyeLeft, shift);
    press(centre + Vec2(0, 50));
    EXPECT_TRUE(near(centre + Vec2(0, 4), eyeballWorld(rig->m_eyeballLeft), 2e-3f));
    release(centre + Vec2(0, 50));

    // The temperature scene's rig has no shift.
    restartRunner(640, 960);
    PatientFaceRig* plain = bareRig(PatientFaceRig::temperatureStyle(), 2, 1);
    EXPECT_TRUE(near({0.321875f * 200, 0.6365f * 400 + 2}, plain->m_eyeLeftRef));
    const Vec2 middle = eyeCentre(plain, plain->m_eyeLeft);
    // A plain layer passes no touches on, so the rig is called directly. The body's parent is the
    // layer and the layer's parent is the scene, in whose space the point is given.
    plain->moveEyesToFollowTouch(middle + Vec2(0, 50), plain->m_body->getParent()->getParent());
    EXPECT_TRUE(near(middle + Vec2(0, 4), eyeballWorld(plain->m_eyeballLeft), 2e-3f));
}

TEST_F(PatientFaceRigTest, BrowsTwitchInMirrorImageAndStayInStep)
{
    // Patient 1 in a bare scene, so nothing but the rig's own loops runs on the brows.
    PatientFaceRig* rig = bareRig(PatientFaceRig::examRoomStyle(), 1, 1);
    struct Moment {
        float dt, rotation;
    };
    // One cycle: tilt in 1/15 s, hold 1 s, back in 0.2 s, rest 0.2 s (1.4667 s), then again.
    const Moment cycle[] = {{1.0f / 15, 10}, {0.5f, 10}, {0.5f, 10}, {0.1f, 5}, {0.1f, 0}, {0.201f, 0}};
    // Several rounds, because brows that slowly drift apart would still agree in the first.
    for (int round = 0; round < 3; ++round) {
        for (const Moment& m : cycle) {
            frame(m.dt);
            SCOPED_TRACE(::testing::Message() << "round " << round);
            EXPECT_NEAR(m.rotation, rig->m_browLeft->getRotation(), 1e-2);
            EXPECT_NEAR(-m.rotation, rig->m_browRight->getRotation(), 1e-2);
        }
    }
    // Restarting mid-cycle replaces the running loop instead of adding one.
    frame(0.03f);
    rig->playLeftBrowAnimation();
    // Two loops on one brow would both set its rotation and fight over it.
    EXPECT_EQ(1u, rig->m_browLeft->numberOfRunningActions());
}

TEST_F(PatientFaceRigTest, NoseDripsWithAPauseOf2Point8To4Point8Seconds)
{
    for (unsigned seed : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        // The three draws are taken ahead and the seed is set again, so the rig must draw the same
        // numbers, one per cycle. This works only while nothing else calls rand() in between,
        // which is why the test uses the bare rig and not the whole room.
        std::srand(seed);
        int draws[3];
        for (int& r : draws) r = std::rand() % 3;
        std::srand(seed);
        restartRunner(640, 960);
        PatientFaceRig* rig = bareRig(PatientFaceRig::examRoomStyle(), 4, 1);
        ASSERT_NE(nullptr, rig->m_nose);
        engine::Sprite* nose = rig->m_nose;
        // Anchored at the middle of its top edge, the nose grows downwards when its height is
        // stretched.
        EXPECT_EQ(Vec2(0.5f, 1), nose->getAnchorPoint());
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(::testing::Message() << "cycle " << cycle);
            frame(0.8f);
            EXPECT_NEAR(1.3f, nose->getScaleY(), kTol) << "stretched";
            EXPECT_NEAR(1, nose->getScaleX(), kTol);
            frame(0.8f);
            EXPECT_NEAR(1.3f, nose->getScaleY(), kTol) << "held";
            frame(0.4f);
            EXPECT_NEAR(1, nose->getScaleY(), kTol) << "back";
            // A shorter pause would have started the next stretch here; a longer one shows as no
            // stretch in the next cycle's first check.
            const float pause = 2.8f + static_cast<float>(draws[cycle]);
            // A draw of 1 makes the pause 3.8 s: this stops at 3.75 s, still at rest, and the step
            // after the check goes 0.001 s past the end, into the next cycle.
            frame(pause - 0.05f);
            EXPECT_NEAR(1, nose->getScaleY(), kTol) << "resting";
            frame(0.051f);
        }
    }
}

TEST_F(PatientFaceRigTest, RunnyNoseSpotsPerSceneAndPatient)
{
    struct Case {
        const char* scene;
        // The table stores addresses of what the style functions return, so these must return
        // references to objects that outlive the loop.
        const PatientFaceRig::Style* style;
        int patient, complaint;
        bool hasNose;
        Vec2 position; // nose 10 × 20 on a 200 × 400 body
    };
    // The style decides which complaint brings a nose: complaint 1 in the examination room and the
    // infusion scene, complaint 2 in the temperature rows, none for complaint 1 in the result
    // scene. The height depends on the patient too: in the examination room, patients 2 and 3 have
    // it 7 units lower than 1 and 4.
    const Case cases[] = {
        {"exam", &PatientFaceRig::examRoomStyle(), 1, 1, true, {91.875f, 251.16f}},
        {"exam", &PatientFaceRig::examRoomStyle(), 2, 1, true, {91.875f, 244.16f}},
        {"exam", &PatientFaceRig::examRoomStyle(), 3, 1, true, {91.875f, 244.16f}},
        {"exam", &PatientFaceRig::examRoomStyle(), 4, 1, true, {91.875f, 251.16f}},
        {"exam", &PatientFaceRig::examRoomStyle(), 1, 3, false, {}},
        {"infusion", &PatientFaceRig::infusionStyle(), 2, 1, true, {91.875f, 244.16f}},
        {"infusion", &PatientFaceRig::infusionStyle(), 2, 4, false, {}},
        {"temperature", &PatientFaceRig::temperatureStyle(), 1, 2, true, {91.875f, 254.2f}},
        {"temperature", &PatientFaceRig::temperatureStyle(), 2, 2, true, {95.4f, 247.2f}},
        {"temperature", &PatientFaceRig::temperatureStyle(), 3, 2, true, {91.875f, 250}},
        {"temperature", &PatientFaceRig::temperatureStyle(), 4, 2, true, {91.875f, 258}},
        {"result", &PatientFaceRig::resultStyle(), 1, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scene << ", patient " << c.patient << ", complaint " << c.complaint);
        restartRunner(640, 960);
        PatientFaceRig* rig = bareRig(*c.style, c.patient, c.complaint);
        // Fails both ways, for a missing nose and for one that should not be there, and stops
        // before the null pointer could be used.
        ASSERT_EQ(c.hasNose, rig->m_nose != nullptr);
        if (!c.hasNose) continue;
        EXPECT_EQ("character_" + std::to_string(c.patient) + "_biti.png", pictureOf(rig->m_nose));
        EXPECT_TRUE(near(c.position, rig->m_nose->getPosition()));
        // Drawn after the mouth: the last part of the face.
        EXPECT_EQ(rig->m_nose, rig->m_body->getChildren().back());
    }
}

TEST_F(PatientFaceRigTest, InfusionNoseComesBackOpaqueWhenItsLoopRestarts)
{
    PatientFaceRig* rig = bareRig(PatientFaceRig::infusionStyle(), 1, 1);
    // Leaves the nose invisible, as a loop cut off in the middle of a fade would.
    rig->m_nose->setOpacity(0);
    rig->playNoseAnimation();
    EXPECT_EQ(255, rig->m_nose->getOpacity());
    // The restart replaces the running loop, so there is still a single action.
    EXPECT_EQ(1u, rig->m_nose->numberOfRunningActions());

    restartRunner(640, 960);
    PatientFaceRig* exam = bareRig(PatientFaceRig::examRoomStyle(), 1, 1);
    exam->m_nose->setOpacity(0);
    exam->playNoseAnimation();
    // The examination room's style leaves the opacity alone; a nose hidden there stays hidden when
    // its loop restarts.
    EXPECT_EQ(0, exam->m_nose->getOpacity());
}

TEST_F(PatientFaceRigTest, ResultFaceIsHappyAndStill)
{
    // Patient 4 has a second set of eye pictures for this face, which goes without eyeballs.
    PatientFaceRig* four = bareRig(PatientFaceRig::resultStyle(), 4, 1);
    EXPECT_EQ("character_4_brow_left_2.png", pictureOf(four->m_browLeft));
    EXPECT_EQ("character_4_brow_right_2.png", pictureOf(four->m_browRight));
    EXPECT_EQ("character_4_mouth_2.png", pictureOf(four->m_mouth));
    EXPECT_EQ("character_4_eye_left_2.png", pictureOf(four->m_eyeLeft));
    EXPECT_EQ("character_4_eye_right_2.png", pictureOf(four->m_eyeRight));
    EXPECT_EQ(nullptr, four->m_eyeballLeft);
    EXPECT_EQ(nullptr, four->m_eyeballRight);
    EXPECT_EQ(0u, four->m_browLeft->numberOfRunningActions());
    // Must do nothing when there are no eyeballs; the check is that the call returns.
    four->moveEyesToFollowTouch({300, 300}, four->m_body->getParent());

    restartRunner(640, 960);
    PatientFaceRig* one = bareRig(PatientFaceRig::resultStyle(), 1, 1);
    EXPECT_EQ("character_1_eye_left_1.png", pictureOf(one->m_eyeLeft));
    ASSERT_TRUE(one->m_eyeballLeft && one->m_eyeballRight);
    // Nearer the middle than in the examination room, where patient 1 starts at x 18 and 8: here
    // the eyeballs are 3 and 2 units from the middles at 13 and 12.
    EXPECT_TRUE(near({16, 10}, one->m_eyeballLeft->getPosition()));
    EXPECT_TRUE(near({10, 10}, one->m_eyeballRight->getPosition()));
    const Vec2 before = one->m_eyeballLeft->getPosition();
    one->moveEyesToFollowTouch({300, 300}, one->m_body->getParent());
    // This face has eyeballs, so it is the style, not a null pointer, that keeps them still.
    EXPECT_EQ(before, one->m_eyeballLeft->getPosition());
    // One second falls into the part where the twitching brow of the examination room is held at
    // 10 degrees, so a running loop would show.
    frame(1.0f);
    EXPECT_FLOAT_EQ(0, one->m_browLeft->getRotation());
}

TEST_F(PatientFaceRigTest, MissingFacePicturesAreLeftOut)
{
    // Hidden before the room is made, because the rig looks for its pictures while it is being
    // built.
    hidePictures({"character_1_eyeball.png", "character_1_brow_right_1.png", "character_1_biti.png"});
    // Complaint 1, which would show a nose here; with another one the null nose below could have a
    // different cause.
    ExamRoomScene* room = examine(1, 1);
    PatientFaceRig* rig = room->getFaceRig();
    EXPECT_EQ(nullptr, rig->m_eyeballLeft);
    EXPECT_EQ(nullptr, rig->m_browRight);
    EXPECT_EQ(nullptr, rig->m_nose);
    ASSERT_NE(nullptr, rig->m_eyeLeft);
    // Moves the finger over a face without eyeballs; following must cope with the null pointers.
    drag({10, 10}, {300, 400});
    // Longer than one brow cycle of 1.4667 s, so the left brow's loop has to repeat without its
    // partner.
    advance(2);
    // The brow that is there keeps twitching.
    EXPECT_EQ(1u, rig->m_browLeft->numberOfRunningActions());

    hidePictures({"character_2_shenti_3.png"});
    // Without the body picture there is nothing to put a face on. The room still opens, with
    // neither body nor tip.
    ExamRoomScene* bodiless = examine(2, 3);
    ASSERT_NE(nullptr, bodiless);
    EXPECT_EQ(nullptr, bodiless->getBody());
    EXPECT_EQ(nullptr, bodiless->getTip());
    // The touches and the frames after them have to run through with no body to act on; nothing is
    // compared, the test just has to reach its end.
    drag({10, 10}, {300, 400});
    step(5);
}
