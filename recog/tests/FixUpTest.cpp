/*
 * Checks the corrections made to candidate texts after recognition: dropping bare radicals,
 * swapping one pair of look-alikes, joining two halves of a character, and choosing between
 * letters, digits and marks by size. Cases are written in UTF-8, turned into GBK, changed in place
 * by the fix and compared with the expected text. A result is one string per written piece, its
 * candidates packed end to end with the best first, so order matters as much as content. The Latin
 * cases also need one ink box per result, at the same index.
 */
#include "engine/Glyphex.h"
#include "recog/LatinLineFix.h"
#include "recog/TDeleteBuShou.h"
#include "recog/TSpecialReplace.h"
#include "recog/TwoPieceFix.h"
#include "recog/tests/GbkText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::G;

namespace {

TEST(DeleteBuShou, KnowsTheFortyTwoRadicalsAsDistinctGbkCharacters) {
    TDeleteBuShou fix;
    const auto& radicals = fix.Radicals();
    // The size is asserted, not just expected, because front() and back() below must not run on an
    // empty list.
    ASSERT_EQ(radicals.size(), 42u);
    EXPECT_EQ(std::set<std::string>(radicals.begin(), radicals.end()).size(), 42u);
    for (const std::string& r : radicals) {
        EXPECT_TRUE(platform::IsLeadByte(r[0])) << platform::GbkToUtf8(r);
        // These three bytes are U+FFFD in UTF-8, the replacement character, so a radical whose
        // bytes did not decode would show up here.
        EXPECT_NE(platform::GbkToUtf8(r), "\xEF\xBF\xBD");
    }
    EXPECT_EQ(radicals.front(), G("疒"));
    EXPECT_EQ(radicals.back(), G("彳"));
}

TEST(DeleteBuShou, RemovesRadicalsAndKeepsEverythingElse) {
    // A list made up of radicals alone ends up empty, so code that runs after this fix has to cope
    // with an empty text.
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"你亻们氵", "你们"},
        {"扌打灬", "打"},
        {"忄", ""},
        {"他她它", "他她它"},
    };
    TDeleteBuShou fix;
    for (const auto& c : cases) {
        std::string text = G(c.In);
        fix.Fix(text);
        EXPECT_EQ(text, G(c.Out)) << c.In;
    }
}

TEST(DeleteBuShou, StepsByTwoBytesFromTheStart) {
    // After a single-byte candidate the pairs no longer line up with the characters.
    TDeleteBuShou fix;
    // Three bytes, read in pairs from offset 0: the first pair is "1" with the lead byte of 亻, and
    // its trail byte is left over, so no pair ever equals the radical.
    std::string text = "1" + G("亻");
    fix.Fix(text);
    EXPECT_EQ(text, "1" + G("亻"));
}

TEST(SpecialReplace, PutsLaiBeforeLei) {
    TSpecialReplace fix;
    std::string swapped = G("耒来末");
    fix.Fix(swapped);
    EXPECT_EQ(swapped, G("来耒末"));

    // In 耒未来 the 来 does follow 耒, but 未 stands between them: only direct neighbours change places.
    for (const char* unchanged : {"来耒末", "耒未来", "耒"}) {
        std::string text = G(unchanged);
        fix.Fix(text);
        EXPECT_EQ(text, G(unchanged)) << unchanged;
    }
}

struct TwoPieceCase {
    std::vector<const char*> In;
    std::vector<const char*> Out;
};

TEST(TwoPieceFix, JoinsTheTwoHalvesOfBa) {
    // The position sums count bytes from 1 within one piece's list, two bytes to a candidate: the
    // first starts at 1, the second at 3, the third at 5. So 睐 in second place still joins, while
    // in third place it is past 4 by itself.
    const TwoPieceCase cases[] = {
        {{"睐的", "了子"}, {"八"}},
        {{"的睐", "子了"}, {"八"}},                   // second candidates
        {{"厂的", "睐"}, {"八"}},                     // either half may read either way
        {{"睐厂", "了"}, {"八"}},                     // position sum 1 + 3 = 4
        {{"你", "睐的", "了子"}, {"你", "八"}},       // only the last two
        {{"睐的的厂", "了子"}, {"睐的的厂", "了子"}}, // 厂 as third candidate: 1 + 7 > 4
        {{"的的睐", "了子"}, {"的的睐", "了子"}},
        {{"睐的", "子子了"}, {"睐的", "子子了"}},
        {{"睐的"}, {"睐的"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> results;
        for (const char* s : c.In) results.push_back(G(s));
        std::vector<std::string> expected;
        for (const char* s : c.Out) expected.push_back(G(s));
        ApplyTwoPieceFix(results);
        EXPECT_EQ(results, expected) << c.In.front() << " ... " << c.In.back();
    }
}

// A line's pieces: each one's candidates as the engine gave them and the height of its ink
// (capitals 600 high, small letters about 350, as a hand writes them).
struct LatinLineCase {
    const char* What;
    std::vector<std::pair<const char*, int>> Pieces;
    std::uint16_t Range;
    const char* Firsts; // the first candidate of each piece afterwards
};

// A lead byte means the candidate takes two bytes, otherwise one. Empty results add nothing, so a
// piece that lost its candidates makes the string shorter.
std::string Firsts(const std::vector<std::string>& results) {
    std::string firsts;
    for (const std::string& r : results)
        if (!r.empty()) firsts += platform::GbkToUtf8(r.substr(0, platform::IsLeadByte(r[0]) ? 2 : 1));
    return firsts;
}

constexpr std::uint16_t kAll = GLYPHEX_RANGE_ALL_GROUPS;
constexpr std::uint16_t kNoDigits = kAll & ~GLYPHEX_RANGE_DIGITS;

TEST(LatinLineFix, TellsLettersAndDigitsApartBySizeAndNeighbours) {
    // The same candidates recur with different heights or neighbours, so list order alone cannot
    // give the answers. In the last pair with ○〇, the range limits only what the fix may add: １
    // stays first even without digits, but ０ is not brought in.
    const LatinLineCase cases[] = {
        {"Hello: a bar among small letters is l, a small circle o",
         {{"Ｈ", 600}, {"ｅ", 350}, {"Ｉｌ１", 600}, {"１ｌＩ", 590}, {"○．ｏＯ０", 340}},
         kAll,
         "Ｈｅｌｌｏ"},
        {"ok?: a small circle is no full stop", {{"．ｏＯ０", 350}, {"ｋ", 600}, {"？", 580}}, kAll, "ｏｋ？"},
        {"a full stop stays one", {{"ｏ", 350}, {"ｋ", 600}, {"．ｏ", 40}}, kAll, "ｏｋ．"},
        {"a mark as high as the digits beside it is a digit",
         {{"２", 600}, {"０", 600}, {"２", 600}, {"｀６ｃ", 600}},
         kAll,
         "２０２６"},
        {"but a small one stays a mark", {{"１", 600}, {"，６", 100}, {"２", 600}}, kAll, "１，２"},
        {"2026: a circle among digits is 0",
         {{"２", 600}, {"○Ｏ０ｏ", 610}, {"２", 600}, {"６", 590}},
         kAll,
         "２０２６"},
        {"HI: a bar in a line of capitals is I", {{"Ｈ", 600}, {"ｌＩ１", 600}}, kAll, "ＨＩ"},
        {"but in a line with small letters l", {{"Ｉｌ１", 600}, {"Ｈ", 600}, {"ｋ", 600}}, kAll, "ｌＨｋ"},
        {"a circle as high as the capitals is O", {{"ＮＯ", 600}, {"ｏＯ０", 600}}, kAll, "ＮＯ"},
        {"letters alike in both cases take their case from their height",
         {{"ｓＳ", 600}, {"Ｕｕ", 360}, {"ｎ", 350}, {"Ｃｃ", 340}},
         kAll,
         "Ｓｕｎｃ"},
        {"nothing beside them but circles and bars: digits", {{"Ｉｌ１", 600}, {"ＯｏＯ", 600}}, kAll, "１０"},
        {"unless a circle is small: letters", {{"１ｌ", 600}, {"○ｏ", 350}}, kAll, "ｌｏ"},
        {"beside Chinese a circle stays what it was read", {{"中", 600}, {"○０", 600}, {"国", 600}}, kAll, "中○国"},
        {"a digit the engine did not offer is put first", {{"１", 600}, {"○〇", 600}}, kAll, "１０"},
        {"but only when the range holds it", {{"１", 600}, {"○〇", 600}}, kNoDigits, "１○"},
        {"a line of one is left as read", {{"○ｏ", 350}}, kAll, "○"},
    };
    for (const LatinLineCase& c : cases) {
        std::vector<std::string> results;
        std::vector<TInkBox> boxes;
        int left = 0;
        for (const auto& [candidates, height] : c.Pieces) {
            results.push_back(G(candidates));
            // Every box stands on the same base line, 700, so only height tells pieces apart: 600
            // high gives a top of 100, 350 a top of 350. Boxes are 300 wide and start 400 apart,
            // leaving gaps of 100.
            boxes.push_back({static_cast<std::int16_t>(left), static_cast<std::int16_t>(700 - height),
                             static_cast<std::int16_t>(left + 300), 700});
            left += 400;
        }
        ApplyLatinLineFix(results, boxes, c.Range);
        EXPECT_EQ(Firsts(results), c.Firsts) << c.What;
    }
}

TEST(LatinLineFix, MovesTheChosenCandidateFirstAndKeepsTheRest) {
    std::vector<std::string> results{G("ｅ"), G("○．ｏＯ０")};
    ApplyLatinLineFix(results, {{0, 350, 300, 700}, {400, 360, 700, 700}}, kAll);
    // ｏ is taken out of third place and put in front, and the others keep their order; swapping it
    // with ○ would give ｏ．○Ｏ０ instead. The table above compares first candidates only and could
    // not tell the two apart.
    EXPECT_EQ(results.back(), G("ｏ○．Ｏ０"));
}

} // namespace
