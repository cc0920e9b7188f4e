#pragma once

#include <string>
#include <string_view>

namespace scribo::dictdata {

// Code points of UTF-8 text; a malformed sequence becomes U+FFFD, one byte at a time.
std::u32string DecodeUtf8(std::string_view text);

std::string EncodeUtf8(char32_t c);
std::string EncodeUtf8(std::u32string_view text);

} // namespace scribo::dictdata
