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
    if (distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got (" << actual.x
                                         << ", " << actual.y << ")";
}

} // namespace

class PatientFaceRigTest : public SceneFixture {
protected:
    // The examination room for a patient and complaint; returns its layer.
    ExamRoomScene* examine(int patient, int complaint)
    {
        restartDirector(640, 960);
        GameState::getGameInstance()->m_nCharacter = patient;
        GameState::getGameInstance()->m_nSymptom = complaint;
        runScene(ExamRoomScene::scene());
        return runningLayer<ExamRoomScene>();
    }
    // A rig of `style` on a bare body in a plain running scene (no other random draws).
    PatientFaceRig* bareRig(const PatientFaceRig::Style& style, int patient, int complaint)
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Sprite* body = engine::Sprite::create("character_" + std::to_string(patient) + "_shenti_" +
                                                      std::to_string(complaint) + ".png");
        layer->addChild(body);
        body->setAnchorPoint({0.5f, 0});
        body->setPosition(160, 0);
        PatientFaceRig* rig = PatientFaceRig::create(style, patient, complaint, body);
        m_rigs.emplace_back(rig); // held as a scene holds its rig
        rig->initCharacterExpression();
        runScene(scene);
        return rig;
    }
    std::vector<engine::RefPtr<PatientFaceRig>> m_rigs;
    // The centre an eye's eyeball circles, in world coordinates: the middle of the eye, moved
    // towards the nose by `shift` (body units) where the style says so.
    static Vec2 eyeCentre(const PatientFaceRig* rig, const engine::Sprite* eye, float shift = 0)
    {
        const engine::Size size = eye->getContentSize();
        const float towardsNose = eye == rig->m_pEyeLeft ? shift : -shift;
        return rig->m_pBody->convertToWorldSpace(eye->getPosition() +
                                                 Vec2(size.width * 0.5f + towardsNose, size.height * 0.5f));
    }
    static Vec2 eyeballWorld(const engine::Sprite* eyeball) { return worldAnchor(eyeball); }
};

TEST_F(PatientFaceRigTest, PartsSitOnThePatientsSpots)
{
    ExamRoomScene* room = examine(1, 4);
    ASSERT_NE(nullptr, room);
    PatientFaceRig* rig = room->getFaceRig();
    ASSERT_NE(nullptr, rig->m_pBody);
    EXPECT_EQ(engine::Size(200, 400), rig->m_obBodySize);
    // Patient 1 on a 200 × 400 body; brows 30 and 28 wide get half their width added.
    struct Part {
        const char* name;
        engine::Sprite* sprite;
        Vec2 anchor, position;
    };
    const Part parts[] = {
        {"left brow", rig->m_pBrowLeft, {0.5f, 0}, {86.25f, 290.8f}},
        {"right brow", rig->m_pBrowRight, {0.5f, 0}, {116.8f, 292.08f}},
        {"left eye", rig->m_pEyeLeft, {0, 0}, {65.32f, 259.584f}},
        {"right eye", rig->m_pEyeRight, {0, 0}, {105.32f, 260.4f}},
        {"mouth", rig->m_pMouth, {0, 0}, {71.56f, 216.68f}},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        ASSERT_NE(nullptr, part.sprite);
        EXPECT_EQ(rig->m_pBody, part.sprite->getParent());
        EXPECT_EQ(part.anchor, part.sprite->getAnchorPoint());
        EXPECT_TRUE(near(part.position, part.sprite->getPosition()));
    }
    EXPECT_EQ(rig->m_pEyeLeft, rig->m_pEyeballLeft->getParent());
    EXPECT_EQ(rig->m_pEyeRight, rig->m_pEyeballRight->getParent());
    EXPECT_EQ("character_1_brow_left_1.png", pictureOf(rig->m_pBrowLeft));
    EXPECT_EQ("character_1_mouth_1.png", pictureOf(rig->m_pMouth));
    EXPECT_EQ(nullptr, rig->m_pNose);
    // Eye references: lower-left corners raised by 0.1 of the eye's height.
    EXPECT_TRUE(near({65.32f, 261.584f}, rig->m_obEyeLeftRef));
    EXPECT_TRUE(near({105.32f, 262.4f}, rig->m_obEyeRightRef));
}

TEST_F(PatientFaceRigTest, EyeballsStartTurnedTowardsTheNose)
{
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
        PatientFaceRig* rig = examine(c.patient, 4)->getFaceRig();
        ASSERT_TRUE(rig->m_pEyeballLeft && rig->m_pEyeballRight);
        EXPECT_TRUE(near(c.left, rig->m_pEyeballLeft->getPosition()));
        EXPECT_TRUE(near(c.right, rig->m_pEyeballRight->getPosition()));
        EXPECT_EQ(c.rightShown, rig->m_pEyeballRight->isVisible());
    }
}

TEST_F(PatientFaceRigTest, EyeballSitsFourUnitsFromTheCentreHoweverFarTheFinger)
{
    ExamRoomScene* room = examine(1, 4);
    PatientFaceRig* rig = room->getFaceRig();
    const Vec2 centreLeft = eyeCentre(rig, rig->m_pEyeLeft);
    const Vec2 centreRight = eyeCentre(rig, rig->m_pEyeRight);
    for (float dx : {100.0f, 5.0f}) {
        SCOPED_TRACE(::testing::Message() << dx << " units right of the left eye");
        press(centreLeft + Vec2(dx, 0));
        EXPECT_TRUE(near(centreLeft + Vec2(4, 0), eyeballWorld(rig->m_pEyeballLeft), 2e-3f));
        // The right eye looks at the same point from its own centre.
        EXPECT_NEAR(4, distance(centreRight, eyeballWorld(rig->m_pEyeballRight)), 2e-3f);
        release(centreLeft + Vec2(dx, 0));
    }
    // Straight below, far away.
    press(centreLeft + Vec2(0, -200));
    EXPECT_TRUE(near(centreLeft + Vec2(0, -4), eyeballWorld(rig->m_pEyeballLeft), 2e-3f));
    // Lifting the finger leaves the eyes where they are.
    const Vec2 before = rig->m_pEyeballLeft->getPosition();
    release(centreLeft + Vec2(300, 300));
    EXPECT_EQ(before, rig->m_pEyeballLeft->getPosition());
}

TEST_F(PatientFaceRigTest, TargetOnTheCentreLeavesTheEyeballThere)
{
    ExamRoomScene* room = examine(3, 4);
    PatientFaceRig* rig = room->getFaceRig();
    const Vec2 centre = eyeCentre(rig, rig->m_pEyeLeft);
    EXPECT_EQ(centre, PatientFaceRig::calculateRoundPosition(centre, centre));
    room->moveYanzhuToFollowToucheEvent(room->convertToNodeSpace(centre), room);
    EXPECT_TRUE(near(centre, eyeballWorld(rig->m_pEyeballLeft)));
}

TEST_F(PatientFaceRigTest, Patient4sRightEyeballStaysHiddenWhileFollowing)
{
    ExamRoomScene* room = examine(4, 1);
    PatientFaceRig* rig = room->getFaceRig();
    const Vec2 start = rig->m_pEyeballLeft->getPosition();
    drag({40, 100}, {300, 400});
    EXPECT_NE(start, rig->m_pEyeballLeft->getPosition());
    EXPECT_FALSE(rig->m_pEyeballRight->isVisible());
    EXPECT_FALSE(rig->m_pEyeballRight->isVisibleInTree());
}

TEST_F(PatientFaceRigTest, MirroredBodyLooksTheWayTheScreenSays)
{
    ExamRoomScene* room = examine(1, 2);
    PatientFaceRig* rig = room->getFaceRig();
    ASSERT_FLOAT_EQ(-1, rig->m_pBody->getScaleX());
    for (engine::Sprite* eye : {rig->m_pEyeLeft, rig->m_pEyeRight}) {
        engine::Sprite* eyeball = eye == rig->m_pEyeLeft ? rig->m_pEyeballLeft : rig->m_pEyeballRight;
        const Vec2 centre = eyeCentre(rig, eye);
        press(centre + Vec2(100, 0));
        EXPECT_TRUE(near(centre + Vec2(4, 0), eyeballWorld(eyeball), 2e-3f)) << "finger to the right";
        release(centre + Vec2(100, 0));
        press(centre + Vec2(-100, 0));
        EXPECT_TRUE(near(centre + Vec2(-4, 0), eyeballWorld(eyeball), 2e-3f)) << "finger to the left";
        release(centre + Vec2(-100, 0));
    }
}

TEST_F(PatientFaceRigTest, Patient2sEyesCircleCentresShiftedTowardsTheNose)
{
    const float shift = 0.45f * kEyeball;
    PatientFaceRig* rig = examine(2, 4)->getFaceRig();
    EXPECT_TRUE(near({0.321875f * 200 + shift, 0.6365f * 400 + 2}, rig->m_obEyeLeftRef));
    EXPECT_TRUE(near({0.514f * 200 - shift, 0.63854f * 400 + 2}, rig->m_obEyeRightRef));
    const Vec2 centre = eyeCentre(rig, rig->m_pEyeLeft, shift);
    press(centre + Vec2(0, 50));
    EXPECT_TRUE(near(centre + Vec2(0, 4), eyeballWorld(rig->m_pEyeballLeft), 2e-3f));
    release(centre + Vec2(0, 50));

    // The temperature scene's rig has no shift.
    restartDirector(640, 960);
    PatientFaceRig* plain = bareRig(PatientFaceRig::temperatureStyle(), 2, 1);
    EXPECT_TRUE(near({0.321875f * 200, 0.6365f * 400 + 2}, plain->m_obEyeLeftRef));
    const Vec2 middle = eyeCentre(plain, plain->m_pEyeLeft);
    plain->moveYanzhuToFollowToucheEvent(middle + Vec2(0, 50), plain->m_pBody->getParent()->getParent());
    EXPECT_TRUE(near(middle + Vec2(0, 4), eyeballWorld(plain->m_pEyeballLeft), 2e-3f));
}

TEST_F(PatientFaceRigTest, BrowsTwitchInMirrorImageAndStayInStep)
{
    PatientFaceRig* rig = bareRig(PatientFaceRig::examRoomStyle(), 1, 1);
    struct Moment {
        float dt, rotation;
    };
    // One cycle: tilt in 1/15 s, hold 1 s, back in 0.2 s, rest 0.2 s (1.4667 s), then again.
    const Moment cycle[] = {{1.0f / 15, 10}, {0.5f, 10}, {0.5f, 10}, {0.1f, 5}, {0.1f, 0}, {0.201f, 0}};
    for (int round = 0; round < 3; ++round) {
        for (const Moment& m : cycle) {
            frame(m.dt);
            SCOPED_TRACE(::testing::Message() << "round " << round);
            EXPECT_NEAR(m.rotation, rig->m_pBrowLeft->getRotation(), 1e-2);
            EXPECT_NEAR(-m.rotation, rig->m_pBrowRight->getRotation(), 1e-2);
        }
    }
    // Restarting mid-cycle replaces the running loop instead of adding one.
    frame(0.03f);
    rig->playMeimaoAnimationLeft();
    EXPECT_EQ(1u, rig->m_pBrowLeft->numberOfRunningActions());
}

TEST_F(PatientFaceRigTest, NoseDripsWithAPauseOf2Point8To4Point8Seconds)
{
    for (unsigned seed : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::srand(seed);
        int draws[3];
        for (int& r : draws) r = std::rand() % 3;
        std::srand(seed);
        restartDirector(640, 960);
        PatientFaceRig* rig = bareRig(PatientFaceRig::examRoomStyle(), 4, 1);
        ASSERT_NE(nullptr, rig->m_pNose);
        engine::Sprite* nose = rig->m_pNose;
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
        const PatientFaceRig::Style* style;
        int patient, complaint;
        bool hasNose;
        Vec2 position; // nose 10 × 20 on a 200 × 400 body
    };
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
        restartDirector(640, 960);
        PatientFaceRig* rig = bareRig(*c.style, c.patient, c.complaint);
        ASSERT_EQ(c.hasNose, rig->m_pNose != nullptr);
        if (!c.hasNose) continue;
        EXPECT_EQ("character_" + std::to_string(c.patient) + "_biti.png", pictureOf(rig->m_pNose));
        EXPECT_TRUE(near(c.position, rig->m_pNose->getPosition()));
        // Drawn after the mouth: the last part of the face.
        EXPECT_EQ(rig->m_pNose, rig->m_pBody->getChildren().back());
    }
}

TEST_F(PatientFaceRigTest, InfusionNoseComesBackOpaqueWhenItsLoopRestarts)
{
    PatientFaceRig* rig = bareRig(PatientFaceRig::infusionStyle(), 1, 1);
    rig->m_pNose->setOpacity(0);
    rig->playBitiAnimation();
    EXPECT_EQ(255, rig->m_pNose->getOpacity());
    EXPECT_EQ(1u, rig->m_pNose->numberOfRunningActions());

    restartDirector(640, 960);
    PatientFaceRig* exam = bareRig(PatientFaceRig::examRoomStyle(), 1, 1);
    exam->m_pNose->setOpacity(0);
    exam->playBitiAnimation();
    EXPECT_EQ(0, exam->m_pNose->getOpacity());
}

TEST_F(PatientFaceRigTest, ResultFaceIsHappyAndStill)
{
    PatientFaceRig* four = bareRig(PatientFaceRig::resultStyle(), 4, 1);
    EXPECT_EQ("character_4_brow_left_2.png", pictureOf(four->m_pBrowLeft));
    EXPECT_EQ("character_4_brow_right_2.png", pictureOf(four->m_pBrowRight));
    EXPECT_EQ("character_4_mouth_2.png", pictureOf(four->m_pMouth));
    EXPECT_EQ("character_4_eye_left_2.png", pictureOf(four->m_pEyeLeft));
    EXPECT_EQ("character_4_eye_right_2.png", pictureOf(four->m_pEyeRight));
    EXPECT_EQ(nullptr, four->m_pEyeballLeft);
    EXPECT_EQ(nullptr, four->m_pEyeballRight);
    EXPECT_EQ(0u, four->m_pBrowLeft->numberOfRunningActions());
    four->moveYanzhuToFollowToucheEvent({300, 300}, four->m_pBody->getParent());

    restartDirector(640, 960);
    PatientFaceRig* one = bareRig(PatientFaceRig::resultStyle(), 1, 1);
    EXPECT_EQ("character_1_eye_left_1.png", pictureOf(one->m_pEyeLeft));
    ASSERT_TRUE(one->m_pEyeballLeft && one->m_pEyeballRight);
    EXPECT_TRUE(near({16, 10}, one->m_pEyeballLeft->getPosition()));
    EXPECT_TRUE(near({10, 10}, one->m_pEyeballRight->getPosition()));
    const Vec2 before = one->m_pEyeballLeft->getPosition();
    one->moveYanzhuToFollowToucheEvent({300, 300}, one->m_pBody->getParent());
    EXPECT_EQ(before, one->m_pEyeballLeft->getPosition());
    frame(1.0f);
    EXPECT_FLOAT_EQ(0, one->m_pBrowLeft->getRotation());
}

TEST_F(PatientFaceRigTest, MissingFacePicturesAreLeftOut)
{
    hidePictures({"character_1_eyeball.png", "character_1_brow_right_1.png", "character_1_biti.png"});
    ExamRoomScene* room = examine(1, 1);
    PatientFaceRig* rig = room->getFaceRig();
    EXPECT_EQ(nullptr, rig->m_pEyeballLeft);
    EXPECT_EQ(nullptr, rig->m_pBrowRight);
    EXPECT_EQ(nullptr, rig->m_pNose);
    ASSERT_NE(nullptr, rig->m_pEyeLeft);
    drag({10, 10}, {300, 400});
    advance(2);
    // The brow that is there keeps twitching.
    EXPECT_EQ(1u, rig->m_pBrowLeft->numberOfRunningActions());

    hidePictures({"character_2_shenti_3.png"});
    ExamRoomScene* bodiless = examine(2, 3);
    ASSERT_NE(nullptr, bodiless);
    EXPECT_EQ(nullptr, bodiless->getBody());
    EXPECT_EQ(nullptr, bodiless->getTip());
    drag({10, 10}, {300, 400});
    step(5);
}
