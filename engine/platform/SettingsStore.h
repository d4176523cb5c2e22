// The key-value settings store: integers by string key, kept in "settings.txt" in the writable
// directory (FilePaths). Safe to call from any thread.
//
// Crash safety: flush() writes the whole store to a temporary file, syncs it, renames it over the
// old file and syncs the directory, so a crash at any moment leaves the last flushed store or the
// one before it. The file ends with a line holding the number of entries and a CRC-32 of what
// precedes it; a missing file opens as an empty store with one log line.
//
// Another process's writes: a flush that finds the file changed since it was read (or last
// written here) reads it again and keeps its values, with this process's changes since on top, so
// no key another game saved is lost. The file is written with mode 0600.
//
// Keeping what cannot be read: a file that fails its check, cannot be read (permissions, I/O
// errors), is not a regular file (a FIFO, a directory, a link to a device) or is larger than any
// store, opens as an empty store and is moved aside as settings.txt.damaged-N (the first free N;
// none is ever written over) when it is read, with one log line. If it cannot be moved then, the
// next flush tries again and fails rather than write over it.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace engine {

class SettingsStore {
public:
    // The process-wide instance, created on first call, never destroyed. The file is read on the
    // first get or set, and again whenever the writable directory has changed since; changes not
    // yet flushed by then are flushed to the old directory first, so none is lost.
    static SettingsStore* instance();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // Changes the value in memory; flush() makes it last.
    void setIntegerForKey(const std::string& key, int value);
    // Writes the store to disk if anything changed since the last flush. False, with a log line,
    // when the file could not be written; the values stay in memory and a later flush retries.
    bool flush();
    // flush() on a worker thread, for a tap that saves a setting: the values are in memory at
    // once, and the disk's sync (milliseconds, more on a busy flash) stalls no frame. A get or set
    // while that write runs waits for it. Requests made while one is waiting are one write. A
    // build without threads flushes here and now.
    void flushInBackground();
    // Waits until every write asked of flushInBackground() is done (a session's end, tests).
    void finishWrites();

    // The file the store lives in right now.
    std::string getFilePath();

    // Forgets everything in memory, unflushed changes included (background writes asked for
    // before are finished first); the next call reads the file again. For tests.
    void reset();

    static constexpr const char* kFileName = "settings.txt";

    // The identity of the file as last read or written here: a change means another writer.
    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    SettingsStore() = default;
    void mergeOutsideChangesLocked();
    void ensureLoadedLocked();
    void loadLocked();
    bool flushLocked();
    // Renames the file at m_loadedPath to the first free ".damaged-N" and clears m_keepAside.
    // Returns the new name, or "" (errno set) when it could not be moved.
    std::string moveAsideLocked();

    std::mutex m_mutex;
    std::map<std::string, int> m_values;
    std::set<std::string> m_changed; // keys set since the file was last read or written
    FileStamp m_stamp;
    std::string m_loadedPath; // "" when there is no data folder
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_keepAside = false; // the file at m_loadedPath could not be read and is still in place

    // The background writer: a thread started on first use that lives as long as the process
    // (as the store does). Guarded by m_writerMutex, never held with m_mutex.
    std::mutex m_writerMutex;
    std::condition_variable m_writerWake, m_writerDone;
    bool m_writerStarted = false;
    bool m_writeAsked = false;
    bool m_writing = false;
};

} // namespace engine
