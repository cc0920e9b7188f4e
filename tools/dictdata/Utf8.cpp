/*
 * Encodes a single code point through platform::AppendUtf8 and builds whole strings by appending
 * those pieces in order.
 */
#include "tools/dictdata/Utf8.h"

#include "platform/Utf8.h"

namespace scribo::dictdata {

std::string EncodeUtf8(char32_t c) {
    std::string out;
    platform::AppendUtf8(out, c);
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) out += EncodeUtf8(c);
    return out;
}

} // namespace scribo::dictdata
