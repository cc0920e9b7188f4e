/*
 * Feeds pen points to a trigger and checks which key codes it raises. The fixture loads two
 * neighbouring keys and collects in raised what OnCommand reports. A point of 0, 0 ends the
 * stroke, and only then does the box around the stroke's points decide whether a key was hit.
 */
#include "virtualkeys/TDataTrigger.h"
#include "testing/KeyFileFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace scribo;
using scribo::testing::KeyFileFolder;

namespace {

using Stroke = std::vector<std::pair<int, int>>;

class TapDetection : public ::testing::Test {
protected:
    TapDetection() {
        folder.Write("Setting.dat", "~MR\n100 900 199 999 455\n200 900 299 999 457\n");
        trigger.LoadKeys("RMSetting.dat");
        trigger.OnCommand = [this](int code) { raised.push_back(code); };
    }

    void Write(const Stroke& stroke) {
        for (const auto& [x, y] : stroke) trigger.PutPoint(x, y, 0);
        trigger.PutPoint(0, 0, 0);
    }

    KeyFileFolder folder;
    TDataTrigger trigger{folder.Folder()};
    std::vector<int> raised;
};

TEST_F(TapDetection, AStrokeWhollyInsideAKeyRaisesItsCodeOnPenUp) {
    trigger.PutPoint(120, 920, 0);
    trigger.PutPoint(140, 950, 0);
    EXPECT_TRUE(raised.empty());
    trigger.PutPoint(0, 0, 0);
    EXPECT_EQ(raised, std::vector<int>{455});
    trigger.PutPoint(0, 0, 0); // a second pen-up ends no stroke
    EXPECT_EQ(raised, std::vector<int>{455});
}

TEST_F(TapDetection, TheBoxMayTouchTheBorderButNotCrossIt) {
    Write({{100, 900}, {199, 999}});
    // The box spans x 150 to 250, while the first key ends at 199 and the second begins at 200, so
    // neither holds it.
    Write({{150, 950}, {250, 950}}); // starts in one key, ends in the next
    Write({{99, 950}, {150, 950}});
    EXPECT_EQ(raised, std::vector<int>{455});
}

TEST_F(TapDetection, EveryStrokeIsLookedUpUnlessFirstOnly) {
    Write({{500, 500}, {520, 520}});
    Write({{120, 920}});
    Write({{220, 920}});
    EXPECT_EQ(raised, (std::vector<int>{455, 457}));
    EXPECT_EQ(trigger.StrokeCount(), 3);
}

TEST_F(TapDetection, WithFirstOnlyOnlyTheFirstStrokeAfterAResetCanBeAKey) {
    trigger.FirstOnly = true;
    // Hits no key and still uses up the one chance until Reset.
    Write({{500, 500}, {520, 520}});
    Write({{120, 920}});
    Write({{220, 920}});
    EXPECT_TRUE(raised.empty());

    trigger.Reset();
    Write({{220, 920}});
    Write({{120, 920}});
    EXPECT_EQ(raised, std::vector<int>{457});
}

TEST_F(TapDetection, ResetForgetsAStrokeInProgress) {
    trigger.PutPoint(500, 500, 0);
    // Without it the box would reach from 120, 500 to 500, 920 and fit neither key.
    trigger.Reset();
    Write({{120, 920}});
    EXPECT_EQ(raised, std::vector<int>{455});
}

} // namespace
