/*
 * Drives TRecogEngine with a hand-moved clock and a stub recognition library, so that the pause
 * between the last pen stroke and the recognition can be checked to a single tick. Points go in
 * through PutPoint, the clock is advanced, and each finished list comes back through
 * OnRecogFinished and is appended to runs. A test queues the stub's answers before it lets the
 * pause run out, since that is when the recogniser is asked.
 */
#include "platform/fake/ManualClock.h"
#include "recog/TRecogEngine.h"
#include "recog/tests/GbkText.h"
#include "recog/tests/StubEngine.h"
#include "recog/tests/WrittenStrokes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::G;
using scribo::testing::StubEngineFolder;
using namespace scribo::testing::strokes;

namespace {

class PenUpTimer : public ::testing::Test {
protected:
    PenUpTimer() {
        engine.OnRecogFinished = [this](TRecogEngine&, std::vector<std::string>& list) { runs.push_back(list); };
    }
    void Write(const std::vector<Line>& strokes) {
        scribo::testing::strokes::Write([this](int x, int y) { engine.PutPoint(x, y); }, strokes);
    }

    // The stub folder and the clock stand before the engine because its initialiser uses both, and
    // members are built in the order of declaration and destroyed in reverse.
    StubEngineFolder stub;
    platform::fake::ManualClock clock;
    TRecogEngine engine{clock, stub.Folder()};
    std::vector<std::vector<std::string>> runs;
};

// The guided cut's engine reads the recogniser's dictionary image rather than a copy of its own.
TEST(RecogEngine, BothEnginesReadOneDictionaryImage) {
    StubEngineFolder stub;
    platform::fake::ManualClock clock;
    TRecogEngine engine(clock, stub.Folder());
    ASSERT_NE(stub.Image(), nullptr);
    // Addresses are compared, not contents: an equal copy would fail here.
    EXPECT_EQ(engine.Recog().Dictionary().data(), stub.Image());
    EXPECT_EQ(engine.Judge().Image(), stub.Image());
    EXPECT_TRUE(engine.Judge().Started());
}

TEST_F(PenUpTimer, RecognisesOnceTheIntervalAfterTheLastStrokeEnds) {
    stub.QueueAnswer(G("十千"));
    Write(Cross(100, 100));
    // 599 is one tick short of the default pause of 600, and the next single tick completes it.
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
    engine.PutPoint(200, 100); // the second stroke begins
    clock.Advance(1000);       // and the pen rests on the tablet
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(engine.PenDown());
    // The pause of 300 counts afresh from the end of this stroke; the 299 spent before the touch
    // does not shorten it.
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
    // Neither answer contains 八: the engine makes it from the two neighbouring characters, so two
    // recognitions leave one entry in the list.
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
    // The callback still fires once although the recogniser was not asked, so a listener has to
    // cope with an empty list.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].empty());
    EXPECT_EQ(stub.Recognitions(), 0);
}

TEST_F(PenUpTimer, ResetDropsThePendingRecognition) {
    Write(Cross(100, 100));
    engine.Reset();
    clock.Advance(5000);
    EXPECT_TRUE(runs.empty());
    // Reset cancels the waiting run but leaves the engine usable: new writing starts a pause of
    // its own.
    Write(Cross(600, 100));
    clock.Advance(600);
    EXPECT_EQ(runs.size(), 1u);
}

} // namespace
