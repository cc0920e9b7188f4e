/*
 * Runs TSignMainRcv through whole signatures with a fake screen, clipboard and windows. Pen points
 * go in through PutPoint and collect as ink until a send, from a tablet key or a command, turns
 * them into a picture on the clipboard. The tests then compare the picture's size and pixels, the
 * codes raised to the owner and the log of window calls, whose order matters. Clearing that log or
 * the raised codes midway limits a check to the steps that follow.
 */
#include "penfunc/TSignMainRcv.h"

#include "core/CommandCodes.h"
#include "testing/CountingBitmaps.h"
#include "testing/FakeSignWindows.h"
#include "testing/KeyFileFixture.h"
#include "platform/fake/FakeScreen.h"
#include "platform/qt/ImageCanvas.h"
#include "testing/OffscreenApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scribo;
using platform::kWhite;
using platform::Size;

namespace {

// A square screen, so writing-area units are screen pixels.
class SignatureMode : public ::testing::Test {
protected:
    // The one virtual key covers 0,0 to 40,40. Strokes meant as ink stay clear of that corner,
    // since a stroke there raises the key's code.
    SignatureMode() {
        folder.Write("Setting.dat", "~QS\n0 0 40 40 473\n");
        sign.LoadKeys("SQSetting.dat");
        sign.OnCommand = [this](int code) { raised.push_back(code); };
    }

    // Ends with 0,0, which means pen up, so a stroke of two points adds three entries to the
    // stored points.
    void Stroke(std::initializer_list<std::pair<int, int>> points) {
        for (auto [x, y] : points) sign.PutPoint(x, y, 0);
        sign.PutPoint(0, 0, 0);
    }
    // Takes coordinates in the picture, not on the screen, and is useful only after a send on the
    // white background.
    bool Inked(int x, int y) const { return clipboard.Image.pixel(x, y) != qRgb(255, 255, 255); }

    // The order of these members matters: C++ builds them as declared, and sign is given the five
    // above it.
    scribo::testing::KeyFileFolder folder;
    platform::fake::FakeScreen screen{{1024, 1024}};
    scribo::testing::CountingBitmaps bitmaps;
    scribo::testing::FakePictureClipboard clipboard;
    scribo::testing::FakeSignWindows windows{{1024, 1024}};
    TSignMainRcv sign{{screen, bitmaps, clipboard, windows, folder.Folder()}};
    std::vector<int> raised;
};

TEST_F(SignatureMode, SendPutsTheInkWithItsMarginOnTheClipboardThenLeavesAndPastes) {
    sign.Pen().SetPenWidth(5);
    sign.ShowSurface();
    // The tool window goes to the right edge: 1024 wide less its 258 gives 766. The capture comes
    // before the surface is shown, so the surface is not in its own image.
    EXPECT_EQ(windows.Log, (std::vector<std::string>{"at 766,0", "capture", "show surface", "paint", "show tool"}));
    sign.Reset();
    EXPECT_FALSE(windows.Tool->Send);
    Stroke({{300, 400}, {600, 500}});
    EXPECT_TRUE(windows.Tool->Send);
    windows.Log.clear();

    sign.PutPoint(0, 0, 2); // select pressed: nothing yet
    EXPECT_EQ(clipboard.Count, 0);
    sign.PutPoint(0, 0, 4);
    EXPECT_EQ(raised, (std::vector<int>{cmSignExit, cmPaste}));
    EXPECT_EQ(windows.Log, (std::vector<std::string>{"paint", "hide surface", "hide tool"}));
    ASSERT_EQ(clipboard.Count, 1);
    EXPECT_EQ(clipboard.Image.size(), QSize(350, 150)) << "300 x 100 of ink, pen width 5 plus 20 each side";
    // The picture starts 25 units before the ink, at 275,375, so the first point 300,400 lands on
    // 25,25 and the last, 600,500, on 325,125.
    EXPECT_TRUE(Inked(25, 25));
    EXPECT_TRUE(Inked(325, 125));
    EXPECT_FALSE(Inked(2, 2));
    EXPECT_FALSE(Inked(340, 10));
    EXPECT_EQ(sign.BmpRcv().Points().Count(), 0);
}

// Signing keeps points, not pixels: nothing screen-sized is drawn on, and between strokes only
// the last picture is held.
TEST_F(SignatureMode, HoldsNoScreenSizedBitmapAndOnlyThePictureAfterSending) {
    EXPECT_EQ(bitmaps.Live(), 0);
    sign.ShowSurface();
    Stroke({{300, 400}, {600, 500}});
    Stroke({{100, 100}, {500, 500}, {900, 900}});
    EXPECT_EQ(bitmaps.Live(), 0);
    sign.PutCommand(cmSignSend);
    // The one bitmap left is the picture, which stays for a later send. Its ink spans 100 to 900
    // both ways, so with 25 on each side it is 850 square.
    EXPECT_EQ(bitmaps.Live(), 1);
    ASSERT_EQ(clipboard.Count, 1);
    EXPECT_EQ(clipboard.Image.size(), QSize(850, 850));
    EXPECT_EQ(bitmaps.Largest(), 850 * 850) << "the picture is the largest bitmap made";
}

// The margin of 25 would reach from -20 to 1045 across and down to 1035, so it is cut on three
// sides. Only the top keeps it, at 975, which leaves a height of 48.
TEST_F(SignatureMode, InkAtTheScreenEdgeIsCutThere) {
    Stroke({{5, 1000}, {1020, 1010}});
    sign.PutCommand(cmSignSend);
    // Left and bottom: no margin beyond the edge; right: up to the last column but one.
    EXPECT_EQ(clipboard.Image.size(), QSize(1023, 1023 - (1000 - 25)));
}

TEST_F(SignatureMode, LeadingPenUpsAreDroppedAndInnerOnesSeparateStrokes) {
    sign.SignOnRcv().Pen().SetPenWidth(9);
    sign.PutPoint(0, 0, 0);
    EXPECT_EQ(sign.BmpRcv().Points().Count(), 0);
    Stroke({{100, 100}, {200, 100}});
    EXPECT_EQ(sign.BmpRcv().Pen().PenWidth(), 9) << "the picture pen follows the visible pen";
    Stroke({{400, 100}, {500, 100}});
    EXPECT_EQ(sign.BmpRcv().Points().Count(), 6);
    sign.PutCommand(cmSignSend);
    // Pen width 9 plus 20 gives a margin of 29, so the picture starts at 71 both ways and the
    // strokes at y 100 lie on row 29. Column 300 is midway in the gap between them.
    const int left = 100 - 29;
    const int row = 100 - 71;
    EXPECT_TRUE(Inked(150 - left, row));
    EXPECT_FALSE(Inked(300 - left, row)) << "no line joins the two strokes";
    EXPECT_TRUE(Inked(450 - left, row));
}

TEST_F(SignatureMode, TheTabletKeysActAsTheButtons) {
    Stroke({{300, 400}, {600, 500}});
    windows.Log.clear();
    sign.PutPoint(0, 0, 32); // switch pressed: a fresh signature at once
    EXPECT_EQ(sign.BmpRcv().Points().Count(), 0);
    EXPECT_EQ(windows.Log, (std::vector<std::string>{"paint", "capture", "show surface", "paint", "show tool"}));
    // Switch acts on its press, but delete only on its release, so 64 and 8 must both pass without
    // a code.
    sign.PutPoint(0, 0, 64);
    sign.PutPoint(0, 0, 8);
    EXPECT_TRUE(raised.empty());
    sign.PutPoint(0, 0, 16); // delete released: leave without a picture
    EXPECT_EQ(raised, std::vector<int>{cmSignExit});
    EXPECT_EQ(clipboard.Count, 0);
}

TEST_F(SignatureMode, SendWithoutAnyPictureLeavesWithoutPasting) {
    sign.PutCommand(cmSignSend);
    EXPECT_EQ(raised, std::vector<int>{cmSignExit});
    EXPECT_EQ(clipboard.Count, 0);

    // Once a picture exists, sending again without ink offers that picture again.
    Stroke({{300, 400}, {600, 500}});
    // The first send left no picture behind, so this one makes the first; the repeat after it
    // finds no new ink and puts the same picture out once more.
    sign.PutCommand(cmSignSend);
    raised.clear();
    sign.PutCommand(cmSignSend);
    EXPECT_EQ(raised, (std::vector<int>{cmSignExit, cmPaste}));
    EXPECT_EQ(clipboard.Count, 2);
}

TEST_F(SignatureMode, CodesFromKeysAndWindowsClimbUnlessTheyAreOurs) {
    Stroke({{10, 10}, {20, 20}}); // the virtual key in the corner
    // Clear and focus are dealt with inside and do not reach raised, while exit climbs to the
    // owner. Focus shows up only as the single "front" in the log.
    windows.Tool->OnCommand(cmSignClear);
    windows.Surface->OnCommand(cmSignFocus);
    windows.Tool->OnCommand(cmSignExit);
    EXPECT_EQ(raised, (std::vector<int>{cmFnDown, cmSignExit}));
    EXPECT_EQ(std::count(windows.Log.begin(), windows.Log.end(), "front"), 1);
}

TEST_F(SignatureMode, SignParamsSetBackgroundAndScale) {
    sign.ApplySignParams(platform::Rgb(0, 0, 255), 20);
    Stroke({{300, 400}, {600, 500}});
    sign.PutCommand(cmSignSend);
    // The same stroke gives 350 x 150 in the first test, so this scale halves both sides. Pixel
    // 1,1 lies in the margin, where only the background shows.
    EXPECT_EQ(clipboard.Image.size(), QSize(175, 75));
    EXPECT_EQ(clipboard.Image.pixel(1, 1), qRgb(0, 0, 255));
}

} // namespace
