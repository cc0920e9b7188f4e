#pragma once

#include <string>
#include <string_view>

namespace scribo {

// Which full-width characters keep their width when text leaves for another program; the rest
// of the digits, letters and punctuation of the width table become their ASCII counterparts.
struct WidthSwitches {
    bool EnCharDByte = false; // keep full-width letters
    bool EnUpperCase = false; // full-width lower-case letters become upper case
    bool EnLowerCase = false; // full-width upper-case letters become lower case
    bool NumDByte = false;    // keep full-width digits
    bool SymDByte = true;     // keep full-width punctuation
};

// Converts the full-width characters of GBK text by the switches. Half-width text is never
// widened, and double-byte characters outside the table (Chinese characters) pass unchanged.
std::string ConvertWidth(std::string_view gbk, const WidthSwitches& switches);

// The ASCII counterpart of a full-width digit or letter at text[i] (a whole GBK character), or 0
// when it is none of those 62: this is how digits and letters are spoken.
char FullWidthAlphanumeric(std::string_view gbk, std::size_t i);

} // namespace scribo
