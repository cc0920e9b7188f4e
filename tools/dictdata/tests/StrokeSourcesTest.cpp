/*
 * Tests the sources that stroke shapes come from and the library that chooses among them. Each
 * parser is first given short literals whose results can be worked out by hand, then the installed
 * data is loaded and spot-checked. The final test asks StrokeLibrary which source supplied
 * particular characters, including one that has none.
 */
#include "tools/dictdata/ClassTable.h"
#include "tools/dictdata/HanziWriterData.h"
#include "tools/dictdata/HersheyFont.h"
#include "tools/dictdata/StrokeLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace scribo::dictdata;

namespace {

TEST(HanziWriterData, TurnsMediansIntoScreenStrokes) {
    // The sample has one outline but two medians, and two strokes must come out, so the outlines
    // play no part.
    const auto strokes = ParseHanziWriterMedians(
        R"({"strokes": ["M 1 2 Z"], "medians": [[[121, 393], [920, 401]], [[500, 780], [500.5, -60], [1100, -200]]]})");
    ASSERT_TRUE(strokes.has_value());
    ASSERT_EQ(strokes->size(), 2u);
    // The new y is 900 minus the old one: 900 - 393 = 507 and 900 - 401 = 499. In the second
    // stroke -200 becomes 1100, which is then pulled back to 1023.
    EXPECT_EQ((*strokes)[0], (InkStroke{{121, 507}, {920, 499}}));
    // y up becomes y down; what lies outside the box is pulled onto its edge.
    EXPECT_EQ((*strokes)[1], (InkStroke{{500, 120}, {500, 960}, {1023, 1023}}));
}

TEST(HanziWriterData, RejectsFilesWithoutUsableMedians) {
    // The cases are no medians at all, an empty list, a point with a single coordinate, unclosed
    // brackets, and a minus sign without digits.
    for (const char* json : {R"({"strokes": []})", R"({"medians": []})", R"({"medians": [[[1, 2], [3]]]})",
                             R"({"medians": [[[1, 2]] )", R"({"medians": [[[-, 2]]]})"})
        EXPECT_FALSE(ParseHanziWriterMedians(json).has_value()) << json;
}

TEST(HanziWriterData, ReadsTheInstalledPackage) {
    const HanziWriterData data(DataPaths::Default().hanziWriterFolder);
    // An exact count for the installed package, so replacing the data with another edition means
    // updating it.
    EXPECT_EQ(data.Characters().size(), 9574u);
    const auto shi = data.StrokesOf(U'十');
    ASSERT_TRUE(shi.has_value());
    ASSERT_EQ(shi->size(), 2u);
    // 十: the horizontal first, left to right; then the vertical, top to bottom.
    EXPECT_LT((*shi)[0].front().X, (*shi)[0].back().X);
    EXPECT_LT((*shi)[1].front().Y, (*shi)[1].back().Y);
    EXPECT_FALSE(data.StrokesOf(U'A').has_value());
}

// Two glyphs: "!" with a pen lift, and one that continues on a second line.
constexpr const char* kTinyFont = "12345  6JZNFNM RVFVM\n"
                                  "12346  9JZNFNM RVFVMRRSS\n"
                                  "UU\n";

TEST(HersheyFont, ParsesRecordsPenLiftsAndContinuationLines) {
    // Coordinates are letters counted from R as zero, so JZ gives the sides -8 and 8, and NF gives
    // the point (-4, -12). A space followed by R lifts the pen. The number before the data counts
    // letter pairs, including the sides and pen lifts: six in the first record.
    const auto font = HersheyFont::Parse(kTinyFont);
    ASSERT_TRUE(font.has_value());
    ASSERT_EQ(font->GlyphCount(), 2u);
    // Glyphs are assigned to characters by their place in the file, starting at the space; the
    // record number 12345 plays no part.
    const auto* first = font->GlyphOf(' ');
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->left, -8);
    EXPECT_EQ(first->right, 8);
    EXPECT_EQ(first->strokes, (Strokes{{{-4, -12}, {-4, -5}}, {{4, -12}, {4, -5}}}));
    const auto* second = font->GlyphOf('!');
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->strokes.size(), 2u);
    // The ninth pair, UU, stands on the next line and becomes the last point (3, 3).
    EXPECT_EQ(second->strokes[1], (InkStroke{{4, -12}, {4, -5}, {0, 0}, {1, 1}, {3, 3}}));
    EXPECT_EQ(font->GlyphOf('"'), nullptr);
}

TEST(HersheyFont, RejectsTruncatedRecords) {
    // The record announces nine pairs but holds only six. The next one has no readable count, and
    // the last input is empty.
    EXPECT_FALSE(HersheyFont::Parse("12345  9JZNFNM RVFVM\n").has_value());
    EXPECT_FALSE(HersheyFont::Parse("12345 xxJZNF\n").has_value());
    EXPECT_FALSE(HersheyFont::Parse("").has_value());
}

// How the letters of the installed font come out: stroke count, and where the first stroke
// starts and ends relative to each other.
struct WritingCase {
    char letter;
    std::size_t strokes;
    // y grows downwards, so Downwards means that y increases from the first point to the second.
    // UpThenDown also requires the last point to lie below the second.
    enum { Across, Downwards, UpThenDown, Any } firstStroke;
};

TEST(HersheyFont, LettersAreWrittenInHandwritingOrder) {
    const auto font = HersheyFont::Load(DataPaths::Default().hersheyFont);
    ASSERT_TRUE(font.has_value());
    const WritingCase cases[] = {
        {'T', 2, WritingCase::Across}, // the bar before the stem
        {'+', 2, WritingCase::Across},     {'E', 4, WritingCase::Downwards},
        {'i', 2, WritingCase::Downwards}, // the stem before the dot
        {'A', 2, WritingCase::UpThenDown}, {'V', 1, WritingCase::Downwards},
        {'L', 1, WritingCase::Downwards},  {'Z', 1, WritingCase::Across},
        {'7', 1, WritingCase::Across},     {'N', 2, WritingCase::Downwards},
        {'[', 1, WritingCase::Across},     {'~', 1, WritingCase::Any},
    };
    for (const auto& c : cases) {
        // The glyph pointer is dereferenced untested, so every letter in cases must exist in the
        // font.
        const auto strokes = HandwritingStrokes(c.letter, *font->GlyphOf(c.letter));
        ASSERT_EQ(strokes.size(), c.strokes) << c.letter;
        const auto& first = strokes.front();
        // Only the first two points decide the direction, so a first stroke needs at least two.
        const InkPoint a = first.front(), b = first[1];
        switch (c.firstStroke) {
        case WritingCase::Across: EXPECT_GT(std::abs(a.X - b.X), std::abs(a.Y - b.Y)) << c.letter; break;
        case WritingCase::Downwards: EXPECT_LT(a.Y, b.Y) << c.letter; break;
        case WritingCase::UpThenDown:
            EXPECT_GT(a.Y, b.Y) << c.letter;
            EXPECT_GT(first.back().Y, b.Y) << c.letter;
            break;
        case WritingCase::Any: break;
        }
        // Every point must lie inside the box, whatever the size of the glyph in font units.
        for (const auto& stroke : strokes)
            for (const auto& p : stroke) {
                EXPECT_GE(p.X, 0);
                EXPECT_LT(p.X, kBoxSize);
                EXPECT_GE(p.Y, 0);
                EXPECT_LT(p.Y, kBoxSize);
            }
    }
}

TEST(StrokeLibrary, TakesHandMadeThenHersheyThenHanziWriter) {
    const auto library = StrokeLibrary::Load(DataPaths::Default());
    EXPECT_EQ(library.SourceOf(U'￥'), StrokeLibrary::Source::HandMade);
    EXPECT_EQ(library.SourceOf(U'。'), StrokeLibrary::Source::HandMade);
    EXPECT_EQ(library.SourceOf(U'Ａ'), StrokeLibrary::Source::Hershey);
    EXPECT_EQ(library.SourceOf(U'？'), StrokeLibrary::Source::Hershey);
    EXPECT_EQ(library.SourceOf(U'中'), StrokeLibrary::Source::HanziWriter);
    // 〇 is in none of the sources, so the library reports None and returns no strokes.
    EXPECT_EQ(library.SourceOf(U'〇'), StrokeLibrary::Source::None);
    EXPECT_FALSE(library.StrokesOf(U'〇').has_value());
    const auto a = library.StrokesOf(U'Ａ');
    ASSERT_TRUE(a.has_value());
    // The full-width letter has the same two strokes as the plain A in the handwriting test.
    EXPECT_EQ(a->size(), 2u);
    for (char32_t c : std::u32string_view(kChinesePunctuation)) EXPECT_TRUE(library.Has(c)) << static_cast<unsigned>(c);
}

} // namespace
