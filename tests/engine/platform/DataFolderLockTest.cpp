// One game per data folder: a second process is told who holds the folder, the lock goes with
// the process that held it however it ends, and a holder asking again still holds it.
#include "engine/platform/DataFolderLock.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::DataFolderLock;
using testfix::ScratchDir;

// A child that takes the folder's lock, says so through a pipe, and waits to be killed.
pid_t holdInChild(const std::string& folder)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        char held = DataFolderLock::claim(folder).held ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        if (held != 'y') _exit(0);
        for (;;) pause();
    }
    char held = 0;
    (void)!read(ready[0], &held, 1);
    close(ready[0]);
    close(ready[1]);
    if (held == 'y') return child;
    waitpid(child, nullptr, 0);
    return -1;
}

TEST(DataFolderLock, ASecondProcessIsToldWhoHoldsTheFolder)
{
    ScratchDir scratch;
    const std::string folder = scratch / "data";
    std::filesystem::create_directories(folder);
    pid_t holder = holdInChild(folder);
    ASSERT_GT(holder, 0);

    DataFolderLock::Claim second = DataFolderLock::claim(folder);
    EXPECT_FALSE(second.held);
    EXPECT_EQ(second.holder, long(holder));
    EXPECT_EQ(second.error, "");

    // kill -9 lets go of it as surely as a clean exit.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(DataFolderLock::claim(folder).held);
    EXPECT_TRUE(DataFolderLock::claim(folder + "/").held) << "asked again by its holder";
    // Now this process holds it: any other open of the lock file cannot take it.
    int other = open((folder + "/" + DataFolderLock::kFileName).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);

    DataFolderLock::Claim nowhere = DataFolderLock::claim(scratch / "no/such/folder");
    EXPECT_FALSE(nowhere.held);
    EXPECT_NE(nowhere.error.find("no/such/folder"), std::string::npos) << nowhere.error;
}

} // namespace
