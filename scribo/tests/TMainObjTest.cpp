// The root of the receiver tree with every part under it, the real engine and dictionary, fed
// through the main form and the pad controller from a fake tablet.

#include "core/CommandCodes.h"
#include "engine/Glyphex.h"
#include "testing/ScriboRig.h"
#include "ink/InkLines.h"
#include "recog/SampleLayout.h"
#include "platform/Gbk.h"
#include "platform/UserFolders.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace scribo::testing {
namespace {

using Lines = std::vector<std::string>;

// Characters of the development set that the dictionary reads wrong while offering them among
// the first five candidates (glyphex eval --misses, range 0xE1).
const char* const kMisreadCharacters[] = {"冷", "准", "包", "听", "公", "元", "企", "上", "可", "呆"};

// The log lines without their time stamps.
Lines Untimed(Lines lines) {
    for (auto& line : lines) line.erase(0, line.find(' ') + 1);
    return lines;
}

class MainObj : public ::testing::Test {
protected:
    void SetUp() override {
        samples_ = ReadInkLines(SCRIBO_INK_SAMPLES);
        ASSERT_TRUE(samples_) << SCRIBO_INK_SAMPLES;
        // Digits and letters written by hand: the development set holds none.
        const auto latin = ReadInkLines(SCRIBO_SOURCE_DIR "/data/samples/latin.ink.tsv");
        ASSERT_TRUE(latin);
        samples_->insert(samples_->end(), latin->begin(), latin->end());
        ASSERT_NE(rig_.Root(), nullptr) << ::testing::PrintToString(rig_.Errors);
        rig_.Plug(RigTablet::Plain);
        ASSERT_TRUE(rig_.Root()->Enabled);
    }

    // Writes the samples side by side in the middle of the area; with stop set, the pen stays on
    // the tablet after that many points of the last stroke.
    void Write(const std::vector<std::string>& labels, int stopAfter = -1) {
        std::vector<const InkSample*> written;
        for (const auto& label : labels) {
            auto it =
                std::find_if(samples_->begin(), samples_->end(), [&](const InkSample& s) { return s.Label == label; });
            ASSERT_NE(it, samples_->end()) << label;
            written.push_back(&*it);
        }
        const auto strokes = LayOutSideBySide(written, 300, 6, {160, 250}, 900);
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            int n = 0;
            for (const InkPoint& p : strokes[s].Points) {
                if (s + 1 == strokes.size() && n++ == stopAfter) return;
                rig_.PenAt(p.X, p.Y);
            }
            rig_.PenAway();
        }
    }
    void WaitForRecognition() { rig_.Clock.Advance(rig_.Root()->RecogReceiver().Engine().RecogInterval()); }
    // Writes one character alone and returns what was typed for it.
    std::string Read(const std::string& label) {
        const std::size_t before = rig_.Keys.Typed.size();
        Write({label});
        WaitForRecognition();
        return rig_.Keys.Typed.substr(before);
    }
    // The candidates of the main window's first page, as shown last.
    std::vector<std::string> ShownCandidates() const {
        std::vector<std::string> shown;
        for (auto it = rig_.Windows.rbegin(); it != rig_.Windows.rend(); ++it) {
            if (!it->starts_with("main ")) continue;
            for (char32_t c : platform::DecodeUtf8(it->substr(5))) platform::AppendUtf8(shown.emplace_back(), c);
            break;
        }
        return shown;
    }
    TUserStore& Store() { return rig_.Root()->RecogReceiver().Engine().Recog().UserStore(); }

    // Writes the text in one go the way the tablet simulator's "line" lays it out (equal cells
    // across the area: four characters about 17 mm high, ten about 7 mm), moved as a hand moves
    // the pen and reported by time at the tablet's rate.
    void WriteLine(const std::string& text, int reportsPerSecond) {
        std::vector<const InkSample*> written;
        for (char32_t c : platform::DecodeUtf8(text)) {
            std::string label;
            platform::AppendUtf8(label, c);
            auto it =
                std::find_if(samples_->begin(), samples_->end(), [&](const InkSample& s) { return s.Label == label; });
            ASSERT_NE(it, samples_->end()) << label;
            written.push_back(&*it);
        }
        const int cell = std::min(300, 1024 / static_cast<int>(written.size()));
        HandPace pace;
        pace.ReportsPerSecond = reportsPerSecond;
        for (const InkPoint& p : PaceByHand(LayOutSideBySide(written, cell, 6, {0, (1024 - cell) / 2}, 1024), pace)) {
            if (p == InkPoint{})
                rig_.PenAway();
            else
                rig_.PenAt(p.X, p.Y);
            rig_.Clock.Advance(1000 / reportsPerSecond);
        }
    }

    ScriboRig rig_;
    std::optional<std::vector<InkSample>> samples_;
};

TEST_F(MainObj, WrittenCharactersAreTypedWithTheirCandidatesShownOnEitherTablet) {
    for (RigTablet tablet : {RigTablet::Plain, RigTablet::SelfMapping, RigTablet::Scrambled}) {
        SCOPED_TRACE(static_cast<int>(tablet));
        rig_.Plug(tablet);
        rig_.ForgetRecords();
        Write({"木", "口"});
        EXPECT_EQ(rig_.Keys.Typed, "") << "nothing before the pen-up pause";
        WaitForRecognition();
        EXPECT_EQ(rig_.Keys.Typed, "木口");
        EXPECT_TRUE(std::any_of(rig_.Windows.begin(), rig_.Windows.end(), [](const std::string& line) {
            return line.starts_with("main 口");
        })) << ::testing::PrintToString(rig_.Windows);
    }
}

// What a user writes in one go comes out as written, at either rate of the tablet: small
// characters with their dots and short strokes (学, 气, 火: ten characters across the area are
// 7 mm high), parts that stand apart (川, 好, 很), neighbours written close.
TEST_F(MainObj, LinesWrittenInOneGoAreTypedAsWritten) {
    const int firstRun = rig_.Root()->RecogReceiver().Engine().RecogRange();
    const struct {
        std::string Text, Typed;
        int Range;
    } lines[] = {
        // The development set's 上 starts with its short stroke: the engine alone reads it as 土.
        {"山川上下", "山川土下", firstRun},
        {"今天天气很好", "今天天气很好", firstRun},
        {"中国人大学生", "中国人大学生", firstRun},
        {"我是学生", "我是学生", firstRun},
        {"学", "学", firstRun},
        {"中文大人日月水火天气", "中文大人日月水火天气", firstRun},
        // Digits are in the first-run range and leave as ASCII.
        {"2026", "2026", firstRun},
        // Letters and marks once the user turns them on: l, o and 0 differ from I, ○ and O only
        // by their size and their neighbours in the line.
        // Punctuation keeps its full width by default (SymDByte), letters and digits leave as ASCII.
        {"Hello", "Hello", GLYPHEX_RANGE_ALL_GROUPS},
        {"ok?", "ok？", GLYPHEX_RANGE_ALL_GROUPS},
        {"2026", "2026", GLYPHEX_RANGE_ALL_GROUPS},
    };
    for (const auto& [text, typed, range] : lines) {
        rig_.Root()->RecogReceiver().Engine().SetRecogRange(range);
        for (const int rate : {100, 200}) {
            SCOPED_TRACE(text + " at " + std::to_string(rate) + " reports a second, range " + std::to_string(range));
            rig_.ForgetRecords();
            WriteLine(text, rate);
            WaitForRecognition();
            rig_.Clock.Advance(3000); // the sender types at its own pace
            EXPECT_EQ(rig_.Keys.Typed, typed);
        }
    }
}

TEST_F(MainObj, CommandsDoWhatTheDispatchTableSays) {
    const std::map<int, Lines> cases = {
        {cmBackspace, {"key 8 down", "key 8 up"}},
        {cmEnterAlt, {"key 13 down", "key 13 up"}},
        {cmFnSend, {"key 18 down", "key 83 down", "key 83 up", "key 18 up"}}, // Alt+S
        {cmFnComma, {"type ，"}},
        {cmPaste, {"key 17 down", "key 86 down", "key 86 up", "key 17 up"}}, // Ctrl+V
    };
    for (const auto& [code, lines] : cases) {
        SCOPED_TRACE(code);
        rig_.Log.Take();
        rig_.Root()->PutCommand(code);
        rig_.Clock.Advance(1000); // keys go out paced by the sender's timer
        EXPECT_EQ(Untimed(rig_.Log.Take()), lines);
    }
    rig_.Root()->PutCommand(cmSettingsButton);
    rig_.Root()->PutCommand(cmAboutMenu);
    EXPECT_EQ(rig_.Dialogs.SettingsShown, 1);
    EXPECT_EQ(rig_.Dialogs.Abouts, 1);
    // The teaching window works with the recogniser the user writes with, whose store it teaches.
    rig_.Root()->PutCommand(cmTeachMenu);
    EXPECT_EQ(rig_.Dialogs.TeachWindowOver, &rig_.Root()->RecogReceiver().Engine().Recog());
}

// The user's hand, learnt: a character read wrong and corrected once in the candidate window is
// read right the next time, and wrong again after "忘记所学".
TEST_F(MainObj, ACorrectedCharacterIsReadRightNextTimeUntilForgotten) {
    ASSERT_TRUE(Store().IsOpen());
    // Characters of the development set that the dictionary reads wrong, offering them among the
    // first candidates; the first that the rig reads so is taught.
    std::string label;
    int position = -1;
    for (const char* candidate : kMisreadCharacters) {
        if (Read(candidate) == candidate) continue;
        const auto shown = ShownCandidates();
        const auto it = std::find(shown.begin(), shown.end(), candidate);
        if (it == shown.end()) continue;
        label = candidate;
        position = static_cast<int>(it - shown.begin());
        break;
    }
    ASSERT_FALSE(label.empty()) << "none of the misread characters is offered";

    rig_.Root()->Connector().PutCommand(cmPick1 + position); // the user clicks the right one
    rig_.Clock.Advance(1000);                                // the replacement is typed
    EXPECT_TRUE(rig_.Keys.Typed.ends_with(label));
    EXPECT_EQ(Store().SampleCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(platform::ConfigFolder() + TUserStore::kInkName));

    EXPECT_EQ(Read(label), label) << "read right once corrected";
    EXPECT_EQ(Store().SampleCount(), 1) << "a right reading teaches nothing";

    rig_.Root()->ForgetLearnt();
    EXPECT_EQ(Store().SampleCount(), 0);
    EXPECT_NE(Read(label), label) << "read wrong again once forgotten";
}

TEST_F(MainObj, ADamagedStoreIsSetAsideAndRecognitionGoesOn) {
    Store().Close();
    const std::string ink = platform::ConfigFolder() + TUserStore::kInkName;
    std::ofstream(ink) << "not a store";
    const auto message = Store().Open();
    ASSERT_TRUE(message);
    EXPECT_TRUE(Store().IsOpen());
    EXPECT_FALSE(std::filesystem::exists(ink));
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ConfigFolder()))
        setAside += entry.path().filename().string().starts_with(std::string(TUserStore::kInkName) + ".damaged-");
    EXPECT_EQ(setAside, 1);
    EXPECT_EQ(Read("木"), "木");
}

TEST_F(MainObj, TabletKeysStepBackAndSwitchTheCandidate) {
    Write({"木", "口"});
    WaitForRecognition();
    rig_.Log.Take();
    rig_.TapKeys(0x01); // delete: back over 口
    rig_.Clock.Advance(100);
    EXPECT_EQ(Untimed(rig_.Log.Take()), (Lines{"key 8 down", "key 8 up"}));
    rig_.TapKeys(0x02); // select: 木's second candidate, typed again after the retype delay
    rig_.Clock.Advance(1000);
    const Lines lines = Untimed(rig_.Log.Take());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("type ")) << ::testing::PrintToString(lines);
    EXPECT_NE(lines.back(), "type 木口");
}

// The web key asks the desktop's opener for the start page: the browser's desktop entry may start
// it through a wrapper (env, flatpak) that only the opener reads right.
TEST_F(MainObj, TheWebKeyOpensTheStartPageThroughTheDesktop) {
    rig_.Desktop.Done.clear();
    rig_.Root()->PutCommand(cmFnWeb);
    EXPECT_EQ(rig_.Desktop.Done, (std::vector<std::string>{"open http://zh.wikipedia.org"}));
}

TEST_F(MainObj, SwitchKeyTurnsThePenIntoAMouseAndBack) {
    rig_.TapKeys(0x04);
    EXPECT_EQ(rig_.Root()->ModeSwitch().Mode(), TMainReceiver::kMouse);
    rig_.PenAt(500, 500);
    rig_.PenAt(501, 501);
    rig_.PenAway();
    rig_.PenAway();
    rig_.Clock.Advance(1000);
    // The switch key's release arrives in mouse mode, where the tablet keys are mouse buttons.
    EXPECT_EQ(rig_.Pointer.Events, (Lines{"buttons 64", "move 1,1", "buttons 2", "buttons 4"}));
    EXPECT_EQ(rig_.Keys.Typed, "") << "no ink is recognised in mouse mode";

    rig_.TapKeys(0x04);
    EXPECT_EQ(rig_.Root()->ModeSwitch().Mode(), TMainReceiver::kHandwriting);
    Write({"木"});
    WaitForRecognition();
    EXPECT_EQ(rig_.Keys.Typed, "木");
}

// With the writing pad there is nothing to sign on: every way into signature mode (the menu, the
// candidate window's button, the pad's 签名 key) says so and handwriting goes on.
TEST(MainObjWithThePad, SignatureSaysItNeedsATabletAndWritingGoesOn) {
    ScriboRig rig({}, /*withoutSignature=*/true);
    rig.Plug(RigTablet::Plain);
    for (const int code : {cmSignatureMenu, cmSignatureButton, cmFnSignature}) {
        rig.Root()->PutCommand(code);
        EXPECT_EQ(rig.Root()->ModeSwitch().Mode(), TMainReceiver::kHandwriting) << code;
    }
    ASSERT_EQ(rig.Errors.size(), 3u);
    EXPECT_NE(rig.Errors[0].find("签名"), std::string::npos) << rig.Errors[0];
}

// An unplugged tablet takes its unfinished character with it: the half-written strokes neither
// stay drawn over the desktop nor join what is written after the tablet comes back.
TEST_F(MainObj, UnplugDropsTheUnfinishedCharacterAndItsInk) {
    Write({"好"}, 5);
    ASSERT_TRUE(rig_.Overlay->IsShown());
    rig_.Unplug();
    EXPECT_FALSE(rig_.Overlay->IsShown()) << "the half-written character stays drawn";
    rig_.Clock.Advance(60'000);
    EXPECT_EQ(rig_.Keys.Typed, "") << "the strokes before the unplug were recognised";

    rig_.Plug(RigTablet::Plain);
    rig_.PenAway();
    Write({"好"});
    WaitForRecognition();
    EXPECT_EQ(rig_.Keys.Typed, "好");
}

TEST_F(MainObj, UnplugInTheMiddleOfAStrokeKeepsWhatWasTypedAndHoldsNoKey) {
    Write({"木"});
    WaitForRecognition();
    ASSERT_EQ(rig_.Keys.Typed, "木");

    rig_.PenAt(300, 300, 0x03); // delete and select held with the pen down
    Write({"口"}, 10);
    rig_.Unplug();
    EXPECT_FALSE(rig_.Root()->Enabled);
    rig_.Clock.Advance(60'000);

    rig_.Plug(RigTablet::Plain);
    rig_.PenAway();
    Write({"口"});
    WaitForRecognition();
    EXPECT_EQ(rig_.Keys.Typed, "木口") << "neither lost nor stepped back by the keys held at the unplug";
    std::map<std::string, int> held;
    for (const std::string& line : Untimed(rig_.Log.Take())) {
        if (line.starts_with("key ") && line.ends_with(" down")) ++held[line.substr(4, line.size() - 9)];
        if (line.starts_with("key ") && line.ends_with(" up")) --held[line.substr(4, line.size() - 7)];
    }
    for (const auto& [key, count] : held) EXPECT_EQ(count, 0) << "key " << key;
}

} // namespace
} // namespace scribo::testing
