// The patient choice: the complaint from the games-started counter, the counter in the settings
// store, the layout of the grid, and the moves to the examination room and back to the title.
#include "game/fixtures/SceneFixture.h"

#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/TitleScene.h"
#include "game/clinic/ExamRoomScene.h"
#include "game/clinic/PatientChoiceScene.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using namespace clinic;

using engine::Vec2;

namespace {

// Tolerance for comparing positions that come out of float arithmetic.
constexpr float kTol = 1e-3f;

// The default of -1 tells an absent entry from a stored count; a plain 0 would look like a counter
// that was written.
int storedStarts() { return engine::SettingsStore::instance()->getIntegerForKey(PatientChoiceScene::kStartTimesKey, -1); }

} // namespace

// Plays games through the real choice scene. startChoice() restarts the runner for a new scene,
// while the counter in the settings store carries over, so calling playGame() again within one
// test plays the next game of the same store. Complaints are read from the game state right after
// the tap, before the fade to the next scene has run.
class PatientChoiceSceneTest : public SceneFixture {
protected:
    PatientChoiceScene* startChoice()
    {
        // 640 × 960 gives a world of 320 × 480 units, the size the layout numbers below are based
        // on.
        restartRunner(640, 960);
        runScene(PatientChoiceScene::scene());
        return runningLayer<PatientChoiceScene>();
    }
    // One game: the choice scene, a tap on `patient`; returns the complaint it chose.
    int playGame(int patient)
    {
        PatientChoiceScene* choice = startChoice();
        EXPECT_NE(nullptr, choice);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // above and the function leaves by hand. -1 matches none of the complaints 1 to 4 the
        // tests expect.
        if (!choice) return -1;
        tapNode(choice->getPatientItem(patient));
        EXPECT_EQ(patient, GameState::getGameInstance()->m_character);
        return complaintNumber(GameState::getGameInstance()->m_complaint);
    }
    // Raw bytes of the settings file, read in binary so that no line-end translation hides a
    // difference. A file that cannot be opened gives an empty string.
    std::string settingsFile() const
    {
        std::ifstream in(engine::SettingsStore::instance()->getFilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The complaint the fifth and later games must choose after srand(seed).
    static int randomComplaint(unsigned seed)
    {
        // This uses up the first draw of the seed, so a caller must seed again before it plays the
        // game.
        std::srand(seed);
        return std::rand() % 4 + 1;
    }
};

TEST_F(PatientChoiceSceneTest, FirstFourGamesBringTheComplaintsInOrderThenChanceWithTheCounterAtFive)
{
    // The patients come in a different order from the complaints, so a complaint taken from the
    // patient shows: game 1 taps patient 3 and must still give complaint 1.
    const int patients[] = {3, 1, 4, 2};
    for (int game = 1; game <= 4; ++game) {
        SCOPED_TRACE(::testing::Message() << "game " << game);
        EXPECT_EQ(game, playGame(patients[game - 1]));
        EXPECT_EQ(game, storedStarts());
    }

    std::set<int> seen;
    std::string fileAfterFifth;
    // Only the first round moves the counter, from 4 to 5; the other seven start with it at 5
    // already.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const int expected = randomComplaint(seed);
        // Seeded a second time so that the scene's draw is the one randomComplaint() has just
        // predicted. Another rand() call between here and the choice would break the match.
        std::srand(seed);
        const int complaint = playGame(static_cast<int>(seed % 4) + 1);
        EXPECT_EQ(expected, complaint);
        seen.insert(complaint);
        EXPECT_EQ(5, storedStarts());
        // The fifth game writes 5; none after it writes anything.
        if (seed == 1) fileAfterFifth = settingsFile();
        else EXPECT_EQ(fileAfterFifth, settingsFile());
    }
    // Guards the comparison above: if the eight seeds all drew the same number, a fixed complaint
    // would pass too.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(PatientChoiceSceneTest, CounterAboveFiveIsLeftAloneAndCountsAsFive)
{
    engine::SettingsStore::instance()->setIntegerForKey(PatientChoiceScene::kStartTimesKey, 9);
    // The file must hold the 9 before the snapshot is taken, or a later write of the same 9 would
    // look like a change.
    ASSERT_TRUE(engine::SettingsStore::instance()->flush());
    const std::string before = settingsFile();
    const int expected = randomComplaint(4);
    std::srand(4);
    EXPECT_EQ(expected, playGame(2));
    EXPECT_EQ(9, storedStarts());
    EXPECT_EQ(before, settingsFile());

    // Asked directly, without a tap: the answer is capped at 5 while the store keeps its 9.
    PatientChoiceScene* choice = startChoice();
    EXPECT_EQ(5, choice->getGameStartTimes());
    EXPECT_EQ(9, storedStarts());
}

// A damaged or edited store may hold any number: below zero reads as no game yet, so the game
// still gets a complaint it can play (a stored -3 used to give complaint -2, no patient picture).
TEST_F(PatientChoiceSceneTest, NegativeCounterReadsAsNoGameYet)
{
    // The value next to zero, one further down and the lowest int. The count must restart as 0 + 1
    // = 1, both as the complaint and in the store.
    for (int stored : {-1, -3, INT_MIN}) {
        SCOPED_TRACE(::testing::Message() << "stored " << stored);
        engine::SettingsStore::instance()->setIntegerForKey(PatientChoiceScene::kStartTimesKey, stored);
        ASSERT_TRUE(engine::SettingsStore::instance()->flush());
        EXPECT_EQ(1, playGame(1));
        EXPECT_EQ(1, storedStarts());
    }
}

TEST_F(PatientChoiceSceneTest, FreshStoreCountsFromOneAndFlushes)
{
    PatientChoiceScene* choice = startChoice();
    ASSERT_NE(nullptr, choice);
    // This call counts the game and stores the result; it is no plain getter. No patient is tapped
    // here, and the home test shows that opening the scene by itself leaves no entry.
    EXPECT_EQ(1, choice->getGameStartTimes());
    // On disk, not only in memory.
    engine::SettingsStore::instance()->reset();
    EXPECT_EQ(1, storedStarts());
}

TEST_F(PatientChoiceSceneTest, GridNamePlatesTitleAndHomeSitWhereTheFrameSays)
{
    PatientChoiceScene* choice = startChoice();
    ASSERT_NE(nullptr, choice);
    // Items 150 × 190: centres at 160 ∓ 60 and 1.45 or 0.55 of the height.
    const Vec2 centres[4] = {{100, 275.5f}, {220, 275.5f}, {100, 104.5f}, {220, 104.5f}};
    const char* plates[4] = {"cole.png", "amy.png", "danny.png", "george.png"};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(::testing::Message() << "patient " << p);
        engine::ImageMenuItem* item = choice->getPatientItem(p);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(100 + p, item->getTag());
        // For patient 1 this is 160 - 60 = 100 across and 1.45 × 190 = 275.5 up; patient 4 has 160
        // + 60 = 220 and 0.55 × 190 = 104.5.
        EXPECT_NEAR(centres[p - 1].x, item->getPositionX(), kTol);
        EXPECT_NEAR(centres[p - 1].y, item->getPositionY(), kTol);
        engine::Sprite* plate = findSprite(item, plates[p - 1]);
        ASSERT_NE(nullptr, plate);
        EXPECT_EQ(item, plate->getParent());
        // Half of the item's width of 150, in the item's own coordinates, which is why the parent
        // is checked first.
        EXPECT_NEAR(75, plate->getPositionX(), kTol);
        EXPECT_NEAR(24 * 0.4f, plate->getPositionY(), kTol);
    }
    engine::Sprite* title = findSprite(choice->getParent(), "title.png");
    ASSERT_NE(nullptr, title);
    // With the anchor in the middle of the top edge, the scale of 0.7 shrinks the picture towards
    // that edge and does not pull it away from the top of the screen.
    EXPECT_EQ(Vec2(0.5f, 1), title->getAnchorPoint());
    EXPECT_FLOAT_EQ(0.7f, title->getScale());
    // Hangs from the top edge, flush with the right edge.
    EXPECT_NEAR(320, worldBox(title).getMaxX(), kTol);
    EXPECT_NEAR(480, worldBox(title).getMaxY(), kTol);
    engine::Sprite* home = findSprite(choice->getParent(), "home1.png");
    ASSERT_NE(nullptr, home);
    EXPECT_NEAR(0, worldBox(home).getMinX(), kTol);
    EXPECT_NEAR(480, worldBox(home).getMaxY(), kTol);
}

TEST_F(PatientChoiceSceneTest, OnATallScreenTheGapOpensBetweenTopAndPatients)
{
    // Returns plain coordinates, not nodes, because the next call restarts the runner and replaces
    // the scene they were read from.
    auto placeOn = [&](float w, float h) {
        restartRunner(w, h);
        runScene(PatientChoiceScene::scene());
        PatientChoiceScene* choice = runningLayer<PatientChoiceScene>();
        return std::pair{worldCentre(choice->getPatientItem(1)),
                         worldBox(findSprite(choice->getParent(), "home1.png")).getMaxY()};
    };
    const auto [lowPatient, lowTop] = placeOn(640, 960);
    // The width stays 320 units, so the scale is 720 / 320 = 2.25 and the height becomes 1280 /
    // 2.25 = 568.889. The patients keep their distance from the bottom and the home button moves
    // up with the top edge.
    const auto [tallPatient, tallTop] = placeOn(720, 1280);
    EXPECT_NEAR(lowPatient.x, tallPatient.x, kTol);
    EXPECT_NEAR(lowPatient.y, tallPatient.y, kTol);
    EXPECT_NEAR(480, lowTop, kTol);
    EXPECT_NEAR(568.889f, tallTop, 1e-2);
}

TEST_F(PatientChoiceSceneTest, TappingAPatientMarksItAndOpensTheExaminationRoom)
{
    PatientChoiceScene* choice = startChoice();
    ASSERT_NE(nullptr, choice);
    engine::ImageMenuItem* item = choice->getPatientItem(3);
    // Drops what was recorded while the scene opened, so the list compared below holds just the
    // sounds of the tap.
    audio().clearCalls();
    tapNode(item);
    EXPECT_EQ((std::vector<std::string>{"playEffect main_button.wav -> 1"}), audio().calls());
    EXPECT_EQ(3, choice->getLastTappedPatient());
    engine::Sprite* frame = findSprite(item, "xuankuang.png");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(item, frame->getParent());
    // The middle of the 150 × 190 item.
    EXPECT_EQ(Vec2(75, 95), frame->getPosition());
    EXPECT_EQ(3, GameState::getGameInstance()->m_character);
    // The first game of the store brings the first complaint, whichever patient is tapped.
    EXPECT_EQ(Complaint::Cold, GameState::getGameInstance()->m_complaint);

    waitFade(0.3f);
    EXPECT_NE(nullptr, runningLayer<ExamRoomScene>());
}

TEST_F(PatientChoiceSceneTest, HomeGoesBackToTheTitle)
{
    PatientChoiceScene* choice = startChoice();
    ASSERT_NE(nullptr, choice);
    tapNode(findSprite(choice->getParent(), "home1.png"));
    // 0 lies outside the patient numbers 1 to 4 and means that none was chosen.
    EXPECT_EQ(0, GameState::getGameInstance()->m_character);
    waitFade(0.2f);
    EXPECT_NE(nullptr, runningLayer<TitleScene>());
    // Going home starts no game.
    EXPECT_EQ(-1, storedStarts());
}
