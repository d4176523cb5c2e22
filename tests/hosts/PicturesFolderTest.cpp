// The desktop album folder: each photo moves in under a name of its own, never over a picture,
// whole or not at all whatever fails or kills the writer.
#include "hosts/desktop/PicturesFolder.h"

#include "support/FaultyFileIO.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

using namespace pocketclinic::host;
namespace fs = std::filesystem;

namespace {

class PicturesFolder : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("POCKET_TEST_TMP");
        m_dir = fs::path(tmp ? tmp : "/tmp") / ("album-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_album = (m_dir / "Pictures" / "Pocket Clinic").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Every entry of the album folder, hidden ones included, sorted.
    std::string albumFiles() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m_album, ec)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        std::string all;
        for (const auto& name : names) all += name + "|";
        return all;
    }
    fs::path m_dir;
    std::string m_album;
};

TEST_F(PicturesFolder, EachPhotoMovesInUnderANewName)
{
    std::string source = write("0.png", "first picture");
    std::string error;
    std::string a = copyIntoAlbum(source, m_album, &error);
    ASSERT_FALSE(a.empty()) << error;
    EXPECT_EQ(a, m_album + "/Pocket Clinic 1.png");
    EXPECT_FALSE(fs::exists(source)) << "the album copy is the photo: the data folder keeps none";

    write("0.png", "second picture");
    std::string b = copyIntoAlbum(source, m_album, &error);
    EXPECT_EQ(b, m_album + "/Pocket Clinic 2.png");
    EXPECT_EQ(read(a), "first picture");
    EXPECT_EQ(read(b), "second picture");

    // A gap left by a deleted picture is filled, and nothing existing is touched.
    fs::remove(a);
    write("Pictures/Pocket Clinic/Pocket Clinic 3.png", "mine");
    write("0.png", "third");
    EXPECT_EQ(copyIntoAlbum(source, m_album, &error), m_album + "/Pocket Clinic 1.png");
    write("0.png", "fourth");
    EXPECT_EQ(copyIntoAlbum(source, m_album, &error), m_album + "/Pocket Clinic 4.png");
    EXPECT_EQ(read(m_album + "/Pocket Clinic 3.png"), "mine");
    EXPECT_EQ(albumFiles(), "Pocket Clinic 1.png|Pocket Clinic 2.png|Pocket Clinic 3.png|Pocket Clinic 4.png|");

    // A second tap on a photo already moved finds nothing to copy, and adds nothing.
    EXPECT_EQ(copyIntoAlbum(source, m_album, &error), "");
}

TEST_F(PicturesFolder, FailuresReportAndLeaveNothingBehind)
{
    std::string error;
    EXPECT_EQ(copyIntoAlbum((m_dir / "missing.png").string(), m_album, &error), "");
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

    std::string source = write("0.png", "picture");
    error.clear();
    EXPECT_EQ(copyIntoAlbum(source, "", &error), "") << "no pictures folder, no guess at one";
    EXPECT_NE(error.find("no pictures folder"), std::string::npos) << error;

    // The album cannot be made where a file stands (whoever runs the test, root included).
    write("Pictures", "a file, not a folder");
    error.clear();
    EXPECT_EQ(copyIntoAlbum(source, m_album, &error), "");
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(read((m_dir / "Pictures").string()), "a file, not a folder");
    EXPECT_EQ(read(source), "picture") << "a photo that did not reach the album stays";
}

// Every step of the copy failing in turn: no partial picture and no temporary in the album, the
// photo kept in the data folder, and the next save works once the disk does.
TEST_F(PicturesFolder, UnderEveryFaultNoPartialPicture)
{
    using Step = testfix::FaultyFileIO::Step;
    const struct {
        const char* name;
        Step step;
        int error;
    } faults[] = {
        {"ENOSPC at open", Step::Open, ENOSPC},       {"EIO at write", Step::Write, EIO},
        {"short write, then ENOSPC", Step::ShortWrite, ENOSPC}, {"a write that takes nothing", Step::ZeroWrite, 0},
        {"EIO at fsync", Step::Fsync, EIO},           {"EIO at close", Step::Close, EIO},
        {"ENOSPC at the rename", Step::RenameAside, ENOSPC},
    };
    const std::string photo(20000, 'p');
    std::string error;
    std::string source = write("0.png", "before");
    ASSERT_FALSE(copyIntoAlbum(source, m_album, &error).empty()) << error;
    testfix::FaultyFileIO io;
    int saved = 1;
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        write("0.png", photo);
        io.arm(fault.step, fault.error);
        error.clear();
        EXPECT_EQ(copyIntoAlbum(source, m_album, &error), "");
        EXPECT_GT(io.failures(), 0);
        EXPECT_FALSE(error.empty());
        std::string expected;
        for (int n = 1; n <= saved; ++n) expected += "Pocket Clinic " + std::to_string(n) + ".png|";
        EXPECT_EQ(albumFiles(), expected);
        EXPECT_EQ(read(source), photo);

        io.disarm();
        EXPECT_EQ(copyIntoAlbum(source, m_album, &error), m_album + "/Pocket Clinic " + std::to_string(++saved) + ".png");
        EXPECT_EQ(read(m_album + "/Pocket Clinic " + std::to_string(saved) + ".png"), photo);
    }
}

// A writer killed at random moments while it saves photo after photo: every picture in the album
// is whole, none is empty, and the temporaries it left are swept by the next save.
TEST_F(PicturesFolder, KilledWhileSavingLeavesNoEmptyPicture)
{
    const std::string photo(200000, 'k');
    std::mt19937 random(7);
    int kills = 0;
    for (int round = 0; round < 30; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        pid_t child = fork();
        if (child == 0) {
            for (int n = 0;; ++n) {
                std::string source = (m_dir / ("child-" + std::to_string(n) + ".png")).string();
                std::ofstream(source, std::ios::binary) << photo;
                std::string error;
                if (!copyIntoAlbum(source, m_album, &error).empty()) (void)!::write(saved[1], "s", 1);
            }
        }
        ASSERT_GT(child, 0);
        // After a save is whole, somewhere in the next one (however slow a sanitized build is).
        char byte = 0;
        ASSERT_EQ(::read(saved[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(saved[0]);
        close(saved[1]);
        ++kills;
    }
    std::string source = write("last.png", photo);
    std::string error;
    ASSERT_FALSE(copyIntoAlbum(source, m_album, &error).empty()) << error;

    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(m_album)) {
        const std::string name = entry.path().filename();
        EXPECT_NE(name.front(), '.') << "a temporary of a killed writer is still there: " << name;
        EXPECT_EQ(fs::file_size(entry.path()), photo.size()) << name << " after " << kills << " kills";
        ++pictures;
    }
    EXPECT_GT(pictures, kills);
}

} // namespace
