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
    const std::string path =
        std::filesystem::temp_directory_path() / ("parlanto-settings-" + std::to_string(::getpid()) + ".ini");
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

// The settings file is read by the rules all our INI files share (platform/IniText.h). Where
// those differ from the reader this file used to have, the case says what the old one gave.
TEST(VoiceSettings, ReadsTheFileByTheSharedIniRules) {
    const std::string path =
        std::filesystem::temp_directory_path() / ("parlanto-rules-" + std::to_string(::getpid()) + ".ini");
    const struct {
        const char* text;
        int remindSpeed;
        const char* soundName;
    } cases[] = {
        {"[Remind]\nSpeed=55\n", 55, "male1-11.dat"},
        {"[Remind]\r\nSpeed=55\r\n", 55, "male1-11.dat"},
        {"[Remind]\n#Speed=55\n;Speed=56\n", 40, "male1-11.dat"},
        {"[remind]\nSPEED=55\n", 55, "male1-11.dat"},                     // was 40: case
        {"[Remind]\nSpeed = 55 \n", 55, "male1-11.dat"},                  // was 40: blanks
        {"\xEF\xBB\xBF[Remind]\nSpeed=55\n", 55, "male1-11.dat"},         // was 40: the mark
        {"[Remind] ; by hand\nSpeed=55\n", 55, "male1-11.dat"},           // was 40
        {"[Remind]\nSpeed=55\nSpeed=60\n", 55, "male1-11.dat"},           // was 60: last won
        {"[Remind]\nSpeed=55\n[Remind]\nSpeed=60\n", 55, "male1-11.dat"}, // was 60
        {"[Remind]\n[Remind]\nSpeed=60\n", 40, "male1-11.dat"},           // was 60: merged
        {"[Sound]\nName= female1-16.dat \n", 40, "female1-16.dat"},       // blanks were kept
        {"[Sound]\nName=\n", 40, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary) << c.text;
        VoiceSettings s;
        s.Load(path);
        EXPECT_EQ(s.RemindSpeed, c.remindSpeed);
        EXPECT_EQ(s.SoundName, c.soundName);
    }
    std::remove(path.c_str());
}

} // namespace scribo
