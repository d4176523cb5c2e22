#include "engine/platform/FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

FileIO& systemIO()
{
    static FileIO* io = new FileIO();
    return *io;
}

std::atomic<FileIO*> g_installed {nullptr};

} // namespace

int FileIO::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileIO::read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileIO::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileIO::fsync(int fd) { return ::fsync(fd); }
int FileIO::close(int fd) { return ::close(fd); }
int FileIO::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileIO::unlink(const char* path) { return ::unlink(path); }

int FileIO::renameNoReplace(const char* from, const char* to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A hard link cannot replace anything; the old name then goes. A symbolic link or a FIFO
    // links as well as a file does.
    if (::link(from, to) != 0) return -1;
    return ::unlink(from);
}

FileIO& FileIO::current()
{
    FileIO* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : systemIO();
}

void FileIO::install(FileIO* io) { g_installed.store(io, std::memory_order_release); }

} // namespace engine
