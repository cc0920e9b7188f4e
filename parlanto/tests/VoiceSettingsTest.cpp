#include "parlanto/VoiceSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace scribo {

TEST(VoiceSettings, MissingFileGivesTheDefaults) {
    VoiceSettings s;
    s.Load("/nonexistent/Parlanto.ini");
    EXPECT_EQ(s.WindowType, 0);
    EXPECT_EQ(s.AutoPos, 0);
    EXPECT_EQ(s.RemindSpeed, 40);
    EXPECT_EQ(s.ReadSpeed, 40);
    EXPECT_EQ(s.ReadSource, 0);
    EXPECT_EQ(s.RemindWarning, 1);
    EXPECT_EQ(s.SoundName, "male1-11.dat");
    EXPECT_EQ(s.SoundPath, "");
}

TEST(VoiceSettings, SavedValuesComeBackAndBadValuesKeepTheDefault) {
    const std::string path = std::filesystem::temp_directory_path() / ("parlanto-settings-" + std::to_string(::getpid()) + ".ini");
    VoiceSettings saved;
    saved.WindowType = 3;
    saved.ReadSpeed = -50;
    saved.RemindTPAfter = 1;
    saved.SoundPath = "voice2-female/";
    saved.SoundName = "female1-16.dat";
    ASSERT_TRUE(saved.Save(path));

    VoiceSettings loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.WindowType, 3);
    EXPECT_EQ(loaded.ReadSpeed, -50);
    EXPECT_EQ(loaded.RemindTPAfter, 1);
    EXPECT_EQ(loaded.SoundPath, "voice2-female/");
    EXPECT_EQ(loaded.SoundName, "female1-16.dat");

    std::ofstream(path) << "[Remind]\nSpeed=fast\nWarning=0\n";
    VoiceSettings bad;
    bad.Load(path);
    EXPECT_EQ(bad.RemindSpeed, 40);
    EXPECT_EQ(bad.RemindWarning, 0);
    std::remove(path.c_str());
}

} // namespace scribo
