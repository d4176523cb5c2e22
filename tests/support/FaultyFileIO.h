// A FileIO that fails one step on purpose: a full disk or an I/O error at open, write, fsync,
// close or rename, or a write that stops part-way. Installed while it lives.
#pragma once

#include "engine/platform/FileIO.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>

namespace testfix {

class FaultyFileIO : public engine::FileIO {
public:
    enum class Step { None, Open, OpenForRead, Read, Write, ShortWrite, ZeroWrite, Fsync, Close, Rename, RenameAside };

    FaultyFileIO() { engine::FileIO::install(this); }
    ~FaultyFileIO() override { engine::FileIO::install(nullptr); }
    FaultyFileIO(const FaultyFileIO&) = delete;
    FaultyFileIO& operator=(const FaultyFileIO&) = delete;

    // Fails `step` with `error` from now on, for paths holding `pathPart` ("" for all). A short
    // write takes half of what it is given once, then fails the rest with `error`; a zero write
    // takes nothing and reports no error, as a broken device may.
    void arm(Step step, int error, std::string pathPart = "")
    {
        m_error = error;
        m_pathPart = std::move(pathPart);
        m_shortWriteDone = false;
        m_step = step;
    }
    // Space returns: every step works again.
    void disarm() { m_step = Step::None; }
    // How many calls failed on purpose.
    int failures() const { return m_failures; }

    int open(const char* path, int flags, mode_t mode) override
    {
        const bool forWrite = (flags & O_ACCMODE) != O_RDONLY;
        if (matches(path) && (m_step == Step::Open && forWrite)) return fail();
        if (matches(path) && (m_step == Step::OpenForRead && !forWrite)) return fail();
        int fd = FileIO::open(path, flags, mode);
        m_lastFdMatches = fd >= 0 && matches(path) ? fd : -1;
        return fd;
    }
    ssize_t read(int fd, void* buffer, size_t size) override
    {
        if (m_step == Step::Read && fd == m_lastFdMatches) return fail();
        return FileIO::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (fd == m_lastFdMatches) {
            if (m_step == Step::Write) return fail();
            if (m_step == Step::ZeroWrite) {
                ++m_failures;
                return 0;
            }
            if (m_step == Step::ShortWrite) {
                if (m_shortWriteDone || size < 2) return fail();
                m_shortWriteDone = true;
                return FileIO::write(fd, data, size / 2);
            }
        }
        return FileIO::write(fd, data, size);
    }
    int fsync(int fd) override
    {
        if (m_step == Step::Fsync && fd == m_lastFdMatches) return fail();
        return FileIO::fsync(fd);
    }
    int close(int fd) override
    {
        int result = FileIO::close(fd);
        if (m_step == Step::Close && fd == m_lastFdMatches) return fail();
        return result;
    }
    int rename(const char* from, const char* to) override
    {
        if (m_step == Step::Rename && matches(to)) return fail();
        return FileIO::rename(from, to);
    }

    int renameNoReplace(const char* from, const char* to) override
    {
        if (m_step == Step::RenameAside && matches(from)) return fail();
        return FileIO::renameNoReplace(from, to);
    }

private:
    bool matches(const char* path) const { return m_pathPart.empty() || std::string(path).find(m_pathPart) != std::string::npos; }
    int fail()
    {
        ++m_failures;
        errno = m_error;
        return -1;
    }

    std::atomic<Step> m_step {Step::None};
    int m_error = 0;
    std::string m_pathPart;
    bool m_shortWriteDone = false;
    int m_lastFdMatches = -1; // the descriptor of the last matching open, whose calls may fail
    int m_failures = 0;
};

} // namespace testfix
