/*
 * Checks that the program folder comes from SCRIBO_HOME when set and from the executable's own
 * place otherwise, with exactly one slash added where it is missing.
 */
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using scribo::platform::ProgramFolder;

TEST(ProgramFolder, HonoursOverrideAndAlwaysEndsWithSlash) {
    const char* saved = std::getenv("SCRIBO_HOME");
    // Copied, since setenv may invalidate what getenv returned.
    std::string keep = saved ? saved : "";

    setenv("SCRIBO_HOME", "/opt/scribo", 1);
    EXPECT_EQ(ProgramFolder(), "/opt/scribo/");
    setenv("SCRIBO_HOME", "/opt/scribo/", 1);
    EXPECT_EQ(ProgramFolder(), "/opt/scribo/");

    unsetenv("SCRIBO_HOME");
    std::string own = ProgramFolder();
    EXPECT_EQ(own.back(), '/');
    EXPECT_NE(own, "./"); // found through /proc/self/exe

    if (saved) setenv("SCRIBO_HOME", keep.c_str(), 1);
}
