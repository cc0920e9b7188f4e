#pragma once

#include "virtualkeys/TRegion.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

// The lines of the data definition file "Setting.dat": GBK text, lines ending in CR LF or LF.
// Three kinds of line matter:
//   "^" layout RefX1 RefY1 RefX2 RefY2   reference line: the two positioning dots, four digits each
//   "~" layout receiver [key character]  section header
//   Left Top Right Bottom Code           region line inside a section, blank-separated; with a key
//                                        character every character of the numbers is stored
//                                        combined by exclusive-or with it
// Everything outside a section is ignored, so comments may go there freely.

// Every line of the file without its line end. Throws EFileOpenError when it cannot be read.
std::vector<std::string> ReadDataDefinitionLines(const std::string& path);

// True for the header "~" + layout + receiver, with or without a key character.
bool IsSectionHeader(std::string_view line, char layout, char receiver);

// A line that ends the section before it.
bool EndsSection(std::string_view line);

// A region line gives a region unless it is shorter than 9 characters or holds "#". Throws
// EDataFormatError with fewer than five numbers and EConvertError for a number that is not a
// decimal integer; lineNumber (1-based) is only reported.
std::optional<TRegion> ParseRegionLine(std::string_view line, unsigned char keyChar, int lineNumber);

struct TReferenceDots {
    int RefX1 = 0;
    int RefY1 = 0;
    int RefX2 = 0;
    int RefY2 = 0;
};

// The reference line of the layout: null when the line is not one (shorter than 18 characters or
// for another layout). Throws EConvertError when one of its four numbers is not four digits and
// EDataFormatError when one lies beyond the writing area (above 1024).
std::optional<TReferenceDots> ParseReferenceLine(std::string_view line, char layout, int lineNumber);

} // namespace scribo
