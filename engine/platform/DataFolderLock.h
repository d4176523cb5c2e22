// One game per data folder: a lock held for the life of the process, so two games started on the
// same folder (two clicks on a launcher) never both write its settings and photos.
#pragma once

#include <string>

namespace engine {

class DataFolderLock {
public:
    struct Claim {
        bool held = false;  // this process holds the folder now
        long holder = 0;    // otherwise: the process that does (0 when it cannot be told)
        std::string error;  // neither: why the lock could not be tried ("" when it was)
    };

    // Takes the lock of `folder` (a "pocket-clinic.lock" file inside it, flock'ed exclusively,
    // never blocking). Once held it stays held until the process ends, whoever asks again; the
    // kernel lets go of it when the process dies, however it dies. Taken, it sweeps the
    // temporaries killed writers left in the folder (FilePaths::sweepTemporaries).
    static Claim claim(const std::string& folder);

    static constexpr const char* kFileName = "pocket-clinic.lock";
};

} // namespace engine
