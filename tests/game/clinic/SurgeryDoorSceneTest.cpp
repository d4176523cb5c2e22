// The surgery door: the corridor's layout, the error mark on wrong doors (one mark, moved and
// replayed), and the treatment scene behind each right door.
#include "game/fixtures/SceneFixture.h"

#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/ArmBloodDrawScene.h"
#include "game/clinic/DogBiteScene.h"
#include "game/clinic/SurgeryDoorScene.h"
#include "game/clinic/SplinterScene.h"
#include "game/clinic/TemperatureScene.h"

using namespace clinic;

using engine::Vec2;

namespace {

// Heights such as 302.8 have no exact float value, so positions are compared within a thousandth
// of a unit instead of for equality.
constexpr float kTol = 1e-3f;

} // namespace

class SurgeryDoorSceneTest : public SceneFixture {
protected:
    // Restarts the runner, so a test may call this several times in a loop and get a fresh
    // corridor each time. The complaint goes into the game state before the scene is built.
    // Numbers outside 1 to 4 are accepted too: the test without a known complaint passes 0 and 5.
    SurgeryDoorScene* corridor(int complaint, float w = 640, float h = 960)
    {
        restartRunner(w, h);
        GameState::getGameInstance()->m_complaint = complaintFromNumber(complaint);
        runScene(SurgeryDoorScene::scene());
        return runningLayer<SurgeryDoorScene>();
    }
    // The door of the complaint numbered 1 to 4.
    static engine::ImageMenuItem* doorOf(SurgeryDoorScene* door, int complaint)
    {
        return door->getDoor(complaintFromNumber(complaint));
    }
    // Climbs two levels: the door's parent is the node at z 2 that holds it, and that node's
    // parent is the corridor layer. Door 1 must exist, or this dereferences null.
    engine::Node* corridorLayer(SurgeryDoorScene* door) { return doorOf(door, 1)->getParent()->getParent(); }
};

TEST_F(SurgeryDoorSceneTest, DoorsLampsStripsAndBarsOfTheCorridor)
{
    SurgeryDoorScene* door = corridor(1);
    ASSERT_NE(nullptr, door);
    // Doors 100 × 120, strips 20 high: lower strip at 220.8, upper at 441.6.
    struct DoorCase {
        int complaint;
        const char* picture;
        const char* name; // what play scripts tap
        Vec2 centre, lamp;
    };
    // Listed by row, upper row first, not by complaint number. The columns lie 50 to either side
    // of 160, so doors 100 wide meet in the middle. An upper door's centre is the strip's 220.8 +
    // 20 + a gap of 2 + half a door, 60, which makes 302.8. Each lamp hangs 8 below the foot of
    // the strip above it: 441.6 - 8 = 433.6 and 220.8 - 8 = 212.8.
    const DoorCase doors[] = {
        {1, "door_ganmao_1.png", "door_cold", {110, 302.8f}, {110, 433.6f}},
        {4, "door_laduzi_1.png", "door_tummy", {210, 302.8f}, {210, 433.6f}},
        {2, "door_zhaci_1.png", "door_splinter", {110, 70}, {110, 212.8f}},
        {3, "door_gouyao_1.png", "door_dog_bite", {210, 70}, {210, 212.8f}},
    };
    engine::Node* layer = corridorLayer(door);
    for (const DoorCase& c : doors) {
        SCOPED_TRACE(c.picture);
        engine::ImageMenuItem* item = doorOf(door, c.complaint);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(100 + c.complaint, item->getTag());
        EXPECT_EQ(c.picture, pictureOf(item->getNormalImage()));
        EXPECT_EQ(c.name, item->getName());
        EXPECT_NEAR(c.centre.x, item->getPositionX(), kTol);
        EXPECT_NEAR(c.centre.y, item->getPositionY(), kTol);
        EXPECT_EQ(2, item->getParent()->getZOrder());
        bool lampFound = false;
        // The four lamps share one picture and carry nothing that ties them to a door, so the lamp
        // of this door is looked for by position among them.
        for (int i = 1; i <= 4; ++i) {
            engine::Sprite* lamp = findSprite(layer, "door_light.png", i);
            if (lamp && distance(lamp->getPosition(), c.lamp) < kTol) {
                lampFound = true;
                EXPECT_EQ(3, lamp->getZOrder());
            }
        }
        EXPECT_TRUE(lampFound) << "a lamp at " << c.lamp.x << ", " << c.lamp.y;
    }
    const Vec2 strips[] = {{0, 220.8f}, {0, 441.6f}};
    const Vec2 bars[] = {{0, 20}, {0, 250.8f}};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* strip = findSprite(layer, "door_zhezhao.png", i + 1);
        engine::Sprite* bar = findSprite(layer, "door_wall_bar.png", i + 1);
        ASSERT_TRUE(strip && bar);
        EXPECT_EQ(4, strip->getZOrder());
        EXPECT_EQ(0, bar->getZOrder());
        EXPECT_EQ(Vec2(0, 0), strip->getAnchorPoint());
        EXPECT_EQ(Vec2(0, 0), bar->getAnchorPoint());
        // Which strip or bar comes first in the tree is left open: either of the two places will
        // do for each of them.
        EXPECT_TRUE(distance(strips[i], strip->getPosition()) < kTol || distance(strips[1 - i], strip->getPosition()) < kTol);
        EXPECT_TRUE(distance(bars[i], bar->getPosition()) < kTol || distance(bars[1 - i], bar->getPosition()) < kTol);
    }
    // Scene: background, layer, corridor (z 2), top (z 3).
    const auto& children = door->getParent()->getChildren();
    // Stops the test here on a wrong count, because the lines below index up to children[3].
    ASSERT_EQ(4u, children.size());
    EXPECT_EQ(door, children[1]);
    EXPECT_EQ(layer, children[2]);
    EXPECT_EQ(2, children[2]->getZOrder());
    EXPECT_EQ(3, children[3]->getZOrder());
}

TEST_F(SurgeryDoorSceneTest, OnATallScreenTheCorridorStaysDownAndTheSignUp)
{
    // Scaled to a width of 320, a 720 × 1280 window is 1280 × 320 / 720 = 568.889 high instead of
    // 480. The doors must keep the heights they have on the shorter screen, while the sign moves
    // up with the top edge.
    SurgeryDoorScene* door = corridor(1, 720, 1280);
    EXPECT_NEAR(302.8f, worldCentre(doorOf(door, 1)).y, kTol);
    EXPECT_NEAR(70, worldCentre(doorOf(door, 2)).y, kTol);
    engine::Sprite* sign = findSprite(door->getParent(), "door_sroom.png");
    ASSERT_NE(nullptr, sign);
    EXPECT_EQ(Vec2(0.5f, 1), sign->getAnchorPoint());
    // The expected height is itself rounded to three decimals, hence the wider tolerance.
    EXPECT_NEAR(568.889f, worldBox(sign).getMaxY(), 1e-2);
    EXPECT_NEAR(160, worldBox(sign).getMidX(), kTol);
}

TEST_F(SurgeryDoorSceneTest, DogBiteWrongDoorsMarkThenTheRightOneOpens)
{
    SurgeryDoorScene* door = corridor(3);
    // Drops what was recorded while the corridor was built, so that the exact comparison below
    // sees the tap's sound alone.
    audio().clearCalls();
    tapNode(doorOf(door, 1));
    engine::Sprite* mark = door->getErrorMark();
    ASSERT_NE(nullptr, mark);
    EXPECT_EQ("door_error.png", pictureOf(mark));
    EXPECT_EQ(doorOf(door, 1), mark->getParent());
    // The mark is a child of the door, so this is in the door's own coordinates: 50 is the middle
    // of a door 100 wide.
    EXPECT_EQ(Vec2(50, 42), mark->getPosition());
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    // Longer than the whole pop (0.2 + 0.1 + 0.05 = 0.35 s), so the mark is at rest and fully
    // opaque before the next door is tapped.
    advance(0.5f);

    tapNode(doorOf(door, 4));
    // The same sprite changes its parent; no second one is made. The first door must be left
    // without a mark, and an opacity of 50 shows that the pop has started over.
    EXPECT_EQ(mark, door->getErrorMark());
    EXPECT_EQ(doorOf(door, 4), mark->getParent());
    EXPECT_EQ(0, countSprites(doorOf(door, 1), "door_error.png"));
    EXPECT_EQ(50, mark->getOpacity());

    tapNode(doorOf(door, 3));
    // The mark has left the tree but is still read here, so the scene has to keep it alive. This
    // comes before the fade, after which the corridor may be gone.
    EXPECT_EQ(nullptr, mark->getParent());
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<DogBiteScene>());
}

TEST_F(SurgeryDoorSceneTest, SameWrongDoorTwiceReplaysThePop)
{
    SurgeryDoorScene* door = corridor(2);
    // The second round starts from a mark at scale 1.0 and opacity 255, so its first checks pass
    // only if the tap puts the start values back.
    for (int tapNumber = 1; tapNumber <= 2; ++tapNumber) {
        SCOPED_TRACE(::testing::Message() << "tap " << tapNumber);
        tapNode(doorOf(door, 4));
        engine::Sprite* mark = door->getErrorMark();
        ASSERT_NE(nullptr, mark);
        EXPECT_EQ(50, mark->getOpacity());
        EXPECT_FLOAT_EQ(0.5f, mark->getScale());
        // Grows to 1.1 while fading in (0.2 s), shrinks to 0.8 (0.1 s), settles at 1.0 (0.05 s).
        frame(0.1f);
        // Halfway through the 0.2 s of growth: (0.5 + 1.1) / 2 = 0.8. The opacity is then 152.5,
        // while the integer division below gives 50 + 102 = 152, hence the tolerance of 1.
        EXPECT_NEAR(0.8f, mark->getScale(), kTol);
        EXPECT_NEAR(50 + (255 - 50) / 2, mark->getOpacity(), 1);
        frame(0.1f);
        EXPECT_NEAR(1.1f, mark->getScale(), kTol);
        EXPECT_EQ(255, mark->getOpacity());
        frame(0.1f);
        EXPECT_NEAR(0.8f, mark->getScale(), kTol);
        frame(0.05f);
        EXPECT_NEAR(1.0f, mark->getScale(), kTol);
        frame(0.5f);
        // Nothing may be left running on the mark, or it would disturb the next round's pop.
        EXPECT_EQ(0u, mark->numberOfRunningActions());
    }
}

TEST_F(SurgeryDoorSceneTest, EachRightDoorOpensItsTreatment)
{
    for (int complaint = 1; complaint <= 4; ++complaint) {
        SCOPED_TRACE(::testing::Message() << "complaint " << complaint);
        SurgeryDoorScene* door = corridor(complaint);
        // A wrong door first, so that the mark has to go.
        tapNode(doorOf(door, complaint % 4 + 1));
        // The modulo picks the next door and wraps at the end: 1, 2, 3, 4 give 2, 3, 4, 1, never
        // the right one.
        ASSERT_NE(nullptr, door->getErrorMark());
        tapNode(doorOf(door, complaint));
        EXPECT_EQ(nullptr, door->getErrorMark()->getParent());
        waitFade(0.3f);
        // Comparing two truth values checks both directions: the scene of this complaint must run,
        // and the other three must not. With complaint 2 the first line demands that no
        // temperature scene is running.
        EXPECT_EQ(complaint == 1, runningLayer<TemperatureScene>() != nullptr);
        EXPECT_EQ(complaint == 2, runningLayer<SplinterScene>() != nullptr);
        EXPECT_EQ(complaint == 3, runningLayer<DogBiteScene>() != nullptr);
        EXPECT_EQ(complaint == 4, runningLayer<ArmBloodDrawScene>() != nullptr);
    }
}

TEST_F(SurgeryDoorSceneTest, WithoutAKnownComplaintEveryDoorIsWrong)
{
    // The numbers just below and just above the valid range of 1 to 4.
    for (int complaint : {0, 5}) {
        SCOPED_TRACE(::testing::Message() << "complaint " << complaint);
        SurgeryDoorScene* door = corridor(complaint);
        for (int d = 1; d <= 4; ++d) {
            tapNode(doorOf(door, d));
            ASSERT_NE(nullptr, door->getErrorMark());
            EXPECT_EQ(doorOf(door, d), door->getErrorMark()->getParent());
        }
        waitFade(0.3f);
        // Waits as long as a scene change takes; the very same layer must still be running, so
        // none of the four taps started one.
        EXPECT_EQ(door, runningLayer<SurgeryDoorScene>());
    }
}

TEST_F(SurgeryDoorSceneTest, MissingMarkPictureOnlyLeavesTheMarkOut)
{
    // The lamps' picture is hidden as well, so the corridor also has to be built without them.
    hidePictures({"door_error.png", "door_light.png"});
    SurgeryDoorScene* door = corridor(1);
    tapNode(doorOf(door, 2));
    EXPECT_EQ(nullptr, door->getErrorMark());
    // With no mark to take away, the right door must still lead on.
    tapNode(doorOf(door, 1));
    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<TemperatureScene>());
}
