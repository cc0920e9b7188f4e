/*
 * Starts real programs, as watched children and detached, and checks arguments, exit codes and the
 * reasons given for failure. Results arrive asynchronously, so the tests poll with a limit instead
 * of waiting forever.
 */
#include "platform/ProcessStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace scribo::platform {
namespace {

// Polls for about 5 seconds at most, 500 rounds of 10 ms. The starting -2 is no exit status a
// program can return.
int WaitForExit(int pid) {
    int code = -2;
    for (int i = 0; i < 500 && !ChildHasEnded(pid, &code); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return code;
}

TEST(ProcessStart, ChildGetsItsArgumentsVerbatimAndItsExitCodeIsSeen) {
    // A shell metacharacter in an argument stays text: nothing is interpreted.
    const auto pid = StartChild("sh", {"-c", "test \"$1\" = 'a b;$(false)' && exit 7", "sh", "a b;$(false)"});
    // The second "sh" fills $0, so the odd text becomes $1; the shell exits with 7 only if it
    // arrived unchanged.
    ASSERT_TRUE(pid);
    EXPECT_EQ(WaitForExit(*pid), 7);
}

TEST(ProcessStart, MissingProgramFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(StartChild("/no/such/program", {}, &error));
    EXPECT_NE(error.find("/no/such/program"), std::string::npos);
    EXPECT_FALSE(StartDetached("/no/such/program", {}, &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(ProcessStart, DetachedProgramRunsOnItsOwn) {
    const auto mark = std::filesystem::temp_directory_path() / ("scribo-detached-" + std::to_string(::getpid()));
    std::filesystem::remove(mark);
    ASSERT_TRUE(StartDetached("sh", {"-c", "echo ran > \"$1\"", "sh", mark.string()}));
    // A detached program gives no pid to wait on here, so its file is the sign that it ran.
    for (int i = 0; i < 500 && !std::filesystem::exists(mark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(mark));
    std::filesystem::remove(mark);
}

} // namespace
} // namespace scribo::platform
