#pragma once

#include "tools/dictdata/Strokes.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace scribo::dictdata {

// A Hershey font in the ".jhf" text form: one glyph per record, the printable ASCII characters
// from space onwards in order. Each record is a 5-digit number, a 3-digit count of coordinate
// pairs (the margin pair included), then the pairs as letters offset from 'R'; " R" lifts the pen.
// Long records continue on the next line.
class HersheyFont {
public:
    struct Glyph {
        int left = 0;
        int right = 0;
        Strokes strokes; // Hershey units, y down, origin at the glyph centre
    };

    static std::optional<HersheyFont> Parse(std::string_view text);
    static std::optional<HersheyFont> Load(const std::filesystem::path& path);

    // The glyph of a printable ASCII character, or nothing.
    const Glyph* GlyphOf(char c) const;
    std::size_t GlyphCount() const { return glyphs_.size(); }

private:
    std::vector<Glyph> glyphs_;
};

// The glyph in writing order, scaled into the 1024 box. Plotter order is not handwriting order:
// a table of fixes reorders, reverses and joins strokes so that letters are written as people
// write them (left to right, top to bottom, one pen movement where people use one).
Strokes HandwritingStrokes(char c, const HersheyFont::Glyph& glyph);

} // namespace scribo::dictdata
