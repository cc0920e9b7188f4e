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
    TIMESendTest() { poster_.windows.insert(TVocalis::kPanelCaption); }

    // Runs the queue dry; the log of what went out.
    std::vector<std::string> Drain() {
        while (!sender_.Idle()) clock_.Advance(1);
        return log_.Take();
    }

    platform::fake::ManualClock clock_;
    OutputLog log_{clock_};
    FakeKeys keys_{log_};
    FakeClipboard clipboard_{log_};
    FakePoster poster_;
    FakeBell bell_;
    TIMESend sender_{{keys_, clipboard_, clock_, {poster_, clock_, bell_, [] { return true; }, [] { return true; }}}};
};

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
                ElementsAre("0 lend 中文中", "500 type 中文中", "1500 lend 字A", "2000 type 字A", "3000 restore"));

    sender_.SendText(Gbk("好"));
    clock_.Advance(12);
    keys_.hasKeymap = true;
    auto lines = Drain();
    EXPECT_THAT(lines, ElementsAre("3000 lend 好", "3015 type 好", "4015 restore"));
    keys_.caughtUp = true;
    sender_.SendText(Gbk("好"));
    EXPECT_THAT(Drain(), ElementsAre("4015 lend 好", "4015 type 好", "4015 restore"));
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

} // namespace
} // namespace scribo
