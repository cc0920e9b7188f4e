#pragma once

#include "tools/dictdata/Strokes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scribo::dictdata {

// One sample of an "ink lines" file (format and reader in ink/InkLines.h), in the dictionary
// tools' stroke types.
struct InkSample {
    std::string label; // UTF-8, one character
    Strokes strokes;
    std::string source;
};

// A line that is a comment or blank gives nothing; a malformed line gives nothing too, so the
// caller can count what it skipped.
std::optional<InkSample> ParseInkLine(std::string_view line);

std::string FormatInkLine(const InkSample& sample);

struct InkFile {
    std::vector<InkSample> samples;
    int malformedLines = 0;
};

// Nothing when the file cannot be opened.
std::optional<InkFile> ReadInkFile(const std::filesystem::path& path);

} // namespace scribo::dictdata
