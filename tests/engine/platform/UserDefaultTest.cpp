// The settings store: round trips, damaged files, reloading, a second thread, and a writer
// killed at random moments.
#include "engine/platform/UserDefault.h"

#include "engine/platform/FileUtils.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <random>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::FileUtils;
using engine::UserDefault;
using testfix::LogCapture;
using testfix::ScratchDir;

class UserDefaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setWritablePath(scratch / "data");
        store->reset();
    }
    void TearDown() override
    {
        store->reset();
        FileUtils::getInstance()->reset();
    }

    std::string settingsPath() const { return scratch / "data/settings.txt"; }

    // Reads the file again as a fresh process would.
    void reopen() { store->reset(); }

    ScratchDir scratch;
    UserDefault* store = UserDefault::getInstance();
};

TEST_F(UserDefaultTest, ValuesSurviveFlushAndReopen)
{
    const std::pair<std::string, int> entries[] = {
        {"CAKE_PICTURE", 3},
        {"Doctor_Game_Start_Times", 5},
        {"negative", -42},
        {"smallest", INT_MIN},
        {"largest", INT_MAX},
        {"with space", 1},
        {"line\nbreak", 2},
        {"100%", 3},
        {"%41", 4}, // must not read back as "A"
        {"tab\tand\rcontrol\x01", 5},
        {"", 6},
        {"end", 7},
        {"end 1 00000000", 8},
        {"ünïcödé", 9},
    };
    for (const auto& [key, value] : entries) store->setIntegerForKey(key, value);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("CAKE_PICTURE", 99); // not flushed: lost on reopen

    reopen();
    LogCapture log;
    for (const auto& [key, value] : entries)
        EXPECT_EQ(store->getIntegerForKey(key, -1), value) << "key \"" << key << "\"";
    EXPECT_EQ(store->getIntegerForKey("A", -1), -1);
    EXPECT_EQ(store->getIntegerForKey("absent"), 0);
    EXPECT_EQ(store->getIntegerForKey("absent", 7), 7);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_EQ(store->getFilePath(), settingsPath());
}

TEST_F(UserDefaultTest, MissingFileOpensEmptyWithOneLine)
{
    LogCapture log;
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 0);
    EXPECT_EQ(store->getIntegerForKey("Doctor_Game_Start_Times", 0), 0);
    store->setIntegerForKey("CAKE_PICTURE", 1);
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_NE(log.lines()[0].find(settingsPath()), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
}

// Every way a file can be cut short or changed opens as an empty store, says so once, and a
// new flush puts a good file back.
TEST_F(UserDefaultTest, DamagedFilesOpenEmptyWithOneLine)
{
    store->setIntegerForKey("CAKE_PICTURE", 12);
    store->setIntegerForKey("Doctor_Game_Start_Times", 5);
    ASSERT_TRUE(store->flush());
    const std::string good = testfix::readFile(settingsPath());
    ASSERT_FALSE(good.empty());

    struct Case {
        std::string name;
        std::string content;
    };
    std::vector<Case> cases;
    for (size_t length = 0; length < good.size(); ++length)
        cases.push_back({"first " + std::to_string(length) + " bytes", good.substr(0, length)});
    for (size_t at = 0; at < good.size(); ++at) {
        std::string changed = good;
        changed[at] ^= 1;
        cases.push_back({"bit flipped at " + std::to_string(at), changed});
    }
    cases.push_back({"trailing byte", good + "x"});
    cases.push_back({"trailing line", good + "CAKE_PICTURE 13\n"});
    cases.push_back({"repeated", good + good});
    cases.push_back({"text", "CAKE_PICTURE=12\n"});
    cases.push_back({"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)});
    cases.push_back({"NULs", std::string(64, '\0')});

    LogCapture log;
    for (const Case& c : cases) {
        std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << c.content;
        reopen();
        log.clear();
        EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE", -1), -1) << c.name;
        EXPECT_EQ(store->getIntegerForKey("Doctor_Game_Start_Times", -1), -1) << c.name;
        EXPECT_EQ(log.lines().size(), 1u) << c.name << "\n" << log.joined();
    }

    store->setIntegerForKey("CAKE_PICTURE", 13);
    ASSERT_TRUE(store->flush());
    reopen();
    log.clear();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 13);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(UserDefaultTest, ReloadsWhenTheWritablePathChanges)
{
    FileUtils* files = FileUtils::getInstance();
    store->setIntegerForKey("CAKE_PICTURE", 1);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("unflushed", 5);

    files->setWritablePath(scratch / "other");
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE", -1), -1);
    EXPECT_EQ(store->getFilePath(), scratch / "other/settings.txt");
    store->setIntegerForKey("CAKE_PICTURE", 2);
    ASSERT_TRUE(store->flush());

    files->setWritablePath(scratch / "data");
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 1);
    EXPECT_EQ(store->getIntegerForKey("unflushed"), 5) << "a change set before the switch belongs to the old place";
    files->setWritablePath(scratch / "other");
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 2);
    EXPECT_EQ(store->getIntegerForKey("unflushed"), 0);
}

TEST_F(UserDefaultTest, FailedFlushSaysSoAndRetriesLater)
{
    store->setIntegerForKey("CAKE_PICTURE", 1);
    ASSERT_TRUE(store->flush());
    // A folder where the temporary file goes defeats every write, root's included.
    std::filesystem::create_directories(settingsPath() + ".tmp");

    store->setIntegerForKey("CAKE_PICTURE", 2);
    LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 2);

    std::filesystem::remove(settingsPath() + ".tmp");
    EXPECT_TRUE(store->flush()) << "still dirty after the failure";
    reopen();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 2);
}

// The album callback counts pictures on its own thread while the game reads and writes.
TEST_F(UserDefaultTest, SecondThreadWritesWhileMainThreadReads)
{
    constexpr int kPictures = 100;
    std::atomic<bool> done {false};
    std::thread album([&] {
        for (int i = 0; i < kPictures; ++i) {
            store->setIntegerForKey("CAKE_PICTURE", store->getIntegerForKey("CAKE_PICTURE") + 1);
            store->flush();
        }
        done = true;
    });
    int last = 0, games = 0;
    while (!done) {
        int now = store->getIntegerForKey("CAKE_PICTURE");
        EXPECT_GE(now, last);
        last = now;
        store->setIntegerForKey("Doctor_Game_Start_Times", ++games);
        if (games % 16 == 0) store->flush();
    }
    album.join();
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), kPictures);
    EXPECT_EQ(store->getIntegerForKey("Doctor_Game_Start_Times"), games);
}

// A child process counts up under one key (and copies the count into filler keys, so a file is
// a few kilobytes and a torn write would show), flushing each time and reporting each finished
// flush through a pipe; the parent kills it with SIGKILL at a random moment within its first few
// flushes. The reopened store must hold the last reported count or the one being flushed, in
// every key, with no complaint.
TEST_F(UserDefaultTest, SurvivesBeingKilledAtAnyMoment)
{
    constexpr int kRounds = 300;
    constexpr int kFillers = 100;
    constexpr int kReady = -1;
    auto fillerKey = [](int i) { return "filler " + std::to_string(i); };
    auto writeAll = [&](int value) {
        store->setIntegerForKey("counter", value);
        for (int i = 0; i < kFillers; ++i) store->setIntegerForKey(fillerKey(i), value);
        return store->flush();
    };

    // How long one flush takes in this build on this disk, so the kills spread over a few.
    auto started = std::chrono::steady_clock::now();
    for (int value = 1; value <= 20; ++value) ASSERT_TRUE(writeAll(value));
    auto flushTime = (std::chrono::steady_clock::now() - started) / 20;
    ASSERT_TRUE(writeAll(0));

    std::mt19937 random(20240601);
    std::uniform_int_distribution<long> delayMicros(
        0, 3 * std::chrono::duration_cast<std::chrono::microseconds>(flushTime).count() + 1);
    int stored = 0, roundsWithProgress = 0, inFlightKept = 0;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            store->reset();
            int value = store->getIntegerForKey("counter");
            if (write(pipeFds[1], &kReady, sizeof kReady) != sizeof kReady) _exit(3);
            for (int step = 0; step < 100000; ++step) {
                ++value;
                if (!writeAll(value) || write(pipeFds[1], &value, sizeof value) != sizeof value) _exit(3);
            }
            _exit(2);
        }
        close(pipeFds[1]);
        int value = 0;
        ASSERT_EQ(read(pipeFds[0], &value, sizeof value), ssize_t(sizeof value));
        ASSERT_EQ(value, kReady);
        usleep(useconds_t(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer ended on its own, status " << status;

        int acknowledged = stored;
        while (read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;
        close(pipeFds[0]);
        if (acknowledged > stored) ++roundsWithProgress;

        reopen();
        LogCapture log;
        int now = store->getIntegerForKey("counter", -1);
        ASSERT_TRUE(log.lines().empty()) << "round " << round << ": " << log.joined();
        ASSERT_TRUE(now == acknowledged || now == acknowledged + 1)
            << "round " << round << ": stored " << now << ", last finished flush " << acknowledged;
        for (int i = 0; i < kFillers; ++i)
            ASSERT_EQ(store->getIntegerForKey(fillerKey(i), -1), now) << "round " << round << ", " << fillerKey(i);
        if (now == acknowledged + 1) ++inFlightKept;
        stored = now;
    }
    // The kills must land while the writer writes, or this proves nothing.
    EXPECT_GT(roundsWithProgress, kRounds / 4);
    printf("[ info ] %d rounds, %d with finished flushes, %d kept a flush not yet reported, counter %d\n",
           kRounds, roundsWithProgress, inFlightKept, stored);
}

} // namespace
