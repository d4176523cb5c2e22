// Scratch folders: made with the owner's pid in the name, removed on every way out we can see.
#include "hosts/headless/ScratchDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <ctime>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <pthread.h>
#include <thread>
#endif

namespace pocketclinic::host {

namespace {

constexpr const char* kPrefix = "pocket-clinic-";

std::string parentOrTemp(const std::string& parent)
{
    if (!parent.empty()) return parent;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : temp.string();
}

// The pid in "pocket-clinic-<pid>-XXXXXX", or 0 for any other name.
pid_t ownerOf(const std::string& name)
{
    const std::string prefix = kPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* digits = name.c_str() + prefix.size();
    char* end = nullptr;
    errno = 0;
    long pid = std::strtol(digits, &end, 10);
    if (errno || end == digits || *end != '-' || pid <= 0 || std::string(end + 1).size() != 6) return 0;
    return pid_t(pid);
}

// "pocket-clinic-XXXXXX": the name the versions before this one gave their folders.
bool isUnnamed(const std::string& name)
{
    const std::string prefix = kPrefix;
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find('-', prefix.size()) == std::string::npos;
}
constexpr time_t kUnnamedAge = 24 * 60 * 60;

// The folders to remove when SIGINT or SIGTERM comes. A signal handler may not allocate or walk
// a directory, so the signals are blocked in every thread and one watcher thread waits for them
// with sigwait, removes the folders like any code would, and then ends the process of the signal.
std::mutex g_watchedMutex;
std::set<std::string>& watched()
{
    static std::set<std::string>* folders = new std::set<std::string>(); // lives to the process's end
    return *folders;
}

#ifndef __EMSCRIPTEN__
void startWatcher()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        // Before the GL driver starts its threads: they inherit the mask, so the watcher alone
        // takes these signals.
        if (pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) return;
        std::thread([stops] {
            int sig = 0;
            if (sigwait(&stops, &sig) != 0) return;
            {
                std::lock_guard<std::mutex> lock(g_watchedMutex);
                std::error_code ec;
                for (const std::string& folder : watched()) std::filesystem::remove_all(folder, ec);
            }
            // Ended of the signal, as the caller expects.
            signal(sig, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, sig);
            pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            kill(getpid(), sig);
            _exit(128 + sig);
        }).detach();
    });
}
#else
void startWatcher() {}
#endif

} // namespace

ScratchDirectory::ScratchDirectory(const std::string& parent, bool watchSignals)
{
    const std::string base = parentOrTemp(parent);
    sweep(base);
    std::string pattern = base + "/" + kPrefix + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    m_path = pattern;
    if (watchSignals) {
        {
            std::lock_guard<std::mutex> lock(g_watchedMutex);
            watched().insert(m_path);
        }
        m_watched = true;
        startWatcher();
    }
}

ScratchDirectory::~ScratchDirectory()
{
    if (m_path.empty()) return;
    std::lock_guard<std::mutex> lock(g_watchedMutex);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    if (m_watched) watched().erase(m_path);
}

int ScratchDirectory::sweep(const std::string& parent)
{
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(parentOrTemp(parent), ec)) {
        const std::string name = entry.path().filename().string();
        const pid_t owner = ownerOf(name);
        const bool unnamed = owner == 0 && isUnnamed(name);
        if ((owner == 0 && !unnamed) || owner == getpid()) continue;
        struct stat info;
        if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) continue;
        if (unnamed) {
            // Left by the versions before the pid was in the name: gone after a day untouched.
            if (time(nullptr) - info.st_mtime < kUnnamedAge) continue;
        } else if (kill(owner, 0) == 0 || errno != ESRCH) {
            // Alive, or someone else's that we may not even ask about: it stays.
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove_all(entry.path(), removeError) > 0 && !removeError) ++removed;
    }
    return removed;
}

} // namespace pocketclinic::host
