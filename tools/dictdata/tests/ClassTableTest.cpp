/*
 * Tests the class table in two ways. One fixture builds it from the installed data, once for the
 * whole suite, and checks group sizes, fixed positions, codes and stroke flags. The plain tests
 * feed small in-memory inputs to BuildClassTable so that one ordering rule or flag shows by
 * itself. A character's class is its position in the table, so many expectations are about
 * indices.
 */
#include "tools/dictdata/ClassTable.h"

#include "tools/dictdata/GbkCharset.h"
#include "tools/dictdata/StrokeLibrary.h"

#include <gtest/gtest.h>

#include <set>

using namespace scribo::dictdata;

namespace {

// Built once from the installed data: the table the dictionary compiler will get.
class InstalledClassTable : public ::testing::Test {
protected:
    // The table is built from the library, so the library must be loaded first. Both are shared by
    // every test in the suite, so tests must only read them.
    static void SetUpTestSuite() {
        strokes_ = new StrokeLibrary(StrokeLibrary::Load(DataPaths::Default()));
        table_ = new std::vector<CharClass>(BuildClassTable(DataPaths::Default(), *strokes_));
    }
    static void TearDownTestSuite() {
        delete table_;
        delete strokes_;
    }
    // A linear search that gives -1 for an absent character. Most callers cast the result straight
    // to an index, so ask only for characters the table is known to hold.
    static int IndexOf(char32_t c) {
        for (std::size_t i = 0; i < table_->size(); ++i)
            if ((*table_)[i].unicode == c) return static_cast<int>(i);
        return -1;
    }
    static StrokeLibrary* strokes_;
    static std::vector<CharClass>* table_;
};
StrokeLibrary* InstalledClassTable::strokes_ = nullptr;
std::vector<CharClass>* InstalledClassTable::table_ = nullptr;

TEST_F(InstalledClassTable, HoldsEveryClassOnceWithItsGbkCode) {
    ASSERT_EQ(table_->size(), static_cast<std::size_t>(kClassCount));
    std::set<std::uint16_t> codes;
    for (const auto& c : *table_) {
        // insert reports false for a code already seen, which is how a duplicate class shows up.
        EXPECT_TRUE(codes.insert(c.code).second) << std::hex << c.code;
        EXPECT_EQ(GbkCharset::Instance().UnicodeOf(c.code), c.unicode);
        EXPECT_GE(FirstByte(c.code), 0x81); // double-byte only
        EXPECT_EQ(c.hasStrokes, strokes_->Has(c.unicode));
    }
}

TEST_F(InstalledClassTable, GroupsFollowOneAnotherWithTheirSizes) {
    // The counters are indexed by the numeric value of the group, so a group numbered 7 or more
    // would need a longer vector.
    std::vector<int> sizes(7, 0);
    int previous = 0;
    for (const auto& c : *table_) {
        const int group = static_cast<int>(c.group);
        // A group number may repeat or rise but never fall, so each group forms one unbroken
        // block.
        EXPECT_GE(group, previous);
        previous = group;
        ++sizes[static_cast<std::size_t>(group)];
    }
    EXPECT_EQ(sizes[0], 10);
    EXPECT_EQ(sizes[1], 26);
    EXPECT_EQ(sizes[2], 26);
    EXPECT_EQ(sizes[4], 3755 - 2); // level 1 without 一 and 乙, which are seeds
    // These positions follow from the sizes above: the digits fill 0 to 9, the capitals start at
    // 10, and the small letters at 10 + 26 = 36.
    EXPECT_EQ((*table_)[0].unicode, U'０');
    EXPECT_EQ((*table_)[10].unicode, U'Ａ');
    EXPECT_EQ((*table_)[36].unicode, U'ａ');
    EXPECT_EQ((*table_)[static_cast<std::size_t>(IndexOf(U'，'))].group, ClassGroup::Punctuation);
    EXPECT_EQ((*table_)[static_cast<std::size_t>(IndexOf(U'。'))].group, ClassGroup::Punctuation);
}

TEST_F(InstalledClassTable, SeedsAreOneStrokeCharactersOfTheRareSimplifiedGroup) {
    // Each seed pairs a fixed index with its character, so a change in the size or order of
    // earlier entries that moves a seed fails here.
    for (const auto& [index, c] : kSeedClasses) {
        const auto& entry = (*table_)[static_cast<std::size_t>(index)];
        EXPECT_EQ(entry.unicode, c) << index;
        EXPECT_EQ(entry.group, ClassGroup::SimplifiedRare) << index;
        const auto strokes = strokes_->StrokesOf(c);
        ASSERT_TRUE(strokes.has_value()) << index;
        EXPECT_EQ(strokes->size(), 1u) << index;
    }
}

TEST_F(InstalledClassTable, EveryDigitLetterAndPunctuationClassHasStrokes) {
    for (const auto& c : *table_) {
        // The comparison relies on the enum order, in which digits and letters come before
        // Punctuation.
        if (c.group <= ClassGroup::Punctuation) {
            EXPECT_TRUE(c.hasStrokes) << std::hex << c.code;
        }
    }
}

TEST_F(InstalledClassTable, TraditionalGroupStartsWithTheCommonestForms) {
    // Whichever of 國 and 這 comes first is taken as the start of the group; the entry just before
    // it must then still belong to the rare simplified characters.
    const int first = IndexOf(U'國') < IndexOf(U'這') ? IndexOf(U'國') : IndexOf(U'這');
    EXPECT_EQ((*table_)[static_cast<std::size_t>(first - 1)].group, ClassGroup::SimplifiedRare);
    for (char32_t c : std::u32string_view(U"這個們來說時國為")) { // 為 is a variant OpenCC only reverses
        EXPECT_EQ((*table_)[static_cast<std::size_t>(IndexOf(c))].group, ClassGroup::Traditional);
        // Being within 40 places of the start is enough, so small shifts in the frequency data do
        // not break the test.
        EXPECT_LT(IndexOf(c) - first, 40) << static_cast<unsigned>(c);
    }
    EXPECT_LT(IndexOf(U'們'), IndexOf(U'鬱'));
}

// Small inputs show the ordering rules themselves.
TEST(ClassTable, OrdersTraditionalFormsByTheirSimplifiedCounterparts) {
    const std::map<char32_t, std::vector<char32_t>> forms = {
        {U'这', {U'這'}}, {U'发', {U'發', U'髮'}}, {U'个', {U'個'}}, {U'干', {U'幹', U'乾', U'干'}}};
    ClassTableInputs inputs;
    inputs.hasStrokes = [](char32_t) { return true; };
    // With a second form counting half, the weights are 這 100, 發 80, 個 50, 髮 80 / 2 = 40 and 幹 1,
    // which gives the expected order below.
    inputs.frequency = {{U'这', 100}, {U'发', 80}, {U'个', 50}, {U'干', 1}};
    // The inputs hold only a pointer, so forms must outlive the BuildClassTable call.
    inputs.traditionalForms = &forms;
    const auto table = BuildClassTable(inputs);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kClassCount));
    // The index where the traditional group begins. It moves if any earlier group changes size.
    const std::size_t start = 7236;
    EXPECT_EQ(table[start - 1].group, ClassGroup::SimplifiedRare);
    // 髮 is the second form of 发 and counts half; 乾 is GB2312 and already a simplified class.
    const std::u32string expected = U"這發個髮幹";
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(table[start + i].unicode, expected[i]) << i;
}

TEST(ClassTable, MarksClassesWithoutStrokes) {
    ClassTableInputs inputs;
    // Only 中 is reported as lacking strokes, and the flag must agree with this callback for every
    // class. Frequencies and traditional forms keep their defaults.
    inputs.hasStrokes = [](char32_t c) { return c != U'中'; };
    const auto table = BuildClassTable(inputs);
    for (const auto& c : table) EXPECT_EQ(c.hasStrokes, c.unicode != U'中');
}

} // namespace
