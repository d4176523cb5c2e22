// Album folder lookup, and moving a photo into the album through the one writing seam.
#include "hosts/desktop/PicturesFolder.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"
#include "hosts/desktop/Spawn.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace pocketclinic::host {

namespace {

// "" without one: a shared folder such as /tmp could be prepared by another user.
std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return "";
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

} // namespace

std::string userPicturesDirectory()
{
    std::string home = homeDirectory();
    bool ok = false;
    std::string dir = trimmed(runAndRead({"xdg-user-dir", "PICTURES"}, &ok));
    std::error_code ec;
    if (!ok || dir.empty() || dir[0] != '/' || dir == home || std::filesystem::equivalent(dir, home, ec))
        return home.empty() ? std::string() : home + "/Pictures";
    return dir;
}

std::string albumDirectory()
{
    std::string pictures = userPicturesDirectory();
    return pictures.empty() ? std::string() : pictures + "/Pocket Clinic";
}

std::string copyIntoAlbum(const std::string& source, const std::string& albumDir, std::string* error)
{
    std::vector<uint8_t> data;
    {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            *error = "cannot read " + source;
            return {};
        }
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            *error = "cannot read " + source;
            return {};
        }
    }

    if (albumDir.empty()) {
        *error = "there is no pictures folder (no home directory)";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(albumDir, ec);
    if (ec) {
        *error = "cannot create " + albumDir + ": " + ec.message();
        return {};
    }
    engine::FilePaths::sweepTemporaries(albumDir);
    // Through the one writing seam: a temporary, fsync, then a rename that takes the first free
    // name, so a crash leaves the picture whole or not at all and two saves never share a name.
    std::string saved = engine::FilePaths::instance()->writeNewFile(
        [&](int n) { return albumDir + "/Pocket Clinic " + std::to_string(n) + ".png"; }, data.data(), data.size());
    if (saved.empty()) {
        *error = "cannot write a picture into " + albumDir;
        return {};
    }
    // The album copy is the photo: the data folder keeps none once the album has it.
    if (::unlink(source.c_str()) != 0 && errno != ENOENT)
        engine::log("album: cannot remove %s: %s", source.c_str(), std::strerror(errno));
    return saved;
}

} // namespace pocketclinic::host
