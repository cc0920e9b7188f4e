#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo::dictdata {

// One double-byte character of GBK. Code is the engine's form: first byte in the low half.
struct GbkChar {
    std::uint16_t code = 0;
    char32_t unicode = 0;
};

inline constexpr std::uint16_t GbkCodeOf(unsigned char first, unsigned char second) {
    return static_cast<std::uint16_t>(first | (second << 8));
}
inline constexpr unsigned char FirstByte(std::uint16_t code) { return static_cast<unsigned char>(code & 0xFF); }
inline constexpr unsigned char SecondByte(std::uint16_t code) { return static_cast<unsigned char>(code >> 8); }

// The character set as the C library's converter knows it, built once.
class GbkCharset {
public:
    static const GbkCharset& Instance();

    // Every assigned double-byte character (user-defined areas left out), in byte order.
    const std::vector<GbkChar>& Characters() const { return chars_; }

    std::optional<std::uint16_t> CodeOf(char32_t c) const;
    std::optional<char32_t> UnicodeOf(std::uint16_t code) const;

    // Two GBK bytes per character, or nothing when any character has no double-byte form.
    std::optional<std::string> EncodeDoubleByte(std::u32string_view text) const;

    static bool IsGb2312Level1(std::uint16_t code);
    static bool IsGb2312Level2(std::uint16_t code);
    static bool IsGb2312(std::uint16_t code);

private:
    GbkCharset();
    std::vector<GbkChar> chars_;
    std::vector<char32_t> byCode_;         // 65536 entries, 0 = unassigned
    std::vector<std::uint16_t> byUnicode_; // BMP only, 0 = none
};

std::string GbkBytes(std::uint16_t code);

bool IsHan(char32_t c);

} // namespace scribo::dictdata
