#include "output/TIMESend.h"

#include "testing/OutputFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace scribo {
namespace {

using ::testing::ElementsAre;
using namespace scribo::testing;

class TIMESendTest : public ::testing::Test {
protected:
    TIMESendTest() {
        poster_.windows.insert(TVocalis::kPanelCaption);
        sender_.SetRoute(TextRoute::Direct);
    }

    // Runs the queue dry; the log of what went out.
    std::vector<std::string> Drain() {
        while (!sender_.Idle() || sender_.KeysLent()) clock_.Advance(1);
        return log_.Take();
    }

    platform::fake::ManualClock clock_;
    OutputLog log_{clock_};
    FakeKeys keys_{log_};
    FakeClipboard clipboard_{log_};
    FakePoster poster_;
    FakeBell bell_;
    FakeInputMethod im_{log_};
    TIMESend sender_{
        {keys_, clipboard_, clock_, {poster_, clock_, bell_, [] { return true; }, [] { return true; }}, &im_}};
};

using Answer = platform::InputMethodText::Answer;

// Log lines without their times, where only the order counts.
std::vector<std::string> Untimed(std::vector<std::string> lines) {
    for (auto& line : lines) line.erase(0, line.find(' ') + 1);
    return lines;
}

TEST_F(TIMESendTest, KeyPressesModifiersInTableOrderWithPausesAndReleasesInReverse) {
    sender_.SendKey(VK_S, ModShift | ModAlt | ModCtrl);
    EXPECT_THAT(Drain(), ElementsAre("0 key 17 down", "0 key 16 down", "0 key 18 down", "50 key 83 down",
                                     "100 key 83 up", "150 key 18 up", "150 key 16 up", "150 key 17 up"));
    sender_.SendKey(VK_DELETE);
    EXPECT_THAT(Drain(), ElementsAre("200 key 46 down", "250 key 46 up"));
}

TEST_F(TIMESendTest, EditKeysAreSpokenOtherKeysAreNot) {
    sender_.SendKey(VK_BACK);
    EXPECT_EQ(poster_.SpokenBytes(TVocalis::kPanelCaption), Gbk("退格"));
    clock_.Advance(TVocalis::kThrottleMs);
    sender_.SendKey(VK_LEFT);
    EXPECT_EQ(poster_.SpokenBytes(TVocalis::kPanelCaption), "");
}

TEST_F(TIMESendTest, ClipboardRouteKeepsTheTextUntilTheTargetFetchedIt) {
    sender_.SetRoute(TextRoute::Clipboard);
    sender_.SendText(Gbk("中文"));
    sender_.SendText(Gbk("１２"));
    clock_.Advance(400);
    // The second text waits: the target has not fetched the first one yet.
    EXPECT_THAT(log_.Take(),
                ElementsAre("0 clipboard 中文", "0 key 17 down", "50 key 86 down", "100 key 86 up", "150 key 17 up"));
    clipboard_.fetches++;
    clock_.Advance(200);
    EXPECT_THAT(log_.Take(), ElementsAre("405 clipboard 12", "405 key 17 down", "455 key 86 down", "505 key 86 up",
                                         "555 key 17 up"));
    // A target that pastes nothing holds the next text only until the timeout.
    sender_.SendText(Gbk("三"));
    auto lines = Drain();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "1555 clipboard 三");
}

TEST_F(TIMESendTest, ClipboardManagerFetchingBeforeThePasteDoesNotReleaseTheText) {
    sender_.SetRoute(TextRoute::Clipboard);
    sender_.SendText(Gbk("一"));
    clipboard_.fetches++; // copied at once, before V went down
    sender_.SendText(Gbk("二"));
    clock_.Advance(500);
    EXPECT_EQ(log_.Take().size(), 5u) << "the second text must still wait for the target";
}

// Keys are pressed only once the target has the keymap that gives them their characters, and
// lent again or given back only once it has read them; a target that shows neither is waited
// for as long as the bounds say.
TEST_F(TIMESendTest, DirectRouteTypesBatchByBatchAndWaitsForTheTargetAroundEveryKeymapChange) {
    keys_.LogBatches = true;
    keys_.capacity = 2;
    keys_.hasKeymap = false;
    keys_.caughtUp = false;
    sender_.SendText(Gbk("中文中字Ａ"));
    EXPECT_THAT(Drain(),
                ElementsAre("0 lend 中文中", "500 type 中文中", "1500 lend 字A", "2000 type 字A", "4000 restore"));

    sender_.SendText(Gbk("好"));
    clock_.Advance(12);
    keys_.hasKeymap = true;
    auto lines = Drain();
    EXPECT_THAT(lines, ElementsAre("4000 lend 好", "4015 type 好", "6015 restore"));
    keys_.caughtUp = true;
    sender_.SendText(Gbk("好"));
    EXPECT_THAT(Drain(), ElementsAre("6015 lend 好", "6015 type 好", "7015 restore"));
}

// Someone writing one character at a time sends a text every second or so: the keys stay lent
// between them, and go back only once the texts stop, never while one is still going out.
TEST_F(TIMESendTest, LentKeysGoBackOnlyWhenNoTextCameForAMoment) {
    keys_.LogBatches = true;
    const int quiet = TIMESend::kKeyReturnQuietMs;
    sender_.SendText(Gbk("中"));
    clock_.Advance(quiet - 1);
    sender_.SendText(Gbk("文"));
    EXPECT_TRUE(sender_.KeysLent());
    clock_.Advance(quiet - 1);
    keys_.caughtUp = false;
    sender_.SendText(Gbk("字"));
    clock_.Advance(quiet);
    EXPECT_THAT(Untimed(log_.Take()), ElementsAre("lend 中", "type 中", "lend 文", "type 文", "lend 字", "type 字"));
    keys_.caughtUp = true;
    EXPECT_THAT(Untimed(Drain()), ElementsAre("restore"));
}

TEST_F(TIMESendTest, DirectRouteFallsBackToTheClipboardWhenNothingCanBeTyped) {
    keys_.capacity = 0;
    sender_.SendText(Gbk("中"));
    EXPECT_EQ(Drain().front(), "0 clipboard 中");
}

TEST_F(TIMESendTest, ReplaceLastSendsOneSilentBackspacePerCharacterThenTheText) {
    sender_.ReplaceLast(Gbk("中a文"), Gbk("中文"));
    EXPECT_EQ(poster_.SpokenBytes(TVocalis::kPanelCaption), Gbk("中文"));
    const auto lines = Drain();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.ends_with(" key 8 down"); }), 3);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "450 type 中文");
}

TEST_F(TIMESendTest, LoneEllipsisIsDoubledAndEmptyTextSendsNothing) {
    sender_.SendText(Gbk("…"));
    sender_.SendText("");
    EXPECT_THAT(Drain(), ElementsAre("0 type ……"));
}

TEST_F(TIMESendTest, AutoCommitsWholeTextsAndSendsEditKeysThroughTheFramework) {
    sender_.SetRoute(TextRoute::Auto);
    EXPECT_EQ(sender_.Delivery(), "IM (fcitx5)");
    sender_.SendText(Gbk("中文１"));
    sender_.ReplaceLast(Gbk("文1"), Gbk("字"));
    sender_.SendKey(VK_RETURN);
    // Keys the framework does not send, or sent with modifiers, are synthesised as ever.
    sender_.SendKey(VK_V, ModCtrl);
    // A key through the framework is given time to arrive before anything follows it.
    EXPECT_THAT(Drain(),
                ElementsAre("0 im probe", "0 im text 中文1", "0 im key 8", "150 im key 8", "300 im text 字",
                            "300 im key 13", "450 key 17 down", "500 key 86 down", "550 key 86 up", "600 key 17 up"));
}

TEST_F(TIMESendTest, AutoFallsBackToDirectTypingInTheTextsOwnPlaceInTheQueue) {
    sender_.SetRoute(TextRoute::Auto);
    log_.Take();
    for (Answer failure : {Answer::NoFocus, Answer::NotSelected, Answer::Unreachable, Answer::Refused}) {
        im_.hold = true;
        sender_.SendText(Gbk("一"));
        sender_.SendKey(VK_BACK);
        sender_.SendText(Gbk("二"));
        im_.AnswerOldest(failure);
        clock_.Advance(KeyEventQueue::kWaitPollMs);
        // The first text is typed before the key behind it is even offered to the framework.
        EXPECT_THAT(Untimed(log_.Take()), ElementsAre("im text 一", "type 一", "im key 8")) << int(failure);
        EXPECT_EQ(sender_.Delivery().substr(0, 7), "DIRECT ");
        im_.AnswerOldest(Answer::Delivered);
        clock_.Advance(KeyEventQueue::kWaitPollMs + TIMESend::kInputMethodKeySettleMs);
        im_.AnswerOldest(Answer::Delivered);
        EXPECT_THAT(Untimed(Drain()), ElementsAre("im text 二"));
        EXPECT_EQ(sender_.Delivery(), "IM (fcitx5)");
    }
}

TEST_F(TIMESendTest, AFrameworkThatDoesNotAnswerIsLeftAloneForAWhile) {
    sender_.SetRoute(TextRoute::Auto);
    im_.hold = true;
    sender_.SendText(Gbk("一"));
    clock_.Advance(TIMESend::kInputMethodAnswerMs + 10);
    sender_.SendText(Gbk("二"));
    EXPECT_THAT(Drain(), ElementsAre("0 im probe", "0 im text 一", "1500 type 一", "1510 type 二"));
    EXPECT_EQ(sender_.Delivery(), "DIRECT (the input-method framework does not answer)");
    clock_.Advance(TIMESend::kInputMethodRestMs);
    sender_.SendText(Gbk("三"));
    EXPECT_THAT(Untimed(log_.Take()), ElementsAre("im text 三"));
}

TEST_F(TIMESendTest, ImRouteLosesATextTheFrameworkRefusesButStillSynthesisesKeys) {
    sender_.SetRoute(TextRoute::Im);
    im_.answer = Answer::NoFocus;
    sender_.SendText(Gbk("中"));
    sender_.SendKey(VK_DELETE);
    EXPECT_THAT(Drain(), ElementsAre("0 im probe", "0 im text 中", "0 im key 46", "50 key 46 down", "100 key 46 up"));
    EXPECT_EQ(sender_.Delivery(), "nowhere (fcitx5: no focused input context)");
}

TEST_F(TIMESendTest, KeyboardRoutesAndAutoWithoutKeysNeverAskTheFrameworkOrPasteUnasked) {
    sender_.SetRoute(TextRoute::Clipboard);
    sender_.SendText(Gbk("剪"));
    EXPECT_EQ(Drain().front(), "0 clipboard 剪");
    // AUTO with neither a framework nor keys to type with (a Wayland session without fcitx5):
    // the text goes nowhere rather than onto the user's clipboard.
    im_.answer = Answer::Unreachable;
    keys_.capacity = 0;
    sender_.SetRoute(TextRoute::Auto);
    sender_.SendText(Gbk("中"));
    EXPECT_THAT(Untimed(Drain()), ElementsAre("im probe", "im text 中"));
    EXPECT_EQ(sender_.Delivery(), "nowhere (no input-method framework with Scribo's module)");
}

} // namespace
} // namespace scribo
