// posix_spawnp wrappers: detached children are tracked by pid and reaped without blocking.
#include "hosts/desktop/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Starts programs in two ways. spawnDetached puts the pid in the list behind children(), and
// reapChildren polls that list, so an ended child stays a zombie until the next poll. runAndRead
// keeps its child out of the list and blocks until the output ends and the child exits. The list
// has no lock, so spawnDetached and reapChildren belong on one thread.
extern char** environ;

namespace pocketclinic::host {

namespace {

std::vector<pid_t>& children()
{
    static std::vector<pid_t> pids;
    return pids;
}

std::vector<char*> makeArgv(const std::vector<std::string>& argv)
{
    // The pointers lead into argv's own strings, so argv must stay alive and unchanged while the
    // result is used.
    std::vector<char*> out;
    for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

} // namespace

bool spawnDetached(const std::vector<std::string>& argv, std::string* error)
{
    if (argv.empty()) {
        *error = "nothing to run";
        return false;
    }
    std::vector<char*> args = makeArgv(argv);
    pid_t pid = 0;
    // The error number is the return value, not errno, hence strerror(rc) below.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        *error = argv[0] + ": " + std::strerror(rc);
        return false;
    }
    children().push_back(pid);
    return true;
}

void reapChildren()
{
    auto& pids = children();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t pid) {
                                  int status = 0;
                                  pid_t r = waitpid(pid, &status, WNOHANG);
                                  // waitpid gives 0 while the child still runs, which keeps the
                                  // pid. ECHILD means nothing is left to wait for, so the pid is
                                  // dropped too.
                                  return r == pid || (r < 0 && errno == ECHILD);
                              }),
               pids.end());
}

std::string runAndRead(const std::vector<std::string>& argv, bool* ok)
{
    *ok = false;
    if (argv.empty()) return {};
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args = makeArgv(argv);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must close before the loop: while it is open, read never
    // reports the end and would hang.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        for (;;) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0) out.append(buf, static_cast<size_t>(n));
            else if (n < 0 && errno == EINTR) continue;
            else break;
        }
    }
    close(fds[0]);
    if (rc != 0) return {};
    int status = 0;
    // Waiting comes after the pipe is drained, since a child with more output than the pipe holds
    // would block in write and never exit.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return *ok ? out : std::string();
}

} // namespace pocketclinic::host
