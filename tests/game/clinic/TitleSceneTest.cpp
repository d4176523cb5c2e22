// The title scene: entrance timings, the corner and play buttons, the music toggle, and where
// things sit on a tall screen.
#include "game/fixtures/SceneFixture.h"
#include "game/app/GameSound.h"
#include "engine/platform/SettingsStore.h"

#include "engine/platform/audio/RecordingAudio.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/TitleScene.h"
#include "game/scenekit/ParentalGate.h"
#include "game/clinic/PatientChoiceScene.h"

#include <algorithm>

using namespace clinic;
using namespace clinic::kit;

using engine::Vec2;

namespace {

// Slack for positions and scales that build up over float frame times. The tall screen checks use
// 1e-2 instead, because their expected values are rounded to three decimals.
constexpr float kTol = 1e-3f;

// Passes when at least one recorded call starts with the prefix. The search is pinned to position
// 0, so a match further along a string does not count. Order and repeats go unseen, so tests that
// care about those compare the full list instead.
bool hasCall(const std::vector<std::string>& calls, const std::string& prefix)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

std::string normalPicture(const engine::ImageMenuItem* item) { return pictureOf(item->getNormalImage()); }

} // namespace

class TitleSceneTest : public SceneFixture {
protected:
    // The pointer is only good while this scene runs. A test that leaves the title and comes back
    // has to ask runningLayer again.
    TitleScene* startTitle()
    {
        runScene(TitleScene::scene());
        return runningLayer<TitleScene>();
    }
};

TEST_F(TitleSceneTest, TitleDropsBouncesAndThePlayButtonPopsOnceThePictureHasArrived)
{
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    engine::Sprite* logo = findSprite(title->getTopLayer(), "title.png");
    engine::Sprite* picture = findSprite(title->getBottomLayer(), "pt_hs.png");
    engine::ImageMenuItem* play = title->getPlayItem();
    ASSERT_TRUE(logo && picture && play && title->getSoundItem() && title->getMoreItem());

    // The frame is 320 × 480, so 960 puts the title a whole screen height above the top edge. The
    // picture waits 184 to the right of its resting place at x = 120.
    EXPECT_EQ(Vec2(160, 960), logo->getPosition());
    EXPECT_EQ(Vec2(304, 0), picture->getPosition());
    EXPECT_EQ(Vec2(0, 0), picture->getAnchorPoint());
    EXPECT_EQ(0, play->getOpacity());
    EXPECT_FLOAT_EQ(0.6f, play->getScale());
    EXPECT_EQ(Vec2(160, 50), play->getPosition());

    // Uneven frames that land on the ends of the steps: each step ends exactly there.
    struct Moment {
        // Length of this one frame, not the time since the start; the loop adds the lengths up in
        // t.
        float dt;
        float titleY;
        float pictureX;   // NAN: not checked
        uint8_t playOpacity;
        float playScale;
        uint8_t cornerOpacity;
    };
    // The rows end at 0.25, 0.5, 0.65, 0.8, 0.9, 1.0 and 1.3 s. The title falls 600 in 0.5 s, so
    // half-way it is at 960 - 300 = 660. The dip runs from 360 to 384 with a jump of -100: its
    // middle is 372 - 100 = 272. From 0.5 s the play button grows from 0.6 to 1.1 in 0.5 s, so
    // 0.15 s later it is at 0.75.
    const Moment moments[] = {
        {0.25f, 660, 212, 0, 0.6f, 255},     // half-way down; corner buttons have faded in
        {0.25f, 360, 120, 255, 0.6f, 255},   // title at 0.75 h, picture flush right, play shown
        {0.15f, 272, 120, 255, 0.75f, 255},  // the dip: half-way through a jump 100 below the line
        {0.15f, 384, 120, 255, 0.9f, 255},
        {0.1f, 414, 120, 255, 1.0f, 255},    // the bounce, 30 above
        {0.1f, 384, 120, 255, 1.1f, 255},    // resting at 0.8 h; the play button at its overshoot
        {0.3f, 384, 120, 255, 1.0f, 255},
    };
    float t = 0;
    // Each row starts from the state the row before it left, so changing, moving or dropping one
    // shifts the moment that the later rows check.
    for (const Moment& m : moments) {
        frame(m.dt);
        t += m.dt;
        SCOPED_TRACE(::testing::Message() << "at " << t << " s");
        EXPECT_NEAR(160, logo->getPositionX(), kTol);
        EXPECT_NEAR(m.titleY, logo->getPositionY(), kTol);
        EXPECT_NEAR(m.pictureX, picture->getPositionX(), kTol);
        EXPECT_EQ(m.playOpacity, play->getOpacity());
        EXPECT_NEAR(m.playScale, play->getScale(), kTol);
        EXPECT_EQ(m.cornerOpacity, title->getSoundItem()->getOpacity());
        EXPECT_EQ(m.cornerOpacity, title->getMoreItem()->getOpacity());
    }
}

TEST_F(TitleSceneTest, CornerButtonsHangFromTheTopRightCorner)
{
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    engine::ImageMenuItem* sound = title->getSoundItem();
    engine::ImageMenuItem* more = title->getMoreItem();
    EXPECT_EQ(Vec2(1, 1), sound->getAnchorPoint());
    EXPECT_EQ(Vec2(1, 1), more->getAnchorPoint());
    // With the anchor at the upper right, this position puts the button flush in the corner of the
    // 320 × 480 frame. The other button's right edge is 40 further left, at the same height.
    EXPECT_EQ(Vec2(320, 480), sound->getPosition());
    EXPECT_EQ(Vec2(280, 480), more->getPosition());
    EXPECT_EQ(TitleScene::kMoreAppsTag, more->getTag());
    EXPECT_EQ(TitleScene::kPlayTag, title->getPlayItem()->getTag());
}

TEST_F(TitleSceneTest, OnATallScreenTheTopMovesUpAndTheBottomStays)
{
    // World positions held by value: the first screen's nodes cannot be asked any more once the
    // runner has been restarted for the second.
    struct Placed {
        Vec2 title, sound, play, picture;
    };
    auto placeOn = [&](float w, float h) {
        restartRunner(w, h);
        TitleScene* layer = startTitle();
        // The entrance takes 1.3 s, so after 1.5 s everything is measured at rest.
        advance(1.5f);
        return Placed{worldAnchor(findSprite(layer->getTopLayer(), "title.png")), worldAnchor(layer->getSoundItem()),
                      worldAnchor(layer->getPlayItem()), worldAnchor(findSprite(layer->getBottomLayer(), "pt_hs.png"))};
    };
    const Placed low = placeOn(640, 960);
    const Placed tall = placeOn(720, 1280);
    // Both screens are 320 units wide. At 720 × 1280 the height is 1280 × 320 / 720 = 568.889
    // units, which is 88.889 more than 480. What hangs from the top moves by exactly that much.
    EXPECT_NEAR(88.889f, tall.title.y - low.title.y, 1e-2);
    EXPECT_NEAR(88.889f, tall.sound.y - low.sound.y, 1e-2);
    EXPECT_NEAR(568.889f, tall.sound.y, 1e-2);
    EXPECT_NEAR(low.title.x, tall.title.x, kTol);
    EXPECT_NEAR(low.play.y, tall.play.y, kTol);
    EXPECT_NEAR(low.picture.y, tall.picture.y, kTol);
    EXPECT_NEAR(0, tall.picture.y, kTol);
}

TEST_F(TitleSceneTest, SoundButtonStopsAndRestartsTheMusicWithoutAClickAndMutesTheEffectsWithIt)
{
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    // The whole list is compared, so this also fixes that building the scene makes no other audio
    // call. The list is then cleared so that the next one holds the tap alone.
    EXPECT_EQ(std::vector<std::string>{"playBackgroundMusic game.mp3 loop"}, audio().calls());
    audio().clearCalls();

    tapNode(title->getSoundItem());
    // An exact list rather than hasCall: a click would appear as an extra playEffect entry and
    // fail here. The order counts too, with the music stopped before the volumes are set.
    EXPECT_EQ((std::vector<std::string>{"stopBackgroundMusic", "setBackgroundMusicVolume 0", "setEffectsVolume 0"}),
              audio().calls());
    EXPECT_EQ("sound2.png", normalPicture(title->getSoundItem()));
    EXPECT_FALSE(GameState::getGameInstance()->m_musicOn);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // The stored number is 1 while the sound is off and 0 while it is on, the reverse of
    // m_musicOn.
    EXPECT_EQ(1, engine::SettingsStore::instance()->getIntegerForKey(GameSound::kSettingsKey));

    audio().clearCalls();
    tapNode(title->getSoundItem());
    EXPECT_EQ((std::vector<std::string>{"playBackgroundMusic game.mp3 loop", "setBackgroundMusicVolume 0.1",
                                        "setEffectsVolume 1"}),
              audio().calls());
    EXPECT_EQ("sound1.png", normalPicture(title->getSoundItem()));
    EXPECT_TRUE(GameState::getGameInstance()->m_musicOn);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(0, engine::SettingsStore::instance()->getIntegerForKey(GameSound::kSettingsKey));
}

TEST_F(TitleSceneTest, AnotherSwitchOfTheSoundShowsOnTheButton)
{
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    // Goes past the button, so its picture and m_musicOn have to follow the switch by themselves.
    // If they did not, the tap below could act on an old state and switch off again.
    GameSound::setMuted(true);   // the desktop's M key
    EXPECT_EQ("sound2.png", normalPicture(title->getSoundItem()));
    EXPECT_FALSE(GameState::getGameInstance()->m_musicOn);
    audio().clearCalls();
    tapNode(title->getSoundItem());
    EXPECT_TRUE(hasCall(audio().calls(), "playBackgroundMusic game.mp3 loop"));
    EXPECT_FALSE(GameSound::isMuted());
}

TEST_F(TitleSceneTest, BackFromThePatientChoiceRestartsTheMusicButRemembersItWasSwitchedOff)
{
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    tapNode(title->getSoundItem());
    ASSERT_FALSE(GameState::getGameInstance()->m_musicOn);

    tapNode(title->getPlayItem());
    waitFade(0.2f);
    PatientChoiceScene* choice = runningLayer<PatientChoiceScene>();
    ASSERT_NE(nullptr, choice);
    // The sprite found is the picture inside the button; the menu item that takes the tap is its
    // parent.
    auto* home = dynamic_cast<engine::ImageMenuItem*>(findSprite(choice->getParent(), "home1.png")->getParent());
    ASSERT_NE(nullptr, home);
    // Cleared just before the way back, so the music call found afterwards must come from the
    // return and not from the first title scene.
    audio().clearCalls();
    tapNode(home);
    waitFade(0.2f);
    // The title was built anew, so the old pointer is replaced before anything is read through it.
    title = runningLayer<TitleScene>();
    ASSERT_NE(nullptr, title);

    // Built again: the music is started (silent, the game is muted), the icon shows it off, the
    // flag is off.
    EXPECT_TRUE(hasCall(audio().calls(), "playBackgroundMusic game.mp3 loop"));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ("sound2.png", normalPicture(title->getSoundItem()));
    EXPECT_FALSE(GameState::getGameInstance()->m_musicOn);
    EXPECT_TRUE(GameSound::isMuted());

    // First press: the music starts over, the flag comes on, the sound comes back; second: off.
    audio().clearCalls();
    tapNode(title->getSoundItem());
    EXPECT_TRUE(hasCall(audio().calls(), "playBackgroundMusic game.mp3 loop"));
    EXPECT_TRUE(hasCall(audio().calls(), "setEffectsVolume 1"));
    EXPECT_TRUE(GameState::getGameInstance()->m_musicOn);
    EXPECT_EQ("sound1.png", normalPicture(title->getSoundItem()));
    audio().clearCalls();
    tapNode(title->getSoundItem());
    EXPECT_TRUE(hasCall(audio().calls(), "stopBackgroundMusic"));
    EXPECT_EQ("sound2.png", normalPicture(title->getSoundItem()));
}

TEST_F(TitleSceneTest, PlayWorksBeforeItShowsAndLeadsToThePatientChoice)
{
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    // Fixes the precondition: the button is still fully transparent when the tap comes, half a
    // second before it would show.
    ASSERT_EQ(0, title->getPlayItem()->getOpacity());
    audio().clearCalls();
    tapNode(title->getPlayItem());
    EXPECT_TRUE(hasCall(audio().calls(), "playEffect main_button.wav"));
    waitFade(0.2f);
    EXPECT_NE(nullptr, runningLayer<PatientChoiceScene>());
}

TEST_F(TitleSceneTest, MoreAppsAsksThePlatformAndStays)
{
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    audio().clearCalls();
    tapNode(title->getMoreItem());
    EXPECT_TRUE(hasCall(audio().calls(), "playEffect main_button.wav"));
    // A grown-up first: the parental gate, passed.
    ParentalGate* gate = ParentalGate::shown();
    ASSERT_NE(nullptr, gate);
    // The platform must not be asked while the gate is still open; the single call appears only
    // after the answer.
    EXPECT_TRUE(platformCalls().empty());
    ASSERT_TRUE(answerParentGate());
    EXPECT_EQ(std::vector<std::string>{"showMoreApp"}, platformCalls());
    // Gives a scene change time to show itself. Comparing with the first pointer also proves that
    // the title was not built again.
    step(30);
    EXPECT_EQ(title, runningLayer<TitleScene>());
}

TEST_F(TitleSceneTest, MissingPicturesLeaveOutTheirNodesAndThePlayButtonStillComes)
{
    // Hidden before the scene is built, so that its init already meets the gaps.
    hidePictures({"title.png", "pt_hs.png", "sound1.png", "more1.png", "pt_bg.png"});
    TitleScene* title = startTitle();
    ASSERT_NE(nullptr, title);
    // A button without its normal picture shows its pressed one: it is never taken away.
    ASSERT_NE(nullptr, title->getSoundItem());
    ASSERT_NE(nullptr, title->getMoreItem());
    EXPECT_EQ(1, countSprites(title->getParent(), "sound2.png"));
    EXPECT_EQ(1, countSprites(title->getParent(), "more2.png"));
    EXPECT_EQ(0, countSprites(title->getParent(), "title.png"));
    // The first frame covers the 0.5 s before the play button shows, the second its growth to 1.1.
    // These are the same times as with all pictures there, so the button does not depend on the
    // title or the picture arriving.
    frame(0.5f);
    frame(0.5f);
    EXPECT_EQ(255, title->getPlayItem()->getOpacity());
    EXPECT_NEAR(1.1f, title->getPlayItem()->getScale(), kTol);
}
