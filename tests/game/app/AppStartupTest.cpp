// Start-up of the game: design space, sounds, first scene, background and foreground, and the
// second call of the initialisation entry after the GL context was re-created.
#include "engine/core/SceneRunner.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/Notifications.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/render/GLContext.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "engine/scene/Scene.h"
#include "game/app/ClinicApp.h"
#include "game/app/AppEntry.h"
#include "game/app/GameState.h"
#include "game/clinic/TitleScene.h"
#include "support/RecordingPlatformServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace clinic;

namespace {

class AppStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests share the process-wide singletons, so each starts by clearing what an earlier one
        // may have left.
        reset();
        auto audio = std::make_unique<engine::RecordingAudio>();
        // The bare pointer is taken before the move, which leaves the unique_ptr empty. It is
        // valid only until another audio engine is installed.
        m_audio = audio.get();
        engine::AudioEngine::install(std::move(audio));
    }
    void TearDown() override
    {
        // The game goes before the audio engine, so that nothing of it is left running when the
        // engine is taken out.
        reset();
        engine::AudioEngine::install(nullptr);
        engine::FilePaths::instance()->reset();
    }
    // Also called within tests: between table rows, and before a GL context that a test owns goes
    // away.
    static void reset()
    {
        AppEntry::resetForTests();
        engine::SceneRunner::resetForTests();
        engine::Notifications::resetForTests();
    }

    engine::RecordingAudio* m_audio = nullptr; // owned by the audio engine
};

// Counts posts of one notification and remembers the object of the last one.
class NotificationCounter : public engine::Ref {
public:
    explicit NotificationCounter(const char* name)
    {
        engine::Notifications::instance()->addObserver(this, name,
                                                          [this](engine::Ref* object) { onPost(object); });
    }
    // The observer's callback captures `this`, so it must be withdrawn before the object is gone,
    // or a later post would call into freed memory.
    ~NotificationCounter() override { engine::Notifications::instance()->removeAllObservers(this); }
    void onPost(engine::Ref* object)
    {
        ++posts;
        lastObject = object;
    }
    int posts = 0;
    // Starts as a pointer that is not null and is never followed. A null here after a post
    // therefore proves that the post carried null, and not that none arrived.
    engine::Ref* lastObject = reinterpret_cast<engine::Ref*>(1);
};

// The title is looked for among the running scene's direct children, not as the scene itself.
// Without a running scene the answer is false.
bool titleIsRunning()
{
    engine::Scene* scene = engine::SceneRunner::instance()->getRunningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<TitleScene*>(child)) return true;
    return false;
}

} // namespace

TEST_F(AppStartupTest, DesignSpaceIs320WideAndFollowsTheScreenShape)
{
    struct Case {
        float width, height, designHeight;
    };
    // The design height is 320 * height / width: 720 x 1280 gives 568.889. The two 3:4 tablets
    // differ in pixels but get the same 426.667.
    const Case cases[] = {
        {640, 960, 480}, {720, 1280, 568.889f}, {1536, 2048, 426.667f}, {768, 1024, 426.667f}, {1080, 2400, 711.111f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // Each row needs a first launch. Without the reset, nativeInit would take its second-call
        // path and keep the first row's design space.
        reset();
        AppEntry::nativeInit(static_cast<int>(c.width), static_cast<int>(c.height));
        engine::SceneRunner* runner = engine::SceneRunner::instance();
        const engine::Size win = runner->getWinSize();
        EXPECT_FLOAT_EQ(320, win.width);
        // The table gives heights to three decimals, hence a tolerance and not an exact
        // comparison.
        EXPECT_NEAR(c.designHeight, win.height, 1e-3);
        // Nothing cut off, no bars: one scale for both axes, the design origin at the frame's corner.
        EXPECT_FLOAT_EQ(c.width / 320, runner->getScaleX());
        EXPECT_FLOAT_EQ(c.width / 320, runner->getScaleY());
        // The design height scaled back must fill the screen: for 720 x 1280 the scale is 2.25,
        // and 568.889 * 2.25 is 1280 again.
        EXPECT_NEAR(c.height, win.height * runner->getScaleY(), 1e-2);
        EXPECT_FLOAT_EQ(0, runner->getViewportOrigin().x);
        EXPECT_FLOAT_EQ(0, runner->getViewportOrigin().y);
    }
}

TEST_F(AppStartupTest, DesignHeightStaysFiniteForASurfaceWithoutArea)
{
    // A width of zero would divide by zero and a negative one would give a negative height, so
    // both fall back to 480, the height for a 2:3 screen.
    EXPECT_FLOAT_EQ(480, ClinicApp::designHeightFor(0, 0));
    EXPECT_FLOAT_EQ(480, ClinicApp::designHeightFor(0, 800));
    EXPECT_FLOAT_EQ(480, ClinicApp::designHeightFor(-1, 800));
}

TEST_F(AppStartupTest, LaunchSetsUpSoundAndFrameAndRunsTheTitle)
{
    AppEntry::nativeInit(640, 960);
    engine::SceneRunner* runner = engine::SceneRunner::instance();

    EXPECT_TRUE(AppEntry::hasStarted());
    EXPECT_EQ(1, AppEntry::delegatesCreated());
    EXPECT_NE(nullptr, engine::Application::instance());
    EXPECT_FALSE(engine::FilePaths::instance()->isPopupNotify());
    EXPECT_FALSE(runner->isDisplayStats());
    EXPECT_DOUBLE_EQ(1.0 / 60, runner->getAnimationInterval());
    // Only the first four calls are compared, so others may follow them, but these must come first
    // and in this order.
    EXPECT_EQ((std::vector<std::string>{"preloadBackgroundMusic game.mp3", "preloadEffect sub_button.wav",
                                        "preloadEffect main_button.wav", "preloadEffect shui.mp3"}),
              std::vector<std::string>(m_audio->calls().begin(), m_audio->calls().begin() + 4));
    EXPECT_FLOAT_EQ(0.1f, m_audio->getBackgroundMusicVolume());
    // The title is shown at once, without a transition.
    EXPECT_TRUE(titleIsRunning());
    EXPECT_FALSE(runner->isInTransition());
    // One scene on the stack: the title was run as the first scene and not pushed on top of
    // another.
    EXPECT_EQ(1u, runner->getSceneStackSize());
}

TEST_F(AppStartupTest, BackgroundStopsFramesAndPausesMusicForegroundUndoesBoth)
{
    AppEntry::enterBackground(); // before the game started: nothing to do, nothing fails
    AppEntry::nativeInit(640, 960);
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    // Music is started by hand so that there is something to pause. The launch's own calls are
    // then cleared, which leaves just those of the two callbacks in the log.
    m_audio->playBackgroundMusic("game.mp3", true);
    m_audio->clearCalls();

    AppEntry::enterBackground();
    EXPECT_FALSE(runner->isAnimating());
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(std::vector<std::string>{"pauseBackgroundMusic"}, m_audio->calls());

    // The title's sound switch does not matter to either callback.
    GameState::getGameInstance()->m_musicOn = false;
    AppEntry::enterForeground();
    // Turned on again at once, because the game state is shared and the off value is needed only
    // during the call above.
    GameState::getGameInstance()->m_musicOn = true;
    EXPECT_TRUE(runner->isAnimating());
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    EXPECT_EQ((std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}), m_audio->calls());
}

TEST_F(AppStartupTest, SecondInitRestoresGLAndAnnouncesItWithoutRestarting)
{
    std::unique_ptr<engine::HeadlessGLContext> context = engine::HeadlessGLContext::create(64, 96);
    if (!context) GTEST_SKIP() << "no EGL surfaceless context here";
    // Made current before the launch, so that both initialisation calls find a real context to
    // work with.
    engine::GLContext::setCurrent(context.get());

    AppEntry::nativeInit(640, 960);
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    // The scene, and the delegate further down, are kept as bare pointers to compare identity:
    // after the second call they must be the same objects, not equal new ones.
    engine::Scene* title = runner->getRunningScene();
    ASSERT_NE(nullptr, title);
    // A frame is run before and after the second call, to show that the game can draw both times.
    runner->mainLoop(1.0f / 60);
    engine::Application* delegate = engine::Application::instance();
    m_audio->clearCalls();

    // Created only after the launch, so it counts the posts of the second call alone.
    engine::RefPtr<NotificationCounter> counter(new NotificationCounter(AppEntry::kComeToForegroundNotification));
    counter->release(); // the RefPtr holds the only reference
    // The other screen shape is deliberate: a new design space for 1536 x 2048 would be 426.667
    // high, so the 480 checked below shows that the first one was kept.
    AppEntry::nativeInit(1536, 2048);

    EXPECT_EQ(1, counter->posts);
    EXPECT_EQ(nullptr, counter->lastObject);
    EXPECT_EQ(1, AppEntry::delegatesCreated());
    EXPECT_EQ(delegate, engine::Application::instance());
    EXPECT_EQ(title, runner->getRunningScene());
    EXPECT_EQ(1u, runner->getSceneStackSize());
    EXPECT_TRUE(m_audio->calls().empty()) << "no second preload";
    // The design space is the first one's; the running game goes on in it.
    EXPECT_NEAR(480, runner->getWinSize().height, 1e-3);
    runner->mainLoop(1.0f / 60);
    EXPECT_EQ(title, runner->getRunningScene());

    // The game is taken down here and not left to TearDown, because the context is a local and
    // would already be destroyed by then.
    reset();
    engine::GLContext::setCurrent(nullptr);
}

TEST_F(AppStartupTest, BackInTheTitleAsksForTheExitDialogAndMenuDoesNothing)
{
    AppEntry::nativeInit(640, 960);
    ScopedRecordingPlatform platform;
    engine::KeyDispatcher* keypad = engine::SceneRunner::instance()->getKeyDispatcher();
    // Menu is reported as handled although nothing happens, so the return value alone does not
    // tell the two keys apart; the recorded calls do.
    EXPECT_TRUE(keypad->dispatchKeypad(engine::KeypadKey::Menu));
    EXPECT_TRUE(platform.services.calls.empty());
    EXPECT_TRUE(keypad->dispatchKeypad(engine::KeypadKey::Back));
    EXPECT_EQ(std::vector<std::string>{"showExitConfirmDlg"}, platform.services.calls);
}
