/*
 * Exercises the shared list behaviour of the buffers through points and strokes: errors, growth,
 * memory layout, deletion and a change of element width. Elements lie one after another as 16-bit
 * words, so the tests look at Words and Width as well as at the typed accessors. SetCount changes
 * how many elements are in use and keeps the block when it shrinks, while Clear gives the block
 * up.
 */
#include "ink/EListError.h"
#include "ink/TPointBuffer.h"
#include "ink/TStrokeBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace scribo;

namespace {

// Leaves (1, 10), (2, 20) and (3, 30), which the tests can tell apart after elements have moved.
void AddThreePoints(TPointBuffer& buffer) {
    for (int i = 1; i <= 3; ++i) {
        buffer.AddPoint(PackPoint(i, 10 * i));
    }
}

// Each action runs on a fresh buffer of three points, and value is the rejected number that the
// error must carry.
struct ErrorCase {
    const char* what;
    std::function<void(TPointBuffer&)> action;
    std::string message;
    int value;
};

} // namespace

TEST(TMyBuffer, MisuseRaisesListErrorNamingTheNumber) {
    TBufferElement element;
    element.Size = 2;
    // With three elements, index 3 is the first invalid one. 0x8000000 is 134217728, the number
    // that appears in the messages.
    const ErrorCase cases[] = {
        {"delete past end", [](TPointBuffer& b) { b.Delete(3); }, "List index out of bounds (3)", 3},
        {"delete negative", [](TPointBuffer& b) { b.Delete(-1); }, "List index out of bounds (-1)", -1},
        {"get past end", [&](TPointBuffer& b) { b.Get(7, element); }, "List index out of bounds (7)", 7},
        {"put past end", [&](TPointBuffer& b) { b.Put(3, element); }, "List index out of bounds (3)", 3},
        {"point past end", [](TPointBuffer& b) { b.GetPoint(4); }, "List index out of bounds (4)", 4},
        {"capacity below count", [](TPointBuffer& b) { b.SetCapacity(2); }, "List capacity out of bounds (2)", 2},
        {"capacity too large", [](TPointBuffer& b) { b.SetCapacity(0x8000000); },
         "List capacity out of bounds (134217728)", 0x8000000},
        {"count negative", [](TPointBuffer& b) { b.SetCount(-5); }, "List count out of bounds (-5)", -5},
        {"count too large", [](TPointBuffer& b) { b.SetCount(0x8000000); }, "List count out of bounds (134217728)",
         0x8000000},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPointBuffer buffer;
        AddThreePoints(buffer);
        try {
            c.action(buffer);
            // Reached only if the action returned normally.
            ADD_FAILURE() << "no error raised";
        } catch (const EListError& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.Value(), c.value);
        }
        EXPECT_EQ(buffer.Count(), 3); // nothing changed on the way out
    }
}

TEST(TMyBuffer, ListErrorIsShownLikeEveryOtherSystemError) {
    TPointBuffer buffer;
    EXPECT_THROW(buffer.Delete(0), scribo::Exception);
}

TEST(TMyBuffer, GrowsGeometricallyAndKeepsItsBlockWhenEmptied) {
    TPointBuffer buffer;
    for (int i = 0; i < 33; ++i) {
        // Adding returns the index of the new element.
        EXPECT_EQ(buffer.AddPoint(PackPoint(i, i)), i);
    }
    EXPECT_EQ(buffer.Capacity(), 64);
    // Kept to compare later: the same address shows that refilling after SetCount(0) used the same
    // block.
    const std::int16_t* block = buffer.Words();

    buffer.SetCount(0);
    for (int i = 0; i < 64; ++i) {
        buffer.AddPoint(PackPoint(i, i));
    }
    EXPECT_EQ(buffer.Capacity(), 64);
    EXPECT_EQ(buffer.Words(), block);

    buffer.Clear();
    EXPECT_EQ(buffer.Capacity(), 0);
    // Unlike SetCount(0), Clear must leave neither capacity nor block.
    EXPECT_EQ(buffer.Words(), nullptr);

    // A hundred thousand points are copied a handful of times, not three thousand.
    int growths = 0;
    for (int i = 0; i < 100'000; ++i) {
        const int before = buffer.Capacity();
        buffer.AddPoint(PackPoint(i, i));
        // The comparison counts as 1 whenever the capacity has changed.
        growths += buffer.Capacity() != before;
    }
    // Doubling from 1 passes 100'000 after 17 steps, at 131'072, which is within both limits.
    EXPECT_LE(growths, 20);
    EXPECT_LE(buffer.Capacity(), 200'000);
}

TEST(TMyBuffer, ElementsLieInOneBlockAtTheirWidth) {
    TPointBuffer points;
    points.AddPoint(PackPoint(-3, 700));
    points.AddPoint(PackPoint(1024, -1));
    EXPECT_EQ(points.Width(), 2);
    EXPECT_EQ(points.Words()[0], -3);
    EXPECT_EQ(points.Words()[1], 700);
    EXPECT_EQ(points.Words()[2], 1024);
    // 700 is 0x02BC, and -3 as a 16-bit word is 0xFFFD.
    EXPECT_EQ(points.GetPoint(0), 0x02BCFFFDu); // X in the low half, Y in the high half

    TStrokeBuffer strokes;
    strokes.AddStroke({1, 2, {3, 4, 5, 6}});
    strokes.AddStroke({7, 8, {9, 10, 11, 12}});
    // 70'000 does not fit into 16 bits: it is stored as 4464 and 1, since 65'536 + 4464 makes
    // 70'000. Together with -2 this checks that both words and the sign survive.
    strokes.AddStroke({70'000, -2, {9, 10, 11, 12}});
    // Indices take two words each, low word first, then the box.
    EXPECT_EQ(strokes.Width(), 8);
    const std::vector<std::int16_t> first(strokes.Words(), strokes.Words() + 8);
    EXPECT_EQ(first, (std::vector<std::int16_t>{1, 0, 2, 0, 3, 4, 5, 6}));
    EXPECT_EQ(strokes.GetStroke(1), (TStrokeRecord{7, 8, {9, 10, 11, 12}}));
    EXPECT_EQ(strokes.GetStroke(2), (TStrokeRecord{70'000, -2, {9, 10, 11, 12}}));
}

TEST(TMyBuffer, DeleteClosesTheGapAndSetCountFillsWithZeros) {
    TPointBuffer buffer;
    AddThreePoints(buffer);
    buffer.Delete(0);
    EXPECT_EQ(buffer.Count(), 2);
    EXPECT_EQ(buffer.GetPoint(0), PackPoint(2, 20));
    EXPECT_EQ(buffer.GetPoint(1), PackPoint(3, 30));

    // Shrinking leaves the words of (3, 30) behind in the block, so growing again has to clear
    // them.
    buffer.SetCount(1);
    buffer.SetCount(40);
    // SetCount makes room for exactly the count asked for, whereas adding point by point grows in
    // larger steps.
    EXPECT_EQ(buffer.Capacity(), 40);
    EXPECT_EQ(buffer.GetPoint(0), PackPoint(2, 20));
    for (int i = 1; i < 40; ++i) {
        EXPECT_EQ(buffer.GetPoint(i), 0u) << i;
    }
}

// Mixing element sizes is no use the system makes, but must not write past the block.
TEST(TMyBuffer, WiderElementLaysTheBlockOutAgain) {
    TPointBuffer buffer;
    for (int i = 0; i < 40; ++i) {
        buffer.AddPoint(PackPoint(i, -i));
    }
    // Three times as wide as a point, so the 40 elements already there have to be moved apart
    // before this one is written.
    TBufferElement wide;
    wide.Size = 6;
    wide.Data = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(buffer.Add(wide), 40);

    EXPECT_EQ(buffer.Width(), 6);
    for (int i = 0; i < 40; ++i) {
        // Each older element keeps its own two words at the start of its wider slot.
        EXPECT_EQ(buffer.GetPoint(i), PackPoint(i, -i)) << i;
    }
    TBufferElement read;
    buffer.Get(40, read);
    EXPECT_EQ(read.Data, wide.Data);
}
