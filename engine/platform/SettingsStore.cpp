#include "engine/platform/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {

SettingsStore* SettingsStore::instance()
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
    m_changed.insert(key);
}

bool SettingsStore::flush()
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    return flushLocked();
}

void SettingsStore::flushInBackground()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    flush();
#else
    std::lock_guard lock(m_writerMutex);
    m_writeAsked = true;
    if (!m_writerStarted) {
        m_writerStarted = true;
        // Detached: the store is never destroyed, so the members it waits on outlive it.
        std::thread([this] {
            std::unique_lock writer(m_writerMutex);
            for (;;) {
                m_writerWake.wait(writer, [this] { return m_writeAsked; });
                m_writeAsked = false;
                m_writing = true;
                writer.unlock();
                flush();
                writer.lock();
                m_writing = false;
                m_writerDone.notify_all();
            }
        }).detach();
    }
    m_writerWake.notify_one();
#endif
}

void SettingsStore::finishWrites()
{
    std::unique_lock lock(m_writerMutex);
    m_writerDone.wait(lock, [this] { return !m_writeAsked && !m_writing; });
}

std::string SettingsStore::getFilePath()
{
    std::lock_guard lock(m_mutex);
    ensureLoadedLocked();
    return m_loadedPath;
}

void SettingsStore::reset()
{
    // A background write asked for before must not land after the forgetting.
    finishWrites();
    std::lock_guard lock(m_mutex);
    m_values.clear();
    m_changed.clear();
    m_loadedPath.clear();
    m_loaded = false;
    m_dirty = false;
}

void SettingsStore::ensureLoadedLocked()
{
    std::string folder = FilePaths::instance()->getWritablePath();
    std::string path = folder.empty() ? std::string() : folder + kFileName;
    if (m_loaded && path == m_loadedPath) return;
    // Values set but not flushed belong to the directory they were set under.
    if (m_loaded && m_dirty) flushLocked();
    m_loaded = true;
    m_loadedPath = path;
    if (path.empty()) { // no data folder: the store lives in memory only
        m_values.clear();
        m_changed.clear();
        m_dirty = false;
        m_keepAside = false;
        return;
    }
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

SettingsStore::FileStamp stampOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    using u64 = unsigned long long;
    return {true, u64(info.st_dev), u64(info.st_ino), static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec), static_cast<long long>(info.st_mtim.tv_nsec)};
}

} // namespace

void SettingsStore::loadLocked()
{
    m_values.clear();
    m_changed.clear();
    m_dirty = false;
    m_keepAside = false;
    m_stamp = stampOf(m_loadedPath);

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

void SettingsStore::mergeOutsideChangesLocked()
{
    FileStamp now = stampOf(m_loadedPath);
    if (!now.exists || now == m_stamp) return;
    // Another process wrote the file since this one read it: its values stay, under the keys
    // this one changed since.
    std::string text;
    bool missing = false;
    std::map<std::string, int> theirs;
    if (!readSettings(m_loadedPath, text, missing).empty() || settingsfile::parse(text, theirs)) {
        m_keepAside = true; // damaged on the way: kept, as a damaged file at start-up is
        return;
    }
    for (const std::string& key : m_changed)
        if (auto mine = m_values.find(key); mine != m_values.end()) theirs[key] = mine->second;
    log("SettingsStore: %s was changed by another process; keeping its values beside this one's %zu change(s)",
        m_loadedPath.c_str(), m_changed.size());
    m_values = std::move(theirs);
    m_stamp = now;
}

bool SettingsStore::flushLocked()
{
    if (!m_dirty) return true;
    if (m_loadedPath.empty()) {
        log("SettingsStore: not saving: there is no data folder");
        return false;
    }
    mergeOutsideChangesLocked();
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
    // Only the player's own account reads the settings.
    if (!FilePaths::instance()->writeFile(m_loadedPath, text.data(), text.size(), true, 0600)) return false;
    m_stamp = stampOf(m_loadedPath);
    m_changed.clear();
    m_dirty = false;
    return true;
}

} // namespace engine
