#pragma once

#include "tools/dictdata/Strokes.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace scribo::dictdata {

// One stroke given as SVG path data (absolute and relative moves, lines and cubic
// curves) in
// the 109-unit box of the KanjiVG drawings, flattened into a polyline in our 1024 box. Nothing
// when the path holds a command we do not know or numbers that do not parse.
std::optional<InkStroke> ParseSvgStroke(std::string_view path);

// The second stroke source: KanjiVG's centre lines, one character a line, "<character> TAB
// <path>|<path>|...", strokes in that project's standard (Japanese school) writing order. A
// missing file or a bad line simply answers nothing for those characters.
class KanjiVgStrokes {
public:
    KanjiVgStrokes() = default;
    explicit KanjiVgStrokes(std::map<char32_t, Strokes> characters) : characters_(std::move(characters)) {}
    static KanjiVgStrokes Load(const std::filesystem::path& file);

    std::size_t Size() const { return characters_.size(); }
    const Strokes* StrokesOf(char32_t c) const;

private:
    std::map<char32_t, Strokes> characters_;
};

} // namespace scribo::dictdata
