// Where files come from and go to: resource search paths, the per-user writable directory,
// whole-file reads and whole-file writes. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FilePaths {
public:
    // The process-wide instance, created on first call, never destroyed.
    static FilePaths* instance();

    // The assets folder a fresh process searches: $POCKET_CLINIC_ASSETS when set and not empty,
    // otherwise share/pocket-clinic/ beside the executable's folder (`<exe dir>/../share/
    // pocket-clinic/`, as installed under a prefix and as the build tree links it), otherwise
    // ./assets/. Absolute, ending with '/'; read anew at every call (and by reset()).
    static std::string defaultAssetsDirectory();

    // Search paths, in the order they are tried; each is absolute and ends with '/'.
    // By default there is one: defaultAssetsDirectory().
    std::vector<std::string> getSearchPaths() const;
    // Replaces every search path, the default included. Relative paths are made absolute
    // against the current directory now, not when a name is looked up.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds one path after the others, or before them with `front`; a path already present moves.
    void addSearchPath(const std::string& path, bool front = false);

    // The absolute path of the first regular file `filename` names under the search paths.
    // An absolute name is returned as it stands, without looking at the disk. A name found
    // nowhere gives "" and is added (once) to the missing-files list; with popup notify on,
    // it also logs a line.
    std::string fullPathForFilename(const std::string& filename);
    // True when `filename` (a name under the search paths, or an absolute path) is a regular file.
    // A miss here is a question, not a failure: it is neither logged nor recorded as missing.
    bool isFileExist(const std::string& filename) const;
    // The whole file, resolved as fullPathForFilename does. Empty, with a log line, when the
    // file is missing or cannot be read (an empty file also reads as empty, silently).
    std::vector<uint8_t> getFileData(const std::string& filename);

    // Whether a missing file logs a line (on by default; the game switches it off). It does not
    // change what is returned or recorded.
    void setPopupNotify(bool notify);
    bool isPopupNotify() const;
    // Names fullPathForFilename could not find, in the order first asked for, each once.
    std::vector<std::string> getMissingFiles() const;
    void clearMissingFiles();
    // Files that exist but could not be used (unreadable, damaged, not what their name says): the
    // loaders that found them so report them here by the name they were asked for, each once.
    // Cleared with the missing ones.
    void noteUnreadableFile(const std::string& filename);
    std::vector<std::string> getUnreadableFiles() const;

    // The per-user directory for settings and pictures, ending with '/', created if it does not
    // exist (a failure to create it logs a line; the path is still returned). By default
    // $XDG_DATA_HOME/pocket-clinic/, or ~/.local/share/pocket-clinic/ when XDG_DATA_HOME is
    // unset or not absolute. With neither (no home directory at all) it is "": one line says
    // nothing is saved, and writes of names under it fail.
    std::string getWritablePath();
    // Overrides the writable directory ('/' is appended when missing; a relative one is made
    // absolute against the current directory now); "" restores the default.
    void setWritablePath(const std::string& path);

    // Writes `size` bytes to `path` (absolute, or relative to the writable directory) through
    // a temporary file beside it that is renamed over the target, so a reader sees the old file
    // or the new one, never a part. The temporary has a name no other write uses (".NAME.tmp-…",
    // made with O_EXCL | O_NOFOLLOW, so nothing planted there is followed) and `mode` (before the
    // umask; the target gets it with the rename). With `durable`, the data and the rename are flushed to disk
    // (fsync of the file and of its directory) before returning. False, with a log line, on any
    // failure, and nothing of the temporary file is left behind; the target is then untouched.
    // Every step goes through FileIO::current(), so tests can make any of them fail.
    bool writeFile(const std::string& path, const void* data, size_t size, bool durable = false, unsigned mode = 0644);
    bool writeFile(const std::string& path, const std::vector<uint8_t>& data, bool durable = false)
    {
        return writeFile(path, data.data(), data.size(), durable);
    }

    // Writes a new file that replaces nothing: the bytes go durably to a temporary beside
    // nameFor(1), which then takes the first of nameFor(1), nameFor(2), ... that is free at that
    // instant (so two writers never share a name and no existing file is touched). `nameFor`
    // gives absolute paths in one folder. Returns the path taken, or "" with a log line, leaving
    // nothing behind. Every step goes through FileIO::current().
    static constexpr int kMaxNewFileNumber = 100000;
    std::string writeNewFile(const std::function<std::string(int n)>& nameFor, const void* data, size_t size);

    // The process that made `name` (a file name without folder) if it is one of the temporaries
    // writes make, else 0.
    static long temporaryWriter(const std::string& name);
    // Removes the temporaries in `folder` whose writer is no longer running (a write killed
    // part-way); a live writer's are left alone. Returns how many went, each with a log line.
    static int sweepTemporaries(const std::string& folder);

    // With a folder, writeFile refuses every file under it (with a log line): a second game on
    // the same data folder runs without saving. "" writes again.
    void setSavingOff(const std::string& folder);

    // Back to the state of a fresh process (default search path and writable directory, popup
    // notify on, no missing files). For tests and hosts that start over.
    void reset();

private:
    FilePaths();
    std::string defaultWritablePathLocked() const;
    std::string resolveForWriting(const std::string& path);
    bool isSavingOff(const std::string& target);
    // The bytes in a fresh temporary beside `target`; its path, or "" (logged, nothing left).
    std::string writeTemporary(const std::string& target, const void* data, size_t size, bool durable, unsigned mode);
    void discardTemporary(const std::string& temporary);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_missingFiles;
    std::vector<std::string> m_unreadableFiles;
    std::string m_writablePath; // "" until first asked for or set
    std::string m_savingOffFolder;
    bool m_popupNotify = true;
    mutable bool m_noDataFolderSaid = false;
};

} // namespace engine
