// The headless run's writable directory when none is given: a fresh empty folder under the
// system's temporary directory, named pocket-clinic-<pid>-XXXXXX so that a later run can tell
// whose it was. It is removed when the run ends normally, and on SIGINT or SIGTERM; folders left
// by runs that died another way (SIGKILL, a crash) are swept by the next run.
#pragma once

#include <string>

namespace pocketclinic::host {

class ScratchDirectory {
public:
    // Makes the folder under `parent` (the temporary directory when empty); path() is "" when
    // it cannot. With `watchSignals`, SIGINT and SIGTERM remove the folder before the process ends
    // of the signal (the process-wide handling is set up once, by the first such directory).
    explicit ScratchDirectory(const std::string& parent = "", bool watchSignals = false);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return m_path; }

    // Removes the scratch folders under `parent` of this user's processes that have ended; a
    // folder of a live process, another user's, or one of another name stays. Returns how many
    // went.
    static int sweep(const std::string& parent);

private:
    std::string m_path;
    bool m_watched = false;
};

} // namespace pocketclinic::host
