/*
 * Feeds pen states to TAuxKeys and checks what each one causes: a code raised through OnCommand,
 * an action recorded by the fake desktop, or a change in the fake mixer. Most tests write a small
 * key file, build the object from it and then call PutPoint, so file reading and key handling are
 * tested together. One test reads the key file in the program folder instead. The last tests drive
 * TssVolumeController alone; its first volume and balance writes only arm it, so a test must use
 * those up before it expects a level to change.
 */
#include "penfunc/TAuxKeys.h"

#include "virtualkeys/DataDefinitionErrors.h"
#include "testing/FakeDesktop.h"
#include "testing/KeyFileFixture.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::FakeDesktop;
using scribo::testing::FakeMixer;
using scribo::testing::KeyFileFolder;

namespace {

// The number after the A is the pen state the line answers to. Line endings are mixed on purpose
// of the tests: one line ends in CR LF, the others in LF. The A273 line must stay the twelfth,
// because the test of the bad number expects that line in the error; a line added above it shifts
// the count.
constexpr const char* kKeys = "[Aux_Key]\n"
                              "WEB_ADDRESS=example.org/start\r\n"
                              "A256=451\n"
                              "a258=476\n" // names match without regard to case
                              "A260=477\n"
                              "A262=488\n"
                              "A264=484\n"
                              "A266=485\n"
                              "A268=486\n"
                              "A270=480\n"
                              "A272=474\n"
                              "A273=4x1\n";

class AuxKeys : public ::testing::Test {
protected:
    // Writes the file first, because the constructor is given its path, and sets the callback
    // afterwards, so a code raised during construction would not be recorded. The callback holds
    // the fixture's this pointer, so the result must not outlive the fixture.
    std::unique_ptr<TAuxKeys> Make(const std::string& content) {
        folder.Write("Aux_Key.ini", content);
        auto keys = std::make_unique<TAuxKeys>(mixer, desktop, folder.Folder() + "Aux_Key.ini");
        keys->OnCommand = [this](int code) { raised.push_back(code); };
        return keys;
    }

    KeyFileFolder folder;
    FakeMixer mixer;
    FakeDesktop desktop;
    std::vector<int> raised;
};

// Each case checks both outlets, so a key that raises a code must leave the desktop alone and the
// other way round. The last case is 256 | 512 = 768, whose low nine bits are 256 again, so it acts
// as the first one does.
TEST_F(AuxKeys, EachStateDoesWhatItsLineSays) {
    struct Case {
        int state;
        std::vector<int> raised;
        std::vector<std::string> done;
    };
    const Case cases[] = {
        {256, {451}, {}}, // a space, executed by the root
        {257, {}, {}},    // the release does nothing unless configured too
        {258, {}, {"open http://example.org/start"}},
        {260, {}, {"open mailto:"}},
        {262, {}, {"calculator"}},
        {270, {}, {"power off"}},
        {272, {474}, {}},       // signature mode, whatever the mode
        {32, {}, {}},           // the tablet keys are not ours
        {256 | 512, {451}, {}}, // only the low nine bits of the state name the key
    };
    auto keys = Make(kKeys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        raised.clear();
        desktop.Done.clear();
        keys->PutPoint(500, 500, c.state);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(desktop.Done, c.done);
    }
}

TEST_F(AuxKeys, VolumeStepsStopAtTheEndsAndMuteToggles) {
    auto keys = Make(kKeys);
    EXPECT_EQ(mixer.Writes, 0) << "the start-up writes only arm the controller";
    const int max = platform::VolumeMixer::kMaxLevel;
    // The level is set on the fake directly, so the step has to start from what the mixer holds.
    // The + 1 makes up for the integer division, which may round down to just under 97 percent.
    // One step up from there must end at 100, not beyond it.
    mixer.Level = platform::StereoLevel{max * 97 / 100 + 1, max * 97 / 100 + 1};
    keys->PutPoint(0, 0, 264);
    EXPECT_EQ(keys->Mixer().Volume(), 100);
    // The same at the lower end: a step down from about 3 percent must stop at 0 and not go
    // negative.
    mixer.Level = platform::StereoLevel{max * 3 / 100 + 1, max * 3 / 100 + 1};
    keys->PutPoint(0, 0, 266);
    EXPECT_EQ(keys->Mixer().Volume(), 0);
    keys->PutPoint(0, 0, 268);
    EXPECT_EQ(mixer.Muted, true);
    keys->PutPoint(0, 0, 268);
    EXPECT_EQ(mixer.Muted, false);
}

// Covers both ways of having no address: a line with an empty value, and no line at all.
TEST_F(AuxKeys, AnEmptyWebAddressKeepsTheDefault) {
    EXPECT_EQ(Make("WEB_ADDRESS=\nA256=476\n")->WebAddress(), TAuxKeys::kDefaultWebAddress);
    EXPECT_EQ(Make("A256=476\n")->WebAddress(), TAuxKeys::kDefaultWebAddress);
}

// The object is built outside the try block, so the bad value must not throw while the file is
// loaded. The error is due only when state 273 asks for that line, which is why the other tests
// can use the same text.
TEST_F(AuxKeys, AValueThatIsNoNumberIsReportedAndRunsNothing) {
    auto keys = Make(kKeys);
    try {
        keys->PutPoint(0, 0, 273);
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Line(), 12);
        EXPECT_STREQ(error.what(), "'4x1' is not a valid integer value");
    }
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(desktop.Done.empty());
}

// The key file is read by the rules all our INI files share (platform/IniText.h), except that
// sections do not matter here. Where the rules differ from the reader this file used to have,
// the case says what the old one did.
TEST_F(AuxKeys, ReadsTheKeyFileByTheSharedIniRules) {
    // The literal with the byte order mark is split before A256 because a hex escape takes in
    // every hex digit that follows it, and A, 2, 5 and 6 are all hex digits.
    const struct {
        const char* text;
        std::vector<int> raised; // by auxiliary key 0 (state 256)
    } cases[] = {
        {"A256=451\n", {451}},                               // no section
        {"[Other]\nA256=451\n[Aux_Key]\nA256=452\n", {451}}, // any section, first line wins
        {"[Aux_Key]\r\n a256 = 451 \r\n", {451}},
        {"[Aux_Key]\n;A256=451\n#A256=452\n", {}},
        {"\xEF\xBB\xBF"
         "A256=451\n",
         {451}}, // was nothing: the mark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        raised.clear();
        // The temporary object lives to the end of the statement, long enough for PutPoint to call
        // back into raised. A new object for each case means the file is read afresh.
        Make(c.text)->PutPoint(0, 0, 256);
        EXPECT_EQ(raised, c.raised);
    }
}

TEST_F(AuxKeys, AKeyFileThatCannotBeUsedLeavesTheKeysIdleAndSaysWhy) {
    const std::string path = folder.Folder() + "Aux_Key.ini";
    // The UTF-16 text needs its length spelled out, since a string built from the bare literal
    // would end at the first zero byte: 2 bytes of mark and 8 characters of 2 bytes make 18. The
    // pieces are separate literals so that a digit after \0 is not read as part of an octal
    // escape.
    const struct {
        std::string bytes; // none: the file is missing
        const char* why;
    } cases[] = {
        {"", "文件不存在"},
        {std::string("\xFF\xFE"
                     "A\0"
                     "2\0"
                     "5\0"
                     "6\0"
                     "=\0"
                     "4\0"
                     "5\0"
                     "1\0",
                     18),
         "UTF-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Without this the first case could find a file that is already there. Make is not used
        // here because it writes a file every time, and one case needs it missing.
        std::filesystem::remove(path);
        if (!c.bytes.empty()) folder.Write("Aux_Key.ini", c.bytes);
        TAuxKeys keys(mixer, desktop, path);
        EXPECT_NE(keys.Problem().find(path), std::string::npos);
        EXPECT_NE(keys.Problem().find(c.why), std::string::npos);
        keys.OnCommand = [&](int code) { raised.push_back(code); };
        raised.clear();
        keys.PutPoint(0, 0, 256);
        EXPECT_TRUE(raised.empty());
    }
}

// Key k is pressed with state 256 + 2k and released with 257 + 2k, so the nine keys run from
// 256/257 to 272/273. Raised codes, desktop actions and mixer writes are added up, and each press
// and release together must come to exactly one.
TEST(AuxKeyFile, TheShippedFileGivesEveryKeyPressAnActionAndReadsCleanly) {
    FakeMixer mixer;
    FakeDesktop desktop;
    TAuxKeys keys(mixer, desktop, platform::ProgramFolder() + TAuxKeys::kFileName);
    EXPECT_NE(keys.WebAddress(), TAuxKeys::kDefaultWebAddress);
    for (int k = 0; k < 9; ++k) {
        std::vector<int> raised;
        // raised is new in each round, so the callback is set again; the old one refers to a
        // vector that no longer exists.
        keys.OnCommand = [&](int code) { raised.push_back(code); };
        desktop.Done.clear();
        const int writes = mixer.Writes;
        keys.PutPoint(0, 0, 256 + 2 * k);
        keys.PutPoint(0, 0, 257 + 2 * k);
        EXPECT_EQ(raised.size() + desktop.Done.size() + static_cast<std::size_t>(mixer.Writes - writes), 1u)
            << "auxiliary key " << k;
    }
}

// The sign of the balance picks the channel that is lowered: at volume 100, balance 50 halves the
// first and -50 the second. Half of 0xFFFF is 65535 * 50 / 100 = 32767, or 0x7FFF, with the
// fraction dropped.
TEST(VolumeController, ChannelsFollowVolumeAndBalance) {
    struct Case {
        int volume;
        int balance;
        platform::StereoLevel written;
    };
    const Case cases[] = {
        {100, 50, {0x7FFF, 0xFFFF}},
        {100, -50, {0xFFFF, 0x7FFF}},
        {50, 0, {0x7FFF, 0x7FFF}},
        {0, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " " << c.balance);
        FakeMixer mixer;
        TssVolumeController volume(mixer);
        volume.SetVolume(1); // first writes arm and change nothing
        volume.SetBalance(1);
        EXPECT_EQ(mixer.Writes, 0);
        volume.SetVolume(c.volume);
        volume.SetBalance(c.balance);
        EXPECT_EQ(mixer.Level, c.written);
    }
}

TEST(VolumeController, ReadsTheLouderChannelAndOutOfRangeWritesAreIgnored) {
    FakeMixer mixer;
    mixer.Level = platform::StereoLevel{0x7FFF, 0xFFFF};
    TssVolumeController volume(mixer);
    EXPECT_EQ(volume.Volume(), 100);
    EXPECT_EQ(volume.Balance(), 50);
    // This write uses up the arming. Without it, 101 would be swallowed as the first write, and
    // the count of 0 would not show that the range check rejected it.
    volume.SetVolume(100);
    volume.SetVolume(101);
    volume.SetVolume(-1);
    EXPECT_EQ(mixer.Writes, 0);

    mixer.Level = platform::StereoLevel{0, 0};
    EXPECT_EQ(volume.Balance(), 0) << "no division by a silent channel";
}

// Empty optionals stand for a mixer without these controls. The volume is set twice because the
// first write only arms; the second value, 40, is the one read back.
TEST(VolumeController, WithoutControlsWritesChangeNothingAndMuteReadsOff) {
    FakeMixer mixer;
    mixer.Level.reset();
    mixer.Muted.reset();
    TssVolumeController volume(mixer);
    volume.SetMute(true);
    volume.SetMute(true);
    volume.SetVolume(100);
    volume.SetVolume(40);
    EXPECT_FALSE(volume.Mute());
    EXPECT_EQ(volume.Volume(), 40) << "the cached value stays";
}

} // namespace
