/*
 * Checks how TPadIni carries the pad's settings between penova.ini and its getters and setters.
 * Most tests take the initial text, change a line or two, load the result into a new object and
 * look at the values or at the text saved afterwards. Constructing, loading and saving are
 * separate steps: the constructor may write the initial file, while values from an existing file
 * arrive only with LoadSettings. Errors from loading and saving reach the caller, those of the
 * constructor do not.
 */
#include "settings/IniFileError.h"
#include "settings/TPadIni.h"

#include "testing/TempFolders.h"

namespace scribo {
namespace {

// Serves both as the exact text expected after a first run and as the base for the changed files.
// A new setting or a different order in the written file has to be repeated here. RRange=97 is
// 0x61: 0x60 for simplified Chinese plus 0x01 for digits.
constexpr const char* kInitialFile = "[system param]\n"
                                     "RRange=97\n"
                                     "VoiceCorrect=TRUE\n"
                                     "LianXiang=TRUE\n"
                                     "AutoHide=TRUE\n"
                                     "RainbowPen=TRUE\n"
                                     "LearnFromCorrections=TRUE\n"
                                     "PenWidth=4\n"
                                     "PenColor=clBlue\n"
                                     "PenUpTime=600\n"
                                     "SignStyle=1\n"
                                     "TextRoute=AUTO\n"
                                     "\n"
                                     "[Work Area]\n"
                                     "Top=150\n"
                                     "Left=150\n"
                                     "Bottom=1050\n"
                                     "Right=1050\n"
                                     "\n"
                                     "[Sign Param]\n"
                                     "SignBackColor=clWhite\n"
                                     "SignShrinkScale=3\n";

class PadIni : public testing::TempFolders {
protected:
    // text with the line of key replaced.
    static std::string With(std::string text, const std::string& key, const std::string& line) {
        // The newline in front keeps a key from matching the tail of a longer one, and the + 1
        // steps over it. The key must be present: otherwise find gives npos, the + 1 wraps to 0,
        // and the first line of the text is replaced.
        const std::size_t start = text.find("\n" + key + "=") + 1;
        // The replaced range stops before the line's own newline. An empty line therefore removes
        // the key and leaves a blank line, and a line with "\n" inside puts two in its place.
        return text.replace(start, text.find('\n', start) - start, line);
    }
    static std::string InitialWith(const std::string& key, const std::string& line) {
        return With(kInitialFile, key, line);
    }
    void Loaded(const std::string& text) {
        Write(Config(TPadIni::kFileName), text);
        // Each call builds a new object, so a key that is not loaded shows its initial value and
        // not one left over from the previous case.
        settings_.emplace();
        settings_->LoadSettings();
    }
    std::string LoadError(const std::string& text) {
        // When LoadSettings throws, the object is already in settings_ and stays there, so a test
        // can still ask which values were taken over.
        try {
            Loaded(text);
        } catch (const IniFileError& error) {
            return error.what();
        }
        return "";
    }
    std::optional<TPadIni> settings_;
};

TEST_F(PadIni, FirstRunWritesTheInitialFileAndLoadsTheInitialValues) {
    TPadIni settings;
    // The constructor alone has written the file; nothing has been loaded or saved yet.
    EXPECT_EQ(Read(Config("penova.ini")), kInitialFile);
    settings.LoadSettings();
    EXPECT_EQ(settings.GetRRange(), 0x61);
    EXPECT_TRUE(settings.RRangeSChinese() && settings.RRangeSHUZI());
    EXPECT_FALSE(settings.RRangeTChinese() || settings.RRangeZIMU() || settings.RRangeFUHAO());
    EXPECT_EQ(settings.PenUpTime(), 600);
    EXPECT_EQ(settings.PenWidth(), 4);
    // Colours keep blue in the highest of the three bytes and red in the lowest, so clBlue is
    // 0xFF0000 and clRed 0x0000FF.
    EXPECT_EQ(settings.PenColor(), 0xFF0000u);
    EXPECT_TRUE(settings.RainBowPen() && settings.VoiceCorrect() && settings.LianXiang() && settings.AutoHide());
    EXPECT_EQ(settings.SignStyle(), TSignStyle::ssMaobi);
    EXPECT_EQ(settings.TextRoute(), TextRoute::Auto);
    EXPECT_EQ(settings.TopPos() + settings.LeftPos(), 300);
    EXPECT_EQ(settings.BottomPos() + settings.RightPos(), 2100);
    EXPECT_EQ(settings.SignBackColor(), 0xFFFFFFu);
    EXPECT_EQ(settings.SignShrinkScale(), 3);
}

TEST_F(PadIni, AShippedCopyServesUntilTheFirstSave) {
    Write(Program("penova.ini"), InitialWith("PenWidth", "PenWidth=9"));
    TPadIni settings;
    // With a shipped copy present the constructor writes nothing. The user's own file first
    // appears with SaveSettings.
    EXPECT_FALSE(std::filesystem::exists(Config("penova.ini")));
    settings.LoadSettings();
    EXPECT_EQ(settings.PenWidth(), 9);
    settings.SetPenWidth(2);
    settings.SaveSettings();
    EXPECT_EQ(Read(Config("penova.ini")), InitialWith("PenWidth", "PenWidth=2"));
}

TEST_F(PadIni, LoadedValuesAreClampedAndConverted) {
    // Lambdas without captures convert to plain function pointers, and the int result lets one
    // table cover numbers, switches, colours and enums. Width is held to 1..10 and pen-up time to
    // 300..2000, so 25 becomes 10 and 100 becomes 300; $3E8 is 3 * 256 + 14 * 16 + 8 = 1000.
    // Switches and routes must match in case, while colour names need not: "true" reads as off and
    // "clipboard" as route 0, but "clred" is red.
    const struct {
        const char* key;
        const char* line;
        int (*read)(const TPadIni&);
        int expected;
    } cases[] = {
        {"PenWidth", "PenWidth=0", [](const TPadIni& p) { return p.PenWidth(); }, 1},
        {"PenWidth", "PenWidth=25", [](const TPadIni& p) { return p.PenWidth(); }, 10},
        {"PenUpTime", "PenUpTime=100", [](const TPadIni& p) { return p.PenUpTime(); }, 300},
        {"PenUpTime", "PenUpTime=5000", [](const TPadIni& p) { return p.PenUpTime(); }, 2000},
        {"PenUpTime", "PenUpTime=$3E8", [](const TPadIni& p) { return p.PenUpTime(); }, 1000},
        {"VoiceCorrect", "VoiceCorrect=true", [](const TPadIni& p) { return int(p.VoiceCorrect()); }, 0},
        {"AutoHide", "AutoHide=", [](const TPadIni& p) { return int(p.AutoHide()); }, 0},
        {"LearnFromCorrections", "LearnFromCorrections=FALSE",
         [](const TPadIni& p) { return int(p.LearnFromCorrections()); }, 0},
        // A file from before the switch: learning is on.
        {"LearnFromCorrections", "", [](const TPadIni& p) { return int(p.LearnFromCorrections()); }, 1},
        {"PenColor", "PenColor=clred", [](const TPadIni& p) { return int(p.PenColor()); }, 0x0000FF},
        {"PenColor", "PenColor=$0000FF00", [](const TPadIni& p) { return int(p.PenColor()); }, 0x00FF00},
        {"SignStyle", "SignStyle=2", [](const TPadIni& p) { return int(p.SignStyle()); }, 2},
        {"SignStyle", "SignStyle=7", [](const TPadIni& p) { return int(p.SignStyle()); }, 1},
        // Files written before AUTO and IM keep the route they name.
        {"TextRoute", "TextRoute=DIRECT", [](const TPadIni& p) { return int(p.TextRoute()); }, 0},
        {"TextRoute", "TextRoute=CLIPBOARD", [](const TPadIni& p) { return int(p.TextRoute()); }, 1},
        {"TextRoute", "TextRoute=IM", [](const TPadIni& p) { return int(p.TextRoute()); }, 2},
        {"TextRoute", "TextRoute=AUTO", [](const TPadIni& p) { return int(p.TextRoute()); }, 3},
        {"TextRoute", "TextRoute=paste", [](const TPadIni& p) { return int(p.TextRoute()); }, 0},
        {"TextRoute", "TextRoute=clipboard", [](const TPadIni& p) { return int(p.TextRoute()); }, 0},
        {"TextRoute", "TextRoute=", [](const TPadIni& p) { return int(p.TextRoute()); }, 0},
    };
    for (const auto& c : cases) {
        Loaded(InitialWith(c.key, c.line));
        EXPECT_EQ(c.read(*settings_), c.expected) << c.line;
    }
}

TEST_F(PadIni, ColoursAreSavedByNameOrAsHexadecimal) {
    TPadIni settings;
    settings.SetPenColor(platform::Rgb(0x12, 0x34, 0x56));
    settings.SetSignBackColor(platform::Rgb(255, 0, 0));
    settings.SaveSettings();
    // The saved number has the order blue, green, red: Rgb(0x12, 0x34, 0x56) becomes $00563412.
    // Pure red has a name and is saved as clRed.
    EXPECT_NE(Read(Config("penova.ini")).find("PenColor=$00563412\n"), std::string::npos);
    EXPECT_NE(Read(Config("penova.ini")).find("SignBackColor=clRed\n"), std::string::npos);
}

TEST_F(PadIni, TraditionalAloneReadsBackAndSavesUnchanged) {
    // 128 is 0x80, the traditional bit without the simplified pair 0x60. Loading must not add that
    // pair, although switching traditional on through its setter does.
    Loaded(InitialWith("RRange", "RRange=128"));
    EXPECT_TRUE(settings_->RRangeTChinese());
    EXPECT_FALSE(settings_->RRangeSChinese());
    settings_->SaveSettings();
    EXPECT_EQ(Read(Config("penova.ini")), InitialWith("RRange", "RRange=128"));
}

TEST_F(PadIni, RangeSwitchesSetAndClearTheirBits) {
    using Set = void (TPadIni::*)(bool);
    // Simplified is the pair 0x40 and 0x20, letters are 0x04 and 0x02, and digits, symbols and
    // traditional are the single bits 0x01, 0x08 and 0x80. A setter changes its own bits and
    // leaves the others, except that traditional switched on also sets the simplified pair: 0x00
    // becomes 0xE0.
    const struct {
        int from;
        Set set;
        bool on;
        int to;
    } cases[] = {
        {0x00, &TPadIni::SetRRangeTChinese, true, 0xE0},  // brings simplified with it
        {0xE0, &TPadIni::SetRRangeTChinese, false, 0x60}, // and leaves it behind
        {0xE0, &TPadIni::SetRRangeSChinese, false, 0x80},
        {0x20, &TPadIni::SetRRangeSChinese, true, 0x60},
        {0x02, &TPadIni::SetRRangeZIMU, true, 0x06},
        {0x1006, &TPadIni::SetRRangeZIMU, false, 0x1000}, // the user-store bit is not a switch's
        {0x60, &TPadIni::SetRRangeSHUZI, true, 0x61},
        {0x69, &TPadIni::SetRRangeFUHAO, false, 0x61},
    };
    for (const auto& c : cases) {
        // The file holds the range in decimal, so 0x1006 is written as 4102. In the call below,
        // the parentheses around the member pointer expression are required, because a call binds
        // tighter than .* does.
        Loaded(InitialWith("RRange", "RRange=" + std::to_string(c.from)));
        (*settings_.*c.set)(c.on);
        EXPECT_EQ(settings_->GetRRange(), c.to) << c.from;
    }
    // 0x20 | 0x02 is 34, one bit from each pair. A getter that tested for any bit instead of both
    // would report these as on.
    Loaded(InitialWith("RRange", "RRange=" + std::to_string(0x20 | 0x02)));
    EXPECT_FALSE(settings_->RRangeSChinese() || settings_->RRangeZIMU()); // half a pair is off
}

TEST_F(PadIni, ALoadThatFailsKeepsWhatWasReadBeforeTheFailingKey) {
    // "Work Area" is missing: the keys of "system param" are loaded, the rest keep their values.
    std::string noWorkArea = InitialWith("PenWidth", "PenWidth=8");
    // 11 is the length of "[Work Area]", so exactly the header is exchanged and the keys below it
    // now belong to a section the loader does not ask for.
    noWorkArea.replace(noWorkArea.find("[Work Area]"), 11, "[Elsewhere]");
    noWorkArea = With(noWorkArea, "SignShrinkScale", "SignShrinkScale=5");
    EXPECT_EQ(LoadError(noWorkArea), "penova.ini 中小节[Work Area]内容不存在，读取失败！");
    EXPECT_EQ(settings_->PenWidth(), 8);
    // The file says 5, but the sign settings are read after the work area, so the load stopped
    // before them and the initial 3 remains.
    EXPECT_EQ(settings_->SignShrinkScale(), 3);

    const std::string badWidth = With(InitialWith("PenWidth", "PenWidth=thick"), "PenUpTime", "PenUpTime=900");
    EXPECT_EQ(LoadError(badWidth), "penova.ini 中小节[system param]的 PenWidth=thick 不是有效的整数，读取失败！");
    // PenUpTime is read after PenWidth, so the 900 in the file is never reached.
    EXPECT_EQ(settings_->PenUpTime(), 600);

    EXPECT_NE(LoadError(InitialWith("PenColor", "PenColor=clMauve")).find("PenColor=clMauve"), std::string::npos);
}

TEST_F(PadIni, SavingKeepsTheUsersOwnLines) {
    // The one PenUpTime line becomes two, which places a key the program does not know in the
    // middle of a section. Saving must change the value and keep that key, its position and the
    // comment at the top.
    Loaded("; written by hand\n" + InitialWith("PenUpTime", "PenUpTime=800\nMyNote=keep me"));
    settings_->SetPenUpTime(1200);
    settings_->SaveSettings();
    EXPECT_EQ(Read(Config("penova.ini")),
              "; written by hand\n" + InitialWith("PenUpTime", "PenUpTime=1200\nMyNote=keep me"));
}

TEST_F(PadIni, AnUnwritableFolderStillGivesTheInitialValues) {
    // The config folder is set to a path below a plain file, so it cannot be created, not even by
    // root.
    Write(Root("blocker"), "a file where the folder should be");
    ::setenv("SCRIBO_CONFIG_HOME", (Root("blocker") + "/scribo/").c_str(), 1);
    TPadIni settings; // logs, does not throw
    EXPECT_EQ(settings.PenUpTime(), 600);
    EXPECT_THROW(settings.SaveSettings(), IniFileError);
    EXPECT_THROW(settings.LoadSettings(), IniFileError);
}

} // namespace
} // namespace scribo
