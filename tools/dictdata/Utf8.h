#pragma once

#include <string>
#include <string_view>

namespace scribo::dictdata {

// UTF-8 of code points, for file names and printed tables. Text is decoded with
// platform::DecodeUtf8 (platform/Utf8.h), the program's one decoder.
std::string EncodeUtf8(char32_t c);
std::string EncodeUtf8(std::u32string_view text);

} // namespace scribo::dictdata
