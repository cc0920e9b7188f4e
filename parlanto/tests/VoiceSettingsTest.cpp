/*
 * Checks what VoiceSettings takes from its INI file and what it falls back to. The tests write a
 * file, by Save or as raw bytes, load it into a fresh object and compare the fields. Where the
 * file is damaged, they also look at the message Load returns and at KeepFile, which together tell
 * a missing file (no message, flag off) from an unusable one (message with the path, flag on).
 */
#include "parlanto/VoiceSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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
    // Values such as 3 and -50 differ from the defaults 0 and 40, so a Load that read nothing
    // could not pass the comparison below.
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

    // Opening truncates the saved file, so only these lines remain. The unreadable Speed keeps 40,
    // while Warning on the next line still changes from 1 to 0: one bad value does not stop the
    // reading.
    std::ofstream(path) << "[Remind]\nSpeed=fast\nWarning=0\n";
    VoiceSettings bad;
    bad.Load(path);
    EXPECT_EQ(bad.RemindSpeed, 40);
    EXPECT_EQ(bad.RemindWarning, 0);
    std::remove(path.c_str());
}

// A settings file that is not ours to read (another program's bytes, a special file, a voice
// outside the voice folders) is named to the user and kept as it is: the program runs on the
// defaults, and the exit does not write over the file.
TEST(VoiceSettings, ADamagedFileIsNamedAndKept) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("parlanto-damaged-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = folder / "Parlanto.ini";
    VoiceSettings good;
    ASSERT_TRUE(good.Save(path));
    std::ifstream in(path, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    // The text to replace must occur exactly as Save writes it; otherwise find gives npos and
    // replace throws. Only the first occurrence changes.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        return text.replace(text.find(from), from.size(), to);
    };
    const auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    // Each entry leaves its damage at path, starting from the saved default text or from nothing.
    // The UTF-16 bytes need the explicit length 6, since a plain C string would end at the first
    // zero. "cut short" ends the file in the middle of a key, after "Spe".
    const struct {
        const char* damage;
        std::function<void()> make;
    } cases[] = {
        {"UTF-16", [&] { std::ofstream(path, std::ios::binary) << std::string("\xFF\xFE[\0W\0", 6); }},
        {"cut short", [&] { write(whole.substr(0, whole.find("Speed") + 3)); }},
        {"random", [&] { std::ofstream(path, std::ios::binary) << "\x8F\x01\xC3\x28[\xFF=\n\x7F"; }},
        {"a number that is none", [&] { write(replaced("Speed=40", "Speed=fast")); }},
        {"a voice folder outside", [&] { write(replaced("Path=\n", "Path=../../lib/\n")); }},
        {"an absolute voice folder", [&] { write(replaced("Path=\n", "Path=/tmp/x/\n")); }},
        {"a voice file elsewhere", [&] { write(replaced("Name=male1-11.dat", "Name=../x.dat")); }},
        // A line break inside a name would be written back as two lines.
        {"a carriage return in a name", [&] { write(replaced("Path=\n", "Path=voice2\rfemale/\n")); }},
        {"over-large", [&] { fs::resize_file(path, 100 << 20); }},
        {"a folder", [&] { fs::create_directory(path); }},
        {"a FIFO", [&] { ::mkfifo(path.c_str(), 0600); }},
        {"/dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // The case before may have left a folder, a FIFO or a link here. Without the removal, the
        // write below would block on the FIFO or go through the link into /dev/zero.
        fs::remove_all(path);
        std::ofstream(path, std::ios::binary) << whole;
        // resize_file needs an existing file to grow, here to 104857600 bytes. The folder, FIFO
        // and link cases need the name free.
        if (std::string_view(c.damage) != "over-large") fs::remove(path);
        c.make();
        VoiceSettings s;
        const std::string message = s.Load(path);
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_TRUE(s.KeepFile);
        EXPECT_EQ(s.SoundPath, "") << "no voice from outside the voice folders";
    }
    fs::remove_all(path);
    VoiceSettings missing;
    EXPECT_EQ(missing.Load(path), "");
    EXPECT_FALSE(missing.KeepFile);
    // The undamaged text loads without a message, which shows that the refusals above come from
    // the damage and not from the saved file itself.
    VoiceSettings whole_;
    std::ofstream(path, std::ios::binary) << whole;
    EXPECT_EQ(whole_.Load(path), "");
    EXPECT_FALSE(whole_.KeepFile);
    fs::remove_all(folder);
}

// The settings file is read by the rules all our INI files share (platform/IniText.h). Where
// those differ from the reader this file used to have, the case says what the old one gave.
TEST(VoiceSettings, ReadsTheFileByTheSharedIniRules) {
    const std::string path =
        std::filesystem::temp_directory_path() / ("parlanto-rules-" + std::to_string(::getpid()) + ".ini");
    // An expected 40 or male1-11.dat is the default, meaning that nothing was taken from the text.
    // Of repeated keys or sections the first counts, even when that section is empty, so the
    // Speed=60 under a second [Remind] is ignored. An empty Name= does count and replaces the
    // default with an empty string.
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
        // Binary mode keeps the \r\n line ends and the leading mark exactly as the case spells
        // them.
        std::ofstream(path, std::ios::binary) << c.text;
        VoiceSettings s;
        s.Load(path);
        EXPECT_EQ(s.RemindSpeed, c.remindSpeed);
        EXPECT_EQ(s.SoundName, c.soundName);
    }
    std::remove(path.c_str());
}

} // namespace scribo
