// The title scene.
#include "game/clinic/TitleScene.h"

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/MoreApps.h"
#include "game/app/GameState.h"
#include "game/app/PlatformServices.h"
#include "game/app/GameSound.h"
#include "game/clinic/PatientChoiceScene.h"
#include "game/scenekit/ParentalGate.h"
#include "game/scenekit/SceneLayout.h"

namespace clinic {

namespace {

constexpr const char* kMusic = "game.mp3";
constexpr const char* kClick = "main_button.wav";
constexpr const char* kSoundOnPicture = "sound1.png";
constexpr const char* kSoundOffPicture = "sound2.png";
constexpr float kFadeToChoice = 0.2f;

// Title drop, as fractions of the frame: from above the frame, falls past its place and bounces.
struct TitleStep {
    float duration, xFraction, yFraction, jumpHeight; // jumpHeight 0: a straight move
};
constexpr float kTitleStartYFraction = 2.0f; // (w·0.5, h + h)
// In a frame 480 high the title starts at 960, falls to 360 in 0.5 s, rises to its place at 384
// through a dip (the negative height turns the jump downwards), then hops 30 on the spot. The
// whole drop lasts one second.
constexpr TitleStep kTitleDrop[] = {
    {0.5f, 0.5f, 0.75f, 0},
    {0.3f, 0.5f, 0.8f, -100},
    {0.2f, 0.5f, 0.8f, 30},
};
constexpr float kCornerFadeIn = 0.25f;

// The bottom picture starts at 0.95 of the frame's width and slides until flush with the right edge.
constexpr float kPictureStartXFraction = 0.95f;
constexpr float kPictureSlide = 0.5f;

// Play button: centred at (w·0.5, its height), hidden at scale 0.6 until it pops.
constexpr float kPlayStartScale = 0.6f;
// The scale goes from 0.6 up to 1.1 and settles at 1.0, 0.8 s in all.
constexpr float kPlayPopScale = 1.1f, kPlayPopTime = 0.5f;
constexpr float kPlaySettleTime = 0.3f;

} // namespace

// PatientChoiceScene is reached in the same way from menuCallback: through its registered kind's
// make, not by calling its factory directly.
const kit::SceneKind TitleScene::kScene = kit::registerScene("title", &TitleScene::scene);

engine::Scene* TitleScene::scene() { return buildScene<TitleScene>("pt_bg.png"); }

// Both layers must exist and be attached before buildTop and buildBottom fill them. The two
// builders place everything in design frame units; the scaling of each layer fits those units to
// the screen.
bool TitleScene::init()
{
    if (!kit::GameScene::init()) return false;
    m_designSize = kit::SceneLayout::kDesignFrame;
    engine::AudioEngine::instance()->playBackgroundMusic(kMusic, true);

    m_topLayer = engine::make<engine::Layer>();
    m_bottomLayer = engine::make<engine::Layer>();
    if (!m_topLayer || !m_bottomLayer) return false;
    addChild(m_topLayer, 1);
    kit::SceneLayout::scaleLayerToLeftTop(m_topLayer, m_designSize);
    addChild(m_bottomLayer, 1);
    kit::SceneLayout::scaleLayerToLeftbottom(m_bottomLayer, m_designSize);

    buildTop();
    buildBottom();
    return true;
}

void TitleScene::buildTop()
{
    const float w = m_designSize.width, h = m_designSize.height;

    if (engine::Sprite* title = engine::make<engine::Sprite>("title.png")) {
        m_topLayer->addChild(title, 1);
        title->setPosition(w * 0.5f, h * kTitleStartYFraction);
        std::vector<engine::FiniteAction*> steps;
        for (const TitleStep& step : kTitleDrop) {
            const engine::Vec2 to(w * step.xFraction, h * step.yFraction);
            // A height of exactly 0 marks a straight move; any other value, negative included,
            // becomes a single jump.
            if (step.jumpHeight == 0) steps.push_back(engine::make<engine::MoveTo>(step.duration, to));
            else steps.push_back(engine::make<engine::JumpTo>(step.duration, to, step.jumpHeight, 1));
        }
        title->runAction(engine::make<engine::Sequence>(steps));
    }

    m_soundItem = engine::make<engine::ImageMenuItem>(kSoundOnPicture, kSoundOffPicture,
                                                [this](engine::MenuItem* item) { musicCallback(item); });
    m_moreItem = engine::make<engine::ImageMenuItem>("more1.png", "more2.png",
                                               [this](engine::MenuItem* item) { menuCallback(item); });
    engine::Menu* corner = engine::make<engine::Menu>(engine::Menu::Items{m_soundItem, m_moreItem});
    m_topLayer->addChild(corner, 1);
    corner->setPosition(0, 0);
    // Measured before the items are placed, because the second button stands directly left of the
    // first. With a sound button 40 wide in a frame 320 wide, the other one's right edge is at
    // 280.
    const float soundWidth = kit::SceneLayout::sizeOf(m_soundItem).width;
    if (m_soundItem) {
        m_soundItem->setName("sound");
        m_soundItem->setPosition(w, h);
    }
    if (m_moreItem) {
        m_moreItem->setTag(kMoreAppsTag);
        m_moreItem->setName("more_apps");
        m_moreItem->setPosition(w - soundWidth, h);
        // Hidden items are not hit by touches either.
        if (!PlatformServices::moreAppsOffered()) m_moreItem->setVisible(false);
    }
    // A new item starts with the sound-on picture, so only the muted state needs a correction. The
    // call also sets m_musicOn to false, which makes the next tap on the button switch the music
    // on.
    if (GameSound::isMuted()) showSoundState(true);
    for (engine::ImageMenuItem* item : {m_soundItem, m_moreItem}) {
        if (!item) continue;
        // The positions set above are the items' top right corners because of this anchor; with
        // another one they would not sit flush in the corner.
        item->setAnchorPoint(engine::Vec2(1, 1));
        item->setOpacity(0);
        item->runAction(engine::make<engine::FadeIn>(kCornerFadeIn));
    }
}

// The play button appears at the end of the picture's slide. The same reveal action ends whichever
// sequence is started, and it may be set up before m_playItem exists because it runs only after
// the 0.5 s slide or delay.
void TitleScene::buildBottom()
{
    const float w = m_designSize.width;
    // The captured reference keeps this layer alive for as long as the action may still call it.
    engine::Call* revealPlay = engine::make<engine::Call>([self = engine::RefPtr(this)] { self->startButtonAction(); });
    if (engine::Sprite* picture = engine::make<engine::Sprite>("pt_hs.png")) {
        m_bottomLayer->addChild(picture, 0);
        picture->setAnchorPoint(engine::Vec2(0, 0));
        picture->setPosition(w * kPictureStartXFraction, 0);
        // The picture is anchored at its lower left corner, so a picture 200 wide in a frame 320
        // wide slides from x = 304 to x = 120.
        const engine::Vec2 flushRight(w - picture->getContentSize().width, 0);
        picture->runAction(engine::make<engine::Sequence>(engine::make<engine::MoveTo>(kPictureSlide, flushRight), revealPlay));
    } else {
        // Without the picture the play button still comes when the picture would have arrived.
        runAction(engine::make<engine::Sequence>(engine::make<engine::Delay>(kPictureSlide), revealPlay));
    }

    m_playItem = engine::make<engine::ImageMenuItem>("play1.png", "play2.png",
                                               [this](engine::MenuItem* item) { menuCallback(item); });
    engine::Menu* play = engine::make<engine::Menu>(m_playItem);
    m_bottomLayer->addChild(play, 1);
    play->setPosition(0, 0);
    if (m_playItem) {
        m_playItem->setTag(kPlayTag);
        m_playItem->setName("play");
        m_playItem->setPosition(w * 0.5f, m_playItem->getContentSize().height);
        m_playItem->setScale(kPlayStartScale);
        // Transparent until startButtonAction sets it to full opacity.
        m_playItem->setOpacity(0);
    }
}

// Becomes opaque at once and then pops, so the button grows into view without fading. Does nothing
// when the button could not be built.
void TitleScene::startButtonAction()
{
    if (!m_playItem) return;
    m_playItem->setOpacity(255);
    m_playItem->runAction(engine::make<engine::Sequence>(engine::make<engine::ScaleTo>(kPlayPopTime, kPlayPopScale), engine::make<engine::ScaleTo>(kPlaySettleTime, 1.0f)));
}

// Shared by the play and more-apps buttons, which are told apart by their tags. A sender that is
// not a node gets the invalid tag and falls through to the default, so it makes the click sound
// and nothing else.
void TitleScene::menuCallback(engine::Ref* sender)
{
    engine::AudioEngine::instance()->playEffect(kClick);
    auto* item = dynamic_cast<engine::Node*>(sender);
    switch (item ? item->getTag() : engine::kNodeTagInvalid) {
    case kPlayTag:
        engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(kFadeToChoice, PatientChoiceScene::kScene.make()));
        break;
    case kMoreAppsTag:
        // The reference held by the callback keeps this layer alive while the gate waits for its
        // answer.
        kit::ParentalGate::ask(this, [self = engine::RefPtr(this)] { self->showMoreApps(); });
        break;
    default:
        break;
    }
}

void TitleScene::showMoreApps() { MoreApps::showMoreApp(); }

namespace {
// The title on the stage, for the sound switch's listener: set in onEnter, cleared in onExit, so
// it never outlives the layer.
TitleScene* g_pShownTitle = nullptr;
} // namespace

// The listener is a static function without an object of its own, so the layer on stage is
// recorded first and soundSwitched finds it through g_pShownTitle.
void TitleScene::onEnter()
{
    kit::GameScene::onEnter();
    g_pShownTitle = this;
    GameSound::setListener(&TitleScene::soundSwitched);
}

void TitleScene::onExit()
{
    // If another title has entered before this one leaves, the pointer and the listener already
    // belong to that one and must stay.
    if (g_pShownTitle == this) {
        g_pShownTitle = nullptr;
        GameSound::setListener(nullptr);
    }
    kit::GameScene::onExit();
}

void TitleScene::soundSwitched(bool muted)
{
    if (g_pShownTitle) g_pShownTitle->showSoundState(muted);
}

// Brings the game state and the button's picture in line with the given state without touching the
// audio. The state is written even when there is no button; if the new picture cannot be loaded,
// the old one stays.
void TitleScene::showSoundState(bool muted)
{
    GameState::getGameInstance()->m_musicOn = !muted;
    if (!m_soundItem) return;
    if (engine::Sprite* picture = engine::make<engine::Sprite>(muted ? kSoundOffPicture : kSoundOnPicture))
        m_soundItem->setNormalImage(picture);
}

// Acts on m_musicOn, flips it, and only then passes its opposite to GameSound: a tap while music
// plays stops it, stores false and mutes with true. The flag has to change before setMuted, whose
// argument is computed from it. Switching back on starts the track again, looping.
void TitleScene::musicCallback(engine::Ref*)
{
    GameState* shared = GameState::getGameInstance();
    engine::AudioEngine* audio = engine::AudioEngine::instance();
    const char* icon = nullptr;
    if (shared->m_musicOn) {
        audio->stopBackgroundMusic();
        icon = kSoundOffPicture;
        shared->m_musicOn = false;
    } else {
        audio->playBackgroundMusic(kMusic, true);
        icon = kSoundOnPicture;
        shared->m_musicOn = true;
    }
    GameSound::setMuted(!shared->m_musicOn);
    if (!m_soundItem) return;
    if (engine::Sprite* picture = engine::make<engine::Sprite>(icon)) m_soundItem->setNormalImage(picture);
}

} // namespace clinic
