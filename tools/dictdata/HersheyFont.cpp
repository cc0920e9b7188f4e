/*
 * Parses a plotter font in the Hershey text format and turns its glyphs into strokes as a hand
 * would write them. Parse cuts the text into records and decodes each into strokes in font units;
 * glyphs are kept in file order, which GlyphOf relies on to find a character. HandwritingStrokes
 * then reorders, joins or reverses the strokes of listed characters and scales the result to the
 * box. A record cut short or without a valid count makes Parse return nothing, since a skipped
 * glyph would shift all that follow.
 */
#include "tools/dictdata/HersheyFont.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace scribo::dictdata {

namespace {

// Accepts leading spaces but nothing after the digits: "  9" is 9, "9 " is nothing.
std::optional<int> Field(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + first, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<HersheyFont::Glyph> DecodeGlyph(std::string_view pairs) {
    HersheyFont::Glyph glyph;
    // Coordinates are letters counted from 'R': 'M' is -5 and 'W' is 5. The first pair holds the
    // side bounds, not a point.
    glyph.left = pairs[0] - 'R';
    glyph.right = pairs[1] - 'R';
    InkStroke current;
    for (std::size_t i = 2; i + 1 < pairs.size(); i += 2) {
        // Space and R lift the pen; this must be tested before decoding, which would make it the
        // point (-50, 0).
        if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
            if (!current.empty()) glyph.strokes.push_back(std::move(current));
            current.clear();
            continue;
        }
        current.push_back({pairs[i] - 'R', pairs[i + 1] - 'R'});
    }
    if (!current.empty()) glyph.strokes.push_back(std::move(current));
    return glyph;
}

// How one letter is written: strokes separated by ';', each made of glyph strokes joined by '+',
// 'r' reversing a piece. Letters not listed are written in plotter order.
const std::map<char, std::string_view>& WritingFixes() {
    static const std::map<char, std::string_view> fixes = {
        {'A', "r0+1;2"},
        {'L', "0+1"},
        {'M', "0;1+r2+3"},
        {'N', "0;1+r2"},
        {'T', "1;0"},
        {'V', "0+r1"},
        {'W', "0+r1+2+r3"},
        {'Z', "1+0+2"},
        {'a', "1;0"},
        {'d', "1;0"},
        {'g', "1;0"},
        {'q', "1;0"},
        {'i', "1;0"},
        {'j', "1;0"},
        {'v', "0+r1"},
        {'w', "0+r1+2+r3"},
        {'z', "1+0+2"},
        {'7', "1+0"},
        {'+', "1;0"},
        {'^', "r0+1"},
        // The font thickens these with doubled lines; a pen draws them once.
        {'$', "2;0"},
        {'%', "1;0;2"},
        {'~', "0"},
        {'{', "0+2"},
        {'}', "0+2"},
        {'[', "r2+0+3"},
        {']', "2+1+r3"},
    };
    return fixes;
}

void Append(InkStroke& to, InkStroke piece, bool reversed) {
    if (reversed) std::reverse(piece.begin(), piece.end());
    // Pieces that meet share an end point, which is kept once.
    if (!to.empty() && !piece.empty() && to.back() == piece.front()) piece.erase(piece.begin());
    to.insert(to.end(), piece.begin(), piece.end());
}

// '+' needs no branch, because pieces go into current until a ';' ends the stroke. Glyph strokes
// the fix does not name are dropped, such as stroke 1 of '$'.
Strokes ApplyFix(const Strokes& plotter, std::string_view fix) {
    Strokes out;
    InkStroke current;
    bool reversed = false;
    for (char c : fix) {
        if (c == ';') {
            out.push_back(std::move(current));
            current.clear();
        } else if (c == 'r') {
            reversed = true;
        } else if (c >= '0' && c <= '9') {
            const auto index = static_cast<std::size_t>(c - '0');
            if (index < plotter.size()) Append(current, plotter[index], reversed);
            reversed = false;
        }
    }
    out.push_back(std::move(current));
    std::erase_if(out, [](const InkStroke& s) { return s.empty(); });
    return out;
}

// Hershey glyphs span about -16..16 units around their centre (capitals -12..9); 28 units per
// Hershey unit fills the 1024 box with a margin and keeps letters, ascenders and descenders in
// proportion to one another.
InkPoint ToBox(InkPoint p) {
    constexpr int kScale = 28;
    // 16 gives 960 and -16 gives 64; the clamp acts from 19 units outward.
    return {std::clamp(512 + p.X * kScale, 0, kBoxSize - 1), std::clamp(512 + p.Y * kScale, 0, kBoxSize - 1)};
}

} // namespace

std::optional<HersheyFont> HersheyFont::Parse(std::string_view text) {
    HersheyFont font;
    std::size_t pos = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        return true;
    };
    std::string_view line;
    while (nextLine(line)) {
        if (line.find_first_not_of(' ') == std::string_view::npos) continue;
        // Columns 5 to 7 hold the pair count and the pairs start at column 8, so 10 characters are
        // the least that include the bounds pair DecodeGlyph reads.
        if (line.size() < 10) return std::nullopt;
        const auto count = Field(line.substr(5, 3));
        if (!count || *count < 1) return std::nullopt;
        std::string pairs(line.substr(8));
        // The count includes the bounds: 9 means 18 characters, one bounds pair and eight points
        // or pen lifts. Longer records run on over the next lines.
        const auto wanted = static_cast<std::size_t>(*count) * 2;
        std::string_view more;
        while (pairs.size() < wanted && nextLine(more)) pairs += more;
        if (pairs.size() < wanted) return std::nullopt;
        auto glyph = DecodeGlyph(std::string_view(pairs).substr(0, wanted));
        if (!glyph) return std::nullopt;
        font.glyphs_.push_back(std::move(*glyph));
    }
    if (font.glyphs_.empty()) return std::nullopt;
    return font;
}

std::optional<HersheyFont> HersheyFont::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

const HersheyFont::Glyph* HersheyFont::GlyphOf(char c) const {
    // Glyph 0 is the space, so 'A' is at 65 - 32 = 33. The pointer stays valid only as long as the
    // font's glyph list does.
    const int index = static_cast<unsigned char>(c) - ' ';
    if (index < 0 || static_cast<std::size_t>(index) >= glyphs_.size() || c == 0x7F) return nullptr;
    return &glyphs_[static_cast<std::size_t>(index)];
}

Strokes HandwritingStrokes(char c, const HersheyFont::Glyph& glyph) {
    const auto& fixes = WritingFixes();
    const auto fix = fixes.find(c);
    // Fixes run before scaling, so Append compares the exact font coordinates, not clamped ones.
    Strokes strokes = fix == fixes.end() ? glyph.strokes : ApplyFix(glyph.strokes, fix->second);
    for (auto& stroke : strokes)
        for (auto& p : stroke) p = ToBox(p);
    return strokes;
}

} // namespace scribo::dictdata
