/*
 * Converts integers and colours to and from the text kept in settings files. Both readers trim
 * first and return nullopt for text they cannot take whole, leaving the fallback to the caller.
 * TextToColour tries the name table before handing the text to TextToInteger, and ColourToText
 * searches the same table before it falls back to hexadecimal.
 */
#include "settings/SettingText.h"

#include "platform/AsciiText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace scribo {

namespace {
struct NamedColour {
    std::string_view name;
    platform::Colour value;
};

// The names the settings files use; the first of two names for one value is the one written.
constexpr std::array<NamedColour, 22> kNamedColours{{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},     {"clDkGray", 0x808080},
}};

// Eight digits at most always fit 32 bits. Parsing as unsigned lets "FFFFFFFF" through as a bit
// pattern, which the cast turns into -1.
std::optional<int> Hexadecimal(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<int>(value);
}
} // namespace

std::optional<int> TextToInteger(std::string_view text) {
    text = platform::Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::optional<int> magnitude;
    if (text.starts_with('$')) {
        magnitude = Hexadecimal(text.substr(1));
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        magnitude = Hexadecimal(text.substr(2));
    } else {
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        if (negative) value = -value;
        // The range is checked after the sign is applied, in a wider type: 2147483648 is too large
        // for an int, but "-2147483648" is valid.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }
    if (!magnitude) return std::nullopt;
    // Negating in unsigned arithmetic avoids signed overflow: "-$1" gives -1, and "-$80000000"
    // gives the smallest int again.
    return negative ? static_cast<int>(0u - static_cast<unsigned>(*magnitude)) : *magnitude;
}

std::string ColourToText(platform::Colour colour) {
    // Text may change on a round trip while the value does not: "clLtGray" loads as 0xC0C0C0 and
    // is written as "clSilver", the earlier entry.
    for (const NamedColour& named : kNamedColours) {
        if (named.value == colour) return std::string(named.name);
    }
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(colour));
    return text;
}

std::optional<platform::Colour> TextToColour(std::string_view text) {
    text = platform::Trim(text);
    for (const NamedColour& named : kNamedColours) {
        if (platform::SameName(named.name, text)) return named.value;
    }
    // A number need not be in the written form: "255" and "$FF" both give the value of clRed.
    if (const auto value = TextToInteger(text)) return static_cast<platform::Colour>(*value);
    return std::nullopt;
}

} // namespace scribo
