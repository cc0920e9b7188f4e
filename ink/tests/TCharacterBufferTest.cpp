/*
 * Covers merging neighbouring characters and the measures taken from their boxes: the distance
 * between centres and the area. Box values run left, top, right, bottom.
 */
#include "ink/TCharacterBuffer.h"

#include <gtest/gtest.h>

using namespace scribo;

namespace {

// One character per box, stroke i for box i.
void AddCharacters(TCharacterBuffer& buffer, std::initializer_list<TInkBox> boxes) {
    std::int16_t stroke = 0;
    for (const TInkBox& box : boxes) {
        buffer.AddCharacter({stroke, stroke, box});
        ++stroke;
    }
}

} // namespace

TEST(TCharacterBuffer, MergeWithNextJoinsStrokesAndBoxes) {
    TCharacterBuffer buffer;
    AddCharacters(buffer, {{0, 50, 100, 150}, {80, 10, 200, 120}, {300, 0, 400, 100}});
    buffer.MergeWithNext(0);
    ASSERT_EQ(buffer.Count(), 2);
    // The stroke range runs from the first of one to the last of the other, and the box is the
    // union of both: top 10 comes from the second, bottom 150 from the first.
    EXPECT_EQ(buffer.GetCharacter(0), (TCharRecord{0, 1, {0, 10, 200, 150}}));
    EXPECT_EQ(buffer.GetCharacter(1), (TCharRecord{2, 2, {300, 0, 400, 100}}));

    buffer.MergeWithNext(1); // the last one has nothing after it
    buffer.MergeWithNext(5);
    EXPECT_EQ(buffer.Count(), 2);
    EXPECT_EQ(buffer.GetCharacter(1), (TCharRecord{2, 2, {300, 0, 400, 100}}));
}

TEST(TCharacterBuffer, CentreDistanceTruncatesCentresAndRoundsTheDistance) {
    // Centres (1, 1) [3 div 2], (-1, 0) [-3 div 2 truncates towards zero] and (4, 3).
    TCharacterBuffer buffer;
    AddCharacters(buffer, {{0, 0, 3, 3}, {-3, 0, 0, 0}, {4, 3, 4, 3}});
    // Rounding -1.5 down to -2 would give sqrt(10) and a distance of 3, so this value also checks
    // the truncation.
    EXPECT_EQ(buffer.CentreDistance(0, 1), 2); // sqrt(5) = 2.24
    EXPECT_EQ(buffer.CentreDistance(1, 2), 6); // sqrt(34) = 5.83
    EXPECT_EQ(buffer.CentreDistance(2, 2), 0);
    // An index outside the buffer gives -1, not an error.
    EXPECT_EQ(buffer.CentreDistance(0, 3), -1);
    EXPECT_EQ(buffer.CentreDistance(3, 0), -1);
}

TEST(TCharacterBuffer, AreaIsNeverZero) {
    TCharacterBuffer buffer;
    AddCharacters(buffer, {{10, 10, 10, 90}, {0, 0, 30, 20}, {5, 5, 5, 5}});
    // Zero width times a height of 80 would be 0; the result is raised to 1.
    EXPECT_EQ(buffer.Area(0), 1);
    EXPECT_EQ(buffer.Area(1), 600);
    EXPECT_EQ(buffer.Area(2), 1);
    EXPECT_EQ(buffer.MaxArea(), 600);
    // Only a buffer without characters gives 0.
    EXPECT_EQ(TCharacterBuffer().MaxArea(), 0);
}
