#include "output/ConvertWidth.h"
#include "platform/Gbk.h"

#include <gtest/gtest.h>

namespace scribo {
namespace {

struct Case {
    const char* name;
    WidthSwitches switches;
    const char* in;
    const char* out;
};

WidthSwitches With(void (*set)(WidthSwitches&)) {
    WidthSwitches s;
    set(s);
    return s;
}

TEST(ConvertWidth, FollowsTheSwitches) {
    const Case cases[] = {
        {"defaults: digits and letters narrow, punctuation stays", {}, "Ａｂ１，", "Ab1，"},
        {"defaults: the pairs that are not obvious", {}, "。〈〉《》【】", "。〈〉《》【】"},
        {"punctuation narrowed", With([](auto& s) { s.SymDByte = false; }), "，。：；！？（）〈〉《》【】",
         ",.:;!?()<>{}[]"},
        {"digits kept", With([](auto& s) { s.NumDByte = true; }), "１２３０Ａ", "１２３０A"},
        {"letters kept", With([](auto& s) { s.EnCharDByte = true; }), "ＡｚＺａ１", "ＡｚＺａ1"},
        {"upper case", With([](auto& s) { s.EnUpperCase = true; }), "ａＢｚ", "ABZ"},
        {"upper case kept wide", With([](auto& s) { s.EnUpperCase = s.EnCharDByte = true; }), "ａＢ", "ＡＢ"},
        {"lower case", With([](auto& s) { s.EnLowerCase = true; }), "ａＢＺ", "abz"},
        {"both cases: lower wins", With([](auto& s) { s.EnUpperCase = s.EnLowerCase = true; }), "ａＡ", "aa"},
        {"Chinese, ASCII and other symbols pass", {}, "中文 abc 1,、…￥", "中文 abc 1,、…￥"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::GbkToUtf8(ConvertWidth(platform::Utf8ToGbk(c.in), c.switches)), c.out) << c.name;
}

TEST(ConvertWidth, MatchesWholeCharactersOnly) {
    // "１" is A3 B1; a character whose second byte and the next one's first byte spell A3 B1 must
    // not be taken for it, and a lone lead byte at the end is copied as it is.
    const std::string tricky = "\xB0\xA3\xB1\xA1\xA3";
    EXPECT_EQ(ConvertWidth(tricky, {}), tricky);
}

} // namespace
} // namespace scribo
