// Shows what works so far: samples from an ink-lines file are written side by side on the writing
// area as one group, the way a user writes a line, and cut into characters.
//
//   scribo-demo [ink-lines file] [characters to write]

#include "ink/InkLines.h"
#include "platform/Utf8.h"
#include "recog/SampleLayout.h"
#include "recog/TDataBuffer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace scribo;

namespace {

constexpr const char* kDefaultText = "明天中国人川";
constexpr int kWritingArea = 1024;

// One UTF-8 string per character, to match against the samples' labels.
std::vector<std::string> Utf8Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (char32_t c : platform::DecodeUtf8(text)) {
        platform::AppendUtf8(characters.emplace_back(), c);
    }
    return characters;
}

// The labels of the samples a found character's strokes came from, and whether it is exactly one
// written character.
std::string WrittenAs(const TCharRecord& found, const std::vector<PlacedStroke>& strokes,
                      const std::vector<const InkSample*>& samples, bool& exact) {
    const int first = strokes[found.FirstStroke].Sample;
    const int last = strokes[found.LastStroke].Sample;
    std::string labels;
    for (int s = first; s <= last; ++s) {
        labels += samples[s]->Label;
    }
    const bool startsSample = found.FirstStroke == 0 || strokes[found.FirstStroke - 1].Sample != first;
    const bool endsSample =
        found.LastStroke + 1 == static_cast<int>(strokes.size()) || strokes[found.LastStroke + 1].Sample != last;
    exact = first == last && startsSample && endsSample;
    if (first != last) {
        return labels + "  (merged)";
    }
    return exact ? labels : labels + "  (part)";
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : SCRIBO_SOURCE_DIR "/data/samples/tomoe-ja.ink.tsv";
    const std::string text = argc > 2 ? argv[2] : kDefaultText;

    const auto all = ReadInkLines(path);
    if (!all) {
        std::fprintf(stderr, "scribo-demo: cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<const InkSample*> samples;
    for (const std::string& character : Utf8Characters(text)) {
        const auto found =
            std::find_if(all->begin(), all->end(), [&](const InkSample& s) { return s.Label == character; });
        if (found == all->end()) {
            std::fprintf(stderr, "scribo-demo: no sample of %s in %s\n", character.c_str(), path.c_str());
            return 1;
        }
        samples.push_back(&*found);
    }
    if (samples.empty()) {
        return 0;
    }

    // Characters about a fifth of the writing area wide, as on a tablet; a long text wraps.
    const int cell = std::max(170, kWritingArea / static_cast<int>(samples.size()));
    const std::vector<PlacedStroke> strokes = LayOutSideBySide(samples, std::min(cell, 300), 6, {0, 100});
    TDataBuffer buffer;
    WriteStrokes(buffer, strokes);
    const bool finished = buffer.Finish();

    std::printf("Wrote %s (%zu strokes) in rows of %d-unit cells on the 0..%d writing area.\n", text.c_str(),
                strokes.size(), std::min(cell, 300), kWritingArea);
    std::printf("Finish: %s; %d characters found:\n", finished ? "true" : "false", buffer.CharacterCount());
    std::printf("   #  strokes  box (left,top)-(right,bottom)  written as\n");
    int exactCount = 0;
    for (int i = 0; i < buffer.CharacterCount(); ++i) {
        const TCharRecord c = buffer.CharacterBuffer().GetCharacter(i);
        bool exact = false;
        const std::string label = WrittenAs(c, strokes, samples, exact);
        exactCount += exact ? 1 : 0;
        std::printf("  %2d  %2d-%-2d    (%4d,%4d)-(%4d,%4d)            %s\n", i + 1, c.FirstStroke, c.LastStroke,
                    c.Box.Left, c.Box.Top, c.Box.Right, c.Box.Bottom, label.c_str());
    }
    std::printf("%d of %zu written characters were found exactly.\n", exactCount, samples.size());
    return 0;
}
