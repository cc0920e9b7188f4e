#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo {

struct InkPoint {
    int X = 0;
    int Y = 0;

    friend constexpr bool operator==(InkPoint, InkPoint) = default;
};

using InkStroke = std::vector<InkPoint>;

// One handwriting sample of an ink-lines file: "<label>\t<strokes>\t<source>", strokes separated by
// ';', points "x,y" separated by spaces, y down, any scale. The label is UTF-8. The one reader of
// the format: the program's tools and the dictionary tools both go through it.
struct InkSample {
    std::string Label;
    std::vector<InkStroke> Strokes;
    std::string Source;
};

// Blank lines and lines whose first non-blank character is '#'.
bool IsBlankOrCommentLine(std::string_view line);

// Null for comments, blank lines and lines that do not parse.
std::optional<InkSample> ParseInkLine(std::string_view line);

// Every sample of the file; null when the file cannot be opened. Lines that are neither samples
// nor blank nor comments are counted into malformedLines when given.
std::optional<std::vector<InkSample>> ReadInkLines(const std::filesystem::path& path, int* malformedLines = nullptr);

} // namespace scribo
