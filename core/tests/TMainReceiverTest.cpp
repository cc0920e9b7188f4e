/*
 * Checks how the mode switch passes pen points, resets and key sections down to its three children
 * and sends commands up. The children, the signature callback and the OnCommand handler all write
 * into one journal, so a test compares a single ordered list of what happened. A test acts on
 * modes_ and then calls Take, which also empties the journal for the next step. Each test gets a
 * fresh fixture, which starts in handwriting mode.
 */
#include "core/CommandCodes.h"
#include "core/PenStateCodes.h"
#include "core/TMainReceiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scribo {
namespace {

using Journal = std::vector<std::string>;

class JournalingMode : public TModeReceiver {
public:
    JournalingMode(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Reset() override { journal_.push_back(name_ + " reset"); }
    void PutPoint(int X, int Y, int State) override {
        journal_.push_back(name_ + " point " + std::to_string(X) + "," + std::to_string(Y) + " " +
                           std::to_string(State));
    }
    void LoadKeys(std::string_view Key) override { journal_.push_back(name_ + " keys " + std::string(Key)); }

private:
    Journal& journal_;
    std::string name_;
};

class ModeSwitch : public ::testing::Test {
protected:
    ModeSwitch()
        : modes_(std::make_unique<JournalingMode>(journal_, "mouse"),
                 std::make_unique<JournalingMode>(journal_, "recog"),
                 std::make_unique<JournalingMode>(journal_, "sign"), [this] { journal_.push_back("show signature"); }) {
        modes_.OnCommand = [this](int code) { journal_.push_back("up " + std::to_string(code)); };
    }
    Journal Take() { return std::exchange(journal_, {}); }

    // Must stay declared before modes_: the children and callbacks refer to it, so it has to be
    // built first and destroyed last.
    Journal journal_;
    TMainReceiver modes_;
};

TEST_F(ModeSwitch, RoutesPointsByModeAndTurnsKeysIntoCommands) {
    struct Case {
        std::uint8_t mode;
        int state;
        Journal expected;
    };
    // In mouse mode state 34, two keys held together, still reaches the child, and 258 arrives as
    // 0 while 256 passes as it is. Signature mode hands the delete key's release on as state 16,
    // where handwriting mode turns it into command 117.
    const Case cases[] = {
        {TMainReceiver::kHandwriting, kPlainSample, {"recog point 10,20 0"}},
        {TMainReceiver::kHandwriting, kSelectKeyReleased, {"up 118"}},
        {TMainReceiver::kHandwriting, kDeleteKeyReleased, {"up 117"}},
        {TMainReceiver::kHandwriting, kSelectKeyPressed | kSwitchKeyPressed, {}}, // combined keys draw nothing
        {TMainReceiver::kHandwriting, 258, {}},                                   // auxiliary keys draw nothing
        {TMainReceiver::kMouse, kSelectKeyPressed | kSwitchKeyPressed, {"mouse point 10,20 34"}},
        {TMainReceiver::kMouse, 256, {"mouse point 10,20 256"}},
        {TMainReceiver::kMouse, 258, {"mouse point 10,20 0"}},
        {TMainReceiver::kSignature, kDeleteKeyReleased, {"sign point 10,20 16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " state " << c.state);
        modes_.SetMode(c.mode);
        // A real mode change journals resets and a report; they are dropped here so that only the
        // point's effect is compared.
        Take();
        modes_.PutPoint(10, 20, c.state);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(ModeSwitch, SwitchKeyTogglesHandwritingAndMouse) {
    modes_.PutPoint(0, 0, kSwitchKeyPressed);
    EXPECT_EQ(modes_.Mode(), TMainReceiver::kMouse);
    // All three children are reset, the one being left included, before 116 reports the change.
    EXPECT_EQ(Take(), (Journal{"mouse reset", "recog reset", "sign reset", "up 116"}));
    modes_.PutPoint(0, 0, kSwitchKeyPressed);
    EXPECT_EQ(modes_.Mode(), TMainReceiver::kHandwriting);
    EXPECT_EQ(Take(), (Journal{"mouse reset", "recog reset", "sign reset", "up 116"}));
}

TEST_F(ModeSwitch, SameModeChangesNothing) {
    modes_.SetMode(TMainReceiver::kHandwriting);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ModeSwitch, SignatureReturnsToTheModeBeforeIt) {
    modes_.SetMode(TMainReceiver::kMouse);
    modes_.SetMode(TMainReceiver::kSignature);
    modes_.SetMode(TMainReceiver::kSignature); // a second request keeps the mode to return to
    EXPECT_EQ(modes_.PreviousMode(), TMainReceiver::kMouse);
    Take();
    modes_.PutCommand(cmSignExit);
    EXPECT_EQ(modes_.Mode(), TMainReceiver::kMouse);
    EXPECT_EQ(Take(), (Journal{"mouse reset", "recog reset", "sign reset", "up 116", "up 102"}));

    // From a virtual key in handwriting mode, 102 still climbs so the root shows the candidates.
    modes_.SetMode(TMainReceiver::kHandwriting);
    Take();
    modes_.PutCommand(cmSignExit);
    // The exit goes back to the remembered mouse mode even though handwriting, not signature, was
    // the current mode.
    EXPECT_EQ(modes_.Mode(), TMainReceiver::kMouse);
    EXPECT_EQ(Take().back(), "up 102");
}

TEST_F(ModeSwitch, EnteringSignatureShowsItsSurfaceInsteadOfReportingTheMode) {
    modes_.SetMode(TMainReceiver::kSignature);
    // The callback takes the place of 116 and runs only after the resets.
    EXPECT_EQ(Take(), (Journal{"mouse reset", "recog reset", "sign reset", "show signature"}));
}

TEST_F(ModeSwitch, KeysOfEachReceiverComeFromItsOwnSection) {
    modes_.LayoutLetter = 'Q';
    modes_.LoadKeys("Setting.dat");
    // A section key is the child's own letter, then LayoutLetter, then the file name: M, Q and
    // Setting.dat give MQSetting.dat.
    EXPECT_EQ(Take(), (Journal{"mouse keys MQSetting.dat", "recog keys RQSetting.dat", "sign keys SQSetting.dat"}));
}

TEST_F(ModeSwitch, OtherCodesClimbUnchanged) {
    modes_.PutCommand(114);
    modes_.PutCommand(cmSendText);
    EXPECT_EQ(Take(), (Journal{"up 114", "up 110"}));
}

} // namespace
} // namespace scribo
