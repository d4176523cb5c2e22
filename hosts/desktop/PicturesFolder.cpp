// Album folder lookup and copying with exclusive creation, so two saves never share a file.
#include "hosts/desktop/PicturesFolder.h"

#include "hosts/desktop/Spawn.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pocketclinic::host {

namespace {

// Finds the album folder and puts pictures into it. albumDirectory builds on
// userPicturesDirectory, which asks xdg-user-dir and falls back on the home directory found here.
// copyIntoAlbum reads the whole source before it creates anything, then writes to the first free
// numbered name.
std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    // A relative HOME counts as unset, so the result is an absolute path either way.
    return home && home[0] == '/' ? home : "/tmp";
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

bool writeAll(int fd, const char* data, size_t size)
{
    // write may take only part of the data: if it takes 600 of 1000 bytes, the next round sends
    // the remaining 400.
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string userPicturesDirectory()
{
    std::string home = homeDirectory();
    bool ok = false;
    std::string dir = trimmed(runAndRead({"xdg-user-dir", "PICTURES"}, &ok));
    std::error_code ec;
    // equivalent also catches the home directory spelled differently, such as through a symbolic
    // link. With ec it does not throw when dir is missing; such a dir is kept, and copyIntoAlbum
    // creates it.
    if (!ok || dir.empty() || dir[0] != '/' || dir == home || std::filesystem::equivalent(dir, home, ec))
        return home + "/Pictures";
    return dir;
}

std::string albumDirectory()
{
    return userPicturesDirectory() + "/Pocket Clinic";
}

std::string copyIntoAlbum(const std::string& source, const std::string& albumDir, std::string* error)
{
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        *error = "cannot read " + source;
        return {};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();

    std::error_code ec;
    std::filesystem::create_directories(albumDir, ec);
    if (ec) {
        *error = "cannot create " + albumDir + ": " + ec.message();
        return {};
    }
    for (int n = 1; n < 100000; ++n) {
        std::string path = albumDir + "/Pocket Clinic " + std::to_string(n) + ".png";
        // O_EXCL checks and creates in one step, so no other process can take the name in between.
        // With 1 and 3 present, the new picture becomes 2.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *error = "cannot create " + path + ": " + std::strerror(errno);
            return {};
        }
        bool written = writeAll(fd, data.data(), data.size());
        // close runs even after a failed write, to release the descriptor, and its own failure
        // counts because a write error may surface only here.
        bool closed = close(fd) == 0;
        if (!written || !closed) {
            unlink(path.c_str());
            *error = "cannot write " + path;
            return {};
        }
        return path;
    }
    *error = "the album folder is full";
    return {};
}

} // namespace pocketclinic::host
