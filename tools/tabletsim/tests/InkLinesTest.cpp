/*
 * Checks that ParseInkLine splits a tab-separated line into its label and strokes, and refuses
 * malformed ones.
 */
#include "tools/tabletsim/InkLines.h"

#include <gtest/gtest.h>

namespace scribo::tabletsim {
namespace {

TEST(InkLines, ParsesStrokesAndSkipsCommentsAndMalformedLines) {
    InkSample s;
    ASSERT_TRUE(ParseInkLine("丁\t200,253 786,210;523,280 500,893\tsrc", s));
    EXPECT_EQ(s.label, "丁");
    ASSERT_EQ(s.strokes.size(), 2u);
    EXPECT_EQ(s.strokes[1].back().y, 893);
    ASSERT_TRUE(ParseInkLine("一\t210,493 853,453", s)) << "the source is optional";
    // The same sample is passed in again, so one stroke rather than three shows that the earlier
    // strokes were replaced.
    EXPECT_EQ(s.strokes.size(), 1u);
    for (const char* bad : {"# comment", "", "x\t", "x\t1,2 3", "x\t1,2;;3,4", "x\t1,a", "\t1,2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseInkLine(bad, s));
    }
}

} // namespace
} // namespace scribo::tabletsim
