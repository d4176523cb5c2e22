// The settings store: round trips, damaged and unreadable files kept aside, reloading, a second
// thread, and a writer killed at random moments.
#include "engine/platform/SettingsStore.h"

#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsFile.h"

#include "Fixtures.h"
#include "support/FaultyFileIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::FilePaths;
using engine::SettingsStore;
using testfix::LogCapture;
using testfix::ScratchDir;

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        FilePaths::instance()->reset();
        FilePaths::instance()->setWritablePath(scratch / "data");
        store->reset();
    }
    void TearDown() override
    {
        store->reset();
        FilePaths::instance()->reset();
    }

    std::string settingsPath() const { return scratch / "data/settings.txt"; }

    // Reads the file again as a fresh process would.
    void reopen() { store->reset(); }

    ScratchDir scratch;
    SettingsStore* store = SettingsStore::instance();
};

TEST_F(SettingsStoreTest, ValuesSurviveFlushAndReopen)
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

TEST_F(SettingsStoreTest, MissingFileOpensEmptyWithOneLine)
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
TEST_F(SettingsStoreTest, DamagedFilesOpenEmptyWithOneLine)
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
    int kept = 0;
    for (const Case& c : cases) {
        std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << c.content;
        reopen();
        log.clear();
        EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE", -1), -1) << c.name;
        EXPECT_EQ(store->getIntegerForKey("Doctor_Game_Start_Times", -1), -1) << c.name;
        EXPECT_EQ(log.lines().size(), 1u) << c.name << "\n" << log.joined();
        // Kept aside, byte for byte, under a name of its own.
        const std::string aside = settingsPath() + ".damaged-" + std::to_string(++kept);
        EXPECT_EQ(testfix::readFile(aside), c.content) << c.name;
        EXPECT_NE(log.joined().find(aside), std::string::npos) << c.name << "\n" << log.joined();
        EXPECT_FALSE(std::filesystem::exists(settingsPath())) << c.name;
    }

    store->setIntegerForKey("CAKE_PICTURE", 13);
    ASSERT_TRUE(store->flush());
    reopen();
    log.clear();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 13);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

// A settings file that exists but cannot be read is moved aside as it is, before a fresh store is
// written: the counter and every other value can still be recovered from it. Nothing that is
// not a regular file is read (a FIFO would block start-up, a link to /dev/zero never ends).
TEST_F(SettingsStoreTest, UnreadableFilesAreKeptAside)
{
    using Step = testfix::FaultyFileIO::Step;
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void()> make;             // puts the unreadable thing at settingsPath()
        Step step = Step::None;                 // or a fault of the disk on a good file
        int error = 0;
        std::function<bool(const fs::path&)> isKept; // the kept thing is what was there
    };
    auto goodFile = [&] {
        store->setIntegerForKey("CAKE_PICTURE", 7);
        ASSERT_TRUE(store->flush());
    };
    auto sameGoodFile = [&](const fs::path& kept) {
        return fs::is_regular_file(kept) && testfix::readFile(kept).find("CAKE_PICTURE 7") != std::string::npos;
    };
    const Case cases[] = {
        {"no permission", goodFile, Step::OpenForRead, EACCES, sameGoodFile},
        {"I/O error while reading", goodFile, Step::Read, EIO, sameGoodFile},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(settingsPath().c_str(), 0644), 0); }, Step::None, 0,
         [](const fs::path& kept) { return fs::is_fifo(fs::symlink_status(kept)); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", settingsPath()); }, Step::None, 0,
         [](const fs::path& kept) { return fs::is_symlink(kept) && fs::read_symlink(kept) == "/dev/zero"; }},
        {"a directory", [&] { fs::create_directories(settingsPath() + "/inside"); }, Step::None, 0,
         [](const fs::path& kept) { return fs::is_directory(kept / "inside"); }},
        {"a file of 4 MiB", [&] { fs::resize_file(scratch.write("data/settings.txt", "x"), 4 << 20); }, Step::None, 0,
         [](const fs::path& kept) { return fs::file_size(kept) == 4u << 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch / "data");
        reopen();
        fs::create_directories(scratch / "data");
        c.make();
        testfix::FaultyFileIO io;
        io.arm(c.step, c.error, "settings.txt");
        reopen();
        LogCapture log;
        EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE", -1), -1);
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        const std::string aside = settingsPath() + ".damaged-1";
        EXPECT_NE(log.lines()[0].find(aside), std::string::npos) << log.lines()[0];
        EXPECT_TRUE(c.isKept(aside));
        io.disarm();

        store->setIntegerForKey("CAKE_PICTURE", 8);
        EXPECT_TRUE(store->flush());
        reopen();
        EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 8);
        EXPECT_TRUE(c.isKept(aside)) << "the fresh store went elsewhere";
    }
}

// An older kept file is never written over; when the unreadable one cannot be moved, the store
// does not write over it either.
TEST_F(SettingsStoreTest, KeptFilesAreNeverWrittenOver)
{
    scratch.write("data/settings.txt.damaged-1", "first");
    scratch.write("data/settings.txt.damaged-2", "second");
    scratch.write("data/settings.txt", "third");
    reopen();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE", -1), -1);
    EXPECT_EQ(testfix::readFile(settingsPath() + ".damaged-1"), "first");
    EXPECT_EQ(testfix::readFile(settingsPath() + ".damaged-2"), "second");
    EXPECT_EQ(testfix::readFile(settingsPath() + ".damaged-3"), "third");

    scratch.write("data/settings.txt", "fourth");
    testfix::FaultyFileIO io;
    io.arm(testfix::FaultyFileIO::Step::RenameAside, EIO);
    reopen();
    LogCapture log;
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE", -1), -1);
    store->setIntegerForKey("CAKE_PICTURE", 1);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(testfix::readFile(settingsPath()), "fourth");
    EXPECT_EQ(log.lines().size(), 2u) << log.joined();
    io.disarm();
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(testfix::readFile(settingsPath() + ".damaged-4"), "fourth");
    reopen();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 1);
}

// A writable directory given relative to the current one (--data DIR) saves where it says.
TEST_F(SettingsStoreTest, RelativeWritablePathSaves)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    FilePaths::instance()->setWritablePath("relative/dir");
    store->setIntegerForKey("CAKE_PICTURE", 4);
    const bool flushed = store->flush();
    const std::string path = store->getFilePath();
    std::filesystem::current_path(before);
    EXPECT_TRUE(flushed);
    EXPECT_EQ(path, scratch / "relative/dir/settings.txt");
    EXPECT_NE(testfix::readFile(scratch / "relative/dir/settings.txt").find("CAKE_PICTURE 4"), std::string::npos);
}

TEST_F(SettingsStoreTest, ReloadsWhenTheWritablePathChanges)
{
    FilePaths* files = FilePaths::instance();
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

TEST_F(SettingsStoreTest, FailedFlushSaysSoAndRetriesLater)
{
    store->setIntegerForKey("CAKE_PICTURE", 1);
    ASSERT_TRUE(store->flush());
    testfix::FaultyFileIO io;
    io.arm(testfix::FaultyFileIO::Step::Open, EACCES);

    store->setIntegerForKey("CAKE_PICTURE", 2);
    LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 2);

    io.disarm();
    EXPECT_TRUE(store->flush()) << "still dirty after the failure";
    reopen();
    EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), 2);
}

// Another game wrote the file after this one read it: its keys stay, this one's changes go on top,
// whether it replaced the file, wrote it where there was none, or left it damaged.
TEST_F(SettingsStoreTest, AnotherProcessesWritesAreKept)
{
    using engine::settingsfile::serialize;
    store->setIntegerForKey("mine", 1);
    store->setIntegerForKey("shared", 1);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("shared", 2);
    std::filesystem::remove(settingsPath());
    scratch.write("data/settings.txt", serialize({{"mine", 1}, {"theirs", 7}, {"shared", 5}}));
    LogCapture log;
    ASSERT_TRUE(store->flush());
    EXPECT_NE(log.joined().find("changed by another process"), std::string::npos) << log.joined();
    reopen();
    EXPECT_EQ(store->getIntegerForKey("theirs"), 7);
    EXPECT_EQ(store->getIntegerForKey("shared"), 2) << "this process changed it last";
    EXPECT_EQ(store->getIntegerForKey("mine"), 1);

    // Missing when read, written since.
    std::filesystem::remove(settingsPath());
    reopen();
    store->setIntegerForKey("mine", 3);
    scratch.write("data/settings.txt", serialize({{"theirs", 8}}));
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_EQ(store->getIntegerForKey("theirs"), 8);
    EXPECT_EQ(store->getIntegerForKey("mine"), 3);

    // Damaged since: kept aside, as at start-up, and this one's store is written.
    store->setIntegerForKey("mine", 4);
    std::filesystem::remove(settingsPath());
    scratch.write("data/settings.txt", "garbage");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(testfix::readFile(settingsPath() + ".damaged-1"), "garbage");
    reopen();
    EXPECT_EQ(store->getIntegerForKey("mine"), 4);

    struct stat info {};
    ASSERT_EQ(stat(settingsPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << "only the player's account reads the settings";
}

// The album callback counts pictures on its own thread while the game reads and writes.
TEST_F(SettingsStoreTest, SecondThreadWritesWhileMainThreadReads)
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
TEST_F(SettingsStoreTest, BackgroundWritesKeepEveryChangeMadeMeanwhile)
{
    // Taps in quick succession: each sets a value and asks for a background write while the one
    // before may still be writing. Once the writes are finished, the file has every value,
    // the last one set included, with no flush on this thread.
    constexpr int kTaps = 200;
    for (int i = 0; i < kTaps; ++i) {
        store->setIntegerForKey("tap " + std::to_string(i), i);
        store->flushInBackground();
        EXPECT_EQ(store->getIntegerForKey("tap " + std::to_string(i)), i) << "in memory at once";
    }
    store->finishWrites();
    reopen();
    for (int i = 0; i < kTaps; ++i) ASSERT_EQ(store->getIntegerForKey("tap " + std::to_string(i), -1), i) << "tap " << i;
    store->finishWrites(); // nothing asked: returns at once
}

TEST_F(SettingsStoreTest, SurvivesBeingKilledAtAnyMoment)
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
        // Wait for the writer's first finished flush, so that the kill lands while it writes
        // however slowly a loaded machine starts it; then kill at a random moment of the next few.
        int firstFlush = 0;
        ASSERT_EQ(read(pipeFds[0], &firstFlush, sizeof firstFlush), ssize_t(sizeof firstFlush));
        usleep(useconds_t(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer ended on its own, status " << status;

        int acknowledged = firstFlush;
        while (read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;
        close(pipeFds[0]);
        if (acknowledged > firstFlush) ++roundsWithProgress;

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
    // Every kill lands while the writer writes (after its first flush); some must land after
    // further flushes, or the random moments did not spread over the writing.
    EXPECT_GT(roundsWithProgress, 0);
    printf("[ info ] %d rounds, %d with finished flushes, %d kept a flush not yet reported, counter %d\n",
           kRounds, roundsWithProgress, inFlightKept, stored);
}

} // namespace
