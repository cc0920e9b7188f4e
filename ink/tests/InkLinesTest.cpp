/*
 * Checks reading handwriting samples from text lines and laying them out as dense strokes in a row
 * of cells.
 */
#include "ink/InkLines.h"
#include "recog/SampleLayout.h"

#include <gtest/gtest.h>

using namespace scribo;

TEST(InkLines, ParsesSamplesAndSkipsWhatIsNotOne) {
    // Tabs separate label, strokes and source; semicolons separate strokes and spaces separate
    // points. The trailing carriage return must not end up in the source.
    const auto sample = ParseInkLine("丁\t200,253 786,210;523,280 500,893\tset/s1\r");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->Label, "丁");
    EXPECT_EQ(sample->Source, "set/s1");
    ASSERT_EQ(sample->Strokes.size(), 2u);
    EXPECT_EQ(sample->Strokes[1], (InkStroke{{523, 280}, {500, 893}}));

    const auto unsourced = ParseInkLine("一\t210,493 853,453");
    ASSERT_TRUE(unsourced) << "the source is optional";
    EXPECT_EQ(unsourced->Strokes.size(), 1u);

    // One malformed point or empty stroke rejects the whole line, as does an empty label.
    for (const char* line : {"", "x\t", "# comment\t1,2", "x\t1,2 3", "x\t1,2;;3,4", "x\t1,2a", "\t1,2", "x"}) {
        EXPECT_FALSE(ParseInkLine(line)) << line;
    }
    EXPECT_FALSE(ReadInkLines("/nonexistent/file.ink.tsv"));
}

TEST(SampleLayout, PlacesSamplesInCellsAndSamplesStrokesDensely) {
    const InkSample bar{"一", {{{0, 0}, {100, 0}}}, ""};
    const InkSample post{"丨", {{{100, 0}, {100, 100}}}, ""};
    // The second cell starts at 60, so its frame begins at 70 and x = 100 maps to 70 + 40 = 110.
    const std::vector<PlacedStroke> strokes = LayOutSideBySide({&bar, &post}, 60, 5, {0, 200});

    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].Sample, 0);
    EXPECT_EQ(strokes[1].Sample, 1);
    // Cell 60, margin 10: the frame of 100 maps onto 40 units.
    EXPECT_EQ(strokes[0].Points.front(), (InkPoint{10, 210}));
    EXPECT_EQ(strokes[0].Points.back(), (InkPoint{50, 210}));
    // Eight steps and both end points.
    EXPECT_EQ(strokes[0].Points.size(), 9u); // 40 units in steps of 5
    EXPECT_EQ(strokes[1].Points.front(), (InkPoint{110, 210}));
    EXPECT_EQ(strokes[1].Points.back(), (InkPoint{110, 250}));
}
