// Launch, background and foreground of the game.
#include "game/app/ClinicApp.h"
#include "game/app/GameSound.h"

#include "engine/core/Director.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "game/clinic/TitleScene.h"

namespace clinic {

namespace {
constexpr const char* kMusic = "game.mp3";
constexpr const char* kEffects[] = {"sub_button.wav", "main_button.wav", "shui.mp3"};
constexpr float kMusicVolume = 0.1f;
} // namespace

float ClinicApp::designHeightFor(float frameWidth, float frameHeight)
{
    // A surface without area has no shape to follow; the nominal 2:3 frame keeps the numbers finite.
    if (!(frameWidth > 0 && frameHeight > 0)) return kNominalHeight;
    return kDesignWidth * frameHeight / frameWidth;
}

bool ClinicApp::applicationDidFinishLaunching()
{
    engine::FilePaths::getInstance()->setPopupNotify(false);

    engine::Director* director = engine::Director::getInstance();
    // The frame size in pixels, as the host set it before launching.
    const engine::Size frame = director->getFrameSize();
    if (frame.width > 0 && frame.height > 0) {
        // The width is fixed and the height follows the window's shape, from a 3:4 tablet to a
        // 21:9 phone; a window of another shape (a landscape desktop window) shows the nearest one
        // whole, with bars, and a window resized while playing lays out the next scene anew.
        director->setDesignFollowsFrame(kDesignWidth, kWidestShape, kTallestShape);
    } else {
        director->setDesignResolutionSize(kDesignWidth, designHeightFor(frame.width, frame.height),
                                          engine::ResolutionPolicy::NoBorder);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(kMusic);
    for (const char* effect : kEffects) audio->preloadEffect(effect);
    audio->setBackgroundMusicVolume(kMusicVolume);
    // A player who muted the game last time finds it muted.
    GameSound::apply();

    director->runWithScene(TitleScene::kScene.make());
    return true;
}

void ClinicApp::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void ClinicApp::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

} // namespace clinic
