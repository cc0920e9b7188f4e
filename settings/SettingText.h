#pragma once

#include "platform/Colour.h"

#include <optional>
#include <string>
#include <string_view>

namespace scribo {

// The text forms of numbers and colours in our settings files. They match what the files have
// always held, so files written by earlier versions and edited by hand keep loading.

// A 32-bit integer: optional sign and decimal digits, or "$" / "0x" and up to eight hexadecimal
// digits (taken as the 32-bit pattern, so "$FFFFFFFF" is -1). Surrounding blanks are allowed;
// anything else is no integer.
std::optional<int> TextToInteger(std::string_view text);

// "clBlue", "clWhite"... for the named colours, otherwise "$" and eight upper-case hexadecimal
// digits of the 0x00BBGGRR value.
std::string ColourToText(platform::Colour colour);
// A colour name (any case) or an integer as TextToInteger reads it.
std::optional<platform::Colour> TextToColour(std::string_view text);

} // namespace scribo
