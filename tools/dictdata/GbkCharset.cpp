/*
 * Builds tables between GBK codes and Unicode by asking iconv about each double-byte pair in GBK's
 * range once, on the first call of Instance(). After that the object never changes, and lookups in
 * both directions are plain array reads where 0 means nothing is assigned. The static tests work
 * on the byte ranges alone and need no table. When iconv has no GBK converter, the tables stay
 * empty and CodeOf and UnicodeOf find nothing.
 */
#include "tools/dictdata/GbkCharset.h"

#include <iconv.h>

namespace scribo::dictdata {

namespace {

bool IsPrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Decodes one double-byte sequence; 0 when the converter rejects it.
char32_t Decode(iconv_t cd, unsigned char first, unsigned char second) {
    char in[2] = {static_cast<char>(first), static_cast<char>(second)};
    char32_t out[2] = {0, 0};
    char* src = in;
    std::size_t left = 2;
    char* dst = reinterpret_cast<char*>(out);
    std::size_t room = sizeof out;
    // Resets the shared converter, so a rejected pair leaves no state behind for the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0) return 0;
    // Exactly one character must come out: 8 bytes of room must shrink to 4.
    if (room != sizeof out - sizeof(char32_t)) return 0;
    return out[0];
}

} // namespace

const GbkCharset& GbkCharset::Instance() {
    static const GbkCharset charset;
    return charset;
}

GbkCharset::GbkCharset() : byCode_(65536, 0), byUnicode_(65536, 0) {
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int first = 0x81; first <= 0xFE; ++first) {
        for (int second = 0x40; second <= 0xFE; ++second) {
            if (second == 0x7F) continue;
            const char32_t c = Decode(cd, static_cast<unsigned char>(first), static_cast<unsigned char>(second));
            if (c == 0 || c == 0xFFFD || IsPrivateUse(c) || c > 0xFFFF) continue;
            const std::uint16_t code = GbkCodeOf(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
            chars_.push_back({code, c});
            byCode_[code] = c;
            // When two codes decode to the same character, the one lower in byte order wins here,
            // while UnicodeOf still knows both.
            if (byUnicode_[c] == 0) byUnicode_[c] = code;
        }
    }
    iconv_close(cd);
}

std::optional<std::uint16_t> GbkCharset::CodeOf(char32_t c) const {
    // The range test comes first because byUnicode_ ends at 0xFFFF.
    if (c > 0xFFFF || byUnicode_[c] == 0) return std::nullopt;
    return byUnicode_[c];
}

std::optional<char32_t> GbkCharset::UnicodeOf(std::uint16_t code) const {
    if (byCode_[code] == 0) return std::nullopt;
    return byCode_[code];
}

std::optional<std::string> GbkCharset::EncodeDoubleByte(std::u32string_view text) const {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        const auto code = CodeOf(c);
        if (!code) return std::nullopt;
        out += GbkBytes(*code);
    }
    return out;
}

bool GbkCharset::IsGb2312Level1(std::uint16_t code) {
    const unsigned first = FirstByte(code), second = SecondByte(code);
    // The last row of level 1 stops at D7 F9; D7 FA to D7 FE are unassigned.
    return first >= 0xB0 && first <= 0xD7 && second >= 0xA1 && second <= 0xFE && !(first == 0xD7 && second > 0xF9);
}

bool GbkCharset::IsGb2312Level2(std::uint16_t code) {
    const unsigned first = FirstByte(code), second = SecondByte(code);
    return first >= 0xD8 && first <= 0xF7 && second >= 0xA1 && second <= 0xFE;
}

bool GbkCharset::IsGb2312(std::uint16_t code) {
    const unsigned first = FirstByte(code), second = SecondByte(code);
    return first >= 0xA1 && first <= 0xF7 && second >= 0xA1 && second <= 0xFE;
}

std::string GbkBytes(std::uint16_t code) {
    return std::string{static_cast<char>(FirstByte(code)), static_cast<char>(SecondByte(code))};
}

bool IsHan(char32_t c) {
    // 0x3007 is 〇, which lies outside the ideograph blocks.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007;
}

} // namespace scribo::dictdata
