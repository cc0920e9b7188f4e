#include "recog/TDataBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace scribo;

namespace {

using Stroke = std::vector<std::pair<int, int>>;

void Write(TDataBuffer& buffer, const Stroke& stroke) {
    for (const auto& [x, y] : stroke) {
        buffer.PutPoint(x, y);
    }
    buffer.PutPoint(0, 0);
}

// The character's point array up to and including its (-1, -1).
std::vector<TPenPoint> PointArray(TDataBuffer& buffer, int index) {
    std::vector<TPenPoint> points;
    const std::int16_t* words = buffer.CharacterPoints(index);
    for (int i = 0;; i += 2) {
        points.push_back({words[i], words[i + 1]});
        if (points.back() == kEndOfCharacter) {
            return points;
        }
    }
}

std::vector<TPenPoint> AllPoints(const TPointBuffer& buffer) {
    std::vector<TPenPoint> points;
    for (int i = 0; i < buffer.Count(); ++i) {
        points.push_back(TPenPoint::FromPacked(buffer.GetPoint(i)));
    }
    return points;
}

const Stroke kHorizontal{{100, 100}, {150, 100}, {200, 102}, {250, 104}};
const Stroke kVertical{{175, 50}, {176, 100}, {177, 150}, {178, 200}};

} // namespace

TEST(TDataBuffer, TwoStrokeCharacterIsHandedOutInTheEngineWireFormat) {
    TDataBuffer buffer;
    Write(buffer, kHorizontal);
    Write(buffer, kVertical);
    ASSERT_TRUE(buffer.Finish());
    ASSERT_EQ(buffer.CharacterCount(), 1);

    // int16 little-endian X, Y pairs; (-1, 0) after each stroke, (-1, -1) at the end.
    const unsigned char expected[] = {
        100, 0, 100, 0, 150, 0, 100, 0, 200, 0, 102, 0, 250, 0, 104,  0,    0xFF, 0xFF, 0,    0,    175,  0,
        50,  0, 176, 0, 100, 0, 177, 0, 150, 0, 178, 0, 200, 0, 0xFF, 0xFF, 0,    0,    0xFF, 0xFF, 0xFF, 0xFF,
    };
    const std::int16_t* array = buffer.CharacterPoints(0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(std::memcmp(array, expected, sizeof expected), 0);
    EXPECT_EQ(buffer.CharacterPoints(1), nullptr);
}

// A dot is a share of its character, not a fixed size: a character 6 mm high spans about 60 units
// and one 25 mm high about 250, and its short strokes (the three of 学's head are a tenth of it)
// must reach the engine as written, however few or many samples the tablet took of them. Only a
// stroke under a sixteenth of the character is drawn out, by a tenth of it, and only in the array
// handed to the engine: the ink and its boxes, which the cut measures, stay as written.
TEST(TDataBuffer, DotsAreDrawnOutByAShareOfTheirCharacter) {
    struct Case {
        const char* what;
        int size;      // the character: a frame stroke from (100, 100) this far right and down
        Stroke stroke; // the stroke looked at, written after it
        int tail;      // how far it is drawn out, 0 when it is not
    };
    const Case cases[] = {
        {"a dot in a small character", 60, {{130, 130}, {131, 131}, {131, 132}}, 6},
        {"the same dot in a large character", 250, {{130, 130}, {131, 131}, {131, 132}}, 25},
        {"a tenth of a small character, few samples", 60, {{120, 120}, {126, 126}}, 0},
        {"a tenth of a small character, many samples",
         60,
         {{120, 120}, {121, 121}, {122, 122}, {123, 123}, {124, 124}, {125, 125}, {126, 126}},
         0},
        {"a long stroke of three samples", 250, {{110, 300}, {200, 300}, {340, 300}}, 0},
        {"a dot of one spot, the pen resting", 250, Stroke(12, {200, 200}), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDataBuffer buffer;
        buffer.SetSingleChar(true);
        const Stroke frame{{100, 100}, {100 + c.size, 100 + c.size}};
        Write(buffer, frame);
        Write(buffer, c.stroke);
        ASSERT_TRUE(buffer.Finish());

        std::vector<TPenPoint> written;
        for (const Stroke* stroke : {&frame, &c.stroke}) {
            for (const auto& [x, y] : *stroke)
                written.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
            written.push_back(kEndOfStroke);
        }
        EXPECT_EQ(AllPoints(buffer.PointBuffer()), written) << "the ink stays as written";
        TInkBox box;
        for (const auto& [x, y] : c.stroke) box.Include(x, y);
        EXPECT_EQ(buffer.StrokeBuffer().GetStroke(1).Box, box);

        std::vector<TPenPoint> handedOut = written;
        if (c.tail > 0) {
            const TPenPoint last = written[written.size() - 2];
            handedOut.insert(handedOut.end() - 1, TPenPoint{static_cast<std::int16_t>(last.X + c.tail),
                                                            static_cast<std::int16_t>(last.Y + c.tail)});
        }
        handedOut.push_back(kEndOfCharacter);
        EXPECT_EQ(PointArray(buffer, 0), handedOut);
    }
}

TEST(TDataBuffer, FinishIsFalseOnlyForALoneDot) {
    const Stroke tap{{500, 500}};
    const Stroke dot{{500, 500}, {505, 503}};
    const Stroke farDot{{900, 500}, {905, 503}};
    struct Case {
        const char* what;
        std::vector<Stroke> strokes;
        bool result;
        int characters;
    };
    const Case cases[] = {
        {"nothing", {}, true, 0},
        {"one tap", {tap}, true, 0},
        {"one dot", {dot}, false, 0},
        {"a dot and a tap", {dot, tap}, false, 0},
        {"two dots", {dot, farDot}, true, 2},
        {"one stroke", {kHorizontal}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDataBuffer buffer;
        buffer.PutPoint(0, 0); // a lifted point outside a stroke is nothing
        for (const Stroke& stroke : c.strokes) {
            Write(buffer, stroke);
        }
        EXPECT_EQ(buffer.Finish(), c.result);
        EXPECT_EQ(buffer.CharacterCount(), c.characters);
    }
}

// A dot in an earlier group must not make a later lone stroke count as one.
TEST(TDataBuffer, EachGroupStartsAfresh) {
    TDataBuffer buffer;
    Write(buffer, {{10, 10}, {12, 12}});
    Write(buffer, {{900, 900}, {902, 902}});
    ASSERT_TRUE(buffer.Finish());
    ASSERT_EQ(buffer.CharacterCount(), 2);

    Write(buffer, kHorizontal);
    EXPECT_TRUE(buffer.Finish());
    ASSERT_EQ(buffer.CharacterCount(), 1);
    EXPECT_EQ(PointArray(buffer, 0).front(), (TPenPoint{100, 100}));
    EXPECT_EQ(buffer.PointBuffer().Count(), 5);

    Write(buffer, kVertical);
    buffer.Reset();
    Write(buffer, kHorizontal);
    EXPECT_TRUE(buffer.Finish());
    EXPECT_EQ(PointArray(buffer, 0).front(), (TPenPoint{100, 100}));
}

// The tap's sample would otherwise sit between the strokes and the engine would read it as the
// first point of the second stroke.
TEST(TDataBuffer, TapBetweenStrokesLeavesNothingInThePointArray) {
    TDataBuffer buffer;
    Write(buffer, kHorizontal);
    Write(buffer, {{600, 900}});
    Write(buffer, kVertical);
    ASSERT_TRUE(buffer.Finish());
    ASSERT_EQ(buffer.CharacterCount(), 1);

    const std::vector<TPenPoint> array = PointArray(buffer, 0);
    ASSERT_EQ(array.size(), 11u);
    EXPECT_EQ(array[4], kEndOfStroke);
    EXPECT_EQ(array[5], (TPenPoint{175, 50}));
}

// Recognition may run while the pen is still down; the next group must not continue the stroke
// whose records it has just emptied.
TEST(TDataBuffer, GroupFinishedInMidStrokeStartsCleanly) {
    TDataBuffer buffer;
    buffer.PutPoint(10, 10);
    buffer.PutPoint(20, 20);
    buffer.Finish();

    buffer.PutPoint(30, 30);
    EXPECT_NO_THROW(Write(buffer, kHorizontal));
    ASSERT_TRUE(buffer.Finish());
    ASSERT_EQ(buffer.CharacterCount(), 1);
    EXPECT_EQ(PointArray(buffer, 0).front(), (TPenPoint{30, 30}));
}

TEST(TDataBuffer, SingleCharKeepsTheWholeGroupTogether) {
    TDataBuffer buffer;
    buffer.SetSingleChar(true);
    Write(buffer, {{0, 0 + 1}, {100, 1}, {200, 1}, {300, 1}});
    Write(buffer, {{700, 500}, {800, 500}, {900, 500}, {1000, 500}});
    ASSERT_TRUE(buffer.Finish());
    ASSERT_EQ(buffer.CharacterCount(), 1);
    EXPECT_EQ(PointArray(buffer, 0).size(), 11u);

    buffer.SetSingleChar(false);
    Write(buffer, {{0, 0 + 1}, {100, 1}, {200, 1}, {300, 1}});
    Write(buffer, {{700, 500}, {800, 500}, {900, 500}, {1000, 500}});
    buffer.Finish();
    EXPECT_EQ(buffer.CharacterCount(), 2);
}

// A pen lying on the tablet for minutes fills one group with more points, or more strokes, than
// a 16-bit index counts; every character must still come out whole.
TEST(TDataBuffer, GroupsLongerThanSixteenBitIndicesComeOutWhole) {
    TDataBuffer buffer;
    constexpr int kLongStroke = 40'000;
    for (int i = 0; i < kLongStroke; ++i) buffer.PutPoint(100 + i % 500, 100 + i % 300);
    buffer.PutPoint(0, 0);
    constexpr int kShortStrokes = 34'000;
    for (int i = 0; i < kShortStrokes; ++i) Write(buffer, {{10, 10}, {11 + i % 7, 12}});
    ASSERT_EQ(buffer.CharacterCount(), 1 + kShortStrokes);

    const auto first = PointArray(buffer, 0);
    ASSERT_EQ(first.size(), kLongStroke + 2u); // with (-1, 0) and (-1, -1)
    EXPECT_EQ(first[kLongStroke - 1], (TPenPoint{100 + (kLongStroke - 1) % 500, 100 + (kLongStroke - 1) % 300}));
    const auto last = PointArray(buffer, kShortStrokes);
    ASSERT_EQ(last.size(), 5u); // two points, then lengthened as a dot
    EXPECT_EQ(last[0], (TPenPoint{10, 10}));
    EXPECT_EQ(last[1], (TPenPoint{11 + (kShortStrokes - 1) % 7, 12}));
}

// Only pen-up is (0, 0); whatever else arrives is stored inside the range the engine reads as
// coordinates, never as its (-1, ...) markers.
TEST(TDataBuffer, CoordinatesAreClampedAtTheDoor) {
    TDataBuffer buffer;
    Write(buffer, {{100, 65535}, {-5, 200}, {70'000, -70'000}, {TDataBuffer::kMaxCoordinate, 300}, {200, 0}});
    const auto points = AllPoints(buffer.PointBuffer());
    constexpr auto kMax = static_cast<std::int16_t>(TDataBuffer::kMaxCoordinate);
    const std::vector<TPenPoint> expected{{100, kMax}, {0, 200}, {kMax, 0}, {kMax, 300}, {200, 0}, kEndOfStroke};
    EXPECT_EQ(points, expected);
}

TEST(TDataBuffer, ADotAtTheEdgeIsLengthenedWithoutWrappingAround) {
    TDataBuffer buffer;
    buffer.SetSingleChar(true);
    Write(buffer, {{16000, 16380}, {16300, 16380}});
    Write(buffer, {{16382, 16382}, {16383, 16383}});
    ASSERT_TRUE(buffer.Finish());
    const auto points = PointArray(buffer, 0);
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[5], (TPenPoint{TDataBuffer::kMaxCoordinate, TDataBuffer::kMaxCoordinate}));
}
