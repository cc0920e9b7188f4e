/*
 * Checks that one holder at a time gets a named guard, that different names do not collide, and
 * that the guard becomes free when its holder is destroyed or killed. The kill case uses a forked
 * child, with a pipe to order the two processes.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

namespace scribo::platform {
namespace {

TEST(SingleInstance, SecondGuardIsRefusedUntilTheFirstEndsEvenByAKill) {
    const auto runtime = std::filesystem::temp_directory_path() / ("scribo-guard-" + std::to_string(::getpid()));
    std::filesystem::remove_all(runtime);
    // A runtime folder of this test's own keeps it apart from a program already running on the
    // desktop.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        SingleInstance first("Guard");
        ASSERT_TRUE(first.Held());
        // flock locks belong to open files: a second open in this process competes like another program.
        EXPECT_FALSE(SingleInstance("Guard").Held());
        EXPECT_TRUE(SingleInstance("Other").Held());
    }
    EXPECT_TRUE(SingleInstance("Guard").Held());

    // A holder killed outright leaves nothing stale behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Held until the kill, which runs no destructor; the kernel drops the lock when it closes
        // the child's files.
        SingleInstance held("Guard");
        const char got = held.Held() ? 'y' : 'n';
        [[maybe_unused]] auto n = ::write(ready[1], &got, 1);
        ::pause();
        ::_exit(0);
    }
    char got = 0;
    // Blocks until the child has tried for the guard, or the check below could come too early.
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
    EXPECT_FALSE(SingleInstance("Guard").Held());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // Taken after waitpid, when the child has surely ended.
    EXPECT_TRUE(SingleInstance("Guard").Held());
    std::filesystem::remove_all(runtime);
}

} // namespace
} // namespace scribo::platform
