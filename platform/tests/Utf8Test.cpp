#include "platform/Utf8.h"

#include <gtest/gtest.h>

using namespace scribo::platform;

// The program's one decoder, also behind the dictionary tools and the demo: what a malformed
// byte costs decides which labels and file names still match.
TEST(Utf8, DecodesAndReplacesOneBadByteAtATime) {
    const struct {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"one to four bytes", "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", U"A\u00E9\u4E2D\U0001F600"},
        // The demo's old splitter took a stray continuation byte for the lead of a pair and so
        // swallowed the 'A' after it.
        {"stray continuation byte",
         "\x80"
         "A",
         U"\uFFFDA"},
        {"truncated at the end", "A\xE4\xB8", U"A\uFFFD\uFFFD"},
        {"broken in the middle",
         "\xE4"
         "A\xAD",
         U"\uFFFDA\uFFFD"},
        {"no such lead byte",
         "\xF8\x88"
         "A",
         U"\uFFFD\uFFFDA"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodesEveryLengthBoundaryAndDecodesItBack) {
    for (unsigned c : {0x7FU, 0x80U, 0x7FFU, 0x800U, 0xFFFFU, 0x10000U, 0x10FFFFU}) {
        std::string bytes;
        AppendUtf8(bytes, c);
        EXPECT_EQ(DecodeUtf8(bytes), std::u32string(1, c)) << std::hex << c;
    }
}
