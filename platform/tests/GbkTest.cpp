/*
 * Pins how GBK bytes are classified, counted and converted to and from UTF-8, including what
 * broken input turns into.
 */
#include "platform/Gbk.h"

#include <gtest/gtest.h>

using namespace scribo::platform;

// "中文" in GBK.
static const std::string kZhongWen = "\xD6\xD0\xCE\xC4";

TEST(Gbk, LeadByteRange) {
    EXPECT_FALSE(IsLeadByte(static_cast<unsigned char>(0x80)));
    EXPECT_TRUE(IsLeadByte(static_cast<unsigned char>(0x81)));
    EXPECT_TRUE(IsLeadByte(static_cast<unsigned char>(0xFE)));
    EXPECT_FALSE(IsLeadByte(static_cast<unsigned char>(0xFF)));
    EXPECT_FALSE(IsLeadByte('A'));
}

TEST(Gbk, WalksMixedText) {
    const std::string text = "a" + kZhongWen + "1\xD6"; // ends in a stray lead byte
    // One for 'a', two for the two-byte pairs, one for '1' and one for the stray byte: 5.
    EXPECT_EQ(CharCount(text), 5u);
    EXPECT_EQ(CharLength(text, 1), 2u);
    // A lead byte with nothing after it counts as one byte, so a walk stays inside the text.
    EXPECT_EQ(CharLength(text, text.size() - 1), 1u);
}

TEST(Gbk, RoundTripsThroughUtf8) {
    EXPECT_EQ(GbkToUtf8("a" + kZhongWen), "a中文");
    EXPECT_EQ(Utf8ToGbk("a中文，"), "a" + kZhongWen + "\xA3\xAC");
    // The second byte lands in the high half of the code.
    EXPECT_EQ(GbkCode(0xD6, 0xD0), 0xD0D6);
}

TEST(Gbk, BadBytesCostOneCharacter) {
    EXPECT_EQ(GbkToUtf8("x\xFF" + kZhongWen), "x\xEF\xBF\xBD中文");
    EXPECT_EQ(GbkToUtf8(kZhongWen + "\xD6"), "中文\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToGbk("a\xE4\xB8z"), "a?z"); // truncated UTF-8 sequence
    EXPECT_EQ(Utf8ToGbk("😀b"), "?b");          // no GBK counterpart
}
