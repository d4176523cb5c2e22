// The desktop album folder: copies get names of their own and never overwrite a picture.
#include "hosts/desktop/PicturesFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    fs::path m_dir;
};

TEST_F(PicturesFolder, EachCopyGetsANewNameAndTheBytesOfItsSource)
{
    std::string album = (m_dir / "Pictures" / "Pocket Clinic").string();
    std::string first = write("0.png", "first picture");
    std::string error;
    std::string a = copyIntoAlbum(first, album, &error);
    ASSERT_FALSE(a.empty()) << error;
    EXPECT_EQ(a, album + "/Pocket Clinic 1.png");

    // The game overwrites 0.png when an album save failed; the album keeps both versions.
    write("0.png", "second picture");
    std::string b = copyIntoAlbum(first, album, &error);
    ASSERT_FALSE(b.empty()) << error;
    EXPECT_EQ(b, album + "/Pocket Clinic 2.png");
    EXPECT_EQ(read(a), "first picture");
    EXPECT_EQ(read(b), "second picture");

    // A gap left by a deleted picture is filled, and nothing existing is touched.
    fs::remove(a);
    write("Pictures/Pocket Clinic/Pocket Clinic 3.png", "mine");
    EXPECT_EQ(copyIntoAlbum(first, album, &error), album + "/Pocket Clinic 1.png");
    EXPECT_EQ(copyIntoAlbum(first, album, &error), album + "/Pocket Clinic 4.png");
    EXPECT_EQ(read(album + "/Pocket Clinic 3.png"), "mine");
}

TEST_F(PicturesFolder, FailuresReportAndLeaveNothingBehind)
{
    std::string error;
    EXPECT_EQ(copyIntoAlbum((m_dir / "missing.png").string(), (m_dir / "album").string(), &error), "");
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

    // The album cannot be made where a file stands (whoever runs the test, root included).
    std::string source = write("0.png", "picture");
    write("Pictures", "a file, not a folder");
    error.clear();
    EXPECT_EQ(copyIntoAlbum(source, (m_dir / "Pictures" / "Pocket Clinic").string(), &error), "");
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(read((m_dir / "Pictures").string()), "a file, not a folder");
}

} // namespace
