// File utilities: search-path resolution, missing-file records, whole-file reads and writes,
// the writable directory.
#include "engine/platform/FilePaths.h"

#include "Fixtures.h"
#include "support/FaultyFileIO.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::FilePaths;
using testfix::LogCapture;
using testfix::ScratchDir;

// Runs the process-wide FilePaths object against real files and compares the paths it returns, the
// lines it logs and what ends up on disk. The object and the environment outlive a single test, so
// the fixture resets the one and saves and restores HOME and XDG_DATA_HOME around each test. A
// typical test lays out files in its scratch directory, points the search or writable path there,
// makes its calls and then inspects the results. A test that changes another variable has to save
// and restore it itself.
class FilePathsTest : public testing::Test {
protected:
    void SetUp() override
    {
        files->reset();
        saveEnv("HOME", m_home);
        saveEnv("XDG_DATA_HOME", m_xdg);
    }
    void TearDown() override
    {
        // The environment goes back before the reset, so anything the object derives from it
        // afterwards sees the original values.
        restoreEnv("HOME", m_home);
        restoreEnv("XDG_DATA_HOME", m_xdg);
        files->reset();
    }

    FilePaths* files = FilePaths::instance();
    // GoogleTest builds a new fixture object for each test, so no test sees another's files. The
    // directory is removed only after TearDown has run.
    ScratchDir scratch;

    // Keeps "unset" apart from "set but empty", which the value alone cannot do.
    struct SavedEnv {
        bool set = false;
        std::string value;
    };
    static void saveEnv(const char* name, SavedEnv& saved)
    {
        const char* value = getenv(name);
        // Copies the text, because a later setenv may invalidate the pointer from getenv. A null
        // pointer becomes "" since std::string cannot be built from null.
        saved = {value != nullptr, value ? value : ""};
    }
    static void restoreEnv(const char* name, const SavedEnv& saved)
    {
        if (saved.set) setenv(name, saved.value.c_str(), 1);
        else unsetenv(name);
    }
    SavedEnv m_home, m_xdg;
};

TEST_F(FilePathsTest, DefaultSearchPathIsTheAssetsFolderBesideTheExecutableOrTheOverride)
{
    SavedEnv saved;
    saveEnv("POCKET_CLINIC_ASSETS", saved);
    unsetenv("POCKET_CLINIC_ASSETS");
    // The test program sits in build/<preset>/tests/, like the game in build/<preset>/hosts/:
    // ../share/pocket-clinic is the build tree's link to the assets, found without any path
    // compiled in.
    files->reset();
    // Kept for the end of the test, where an empty override has to give this same list again.
    std::vector<std::string> paths = files->getSearchPaths();
    ASSERT_EQ(paths.size(), 1u);
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // The ".." is folded as text, without touching the disk: build/x/tests/../share/pocket-clinic
    // becomes build/x/share/pocket-clinic, and a link at that place stays unresolved. Search paths
    // are reported with a trailing '/'.
    EXPECT_EQ(paths[0], ((exe.parent_path() / "../share/pocket-clinic").lexically_normal().string() + "/"));
    EXPECT_TRUE(files->isFileExist("en.txt")) << "the link does not reach the assets";

    setenv("POCKET_CLINIC_ASSETS", scratch.path().c_str(), 1);
    files->reset();
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{scratch.path() + "/"});
    setenv("POCKET_CLINIC_ASSETS", "", 1);
    files->reset();
    EXPECT_EQ(files->getSearchPaths(), paths) << "an empty override counts as none";
    restoreEnv("POCKET_CLINIC_ASSETS", saved);
    files->reset();
}

TEST_F(FilePathsTest, ResolvesNamesThroughSearchPathsInOrder)
{
    scratch.write("a/x.png", "A");
    scratch.write("b/x.png", "B");
    scratch.write("b/y.png", "B");
    scratch.write("b/sub/z.png", "B");
    scratch.write("b/dir.png", "B");
    std::filesystem::create_directories(scratch / "a/dir.png"); // a folder does not count as a file
    // One folder is given without a trailing '/' and one with it; the expected results below
    // contain a single '/' either way.
    files->setSearchPaths({scratch / "a", scratch / "b/"});

    // The rows run in order on one object, because the missing-file check after the loop looks at
    // what they leave behind together. x.png is in both folders and must come from the first;
    // dir.png is a folder in the first, so the search goes on to the second.
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"x.png", scratch / "a/x.png"},
        {"y.png", scratch / "b/y.png"},
        {"sub/z.png", scratch / "b/sub/z.png"},
        {"dir.png", scratch / "b/dir.png"},
        {"/no/such/file.png", "/no/such/file.png"},
        {"missing.png", ""},
        {"sub/missing.png", ""},
        {"", ""},
        {"missing.png", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << "name \"" << c.name << "\"";

    // missing.png was looked up twice but is listed once. The empty name and the absolute path
    // that does not exist are not recorded.
    EXPECT_EQ(files->getMissingFiles(), (std::vector<std::string> {"missing.png", "sub/missing.png"}));
    files->clearMissingFiles();
    EXPECT_TRUE(files->getMissingFiles().empty());

    EXPECT_TRUE(files->isFileExist("sub/z.png"));
    EXPECT_TRUE(files->isFileExist(scratch / "a/x.png"));
    EXPECT_FALSE(files->isFileExist("missing.png"));
    EXPECT_FALSE(files->isFileExist(scratch / "a/dir.png"));
    EXPECT_FALSE(files->isFileExist(""));
    EXPECT_TRUE(files->getMissingFiles().empty()) << "isFileExist is a question, not a load";
}

TEST_F(FilePathsTest, AddedSearchPathsAreAbsoluteAndOrdered)
{
    scratch.write("a/x.png", "A");
    scratch.write("b/x.png", "B");
    std::string relativeB = std::filesystem::relative(scratch / "b").string();
    // Makes sure the path handed over really is relative; otherwise the conversion to an absolute
    // one would go untested.
    ASSERT_NE(relativeB.front(), '/');

    files->setSearchPaths({scratch / "a"});
    files->addSearchPath(relativeB);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string> {scratch / "a/", scratch / "b/"}));
    EXPECT_EQ(files->fullPathForFilename("x.png"), scratch / "a/x.png");

    files->addSearchPath(scratch / "b", true); // already there: moves to the front
    // The folder was added by its relative path and is now given by its absolute one, yet the list
    // still has two entries: both spellings count as the same folder.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string> {scratch / "b/", scratch / "a/"}));
    EXPECT_EQ(files->fullPathForFilename("x.png"), scratch / "b/x.png");
}

TEST_F(FilePathsTest, PopupNotifyOnlyControlsTheLogLine)
{
    files->setSearchPaths({scratch.path()});
    for (bool notify : {true, false}) {
        // Empties the missing-file record, so the second round's "gone.png" cannot be left over
        // from the first.
        files->reset();
        files->setSearchPaths({scratch.path()});
        files->setPopupNotify(notify);
        LogCapture log;
        EXPECT_EQ(files->fullPathForFilename("gone.png"), "");
        EXPECT_EQ(files->getMissingFiles(), std::vector<std::string> {"gone.png"}) << "notify " << notify;
        EXPECT_EQ(log.lines().size(), notify ? 1u : 0u) << "notify " << notify << "\n" << log.joined();
        if (notify) {
            EXPECT_NE(log.joined().find("gone.png"), std::string::npos);
        }

        // A failed read always says so, once.
        log.clear();
        // The log was just cleared, so the count below covers this call alone. It is one line in
        // both rounds: the flag neither silences a failed read nor doubles its message.
        EXPECT_TRUE(files->getFileData("gone.png").empty());
        ASSERT_EQ(log.lines().size(), 1u) << "notify " << notify << "\n" << log.joined();
        EXPECT_NE(log.lines()[0].find("gone.png"), std::string::npos);
    }
}

TEST_F(FilePathsTest, GetFileDataReadsTheWholeFile)
{
    std::string content;
    // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once; i = 37
    // gives 259 % 256 = 3. The very first byte is 0, so code that treated the data as a C string
    // would see nothing.
    for (int i = 0; i < 200000; ++i) content += char(i * 7 % 256); // NULs included, several read chunks
    scratch.write("blob.bin", content);
    scratch.write("empty.bin", "");
    files->setSearchPaths({scratch.path()});

    std::vector<uint8_t> data = files->getFileData("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), content);
    EXPECT_EQ(files->getFileData(scratch / "blob.bin"), data);
    // An empty result is also what a failed read returns. Only the silent log shows that the empty
    // file was read successfully.
    LogCapture log;
    EXPECT_TRUE(files->getFileData("empty.bin").empty());
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(FilePathsTest, UnreadableFilesLogAndReadEmpty)
{
    std::vector<std::string> unreadable = {scratch.path()}; // a folder opens but does not read
    if (geteuid() != 0) {                                   // root reads any file
        unreadable.push_back(scratch.write("locked.bin", "secret"));
        // The mode needs no undoing: deleting a file takes write permission on its folder, not on
        // the file.
        chmod(unreadable.back().c_str(), 0);
    }
    for (const std::string& path : unreadable) {
        LogCapture log;
        EXPECT_TRUE(files->getFileData(path).empty()) << path;
        // Has to be an ASSERT, since the next line indexes the first entry.
        ASSERT_EQ(log.lines().size(), 1u) << path << "\n" << log.joined();
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
    }
}

TEST_F(FilePathsTest, WritablePathFollowsXdgThenHome)
{
    struct Case {
        const char* xdg; // nullptr: unset
        std::string expected;
    } cases[] = {
        {nullptr, scratch / "home/.local/share/pocket-clinic/"},
        {"", scratch / "home/.local/share/pocket-clinic/"},
        {"relative/data", scratch / "home/.local/share/pocket-clinic/"},
        {"XDG", scratch / "xdg/pocket-clinic/"},
    };
    // This folder does not exist yet, so the first row also shows that all the missing parents are
    // created.
    setenv("HOME", (scratch / "home").c_str(), 1);
    for (const Case& c : cases) {
        // "XDG" is a marker for an absolute folder in the scratch directory, whose name is not
        // known until run time. A null row also becomes "" here, and the test on c.xdg below is
        // what still tells unset from empty.
        std::string xdg = c.xdg && std::string(c.xdg) == "XDG" ? scratch / "xdg" : (c.xdg ? c.xdg : "");
        if (c.xdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        files->reset();
        std::string path = files->getWritablePath();
        EXPECT_EQ(path, c.expected) << "XDG_DATA_HOME=" << (c.xdg ? xdg : "(unset)");
        // The first three rows share one folder, so creation is really shown by the first row and
        // the last.
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path << " was not created";
    }
}

TEST_F(FilePathsTest, SetWritablePathOverridesAndRecreates)
{
    // Prepared for the end of the test, where an empty writable path drops the override and the
    // HOME rule applies again.
    setenv("HOME", (scratch / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    files->setWritablePath(scratch / "data");
    EXPECT_EQ(files->getWritablePath(), scratch / "data/");
    std::filesystem::remove_all(scratch / "data");
    EXPECT_EQ(files->getWritablePath(), scratch / "data/");
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "data")) << "created again on demand";

    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), scratch / "home/.local/share/pocket-clinic/");
}

TEST_F(FilePathsTest, WritablePathThatCannotBeCreatedLogs)
{
    // A regular file stands where a parent folder is needed. That fails for root too, which a
    // permission bit would not.
    scratch.write("file", "not a folder");
    files->setWritablePath(scratch / "file/sub");
    LogCapture log;
    // The path is returned even though its folder could not be made, so the result alone does not
    // tell a caller that the folder exists.
    EXPECT_EQ(files->getWritablePath(), scratch / "file/sub/");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("file/sub"), std::string::npos);
}

TEST_F(FilePathsTest, WriteFileReplacesWholeAndLeavesNoTemporary)
{
    files->setWritablePath(scratch / "data");
    for (bool durable : {false, true}) {
        std::string longer(10000, 'x');
        ASSERT_TRUE(files->writeFile("pic.png", longer.data(), longer.size(), durable));
        // Three bytes over 10000, so any leftover of the longer content would show. The zero in
        // the middle is why the comparison string below is given an explicit length.
        std::vector<uint8_t> shorter {1, 0, 2};
        ASSERT_TRUE(files->writeFile("pic.png", shorter, durable));
        EXPECT_EQ(testfix::readFile(scratch / "data/pic.png"), std::string("\1\0\2", 3)) << "durable " << durable;
        EXPECT_FALSE(std::filesystem::exists(scratch / "data/pic.png.tmp"));
    }
    // An absolute name is used as it is, outside the writable directory.
    ASSERT_TRUE(files->writeFile(scratch / "abs.bin", "ab", 2));
    EXPECT_EQ(testfix::readFile(scratch / "abs.bin"), "ab");
}

TEST_F(FilePathsTest, WriteFileFailureLogsAndKeepsTheTarget)
{
    files->setWritablePath(scratch / "data");
    LogCapture log;
    // Missing parent folders of a target are not created; the write fails instead.
    EXPECT_FALSE(files->writeFile(scratch / "no/such/dir/x.bin", "ab", 2));
    EXPECT_FALSE(files->writeFile("", "ab", 2));
    EXPECT_EQ(log.lines().size(), 2u) << log.joined();

    // The rename cannot replace a folder: the write fails and the temporary is cleaned up.
    std::filesystem::create_directories(scratch / "data/taken/inside");
    log.clear();
    EXPECT_FALSE(files->writeFile("taken", "ab", 2));
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "data/taken/inside"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "data/taken.tmp"));
}

// Links planted where a temporary goes, at the old fixed names and at the very name a write
// picks, are never followed: the file they point to stays as it was, and the write still lands.
TEST_F(FilePathsTest, LinksAtTemporaryNamesAreNeverFollowed)
{
    files->setWritablePath(scratch / "data");
    const std::string victim = scratch.write("victim.txt", "someone else's file");
    // Called for its side effect: it creates the data folder that the links below are placed in.
    files->getWritablePath();
    for (const char* planted : {"settings.txt.tmp", "0.png.tmp"})
        std::filesystem::create_symlink(victim, scratch / (std::string("data/") + planted));

    // Plants a link at the name of the first temporary just before it is opened.
    struct PlantingIO : testfix::FaultyFileIO {
        // A local class cannot use the test's local variables, so the target is copied in after
        // construction. plantedAt also serves as the switch that limits planting to one link.
        std::string victim, plantedAt;
        std::vector<int> flags;
        int open(const char* path, int flag, mode_t mode) override
        {
            if (std::string(path).find(".tmp-") != std::string::npos) {
                flags.push_back(flag);
                // Only the first temporary is blocked. If each one were, no retry could succeed
                // and the write could never land.
                if (plantedAt.empty()) {
                    plantedAt = path;
                    std::filesystem::create_symlink(victim, path);
                }
            }
            return FaultyFileIO::open(path, flag, mode);
        }
    } io;
    io.victim = victim;
    ASSERT_TRUE(files->writeFile("settings.txt", "mine", 4, true));
    ASSERT_TRUE(files->writeFile("0.png", "photo", 5));
    EXPECT_EQ(testfix::readFile(victim), "someone else's file");
    EXPECT_EQ(testfix::readFile(scratch / "data/settings.txt"), "mine");
    EXPECT_EQ(testfix::readFile(scratch / "data/0.png"), "photo");
    ASSERT_FALSE(io.plantedAt.empty());
    // rfind with position 0 tests for a prefix. A temporary in the target's own folder keeps the
    // rename within one filesystem.
    EXPECT_EQ(io.plantedAt.rfind(scratch / "data/.settings.txt.tmp-", 0), 0u) << "beside its target: " << io.plantedAt;
    EXPECT_TRUE(std::filesystem::is_symlink(io.plantedAt)) << "what others put there is not ours to remove";
    ASSERT_EQ(io.flags.size(), 3u) << "the planted name, another name, then the photo's";
    // O_CREAT with O_EXCL makes open fail when the name exists at all, even as a link, which is
    // what forces the second name.
    for (int flag : io.flags) EXPECT_EQ(flag & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);

    // The mode asked for reaches the file (settings are the player's alone).
    ASSERT_TRUE(files->writeFile("private.txt", "x", 1, true, 0600));
    struct stat info {};
    ASSERT_EQ(stat((scratch / "data/private.txt").c_str(), &info), 0);
    // 077 covers the group and other bits: 0600 & 077 is 0, while 0644 & 077 would leave 044.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

// New files take the first free name and never replace one; what a killed writer left is swept,
// what a live one is writing is not.
TEST_F(FilePathsTest, NewFilesTakeAFreeNameAndStoppedTemporariesAreSwept)
{
    files->setWritablePath(scratch / "data");
    const std::string folder = files->getWritablePath();
    auto name = [&](int n) { return folder + "p" + std::to_string(n) + ".png"; };
    scratch.write("data/p1.png", "old");
    // p1.png is taken, so p2.png is expected. p0.png is free as well, so this also fixes that
    // numbering starts at 1.
    EXPECT_EQ(files->writeNewFile(name, "new", 3), name(2));
    EXPECT_EQ(testfix::readFile(name(1)), "old");
    EXPECT_EQ(testfix::readFile(name(2)), "new");
    EXPECT_EQ(files->writeNewFile([](int) { return std::string("relative.png"); }, "x", 1), "");

    // Yields a process id that belonged to a real process which has ended. _exit keeps the child
    // from running the test program's exit handlers or flushing its copied output buffers.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child still holds its process id and would look alive.
    waitpid(gone, nullptr, 0);
    // The layout is a dot, the target's name, ".tmp-", the writer's process id and a suffix. The
    // two names differ in whose id they carry: the ended child's or this live process's.
    const std::string stopped = ".p3.png.tmp-" + std::to_string(gone) + "-0000abcd";
    const std::string running = ".p4.png.tmp-" + std::to_string(getpid()) + "-0000abcd";
    scratch.write("data/" + stopped, "half a pict");
    scratch.write("data/" + running, "being writ");
    EXPECT_EQ(FilePaths::temporaryWriter(stopped), long(gone));
    // Zero means the name is not that of a temporary.
    EXPECT_EQ(FilePaths::temporaryWriter("p1.png"), 0);
    EXPECT_EQ(FilePaths::sweepTemporaries(folder), 1);
    EXPECT_FALSE(std::filesystem::exists(folder + stopped));
    EXPECT_TRUE(std::filesystem::exists(folder + running));
}

} // namespace
