#include "engine/platform/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {

SettingsStore* SettingsStore::getInstance()
{
    static SettingsStore* instance = new SettingsStore();
    return instance;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue)
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    auto found = m_values.find(key);
    return found == m_values.end() ? defaultValue : found->second;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    auto [entry, inserted] = m_values.try_emplace(key, value);
    if (!inserted && entry->second == value) return;
    entry->second = value;
    m_dirty = true;
}

bool SettingsStore::flush()
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    return flushLocked();
}

std::string SettingsStore::getFilePath()
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    return m_loadedPath;
}

void SettingsStore::reset()
{
    std::lock_guard lock(m_mutex);
    m_values.clear();
    m_loadedPath.clear();
    m_dirty = false;
}

void SettingsStore::ensureLoadedLocked()
{
    std::string path = FilePaths::getInstance()->getWritablePath() + kFileName;
    if (path == m_loadedPath) return;
    // Values set but not flushed belong to the directory they were set under.
    if (!m_loadedPath.empty() && m_dirty) flushLocked();
    m_loadedPath = path;
    loadLocked();
}

namespace {

// Far above any store the game writes; a larger file is damage, and is not read into memory.
constexpr off_t kMaxFileSize = 1 << 20;

// Reads the whole settings file into `text`. Returns "" when it was read, or why it was not (the
// file is missing when `missing` is set).
std::string readSettings(const std::string& path, std::string& text, bool& missing)
{
    FileIO& io = FileIO::current();
    missing = false;
    // Non-blocking, so a FIFO in its place cannot hang start-up waiting for a writer.
    int fd = io.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) {
        missing = errno == ENOENT;
        return strerror(errno);
    }
    struct stat info {};
    std::string failure;
    if (fstat(fd, &info) != 0) failure = strerror(errno);
    else if (!S_ISREG(info.st_mode)) failure = "not a regular file";
    else if (info.st_size > kMaxFileSize) failure = "larger than any settings file";
    char chunk[4096];
    while (failure.empty()) {
        ssize_t count = io.read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) failure = strerror(errno);
        else if (count == 0) break;
        else if (text.size() + size_t(count) > size_t(kMaxFileSize)) failure = "larger than any settings file";
        else text.append(chunk, size_t(count));
    }
    io.close(fd);
    return failure;
}

} // namespace

void SettingsStore::loadLocked()
{
    m_values.clear();
    m_dirty = false;
    m_keepAside = false;

    std::string text;
    bool missing = false;
    std::string failure = readSettings(m_loadedPath, text, missing);
    if (missing) {
        log("SettingsStore: no settings yet at %s; starting empty", m_loadedPath.c_str());
        return;
    }
    std::map<std::string, int> values;
    if (failure.empty()) {
        std::optional<std::string> damage = settingsfile::parse(text, values);
        if (!damage) {
            m_values = std::move(values);
            return;
        }
        failure = "damaged: " + *damage;
    }
    // What cannot be read is kept, never written over: the values may still be recovered by hand.
    m_keepAside = true;
    std::string kept = moveAsideLocked();
    log("SettingsStore: cannot read %s (%s); %s; starting empty", m_loadedPath.c_str(), failure.c_str(),
        !kept.empty() ? ("kept as " + kept).c_str()
                      : m_keepAside ? "it stays in place until it can be moved aside" : "it is gone");
}

std::string SettingsStore::moveAsideLocked()
{
    FileIO& io = FileIO::current();
    for (int n = 1; n <= 10000; ++n) {
        std::string aside = m_loadedPath + ".damaged-" + std::to_string(n);
        if (io.renameNoReplace(m_loadedPath.c_str(), aside.c_str()) == 0) {
            m_keepAside = false;
            return aside;
        }
        if (errno == ENOENT) { // gone already: nothing left to keep
            m_keepAside = false;
            return "";
        }
        if (errno != EEXIST) break;
    }
    return "";
}

bool SettingsStore::flushLocked()
{
    if (!m_dirty) return true;
    if (m_keepAside) {
        std::string kept = moveAsideLocked();
        if (m_keepAside) {
            log("SettingsStore: cannot move the unreadable %s aside (%s); not writing over it", m_loadedPath.c_str(),
                strerror(errno));
            return false;
        }
        if (!kept.empty()) log("SettingsStore: the unreadable %s is kept as %s", m_loadedPath.c_str(), kept.c_str());
    }
    std::string text = settingsfile::serialize(m_values);
    if (!FilePaths::getInstance()->writeFile(m_loadedPath, text.data(), text.size(), true)) return false;
    m_dirty = false;
    return true;
}

} // namespace engine
