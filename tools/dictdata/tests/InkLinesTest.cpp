/*
 * Tests the ink text format, in which tabs separate label, strokes and source, semicolons separate
 * strokes, and spaces separate points.
 */
#include "tools/dictdata/InkLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace scribo::dictdata;

namespace {

TEST(InkLines, ParsesAndFormatsOneSample) {
    const std::string line = "丁\t200,253 786,210;523,280 500,893 416,836\tset/s1";
    const auto sample = ParseInkLine(line);
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->label, "丁");
    EXPECT_EQ(sample->strokes, (Strokes{{{200, 253}, {786, 210}}, {{523, 280}, {500, 893}, {416, 836}}}));
    EXPECT_EQ(sample->source, "set/s1");
    // Formatting the parsed sample must give back exactly the input line.
    EXPECT_EQ(FormatInkLine(*sample), line);
}

TEST(InkLines, SkipsCommentsAndRejectsMalformedLines) {
    const char* nothing[] = {
        "", "# comment", "   ", "\t1,2\tsrc", "a\t1,2 3\tsrc", "a\t1,2;;3,4\tsrc", "a\tx,1\tsrc", "a\t1,2 3,4x\tsrc"};
    for (const char* line : nothing) EXPECT_FALSE(ParseInkLine(line).has_value()) << line;
    // The source field may be missing, a trailing CR is ignored, and negative coordinates are
    // accepted.
    const auto withoutSource = ParseInkLine("a\t1,2 -3,4\r");
    ASSERT_TRUE(withoutSource.has_value());
    EXPECT_EQ(withoutSource->strokes, (Strokes{{{1, 2}, {-3, 4}}}));
}

TEST(InkLines, ReadsAFileAndCountsWhatItSkipped) {
    const std::string path = ::testing::TempDir() + "ink_lines_test.ink.tsv";
    {
        // The inner scope closes the stream, so the text is written out before ReadInkFile opens
        // the file.
        std::ofstream out(path);
        out << "# header\n一\t1,2 3,4\ts\n\nbad line\n二\t1,1 9,1;1,5 9,5\ts\n";
    }
    const auto file = ReadInkFile(path);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->samples.size(), 2u);
    // Only "bad line" counts as malformed; the header comment and the blank line do not.
    EXPECT_EQ(file->malformedLines, 1);
    std::remove(path.c_str());
    // Once removed, the file must give nullopt, not an empty result.
    EXPECT_FALSE(ReadInkFile(path).has_value());
}

} // namespace
