/*
 * Finds files to read along an ordered list of folders, and writes files so that a reader sees the
 * old content or the whole new one. Reading goes through fullPathForFilename to getFileData; both
 * report failure by an empty result. Writing settles the target, puts the bytes in a temporary
 * beside it through FileIO, then renames; a failed step discards the temporary. Folders are kept
 * as absolute paths ending in a slash, so joining a name is plain concatenation. The settings and
 * the lists of failed names are shared under m_mutex.
 */
#include "engine/platform/FilePaths.h"

#include "engine/base/Log.h"
#include "engine/platform/FileIO.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <random>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty string becomes "/", the root, so setWritablePath and setSavingOff look for an empty
// argument before they get here.
std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Normalises the text alone: the folder need not exist and links are not resolved. With /games as
// the current directory, "art/../assets" gives "/games/assets/", so two such spellings of a folder
// compare equal in the search list.
std::string absoluteDirectory(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return withSlash(error ? path : absolute.lexically_normal().string());
}

bool isRegularFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string homeDirectory()
{
    if (const char* home = getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found null when the user has no entry, so both are tested. The
    // strings of entry lie in buffer; the return copies pw_dir out before that is freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

// write() until done; false with errno set on failure. A write that takes nothing is a full disk:
// retrying it would spin for ever.
bool writeAll(FileIO& io, int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t written = io.write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        // A short write is normal: if 4 of 10 bytes were taken, the next round offers the
        // remaining 6.
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Makes a rename last through a power cut: fsync on the file covers its bytes, not its name in the
// folder. The folder of "/a/b.png" is "/a/", that of a bare name is ".".
bool syncDirectoryOf(FileIO& io, const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    int fd = io.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = io.fsync(fd) == 0;
    int savedErrno = errno;
    io.close(fd);
    errno = savedErrno;
    return ok;
}

} // namespace

// The environment variable wins, without a check that the folder is there. Next comes the
// installed layout: /usr/bin/game leads to /usr/share/pocket-clinic/. Otherwise it is "assets"
// under the current directory.
std::string FilePaths::defaultAssetsDirectory()
{
    if (const char* assets = getenv("POCKET_CLINIC_ASSETS"); assets && *assets) return absoluteDirectory(assets);
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path beside = executable.parent_path() / ".." / "share" / "pocket-clinic";
        if (fs::is_directory(beside, error)) return withSlash(beside.lexically_normal().string());
    }
    return absoluteDirectory("assets");
}

FilePaths* FilePaths::instance()
{
    // Never deleted, so it can still be used while static objects are destroyed at exit.
    static FilePaths* instance = new FilePaths();
    return instance;
}

FilePaths::FilePaths()
{
    reset();
}

void FilePaths::reset()
{
    std::string assets = defaultAssetsDirectory();
    std::lock_guard lock(m_mutex);
    m_searchPaths = {assets};
    m_missingFiles.clear();
    m_unreadableFiles.clear();
    m_writablePath.clear();
    m_popupNotify = true;
    m_savingOffFolder.clear();
    m_noDataFolderSaid = false;
}

std::vector<std::string> FilePaths::getSearchPaths() const
{
    std::lock_guard lock(m_mutex);
    return m_searchPaths;
}

void FilePaths::setSearchPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> absolute;
    for (const std::string& path : paths) {
        std::string directory = absoluteDirectory(path);
        if (std::find(absolute.begin(), absolute.end(), directory) == absolute.end()) absolute.push_back(directory);
    }
    std::lock_guard lock(m_mutex);
    m_searchPaths = std::move(absolute);
}

void FilePaths::addSearchPath(const std::string& path, bool front)
{
    std::string directory = absoluteDirectory(path);
    std::lock_guard lock(m_mutex);
    // Taken out first, so adding a known folder moves it: with a/ and b/ listed, b/ added in front
    // gives b/, a/.
    std::erase(m_searchPaths, directory);
    m_searchPaths.insert(front ? m_searchPaths.begin() : m_searchPaths.end(), directory);
}

std::string FilePaths::fullPathForFilename(const std::string& filename)
{
    // An absolute name is returned unchecked; whether the file exists shows only when it is
    // opened.
    if (!filename.empty() && filename.front() == '/') return filename;

    std::vector<std::string> searchPaths = getSearchPaths();
    if (!filename.empty()) {
        for (const std::string& directory : searchPaths) {
            std::string candidate = directory + filename;
            if (isRegularFile(candidate)) return candidate;
        }
    }

    std::lock_guard lock(m_mutex);
    // A name is listed once however often it is asked for, while the log line is repeated. An
    // empty name can be logged but is not listed.
    if (!filename.empty() && std::find(m_missingFiles.begin(), m_missingFiles.end(), filename) == m_missingFiles.end())
        m_missingFiles.push_back(filename);
    if (m_popupNotify) log("FilePaths: file not found: \"%s\"", filename.c_str());
    return "";
}

// Asks without leaving a trace: nothing is logged or listed as missing, and unlike
// fullPathForFilename it checks an absolute name on disk.
bool FilePaths::isFileExist(const std::string& filename) const
{
    if (filename.empty()) return false;
    if (filename.front() == '/') return isRegularFile(filename);
    for (const std::string& directory : getSearchPaths())
        if (isRegularFile(directory + filename)) return true;
    return false;
}

std::vector<uint8_t> FilePaths::getFileData(const std::string& filename)
{
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        // With popup notify on, fullPathForFilename has said so already.
        if (!isPopupNotify()) log("FilePaths: cannot read \"%s\": not found", filename.c_str());
        return {};
    }
    FILE* file = fopen(path.c_str(), "rbe");
    if (!file) {
        log("FilePaths: cannot read %s: %s", path.c_str(), strerror(errno));
        return {};
    }
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t count;
    while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + count);
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart. After
    // an error the part already read is thrown away. An empty file also gives an empty result.
    bool failed = ferror(file);
    int savedErrno = errno;
    fclose(file);
    if (failed) {
        log("FilePaths: error reading %s: %s", path.c_str(), strerror(savedErrno));
        return {};
    }
    return data;
}

void FilePaths::setPopupNotify(bool notify)
{
    std::lock_guard lock(m_mutex);
    m_popupNotify = notify;
}

bool FilePaths::isPopupNotify() const
{
    std::lock_guard lock(m_mutex);
    return m_popupNotify;
}

std::vector<std::string> FilePaths::getMissingFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_missingFiles;
}

void FilePaths::clearMissingFiles()
{
    std::lock_guard lock(m_mutex);
    m_missingFiles.clear();
    m_unreadableFiles.clear();
}

void FilePaths::noteUnreadableFile(const std::string& filename)
{
    std::lock_guard lock(m_mutex);
    if (std::find(m_unreadableFiles.begin(), m_unreadableFiles.end(), filename) == m_unreadableFiles.end())
        m_unreadableFiles.push_back(filename);
}

std::vector<std::string> FilePaths::getUnreadableFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_unreadableFiles;
}

// The caller holds m_mutex, which also guards m_noDataFolderSaid, the flag that keeps the message
// from repeating. XDG_DATA_HOME counts only when absolute: "/data" gives "/data/pocket-clinic/",
// "data" is passed over for the home directory.
std::string FilePaths::defaultWritablePathLocked() const
{
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return withSlash(xdg) + "pocket-clinic/";
    std::string home = homeDirectory();
    if (home.empty() || home.front() != '/') {
        // A shared folder such as /tmp could be prepared by another user; nothing is kept instead.
        if (m_noDataFolderSaid) return "";
        m_noDataFolderSaid = true;
        log("FilePaths: no data folder (neither XDG_DATA_HOME nor a home directory is set); nothing is saved");
        return "";
    }
    return withSlash(home) + ".local/share/pocket-clinic/";
}

std::string FilePaths::getWritablePath()
{
    std::lock_guard lock(m_mutex);
    if (m_writablePath.empty()) m_writablePath = defaultWritablePathLocked();
    if (m_writablePath.empty()) return "";
    std::error_code error;
    // Checked on every call, so a folder deleted while the game runs is made again. If that fails
    // the path is returned all the same, and the failure shows when a file is opened.
    if (!fs::is_directory(m_writablePath, error)) {
        fs::create_directories(m_writablePath, error);
        if (error) log("FilePaths: cannot create %s: %s", m_writablePath.c_str(), error.message().c_str());
    }
    return m_writablePath;
}

void FilePaths::setWritablePath(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    // Made absolute now: a relative directory would be joined again to names already under it.
    m_writablePath = path.empty() ? std::string() : absoluteDirectory(path);
}

namespace {

// A name of its own beside `target` for the bytes on their way: hidden, so a picture viewer
// watching the album folder never lists a half-written file, and never reused while in use.
std::string temporaryNameFor(const std::string& target)
{
    static std::atomic<unsigned> s_sequence {0};
    static const unsigned s_salt = std::random_device {}();
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char suffix[40];
    // For "/a/p.png" written by process 1234 this gives ".p.png.tmp-1234-" and eight hex digits,
    // in the same folder because rename cannot cross file systems. The multiplier is odd, so
    // different counter values give different digits within one process. temporaryWriter reads the
    // process id back, so both must keep the same format.
    snprintf(suffix, sizeof suffix, ".tmp-%d-%08x", int(getpid()), s_salt ^ (s_sequence.fetch_add(1) * 2654435761u));
    return folder + "." + name + suffix;
}

} // namespace

// Reads the process id out of a name made by temporaryNameFor: ".p.png.tmp-1234-0a1b2c3d" gives
// 1234. Gives 0 for a name with no leading dot or no "-" after the digits. The last ".tmp-"
// counts, since the target's own name may contain one.
long FilePaths::temporaryWriter(const std::string& name)
{
    size_t at = name.rfind(".tmp-");
    if (name.size() < 2 || name.front() != '.' || at == std::string::npos) return 0;
    char* end = nullptr;
    long pid = std::strtol(name.c_str() + at + 5, &end, 10);
    return pid > 0 && end && *end == '-' ? pid : 0;
}

int FilePaths::sweepTemporaries(const std::string& folder)
{
    int removed = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Signal 0 is not delivered, it only asks whether the process exists. Just ESRCH means
        // gone; EPERM means it runs under another user. If the id now belongs to another process,
        // the file waits for a later sweep.
        const long writer = temporaryWriter(name);
        // Only what a process that is gone left: a live writer may be about to rename its file.
        if (writer <= 0 || (::kill(pid_t(writer), 0) == 0 || errno != ESRCH)) continue;
        if (!entry.is_regular_file(error) || ::unlink(entry.path().c_str()) != 0) continue;
        log("FilePaths: removed %s, left by a write that was stopped", entry.path().c_str());
        ++removed;
    }
    return removed;
}

std::string FilePaths::resolveForWriting(const std::string& path)
{
    if (path.empty() || path.back() == '/') {
        log("FilePaths: cannot write \"%s\": not a file name", path.c_str());
        return "";
    }
    if (path.front() == '/') return path;
    std::string folder = getWritablePath();
    if (folder.empty()) {
        log("FilePaths: cannot write \"%s\": there is no data folder", path.c_str());
        return "";
    }
    return folder + path;
}

bool FilePaths::isSavingOff(const std::string& target)
{
    std::lock_guard lock(m_mutex);
    // The stored folder ends in a slash, so "/a/save/" covers "/a/save/x" but not "/a/saved/x".
    if (m_savingOffFolder.empty() || target.compare(0, m_savingOffFolder.size(), m_savingOffFolder) != 0) return false;
    log("FilePaths: not writing %s: saving is off in this folder", target.c_str());
    return true;
}

void FilePaths::setSavingOff(const std::string& folder)
{
    std::lock_guard lock(m_mutex);
    m_savingOffFolder = folder.empty() ? std::string() : absoluteDirectory(folder);
}

// Returns the name of a complete, closed file, which the caller must rename or discard; on failure
// it has logged the reason and returns "".
std::string FilePaths::writeTemporary(const std::string& target, const void* data, size_t size, bool durable,
                                      unsigned mode)
{
    FileIO& io = FileIO::current();
    std::string temporary;
    int fd = -1;
    // O_EXCL and O_NOFOLLOW: a link or file planted at the name is never followed or written into;
    // another name is tried instead.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryNameFor(target);
        fd = io.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        log("FilePaths: cannot write %s (open): %s", target.c_str(), strerror(errno));
        return "";
    }
    const char* step = "write";
    bool ok = writeAll(io, fd, static_cast<const uint8_t*>(data), size);
    // The sync has to come before the rename, or a power cut could leave the target's name on a
    // file without its bytes.
    if (ok && durable) {
        step = "fsync";
        ok = io.fsync(fd) == 0;
    }
    int savedErrno = errno;
    // close can be the first to report a lost write, so it can fail the whole; after an earlier
    // failure its own error is ignored and the first one logged.
    if (io.close(fd) != 0 && ok) {
        step = "close";
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        log("FilePaths: cannot write %s (%s): %s", target.c_str(), step, strerror(savedErrno));
        discardTemporary(temporary);
        return "";
    }
    return temporary;
}

void FilePaths::discardTemporary(const std::string& temporary)
{
    // What was written so far would only take the space the next write needs.
    if (FileIO::current().unlink(temporary.c_str()) != 0 && errno != ENOENT)
        log("FilePaths: cannot remove %s: %s", temporary.c_str(), strerror(errno));
}

bool FilePaths::writeFile(const std::string& path, const void* data, size_t size, bool durable, unsigned mode)
{
    std::string target = resolveForWriting(path);
    if (target.empty() || isSavingOff(target)) return false;
    std::string temporary = writeTemporary(target, data, size, durable, mode);
    if (temporary.empty()) return false;
    FileIO& io = FileIO::current();
    if (io.rename(temporary.c_str(), target.c_str()) != 0) {
        log("FilePaths: cannot write %s (rename): %s", target.c_str(), strerror(errno));
        discardTemporary(temporary);
        return false;
    }
    // The rename is in place already; a failed directory sync only weakens durability.
    if (durable && !syncDirectoryOf(io, target))
        log("FilePaths: cannot sync the directory of %s: %s", target.c_str(), strerror(errno));
    return true;
}

// Only the first name is checked for being absolute. The bytes are written once, beside that name,
// so nameFor must stay on the same file system for every n.
std::string FilePaths::writeNewFile(const std::function<std::string(int n)>& nameFor, const void* data, size_t size)
{
    std::string first = nameFor(1);
    if (first.empty() || first.front() != '/') {
        log("FilePaths: cannot write \"%s\": not an absolute file name", first.c_str());
        return "";
    }
    std::string temporary = writeTemporary(first, data, size, true, 0644);
    if (temporary.empty()) return "";
    FileIO& io = FileIO::current();
    for (int n = 1; n <= kMaxNewFileNumber; ++n) {
        std::string target = n == 1 ? first : nameFor(n);
        // Never over a file already there: the name is taken only if it is free at this instant.
        if (io.renameNoReplace(temporary.c_str(), target.c_str()) == 0) {
            if (!syncDirectoryOf(io, target))
                log("FilePaths: cannot sync the directory of %s: %s", target.c_str(), strerror(errno));
            return target;
        }
        // EEXIST moves on to the next number: with names 1 and 2 taken, the file lands at 3. Any
        // other error ends the search.
        if (errno != EEXIST) {
            log("FilePaths: cannot write %s (rename): %s", target.c_str(), strerror(errno));
            discardTemporary(temporary);
            return "";
        }
    }
    log("FilePaths: cannot write %s: every name up to %d is taken", first.c_str(), kMaxNewFileNumber);
    discardTemporary(temporary);
    return "";
}

} // namespace engine
