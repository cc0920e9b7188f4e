/*
 * Converts full-width digits, letters and punctuation in GBK text to half width, with switches
 * that keep a group full width or change the case of letters. Two parallel tables drive it: a
 * character's position in one gives its counterpart in the other, and the position also tells its
 * group. Everything not in the table passes through unchanged.
 */
#include "output/ConvertWidth.h"

#include "platform/Gbk.h"

#include <array>
#include <optional>
#include <vector>

namespace scribo {
namespace {

// Position k of one table matches position k of the other. Note the pairs that are not the
// obvious ones: "。" becomes ".", "《》" "{}", "【】" "[]".
constexpr std::string_view kFullWidthUtf8 =
    "１２３４５６７８９０ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ，。：；！？（）〈〉《》【】";
constexpr std::string_view kHalfWidth = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,.:;!?()<>{}[]";

// Start of each group in the tables: digits 0 to 9, capitals 10 to 35, small letters 36 to 61,
// punctuation 62 to 75. Changing case is a move by 26 positions.
constexpr std::size_t kDigits = 0, kUpper = 10, kLower = 36, kPunctuation = 62, kEnd = 76;
constexpr std::size_t kLetterCount = 26;

// The full-width table as two-byte GBK characters.
const std::vector<std::string>& FullWidthTable() {
    // Built on first use and then kept, so the conversion from UTF-8 runs once.
    static const std::vector<std::string> table = [] {
        const std::string gbk = platform::Utf8ToGbk(kFullWidthUtf8);
        std::vector<std::string> characters;
        // Relies on each table character taking two bytes in GBK; a single one would shift all
        // positions after it.
        for (std::size_t i = 0; i + 1 < gbk.size(); i += 2) characters.push_back(gbk.substr(i, 2));
        return characters;
    }();
    return table;
}

// Compares whole two-byte characters, so the second byte of one and the first of the next can
// never match by accident.
std::optional<std::size_t> TablePosition(std::string_view character) {
    const auto& table = FullWidthTable();
    for (std::size_t k = 0; k < table.size(); ++k)
        if (table[k] == character) return k;
    return std::nullopt;
}

bool IsKept(std::size_t position, const WidthSwitches& s) {
    if (position < kUpper) return s.NumDByte;
    if (position < kPunctuation) return s.EnCharDByte;
    return s.SymDByte;
}

} // namespace

std::string ConvertWidth(std::string_view gbk, const WidthSwitches& switches) {
    // Stops the build if the half-width table no longer matches the group limits.
    static_assert(kHalfWidth.size() == kEnd && kDigits == 0);
    std::string out;
    out.reserve(gbk.size());
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t length = platform::CharLength(gbk, i);
        const std::string_view character = gbk.substr(i, length);
        // Moved on before the early continue below, so characters that are copied through also
        // advance the loop.
        i += length;
        const auto found = length == 2 ? TablePosition(character) : std::nullopt;
        if (!found) {
            out += character;
            continue;
        }
        const std::size_t group = *found; // decides what is kept, before any case change
        std::size_t position = *found;
        // The order counts when both switches are set: a small a at 36 goes to 10 here and back to
        // 36 below, so all letters end up small.
        if (position >= kLower && position < kPunctuation && switches.EnUpperCase) position -= kLetterCount;
        if (position >= kUpper && position < kLower && switches.EnLowerCase) position += kLetterCount;
        if (IsKept(group, switches))
            out += FullWidthTable()[position];
        else
            out += kHalfWidth[position];
    }
    return out;
}

// Gives the half-width form of a full-width digit or letter at byte i, and 0 for anything else,
// full-width punctuation included.
char FullWidthAlphanumeric(std::string_view gbk, std::size_t i) {
    if (platform::CharLength(gbk, i) != 2) return 0;
    const auto found = TablePosition(gbk.substr(i, 2));
    return found && *found < kPunctuation ? kHalfWidth[*found] : 0;
}

} // namespace scribo
