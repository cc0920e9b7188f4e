#include "core/CommandCodes.h"
#include "platform/fake/ManualClock.h"
#include "recog/TRecogEngine.h"
#include "recog/TRecogReceiver.h"
#include "recog/tests/GbkText.h"
#include "recog/tests/StubEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::G;
using scribo::testing::StubEngineFolder;

namespace {

struct Line {
    int X0, Y0, X1, Y1;
};

// A straight stroke sampled every few units, as a tablet reports it, without the pen-up.
std::vector<std::pair<int, int>> Samples(const Line& l) {
    std::vector<std::pair<int, int>> points;
    constexpr int kSamples = 20;
    for (int i = 0; i <= kSamples; ++i) {
        points.emplace_back(l.X0 + (l.X1 - l.X0) * i / kSamples, l.Y0 + (l.Y1 - l.Y0) * i / kSamples);
    }
    return points;
}

// A cross: two strokes inside a 200-unit box at (x, y).
std::vector<Line> Cross(int x, int y) { return {{x, y + 100, x + 200, y + 100}, {x + 100, y, x + 100, y + 200}}; }

template <typename Sink>
void Write(Sink&& put, const std::vector<Line>& strokes) {
    for (const Line& l : strokes) {
        for (const auto& [x, y] : Samples(l)) put(x, y);
        put(0, 0);
    }
}

class PenUpTimer : public ::testing::Test {
protected:
    PenUpTimer() {
        engine.OnRecogFinished = [this](TRecogEngine&, std::vector<std::string>& list) { runs.push_back(list); };
    }
    void Write(const std::vector<Line>& strokes) {
        ::Write([this](int x, int y) { engine.PutPoint(x, y); }, strokes);
    }

    StubEngineFolder stub;
    platform::fake::ManualClock clock;
    TRecogEngine engine{clock, stub.Folder()};
    std::vector<std::vector<std::string>> runs;
};

TEST_F(PenUpTimer, RecognisesOnceTheIntervalAfterTheLastStrokeEnds) {
    stub.QueueAnswer(G("十千"));
    Write(Cross(100, 100));
    clock.Advance(599);
    EXPECT_TRUE(runs.empty());
    clock.Advance(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{G("十千")});
    EXPECT_EQ(engine.ResultList(), runs[0]);
    EXPECT_EQ(stub.Recognitions(), 1);
    clock.Advance(5000);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(PenUpTimer, AnyTouchStopsThePause) {
    engine.SetRecogInterval(300);
    const auto cross = Cross(100, 100);
    Write({cross[0]});
    clock.Advance(299);
    engine.PutPoint(200, 100);  // the second stroke begins
    clock.Advance(1000);        // and the pen rests on the tablet
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(engine.PenDown());
    Write({cross[1]});
    clock.Advance(300);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(stub.Recognitions(), 1);
}

TEST_F(PenUpTimer, RecognisesEachCharacterInWritingOrderWithTheRangeSet) {
    engine.SetRecogRange(0x1F);
    stub.QueueAnswer(G("十"));
    stub.QueueAnswer(G("乂"));
    Write(Cross(100, 100));
    Write(Cross(600, 100));
    clock.Advance(600);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{G("十"), G("乂")}));
    EXPECT_EQ(stub.LastRange(), 0x1F);
}

TEST_F(PenUpTimer, TheTwoHalvesOfBaBecomeOneCharacter) {
    stub.QueueAnswer(G("睐的"));
    stub.QueueAnswer(G("了子"));
    Write(Cross(100, 100));
    Write(Cross(600, 100));
    clock.Advance(600);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{G("八")});
}

TEST_F(PenUpTimer, ALoneShortStrokeFinishesWithAnEmptyList) {
    Write({{500, 500, 505, 505}});
    clock.Advance(600);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].empty());
    EXPECT_EQ(stub.Recognitions(), 0);
}

TEST_F(PenUpTimer, ResetDropsThePendingRecognition) {
    Write(Cross(100, 100));
    engine.Reset();
    clock.Advance(5000);
    EXPECT_TRUE(runs.empty());
    Write(Cross(600, 100));
    clock.Advance(600);
    EXPECT_EQ(runs.size(), 1u);
}

// --- The receiver of handwriting mode ---

class HandwritingReceiver : public ::testing::Test {
protected:
    HandwritingReceiver() {
        std::ofstream(stub.Folder() + "Setting.dat") << "~MR\n0 900 99 1024 451\n100 900 199 1024 455\n";
        receiver.LoadKeys("RMSetting.dat");
        receiver.OnCommand = [this](int code) { raised.push_back(code); };
    }
    void Write(const std::vector<Line>& strokes) {
        ::Write([this](int x, int y) { receiver.PutPoint(x, y, 0); }, strokes);
    }

    StubEngineFolder stub;
    platform::fake::ManualClock clock;
    TRecogReceiver receiver{clock, stub.Folder()};
    std::vector<int> raised;
};

TEST_F(HandwritingReceiver, RaisesRecognizedWhenCandidatesAreReady) {
    stub.QueueAnswer(G("十"));
    Write(Cross(100, 100));
    clock.Advance(600);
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

TEST_F(HandwritingReceiver, ADotInsideAKeyWhileWritingIsInk) {
    stub.QueueAnswer(G("十"));
    Write({{20, 800, 180, 800}});
    Write({{120, 950, 125, 955}});
    clock.Advance(600);
    EXPECT_EQ(raised, std::vector<int>{cmRecognized});
    // After each recognition the next first stroke may be a key again.
    Write({{120, 950, 125, 955}});
    EXPECT_EQ(raised, (std::vector<int>{cmRecognized, cmFnComma}));
}

TEST_F(HandwritingReceiver, ALoneShortStrokeRaisesNothing) {
    Write({{500, 500, 505, 505}});
    clock.Advance(600);
    EXPECT_TRUE(raised.empty());
}

TEST_F(HandwritingReceiver, ACommandPassingThroughDropsTheInk) {
    Write(Cross(100, 100));
    receiver.PutCommand(cmFnEnter);
    clock.Advance(5000);
    EXPECT_EQ(raised, std::vector<int>{cmFnEnter});
    EXPECT_EQ(stub.Recognitions(), 0);
}

} // namespace
