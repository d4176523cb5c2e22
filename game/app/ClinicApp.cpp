// Launch, background and foreground of the game.
#include "game/app/ClinicApp.h"
#include "game/app/GameSound.h"

#include "engine/core/SceneRunner.h"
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
    engine::FilePaths::instance()->setPopupNotify(false);

    engine::SceneRunner* runner = engine::SceneRunner::instance();
    // The frame size in pixels, as the host set it before launching.
    const engine::Size frame = runner->getFrameSize();
    if (frame.width > 0 && frame.height > 0) {
        // The width is fixed and the height follows the window's shape, from a 3:4 tablet to a
        // 21:9 phone; a window of another shape (a landscape desktop window) shows the nearest one
        // whole, with bars, and a window resized while playing lays out the next scene anew.
        runner->setDesignFollowsFrame(kDesignWidth, kWidestShape, kTallestShape);
    } else {
        runner->setDesignResolutionSize(kDesignWidth, designHeightFor(frame.width, frame.height),
                                          engine::ResolutionPolicy::NoBorder);
    }
    runner->setDisplayStats(false);
    runner->setAnimationInterval(kFrameInterval);

    engine::AudioEngine* audio = engine::AudioEngine::instance();
    audio->preloadBackgroundMusic(kMusic);
    for (const char* effect : kEffects) audio->preloadEffect(effect);
    audio->setBackgroundMusicVolume(kMusicVolume);
    // A player who muted the game last time finds it muted.
    GameSound::apply();

    runner->runWithScene(TitleScene::kScene.make());
    return true;
}

void ClinicApp::applicationDidEnterBackground()
{
    engine::SceneRunner::instance()->stopAnimation();
    engine::AudioEngine::instance()->pauseBackgroundMusic();
}

void ClinicApp::applicationWillEnterForeground()
{
    engine::SceneRunner::instance()->startAnimation();
    engine::AudioEngine::instance()->resumeBackgroundMusic();
}

} // namespace clinic
