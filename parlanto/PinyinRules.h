#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// The Mandarin syllables our voices speak and the double-pinyin key pairs that spell them, read
// from the rules text (parlanto/data/pinyin.txt). The build turns them into "mszr.dat" and into
// the syllable table of every voice library.
struct PinyinRules {
    std::vector<std::string> Syllables;
    // Keys (first key in the low byte, second in the high byte) -> index into Syllables.
    std::map<std::uint16_t, std::size_t> KeyPairs;
};

// Null with a reason in error when a line is not understood or a key pair spells nothing.
std::optional<PinyinRules> ParsePinyinRules(std::string_view text, std::string* error = nullptr);

// A syllable's two-byte code in the symbol alphabet: both bytes 0xA1..0xFE, so a code never
// holds a zero, a space or a tone digit. The first byte is the low byte of the 16-bit value.
std::uint16_t SyllableCode(std::size_t index);
// The index of a code, or nothing when the bytes are not a syllable code.
std::optional<std::size_t> SyllableIndex(unsigned char first, unsigned char second);

// "mszr.dat": one 4-byte record (Keys, Syllable code; little-endian) per key pair.
std::string MszrBytes(const PinyinRules& rules);

} // namespace scribo
