/*
 * Drives the autostart switch against temporary folders and checks the desktop entry it leaves at
 * AutostartFile(), below the redirected xdg folder. The entry made without a template is checked
 * for the lines it must hold, the one made from a template in the program folder byte for byte.
 */
#include "settings/Autostart.h"

#include "testing/TempFolders.h"

namespace scribo {
namespace {

using Autostart = testing::TempFolders;

TEST_F(Autostart, IsOffUntilSwitchedOnAndGoesAwayWhenSwitchedOff) {
    EXPECT_EQ(AutostartFile(), Root("xdg/autostart/scribo.desktop"));
    EXPECT_FALSE(IsAutostartEnabled());
    ASSERT_TRUE(SetAutostart(true));
    EXPECT_TRUE(IsAutostartEnabled());
    const std::string entry = Read(AutostartFile());
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n")) << entry;
    EXPECT_NE(entry.find("\nExec=scribo\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    // Once the program is gone the desktop skips the entry the package could not remove.
    EXPECT_NE(entry.find("\nTryExec=scribo\n"), std::string::npos) << entry;
    ASSERT_TRUE(SetAutostart(false));
    EXPECT_FALSE(IsAutostartEnabled());
    EXPECT_TRUE(SetAutostart(false)); // already off
}

TEST_F(Autostart, CopiesTheTemplateOfTheProgramFolder) {
    const std::string shipped = "[Desktop Entry]\nType=Application\nName=Scribo\nTryExec=scribo\nExec=scribo\n";
    Write(Program("autostart/scribo.desktop"), shipped);
    ASSERT_TRUE(SetAutostart(true));
    EXPECT_EQ(Read(AutostartFile()), shipped);
}

TEST_F(Autostart, AnUnwritableFolderIsReported) {
    // A plain file takes the name xdg, so xdg/autostart cannot be created below it. Unlike
    // permission bits, this stops root too.
    Write(Root("xdg"), "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(SetAutostart(true, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace scribo
