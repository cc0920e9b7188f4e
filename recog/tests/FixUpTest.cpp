#include "recog/TDeleteBuShou.h"
#include "recog/TSpecialReplace.h"
#include "recog/TwoPieceFix.h"
#include "recog/tests/GbkText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace scribo;
using scribo::testing::G;

namespace {

TEST(DeleteBuShou, KnowsTheFortyTwoRadicalsAsDistinctGbkCharacters) {
    TDeleteBuShou fix;
    const auto& radicals = fix.Radicals();
    ASSERT_EQ(radicals.size(), 42u);
    EXPECT_EQ(std::set<std::string>(radicals.begin(), radicals.end()).size(), 42u);
    for (const std::string& r : radicals) {
        EXPECT_TRUE(platform::IsLeadByte(r[0])) << platform::GbkToUtf8(r);
        EXPECT_NE(platform::GbkToUtf8(r), "\xEF\xBF\xBD");
    }
    EXPECT_EQ(radicals.front(), G("疒"));
    EXPECT_EQ(radicals.back(), G("彳"));
}

TEST(DeleteBuShou, RemovesRadicalsAndKeepsEverythingElse) {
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
    std::string text = "1" + G("亻");
    fix.Fix(text);
    EXPECT_EQ(text, "1" + G("亻"));
}

TEST(SpecialReplace, PutsLaiBeforeLei) {
    TSpecialReplace fix;
    std::string swapped = G("耒来末");
    fix.Fix(swapped);
    EXPECT_EQ(swapped, G("来耒末"));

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

} // namespace
