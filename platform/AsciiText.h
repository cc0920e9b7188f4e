#pragma once

#include <algorithm>
#include <string_view>

namespace scribo::platform {

// Blanks and letter case as our text files and settings treat them: ASCII only, so that GBK and
// UTF-8 bytes in a name or a value are never taken for blanks or folded, whatever the locale.

inline bool IsAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The text without the blanks at either end.
inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
    return text;
}

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names of sections, keys and colours compare without regard to ASCII case.
inline bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace scribo::platform
