// The desktop's honest "more apps" and mail: the maker's page decides whether more apps is offered
// and what opens; mail goes to the desktop's mail program when it names one, and otherwise the
// picture goes to the album folder, a wordless notice shows it over the game, and the folder opens.
// The desktop's programs (xdg-mime, xdg-email, xdg-open) are stand-ins on PATH that log their
// arguments.
#include "hosts/common/MakerPage.h"
#include "hosts/common/SavedNotice.h"
#include "hosts/desktop/DesktopServices.h"

#include "engine/core/SceneRunner.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/GLContext.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "engine/scene/Scene.h"
#include "support/SceneRunnerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using pocketclinic::host::DesktopServices;

namespace {

// A page needs http or https and something after the scheme. Spaces and line breaks are refused
// because the address ends up as an argument of another program, and a value such as --help would
// be read there as an option.
TEST(MakerPage, OnlyAWebAddressIsAPage)
{
    struct Case {
        const char* address;
        bool page;
    } cases[] = {
        {"https://example.org/games", true},
        {"http://example.org", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"example.org", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pocketclinic::host::isWebPage(c.address), c.page) << '"' << c.address << '"';
}

// Each test gets a scratch folder whose bin subfolder holds the fake programs and comes first on
// PATH. PATH and the maker's page variable belong to the whole process, so SetUp saves both and
// TearDown puts them back before the next test.
class DesktopServicesTest : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        const char* tmp = std::getenv("POCKET_TEST_TMP");
        // The process id keeps test programs that run at the same time out of each other's folder;
        // whatever an earlier process with the same id left there is removed first.
        m_dir = fs::path(tmp ? tmp : "/tmp") / ("desktop-services-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "bin");
        // Copied into a string before setenv below, which may invalidate the pointer getenv
        // returned.
        m_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        // In front of the old PATH, so a fake hides an installed program of the same name while
        // other commands are still found.
        setenv("PATH", ((m_dir / "bin").string() + ":" + m_path).c_str(), 1);
        const char* page = std::getenv("POCKET_CLINIC_MAKER_PAGE");
        // Kept apart from the text, so that TearDown can tell a variable that was unset from one
        // that was set to nothing.
        m_hadPage = page != nullptr;
        if (page) m_page = page;
        // xdg-mime is left out: its output decides which way mail goes, so each mail test fakes it
        // with the answer it needs.
        for (const char* program : {"xdg-email", "xdg-open"}) fake(program, "");
    }
    void TearDown() override
    {
        setenv("PATH", m_path.c_str(), 1);
        if (m_hadPage) setenv("POCKET_CLINIC_MAKER_PAGE", m_page.c_str(), 1);
        else unsetenv("POCKET_CLINIC_MAKER_PAGE");
        SceneRunnerFixture::TearDown();
        // Null in the tests that never call startGL. Otherwise the textures go first, while the
        // context is still current, since GL objects can only be deleted through a current
        // context; the context itself goes last.
        if (m_context) {
            engine::TextureCache::destroyInstance();
            engine::FilePaths::instance()->reset();
            engine::GLContext::setCurrent(nullptr);
            m_context.reset();
        }
        fs::remove_all(m_dir);
    }

    // A stand-in program that logs its arguments to <name>.log and prints `output`.
    void fake(const std::string& name, const std::string& output)
    {
        const fs::path program = m_dir / "bin" / name;
        // The output becomes printf's format inside single quotes, so a newline is passed as
        // backslash and n, and the text must hold no quote or percent sign. The log is appended
        // to, so a second launch adds a line. The temporary stream closes at the end of the
        // statement, so the script is complete before anything runs it.
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" >>'" << (m_dir / (name + ".log")).string() << "'\nprintf '"
                               << output << "'\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    // What the stand-in was asked, waiting up to 5 s for a whole line (detached programs run on
    // their own, and the log exists from the moment the shell opens it, before echo writes).
    std::string asked(const std::string& name, bool wait = true)
    {
        const fs::path log = m_dir / (name + ".log");
        std::string text = contents(log);
        // 100 rounds of 50 ms make the 5 s. When they run out the text is returned as it stands,
        // and the caller's comparison fails. With wait false the log is read once, for programs
        // that should not have run.
        for (int i = 0; wait && i < 100 && (text.empty() || text.back() != '\n'); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            text = contents(log);
        }
        return text;
    }
    // A file that doesn't exist gives an empty string, so a program that never ran reads as having
    // been asked nothing.
    static std::string contents(const fs::path& file)
    {
        std::ifstream in(file);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // False where the machine offers no headless context; the caller then skips its test.
    bool startGL()
    {
        m_context = engine::HeadlessGLContext::create(640, 960);
        if (!m_context) return false;
        engine::GLContext::setCurrent(m_context.get());
        return true;
    }

    fs::path m_dir;
    std::string m_path, m_page;
    bool m_hadPage = false;
    std::unique_ptr<engine::HeadlessGLContext> m_context;
};

TEST_F(DesktopServicesTest, MoreAppsIsOfferedOnlyWithAMakersPageAndOpensIt)
{
    struct Case {
        const char* page; // null: POCKET_CLINIC_MAKER_PAGE unset (the build's option, empty here)
        bool offered;
    } cases[] = {
        {nullptr, false},
        {"", false},
        {"file:///home", false},
        {"https://example.org/our-games", true},
    };
    for (const Case& c : cases) {
        if (c.page) setenv("POCKET_CLINIC_MAKER_PAGE", c.page, 1);
        else unsetenv("POCKET_CLINIC_MAKER_PAGE");
        // Made anew for each row, after the variable is set, so no row depends on what an earlier
        // object may have read.
        DesktopServices services(nullptr, nullptr);
        EXPECT_EQ(services.offersMoreApps(), c.offered) << (c.page ? c.page : "(unset)");
        services.setKiosk(true);
        EXPECT_FALSE(services.offersMoreApps()) << "a kiosk offers no other apps";
    }
    // The environment still holds the last row's address, which is the one expected in the log
    // below; the row with the valid page must therefore stay last.
    DesktopServices services(nullptr, nullptr);
    services.showMoreApp();
    services.pump();
    EXPECT_EQ(asked("xdg-open"), "https://example.org/our-games\n");
}

TEST_F(DesktopServicesTest, MailGoesToTheMailProgramWhenTheDesktopNamesOne)
{
    // The shell's printf turns the escaped \n into the line end, so the program reads one line
    // naming a mail application.
    fake("xdg-mime", "thunderbird.desktop\\n");
    DesktopServices services(nullptr, nullptr);
    services.setAlbumFolder((m_dir / "album").string());
    const std::string picture = (m_dir / "1.png").string();
    std::ofstream(picture) << "png";
    services.shareByEmailWithFile(picture);
    // Sharing only leaves a request; the program starts in pump. The log is read once here,
    // because waiting for a line that must not come would take the full 5 s.
    EXPECT_EQ(asked("xdg-email", false), "") << "asked inside the game's call";
    services.pump();
    EXPECT_EQ(asked("xdg-email"), "--attach " + picture + "\n");
    // The two ways exclude each other: a picture handed to the mail program is not also put in the
    // album.
    EXPECT_FALSE(fs::exists(m_dir / "album"));
}

TEST_F(DesktopServicesTest, MailWithoutAMailProgramPutsThePictureInTheAlbumAndShowsIt)
{
    if (!startGL()) GTEST_SKIP() << "no headless GL ES 2.0 context";
    // Empty output means that the desktop names no mail program.
    fake("xdg-mime", "");
    engine::Scene* scene = runScene(engine::make<engine::Scene>());
    const std::string picture = (m_dir / "1.png").string();
    // A real picture, unlike the three bytes of the test above, because the notice has to show it.
    engine::RefPtr<engine::Image> image(engine::make<engine::Image>(64, 96));
    ASSERT_TRUE(image && image->saveToFile(picture, false));
    const fs::path album = m_dir / "album";
    DesktopServices services(nullptr, nullptr);
    services.setAlbumFolder(album.string());

    // Taken before sharing, so that the album's copy is compared with the picture as it was handed
    // over.
    const auto bytes = fs::file_size(picture);
    services.shareByEmailWithFile(picture);
    services.pump();
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(album)) saved.push_back(entry.path());
    // Asserted rather than expected, since the next line reads the first entry.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(fs::file_size(saved[0]), bytes);
    EXPECT_EQ(asked("xdg-open"), album.string() + "\n");
    EXPECT_EQ(asked("xdg-email", false), "") << "xdg-email would try browser after browser";

    // The notice: over everything, and gone on its own.
    auto* notice = dynamic_cast<pocketclinic::host::SavedNotice*>(scene->getChildren().empty() ? nullptr : scene->getChildren().back());
    ASSERT_NE(notice, nullptr) << "no notice over the game";
    EXPECT_EQ(notice->getZOrder(), pocketclinic::host::SavedNotice::kZOrder);
    // Steps 0.2 s past the notice's time, so that rounding over the frames can't leave it a moment
    // short. The scene had no other child, so an empty list means the notice removed itself.
    advance(pocketclinic::host::SavedNotice::kSeconds + 0.2f);
    EXPECT_TRUE(scene->getChildren().empty()) << "the notice stays";
}

} // namespace
