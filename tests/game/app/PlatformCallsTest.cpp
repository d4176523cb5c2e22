// The game's platform calls: the installed services answer, nothing does without them, and the
// album's answer is counted in the settings store.
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsStore.h"
#include "game/app/AppEntry.h"
#include "game/app/LoadingIndicator.h"
#include "game/app/MoreApps.h"
#include "game/app/PictureSharing.h"
#include "game/app/PlatformServices.h"
#include "support/RecordingPlatformServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace clinic;

namespace {

class PlatformCallsTest : public ::testing::Test {
protected:
    void TearDown() override { PlatformServices::install(nullptr); }
};

} // namespace

TEST_F(PlatformCallsTest, EachWrapperAsksTheInstalledServicesOrDoesNothing)
{
    // No platform services: every wrapper returns quietly.
    ASSERT_EQ(nullptr, PlatformServices::installed());
    askExitQuestion();
    MoreApps::showMoreApp();
    LoadingIndicator::showLoadingIndicator();
    LoadingIndicator::hideLoadingIndicator();
    PictureSharing::saveToAlbumWithFile("/tmp/0.png");
    PictureSharing::shareByEmailWithFile("/tmp/screen.png");

    {
        ScopedRecordingPlatform platform;
        askExitQuestion();
        MoreApps::showMoreApp();
        LoadingIndicator::showLoadingIndicator();
        LoadingIndicator::hideLoadingIndicator();
        PictureSharing::saveToAlbumWithFile("/tmp/0.png");
        PictureSharing::shareByEmailWithFile("/tmp/screen.png");
        EXPECT_EQ((std::vector<std::string>{"showExitConfirmDlg", "showMoreApp", "showLoadingIndicator",
                                            "hideLoadingIndicator", "saveToAlbumWithFile /tmp/0.png",
                                            "shareByEmailWithFile /tmp/screen.png"}),
                  platform.services.calls);
    }
    // Uninstalled again: back to doing nothing.
    EXPECT_EQ(nullptr, PlatformServices::installed());
    MoreApps::showMoreApp();
}

namespace {

// A fresh writable directory and an empty settings store for each test.
class PictureCounterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("POCKET_TEST_TMP");
        m_dir = std::filesystem::path(base ? base : "/tmp") /
                ("picture-counter-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::FilePaths::instance()->setWritablePath(m_dir.string());
        engine::SettingsStore::instance()->reset();
    }
    void TearDown() override
    {
        engine::SettingsStore::instance()->reset();
        engine::FilePaths::instance()->setWritablePath("");
        std::filesystem::remove_all(m_dir);
    }

    static int counter() { return engine::SettingsStore::instance()->getIntegerForKey(PictureSharing::kPictureCounterKey, -1); }

    // What a new process would read from disk.
    static int flushedCounter()
    {
        engine::SettingsStore::instance()->reset();
        return counter();
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(PictureCounterTest, FailedSaveLeavesTheCounterAndConfirmedOneCountsFromAnotherThread)
{
    AppEntry::pictureDidSave(0);
    EXPECT_EQ(-1, counter()) << "a failed save must not even create the key";

    std::thread java([] { AppEntry::pictureDidSave(1); });
    java.join();
    EXPECT_EQ(1, flushedCounter());

    // Any non-zero answer is a confirmation.
    std::thread again([] { AppEntry::pictureDidSave(7); });
    again.join();
    EXPECT_EQ(2, flushedCounter());

    AppEntry::pictureDidSave(0);
    AppEntry::changeTotalMoney(3);
    EXPECT_EQ(2, flushedCounter());
}

// Whatever the store holds, the counter stays a picture number: below zero reads as 0, and at
// INT_MAX it stays there (it used to overflow to INT_MIN, naming a picture -2147483648.png).
TEST_F(PictureCounterTest, OutOfRangeCounterReadsIntoRangeAndSaturates)
{
    struct Case {
        int stored, read, afterSave;
    };
    const Case cases[] = {{-5, 0, 1}, {INT_MIN, 0, 1}, {INT_MAX - 1, INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored);
        engine::SettingsStore::instance()->setIntegerForKey(PictureSharing::kPictureCounterKey, c.stored);
        EXPECT_EQ(c.read, PictureSharing::pictureCounter());
        PictureSharing::pictureDidSave(1);
        EXPECT_EQ(c.afterSave, flushedCounter());
    }
}

TEST_F(PictureCounterTest, AnswersRacingOnSeveralThreadsAreEachCounted)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) PictureSharing::pictureDidSave(1);
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(200, flushedCounter());
}
