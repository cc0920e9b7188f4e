#include "tools/dictdata/DataPaths.h"
#include "tools/dictdata/KanjiVgStrokes.h"
#include "tools/dictdata/StrokeOrder.h"

#include <gtest/gtest.h>

using namespace scribo::dictdata;

namespace {

TEST(KanjiVgStrokes, FlattensMovesLinesAndCurvesIntoOurBox) {
    // 109 units become 1024: relative moves and curves continue from where the pen is, and a
    // smooth curve's end lands where its numbers say.
    const auto stroke = ParseSvgStroke("M10.9,10.9c0,0 10.9,0 10.9,0s10.9,0 10.9,10.9 L 54.5 54.5");
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->front(), (InkPoint{102, 102}));
    EXPECT_NE(std::find(stroke->begin(), stroke->end(), InkPoint{205, 102}), stroke->end());
    EXPECT_NE(std::find(stroke->begin(), stroke->end(), InkPoint{307, 205}), stroke->end());
    EXPECT_EQ(stroke->back(), (InkPoint{512, 512}));
    for (const char* bad : {"", "M1", "M1,2 Q3,4 5,6", "M1,2c1,2,3"})
        EXPECT_FALSE(ParseSvgStroke(bad).has_value()) << bad;
}

TEST(KanjiVgStrokes, ReadsTheShippedSource) {
    const auto source = KanjiVgStrokes::Load(DataPaths::Default().secondStrokes);
    EXPECT_EQ(source.Size(), 6703u);
    const Strokes* shi = source.StrokesOf(U'十');
    ASSERT_NE(shi, nullptr);
    ASSERT_EQ(shi->size(), 2u);
    EXPECT_LT((*shi)[0].front().X, (*shi)[0].back().X); // the horizontal, left to right
    EXPECT_EQ(source.StrokesOf(U'\u00E9'), nullptr);
}

// 十 as we write it, and the same strokes in the second source's frame (smaller and shifted).
const Strokes kOurs{{{100, 500}, {500, 500}, {900, 500}}, {{500, 100}, {500, 500}, {500, 900}}};
Strokes Theirs(std::initializer_list<int> order, bool reverseVertical = false) {
    Strokes out;
    for (int k : order) {
        InkStroke s;
        for (InkPoint p : kOurs[static_cast<std::size_t>(k)]) s.push_back({p.X / 2 + 20, p.Y / 2 + 30});
        if (k == 1 && reverseVertical) std::reverse(s.begin(), s.end());
        out.push_back(s);
    }
    return out;
}

TEST(StrokeOrder, FindsAnotherOrderOrDirectionOfTheSameStrokes) {
    EXPECT_FALSE(CompareStrokeOrder(kOurs, Theirs({0, 1})).has_value());

    const auto swapped = CompareStrokeOrder(kOurs, Theirs({1, 0}));
    ASSERT_TRUE(swapped.has_value());
    EXPECT_TRUE(swapped->fromOurShapes);
    EXPECT_EQ(swapped->strokes, (Strokes{kOurs[1], kOurs[0]}));

    const auto upwards = CompareStrokeOrder(kOurs, Theirs({0, 1}, true));
    ASSERT_TRUE(upwards.has_value());
    EXPECT_EQ(upwards->strokes[1], (InkStroke{{500, 900}, {500, 500}, {500, 100}}));
}

TEST(StrokeOrder, TakesTheirShapesWhenStrokesDoNotCorrespond) {
    // A third stroke we do not have: the order of the shared two differs, so their writing is used,
    // fitted into our frame.
    Strokes theirs = Theirs({1, 0});
    theirs.push_back({{100, 460}, {400, 460}});
    const auto other = CompareStrokeOrder(kOurs, theirs);
    ASSERT_TRUE(other.has_value());
    EXPECT_FALSE(other->fromOurShapes);
    ASSERT_EQ(other->strokes.size(), 3u);
    EXPECT_EQ(other->strokes[0].front(), (InkPoint{500, 100}));

    // Nothing in common: no order to compare.
    EXPECT_FALSE(CompareStrokeOrder(kOurs, Strokes{{{0, 0}, {10, 1000}}, {{1000, 0}, {0, 1000}}}).has_value());
}

TEST(StrokeOrder, SwapsACrossingHorizontalAndVerticalButNotACorner) {
    EXPECT_EQ(CrossingSwapped(kOurs), (Strokes{kOurs[1], kOurs[0]}));
    // 丁's top: the vertical starts on the horizontal, nobody writes it first.
    const Strokes t{{{100, 100}, {900, 100}}, {{500, 100}, {500, 900}}};
    EXPECT_FALSE(CrossingSwapped(t).has_value());
}

} // namespace
