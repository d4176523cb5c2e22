// The one seam every file write of the engine and the game goes through (FilePaths::writeFile:
// settings, photos, the mail picture, screenshots), and the settings store's read, so that a
// test can make the disk fail at any step: a full disk, an I/O error, a short write.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace engine {

// The system calls by default; a test derives, overrides the steps it wants to fail and
// installs its object. Every call has the POSIX contract: -1 with errno set on failure.
class FileIO {
public:
    virtual ~FileIO() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    // Like rename, but fails with EEXIST instead of replacing an existing `to`.
    virtual int renameNoReplace(const char* from, const char* to);
    virtual int unlink(const char* path);

    // The one in use: the system's unless a test installed another. Safe from any thread.
    static FileIO& current();
    // Installs `io` (owned by the caller, which keeps it alive until it installs another), or the
    // system's with nullptr. Install while no write is running.
    static void install(FileIO* io);
};

} // namespace engine
