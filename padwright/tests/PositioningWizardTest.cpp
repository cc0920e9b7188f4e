// The wizard's logic on a fake tablet and a manual clock, with the shipped virtual-key layouts.
#include "padwright/tests/WizardFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace scribo {
namespace {

using Page = WizardScreen::Page;
using Colour = WizardScreen::Colour;
using testing::FakeHidDevice;
using testing::kLowerLeftDot;
using testing::kUpperRightDot;
using testing::RawOf;

// Runs the wizard without a window: errors_ collects the messages it raises, closed_ counts its
// requests to close, and the tests read Screen() directly, so Changed stays unset. wizard_ is a
// pointer so that a test can drop the wizard and create another on the same tablets.
class PositioningWizardTest : public ::testing::Test, public testing::WizardFixture {
protected:
    // No tablet is plugged in yet, so a later Plug goes through the arrival path. Only a test that
    // calls Create again has the wizard find tablets already there.
    void SetUp() override { Create({}); }

    void Create(const std::string& programFolder) {
        wizard_ = std::make_unique<PositioningWizard>(hid, clock, programFolder, ConfigFolder());
        // Set before ConnectTablet, which claims a tablet that is already plugged in and may raise
        // an error while doing so.
        wizard_->events.Error = [this](const std::string& m) { errors_.push_back(m); };
        wizard_->events.Close = [this] { ++closed_; };
        wizard_->ConnectTablet();
    }

    const WizardScreen& Screen() const { return wizard_->Screen(); }

    std::vector<int> VisiblePanels() const {
        std::vector<int> visible;
        for (int n = 0; n < TShowButtons::kPanelCount; ++n)
            if (Screen().Panels[static_cast<std::size_t>(n)].Visible) visible.push_back(n);
        return visible;
    }
    // Counts instead of returning the first lit index, so a panel left red beside the right one is
    // noticed.
    int LitPanels() const {
        int lit = 0;
        for (const auto& p : Screen().Panels) lit += p.Lit;
        return lit;
    }

    // Both dots held long enough, and the pen lifted: the test page.
    void TakeBothDots(FakeHidDevice& tablet) {
        Hold(tablet, kLowerLeftDot, 50);
        // The wizard asks for the second dot only once the pen is up; the lift after that dot
        // turns to the test page.
        Lift(tablet);
        Hold(tablet, kUpperRightDot, 50);
        Lift(tablet);
    }

    std::unique_ptr<PositioningWizard> wizard_;
    std::vector<std::string> errors_;
    int closed_ = 0;
};

TEST_F(PositioningWizardTest, TakesBothDotsAndStoresTheWritingAreaTheyGive) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    ASSERT_TRUE(wizard_->HasTablet());
    EXPECT_EQ(Screen().Step, Page::Type);
    EXPECT_FALSE(Screen().BackTypeSelectEnabled);

    wizard_->TypeSelectBtnClick();
    EXPECT_EQ(Screen().Step, Page::Locating);
    EXPECT_EQ(tablet.lastSeed, PositioningWizard::kSeed);
    EXPECT_EQ(Screen().SerPanel, "请用笔点 书写区左下角红点 并保持点击动作");
    EXPECT_EQ(Screen().SerPanelColour, Colour::Red);
    EXPECT_FALSE(Screen().TypeSelectEnabled);
    EXPECT_TRUE(Screen().BackTypeSelectEnabled);

    Hold(tablet, kLowerLeftDot, 50);
    // The fiftieth report completes the dot while the pen is still down, so the phase moves on at
    // once and only the prompt waits for the lift.
    EXPECT_EQ(wizard_->Phase(), 2);
    EXPECT_EQ(Screen().SerPanel, "请抬笔");
    Lift(tablet);
    EXPECT_EQ(Screen().SerPanel, "请用笔点 书写区右上角红点 并保持点击动作");
    EXPECT_EQ(Screen().SerPanelColour, Colour::Blue);
    Hold(tablet, kUpperRightDot, 50);
    // Both dots share one scale: the first ends at 49 % and the second at 99 %.
    EXPECT_EQ(Screen().TotalProgressLabel, "当前进度 99%");
    EXPECT_FALSE(Screen().ConfirmEnabled) << "only on the test page";
    Lift(tablet);

    EXPECT_EQ(Screen().Step, Page::Test);
    EXPECT_TRUE(wizard_->Testing());
    EXPECT_TRUE(Screen().ConfirmEnabled);
    EXPECT_TRUE(Screen().ConfirmFocused);
    EXPECT_TRUE(errors_.empty());

    wizard_->ConfirmBtnClick();
    EXPECT_EQ(closed_, 1);
    const TCalibration stored = ReadCalibration(ConfigFolder());
    EXPECT_FALSE(stored.Missing);
    // The area is larger than the rectangle between the dots. It measures 1024 each way (1224 -
    // 200 and 1324 - 300), while the reference positions (16, 1008) and (1008, 0) are only 992
    // apart across and 1008 down.
    EXPECT_EQ((std::array{stored.Left, stored.Top, stored.Right, stored.Bottom}), (std::array{200, 300, 1224, 1324}));
    EXPECT_EQ(stored.LayoutType, 'M');
}

TEST_F(PositioningWizardTest, ADotCountsOnlyAfterFiftyReportsInOnePress) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    wizard_->TypeSelectBtnClick();

    // Lifted after 30: the count starts again, the corner keeps that press's point.
    Hold(tablet, RawOf(20, 1000), 30);
    EXPECT_EQ(Screen().TotalProgressLabel, "当前进度 29%");
    Lift(tablet);
    EXPECT_EQ(wizard_->Count(), 0);
    EXPECT_EQ(wizard_->Phase(), 1);
    EXPECT_EQ(wizard_->Corner1(), RawOf(20, 1000));

    // Held for 80: progress stops at 49 %, "请抬笔" stays until the lift.
    Hold(tablet, RawOf(10, 1010), 48);
    Hold(tablet, kLowerLeftDot, 32);
    EXPECT_EQ(Screen().TotalProgress, 49);
    EXPECT_EQ(Screen().TotalProgressLabel, "当前进度 49%");
    EXPECT_EQ(Screen().SerPanel, "请抬笔");
    EXPECT_EQ(wizard_->Corner1(), kLowerLeftDot) << "the last sample before the fiftieth report";
    EXPECT_EQ(wizard_->Phase(), 2);
}

TEST_F(PositioningWizardTest, NetworkTypeTakesLayoutQAndItsPanels) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    // This is the index of the radio button; TShowButtons numbers the network type 2, so the two
    // must not be mixed up.
    wizard_->SelectType(1);
    wizard_->TypeSelectBtnClick();
    EXPECT_EQ(Screen().Panels[12].Caption, "互联网");
    EXPECT_EQ(Screen().Panels[13].Caption, "邮件");
    // Layout Q has no send key; the two last panels stand for nothing.
    EXPECT_EQ(VisiblePanels(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}));
    TakeBothDots(tablet);
    EXPECT_EQ(wizard_->Record().LayoutType, 'Q');

    // Starting over after a finished run must allow the other type to be chosen, with nothing left
    // of the network captions or panels.
    wizard_->BackTypeSelectBtnClick();
    wizard_->SelectType(0);
    wizard_->TypeSelectBtnClick();
    EXPECT_EQ(Screen().Panels[12].Caption, "→");
    // Panel 7, the send key, is missing in this layout too. Panels 14 and 15 appear because the
    // standard table has cursor keys there.
    EXPECT_EQ(VisiblePanels(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST_F(PositioningWizardTest, TestPageLightsThePanelOfTheTappedKey) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    wizard_->TypeSelectBtnClick();
    TakeBothDots(tablet);
    ASSERT_EQ(Screen().Step, Page::Test);

    struct Tap {
        RawPoint at;
        int lit; // -1: none
    } taps[] = {
        {RawOf(96, 896), 0},   // "，"
        {RawOf(950, 980), 12}, // "→"
        {RawOf(80, 40), -1},   // the pen/mouse key has no panel
        {RawOf(500, 500), -1}, // the writing field
    };
    // The two taps without a panel follow one that lit panel 12, so they also show that the old
    // index is not carried over to the next press.
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.lit);
        // Three reports are enough here: the count of fifty applies to the dots, not to the keys.
        Hold(tablet, tap.at, 3);
        EXPECT_EQ(wizard_->LitPanel(), tap.lit);
        EXPECT_EQ(LitPanels(), tap.lit < 0 ? 0 : 1);
        if (tap.lit >= 0) {
            EXPECT_TRUE(Screen().Panels[static_cast<std::size_t>(tap.lit)].Lit);
        }
        Lift(tablet);
        // Checks the screen and not LitPanel(), because the lift restores the button face while
        // the wizard may keep the index of the last key.
        EXPECT_EQ(LitPanels(), 0);
    }
}

TEST_F(PositioningWizardTest, UnpluggingReturnsToTheTypePageWithEverythingHidden) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    wizard_->TypeSelectBtnClick();
    TakeBothDots(tablet);
    ASSERT_TRUE(Screen().ConfirmEnabled);

    hid.Unplug(tablet);
    EXPECT_FALSE(wizard_->HasTablet());
    EXPECT_EQ(Screen().Step, Page::Type);
    EXPECT_TRUE(VisiblePanels().empty());
    EXPECT_FALSE(Screen().ConfirmEnabled);
    EXPECT_TRUE(Screen().TypeSelectEnabled);
    EXPECT_EQ(Screen().SerPanel, "请插入手写板");
    EXPECT_EQ(wizard_->Corner1(), RawPoint{});
    EXPECT_EQ(wizard_->Phase(), 0);

    // Plugged in again on the locating page, it starts at once.
    wizard_->TypeSelectBtnClick();
    EXPECT_EQ(Screen().SerPanel, "请插入手写板");
    Plug(kPad_8f2_6370);
    EXPECT_EQ(Screen().SerPanel, "请用笔点 书写区左下角红点 并保持点击动作");
}

TEST_F(PositioningWizardTest, PlainTabletIsUsedUnseededAndTheScramblingOneIsPreferred) {
    FakeHidDevice& plain = Plug(kPad_4b4_fef3);
    EXPECT_TRUE(wizard_->SecondModel());
    wizard_->TypeSelectBtnClick();
    // The plain model gets no seed at all, yet the same dots must give the same left edge of 200
    // as on the scrambling one.
    EXPECT_EQ(plain.sets, 0);
    TakeBothDots(plain);
    EXPECT_EQ(Screen().Step, Page::Test);
    EXPECT_EQ(wizard_->Record().Left, 200);

    // A second wizard finds both plugged in and takes the scrambling model.
    FakeHidDevice& scrambling = Plug(kPad_8f2_6370);
    // The old wizard has to go first, as it holds the plain tablet. Both are then free when the
    // new one connects, and the scrambling model must win although it was plugged in later.
    wizard_.reset();
    EXPECT_FALSE(hid.IsCheckedOut(plain));
    Create({});
    EXPECT_TRUE(hid.IsCheckedOut(scrambling));
    EXPECT_FALSE(wizard_->SecondModel());
}

TEST_F(PositioningWizardTest, WaitsForTheTabletOnATimerAndGoesOnWhenItNeverAnswers) {
    wizard_->TypeSelectBtnClick();
    auto device = std::make_unique<FakeHidDevice>(kPad_8f2_6370.VendorId, kPad_8f2_6370.ProductId);
    // With 0 the fake tablet never reports itself ready; with 2, further down, it does so on the
    // second read.
    device->readyFromRead = 0;
    FakeHidDevice& tablet = hid.Plug(std::move(device));
    EXPECT_EQ(tablet.readyReads, 1);
    EXPECT_EQ(tablet.sets, 0) << "no seed before the tablet is ready";
    // Stops one millisecond short of kReadyPollMs, then completes it, so both a timer that is too
    // early and one that is too late fail.
    clock.Advance(499);
    EXPECT_EQ(tablet.readyReads, 1);
    clock.Advance(1);
    EXPECT_EQ(tablet.readyReads, 2);
    EXPECT_TRUE(errors_.empty());
    // The third read, 1000 ms after the first, is the last of kReadyReads. Only now is the error
    // raised, once, and the seed is sent all the same.
    clock.Advance(500);
    EXPECT_EQ(tablet.readyReads, 3);
    EXPECT_EQ(errors_, std::vector<std::string>{"RetString <> LED ON"});
    EXPECT_TRUE(wizard_->HasTablet());
    EXPECT_EQ(tablet.lastSeed, PositioningWizard::kSeed) << "locating goes on";
    // Long enough for ten more polls, so an unchanged count shows that the timer has stopped.
    clock.Advance(5000);
    EXPECT_EQ(tablet.readyReads, 3);

    // Ready on the second read: no error, and locating starts then.
    hid.Unplug(tablet);
    // Needed again, since unplugging went back to the type page.
    wizard_->TypeSelectBtnClick();
    device = std::make_unique<FakeHidDevice>(kPad_8f2_6370.VendorId, kPad_8f2_6370.ProductId);
    device->readyFromRead = 2;
    FakeHidDevice& slow = hid.Plug(std::move(device));
    EXPECT_EQ(Screen().SerPanel, "请插入手写板");
    clock.Advance(500);
    EXPECT_EQ(slow.readyReads, 2);
    EXPECT_EQ(Screen().SerPanel, "请用笔点 书写区左下角红点 并保持点击动作");
    // The one message is still that of the first tablet.
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(PositioningWizardTest, ASeedTheTabletRefusesTwiceStopsLocatingUntilTheUserStartsAgain) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    // Makes the first two attempts at setting the seed fail. One click uses up both and raises a
    // single error.
    tablet.failingSets = {1, 2};
    wizard_->TypeSelectBtnClick();
    EXPECT_EQ(errors_, std::vector<std::string>{"SetFeature Fail!"});
    // Sixty reports would be more than enough for a dot, so a count of 0 shows that they are
    // ignored, not merely too few.
    Hold(tablet, kLowerLeftDot, 60);
    EXPECT_EQ(wizard_->Count(), 0) << "reports do not count while locating has not started";

    wizard_->BackTypeSelectBtnClick();
    wizard_->TypeSelectBtnClick();
    // Two refused attempts and one accepted: after a success the seed is not sent again.
    EXPECT_EQ(tablet.sets, 3);
    Hold(tablet, kLowerLeftDot, 50);
    EXPECT_EQ(wizard_->Phase(), 2);
}

TEST_F(PositioningWizardTest, DotsThatSpanNoAreaLeaveNothingToStore) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    wizard_->TypeSelectBtnClick();
    // The second press lies to the left of the first.
    Hold(tablet, kLowerLeftDot, 50);
    Lift(tablet);
    Hold(tablet, RawOf(0, 0), 50);
    // The error comes with the fiftieth report, before the lift. The lift still turns to the test
    // page, but without the means to confirm.
    EXPECT_EQ(errors_, std::vector<std::string>{"Area Init error"});
    Lift(tablet);
    EXPECT_EQ(Screen().Step, Page::Test);
    EXPECT_FALSE(Screen().ConfirmEnabled);
    // Calls the wizard directly, past the disabled button, so the wizard itself has to refuse to
    // store or close.
    wizard_->ConfirmBtnClick();
    EXPECT_EQ(closed_, 0);
    EXPECT_TRUE(ReadCalibration(ConfigFolder()).Missing);
}

TEST_F(PositioningWizardTest, AMissingKeyFileIsShownAndLocatingDoesNotStart) {
    // Create assigns the new wizard before the old one is destroyed, so without this reset both
    // would exist at once for a moment.
    wizard_.reset();
    Create(ConfigFolder()); // no Setting.dat there
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    wizard_->TypeSelectBtnClick();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("无法读取文件"), std::string::npos) << errors_[0];
    Hold(tablet, kLowerLeftDot, 50);
    // Fifty reports would have completed the first dot and moved on to phase 2; without the key
    // file they do not count.
    EXPECT_EQ(wizard_->Phase(), 1);
}

TEST_F(PositioningWizardTest, ARecordThatCannotBeWrittenKeepsTheWindowOpen) {
    FakeHidDevice& tablet = Plug(kPad_8f2_6370);
    wizard_->TypeSelectBtnClick();
    TakeBothDots(tablet);
    std::filesystem::remove_all(ConfigFolder());
    // The substr drops the trailing slash, so a plain file now has the folder's name. Creating the
    // folder then fails for every user, root included, which taking away write permission would
    // not ensure.
    std::ofstream(ConfigFolder().substr(0, ConfigFolder().size() - 1)) << "a file where the folder should be";
    wizard_->ConfirmBtnClick();
    EXPECT_EQ(closed_, 0);
    ASSERT_EQ(errors_.size(), 1u);
    // The system's reason, not only that it failed.
    EXPECT_NE(errors_[0].find("cannot create"), std::string::npos) << errors_[0];
    std::filesystem::remove(ConfigFolder().substr(0, ConfigFolder().size() - 1));
    std::filesystem::create_directory(ConfigFolder());
}

TEST(TShowButtonsTest, MarksTheFirstPanelOfACodeAndNothingForOthers) {
    TShowButtons panels;
    panels.SetType(0);
    EXPECT_EQ(panels.MarkCode(471), 12);
    EXPECT_EQ(panels.MarkCode(476), -1);
    EXPECT_EQ(panels.MarkCode(-1), -1);
    EXPECT_TRUE(panels.IsMarked(12));
    panels.SetType(2);
    // Panel 12 stands for 471 in the standard table and 476 in the network one, so a mark that
    // survived the change would belong to the wrong key.
    EXPECT_FALSE(panels.IsMarked(12)) << "a new type clears the marks";
    EXPECT_EQ(panels.MarkCode(476), 12);
    // Index 16 is one past the last panel and must give an empty caption instead of reading beyond
    // the table.
    EXPECT_EQ(panels.PanelCaption(16), "");
}

} // namespace
} // namespace scribo
