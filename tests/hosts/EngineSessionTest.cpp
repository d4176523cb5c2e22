// The engine session's options: a seed pins the clock (advancing with the frames) and seeds the
// generator; the writable directory follows --data; strict assets turn missing files into failure;
// --lang beats the locale in what the services answer; a resize waits for the start.
#include "hosts/common/EngineSession.h"

#include "hosts/headless/HeadlessServices.h"

#include "engine/core/SceneRunner.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/TimeSource.h"
#include "game/app/PlatformServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <ctime>

using namespace pocketclinic::host;

namespace {

void noAnswer(int) {}

// The callback receives nothing but the answer, so the total lives in a global, which the test
// using it sets to 0 first. Values are added up: two confirmed saves of 1 each give 2.
int g_answers = 0;
void countAnswer(int saved) { g_answers += saved; }

// Entry points that do nothing, so that a session can be made and run frames with no game behind
// it.
AppEntryPoints inertEntry()
{
    return {[](int, int) {}, [] {}, [] {}, &noAnswer};
}

// The scene runner and the file paths are shared by the whole process, so they are reset before
// each test as well as after it; a session then starts from the same state whichever test ran
// earlier.
class EngineSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Sessions without --data lock and use the default data folder: one of the test's own.
        const char* tmp = std::getenv("POCKET_TEST_TMP");
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // An empty optional stands for a variable that was not set, which TearDown unsets again
        // instead of leaving it empty.
        m_savedXdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
        setenv("XDG_DATA_HOME", (std::string(tmp ? tmp : "/tmp") + "/session-xdg-" + std::to_string(getpid())).c_str(), 1);
        engine::SceneRunner::resetForTests();
        engine::FilePaths::instance()->reset();
    }
    void TearDown() override
    {
        engine::FilePaths::instance()->reset();
        engine::SceneRunner::resetForTests();
        if (m_savedXdg) setenv("XDG_DATA_HOME", m_savedXdg->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    std::optional<std::string> m_savedXdg;
    HeadlessServices m_services{&noAnswer, AlbumAnswer::Silent};
};

TEST_F(EngineSessionTest, ASeedPinsTheClockAndTheGenerator)
{
    // The expected numbers are drawn from the same seed before the session exists. The session has
    // to seed the generator again and draw nothing itself, or the two numbers below would differ.
    std::srand(7);
    const int first = std::rand(), second = std::rand();

    HostOptions options;
    options.seed = 7;
    {
        EngineSession session(options, inertEntry(), m_services);
        // The pinned clock starts at the epoch plus the seed, here 7 s after it.
        EXPECT_DOUBLE_EQ(engine::currentTimeSeconds(), EngineSession::kSeededEpoch + 7);
        EXPECT_EQ(std::rand(), first);
        EXPECT_EQ(std::rand(), second);
        session.runFrame(0.5f);
        session.runFrame(0.25f);
        // 7 + 0.5 + 0.25 = 7.75: the clock moves by the frames' own lengths, however long they
        // really took.
        EXPECT_DOUBLE_EQ(engine::currentTimeSeconds(), EngineSession::kSeededEpoch + 7.75);
        EXPECT_EQ(session.frames(), 2);
    }
    // The system clock again once the session is over.
    EXPECT_NEAR(engine::currentTimeSeconds(), double(std::time(nullptr)), 5.0);
}

TEST_F(EngineSessionTest, WithoutASeedTheClockIsTheSystems)
{
    EngineSession session(HostOptions{}, inertEntry(), m_services);
    const double before = engine::currentTimeSeconds();
    // A frame said to last 100 s would push a pinned clock far beyond the 5 s tolerance; the
    // system clock doesn't notice it.
    session.runFrame(100.0f);
    EXPECT_NEAR(engine::currentTimeSeconds(), before, 5.0);
    EXPECT_NEAR(before, double(std::time(nullptr)), 5.0);
}

TEST_F(EngineSessionTest, DataDirectoryBecomesTheWritablePath)
{
    HostOptions options;
    const char* tmp = std::getenv("POCKET_TEST_TMP");
    options.dataDir = std::string(tmp ? tmp : "/tmp") + "/session-data";
    EngineSession session(options, inertEntry(), m_services);
    // The folder is given without a closing slash, and the writable path has one added.
    EXPECT_EQ(engine::FilePaths::instance()->getWritablePath(), options.dataDir + "/");
}

TEST_F(EngineSessionTest, StrictAssetsFailOnMissingFilesOnly)
{
    HostOptions strict;
    strict.strictAssets = true;
    {
        EngineSession session(strict, inertEntry(), m_services);
        // Passes while nothing has been looked up in vain; the failed lookup below is what turns
        // the same check into a failure.
        EXPECT_TRUE(session.checkAssets());
        EXPECT_EQ(engine::FilePaths::instance()->fullPathForFilename("no_such_picture.png"), "");
        // Capturing starts just before the check, so the text holds what the check itself prints,
        // which must name the file.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(session.checkAssets());
        std::string listed = testing::internal::GetCapturedStderr();
        EXPECT_NE(listed.find("no_such_picture.png"), std::string::npos) << listed;
    }
    EngineSession lenient(HostOptions{}, inertEntry(), m_services);
    EXPECT_TRUE(lenient.checkAssets());
}

// An album save answered in the frame the window closed in is still counted.
TEST_F(EngineSessionTest, AlbumAnswersDueAtTheEndAreCounted)
{
    g_answers = 0;
    // Declared outside the inner block so that it outlives the session, whose end still delivers
    // answers through it.
    HeadlessServices services {&countAnswer, AlbumAnswer::Confirm};
    {
        EngineSession session(HostOptions{}, {[](int, int) {}, [] {}, [] {}, &countAnswer}, services);
        // The only frame runs before the saves, so their answers are still due when the block
        // closes. The count goes from 0 to 2 with no further frame, by the session's destruction
        // alone.
        session.runFrame(1.0f / 60);
        services.saveToAlbumWithFile("/nowhere/0.png");
        services.saveToAlbumWithFile("/nowhere/1.png");
        EXPECT_EQ(g_answers, 0) << "answers wait for the next frame";
    }
    EXPECT_EQ(g_answers, 2);
}

TEST_F(EngineSessionTest, TheLanguageIsTheOptionElseTheLocale)
{
    const char* const variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[4];
    // All four are cleared because LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG; one
    // left from the machine's own settings could decide a row in place of its LANG.
    for (int i = 0; i < 4; ++i) {
        const char* value = std::getenv(variables[i]);
        saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        unsetenv(variables[i]);
    }
    // With an empty option the locale decides: ja_JP gives 1 and de_DE gives 5. A given option
    // wins either way: en over ja_JP gives 0, and ja over the plain C locale gives 1.
    const struct {
        const char* option;
        const char* lang;
        int expected;
    } cases[] = {
        {"", "ja_JP.UTF-8", 1}, {"en", "ja_JP.UTF-8", 0}, {"ja", "C.UTF-8", 1}, {"", "C.UTF-8", 0}, {"", "de_DE", 5},
    };
    for (const auto& c : cases) {
        setenv("LANG", c.lang, 1);
        HostOptions options;
        options.language = c.option;
        {
            EngineSession session(options, inertEntry(), m_services);
            EXPECT_EQ(clinic::PlatformServices::currentLanguage(), c.expected) << "--lang '" << c.option << "' LANG=" << c.lang;
        }
    }
    // The checks above are expectations, not assertions, so a failing row doesn't return early and
    // the variables are put back in any case.
    for (int i = 0; i < 4; ++i) {
        if (saved[i]) setenv(variables[i], saved[i]->c_str(), 1);
        else unsetenv(variables[i]);
    }
}

TEST_F(EngineSessionTest, AResizeBeforeTheStartOrToNothingIsIgnored)
{
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    const engine::Size before = runner->getFrameSize();
    EngineSession session(HostOptions{}, inertEntry(), m_services);
    // The session is never started here, so even this valid size must leave the runner's frame as
    // it was.
    session.resize(800, 600);
    session.resize(0, 0);
    EXPECT_EQ(runner->getFrameSize(), before);
}

} // namespace
