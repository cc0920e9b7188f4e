#include "core/CommandCodes.h"
#include "testing/FakeOverlayWindow.h"
#include "platform/fake/FakeScreen.h"
#include "platform/fake/ManualClock.h"
#include "platform/qt/ImageCanvas.h"
#include "testing/OffscreenApp.h"
#include "recog/TRecogReceiver.h"
#include "recog/tests/GbkText.h"
#include "recog/tests/StubEngine.h"
#include "recog/tests/WrittenStrokes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::G;
using scribo::testing::StubEngineFolder;
using namespace scribo::testing::strokes;

namespace {

class HandwritingReceiver : public ::testing::Test {
protected:
    HandwritingReceiver() {
        std::ofstream(stub.Folder() + "Setting.dat") << "~MR\n0 900 99 1024 451\n100 900 199 1024 455\n";
        receiver.LoadKeys("RMSetting.dat");
        receiver.OnCommand = [this](int code) { raised.push_back(code); };
    }
    void Write(const std::vector<Line>& strokes) {
        scribo::testing::strokes::Write([this](int x, int y) { receiver.PutPoint(x, y, 0); }, strokes);
    }

    std::unique_ptr<TFrontSign> LiveInk() {
        auto fake = std::make_unique<scribo::testing::FakeOverlayWindow>(beneath);
        overlay = fake.get();
        return std::make_unique<TFrontSign>(screen, bitmaps, std::move(fake));
    }

    StubEngineFolder stub;
    platform::fake::ManualClock clock;
    platform::fake::FakeScreen screen;
    platform::qt::ImageBitmapFactory bitmaps;
    platform::qt::ImageCanvas beneath{{1024, 768}, platform::kWhite};
    scribo::testing::FakeOverlayWindow* overlay = nullptr;
    TRecogReceiver receiver{clock, LiveInk(), stub.Folder()};
    std::vector<int> raised;
};

TEST_F(HandwritingReceiver, ShowsTheInkAndRaisesRecognizedWhenCandidatesAreReady) {
    stub.QueueAnswer(G("十"));
    Write(Cross(100, 100));
    EXPECT_TRUE(overlay->shown);
    clock.Advance(600);
    EXPECT_FALSE(overlay->shown);
    EXPECT_EQ(raised, std::vector<int>{cmRecognized});
    EXPECT_EQ(receiver.Engine().ResultList(), std::vector<std::string>{G("十")});
}

TEST_F(HandwritingReceiver, AKeyTapStartingACharacterIsAKeyAndNotInk) {
    Write({{20, 950, 30, 960}});
    EXPECT_EQ(raised, std::vector<int>{cmFnSpace});
    clock.Advance(5000);
    EXPECT_EQ(raised, std::vector<int>{cmFnSpace});
    EXPECT_EQ(stub.Recognitions(), 0);
}

// A tap on a key before the pause after a character has run out (the user was quick, or a busy
// machine let the pause run late) is that key: the character is recognised from its own ink first,
// then the key acts, and nothing of the tap is drawn or recognised later.
TEST_F(HandwritingReceiver, AKeyTappedWhileACharacterWaitsActsAfterItAndIsNeverInk) {
    stub.QueueAnswer(G("一"));
    Write({{20, 800, 180, 800}});
    clock.Advance(300);
    Write({{120, 950, 125, 955}});
    EXPECT_EQ(raised, (std::vector<int>{cmRecognized, cmFnComma}));
    EXPECT_EQ(stub.Recognitions(), 1);
    const std::vector<std::int16_t> ink = stub.LastInk();
    for (std::size_t i = 1; i < ink.size(); i += 2) EXPECT_LT(ink[i], 900) << "the tap was recognised as ink";
    EXPECT_FALSE(overlay->shown);
    // Taps that follow are keys too, and nothing is left to recognise.
    Write({{20, 950, 30, 960}});
    Write({{60, 950, 60, 950}});
    clock.Advance(5000);
    EXPECT_EQ(raised, (std::vector<int>{cmRecognized, cmFnComma, cmFnSpace, cmFnSpace}));
    EXPECT_EQ(stub.Recognitions(), 1);
}

// A stroke that begins on a key and leaves it is writing, wherever the pause stands: it is drawn
// and recognised whole, from its first point, and presses nothing.
TEST_F(HandwritingReceiver, AStrokeFromAKeyIntoTheFieldIsWritingFromItsFirstPoint) {
    for (const bool afterACharacter : {false, true}) {
        SCOPED_TRACE(afterACharacter);
        raised.clear();
        stub.QueueAnswer(G("十"));
        if (afterACharacter) Write({{20, 700, 180, 700}});
        Write({{120, 950, 120, 600}});
        EXPECT_TRUE(overlay->shown);
        EXPECT_TRUE(raised.empty());
        clock.Advance(600);
        EXPECT_EQ(raised, std::vector<int>{cmRecognized});
        bool fromItsFirstPoint = false;
        const std::vector<std::int16_t> ink = stub.LastInk();
        for (std::size_t i = 0; i + 1 < ink.size(); i += 2) fromItsFirstPoint |= ink[i] == 120 && ink[i + 1] == 950;
        EXPECT_TRUE(fromItsFirstPoint);
    }
}

TEST_F(HandwritingReceiver, ALoneShortStrokeRaisesNothing) {
    Write({{500, 500, 505, 505}});
    clock.Advance(600);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(overlay->shown);
}

// The points are writing-area units whatever the screen: a wide screen must not draw dots out
// further (it once did, by a twenty-fifth of the screen's width in pixels).
TEST_F(HandwritingReceiver, DotsAreDrawnOutAlikeOnEveryScreen) {
    std::vector<std::vector<std::int16_t>> arrays;
    for (const platform::Size size : {platform::Size{1024, 768}, platform::Size{3840, 2160}}) {
        screen.SetScreenSize(size);
        Write({{500, 500, 600, 600}});
        Write({{550, 520, 551, 521}});
        TDataBuffer& buffer = receiver.Engine().DataBuffer();
        ASSERT_TRUE(buffer.Finish());
        const std::int16_t* words = buffer.StrokeRangePoints(0, 1);
        std::vector<std::int16_t> array;
        for (int i = 0; !(words[i] == -1 && words[i + 1] == -1); i += 2)
            array.insert(array.end(), {words[i], words[i + 1]});
        arrays.push_back(array);
        receiver.Reset();
    }
    EXPECT_EQ(arrays[0], arrays[1]);
}

TEST_F(HandwritingReceiver, ACommandPassingThroughDropsTheInk) {
    Write(Cross(100, 100));
    receiver.PutCommand(cmFnEnter);
    EXPECT_FALSE(overlay->shown);
    clock.Advance(5000);
    EXPECT_EQ(raised, std::vector<int>{cmFnEnter});
    EXPECT_EQ(stub.Recognitions(), 0);
}

} // namespace
