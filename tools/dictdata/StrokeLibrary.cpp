/*
 * Decides which source draws a character and fetches its strokes. Load gathers the sources,
 * SourceOf alone holds their precedence, and StrokesOf switches on its answer, so a change of
 * precedence belongs in SourceOf.
 */
#include "tools/dictdata/StrokeLibrary.h"

#include "platform/Utf8.h"
#include "tools/dictdata/InkLines.h"

namespace scribo::dictdata {

// U+FF21 lies 32 after U+FF01, and 32 + '!' (33) is 65, 'A'. Results run from 33 to 126, which
// leaves 0 free to mean none.
char AsciiOfFullWidth(char32_t c) {
    if (c < 0xFF01 || c > 0xFF5E) return 0;
    return static_cast<char>(c - 0xFF01 + '!');
}

StrokeLibrary::StrokeLibrary(HanziWriterData hanzi, std::optional<HersheyFont> hershey,
                             std::map<char32_t, Strokes> handMade)
    : hanzi_(std::move(hanzi)), hershey_(std::move(hershey)), handMade_(std::move(handMade)) {}

StrokeLibrary StrokeLibrary::Load(const DataPaths& paths) {
    std::map<char32_t, Strokes> handMade;
    if (auto file = ReadInkFile(paths.symbolStrokes)) {
        for (auto& sample : file->samples) {
            const std::u32string label = platform::DecodeUtf8(sample.label);
            // For a character listed twice the first sample stays.
            if (label.size() == 1) handMade.emplace(label[0], std::move(sample.strokes));
        }
    }
    return StrokeLibrary(HanziWriterData(paths.hanziWriterFolder), HersheyFont::Load(paths.hersheyFont),
                         std::move(handMade));
}

StrokeLibrary::Source StrokeLibrary::SourceOf(char32_t c) const {
    if (handMade_.count(c)) return Source::HandMade;
    const char ascii = AsciiOfFullWidth(c);
    // A glyph without strokes does not count, so the next source gets its turn.
    if (ascii && hershey_ && hershey_->GlyphOf(ascii) && !hershey_->GlyphOf(ascii)->strokes.empty())
        return Source::Hershey;
    if (hanzi_.Has(c)) return Source::HanziWriter;
    return Source::None;
}

std::optional<Strokes> StrokeLibrary::StrokesOf(char32_t c) const {
    switch (SourceOf(c)) {
    case Source::HandMade: return handMade_.at(c);
    case Source::Hershey: {
        const char ascii = AsciiOfFullWidth(c);
        // Both dereferences rely on SourceOf having checked the font and the glyph.
        return HandwritingStrokes(ascii, *hershey_->GlyphOf(ascii));
    }
    case Source::HanziWriter: return hanzi_.StrokesOf(c);
    case Source::None: break;
    }
    return std::nullopt;
}

} // namespace scribo::dictdata
