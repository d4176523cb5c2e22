// The examination room: how the scene is assembled, the body, symptom tip and complaint overlays
// per patient and complaint, the eyes following a drag, and the next button.
#include "game/fixtures/SceneFixture.h"

#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/clinic/ExamRoomScene.h"
#include "game/clinic/SurgeryDoorScene.h"
#include "game/scenekit/DraggableSprite.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/GestureHint.h"

#include <algorithm>
#include <cmath>

using namespace clinic;
using namespace clinic::kit;

using engine::Vec2;

namespace {

constexpr float kTol = 1e-3f;

::testing::AssertionResult near(Vec2 expected, Vec2 actual, float tolerance)
{
    // A distance exactly equal to the tolerance still passes, and a failure prints both points so
    // that the direction of the error can be read from the log.
    if (distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got (" << actual.x
                                         << ", " << actual.y << ")";
}

::testing::AssertionResult sameBox(engine::Rect expected, engine::Rect actual)
{
    // The largest of the four differences decides, so one wrong edge cannot be hidden by three
    // good ones. Equal origins with widths 0.01 apart fail, because 0.01 is over the 2e-3 limit
    // below.
    const float d = std::max({std::fabs(expected.origin.x - actual.origin.x), std::fabs(expected.origin.y - actual.origin.y),
                              std::fabs(expected.size.width - actual.size.width),
                              std::fabs(expected.size.height - actual.size.height)});
    if (d <= 2e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.origin.x << ", " << expected.origin.y << ", "
                                         << expected.size.width << " x " << expected.size.height << "), got ("
                                         << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width
                                         << " x " << actual.size.height << ")";
}

} // namespace

class ExamRoomSceneTest : public SceneFixture {
protected:
    ExamRoomScene* examine(int patient, int complaint, float w = 640, float h = 960)
    {
        // Restarting the runner first lets one test build several rooms in turn. A test that
        // compares two rooms has to copy what it needs out of the first before it calls this
        // again.
        restartRunner(w, h);
        // Patient and complaint go into GameState before scene() is called. That function takes no
        // arguments, and the pictures the tests expect depend on both numbers, so setting them
        // later would be too late for the build.
        GameState::getGameInstance()->m_character = patient;
        GameState::getGameInstance()->m_complaint = complaintFromNumber(complaint);
        runScene(ExamRoomScene::scene());
        return runningLayer<ExamRoomScene>();
    }
};

TEST_F(ExamRoomSceneTest, SceneIsTheLayerItsBackgroundThePatientAndTheTop)
{
    ExamRoomScene* room = examine(1, 1);
    ASSERT_NE(nullptr, room);
    const auto& children = room->getParent()->getChildren();
    // The indices used below rely on this exact count and order. A node added to the scene shifts
    // them, so this stops the test before a wrong child is cast or compared.
    ASSERT_EQ(5u, children.size());
    EXPECT_EQ(room, children[0]);
    EXPECT_NE(nullptr, dynamic_cast<BackgroundLayer*>(children[1]));
    EXPECT_EQ(0, children[1]->getZOrder());
    EXPECT_EQ(room->getBody()->getParent(), children[2]);
    EXPECT_EQ(1, children[2]->getZOrder());
    // This z-order counts inside the patient's own layer, unlike the 1 above, which places that
    // layer within the scene.
    EXPECT_EQ(2, room->getBody()->getZOrder());
    // The button lies two levels below the scene's child, so its parent's parent is the node to
    // compare with children[3].
    EXPECT_EQ(room->getNextItem()->getParent()->getParent(), children[3]);
    EXPECT_EQ(4, children[3]->getZOrder());
    EXPECT_EQ("bg_kanbing_end_start.png", pictureOf(static_cast<BackgroundLayer*>(children[1])->getBackgroundSprite()));
    // A child who only looks is shown the next button after the usual wait.
    GestureHint* hint = room->getGestureHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(static_cast<engine::Node*>(hint), children[4]);
    EXPECT_EQ(hint->getKind(), GestureHint::Kind::Tap);
    EXPECT_EQ(hint->getFrom(), room->getNextItem());
    // The extra half second takes the clock clearly past the wait, so the check does not depend on
    // the very frame in which the hint appears.
    advance(GestureHint::kWaitSeconds + 0.5f);
    EXPECT_TRUE(hint->isShowing());
}

TEST_F(ExamRoomSceneTest, BodyPerPatientAndComplaintStandsOnTheBottomEdge)
{
    for (int patient = 1; patient <= 4; ++patient)
        for (int complaint = 1; complaint <= 4; ++complaint) {
            SCOPED_TRACE(::testing::Message() << "patient " << patient << ", complaint " << complaint);
            // The room is rebuilt for all 16 pairs, so no body or face from the previous pair can
            // satisfy the checks.
            ExamRoomScene* room = examine(patient, complaint);
            engine::Sprite* body = room->getBody();
            ASSERT_NE(nullptr, body);
            EXPECT_EQ("character_" + std::to_string(patient) + "_shenti_" + std::to_string(complaint) + ".png",
                      pictureOf(body));
            EXPECT_EQ(Vec2(0.5f, 0), body->getAnchorPoint());
            // The anchor is the middle of the bottom edge. With a 200-wide body centred at x 160
            // of a 320-wide view, the left edge is 160 - 100 = 60.
            EXPECT_TRUE(sameBox({60, 0, 200, 400}, worldBox(body)));
            // Flipping about a centred anchor leaves the box where it was, so the box check above
            // cannot notice a missing mirror; the sign of the scale has to be checked by itself.
            EXPECT_FLOAT_EQ(complaint == 2 ? -1.0f : 1.0f, body->getScaleX());
            // The runny nose comes with a cold only.
            EXPECT_EQ(complaint == 1, room->getFaceRig()->m_nose != nullptr);
        }
}

TEST_F(ExamRoomSceneTest, SplinterPatientIsMirroredButTheTipIsNot)
{
    ExamRoomScene* cold = examine(3, 1);
    // The box is kept as a value because the second examine() restarts the runner, and the cold
    // room's nodes are not to be read after that.
    const engine::Rect coldTip = worldBox(cold->getTip());
    EXPECT_EQ("tip_zhengzhuang_1.png", pictureOf(cold->getTip()));

    ExamRoomScene* splinter = examine(3, 2);
    engine::Sprite* tip = splinter->getTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ("tip_zhengzhuang_2.png", pictureOf(tip));
    EXPECT_FLOAT_EQ(-1, tip->getScaleX());
    // The x is measured in the mirrored body. 0.9796875 × 200 = 195.9375 from one side is 200 -
    // 195.9375 = 4.0625 from the other, which is the 0.0203125 × 200 expected on screen below. The
    // tip's own -1 scale cancels the body's, so its 80 units run to the right again.
    EXPECT_TRUE(near(Vec2(0.9796875f * 200, 0.722917f * 400), tip->getPosition(), kTol));
    // On screen the tip reads the right way round and sits where the cold one does: upper left.
    EXPECT_GT(tip->nodeToWorldTransform().a, 0);
    EXPECT_TRUE(sameBox(coldTip, worldBox(tip)));
    EXPECT_TRUE(sameBox({60 + 0.0203125f * 200, 0.722917f * 400, 80, 60}, worldBox(tip)));
}

TEST_F(ExamRoomSceneTest, TipFadesInOverOneSecond)
{
    ExamRoomScene* room = examine(2, 4);
    ASSERT_NE(nullptr, room->getTip());
    EXPECT_EQ(0, room->getTip()->getOpacity());
    EXPECT_EQ(Vec2(0, 0), room->getTip()->getAnchorPoint());
    frame(0.5f);
    // Half of 255 is 127.5, and the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(127, room->getTip()->getOpacity(), 1);
    frame(0.5f);
    EXPECT_EQ(255, room->getTip()->getOpacity());
}

TEST_F(ExamRoomSceneTest, ComplaintOverlaysPerPatient)
{
    struct Case {
        int patient, complaint;
        const char* picture; // null: none
        Vec2 position;       // body coordinates, 200 × 400 body
    };
    // Patient 1 has no overlay for complaint 3 although the other three patients do. The last two
    // rows stand for complaints 1 and 4, which must add nothing.
    const Case cases[] = {
        {1, 2, "character_1_fdj.png", {139.375f, 117.5f}}, {2, 2, "character_2_fdj.png", {138.75f, 117.08f}},
        {3, 2, "character_3_fdj.png", {139.06f, 117.08f}}, {4, 2, "character_4_fdj.png", {138.125f, 117.08f}},
        {1, 3, nullptr, {}},                               {2, 3, "character_2_gb_1.png", {22.5f, 129.584f}},
        {3, 3, "character_3_gb_1.png", {22.5f, 129.584f}}, {4, 3, "character_4_gb_1.png", {22.5f, 129.584f}},
        {2, 1, nullptr, {}},                               {3, 4, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "patient " << c.patient << ", complaint " << c.complaint);
        ExamRoomScene* room = examine(c.patient, c.complaint);
        const std::string n = std::to_string(c.patient);
        // Both picture names are counted together, so the sum is wrong if the overlay is added
        // twice or if the other complaint's overlay is there as well. A row without a picture
        // needs both counts to be zero.
        EXPECT_EQ(c.picture ? 1 : 0, countSprites(room->getBody(), "character_" + n + "_gb_1.png") +
                                         countSprites(room->getBody(), "character_" + n + "_fdj.png"));
        if (!c.picture) {
            EXPECT_EQ(nullptr, room->getOverlay());
            continue;
        }
        engine::Sprite* overlay = room->getOverlay();
        ASSERT_NE(nullptr, overlay);
        EXPECT_EQ(c.picture, pictureOf(overlay));
        EXPECT_EQ(room->getBody(), overlay->getParent());
        EXPECT_EQ(Vec2(0, 0), overlay->getAnchorPoint());
        // The table holds rounded positions, hence a wider tolerance than kTol.
        EXPECT_NEAR(c.position.x, overlay->getPositionX(), 1e-2);
        EXPECT_NEAR(c.position.y, overlay->getPositionY(), 1e-2);
    }
}

TEST_F(ExamRoomSceneTest, OnATallScreenThePatientStaysDownAndNextStaysTopRight)
{
    // At 720 × 1280 the view is still 320 units wide but 320 × 1280 / 720 = 568.889 high. Anything
    // fixed to the top must move up with it, while the body keeps the same box as on the 640 × 960
    // screen.
    ExamRoomScene* room = examine(1, 1, 720, 1280);
    EXPECT_TRUE(sameBox({60, 0, 200, 400}, worldBox(room->getBody())));
    engine::ImageMenuItem* next = room->getNextItem();
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(ExamRoomScene::kNextTag, next->getTag());
    // Right edge, just under the 50-unit strip at the top.
    const engine::Rect box = worldBox(next);
    EXPECT_NEAR(320, box.getMaxX(), kTol);
    EXPECT_NEAR(568.889f - 50, box.getMaxY(), 1e-2);
    engine::Sprite* strip = findSprite(room->getParent(), "ui_advert.png");
    ASSERT_NE(nullptr, strip);
    EXPECT_NEAR(568.889f, worldBox(strip).getMaxY(), 1e-2);
    EXPECT_NEAR(0, worldBox(strip).getMinX(), kTol);
}

TEST_F(ExamRoomSceneTest, EyesFollowADragAcrossTheRoom)
{
    ExamRoomScene* room = examine(1, 4);
    PatientFaceRig* rig = room->getFaceRig();
    const Vec2 start = rig->m_eyeballLeft->getPosition();
    press({20, 20});
    const Vec2 lookingDownLeft = worldAnchor(rig->m_eyeballLeft);
    // The press alone must turn the eyes, before any move arrives.
    EXPECT_NE(start, rig->m_eyeballLeft->getPosition());
    move({300, 450});
    const Vec2 lookingUpRight = worldAnchor(rig->m_eyeballLeft);
    EXPECT_GT(lookingUpRight.x, lookingDownLeft.x);
    EXPECT_GT(lookingUpRight.y, lookingDownLeft.y);
    release({300, 450});
    // Letting go must not send the eyeball back to its start position, so the last gaze is
    // compared exactly.
    EXPECT_EQ(lookingUpRight, worldAnchor(rig->m_eyeballLeft));
}

TEST_F(ExamRoomSceneTest, NextGoesToTheSurgeryDoor)
{
    ExamRoomScene* room = examine(2, 3);
    // Earlier sounds are dropped, so the exact list below holds just what the tap caused.
    audio().clearCalls();
    tapNode(room->getNextItem());
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<SurgeryDoorScene>());
}

TEST_F(ExamRoomSceneTest, EyesFollowADraggedToolAndRestOnTheDropPoint)
{
    ExamRoomScene* room = examine(1, 4);
    PatientFaceRig* rig = room->getFaceRig();
    DraggableSprite* tool = engine::make<clinic::kit::DraggableSprite>("door_error.png");
    ASSERT_NE(nullptr, tool);
    // The room learns of the tool's drag through this delegate; without it the eyes would have
    // nothing to follow.
    tool->setDelegate(room);
    room->getBody()->getParent()->addChild(tool, 5);
    tool->setPosition(40, 40);
    // The eye's centre lies (13, 10) from the eye's position in body coordinates. It is converted
    // to world space because the tool's anchor is measured there too.
    const Vec2 leftCentre =
        rig->m_body->convertToWorldSpace(rig->m_eyeLeft->getPosition() + Vec2(13, 10));

    // The grab already turns the eyes to the tool (not to the finger, 20 units off its anchor).
    press(worldAnchor(tool) + Vec2(20, 0));
    Vec2 towards = worldAnchor(tool) - leftCentre;
    // The eyeball sits 4 units from the eye's centre, in the direction of the tool. For a tool
    // (30, 40) away the distance is 50, the factor 4 / 50 = 0.08 and the offset (2.4, 3.2).
    EXPECT_TRUE(near(leftCentre + towards * (4 / distance(worldAnchor(tool), leftCentre)),
                     worldAnchor(rig->m_eyeballLeft), 2e-3f));
    // The finger keeps its 20 units of offset from the grab, so the tool's anchor lands on (300,
    // 100).
    move(Vec2(300, 100) + Vec2(20, 0));
    // The direction is worked out again because the tool has moved; the old vector would still
    // point to the place of the grab.
    towards = worldAnchor(tool) - leftCentre;
    EXPECT_TRUE(near(leftCentre + towards * (4 / distance(worldAnchor(tool), leftCentre)),
                     worldAnchor(rig->m_eyeballLeft), 2e-3f));
    const Vec2 atDrop = worldAnchor(rig->m_eyeballLeft);
    release(Vec2(300, 100) + Vec2(20, 0));
    // Time runs on after the drop, so a gaze that drifts back or goes on following would show up
    // in the exact comparison.
    step(5);
    EXPECT_EQ(atDrop, worldAnchor(rig->m_eyeballLeft));
}
