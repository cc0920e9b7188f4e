/*
 * Checks the pinyin rules from both ends: the table shipped in the source tree must spell the
 * syllables of the double-pinyin layout, and a text with an unknown line must be refused.
 * ShippedRules parses the data file afresh and Spelled looks a key pair up in the result. The
 * codes that stand for syllables in symbol text are tested by themselves, without the table.
 */
#include "parlanto/PinyinRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace scribo {

namespace {

PinyinRules ShippedRules() {
    std::ifstream in(std::string(SCRIBO_SOURCE_DIR) + "/parlanto/data/pinyin.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto rules = ParsePinyinRules(text.str(), &error);
    EXPECT_TRUE(rules) << error;
    return rules.value_or(PinyinRules{});
}

// The first key is the low byte of the pair, so "xi" (0x78, 0x69) is looked up as 0x6978. A pair
// without an entry gives an empty string.
std::string Spelled(const PinyinRules& rules, const char keys[2]) {
    const auto pair =
        static_cast<std::uint16_t>(static_cast<unsigned char>(keys[0]) | (static_cast<unsigned char>(keys[1]) << 8));
    auto it = rules.KeyPairs.find(pair);
    return it == rules.KeyPairs.end() ? "" : rules.Syllables[it->second];
}

} // namespace

// Key pairs checked by hand against the published Microsoft double-pinyin layout.
TEST(PinyinRules, KeyPairsSpellTheMicrosoftDoublePinyinSyllables) {
    const auto rules = ShippedRules();
    const std::pair<const char*, const char*> cases[] = {
        {"xi", "xi"},   {"vd", "zhuang"}, {"id", "chuang"}, {"ud", "shuang"}, {"ld", "liang"},
        {"x;", "xing"}, {"oa", "a"},      {"oj", "an"},     {"or", "er"},     {"ob", "ou"},
        {"ly", "lv"},   {"lt", "lve"},    {"jt", "jue"},    {"go", "guo"},    {"lo", "luo"},
        {"wa", "wa"},   {"gw", "gua"},    {"xw", "xia"},    {"js", "jiong"},  {"hs", "hong"},
        {"yr", "yuan"}, {"vv", "zhui"},   {"gy", "guai"},   {"mq", "miu"},    {"sp", "sun"},
    };
    for (const auto& [keys, syllable] : cases) EXPECT_EQ(Spelled(rules, keys), syllable) << keys;
    EXPECT_EQ(Spelled(rules, "bx"), "bie");
    EXPECT_EQ(Spelled(rules, "bq"), ""); // no syllable "biu"
}

TEST(PinyinRules, SyllableCodesRoundTripAndAvoidSeparators) {
    // The range 0xA1 to 0xFE holds 94 values, so 93 and 94 lie on either side of that count.
    for (std::size_t i : {0u, 93u, 94u, 500u}) {
        const auto code = SyllableCode(i);
        const auto first = static_cast<unsigned char>(code & 0xFF);
        const auto second = static_cast<unsigned char>(code >> 8);
        EXPECT_GE(first, 0xA1);
        EXPECT_GE(second, 0xA1);
        EXPECT_EQ(SyllableIndex(first, second), i);
    }
    // Both letters lie below 0xA1, so plain text is not taken for a code.
    EXPECT_FALSE(SyllableIndex('x', 'i'));
}

TEST(PinyinRules, UnknownLineIsRefusedWithItsNumber) {
    std::string error;
    EXPECT_FALSE(ParsePinyinRules("syllables a\nfinal a a\nbogus\n", &error));
    EXPECT_NE(error.find("line 3"), std::string::npos);
}

} // namespace scribo
