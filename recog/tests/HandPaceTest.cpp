#include "recog/SampleLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace scribo;

namespace {

// The runs of one kind in the report stream: touching runs (strokes) and pen-away runs (pauses),
// as report counts, in order.
struct Runs {
    std::vector<std::vector<InkPoint>> strokes;
    std::vector<int> pauses;
};
Runs Split(const std::vector<InkPoint>& reports) {
    Runs runs;
    bool touching = false;
    for (const InkPoint& p : reports) {
        const bool away = p == InkPoint{};
        if (!away && !touching) runs.strokes.emplace_back();
        if (away && (touching || runs.pauses.empty())) runs.pauses.push_back(0);
        if (away)
            ++runs.pauses.back();
        else
            runs.strokes.back().push_back(p);
        touching = !away;
    }
    return runs;
}

} // namespace

// A tablet reports by time: a dot of a small character lasts as long as the pen rests (ten reports
// and more), where sampling by distance gave it one or two and the pad controller took a single
// report for noise. The pauses are milliseconds: a faster tablet sends more reports, but a
// character gap never becomes long enough to end the group (a rate of 200 once merged written
// characters, and halved the gap of a line).
TEST(HandPace, StrokesAndPausesLastAsLongAtEveryRate) {
    const std::vector<PlacedStroke> strokes{
        {0, {{100, 100}, {160, 100}}}, // a stroke of 60 units
        {0, {{130, 130}, {131, 131}}}, // a dot
        {1, {{300, 100}, {300, 160}}}, // the next character
    };
    for (const int rate : {100, 125, 200}) {
        SCOPED_TRACE(rate);
        const HandPace pace{rate, 600, 100, 150, 250};
        const Runs runs = Split(PaceByHand(strokes, pace));
        ASSERT_EQ(runs.strokes.size(), 3u);
        const auto reports = [rate](int ms) { return static_cast<int>(std::lround(ms * rate / 1000.0)); };
        EXPECT_EQ(runs.pauses, (std::vector<int>{reports(150), reports(250), reports(250)}));
        // 60 units at 600 a second: a tenth of a second; the dot as long, the pen resting.
        for (const auto& stroke : runs.strokes) EXPECT_GE(static_cast<int>(stroke.size()), rate / 10);
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            EXPECT_EQ(runs.strokes[s].front(), strokes[s].Points.front());
            EXPECT_EQ(runs.strokes[s].back(), strokes[s].Points.back());
        }
    }
}
