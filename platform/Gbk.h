#pragma once

#include <string>
#include <string_view>

namespace scribo::platform {

// Text inside the logic is GBK bytes. These helpers are the one place where it meets UTF-8
// (widgets, clipboard, speech).

// True for the first byte of a double-byte GBK character.
constexpr bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool IsLeadByte(char b) { return IsLeadByte(static_cast<unsigned char>(b)); }

// Byte length of the character starting at text[i]: 2 for a complete double-byte character,
// otherwise 1 (a lead byte at the very end counts as one byte).
std::size_t CharLength(std::string_view text, std::size_t i);

// Number of characters, walking with the lead-byte test.
std::size_t CharCount(std::string_view text);

// Conversions never fail: a sequence that has no counterpart becomes U+FFFD in UTF-8 and '?' in
// GBK, so a bad byte costs one character, never the whole text.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// The GBK code of a double-byte character as the engine reports it: first byte in the low half.
inline unsigned short GbkCode(unsigned char first, unsigned char second) {
    return static_cast<unsigned short>(first | (second << 8));
}

} // namespace scribo::platform
