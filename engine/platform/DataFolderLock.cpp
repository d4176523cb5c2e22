// The data folder's lock: flock on a file of its own, which outlives neither the process nor a
// crash of it.
#include "engine/platform/DataFolderLock.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

std::mutex g_mutex;
// Folders held, each with its open lock file; never closed (closing would let go of the lock).
std::map<std::string, int>& heldFolders()
{
    static auto* held = new std::map<std::string, int>();
    return *held;
}

} // namespace

DataFolderLock::Claim DataFolderLock::claim(const std::string& folder)
{
    std::string key = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::lock_guard lock(g_mutex);
    if (heldFolders().count(key)) return {true, 0, ""};
    std::string path = key + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return {false, 0, path + ": " + strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int savedErrno = errno;
        char text[32] = {};
        ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (savedErrno != EWOULDBLOCK) return {false, 0, path + ": " + strerror(savedErrno)};
        return {false, count > 0 ? std::strtol(text, nullptr, 10) : 0, ""};
    }
    // Who holds it, for the second game's message; the lock itself is the flock, not this text.
    char text[32];
    int length = snprintf(text, sizeof text, "%ld\n", long(getpid()));
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text, size_t(length), 0) != length)
        log("DataFolderLock: cannot note this process in %s: %s", path.c_str(), strerror(errno));
    heldFolders()[key] = fd;
    FilePaths::sweepTemporaries(key);
    return {true, 0, ""};
}

} // namespace engine
