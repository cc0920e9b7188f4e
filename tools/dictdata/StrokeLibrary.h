#pragma once

#include "tools/dictdata/DataPaths.h"
#include "tools/dictdata/HanziWriterData.h"
#include "tools/dictdata/HersheyFont.h"
#include "tools/dictdata/Strokes.h"

#include <map>
#include <optional>

namespace scribo::dictdata {

// Every stroke source behind one question: how is this character written? Hand-made strokes
// come first (they fill what the others lack or do badly), then the Hershey font for the
// full-width forms of ASCII, then the hanzi-writer centre lines.
class StrokeLibrary {
public:
    enum class Source { None, HandMade, Hershey, HanziWriter };

    StrokeLibrary(HanziWriterData hanzi, std::optional<HersheyFont> hershey, std::map<char32_t, Strokes> handMade);

    // Loads all sources; a source that is missing simply answers nothing.
    static StrokeLibrary Load(const DataPaths& paths);

    Source SourceOf(char32_t c) const;
    bool Has(char32_t c) const { return SourceOf(c) != Source::None; }
    std::optional<Strokes> StrokesOf(char32_t c) const;

private:
    HanziWriterData hanzi_;
    std::optional<HersheyFont> hershey_;
    std::map<char32_t, Strokes> handMade_;
};

// The ASCII character whose full-width form c is (U+FF01..U+FF5E), or 0.
char AsciiOfFullWidth(char32_t c);

} // namespace scribo::dictdata
